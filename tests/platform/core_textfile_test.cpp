// Sequential text files and the table of open file numbers.
#include "platform/core/filetable.h"
#include "platform/core/textfile.h"

#include "core_tempdir.h"
#include "tests/support/hang_guard.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <vector>
#include <sys/resource.h>
#include <sys/stat.h>

using plat::FileErrorKind;
using plat::OpenMode;

namespace {

// Reads until AtEnd and expects each ReadLine to succeed, so an empty input yields no lines.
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
    // CRLF, a lone LF and a lone CR each end a line, and a last line without an end still counts.
    // "\r\n" alone is one empty line, while empty input has none.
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
        // OpenBytes reads from memory, so no file is needed.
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
    // One read past the end reports InputPastEnd, leaves the string as it was and counts no line,
    // so LineNumber stays 1.
    EXPECT_EQ(r.ReadLine(line), FileErrorKind::InputPastEnd);
    EXPECT_EQ(line, "unchanged");
    EXPECT_EQ(r.LineNumber(), 1);
    std::string raw;
    // The same reader is reopened on new bytes. ReadLineRaw skips the code-page conversion, so
    // 0xE8 comes back as the same single byte.
    r.OpenBytes("\xE8\r\n");
    ASSERT_EQ(r.ReadLineRaw(raw), FileErrorKind::None);
    EXPECT_EQ(raw, "\xE8");
}

TEST(CoreTextFile, NumberItems) {
    plat::TextReader r;
    // Each number read takes the first item of a line and drops the rest of that line. Here " .035
    // rest of line" gives 0.035.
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
    // Because " 2 " was consumed as a whole line, ReadLine starts on the next one.
    ASSERT_EQ(r.ReadLine(line), FileErrorKind::None);  // a text item after the numbers
    EXPECT_EQ(line, "Stena");
    // " 7" has no line end and is still read, after which nothing is left.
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
    // The same reader is reopened for each bad case. Text, a fraction read as an integer, a comma
    // as the decimal mark and too large an integer are BadNumber, while lines of blanks give
    // InputPastEnd.
    for (const auto& c : bad) {
        r.OpenBytes(c.text);
        EXPECT_EQ(c.integer ? r.ReadIntegerItem(n) : r.ReadNumberItem(v), c.kind) << c.text;
    }
}

TEST(CoreTextFile, WriterEndsLinesWithCrLfInTheCodePage) {
    coretest::TempDir t;
    plat::TextWriter w;
    ASSERT_EQ(w.Create(t.Path("stem.trn")), FileErrorKind::None);
    // á and ú reach the file as 0xE1 and 0xFA, and CRLF ends the line. Write adds no end, so the
    // empty WriteLine closes " 20".
    w.WriteLine("Název úlohy");
    w.Write(" 20");
    w.WriteLine();
    // WriteLineRaw writes its bytes unconverted, still ending the line with CRLF.
    w.WriteLineRaw("\xE8");
    ASSERT_EQ(w.Close(), FileErrorKind::None);
    EXPECT_EQ(t.Read("stem.trn"), "N\xE1zev \xFAlohy\r\n 20\r\n\xE8\r\n");

    ASSERT_EQ(w.Append(t.Path("STEM.TRN")), FileErrorKind::None);  // appends to the existing file
    w.WriteLine("!@#");
    ASSERT_EQ(w.Close(), FileErrorKind::None);
    EXPECT_EQ(t.Read("stem.trn"), "N\xE1zev \xFAlohy\r\n 20\r\n\xE8\r\n!@#\r\n");
    // The upper-case name used for Append made no twin file.
    EXPECT_FALSE(t.Exists("STEM.TRN"));

    t.Write("res.OUT", "old");
    ASSERT_EQ(w.Create(t.Path("res.out")), FileErrorKind::None);  // the file of that name is emptied
    ASSERT_EQ(w.Close(), FileErrorKind::None);
    // No lower-case twin appears, and res.OUT itself is left empty.
    EXPECT_FALSE(t.Exists("res.out"));
    EXPECT_EQ(t.Read("res.OUT"), "");
}

