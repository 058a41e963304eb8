// The task panel: layout rules, activation, the status panels, the comment
// and the rewrite of the task file, the menu twins of the main window.
#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFocusEvent>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QStyle>
#include <QStyleOption>
#include <QToolButton>
#include <QTreeWidget>
#include <functional>
#include <optional>
#include <sys/stat.h>

#include "main/core/recent.h"
#include "main/core/shared_state.h"
#include "main/task/taskfile.h"
#include "common/files.h"
#include "main/core/taskopen.h"
#include "tests/support/full_disk.h"
#include "platform/qt/strings.h"
#include "main/panel/mdichildmerid.h"
#include "platform/qt/test_seams.h"
#include "platform/qt/twips.h"
#include "tests/main/core/korvex_fixture.h"
#include "tests/support/test_support.h"

using kvtest::KorvexTest;

namespace {

const std::string kTaskFileMarker = "@#$%^&*\r\n";

void LoseFocus(QWidget* w) {
    QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
    QCoreApplication::sendEvent(w, &out);
}

}  // namespace

TEST(PanelLayout, RightColumnStretchesWithThePanel) {
    struct Case { double W, H, text1, treeHeight, expand, assembly; };
    const Case cases[] = {
        {11600, 5670, 4650, 4220, 4530 / 3.5, (4530 - 2 * 4530 / 3.5) / 2},
        {9000, 4000, 4650, 4220, 4530 / 3.5, (4530 - 2 * 4530 / 3.5) / 2},  // springs back
        {15000, 8000, 8050, 6550, 7930 / 3.5, (7930 - 2 * 7930 / 3.5) / 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.W);
        const kv::PanelColumnLayout l = kv::ComputePanelColumnLayout(c.W, c.H);
        EXPECT_DOUBLE_EQ(l.text1Width, c.text1);
        EXPECT_DOUBLE_EQ(l.treeWidth, c.text1);
        EXPECT_DOUBLE_EQ(l.treeHeight, c.treeHeight);
        EXPECT_DOUBLE_EQ(l.expandWidth, c.expand);
        EXPECT_DOUBLE_EQ(l.collapsWidth, c.expand);
        EXPECT_DOUBLE_EQ(l.assemblyWidth, c.assembly);
        EXPECT_DOUBLE_EQ(l.resultsWidth, c.assembly);
        // The row of four is exactly as wide as the heading, with gaps of 40.
        EXPECT_DOUBLE_EQ(l.collapsLeft + l.collapsWidth - l.expandLeft, c.text1);
        EXPECT_DOUBLE_EQ(l.assemblyLeft, l.expandLeft + l.expandWidth + 40);
        EXPECT_DOUBLE_EQ(l.transformWidth, c.text1 - 600);
    }
    const kv::PanelColumnLayout l = kv::ComputePanelColumnLayout(11600, 5670);
    EXPECT_NEAR(l.expandWidth, 1294, 1);
    EXPECT_NEAR(l.assemblyWidth, 971, 1);
}

TEST_F(KorvexTest, PanelClosingRewritesTheTaskFileFromItsBoxesAndFreesItsSlot) {
    kv::MDIMerid& m = main();
    const QString path = dataDir() + "/roh.kvx";
    kvtest::WriteBytes(path, kTaskFileMarker);
    ASSERT_NE(kv::OpenExistingTaskFile(path, kv::ExistingTaskOpening::Recent), nullptr);
    kv::MDIchildMerid* p = panelOfSlot(1);
    ASSERT_NE(p, nullptr);
    p->setKomentar("Roh stěny");
    p->txtGPN->setText("20000");
    p->txtGL[1]->setText("0,25");
    p->mnuSouborItem[3]->trigger();

    EXPECT_EQ(kvtest::ReadBytes(path),
              "@#$%^&*\r\nRoh st\xec" "ny\r\n@@SettingsForNet@@\r\n20000\r\n\r\n\r\n\r\n\r\n0,25\r\n\r\n");
    EXPECT_EQ(kv::TaskSlots[1].Free, -1);
    EXPECT_FALSE(m.Button("COMP")->isEnabled());
    EXPECT_EQ(m.Status->Panels("PNLDATA")->text(), "");
    EXPECT_EQ(m.Status->Panels("PNLDATA")->toolTip(), "");
    EXPECT_EQ(m.ActiveForm(), nullptr);
    EXPECT_EQ(m.ShownMenuBar(), m.mainMenuBar);
}

