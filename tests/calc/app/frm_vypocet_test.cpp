// The progress window: its texts, the start from the first timer tick after
// painting, Storno, and what a run leaves behind when it ends early.
#include "calc/app/frm_vypocet.h"
#include "calc/report/report_text.h"
#include "platform/qt/strings.h"
#include "platform/qt/test_seams.h"
#include "tests/support/flock_failure.h"
#include "tests/support/test_support.h"

#include <QCloseEvent>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QLocale>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <cerrno>
#include <fcntl.h>
#include <map>
#include <optional>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using kv::calc::RunOutcome;

const char* const kTemporaries[] = {"ag", "_tep.wrk", "awp", "awx", "@#$"};

struct Task {
    QTemporaryDir dir;
    std::string stem() const { return QDir(dir.path()).filePath("task.").toStdString(); }
    QString file(const QString& ext) const { return dir.path() + "/task." + ext; }
    bool exists(const QString& ext) const { return QFile::exists(file(ext)); }
    std::string read(const QString& ext) const { return kvtest::ReadBytes(file(ext)); }
    void put(const QString& ext, const std::string& bytes) const { kvtest::WriteBytes(file(ext), bytes); }
    void fixture(const char* name, const QString& ext) const {
        put(ext, kvtest::ReadBytes(kvtest::SourceDir() + "/tests/calc/fixtures/" + name));
    }
    void leaveTemporaries() const {
        for (const char* ext : kTemporaries) put(ext, "left over");
    }
    // Every file of the folder with its bytes: what a refused run must leave
    // as it was.
    std::map<QString, std::string> contents() const {
        std::map<QString, std::string> all;
        for (const QString& name : QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::System))
            all[name] = kvtest::ReadBytes(dir.path() + "/" + name);
        return all;
    }
    int temporariesLeft() const {
        int n = 0;
        for (const char* ext : kTemporaries) n += exists(ext) ? 1 : 0;
        return n;
    }
};

bool EndsWithFooter(const std::string& out) {
    const std::string footer = "\\par }\r\n";
    return out.size() >= footer.size() && out.compare(out.size() - footer.size(), footer.size(), footer) == 0;
}

QString T(int id) { return plat::LoadResString(plat::StringTable::Calc, id); }

void ShowAndWaitForPaint(frmVypocet& f) {
    f.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f, kvtest::kHangGuardMs));
    QTRY_VERIFY_WITH_TIMEOUT(f.startFlag(), kvtest::kHangGuardMs);
}

TEST(ProgressWindow, TextsAndTimersWhenCreated) {
    frmVypocet f({});
    EXPECT_EQ(f.windowTitle(), QString("Korvex 2017 : Výpočet"));
    EXPECT_EQ(f.lblHeader->text(), QString("Výpočet pole teplot..."));
    EXPECT_EQ(f.lblInfo->text(), QString("Inicializace výpočtu..."));
    EXPECT_EQ(f.btnStorno->text(), QString("Storno"));
    EXPECT_EQ(f.lblInfo->toolTip(), QString("Ukazuje aktuální stav výpočtu"));
    EXPECT_EQ(f.ProgressBar->toolTip(), QString("Ukazuje relativní stav výpočtu"));
    EXPECT_EQ(f.btnStorno->toolTip(), QString("Ukončí předčasně výpočet"));
    EXPECT_EQ(f.ProgressBar->minimum(), 0);
    EXPECT_EQ(f.ProgressBar->maximum(), 100);
    EXPECT_EQ(f.Timer1->interval(), 1000);
    EXPECT_EQ(f.Timer2->interval(), 1000);
    EXPECT_TRUE(f.Timer1->isActive());
    EXPECT_TRUE(f.Timer2->isActive());
    EXPECT_FALSE(f.startFlag());
    EXPECT_EQ(f.size(), QSize(333, 201));
    for (const char* name : {"Image1", "lblHeader", "lblInfo", "ProgressBar", "Panel1", "Panel4", "btnStorno",
                             "Bevel3", "Label2", "Timer1", "Timer2"})
        EXPECT_NE(f.findChild<QObject*>(name), nullptr) << name;
    // While waiting for the start the bar moves by 2 each second, never past 100.
    f.ProgressBar->setValue(99);
    f.ShowInitProgress();
    EXPECT_EQ(f.ProgressBar->value(), 100);
}

