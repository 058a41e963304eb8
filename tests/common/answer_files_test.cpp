// The answer files of the requirement programs: the bytes written under
// both separators, files that exist only, a failing write, and the reader
// the graphics program uses.
#include "common/answer_files.h"

#include "common/numbers.h"
#include "common/numeric_box.h"
#include "platform/core/filetable.h"
#include "platform/qt/launcher.h"
#include "platform/qt/test_seams.h"
#include "tests/support/test_support.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>

namespace {

// Each test gets its own temporary folder as the program folder, so AnswerFilePath resolves every
// answer file inside it. TearDown closes whatever the shared file table still holds, so that a
// handle left open by one test does not carry into the next.
class AnswerFilesTest : public ::testing::Test {
protected:
    void SetUp() override { plat::SetProgramFolder(dir_.path()); }
    void TearDown() override { plat::Files().CloseAll(); }
    QString Path(const QString& name) const { return dir_.filePath(name); }
    QTemporaryDir dir_;
};

TEST_F(AnswerFilesTest, LinesUnderBothSeparators) {
    // kv::DetermineDecimalIsDot is called again inside each pass so that kv's choice of separator
    // follows the one ForEachDecimalSeparator has just set, not the one from the previous pass.
    kvtest::ForEachDecimalSeparator([](QChar sep) {
        kv::DetermineDecimalIsDot();
        const bool dot = sep == QChar('.');
        struct Case { const char* value; const char* dotLine; const char* commaLine; };
        // An answer line is a blank (or the minus in its place), the shortest number text, a blank
        // and CR LF. "0.750" shows that trailing zeros are dropped, and text that does not read as
        // a number gives no line at all.
        const Case cases[] = {
            {"16.28", " 16.28 \r\n", " 16,28 \r\n"},
            {"0.750", " 0.75 \r\n", " 0,75 \r\n"},
            {"-3.5", "-3.5 \r\n", "-3,5 \r\n"},
            {"0", " 0 \r\n", " 0 \r\n"},
            {"", "", ""},          // no value: the file stays empty
            {"abc", "", ""},
            {"-", "", ""},
        };
        for (const Case& c : cases) {
            QString value = QString::fromLatin1(c.value);
            // The table is written with dots, so under a comma separator the input is respelled in
            // the system's own form: "16.28" becomes "16,28" and must give " 16,28 \r\n".
            if (!dot) value.replace(QChar('.'), QChar(','));
            EXPECT_EQ(kv::AnswerLine(value), dot ? c.dotLine : c.commaLine) << c.value;
        }
    });
}

// Only answer files already present are written, and they are found whatever the case of their
// letters. TSI.WRK and frsi.wrk exist and take the answer. rn.wrk does not exist, so the call
// returns false and nothing is made.
TEST_F(AnswerFilesTest, WritesOnlyFilesThatExistUnderAnyCase) {
    kv::DetermineDecimalIsDot();
    kvtest::WriteBytes(Path("TSI.WRK"), "");
    kvtest::WriteBytes(Path("frsi.wrk"), "old line\r\n");
    EXPECT_TRUE(kv::WriteAnswerFile(kv::AnswerFilePath(kv::kTsiAnswerFile), "11.58"));
    EXPECT_FALSE(kv::WriteAnswerFile(kv::AnswerFilePath(kv::kRnAnswerFile), "0.24"));
    // An empty value still counts as written, and it empties the old line.
    EXPECT_TRUE(kv::WriteAnswerFile(kv::AnswerFilePath(kv::kFrsiAnswerFile), ""));
    EXPECT_EQ(kvtest::ReadBytes(Path("TSI.WRK")), " 11.58 \r\n");
    EXPECT_FALSE(QFile::exists(Path("rn.wrk")));
    EXPECT_EQ(kvtest::ReadBytes(Path("frsi.wrk")), "");
    // Exactly two files means no lower-case tsi.wrk was made beside TSI.WRK.
    EXPECT_EQ(QDir(dir_.path()).entryList(QDir::Files).size(), 2);
    // None of these outcomes, the missing rn.wrk included, shows a message.
    EXPECT_TRUE(plat::test::ShownMessages().empty());
}

// The program folder may be open to other users: a link one of them put
// under an answer file's name is replaced by the answer, and the file it
// leads to keeps its bytes; a link that leads nowhere is no answer file, and
// nothing is made where it points.
TEST_F(AnswerFilesTest, ALinkUnderTheNameIsReplacedNeverWrittenThrough) {
    kv::DetermineDecimalIsDot();
    const QString elsewhere = dir_.filePath(QStringLiteral("elsewhere"));
    ASSERT_TRUE(QDir().mkpath(elsewhere));
    struct Case {
        const QString* name;
        bool leadsToAFile;
        bool written;
        std::string answer;
    };
    // In the first three cases a link stands over an existing file. The link gives way to a plain
    // answer file, and the target keeps its bytes. In the last case the link leads nowhere, so the
    // call returns false and the link stays.
    const Case cases[] = {
        {&kv::kTsiAnswerFile, true, true, " 16.28 \r\n"},
        {&kv::kRnAnswerFile, true, true, " 16.28 \r\n"},
        {&kv::kFrsiAnswerFile, true, true, " 16.28 \r\n"},
        {&kv::kTsiAnswerFile, false, false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name->toStdString() + (c.leadsToAFile ? " to a file" : " leading nowhere"));
        // Every case reuses one target path, so the target is removed first; otherwise the
        // "leading nowhere" case would still find the previous case's file.
        const QString target = elsewhere + QStringLiteral("/root-only");
        QFile::remove(target);
        if (c.leadsToAFile) kvtest::WriteBytes(target, "root-only bytes\n");
        ASSERT_TRUE(QFile::link(target, Path(*c.name)));
        EXPECT_EQ(kv::WriteAnswerFile(kv::AnswerFilePath(*c.name), QStringLiteral("16.28")), c.written);
        const QFileInfo answer(Path(*c.name));
        if (c.leadsToAFile) {
            EXPECT_EQ(kvtest::ReadBytes(target), "root-only bytes\n");
            EXPECT_FALSE(answer.isSymLink());
            EXPECT_EQ(kvtest::ReadBytes(Path(*c.name)), c.answer);
        } else {
            EXPECT_FALSE(QFileInfo::exists(target));
            EXPECT_TRUE(answer.isSymLink());
        }
        // The name is cleared after each case because QFile::link does not replace an existing
        // name, and the next case must put its own link there.
        QFile::remove(Path(*c.name));
    }
    EXPECT_TRUE(plat::test::ShownMessages().empty());
}

// Writing and reading both go through the program folder, here with blanks and non-ASCII letters
// in its path. 8.25 must come back as exactly 8.25f.
TEST_F(AnswerFilesTest, AProgramFolderWithBlanksAndCzechLetters) {
    kv::DetermineDecimalIsDot();
    const QString folder = dir_.filePath(QStringLiteral("Program Files/Tepelná technika"));
    ASSERT_TRUE(QDir().mkpath(folder));
    plat::SetProgramFolder(folder);
    kvtest::WriteBytes(folder + "/tsi.wrk", "");
    EXPECT_TRUE(kv::WriteAnswerFile(kv::AnswerFilePath(kv::kTsiAnswerFile), "8.25"));
    EXPECT_EQ(kvtest::ReadBytes(folder + "/tsi.wrk"), " 8.25 \r\n");
    EXPECT_EQ(kv::ReadAnswerFile(kv::AnswerFilePath(kv::kTsiAnswerFile)), 8.25f);
}

TEST_F(AnswerFilesTest, AFailedWriteShowsTheFullDiskAndLeavesTheFileEmpty) {
    kv::DetermineDecimalIsDot();
    kvtest::WriteBytes(Path("tsi.wrk"), "");
    // OK is scripted as the answer to the message box the failure brings up, so the test does not
    // wait on it.
    plat::test::ScriptMsgBox(plat::vbOK);
    // A file-size limit of 0 makes the write fail as on a full disk.
    const auto previous = std::signal(SIGXFSZ, SIG_IGN);
    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    // Only the soft limit is lowered and the hard limit is kept, so the saved soft limit can be
    // raised again at 406.
    rlimit none = saved;
    none.rlim_cur = 0;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &none), 0);
    const bool written = kv::WriteAnswerFile(kv::AnswerFilePath(kv::kTsiAnswerFile), "16.28");
    // The limit and the signal handler are restored before any assertion, so a failing check
    // cannot leave the rest of the run unable to write.
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previous);
    EXPECT_FALSE(written);
    ASSERT_EQ(plat::test::ShownMessages().size(), 1u);
    EXPECT_EQ(plat::test::ShownMessages()[0].text, "Disk je plný.");
    EXPECT_EQ(plat::test::ShownMessages()[0].title, "Pozor");
    // The file stays empty: no partial line is left behind.
    EXPECT_EQ(kvtest::ReadBytes(Path("tsi.wrk")), "");
    // FreeFile giving 1 shows that the failed write left no handle open.
    EXPECT_EQ(plat::Files().FreeFile(), 1);
}