TEST_F(KorvexTest, PastedCommentLinesAreWrittenAsOneLine) {
    main();
    const QString path = dataDir() + "/roh.kvx";
    kvtest::WriteBytes(path, kTaskFileMarker);
    ASSERT_NE(kv::OpenExistingTaskFile(path, kv::ExistingTaskOpening::Recent), nullptr);
    kv::MDIchildMerid* p = panelOfSlot(1);
    p->txtGPN->setText("5000");
    p->setKomentar("první řádek\nnávod\r\n@@SettingsForNet@@\n1");
    LoseFocus(p->txtKomentar);

    kv::TaskFileContent read;
    ASSERT_EQ(kv::ReadTaskFile(path.toStdString(), read), kv::TaskFileRead::Ok);
    EXPECT_EQ(read.comment, "první řádek návod @@SettingsForNet@@ 1");
    EXPECT_EQ(read.limit, "5000");
}

TEST_F(KorvexTest, CommentBoxRefusesEnterAndWritesWhenLeft) {
    main();
    const QString path = dataDir() + "/roh.kvx";
    kvtest::WriteBytes(path, kTaskFileMarker);
    ASSERT_NE(kv::OpenExistingTaskFile(path, kv::ExistingTaskOpening::Recent), nullptr);
    kv::MDIchildMerid* p = panelOfSlot(1);
    QTest::keyClicks(p->txtKomentar, "ab");
    QTest::keyClick(p->txtKomentar, Qt::Key_Return);
    QTest::keyClicks(p->txtKomentar, "c");
    EXPECT_EQ(p->komentar(), "abc");
    EXPECT_EQ(plat::test::BeepCount(), 1);
    LoseFocus(p->txtKomentar);
    kv::TaskFileContent read;
    ASSERT_EQ(kv::ReadTaskFile(path.toStdString(), read), kv::TaskFileRead::Ok);
    EXPECT_EQ(read.comment, "abc");
}

// The comment left while the disk is full: the box says why (the full
// disk) and that the comment was not saved; the old task file stays.
TEST_F(KorvexTest, ACommentLeftOnAFullDiskSaysWhyItWasNotSaved) {
    main();
    const QString path = dataDir() + "/roh.kvx";
    kvtest::WriteBytes(path, kTaskFileMarker);
    ASSERT_NE(kv::OpenExistingTaskFile(path, kv::ExistingTaskOpening::Recent), nullptr);
    kv::MDIchildMerid* p = panelOfSlot(1);
    ASSERT_NE(p, nullptr);
    const std::string opened = kvtest::ReadBytes(path);
    QTest::keyClicks(p->txtKomentar, "poznamka");
    plat::test::ScriptMsgBox(plat::vbOK);
    {
        const kvtest::FullDiskScope full(16);
        LoseFocus(p->txtKomentar);
    }
    EXPECT_EQ(plat::test::ShownMessages().back().text,
              "Chyba při zpracování úlohy!\r\n\r\n" + kv::FileErrorText(plat::FileErrorKind::DiskFull) +
                  "\r\n\r\nZměněná poznámka k úloze nebyla uložena.\r\n");
    EXPECT_EQ(kvtest::ReadBytes(path), opened);
    // Once there is room again, leaving it writes it.
    LoseFocus(p->txtKomentar);
    kv::TaskFileContent read;
    ASSERT_EQ(kv::ReadTaskFile(path.toStdString(), read), kv::TaskFileRead::Ok);
    EXPECT_EQ(read.comment, "poznamka");
}

