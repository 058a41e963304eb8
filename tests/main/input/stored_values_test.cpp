// Values read from damaged record files (NaN, infinities, a negative λ, a
// coordinate of 1e30, −500 °C, 500 %, integer fields out of range) open in
// their editor marked by the field's warning panel, as typed ones are when
// their box is left; the panel explains itself when clicked.
#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <set>
#include <string>
#include <vector>

#include "common/numbers.h"
#include "main/core/shared_state.h"
#include "main/input/frmfilebox3.h"
#include "main/input/frmfilebox4.h"
#include "main/input/frmfileboxmmv.h"
#include "main/input/monthly_catalogue.h"
#include "main/task/records.h"
#include "platform/qt/forms.h"
#include "platform/qt/test_seams.h"
#include "tests/main/input/input_fixture.h"

namespace stored_values_test {

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

// One damaged value: the warning panel that must show, and the text the
// panel's message starts with when it is clicked.
struct Marked {
    const char* what;
    QPushButton* panel;
    const char* message;
};

class StoredValuesTest : public kvtest::InputFormTest {
protected:
    void SetUp() override {
        InputFormTest::SetUp();
        kv::LimitCheck = -1;
        // The range checks compare only where their catalogue is installed.
        kv::CatDir = programDir();
        kvtest::WriteBytes(programDir() + "/KATAL32.MDB", "x");
        kv::BoundaryCatDir = programDir();
        kvtest::WriteBytes(programDir() + "/OPODM32.MDB", "x");
        kv::DetermineDecimalIsDot();
    }
    void TearDown() override {
        kv::SetMonthlyCatalogueHooks({});
        InputFormTest::TearDown();
    }

    // Every panel of `all` is hidden except the marked ones; each marked
    // panel, clicked, shows its message and hides.
    static void ExpectMarked(const std::vector<QPushButton*>& all, const std::vector<Marked>& marked) {
        std::set<QPushButton*> expected;
        for (const Marked& m : marked) expected.insert(m.panel);
        for (QPushButton* p : all)
            EXPECT_EQ(!p->isHidden(), expected.count(p) == 1) << p->objectName().toStdString();
        for (const Marked& m : marked) {
            SCOPED_TRACE(m.what);
            plat::test::ScriptMsgBox(plat::vbOK);
            m.panel->click();
            ASSERT_FALSE(plat::test::ShownMessages().empty());
            const QString text = plat::test::ShownMessages().back().text;
            EXPECT_TRUE(text.startsWith(QString::fromUtf8(m.message))) << text.toStdString();
            EXPECT_TRUE(m.panel->isHidden());
        }
    }
};

}  // namespace stored_values_test

using stored_values_test::kNaN;
using stored_values_test::Marked;
using stored_values_test::StoredValuesTest;

TEST_F(StoredValuesTest, RegionsEditorMarksThemWhenItOpens) {
    kv::RecDT3 page;
    for (int r = 0; r < 5; ++r) {
        page.SetUsed(r, 1);
        for (int d = 0; d < 3; ++d) {
            page.SetLambda(r, d, 1.5f);
            page.SetMu(r, d, 20);
        }
        for (int e = 0; e < 6; ++e) page.SetBox(r, e, e % 2 ? 1.0f : 0.0f);
    }
    page.SetLambda(0, 0, -0.5f);
    page.SetLambda(1, 2, kNaN);
    page.SetBox(2, kv::kX2, 1e30f);
    page.SetMu(3, 1, -std::numeric_limits<float>::infinity());
    kv::RecDT3 unused;  // a row not in use is never marked
    unused.SetLambda(0, 0, kNaN);
    ASSERT_TRUE(kv::WriteRecords((stem() + "DT3").toStdString(), std::vector<kv::RecDT3>{page, unused}));
    kv::frmFileBox3& f = plat::Load<kv::frmFileBox3>();
    ASSERT_TRUE(f.opened());
    EXPECT_EQ(f.txtLambda[21]->text(), "NaN");
    std::vector<QPushButton*> all;
    for (int c = 0; c < f.ColumnCount(); ++c)
        for (int r = 0; r < f.RowCount(); ++r)
            if (QPushButton* b = f.RangeButton(c, r)) all.push_back(b);
    const char* lambda = "Zadaná hodnota součinitele tepelné vodivosti\r\nleží mimo běžné fyzikální meze:";
    ExpectMarked(all, {
        {"negative λ", f.cmdLambda[0], lambda},
        {"NaN λ in z", f.cmdLambda[21], lambda},
        {"X2 of 1e30", f.cmdX2[2], "Zadaná hodnota souřadnice osy\r\nleží mimo běžné fyzikální meze:"},
        {"μ of -Inf in y", f.cmdMi[13], "Zadaná hodnota faktoru difuzního odporu\r\nleží mimo"},
    });
    f.NextPage();
    for (QPushButton* b : all) EXPECT_TRUE(b->isHidden()) << b->objectName().toStdString();
    plat::Unload<kv::frmFileBox3>();
}

