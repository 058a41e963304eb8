// New task and open task through their dialogs, the open-task table and
// the recent tasks.
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTabWidget>
#include <sys/stat.h>
#include <unistd.h>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <functional>

#include "main/core/frmdirdat.h"
#include "main/core/frmfirst.h"
#include "main/core/tasklistview.h"
#include "main/core/frmjmenoulohy.h"
#include "main/core/recent.h"
#include "main/core/shared_state.h"
#include "main/core/taskopen.h"
#include "platform/qt/strings.h"
#include "platform/qt/test_seams.h"
#include "tests/support/hang_guard.h"
#include "tests/main/core/korvex_fixture.h"
#include "tests/support/menu_driver.h"
#include "tests/support/test_support.h"

using kvtest::KorvexTest;

namespace {

// The first line of every task file; a task that has just been made holds exactly this line and
// nothing else, as the new-task tests check byte for byte.
const std::string kMarker = "@#$%^&*\r\n";

// Gives the bytes an opening leaves behind: marker, the single comment line, the settings header,
// then seven value lines (a, b and five empty ones). For example FullForm("druhy", "5000", "1.5")
// is the marker, "druhy", the header, "5000", "1.5" and five empty lines.
std::string FullForm(const std::string& comment, const std::string& a = "", const std::string& b = "") {
    return "@#$%^&*\r\n" + comment + "\r\n@@SettingsForNet@@\r\n" + a + "\r\n" + b + "\r\n\r\n\r\n\r\n\r\n\r\n";
}

// Plays the new-task dialog: types nothing but sets the name, then OK;
// `changeDirTo` is chosen in the task-directory dialog first, and
// `afterChange` runs once it is chosen.
void ScriptNewTaskName(const QString& name, const QString& changeDirTo = QString(),
                       std::function<void()> afterChange = {}) {
    // The script is queued before the button or menu that shows the dialog is pressed, so the
    // lambda captures its arguments by value; it runs later, once the dialog is shown.
    plat::test::ScriptModal([name, changeDirTo, afterChange](QWidget& form) {
        auto& dlg = static_cast<kv::frmJmenoUlohy&>(form);
        // The task-directory dialog is played only when a folder is given; otherwise the new-task
        // dialog keeps the folder it starts with.
        if (!changeDirTo.isEmpty()) {
            // This inner script must be queued before cmdChange is clicked, so that it is waiting
            // when that click shows the task-directory dialog.
            plat::test::ScriptModal([changeDirTo](QWidget& dirForm) {
                auto& d = static_cast<kv::frmDirDat2&>(dirForm);
                d.txtAdresar->setText(changeDirTo);
                d.cmdOK->click();
            }, "frmDirDat2");
            dlg.cmdChange->click();
            // The label must already show the chosen folder before the name is confirmed, because
            // that folder is where the task file is made.
            EXPECT_EQ(dlg.lblDirDat->text(), changeDirTo);
            // Runs after the folder is accepted but before OK, which lets a test take the folder
            // away in between.
            if (afterChange) afterChange();
        }
        // setText goes around the per-keystroke filter, so spaces and refused characters pass as
        // given; OK then trims the name.
        dlg.txtJmeno->setText(name);
        dlg.cmdOK->click();
    }, "frmJmenoUlohy");
}

}  // namespace

// The name is typed with spaces around it; the file must be roh1.kvx in the default data folder
// and the label must read ROH1.
TEST_F(KorvexTest, NewTaskCreatesTheTaskFileAndOpensItsPanel) {
    kv::MDIMerid& m = main();
    ScriptNewTaskName("  roh1  ");
    m.mnuSouborItem[0]->trigger();

    const QString path = dataDir() + "/roh1.kvx";
    EXPECT_EQ(kvtest::ReadBytes(path), kMarker);
    kv::MDIchildMerid* panel = panelOfSlot(1);
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->caption(), path);
    // The panel's tag is its slot number as text; slot numbers begin at 1.
    EXPECT_EQ(panel->tag(), "1");
    EXPECT_EQ(panel->Label4->text(), "ROH1");
    // The slot records the folder the task lives in, not the full file path.
    EXPECT_EQ(kv::TaskSlots[1].Path, dataDir());
    EXPECT_EQ(m.ActiveForm(), panel);
    EXPECT_EQ(m.ShownMenuBar(), panel->menuBar);
    EXPECT_TRUE(m.Button("COMP")->isEnabled());
    // Item 1 of the recent menu holds the newest task, and item 0 becomes visible once there is at
    // least one entry.
    EXPECT_EQ(kv::RecentItemPath(m.mnuRecentFile[1]), path);
    EXPECT_TRUE(m.mnuRecentFile[0]->isVisible());
    // The long history under RecentFiles1 (with an "s") records the same path as the menu.
    EXPECT_EQ(Get("Recent Files", "RecentFiles1"), path);
}

