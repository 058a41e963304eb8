// Sequential text files and the table of open file numbers.
#include "platform/core/filetable.h"
#include "platform/core/textfile.h"

#include "core_tempdir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

using plat::FileErrorKind;
using plat::OpenMode;

namespace {

std::vector<std::string> AllLines(plat::TextReader& r) {
    std::vector<std::string> lines;
    std::string line;
    while (!r.AtEnd()) {
        EXPECT_EQ(r.ReadLine(line), FileErrorKind::None);
        lines.push_back(line);
    }
    return lines;
}

TEST(CoreTextFile, LineEnds) {
    using V = std::vector<std::string>;
    struct {
        std::string bytes;
        V lines;
    } const cases[] = {
        {"a\r\nb\r\n", V{"a", "b"}},
        {"a\nb", V{"a", "b"}},
        {"a\rb\r", V{"a", "b"}},
        {"a\r\n\r\nb", V{"a", "", "b"}},
        {"a\n\rb", V{"a", "", "b"}},  // LF then a lone CR: two ends
        {"\r\n", V{""}},
        {"", V{}},
        {" 20\r\n-15\r\n .035\r\n", V{" 20", "-15", " .035"}},
        {"St\xECna  \r\n", V{"Stěna  "}},  // code page converted, blanks kept
    };
    for (const auto& c : cases) {
        plat::TextReader r;
        r.OpenBytes(c.bytes);
        EXPECT_EQ(AllLines(r), c.lines) << c.bytes;
    }
}

TEST(CoreTextFile, ReadingPastTheEndIsReported) {
    plat::TextReader r;
    r.OpenBytes("only\r\n");
    std::string line = "unchanged";
    ASSERT_EQ(r.ReadLine(line), FileErrorKind::None);
    EXPECT_TRUE(r.AtEnd());
    line = "unchanged";
    EXPECT_EQ(r.ReadLine(line), FileErrorKind::InputPastEnd);
    EXPECT_EQ(line, "unchanged");
    EXPECT_EQ(r.LineNumber(), 1);
    std::string raw;
    r.OpenBytes("\xE8\r\n");
    ASSERT_EQ(r.ReadLineRaw(raw), FileErrorKind::None);
    EXPECT_EQ(raw, "\xE8");
}

TEST(CoreTextFile, NumberItems) {
    plat::TextReader r;
    r.OpenBytes(" 20\r\n-15\r\n .035  rest of line\r\n\r\n\r\n 1E-05\r\n 2 \r\nStena\r\n 7");
    double v = 0;
    long n = 0;
    ASSERT_EQ(r.ReadNumberItem(v), FileErrorKind::None);
    EXPECT_EQ(v, 20);
    ASSERT_EQ(r.ReadIntegerItem(n), FileErrorKind::None);
    EXPECT_EQ(n, -15);
    ASSERT_EQ(r.ReadNumberItem(v), FileErrorKind::None);
    EXPECT_EQ(v, 0.035);
    ASSERT_EQ(r.ReadNumberItem(v), FileErrorKind::None);  // empty lines are skipped
    EXPECT_EQ(v, 1e-5);
    ASSERT_EQ(r.ReadIntegerItem(n), FileErrorKind::None);
    EXPECT_EQ(n, 2);
    std::string line;
    ASSERT_EQ(r.ReadLine(line), FileErrorKind::None);  // a text item after the numbers
    EXPECT_EQ(line, "Stena");
    ASSERT_EQ(r.ReadIntegerItem(n), FileErrorKind::None);
    EXPECT_EQ(n, 7);
    EXPECT_EQ(r.ReadNumberItem(v), FileErrorKind::InputPastEnd);

    struct {
        const char* text;
        bool integer;
        FileErrorKind kind;
    } const bad[] = {
        {"abc\r\n", false, FileErrorKind::BadNumber},
        {"2.5\r\n", true, FileErrorKind::BadNumber},
        {"1,5\r\n", false, FileErrorKind::BadNumber},
        {"3000000000\r\n", true, FileErrorKind::BadNumber},
        {"  \r\n \r\n", false, FileErrorKind::InputPastEnd},
    };
    for (const auto& c : bad) {
        r.OpenBytes(c.text);
        EXPECT_EQ(c.integer ? r.ReadIntegerItem(n) : r.ReadNumberItem(v), c.kind) << c.text;
    }
}

TEST(CoreTextFile, WriterEndsLinesWithCrLfInTheCodePage) {
    coretest::TempDir t;
    plat::TextWriter w;
    ASSERT_EQ(w.Create(t.Path("stem.trn")), FileErrorKind::None);
    w.WriteLine("Název úlohy");
    w.Write(" 20");
    w.WriteLine();
    w.WriteLineRaw("\xE8");
    ASSERT_EQ(w.Close(), FileErrorKind::None);
    EXPECT_EQ(t.Read("stem.trn"), "N\xE1zev \xFAlohy\r\n 20\r\n\xE8\r\n");

    ASSERT_EQ(w.Append(t.Path("STEM.TRN")), FileErrorKind::None);  // appends to the existing file
    w.WriteLine("!@#");
    ASSERT_EQ(w.Close(), FileErrorKind::None);
    EXPECT_EQ(t.Read("stem.trn"), "N\xE1zev \xFAlohy\r\n 20\r\n\xE8\r\n!@#\r\n");
    EXPECT_FALSE(t.Exists("STEM.TRN"));

    t.Write("res.OUT", "old");
    ASSERT_EQ(w.Create(t.Path("res.out")), FileErrorKind::None);  // the file of that name is emptied
    ASSERT_EQ(w.Close(), FileErrorKind::None);
    EXPECT_FALSE(t.Exists("res.out"));
    EXPECT_EQ(t.Read("res.OUT"), "");
}

TEST(CoreTextFile, WriteErrorsStickUntilClose) {
    if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
    plat::TextWriter w;
    ASSERT_EQ(w.Append("/dev/full"), FileErrorKind::None);
    std::string big(1 << 16, 'x');
    w.WriteLine(big);
    w.WriteLine("more");
    EXPECT_EQ(w.Close(), FileErrorKind::DiskFull);
}

TEST(CoreTextFile, OpenErrors) {
    coretest::TempDir t;
    plat::TextReader r;
    EXPECT_EQ(r.Open(t.Path("missing.txt")), FileErrorKind::FileNotFound);
    EXPECT_EQ(r.Open(t.Path("nodir/missing.txt")), FileErrorKind::PathNotFound);
    EXPECT_EQ(r.Open(t.Path()), FileErrorKind::BadFileMode);
    plat::TextWriter w;
    EXPECT_EQ(w.Create(t.Path("nodir/out.txt")), FileErrorKind::PathNotFound);
    EXPECT_EQ(w.WriteLine("x"), FileErrorKind::BadFileNameOrNumber);
}

TEST(CoreFileTable, NumbersAndModes) {
    coretest::TempDir t;
    t.Write("in.txt", "1\r\n2\r\n");
    plat::FileTable ft;
    EXPECT_EQ(ft.FreeFile(), 1);
    int a = 0, b = 0, c = 0;
    ASSERT_EQ(ft.OpenFree(t.Path("IN.TXT"), OpenMode::Input, a), FileErrorKind::None);
    ASSERT_EQ(ft.OpenFree(t.Path("in.txt"), OpenMode::Input, b), FileErrorKind::None);  // twice for reading
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 2);
    EXPECT_EQ(ft.OpenFree(t.Path("in.txt"), OpenMode::Output, c), FileErrorKind::FileAlreadyOpen);
    EXPECT_EQ(c, 0);
    EXPECT_EQ(ft.Open(1, t.Path("other.txt"), OpenMode::Output), FileErrorKind::FileAlreadyOpen);
    EXPECT_EQ(ft.Open(0, t.Path("other.txt"), OpenMode::Output), FileErrorKind::BadFileNameOrNumber);
    EXPECT_EQ(ft.OpenFree(t.Path("missing.txt"), OpenMode::Input, c), FileErrorKind::FileNotFound);
    EXPECT_EQ(ft.OpenFree(t.Path("nodir/x.txt"), OpenMode::Output, c), FileErrorKind::PathNotFound);