// A write of the task file that failed and was told fails again for
// another cause: that is told too, with the new cause, though the texts are
// the same. The same cause again is told no more.
TEST_F(KorvexTest, AFailedWriteOfTheTaskFileIsToldAgainWhenItsCauseChanges) {
    main();
    const QString folder = dataDir() + "/Střecha";
    const QString path = folder + "/roh.kvx";
    const QString header = "Chyba při zpracování úlohy!\r\n\r\n";
    const QString unsaved = "\r\n\r\nZměněná poznámka k úloze nebyla uložena.\r\n";
    const QString readOnly = plat::LoadResString(24975).arg(path);
    kv::MDIchildMerid* p = nullptr;
    auto makeReadOnly = [&] { ASSERT_TRUE(QFile::setPermissions(path, QFile::ReadOwner | QFile::ReadGroup)); };
    auto renameAway = [&] { ASSERT_TRUE(QDir().rename(folder, dataDir() + "/Střecha stará")); };
    auto leave = [&] { LoseFocus(p->txtKomentar); };
    auto leaveOnAFullDisk = [&] {
        const kvtest::FullDiskScope full(16);
        LoseFocus(p->txtKomentar);
    };
    auto close = [&] { p->mnuSouborItem[3]->trigger(); };
    // The cause changed, then the comment left (or the window closed).
    struct Step { std::function<void()> change, leave; QString reason; };
    struct Case { const char* what; Step first, then; };
    const Case cases[] = {
        {"a read-only task file, then the folder renamed away",
         {makeReadOnly, leave, readOnly},
         {renameAway, close, plat::LoadResString(kv::kTaskFolderGoneText).arg(folder)}},
        {"a full disk, then a read-only task file",
         {[] {}, leaveOnAFullDisk, kv::FileErrorText(plat::FileErrorKind::DiskFull)},
         {makeReadOnly, leave, readOnly}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QDir(folder).removeRecursively();
        QDir(dataDir() + "/Střecha stará").removeRecursively();
        kvtest::WriteBytes(path, kTaskFileMarker);
        ASSERT_NE(kv::OpenExistingTaskFile(path, kv::ExistingTaskOpening::Recent), nullptr);
        p = panelOfSlot(1);
        ASSERT_NE(p, nullptr);
        QTest::keyClicks(p->txtKomentar, "poznamka");
        for (const Step* step : {&c.first, &c.then}) {
            step->change();
            plat::test::ScriptMsgBox(plat::vbOK);
            const size_t shown = plat::test::ShownMessages().size();
            step->leave();
            ASSERT_EQ(plat::test::ShownMessages().size(), shown + 1);
            EXPECT_EQ(plat::test::ShownMessages().back().text, header + step->reason + unsaved);
            if (kv::TaskSlots[1].Free == -1) break;  // closed
            // Left again for the same cause: told no more.
            step->leave();
            EXPECT_EQ(plat::test::ShownMessages().size(), shown + 1);
        }
        if (kv::TaskSlots[1].Free != -1) close();
        EXPECT_EQ(kv::TaskSlots[1].Free, -1);
    }
}

// The comment typed, the task's folder renamed away, and the window closed
// with its close box while the comment has the focus: the press leaves the
// comment, yet the box that says the comment was not saved comes once, as
// the window closes, and the click still closes it.
TEST_F(KorvexTest, TheCloseBoxClosesAWindowWhoseFolderWentWithOneBox) {
    kv::MDIMerid& m = main();
    m.resize(1200, 900);
    m.show();
    QApplication::setActiveWindow(&m);
    const QString folder = dataDir() + "/Střecha";
    kvtest::WriteBytes(folder + "/roh.kvx", kTaskFileMarker);
    ASSERT_NE(kv::OpenExistingTaskFile(folder + "/roh.kvx", kv::ExistingTaskOpening::Recent), nullptr);
    kv::MDIchildMerid* p = panelOfSlot(1);
    ASSERT_NE(p, nullptr);
    auto* sub = qobject_cast<QMdiSubWindow*>(p->parentWidget());
    ASSERT_NE(sub, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&m, kvtest::kHangGuardMs));
    p->txtKomentar->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([p] { return p->txtKomentar->hasFocus(); }, kvtest::kHangGuardMs));
    QTest::keyClicks(p->txtKomentar, "poznamka");
    ASSERT_TRUE(QDir().rename(folder, dataDir() + "/Střecha stará"));

    QStyleOptionTitleBar bar;
    bar.initFrom(sub);
    bar.subControls = QStyle::SC_All;
    bar.titleBarFlags = sub->windowFlags();
    bar.titleBarState = int(sub->windowState()) | int(QStyle::State_Active);
    bar.state |= QStyle::State_Active;
    bar.rect = QRect(0, 0, sub->width(), sub->style()->pixelMetric(QStyle::PM_TitleBarHeight, &bar, sub));
    const QRect closeBox = sub->style()->subControlRect(QStyle::CC_TitleBar, &bar, QStyle::SC_TitleBarCloseButton, sub);
    ASSERT_TRUE(closeBox.isValid());
    const QPoint at = sub->mapTo(&m, closeBox.center());
    const size_t shown = plat::test::ShownMessages().size();
    QTest::mousePress(m.windowHandle(), Qt::LeftButton, {}, at);
    EXPECT_EQ(plat::test::ShownMessages().size(), shown);  // nothing takes the click
    plat::test::ScriptMsgBox(plat::vbOK);
    QTest::mouseRelease(m.windowHandle(), Qt::LeftButton, {}, at);
    QCoreApplication::processEvents();
    ASSERT_EQ(plat::test::ShownMessages().size(), shown + 1);
    EXPECT_EQ(plat::test::ShownMessages().back().text,
              "Chyba při zpracování úlohy!\r\n\r\n" +
                  plat::LoadResString(kv::kTaskFolderGoneText).arg(folder) +
                  "\r\n\r\nZměněná poznámka k úloze nebyla uložena.\r\n");
    EXPECT_EQ(kv::TaskSlots[1].Free, -1);
    EXPECT_FALSE(QFileInfo::exists(folder));
}

