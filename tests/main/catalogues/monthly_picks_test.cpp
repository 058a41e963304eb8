// The monthly-climate form takes climates and standard conditions from the
// boundary-conditions catalogue: the pick with its ΔTai question, the quick
// insertion and the standard-conditions dialog.
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTreeWidget>

#include "main/catalogues/frmkatpodm.h"
#include "main/catalogues/frmsetbound.h"
#include "main/catalogues/register.h"
#include "main/input/frmdotazdeltatai.h"
#include "main/input/frmfileboxmmv.h"
#include "main/input/monthly_catalogue.h"
#include "main/task/records.h"
#include "tests/main/catalogues/boundary_fixture.h"
#include "tests/main/input/input_fixture.h"

using kv::frmFileboxMMV;
using kv::frmKatPodm;

namespace {

class MonthlyPicksTest : public kvtest::InputFormTest {
protected:
    void SetUp() override {
        InputFormTest::SetUp();
        kv::BoundaryCatDir = programDir();
        kv::DetermineDecimalIsDot();
        kv::RegisterCatalogues();
        kv::GlobTi = 20.0f;
        kv::GlobDelta = 0.6f;
        kv::GlobTap = 20.6f;
        kv::GlobFii = 50.0f;
        kv::GlobLoc = QStringLiteral("Praha");
        kv::GlobRoom = QStringLiteral("Obývací místnosti");
        auto records = kvtest::SampleConditions();
        kvtest::Conditions partial{"Nedokončená", "Čechy", 1, 1, 80};
        partial.days[11] = 0;
        records.push_back(partial);
        ASSERT_TRUE(kvtest::WriteConditions(programDir() + QStringLiteral("/opodm32.mdb"), records));
    }
    void TearDown() override {
        plat::Unload<frmFileboxMMV>();
        plat::Unload<frmKatPodm>();
        plat::Unload<kv::frmSetBound>();
        kv::UnregisterCatalogues();
        kv::DetermineDecimalIsDot();
        InputFormTest::TearDown();
    }

