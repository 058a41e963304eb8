// The two small dialogs of the monthly climate: the vapour production and
// the question for the surcharge ΔTai.
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include "common/design/frmdeltatai.h"
#include "common/numbers.h"
#include "main/input/frmdotazdeltatai.h"
#include "main/input/frmprodukce.h"
#include "platform/qt/forms.h"
#include "platform/qt/test_seams.h"
#include "tests/support/test_support.h"

using kv::frmDotazDeltaTai;
using kv::frmProdukce;

namespace {

QString DialogNum(const char* text, QChar sep) {
    return QString::fromLatin1(text).replace(QLatin1Char('.'), sep);
}

// Plays the user in the dialog, then hands back what the opener reads.
QString RunProdukce(const std::function<void(frmProdukce&)>& act) {
    frmProdukce& d = plat::DefaultInstance<frmProdukce>();
    plat::CenterForm(d);
    plat::test::ScriptModal([&](QWidget& w) { act(static_cast<frmProdukce&>(w)); }, "frmProdukce");
    plat::ShowModal(d);
    const QString g = d.lblG->text();
    plat::Unload<frmProdukce>();
    return g;
}

}  // namespace

TEST(VapourProductionDialog, ComputesFromRatesAndCountsAndHandsBackItsResult) {
    kvtest::ForEachDecimalSeparator([](QChar sep) {
        kv::DetermineDecimalIsDot();
        // Three general sources.
        EXPECT_EQ(RunProdukce([&](frmProdukce& d) {
            EXPECT_EQ(d.lblG->text(), "0");
            EXPECT_EQ(d.cmbZdroj[2]->currentText(), "Obecný zdroj");
            const char* rates[3] = {"0.05", "0.1", "0.2"};
            const char* counts[3] = {"2", "1", "0"};
            for (int i = 0; i < 3; ++i) {
                EXPECT_TRUE(d.txtNumber[size_t(i)]->isEnabled());
                d.txtNumber[size_t(i)]->setText(DialogNum(rates[i], sep));
                d.txtPocet[size_t(i)]->setText(counts[i]);
            }
            d.cmdVypocitat->click();
            d.cmdOK->click();
        }), DialogNum("0.200", sep));
        // Built-in kinds fill and lock their rate box; a whole count.
        EXPECT_EQ(RunProdukce([&](frmProdukce& d) {
            d.cmbZdroj[0]->setCurrentIndex(24);  // drying laundry
            d.txtPocet[0]->setText("1");
            d.cmbZdroj[1]->setCurrentIndex(3);   // at rest, 20 °C
            EXPECT_FALSE(d.txtNumber[1]->isEnabled());
            EXPECT_EQ(d.txtNumber[1]->text(), DialogNum("0.040", sep));
            d.txtPocet[1]->setText("4");
            d.cmdVypocitat->click();
            EXPECT_EQ(d.lblG->text(), DialogNum("0.660", sep));
            // Back to the general source: the rate stays, now to be typed over.
            d.cmbZdroj[1]->setCurrentIndex(0);
            EXPECT_TRUE(d.txtNumber[1]->isEnabled());
            EXPECT_EQ(d.txtNumber[1]->text(), DialogNum("0.040", sep));
            EXPECT_EQ(d.lblG->text(), "0");  // a result never stands beside changed inputs
            d.txtPocet[2]->setText(DialogNum("2.6", sep));
            kvtest::SendFocusOut(d.txtPocet[2]);
            EXPECT_EQ(d.txtPocet[2]->text(), "3");
            d.txtNumber[2]->setText("x");
            kvtest::SendFocusOut(d.txtNumber[2]);
            EXPECT_EQ(d.txtNumber[2]->text(), DialogNum("0.000", sep));
            d.cmdVypocitat->click();
            d.cmdOK->click();
        }), DialogNum("0.660", sep));
    });
    kv::DetermineDecimalIsDot();
    // OK at once, and Storno after a computation.
    EXPECT_EQ(RunProdukce([](frmProdukce& d) { d.cmdOK->click(); }), "0");
    EXPECT_EQ(RunProdukce([](frmProdukce& d) {
        d.txtNumber[0]->setText("1");
        d.txtPocet[0]->setText("1");
        d.cmdVypocitat->click();
        d.cmdZrusit->click();
    }), "-100");
    EXPECT_EQ(RunProdukce([](frmProdukce& d) { QTest::keyClick(&d, Qt::Key_Escape); }), "-100");
}

