// frmVzduch driven through its controls, under both decimal separators: the
// load state, the OK rule, the results boxes, the field rules and advice,
// the point-bridge layouts, the help boxes and the approximate method.
#include "main/calculators/frmvzduch.h"

#include "common/numbers.h"
#include "main/core/shared_state.h"
#include "platform/qt/strings.h"
#include "platform/qt/twips.h"
#include "tests/main/calculators/calculator_test_support.h"
#include "tests/support/test_support.h"

#include <QAbstractButton>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QMenu>
#include <QRadioButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QToolButton>
#include <gtest/gtest.h>

using calctest::Put;
using calctest::Each;
using calctest::Spell;

namespace {
kv::frmVzduch& FreshVzduch() { return calctest::Fresh<kv::frmVzduch>(); }

QString Lines(std::initializer_list<const char*> lines, QChar sep) {
    QStringList out;
    for (const char* l : lines) out << Spell(l, sep);
    return out.join(QChar('\n'));
}

QString Joined(std::initializer_list<int> ids) {
    QStringList parts;
    for (int id : ids) parts << (id ? plat::LoadResString(id) : QString());
    return parts.join(QStringLiteral("\r\n"));
}

bool Shown(const QWidget* w) { return !w->isHidden(); }

}  // namespace

TEST(ConductivityDialog, OpensWithItsDefaults) {
    Each([](QChar sep) {
        auto& f = FreshVzduch();
        EXPECT_EQ(f.windowTitle(), plat::LoadResString(6439));
        EXPECT_EQ(f.SSTab3->currentIndex(), 0);
        EXPECT_EQ(f.SSTab1->currentIndex(), 0);
        EXPECT_EQ(f.SSTab3->tabText(3), plat::LoadResString(6542));
        EXPECT_EQ(f.SSTab3->tabText(4), "");
        EXPECT_FALSE(f.SSTab3->isTabEnabled(4));
        struct Field { QLineEdit* box; const char* text; };
        for (const Field& c : {Field{f.txtNumber[0], ""}, Field{f.txtNumber[1], "0#90"}, Field{f.txtNumber[5], "0#90"},
                               Field{f.txtNumber[3], "10#00"}, Field{f.txtNumber[6], "10#00"},
                               Field{f.txtNumber[12], "5#00"}, Field{f.txtNumber[13], "5#00"},
                               Field{f.txtNumber[9], "0#10"}, Field{f.txtLa[21], "3"}, Field{f.txtLa[12], "4"},
                               Field{f.txtLa[7], "0#004"}, Field{f.txtLa[11], "0#087"}, Field{f.txtLa[9], "0"},
                               Field{f.txtD[3], "0#0500"}, Field{f.txtD[4], ""}, Field{f.txtLa[0], ""}}) {
            EXPECT_EQ(c.box->text(), Spell(c.text, sep)) << c.box->objectName().toStdString();
        }
        EXPECT_EQ(f.txtNazev[7]->text(), plat::LoadResString(7017));
        EXPECT_TRUE(f.optPoloha[0]->isChecked());
        EXPECT_TRUE(f.optTyp[0]->isChecked());
        EXPECT_TRUE(f.optTZM[0]->isChecked());
        EXPECT_FALSE(f.txtNumber[9]->isEnabled());
        EXPECT_TRUE(f.chkMi->isChecked());
        for (QCheckBox* c : f.chkVlivRoC) EXPECT_TRUE(c->isChecked());
        EXPECT_FALSE(f.chkVzduch->isChecked());
        EXPECT_FALSE(f.chkChi->isChecked());
        EXPECT_EQ(f.cmbTypCW->currentIndex(), 0);
        EXPECT_EQ(f.Combo1->currentIndex(), 0);
        EXPECT_FALSE(Shown(f.cmdInfo));
        EXPECT_FALSE(Shown(f.infD));
        EXPECT_FALSE(Shown(f.SSPanel8));
        EXPECT_TRUE(Shown(f.Shape2[2]) && Shown(f.Shape2[3]));
        EXPECT_FALSE(Shown(f.Shape2[8]) || Shown(f.Shape7[0]));
        EXPECT_TRUE(plat::test::MissingStrings().isEmpty()) << plat::test::MissingStrings().join(", ").toStdString();
    });
}

