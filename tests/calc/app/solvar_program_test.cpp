// The calculation program itself, started as the task panel starts it, on a
// fixture task in a temporary folder.
#include "common/solvar_exit.h"
#include "platform/core/file_lock.h"
#include "platform/core/files.h"
#include "tests/calc/calc_run_support.h"
#include "tests/support/test_support.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <functional>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The exit codes the task panel reads: 0 only for a calculation that ran to
// its end; 2 for a run refused before it touched any file, after which
// whatever changed in the task's folder is another run's doing; 1 for a run
// that began and did not finish (failed or stopped), whose changes are its
// own. After either the panel offers no protocol as this run's.
constexpr int kFinished = 0;
constexpr int kNotFinished = 1;
constexpr int kNotStarted = 2;

QString SolvarPath() { return QCoreApplication::applicationDirPath() + "/../bin/Solvar"; }

// The program runs on the offscreen platform, as the README shows it run by
// hand. `shown` given: it receives the error output, where a message box is
// reported instead of shown, in test mode or, without it (`testMode` false),
// because no screen could show it.
int RunSolvar(const QStringList& args, QString* shown = nullptr, bool testMode = true) {
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    if (shown && testMode) env.insert("KV_TEST_MODE", "1");
    else env.remove("KV_TEST_MODE");
    p.setProcessEnvironment(env);
    p.start(SolvarPath(), args);
    if (!p.waitForStarted(kvtest::kHangGuardMs)) return -1;
    if (!p.waitForFinished(kvtest::kHangGuardMs)) {
        p.kill();
        return -2;
    }
    if (shown) *shown = QString::fromUtf8(p.readAllStandardError());
    return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -3;
}

TEST(SolvarProgram, VapourRunWritesTheGoldenFiles) {
    ASSERT_TRUE(QFile::exists(SolvarPath())) << SolvarPath().toStdString();
    QTemporaryDir dir;
    kvtest::WriteBytes(dir.path() + "/task.trn", kvtest::ReadBytes(kvtest::SourceDir() + "/tests/calc/fixtures/wall.trn"));
    // The stem arrives as one argument, its blanks and all.
    const QString folder = dir.path() + "/moje úlohy";
    QDir().mkpath(folder);
    QFile::rename(dir.path() + "/task.trn", folder + "/task.trn");
    EXPECT_EQ(RunSolvar({folder + "/task.", "2", "2", "0", "0", "c"}), kFinished);
    const QString golden = kvtest::SourceDir() + "/tests/calc/golden/vapour/";
    for (const char* ext : {"out", "tep", "csn", "bod"}) {
        const std::string actual = kvtest::ReadBytes(folder + "/task." + ext);
        EXPECT_FALSE(actual.empty()) << ext;
        EXPECT_EQ(actual, kvtest::ReadBytes(golden + "task." + ext)) << "task." << ext;
    }
    EXPECT_EQ(QDir(folder).entryList(QDir::Files).size(), 5);
}

// Input that cannot be read or checked: the program says which file (and
// line), ends with exit code 2, and the previous results stay.
TEST(SolvarProgram, UnreadableInputKeepsThePreviousResults) {
    struct Case {
        const char* name;
        bool trnFolder;        // stem.trn is a folder
        int mmtLine;           // this line of stem.mmt spoilt (0: none)
        const char* named;     // file named in the message
        const char* lineText;  // the line named, or empty
    };
    const Case cases[] = {
        {"solver input is a folder", true, 0, "task.trn", ""},
        {"climate with nan", false, 3, "task.mmt", "na řádku 3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        const QString base = kvtest::SourceDir() + "/tests/calc/fixtures/";
        if (c.trnFolder) QDir().mkpath(dir.path() + "/task.trn/inside");
        else kvtest::WriteBytes(dir.path() + "/task.trn", kvtest::ReadBytes(base + "wetwall.trn"));
        std::string mmt = kvtest::ReadBytes(base + "climate.mmt");
        if (c.mmtLine > 0) {
            size_t at = 0;
            for (int i = 1; i < c.mmtLine; ++i) at = mmt.find("\r\n", at) + 2;
            mmt.replace(at, mmt.find("\r\n", at) - at, "nan");
        }
        kvtest::WriteBytes(dir.path() + "/task.mmt", mmt);
        const char* results[] = {"out", "tep", "bod", "csn"};
        for (const char* ext : results) kvtest::WriteBytes(dir.path() + "/task." + ext, std::string("old ") + ext);
        QString shown;
        EXPECT_EQ(RunSolvar({dir.path() + "/task.", "2", "2", "0", "1", "c"}, &shown), kNotStarted);
        EXPECT_TRUE(shown.contains(QDir::toNativeSeparators(dir.path() + "/" + c.named))) << shown.toStdString();
        EXPECT_TRUE(shown.contains(QString::fromUtf8(c.lineText))) << shown.toStdString();
        EXPECT_TRUE(shown.contains(QString::fromUtf8("Výpočet byl ukončen."))) << shown.toStdString();
        for (const char* ext : results)
            EXPECT_EQ(kvtest::ReadBytes(dir.path() + "/task." + ext), std::string("old ") + ext) << ext;
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot).size(),
                  2 + int(std::size(results)));
    }
}