TEST(CoreTextFile, WriteErrorsStickUntilClose) {
    coretest::TempDir t;
    plat::TextWriter w;
    ASSERT_EQ(w.Append(t.Path("out.txt")), FileErrorKind::None);
    // A file-size limit of 0 makes every write fail as on a full disk.
    rlimit saved{};
    // The old limit is saved so it can be restored. SIGXFSZ, which a write past the limit raises,
    // is ignored so the process lives and the write simply fails.
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    rlimit none = saved;
    none.rlim_cur = 0;
    const auto previous = std::signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &none), 0);
    std::string big(1 << 16, 'x');
    // This line's own result is not checked. The test requires that the error it meets is still
    // reported by the later WriteLine and by Close.
    w.WriteLine(big);
    const FileErrorKind later = w.WriteLine("more");
    const FileErrorKind closed = w.Close();
    ::setrlimit(RLIMIT_FSIZE, &saved);
    // Limit and handler are restored before any check, and no ASSERT stands between setting and
    // restoring. An early return would leave every later write of the process failing.
    std::signal(SIGXFSZ, previous);
    EXPECT_EQ(later, FileErrorKind::DiskFull);
    EXPECT_EQ(closed, FileErrorKind::DiskFull);
}

// A text file is written only where a regular file stands under its name
// itself, for a new or emptied file and for one appended to alike: a link
// under the name is refused, and the file it leads to keeps its bytes; a
// link that leads nowhere goes by its name, the file is made under the name
// and nothing where the link points; a named pipe, a device or a folder is
// refused at once, never waited on.
TEST(CoreTextFile, TheWriterWritesOnlyARegularFileUnderTheNameItself) {
    enum class Put { Nothing, File, LinkToFile, LinkToNowhere, Pipe, LinkToPipe, LinkToDevice, Folder };
    struct Case {
        const char* what;
        Put put;
        FileErrorKind kind;
    };
    const Case cases[] = {
        {"nothing", Put::Nothing, FileErrorKind::None},
        {"a regular file", Put::File, FileErrorKind::None},
        {"a link to a file", Put::LinkToFile, FileErrorKind::BadFileMode},
        {"a link that leads nowhere", Put::LinkToNowhere, FileErrorKind::None},
        {"a named pipe", Put::Pipe, FileErrorKind::BadFileMode},
        {"a link to a named pipe", Put::LinkToPipe, FileErrorKind::BadFileMode},
        {"a link to a device", Put::LinkToDevice, FileErrorKind::BadFileMode},
        {"a folder", Put::Folder, FileErrorKind::BadFileMode},
    };
    namespace fs = std::filesystem;
    // A write into a pipe without a reader fails the test, never ends it.
    struct IgnoredBrokenPipe {
        // The previous SIGPIPE handler is saved when the member is made and put back by the
        // destructor, so the change lasts only for this test.
        void (*previous)(int) = std::signal(SIGPIPE, SIG_IGN);
        ~IgnoredBrokenPipe() { std::signal(SIGPIPE, previous); }
    } const ignored;
    for (const Case& c : cases) {
        // Each case runs once through Create and once through Append, each in a fresh folder.
        for (const bool append : {false, true}) {
            SCOPED_TRACE(std::string(c.what) + (append ? ", appended to" : ", made or emptied"));
            coretest::TempDir t;
            t.Write("elsewhere/data.bin", "kept");
            // Every folder holds a file and a pipe in elsewhere, so the link cases have real
            // targets and there is always a pipe to watch.
            ASSERT_EQ(::mkfifo(t.Path("elsewhere/pipe").c_str(), 0666), 0);
            const std::string name = t.Path("stem.trn");
            switch (c.put) {
            case Put::Nothing: break;
            case Put::File: t.Write("stem.trn", "old\r\n"); break;
            case Put::LinkToFile: fs::create_symlink(t.Path("elsewhere/data.bin"), name); break;
            case Put::LinkToNowhere: fs::create_symlink(t.Path("elsewhere/none"), name); break;
            case Put::Pipe: ASSERT_EQ(::mkfifo(name.c_str(), 0666), 0); break;
            case Put::LinkToPipe: fs::create_symlink(t.Path("elsewhere/pipe"), name); break;
            case Put::LinkToDevice: fs::create_symlink("/dev/null", name); break;
            case Put::Folder: fs::create_directory(name); break;
            }
            // The watched pipe is the name itself in the pipe case, otherwise the one in
            // elsewhere.
            const std::string pipe = c.put == Put::Pipe ? name : t.Path("elsewhere/pipe");
            // Other is a value no case expects, so a body that stops before any result fails the
            // check.
            FileErrorKind kind = FileErrorKind::Other;
            // A writer that would wait on the pipe finds the watch's end and
            // writes at once, which the watch sees.
            kvtest::PipeWatch watch(pipe);
            const bool inTime = kvtest::EndsWithinBesidePipe(kvtest::kHangGuard, pipe, [&] {
                plat::TextWriter w;
                kind = append ? w.Append(name) : w.Create(name);
                // A refused open ends the body. Only a successful open writes a line and takes
                // Close's result.
                if (kind != FileErrorKind::None) return;
                w.WriteLine("new");
                kind = w.Close();
            });
            EXPECT_FALSE(watch.Used()) << "wrote into the pipe";
            EXPECT_TRUE(inTime) << "waited on what stands under the name";
            EXPECT_EQ(kind, c.kind);
            // Whatever the answer, the linked file keeps its bytes and nothing is made where the
            // dangling link points.
            EXPECT_EQ(t.Read("elsewhere/data.bin"), "kept");
            EXPECT_FALSE(t.Exists("elsewhere/none"));
            if (c.kind != FileErrorKind::None) continue;
            struct stat st {};
            // lstat does not follow links, so this checks the name itself.
            ASSERT_EQ(::lstat(name.c_str(), &st), 0);
            EXPECT_TRUE(S_ISREG(st.st_mode));
            // Only appending to an existing regular file keeps "old". The dangling-link case
            // yields a new file holding just the new line.
            EXPECT_EQ(t.Read("stem.trn"), append && c.put == Put::File ? "old\r\nnew\r\n" : "new\r\n");
        }
    }
}