    std::string line;
    ASSERT_NE(ft.Reader(a), nullptr);
    EXPECT_EQ(ft.Reader(a)->ReadLine(line), FileErrorKind::None);
    EXPECT_EQ(line, "1");
    EXPECT_EQ(ft.Writer(a), nullptr);

    ft.Close(1);
    EXPECT_EQ(ft.FreeFile(), 1);  // the lowest free number again
    ASSERT_EQ(ft.OpenFree(t.Path("rec.dt1"), OpenMode::Random, c, 226), FileErrorKind::None);
    EXPECT_EQ(c, 1);
    ASSERT_NE(ft.Records(c), nullptr);
    EXPECT_EQ(ft.Records(c)->RecordLength(), 226u);
    EXPECT_TRUE(t.Exists("rec.dt1"));
    int d = 0;
    EXPECT_EQ(ft.OpenFree(t.Path("rec.dt1"), OpenMode::Random, d, 0), FileErrorKind::BadRecordLength);

    ASSERT_EQ(ft.OpenFree(t.Path("out.txt"), OpenMode::Output, d), FileErrorKind::None);
    EXPECT_EQ(d, 3);
    ft.Writer(d)->WriteLine("x");
    EXPECT_EQ(ft.Close(d), FileErrorKind::None);
    EXPECT_EQ(t.Read("out.txt"), "x\r\n");
    ft.CloseAll();
    EXPECT_FALSE(ft.IsOpen(1));
    EXPECT_FALSE(ft.IsOpen(2));
    EXPECT_EQ(ft.FreeFile(), 1);
}

}  // namespace
