// The start dialog frmFirst and the extended opening that shows it.
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTabWidget>
#include <QTest>

#include "main/core/dirlists.h"
#include "main/core/firstlayout.h"
#include "main/core/frmdirdat.h"
#include "main/core/frmfirst.h"
#include "main/core/shared_state.h"
#include "main/core/tasklistview.h"
#include "main/core/taskopen.h"
#include "platform/qt/forms.h"
#include "platform/qt/test_seams.h"
#include "platform/qt/twips.h"
#include "tests/main/core/korvex_fixture.h"
#include "tests/support/test_support.h"

using kvtest::KorvexTest;

namespace {

const std::string kInitialTaskFile = "@#$%^&*\r\n";
std::string WithComment(const std::string& comment) {
    return "@#$%^&*\r\n" + comment + "\r\n@@SettingsForNet@@\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n";
}

QStringList Column(const kv::TaskListView& list, const QString& key) {
    QStringList out;
    for (int r = 0; r < list.count(); ++r) out << list.text(r, key);
    return out;
}

}  // namespace

// Each case splits at the last slash. The file name is what follows it and the folder is what
// precedes it. A root file keeps "/" as its folder, a bare name gets an empty folder, and a
// trailing slash gets an empty file name. Dots in the name and non-ASCII folder letters do not
// move the split.
TEST(SplitPath, FileNameAndFolder) {
    struct Case { const char* path; const char* file; const char* dir; };
    const Case cases[] = {
        {"/data/roh.kvx", "roh.kvx", "/data"},
        {"/roh.kvx", "roh.kvx", "/"},
        {"roh.kvx", "roh.kvx", ""},
        {"/data/", "", "/data"},
        {"/data/úlohy/roh.1.kvx", "roh.1.kvx", "/data/úlohy"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        const kv::SplitPathResult r = kv::SplitPath(QString::fromUtf8(c.path));
        EXPECT_EQ(r.fileName, QString::fromUtf8(c.file));
        EXPECT_EQ(r.directory, QString::fromUtf8(c.dir));
    }
}

// The cut file ends right after its settings marker line. Two routes through the extended opening
// must refuse it with the same message and one beep each: a bare name handed back in txtFN, and
// the cut file picked from the existing-tasks list. The file's bytes stay as they were.
TEST_F(KorvexTest, ExtendedOpenRefusesABareNameAndAFileEndingAtItsSettingsMarker) {
    kv::MDIMerid& m = main();
    const QString cut = dataDir() + "/kratka.kvx";
    const std::string cutBytes = "@#$%^&*\r\nkoment\xE1\xF8\r\n@@SettingsForNet@@\r\n";  // Windows-1250
    kvtest::WriteBytes(cut, cutBytes);

    // What no list offers, but the hand-back may carry: a bare file name.
    plat::test::ScriptModal([](QWidget& form) {
        auto& f = static_cast<kv::frmFirst&>(form);
        f.txtFN->setText("roh.kvx");
        // accept() closes without going through cmdOpen, so whatever txtFN holds is handed back
        // untouched.
        f.accept();
    }, "frmFirst");
    // Each refusal below needs one queued vbOK answer, so two are queued across the two routes.
    plat::test::ScriptMsgBox(plat::vbOK);
    m.Button("NEW2")->click();

    // The cut file chosen from the existing tasks of the data directory.
    plat::test::ScriptModal([cut](QWidget& form) {
        auto& f = static_cast<kv::frmFirst&>(form);
        // Tab 1 holds lstView2, the tasks found in the data directory, with the file's comment
        // shown in its KOMENTAR column.
        f.SSTab1->setCurrentIndex(1);
        ASSERT_EQ(f.lstView2->count(), 1);
        EXPECT_EQ(f.lstView2->text(0, "KOMENTAR"), "komentář");
        f.lstView2->clickRow(0);
        EXPECT_TRUE(f.cmdOpen->isEnabled());
        f.cmdOpen->click();
    }, "frmFirst");
    plat::test::ScriptMsgBox(plat::vbOK);
    // Menu item 2 of the main window shows the same start dialog as the NEW2 button.
    m.mnuSouborItem[2]->trigger();

    ASSERT_EQ(plat::test::ShownMessages().size(), 2u);
    for (const auto& msg : plat::test::ShownMessages()) {
        EXPECT_EQ(msg.text, "S úlohou nelze pracovat!");
        EXPECT_EQ(msg.title, "Pozor");
    }
    EXPECT_EQ(plat::test::BeepCount(), 2);
    EXPECT_EQ(kv::TaskSlotCount(), 0);
    // A refusal must not rewrite or truncate the task file.
    EXPECT_EQ(kvtest::ReadBytes(cut), cutBytes);

    // The plain opening takes the same file, its settings empty.
    plat::test::ScriptOpenDialog(cut);
    m.Button("OPEN")->click();
    ASSERT_NE(panelOfSlot(1), nullptr);
    // The plain opening reads the comment to the same text the start dialog listed.
    EXPECT_EQ(panelOfSlot(1)->komentar(), "komentář");
}

TEST_F(KorvexTest, StartDialogCreatesANewTaskAndAsksBeforeReplacingOne) {
    kv::MDIMerid& m = main();
    // Queues a dialog script that types a new task's name into txtJmeno and presses cmdOpen.
    auto scriptName = [](const QString& name) {
        plat::test::ScriptModal([name](QWidget& form) {
            auto& f = static_cast<kv::frmFirst&>(form);
            f.txtJmeno->setText(name);
            f.cmdOpen->click();
        }, "frmFirst");
    };
    // The surrounding blanks are trimmed, so the file made is nová.kvx in the data directory. It
    // holds exactly kInitialTaskFile, and its full path becomes the panel caption and the first
    // recent entry.
    scriptName("  nová  ");
    m.Button("NEW2")->click();
    const QString created = dataDir() + "/nová.kvx";
    EXPECT_EQ(kvtest::ReadBytes(created), kInitialTaskFile);
    ASSERT_NE(panelOfSlot(1), nullptr);
    EXPECT_EQ(panelOfSlot(1)->caption(), created);
    EXPECT_EQ(Get("Recent Files", "RecentFiles1"), created);

    // A read-only task of that name: OK to the question, then the file cannot be made.
    const QString ro = dataDir() + "/ro.kvx";
    const std::string roBytes = WithComment("chráněná");
    kvtest::WriteBytes(ro, roBytes);
    // The file is readable only, so after the user agrees to replace it, creating it fails.
    QFile::setPermissions(ro, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
    scriptName("ro");
    // The first answer accepts the replace question and the second acknowledges the failure that
    // follows.
    plat::test::ScriptMsgBox(plat::vbOK);
    plat::test::ScriptMsgBox(plat::vbOK);
    // Menu item 2 of the open panel also reaches the start dialog, so the question comes while
    // nová is still open.
    panelOfSlot(1)->mnuSouborItem[2]->trigger();
    ASSERT_EQ(plat::test::ShownMessages().size(), 2u);
    // The question names the task in upper case: "ro" is shown as RO.
    EXPECT_EQ(plat::test::ShownMessages()[0].text, "Úloha RO již existuje!\r\nChcete tuto úlohu přepsat?");
    EXPECT_EQ(plat::test::ShownMessages()[1].text,
              "Soubor nelze založit!\r\n\r\nMožná příčina: adresář úloh může být chybný.\r\n");
    EXPECT_EQ(kvtest::ReadBytes(ro), roBytes);
    // Only the nová panel from above occupies a slot.
    EXPECT_EQ(kv::TaskSlotCount(), 1);
}

// The data folder stored in another letter case than the disk spells it:
// the start dialog stands in that folder and lists its tasks, shows the
// folder as it was typed, and a new task is made there under that name.
TEST_F(KorvexTest, StartDialogStandsInADataFolderNamedInAnotherCase) {
    // The two paths differ only in the letter case of their last two folders.
    const QString onDisk = programDir() + "/Úlohy/Data", typed = programDir() + "/úlohy/data";
    QDir().mkpath(onDisk);
    kvtest::WriteBytes(onDisk + "/blok.kvx", WithComment("blok"));
    Set("Data Directory", "Directory", typed);
    kv::MDIMerid& m = main();
    plat::test::ScriptModal([&](QWidget& form) {
        auto& f = static_cast<kv::frmFirst&>(form);
        // The folder tree resolves to the disk's spelling, while the label keeps the spelling
        // stored in the settings.
        EXPECT_EQ(f.Dir1->path(), onDisk);
        EXPECT_EQ(f.lblDirDat->text(), typed);
        EXPECT_EQ(Column(*f.lstView2, "ULOHA"), QStringList{"blok.kvx"});
        f.SSTab1->setCurrentIndex(0);
        f.txtJmeno->setText("nová");
        f.cmdOpen->click();
    }, "frmFirst");
    m.Button("NEW2")->click();
    EXPECT_EQ(kvtest::ReadBytes(onDisk + "/nová.kvx"), kInitialTaskFile);
    ASSERT_NE(panelOfSlot(1), nullptr);
    // The panel caption carries the typed folder spelling, even though the file lies in onDisk.
    EXPECT_EQ(panelOfSlot(1)->caption(), typed + "/nová.kvx");
    // The listing shows that creating the task made no second folder in the typed spelling.
    EXPECT_EQ(QDir(programDir()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
              (QStringList{"DAT", "KAT", "Úlohy"}));
}

TEST_F(KorvexTest, StartDialogWithoutTasksListsNothingAndCannotOpen) {
    const QString empty = programDir() + "/prázdná";
    QDir().mkpath(empty);
    kv::DataDir = empty;
    // All twenty recent slots are marked "Not Used", so the recent list has nothing to offer.
    for (int i = 1; i <= 20; ++i) Set("Recent Files", QStringLiteral("RecentFiles%1").arg(i), "Not Used");
    kv::frmFirst& f = plat::Load<kv::frmFirst>();
    EXPECT_EQ(f.Dir1->path(), empty);
    EXPECT_EQ(f.lblDirDat->text(), empty);
    EXPECT_EQ(f.lstView2->count(), 0);
    EXPECT_EQ(f.lstView->count(), 0);
    EXPECT_FALSE(f.chkPristeNe->isChecked());
    // With nothing chosen and no name typed, cmdOpen stays disabled on every tab. chkShow appears
    // only on tab 2, the recent list.
    for (int tab : {1, 2, 0}) {
        f.SSTab1->setCurrentIndex(tab);
        EXPECT_FALSE(f.cmdOpen->isEnabled());
        EXPECT_EQ(f.chkShow->isVisibleTo(&f), tab == 2);
    }
    // Showing missing entries adds no rows, because "Not Used" slots are never listed (see also
    // RecentFiles3 in the next test).
    f.chkShow->click();
    EXPECT_EQ(f.lstView->count(), 0);

    // A folder that vanishes leaves the tree on the nearest folder left.
    f.Dir1->setPath(empty);
    QDir(empty).removeRecursively();
    f.Dir1->refresh();
    EXPECT_EQ(f.Dir1->path(), programDir());
    // Setting a missing folder reports an error kind and leaves the tree where it was.
    EXPECT_NE(f.Dir1->setPath(empty), plat::FileErrorKind::None);
    EXPECT_EQ(f.Dir1->path(), programDir());
}

TEST_F(KorvexTest, RecentTasksShowMissingOnesOnlyOnRequestAndOpenHandsBackTheChoice) {
    kv::MDIMerid& m = main();
    const QString a = dataDir() + "/a.kvx", b = dataDir() + "/b.kvx", gone = dataDir() + "/gone.kvx";
    kvtest::WriteBytes(a, WithComment("zeta"));
    kvtest::WriteBytes(b, WithComment("alfa"));
    // The slots hold, in order, b, a missing file, a free slot and a.
    Set("Recent Files", "RecentFiles1", b);
    Set("Recent Files", "RecentFiles2", gone);
    Set("Recent Files", "RecentFiles3", "Not Used");
    Set("Recent Files", "RecentFiles4", a);

    plat::test::ScriptModal([&](QWidget& form) {
        auto& f = static_cast<kv::frmFirst&>(form);
        kv::TaskListView& list = *f.lstView;
        f.SSTab1->setCurrentIndex(2);
        // a.kvx is listed before b.kvx although b is RecentFiles1, so rows do not follow slot
        // order. The missing gone.kvx stays hidden until chkShow is ticked.
        EXPECT_EQ(Column(list, "ULOHA"), (QStringList{"a.kvx", "b.kvx"}));
        EXPECT_EQ(Column(list, "SLOZKA"), (QStringList{dataDir(), dataDir()}));
        EXPECT_EQ(Column(list, "KOMENTAR"), (QStringList{"zeta", "alfa"}));
        // Rows are found by the CESTA column, the full path, which has zero width on screen.
        list.clickRow(list.rowOf("CESTA", b));
        EXPECT_TRUE(f.cmdOpen->isEnabled());

        f.chkShow->click();
        ASSERT_EQ(list.count(), 3);
        const int g = list.rowOf("CESTA", gone);
        ASSERT_GE(g, 0);
        EXPECT_TRUE(list.isGhosted(g));
        // A missing file is greyed, has this text in place of a comment, and has no date because
        // no file time exists.
        EXPECT_EQ(list.text(g, "KOMENTAR"), "Úloha neexistuje.");
        EXPECT_EQ(list.text(g, "CAS"), "");
        EXPECT_FALSE(list.isGhosted(list.rowOf("CESTA", a)));
        EXPECT_TRUE(f.cmdOpen->isEnabled());  // refilling keeps the choice
        f.chkShow->click();
        EXPECT_EQ(list.count(), 2);

        // Sorting by the comment reorders the rows, not the choice.
        list.clickHeading(list.columnOf("KOMENTAR"));
        EXPECT_EQ(Column(list, "ULOHA"), (QStringList{"b.kvx", "a.kvx"}));
        EXPECT_EQ(list.sortOrder(), Qt::AscendingOrder);
        // After the CAS heading is clicked, the order reads descending.
        list.clickHeading(list.columnOf("CAS"));
        EXPECT_EQ(list.sortOrder(), Qt::DescendingOrder);
        // The selection survived both refills and the sort, so b opens: its caption and comment
        // alfa are checked below.
        f.cmdOpen->click();
    }, "frmFirst");
    m.Button("NEW2")->click();
    ASSERT_NE(panelOfSlot(1), nullptr);
    EXPECT_EQ(panelOfSlot(1)->caption(), b);
    EXPECT_EQ(panelOfSlot(1)->komentar(), "alfa");
    // chkPristeNe was left unticked, so "0" is stored when the dialog closes through cmdOpen.
    EXPECT_EQ(Get("Settings", "FirstDialog"), "0");

    // A missing task cannot be chosen.
    plat::test::ScriptModal([&](QWidget& form) {
        auto& f = static_cast<kv::frmFirst&>(form);
        f.SSTab1->setCurrentIndex(2);
        f.chkShow->click();
        f.lstView->clickRow(f.lstView->rowOf("CESTA", a));
        EXPECT_TRUE(f.cmdOpen->isEnabled());
        f.lstView->clickRow(f.lstView->rowOf("CESTA", gone));
        // Selecting a missing row disables cmdOpen, even right after a valid row had enabled it.
        EXPECT_FALSE(f.cmdOpen->isEnabled());
        f.chkPristeNe->setChecked(true);
        // Cancelling opens nothing but still stores the ticked chkPristeNe, as "1" in the settings
        // and in HideFirstDialog.
        f.cmdZrusit->click();
    }, "frmFirst");
    m.Button("NEW2")->click();
    EXPECT_EQ(kv::TaskSlotCount(), 1);
    EXPECT_EQ(Get("Settings", "FirstDialog"), "1");
    EXPECT_EQ(kv::HideFirstDialog, 1);
}

TEST_F(KorvexTest, StartDialogNameRefusesFileCharactersAndBlanksChooseNothing) {
    kv::MDIMerid& m = main();
    {
        kv::frmFirst& f = plat::Load<kv::frmFirst>();
        // Each of the five characters is refused with its own beep, so the box stays empty and
        // five beeps are counted.
        QTest::keyClicks(f.txtJmeno, ",.\\/:");
        EXPECT_EQ(f.txtJmeno->text(), "");
        EXPECT_EQ(plat::test::BeepCount(), 5);
        EXPECT_FALSE(f.cmdOpen->isEnabled());
        // Blanks are allowed inside a name, and any typed text enables cmdOpen.
        QTest::keyClicks(f.txtJmeno, "a b");
        EXPECT_EQ(f.txtJmeno->text(), "a b");
        EXPECT_TRUE(f.cmdOpen->isEnabled());
        // Switching to tab 1 clears the typed name, which disables cmdOpen again.
        f.SSTab1->setCurrentIndex(1);
        EXPECT_EQ(f.txtJmeno->text(), "");
        EXPECT_FALSE(f.cmdOpen->isEnabled());
        plat::Unload<kv::frmFirst>();
    }
    plat::test::ScriptModal([](QWidget& form) {
        auto& f = static_cast<kv::frmFirst&>(form);
        // A name of only blanks enables cmdOpen, yet the handed-back txtFN is empty. The run ends
        // with no message, no panel and no file.
        f.txtJmeno->setText("   ");
        EXPECT_TRUE(f.cmdOpen->isEnabled());
        f.cmdOpen->click();
        EXPECT_EQ(f.txtFN->text(), "");
    }, "frmFirst");
    m.Button("NEW2")->click();
    EXPECT_TRUE(plat::test::ShownMessages().empty());
    EXPECT_EQ(kv::TaskSlotCount(), 0);
    EXPECT_TRUE(QDir(dataDir()).entryList(QDir::Files).isEmpty());
}

// Both dialogs that ask for a new task's name open with the caret in the
// name box, so the user types the name without a click first.
TEST_F(KorvexTest, NameDialogsOpenWithTheCaretInTheNameBox) {
    kv::MDIMerid& m = main();
    struct Case {
        const char* button;
        const char* form;
    };
    for (const Case c : {Case{"NEW2", "frmFirst"}, Case{"NEW", "frmJmenoUlohy"}}) {
        SCOPED_TRACE(c.form);
        plat::test::ScriptModal([](QWidget& form) {
            auto* name = form.findChild<QLineEdit*>(QStringLiteral("txtJmeno"));
            ASSERT_NE(name, nullptr);
            EXPECT_EQ(form.focusWidget(), name);
            // Keys go where the window's focus is.
            if (QWidget* focused = form.focusWidget()) QTest::keyClicks(focused, "nova");
            EXPECT_EQ(name->text(), "nova");
            // Both dialogs are cancelled, so no task slot may be taken.
            form.findChild<QPushButton*>(QStringLiteral("cmdZrusit"))->click();
        }, QString::fromLatin1(c.form));
        m.Button(QString::fromLatin1(c.button))->click();
    }
    EXPECT_EQ(kv::TaskSlotCount(), 0);
}

TEST_F(KorvexTest, OneOffDirectoryChangeLeavesTheDataDirectory) {
    main();
    const QString other = programDir() + "/jinde";
    QDir().mkpath(other);
    kv::frmFirst& f = plat::Load<kv::frmFirst>();
    EXPECT_TRUE(f.cmdDirDat->isEnabled());
    plat::test::ScriptModal([&](QWidget& form) {
        auto& d = static_cast<kv::frmDirDat2&>(form);
        EXPECT_EQ(d.txtAdresar->text(), dataDir());
        d.txtAdresar->setText(other);
        // Cancelling frmDirDat2 keeps the label on the data directory.
        d.cmdZrusit->click();
    }, "frmDirDat2");
    f.cmdChange->click();
    EXPECT_EQ(f.lblDirDat->text(), dataDir());
    EXPECT_TRUE(kv::TaskDir.isEmpty());

    plat::test::ScriptModal([&](QWidget& form) {
        auto& d = static_cast<kv::frmDirDat2&>(form);
        d.txtAdresar->setText(other);
        d.cmdOK->click();
    }, "frmDirDat2");
    // OK changes only the folder this dialog shows. TaskDir stays empty and DataDir keeps its
    // value, which is why the change counts as one-off.
    f.cmdChange->click();
    EXPECT_EQ(f.lblDirDat->text(), other);
    EXPECT_TRUE(kv::TaskDir.isEmpty());
    EXPECT_EQ(kv::DataDir, dataDir());
    plat::Unload<kv::frmFirst>();

    // With a task open the data directory cannot be moved from here.
    kvtest::WriteBytes(dataDir() + "/t.kvx", kInitialTaskFile);
    ASSERT_NE(kv::OpenExistingTaskFile(dataDir() + "/t.kvx", kv::ExistingTaskOpening::Recent), nullptr);
    // Once a task is open, cmdDirDat is disabled on a freshly loaded start dialog.
    EXPECT_FALSE(plat::Load<kv::frmFirst>().cmdDirDat->isEnabled());
}

TEST_F(KorvexTest, StartDialogGeometryIsStoredOnlyOnItsButtonsAndNeverBelowTheFirstSize) {
    kv::DataDir = dataDir();
    {
        kv::frmFirst& f = plat::Load<kv::frmFirst>();
        // The first showing: the first layout's size, kept as the minimum, centred.
        EXPECT_EQ(f.width(), plat::TwipsToPixelsX(kv::kFirstInsideWidth));
        EXPECT_EQ(f.height(), plat::TwipsToPixelsY(kv::kFirstInsideHeight));
        EXPECT_EQ(Get("Settings", "FirstDialogOrigWidth"), QString::number(f.OuterWidthTwips()));
        EXPECT_EQ(Get("Settings", "FirstDialogOrigHeight"), QString::number(f.OuterHeightTwips()));
        EXPECT_GT(f.OuterHeightTwips(), kv::kFirstInsideHeight);  // the title bar counts
        const QRect screen = f.screen()->geometry();
        // Centring uses the frame geometry: half of what is left of the screen on each axis.
        EXPECT_EQ(f.pos(), QPoint((screen.width() - f.frameGeometry().width()) / 2,
                                  (screen.height() - f.frameGeometry().height()) / 2));
        f.setModal(false);  // shown here without a modal loop
        f.show();
        // Shrinking to 100 by 100 pixels is held at the minimum, which is the first outer size.
        f.resize(100, 100);
        QApplication::processEvents();
        EXPECT_EQ(f.OuterWidthTwips(), f.MinWidth());
        EXPECT_EQ(f.OuterHeightTwips(), f.MinHeight());
        f.SetOuterSizeTwips(f.MinWidth() + 1500, f.MinHeight() + 900);
        f.move(45, 30);
        f.cmdZrusit->click();
        // Pressing cmdZrusit stores the size and the place. The place is the pixel position
        // converted to twips.
        EXPECT_EQ(Get("Settings", "FirstDialogWidth"), QString::number(f.MinWidth() + 1500));
        EXPECT_EQ(Get("Settings", "FirstDialogLeft"), QString::number(plat::PixelsToTwipsX(45)));
        plat::Unload<kv::frmFirst>();
    }
    struct Case { const char* left; const char* top; bool centred; };
    // A stored place of 0,0 is used as it is. A negative left or a negative top makes the dialog
    // centre itself.
    for (const Case c : {Case{"0", "0", false}, Case{"-1", "0", true}, Case{"300", "-5", true}}) {
        SCOPED_TRACE(c.left);
        Set("Settings", "FirstDialogLeft", c.left);
        Set("Settings", "FirstDialogTop", c.top);
        kv::frmFirst& f = plat::Load<kv::frmFirst>();
        const QRect screen = f.screen()->geometry();
        const QPoint centre((screen.width() - f.frameGeometry().width()) / 2,
                            (screen.height() - f.frameGeometry().height()) / 2);
        EXPECT_EQ(f.pos(), c.centred ? centre : QPoint(0, 0));
        plat::Unload<kv::frmFirst>();
    }
    // Closed by the title bar after a move: the stored place stays.
    Set("Settings", "FirstDialogLeft", "300");
    Set("Settings", "FirstDialogTop", "450");
    kv::frmFirst& f = plat::Load<kv::frmFirst>();
    // The stored twips are converted back to pixels for the position.
    EXPECT_EQ(f.pos(), QPoint(plat::TwipsToPixelsX(300), plat::TwipsToPixelsY(450)));
    f.setModal(false);  // shown here without a modal loop
    f.show();
    f.move(200, 100);
    // Closing by the title bar stores nothing, so the earlier 300 and 450 remain.
    f.close();
    EXPECT_EQ(Get("Settings", "FirstDialogLeft"), "300");
    EXPECT_EQ(Get("Settings", "FirstDialogTop"), "450");
}

TEST(FirstDialogLayout, ControlsFollowTheOuterSize) {
    // At the first size (inside 7710 x 6690, say 120 twips of borders and a
    // title bar of 270) the formulas give back the first layout's places.
    const double W = 7710 + 120, C = 270, H = 6690 + 120 + C;
    // Here W = 7830, C = 270 and H = 7080. The tab is then 7412 wide and 4750 high, and lstView2's
    // top is (4750 − 3372) × 0.3 + 1440 = 1853.4.
    const kv::FirstDialogLayout l = kv::PlaceFirstDialogControls(W, H, C);
    EXPECT_DOUBLE_EQ(l.SSTab1.width, W - 418);
    EXPECT_DOUBLE_EQ(l.SSTab1.height, H - C - 2060);
    EXPECT_DOUBLE_EQ(l.cmdZrusit.left, W - 2062);
    EXPECT_DOUBLE_EQ(l.cmdOpen.left, W - 2062 - 1740 - 180);
    const double B = 675 + l.SSTab1.height;
    EXPECT_DOUBLE_EQ(l.chkPristeNe.top, B + 154);
    EXPECT_DOUBLE_EQ(l.cmdOpen.top, B + 594);
    EXPECT_DOUBLE_EQ(l.Shape1.top, B + 474);
    const double SW = l.SSTab1.width, SH = l.SSTab1.height;
    EXPECT_DOUBLE_EQ(l.lstView2.top, (SH - 3372) * 0.3 + 1440);
    EXPECT_DOUBLE_EQ(l.lstView2.top + l.lstView2.height, SH - 96);
    // With SW = 7412, Dir1 is 3956 wide, and Drive1 begins 84 twips past Dir1's right edge.
    EXPECT_DOUBLE_EQ(l.Dir1.width, SW - 3456);
    EXPECT_DOUBLE_EQ(l.Drive1.left, 1152 + SW - 3456 + 84);
    EXPECT_DOUBLE_EQ(l.Toolbar1.top, l.lstView2.top - 504);
    EXPECT_DOUBLE_EQ(l.chkShow.left, 96 + SW - 1752 + 200);
    EXPECT_DOUBLE_EQ(l.txtJmeno.left + l.txtJmeno.width, l.Label3.left + l.Label3.width);
    EXPECT_DOUBLE_EQ(l.cmdDirDat.left, l.cmdChange.left);
    // Label4's place does not depend on the outer size.
    EXPECT_EQ(l.Label4, kv::InitialFirstDialogLayout().Label4);

    // For any list width L, the columns add up to L exactly and the last column is zero. The
    // second column is half of L rounded either way: for L = 5 it may be 2 or 3.
    for (int L : {0, 5, 449, 600, 1001}) {
        SCOPED_TRACE(L);
        const auto e = kv::ExistingTaskColumnWidths(L);
        const auto r = kv::RecentTaskColumnWidths(L);
        EXPECT_EQ(e[0] + e[1] + e[2] + e[3], L);
        EXPECT_EQ(r[0] + r[1] + r[2] + r[3] + r[4], L);
        EXPECT_EQ(e[3], 0);
        EXPECT_EQ(r[4], 0);
        EXPECT_NEAR(e[1], L / 2.0, 0.5);
    }
}

TEST_F(KorvexTest, StartDialogColumnsFillTheirListsAfterEveryResize) {
    kv::DataDir = dataDir();
    kv::frmFirst& f = plat::Load<kv::frmFirst>();
    f.setModal(false);  // shown here without a modal loop
    f.show();
    const int w0 = f.MinWidth(), h0 = f.MinHeight();
    // The sizes cover the minimum, a large growth and an odd one, so rounding errors cannot hide.
    for (const QSize s : {QSize(w0, h0), QSize(w0 + 3000, h0 + 1500), QSize(w0 + 777, h0 + 33)}) {
        SCOPED_TRACE(s.width());
        f.SetOuterSizeTwips(s.width(), s.height());
        QApplication::processEvents();
        for (kv::TaskListView* list : {f.lstView2, f.lstView}) {
            int sum = 0;
            const int n = list == f.lstView2 ? 4 : 5;
            for (int c = 0; c < n; ++c) sum += list->columnWidth(c);
            // The visible columns must fill the list's inner width exactly after every resize,
            // with the path column kept hidden.
            EXPECT_EQ(sum, list->innerWidth());
            EXPECT_EQ(list->columnWidth(list->columnOf("CESTA")), 0);
        }
        // The buttons keep their distance from the right edge.
        EXPECT_NEAR(plat::PixelsToTwipsX(f.cmdZrusit->x()), f.OuterWidthTwips() - 2062, 15);
        EXPECT_NEAR(plat::PixelsToTwipsX(f.lstView2->width()), f.OuterWidthTwips() - 418 - 192, 15);
    }
}

TEST_F(KorvexTest, StartDialogListsShowTheChangeDateWholeInEveryLocale) {
    // The C locale of a machine without a locale spells the month
    // ("14 Dec 2026"), too wide for the recent list's date column at the
    // dialog's first size; the existing tasks' column is wider.
    struct Case { const char* what; QLocale locale; const char* existing; const char* recent; };
    const Case cases[] = {
        {"English (US)", QLocale(QLocale::English, QLocale::UnitedStates), "12/14/26", "12/14/26"},
        {"Czech", QLocale(QLocale::Czech, QLocale::Czechia), "14.12.26", "14.12.26"},
        {"C", QLocale::c(), "14 Dec 2026", "14.12.2026"},
    };
    kv::DataDir = dataDir();
    const QString task = dataDir() + "/roh.kvx";
    kvtest::WriteBytes(task, WithComment("stěna"));
    QFile file(task);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    // A fixed change time makes the expected date strings exact.
    ASSERT_TRUE(file.setFileTime(QDateTime(QDate(2026, 12, 14), QTime(7, 28, 48)), QFileDevice::FileModificationTime));
    file.close();
    Set("Recent Files", "RecentFiles1", task);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        kvtest::LocaleScope locale(c.locale);
        kv::frmFirst& f = plat::Load<kv::frmFirst>();
        f.setModal(false);  // shown here without a modal loop
        f.show();
        // The dialog is set to its minimum size, where the recent list's date column is narrowest,
        // and then both lists are refilled at that size.
        f.SetOuterSizeTwips(f.MinWidth(), f.MinHeight());
        f.FillExistingTasks();
        f.FillRecentTasks();
        for (kv::TaskListView* list : {f.lstView2, f.lstView}) {
            const int row = list->rowOf("CESTA", task);
            ASSERT_GE(row, 0);
            const QString date = list->text(row, "CAS");
            // The C locale's short date is too wide for the recent column, so that list shows
            // day.month.year digits instead. The existing-tasks list keeps the locale's form.
            EXPECT_EQ(date, list == f.lstView2 ? c.existing : c.recent);
            EXPECT_TRUE(list->fits(list->columnOf("CAS"), date)) << date.toStdString();
        }
        plat::Unload<kv::frmFirst>();
        // Pending deferred deletions are processed so the unloaded form is gone before the next
        // locale's form loads.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}
