// The print settings: defaults, the orientation rule, values that are no
// numbers, and the text they are stored as.
#include "common/numbers.h"
#include "common/printing/print_command.h"
#include "common/printing/print_settings.h"
#include "platform/qt/printer.h"
#include "platform/qt/settings.h"
#include "tests/common/printing/printing_support.h"

#include <QPageLayout>
#include <QPrinter>

namespace {

using PrintSettings = printtest::FreshSettings;

// Writes one value into the "Settings" section that FreshSettings clears before each test. The
// value is read as UTF-8, so any text, even an empty one, can be stored as it stands.
void Save(const char* key, const char* value) {
    plat::SaveSetting(plat::kAppKey, QStringLiteral("Settings"), QString::fromLatin1(key), QString::fromUtf8(value));
}

// The checks are exact EXPECT_EQ on floats, so each result must equal its literal bit for bit. In
// these tests orientation 1 goes with a portrait sheet, 2 with a landscape one, and type -1 is
// what a missing or unreadable type gives.
void ExpectSettings(const kv::PrintSettings& s, float left, float top, float width, float height, int orientation,
                    int type) {
    EXPECT_EQ(s.left, left);
    EXPECT_EQ(s.top, top);
    EXPECT_EQ(s.width, width);
    EXPECT_EQ(s.height, height);
    EXPECT_EQ(s.orientation, orientation);
    EXPECT_EQ(s.type, type);
}

TEST_F(PrintSettings, MissingKeysGiveTheDefaultsOfThePrintersSheet) {
    plat::test::SetPaperTwips(11904, 16836);
    // With no keys stored, each margin is a twentieth of its side and each size is the side less
    // both margins. For the portrait sheet 11904 / 20 = 595.2 and 11904 − 2 × 595.2 = 10713.6;
    // down the sheet, 841.8 and 15152.4.
    ExpectSettings(kv::LoadPrintSettings(kv::kEvaluationPrintKeys), 595.2f, 841.8f, 10713.6f, 15152.4f, 1, -1);
    // Once the printer is turned landscape, the same sheet is read the other way round: the four
    // numbers swap places and the orientation becomes 2.
    plat::ProgramPrinter().setPageOrientation(QPageLayout::Landscape);
    ExpectSettings(kv::LoadPrintSettings(kv::kViewerPrintKeys), 841.8f, 595.2f, 15152.4f, 10713.6f, 2, -1);
}

TEST_F(PrintSettings, StoredValuesAreReadAndOnesForAnotherOrientationReplaced) {
    // The body runs once for each decimal separator. The left margin is stored with that separator
    // and must still read as 1000.5, so the reader follows the separator in force.
    kvtest::ForEachDecimalSeparator([](QChar sep) {
        plat::test::SetPaperTwips(11904, 16836);
        plat::ProgramPrinter().setPageOrientation(QPageLayout::Portrait);
        const QString keys[] = {"PrintTLeft", "PrintTTop", "PrintTWidth", "PrintTHeight", "PrintTOrient",
                                "PrintTMargins"};
        const QString values[] = {QString("1000") + sep + "5", "800", "9000", "14000", "1", "0"};
        // The PrintT keys are the ones kViewerPrintKeys reads. The stored orientation 1 matches
        // the portrait printer, so all six stored values are taken as they are.
        for (int i = 0; i < 6; ++i) plat::SaveSetting(plat::kAppKey, "Settings", keys[i], values[i]);
        ExpectSettings(kv::LoadPrintSettings(kv::kViewerPrintKeys), 1000.5f, 800, 9000, 14000, 1, 0);
        // Made for portrait, the printer now landscape: the landscape
        // defaults and type -1, nothing written back.
        plat::ProgramPrinter().setPageOrientation(QPageLayout::Landscape);
        ExpectSettings(kv::LoadPrintSettings(kv::kViewerPrintKeys), 841.8f, 595.2f, 15152.4f, 10713.6f, 2, -1);
        // Loading replaced the values in memory but wrote nothing back, so each key still holds
        // the exact text saved above.
        for (int i = 0; i < 6; ++i)
            EXPECT_EQ(plat::GetSetting(plat::kAppKey, "Settings", keys[i]), values[i]);
    });
}

TEST_F(PrintSettings, AValueThatIsNoNumberTakesItsDefault) {
    plat::test::SetPaperTwips(11904, 16836);
    // Each key falls back on its own. The unreadable left, the empty top and the height too large
    // for a float each get the sheet default. The readable width 9000 and type 0 are kept, and the
    // unreadable orientation ends as 1.
    Save("PrintCLeft", "abc");
    Save("PrintCTop", "");
    Save("PrintCWidth", "9000");
    Save("PrintCHeight", "1e99");  // beyond a Single
    Save("PrintCOrient", "x");
    Save("PrintCMargins", "0");
    ExpectSettings(kv::LoadPrintSettings(kv::kEvaluationPrintKeys), 595.2f, 841.8f, 9000, 15152.4f, 1, 0);
    // A type that is no number gives -1, as a missing one does.
    Save("PrintCMargins", "-");
    EXPECT_EQ(kv::LoadPrintSettings(kv::kEvaluationPrintKeys).type, -1);
}

TEST_F(PrintSettings, StoredAsTheSystemsNumberText) {
    kvtest::ForEachDecimalSeparator([](QChar sep) {
        kv::PrintSettings s;
        s.left = 595.2f;
        s.top = 841.8f;
        s.width = 10713.6f;
        s.height = 15152.4f;
        s.orientation = 2;
        s.type = -1;
        // This is an ASSERT because the read-back below means nothing if storing failed.
        ASSERT_TRUE(kv::StorePrintSettings(kv::kEvaluationPrintKeys, s));
        const auto all = plat::GetAllSettings(plat::kAppKey, "Settings");
        QStringList stored;
        for (const auto& entry : all) stored << entry.first + "=" + entry.second;
        stored.sort();  // the store keeps its keys sorted
        // Exactly six PrintC keys are stored and nothing more. Each float is written with the
        // current separator, so 595.2 becomes "595", sep, "2", and type -1 becomes "-1".
        EXPECT_EQ(stored, (QStringList{QString("PrintCHeight=15152") + sep + "4", QString("PrintCLeft=595") + sep + "2",
                                       "PrintCMargins=-1", "PrintCOrient=2", QString("PrintCTop=841") + sep + "8",
                                       QString("PrintCWidth=10713") + sep + "6"}));
    });
}

TEST_F(PrintSettings, PrinterSetupFollowsANewOrientation) {
    plat::test::SetPaperTwips(11904, 16836);
    kv::PrintSettings s = kv::LoadPrintSettings(kv::kViewerPrintKeys);
    s.left = 2000;
    s.type = 0;
    plat::test::ScriptPrintDialog(false);
    // A cancelled dialog returns false. It still counts among the dialogs checked at the end.
    EXPECT_FALSE(kv::ShowPrinterSetup(s, kv::kViewerPrinting));
    printtest::ScriptPrint(1, plat::test::PrintRangeChoice::AsOffered, plat::kPortrait);
    EXPECT_TRUE(kv::ShowPrinterSetup(s, kv::kViewerPrinting));
    EXPECT_EQ(s.left, 2000);  // same orientation: kept
    // Accepted in landscape, the dialog gives an orientation other than the one s was made for. So
    // s takes the landscape defaults and type -1, and its left 2000 and type 0 are dropped.
    printtest::ScriptPrint(1, plat::test::PrintRangeChoice::AsOffered, plat::kLandscape);
    EXPECT_TRUE(kv::ShowPrinterSetup(s, kv::kViewerPrinting));
    ExpectSettings(s, 841.8f, 595.2f, 15152.4f, 10713.6f, 2, -1);
    // There is one dialog per ShowPrinterSetup call, the cancelled one included. The first is
    // shown as a setup-only dialog under the Czech title.
    ASSERT_EQ(plat::test::ShownPrintDialogs().size(), 3u);
    EXPECT_TRUE(plat::test::ShownPrintDialogs()[0].setupOnly);
    EXPECT_EQ(plat::test::ShownPrintDialogs()[0].title, QStringLiteral("Nastavení tiskárny"));
    // ShowPrinterSetup changes only s and stores nothing, so PrintTLeft is still absent and the
    // fallback "<missing>" comes back.
    EXPECT_EQ(plat::GetSetting(plat::kAppKey, "Settings", "PrintTLeft", "<missing>"), "<missing>");
}

}  // namespace
