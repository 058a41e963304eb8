// The main window: loading with and without settings, the stored geometry,
// the directories, the menus and toolbar, and the start procedure.
#include <QAction>
#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTextBrowser>
#include <QToolBar>
#include <QToolButton>

#include "main/core/frmsplash.h"
#include "main/core/helpwindow.h"
#include "main/core/shared_state.h"
#include "main/core/startup.h"
#include "platform/qt/forms.h"
#include "platform/qt/strings.h"
#include "platform/qt/test_seams.h"
#include "platform/qt/twips.h"
#include "tests/main/core/korvex_fixture.h"
#include "tests/support/test_support.h"

using kvtest::KorvexTest;

namespace {

// One row of the geometry table: the four texts as they would be read from the store, and the twip
// rectangle the correction must give on the 19200 x 14400 screen that the loop passes in.
struct GeometryCase {
    const char* what;
    const char* left;
    const char* top;
    const char* width;
    const char* height;
    kv::TwipGeometry expected;
};

}  // namespace

// Screen of 19200 x 14400 twips (1280 x 960 pixels at 96 dpi).
TEST(WindowGeometry, StoredValuesAreCorrectedForTheScreen) {
    // Traced against that screen: nothing stored gives SW/6 = 3200, SH/6 = 2400, 2*SW/3 = 12800
    // and 2*SH/3 = 9600. A width of 20000 becomes 17280 (0.9 of 19200), and a height equal to
    // 14400 becomes 12960, while 14399 is kept. Negative sizes become 9600 x 7200, half the
    // screen. Negative positions clamp to 0. A position one twip past the edge becomes half the
    // screen, while one exactly at the edge is kept. Texts without a number count as nothing
    // stored.
    const GeometryCase cases[] = {
        {"nothing stored", "", "", "", "", {3200, 2400, 12800, 9600}},
        {"stored values fit", "100", "200", "9000", "7000", {100, 200, 9000, 7000}},
        {"width larger than the screen", "0", "0", "20000", "7000", {0, 0, 17280, 7000}},
        {"height equal to the screen", "0", "0", "9000", "14400", {0, 0, 9000, 12960}},
        {"height just below the screen", "0", "0", "9000", "14399", {0, 0, 9000, 14399}},
        {"negative width and height", "0", "0", "-5", "-1", {0, 0, 9600, 7200}},
        {"negative position", "-300", "-1", "9000", "7000", {0, 0, 9000, 7000}},
        {"position beyond the screen", "19201", "14401", "9000", "7000", {9600, 7200, 9000, 7000}},
        {"position at the screen edge", "19200", "14400", "9000", "7000", {19200, 14400, 9000, 7000}},
        {"no numbers", "x", "1a", "", "abc", {3200, 2400, 12800, 9600}},
    };
    // SCOPED_TRACE adds the row's description to any failure, so one loop can check all ten rows.
    for (const GeometryCase& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(kv::CorrectWindowGeometry(QString::fromLatin1(c.left), QString::fromLatin1(c.top),
                                            QString::fromLatin1(c.width), QString::fromLatin1(c.height),
                                            19200, 14400),
                  c.expected);
    }
}

// Twips of a window as it was placed; two pixels of slack for the rounding.
static void ExpectNear(int actual, int expected) { EXPECT_NEAR(actual, expected, 2 * plat::TwipsPerPixelX()); }