// The panel closes whether or not it could write its task file, and says
// why where it knows: a task's folder removed, renamed or on a disk unmounted
// while the panel is open is named, and nothing is made in its place.
TEST_F(KorvexTest, PanelThatCannotWriteItsTaskFileSaysSoAndStillCloses) {
    kv::MDIMerid& m = main();
    const QString disk = dataDir() + "/disk";
    const QString folder = disk + "/Střecha 2";
    const QString moved = dataDir() + "/Střecha 2 stará";
    const QString path = folder + "/roh.kvx";
    // The comment typed since the opening is lost with the window: said so.
    const QString unsaved = "\r\nZměněná poznámka k úloze nebyla uložena.\r\n";
    const QString folderGone =
        "Chyba při zpracování úlohy!\r\n\r\nPříčina: složka úlohy již neexistuje (byla odstraněna nebo "
        "přejmenována, nebo byl odpojen její disk):\r\n" + folder + "\r\n" + unsaved;
    struct Case { const char* what; std::function<void()> change; QString message; };
    const Case cases[] = {
        // A folder where the task file was: nobody can write it.
        {"a folder under the task file's name", [&] {
             QFile::remove(path);
             QDir().mkpath(path);
         }, "Chyba při zpracování úlohy!\r\n\r\n" +
                plat::LoadResString(kv::kNotARegularTaskFileText).arg(path) + "\r\n" + unsaved},
        {"the folder removed", [&] { QDir(folder).removeRecursively(); }, folderGone},
        {"the folder renamed", [&] { QDir().rename(folder, moved); }, folderGone},
        {"its disk unmounted", [&] { QDir(disk).removeRecursively(); }, folderGone},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QDir(disk).removeRecursively();
        QDir(moved).removeRecursively();
        QDir().mkpath(folder);
        kvtest::WriteBytes(path, kTaskFileMarker);
        ASSERT_NE(kv::OpenExistingTaskFile(path, kv::ExistingTaskOpening::Recent), nullptr);
        kv::MDIchildMerid* p = panelOfSlot(1);
        ASSERT_NE(p, nullptr);
        p->setKomentar("Roh stěny");
        const std::string opened = kvtest::ReadBytes(path);  // rewritten by the opening
        c.change();
        const size_t shown = plat::test::ShownMessages().size();
        const int beeps = plat::test::BeepCount();
        plat::test::ScriptMsgBox(plat::vbOK);
        p->mnuSouborItem[3]->trigger();
        ASSERT_EQ(plat::test::ShownMessages().size(), shown + 1);
        EXPECT_EQ(plat::test::ShownMessages().back().text, c.message);
        EXPECT_EQ(plat::test::ShownMessages().back().title, "Pozor");
        EXPECT_EQ(plat::test::BeepCount(), beeps + 1);
        EXPECT_EQ(kv::TaskSlots[1].Free, -1);
        EXPECT_EQ(m.ActiveForm(), nullptr);
        EXPECT_EQ(m.ShownMenuBar(), m.mainMenuBar);
        // Nothing is made where the folder was; the folder moved away keeps its file.
        if (c.message == folderGone) { EXPECT_FALSE(QFileInfo::exists(folder)); }
        if (QFileInfo::exists(moved)) { EXPECT_EQ(kvtest::ReadBytes(moved + "/roh.kvx"), opened); }
    }
}

