// A task is worked on only in the folder it was opened in. Another user who
// may write the task folder's parent renames the folder away and puts a
// link to someone else's folder under its name, where a task of the same
// name lies with its results: nothing the task window does reads that
// folder's files as the task's, or writes, makes or removes anything there.
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFocusEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>
#include <functional>
#include <map>
#include <optional>
#include <sys/stat.h>

#include "common/files.h"
#include "common/solvar_exit.h"
#include "main/core/shared_state.h"
#include "main/core/taskopen.h"
#include "main/task/taskfile.h"
#include "main/input/frmfilebox1.h"
#include "main/panel/frmtypvyp.h"
#include "main/panel/mdichildmerid.h"
#include "platform/core/files.h"
#include "platform/qt/forms.h"
#include "platform/qt/launcher.h"
#include "platform/qt/strings.h"
#include "platform/qt/test_seams.h"
#include "platform/qt/ui.h"
#include "tests/main/core/korvex_fixture.h"
#include "tests/main/panel/solver_input_fixture.h"
#include "tests/support/folder_rights.h"
#include "tests/support/menu_driver.h"
#include "tests/support/test_support.h"

namespace taskfolder_test {

using namespace solverinput_fixture;

QString TextOf(int id) { return plat::LoadResString(id); }

class TaskFolderTest : public kvtest::KorvexTest {
protected:
    void SetUp() override {
        KorvexTest::SetUp();
        main();
        for (const char* program : {"Solvar", "Pagemo", "Pictar"}) kvtest::WriteBytes(programDir() + "/" + program, "");
        kv::AutoShowProtocol = -1;
        kv::PreferInternalEditor = -1;
        folder = dataDir() + "/Bilance č. 2";
        moved = dataDir() + "/Bilance č. 2 stará";
        other = dataDir() + "/cizí";
        stem = folder + "/bilance.";
        // The other user's folder: a task of the same name, its input
        // waiting for the region section, its results; no regions file.
        QDir().mkpath(other);
        for (const char* ext : {"kvx", "out", "tep", "csn", "bod"})
            kvtest::WriteBytes(other + "/bilance." + ext, std::string("cizí ") + ext);
        kvtest::WriteBytes(other + "/bilance.trn", CalcStartTrn({}));
        otherBefore = FilesOf(other);
        plat::SetLauncher([this](const plat::LaunchRequest& r) {
            starts.push_back(r);
            return r.kind == plat::LaunchRequest::Wait ? kv::kSolvarFinished : 1;
        });
    }

    static std::map<QString, std::string> FilesOf(const QString& dir) {
        std::map<QString, std::string> files;
        for (const QString& name : QDir(dir).entryList(QDir::Files | QDir::Hidden | QDir::System))
            files[name] = kvtest::ReadBytes(dir + "/" + name);
        return files;
    }

    // The user's task in its folder, opened: the panel.
    kv::MDIchildMerid* OpenTheTask() {
        QDir().mkpath(folder);
        kvtest::WriteBytes(stem + "kvx", "@#$%^&*\r\n");
        kvtest::WriteBytes(stem + "trn", CalcStartTrn({}) + RegionSection(1));
        kvtest::WriteBytes(stem + "out", "{\\rtf1 vlastní protokol}");
        EXPECT_NE(kv::OpenExistingTaskFile(stem + "kvx", kv::ExistingTaskOpening::Recent), nullptr);
        return panelOfSlot(1);
    }
    void SwapTheFolder() {
        ASSERT_TRUE(QDir().rename(folder, moved));
        ASSERT_TRUE(QFile::link(other, folder));
    }
    void PutTheFolderBack() {
        QFile::remove(folder);
        ASSERT_TRUE(QDir().rename(moved, folder));
    }
    // Each of the panel's task commands, pressed: the one box `box`, and
    // nothing started or shown.
    void EachCommandSays(kv::MDIchildMerid* p, const QString& box) {
        struct Command { const char* what; std::function<void()> press; };
        const Command commands[] = {
            {"Výpočet", [&] { QTest::mouseClick(p->imgVypocet, Qt::LeftButton); }},
            {"Protokol", [&] { QTest::mouseClick(p->imgProtocol, Qt::LeftButton); }},
            {"Grafika", [&] { QTest::mouseClick(p->imgGrafika, Qt::LeftButton); }},
            {"Data", [&] { QTest::mouseClick(p->imgData, Qt::LeftButton); }},
            {"Zadání", [&] { QTest::mouseClick(p->cmdAssembly, Qt::LeftButton); }},
        };
        for (const Command& c : commands) {
            SCOPED_TRACE(c.what);
            plat::test::ScriptMsgBox(plat::vbOK);
            const size_t shown = plat::test::ShownMessages().size();
            c.press();
            ASSERT_EQ(plat::test::ShownMessages().size(), shown + 1);
            EXPECT_EQ(plat::test::ShownMessages()[shown].text, box);
            EXPECT_TRUE(starts.empty());
            EXPECT_TRUE(plat::test::ShownForms().empty());
        }
    }
    // What the window says once the folder's name leads to the other folder.
    QString GoneBox(int header) const {
        return TextOf(header) + "\r\n\r\n" + TextOf(kv::kTaskFolderElsewhereText).arg(folder) + "\r\n";
    }

