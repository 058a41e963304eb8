// frmSpara driven through its controls, under both decimal separators: the
// three methods, the withdrawal of a shown result by any input change, the
// hand-back of the visible tab, Storno, the field rules and the catalogue
// buttons.
#include "main/calculators/frmspara.h"

#include "common/numbers.h"
#include "main/core/shared_state.h"
#include "platform/qt/strings.h"
#include "platform/qt/twips.h"
#include "tests/main/calculators/calculator_test_support.h"
#include "tests/support/test_support.h"

#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QRadioButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QToolButton>
#include <gtest/gtest.h>

using calctest::Put;
using calctest::Each;
using calctest::Spell;

namespace {
// Every test except ShownModallyAndLeftWithOk takes its form from this helper instead of
// plat::DefaultInstance.
kv::frmSpara& FreshSpara() { return calctest::Fresh<kv::frmSpara>(); }
}  // namespace

TEST(DiffusionDialog, OpensOnJointsWithItsDefaults) {
    auto& f = FreshSpara();
    // The dialog opens on tab 0. That is the tab whose inputs are txtNumber[0..2], txtNumber[15]
    // and the two cmbSpara lists, since the joints test types into them without switching tabs.
    EXPECT_EQ(f.SSTab1->currentIndex(), 0);
    EXPECT_EQ(f.windowTitle(), plat::LoadResString(6392));
    // Of the sixteen fields only txtNumber[4] starts filled, with "10". The Storno test depends on
    // that default: 1000 typed into txtNumber[3] yields 100.
    for (int k = 0; k < 16; ++k) EXPECT_EQ(f.txtNumber[size_t(k)]->text(), k == 4 ? "10" : "") << k;
    EXPECT_FALSE(f.txtNumber[4]->isEnabled());
    EXPECT_TRUE(f.optVolby[0]->isChecked());
    // The list has thirteen entries, indices 0 to 12. Index 12, the one with resource text 7125,
    // is the entry the joints test picks. With index 5 chosen, μ becomes the material factor.
    EXPECT_EQ(f.cmbSpara[0]->count(), 13);
    EXPECT_EQ(f.cmbSpara[1]->currentIndex(), 0);
    EXPECT_EQ(f.cmbSpara[0]->itemText(12), plat::LoadResString(7125));
    // The labels show "0", "0" and "1", the same placeholders CalcJoints returns when it computes
    // nothing (delta 0, rd 0, mu 1).
    EXPECT_EQ(f.lblRd->text(), "0");
    EXPECT_EQ(f.lblDelta->text(), "0");
    EXPECT_EQ(f.lblMi->text(), "1");
    // OK at once hands nothing back: "1" is a placeholder, not a result.
    EXPECT_FALSE(kv::MuToTakeOver(f).has_value());
    EXPECT_TRUE(plat::test::MissingStrings().isEmpty()) << plat::test::MissingStrings().join(", ").toStdString();
}

