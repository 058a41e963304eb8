// Fixed-length records and random-access record files.
#include "platform/core/records.h"

#include "core_tempdir.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <stdexcept>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Each test gets a fresh folder through TempDir, so record files from one test never meet
// another's; Path turns a bare name into a path inside it.
class RecordsTest : public ::testing::Test {
protected:
    std::string Path(const std::string& name) const { return tmp_.Path(name); }
    // Read and Write keep only the last part of the path they get, so they reach only files lying
    // directly in the test's folder.
    std::string Read(const std::string& p) const { return tmp_.Read(std::filesystem::path(p).filename()); }
    void Write(const std::string& p, const std::string& b) const { tmp_.Write(std::filesystem::path(p).filename(), b); }
    coretest::TempDir tmp_;
};

// The record starts as 32 bytes of 0xAB, so a byte touched outside a field would show. The fields
// take bytes 0..1, 2..5, 6..9, 10..17 and 18..23, which leaves 24..31 untouched.
TEST(ByteRecord, FieldsAreLittleEndianAndLeaveOtherBytesAlone) {
    plat::ByteRecord r(std::string(32, '\xAB'));
    r.SetI16(0, -1);
    r.SetI32(2, 0x01020304);
    r.SetF32(6, 1.0f);
    r.SetF64(10, -2.0);
    r.SetText(18, 6, "Čas");
    EXPECT_EQ(r.Bytes(0, 2), std::string("\xFF\xFF"));
    EXPECT_EQ(r.Bytes(2, 4), std::string("\x04\x03\x02\x01"));
    // 1.0f is 0x3F800000 in IEEE-754 single precision and -2.0 is 0xC000000000000000 as a double,
    // each stored low byte first.
    EXPECT_EQ(r.Bytes(6, 4), std::string("\x00\x00\x80\x3F", 4));
    EXPECT_EQ(r.Bytes(10, 8), std::string("\x00\x00\x00\x00\x00\x00\x00\xC0", 8));
    // Č takes one byte in the record's code page, and the 3 bytes of text are padded with blanks
    // to the field's 6.
    EXPECT_EQ(r.RawText(18, 6), "\xC8" "as   ");
    EXPECT_EQ(r.Bytes(24, 8), std::string(8, '\xAB'));  // no field covers these
    EXPECT_EQ(r.I16(0), -1);
    EXPECT_EQ(r.I32(2), 0x01020304);
    EXPECT_EQ(r.F32(6), 1.0f);
    EXPECT_EQ(r.F64(10), -2.0);
    // Text converts back from the code page and drops the padding blanks.
    EXPECT_EQ(r.Text(18, 6), "Čas");
    // A text longer than its field is cut to the field's 6 bytes, and nothing spills into byte 24.
    r.SetText(18, 6, "Dlouhý název");
    EXPECT_EQ(r.Text(18, 6), "Dlouhý");
    EXPECT_EQ(r.Bytes(24, 8), std::string(8, '\xAB'));
}

// In an 8-byte record, each of these three fields would reach past byte 7. I32 at 4 ends exactly
// at byte 8, so it is allowed.
TEST(ByteRecord, FieldPastTheEndIsRefused) {
    plat::ByteRecord r(8);
    EXPECT_THROW(r.I32(6), std::out_of_range);
    EXPECT_THROW(r.SetF64(1, 0.0), std::out_of_range);
    EXPECT_THROW(r.SetText(4, 5, "x"), std::out_of_range);
    EXPECT_NO_THROW(r.SetI32(4, 1));
}

TEST_F(RecordsTest, RoundTripKeepsBytesNoFieldCovers) {
    const std::string p = Path("task.DT4");
    plat::RecordFile f;
    // Record numbers start at 1, and record n lies at byte (n-1)*40. Put(3) writes bytes 80..119,
    // which makes 120 bytes and three records.
    ASSERT_EQ(f.Open(p, 40), plat::FileErrorKind::None);  // created when missing
    EXPECT_EQ(f.RecordCount(), 0);
    plat::ByteRecord r(40);
    r.SetBytes(30, std::string("reserved!\x01", 10));
    r.SetF32(0, 20.5f);
    r.SetI32(4, 1);
    ASSERT_EQ(f.Put(1, r), plat::FileErrorKind::None);
    ASSERT_EQ(f.Put(3, r), plat::FileErrorKind::None);  // skips record 2
    EXPECT_EQ(f.RecordCount(), 3);
    plat::ByteRecord back;
    ASSERT_EQ(f.Get(2, back), plat::FileErrorKind::None);
    // Get sizes the record to the file's 40 bytes. Record 2 was never written, so it reads as
    // zeros.
    EXPECT_EQ(back, plat::ByteRecord(40));  // the skipped record is zero bytes
    ASSERT_EQ(f.Get(3, back), plat::FileErrorKind::None);
    back.SetF32(0, -3.0f);  // change one field, write back
    ASSERT_EQ(f.Put(3, back), plat::FileErrorKind::None);
    f.Close();

    std::string bytes = Read(p);
    ASSERT_EQ(bytes.size(), 120u);
    // Bytes 30..39 of record 3 lie at 80+30 = 110. They survive the rewrite of the record that was
    // read back and changed.
    EXPECT_EQ(bytes.substr(110, 10), std::string("reserved!\x01", 10));
    plat::RecordFile g;
    ASSERT_EQ(g.Open(p, 40), plat::FileErrorKind::None);
    ASSERT_EQ(g.Get(3, back), plat::FileErrorKind::None);
    EXPECT_EQ(back.F32(0), -3.0f);
    EXPECT_EQ(back.I32(4), 1);
}