    QString folder, moved, other, stem;
    std::map<QString, std::string> otherBefore;
    std::vector<plat::LaunchRequest> starts;
};

}  // namespace taskfolder_test

using namespace taskfolder_test;

// The folder swapped while the task is open and before any command: what
// the window shows is read in the task's own folder, wherever it went; every
// command names the folder and starts nothing; leaving the comment and
// closing the window name it too. The other folder is never changed.
TEST_F(TaskFolderTest, ASwappedFolderIsNamedAndNothingIsWrittenUnderItsName) {
    kv::MDIchildMerid* p = OpenTheTask();
    ASSERT_NE(p, nullptr);
    const std::string ownTaskFile = kvtest::ReadBytes(stem + "kvx");
    SwapTheFolder();

    // The picture and the dates come from the task's own files, wherever
    // its folder went: nothing is read under the folder's name (the other
    // folder's protocol is not empty, so only the task's own, emptied, says
    // there is none).
    p->activatePanel();
    EXPECT_FALSE(p->crossShown());
    EXPECT_NE(main().Status->Panels("PNLVYPOCET")->text(), TextOf(316));
    kvtest::WriteBytes(moved + "/bilance.out", "");  // an empty protocol is none
    p->UpdateFileInfo();
    EXPECT_EQ(main().Status->Panels("PNLVYPOCET")->text(), TextOf(316));

    EachCommandSays(p, GoneBox(76));
    EXPECT_TRUE(FilesOf(other) == otherBefore) << "a file of the other folder was changed";
    // The comment, typed and left, is not written under the folder's name,
    // and the box says that it was not saved; closing the window then says
    // it no more.
    plat::test::ScriptMsgBox(plat::vbOK);
    QTest::keyClicks(p->txtKomentar, "poznamka");
    QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
    QCoreApplication::sendEvent(p->txtKomentar, &out);
    EXPECT_EQ(plat::test::ShownMessages().back().text,
              GoneBox(306) + "\r\n" + TextOf(24996) + "\r\n");
    const size_t told = plat::test::ShownMessages().size();
    p->mnuSouborItem[3]->trigger();
    EXPECT_EQ(plat::test::ShownMessages().size(), told);
    EXPECT_EQ(kv::TaskSlots[1].Free, -1);
    EXPECT_TRUE(FilesOf(other) == otherBefore) << "a file of the other folder was changed";
    EXPECT_EQ(kvtest::ReadBytes(moved + "/bilance.kvx"), ownTaskFile);

    // Put back, the task opens and computes in its folder again.
    PutTheFolderBack();
    p = OpenTheTask();
    ASSERT_NE(p, nullptr);
    plat::test::ScriptModal([](QWidget& w) { static_cast<kv::frmTypVyp&>(w).cmdOK->click(); }, "frmTypVyp");
    plat::test::ScriptMsgBox(plat::vbOK);  // "Výpočet byl ukončen."
    QTest::mouseClick(p->imgVypocet, Qt::LeftButton);
    ASSERT_EQ(starts.size(), 2u);  // Solvar, then the protocol in Pagemo
    p->mnuSouborItem[3]->trigger();
}

// Solvar is told which folder the panel looked at last: it refuses to work
// in any other standing under the name when it starts. The folder swapped
// while "Výběr typu výpočtu" stands is named, and nothing is started.
TEST_F(TaskFolderTest, SolvarIsHandedTheFolderThePanelChecked) {
    kv::MDIchildMerid* p = OpenTheTask();
    ASSERT_NE(p, nullptr);
    const std::string identity = plat::HeldFolder(folder.toStdString()).Identity();
    ASSERT_FALSE(identity.empty());
    plat::test::ScriptModal([](QWidget& w) { static_cast<kv::frmTypVyp&>(w).cmdOK->click(); }, "frmTypVyp");
    plat::test::ScriptMsgBox(plat::vbOK);  // "Výpočet byl ukončen."
    QTest::mouseClick(p->imgVypocet, Qt::LeftButton);
    ASSERT_EQ(starts.size(), 2u);
    EXPECT_EQ(starts[0].args.value(0), stem);
    EXPECT_EQ(starts[0].environment,
              QStringList{QString::fromLatin1(kv::kTaskFolderVariable) + "=" + QString::fromStdString(identity)});
    starts.clear();

    plat::test::ScriptModal([this](QWidget& w) {
        SwapTheFolder();
        static_cast<kv::frmTypVyp&>(w).cmdOK->click();
    }, "frmTypVyp");
    plat::test::ScriptMsgBox(plat::vbOK);
    QTest::mouseClick(p->imgVypocet, Qt::LeftButton);
    EXPECT_EQ(plat::test::ShownMessages().back().text, GoneBox(76));
    EXPECT_TRUE(starts.empty());
    EXPECT_TRUE(FilesOf(other) == otherBefore) << "a file of the other folder was changed";
    CloseWhereTheFolderWent(p, folder);
    PutTheFolderBack();
}

