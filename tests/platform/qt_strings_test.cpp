#include "platform/qt/strings.h"
#include "platform/qt/test_seams.h"
#include "tests/support/test_support.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

const plat::StringTable kTables[] = {plat::StringTable::Main, plat::StringTable::Calc,
                                     plat::StringTable::Graphics, plat::StringTable::Viewer};

// The table files in the source tree and the ones compiled in must both be
// clean: a malformed line or an id given twice (often by two files) fails here.
TEST(StringTableFiles, SourceAndCompiledTablesParseWithoutProblems) {
    for (plat::StringTable t : kTables) {
        const QString folder = plat::StringTableFolder(t);
        SCOPED_TRACE(folder.toStdString());
        QStringList problems;
        const auto source = plat::LoadStringTableFolder(
            kvtest::SourceDir() + "/resources/strings/" + folder, problems);
        EXPECT_TRUE(problems.isEmpty()) << problems.join('\n').toStdString();
        problems.clear();
        const auto compiled = plat::LoadStringTableFolder(":/strings/" + folder, problems);
        EXPECT_TRUE(problems.isEmpty()) << problems.join('\n').toStdString();
        QStringList differ;
        for (const auto& [id, text] : source) {
            const auto it = compiled.find(id);
            if (it == compiled.end()) differ << QString("%1 not compiled in").arg(id);
            else if (it->second != text) differ << QString("%1 compiled as \"%2\"").arg(id).arg(it->second);
        }
        for (const auto& [id, text] : compiled)
            if (!source.count(id)) differ << QString("%1 only compiled in").arg(id);
        EXPECT_TRUE(differ.isEmpty()) << "the compiled table differs from resources/strings "
                                         "(re-run cmake):\n" << differ.join('\n').toStdString();
    }
}

TEST(StringTableFiles, MainTableHoldsTheSharedTexts) {
    struct Case { int id; const char* text; };
    const Case cases[] = {
        {28, "Pozor"},
        {68, "Zařízení není připraveno."},
        {70, "Disk je plný."},
        {75, "Tento soubor má nestandardní konec."},
        {1029, "Zadaná hodnota "},   // the value follows the blank
        {1031, "Kontrola hodnot"},
        {9076, "Generování os výpočetní sítě:"},
        {9081, "os"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        EXPECT_EQ(plat::LoadResString(plat::StringTable::Main, c.id), QString::fromUtf8(c.text));
    }
    // The program's own table is Main unless it chose another.
    EXPECT_EQ(plat::LoadResString(28), "Pozor");
}

TEST(StringTableFiles, MissingIdIsEmptyAndRecorded) {
    EXPECT_EQ(plat::LoadResString(plat::StringTable::Main, 987654), "");
    EXPECT_EQ(plat::LoadResString(plat::StringTable::Viewer, 68), "");  // tables are separate
    EXPECT_EQ(plat::test::MissingStrings(), (QStringList{"main:987654", "viewer:68"}));
}

TEST(StringTableParser, LinesAndEscapes) {
    struct Case { const char* line; int id; const char* text; };
    const Case cases[] = {
        {"1\tOK", 1, "OK"},
        {"24\tA\\r\\nB", 24, "A\r\nB"},         // a line break in a message is CR LF
        {"25\tx\\ty", 25, "x\ty"},
        {"26\tC:\\\\DAT", 26, "C:\\DAT"},
        {"27\tvalue\\s", 27, "value "},
        {"29\ttrailing blank ", 29, "trailing blank "},
        {"30\t", 30, ""},
        {"31\tcr lf line\r", 31, "cr lf line"},  // a file saved with CR LF
        {"32\ttab\tinside", 32, "tab\tinside"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        std::map<int, QString> out;
        QStringList problems;
        plat::ParseStringTableFile("t.txt", QByteArray(c.line), out, problems);
        EXPECT_TRUE(problems.isEmpty()) << problems.join('\n').toStdString();
        ASSERT_EQ(out.count(c.id), 1u);
        EXPECT_EQ(out[c.id], QString::fromUtf8(c.text));
    }
}

TEST(StringTableParser, CommentsBlankLinesAndByteOrderMark) {
    std::map<int, QString> out;
    QStringList problems;
    plat::ParseStringTableFile("t.txt", "\xEF\xBB\xBF# heading\n\n7\tseven\n# 8\tnot an entry\n9\tnine\n",
                               out, problems);
    EXPECT_TRUE(problems.isEmpty()) << problems.join('\n').toStdString();
    EXPECT_EQ(out, (std::map<int, QString>{{7, "seven"}, {9, "nine"}}));
}

TEST(StringTableParser, ProblemsNameFileAndLine) {
    struct Case { const char* content; const char* problem; };
    const Case cases[] = {
        {"1 no tab\n", "t.txt:1: expected"},
        {"\ttext\n", "t.txt:1: expected"},
        {"1\tok\nx1\ttext\n", "t.txt:2: id \"x1\""},
        {"-5\ttext\n", "t.txt:1: id \"-5\""},
        {"99999999999\ttext\n", "t.txt:1: id \"99999999999\""},
        {"1\tbad \\q escape\n", "t.txt:1: bad escape"},
        {"1\tends in backslash\\\n", "t.txt:1: bad escape"},
        {"5\tone\n5\ttwo\n", "t.txt:2: id 5 given twice"},
        {"5\t\xC3\x28 broken UTF-8\n", "t.txt: not valid UTF-8"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.content);
        std::map<int, QString> out;
        QStringList problems;
        plat::ParseStringTableFile("t.txt", QByteArray(c.content), out, problems);
        ASSERT_EQ(problems.size(), 1) << problems.join('\n').toStdString();
        EXPECT_TRUE(problems[0].startsWith(c.problem)) << problems[0].toStdString();
    }
}

// The same id with the same text in two files is shared, with another text a clash.
TEST(StringTableParser, IdInTwoFilesOfOneTableMustAgree) {
    QTemporaryDir dir;
    kvtest::WriteBytes(dir.filePath("core.txt"), "28\tPozor\n30\tKorvex\n");
    kvtest::WriteBytes(dir.filePath("trn.txt"), "31\tjiný\n28\tPozor!\n30\tKorvex\n");
    kvtest::WriteBytes(dir.filePath("notes.md"), "28\tnot a table file\n");
    QStringList problems;
    const auto texts = plat::LoadStringTableFolder(dir.path(), problems);
    ASSERT_EQ(problems.size(), 1) << problems.join('\n').toStdString();
    EXPECT_TRUE(problems[0].contains("id 28 is also in core.txt with another text"))
        << problems[0].toStdString();
    EXPECT_EQ(texts.at(28), "Pozor");  // the first file (by name) wins
    EXPECT_EQ(texts.at(31), QString::fromUtf8("jiný"));
}

}  // namespace