TEST(ConductivityDialog, OkComputesTheVisibleTabAfresh) {
    Each([](QChar sep) {
        auto& f = FreshVzduch();
        // Two materials computed and shown first ...
        Put(f.txtD[0], "0#1", sep);
        Put(f.txtD[1], "0#6", sep);
        Put(f.txtD[2], "0#06", sep);
        Put(f.txtLa[0], "0#04", sep);
        Put(f.txtLa[1], "0#13", sep);
        f.SSTab3->setCurrentIndex(1);
        f.cmdOK->click();
        EXPECT_EQ(f.txtLambda->text(), Spell("0#048", sep));
        EXPECT_EQ(f.chkAir->checkState(), Qt::Unchecked);
        // ... then OK on the air layers hands back the air layer.
        f.SSTab3->setCurrentIndex(0);
        f.optPoloha[1]->setChecked(true);
        Put(f.txtNumber[0], "0#02", sep);
        f.cmdOK->click();
        EXPECT_TRUE(f.isHidden());
        EXPECT_EQ(f.txtLambda->text(), Spell("0#1143", sep));
        EXPECT_TRUE(f.chkAir->isChecked());
        EXPECT_FALSE(f.chkTZM->isChecked());
        // Thickness 0 on the table: no result, and still the window closes.
        f.txtNumber[0]->clear();
        f.cmdOK->click();
        EXPECT_EQ(f.txtLambda->text(), "-100");
        // The approximate method marks its value.
        f.SSTab3->setCurrentIndex(5);
        Put(f.txtNumber[8], "0#040", sep);
        f.optTZM[5]->setChecked(true);
        f.cmdOK->click();
        EXPECT_EQ(f.txtLambda->text(), Spell("0#041", sep));
        EXPECT_TRUE(f.chkTZM->isChecked());
        EXPECT_FALSE(f.chkAir->isChecked());
        f.cmdZrusit->click();
        EXPECT_EQ(f.txtLambda->text(), "-100");
        f.txtLambda->setText("1");
        f.reject();
        EXPECT_EQ(f.txtLambda->text(), "-100");
    });
}