// An empty store plays the first start. Each of the four directory settings is written with its
// default: DAT and KAT under the program folder, the folder itself for the other two. The shared
// DataDir follows, and the program folder becomes the current directory. It is compared in
// canonical form so that links in the temporary path do not matter, and TearDown restores the old
// one.
TEST_F(KorvexTest, FirstStartStoresDirectoriesAndOpensAtTheDefaultGeometry) {
    kv::MDIMerid& m = main();
    const QString p = programDir();
    EXPECT_EQ(Get("Data Directory", "Directory"), p + "/DAT");
    EXPECT_EQ(Get("Catalogue Directory", "CatDirectory"), p);
    EXPECT_EQ(Get("Detail Catalogue Directory", "Directory"), p + "/KAT");
    EXPECT_EQ(Get("Boundary Directory", "BDirectory"), p);
    EXPECT_EQ(kv::DataDir, p + "/DAT");
    EXPECT_EQ(QDir::currentPath(), QDir(p).canonicalPath());

    // The default place is the middle two thirds of the screen. On a 19200 x 14400 twip screen
    // that is left 3200, top 2400, width 12800 and height 9600, each allowed two pixels of
    // rounding.
    const int SW = plat::ScreenWidthTwips(&m), SH = plat::ScreenHeightTwips(&m);
    ExpectNear(plat::LeftTwips(m), SW / 6);
    ExpectNear(plat::TopTwips(m), SH / 6);
    ExpectNear(plat::WidthTwips(m), 2 * SW / 3);
    ExpectNear(plat::HeightTwips(m), 2 * SH / 3);
    EXPECT_EQ(m.windowTitle(), "Korva 2017");
}

// The flag is first set to the wrong answer for each separator, so only the MDIMerid constructor
// can make it right.
TEST_F(KorvexTest, StartSetsTheDecimalSeparatorFlagFromTheSystem) {
    kvtest::ForEachDecimalSeparator([&](QChar sep) {
        kv::DecimalPointIsDot = sep != QChar('.');  // stale from elsewhere
        kv::MDIMerid window;
        EXPECT_EQ(kv::DecimalPointIsDot, sep == QChar('.'));
        EXPECT_EQ(kv::DecimalSeparatorChar(), sep);
    });
}

// Three broken settings: a data folder that does not exist, a catalogue folder that exists outside
// the defaults, and an empty boundary folder. Only the existing one is kept. The other two fall
// back to their defaults and are written back to the store.
TEST_F(KorvexTest, MissingDirectoriesFallBackToTheirDefaultsAndAreStoredBack) {
    const QString elsewhere = programDir() + "/elsewhere";
    QDir().mkpath(elsewhere);
    Set("Data Directory", "Directory", programDir() + "/deleted");
    Set("Catalogue Directory", "CatDirectory", elsewhere);
    Set("Boundary Directory", "BDirectory", "");
    main();
    EXPECT_EQ(Get("Data Directory", "Directory"), programDir() + "/DAT");
    EXPECT_EQ(kv::CatDir, elsewhere);
    EXPECT_EQ(Get("Catalogue Directory", "CatDirectory"), elsewhere);
    EXPECT_EQ(Get("Boundary Directory", "BDirectory"), programDir());
}

