/*
 * Tests the file helpers against real files in a temporary folder. The fixture writes its files
 * into one QTemporaryDir, and TearDown closes every number in the shared file table, so each test
 * starts with no files open. Message boxes go through the test seams: ScriptMsgBox sets the answer
 * the next box returns, and ShownMessages records each box's text, title and flags. With these,
 * the tests can check which failures show a message and which fail silently, with a return of 0.
 */
#include "common/files.h"

#include "platform/core/filetable.h"
#include "platform/qt/test_seams.h"
#include "tests/support/test_support.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

class FilesTest : public ::testing::Test {
protected:
    QString Path(const QString& name) const { return dir_.filePath(name); }
    void Write(const QString& name, const std::string& bytes) { kvtest::WriteBytes(Path(name), bytes); }
    // Closing everything resets the shared file numbers. The check that FreeFile gives 1 relies on
    // this.
    void TearDown() override { plat::Files().CloseAll(); }
    QTemporaryDir dir_;
};

TEST_F(FilesTest, FileExistsOnlyForOrdinaryVisibleFiles) {
    Write("task.kvx", "x");
    Write(".hidden", "x");
    QDir(dir_.path()).mkdir("folder");
    QFile readOnly(Path("ro.txt"));
    ASSERT_TRUE(readOnly.open(QIODevice::WriteOnly));
    readOnly.close();
    // A file made read-only still counts as existing.
    readOnly.setPermissions(QFileDevice::ReadOwner);

    const struct { QString path; bool exists; } cases[] = {
        {Path("task.kvx"), true},
        {Path("TASK.KVX"), true},  // task file names are matched without case
        {Path("ro.txt"), true},
        {Path(".hidden"), false},
        {Path("folder"), false},
        {Path("missing.kvx"), false},
        {Path("nofolder/task.kvx"), false},
        {"", false},
    };
    for (const auto& c : cases) EXPECT_EQ(kv::FileExists(c.path), c.exists) << c.path.toStdString();
    EXPECT_TRUE(plat::test::ShownMessages().empty());
}

TEST_F(FilesTest, OpenForOutputOnAMissingFolderShowsThePathMessage) {
    // The answer must be scripted before the call, because the missing folder makes OpenForOutput
    // show a box.
    plat::test::ScriptMsgBox(plat::vbOK);
    // On failure OpenForOutput returns 0 instead of a file number.
    EXPECT_EQ(kv::OpenForOutput(Path("nofolder/out.txt")), 0);
    ASSERT_EQ(plat::test::ShownMessages().size(), 1u);
    const auto& shown = plat::test::ShownMessages()[0];
    EXPECT_EQ(shown.text, "Cesta k souboru neexistuje.");
    EXPECT_EQ(shown.title, "Pozor");
    EXPECT_EQ(shown.flags, plat::vbOKOnly | plat::vbExclamation);
    EXPECT_EQ(plat::Files().FreeFile(), 1);  // nothing left open
}

TEST_F(FilesTest, OpenForOutputEmptiesAnExistingFile) {
    Write("out.txt", "old contents");
    const int n = kv::OpenForOutput(Path("out.txt"));
    ASSERT_GE(n, 1);
    plat::Files().Close(n);
    // Reading back nothing shows that opening for output truncates the old contents.
    EXPECT_EQ(kvtest::ReadBytes(Path("out.txt")), "");
}

TEST_F(FilesTest, OpenForInputOfAMissingFileGivesZeroSilently) {
    // A missing file in an existing folder fails silently, unlike a missing folder, which shows a
    // message.
    EXPECT_EQ(kv::OpenForInput(Path("missing.txt")), 0);
    EXPECT_TRUE(plat::test::ShownMessages().empty());
    Write("in.txt", "line\r\n");
    const int first = kv::OpenForInput(Path("in.txt"));
    const int second = kv::OpenForInput(Path("in.txt"));
    EXPECT_GE(first, 1);
    EXPECT_NE(first, second);  // each opening takes the first free number
}

TEST_F(FilesTest, OpenForInputInAMissingFolderShowsThePathMessage) {
    plat::test::ScriptMsgBox(plat::vbOK);
    EXPECT_EQ(kv::OpenForInput(Path("nofolder/in.txt")), 0);
    ASSERT_EQ(plat::test::ShownMessages().size(), 1u);
    EXPECT_EQ(plat::test::ShownMessages()[0].text, "Cesta k souboru neexistuje.");
}

TEST_F(FilesTest, OpenForRandomCreatesAMissingFile) {
    const int n = kv::OpenForRandom(Path("task.DT1"), 226);
    ASSERT_GE(n, 1);
    // A file opened for random access has a record view whose length is the one passed in.
    ASSERT_NE(plat::Files().Records(n), nullptr);
    EXPECT_EQ(plat::Files().Records(n)->RecordLength(), 226u);
    plat::Files().Close(n);
    EXPECT_TRUE(QFile::exists(Path("task.DT1")));
}