TEST(ConductivityDialog, ResultsButtonsShowTheIntermediateValues) {
    Each([](QChar sep) {
        auto& f = FreshVzduch();
        QString text;
        // Two materials, the worked example.
        f.SSTab3->setCurrentIndex(1);
        Put(f.txtD[0], "0#1", sep);
        Put(f.txtD[1], "0#6", sep);
        Put(f.txtD[2], "0#06", sep);
        Put(f.txtLa[0], "0#04", sep);
        Put(f.txtLa[1], "0#13", sep);
        Put(f.txtC[0], "1270", sep);
        Put(f.txtC[1], "2510", sep);
        Put(f.txtRo[0], "25", sep);
        Put(f.txtRo[1], "500", sep);
        calctest::ExpectResultsBox(text);
        f.cmdShow[1]->click();
        EXPECT_EQ(text, Lines({"", "   Horní mez odporu při prostupu: 2#25 m2K/W", "   Dolní mez odporu při prostupu: 2#21 m2K/W",
                               "   Odpor při prostupu R,T: 2#23 m2K/W", "", "   Tepelný odpor R: 2#06 m2K/W", "",
                               "   Tepelná vodivost Lambda: 0#048 W/mK"}, sep));
        EXPECT_EQ(f.txtLambda->text(), Spell("0#048", sep));
        EXPECT_EQ(f.txtCVysl->text(), Spell("1394#0", sep));
        EXPECT_EQ(f.txtRoVysl->text(), Spell("72#5", sep));
        // Without c and ρ they read "-100"; invalid input leaves them alone.
        f.chkVlivRoC[0]->setChecked(false);
        f.cmdOK->click();
        EXPECT_EQ(f.txtCVysl->text(), "-100");
        f.chkVlivRoC[0]->setChecked(true);
        f.cmdOK->click();
        Put(f.txtD[2], "0#7", sep);   // wider than the spacing
        f.cmdShow[1]->click();
        EXPECT_EQ(f.txtLambda->text(), "-100");
        EXPECT_EQ(f.txtCVysl->text(), Spell("1394#0", sep));

        // Metal profiles, CW with air inside.
        f.SSTab3->setCurrentIndex(2);
        f.chkVzduch->setChecked(true);
        Put(f.txtD[4], "0#625", sep);
        Put(f.txtD[5], "0#05", sep);
        Put(f.txtD[6], "0#0006", sep);
        Put(f.txtLa[2], "50", sep);
        Put(f.txtLa[3], "0#04", sep);
        Put(f.txtC[2], "450", sep);
        Put(f.txtC[3], "1200", sep);
        Put(f.txtRo[2], "7850", sep);
        Put(f.txtRo[3], "30", sep);
        calctest::ExpectResultsBox(text);
        f.cmdShow[2]->click();
        EXPECT_EQ(text, Lines({"", "   Horní mez odporu při prostupu: 1#12 m2K/W", "   Dolní mez odporu při prostupu: 0#63 m2K/W",
                               "   Parametr p: 0#56", "   Odpor při prostupu R,T: 0#90 m2K/W", "",
                               "   Tepelný odpor R: 0#73 m2K/W", "", "   Tepelná vodivost Lambda: 0#068 W/mK"}, sep));
        EXPECT_EQ(f.txtRoVysl->text(), Spell("50#3", sep));
        EXPECT_EQ(f.txtCVysl->text(), Spell("1183#2", sep));

        // Air layer, detailed method with its defaults; then ε1 = 0: zeros.
        f.SSTab3->setCurrentIndex(0);
        f.SSTab1->setCurrentIndex(1);
        f.optPoloha[1]->setChecked(true);
        Put(f.txtNumber[0], "0#05", sep);
        calctest::ExpectResultsBox(text);
        f.cmdShow[0]->click();
        EXPECT_EQ(text, Lines({"", "   Souč.přestupu prouděním ha: 1#25 W/m2K", "   Souč.přestupu sáláním hr: 4#17 W/m2K", "",
                               "   Tepelný odpor R: 0#18 m2K/W", "", "   Tepelná vodivost Lambda: 0#271 W/mK"}, sep));
        Put(f.txtNumber[1], "0", sep);
        calctest::ExpectResultsBox(text);
        f.cmdShow[0]->click();
        EXPECT_EQ(f.txtLambda->text(), "-100");
        EXPECT_EQ(text, Lines({"", "   Souč.přestupu prouděním ha: 0#00 W/m2K", "   Souč.přestupu sáláním hr: 0#00 W/m2K", "",
                               "   Tepelný odpor R: 0#00 m2K/W", "", "   Tepelná vodivost Lambda: 0#000 W/mK"}, sep));

        // Anchors: χ and λ.
        f.SSTab3->setCurrentIndex(3);
        f.SSTab2->setCurrentIndex(0);
        Put(f.txtLa[6], "0#3", sep);
        Put(f.txtLa[10], "0#8", sep);
        Put(f.txtLa[8], "0#1", sep);
        Put(f.txtLa[13], "0#039", sep);
        calctest::ExpectResultsBox(text);
        f.cmdShow[4]->click();
        EXPECT_EQ(text, Lines({"", "   Výsledky výpočtu", "", "   Bodový činitel prostupu tepla: 0#056 W/K", "",
                               "   Tepelná vodivost Lambda: 0#081 W/mK"}, sep));
        f.Combo1->setCurrentIndex(1);
        f.cmdOK->click();
        EXPECT_EQ(f.txtLambda->text(), Spell("0#062", sep));

        // Weighted average.
        f.SSTab2->setCurrentIndex(2);
        Put(f.txtLa[5], "0#04", sep);
        Put(f.txtLa[4], "0#13", sep);
        Put(f.txtC[5], "1200", sep);
        Put(f.txtC[4], "2510", sep);
        Put(f.txtRo[5], "30", sep);
        Put(f.txtRo[4], "400", sep);
        Put(f.txtNumber[10], "2500", sep);
        Put(f.txtNumber[11], "4", sep);
        calctest::ExpectResultsBox(text);
        f.cmdShow[3]->click();
        EXPECT_EQ(text, Lines({"", "   Výsledky výpočtu", "", "   Tepelná vodivost Lambda: 0#041 W/mK"}, sep));
        EXPECT_EQ(f.txtCVysl->text(), Spell("1213#1", sep));
        EXPECT_EQ(f.txtRoVysl->text(), Spell("33#7", sep));
        Put(f.txtNumber[11], "401", sep);   // more bridges than the square metre holds
        f.cmdShow[3]->click();
        EXPECT_EQ(f.txtLambda->text(), "-100");
    });
}

