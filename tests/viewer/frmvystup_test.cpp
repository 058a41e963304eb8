#include "viewer/frmvystup.h"

#include "common/files.h"
#include "common/statusbar.h"
#include "common/texts.h"
#include "platform/qt/forms.h"
#include "platform/qt/launcher.h"
#include "platform/qt/settings.h"
#include "platform/qt/test_seams.h"
#include "platform/qt/twips.h"
#include "tests/support/test_support.h"
#include "viewer/viewer_rules.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>
#include <QTemporaryDir>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextOption>
#include <QImage>
#include <QToolButton>
#include <QWindow>
#include <gtest/gtest.h>

#include <chrono>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const QString kCaptionTitle = QStringLiteral("Korva 2017 - výsledky : ");

// A protocol of two paragraphs: "Teploty" in 10 pt and "Vlhkosti" in
// 12 pt, the first left-aligned, the second centred.
const char* kTwoParagraphs =
    "{\\rtf1\\ansi\\ansicpg1250\\deff0{\\fonttbl{\\f0\\fswiss\\fcharset238 Arial;}}\r\n"
    "\\pard\\ql\\plain\\f0\\fs20 Teploty\\par\r\n"
    "\\pard\\qc\\plain\\f0\\fs24 Vlhkosti\\par\r\n}";

// The viewer's tables around each case, a folder for the protocols and a
// program folder with stand-ins of both evaluation programs.
class ViewerTest : public ::testing::Test {
protected:
    void SetUp() override {
        kv::UseViewerTables();
        ASSERT_TRUE(dir_.isValid());
        QDir(dir_.path()).mkpath(QStringLiteral("programs"));
        for (const char* name : {"Evalora", "Evalisk"}) WriteFile(QStringLiteral("programs/") + name, "#!/bin/sh\n");
        plat::SetProgramFolder(dir_.filePath(QStringLiteral("programs")));
        plat::SetLauncher([this](const plat::LaunchRequest& r) {
            started_.push_back(r);
            return launchAnswer_;
        });
    }
    void TearDown() override {
        plat::SetStringTable(plat::StringTable::Main);
        kv::FileErrorTitleId = kv::kFileErrorTitleMain;
        kv::FileErrorTexts = kv::kFileErrorTextsMain;
    }

    QString WriteFile(const QString& relative, const std::string& bytes) {
        const QString path = dir_.filePath(relative);
        kvtest::WriteBytes(path, bytes);
        return path;
    }
    static void Set(const char* section, const char* key, const QString& value) {
        plat::SaveSetting(kv::AppKey(), QString::fromLatin1(section), QString::fromLatin1(key), value);
    }
    // Starts the viewer on a protocol with "/y"; fails the test when it does not show.
    kv::frmVystup& Open(const QString& path, const QString& theSwitch = QStringLiteral("/y")) {
        kv::frmVystup* f = kv::StartProtocolViewer({path, theSwitch});
        EXPECT_NE(f, nullptr);
        return f ? *f : plat::DefaultInstance<kv::frmVystup>();
    }
    static void Select(kv::frmVystup& f, int from, int to) {
        QTextCursor c = f.Text1->textCursor();
        c.setPosition(from);
        c.setPosition(to, QTextCursor::KeepAnchor);
        f.Text1->setTextCursor(c);
    }

    QTemporaryDir dir_;
    std::vector<plat::LaunchRequest> started_;
    int launchAnswer_ = 1;
};

// ---- start-up ----

TEST_F(ViewerTest, TheFileErrorBoxSpeaksFromTheViewersTable) {
    using K = plat::FileErrorKind;
    const struct {
        K kind;
        const char* text;
        int buttons;
    } cases[] = {
        {K::DeviceUnavailable, "Zařízení není připraveno.", plat::vbRetryCancel},
        {K::DiskNotReady, "Disk není připraven.", plat::vbOKOnly},
        {K::DeviceIO, "Disk je plný.", plat::vbOKOnly},
        {K::BadFileName, "Název souboru je neplatný.", plat::vbOKOnly},
        {K::PathNotFound, "Cesta k souboru neexistuje.", plat::vbOKOnly},
        {K::BadFileMode, "Nelze otevřít soubor pro tento druh přístupu.", plat::vbOKOnly},
        {K::FileAlreadyOpen, "Soubor je již otevřen.", plat::vbOKOnly},
        {K::InputPastEnd, "Tento soubor má nestandardní konec.", plat::vbOKOnly},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        plat::test::ScriptMsgBox(c.buttons == plat::vbRetryCancel ? plat::vbRetry : plat::vbOK);
        EXPECT_EQ(kv::FileErrorMessage(c.kind), c.buttons == plat::vbRetryCancel ? kv::kFileRetry : kv::kFileGiveUp);
        const plat::test::ShownMessage& m = plat::test::ShownMessages().back();
        EXPECT_EQ(m.text, c.text);
        EXPECT_EQ(m.title, "Pozor:");
        EXPECT_EQ(m.flags, c.buttons | plat::vbExclamation);
    }
    EXPECT_EQ(kv::FileErrorMessage(K::PermissionDenied), kv::kFileNoMessage);
    EXPECT_TRUE(plat::test::MissingStrings().isEmpty());
}