TEST_F(KorvexTest, StatusPanelsShowTheFilesOfTheActiveTask) {
    kv::MDIMerid& m = main();
    const QString a = dataDir() + "/a.kvx", b = dataDir() + "/b.kvx";
    kvtest::WriteBytes(a, kTaskFileMarker);
    kvtest::WriteBytes(b, kTaskFileMarker);
    kvtest::WriteBytes(dataDir() + "/a.DT1", "x");
    kvtest::WriteBytes(dataDir() + "/a.OUT", "");  // empty counts as missing
    ASSERT_NE(kv::OpenExistingTaskFile(a, kv::ExistingTaskOpening::Recent), nullptr);
    EXPECT_TRUE(m.Status->Panels("PNLDATA")->text().startsWith("Vstup.data: "));
    EXPECT_EQ(m.Status->Panels("PNLVYPOCET")->text(), "Protokol neexistuje.");
    EXPECT_EQ(m.Status->Panels("PNLGRAF")->text(), "Graf.data neexistují.");
    EXPECT_EQ(m.Status->Panels("PNLDATA")->toolTip(), "Poslední změna vstupních dat");

    ASSERT_NE(kv::OpenExistingTaskFile(b, kv::ExistingTaskOpening::Recent), nullptr);
    EXPECT_EQ(m.Status->Panels("PNLDATA")->text(), "Vstup.data neexistují.");
    kv::MDIchildMerid* pa = panelOfSlot(1);
    kv::MDIchildMerid* pb = panelOfSlot(2);
    EXPECT_FALSE(pa->imgData->isEnabled());
    EXPECT_TRUE(pb->imgData->isEnabled());
    EXPECT_EQ(m.ShownMenuBar(), pb->menuBar);

    // The user switches back to the first task.
    m.mdiArea->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(pa->parentWidget()));
    EXPECT_EQ(m.ActiveForm(), pa);
    EXPECT_TRUE(m.Status->Panels("PNLDATA")->text().startsWith("Vstup.data: "));
    EXPECT_EQ(m.ShownMenuBar(), pa->menuBar);
    EXPECT_TRUE(pa->crossShown());

    // A panel made smaller springs back to its smallest size.
    auto* sub = qobject_cast<QMdiSubWindow*>(pa->parentWidget());
    sub->resize(200, 100);
    EXPECT_EQ(sub->width(), plat::TwipsToPixelsX(kv::kPanelMinWidth));
    EXPECT_EQ(sub->height(), plat::TwipsToPixelsY(kv::kPanelMinHeight));
}