TEST(ConductivityDialog, FastenerAndAnchorMessages) {
    Each([](QChar sep) {
        auto& f = FreshVzduch();
        f.SSTab3->setCurrentIndex(3);
        f.SSTab2->setCurrentIndex(1);
        Put(f.txtLa[14], "0#1", sep);
        Put(f.txtLa[15], "0#04", sep);
        Put(f.txtLa[16], "0#3", sep);
        Put(f.txtLa[17], "0#1", sep);
        Put(f.txtLa[18], "0#04", sep);
        Put(f.txtLa[19], "50", sep);
        Put(f.txtLa[20], "9#62", sep);
        f.cmdOK->click();
        EXPECT_EQ(f.txtLambda->text(), Spell("0#041", sep));
        Put(f.txtD[7], "0#1", sep);   // the fastener ends where the insulation begins
        plat::test::ScriptMsgBox(plat::vbOK);
        f.cmdOK->click();
        EXPECT_EQ(calctest::LastMessage().text, plat::LoadResString(7116));
        EXPECT_EQ(f.txtLambda->text(), "-100");
        f.chkChi->setChecked(true);
        Put(f.txtLa[19], "0#1", sep);
        Put(f.txtLa[21], "10", sep);
        plat::test::ScriptMsgBox(plat::vbOK);
        f.cmdOK->click();
        EXPECT_EQ(calctest::LastMessage().text, plat::LoadResString(7117));
        EXPECT_EQ(f.txtLambda->text(), "-100");

        // A wall of 2.5 m²K/W warns with the method's limits and computes.
        f.SSTab2->setCurrentIndex(0);
        Put(f.txtLa[6], "0#4", sep);
        Put(f.txtLa[10], "0#16", sep);
        Put(f.txtLa[8], "0#1", sep);
        Put(f.txtLa[13], "0#039", sep);
        plat::test::ScriptMsgBox(plat::vbOK);
        f.cmdOK->click();
        EXPECT_TRUE(calctest::LastMessage().text.contains(plat::LoadResString(7008)));
        EXPECT_EQ(calctest::LastMessage().flags & plat::vbCritical, plat::vbCritical);
        EXPECT_NE(f.txtLambda->text(), "-100");
    });
}

TEST(ConductivityDialog, ApproximateMethod) {
    Each([](QChar sep) {
        auto& f = FreshVzduch();
        f.SSTab3->setCurrentIndex(5);
        Put(f.txtNumber[8], "0#040", sep);
        f.optTZM[4]->setChecked(true);
        EXPECT_EQ(f.txtNumber[9]->text(), Spell("0#65", sep));
        f.cmdOK->click();
        EXPECT_EQ(f.txtLambda->text(), Spell("0#066", sep));
        f.optTZM[10]->setChecked(true);
        EXPECT_TRUE(f.txtNumber[9]->isEnabled());
        EXPECT_TRUE(f.Label2[19]->isEnabled());
        EXPECT_EQ(f.txtNumber[9]->text(), Spell("0#00", sep));
        f.cmdOK->click();
        EXPECT_EQ(f.txtLambda->text(), Spell("0#040", sep));
        Put(f.txtNumber[9], "0#3", sep);
        f.optTZM[2]->setChecked(true);
        EXPECT_FALSE(f.txtNumber[9]->isEnabled());
        EXPECT_EQ(f.txtNumber[9]->text(), Spell("0#40", sep));
        // No base conductivity, or a factor of -1: nothing to hand back.
        for (const auto& [base, factor] : {std::pair{"", "0#1"}, std::pair{"0#04", "-1"}}) {
            f.optTZM[10]->setChecked(true);
            Put(f.txtNumber[8], base, sep);
            Put(f.txtNumber[9], factor, sep);
            plat::test::ScriptMsgBox(plat::vbOK);
            f.cmdOK->click();
            EXPECT_EQ(calctest::LastMessage().text, plat::LoadResString(7116));
            EXPECT_EQ(f.txtLambda->text(), "-100");
        }
    });
}