TEST_F(ViewerTest, StartUpFailuresWarnAndShowNoWindow) {
    const QString empty = WriteFile(QStringLiteral("EMPTY.OUT"), "");
    QDir(dir_.path()).mkpath(QStringLiteral("FOLDER.OUT"));
    // What another user may put under a protocol's name in a folder open to
    // everyone: no protocol of the task, refused as a folder is, at once.
    ASSERT_EQ(::mkfifo(dir_.filePath(QStringLiteral("PIPE.OUT")).toStdString().c_str(), 0666), 0);
    ASSERT_TRUE(QFile::link(WriteFile(QStringLiteral("ELSEWHERE.RTF"), "{\\rtf1\\ansi Another file.\\par }"),
                            dir_.filePath(QStringLiteral("LINK.OUT"))));
    struct Case {
        const char* what;
        QStringList args;
        QString text;
    };
    const Case cases[] = {
        {"no arguments", {}, "Chyba při zpracování úlohy!"},
        {"an empty argument", {""}, "Chyba při zpracování úlohy!"},
        {"a missing file", {dir_.filePath("ULOHA1.OUT"), "/y"}, "Protokol o výpočtu nelze otevřít!"},
        {"a folder", {dir_.filePath("FOLDER.OUT"), "/y"}, "Protokol o výpočtu nelze otevřít!"},
        {"a named pipe", {dir_.filePath("PIPE.OUT"), "/y"}, "Protokol o výpočtu nelze otevřít!"},
        {"a link to another file", {dir_.filePath("LINK.OUT"), "/y"}, "Protokol o výpočtu nelze otevřít!"},
        {"the switch alone", {"/n"}, "Protokol o výpočtu nelze otevřít!"},
        {"length 0", {empty, "/y"},
         "Protokol o výpočtu je prázdný. Opravte případné chyby v zadání a proveďte znovu výpočet."},
        // A protocol cut after its first bytes, and one cut after its font
        // table: nothing to show, the same as no byte at all.
        {"the first 10 bytes of a protocol", {WriteFile(QStringLiteral("CUT10.OUT"), "{\\rtf1\\ans"), "/y"},
         "Protokol o výpočtu je prázdný. Opravte případné chyby v zadání a proveďte znovu výpočet."},
        {"a header without text",
         {WriteFile(QStringLiteral("HEADER.OUT"), "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\r\n\\par \\par }"), "/y"},
         "Protokol o výpočtu je prázdný. Opravte případné chyby v zadání a proveďte znovu výpočet."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        plat::test::Reset();
        plat::SetProgramFolder(dir_.filePath(QStringLiteral("programs")));
        plat::test::ScriptMsgBox(plat::vbOK);
        {
            const kvtest::HangGuard guard(kvtest::kHangGuard, "the viewer waited on the protocol's name");
            EXPECT_EQ(kv::StartProtocolViewer(c.args), nullptr);
        }
        ASSERT_EQ(plat::test::ShownMessages().size(), 1u);
        EXPECT_EQ(plat::test::ShownMessages()[0].text, c.text);
        EXPECT_EQ(plat::test::ShownMessages()[0].title, "Pozor:");
        EXPECT_EQ(plat::test::ShownMessages()[0].flags, plat::vbExclamation);
        EXPECT_EQ(plat::test::BeepCount(), 1);
        EXPECT_FALSE(plat::IsLoaded<kv::frmVystup>());
        EXPECT_FALSE(plat::IsBusyCursor());
    }
}

// Two tasks whose names differ only in case lie side by side: no name tells
// which protocol is this task's, nor which one saving would replace.
TEST_F(ViewerTest, ATaskWhoseFilesHaveCaseTwinsIsRefused) {
    const QString path = WriteFile(QStringLiteral("ulohaA.out"), kTwoParagraphs);
    WriteFile(QStringLiteral("ULOHAA.OUT"), kTwoParagraphs);
    const auto before = kvtest::FolderFiles(dir_.path());
    plat::test::ScriptMsgBox(plat::vbOK);
    EXPECT_EQ(kv::StartProtocolViewer({path, "/y"}), nullptr);
    ASSERT_EQ(plat::test::ShownMessages().size(), 1u);
    EXPECT_EQ(plat::test::ShownMessages()[0].text,
              "Chyba při zpracování úlohy!\r\n\r\nPříčina: ve složce " + dir_.path() +
                  " jsou soubory ULOHAA.OUT a ulohaA.out, jejichž jména se liší jen velikostí písmen; nelze "
                  "určit, který z nich k úloze patří. Jeden z nich přejmenujte nebo přesuňte jinam.");
    EXPECT_EQ(plat::test::ShownMessages()[0].title, "Pozor:");
    EXPECT_FALSE(plat::IsLoaded<kv::frmVystup>());
    EXPECT_EQ(kvtest::FolderFiles(dir_.path()), before);
}

// Folders Data and data side by side, each with a protocol of the task,
// and a path that says DATA: no name tells which protocol is meant. The
// start names both folders and the path, rather than call the path not
// found; nothing is made anywhere.
TEST_F(ViewerTest, APathThroughAFolderNameThatFitsTwoFoldersIsRefused) {
    WriteFile(QStringLiteral("Data/ulohaA.out"), kTwoParagraphs);
    WriteFile(QStringLiteral("data/ulohaA.out"), kTwoParagraphs);
    const QString path = dir_.filePath(QStringLiteral("DATA/ulohaA.out"));
    const auto before = kvtest::FolderTree(dir_.path());
    plat::test::ScriptMsgBox(plat::vbOK);
    EXPECT_EQ(kv::StartProtocolViewer({path, "/y"}), nullptr);
    ASSERT_EQ(plat::test::ShownMessages().size(), 1u);
    EXPECT_EQ(plat::test::ShownMessages()[0].text,
              "Chyba při zpracování úlohy!\r\n\r\nPříčina: ve složce " + dir_.path() +
                  " jsou položky Data a data, jejichž jména se liší jen velikostí písmen; nelze určit, kterou z nich "
                  "míní cesta " + path + ". Všechny až na jednu přejmenujte nebo přesuňte jinam.");
    EXPECT_FALSE(plat::IsLoaded<kv::frmVystup>());
    EXPECT_EQ(kvtest::FolderTree(dir_.path()), before);
}

TEST_F(ViewerTest, AnUnreadableFileCannotBeOpened) {
    if (geteuid() == 0) GTEST_SKIP() << "root reads every file";
    const QString path = WriteFile(QStringLiteral("ULOHA1.OUT"), kTwoParagraphs);
    QFile::setPermissions(path, QFileDevice::Permissions());
    plat::test::ScriptMsgBox(plat::vbOK);
    EXPECT_EQ(kv::StartProtocolViewer({path, "/y"}), nullptr);
    ASSERT_FALSE(plat::test::ShownMessages().empty());
    EXPECT_EQ(plat::test::ShownMessages().back().text, "Protokol o výpočtu nelze otevřít!");
}

TEST_F(ViewerTest, LoadsTheProtocolAndNamesItInTheCaption) {
    QDir(dir_.path()).mkpath(QStringLiteral("novak/moje úlohy"));
    WriteFile(QStringLiteral("novak/moje úlohy/uloha1.out"), kTwoParagraphs);
    kv::frmVystup& f = Open(dir_.filePath(QStringLiteral("novak/moje úlohy/ULOHA1.OUT")));
    EXPECT_TRUE(f.isVisible());
    EXPECT_EQ(f.windowTitle(), kCaptionTitle + "ULOHA1.OUT");
    EXPECT_EQ(f.Text1->Text(), "Teploty\r\nVlhkosti");
    EXPECT_EQ(f.txtFName->text(), dir_.filePath(QStringLiteral("novak/moje úlohy/ULOHA1.OUT")));
    EXPECT_FALSE(f.optDirty->isChecked());
    EXPECT_TRUE(f.ViewerReady);
    EXPECT_EQ(f.PanelText("SIZE"), "17 znaků");
    EXPECT_EQ(f.PanelText("CHANGE"), "");
    // Printing stays on for a folder whose name begins with n.
    EXPECT_TRUE(f.PrintingAllowed);
    EXPECT_TRUE(f.mnuFPrint->isEnabled());
    EXPECT_FALSE(plat::IsBusyCursor());
    EXPECT_TRUE(plat::test::ShownMessages().empty());
}

TEST_F(ViewerTest, CzechLettersAreUpperCasedInTheCaption) {
    const QString path = WriteFile(QStringLiteral("žluťoučký kůň.out"), "x");
    kv::frmVystup& f = Open(path);
    EXPECT_EQ(f.windowTitle(), kCaptionTitle + "ŽLUŤOUČKÝ KŮŇ.OUT");
    EXPECT_EQ(f.Text1->Text(), "x");  // one byte, and not RTF: plain text
    EXPECT_EQ(f.PanelText("SIZE"), "1 znaků");
}

TEST_F(ViewerTest, TheSwitchNTurnsPrintingOffButNotThePageSetup) {
    const QString path = WriteFile(QStringLiteral("ULOHA1.OUT"), kTwoParagraphs);
    for (const QString& sw : {QStringLiteral("/n"), QStringLiteral("/N"), QStringLiteral("/y")}) {
        SCOPED_TRACE(sw.toStdString());
        kv::frmVystup& f = Open(path, sw);
        const bool on = sw != QLatin1String("/n");
        EXPECT_EQ(f.mnuFPrint->isEnabled(), on);
        EXPECT_EQ(f.mnuFPrintSetup->isEnabled(), on);
        EXPECT_EQ(f.Button("PRINT")->isEnabled(), on);
        EXPECT_TRUE(f.mnuPageSetup->isEnabled());
        EXPECT_EQ(f.windowTitle(), kCaptionTitle + "ULOHA1.OUT");
        plat::Unload<kv::frmVystup>();
    }
}

TEST_F(ViewerTest, BrokenProtocolsShowWhatIsReadable) {
    const std::pair<const char*, std::string> cases[] = {
        {"plain text", "Teploty uzl\xf9\r\nkonec"},
        {"truncated", "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0 Teploty uzl\\'f9\\par konec"},
        {"unknown control words", "{\\rtf1\\ansi\\f0\\mystery12 Teploty uzl\\'f9\\par\\zzz konec}"},
    };
    for (const auto& [what, bytes] : cases) {
        SCOPED_TRACE(what);
        kv::frmVystup& f = Open(WriteFile(QStringLiteral("ULOHA1.OUT"), bytes));
        EXPECT_TRUE(f.Text1->Text().contains("Teploty uzlů")) << f.Text1->Text().toStdString();
        EXPECT_TRUE(f.Text1->Text().contains("konec"));
        plat::Unload<kv::frmVystup>();
    }
}

// A protocol of one word far longer than any line (a damaged one) opens at
// once and shows its letters: the word breaks anywhere, where the search
// for a blank at every line would lay it out for minutes. Protocols of
// ordinary words keep breaking their lines at blanks.
TEST_F(ViewerTest, OneVeryLongWordOpensBrokenAnywhere) {
    const std::string longWord(300000, 'a');
    const std::string start = "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0 ";
    struct Case {
        const char* what;
        std::string bytes;
        int letters;  // of the text
        QTextOption::WrapMode wrap;
    };
    const Case cases[] = {
        {"one word of 300 000 letters", start + longWord + "\\par }", 300000, QTextOption::WrapAnywhere},
        {"ordinary words", kTwoParagraphs, 17, QTextOption::WrapAtWordBoundaryOrAnywhere},
        {"a word of 1000 letters among others", start + "Teploty " + std::string(1000, 'b') + " konec\\par }",
         1014, QTextOption::WrapAtWordBoundaryOrAnywhere},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        kv::frmVystup& f = Open(WriteFile(QStringLiteral("ULOHA1.OUT"), c.bytes));
        EXPECT_EQ(f.Text1->document()->defaultTextOption().wrapMode(), c.wrap);
        EXPECT_EQ(f.Text1->Text().size(), c.letters);
        EXPECT_EQ(f.PanelText("SIZE"), QString::number(c.letters) + " znaků");
        // What is drawn: the first lines, filled with letters.
        const QImage shown = f.Text1->viewport()->grab().toImage();
        int ink = 0;
        for (int y = 0; y < shown.height(); ++y)
            for (int x = 0; x < shown.width(); ++x) ink += qGray(shown.pixel(x, y)) < 128 ? 1 : 0;
        EXPECT_GT(ink, 50);
        EXPECT_TRUE(plat::test::ShownMessages().empty());
        plat::Unload<kv::frmVystup>();
    }
}

TEST_F(ViewerTest, EveryGoldenProtocolLoads) {
    const QDir golden(kvtest::SourceDir() + QStringLiteral("/tests/calc/golden"));
    const QStringList runs = golden.entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    ASSERT_FALSE(runs.isEmpty());
    for (const QString& run : runs) {
        const QString out = golden.filePath(run + QStringLiteral("/task.out"));
        if (!QFile::exists(out)) continue;
        SCOPED_TRACE(run.toStdString());
        kv::frmVystup& f = Open(out, QStringLiteral("/n"));
        const QString text = f.Text1->Text();
        EXPECT_GT(text.size(), 500);
        EXPECT_EQ(f.PanelText("SIZE"), QString::number(text.size()) + " znaků");
        EXPECT_FALSE(f.optDirty->isChecked());
        EXPECT_EQ(f.windowTitle(), kCaptionTitle + "TASK.OUT");
        plat::Unload<kv::frmVystup>();
    }
}

// ---- window geometry ----

TEST_F(ViewerTest, GeometryIsRestoredAndHeldAtTheMinimum) {
    const QString path = WriteFile(QStringLiteral("ULOHA1.OUT"), kTwoParagraphs);
    {
        kv::frmVystup& f = Open(path);  // defaults: 9000 wide, held at 10500
        EXPECT_EQ(plat::WidthTwips(f), kv::kViewerMinWidth);
        EXPECT_NEAR(plat::HeightTwips(f), 6500, 15);  // whole pixels
        f.resize(200, 50);  // a narrower drag
        EXPECT_EQ(plat::WidthTwips(f), kv::kViewerMinWidth);
        EXPECT_GE(plat::HeightTwips(f), kv::kViewerMinHeight);
        EXPECT_LT(plat::HeightTwips(f), kv::kViewerMinHeight + 15);
        // Text1 below the tool row, above the status bar.
        const QWidget* client = f.centralWidget();
        EXPECT_EQ(f.Text1->geometry(),
                  QRect(0, plat::TwipsToPixelsY(450), client->width(),
                        client->height() - plat::TwipsToPixelsY(750)));
        plat::Unload<kv::frmVystup>();
    }
    Set("ListerWindow Size", "Width", "12000");
    Set("ListerWindow Size", "Height", "5000");
    Set("ListerWindow Position", "Left", "-300");
    Set("ListerWindow Position", "Top", "300");
    {
        kv::frmVystup& f = Open(path);
        EXPECT_EQ(plat::WidthTwips(f), 12000);
        EXPECT_NEAR(plat::HeightTwips(f), 5000, 15);
        EXPECT_EQ(plat::LeftTwips(f), 0);
        EXPECT_EQ(plat::TopTwips(f), 300);
        plat::Unload<kv::frmVystup>();
    }
    Set("ListerWindow Size", "State", "2");
    {
        kv::frmVystup& f = Open(path);
        EXPECT_TRUE(f.windowState() & Qt::WindowMaximized);
    }
}

// Dragged smaller than its minimum by a window manager that drops the
// window's own size while it drags: once the drag rests, the window stands
// at its minimum, Qt and the window system agree on that size, and the
// status bar lies within it.
TEST_F(ViewerTest, AfterADragBelowTheMinimumTheWindowStandsAtItAndLaidOutForIt) {
    kv::frmVystup& f = Open(WriteFile(QStringLiteral("ULOHA1.OUT"), kTwoParagraphs));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f, kvtest::kHangGuardMs));
    QWindow* native = f.windowHandle();
    plat::test::DragWindowFrame(f, QSize(200, 100));
    ASSERT_EQ(native->size(), QSize(200, 100));
    EXPECT_TRUE(QTest::qWaitFor([&] { return native->size() == f.size(); }, 3000));
    EXPECT_EQ(plat::WidthTwips(f), kv::kViewerMinWidth);
    EXPECT_GE(plat::HeightTwips(f), kv::kViewerMinHeight);
    EXPECT_TRUE(f.centralWidget()->rect().contains(f.Status->geometry()));
}

