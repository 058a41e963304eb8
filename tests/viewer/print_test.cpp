// The viewer's print settings, printer set-up, page setup and print command.
#include "tests/viewer/viewer_session.h"

#include "common/picture.h"
#include "common/printing/frmpagesetup.h"
#include "common/numbers.h"
#include "common/statusbar.h"
#include "platform/qt/printer.h"
#include "tests/common/printing/printing_support.h"

#include <QLineEdit>
#include <QPageLayout>
#include <QPrinter>
#include <QRadioButton>
#include <QPushButton>
#include <QTest>

namespace {

using plat::test::PrintRangeChoice;
using viewertest::kProtocol;

// A4 paper in twips, so each expected margin can be derived from it: a twentieth of the width is
// 11906 / 20 = 595.3, and eighteen twentieths of it is 10715.4.
const int kA4W = 11906, kA4H = 16838;

// Every test starts from A4 paper and a portrait printer, so any other orientation must be set
// explicitly with Orient.
class ViewerPrint : public viewertest::ViewerSession {
protected:
    void SetUp() override {
        viewertest::ViewerSession::SetUp();
        plat::test::SetPaperTwips(kA4W, kA4H);
        Orient(plat::kPortrait);
    }
    // Only kLandscape gives a landscape printer page; every other value, including unknown ones,
    // gives portrait.
    static void Orient(int16_t orientation) {
        plat::ProgramPrinter().setPageOrientation(orientation == plat::kLandscape ? QPageLayout::Landscape
                                                                                 : QPageLayout::Portrait);
    }
    // Writes the six PrintT values the viewer reads at start; only left, orientation and margin
    // type vary between callers, while top, width and height are always 1000, 9000 and 14000.
    static void StoreSettings(const char* left, const char* orientation, const char* type) {
        for (const auto& [key, value] : {std::pair{"PrintTLeft", left}, {"PrintTTop", "1000"},
                                         {"PrintTWidth", "9000"}, {"PrintTHeight", "14000"},
                                         {"PrintTOrient", orientation}, {"PrintTMargins", type}})
            plat::SaveSetting(kv::AppKey(), "Settings", key, value);
    }
    // "Teploty" selected in the protocol.
    static void SelectFirstWord(kv::frmVystup& f) {
        QTextCursor c = f.Text1->textCursor();
        c.setPosition(0);
        // Position 0 stays as the anchor, so the selection spans characters 0 to 6.
        c.setPosition(7, QTextCursor::KeepAnchor);
        f.Text1->setTextCursor(c);
    }
    // Gives one string per printed job, with all of a job's PDF pages joined and passed through
    // printtest::Squeezed, so that jobs compare directly with the cases' expected texts.
    static QStringList PrintedTexts() {
        QStringList texts;
        for (const auto& job : plat::test::PrintedJobs())
            texts << printtest::Squeezed(printtest::PdfPages(job.file).join(QString()));
        return texts;
    }
};

// Records the PRINT panel's text each time the status bar is painted.
class PanelWatch : public QObject {
public:
    // Waits for the window to be exposed before installing the filter, so paints of the status bar
    // during printing are not missed.
    explicit PanelWatch(kv::frmVystup& f) : f_(f) {
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&f, kvtest::kHangGuardMs));
        f.Status->installEventFilter(this);
    }
    QStringList seen;
protected:
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Paint) seen << f_.PanelText("PRINT");
        // Returning false lets every paint through; the filter only records the text.
        return false;
    }
private:
    kv::frmVystup& f_;
};

// With nothing stored, the margins come from the paper: left 11906 / 20 = 595.3, top 16838 / 20 =
// 841.9, width 11906 * 18 / 20 = 10715.4. None of these are written to the settings at start.
TEST_F(ViewerPrint, FirstStartOnA4TakesATwentiethOfThePageAndOwnMargins) {
    kv::frmVystup& f = Open(Write(QStringLiteral("ULOHA1.OUT"), kProtocol));
    EXPECT_FLOAT_EQ(f.PrintT.left, kA4W / 20.0f);
    EXPECT_FLOAT_EQ(f.PrintT.top, kA4H / 20.0f);
    EXPECT_FLOAT_EQ(f.PrintT.width, kA4W * 18 / 20.0f);
    EXPECT_FLOAT_EQ(f.PrintT.height, kA4H * 18 / 20.0f);
    EXPECT_EQ(f.PrintT.orientation, plat::kPortrait);
    EXPECT_EQ(f.PrintT.type, kv::kOwnMargins);
    EXPECT_EQ(Stored("Settings", "PrintTLeft"), "<missing>");
}

