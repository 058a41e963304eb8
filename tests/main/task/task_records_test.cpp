/*
 * Checks the fixed-layout record types of a task (RecDT1 to RecDT4 and RecMMV) byte by byte, along
 * with the file functions built on them. Records are filled from seeded random bytes through
 * buf.SetBytes and then read and written through typed accessors. U32At then checks the raw buffer
 * at fixed offsets. The file cases write pages with WriteRecords and read them back with
 * ReadRecords, plat::RecordFile and the counting functions. They also check that failing writes,
 * odd file kinds and part records leave the folder as expected. Each test works in its own
 * QTemporaryDir, so no files pass from one test to the next.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <functional>
#include <random>
#include <string>

#include "main/task/records.h"
#include "main/task/taskfile.h"
#include "tests/support/test_support.h"

namespace {

using namespace kv;

// The same seed always gives the same bytes, so a failing comparison can be rerun exactly. Each
// byte is the low eight bits of one mt19937 draw. n must not be negative, because it is cast
// straight to size_t.
std::string RandomBytes(int n, unsigned seed) {
    std::mt19937 gen(seed);
    std::string s(static_cast<size_t>(n), '\0');
    for (char& c : s) c = static_cast<char>(gen() & 0xFF);
    return s;
}

// Reads the four bytes at offset o as a little-endian unsigned value. o + 3 must lie inside b,
// because indexing is unchecked. The top byte is widened to uint32_t before the shift by 24, since
// a byte of 0x80 or more shifted as int would reach the sign bit. Example: bytes 00 00 80 3F give
// 0x3F800000.
uint32_t U32At(const std::string& b, int o) {
    return static_cast<uint8_t>(b[o]) | static_cast<uint8_t>(b[o + 1]) << 8 |
           static_cast<uint8_t>(b[o + 2]) << 16 | static_cast<uint32_t>(static_cast<uint8_t>(b[o + 3])) << 24;
}

// Writing the fields a form edits back with their own values leaves every
// byte as it was: reserved ranges, calculator state and old axis numbers pass.
TEST(TaskRecords, RewritingFieldsKeepsEveryByte) {
    {
        RecDT3 p;
        // Random bytes put a value into every reserved and unknown byte, so a setter that writes
        // beyond its own field shows up as a difference.
        const std::string orig = RandomBytes(RecDT3::kLength, 1);
        p.buf.SetBytes(0, orig);
        for (int r = 0; r < 10; ++r) {
            p.SetUsed(r, p.Used(r));
            p.SetName(r, p.Name(r) + "");  // texts are written back only when edited
            for (int d = 0; d < 3; ++d) {
                p.SetLambda(r, d, p.Lambda(r, d));
                p.SetMu(r, d, p.Mu(r, d));
            }
            p.SetHeatSource(r, p.HeatSource(r));
            p.SetLambdaMark(r, p.LambdaMark(r));
            p.SetMuMark(r, p.MuMark(r));
            for (int e = 0; e < 6; ++e) p.SetBox(r, e, p.Box(r, e));
        }
        // The name fields were rewritten from their (trimmed, recoded) text:
        // compare everything but the names.
        std::string got = p.buf.bytes();
        std::string want = orig;
        // Offsets 40 to 239 hold the ten 20-byte names (row 2 starts at 80, as the text case below
        // shows). Both buffers get the same filler there, so only the names drop out of the
        // comparison.
        got.replace(40, 200, 200, 'x');
        want.replace(40, 200, 200, 'x');
        EXPECT_EQ(got, want);
    }
    {
        RecDT4 p;
        const std::string orig = RandomBytes(RecDT4::kLength, 2);
        p.buf.SetBytes(0, orig);
        for (int r = 0; r < 10; ++r) {
            p.SetT(r, p.T(r));
            p.SetAlfa(r, p.Alfa(r));
            p.SetFi(r, p.Fi(r));
            p.SetAlfaP(r, p.AlfaP(r));
            for (int e = 0; e < 6; ++e) p.SetBox(r, e, p.Box(r, e));
        }
        // RecDT4 has no text fields, so the whole buffer must match byte for byte.
        EXPECT_EQ(p.buf.bytes(), orig);
    }
}

// Each setter is checked at the byte offset it must write. A row index adds 4 bytes per row, so
// row 3 sits at base + 12 and row 9 at base + 36.
TEST(TaskRecords, FieldOffsets) {
    RecDT1 h;
    RecDT3 p;
    RecDT4 c;
    RecMMV m;
    RecDT2 s;
    h.SetMinAxesX(11); h.SetMinAxesY(12); h.SetMinAxesZ(13); h.SetMaxUnknowns(5000);
    // The three axis minima and the unknowns limit lie back to back at 210, 214, 218 and 222, four
    // bytes apart.
    EXPECT_EQ(U32At(h.buf.bytes(), 210), 11u);
    EXPECT_EQ(U32At(h.buf.bytes(), 214), 12u);
    EXPECT_EQ(U32At(h.buf.bytes(), 218), 13u);
    EXPECT_EQ(U32At(h.buf.bytes(), 222), 5000u);

    p.SetUsed(3, 1);
    p.SetLambda(3, 1, 1.0f);     // λy of row 3
    p.SetMu(3, 2, 2.0f);         // μz of row 3
    p.SetLambdaMark(3, -1);
    p.SetMuMark(3, -1);
    p.SetBox(3, kZ2, 0.5f);
    p.SetOldAxisNumber(3, kY1, 7);
    const std::string& b = p.buf.bytes();
    EXPECT_EQ(U32At(b, 12), 1u);
    // 0x3F800000 and 0x40000000 are the single-precision bit patterns of the 1.0f and 2.0f just
    // set.
    EXPECT_EQ(U32At(b, 280 + 12), 0x3F800000u);
    EXPECT_EQ(U32At(b, 440 + 12), 0x40000000u);
    // A mark of -1 is checked by the single byte 0xFF at its offset.
    EXPECT_EQ(static_cast<uint8_t>(b[766]), 0xFF);
    EXPECT_EQ(static_cast<uint8_t>(b[6227]), 0xFF);
    EXPECT_EQ(U32At(b, 7200 + 12), 0x3F000000u);
    // Old axis number 7 of row 3 sits in the block that starts at 600.
    EXPECT_EQ(U32At(b, 600 + 12), 7u);

    c.SetAlfa(9, 1.0f);
    c.SetBox(0, kX1, 2.0f);
    c.SetOldAxisNumber(1, kZ2, 3);
    // Alfa of row 9 lies at base 320 plus 9 × 4 = 36.
    EXPECT_EQ(U32At(c.buf.bytes(), 320 + 36), 0x3F800000u);
    EXPECT_EQ(U32At(c.buf.bytes(), 440), 0x40000000u);
    EXPECT_EQ(U32At(c.buf.bytes(), 240 + 4), 3u);

    m.SetExteriorVariant(2); m.SetYears(1); m.SetStartMonth(10); m.SetStartMonthComputed(1);
    m.SetRHSurcharge(5.0f);
    m.SetExteriorRH(11, 1.0f);
    // Four 16-bit little-endian values sit in a row at 256 to 263: variant 2, years 1, start month
    // 10 and the computed flag 1.
    EXPECT_EQ(m.buf.bytes().substr(256, 8), std::string("\x02\0\x01\0\x0A\0\x01\0", 8));
    EXPECT_EQ(U32At(m.buf.bytes(), 304), 0x40A00000u);
    // ExteriorRH of index 11 lies at base 192 plus 11 × 4 = 44.
    EXPECT_EQ(U32At(m.buf.bytes(), 192 + 44), 0x3F800000u);

    s.SetDistance(29, 1.0f);
    s.SetCount(29, -2);
    // Distance 29 lies at 29 × 4 = 116 and count 29 at 120 + 116 = 236. The -2 is stored in two's
    // complement as 0xFFFFFFFE.
    EXPECT_EQ(U32At(s.buf.bytes(), 116), 0x3F800000u);
    EXPECT_EQ(U32At(s.buf.bytes(), 236), 0xFFFFFFFEu);
}

// A name is stored as 20 bytes at 40 + 20 × row, recoded, padded with blanks and cut by bytes. It
// is read back with blanks trimmed from both ends.
TEST(TaskRecords, TextsArePaddedCutByBytesAndTrimmed) {
    struct Case { const char* in; const char* stored; const char* readBack; };
    // Windows-1250 is one byte per character: "Žluťoučký" is 9 bytes.
    const Case cases[] = {
        {"Beton", "Beton               ", "Beton"},
        {"  Cihla ", "  Cihla             ", "Cihla"},
        {"Žluťoučký kůň", "\x8Elu\x9Dou\xE8k\xFD k\xF9\xF2       ", "Žluťoučký kůň"},
        {"Minerální vlna tl. 100 mm", "Miner\xE1ln\xED vlna tl. 1", "Minerální vlna tl. 1"},
        {"", "                    ", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.in);
        RecDT3 p;
        p.SetName(2, c.in);
        // Row 2's field covers bytes 80 to 99.
        EXPECT_EQ(p.buf.bytes().substr(80, 20), std::string(c.stored));
        EXPECT_EQ(p.Name(2), c.readBack);
        // Row 1's field (60 to 79) stays zero, so the write does not spill backwards.
        EXPECT_EQ(p.buf.bytes().substr(60, 20), std::string(20, '\0'));  // neighbours untouched
    }
    RecDT1 h;
    // The date field is 10 bytes at 150, so the longer text is cut after its tenth byte.
    h.SetDate("13.12.2026 extra");
    EXPECT_EQ(h.buf.bytes().substr(150, 10), "13.12.2026");
    EXPECT_EQ(h.Variant(), "");  // never filled: zero bytes
}

// CopyRow(src, from, to) takes row `from` of src into row `to` of this record. The λ calculator
// numbers, calculator texts, μ calculator integers, box edges, old axis numbers and the name all
// move with it.
TEST(TaskRecords, RowCopyCarriesEveryPerRowElement) {
    RecDT3 p;
    p.buf.SetBytes(0, RandomBytes(RecDT3::kLength, 3));
    // q starts as an exact copy of p, so every check compares row 7 of q against row 2 of p.
    RecDT3 q = p;
    q.CopyRow(p, 2, 7);
    for (int a = 0; a < 22; ++a)
        EXPECT_EQ(q.CalcNum(RecDT3::kLambdaCalcNums, 7, a), p.CalcNum(RecDT3::kLambdaCalcNums, 2, a));
    for (int a = 0; a < 10; ++a)
        EXPECT_EQ(q.buf.RawText(RecDT3::kLambdaCalcTexts + 300 * a + 30 * 7, 30),
                  p.buf.RawText(RecDT3::kLambdaCalcTexts + 300 * a + 30 * 2, 30));
    for (int a = 0; a < 5; ++a)
        EXPECT_EQ(q.CalcInt(RecDT3::kMuCalcInts, 7, a), p.CalcInt(RecDT3::kMuCalcInts, 2, a));
    for (int e = 0; e < 6; ++e) {
        EXPECT_EQ(q.Box(7, e), p.Box(2, e));
        EXPECT_EQ(q.OldAxisNumber(7, e), p.OldAxisNumber(2, e));
    }
    // Names: row 7 lies at 40 + 140, row 2 at 40 + 40.
    EXPECT_EQ(q.buf.RawText(40 + 140, 20), p.buf.RawText(40 + 40, 20));
    // The reserved range and other rows are left alone.
    EXPECT_EQ(q.buf.bytes().substr(7240), p.buf.bytes().substr(7240));
    EXPECT_EQ(q.Used(6), p.Used(6));

    // After ClearRow the row's numbers, edges, Used and both marks must read zero, while bytes
    // from 7240 on still match p.
    q.ClearRow(7);
    int nonZero = 0;
    for (int a = 0; a < 22; ++a) nonZero += q.CalcNum(RecDT3::kLambdaCalcNums2, 7, a) != 0.0f;
    for (int e = 0; e < 6; ++e) nonZero += q.Box(7, e) != 0.0f;
    nonZero += q.Used(7) != 0 || q.MuMark(7) != 0 || q.LambdaMark(7) != 0;
    EXPECT_EQ(nonZero, 0);
    EXPECT_EQ(q.buf.bytes().substr(7240), p.buf.bytes().substr(7240));

    RecDT4 c;
    c.buf.SetBytes(0, RandomBytes(RecDT4::kLength, 4));
    RecDT4 d = c;
    // For RecDT4 the copy carries T, AlfaP, edges and old axis numbers, and bytes from 680 on stay
    // as they were.
    d.CopyRow(c, 0, 9);
    EXPECT_EQ(d.T(9), c.T(0));
    EXPECT_EQ(d.AlfaP(9), c.AlfaP(0));
    EXPECT_EQ(d.OldAxisNumber(9, kZ2), c.OldAxisNumber(0, kZ2));
    EXPECT_EQ(d.Box(9, kZ2), c.Box(0, kZ2));
    EXPECT_EQ(d.buf.bytes().substr(680), c.buf.bytes().substr(680));
}

// Page 0 ends with three rows whose Used is 1. Page 1's row with Used 2 is not counted, so the
// count of used regions is 3.
TEST(TaskRecords, FileRoundTripAndCountsOfUsedRows) {
    QTemporaryDir dir;
    const std::string path = (dir.path() + "/roh.DT3").toStdString();
    std::vector<RecDT3> pages(2);
    pages[0].buf.SetBytes(0, RandomBytes(RecDT3::kLength, 5));
    // Random bytes leave random Used values, so every row is cleared before three are set.
    for (int r = 0; r < 10; ++r) pages[0].SetUsed(r, 0);
    pages[0].SetUsed(0, 1);
    pages[0].SetUsed(3, 1);
    pages[0].SetUsed(9, 1);
    pages[1].SetUsed(4, 2);  // not "in use"
    ASSERT_TRUE(WriteRecords(path, pages));
    auto back = ReadRecords<RecDT3>(path);
    ASSERT_EQ(back.size(), 2u);
    EXPECT_EQ(back[0].buf.bytes(), pages[0].buf.bytes());
    EXPECT_EQ(CountUsedRegions(path), 3);
    {
        // The editors page through the file with the platform's record file.
        plat::RecordFile file;
        ASSERT_EQ(file.Open(path, RecDT3::kLength), plat::FileErrorKind::None);
        RecDT3 second;
        // Record numbers start at 1: record 2 is the second page, whose row 4 holds the 2 set
        // above.
        ASSERT_EQ(file.Get(2, second.buf), plat::FileErrorKind::None);
        EXPECT_EQ(second.Used(4), 2);
        second.SetName(0, "Beton");
        // Put writes the page back in place, so a later ReadRecords sees the new name.
        ASSERT_EQ(file.Put(2, second.buf), plat::FileErrorKind::None);
    }
    EXPECT_EQ(ReadRecords<RecDT3>(path)[1].Name(0), "Beton");

    struct Case { const char* name; std::string bytes; int regions; };
    // Each of these contents counts zero regions: a length from another layout, a trailing piece
    // of a page, and an empty file.
    const Case cases[] = {
        {"older layout of 7000 bytes", std::string(7000, '\1'), 0},
        {"trailing part page", std::string(7640 + 100, '\0'), 0},
        {"empty", std::string(), 0},
    };
    for (const Case& c : cases) {
        kvtest::WriteBytes(QString::fromStdString(path), c.bytes);
        EXPECT_EQ(CountUsedRegions(path), c.regions) << c.name;
    }
    // A missing file counts zero instead of failing.
    EXPECT_EQ(CountUsedRegions((dir.path() + "/missing.DT3").toStdString()), 0);

    RecDT4 cond;
    cond.SetUsed(1, 1);
    cond.SetUsed(2, -1);
    const std::string dt4 = (dir.path() + "/roh.dt4").toStdString();
    ASSERT_TRUE(WriteRecords(dt4, std::vector<RecDT4>{cond, cond}));
    // Two pages, each with row 1 at 1 and row 2 at -1, give a count of 2.
    EXPECT_EQ(CountUsedBlocks(dt4), 2);
    // Task file names are compared without regard to case.
    EXPECT_EQ(TaskFile((dir.path() + "/roh.").toStdString(), "DT4"), dt4);
}

}  // namespace

namespace {

// The names in a folder, hidden ones too (a temporary file left behind).
std::vector<std::string> Names(const QString& dir) {
    // The list is sorted so it can be compared against a fixed list whatever order QDir returns.
    std::vector<std::string> out;
    for (const QString& e : QDir(dir).entryList(QDir::Files | QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot))
        out.push_back(e.toStdString());
    std::sort(out.begin(), out.end());
    return out;
}

}  // namespace

using namespace kv;

TEST(TaskRecords, AWriteThatFailsLeavesEveryTaskFileAsItWas) {
    // Each writer of the task model against each kind of failure: the old
    // bytes stay, and no temporary file is left beside them.
    const std::string oldKvx = "@#$%^&*\r\nkomentář\r\n@@SettingsForNet@@\r\n5000\r\n\r\n\r\n\r\n\r\n\r\n\r\n";
    const std::string oldDt3 = RandomBytes(RecDT3::kLength, 11);
    struct Writer {
        const char* name;
        const char* file;
        const std::string* old;
        std::function<bool(const std::string&)> write;
    };
    const Writer writers[] = {
        {"task file", "roh.kvx", &oldKvx,
         [](const std::string& p) {
             TaskFileContent c;
             c.comment = "nový";
             return WriteTaskFile(p, c);
         }},
        {"initial task file", "roh.kvx", &oldKvx, [](const std::string& p) { return WriteInitialTaskFile(p); }},
        {"region pages", "roh.DT3", &oldDt3,
         [](const std::string& p) { return WriteRecords(p, std::vector<RecDT3>(3)); }},
    };
    // A read-only file blocks writing over it. A read-only folder blocks creating or renaming
    // anything inside it.
    enum class Failure { ReadOnlyFile, ReadOnlyFolder };
    for (const Writer& w : writers) {
        for (Failure f : {Failure::ReadOnlyFile, Failure::ReadOnlyFolder}) {
            SCOPED_TRACE(std::string(w.name) + (f == Failure::ReadOnlyFile ? ", read-only file" : ", read-only folder"));
            if (f == Failure::ReadOnlyFolder && ::geteuid() == 0) continue;  // folder rights do not bind root
            QTemporaryDir dir;
            const QString q = dir.path() + "/" + w.file;
            kvtest::WriteBytes(q, *w.old);
            // The name is given in capitals: the writer finds the file anyway.
            const std::string given = (dir.path() + "/" + QString::fromLatin1(w.file).toUpper()).toStdString();
            // Only owner bits are set. Read and execute on the folder let the old file be read,
            // but nothing can be created there.
            if (f == Failure::ReadOnlyFile) QFile::setPermissions(q, QFileDevice::ReadOwner);
            else QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
            EXPECT_FALSE(w.write(given));
            // Rights are restored before the checks, so the file can be read and QTemporaryDir can
            // remove the folder.
            QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
            QFile::setPermissions(q, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
            EXPECT_EQ(kvtest::ReadBytes(q), *w.old);
            // Only the old file remains: the writer has left no temporary name behind. The name
            // keeps its lower-case spelling even though the writer was given capitals.
            EXPECT_EQ(Names(dir.path()), std::vector<std::string>{w.file});
        }
        // A folder where the file should be is left as it is.
        QTemporaryDir dir;
        ASSERT_TRUE(QDir(dir.path()).mkdir(w.file));
        // A write onto a directory must fail and leave the directory in place.
        EXPECT_FALSE(w.write((dir.path() + "/" + w.file).toStdString())) << w.name;
        EXPECT_TRUE(QFileInfo(dir.path() + "/" + w.file).isDir()) << w.name;
        EXPECT_EQ(Names(dir.path()), std::vector<std::string>{w.file}) << w.name;
    }
}

// The files exist as Roh.Dt3 and ROH.KVX and are written under other spellings. Afterwards the
// folder still holds only those two names, and the new contents read back under a third spelling.
TEST(TaskRecords, WritersKeepTheSpellingOfAnExistingFile) {
    QTemporaryDir dir;
    kvtest::WriteBytes(dir.path() + "/Roh.Dt3", std::string(RecDT3::kLength, '\0'));
    kvtest::WriteBytes(dir.path() + "/ROH.KVX", "@#$%^&*\r\n");
    std::vector<RecDT3> pages(2);
    pages[1].SetName(0, "Beton");
    ASSERT_TRUE(WriteRecords((dir.path() + "/roh.DT3").toStdString(), pages));
    TaskFileContent c;
    c.comment = "nový";
    ASSERT_TRUE(WriteTaskFile((dir.path() + "/roh.kvx").toStdString(), c));
    // The names are sorted byte-wise, so capitals come first.
    EXPECT_EQ(Names(dir.path()), (std::vector<std::string>{"ROH.KVX", "Roh.Dt3"}));
    EXPECT_EQ(ReadRecords<RecDT3>((dir.path() + "/ROH.dt3").toStdString())[1].Name(0), "Beton");
    TaskFileContent back;
    ASSERT_EQ(ReadTaskFile((dir.path() + "/roh.KVX").toStdString(), back), TaskFileRead::Ok);
    EXPECT_EQ(back.comment, "nový");
}

namespace {

// Records are read only from a regular file under the file's name: in a
// task folder open to everyone a named pipe there is refused at once, never
// waited on, and a link is not followed, so no file of this user's it leads
// to is read as the task's.
TEST(TaskRecords, RecordsAreReadOnlyFromARegularFileUnderTheName) {
    struct Case { const char* what; bool pipe; };
    for (const Case& c : {Case{"a named pipe", true}, Case{"a link to a file of records", false}}) {
        SCOPED_TRACE(c.what);
        QTemporaryDir dir;
        const QString other = dir.path() + "/data.bin";
        // The link target holds two full record lengths of bytes, so following the link would give
        // a non-empty read.
        kvtest::WriteBytes(other, std::string(2 * RecDT3::kLength, '\1'));
        const std::string name = (dir.path() + "/roh.DT3").toStdString();
        if (c.pipe) {
            ASSERT_EQ(::mkfifo(name.c_str(), 0666), 0);
        } else {
            ASSERT_TRUE(QFile::link(other, QString::fromStdString(name)));
        }
        // ok starts true so the check below can see that the reader set it to false.
        bool ok = true;
        std::vector<RecDT3> read;
        // A false result means the read did not end within kHangGuard. A blocking open of the FIFO
        // for reading would cause that.
        const bool inTime = kvtest::EndsWithinBesidePipe(kvtest::kHangGuard, name,
                                                         [&] { read = ReadRecords<RecDT3>(name, &ok); });
        EXPECT_TRUE(inTime) << "the reading waited on the pipe";
        EXPECT_FALSE(ok);
        EXPECT_TRUE(read.empty());
    }
}

// The way out of a record file with a part record: the file is cut to its
// whole records only after a copy of it is kept under a name no earlier copy
// has; a read-only file and a copy that cannot be written change nothing.
TEST(TaskRecords, APartRecordIsCutToWholeRecordsOnlyAfterACopyIsKept) {
    // whole is the length expected after the cut: the largest multiple of recordLength not above
    // length.
    struct Case { const char* what; int length; int recordLength; int whole; };
    const Case cases[] = {
        {"header shorter than its record", 100, RecDT1::kLength, 0},
        {"header with a part record behind it", RecDT1::kLength + 100, RecDT1::kLength, RecDT1::kLength},
        {"regions with a cut third page", 2 * RecDT3::kLength + 5, RecDT3::kLength, 2 * RecDT3::kLength},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir dir;
        const std::string damaged = RandomBytes(c.length, unsigned(c.length));
        kvtest::WriteBytes(dir.path() + "/Roh.Dt1", damaged);
        // A file only its owner may read: so is its copy, beside it.
        ASSERT_TRUE(QFile::setPermissions(dir.path() + "/Roh.Dt1", QFileDevice::ReadOwner | QFileDevice::WriteOwner));
        const std::string given = (dir.path() + "/roh.DT1").toStdString();  // found in any case
        // The copy path takes the spelling of the existing file, Roh.Dt1, and appends .bak.
        const std::string copy = KeptCopyPath(given);
        EXPECT_EQ(copy, (dir.path() + "/Roh.Dt1.bak").toStdString());
        ASSERT_EQ(CutToWholeRecords(given, c.recordLength, copy), PartRecordCut::Done);
        EXPECT_EQ(kvtest::ReadBytes(dir.path() + "/Roh.Dt1.bak"), damaged);
        struct stat kept {};
        ASSERT_EQ(::stat((dir.path() + "/Roh.Dt1.bak").toStdString().c_str(), &kept), 0);
        // The copy keeps the owner-only mode 0600 set above.
        EXPECT_EQ(kept.st_mode & 07777, 0600u);
        EXPECT_EQ(kvtest::ReadBytes(dir.path() + "/Roh.Dt1"), damaged.substr(0, size_t(c.whole)));
        // After the cut the file holds only whole records.
        EXPECT_EQ(FitOfRecordFile(given, c.recordLength), RecordFileFit::Whole);
        EXPECT_EQ(Names(dir.path()), (std::vector<std::string>{"Roh.Dt1", "Roh.Dt1.bak"}));
    }

    // Earlier copies, in any case, are never overwritten.
    QTemporaryDir dir;
    const QString file = dir.path() + "/roh.DT1";
    kvtest::WriteBytes(file, "damaged");
    kvtest::WriteBytes(file + ".bak", "first copy");
    kvtest::WriteBytes(dir.path() + "/ROH.DT1.BAK2", "second copy");
    // .bak and .BAK2 already exist (the second only in capitals), so the next free name is .bak3.
    const std::string third = KeptCopyPath(file.toStdString());
    EXPECT_EQ(third, (file + ".bak3").toStdString());
    ASSERT_EQ(CutToWholeRecords(file.toStdString(), RecDT1::kLength, third), PartRecordCut::Done);
    EXPECT_EQ(kvtest::ReadBytes(file + ".bak"), "first copy");
    EXPECT_EQ(kvtest::ReadBytes(dir.path() + "/ROH.DT1.BAK2"), "second copy");
    EXPECT_EQ(kvtest::ReadBytes(file + ".bak3"), "damaged");
    // "damaged" is shorter than one RecDT1, so no whole record is left and the file is emptied.
    EXPECT_EQ(kvtest::ReadBytes(file), "");

    // Nothing is replaced that cannot be, nor without its copy.
    kvtest::WriteBytes(file, "damaged again");
    // The copy cannot be made in a missing folder, so the file is left unchanged.
    EXPECT_EQ(CutToWholeRecords(file.toStdString(), RecDT1::kLength, (dir.path() + "/no/such/folder.bak").toStdString()),
              PartRecordCut::CopyFailed);
    EXPECT_EQ(kvtest::ReadBytes(file), "damaged again");
    QFile::setPermissions(file, QFileDevice::ReadOwner);
    // A read-only file is refused before any copy is made, so no .bak4 appears.
    EXPECT_EQ(CutToWholeRecords(file.toStdString(), RecDT1::kLength, (file + ".bak4").toStdString()),
              PartRecordCut::ReadOnly);
    // Write rights are restored so the folder can be removed.
    QFile::setPermissions(file, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    EXPECT_EQ(kvtest::ReadBytes(file), "damaged again");
    EXPECT_FALSE(QFile::exists(file + ".bak4"));
}

}  // namespace