// A window manager that draws the frame only after the window shows: each
// opening stands as the last one was left, and its closing stores the same.
TEST_F(ViewerTest, EachOpeningStandsAsTheLastWasLeftWhenTheFrameComesLate) {
    const QString path = WriteFile(QStringLiteral("ULOHA1.OUT"), kTwoParagraphs);
    plat::test::DelayWindowFrames(true);
    const QStringList stored = {"1500", "1200", "10800", "5010"};  // whole pixels
    kvtest::SetStoredPlace("ListerWindow", stored);
    for (int opening = 1; opening <= 3; ++opening) {
        SCOPED_TRACE("opening " + std::to_string(opening));
        kv::frmVystup& f = Open(path);
        plat::test::DrawWindowFrame(f);
        EXPECT_EQ(kvtest::StoredPlaceOf(f), stored);
        f.mnuFExit->trigger();
        EXPECT_EQ(kvtest::StoredPlace("ListerWindow"), stored);
        plat::Unload<kv::frmVystup>();
    }
}

// Opened maximised as stored, its frame drawn late as an X11 window manager
// does, then made normal with the title bar's button (the window manager
// draws the normal window's frame anew): the window stands with its title
// bar on the screen, its closing stores that place, and the next opening
// stands there again.
TEST_F(ViewerTest, MadeNormalAfterOpeningMaximisedItsTitleBarIsOnTheScreen) {
    const QString path = WriteFile(QStringLiteral("ULOHA1.OUT"), kTwoParagraphs);
    plat::test::DelayWindowFrames(true);
    Set("ListerWindow Size", "State", "2");
    QStringList madeNormal;
    {
        kv::frmVystup& f = Open(path);
        ASSERT_TRUE(f.windowState() & Qt::WindowMaximized);
        plat::test::DrawWindowFrame(f);
        f.setWindowState(Qt::WindowNoState);
        plat::test::DrawWindowFrame(f);
        EXPECT_FALSE(plat::FrameMargins(f).isNull());
        EXPECT_GE(plat::LeftTwips(f), 0);
        EXPECT_GE(plat::TopTwips(f), 0);
        EXPECT_GE(plat::WidthTwips(f), kv::kViewerMinWidth);  // held by the frame as drawn
        madeNormal = kvtest::StoredPlaceOf(f);
        f.mnuFExit->trigger();
        EXPECT_EQ(kvtest::StoredPlace("ListerWindow"), madeNormal);
        EXPECT_EQ(plat::GetSetting(kv::AppKey(), "ListerWindow Size", "State"), "0");
        plat::Unload<kv::frmVystup>();
    }
    kv::frmVystup& f = Open(path);
    plat::test::DrawWindowFrame(f);
    EXPECT_EQ(kvtest::StoredPlaceOf(f), madeNormal);
}