TEST_F(ViewerPrint, ALandscapePrinterReplacesPortraitSettingsInMemoryOnly) {
    // Stored settings with left 700; on a portrait printer they are taken as they stand.
    StoreSettings("700", "1", "0");
    // At the start ...
    Orient(plat::kLandscape);
    {
        kv::frmVystup& f = Open(Write(QStringLiteral("ULOHA1.OUT"), kProtocol));
        // A landscape printer at start replaces them with values from the turned page: left =
        // 16838 / 20 = 841.9 and width = 16838 * 18 / 20 = 15154.2.
        EXPECT_FLOAT_EQ(f.PrintT.left, kA4H / 20.0f);
        EXPECT_FLOAT_EQ(f.PrintT.width, kA4H * 18 / 20.0f);
        EXPECT_EQ(f.PrintT.orientation, plat::kLandscape);
        EXPECT_EQ(f.PrintT.type, kv::kOwnMargins);
        plat::Unload<kv::frmVystup>();
    }
    // ... and after the printer set-up.
    Orient(plat::kPortrait);
    kv::frmVystup& f = Open(Path(QStringLiteral("ULOHA1.OUT")));
    EXPECT_FLOAT_EQ(f.PrintT.left, 700);
    EXPECT_EQ(f.PrintT.type, kv::kStandardMargins);
    // Scripts the printer set-up dialog to come back with a landscape page.
    printtest::ScriptPrint(1, PrintRangeChoice::AsOffered, plat::kLandscape);
    f.mnuFPrintSetup->trigger();
    ASSERT_EQ(plat::test::ShownPrintDialogs().size(), 1u);
    EXPECT_EQ(plat::test::ShownPrintDialogs()[0].title, "Nastavení tiskárny");
    EXPECT_TRUE(plat::test::ShownPrintDialogs()[0].setupOnly);
    // After switching to landscape in the set-up, the page dimensions swap: left becomes 16838 /
    // 20 and height 11906 * 18 / 20 = 10715.4.
    EXPECT_FLOAT_EQ(f.PrintT.left, kA4H / 20.0f);
    EXPECT_FLOAT_EQ(f.PrintT.height, kA4W * 18 / 20.0f);
    EXPECT_EQ(f.PrintT.orientation, plat::kLandscape);
    EXPECT_EQ(f.PrintT.type, kv::kOwnMargins);
    // The stored values still hold what StoreSettings wrote, so the replacement stays in memory
    // only.
    EXPECT_EQ(Stored("Settings", "PrintTLeft"), "700");
    EXPECT_EQ(Stored("Settings", "PrintTOrient"), "1");
    EXPECT_EQ(Stored("Settings", "PrintTMargins"), "0");
    // Cancel changes nothing.
    plat::test::ScriptPrintDialog(false);
    f.mnuFPrintSetup->trigger();
    EXPECT_EQ(f.PrintT.orientation, plat::kLandscape);
}

// With own margins each copy is a separate one-copy job, so three copies give three jobs. With
// standard margins there is one job asking for three copies.
TEST_F(ViewerPrint, PrintTypeCopiesAndRangeDecideTheJobs) {
    struct Case {
        const char* what;
        int16_t type;
        PrintRangeChoice range;
        QStringList texts;  // one per job
        int copiesPerJob;
    };
    const QString all = QStringLiteral("TeplotyVlhkosti");
    const Case cases[] = {
        {"own margins, the whole text", kv::kOwnMargins, PrintRangeChoice::All, {all, all, all}, 1},
        {"own margins, the selection", kv::kOwnMargins, PrintRangeChoice::Selection,
         {"Teploty", "Teploty", "Teploty"}, 1},
        {"standard margins, the selection", kv::kStandardMargins, PrintRangeChoice::AsOffered, {"Teploty"}, 3},
    };
    const QString path = Write(QStringLiteral("ULOHA1.OUT"), kProtocol);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case opens a fresh viewer, so the recorded jobs and dialogs start from zero and the
        // counts below belong to this case alone.
        plat::test::Reset();
        kv::UseViewerTables();
        printtest::PrintFolder folder;
        kv::frmVystup& f = Open(path);
        f.PrintT.type = c.type;
        SelectFirstWord(f);
        printtest::ScriptPrint(3, c.range);
        // Created after the dialog is scripted and before the print starts, so it sees every paint
        // during the job.
        PanelWatch watch(f);
        f.mnuFPrint->trigger();

        EXPECT_EQ(PrintedTexts(), c.texts);
        for (const auto& job : plat::test::PrintedJobs()) {
            EXPECT_TRUE(job.ok);
            EXPECT_EQ(job.copies, c.copiesPerJob);
        }
        ASSERT_EQ(plat::test::ShownPrintDialogs().size(), 1u);
        EXPECT_EQ(plat::test::ShownPrintDialogs()[0].title, "Tisk");
        EXPECT_TRUE(plat::test::ShownPrintDialogs()[0].allowSelection);
        // The busy text must have been painted during printing and must be cleared afterwards; the
        // joined list of seen texts is printed if it is missing.
        EXPECT_TRUE(watch.seen.contains("Probíhá tisk...")) << watch.seen.join('|').toStdString();
        EXPECT_EQ(f.PanelText("PRINT"), "");
        EXPECT_FALSE(plat::IsBusyCursor());
        EXPECT_TRUE(plat::test::ShownMessages().empty());
        EXPECT_FALSE(f.optDirty->isChecked());  // printing is no change
        plat::Unload<kv::frmVystup>();
    }
}