// Only the first line counts. An empty first line gives no value even when a number follows on the
// second line, and so do text that is not a number and a missing file.
TEST_F(AnswerFilesTest, TheReaderTakesTheFirstLineOrNoValue) {
    kvtest::ForEachDecimalSeparator([this](QChar sep) {
        kv::DetermineDecimalIsDot();
        const std::string s(1, char(sep.unicode()));
        struct Case { std::string bytes; std::optional<float> value; };
        const Case cases[] = {
            {" 16" + s + "28 \r\n", 16.28f},
            {"-3" + s + "5 \r\nrest\r\n", -3.5f},
            {" 0 \r\n", 0.0f},
            {"", std::nullopt},
            {"\r\n 5 \r\n", std::nullopt},
            {"nic\r\n", std::nullopt},
        };
        for (const Case& c : cases) {
            // The mixed-case name checks that reading finds the file whatever the case of its
            // letters.
            kvtest::WriteBytes(Path("Tsi.Wrk"), c.bytes);
            EXPECT_EQ(kv::ReadAnswerFile(kv::AnswerFilePath(kv::kTsiAnswerFile)), c.value) << c.bytes;
        }
        QFile::remove(Path("Tsi.Wrk"));
        EXPECT_EQ(kv::ReadAnswerFile(kv::AnswerFilePath(kv::kTsiAnswerFile)), std::nullopt);
    });
}

// NormalisedNumberText followed by ReadAnswerFile must return the very same float, e.g. 0.747f,
// under both separators. The file is first created empty because only existing files are written,
// and the path is passed directly, without AnswerFilePath.
TEST_F(AnswerFilesTest, WhatIsWrittenReadsBack) {
    kvtest::ForEachDecimalSeparator([this](QChar) {
        kv::DetermineDecimalIsDot();
        for (float v : {11.58f, -0.5f, 0.747f, 1234.5f, 0.0f}) {
            kvtest::WriteBytes(Path("rn.wrk"), "");
            ASSERT_TRUE(kv::WriteAnswerFile(Path("rn.wrk"), kv::NormalisedNumberText(v)));
            EXPECT_EQ(kv::ReadAnswerFile(Path("rn.wrk")), v);
        }
    });
}

}  // namespace