// ---- editing ----

TEST_F(ViewerTest, ChangedOnlyAfterTheFirstEdit) {
    kv::frmVystup& f = Open(WriteFile(QStringLiteral("ULOHA1.OUT"), kTwoParagraphs));
    EXPECT_EQ(f.PanelText("CHANGE"), "");
    EXPECT_FALSE(f.optDirty->isChecked());
    f.Text1->moveCursor(QTextCursor::End);
    f.Text1->insertPlainText(QStringLiteral("!"));
    EXPECT_EQ(f.PanelText("CHANGE"), "Změněno");
    EXPECT_TRUE(f.optDirty->isChecked());
    EXPECT_EQ(f.PanelText("SIZE"), "18 znaků");
}

TEST_F(ViewerTest, TheToolbarFollowsTheSelection) {
    kv::frmVystup& f = Open(WriteFile(QStringLiteral("ULOHA1.OUT"), kTwoParagraphs));
    // Start-up: Arial and "6" selected, the fonts installed after Arial.
    EXPECT_EQ(f.cmbFontName->itemText(0), "Arial");
    EXPECT_LE(f.cmbFontName->count(), 27);
    EXPECT_EQ(f.cmbFontSize->count(), 44);
    EXPECT_EQ(f.cmbFontSize->itemText(0), "5");
    EXPECT_EQ(f.cmbFontSize->itemText(43), "48");

    Select(f, 0, 0);
    EXPECT_FALSE(f.mnuFont->isEnabled());
    Select(f, 0, 1);
    EXPECT_TRUE(f.mnuFont->isEnabled());
    EXPECT_EQ(f.cmbFontSize->currentText(), "10");
    EXPECT_EQ(f.cmbFontName->currentText(), "Arial");
    EXPECT_TRUE(f.Button("LEFT")->isChecked());

    Select(f, 8, 10);  // in the centred 12 pt line
    EXPECT_EQ(f.cmbFontSize->currentText(), "12");
    EXPECT_TRUE(f.Button("CENTER")->isChecked());
    EXPECT_FALSE(f.Button("LEFT")->isChecked());

    Select(f, 2, 10);  // both: the size box keeps its text, no alignment pressed
    EXPECT_EQ(f.cmbFontSize->currentText(), "12");
    for (const char* key : {"LEFT", "CENTER", "RIGHT"}) EXPECT_FALSE(f.Button(key)->isChecked()) << key;
    EXPECT_FALSE(f.optDirty->isChecked());  // showing the selection changes nothing
}