    static void SelectIn(frmKatPodm& f, const char* name, int index) {
        f.SSTab2->setCurrentIndex(index);
        for (QTreeWidgetItem* node : f.ItemNodes(index))
            if (node->text(0) == QString::fromUtf8(name)) {
                f.TreeView1[size_t(index)]->setCurrentItem(node);
                f.TreeView1_Click(index);
                return;
            }
        ADD_FAILURE() << "no item " << name;
    }
    // The user picks `name` in the catalogue for the target `interior`,
    // checking the tab and target the caller preset.
    static void PickInCatalogue(const char* name, int tab, bool interior, int expectTab, bool expectInterior) {
        plat::test::ScriptModal(
            [=](QWidget& w) {
                auto& f = static_cast<frmKatPodm&>(w);
                EXPECT_EQ(f.SSTab2->currentIndex(), expectTab);
                EXPECT_EQ(f.optInterier->isChecked(), expectInterior);
                EXPECT_TRUE(f.cmdPouzit->isEnabled());
                if (!*name) {
                    f.cmdNavrat_Click();
                    return;
                }
                SelectIn(f, name, tab);
                (interior ? f.optInterier : f.optExterier)->setChecked(true);
                f.cmdPouzit_Click();
            },
            QStringLiteral("frmKatPodm"));
    }
    static void AnswerSurcharge(const char* typed) {
        plat::test::ScriptModal(
            [typed](QWidget& w) {
                auto& d = static_cast<kv::frmDotazDeltaTai&>(w);
                if (!*typed) {
                    d.cmdZrusit_Click();
                    return;
                }
                d.txtNumber->setText(QString::fromLatin1(typed));
                d.cmdOK_Click();
            },
            QStringLiteral("frmDotazDeltaTai"));
    }
    static float Value(QLineEdit* box) { return kv::StrToSingle(box->text()); }
};

TEST_F(MonthlyPicksTest, PickOpensOnTheLastSideAndShiftsRoomTemperatures) {
    frmFileboxMMV& form = plat::Load<frmFileboxMMV>();
    ASSERT_TRUE(form.opened());
    // Exterior side first; returning without a choice changes nothing.
    PickInCatalogue("", 0, false, 0, false);
    form.mnuPomuckyItem_Click(3);
    EXPECT_FLOAT_EQ(Value(form.txtTe[0]), 0.0f);

    // A locality for the exterior: days, temperatures and humidities, no question.
    PickInCatalogue("Praha", 0, false, 0, false);
    form.mnuPomuckyItem_Click(3);
    EXPECT_FLOAT_EQ(Value(form.txtTe[5]), 2.0f);
    EXPECT_FLOAT_EQ(Value(form.txtFe[5]), 80.0f);
    EXPECT_FLOAT_EQ(Value(form.txtDelka[1]), 28.0f);

    // After an interior box had the focus, the catalogue opens on the interiors.
    form.CatalogueSide = 2;
    form.optFi[0]->setChecked(true);  // known interior humidity: taken over
    const struct { const char* typed; float expected; } cases[] = {{"1.0", 21.0f}, {"7", 25.0f}, {"-8", 15.0f}};
    for (const auto& c : cases) {
        PickInCatalogue("Kuchyně", 1, true, 1, true);  // T 20.6, E1 0.6, φ 55
        AnswerSurcharge(c.typed);
        form.mnuPomuckyItem_Click(3);
        EXPECT_NEAR(Value(form.txtTi[0]), c.expected, 1e-4) << c.typed;
        EXPECT_FLOAT_EQ(Value(form.txtFi[0]), 55.0f);
    }
    // A cancelled question inserts nothing.
    PickInCatalogue("Koupelny", 1, true, 1, true);
    AnswerSurcharge("");
    form.mnuPomuckyItem_Click(3);
    EXPECT_NEAR(Value(form.txtTi[0]), 15.0f, 1e-4);
    // In the computed-humidity modes the interior humidity is not taken over.
    form.optFi[2]->setChecked(true);
    form.optFi[1]->setChecked(true);
    const QString before = form.txtFi[3]->text();
    PickInCatalogue("Koupelny", 1, true, 1, true);
    AnswerSurcharge("0.6");
    form.mnuPomuckyItem_Click(3);
    EXPECT_NEAR(Value(form.txtTi[3]), 24.6f, 1e-4);
    EXPECT_NE(Value(form.txtFi[3]), 70.0f);
    (void)before;
}

TEST_F(MonthlyPicksTest, QuickInsertionOfTheStandardConditions) {
    frmFileboxMMV& form = plat::Load<frmFileboxMMV>();
    form.optFi[0]->setChecked(true);
    plat::test::ScriptMsgBox(plat::vbYes);
    form.cmdInsert_Click();
    const auto& q = plat::test::ShownMessages().back();
    EXPECT_TRUE(q.text.contains(QStringLiteral("(Praha)  a interiér (20.6 C, 50.0 %)?"))) << q.text.toStdString();
    EXPECT_NEAR(Value(form.txtTi[0]), 20.6f, 1e-4);  // the room's 20 raised to Tai 20.6
    EXPECT_FLOAT_EQ(Value(form.txtFi[0]), 50.0f);
    EXPECT_FLOAT_EQ(Value(form.txtTe[0]), 2.0f);
    EXPECT_TRUE(plat::IsLoaded<frmKatPodm>());  // a hidden data source, left loaded

    // A missing room is reported and the locality is still inserted.
    kv::GlobRoom = QStringLiteral("Sauna");
    kv::GlobLoc = QStringLiteral("Brno");
    plat::test::ScriptMsgBox(plat::vbYes);
    plat::test::ScriptMsgBox(plat::vbOK);
    form.cmdInsert_Click();
    EXPECT_EQ(plat::test::ShownMessages().back().text, plat::LoadResString(6383));
    EXPECT_FLOAT_EQ(Value(form.txtTe[0]), 3.0f);

    // The standard conditions shown.
    plat::test::ScriptMsgBox(plat::vbOK);
    form.cmdInfo_Click();
    EXPECT_EQ(plat::test::ShownMessages().back().title, plat::LoadResString(6264));
}

// The column of days shows one form whichever way its values came: a
// record shown, the standard conditions inserted from the catalogue, a box
// left after typing; whole days without decimals ("31").
TEST_F(MonthlyPicksTest, TheDaysColumnShowsOneFormWhereverItsValuesCameFrom) {
    auto records = kvtest::SampleConditions();
    records[1].days[1] = 28.25;  // Praha, the standard locality
    records[1].days[3] = 30.5;
    ASSERT_TRUE(kvtest::WriteConditions(programDir() + QStringLiteral("/opodm32.mdb"), records));
    kvtest::ForEachDecimalSeparator([&](QChar sep) {
        kv::DetermineDecimalIsDot();
        QStringList expected;
        kv::RecMMV r;
        r.SetHumidityMode(0);
        r.SetHumidityClass(2);
        r.SetExteriorVariant(2);
        r.SetStartMonthComputed(1);
        r.SetStartMonth(10);
        r.SetYears(1);
        for (int m = 0; m < 12; ++m) {
            r.SetDays(m, float(records[1].days[size_t(m)]));
            expected << QString::number(records[1].days[size_t(m)]).replace(QLatin1Char('.'), sep);
        }
        ASSERT_TRUE(kv::WriteRecords(stem().toStdString() + "MMV", std::vector<kv::RecMMV>{r}));
        ASSERT_EQ(expected[0], "31");
        frmFileboxMMV& form = plat::Load<frmFileboxMMV>();
        auto column = [&form] {
            QStringList days;
            for (QLineEdit* box : form.txtDelka) days << box->text();
            return days;
        };
        EXPECT_EQ(column(), expected) << "a record shown";
        for (QLineEdit* box : form.txtDelka) box->setText(QStringLiteral("1"));
        plat::test::ScriptMsgBox(plat::vbYes);
        form.cmdInsert_Click();
        EXPECT_EQ(column(), expected) << "the standard conditions inserted";
        form.show();
        QApplication::setActiveWindow(&form);
        form.txtDelka[0]->setFocus();
        form.txtDelka[0]->setText(QStringLiteral("31") + sep + QStringLiteral("0"));
        form.txtDelka[3]->setFocus();
        QCoreApplication::processEvents();
        EXPECT_EQ(column(), expected) << "a box left";
        plat::Unload<frmFileboxMMV>();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    });
}

TEST_F(MonthlyPicksTest, StandardConditionsDialog) {
    kvtest::ForEachDecimalSeparator([&](QChar sep) {
        kv::DetermineDecimalIsDot();
        auto num = [sep](const char* t) { return QString::fromLatin1(t).replace(QLatin1Char('.'), sep); };
        kv::frmSetBound& d = plat::Load<kv::frmSetBound>();
        EXPECT_EQ(d.txtNumber[0]->text(), num("20.6"));
        EXPECT_EQ(d.txtNumber[1]->text(), num("50.0"));
        EXPECT_EQ(d.txtNumber[2]->text(), num("20.0"));
        EXPECT_EQ(d.txtNumber[3]->text(), num("0.6"));
        EXPECT_EQ(d.txtLokalita->text(), "Praha");
        EXPECT_EQ(d.txtMistnost->text(), "Obývací místnosti");
        // Coupling: ΔTai 1 gives Tai 21.0; Ti 22 afterwards leaves Tai alone.
        d.txtNumber[3]->setText(QStringLiteral("1"));
        EXPECT_EQ(d.txtNumber[0]->text(), num("21.0"));
        d.txtNumber[2]->setText(QStringLiteral("22"));
        EXPECT_EQ(d.txtNumber[0]->text(), num("21.0"));

        // Room picks: an interior record, then an exterior one confirmed.
        PickInCatalogue("Obývací místnosti", 1, true, 1, true);
        d.cmdKat_Click(1);
        EXPECT_EQ(d.txtNumber[2]->text(), "20");
        EXPECT_EQ(d.txtNumber[3]->text(), num("0.6"));
        EXPECT_EQ(d.txtNumber[0]->text(), num("20.6"));
        EXPECT_EQ(d.txtNumber[1]->text(), "50");
        PickInCatalogue("Praha", 0, true, 1, true);
        plat::test::ScriptMsgBox(plat::vbYes);
        d.cmdKat_Click(1);
        EXPECT_EQ(d.txtNumber[2]->text(), "-13");
        EXPECT_EQ(d.txtNumber[3]->text(), "0");
        EXPECT_EQ(d.txtNumber[0]->text(), "-13");
        EXPECT_EQ(d.txtMistnost->text(), "Praha");
        // A locality with a December of 0 days asks; No keeps the old one.
        PickInCatalogue("Nedokončená", 0, false, 0, false);
        plat::test::ScriptMsgBox(plat::vbNo);
        d.cmdKat_Click(0);
        EXPECT_EQ(plat::test::ShownMessages().back().text, plat::LoadResString(6287));
        EXPECT_EQ(d.txtLokalita->text(), "Praha");
        // Storno stores nothing.
        d.cmdZrus_Click();
        EXPECT_FLOAT_EQ(kv::GlobTi, 20.0f);
        EXPECT_EQ(plat::GetSetting(QString::fromLatin1(plat::kAppKey), QStringLiteral("Settings"),
                                   QStringLiteral("GlobTi")),
                  "");
        QCoreApplication::processEvents();
    });
    // OK stores the six values.
    kv::DetermineDecimalIsDot();
    kv::frmSetBound& d = plat::Load<kv::frmSetBound>();
    d.txtNumber[3]->setText(QStringLiteral("1"));
    d.txtNumber[2]->setText(QStringLiteral("22"));
    d.cmdOK_Click();
    EXPECT_FLOAT_EQ(kv::GlobTi, 22.0f);
    EXPECT_FLOAT_EQ(kv::GlobDelta, 1.0f);
    EXPECT_FLOAT_EQ(kv::GlobTap, 21.0f);
    EXPECT_EQ(plat::GetSetting(QString::fromLatin1(plat::kAppKey), QStringLiteral("Settings"),
                               QStringLiteral("GlobTap")),
              "21");
}

}  // namespace