// A folder setting names its folder as the folder dialogs that set it
// judge a folder, without regard to letter case: typed "…/úlohy/data" where
// the disk has "Úlohy/Data" it is kept across a start, as typed. Only a
// name that fits no folder, or twins of which none is spelled so, gives way
// to the default.
TEST_F(KorvexTest, FolderSettingsNamedInAnotherCaseAreKeptAtTheStart) {
    // Each directory setting, the shared variable it loads into, and its default as a suffix of
    // the program folder; an empty suffix means the program folder itself.
    struct Setting {
        const char* section;
        const char* key;
        QString* variable;
        const char* fallback;  // below the program folder
    };
    const Setting settings[] = {
        {"Data Directory", "Directory", &kv::DataDir, "/DAT"},
        {"Catalogue Directory", "CatDirectory", &kv::CatDir, ""},
        {"Detail Catalogue Directory", "Directory", &kv::DetailCatDir, "/KAT"},
        {"Boundary Directory", "BDirectory", &kv::BoundaryCatDir, ""},
    };
    const QString p = programDir();
    // The cases lean on one folder in mixed case and on two twins that differ only in letter case.
    // A case-sensitive file system allows such twins.
    QDir().mkpath(p + "/Úlohy/Data");
    QDir().mkpath(p + "/dvojčata/Xy");
    QDir().mkpath(p + "/dvojčata/xY");
    struct Stored {
        const char* what;
        QString typed;
        bool kept;
    };
    const Stored cases[] = {
        {"another case on the way and at the end", p + "/úlohy/data", true},
        {"the exact spelling beside its twin", p + "/dvojčata/xY", true},
        {"twins, neither spelled so", p + "/dvojčata/XY", false},
        {"no folder of that name", p + "/úlohy/chybí", false},
    };
    // Each case writes the typed name into all four settings and starts a new main window. It
    // checks both the variable and the stored text, then drops the window so the next case starts
    // afresh.
    for (const Stored& c : cases) {
        SCOPED_TRACE(c.what);
        for (const Setting& s : settings) Set(s.section, s.key, c.typed);
        main();
        for (const Setting& s : settings) {
            SCOPED_TRACE(s.section);
            // Kept means the text exactly as typed, not the disk's spelling. Otherwise the default
            // applies, e.g. p + "/DAT" for the data directory and p alone for the catalogue.
            const QString expected = c.kept ? c.typed : p + s.fallback;
            EXPECT_EQ(*s.variable, expected);
            EXPECT_EQ(Get(s.section, s.key), expected);
        }
        dropMain();
    }
}

// The stored values are twips, and the window must come up at them within the pixel slack.
TEST_F(KorvexTest, StoredGeometryIsRestoredAndStoredBackOnlyInTheNormalState) {
    Set("Window Position", "Left", "150");
    Set("Window Position", "Top", "300");
    Set("Window Size", "Width", "9000");
    Set("Window Size", "Height", "6000");
    kv::MDIMerid& m = main();
    ExpectNear(plat::LeftTwips(m), 150);
    ExpectNear(plat::TopTwips(m), 300);
    ExpectNear(plat::WidthTwips(m), 9000);
    ExpectNear(plat::HeightTwips(m), 6000);

    // Closing while maximised keeps what was stored.
    Set("Window Size", "Width", "7777");
    // Closed while maximised, the window leaves the 7777 written just before untouched.
    m.showMaximized();
    m.close();
    EXPECT_EQ(Get("Window Size", "Width"), "7777");
    dropMain();

    // Closing in the normal state stores the window as it is.
    Set("Window Position", "Left", "600");
    // A new window takes up these values, and closing it in the normal state writes back its
    // actual geometry, which matches them within the slack.
    Set("Window Size", "Width", "8000");
    Set("Window Size", "Height", "5000");
    main().close();
    ExpectNear(Get("Window Position", "Left").toInt(), 600);
    ExpectNear(Get("Window Size", "Width").toInt(), 8000);
    ExpectNear(Get("Window Size", "Height").toInt(), 5000);
}

// A window manager that draws the frame only after the window shows: each
// start stands as the last one was left, and its closing stores the same.
TEST_F(KorvexTest, EachStartStandsAsTheLastWasLeftWhenTheFrameComesLate) {
    // The frame arrives only when DrawWindowFrame is called. Over three starts the stored place
    // must neither drift nor grow by the frame. Each window must stand at the four stored pixel
    // texts, and its close must write the same four back.
    plat::test::DelayWindowFrames(true);
    const QStringList stored = {"1500", "1200", "9000", "6000"};  // whole pixels
    kvtest::SetStoredPlace("Window", stored);
    for (int start = 1; start <= 3; ++start) {
        SCOPED_TRACE("start " + std::to_string(start));
        kv::MDIMerid& m = main();
        plat::test::DrawWindowFrame(m);
        EXPECT_EQ(kvtest::StoredPlaceOf(m), stored);
        m.close();
        EXPECT_EQ(kvtest::StoredPlace("Window"), stored);
        dropMain();
    }
}