TEST_F(ViewerTest, FormattingButtonsApplyToTheSelection) {
    kv::frmVystup& f = Open(WriteFile(QStringLiteral("ULOHA1.OUT"), kTwoParagraphs));
    Select(f, 0, 7);
    f.Button("BOLD")->click();
    EXPECT_TRUE(f.Button("BOLD")->isChecked());
    EXPECT_EQ(f.Text1->SelBold(), true);
    f.Button("BOLD")->click();
    EXPECT_FALSE(f.Button("BOLD")->isChecked());
    EXPECT_EQ(f.Text1->SelBold(), false);

    Select(f, 2, 10);
    f.Button("RIGHT")->click();
    EXPECT_EQ(f.Text1->SelAlignment(), kv::RichAlignment::Right);
    EXPECT_TRUE(f.Button("RIGHT")->isChecked());
    EXPECT_FALSE(f.Button("CENTER")->isChecked());

    // The size box applies on Enter, a text that is no size does nothing.
    f.cmbFontSize->setEditText("14");
    f.cmbFontSize_Click();
    EXPECT_EQ(f.Text1->SelFontSize(), 14.0);
    f.cmbFontSize->setEditText("velké");
    f.cmbFontSize_Click();
    EXPECT_EQ(f.Text1->SelFontSize(), 14.0);
    EXPECT_EQ(f.PanelText("CHANGE"), "Změněno");
}

