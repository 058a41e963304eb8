/*
 * Tests how program names resolve to executables in the program folder and how those programs are
 * launched. SetUp fills a temporary folder with four executable shell scripts that write their
 * arguments to <name>.args and exit with 3, adds a text file without the execute bit, and points
 * the program folder at the temporary folder. Tests either install a fake launcher with
 * SetLauncher or, after AllowRealPrograms(true), run real processes. Without either, a real start
 * is reported as a test failure.
 */
#include "platform/qt/launcher.h"
#include "platform/qt/test_seams.h"
#include "tests/support/test_support.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

namespace {

// A program folder with stand-ins for the suite's programs: each writes its
// arguments, one per line, into <name>.args beside it and exits with 3.
class LauncherTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        for (const char* name : {"Nordena", "Pictar", "Solvar", "Evalora"}) MakeProgram(name);
        kvtest::WriteBytes(dir_.filePath("Pagemo.txt"), "not a program\n");
        plat::SetProgramFolder(dir_.path());
    }
    void MakeProgram(const QString& name) {
        const QString path = dir_.filePath(name);
        // printf writes each argument on its own line. "$0.args" puts the output file beside the
        // script, under the script's name plus .args.
        kvtest::WriteBytes(path, "#!/bin/sh\nprintf '%s\\n' \"$@\" > \"$0.args\"\nexit 3\n");
        // Pagemo.txt never gets the execute bit, and RunAndWait on it returns -1.
        QFile::setPermissions(path, QFile::permissions(path) | QFile::ExeOwner | QFile::ExeUser);
    }
    QString Path(const QString& name) const { return QDir(dir_.path()).filePath(name); }

    QTemporaryDir dir_;
};

TEST_F(LauncherTest, NamesOfTheProgramsFindOurExecutables) {
    struct Case { QString name; QString found; };
    const QString folder = dir_.path();
    // Lookup ignores case, surrounding spaces and a trailing .exe, and it accepts a path into the
    // folder written with a backslash. A name with no executable, an empty name and the bare
    // folder all give an empty path.
    const Case cases[] = {
        {"nordena.exe", "Nordena"},
        {"PICTAR.EXE", "Pictar"},
        {"Solvar.exe", "Solvar"},
        {"solvar", "Solvar"},
        {" Evalora.exe ", "Evalora"},
        {folder + "\\nordena.exe", "Nordena"},   // a path built with a backslash
        {folder + "/PICTAR.exe", "Pictar"},
        {"nordesk.exe", ""},                     // not installed
        {"nordina.exe", ""},
        {"", ""},
        {folder + "/", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        EXPECT_EQ(plat::FindProgram(c.name), c.found.isEmpty() ? QString() : Path(c.found));
        EXPECT_EQ(plat::ProgramExists(c.name), !c.found.isEmpty());
    }
}

TEST_F(LauncherTest, ArgumentsReachTheFakeLauncherAsAList) {
    std::vector<plat::LaunchRequest> seen;
    // The fake returns 0 as the exit code for waited runs and 1, read as started, for plain
    // starts. The seen list shows it is called only for the two names that were found.
    plat::SetLauncher([&](const plat::LaunchRequest& r) {
        seen.push_back(r);
        return r.kind == plat::LaunchRequest::Wait ? 0 : 1;
    });
    const QStringList args{"/data/moje úloha.", "2", "1", "0", "1", "c"};
    EXPECT_EQ(plat::RunAndWait("Solvar.exe", args), 0);
    EXPECT_TRUE(plat::StartProgram("PICTAR.EXE", {"/data/moje úloha.", "/3"}));
    EXPECT_FALSE(plat::StartProgram("nordesk.exe"));        // missing: reported, not started
    EXPECT_EQ(plat::RunAndWait("nordina.exe"), -1);
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].kind, plat::LaunchRequest::Wait);
    EXPECT_EQ(seen[0].program, Path("Solvar"));
    EXPECT_EQ(seen[0].args, args);
    EXPECT_EQ(seen[1].kind, plat::LaunchRequest::Start);
    EXPECT_EQ(seen[1].program, Path("Pictar"));
    // The record keeps every attempt, the missing ones too.
    ASSERT_EQ(plat::test::LaunchedPrograms().size(), 4u);
    EXPECT_EQ(plat::test::LaunchedPrograms()[2].name, "nordesk.exe");
    EXPECT_EQ(plat::test::LaunchedPrograms()[2].program, "");
}