// The three file panels of the status bar show their dates in one short
// format, whole, whatever the system's locale spells: a machine without a
// locale (the C locale spells the month and adds seconds) as well.
TEST_F(KorvexTest, StatusPanelsShowTheirDatesInOneFormat) {
    kv::MDIMerid& m = main();
    const QString task = dataDir() + "/a.kvx";
    kvtest::WriteBytes(task, kTaskFileMarker);
    const QDateTime changed(QDate(2026, 12, 14), QTime(10, 58, 43));
    for (const char* ext : {"DT1", "OUT", "TEP"}) {
        QFile f(dataDir() + "/a." + ext);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("x");
        f.flush();
        ASSERT_TRUE(f.setFileTime(changed, QFileDevice::FileModificationTime));
    }
    struct Case { const char* what; QLocale locale; };
    const Case cases[] = {
        {"no locale", QLocale::c()},
        {"English", QLocale(QLocale::English, QLocale::UnitedStates)},
        {"Czech", QLocale(QLocale::Czech, QLocale::Czechia)},
    };
    const QString keys[3] = {"PNLDATA", "PNLVYPOCET", "PNLGRAF"};
    const QString prefixes[3] = {"Vstup.data: ", "Protokol: ", "Graf.data: "};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        kvtest::LocaleScope locale(c.locale);
        ASSERT_NE(kv::OpenExistingTaskFile(task, kv::ExistingTaskOpening::Recent), nullptr);
        QStringList dates;
        for (int i = 0; i < 3; ++i) {
            const kv::StatusPanel* panel = m.Status->Panels(keys[i]);
            const QString text = panel->text();
            ASSERT_TRUE(text.startsWith(prefixes[i])) << text.toStdString();
            EXPECT_TRUE(panel->fits(text)) << text.toStdString();
            dates << text.mid(prefixes[i].size());
        }
        EXPECT_EQ(dates[1], dates[0]) << dates.join(" | ").toStdString();
        EXPECT_EQ(dates[2], dates[0]) << dates.join(" | ").toStdString();
        const QString digits = "14.12.2026, 10:58";
        const QString system = c.locale.toString(changed.date(), QLocale::ShortFormat) + ", " +
                               c.locale.toString(changed.time(), QLocale::ShortFormat);
        EXPECT_TRUE(dates[0] == digits || dates[0] == system) << dates[0].toStdString();
        panelOfSlot(1)->mnuSouborItem[3]->trigger();  // closes the task
    }
}

TEST_F(KorvexTest, AModalBoxTakingTheFocusIsNoSwitchOfPanels) {
    kv::MDIMerid& m = main();
    const QString a = dataDir() + "/a.kvx";
    kvtest::WriteBytes(a, kTaskFileMarker);
    kvtest::WriteBytes(dataDir() + "/a.DT1", "x");
    ASSERT_NE(kv::OpenExistingTaskFile(a, kv::ExistingTaskOpening::Recent), nullptr);
    const QString before = m.Status->Panels("PNLDATA")->text();
    // What the frame reports while a message box has the focus.
    emit m.mdiArea->subWindowActivated(nullptr);
    EXPECT_EQ(m.ActiveForm(), panelOfSlot(1));
    EXPECT_EQ(m.Status->Panels("PNLDATA")->text(), before);
    EXPECT_TRUE(m.Button("COMP")->isEnabled());
}