TEST(VapourProductionDialog, BoxesRefusePastingAndLetters) {
    frmProdukce& d = plat::DefaultInstance<frmProdukce>();
    d.show();
    QApplication::setActiveWindow(&d);
    d.txtPocet[1]->setFocus();
    d.txtPocet[1]->setText("2");
    QTest::keyClick(d.txtPocet[1], Qt::Key_V, Qt::ControlModifier);
    QTest::keyClick(d.txtPocet[1], Qt::Key_Insert, Qt::ShiftModifier);
    QTest::keyClick(d.txtPocet[1], Qt::Key_A);
    EXPECT_EQ(d.txtPocet[1]->text(), "2");
    EXPECT_EQ(plat::test::BeepCount(), 3);
    d.hide();
}

namespace {

// The opener's side: the catalogue's ΔTai preset, the dialog shown, txtRs
// read, then txtNumber.
struct DeltaTaiAnswer {
    QString rs, number;
};
DeltaTaiAnswer AskDeltaTai(const QString& preset, const std::function<void(frmDotazDeltaTai&)>& act) {
    frmDotazDeltaTai& d = plat::DefaultInstance<frmDotazDeltaTai>();
    plat::CenterForm(d);
    d.txtNumber->setText(preset);
    plat::test::ScriptModal([&](QWidget& w) { act(static_cast<frmDotazDeltaTai&>(w)); }, "frmDotazDeltaTai");
    plat::ShowModal(d);
    DeltaTaiAnswer a{d.txtRs->text(), d.txtNumber->text()};
    plat::Unload<frmDotazDeltaTai>();
    return a;
}

}  // namespace

TEST(DeltaTaiQuestion, ConfirmsCancelsOrTakesTheStandardsValue) {
    kvtest::ForEachDecimalSeparator([](QChar sep) {
        kv::DetermineDecimalIsDot();
        DeltaTaiAnswer a = AskDeltaTai("1", [](frmDotazDeltaTai& d) {
            EXPECT_EQ(d.windowTitle(), "Nastavení přirážky DeltaTai");
            EXPECT_EQ(d.cmdUpravit->text(), "Upravit DeltaTai");
            d.cmdOK->click();
        });
        EXPECT_EQ(a.rs, DialogNum("1.0", sep));
        EXPECT_EQ(a.number, DialogNum("1.0", sep));
        // The standard's table, taken over.
        a = AskDeltaTai(DialogNum("0.6", sep), [sep](frmDotazDeltaTai& d) {
            plat::test::ScriptModal([](QWidget& w) {
                auto& table = static_cast<kv::frmDeltaTai&>(w);
                table.txtTFii->setText(DialogNum("2.5", kv::DecimalIsDot ? '.' : ','));
                table.cmdOK->click();
            }, "frmDeltaTai");
            d.cmdUpravit->click();
            EXPECT_FALSE(plat::IsLoaded<kv::frmDeltaTai>());
            EXPECT_EQ(d.txtNumber->text(), DialogNum("2.5", sep));
            d.cmdOK->click();
        });
        EXPECT_EQ(a.rs, DialogNum("2.5", sep));
        // The table cancelled: the box keeps its value; a typed 7 passes unchecked.
        a = AskDeltaTai(DialogNum("0.6", sep), [sep](frmDotazDeltaTai& d) {
            plat::test::ScriptModal([](QWidget& w) { static_cast<kv::frmDeltaTai&>(w).cmdZrusit->click(); },
                                    "frmDeltaTai");
            d.cmdUpravit->click();
            EXPECT_EQ(d.txtNumber->text(), DialogNum("0.6", kv::DecimalIsDot ? '.' : ','));
            d.txtNumber->setText("7");
            d.cmdOK->click();
        });
        EXPECT_EQ(a.rs, DialogNum("7.0", sep));
    });
    kv::DetermineDecimalIsDot();
    EXPECT_EQ(AskDeltaTai("1", [](frmDotazDeltaTai& d) { d.cmdZrusit->click(); }).rs, "-100");
    EXPECT_EQ(AskDeltaTai("1", [](frmDotazDeltaTai& d) { QTest::keyClick(&d, Qt::Key_Escape); }).rs, "-100");
}