TEST(CoreTextFile, OpenErrors) {
    coretest::TempDir t;
    plat::TextReader r;
    EXPECT_EQ(r.Open(t.Path("missing.txt")), FileErrorKind::FileNotFound);
    EXPECT_EQ(r.Open(t.Path("nodir/missing.txt")), FileErrorKind::PathNotFound);
    // Opening the folder itself for reading is BadFileMode.
    EXPECT_EQ(r.Open(t.Path()), FileErrorKind::BadFileMode);
    plat::TextWriter w;
    EXPECT_EQ(w.Create(t.Path("nodir/out.txt")), FileErrorKind::PathNotFound);
    // Create failed, so the writer has no open file and WriteLine reports BadFileNameOrNumber.
    EXPECT_EQ(w.WriteLine("x"), FileErrorKind::BadFileNameOrNumber);
}

TEST(CoreFileTable, NumbersAndModes) {
    coretest::TempDir t;
    t.Write("in.txt", "1\r\n2\r\n");
    plat::FileTable ft;
    // Numbers start at 1, and FreeFile gives the lowest number not in use.
    EXPECT_EQ(ft.FreeFile(), 1);
    int a = 0, b = 0, c = 0;
    ASSERT_EQ(ft.OpenFree(t.Path("IN.TXT"), OpenMode::Input, a), FileErrorKind::None);
    // IN.TXT and in.txt name one file, which is open twice for reading under numbers 1 and 2.
    ASSERT_EQ(ft.OpenFree(t.Path("in.txt"), OpenMode::Input, b), FileErrorKind::None);  // twice for reading
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 2);
    // Opening for Output a file already open is refused, and c stays 0.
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
    // A file opened for Input has a reader but no writer.
    EXPECT_EQ(ft.Writer(a), nullptr);

    ft.Close(1);
    EXPECT_EQ(ft.FreeFile(), 1);  // the lowest free number again
    // The closed number 1 is reused. Random mode takes the record length as its last argument and
    // makes the missing file.
    ASSERT_EQ(ft.OpenFree(t.Path("rec.dt1"), OpenMode::Random, c, 226), FileErrorKind::None);
    EXPECT_EQ(c, 1);
    ASSERT_NE(ft.Records(c), nullptr);
    EXPECT_EQ(ft.Records(c)->RecordLength(), 226u);
    EXPECT_TRUE(t.Exists("rec.dt1"));
    int d = 0;
    EXPECT_EQ(ft.OpenFree(t.Path("rec.dt1"), OpenMode::Random, d, 0), FileErrorKind::BadRecordLength);

    ASSERT_EQ(ft.OpenFree(t.Path("out.txt"), OpenMode::Output, d), FileErrorKind::None);
    // Numbers 1 and 2 are taken, so the output file gets 3.
    EXPECT_EQ(d, 3);
    ft.Writer(d)->WriteLine("x");
    EXPECT_EQ(ft.Close(d), FileErrorKind::None);
    EXPECT_EQ(t.Read("out.txt"), "x\r\n");
    ft.CloseAll();
    EXPECT_FALSE(ft.IsOpen(1));
    // After CloseAll every number is free again.
    EXPECT_FALSE(ft.IsOpen(2));
    EXPECT_EQ(ft.FreeFile(), 1);
}

}  // namespace