TEST(ProgressWindow, RunsOnlyAfterPaintingThenCloses) {
    Task t;
    t.fixture("wall.trn", "trn");
    frmVypocet f({t.stem(), "1", "0", "0", "0", "c"});
    f.Start();  // not painted yet: nothing happens
    EXPECT_FALSE(t.exists("out"));
    EXPECT_TRUE(f.Timer1->isActive());
    ShowAndWaitForPaint(f);
    f.Start();
    EXPECT_EQ(f.outcome(), RunOutcome::Completed);
    EXPECT_EQ(solvar::ExitCode(f.outcome()), 0);  // what the program ends with
    EXPECT_FALSE(f.Timer1->isActive());
    EXPECT_FALSE(f.Timer2->isActive());
    EXPECT_FALSE(f.isVisible());
    EXPECT_TRUE(EndsWithFooter(t.read("out")));
    EXPECT_TRUE(t.exists("tep"));
    EXPECT_TRUE(t.exists("csn"));
    EXPECT_FALSE(t.exists("bod"));
    EXPECT_EQ(f.ProgressBar->value(), 100);
}

TEST(ProgressWindow, EmptyStemComputesNothing) {
    for (const char* stem : {"", " "}) {
        frmVypocet f({stem, "2", "2", "0", "0", "c"});
        ShowAndWaitForPaint(f);
        f.Start();
        EXPECT_EQ(f.outcome(), RunOutcome::NothingToDo);
        EXPECT_EQ(solvar::ExitCode(f.outcome()), 2);  // refused, nothing touched
        EXPECT_FALSE(f.isVisible());
    }
}

TEST(ProgressWindow, StornoBeforeTheStartClosesWithoutRunning) {
    Task t;
    t.fixture("wall.trn", "trn");
    frmVypocet f({t.stem(), "1", "0", "0", "0", "c"});
    ShowAndWaitForPaint(f);
    QTest::keyClick(&f, Qt::Key_Escape);
    EXPECT_FALSE(f.isVisible());
    EXPECT_FALSE(f.Timer1->isActive());
    f.Start();
    EXPECT_FALSE(t.exists("out"));
    // Nothing was calculated, nothing touched: the program ends as a refused
    // run, so the panel takes no change in the folder for its doing.
    EXPECT_EQ(solvar::ExitCode(f.outcome()), 2);
}

TEST(ProgressWindow, StornoDuringTheRunKeepsResultsAndRemovesTemporaries) {
    Task t;
    t.fixture("wetwall.trn", "trn");
    t.fixture("climate.mmt", "mmt");
    t.leaveTemporaries();
    frmVypocet f({t.stem(), "2", "2", "0", "1", "c"});
    f.setInfoInterval(0);
    ShowAndWaitForPaint(f);
    QTimer::singleShot(0, f.btnStorno, &QPushButton::click);  // taken at the first status line
    f.Start();
    EXPECT_EQ(f.outcome(), RunOutcome::Cancelled);
    // A run the user stopped did not finish: what it wrote is not offered as
    // its results.
    EXPECT_EQ(solvar::ExitCode(f.outcome()), 1);
    EXPECT_FALSE(f.isVisible());
    EXPECT_EQ(t.temporariesLeft(), 0);
    // What was written so far stays, and says above its footer that Storno
    // stopped the run.
    const std::string out = t.read("out");
    EXPECT_TRUE(EndsWithFooter(out));
    EXPECT_NE(out.find(calcreport::ToFileCodePage(T(65501).toStdString())), std::string::npos);
    EXPECT_NE(out.find(calcreport::ToFileCodePage(T(65502).toStdString())), std::string::npos);
    EXPECT_TRUE(t.exists("trn"));
    EXPECT_TRUE(t.exists("mmt"));
}

