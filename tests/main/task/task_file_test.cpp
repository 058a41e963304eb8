#include <gtest/gtest.h>

#include <algorithm>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <string>
#include <vector>

#include "main/task/taskfile.h"
#include "tests/support/test_support.h"

namespace {

using namespace kv;

TEST(TaskFile, OneReadingRuleForEveryReader) {
    struct Case {
        const char* name;
        std::string bytes;
        TaskFileRead result;
        const char* comment;
        const char* limit;
        const char* ratio2;
        const char* length0;
    };
    const Case cases[] = {
        {"full form", "@#$%^&*\r\nRoh stěny\r\n@@SettingsForNet@@\r\n500\r\n1.5\r\n1.6\r\n1.7\r\n0.5\r\n0.25\r\n0.125\r\n",
         TaskFileRead::Ok, "Roh stěny", "500", "1.7", "0.5"},
        {"marker alone", "@#$%^&*\r\n", TaskFileRead::Ok, "", "", "", ""},
        {"comment broken over lines keeps the last", "@#$%^&*\r\nfirst\r\nsecond\r\n", TaskFileRead::Ok,
         "second", "", "", ""},
        {"trimmed marker lines are markers", "old\r\n  @#$%^&*  \r\n", TaskFileRead::Ok, "", "", "", ""},
        {"comment kept untrimmed", "@#$%^&*\r\n  padded  \r\n", TaskFileRead::Ok, "  padded  ", "", "", ""},
        {"markers compare with case", "@@settingsfornet@@\r\n", TaskFileRead::Ok, "@@settingsfornet@@", "", "",
         ""},
        {"lines end at CR alone", "@#$%^&*\rA\r@@SettingsForNet@@\r50\r1\r2\r3\r4\r5\r6\r", TaskFileRead::Ok,
         "A", "50", "3", "4"},
        {"settings lines are never markers", "x\r\n@@SettingsForNet@@\r\n@#$%^&*\r\n\r\n\r\n\r\n\r\n\r\n\r\n",
         TaskFileRead::Ok, "x", "@#$%^&*", "", ""},
        {"lines after the settings are comments",
         "@#$%^&*\r\nA\r\n@@SettingsForNet@@\r\n1\r\n2\r\n3\r\n4\r\n5\r\n6\r\n7\r\nlate\r\n", TaskFileRead::Ok,
         "late", "1", "4", "5"},
        {"no marker line", "just a note\r\n", TaskFileRead::Ok, "just a note", "", "", ""},
        {"ends inside the settings", "@#$%^&*\r\nA\r\n@@SettingsForNet@@\r\n50\r\n1.5\r\n", TaskFileRead::EndedInSettings,
         "A", "50", "", ""},
        {"empty file", "", TaskFileRead::Ok, "", "", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TaskFileContent t;
        t.comment = "stale";
        // The bytes are Windows-1250 on disk.
        std::string bytes = c.bytes;
        for (size_t i = 0; (i = bytes.find("ě", i)) != std::string::npos;) bytes.replace(i, 2, "\xEC");
        EXPECT_EQ(ParseTaskFile(bytes, t), c.result);
        EXPECT_EQ(t.comment, c.comment);
        EXPECT_EQ(t.limit, c.limit);
        EXPECT_EQ(t.ratio[2], c.ratio2);
        EXPECT_EQ(t.length[0], c.length0);
    }
}

TEST(TaskFile, OverlongLinesAreCutToTheLimit) {
    const size_t limit = size_t(kTaskFileValueMaxChars);
    struct Case {
        const char* what;
        size_t commentChars, limitChars;
        size_t commentKept, limitKept;
    };
    const Case cases[] = {
        {"a comment of the limit is whole", limit, 4, limit, 4},
        {"a million-character comment", 1000000, 4, limit, 4},
        {"an overlong settings line", 10, limit + 1, 10, limit},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string bytes = "@#$%^&*\r\n" + std::string(c.commentChars, 'k') + "\r\n@@SettingsForNet@@\r\n" +
                                  std::string(c.limitChars, '5') + "\r\n1\r\n2\r\n3\r\n4\r\n5\r\n6\r\n";
        TaskFileContent t;
        EXPECT_EQ(ParseTaskFile(bytes, t), TaskFileRead::Ok);
        EXPECT_EQ(t.comment, std::string(c.commentKept, 'k'));
        EXPECT_EQ(t.limit, std::string(c.limitKept, '5'));
        EXPECT_EQ(t.length[2], "6");
    }
}

TEST(TaskFile, WriteSaysWhetherTheFileOrItsFolderRefused) {
    QTemporaryDir dir;
    const QString folder = dir.path() + "/task";
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString file = folder + "/roh.kvx";
    ASSERT_TRUE(WriteInitialTaskFile(file.toStdString()));
    const TaskFileContent content;
    EXPECT_EQ(WriteTaskFileWithReason(file.toStdString(), content), TaskFileWrite::Ok);

    QFile::setPermissions(file, QFileDevice::ReadOwner);
    EXPECT_EQ(WriteTaskFileWithReason(file.toStdString(), content), TaskFileWrite::FileReadOnly);
    QFile::setPermissions(file, QFileDevice::ReadOwner | QFileDevice::WriteOwner);

    // Folder rights do not bind an administrator.
    if (::geteuid() != 0) {
        const QFileDevice::Permissions was = QFile::permissions(folder);
        QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
        EXPECT_EQ(WriteTaskFileWithReason(file.toStdString(), content), TaskFileWrite::FolderReadOnly);
        QFile::setPermissions(folder, was);
    }
    EXPECT_EQ(WriteTaskFileWithReason((dir.path() + "/missing/roh.kvx").toStdString(), content),
              TaskFileWrite::Failed);
}

// What every opening of an existing task does: read the file, write it back.
TEST(TaskFile, MarkerAloneIsWrittenBackInFullForm) {
    QTemporaryDir dir;
    const QString qpath = dir.path() + "/roh1.kvx";
    const std::string path = qpath.toStdString();
    ASSERT_TRUE(WriteInitialTaskFile(path));
    EXPECT_EQ(kvtest::ReadBytes(qpath), "@#$%^&*\r\n");

    TaskFileContent t;
    ASSERT_EQ(ReadTaskFile(path, t), TaskFileRead::Ok);
    ASSERT_TRUE(WriteTaskFile(path, t));
    EXPECT_EQ(kvtest::ReadBytes(qpath), "@#$%^&*\r\n\r\n@@SettingsForNet@@\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n");

    t.comment = "Kout, okno";
    t.limit = "5000";
    t.ratio = {"1,5", "1.5", ""};
    t.length = {"0,5", "", "0.25"};
    ASSERT_TRUE(WriteTaskFile(path, t));
    EXPECT_EQ(kvtest::ReadBytes(qpath),
              "@#$%^&*\r\nKout, okno\r\n@@SettingsForNet@@\r\n5000\r\n1,5\r\n1.5\r\n\r\n0,5\r\n\r\n0.25\r\n");
    TaskFileContent back;
    ASSERT_EQ(ReadTaskFile(path, back), TaskFileRead::Ok);
    EXPECT_EQ(back.comment, t.comment);
    EXPECT_EQ(back.ratio, t.ratio);
    EXPECT_EQ(back.length, t.length);

}

// A task file edited or copied on another system: its lines end at LF or
// CR alone, or in a mix. Every form is read line by line alike and written
// back in full form with CR LF.
TEST(TaskFile, AnyLineEndIsReadAndCrLfWrittenBack) {
    const std::vector<std::string> lines = {"@#$%^&*", "Roh st\xECny", "@@SettingsForNet@@", "500", "1.5",
                                            "1.6",     "1.7",           "0.5",                "0.25", "0.125"};
    auto join = [&](const std::vector<const char*>& ends) {
        std::string out;
        for (size_t i = 0; i < lines.size(); ++i) out += lines[i] + ends[i % ends.size()];
        return out;
    };
    struct Case {
        const char* name;
        std::string bytes;
    };
    const Case cases[] = {
        {"CR LF", join({"\r\n"})},
        {"LF", join({"\n"})},
        {"CR", join({"\r"})},
        {"mixed", join({"\r\n", "\n", "\r"})},
        {"LF, last line without its end", join({"\n"}).substr(0, join({"\n"}).size() - 1)},
    };
    const std::string fullForm = join({"\r\n"});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        const QString qpath = dir.path() + "/roh.kvx";
        kvtest::WriteBytes(qpath, c.bytes);
        TaskFileContent t;
        ASSERT_EQ(ReadTaskFile(qpath.toStdString(), t), TaskFileRead::Ok);
        ASSERT_TRUE(WriteTaskFile(qpath.toStdString(), t));
        EXPECT_EQ(t.comment, "Roh st\u011bny");
        EXPECT_EQ(t.limit, "500");
        EXPECT_EQ(t.ratio, (std::array<std::string, 3>{"1.5", "1.6", "1.7"}));
        EXPECT_EQ(t.length, (std::array<std::string, 3>{"0.5", "0.25", "0.125"}));
        EXPECT_EQ(kvtest::ReadBytes(qpath), fullForm);
    }
}

TEST(TaskFile, LineBreaksInValuesAreWrittenAsBlanks) {
    // A pasted comment holding a marker line must not take over the
    // settings when the file is read back.
    struct Case {
        const char* name;
        const char* comment;
        const char* written;
    };
    const Case cases[] = {
        {"CR LF", "a\r\n@@SettingsForNet@@\r\n1", "a @@SettingsForNet@@ 1"},
        {"LF alone", "a\n@#$%^&*\nb", "a @#$%^&* b"},
        {"CR alone", "a\rb\r", "a b "},
        {"each break one blank", "a\r\n\r\nb\n\rc", "a  b  c"},
        {"Unicode line and paragraph separators", "a\u2028b\u2029c", "a b c"},
        {"other text kept", "Roh st\u011bny, ok\u00e9nko", "Roh st\u011bny, ok\u00e9nko"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TaskFileContent t;
        t.comment = c.comment;
        t.limit = "5000";
        t.length[2] = "0.25";
        const std::string bytes = TaskFileFullBytes(t);
        TaskFileContent back;
        ASSERT_EQ(ParseTaskFile(bytes, back), TaskFileRead::Ok);
        EXPECT_EQ(back.comment, c.written);
        EXPECT_EQ(back.limit, "5000");
        EXPECT_EQ(back.length[2], "0.25");
        // Ten lines, no stray break.
        EXPECT_EQ(std::count(bytes.begin(), bytes.end(), '\r'), 10);
        EXPECT_EQ(std::count(bytes.begin(), bytes.end(), '\n'), 10);
    }
}

TEST(TaskFile, FolderOrMissingFileCannotBeOpened) {
    QTemporaryDir dir;
    ASSERT_TRUE(QDir(dir.path()).mkdir("folder.kvx"));
    for (const QString& name : {QStringLiteral("folder.kvx"), QStringLiteral("missing.kvx")}) {
        SCOPED_TRACE(name.toStdString());
        const std::string path = (dir.path() + "/" + name).toStdString();
        TaskFileContent t;
        t.comment = "stale";
        TaskFileRead r = TaskFileRead::Ok;
        EXPECT_NO_THROW(r = ReadTaskFile(path, t));
        EXPECT_EQ(r, TaskFileRead::CannotOpen);
        EXPECT_EQ(t.comment, "");
    }
}

TEST(TaskFile, StemNameAndDirectory) {
    struct Case { const char* path; const char* stem; const char* name; const char* dir; };
    const Case cases[] = {
        {"D:\\Úlohy\\roh1.kvx", "D:\\Úlohy\\roh1.", "roh1", "D:\\Úlohy"},
        {"/data/ulohy/roh.1.kvx", "/data/ulohy/roh.1.", "roh", "/data/ulohy"},
        {"/data/kout.KVX", "/data/kout.", "kout", "/data"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TaskStemOf(c.path), c.stem);
        EXPECT_EQ(TaskNameOf(c.path), c.name);
        EXPECT_EQ(TaskDirOf(c.path), c.dir);
    }
    EXPECT_EQ(TaskFilePath("/data", "roh"), "/data/roh.kvx");
    EXPECT_EQ(TaskFilePath("/data/", "roh"), "/data/roh.kvx");
}

TEST(TaskFile, NameRules) {
    EXPECT_EQ(CleanTaskName("  Roh stěny  "), "Roh stěny");
    const std::string longName = "  " + std::string(300, 'a');
    EXPECT_EQ(CleanTaskName(longName), std::string(248, 'a'));
    std::string czech;
    for (int i = 0; i < 260; ++i) czech += "č";
    EXPECT_EQ(CleanTaskName(czech).size(), 250u * 2);  // characters, not bytes
    for (char32_t c : {U',', U'.', U'\\', U'/', U':'}) EXPECT_TRUE(IsRefusedTaskNameChar(c));
    for (char32_t c : {U'a', U' ', U'-', U'ž', U'_'}) EXPECT_FALSE(IsRefusedTaskNameChar(c));
}

}  // namespace