TEST_F(RecordsTest, PartialAndMissingRecordsReadAsZeroBytes) {
    const std::string p = Path("old.dt3");
    Write(p, std::string(10, 'A') + std::string(4, 'B'));  // one record and 4 bytes
    plat::RecordFile f;
    ASSERT_EQ(f.Open(p, 10), plat::FileErrorKind::None);
    // With 14 bytes at 10 per record, RecordCount counts only the whole record, while FileLength
    // gives all 14 bytes.
    EXPECT_EQ(f.RecordCount(), 1);
    EXPECT_EQ(f.FileLength(), 14);
    plat::ByteRecord r;
    ASSERT_EQ(f.Get(2, r), plat::FileErrorKind::None);
    // Record 2 spans bytes 10..19, of which only 10..13 exist, so the rest reads as zeros. Record
    // 7 lies wholly past the end.
    EXPECT_EQ(r.bytes(), std::string("BBBB") + std::string(6, '\0'));
    ASSERT_EQ(f.Get(7, r), plat::FileErrorKind::None);
    EXPECT_EQ(r.bytes(), std::string(10, '\0'));
    EXPECT_EQ(Read(p).size(), 14u);  // reading never extends the file
}

TEST_F(RecordsTest, BadArgumentsAndReadOnlyOpen) {
    plat::RecordFile f;
    EXPECT_EQ(f.Open(Path("a.dt1"), 0), plat::FileErrorKind::BadRecordLength);
    EXPECT_EQ(f.Open(Path("a.dt1"), 32768), plat::FileErrorKind::BadRecordLength);
    EXPECT_EQ(f.Open(Path("missing.dt1"), 226, true), plat::FileErrorKind::FileNotFound);
    EXPECT_FALSE(fs::exists(Path("missing.dt1")));
    EXPECT_EQ(f.Open(Path("nodir/a.dt1"), 226), plat::FileErrorKind::PathNotFound);
    ASSERT_EQ(f.Open(Path("a.dt1"), 4), plat::FileErrorKind::None);
    plat::ByteRecord r(5);
    // A record longer than the file's record length is refused. Record number 0 is refused by both
    // Put and Get, since numbering starts at 1.
    EXPECT_EQ(f.Put(1, r), plat::FileErrorKind::BadRecordLength);
    EXPECT_EQ(f.Put(0, plat::ByteRecord(4)), plat::FileErrorKind::BadRecordNumber);
    EXPECT_EQ(f.Get(0, r), plat::FileErrorKind::BadRecordNumber);
    // a shorter record is filled with zero bytes
    ASSERT_EQ(f.Put(1, plat::ByteRecord(std::string("xy"))), plat::FileErrorKind::None);
    f.Close();
    EXPECT_EQ(Read(Path("a.dt1")), std::string("xy\0\0", 4));
}

TEST_F(RecordsTest, ReadOnlyFileOpensForReading) {
    // Root may write a file that has only owner_read, so the check would mean nothing there.
    if (::geteuid() == 0) GTEST_SKIP() << "file permissions do not bind root";
    Write(Path("ro.dt1"), std::string(226, 'r'));
    fs::permissions(Path("ro.dt1"), fs::perms::owner_read);
    plat::RecordFile f;
    // An unwritable file still opens, but only for reading, and Put then answers PermissionDenied.
    ASSERT_EQ(f.Open(Path("ro.dt1"), 226), plat::FileErrorKind::None);
    EXPECT_TRUE(f.IsReadOnly());
    plat::ByteRecord r;
    ASSERT_EQ(f.Get(1, r), plat::FileErrorKind::None);
    EXPECT_EQ(r.bytes(), std::string(226, 'r'));
    EXPECT_EQ(f.Put(1, r), plat::FileErrorKind::PermissionDenied);
}

// A task folder may be open to everyone: a record file that is missing is
// made under its own name, never where a link another user put there points.
TEST_F(RecordsTest, AMissingFileIsMadeUnderItsNameNeverWhereALinkPoints) {
    fs::create_directories(Path("elsewhere"));
    for (const bool readOnly : {false, true}) {
        SCOPED_TRACE(readOnly ? "for reading" : "for writing");
        const std::string name = Path(readOnly ? "r.dt1" : "w.dt1");
        const std::string made = Path(std::string("elsewhere/") + (readOnly ? "r" : "w"));
        // The name is a link to a path in elsewhere that does not exist.
        fs::create_symlink(made, name);
        plat::RecordFile f;
        const plat::FileErrorKind opened = f.Open(name, 4, readOnly);
        if (!readOnly) {
            ASSERT_EQ(opened, plat::FileErrorKind::None);
            ASSERT_EQ(f.Put(1, plat::ByteRecord(std::string("rec1"))), plat::FileErrorKind::None);
            f.Close();
            // symlink_status looks at the name itself, which must now be a regular file rather
            // than the link.
            EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(name)));
            EXPECT_EQ(Read(name), "rec1");
        } else {
            // For reading, a link that leads nowhere counts as a missing file.
            EXPECT_EQ(opened, plat::FileErrorKind::FileNotFound);
        }
        EXPECT_FALSE(fs::exists(made));
    }
}

TEST_F(RecordsTest, OpensAnExistingFileWhateverTheCaseOfItsName) {
    Write(Path("TASK.DT1"), std::string(226, 'x'));
    plat::RecordFile f;
    // Only TASK.DT1 exists, yet the lower-case name opens it and sees its one 226-byte record.
    ASSERT_EQ(f.Open(Path("task.dt1"), 226), plat::FileErrorKind::None);
    EXPECT_EQ(f.RecordCount(), 1);
    EXPECT_FALSE(fs::exists(Path("task.dt1")));  // no twin was created
}

}  // namespace