TEST_F(StoredValuesTest, ConditionsEditorMarksThemWhenItOpens) {
    kv::RecDT4 page;
    for (int r = 0; r < 4; ++r) {
        page.SetUsed(r, 1);
        page.SetT(r, 20);
        page.SetAlfa(r, 0.13f);
        page.SetFi(r, 50);
        page.SetAlfaP(r, 10);
        for (int e = 0; e < 6; ++e) page.SetBox(r, e, e % 2 ? 1.0f : 0.0f);
    }
    page.SetT(0, -500);
    page.SetFi(1, 500);
    page.SetBox(2, kv::kX1, kNaN);
    ASSERT_TRUE(kv::WriteRecords((stem() + "DT4").toStdString(), std::vector<kv::RecDT4>{page}));
    kv::frmFileBox4& f = plat::Load<kv::frmFileBox4>();
    ASSERT_TRUE(f.opened());
    std::vector<QPushButton*> all;
    for (int c = 0; c < f.ColumnCount(); ++c)
        for (int r = 0; r < f.RowCount(); ++r)
            if (QPushButton* b = f.RangeButton(c, r)) all.push_back(b);
    ExpectMarked(all, {
        {"-500 °C", f.cmdT[0], "Zadaná hodnota teploty\r\nleží mimo běžné fyzikální meze:\r\n( -50 ; 1000 )."},
        {"500 %", f.cmdFi[1], "Zadaná hodnota rel. vlhkosti\r\nleží mimo"},
        {"NaN X1", f.cmdX1[2], "Zadaná hodnota souřadnice hraniční osy\r\nleží mimo"},
    });
    plat::Unload<kv::frmFileBox4>();
}

TEST_F(StoredValuesTest, MonthlyClimateFormMarksThemWhenItOpens) {
    kv::RecMMV r;
    r.SetHumidityMode(0);  // φi typed: its boxes are enabled
    r.SetExteriorVariant(2);
    r.SetYears(-1);
    r.SetStartMonth(13);
    r.SetStartMonthComputed(0);  // the start month box is enabled
    r.SetRHSurcharge(5);
    for (int m = 0; m < 12; ++m) {
        r.SetDays(m, 30);
        r.SetInteriorTemp(m, 20);
        r.SetExteriorTemp(m, -5);
        r.SetInteriorRH(m, m < 6 ? 50.0f : 0.0f);  // 0: a month not given, unmarked
        r.SetExteriorRH(m, 80);
    }
    r.SetExteriorRH(2, 500);
    r.SetInteriorTemp(4, -500);
    r.SetDays(5, kNaN);
    ASSERT_TRUE(kv::WriteRecords((stem() + "MMV").toStdString(), std::vector<kv::RecMMV>{r}));
    kv::frmFileboxMMV& f = plat::Load<kv::frmFileboxMMV>();
    ASSERT_TRUE(f.opened());
    std::vector<QPushButton*> all(f.cmdNumber.begin(), f.cmdNumber.end());
    for (const auto* panels : {&f.cmdDny, &f.cmdTi, &f.cmdFi, &f.cmdTe, &f.cmdFe})
        all.insert(all.end(), panels->begin(), panels->end());
    ExpectMarked(all, {
        {"years -1", f.cmdNumber[4], "Zadaná hodnota počtu hodnocených let\r\nleží mimo běžné fyzikální meze:"},
        {"start month 13", f.cmdNumber[0], "Zadaná hodnota počátečního měsíce"},
        {"500 % outside", f.cmdFe[2], "Zadaná hodnota vlhkosti v exteriéru\r\nmusí ležet mezi 0 a 100 %"},
        {"-500 °C inside", f.cmdTi[4], "Zadaná hodnota teploty v interiéru\r\nmusí ležet mezi -273,15 °C a 10000 °C"},
        {"NaN days", f.cmdDny[5], "Zadaná hodnota délky úseku\r\nleží mimo běžné fyzikální meze:"},
    });
    f.hide();
}