// A request to close the window, as the window manager sends it (its close
// button or menu, Alt+F4), is Storno. During the run the window stays, so
// a run never goes on without a Storno to press; the run unwinds as after
// Storno and only then the window closes. Before the start the window
// closes, nothing runs, and the program ends as a refused run.
TEST(ProgressWindow, ACloseRequestIsStorno) {
    struct Case {
        const char* what;
        bool duringTheRun;
    };
    for (const Case& c : {Case{"before the start", false}, Case{"during the run", true}}) {
        SCOPED_TRACE(c.what);
        Task t;
        t.fixture("wetwall.trn", "trn");
        t.fixture("climate.mmt", "mmt");
        t.put("out", "old");
        t.leaveTemporaries();
        const auto before = t.contents();
        frmVypocet f({t.stem(), "2", "2", "0", "1", "c"});
        f.setInfoInterval(0);
        ShowAndWaitForPaint(f);
        struct Answer {
            bool asked = false, accepted = true, visible = false, running = false;
        } answer;
        auto requestClose = [&] {
            QCloseEvent request;
            QCoreApplication::sendEvent(f.windowHandle(), &request);
            answer = {true, request.isAccepted(), f.isVisible(), f.running()};
        };
        if (c.duringTheRun) QTimer::singleShot(0, &f, requestClose);  // taken at the first status line
        else requestClose();
        f.Start();
        ASSERT_TRUE(answer.asked);
        EXPECT_FALSE(f.isVisible());
        EXPECT_FALSE(f.Timer1->isActive());
        EXPECT_FALSE(f.Timer2->isActive());
        if (!c.duringTheRun) {
            EXPECT_TRUE(answer.accepted);
            EXPECT_EQ(f.outcome(), RunOutcome::NothingToDo);
            EXPECT_EQ(solvar::ExitCode(f.outcome()), 2);
            EXPECT_TRUE(t.contents() == before) << "a file of the task was changed";
            continue;
        }
        EXPECT_TRUE(answer.running);
        EXPECT_FALSE(answer.accepted);
        EXPECT_TRUE(answer.visible) << "the window went while its run went on";
        EXPECT_EQ(f.outcome(), RunOutcome::Cancelled);
        EXPECT_EQ(solvar::ExitCode(f.outcome()), 1);
        EXPECT_EQ(t.temporariesLeft(), 0);
        const std::string out = t.read("out");
        EXPECT_TRUE(EndsWithFooter(out));
        EXPECT_NE(out.find(calcreport::ToFileCodePage(T(65502).toStdString())), std::string::npos);
    }
}

TEST(ProgressWindow, OldResultThatCannotBeRemovedShowsItsBoxAndRemovesTemporaries) {
    Task t;
    t.fixture("wall.trn", "trn");
    t.put("csn", "old");
    t.leaveTemporaries();
    // stem.tep cannot be removed: a folder of that name that is not empty.
    QDir(t.dir.path()).mkpath("task.tep/inside");
    plat::test::ScriptMsgBox(plat::vbOK);
    frmVypocet f({t.stem(), "1", "0", "0", "0", "c"});
    ShowAndWaitForPaint(f);
    f.Start();
    EXPECT_EQ(f.outcome(), RunOutcome::Fatal);
    EXPECT_EQ(solvar::ExitCode(f.outcome()), 1);  // the run began: the lock was its own
    ASSERT_EQ(plat::test::ShownMessages().size(), 1u);
    // The message names what cannot be removed.
    EXPECT_EQ(plat::test::ShownMessages()[0].text, T(65284) + "\r\n" + QDir::toNativeSeparators(t.file("tep")));
    EXPECT_EQ(plat::test::ShownMessages()[0].title, QString("Chyba"));
    EXPECT_EQ(t.temporariesLeft(), 0);
    EXPECT_EQ(t.read("csn"), "old");  // nothing was written beside it
    EXPECT_FALSE(t.exists("out"));
    EXPECT_FALSE(f.isVisible());
}