TEST(FileErrorMessage, TextsButtonsAndAnswers) {
    using K = plat::FileErrorKind;
    // Results: 0 when Retry is chosen, 2 after Cancel or an OK-only box, and 3 for kinds that show
    // no box.
    const struct { K kind; const char* text; int buttons; int answer; int16_t result; } cases[] = {
        {K::DeviceUnavailable, "Zařízení není připraveno.", plat::vbRetryCancel, plat::vbRetry, 0},
        {K::DeviceUnavailable, "Zařízení není připraveno.", plat::vbRetryCancel, plat::vbCancel, 2},
        {K::DiskNotReady, "Disk není připraven.", plat::vbOKOnly, plat::vbOK, 2},
        {K::DeviceIO, "Disk je plný.", plat::vbOKOnly, plat::vbOK, 2},
        {K::BadFileNameOrNumber, "Název souboru je neplatný.", plat::vbOKOnly, plat::vbOK, 2},
        {K::BadFileName, "Název souboru je neplatný.", plat::vbOKOnly, plat::vbOK, 2},
        {K::PathNotFound, "Cesta k souboru neexistuje.", plat::vbOKOnly, plat::vbOK, 2},
        {K::BadFileMode, "Nelze otevřít soubor pro tento druh přístupu.", plat::vbOKOnly, plat::vbOK, 2},
        {K::FileAlreadyOpen, "Soubor je již otevřen.", plat::vbOKOnly, plat::vbOK, 2},
        {K::InputPastEnd, "Tento soubor má nestandardní konec.", plat::vbOKOnly, plat::vbOK, 2},
    };
    for (const auto& c : cases) {
        plat::test::ScriptMsgBox(c.answer);
        EXPECT_EQ(kv::FileErrorMessage(c.kind), c.result) << c.text;
        // Each call that shows a box appends one record, so back() is the message of this call.
        const auto& shown = plat::test::ShownMessages().back();
        EXPECT_EQ(shown.text, QString::fromUtf8(c.text));
        EXPECT_EQ(shown.flags, c.buttons | plat::vbExclamation);
        EXPECT_EQ(shown.title, "Pozor");
    }
    // The count is taken here so that the check after the silent kinds can prove they added no
    // message.
    const size_t shown = plat::test::ShownMessages().size();
    for (K silent : {K::FileNotFound, K::PermissionDenied, K::DiskFull, K::Other})
        EXPECT_EQ(kv::FileErrorMessage(silent), 3);
    // The integer overload takes an error number and maps it to the same kinds.
    EXPECT_EQ(kv::FileErrorMessage(53), 3);  // file not found, by its number
    EXPECT_EQ(plat::test::ShownMessages().size(), shown);
}

TEST(FileErrorMessage, TitleFromTheGivenString) {
    plat::test::ScriptMsgBox(plat::vbOK);
    kv::FileErrorMessage(76, 1031);  // any id of the table stands for another program's title
    EXPECT_EQ(plat::test::ShownMessages().back().title, "Kontrola hodnot");
    EXPECT_EQ(plat::test::ShownMessages().back().text, "Cesta k souboru neexistuje.");
}

TEST_F(FilesTest, RenameFileReplacesTheTargetAndIgnoresSameNames) {
    Write("a.trf", "new");
    Write("a.DT3", "old");
    // Renaming onto an existing file replaces its contents and removes the source.
    kv::RenameFile(Path("a.trf"), Path("a.DT3"));
    EXPECT_FALSE(QFile::exists(Path("a.trf")));
    EXPECT_EQ(kvtest::ReadBytes(Path("a.DT3")), "new");

    // Equal after trimming and ignoring case: nothing happens.
    kv::RenameFile(Path("a.DT3"), "  " + Path("A.dt3") + " ");
    EXPECT_EQ(kvtest::ReadBytes(Path("a.DT3")), "new");

    // A missing source leaves the target alone.
    kv::RenameFile(Path("missing"), Path("a.DT3"));
    EXPECT_EQ(kvtest::ReadBytes(Path("a.DT3")), "new");
    EXPECT_TRUE(plat::test::ShownMessages().empty());
}

TEST_F(FilesTest, FilesEqualByLengthOrBytes) {
    Write("a", "abcd");
    Write("b", "abcx");
    Write("c", "abcd");
    Write("d", "abc");
    // With the bytes flag off, only lengths are compared: "abcd" and "abcx" are equal by length
    // but differ by bytes. A missing file is never equal, not even to itself.
    const struct { const char* a; const char* b; bool bytes; bool equal; } cases[] = {
        {"a", "b", false, true},
        {"a", "b", true, false},
        {"a", "c", true, true},
        {"a", "d", false, false},
        {"a", "missing", false, false},
        {"missing", "missing", true, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(kv::FilesEqual(Path(c.a), Path(c.b), c.bytes), c.equal) << c.a << " " << c.b << " " << c.bytes;
}

TEST(JoinPath, AddsOneSeparator) {
    EXPECT_EQ(kv::JoinPath("/data/DAT", "a.kvx"), "/data/DAT/a.kvx");
    EXPECT_EQ(kv::JoinPath("/data/DAT/", "a.kvx"), "/data/DAT/a.kvx");
    // An empty folder still gets the separator, giving "/a.kvx".
    EXPECT_EQ(kv::JoinPath("", "a.kvx"), "/a.kvx");
}

}  // namespace