TEST(DiffusionDialog, JointsResultLastsUntilAnInputChanges) {
    // Each runs the body once per decimal separator. Put and Spell write '#' where that separator
    // goes, so one literal serves both runs.
    Each([](QChar sep) {
        auto& f = FreshSpara();
        Put(f.txtNumber[0], "0#6", sep);
        Put(f.txtNumber[1], "1#0", sep);
        Put(f.txtNumber[2], "0#001", sep);
        Put(f.txtNumber[15], "10000", sep);
        // These are the inputs of CalcJoints' worked example in layer_formulas_test (0.6, 1.0,
        // 0.001, factor 10000), so the labels must show its figures: μ 361.53 rounded to 362, rd
        // 1.92, delta 5.2067e-4.
        f.cmbSpara[0]->setCurrentIndex(12);
        f.cmbSpara[1]->setCurrentIndex(12);
        f.cmdVypocitat->click();
        EXPECT_EQ(f.lblMi->text(), "362");
        EXPECT_EQ(f.lblRd->text(), Spell("1#92", sep));
        // Only the leading digits are compared, because the label may carry more decimals than
        // 0#00052067.
        EXPECT_TRUE(f.lblDelta->text().startsWith(Spell("0#00052067", sep))) << f.lblDelta->text().toStdString();
        ASSERT_TRUE(f.MiComputed());
        EXPECT_EQ(kv::MuToTakeOver(f).value_or("none"), "362");

        // Every input of the tab withdraws it: fields, lists, the factor.
        const std::vector<std::function<void()>> changes{
            [&] { Put(f.txtNumber[2], "0#002", sep); },
            [&] { Put(f.txtNumber[15], "9000", sep); },
            [&] { f.cmbSpara[1]->setCurrentIndex(3); },
        };
        // Each round recomputes first, because the previous change already withdrew the result.
        // The index i in the failure message names the change that left the labels alone.
        for (size_t i = 0; i < changes.size(); ++i) {
            f.cmdVypocitat->click();
            ASSERT_TRUE(f.MiComputed());
            changes[i]();
            EXPECT_EQ(f.lblMi->text(), "1") << i;
            EXPECT_EQ(f.lblRd->text(), "0") << i;
            EXPECT_FALSE(kv::MuToTakeOver(f).has_value()) << i;
        }

        // Sealed joints (index 5): μ is the material's.
        f.cmbSpara[0]->setCurrentIndex(5);
        // With index 5 on both lists the result is the material factor itself, 1234, whatever the
        // dimensions.
        f.cmbSpara[1]->setCurrentIndex(5);
        Put(f.txtNumber[15], "1234", sep);
        f.cmdVypocitat->click();
        EXPECT_EQ(f.lblMi->text(), "1234");

        // Empty dimensions: the placeholders, and no result.
        for (int k : {0, 1, 2}) f.txtNumber[size_t(k)]->clear();
        // With the three dimensions cleared the click still runs. The labels then show
        // placeholders padded to their decimals, "0#0000" and "0#00", unlike the bare "0" shown at
        // opening.
        f.cmdVypocitat->click();
        EXPECT_EQ(f.lblMi->text(), "1");
        EXPECT_EQ(f.lblDelta->text(), Spell("0#0000", sep));
        EXPECT_EQ(f.lblRd->text(), Spell("0#00", sep));
        EXPECT_FALSE(f.MiComputed());
        EXPECT_FALSE(kv::MuToTakeOver(f).has_value());
    });
}

TEST(DiffusionDialog, FastenedBarrier) {
    Each([](QChar sep) {
        auto& f = FreshSpara();
        // Tab 1 takes txtNumber[3], divides it by the factor in txtNumber[4] and writes the result
        // to txtNumber[5]: 100000 / 50 = 2000.
        f.SSTab1->setCurrentIndex(1);
        Put(f.txtNumber[3], "100000", sep);
        // Choosing optVolby[1] writes 50 into the factor and keeps the field disabled. Only
        // optVolby[3] lets the user type a factor.
        f.optVolby[1]->setChecked(true);
        EXPECT_EQ(f.txtNumber[4]->text(), "50");
        EXPECT_FALSE(f.txtNumber[4]->isEnabled());
        f.cmdVypocitat->click();
        EXPECT_EQ(f.txtNumber[5]->text(), "2000");
        // The field shows "2000", but the value handed back carries one decimal, "2000#0".
        EXPECT_EQ(kv::MuToTakeOver(f).value_or("none"), Spell("2000#0", sep));

        // The general option keeps the factor for typing.
        f.optVolby[3]->setChecked(true);
        EXPECT_TRUE(f.txtNumber[4]->isEnabled());
        EXPECT_EQ(f.txtNumber[4]->text(), "50");
        EXPECT_EQ(f.txtNumber[5]->text(), "2000");
        // Typing 0 empties the shown result at once, before any click.
        Put(f.txtNumber[4], "0", sep);
        EXPECT_EQ(f.txtNumber[5]->text(), "");
        // The vbOK answer is queued before the click, so the message box the click raises gets it.
        plat::test::ScriptMsgBox(plat::vbOK);
        f.cmdVypocitat->click();
        EXPECT_EQ(calctest::LastMessage().text, plat::LoadResString(6403));
        EXPECT_EQ(calctest::LastMessage().title, "Pozor");
        // Only the vbCritical bit is compared, since the flags may hold other bits.
        EXPECT_EQ(calctest::LastMessage().flags & plat::vbCritical, plat::vbCritical);
        EXPECT_EQ(f.txtNumber[5]->text(), "");
        EXPECT_FALSE(kv::MuToTakeOver(f).has_value());
        // A factor below 1 keeps two decimals.
        Put(f.txtNumber[3], "1", sep);
        Put(f.txtNumber[4], "4", sep);
        f.cmdVypocitat->click();
        // 1 / 4 = 0.25. Below 1 the result keeps two decimals, where 2000 was shown as a whole
        // number.
        EXPECT_EQ(f.txtNumber[5]->text(), Spell("0#25", sep));
    });
}