// The dialog is built on its own, without the main window, so only its filtering is tested.
TEST_F(KorvexTest, NewTaskDialogRefusesNameCharactersAsTheyAreTyped) {
    kv::frmJmenoUlohy dlg;
    // Of the thirteen characters, the dot, colon, backslash, slash and comma are refused, one beep
    // each (five in all); letters and the space are kept.
    QTest::keyClicks(dlg.txtJmeno, "a.b:c\\d/e,f g");
    EXPECT_EQ(dlg.txtJmeno->text(), "abcdef g");
    EXPECT_EQ(plat::test::BeepCount(), 5);
    // Pasted text is not filtered; OK hands it back trimmed.
    dlg.txtJmeno->setText("  x.y  ");
    dlg.cmdOK->click();
    // TaskName receives "x.y": the dot that typing would refuse survives because it was set rather
    // than typed.
    EXPECT_EQ(kv::TaskName, "x.y");
}

// Two attempts in a row: Cancel, then a name made only of spaces, which trims to empty.
TEST_F(KorvexTest, NewTaskCancelledOrWithoutNameCreatesNothing) {
    kv::MDIMerid& m = main();
    plat::test::ScriptModal([](QWidget& form) {
        static_cast<kv::frmJmenoUlohy&>(form).cmdZrusit->click();
    }, "frmJmenoUlohy");
    m.Button("NEW")->click();
    ScriptNewTaskName("   ");
    m.Button("NEW")->click();
    EXPECT_EQ(kv::TaskSlotCount(), 0);
    // Neither attempt may leave any file in the data folder.
    EXPECT_TRUE(QDir(dataDir()).entryList(QDir::Files).isEmpty());
}

// An existing task in full form is the file the question is about.
TEST_F(KorvexTest, NewTaskOverAnExistingTaskAsksFirst) {
    kv::MDIMerid& m = main();
    const QString path = dataDir() + "/roh.kvx";
    const std::string old = FullForm("stará úloha");
    kvtest::WriteBytes(path, old);

    ScriptNewTaskName("roh");
    // Cancel leaves the old file byte for byte and opens no slot.
    plat::test::ScriptMsgBox(plat::vbCancel);
    m.mnuSouborItem[0]->trigger();
    EXPECT_EQ(kvtest::ReadBytes(path), old);
    EXPECT_EQ(kv::TaskSlotCount(), 0);
    ASSERT_EQ(plat::test::ShownMessages().size(), 1u);
    // The question names the task in capitals, whatever case was typed.
    EXPECT_EQ(plat::test::ShownMessages()[0].text, "Úloha ROH již existuje!\r\nChcete tuto úlohu přepsat?");

    ScriptNewTaskName("roh");
    // OK replaces the old content with the bare marker line and opens the panel.
    plat::test::ScriptMsgBox(plat::vbOK);
    m.mnuSouborItem[0]->trigger();
    EXPECT_EQ(kvtest::ReadBytes(path), kMarker);
    EXPECT_NE(panelOfSlot(1), nullptr);
}

TEST_F(KorvexTest, NewTaskInAChosenDirectoryThatDoesNotExistIsReported) {
    kv::MDIMerid& m = main();
    // The folder is chosen while it exists and is gone when the task is made.
    const QString folder = programDir() + "/no/such/folder";
    // The folder exists while it is chosen; afterChange removes the whole "no" tree before OK, so
    // creating the task fails.
    QDir().mkpath(folder);
    ScriptNewTaskName("roh", folder, [&] { QDir(programDir() + "/no").removeRecursively(); });
    plat::test::ScriptMsgBox(plat::vbOK);
    // The failure is reported once and no slot is taken.
    m.mnuSouborItem[0]->trigger();
    ASSERT_EQ(plat::test::ShownMessages().size(), 1u);
    EXPECT_EQ(plat::test::ShownMessages()[0].text,
              "Soubor nelze založit!\r\n\r\nMožná příčina: adresář úloh může být chybný.\r\n");
    EXPECT_EQ(kv::TaskSlotCount(), 0);
}