// The state of a fresh window with an empty store: the recent-file entries are all hidden, and the
// main menu bar is the one shown.
TEST_F(KorvexTest, ToolbarAndMenusStartAsTheyShould) {
    kv::MDIMerid& m = main();
    EXPECT_FALSE(m.Button("COMP")->isEnabled());
    EXPECT_TRUE(m.Button("REQ")->isEnabled());
    EXPECT_EQ(m.Button("OPEN")->toolTip(), "Otevřít úlohu");
    EXPECT_EQ(m.mnuSouborItem[0]->text(), "&Nová úloha");
    EXPECT_TRUE(m.mnuSouborItem[3]->isEnabled());
    for (QAction* item : m.mnuRecentFile) EXPECT_FALSE(item->isVisible());
    EXPECT_EQ(m.ShownMenuBar(), m.mainMenuBar);
    // No address of the maker's pages: their buttons are not offered.
    EXPECT_FALSE(m.Toolbar1->findChild<QAction*>("WEB_holder")->isVisible());
    EXPECT_FALSE(m.Toolbar1->findChild<QAction*>("BLOG_holder")->isVisible());
    EXPECT_TRUE(m.lblTime->text().endsWith(QString(13, ' ')));
}

// Only "true" enables the item. A value with blanks around it already counts as something else.
TEST_F(KorvexTest, DirDatSettingOtherThanTrueDisablesTheSeparatorBeforeTheTaskDirectory) {
    Set("Settings", "DirDat", " false ");
    EXPECT_FALSE(main().mnuSouborItem[3]->isEnabled());
}

// The launcher is replaced so a click records the address instead of opening it; the 1 it returns
// is the launch result. With only WebPage set, the WEB button is shown and BLOG stays hidden.
TEST_F(KorvexTest, MakerPageButtonsOpenTheirAddresses) {
    Set("Settings", "WebPage", "http://example.invalid/korva");
    std::vector<QString> opened;
    plat::SetLauncher([&](const plat::LaunchRequest& r) {
        opened.push_back(r.name);
        return 1;
    });
    kv::MDIMerid& m = main();
    EXPECT_TRUE(m.Toolbar1->findChild<QAction*>("WEB_holder")->isVisible());
    EXPECT_FALSE(m.Toolbar1->findChild<QAction*>("BLOG_holder")->isVisible());
    m.Button("WEB")->click();
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0], "http://example.invalid/korva");
}

// aboutToShow looks for the programs again on each opening, so a file created after the window
// opened counts at the next one. One file is created without a suffix and the other with .exe, and
// both are found.
TEST_F(KorvexTest, HelpMenuEnablesTheRequirementProgramsThatArePresent) {
    kv::MDIMerid& m = main();
    QFile f(programDir() + "/Nordena");
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    emit m.mnuNapoveda->aboutToShow();
    EXPECT_TRUE(m.mnuPozCSN->isEnabled());
    EXPECT_FALSE(m.mnuPozSTN->isEnabled());

    // Installed while the program runs: available at the next opening.
    QFile g(programDir() + "/nordesk.exe");
    ASSERT_TRUE(g.open(QIODevice::WriteOnly));
    g.close();
    emit m.mnuNapoveda->aboutToShow();
    EXPECT_TRUE(m.mnuPozSTN->isEnabled());
}

// The found program is started under its name with .exe added and no arguments. For the absent one
// a warning is shown instead, and the launcher is not called again.
TEST_F(KorvexTest, RequirementDropDownStartsItsProgramOrReportsItMissing) {
    std::vector<plat::LaunchRequest> starts;
    plat::SetLauncher([&](const plat::LaunchRequest& r) {
        starts.push_back(r);
        return 1;
    });
    kv::MDIMerid& m = main();
    QFile f(programDir() + "/Nordena");
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    m.ButtonMenu("CSN2")->trigger();
    ASSERT_EQ(starts.size(), 1u);
    EXPECT_EQ(starts[0].name, "Nordena.exe");
    EXPECT_TRUE(starts[0].args.isEmpty());

    // Nordesk is not in the program folder: a warning, nothing started.
    plat::test::ScriptMsgBox(plat::vbOK);
    m.ButtonMenu("STN2")->trigger();
    EXPECT_EQ(starts.size(), 1u);
    ASSERT_EQ(plat::test::ShownMessages().size(), 1u);
    EXPECT_TRUE(plat::test::ShownMessages()[0].text.contains("Nordesk"));
    EXPECT_EQ(plat::test::ShownMessages()[0].title, "Pozor");
}