TEST_F(LauncherTest, RealStartPassesArgumentsUntouchedByAnyShell) {
    plat::test::AllowRealPrograms(true);
    // A shell would change or run the quotes, the command substitution, the glob and the empty
    // string. The args file shows each one arriving verbatim, and no hacked file appears in the
    // folder or in the working directory.
    const QStringList args{"/data/a b/úloha.", "\"quoted\"", "$(touch hacked)", "*", "", "c"};
    EXPECT_EQ(plat::RunAndWait("solvar.exe", args), 3);
    EXPECT_EQ(kvtest::ReadBytes(Path("Solvar.args")),
              "/data/a b/úloha.\n\"quoted\"\n$(touch hacked)\n*\n\nc\n");
    EXPECT_FALSE(QFile::exists(Path("hacked")));
    EXPECT_FALSE(QFile::exists("hacked"));

    // StartProgram does not wait, so the args file is polled every 20 ms until it holds "1" or the
    // hang guard runs out.
    ASSERT_TRUE(plat::StartProgram("NORDENA.EXE", {"1"}));
    QElapsedTimer t;
    t.start();
    while (kvtest::ReadBytes(Path("Nordena.args")) != "1\n" && t.elapsed() < kvtest::kHangGuardMs)
        QThread::msleep(20);
    EXPECT_EQ(kvtest::ReadBytes(Path("Nordena.args")), "1\n");
}

// A program that started but did not end by itself has no exit code to
// report: the caller learns that it crashed, not that it could not start.
TEST_F(LauncherTest, AProgramThatCrashesIsToldFromOneThatDidNotStart) {
    plat::test::AllowRealPrograms(true);
    const QString path = Path("Solvar");
    // The script kills itself with SIGKILL, so it started but has no normal exit code. RunAndWait
    // reports that as kProgramCrashed, distinct from the -1 of a program that could not start.
    kvtest::WriteBytes(path, "#!/bin/sh\nkill -KILL $$\n");
    QFile::setPermissions(path, QFile::permissions(path) | QFile::ExeOwner | QFile::ExeUser);
    EXPECT_EQ(plat::RunAndWait("solvar.exe"), plat::kProgramCrashed);
    EXPECT_EQ(plat::RunAndWait("Pagemo.txt"), -1);  // not a program: it cannot start
}

TEST_F(LauncherTest, UnscriptedRealStartFailsTheTest) {
    bool started = true;
    // With real programs not allowed in this test, the start records a non-fatal failure naming
    // the program and its arguments, returns false and runs nothing, as the missing args file
    // confirms.
    EXPECT_NONFATAL_FAILURE(started = plat::StartProgram("Pictar.exe", {"x."}),
                            "unscripted program start: Pictar.exe x.");
    EXPECT_FALSE(started);
    EXPECT_FALSE(QFile::exists(Path("Pictar.args")));
}

TEST(ProgramFolder, IsTheExecutablesFolderUnlessATestMovesIt) {
    EXPECT_EQ(plat::ProgramFolder(), QCoreApplication::applicationDirPath());
    // A trailing slash is dropped, and setting an empty folder restores the executable's own
    // folder.
    plat::SetProgramFolder("/opt/korvex/");
    EXPECT_EQ(plat::ProgramFolder(), "/opt/korvex");
    plat::SetProgramFolder(QString());
    EXPECT_EQ(plat::ProgramFolder(), QCoreApplication::applicationDirPath());
}

}  // namespace