TEST_F(ViewerPrint, TheToolbarPrintsAndAFailedJobEmptiesThePanel) {
    // A print folder that does not exist makes the first job fail.
    plat::test::SetPrintFolder(QStringLiteral("/nonexistent-folder/for/jobs"));
    kv::frmVystup& f = Open(Write(QStringLiteral("ULOHA1.OUT"), kProtocol));
    plat::test::ScriptPrintDialog(true, 2);
    plat::test::ScriptMsgBox(plat::vbOK);
    PanelWatch watch(f);
    f.Button("PRINT")->click();
    // Two copies were asked for, but printing stops after the first failed job.
    ASSERT_EQ(plat::test::PrintedJobs().size(), 1u);  // the second copy is not tried
    EXPECT_FALSE(plat::test::PrintedJobs()[0].ok);
    EXPECT_TRUE(watch.seen.contains("Probíhá tisk..."));
    EXPECT_EQ(f.PanelText("PRINT"), "");
    EXPECT_FALSE(plat::IsBusyCursor());
    ASSERT_EQ(plat::test::ShownMessages().size(), 1u);
    EXPECT_EQ(plat::test::ShownMessages()[0].title, "Pozor:");
}

TEST_F(ViewerPrint, SwitchNLeavesOnlyThePageSetupWhichStores) {
    // With the /n switch, the print, printer set-up and toolbar print commands do nothing and show
    // no dialog.
    kv::frmVystup& f = Open(Write(QStringLiteral("ULOHA1.OUT"), kProtocol), QStringLiteral("/n"));
    f.mnuFPrint->trigger();
    f.mnuFPrintSetup->trigger();
    f.Toolbar1_ButtonClick(QStringLiteral("PRINT"));
    EXPECT_TRUE(plat::test::ShownPrintDialogs().empty());
    EXPECT_TRUE(plat::test::PrintedJobs().empty());

    // Forces a dot as the decimal separator, so the page setup shows its margin as "1.05".
    kvtest::DecimalSeparatorScope dot(QLatin1Char('.'));
    kv::DetermineDecimalIsDot();
    plat::test::ScriptModal(
        [](QWidget& w) {
            auto& d = static_cast<kv::frmPageSetup&>(w);
            EXPECT_EQ(d.windowTitle(), "Nastavení stránky");
            EXPECT_TRUE(d.optTisk[1]->isChecked());
            EXPECT_EQ(d.txtB[0]->text(), "1.05");
            // Choosing the first margin option leaves own margins, and OK both applies and stores
            // the settings; the stored orientation and left margin appear even though no print was
            // made.
            d.optTisk[0]->setChecked(true);
            d.cmdOK->click();
        },
        "frmPageSetup");
    f.mnuPageSetup->trigger();
    EXPECT_EQ(f.PrintT.type, kv::kStandardMargins);
    EXPECT_EQ(Stored("Settings", "PrintTMargins"), "0");
    EXPECT_EQ(Stored("Settings", "PrintTOrient"), "1");
    EXPECT_NE(Stored("Settings", "PrintTLeft"), "<missing>");
}

TEST_F(ViewerPrint, PageSetupOnALandscapePageHasAWidePreviewAndCancelKeepsAll) {
    Orient(plat::kLandscape);
    kv::frmVystup& f = Open(Write(QStringLiteral("ULOHA1.OUT"), kProtocol));
    const kv::PrintSettings before = f.PrintT;
    plat::test::ScriptModal(
        [](QWidget& w) {
            auto& d = static_cast<kv::frmPageSetup&>(w);
            // The preview keeps its long side at 4000 twips, and the short side follows the page
            // ratio: 11906 * 4000 / 16838 ≈ 2828.4.
            EXPECT_NEAR(d.Picture1->WidthTwips(), 4000, 0.01);
            EXPECT_NEAR(d.Picture1->HeightTwips(), kA4W * 4000.0 / kA4H, 0.01);
            d.txtB[0]->setText(QStringLiteral("3"));
            // Cancel discards the typed margin, so the settings in memory stay as they were and
            // nothing is stored.
            d.cmdZrusit->click();
        },
        "frmPageSetup");
    f.mnuPageSetup->trigger();
    EXPECT_FLOAT_EQ(f.PrintT.left, before.left);
    EXPECT_EQ(Stored("Settings", "PrintTLeft"), "<missing>");
}

}  // namespace