TEST_F(ViewerTest, TheFontDialogKeepsWhatAMixedSelectionCannotPreset) {
    kv::frmVystup& f = Open(WriteFile(QStringLiteral("ULOHA1.OUT"), kTwoParagraphs));
    // A first use on 10 pt text chooses 16 pt.
    Select(f, 0, 7);
    QFont chosen(QStringLiteral("Arial"));
    chosen.setPointSize(16);
    plat::test::ScriptFontDialog(true, chosen, QColor(Qt::red));
    f.mnuFont->trigger();
    EXPECT_EQ(f.Text1->SelFontSize(), 16.0);
    EXPECT_EQ(f.Text1->SelColor(), QColor(Qt::red));

    // A mixed 16/12 pt selection: the dialog opens with 16 pt, OK sets one size.
    Select(f, 2, 10);
    EXPECT_FALSE(f.Text1->SelFontSize().has_value());
    EXPECT_EQ(f.FontDialogPreset().font.pointSizeF(), 16.0);
    chosen.setPointSize(11);
    chosen.setBold(true);
    plat::test::ScriptFontDialog(true, chosen, QColor(Qt::blue));
    f.mnuFont->trigger();
    EXPECT_EQ(f.Text1->SelFontSize(), 11.0);
    EXPECT_EQ(f.Text1->SelBold(), true);
    EXPECT_EQ(f.Text1->SelColor(), QColor(Qt::blue));
    ASSERT_FALSE(plat::test::ShownDialogs().empty());
    EXPECT_EQ(plat::test::ShownDialogs().back().title, "Výběr písma");

    // Cancel changes nothing.
    plat::test::ScriptFontDialog(false);
    f.mnuFont->trigger();
    EXPECT_EQ(f.Text1->SelFontSize(), 11.0);
}