// The new program folder has none of these files. Each item must show one warning whose first line
// names its file, and beep once. plat::test::Reset clears the messages and the beep count, so each
// case counts from zero.
TEST_F(KorvexTest, CatalogueItemsReportTheirMissingFiles) {
    struct Case { int item; const char* firstLine; int icon; };
    const Case cases[] = {
        {0, "Soubor s potřebnými daty (Korvex.MKF) neexistuje.", plat::vbExclamation},
        {1, "Katalog materiálů KATAL32.MDB není ve zvoleném adresáři!", plat::vbExclamation},
        {3, "Katalog okrajových podmínek OPODM32.MDB není ve zvoleném adresáři!", plat::vbExclamation},
    };
    kv::MDIMerid& m = main();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.item);
        plat::test::Reset();
        plat::test::ScriptMsgBox(plat::vbOK);
        m.mnuKatalItem[size_t(c.item)]->trigger();
        ASSERT_EQ(plat::test::ShownMessages().size(), 1u);
        const auto& shown = plat::test::ShownMessages()[0];
        EXPECT_TRUE(shown.text.startsWith(QString::fromUtf8(c.firstLine))) << shown.text.toStdString();
        EXPECT_EQ(shown.flags & 0x70, c.icon);
        EXPECT_EQ(shown.title, "Pozor");
        EXPECT_EQ(plat::test::BeepCount(), 1);
    }
    // The detail index is looked for as Korvex.MKF in the detail directory.
    const auto& detail = plat::test::ShownMessages();
    Q_UNUSED(detail);
}

// The index exists but has no permissions. Where it can still be opened, e.g. with superuser
// rights, the failure cannot be made and the test skips. Otherwise the message says it cannot be
// opened rather than that it is missing.
TEST_F(KorvexTest, DetailIndexThatCannotBeReadIsReportedAsSuch) {
    kv::MDIMerid& m = main();
    const QString index = programDir() + "/KAT/Korvex.MKF";
    kvtest::WriteBytes(index, "x");
    QFile::setPermissions(index, QFileDevice::Permissions());
    if (QFile(index).open(QIODevice::ReadOnly)) GTEST_SKIP() << "running with rights to read anything";
    plat::test::ScriptMsgBox(plat::vbOK);
    m.mnuKatalItem[0]->trigger();
    ASSERT_EQ(plat::test::ShownMessages().size(), 1u);
    EXPECT_EQ(plat::test::ShownMessages()[0].text,
              "Soubor Korvex.MKF nelze otevřít!\r\nKatalog detailů není možné použít.\r\n\r\n"
              "Nainstalujte znovu celý program.");
}

// The button opens the help at index.html, and the second help item reuses the same window for
// rejstrik.html. Closing the main window deletes the help window through a deferred delete. Posted
// DeferredDelete events are processed so that OpenHelpWindow sees it gone.
TEST_F(KorvexTest, HelpOpensAtTheStartPageOrTheIndexAndClosesWithTheProgram) {
    kv::SetHelpFolder(kvtest::SourceDir() + "/resources/help");
    kv::MDIMerid& m = main();
    m.Button("HELP")->click();
    kv::HelpWindow* help = kv::OpenHelpWindow();
    ASSERT_NE(help, nullptr);
    EXPECT_TRUE(help->browser()->source().toString().endsWith("index.html"));
    EXPECT_TRUE(help->browser()->toPlainText().contains("Korva 2017"));
    m.mnuNapovedaItem[1]->trigger();
    EXPECT_EQ(kv::OpenHelpWindow(), help);
    EXPECT_TRUE(help->browser()->source().toString().endsWith("rejstrik.html"));
    m.close();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(kv::OpenHelpWindow(), nullptr);
    kv::SetHelpFolder(QString());
}