// The folder swapped while the task description form stands: the header
// typed goes into the task's own file, and leaving the form names the
// folder and makes no solver input anywhere.
TEST_F(TaskFolderTest, LeavingTheDataFormAfterTheFolderWasSwappedWritesNothingUnderItsName) {
    kv::MDIchildMerid* p = OpenTheTask();
    ASSERT_NE(p, nullptr);
    const std::string ownTrn = kvtest::ReadBytes(stem + "trn");
    plat::test::ScriptModal([this](QWidget& w) {
        auto& f = static_cast<kv::frmFileBox1&>(w);
        SwapTheFolder();
        plat::test::ScriptMsgBox(plat::vbOK);
        f.mnuKonec->trigger();
    }, "frmFileBox1");
    const size_t shown = plat::test::ShownMessages().size();
    QTest::mouseClick(p->imgData, Qt::LeftButton);
    EXPECT_FALSE(plat::IsLoaded<kv::frmFileBox1>());
    ASSERT_GT(plat::test::ShownMessages().size(), shown);
    EXPECT_EQ(plat::test::ShownMessages()[shown].text, GoneBox(76));
    EXPECT_TRUE(FilesOf(other) == otherBefore) << "a file of the other folder was changed";
    EXPECT_EQ(kvtest::ReadBytes(moved + "/bilance.trn"), ownTrn);
    EXPECT_TRUE(QFileInfo::exists(moved + "/bilance.DT1"));
    CloseWhereTheFolderWent(p, folder);
    PutTheFolderBack();
}