TEST_F(ViewerTest, TheClipboardCarriesRtfOnly) {
    kv::frmVystup& f = Open(WriteFile(QStringLiteral("ULOHA1.OUT"), kTwoParagraphs));
    Select(f, 0, 7);
    f.mnuECopy->trigger();
    const QMimeData* data = QApplication::clipboard()->mimeData();
    ASSERT_NE(data, nullptr);
    EXPECT_TRUE(data->hasFormat("text/rtf"));
    EXPECT_FALSE(data->hasText());

    // Plain text only: nothing is inserted and the selection stays.
    QApplication::clipboard()->setText(QStringLiteral("cizí text"));
    Select(f, 0, 7);
    f.Button("PASTE")->click();
    EXPECT_EQ(f.Text1->Text(), "Teploty\r\nVlhkosti");

    // Cut and paste move the text as RTF.
    Select(f, 0, 7);
    f.mnuECut->trigger();
    EXPECT_EQ(f.Text1->Text(), "\r\nVlhkosti");
    f.mnuEPaste->trigger();
    EXPECT_EQ(f.Text1->Text(), "Teploty\r\nVlhkosti");
}

TEST_F(ViewerTest, ClipboardKeysReachTheMenuCommands) {
    kv::frmVystup& f = Open(WriteFile(QStringLiteral("ULOHA1.OUT"), kTwoParagraphs));
    f.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f, kvtest::kHangGuardMs));
    f.Text1->setFocus();
    Select(f, 0, 7);
    QSignalSpy copy(f.mnuECopy, &QAction::triggered), paste(f.mnuEPaste, &QAction::triggered);
    QTest::keyClick(f.Text1, Qt::Key_C, Qt::ControlModifier);
    QTest::keyClick(f.Text1, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(copy.count(), 1);
    EXPECT_EQ(paste.count(), 1);
    EXPECT_EQ(f.Text1->Text(), "Teploty\r\nVlhkosti");
}

TEST_F(ViewerTest, KeyPanelsShowInsertModeAndUnknownCapsLock) {
    kv::frmVystup& f = Open(WriteFile(QStringLiteral("ULOHA1.OUT"), kTwoParagraphs));
    EXPECT_TRUE(f.PanelEnabled("INS"));
    EXPECT_FALSE(f.PanelEnabled("CAPS"));  // offscreen: the platform does not tell
    f.Text1->setOverwriteMode(true);
    f.UpdateKeyPanels();
    EXPECT_FALSE(f.PanelEnabled("INS"));
    f.Form_Activate();  // each activation puts the insert mode back
    EXPECT_FALSE(f.Text1->overwriteMode());
    EXPECT_TRUE(f.PanelEnabled("INS"));
}