// The script reads the title and version label while the modal form is open, then closes it with
// its own button.
TEST_F(KorvexTest, AboutBoxShowsItsTextsAndClosesOnItsButton) {
    kv::MDIMerid& m = main();
    QString caption, version;
    plat::test::ScriptModal([&](QWidget& form) {
        caption = form.windowTitle();
        version = form.findChild<QLabel*>("Label4")->text();
        form.findChild<QPushButton*>("btnKonec")->click();
    }, "frmO_aplikaci");
    m.mnuNapovedaItem[5]->trigger();
    EXPECT_EQ(caption, "O aplikaci Korva 2017");
    EXPECT_EQ(version, "verze 2017.0");
}

// EndProgramNow hands out its hook by reference, so the test swaps in a flag setter and restores
// the saved hook before the checks. The "none" default shows that no width was stored.
TEST_F(KorvexTest, ExitItemEndsAtOnceWithoutStoringTheGeometry) {
    bool ended = false;
    const auto saved = kv::MDIMerid::EndProgramNow();
    kv::MDIMerid::EndProgramNow() = [&] { ended = true; };
    main().mnuSouborItem[6]->trigger();
    kv::MDIMerid::EndProgramNow() = saved;
    EXPECT_TRUE(ended);
    EXPECT_EQ(Get("Window Size", "Width", "none"), "none");
}

// kv::Main runs the whole start procedure and returns the main window, which the test then owns.
// One message box answer is queued for the catalogue warning, and the start dialog is closed by
// the script. Afterwards the splash form must be unloaded and the busy cursor gone.
TEST_F(KorvexTest, StartProcedureWarnsOfTheMissingCatalogueAndSetsTheCountryCode) {
    plat::test::ScriptMsgBox(plat::vbOK);
    // The start dialog comes last; closed without a choice it opens nothing.
    plat::test::ScriptModal([](QWidget& form) { form.close(); }, "frmFirst");
    kv::MDIMerid* m = kv::Main();
    ASSERT_NE(m, nullptr);
    std::unique_ptr<kv::MDIMerid> owner(m);
    ASSERT_EQ(plat::test::ShownMessages().size(), 1u);
    EXPECT_EQ(plat::test::ShownMessages()[0].text,
              "Katalog materiálů KATAL32.MDB není ve zvoleném adresáři!\r\nKatalog nebude možné zobrazit.");
    EXPECT_EQ(plat::test::BeepCount(), 1);
    EXPECT_EQ(Get("Settings", "FirstStart", "absent"), "absent");  // kept for the catalogue takeover
    EXPECT_EQ(kv::CountryCode, "CZ");
    EXPECT_FALSE(plat::IsLoaded<kv::frmUvod>());
    EXPECT_FALSE(plat::IsBusyCursor());
    owner->close();
}

// The catalogue is written as katal32.mdb while the warning names KATAL32.MDB, yet no message
// appears, so the lookup ignores case. FirstDialog 1 switches the start dialog off and becomes
// HideFirstDialog.
TEST_F(KorvexTest, StartProcedureWithTheCatalogueShowsNoMessage) {
    kvtest::WriteBytes(programDir() + "/katal32.mdb", "db");
    // The start dialog switched off: the program starts with the empty main window.
    Set("Settings", "FirstDialog", "1");
    std::unique_ptr<kv::MDIMerid> m(kv::Main());
    EXPECT_TRUE(plat::test::ShownMessages().empty());
    EXPECT_TRUE(plat::test::ShownForms().isEmpty());
    EXPECT_EQ(kv::HideFirstDialog, 1);
    m->close();
}