TEST_F(KorvexTest, OlderTaskLayoutOffersTheConversion) {
    main();
    struct Case { const char* what; bool withDt2; int dt3; int dt4; bool offered; };
    const Case cases[] = {
        {"current layout", true, 7640, 1080, false},
        {"short regions file", true, 7000, 1080, true},
        {"short conditions file", true, 15280, 1000, true},
        {"no stem.DT2", false, 7000, 1000, false},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString stem = dataDir() + QStringLiteral("/t%1.").arg(++n);
        kvtest::WriteBytes(stem + "kvx", kTaskFileMarker);
        kvtest::WriteBytes(stem + "DT1", std::string(226, '\0'));
        if (c.withDt2) kvtest::WriteBytes(stem + "DT2", std::string(240, '\0'));
        kvtest::WriteBytes(stem + "DT3", std::string(size_t(c.dt3), '\0'));
        kvtest::WriteBytes(stem + "DT4", std::string(size_t(c.dt4), '\0'));
        ASSERT_NE(kv::OpenExistingTaskFile(stem + "kvx", kv::ExistingTaskOpening::Recent), nullptr);
        kv::MDIchildMerid* p = panelOfSlot(n);
        EXPECT_EQ(!p->cmdTransform->isHidden(), c.offered);
        EXPECT_EQ(p->TreeView1->isEnabled(), !c.offered);
    }
}

TEST_F(KorvexTest, PanelMenusActLikeTheMainWindowsOwn) {
    kv::MDIMerid& m = main();
    const QString a = dataDir() + "/a b.kvx";
    kvtest::WriteBytes(a, kTaskFileMarker);
    ASSERT_NE(kv::OpenExistingTaskFile(a, kv::ExistingTaskOpening::Recent), nullptr);
    kv::MDIchildMerid* p = panelOfSlot(1);

    QFile f(programDir() + "/Nordesk");
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    emit p->mnuHelp->aboutToShow();
    EXPECT_FALSE(p->mnuPozCSN->isEnabled());
    EXPECT_TRUE(p->mnuPozSTN->isEnabled());

    plat::test::ScriptMsgBox(plat::vbOK);
    p->mnuKatalItem[1]->trigger();
    ASSERT_EQ(plat::test::ShownMessages().size(), 1u);
    EXPECT_EQ(plat::test::ShownMessages()[0].text,
              "Katalog materiálů KATAL32.MDB není ve zvoleném adresáři!\r\nKatalog nelze zobrazit.");

    // The evaluation of the active task needs its results per environment.
    std::vector<plat::LaunchRequest> starts;
    plat::SetLauncher([&](const plat::LaunchRequest& r) {
        starts.push_back(r);
        return 1;
    });
    plat::test::ScriptMsgBox(plat::vbOK);
    m.ButtonMenu("CSN")->trigger();
    EXPECT_TRUE(starts.empty());
    EXPECT_EQ(plat::test::ShownMessages().back().text,
              "Nejsou k dispozici potřebné údaje!\r\nProveďte znovu výpočet této úlohy.");
    kvtest::WriteBytes(dataDir() + "/a b.csn", "results");
    kvtest::WriteBytes(programDir() + "/Evalisk", "");
    m.ButtonMenu("STN")->trigger();
    ASSERT_EQ(starts.size(), 1u);
    EXPECT_EQ(starts[0].name, "evalisk.exe");
    EXPECT_EQ(starts[0].args, QStringList{dataDir() + "/a b."});

    // Opening another task refreshes the recent items of this panel too.
    const QString b = dataDir() + "/b.kvx";
    kvtest::WriteBytes(b, kTaskFileMarker);
    plat::test::ScriptOpenDialog(b);
    p->mnuSouborItem[1]->trigger();
    EXPECT_EQ(kv::RecentItemPath(p->mnuRecentFile[1]), b);
    EXPECT_TRUE(p->mnuRecentFile[0]->isVisible());

    // The panel's exit closes every panel and the main window.
    panelOfSlot(2)->mnuSouborItem[8]->trigger();
    EXPECT_EQ(kv::TaskSlots[1].Free, -1);
    EXPECT_EQ(kv::TaskSlots[2].Free, -1);
    EXPECT_TRUE(m.isHidden());
}