TEST_F(KorvexTest, OpenTaskReadsRewritesAndFillsThePanel) {
    kv::MDIMerid& m = main();
    const QString path = dataDir() + "/dum.kvx";
    // Two comment lines (only the last counts) and a file ending early.
    kvtest::WriteBytes(path, "@#$%^&*\r\nprvni\r\ndruhy\r\n@@SettingsForNet@@\r\n5000\r\n1.5\r\n");
    plat::test::ScriptOpenDialog(path);
    m.Button("OPEN")->click();

    // Exactly one file dialog is shown; its title and filter are recorded by the test seam.
    ASSERT_EQ(plat::test::ShownFileDialogs().size(), 1u);
    EXPECT_EQ(plat::test::ShownFileDialogs()[0].title, "Otevření úlohy");
    EXPECT_EQ(plat::test::ShownFileDialogs()[0].filter, "úloha (*.kvx)|*.kvx|všechny soubory (*.*)|*.*");
    // The rewrite keeps only the last comment line and fills the missing value lines with empty
    // ones.
    EXPECT_EQ(kvtest::ReadBytes(path), FullForm("druhy", "5000", "1.5"));
    kv::MDIchildMerid* panel = panelOfSlot(1);
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->komentar(), "druhy");
    EXPECT_EQ(panel->txtGPN->text(), "5000");
    // The second value line lands in txtGR[0]; a box with no line in the file, such as txtGL[2],
    // stays empty.
    EXPECT_EQ(panel->txtGR[0]->text(), "1.5");
    EXPECT_EQ(panel->txtGL[2]->text(), "");
}

TEST_F(KorvexTest, OpenTaskOfAnyPickedFileOffersToCreateTheNameKvx) {
    kv::MDIMerid& m = main();
    // A picked file that is not a .kvx still names the task by its base name, here roh.
    kvtest::WriteBytes(dataDir() + "/roh.txt", "text");
    plat::test::ScriptOpenDialog(dataDir() + "/roh.txt", 2);
    plat::test::ScriptMsgBox(plat::vbOK);
    m.mnuSouborItem[1]->trigger();
    ASSERT_EQ(plat::test::ShownMessages().size(), 1u);
    EXPECT_EQ(plat::test::ShownMessages()[0].text, "Úloha ROH neexistuje!\r\nChcete tuto úlohu vytvořit?");
    // Accepting the offer creates roh.kvx in full form with an empty comment and empty values.
    EXPECT_EQ(kvtest::ReadBytes(dataDir() + "/roh.kvx"), FullForm(""));
    ASSERT_NE(panelOfSlot(1), nullptr);
    EXPECT_EQ(panelOfSlot(1)->caption(), dataDir() + "/roh.kvx");

    // Cancelling the dialog opens nothing more.
    plat::test::ScriptFileDialogCancel();
    // The second opening goes through the menu bar now shown, which is the panel's, and its action
    // is found by object name; the cancelled dialog leaves one slot.
    m.ShownMenuBar()->findChild<QAction*>("mnuSouborItem_1")->trigger();
    EXPECT_EQ(kv::TaskSlotCount(), 1);
}

// What is no file under the task file's name (a folder, a named pipe, a
// link, as another user may put into a shared folder) is named by every
// opening: it is not a missing task to be made anew over it, nor a task
// that merely cannot be worked with. Nothing is read, replaced or waited on.
TEST_F(KorvexTest, EveryOpeningNamesWhatIsNoFileUnderTheTaskFilesName) {
    // Each of the three things is put at ro.kvx in turn, and each is opened in the three ways
    // below: nine runs.
    kv::MDIMerid& m = main();
    const QString path = dataDir() + "/ro.kvx";
    const QString elsewhere = dataDir() + "/jinde.kvx";
    // A real task file elsewhere lets the link case check that nothing writes through the link.
    kvtest::WriteBytes(elsewhere, "@#$%^&*\r\n");
    struct Thing { const char* what; std::function<void()> put; };
    const Thing things[] = {
        {"a folder", [&] { QDir().mkpath(path); }},
        {"a named pipe", [&] { ASSERT_EQ(::mkfifo(path.toUtf8().constData(), 0666), 0); }},
        {"a link to a task file", [&] { ASSERT_TRUE(QFile::link(elsewhere, path)); }},
    };
    struct Opening { const char* what; std::function<void()> open; };
    const Opening openings[] = {
        {"Otevřít úlohu", [&] {
             plat::test::ScriptOpenDialog(path);
             m.Button("OPEN")->click();
         }},
        {"the recent list", [&] { kv::OpenExistingTaskFile(path, kv::ExistingTaskOpening::Recent); }},
        {"the start dialog", [&] { kv::OpenExistingTaskFile(path, kv::ExistingTaskOpening::Extended); }},
    };
    // Every run removes the thing at the end, so the next run finds the name free.
    for (const Thing& thing : things) {
        for (const Opening& opening : openings) {
            SCOPED_TRACE(std::string(thing.what) + ", " + opening.what);
            thing.put();
            // One OK answer is queued for the single message each run expects.
            plat::test::ScriptMsgBox(plat::vbOK);
            const size_t shown = plat::test::ShownMessages().size();
            {
                // The guard lives only in this block, so it covers the opening call alone and not
                // the checks after it.
                const kvtest::HangGuard guard(kvtest::kHangGuard, "an opening waited on a pipe under the task file's name");
                opening.open();
            }
            // Exactly one message per run: the thing is named, with no question about creating or
            // replacing a task.
            ASSERT_EQ(plat::test::ShownMessages().size(), shown + 1);
            // The text joins two resource strings, the second with the path filled in, and ends
            // with CRLF.
            EXPECT_EQ(plat::test::ShownMessages()[shown].text,
                      plat::LoadResString(76) + "\r\n\r\n" +
                          plat::LoadResString(kv::kNotARegularTaskFileText).arg(path) + "\r\n");
            EXPECT_EQ(kv::TaskSlotCount(), 0);
            // The link target keeps its bytes, so no opening read or rewrote through the link.
            EXPECT_EQ(kvtest::ReadBytes(elsewhere), "@#$%^&*\r\n");
            // No recent entry is recorded for a name that was refused.
            EXPECT_EQ(Get("Recent Files", "RecentFile1", "none"), "none");
            // A real folder is removed with rmdir; a link is tested first so that it, and not what
            // it points to, is removed, as is the pipe, with QFile::remove.
            QFileInfo(path).isDir() && !QFileInfo(path).isSymLink() ? (void)QDir().rmdir(path) : (void)QFile::remove(path);
        }
    }
}