TEST(DiffusionDialog, PerforatedFoil) {
    Each([](QChar sep) {
        auto& f = FreshSpara();
        // On tab 2, fields 6 and 7, 8 to 11, and 12 and 13 take the same values in the same order
        // as FoilInput in layer_formulas_test. The result goes to txtNumber[14].
        f.SSTab1->setCurrentIndex(2);
        Put(f.txtNumber[6], "0#0002", sep);
        Put(f.txtNumber[7], "100000", sep);
        Put(f.txtNumber[12], "0#1", sep);
        Put(f.txtNumber[13], "0#001", sep);
        // Checking both Check1 boxes disables the four neighbour fields and cmdKatal[1], while
        // cmdKatal[0] stays enabled.
        f.Check1[0]->setChecked(true);
        f.Check1[1]->setChecked(true);
        for (int k : {8, 9, 10, 11}) EXPECT_FALSE(f.txtNumber[size_t(k)]->isEnabled()) << k;
        EXPECT_FALSE(f.cmdKatal[1]->isEnabled());
        EXPECT_TRUE(f.cmdKatal[0]->isEnabled());
        f.cmdVypocitat->click();
        // Only the holes count: μp = s²/r² = 10000, μ = 1/(1/100000 + 1/10000).
        EXPECT_EQ(f.txtNumber[14]->text(), "9091");
        EXPECT_EQ(kv::MuToTakeOver(f).value_or("none"), "9091");
        // Any input change empties it; OK would take nothing.
        Put(f.txtNumber[6], "0#0003", sep);
        EXPECT_EQ(f.txtNumber[14]->text(), "");
        EXPECT_FALSE(kv::MuToTakeOver(f).has_value());
        f.cmdVypocitat->click();
        ASSERT_FALSE(f.txtNumber[14]->text().isEmpty());
        // Unchecking Check1[0] re-enables txtNumber[8] and withdraws the result, like a typed
        // change.
        f.Check1[0]->setChecked(false);
        EXPECT_TRUE(f.txtNumber[8]->isEnabled());
        EXPECT_EQ(f.txtNumber[14]->text(), "");

        // A neighbour without its factor, a foil without thickness.
        plat::test::ScriptMsgBox(plat::vbOK);
        // The first neighbour now counts but its fields are empty. The click therefore gives 6527,
        // the same id CalcFoil returns for a layer without factor.
        f.cmdVypocitat->click();
        EXPECT_EQ(calctest::LastMessage().text, plat::LoadResString(6527));
        // With the foil thickness also cleared, 6526 is reported although the neighbour still
        // lacks its factor, so the foil data are checked first.
        f.txtNumber[6]->clear();
        plat::test::ScriptMsgBox(plat::vbOK);
        f.cmdVypocitat->click();
        EXPECT_EQ(calctest::LastMessage().text, plat::LoadResString(6526));
        EXPECT_EQ(f.txtNumber[14]->text(), "");
    });
}

TEST(DiffusionDialog, StornoAndEscWithdrawEveryResult) {
    // The test runs once through cmdZrusit and once through reject(), the Esc path, and both must
    // leave the same state.
    for (bool esc : {false, true}) {
        auto& f = FreshSpara();
        f.SSTab1->setCurrentIndex(1);
        // 1000 divided by the default factor 10 gives the 100 asserted below.
        f.txtNumber[3]->setText("1000");
        f.cmdVypocitat->click();
        ASSERT_EQ(f.txtNumber[5]->text(), "100");
        if (esc) f.reject();
        else f.cmdZrusit->click();
        EXPECT_TRUE(f.isHidden());
        // Cancelling writes "-100" into the three labels and txtNumber[14] but empties
        // txtNumber[5]. After that MuToTakeOver finds nothing on any tab.
        EXPECT_EQ(f.lblRd->text(), "-100");
        EXPECT_EQ(f.lblDelta->text(), "-100");
        EXPECT_EQ(f.lblMi->text(), "-100");
        EXPECT_EQ(f.txtNumber[5]->text(), "");
        EXPECT_EQ(f.txtNumber[14]->text(), "-100");
        for (int tab : {0, 1, 2}) {
            f.SSTab1->setCurrentIndex(tab);
            EXPECT_FALSE(kv::MuToTakeOver(f).has_value()) << tab;
        }
    }
}