TEST_F(KorvexTest, PanelBackgroundAndNameAlignmentFollowTheSettings) {
    main();
    struct Case { const char* background; const char* centre; bool picture; Qt::Alignment align; };
    const Case cases[] = {
        {"0", "1", true, Qt::AlignHCenter},
        {"2", "0", false, Qt::AlignRight},
        {"1", "1", false, Qt::AlignHCenter},  // BackgroundName names no file
        {"x", "x", false, Qt::AlignHCenter},  // no numbers: the defaults
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.background);
        Set("Settings", "Background", c.background);
        Set("Settings", "CenterName", c.centre);
        Set("Settings", "BackgroundName", dataDir() + "/missing.bmp");
        kv::MDIchildMerid p;
        EXPECT_EQ(!p.Image1->pixmap().isNull(), c.picture);
        EXPECT_TRUE(p.Label4->alignment() & c.align);
    }
}

// The background picture is read only where a regular file stands under the
// setting's name, a link to one followed (the setting is the user's own),
// and nothing is ever waited on: a named pipe there, or a link to one, shows
// no picture, as a missing file does. A name that names its picture in
// another case shows that picture, and a pipe under a name that a reader by
// name would try beside it (the name and a picture's suffix) is never
// opened.
TEST_F(KorvexTest, PanelBackgroundIsNeverWaitedOnWhereNoPictureStandsUnderItsName) {
    main();
    Set("Settings", "Background", "1");
    QString piped;  // the row's pipe
    auto pipe = [&piped](const QString& path) {
        ASSERT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0666), 0);
        piped = path;
    };
    auto picture = [](const QString& path) {
        QImage image(40, 8, QImage::Format_RGB32);
        image.fill(Qt::red);
        ASSERT_TRUE(image.save(path, "BMP"));
    };
    struct Case {
        const char* what;
        std::function<void(const QString& dir)> put;  // under dir + "/obraz"
        bool picture;
    };
    const Case cases[] = {
        {"a named pipe", [&](const QString& dir) { pipe(dir + "/obraz"); }, false},
        {"a link to a named pipe",
         [&](const QString& dir) {
             pipe(dir + "/roura");
             QFile::link(dir + "/roura", dir + "/obraz");
         },
         false},
        {"a link to a picture",
         [&](const QString& dir) {
             picture(dir + "/cervena.bmp");
             QFile::link(dir + "/cervena.bmp", dir + "/obraz");
         },
         true},
        {"a picture of the name in another case, a pipe under the name and a suffix",
         [&](const QString& dir) {
             picture(dir + "/OBRAZ");
             pipe(dir + "/obraz.bmp");
         },
         true},
    };
    int row = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString dir = dataDir() + "/row" + QString::number(++row);
        ASSERT_TRUE(QDir().mkpath(dir));
        piped.clear();
        c.put(dir);
        Set("Settings", "BackgroundName", dir + "/obraz");
        std::optional<kv::MDIchildMerid> panel;
        {
            // A read of the pipe is seen at once, and ends at once.
            std::optional<kvtest::PipeWatch> watch;
            if (!piped.isEmpty()) watch.emplace(QFile::encodeName(piped).toStdString());
            const kvtest::HangGuard guard(kvtest::kHangGuard, "the panel waited on its background picture's name");
            panel.emplace();
            EXPECT_FALSE(watch && watch->Used()) << "read the pipe";
        }
        EXPECT_EQ(!panel->Image1->pixmap().isNull(), c.picture);
    }
}