TEST_F(KorvexTest, TaskThatCannotBeWrittenIsRefusedWithItsReasonByEveryOpening) {
    // Every opening rewrites the task file: a read-only file, or a folder in
    // which nothing can be written, keeps the task closed, and the message
    // says which of the two it is.
    enum class Opening { OpenDialog, StartDialog, RecentMenu };
    enum class Protected { File, Folder };
    struct Case {
        const char* what;
        Opening opening;
        Protected guarded;
    };
    // Six cases: three ways of opening times two kinds of protection.
    const Case cases[] = {
        {"open dialog, read-only file", Opening::OpenDialog, Protected::File},
        {"start dialog, read-only file", Opening::StartDialog, Protected::File},
        {"recent task, read-only file", Opening::RecentMenu, Protected::File},
        {"open dialog, read-only folder", Opening::OpenDialog, Protected::Folder},
        {"start dialog, read-only folder", Opening::StartDialog, Protected::Folder},
        {"recent task, read-only folder", Opening::RecentMenu, Protected::Folder},
    };
    kv::MDIMerid& m = main();
    // The raw byte is in the files' single-byte encoding; as the content is not in full form yet,
    // any rewrite would change it, which the last check would see.
    const std::string content = "@#$%^&*\r\npozn\xE1mka\r\n";  // not yet in full form
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Folder rights do not bind an administrator.
        if (c.guarded == Protected::Folder && ::geteuid() == 0) continue;
        const QString folder = dataDir() + "/chranena";
        QDir().mkpath(folder);
        const QString path = folder + "/roh.kvx";
        // Gives back write rights that an earlier case removed, so the file can be written again;
        // in the first case there is no file yet.
        QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        kvtest::WriteBytes(path, content);
        // The folder's rights are saved so that they can be restored after the opening.
        const QFileDevice::Permissions open = QFile::permissions(folder);
        if (c.guarded == Protected::File) QFile::setPermissions(path, QFileDevice::ReadOwner);
        else QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
        const size_t before = plat::test::ShownMessages().size();

        plat::test::ScriptMsgBox(plat::vbOK);
        switch (c.opening) {
        case Opening::OpenDialog:
            plat::test::ScriptOpenDialog(path);
            m.Button("OPEN")->click();
            break;
        case Opening::StartDialog:
            // The start dialog is fed a full path in txtFN and accepted.
            plat::test::ScriptModal([path](QWidget& form) {
                auto& f = static_cast<kv::frmFirst&>(form);
                f.txtFN->setText(path);
                f.accept();
            }, "frmFirst");
            m.Button("NEW2")->click();
            break;
        case Opening::RecentMenu:
            // The path becomes recent item 1, which the menu item then opens.
            kv::AddRecentFile(path);
            m.mnuRecentFile[1]->trigger();
            break;
        }

        // Rights are restored before any assertion, so a failing ASSERT does not leave the folder
        // or file locked for later cases.
        QFile::setPermissions(folder, open);
        QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        ASSERT_EQ(plat::test::ShownMessages().size(), before + 1);
        const QString reason = c.guarded == Protected::File
                                   ? "Příčina: soubor úlohy " + path + " je jen pro čtení, nelze do něj zapisovat."
                                   : "Příčina: do složky úlohy " + folder + " nelze zapisovat.";
        // The reason names the file in one case and the folder in the other.
        EXPECT_EQ(plat::test::ShownMessages().back().text, "S úlohou nelze pracovat!\r\n\r\n" + reason + "\r\n");
        EXPECT_EQ(kv::TaskSlotCount(), 0);
        // A refused opening must not touch the file.
        EXPECT_EQ(kvtest::ReadBytes(path), content);
    }
}