// Every name below `dir`, links and all (none followed).
QStringList Listing(const QString& dir) {
    QStringList names;
    QDirIterator it(dir, QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) names << QDir(dir).relativeFilePath(it.next());
    names.sort();
    return names;
}

// Without a screen no box waits for a hand that never comes: the message goes
// to the error output and the program ends. A material without conductivity
// is named with its line and name before anything is deleted; a task whose
// lock another process holds is refused (that process, this test, is no
// calculation: the refusal names no run as running). Neither touched a file:
// exit code 2.
TEST(SolvarProgram, WithoutAScreenMessagesGoToTheErrorOutput) {
    struct Case {
        const char* name;
        bool holdLock;      // another calculation of the task runs
        const char* says;
    };
    const Case cases[] = {
        {"conductivity 0", false, "na řádku 17.\nMateriál 1 (Minerální vata): tepelná vodivost musí být větší než 0"},
        {"task being calculated", true, "Úloha se možná právě počítá!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        std::string trn = kvtest::ReadBytes(kvtest::SourceDir() + "/tests/calc/fixtures/wetwall.trn");
        if (!c.holdLock) {
            size_t at = 0;
            for (int i = 1; i < 17; ++i) at = trn.find("\r\n", at) + 2;
            trn.replace(at, trn.find("\r\n", at) - at, " 0");
        }
        kvtest::WriteBytes(dir.path() + "/task.trn", trn);
        for (const char* ext : {"out", "tep", "bod", "csn"}) kvtest::WriteBytes(dir.path() + "/task." + ext, "old");
        plat::ExclusiveFileLock lock;
        if (c.holdLock) {
            ASSERT_EQ(lock.TryAcquire((dir.path() + "/task.lck").toStdString()),
                      plat::ExclusiveFileLock::Result::Acquired);
        }
        QString shown;
        EXPECT_EQ(RunSolvar({dir.path() + "/task.", "2", "2", "0", "0", "c"}, &shown, false), kNotStarted);
        EXPECT_TRUE(shown.contains(QString::fromUtf8(c.says))) << shown.toStdString();
        for (const char* ext : {"out", "tep", "bod", "csn"})
            EXPECT_EQ(kvtest::ReadBytes(dir.path() + "/task." + ext), "old") << ext;
    }
}

// Whether the process `pid` holds a descriptor of the folder `canonical`.
bool HoldsFolder(qint64 pid, const std::filesystem::path& canonical) {
    std::error_code error;
    for (const auto& fd : std::filesystem::directory_iterator("/proc/" + std::to_string(pid) + "/fd", error)) {
        std::error_code unreadable;
        if (std::filesystem::read_symlink(fd.path(), unreadable) == canonical) return true;
    }
    return false;
}

// The program takes up its task's folder first thing at its start, and
// works only in the folder it took up, and only where that is the folder
// the task panel checked and handed on (KV_TASK_FOLDER, its identity).
// Another user swaps the folder for a link to a folder holding the same
// task's files: once the program has taken it up, before its run begins
// (the window's first timer tick, a second later), the run is refused,
// whether the program was started by hand or by the panel; before the
// program's start, the identity the panel handed on refuses it. Neither
// folder's files are touched (exit code 2). Handed the folder it finds, the
// run finishes.
TEST(SolvarProgram, ItWorksOnlyInTheFolderItTookUpAtItsStartAndThePanelChecked) {
    ASSERT_TRUE(QFile::exists(SolvarPath())) << SolvarPath().toStdString();
    enum class Swap { Never, BeforeTheStart, OnceTakenUp };
    struct Case {
        const char* what;
        bool handed;  // started by the panel, with the folder it checked
        Swap swap;
        int exitCode;
    };
    const Case cases[] = {
        {"handed the folder, nothing swapped", true, Swap::Never, kFinished},
        {"started by hand, swapped once taken up", false, Swap::OnceTakenUp, kNotStarted},
        {"handed the folder, swapped once taken up", true, Swap::OnceTakenUp, kNotStarted},
        {"handed the folder, swapped before the start", true, Swap::BeforeTheStart, kNotStarted},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir root, others;
        const QString folder = root.filePath("task"), moved = root.filePath("moved");
        const QString another = others.filePath("another");
        for (const QString& dir : {folder, another}) {
            QDir().mkpath(dir);
            kvtest::WriteBytes(dir + "/task.trn",
                               kvtest::ReadBytes(kvtest::SourceDir() + "/tests/calc/fixtures/wall.trn"));
            for (const char* ext : {"out", "tep", "csn", "bod"})
                kvtest::WriteBytes(dir + "/task." + ext, "old " + dir.toStdString());
        }
        const auto taskBefore = kvtest::FilesOf(folder), anotherBefore = kvtest::FilesOf(another);
        auto swap = [&] {
            ASSERT_TRUE(QDir().rename(folder, moved));
            ASSERT_TRUE(QFile::link(another, folder));
        };
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("QT_QPA_PLATFORM", "offscreen");
        env.remove("KV_TEST_MODE");
        env.remove(kv::kTaskFolderVariable);
        // The panel's last look.
        if (c.handed)
            env.insert(kv::kTaskFolderVariable, QString::fromStdString(plat::HeldFolder(folder.toStdString()).Identity()));
        if (c.swap == Swap::BeforeTheStart) swap();
        const std::filesystem::path canonical = std::filesystem::canonical(folder.toStdString());
        QProcess p;
        p.setProcessEnvironment(env);
        p.start(SolvarPath(), {folder + "/task.", "1", "0", "0", "0", "c"});
        ASSERT_TRUE(p.waitForStarted(kvtest::kHangGuardMs));
        if (c.swap == Swap::OnceTakenUp) {
            // The run has begun once its lock stands or a file of the task
            // changed (a run of this small task is over in a moment).
            auto runBegun = [&] { return QFileInfo::exists(folder + "/task.lck") || kvtest::FilesOf(folder) != taskBefore; };
            QElapsedTimer clock;
            clock.start();
            while (!HoldsFolder(p.processId(), canonical) && !runBegun() && clock.elapsed() < kvtest::kHangGuardMs)
                QThread::msleep(1);
            ASSERT_TRUE(HoldsFolder(p.processId(), canonical)) << "the folder was not taken up";
            // Taken up at the program's start, long before its run begins.
            QThread::msleep(200);
            ::kill(pid_t(p.processId()), SIGSTOP);
            const bool begun = runBegun();
            if (!begun) swap();
            ::kill(pid_t(p.processId()), SIGCONT);
            ASSERT_FALSE(begun) << "the run began just after it took up the folder, not at the program's start";
        }
        if (!p.waitForFinished(kvtest::kHangGuardMs)) {
            p.kill();
            FAIL() << "the program did not end";
        }
        const QString shown = QString::fromUtf8(p.readAllStandardError());
        EXPECT_EQ(p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, c.exitCode) << shown.toStdString();
        EXPECT_TRUE(kvtest::FilesOf(another) == anotherBefore) << "a file of the other folder was made, written or removed";
        if (c.exitCode == kFinished) {
            EXPECT_NE(kvtest::ReadBytes(folder + "/task.tep"), "old " + folder.toStdString());
            continue;
        }
        EXPECT_TRUE(shown.contains(QString::fromUtf8("Složku úlohy nelze použít!"))) << shown.toStdString();
        EXPECT_TRUE(kvtest::FilesOf(moved) == taskBefore) << "a file of the task was made, written or removed";
    }
}

// The stem's folder named in another letter case than the disk has it
// (typed so, or kept so in a recent list), by hand or handed on by the
// panel with the folder it checked: the run takes up the folder the name
// leads to without regard to case and computes there.
TEST(SolvarProgram, AFolderNamedInAnotherCaseIsComputedThere) {
    ASSERT_TRUE(QFile::exists(SolvarPath())) << SolvarPath().toStdString();
    for (const bool handed : {false, true}) {
        SCOPED_TRACE(handed ? "handed the folder" : "started by hand");
        QTemporaryDir root;
        const QString folder = root.filePath("Pripad");
        QDir().mkpath(folder);
        kvtest::WriteBytes(folder + "/task.trn", kvtest::ReadBytes(kvtest::SourceDir() + "/tests/calc/fixtures/wall.trn"));
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("QT_QPA_PLATFORM", "offscreen");
        env.remove("KV_TEST_MODE");
        env.remove(kv::kTaskFolderVariable);
        if (handed)
            env.insert(kv::kTaskFolderVariable, QString::fromStdString(plat::HeldFolder(folder.toStdString()).Identity()));
        QProcess p;
        p.setProcessEnvironment(env);
        p.start(SolvarPath(), {root.filePath("PRIPAD") + "/task.", "1", "0", "0", "0", "c"});
        ASSERT_TRUE(p.waitForStarted(kvtest::kHangGuardMs));
        if (!p.waitForFinished(kvtest::kHangGuardMs)) {
            p.kill();
            FAIL() << "the program did not end";
        }
        const QString shown = QString::fromUtf8(p.readAllStandardError());
        EXPECT_EQ(p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, kFinished) << shown.toStdString();
        for (const char* ext : {"out", "tep", "csn"}) EXPECT_TRUE(QFileInfo::exists(folder + "/task." + ext)) << ext;
        EXPECT_EQ(QDir(root.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{"Pripad"});
    }
}

// A KV_TASK_FOLDER that is no identity (set but empty, or left in a shell
// from elsewhere) refuses the run without touching anything, and the
// message says that, naming the folder, rather than that the folder was
// renamed or swapped.
TEST(SolvarProgram, AHandedFolderThatIsNoIdentityIsRefusedSayingSo) {
    ASSERT_TRUE(QFile::exists(SolvarPath())) << SolvarPath().toStdString();
    for (const char* handed : {"", "abc"}) {
        SCOPED_TRACE(std::string("handed \"") + handed + "\"");
        QTemporaryDir root;
        const QString folder = root.filePath("task");
        QDir().mkpath(folder);
        kvtest::WriteBytes(folder + "/task.trn",
                           kvtest::ReadBytes(kvtest::SourceDir() + "/tests/calc/fixtures/wall.trn"));
        for (const char* ext : {"out", "tep", "csn", "bod"}) kvtest::WriteBytes(folder + "/task." + ext, "old");
        const auto before = kvtest::FilesOf(folder);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("QT_QPA_PLATFORM", "offscreen");
        env.remove("KV_TEST_MODE");
        env.insert(kv::kTaskFolderVariable, QString::fromLatin1(handed));
        QProcess p;
        p.setProcessEnvironment(env);
        p.start(SolvarPath(), {folder + "/task.", "1", "0", "0", "0", "c"});
        ASSERT_TRUE(p.waitForStarted(kvtest::kHangGuardMs));
        if (!p.waitForFinished(kvtest::kHangGuardMs)) {
            p.kill();
            FAIL() << "the program did not end";
        }
        const QString shown = QString::fromUtf8(p.readAllStandardError());
        EXPECT_EQ(p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, kNotStarted) << shown.toStdString();
        EXPECT_TRUE(shown.contains(QString::fromUtf8("v podobě, kterou výpočet nezná"))) << shown.toStdString();
        EXPECT_TRUE(shown.contains(QString::fromUtf8("Složka úlohy:\n") + folder + "\n")) << shown.toStdString();
        EXPECT_FALSE(shown.contains(QString::fromUtf8("přejmenována"))) << shown.toStdString();
        EXPECT_TRUE(kvtest::FilesOf(folder) == before) << "a file of the task was made, written or removed";
    }
}

// Nothing computed is no finished calculation, and nothing was touched.
TEST(SolvarProgram, EmptyStemEndsAtOnceWithExitCodeTwo) {
    EXPECT_EQ(RunSolvar({" ", "1", "0", "0", "0", "c"}), kNotStarted);
    EXPECT_EQ(RunSolvar({}), kNotStarted);
}

// The other ways a run ends before its end, each with its message (on the
// error output, as without a screen) and an exit code that says whether it
// touched the task. A lock that cannot be taken (something else under the
// name stem.lck) refuses the run before anything is touched (2), names the
// file and what it is, and is never waited for; an old result that cannot
// be removed stops the run before anything is written, and a failed step
// ends it in order, the old results gone: both began (1).
TEST(SolvarProgram, EveryRunThatDoesNotFinishSaysWhetherItBegan) {
    struct Case {
        const char* name;
        std::function<void(const QString& stem)> spoil;
        QString says;              // part of the message
        bool resultsKept;          // the old results stay as they were
        int exitCode;
        bool bindsOnlyUsers = false;  // file rights do not bind root
    };
    const QString lockText = QString::fromUtf8("Zámek úlohy nelze vytvořit ani uzamknout!");
    const QString lockAdvice = QString::fromUtf8("odstraňte nebo přejmenujte %1 a spusťte výpočet znovu:");
    const Case cases[] = {
        {"the lock is a folder", [](const QString& stem) { QDir().mkpath(stem + "lck/inside"); },
         lockAdvice.arg("tuto složku"), true, kNotStarted},
        {"the lock is a named pipe",
         [](const QString& stem) { ASSERT_EQ(::mkfifo(QFile::encodeName(stem + "lck").constData(), 0644), 0); },
         lockAdvice.arg("tento zvláštní soubor"), true, kNotStarted},
        {"the lock is a link to itself",
         [](const QString& stem) { QFile::link("task.lck", stem + "lck"); }, lockAdvice.arg("tento symbolický odkaz"),
         true, kNotStarted},
        {"the lock is a link to a missing file in another folder",
         [](const QString& stem) {
             QDir().mkpath(QFileInfo(stem).path() + "/elsewhere");
             QFile::link("elsewhere/task.lck", stem + "lck");
         },
         lockAdvice.arg("tento symbolický odkaz"), true, kNotStarted},
        {"the lock is a file this user cannot open",
         [](const QString& stem) {
             kvtest::WriteBytes(stem + "lck", "");
             QFile::setPermissions(stem + "lck", QFileDevice::Permissions());
         },
         lockAdvice.arg("tento soubor"), true, kNotStarted, true},
        {"an old result is a folder",
         [](const QString& stem) {
             QFile::remove(stem + "tep");
             QDir().mkpath(stem + "tep/inside");
         },
         QString::fromUtf8("Výsledky předchozího výpočtu nelze odstranit!"), true, kNotFinished},
        {"a patch that is a line",
         [](const QString& stem) {
             std::string trn = kvtest::ReadBytes(stem + "trn");
             size_t at = 0;
             for (int i = 1; i < 65; ++i) at = trn.find("\r\n", at) + 2;
             trn.replace(at, trn.find("\r\n", at) - at, " 3");  // J = 3..3 with I = 5..5
             kvtest::WriteBytes(stem + "trn", trn);
         },
         QString::fromUtf8("Chyba v zadání okrajových podmínek!"), false, kNotFinished},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.bindsOnlyUsers && ::geteuid() == 0) continue;
        QTemporaryDir dir;
        const QString stem = dir.path() + "/task.";
        kvtest::WriteBytes(stem + "trn", kvtest::ReadBytes(kvtest::SourceDir() + "/tests/calc/fixtures/wetwall.trn"));
        kvtest::WriteBytes(stem + "mmt", kvtest::ReadBytes(kvtest::SourceDir() + "/tests/calc/fixtures/climate.mmt"));
        const char* results[] = {"out", "tep", "bod", "csn"};
        for (const char* ext : results) kvtest::WriteBytes(stem + ext, "old");
        c.spoil(stem);
        const QStringList before = Listing(dir.path());
        QString shown;
        EXPECT_EQ(RunSolvar({stem, "2", "2", "0", "1", "c"}, &shown, false), c.exitCode);
        EXPECT_TRUE(shown.contains(c.says)) << shown.toStdString();
        if (c.says.contains(QString::fromUtf8("odstraňte nebo přejmenujte"))) {
            EXPECT_TRUE(shown.contains(lockText)) << shown.toStdString();
            EXPECT_TRUE(shown.contains(QDir::toNativeSeparators(stem + "lck"))) << shown.toStdString();
            // Nothing made, also where a link leads.
            EXPECT_EQ(Listing(dir.path()), before);
        }
        for (const char* ext : results) {
            if (QFileInfo(stem + ext).isDir()) continue;
            if (c.resultsKept) {
                EXPECT_EQ(kvtest::ReadBytes(stem + ext), "old") << ext;
            } else {
                EXPECT_NE(kvtest::ReadBytes(stem + ext), "old") << ext;
            }
        }
        QFile::setPermissions(stem + "lck", QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    }
}

}  // namespace