TEST(DiffusionDialog, ShownModallyAndLeftWithOk) {
    auto& f = plat::DefaultInstance<kv::frmSpara>();
    plat::CenterForm(f);
    // txtNumber[15] is filled before the dialog is shown. The script only sets the dimensions and
    // index 5 on both lists, so the μ taken over on OK is this 50 unchanged.
    f.txtNumber[15]->setText("50");
    plat::test::ScriptModal([](QWidget& w) {
        auto& d = static_cast<kv::frmSpara&>(w);
        d.txtNumber[0]->setText("1");
        d.txtNumber[1]->setText("1");
        d.txtNumber[2]->setText("0.01");
        d.cmbSpara[0]->setCurrentIndex(5);
        d.cmbSpara[1]->setCurrentIndex(5);
        d.cmdVypocitat->click();
        d.cmdOK->click();
    }, QStringLiteral("frmSpara"));
    plat::ShowModal(f);
    EXPECT_TRUE(f.isHidden());
    EXPECT_EQ(kv::MuToTakeOver(f).value_or("none"), "50");
}

TEST(DiffusionDialog, FieldRules) {
    Each([](QChar sep) {
        auto& f = FreshSpara();
        // Each case types into one field, leaves it, and checks the text the field is rewritten
        // to.
        struct Case { int field; const char* typed; const char* left; };
        // Field 0 is padded to four decimals and field 15 to at least one. The empty field 3
        // becomes "0#0", the factor rounds 7.6 to "8", and field 7 keeps three decimals (1.2345 →
        // "1#235"). "abc" leaves nothing typed, then "0#0000".
        const Case cases[] = {
            {0, "0#6", "0#6000"}, {15, "10000", "10000#0"}, {15, "2#5", "2#5"}, {3, "", "0#0"},
            {4, "7#6", "8"}, {7, "1#2345", "1#235"}, {13, "abc", "0#0000"},
        };
        // The general option is chosen first because only it enables txtNumber[4], one of the
        // cases.
        f.optVolby[3]->setChecked(true);
        for (const Case& c : cases) {
            calctest::Type(f.txtNumber[size_t(c.field)], c.typed, sep);
            calctest::Leave(f.txtNumber[size_t(c.field)]);
            EXPECT_EQ(f.txtNumber[size_t(c.field)]->text(), Spell(c.left, sep)) << c.field << " " << c.typed;
        }
        // Pasting is refused with a beep; letters other than E are swallowed.
        QApplication::clipboard()->setText(QStringLiteral("123"));
        QLineEdit* box = f.txtNumber[0];
        box->clear();
        // The count is read before the keys, so exactly three refusals are counted: Ctrl+V,
        // Shift+Insert and the letter x, one beep each.
        const int beeps = plat::test::BeepCount();
        QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
        QTest::keyClick(box, Qt::Key_Insert, Qt::ShiftModifier);
        QTest::keyClicks(box, QStringLiteral("x"));
        EXPECT_EQ(box->text(), "");
        EXPECT_EQ(plat::test::BeepCount(), beeps + 3);
    });
}

TEST(DiffusionDialog, CatalogueButtons) {
    QTemporaryDir dir;
    // kv::CatDir points to a new empty directory, so cmdKatal[0] finds no catalogue. It reports
    // resources 26 and 97 joined by "\r\n", with the exclamation flag.
    kv::CatDir = dir.path();
    auto& f = FreshSpara();
    f.SSTab1->setCurrentIndex(2);
    plat::test::ScriptMsgBox(plat::vbOK);
    f.cmdKatal[0]->click();
    EXPECT_EQ(calctest::LastMessage().text, plat::LoadResString(26) + "\r\n" + plat::LoadResString(97));
    EXPECT_EQ(calctest::LastMessage().flags & plat::vbExclamation, plat::vbExclamation);
    // Cleared before dir is destroyed at the end of the test, so later tests do not see a path to
    // a removed directory.
    kv::CatDir.clear();
}