// Another user's named pipe under the name of a file a command reads: the
// command names it and stops at once, never waiting on the pipe, and
// nothing is started.
TEST_F(TaskFolderTest, APipeUnderATaskFilesNameIsNamedAndNeverWaitedOn) {
    kv::MDIchildMerid* p = OpenTheTask();
    ASSERT_NE(p, nullptr);
    struct Case { const char* what; const char* name; std::function<void()> press; };
    const Case cases[] = {
        {"Výpočet, the input", "bilance.trn", [&] { QTest::mouseClick(p->imgVypocet, Qt::LeftButton); }},
        {"Výpočet, the regions", "bilance.DT3", [&] { QTest::mouseClick(p->imgVypocet, Qt::LeftButton); }},
        {"Výpočet, the monthly climate", "bilance.MMT", [&] { QTest::mouseClick(p->imgVypocet, Qt::LeftButton); }},
        {"Protokol o výpočtu", "bilance.out", [&] { QTest::mouseClick(p->imgProtocol, Qt::LeftButton); }},
        {"Číselný vstup dat", "bilance.DT1", [&] { QTest::mouseClick(p->imgData, Qt::LeftButton); }},
        {"Číselný vstup dat › Popis oblastí, the axes", "bilance.DT2", [&] {
             plat::test::ScriptModal([](QWidget& w) {
                 auto& f = static_cast<kv::frmFileBox1&>(w);
                 f.cmdOblasti->click();
                 plat::test::ScriptMsgBox(plat::vbYes);  // no regions yet: close anyway
                 f.mnuKonec->trigger();
             }, "frmFileBox1");
             QTest::mouseClick(p->imgData, Qt::LeftButton);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString pipe = folder + "/" + c.name;
        const std::string before = kvtest::ReadBytes(pipe);
        QFile::remove(pipe);
        ASSERT_EQ(::mkfifo(pipe.toUtf8().constData(), 0666), 0);
        plat::test::ScriptMsgBox(plat::vbOK);
        const size_t shown = plat::test::ShownMessages().size();
        {
            const kvtest::HangGuard guard(kvtest::kHangGuard, "a command waited on a pipe under a task file's name");
            c.press();
        }
        ASSERT_GT(plat::test::ShownMessages().size(), shown);
        EXPECT_EQ(plat::test::ShownMessages()[shown].text,
                  TextOf(76) + "\r\n\r\n" + TextOf(kv::kNotARegularTaskFileText).arg(pipe) + "\r\n");
        EXPECT_TRUE(starts.empty());
        QFile::remove(pipe);
        if (!before.empty()) kvtest::WriteBytes(pipe, before);
    }
    p->mnuSouborItem[3]->trigger();
}

// The user renames the folder of an open task in a file manager and makes
// a new folder under its name for another task, or for a task of the same
// name. Each task works in its own folder: the second opens in a window of
// its own, computes and keeps its comment there; the first, whose folder
// went, names it as gone from its name and writes nothing into the new
// folder, not even its task file when it closes.
TEST_F(TaskFolderTest, ATaskInAFolderMadeAnewUnderAnOpenTasksFolderNameWorksThere) {
    for (const QString name : {"druha", "prvni"}) {
        SCOPED_TRACE(name.toStdString());
        const QString proj = dataDir() + "/" + name + "/proj";
        const QString old = dataDir() + "/" + name + "/proj-old";
        starts.clear();
        QDir().mkpath(proj);
        kvtest::WriteBytes(proj + "/prvni.kvx", "@#$%^&*\r\n");
        kvtest::WriteBytes(proj + "/prvni.trn", CalcStartTrn({}) + RegionSection(1));
        ASSERT_NE(kv::OpenExistingTaskFile(proj + "/prvni.kvx", kv::ExistingTaskOpening::Recent), nullptr);
        kv::MDIchildMerid* first = panelOfSlot(1);
        ASSERT_NE(first, nullptr);
        const std::string firstTask = kvtest::ReadBytes(proj + "/prvni.kvx");

        ASSERT_TRUE(QDir().rename(proj, old));
        QDir().mkpath(proj);
        kvtest::WriteBytes(proj + "/" + name + ".kvx", "@#$%^&*\r\n");
        kvtest::WriteBytes(proj + "/" + name + ".trn", CalcStartTrn({}) + RegionSection(1));
        const size_t shown = plat::test::ShownMessages().size();
        ASSERT_NE(kv::OpenExistingTaskFile(proj + "/" + name + ".kvx", kv::ExistingTaskOpening::Recent), nullptr);
        EXPECT_EQ(plat::test::ShownMessages().size(), shown);
        kv::MDIchildMerid* second = panelOfSlot(2);
        ASSERT_NE(second, nullptr) << "no window of its own";
        EXPECT_EQ(second->caption(), proj + "/" + name + ".kvx");
        EXPECT_EQ(main().ActiveForm(), second);

        // Computed in its folder, which is the one handed to Solvar.
        plat::test::ScriptModal([](QWidget& w) { static_cast<kv::frmTypVyp&>(w).cmdOK->click(); }, "frmTypVyp");
        plat::test::ScriptMsgBox(plat::vbOK);  // "Výpočet byl ukončen."
        QTest::mouseClick(second->imgVypocet, Qt::LeftButton);
        ASSERT_EQ(starts.size(), 1u);
        EXPECT_EQ(starts[0].args.value(0), proj + "/" + name + ".");
        EXPECT_EQ(starts[0].environment,
                  QStringList{QString::fromLatin1(kv::kTaskFolderVariable) + "=" +
                              QString::fromStdString(plat::HeldFolder(proj.toStdString()).Identity())});
        // Its comment goes into its own task file when its window closes.
        second->setKomentar("druhá");
        second->mnuSouborItem[3]->trigger();
        const std::string secondTask = kvtest::ReadBytes(proj + "/" + name + ".kvx");
        kv::TaskFileContent read;
        ASSERT_EQ(kv::ReadTaskFile((proj + "/" + name + ".kvx").toStdString(), read), kv::TaskFileRead::Ok);
        EXPECT_EQ(read.comment, "druhá");

        // The first task's commands name its folder, which another folder
        // stands in place of; closing it writes nothing anywhere.
        plat::test::ScriptMsgBox(plat::vbOK);
        QTest::mouseClick(first->imgVypocet, Qt::LeftButton);
        EXPECT_EQ(plat::test::ShownMessages().back().text,
                  TextOf(76) + "\r\n\r\n" + TextOf(kv::kTaskFolderElsewhereText).arg(proj) + "\r\n");
        EXPECT_EQ(starts.size(), 1u);
        plat::test::ScriptMsgBox(plat::vbOK);
        first->mnuSouborItem[3]->trigger();
        EXPECT_EQ(plat::test::ShownMessages().back().text,
                  TextOf(306) + "\r\n\r\n" + TextOf(kv::kTaskFolderElsewhereText).arg(proj) + "\r\n");
        EXPECT_EQ(kvtest::ReadBytes(old + "/prvni.kvx"), firstTask);
        EXPECT_EQ(QDir(proj).entryList(QDir::Files), (QStringList{name + ".kvx", name + ".trn"}));
        EXPECT_EQ(kvtest::ReadBytes(proj + "/" + name + ".kvx"), secondTask);
    }
}

// The user renames the folder of an open task and opens the task under the
// folder's new name. Its window, whose folder left the name it was held by,
// stands for no task: the task opens in a window of its own that works in
// the folder, rather than bringing to the front a window that refuses every
// command; the old window still names its folder as gone.
TEST_F(TaskFolderTest, ATaskWhoseFolderWasRenamedOpensUnderTheNewNameInAWindowOfItsOwn) {
    kv::MDIchildMerid* first = OpenTheTask();
    ASSERT_NE(first, nullptr);
    ASSERT_TRUE(QDir().rename(folder, moved));
    auto LastShown = [] {
        const auto& shown = plat::test::ShownMessages();
        return shown.empty() ? std::string() : shown.back().text.toStdString();
    };
    const size_t shown = plat::test::ShownMessages().size();
    kv::TaskWindow* opened = kv::OpenExistingTaskFile(moved + "/bilance.kvx", kv::ExistingTaskOpening::Recent);
    EXPECT_EQ(plat::test::ShownMessages().size(), shown) << LastShown();
    kv::MDIchildMerid* second = panelOfSlot(2);
    ASSERT_NE(second, nullptr) << "the window whose folder was renamed came to the front";
    EXPECT_EQ(opened, second);
    EXPECT_EQ(second->caption(), moved + "/bilance.kvx");
    EXPECT_EQ(kv::OpenTaskWindowOf(moved + "/bilance.kvx"), second);
    EXPECT_EQ(kv::OpenTaskWindowOf(stem + "kvx"), nullptr);

    plat::test::ScriptModal([](QWidget& w) { static_cast<kv::frmTypVyp&>(w).cmdOK->click(); }, "frmTypVyp");
    plat::test::ScriptMsgBox(plat::vbOK);  // "Výpočet byl ukončen."
    QTest::mouseClick(second->imgVypocet, Qt::LeftButton);
    ASSERT_FALSE(starts.empty()) << LastShown();
    EXPECT_EQ(starts[0].args.value(0), moved + "/bilance.");
    starts.clear();
    second->mnuSouborItem[3]->trigger();

    plat::test::ScriptMsgBox(plat::vbOK);
    QTest::mouseClick(first->imgVypocet, Qt::LeftButton);
    EXPECT_EQ(plat::test::ShownMessages().back().text,
              TextOf(76) + "\r\n\r\n" + TextOf(kv::kTaskFolderGoneText).arg(folder) + "\r\n");
    EXPECT_TRUE(starts.empty());
    CloseWhereTheFolderWent(first, folder);
}

// The task description form stands while the folder is swapped: each of
// its editor buttons names the folder before the editor opens, and no
// editor opens on what stands under the folder's name.
TEST_F(TaskFolderTest, TheEditorsNameASwappedFolderBeforeTheyOpen) {
    kv::MDIchildMerid* p = OpenTheTask();
    ASSERT_NE(p, nullptr);
    struct Editor { const char* what; QPushButton* kv::frmFileBox1::*button; };
    const Editor editors[] = {
        {"Popis oblastí", &kv::frmFileBox1::cmdOblasti},
        {"Okrajové podmínky", &kv::frmFileBox1::cmdPodminky},
    };
    for (const Editor& e : editors) {
        SCOPED_TRACE(e.what);
        const qsizetype formsBefore = plat::test::ShownForms().size();
        QStringList shownForms;
        plat::test::ScriptModal([&](QWidget& w) {
            auto& f = static_cast<kv::frmFileBox1&>(w);
            SwapTheFolder();
            plat::test::ScriptMsgBox(plat::vbOK);
            const size_t shown = plat::test::ShownMessages().size();
            (f.*e.button)->click();
            EXPECT_EQ(plat::test::ShownMessages().size(), shown + 1);
            EXPECT_EQ(plat::test::ShownMessages().back().text, GoneBox(76));
            shownForms = plat::test::ShownForms().mid(formsBefore);
            PutTheFolderBack();
            plat::test::ScriptMsgBox(plat::vbYes);  // no regions yet: close anyway
            f.mnuKonec->trigger();
        }, "frmFileBox1");
        QTest::mouseClick(p->imgData, Qt::LeftButton);
        EXPECT_EQ(shownForms, QStringList{"frmFileBox1"});
        EXPECT_TRUE(FilesOf(other) == otherBefore) << "a file of the other folder was changed";
    }
    p->mnuSouborItem[3]->trigger();
}

// The task's folder named in another letter case than the disk has it (a
// data folder typed so in a folder dialog and kept so in the recent list):
// every opening holds the folder the name leads to, so the task computes
// (Solvar is handed the folder by the disk's spelling and by its identity)
// and every rule of a held folder applies: once the folder is swapped, the
// command names it and nothing is started. The caption keeps the user's
// spelling.
TEST_F(TaskFolderTest, ATaskInAFolderNamedInAnotherCaseIsHeldFromEveryOpening) {
    auto LastShown = [] {
        const auto& shown = plat::test::ShownMessages();
        return shown.empty() ? std::string() : shown.back().text.toStdString();
    };
    const QString typed = dataDir() + "/BILANCE Č. 2";  // the disk has "Bilance č. 2"
    struct Opening {
        const char* what;
        QString task;  // the task file's name
        std::function<void()> open;
    };
    const Opening openings[] = {
        {"the recent list", "bilance.kvx",
         [&] { kv::OpenExistingTaskFile(typed + "/bilance.kvx", kv::ExistingTaskOpening::Recent); }},
        {"the start dialog", "bilance.kvx",
         [&] { kv::OpenExistingTaskFile(typed + "/BILANCE.kvx", kv::ExistingTaskOpening::Extended); }},
        {"Otevřít úlohu", "bilance.kvx",
         [&] {
             plat::test::ScriptOpenDialog(typed + "/bilance.kvx");
             main().mnuSouborItem[1]->trigger();
         }},
        {"a new task", "nova.kvx",
         [&] {
             kvtest::WriteBytes(folder + "/nova.trn", CalcStartTrn({}) + RegionSection(1));
             kv::CreateNewTask("nova", typed, "kvx");
         }},
        {"Save as", "kopie.kvx",
         [&] {
             kv::OpenExistingTaskFile(stem + "kvx", kv::ExistingTaskOpening::Recent);
             plat::test::ScriptSaveDialog(typed + "/kopie.kvx");
             panelOfSlot(1)->mnuSouborItem[5]->trigger();
         }},
    };
    for (const Opening& o : openings) {
        SCOPED_TRACE(o.what);
        QDir(folder).removeRecursively();
        QDir().mkpath(folder);
        kvtest::WriteBytes(stem + "kvx", "@#$%^&*\r\n");
        kvtest::WriteBytes(stem + "trn", CalcStartTrn({}) + RegionSection(1));
        starts.clear();
        const size_t shown = plat::test::ShownMessages().size();
        o.open();
        EXPECT_EQ(plat::test::ShownMessages().size(), shown) << LastShown();
        kv::MDIchildMerid* p = panelOfSlot(1);
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->caption(), typed + "/" + o.task);
        const auto held = kv::TaskFolderOf(*p);
        ASSERT_TRUE(held && held->IsHeld());
        const QString taskStem = folder + "/" + o.task.chopped(3);

        plat::test::ScriptModal([](QWidget& w) { static_cast<kv::frmTypVyp&>(w).cmdOK->click(); }, "frmTypVyp");
        plat::test::ScriptMsgBox(plat::vbOK);  // "Výpočet byl ukončen."
        QTest::mouseClick(p->imgVypocet, Qt::LeftButton);
        ASSERT_FALSE(starts.empty()) << LastShown();
        EXPECT_EQ(starts[0].args.value(0), taskStem);
        EXPECT_EQ(starts[0].environment, QStringList{QString::fromLatin1(kv::kTaskFolderVariable) + "=" +
                                                     QString::fromStdString(held->Identity())});
        starts.clear();

        SwapTheFolder();
        plat::test::ScriptMsgBox(plat::vbOK);
        QTest::mouseClick(p->imgVypocet, Qt::LeftButton);
        EXPECT_EQ(plat::test::ShownMessages().back().text, GoneBox(76));
        EXPECT_TRUE(starts.empty());
        CloseWhereTheFolderWent(p, folder);
        EXPECT_TRUE(FilesOf(other) == otherBefore) << "a file of the other folder was changed";
        PutTheFolderBack();
        EXPECT_EQ(kv::TaskWindowOfSlot(1), nullptr);
    }
}

// One task, one window: the task reached through a link to its folder, or
// by its folder's name in another case, is the task that is open, whose
// window comes to the front; no second window writes its task file.
TEST_F(TaskFolderTest, ATaskReachedThroughALinkToItsFolderIsTheOpenTask) {
    kv::MDIchildMerid* p = OpenTheTask();
    ASSERT_NE(p, nullptr);
    const QString link = dataDir() + "/odkaz";
    ASSERT_TRUE(QFile::link(folder, link));
    for (const QString& path : {link + "/bilance.kvx", dataDir() + "/ODKAZ/BILANCE.KVX", dataDir() + "/bilance Č. 2/Bilance.kvx"}) {
        SCOPED_TRACE(path.toStdString());
        const size_t shown = plat::test::ShownMessages().size();
        EXPECT_EQ(kv::OpenExistingTaskFile(path, kv::ExistingTaskOpening::Recent), p);
        EXPECT_EQ(kv::OpenTaskWindowOf(path), p);
        EXPECT_EQ(kv::TaskWindowOfSlot(2), nullptr);
        EXPECT_EQ(plat::test::ShownMessages().size(), shown);
    }
    // A new task under its name through the link is refused as open.
    plat::test::ScriptMsgBox(plat::vbOK);
    EXPECT_EQ(kv::CreateNewTask("bilance", link, "kvx"), nullptr);
    EXPECT_EQ(plat::test::ShownMessages().back().text, TextOf(63) + "BILANCE" + TextOf(kv::kTextTaskOpenInPanel));
    // Save as onto itself through the link is no copy.
    const auto before = FilesOf(folder);
    plat::test::ScriptSaveDialog(link + "/bilance.kvx");
    plat::test::ScriptMsgBox(plat::vbOK);  // already exists: replace?
    plat::test::ScriptMsgBox(plat::vbOK);  // cannot be written
    p->mnuSouborItem[5]->trigger();
    EXPECT_EQ(plat::test::ShownMessages().back().text, TextOf(84) + "BILANCE" + TextOf(85));
    EXPECT_TRUE(FilesOf(folder) == before);
    // Another task of that name in another folder is another task.
    const QString elsewhere = dataDir() + "/jinde";
    QDir().mkpath(elsewhere);
    kvtest::WriteBytes(elsewhere + "/bilance.kvx", "@#$%^&*\r\n");
    kv::TaskWindow* second = kv::OpenExistingTaskFile(elsewhere + "/bilance.kvx", kv::ExistingTaskOpening::Recent);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, p);
    panelOfSlot(2)->mnuSouborItem[3]->trigger();
    p->mnuSouborItem[3]->trigger();
}