TEST_F(KorvexTest, OverlongCommentLineIsCutAndTheTaskOpens) {
    // A damaged task file whose comment line has a million characters: the
    // comment box gets its first 32 767, which it lays out at once.
    kv::MDIMerid& m = main();
    const QString path = dataDir() + "/dlouha.kvx";
    // 999 999 letters "a" and one "b" give a million characters; a cut at 32 767 removes the "b",
    // so the comment is all "a".
    const std::string comment = std::string(999999, 'a') + "b";
    kvtest::WriteBytes(path, "@#$%^&*\r\n" + comment + "\r\n@@SettingsForNet@@\r\n5000\r\n");
    plat::test::ScriptOpenDialog(path);
    m.Button("OPEN")->click();
    kv::MDIchildMerid* panel = panelOfSlot(1);
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->komentar(), QString(32767, QLatin1Char('a')));
    EXPECT_EQ(panel->txtGPN->text(), "5000");
    // The rewrite stores the cut comment, so the file shrinks to the same 32 767 characters.
    EXPECT_EQ(kvtest::ReadBytes(path), "@#$%^&*\r\n" + std::string(32767, 'a') +
                                           "\r\n@@SettingsForNet@@\r\n5000\r\n\r\n\r\n\r\n\r\n\r\n\r\n");
}

TEST_F(KorvexTest, ClosedSlotsAreReusedBeforeTheTableGrows) {
    main();
    // Each call writes a bare task file and opens it as a recent task would, returning its window.
    auto open = [&](const QString& name) {
        const QString path = dataDir() + "/" + name + ".kvx";
        kvtest::WriteBytes(path, kMarker);
        return kv::OpenExistingTaskFile(path, kv::ExistingTaskOpening::Recent);
    };
    ASSERT_NE(open("a"), nullptr);
    // Closing a panel marks its slot as free (-1) instead of removing it.
    panelOfSlot(1)->mnuSouborItem[3]->trigger();
    EXPECT_EQ(kv::TaskSlots[1].Free, -1);
    ASSERT_NE(open("b"), nullptr);
    // "b" reuses slot 1, so the count stays 1.
    EXPECT_EQ(kv::TaskSlotCount(), 1);
    EXPECT_EQ(panelOfSlot(1)->tag(), "1");

    // "c" and "d" take slots 2 and 3; after slot 2 is closed, "e" takes it back and only "f" grows
    // the table to 4.
    ASSERT_NE(open("c"), nullptr);
    ASSERT_NE(open("d"), nullptr);
    EXPECT_EQ(kv::TaskSlotCount(), 3);
    panelOfSlot(2)->mnuSouborItem[3]->trigger();
    ASSERT_NE(open("e"), nullptr);
    EXPECT_EQ(panelOfSlot(2)->caption(), dataDir() + "/e.kvx");
    ASSERT_NE(open("f"), nullptr);
    EXPECT_EQ(kv::TaskSlotCount(), 4);
    EXPECT_EQ(panelOfSlot(4)->tag(), "4");

    // The same task again: its window, no second slot.
    EXPECT_EQ(open("f"), panelOfSlot(4));
    // Opening "f" again returns the panel already in slot 4 and adds no slot.
    EXPECT_EQ(kv::TaskSlotCount(), 4);
}