TEST(ProgressWindow, FailedStepEndsInOrderAndRemovesTemporaries) {
    Task t;
    // The first patch reaches the third Y plane, whose nodes have no unknown.
    std::string trn = kvtest::ReadBytes(kvtest::SourceDir() + "/tests/calc/fixtures/wall.trn");
    const size_t list = trn.find("-1000\r\n");
    ASSERT_NE(list, std::string::npos);
    size_t at = list;
    for (int i = 0; i < 5; ++i) at = trn.find("\r\n", at) + 2;  // -1000, number, i1, i2, j1
    ASSERT_EQ(trn.substr(at, 4), " 2\r\n");
    trn.replace(at, 2, " 3");
    t.put("trn", trn);
    t.leaveTemporaries();
    plat::test::ScriptMsgBox(plat::vbOK);
    frmVypocet f({t.stem(), "1", "0", "0", "0", "c"});
    ShowAndWaitForPaint(f);
    f.Start();
    EXPECT_EQ(f.outcome(), RunOutcome::Stopped);
    EXPECT_EQ(solvar::ExitCode(f.outcome()), 1);
    ASSERT_EQ(plat::test::ShownMessages().size(), 1u);
    // Without the task's conditions the patch is named by its number in the
    // file, which is then older than the conditions.
    const QString text = plat::test::ShownMessages()[0].text;
    EXPECT_TRUE(text.startsWith(T(65195) + "\r\nPlocha č. 1 souboru task.trn leží aspoň zčásti mimo povrch detailu"))
        << text.toStdString();
    EXPECT_EQ(plat::test::ShownMessages()[0].title, QString("Chyba"));
    // The protocol says the same above its footer.
    const std::string out = t.read("out");
    EXPECT_TRUE(EndsWithFooter(out));
    const size_t heading = out.find(calcreport::ToFileCodePage(T(65501).toStdString()));
    ASSERT_NE(heading, std::string::npos);
    const std::string words = out.substr(heading);
    for (const QString& line : text.split("\r\n"))
        EXPECT_NE(words.find(calcreport::ToFileCodePage(line.toStdString())), std::string::npos) << line.toStdString();
    EXPECT_EQ(t.temporariesLeft(), 0);
    EXPECT_FALSE(t.exists("tep"));
}

TEST(ProgressWindow, DamagedSolverInputNamesTheFileAndTheLine) {
    Task t;
    t.put("out", "old");
    std::string trn = kvtest::ReadBytes(kvtest::SourceDir() + "/tests/calc/fixtures/wall.trn");
    size_t cut = 0;
    for (int i = 0; i < 18; ++i) cut = trn.find("\r\n", cut) + 2;
    t.put("trn", trn.substr(0, cut));
    t.leaveTemporaries();  // of a run killed earlier: not this run's to remove
    const auto before = t.contents();
    plat::test::ScriptMsgBox(plat::vbOK);
    frmVypocet f({t.stem(), "1", "0", "0", "0", "c"});
    ShowAndWaitForPaint(f);
    f.Start();
    EXPECT_EQ(f.outcome(), RunOutcome::NotStarted);
    EXPECT_EQ(solvar::ExitCode(f.outcome()), 2);
    ASSERT_EQ(plat::test::ShownMessages().size(), 1u);
    const QString text = plat::test::ShownMessages()[0].text;
    EXPECT_TRUE(text.contains(QDir::toNativeSeparators(t.file("trn")))) << text.toStdString();
    EXPECT_TRUE(text.contains(QString("na řádku 19"))) << text.toStdString();
    EXPECT_TRUE(text.endsWith(T(65282))) << text.toStdString();
    EXPECT_EQ(t.contents(), before);  // the run did not start: everything stays
    EXPECT_FALSE(f.isVisible());
}