// ---- evaluations ----

TEST_F(ViewerTest, EvaluationStartsOnTheStemWhenTheResultsExist) {
    QDir(dir_.path()).mkpath(QStringLiteral("DATA.2017"));
    WriteFile(QStringLiteral("DATA.2017/ULOHA1.OUT"), kTwoParagraphs);
    WriteFile(QStringLiteral("DATA.2017/uloha1.csn"), "1\r\n");
    WriteFile(QStringLiteral("DATA.2017/ULOHA2"), kTwoParagraphs);
    WriteFile(QStringLiteral("DATA.2017/ULOHA2.CSN"), "1\r\n");

    kv::frmVystup& f = Open(dir_.filePath(QStringLiteral("DATA.2017/ULOHA1.OUT")));
    f.mnuCSN->trigger();
    f.ButtonMenu("STN")->trigger();
    ASSERT_EQ(started_.size(), 2u);
    EXPECT_EQ(started_[0].name, "evalora.exe");
    EXPECT_EQ(started_[0].kind, plat::LaunchRequest::Start);
    EXPECT_EQ(started_[0].args, QStringList{dir_.filePath(QStringLiteral("DATA.2017/ULOHA1."))});
    EXPECT_EQ(started_[1].name, "evalisk.exe");
    EXPECT_TRUE(plat::test::ShownMessages().empty());
    plat::Unload<kv::frmVystup>();

    // A file name without a dot: the stem gets one.
    kv::frmVystup& g = Open(dir_.filePath(QStringLiteral("DATA.2017/ULOHA2")));
    g.ButtonMenu("CSN")->trigger();
    ASSERT_EQ(started_.size(), 3u);
    EXPECT_EQ(started_[2].args, QStringList{dir_.filePath(QStringLiteral("DATA.2017/ULOHA2."))});
}

TEST_F(ViewerTest, EvaluationWithoutResultsWarnsAndStartsNothing) {
    kv::frmVystup& f = Open(WriteFile(QStringLiteral("ULOHA1.OUT"), kTwoParagraphs));
    plat::test::ScriptMsgBox(plat::vbOK);
    f.mnuCSN->trigger();
    EXPECT_TRUE(started_.empty());
    ASSERT_EQ(plat::test::ShownMessages().size(), 1u);
    EXPECT_EQ(plat::test::ShownMessages()[0].text,
              "Nejsou k dispozici potřebné údaje!\r\nProveďte znovu výpočet této úlohy.");
    EXPECT_EQ(plat::test::ShownMessages()[0].title, "Pozor:");
    EXPECT_EQ(plat::test::BeepCount(), 1);
}

TEST_F(ViewerTest, AFailedStartIsReported) {
    kv::frmVystup& f = Open(WriteFile(QStringLiteral("ULOHA1.OUT"), kTwoParagraphs));
    WriteFile(QStringLiteral("ULOHA1.CSN"), "1\r\n");
    launchAnswer_ = 0;
    plat::test::ScriptMsgBox(plat::vbOK);
    f.mnuCSN->trigger();
    EXPECT_EQ(started_.size(), 1u);
    ASSERT_EQ(plat::test::ShownMessages().size(), 1u);
    EXPECT_EQ(plat::test::ShownMessages()[0].text, "Program pro vyhodnocení se nepodařilo spustit.");
}

TEST_F(ViewerTest, EvaluationEntriesFollowTheProgramsAndTheSetting) {
    const QString path = WriteFile(QStringLiteral("ULOHA1.OUT"), kTwoParagraphs);
    QFile::remove(dir_.filePath(QStringLiteral("programs/Evalisk")));
    struct Case {
        const char* setting;  // null: not stored
        bool menu;
    };
    const Case cases[] = {{nullptr, true}, {" true ", true}, {"TRUE", true}, {"no", false}, {"", false}, {"-1", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.setting ? c.setting : "(missing)");
        if (c.setting) Set("Settings", "CSN", QString::fromUtf8(c.setting));
        kv::frmVystup& f = Open(path);
        EXPECT_EQ(f.mnuVyhodnoceni->menuAction()->isEnabled(), c.menu);
        EXPECT_EQ(f.Button("CSN")->isEnabled(), c.menu);
        // The setting never enables what a missing program disabled.
        EXPECT_TRUE(f.mnuCSN->isEnabled());
        EXPECT_TRUE(f.ButtonMenu("CSN")->isEnabled());
        EXPECT_FALSE(f.mnuSTN->isEnabled());
        EXPECT_FALSE(f.ButtonMenu("STN")->isEnabled());
        plat::Unload<kv::frmVystup>();
    }
    EXPECT_EQ(plat::GetSetting(kv::AppKey(), "Settings", "CSN", "unset"), "-1");  // never written
}

}  // namespace