TEST(ConductivityDialog, FieldRulesAndAdvice) {
    Each([](QChar sep) {
        auto& f = FreshVzduch();
        // ε, Tm shared both ways between the detailed sub-tabs; ΔT one way.
        Put(f.txtNumber[1], "0#8", sep);
        EXPECT_EQ(f.txtNumber[4]->text(), Spell("0#8", sep));
        Put(f.txtNumber[6], "15", sep);
        EXPECT_EQ(f.txtNumber[3]->text(), "15");
        Put(f.txtNumber[12], "12", sep);
        EXPECT_EQ(f.txtNumber[13]->text(), "12");
        Put(f.txtNumber[13], "3", sep);
        EXPECT_EQ(f.txtNumber[12]->text(), "12");

        // The profile width is capped while typing.
        f.SSTab3->setCurrentIndex(2);
        calctest::Type(f.txtD[3], "0#1", sep);
        EXPECT_EQ(f.txtD[3]->text(), Spell("0#08", sep));
        f.cmbTypCW->setCurrentIndex(1);
        EXPECT_EQ(f.txtD[3]->text(), Spell("0#0600", sep));
        EXPECT_TRUE(Shown(f.Shape2[8]));
        EXPECT_FALSE(Shown(f.Shape2[2]));
        f.chkVzduch->setChecked(true);
        EXPECT_TRUE(Shown(f.Shape7[0]) && Shown(f.Shape7[1]));

        // Leave formats of the families.
        struct Case { QLineEdit* box; const char* typed; const char* left; };
        for (const Case& c : {Case{f.txtD[4], "0#4", "0#4000"}, Case{f.txtLa[0], "0#04", "0#040"},
                              Case{f.txtLa[0], "0#0405", "0#0405"}, Case{f.txtC[0], "1270", "1270#0"},
                              Case{f.txtRo[0], "25#25", "25#25"}, Case{f.txtNumber[11], "4#4", "4"},
                              Case{f.txtNumber[8], "0#04", "0#040"}, Case{f.txtNumber[2], "", "0#00"}}) {
            calctest::Type(c.box, c.typed, sep);
            calctest::Leave(c.box);
            EXPECT_EQ(c.box->text(), Spell(c.left, sep)) << c.box->objectName().toStdString();
        }
        f.txtNazev[0]->setText(QStringLiteral("  minerální vata  "));
        calctest::Leave(f.txtNazev[0]);
        EXPECT_EQ(f.txtNazev[0]->text(), QStringLiteral("minerální vata"));
        f.txtNazev[1]->clear();
        QTest::keyClicks(f.txtNazev[1], QStringLiteral("a{b,c}\\d"));
        EXPECT_EQ(f.txtNazev[1]->text(), "abcd");

        // Consistency advice on the CD layer thickness.
        kv::ConsistencyCheck = -1;
        calctest::Type(f.txtD[5], "0#04", sep);
        EXPECT_TRUE(Shown(f.infD));
        EXPECT_NEAR(plat::PixelsToTwipsX(f.txtD[5]->width()), 840, 15);
        calctest::Type(f.txtD[5], "0#02", sep);
        EXPECT_FALSE(Shown(f.infD));
        EXPECT_NEAR(plat::PixelsToTwipsX(f.txtD[5]->width()), 975, 15);
        calctest::Type(f.txtD[5], "0#05", sep);
        plat::test::ScriptMsgBox(plat::vbOK);
        f.infD->click();
        EXPECT_EQ(calctest::LastMessage().text, Joined({6464, 6465, 6466}));
        EXPECT_FALSE(Shown(f.infD));
        // The CW limit is 0.1 m; the advice is off with the option.
        f.cmbTypCW->setCurrentIndex(0);
        calctest::Type(f.txtD[5], "0#1", sep);
        EXPECT_FALSE(Shown(f.infD));
        calctest::Type(f.txtD[5], "0#12", sep);
        EXPECT_TRUE(Shown(f.infD));
        plat::test::ScriptMsgBox(plat::vbOK);
        f.infD->click();
        EXPECT_EQ(calctest::LastMessage().text, Joined({6463}));
        kv::ConsistencyCheck = 0;
        calctest::Type(f.txtD[5], "0#5", sep);
        EXPECT_FALSE(Shown(f.infD));
    });
}