// A lock file of another run refuses the task with a box that names that
// run: its computer, its process and when it started, as the task panel
// shows a time. Where it cannot be checked from here, the box says why
// (this computer cannot lock files on that disk; the run named did not lock
// it; another run is taking over the file of a run that has ended, or
// another process keeps it locked; this computer does not see the lock of
// the other computer's run; the file names no run) and names the file to
// remove once that run has ended. The refused run leaves every file of the
// folder as it was, the other run's temporary files among them.
TEST(ProgressWindow, ALockFileOfAnotherRunNamesItsHolder) {
    const QString here = QString::fromStdString(kvtest::ThisHost());
    const kvtest::RunningCopy running;  // a run of this program on this computer
    const kvtest::RunningCopy renamed("solvar");  // one started through a link of another name
    ASSERT_GT(running.pid(), 0);
    ASSERT_GT(renamed.pid(), 0);
    const QString runningPid = QString::number(running.pid());
    const QString renamedPid = QString::number(renamed.pid());
    const QString ended = QString::number(kvtest::EndedProcess());
    const QDateTime started = QDateTime::fromSecsSinceEpoch(1741772130);
    const QString when = QLocale().toString(started.date(), QLocale::ShortFormat) + ", " +
                         QLocale().toString(started.time(), QLocale::ShortFormat);
    struct Case {
        QString lock;
        int text;
        QStringList holder;  // %1, %2, %3
        bool fileNamed;
        bool locks = false;       // flock locks on that disk
        bool heldByFlock = false; // its run holds the system's lock on it
        bool claimed = false;     // another run is taking it over
    };
    const Case cases[] = {
        {here + " " + runningPid + " 1741772130\n", 65404, {here, runningPid, when}, false},
        {"jiny-pocitac 4711 1741772130\n", 65405, {"jiny-pocitac", "4711", when}, true},
        {"", 65406, {}, true},
        {here + " " + ended + " 1741772130\n", 65411, {}, true, false, false, true},
        {here + " " + runningPid + " 1741772130 flock\n", 65404, {here, runningPid, when}, false, true, true},
        {"jiny-pocitac 4711 1741772130 flock\n", 65407, {"jiny-pocitac", "4711", when}, false, true, true},
        {"jiny-pocitac 4711 1741772130\n", 65408, {"jiny-pocitac", "4711", when}, true, true},
        // A run that has ended, its file locked by another program: named as
        // a run that has ended.
        {here + " " + ended + " 1741772130 flock\n", 65413, {here, ended, when}, true, true, true},
        // Another computer's run that locked it, its lock not seen here.
        {"pc-kancelar 4711 1741772130 flock\n", 65414, {"pc-kancelar", "4711", when}, true, true},
        // A run under another name that holds it: running, not ended.
        {here + " " + renamedPid + " 1741772130 flock\n", 65404, {here, renamedPid, when}, false, true, true},
        // A file that names no run, where locks work: its maker may run.
        {"", 65419, {}, true, true},
        {"", 65419, {}, true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lock.toStdString());
        Task t;
        t.fixture("wall.trn", "trn");
        t.put("lck", c.lock.toStdString());
        if (c.claimed) t.put("lck." + ended + "-1741772130", "");
        std::optional<kvtest::FlockFails> noLocks;
        if (!c.locks) noLocks.emplace(ENOLCK);
        const int held = ::open(QFile::encodeName(t.file("lck")).constData(), O_RDWR | O_CLOEXEC);
        ASSERT_GE(held, 0);
        if (c.heldByFlock) {
            ASSERT_EQ(::flock(held, LOCK_EX | LOCK_NB), 0);
        }
        t.leaveTemporaries();  // the other run's
        const auto files = t.contents();
        const size_t before = plat::test::ShownMessages().size();
        plat::test::ScriptMsgBox(plat::vbOK);
        frmVypocet f({t.stem(), "1", "0", "0", "0", "c"});
        ShowAndWaitForPaint(f);
        f.Start();
        ::close(held);
        EXPECT_EQ(f.outcome(), RunOutcome::Busy);
        // Refused before it touched anything: what changes meanwhile is the
        // other run's doing.
        EXPECT_EQ(solvar::ExitCode(f.outcome()), 2);
        ASSERT_EQ(plat::test::ShownMessages().size(), before + 1);
        QString expected = T(c.text);
        if (!c.holder.isEmpty()) expected = expected.arg(c.holder[0], c.holder[1], c.holder[2]);
        if (c.fileNamed) expected += "\r\n" + QDir::toNativeSeparators(t.file("lck"));
        const QString shown = plat::test::ShownMessages()[before].text;
        EXPECT_EQ(shown, expected);
        EXPECT_FALSE(shown.contains('%')) << shown.toStdString();
        EXPECT_EQ(t.contents(), files);
    }
}

TEST(ProgressWindow, StatusLinesFollowAtMostEveryInterval) {
    frmVypocet f({});
    f.Timer1->stop();
    f.Timer2->stop();
    f.setInfoInterval(60000);
    f.ShowInfo(65170, "50...");
    EXPECT_EQ(f.lblInfo->text(), T(65170) + "50...");
    f.ShowInfo(65170, "100...");  // within the interval: kept for later
    EXPECT_EQ(f.lblInfo->text(), T(65170) + "50...");
    f.ShowHeader(65178);          // a heading shows at once, with the latest status line
    EXPECT_EQ(f.lblHeader->text(), T(65178));
    EXPECT_EQ(f.lblInfo->text(), T(65170) + "100...");
    // A long run of status lines costs next to nothing.
    QElapsedTimer clock;
    clock.start();
    for (int i = 0; i < 200000; ++i) f.ShowInfo(65199);
    EXPECT_LT(clock.elapsed(), 2000);
}

}  // namespace