// A folder on the way to the task's folder is made unsearchable while the
// task is open: the folder's name cannot be looked up, so nothing can be
// written there. Every command says that the folder cannot be reached and
// why, and stops there, rather than going on to writes that fail as a path
// that does not exist; closing the window says it too. So also where the
// folder could not be held and is reached by its name alone.
TEST_F(TaskFolderTest, AFolderOnTheWayThatMayNotBeSearchedIsNamedAsOutOfReach) {
    struct Case { const char* what; bool held; };
    const Case cases[] = {{"the folder held", true}, {"the folder reached by its name", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QDir().mkpath(folder);
        kvtest::WriteBytes(stem + "kvx", "@#$%^&*\r\n");
        kvtest::WriteBytes(stem + "trn", CalcStartTrn({}) + RegionSection(1));
        kvtest::WriteBytes(stem + "out", "{\\rtf1 vlastní protokol}");
        // Opened by a name spelt otherwise than the disk spells it.
        ASSERT_NE(kv::OpenExistingTaskFile(folder + "/BILANCE.KVX", kv::ExistingTaskOpening::Recent), nullptr);
        kv::MDIchildMerid* p = panelOfSlot(1);
        ASSERT_NE(p, nullptr);
        if (!c.held) kv::TakeTaskFolder(1);
        const std::string ownTaskFile = kvtest::ReadBytes(stem + "kvx");

        const kvtest::FolderRightsScope rights;
        if (!rights.binds()) GTEST_SKIP() << "folder rights cannot be made to bind here";
        struct Unsearchable {
            QByteArray way;
            explicit Unsearchable(const QString& dir) : way(QFile::encodeName(dir)) {
                EXPECT_EQ(::chmod(way.constData(), 0), 0);
            }
            ~Unsearchable() { ::chmod(way.constData(), 0755); }
        };
        std::optional<Unsearchable> closed(std::in_place, dataDir());
        const QString reason =
            TextOf(kv::kTaskFolderOutOfReachText).arg(folder, kv::FileErrorText(plat::FileErrorKind::PermissionDenied));
        EachCommandSays(p, TextOf(76) + "\r\n\r\n" + reason + "\r\n");
        plat::test::ScriptMsgBox(plat::vbOK);
        const size_t shown = plat::test::ShownMessages().size();
        p->mnuSouborItem[3]->trigger();
        ASSERT_EQ(plat::test::ShownMessages().size(), shown + 1);
        EXPECT_EQ(plat::test::ShownMessages()[shown].text, TextOf(306) + "\r\n\r\n" + reason + "\r\n");
        EXPECT_EQ(kv::TaskSlots[1].Free, -1);

        closed.reset();
        EXPECT_EQ(kvtest::ReadBytes(stem + "kvx"), ownTaskFile);
        EXPECT_EQ(QDir(folder).entryList(QDir::Files), (QStringList{"bilance.kvx", "bilance.out", "bilance.trn"}));
    }
}

// The comment of a task whose folder went, entered and left unchanged: the
// task file holds what the boxes show (as read at the opening), so nothing
// is written and nothing is said, and the press that moved the focus does
// its work at once: Tab, Otevřít úlohu from the menu bar (here bringing
// another open task to the front), another window's Výpočet. While the
// folder stands, leaving the comment unchanged does not rewrite the file.
TEST_F(TaskFolderTest, LeavingAnUnchangedCommentWritesNothingAndTheClickDoesItsWork) {
    kv::MDIMerid& m = main();
    m.resize(1200, 900);
    QApplication::setActiveWindow(&m);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&m, kvtest::kHangGuardMs));
    // Another task, open below the one whose folder goes.
    const QString second = dataDir() + "/Druhá/druha.";
    kvtest::WriteBytes(second + "kvx", "@#$%^&*\r\n");
    kvtest::WriteBytes(second + "trn", CalcStartTrn({}) + RegionSection(1));
    kvtest::WriteBytes(second + "out", "{\\rtf1 protokol}");
    ASSERT_NE(kv::OpenExistingTaskFile(dataDir() + "/Druhá/DRUHA.KVX", kv::ExistingTaskOpening::Recent), nullptr);
    kv::MDIchildMerid* b = panelOfSlot(1);
    ASSERT_NE(b, nullptr);
    auto inode = [](const QString& path) {
        struct stat st {};
        return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_ino : ino_t(0);
    };

    kv::MDIchildMerid* a = nullptr;
    auto enterTheComment = [&] {
        m.BringTaskWindowToFront(a);
        a->txtKomentar->setFocus();
        ASSERT_TRUE(QTest::qWaitFor([&] { return a->txtKomentar->hasFocus(); }, kvtest::kHangGuardMs));
    };
    // What the press does, and what is said then (nothing of the comment).
    struct Case { const char* what; std::function<void()> press, done; QStringList said; };
    const Case cases[] = {
        {"Tab", [&] { QTest::keyClick(a->txtKomentar, Qt::Key_Tab); },
         [&] { EXPECT_FALSE(a->txtKomentar->hasFocus()); }, {}},
        {"Otevřít úlohu from the menu bar",
         [&] {
             plat::test::ScriptOpenDialog(second + "kvx");
             ASSERT_TRUE(kvtest::OpenFromMenuBar(m, m.ShownMenuBar(), a->mnuSoubor));
             ASSERT_TRUE(kvtest::ChooseFromMenu(a->mnuSoubor, a->mnuSouborItem[1]));
         },
         [&] { EXPECT_EQ(m.ActiveForm(), b); }, {}},
        {"the other window's Výpočet",
         [&] {
             plat::test::ScriptModal([](QWidget& w) { static_cast<kv::frmTypVyp&>(w).cmdOK->click(); }, "frmTypVyp");
             plat::test::ScriptMsgBox(plat::vbOK);  // "Výpočet byl ukončen."
             const QPoint at = b->imgVypocet->mapTo(&m, b->imgVypocet->rect().center());
             ASSERT_EQ(m.childAt(at), b->imgVypocet) << "the button is covered";
             QTest::mouseClick(m.windowHandle(), Qt::LeftButton, {}, at);
         },
         [&] {
             ASSERT_EQ(starts.size(), 2u);  // Solvar, then the protocol in Pagemo
             EXPECT_EQ(starts[0].args.value(0), second);
         },
         {TextOf(312)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The task, with a comment and grid settings in its file, just opened.
        QDir().mkpath(folder);
        kvtest::WriteBytes(stem + "kvx", "@#$%^&*\r\nroh st\xec" "ny\r\n@@SettingsForNet@@\r\n500\r\n1,2\r\n\r\n\r\n0.25\r\n\r\n\r\n");
        ASSERT_NE(kv::OpenExistingTaskFile(stem + "kvx", kv::ExistingTaskOpening::Recent), nullptr);
        a = panelOfSlot(2);
        ASSERT_NE(a, nullptr);
        ASSERT_EQ(a->komentar(), "roh stěny");
        a->parentWidget()->move(0, 0);
        b->parentWidget()->move(0, a->parentWidget()->height());
        const std::string taskFile = kvtest::ReadBytes(stem + "kvx");
        const ino_t written = inode(stem + "kvx");
        enterTheComment();
        QTest::keyClick(a->txtKomentar, Qt::Key_Tab);
        EXPECT_EQ(inode(stem + "kvx"), written) << "the task file was rewritten";

        ASSERT_TRUE(QDir().rename(folder, moved));
        starts.clear();
        enterTheComment();
        const size_t shown = plat::test::ShownMessages().size();
        c.press();
        QCoreApplication::processEvents();
        c.done();
        QStringList said;
        for (size_t i = shown; i < plat::test::ShownMessages().size(); ++i) said << plat::test::ShownMessages()[i].text;
        EXPECT_EQ(said, c.said);
        EXPECT_EQ(kvtest::ReadBytes(moved + "/bilance.kvx"), taskFile);
        CloseWhereTheFolderWent(a, folder);
        PutTheFolderBack();
    }
    b->mnuSouborItem[3]->trigger();
}