// How the user opens a task again while its panel is open, typed comment
// and all: the panel comes to the front, no second panel reads the task
// file (each panel writes it on closing, and the one closed last would undo
// the comment typed in the other), nothing is said.
TEST_F(KorvexTest, ATaskThatIsOpenComesToTheFrontInsteadOfASecondPanel) {
    kv::MDIMerid& m = main();
    // The main window is made active so that activating a panel is reflected in the active form
    // and menu bar.
    QApplication::setActiveWindow(&m);
    const QString a = dataDir() + "/stena.kvx", b = dataDir() + "/roh.kvx";
    kvtest::WriteBytes(a, FullForm("stare"));
    kvtest::WriteBytes(b, kMarker);
    plat::test::ScriptOpenDialog(a);
    m.Button("OPEN")->click();
    plat::test::ScriptOpenDialog(b);
    m.Button("OPEN")->click();
    kv::MDIchildMerid* pa = panelOfSlot(1);
    kv::MDIchildMerid* pb = panelOfSlot(2);
    ASSERT_NE(pa, nullptr);
    ASSERT_NE(pb, nullptr);
    // The typed comment is only in the box; a second panel reading the file would see "stare"
    // instead.
    pa->setKomentar("nový komentář");  // typed; written when the box is left
    // The bytes the file must hold after closing: the typed comment in the single-byte encoding.
    const std::string typed = FullForm("nov\xFD koment\xE1\xF8");  // Windows-1250
    // The history holds the task in other letters (an older recording).
    Set("Recent Files", "RecentFiles1", dataDir() + "/STENA.KVX");

    // Tab 1 lists the data folder's tasks and the other tab the history; the row is found by its
    // CESTA column matching the path exactly.
    auto startDialog = [](int tab, const QString& path) {
        plat::test::ScriptModal([tab, path](QWidget& form) {
            auto& f = static_cast<kv::frmFirst&>(form);
            f.SSTab1->setCurrentIndex(tab);
            kv::TaskListView& list = tab == 1 ? *f.lstView2 : *f.lstView;
            const int row = list.rowOf("CESTA", path);
            ASSERT_GE(row, 0) << path.toStdString();
            list.clickRow(row);
            f.cmdOpen->click();
        }, "frmFirst");
    };
    struct Case { const char* what; std::function<void()> open; };
    // Five ways of reaching the open task, including two with the name in other letters.
    const Case cases[] = {
        {"Open dialog, the name in capitals",
         [&] {
             plat::test::ScriptOpenDialog(dataDir() + "/STENA.kvx");
             m.Button("OPEN")->click();
         }},
        {"recent item of the other panel's File menu",
         [&] {
             // The menu holds roh (newest), then stena.
             ASSERT_EQ(kv::RecentItemPath(pb->mnuRecentFile[2]), a);
             // The menu is opened and the item chosen as with the mouse, not by triggering the
             // action.
             ASSERT_TRUE(kvtest::OpenFromMenuBar(m, m.ShownMenuBar(), pb->mnuSoubor));
             ASSERT_TRUE(kvtest::ChooseFromMenu(pb->mnuSoubor, pb->mnuRecentFile[2]));
         }},
        {"start dialog, tasks of the data folder", [&] { startDialog(1, a); m.Button("NEW2")->click(); }},
        {"start dialog, history", [&] { startDialog(2, dataDir() + "/STENA.KVX"); m.mnuSouborItem[2]->trigger(); }},
        {"Open dialog while the panel is minimised",
         [&] {
             // Coming to the front must also restore a minimised panel.
             qobject_cast<QMdiSubWindow*>(pa->parentWidget())->showMinimized();
             plat::test::ScriptOpenDialog(a);
             m.Button("OPEN")->click();
             EXPECT_FALSE(qobject_cast<QMdiSubWindow*>(pa->parentWidget())->isMinimized());
         }},
    };
    // Before each case the other panel is made active, so that a change of front is visible.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The other task's panel is in front.
        m.mdiArea->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(pb->parentWidget()));
        ASSERT_EQ(m.ActiveForm(), pb);
        c.open();
        // Still two slots: no case opened a second panel.
        EXPECT_EQ(kv::TaskSlotCount(), 2);
        EXPECT_EQ(m.ActiveForm(), pa);
        EXPECT_EQ(m.mdiArea->activeSubWindow(), pa->parentWidget());
        // The menu bar shown follows the panel in front.
        EXPECT_EQ(m.ShownMenuBar(), pa->panelMenuBar());
        EXPECT_EQ(pa->komentar(), "nový komentář");
        // Bringing an open task to the front is silent.
        EXPECT_TRUE(plat::test::ShownMessages().empty());
    }
    // Closing the one panel writes what was typed.
    pa->mnuSouborItem[3]->trigger();
    // The file now holds the typed comment, since only one panel wrote it on closing.
    EXPECT_EQ(kvtest::ReadBytes(a), typed);
}