TEST(ConductivityDialog, PointBridgeLayoutAndTypicalAnchors) {
    Each([](QChar sep) {
        auto& f = FreshVzduch();
        f.chkChi->setChecked(true);
        EXPECT_EQ(f.Label4[63]->text(), "W/K");
        EXPECT_EQ(f.Label4[64]->text(), plat::LoadResString(7115));
        EXPECT_FALSE(Shown(f.txtLa[20]) || Shown(f.Label4[66]) || Shown(f.cmdKatal[10]) || Shown(f.Toolbar1));
        EXPECT_TRUE(Shown(f.SSPanel8));
        EXPECT_FALSE(f.txtD[7]->isEnabled());
        f.chkChi->setChecked(false);
        EXPECT_EQ(f.Label4[63]->text(), "W/mK");
        EXPECT_EQ(f.Label4[64]->text(), plat::LoadResString(7111));
        EXPECT_TRUE(Shown(f.txtLa[20]) && Shown(f.Toolbar1) && f.txtD[7]->isEnabled());
        EXPECT_FALSE(Shown(f.SSPanel8));

        const QList<QAction*> items = f.Toolbar1->menu()->actions();
        ASSERT_EQ(items.size(), 3);
        const char* expected[] = {"9#620", "18#100", "31#170"};
        for (int i = 0; i < 3; ++i) {
            items[i]->trigger();
            EXPECT_EQ(f.txtLa[20]->text(), Spell(expected[i], sep));
        }
    });
}

TEST(ConductivityDialog, HelpBoxes) {
    auto& f = FreshVzduch();
    struct Case { QAbstractButton* button; QString text; int icon; int title; };
    f.optTyp[1]->setChecked(true);
    EXPECT_TRUE(Shown(f.cmdInfo));
    const Case cases[] = {
        {f.cmdHelp, Joined({431, 0, 432, 0, 433, 434, 435, 436, 0, 437, 0, 438, 439, 440}), plat::vbInformation, 167},
        {f.cmdInfo, Joined({7101, 7102, 0, 7103, 7104, 0, 7105}), plat::vbExclamation, 167},
        {f.cmdInf, Joined({380, 0, 381}), plat::vbInformation, 167},
        {f.ToolHelp[0], Joined({6459, 6460}), plat::vbInformation, 6458},
        {f.ToolHelp[1], Joined({6459, 6461, 0, 6462}), plat::vbInformation, 6458},
    };
    for (const Case& c : cases) {
        plat::test::ScriptMsgBox(plat::vbOK);
        c.button->click();
        EXPECT_EQ(calctest::LastMessage().text, c.text) << c.button->objectName().toStdString();
        EXPECT_EQ(calctest::LastMessage().flags & 0x70, c.icon);
        EXPECT_EQ(calctest::LastMessage().title, plat::LoadResString(c.title));
    }
    f.optTyp[0]->setChecked(true);
    EXPECT_FALSE(Shown(f.cmdInfo));
}

TEST(ConductivityDialog, CatalogueButtonsNeedTheCatalogue) {
    QTemporaryDir dir;
    kv::CatDir = dir.path();
    auto& f = FreshVzduch();
    for (int i : {0, 6, 10}) {
        plat::test::ScriptMsgBox(plat::vbOK);
        f.cmdKatal[size_t(i)]->click();
        EXPECT_EQ(calctest::LastMessage().text, plat::LoadResString(26) + "\r\n" + plat::LoadResString(97)) << i;
    }
    kv::CatDir.clear();
}