// A new task under the name of a task that is open would give that task a
// second panel: the new-task dialog and the start dialog's new-task page
// say so and change nothing.
TEST_F(KorvexTest, ANewTaskUnderTheNameOfAnOpenTaskIsRefused) {
    kv::MDIMerid& m = main();
    const QString a = dataDir() + "/stena.kvx";
    kvtest::WriteBytes(a, FullForm("stare"));
    // The task is opened once so that its name is in use by a panel.
    ASSERT_NE(kv::OpenExistingTaskFile(a, kv::ExistingTaskOpening::Recent), nullptr);
    // The bytes after that opening are the reference: neither refusal may change them.
    const std::string onDisk = kvtest::ReadBytes(a);
    // The task is named in capitals, although "Stena" and "STENA" are typed.
    const QString refusal =
        "Úloha STENA je otevřena v panelu úlohy a nelze ji přepsat. Zavřete ji prosím a zkuste to znovu.";
    struct Case { const char* what; std::function<void()> create; };
    const Case cases[] = {
        {"new-task dialog", [&] { ScriptNewTaskName("Stena"); m.Button("NEW")->click(); }},
        {"start dialog's new-task page",
         [&] {
             plat::test::ScriptModal([](QWidget& form) {
                 auto& f = static_cast<kv::frmFirst&>(form);
                 f.txtJmeno->setText("STENA");
                 f.cmdOpen->click();
             }, "frmFirst");
             m.Button("NEW2")->click();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const size_t before = plat::test::ShownMessages().size();
        plat::test::ScriptMsgBox(plat::vbOK);
        // Each way shows the refusal once, keeps one slot and leaves the file untouched.
        c.create();
        ASSERT_EQ(plat::test::ShownMessages().size(), before + 1);
        EXPECT_EQ(plat::test::ShownMessages().back().text, refusal);
        EXPECT_EQ(kv::TaskSlotCount(), 1);
        EXPECT_EQ(kvtest::ReadBytes(a), onDisk);
    }
}

TEST_F(KorvexTest, LongTaskNamesAreShortenedInThePanelLabel) {
    main();
    struct Case { int length; bool shortened; };
    // 29 letters are shown whole; 30 and 31 are shortened, so at 30 the label has all 30 letters
    // plus "...".
    for (const Case c : {Case{29, false}, Case{30, true}, Case{31, true}}) {
        SCOPED_TRACE(c.length);
        const QString name(c.length, 'a');
        kv::TaskWindow* w = kv::OpenTaskWindow(dataDir() + "/" + name + ".kvx", name, dataDir());
        ASSERT_NE(w, nullptr);
        const QString upper = name.toUpper();
        EXPECT_EQ(w->label4()->text(), c.shortened ? upper.left(30) + "..." : upper);
        // The tooltip carries the full upper-case name only when the label is shortened.
        EXPECT_EQ(w->label4()->toolTip(), c.shortened ? upper : QString());
    }
}

TEST_F(KorvexTest, FiveOpeningsLeaveTheLastFourInTheMenuAndFiveInTheHistory) {
    kv::MDIMerid& m = main();
    QStringList paths;
    for (int i = 1; i <= 5; ++i) {
        const QString path = dataDir() + QStringLiteral("/t%1.kvx").arg(i);
        kvtest::WriteBytes(path, kMarker);
        plat::test::ScriptOpenDialog(path);
        m.Button("OPEN")->click();
        paths << path;
    }
    for (int i = 1; i <= 4; ++i) {
        // The menu keeps the four newest, newest first: RecentFile1 is t5 and RecentFile4 is t2,
        // so t1 drops out of the menu.
        EXPECT_EQ(Get("Recent Files", QStringLiteral("RecentFile%1").arg(i)), paths[5 - i]);
        EXPECT_EQ(kv::RecentItemPath(m.mnuRecentFile[size_t(i)]), paths[5 - i]);
    }
    // The history keeps all five, t5 first.
    for (int j = 1; j <= 5; ++j) EXPECT_EQ(Get("Recent Files", QStringLiteral("RecentFiles%1").arg(j)), paths[5 - j]);
    EXPECT_EQ(Get("Recent Files", "RecentFiles6", "none"), "none");

    // Every open panel shows the same items.
    kv::MDIchildMerid* first = panelOfSlot(1);
    // The menu in a panel opened earlier was updated too.
    EXPECT_EQ(kv::RecentItemPath(first->mnuRecentFile[1]), paths[4]);
    EXPECT_TRUE(first->mnuRecentFile[0]->isVisible());

    // A task already in the menu keeps the order; its recent item changes
    // nothing (both tasks are open: their panels come to the front).
    plat::test::ScriptOpenDialog(paths[2]);
    m.Button("OPEN")->click();
    first->mnuRecentFile[3]->trigger();
    EXPECT_EQ(kv::TaskSlotCount(), 5);
    for (int i = 1; i <= 4; ++i) EXPECT_EQ(Get("Recent Files", QStringLiteral("RecentFile%1").arg(i)), paths[5 - i]);
    for (int j = 1; j <= 5; ++j) EXPECT_EQ(Get("Recent Files", QStringLiteral("RecentFiles%1").arg(j)), paths[5 - j]);
}

TEST_F(KorvexTest, TheTwentyFirstTaskPushesTheOldestOutOfTheHistory) {
    main();
    // After 21 additions the history holds t21 down to t2; t1 falls off at the 20-entry limit.
    for (int i = 1; i <= 21; ++i) kv::AddRecentFile(QStringLiteral("/u/t%1.kvx").arg(i));
    EXPECT_EQ(Get("Recent Files", "RecentFiles1"), "/u/t21.kvx");
    EXPECT_EQ(Get("Recent Files", "RecentFiles20"), "/u/t2.kvx");
    EXPECT_EQ(Get("Recent Files", "RecentFiles21", "none"), "none");
    // The menu's fourth item is t18, the fourth newest.
    EXPECT_EQ(Get("Recent Files", "RecentFile4"), "/u/t18.kvx");
}

TEST_F(KorvexTest, RecentMenuRegardsCaseWhileTheHistoryDoesNot) {
    kv::MDIMerid& m = main();
    // Two spellings of one path: the menu keeps both with the newest first, while the history
    // keeps only the first spelling recorded.
    kv::AddRecentFile("/dat/ROH.kvx");
    kv::AddRecentFile("/dat/roh.kvx");
    EXPECT_EQ(kv::RecentItemPath(m.mnuRecentFile[1]), "/dat/roh.kvx");
    EXPECT_EQ(kv::RecentItemPath(m.mnuRecentFile[2]), "/dat/ROH.kvx");
    EXPECT_EQ(Get("Recent Files", "RecentFiles1"), "/dat/ROH.kvx");
    EXPECT_EQ(Get("Recent Files", "RecentFiles2", "none"), "none");
}

TEST_F(KorvexTest, RecentEntriesMarkedNotUsedStayHidden) {
    // An entry beginning "Not Used" is hidden, while item 0 shows because item 2 holds a real
    // path.
    Set("Recent Files", "RecentFile1", "Not Used at all");
    Set("Recent Files", "RecentFile2", "/dat/a.kvx");
    kv::MDIMerid& m = main();
    EXPECT_TRUE(m.mnuRecentFile[0]->isVisible());
    EXPECT_FALSE(m.mnuRecentFile[1]->isVisible());
    EXPECT_TRUE(m.mnuRecentFile[2]->isVisible());
}

TEST_F(KorvexTest, RecentTaskWithAnAmpersandOpensFromBothFileMenus) {
    kv::MDIMerid& m = main();
    QApplication::setActiveWindow(&m);
    // The paths carry an ampersand, which menus would otherwise take as a shortcut mark.
    const QString first = dataDir() + "/R&D roh.kvx", second = dataDir() + "/a&b.kvx";
    for (const QString& path : {first, second}) {
        kvtest::WriteBytes(path, kMarker);
        kv::AddRecentFile(path);
    }
    // The main window's File menu, chosen with the mouse: the newest entry.
    EXPECT_EQ(m.mnuRecentFile[1]->text(), dataDir() + "/a&&b.kvx");  // shown with its "&"
    ASSERT_TRUE(kvtest::OpenFromMenuBar(m, m.ShownMenuBar(), m.mnuSoubor));
    ASSERT_TRUE(kvtest::ChooseFromMenu(m.mnuSoubor, m.mnuRecentFile[1]));
    EXPECT_TRUE(plat::test::ShownMessages().empty());
    ASSERT_EQ(kv::TaskSlotCount(), 1);
    kv::MDIchildMerid* panel = panelOfSlot(1);
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->caption(), second);
    // The panel's File menu, the older entry.
    ASSERT_EQ(m.ShownMenuBar(), panel->panelMenuBar());
    ASSERT_TRUE(kvtest::OpenFromMenuBar(m, m.ShownMenuBar(), panel->mnuSoubor));
    // In the panel's menu the first task is item 2, behind the one just opened.
    ASSERT_TRUE(kvtest::ChooseFromMenu(panel->mnuSoubor, panel->mnuRecentFile[2]));
    EXPECT_TRUE(plat::test::ShownMessages().empty());
    ASSERT_EQ(kv::TaskSlotCount(), 2);
    EXPECT_EQ(panelOfSlot(2)->caption(), first);
}

TEST_F(KorvexTest, RecentTaskThatIsGoneIsReportedAndKept) {
    kv::MDIMerid& m = main();
    const QString path = dataDir() + "/gone.kvx";
    kv::AddRecentFile(path);
    plat::test::ScriptMsgBox(plat::vbOK);
    // A path with no file behind it opens nothing and shows a single message.
    m.mnuRecentFile[1]->trigger();
    ASSERT_EQ(plat::test::ShownMessages().size(), 1u);
    EXPECT_EQ(plat::test::ShownMessages()[0].text, "S úlohou nelze pracovat!");
    EXPECT_EQ(kv::TaskSlotCount(), 0);
    // The entry stays in the menu after the failure.
    EXPECT_EQ(Get("Recent Files", "RecentFile1"), path);
}
