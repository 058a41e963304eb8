// The monthly-climate form takes climates and standard conditions from the
// boundary-conditions catalogue: the pick with its ΔTai question, the quick
// insertion and the standard-conditions dialog.
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>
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

// The fixture points the catalogue at the program directory. It sets the standard conditions
// through the Glob values and writes the sample database plus one record whose December has 0
// days.
class MonthlyPicksTest : public kvtest::InputFormTest {
protected:
    void SetUp() override {
        InputFormTest::SetUp();
        // The database below is written to this same directory, so the catalogue window opens that
        // file.
        kv::BoundaryCatDir = programDir();
        kv::DetermineDecimalIsDot();
        kv::RegisterCatalogues();
        kv::GlobTi = 20.0f;
        kv::GlobDelta = 0.6f;
        // Tap 20.6 equals Ti 20 plus ΔTai 0.6, so the standard conditions start out coupled.
        kv::GlobTap = 20.6f;
        kv::GlobFii = 50.0f;
        kv::GlobLoc = QStringLiteral("Praha");
        kv::GlobRoom = QStringLiteral("Obývací místnosti");
        auto records = kvtest::SampleConditions();
        kvtest::Conditions partial{"Nedokončená", "Čechy", 1, 1, 80};
        // A December of 0 days is what makes the locality count as unfinished in the dialog test.
        partial.days[11] = 0;
        records.push_back(partial);
        ASSERT_TRUE(kvtest::WriteConditions(programDir() + QStringLiteral("/opodm32.mdb"), records));
    }
    void TearDown() override {
        // Forms are unloaded before the catalogues are unregistered. The separator is then
        // re-read, undoing any change a test made.
        plat::Unload<frmFileboxMMV>();
        plat::Unload<frmKatPodm>();
        plat::Unload<kv::frmSetBound>();
        kv::UnregisterCatalogues();
        kv::DetermineDecimalIsDot();
        InputFormTest::TearDown();
    }

    // SelectIn switches the tab, then sets the named item current and calls TreeView1_Click as a
    // user click would. The test fails if no item has that name.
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
                // An empty name returns without a choice, through cmdNavrat.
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
                // An empty text cancels the question through cmdZrusit_Click.
                if (!*typed) {
                    d.cmdZrusit_Click();
                    return;
                }
                d.txtNumber->setText(QString::fromLatin1(typed));
                d.cmdOK_Click();
            },
            QStringLiteral("frmDotazDeltaTai"));
    }
    // The text is parsed under the separator in force.
    static float Value(QLineEdit* box) { return kv::StrToSingle(box->text()); }
};

TEST_F(MonthlyPicksTest, PickOpensOnTheLastSideAndShiftsRoomTemperatures) {
    frmFileboxMMV& form = plat::Load<frmFileboxMMV>();
    ASSERT_TRUE(form.opened());
    // Exterior side first; returning without a choice changes nothing.
    PickInCatalogue("", 0, false, 0, false);
    // Menu item 3 opens the catalogue as a modal, which the queued script answers.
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
    // 1.0 gives the room's 20 plus 1. The typed 7 and -8 end at 25 and 15, not at 27 and 12.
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
    // The cancel leaves txtTi[0] at the 15 from the last case.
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
    // The humidity box does not get 70, so the catalogue humidity was not taken over in this mode.
    EXPECT_NE(Value(form.txtFi[3]), 70.0f);
    (void)before;
}

TEST_F(MonthlyPicksTest, QuickInsertionOfTheStandardConditions) {
    frmFileboxMMV& form = plat::Load<frmFileboxMMV>();
    form.optFi[0]->setChecked(true);
    // Yes answers the insertion question. The question writes its values with a dot, as "20.6 C,
    // 50.0 %".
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
    // Brno's first month, 3, is inserted in place of Praha's 2.
    EXPECT_FLOAT_EQ(Value(form.txtTe[0]), 3.0f);

    // The standard conditions shown.
    plat::test::ScriptMsgBox(plat::vbOK);
    form.cmdInfo_Click();
    EXPECT_EQ(plat::test::ShownMessages().back().title, plat::LoadResString(6264));
}

// A month column shows one form whichever way its values came: a record
// shown, a box left after typing, the standard conditions inserted, a
// catalogue pick, a value copied to every month; always the column's own
// "###0.0#" ("31,0" days, "-1,5" and "2,25" degrees), never the catalogue's
// or the copy's general form ("31", "-1.5").
TEST_F(MonthlyPicksTest, MonthColumnsShowOneFormWhereverTheirValuesCameFrom) {
    using Column = frmFileboxMMV::Column;
    // records[1] is Praha. Its days and months are changed so that fractional values test the
    // column format.
    auto records = kvtest::SampleConditions();
    records[1].days[1] = 28.25;  // Praha, the standard locality
    records[1].days[3] = 30.5;
    records[1].months = {-1.5, 2, 2.25, 8, 13, 16, 18, 17, 13, 8, 3, -0.5};
    ASSERT_TRUE(kvtest::WriteConditions(programDir() + QStringLiteral("/opodm32.mdb"), records));
    kvtest::ForEachDecimalSeparator([&](QChar sep) {
        kv::DetermineDecimalIsDot();
        auto num = [sep](const char* t) { return QString::fromLatin1(t).replace(QLatin1Char('.'), sep); };
        // The record's months hold Praha's days and temperatures, a room of 20 °C and 50.5 %, and
        // an exterior humidity of 80 %.
        kv::RecMMV r;
        r.SetHumidityMode(0);
        r.SetHumidityClass(2);
        r.SetExteriorVariant(2);
        r.SetStartMonthComputed(1);
        r.SetStartMonth(10);
        r.SetYears(1);
        for (int m = 0; m < 12; ++m) {
            r.SetDays(m, float(records[1].days[size_t(m)]));
            r.SetInteriorTemp(m, 20.0f);
            r.SetInteriorRH(m, 50.5f);
            r.SetExteriorTemp(m, float(records[1].months[size_t(m)]));
            r.SetExteriorRH(m, 80.0f);
        }
        // The record file is written under the test's stem before the form is loaded, so Load
        // shows it.
        ASSERT_TRUE(kv::WriteRecords(stem().toStdString() + "MMV", std::vector<kv::RecMMV>{r}));
        frmFileboxMMV& form = plat::Load<frmFileboxMMV>();
        auto box = [&form](Column c, int m) { return form.Box(c, m); };
        struct Shown { Column column; int month; const char* text; };
        auto expect = [&](const char* what, std::initializer_list<Shown> cases) {
            for (const Shown& c : cases)
                EXPECT_EQ(box(c.column, c.month)->text(), num(c.text)) << what << ", month " << c.month;
        };
        const std::initializer_list<Shown> praha = {
            {Column::Delka, 0, "31.0"},  {Column::Delka, 1, "28.25"}, {Column::Delka, 3, "30.5"},
            {Column::Te, 0, "-1.5"},     {Column::Te, 1, "2.0"},      {Column::Te, 2, "2.25"},
            {Column::Fe, 0, "80.0"}};
        expect("a record shown", praha);
        expect("a record shown", {{Column::Ti, 0, "20.0"}, {Column::Fi, 0, "50.5"}});

        // Every box is overwritten with "1", so each later check proves that the insertion rewrote
        // the box.
        for (int m = 0; m < 12; ++m)
            for (Column c : {Column::Delka, Column::Te, Column::Fe, Column::Ti}) box(c, m)->setText(QStringLiteral("1"));
        plat::test::ScriptMsgBox(plat::vbYes);
        form.cmdInsert_Click();
        expect("the standard conditions inserted", praha);
        // The room's 20 raised to Tai 20.6; its 50 % taken with φi known.
        expect("the standard conditions inserted", {{Column::Ti, 4, "20.6"}, {Column::Fi, 4, "50.0"}});

        for (int m = 0; m < 12; ++m)
            for (Column c : {Column::Delka, Column::Te, Column::Fe}) box(c, m)->setText(QStringLiteral("1"));
        // CatalogueSide 1 presets the exterior tab and target for the pick.
        form.CatalogueSide = 1;
        PickInCatalogue("Praha", 0, false, 0, false);
        form.mnuPomuckyItem_Click(3);
        expect("Praha picked from the catalogue", praha);

        // The form is shown and made active so that the simulated double-clicks reach its boxes.
        form.show();
        QApplication::setActiveWindow(&form);
        plat::test::ScriptMsgBox(plat::vbOK);
        QTest::mouseDClick(form.txtTe[0], Qt::LeftButton);
        EXPECT_TRUE(plat::test::ShownMessages().back().text.contains(num(" -1.5 "))) << "the question's own form";
        expect("January's temperature copied", {{Column::Te, 0, "-1.5"}, {Column::Te, 7, "-1.5"}});
        plat::test::ScriptMsgBox(plat::vbOK);
        QTest::mouseDClick(form.txtFe[0], Qt::LeftButton);
        expect("January's humidity copied", {{Column::Fe, 0, "80.0"}, {Column::Fe, 11, "80.0"}});

        // Moving the focus from box to box and then processing the events delivers the focus-out
        // of each typed box. That focus-out reformats "31" into "31.0" and "3" into "3.0".
        form.txtDelka[0]->setFocus();
        form.txtDelka[0]->setText(QStringLiteral("31"));
        form.txtTe[5]->setFocus();
        form.txtTe[5]->setText(QStringLiteral("3"));
        form.txtFe[5]->setFocus();
        QCoreApplication::processEvents();
        expect("boxes left after typing", {{Column::Delka, 0, "31.0"}, {Column::Te, 5, "3.0"}});
        // Unloading and then delivering the deferred deletes lets the next separator round load a
        // new form.
        plat::Unload<frmFileboxMMV>();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    });
}

TEST_F(MonthlyPicksTest, StandardConditionsDialog) {
    kvtest::ForEachDecimalSeparator([&](QChar sep) {
        kv::DetermineDecimalIsDot();
        auto num = [sep](const char* t) { return QString::fromLatin1(t).replace(QLatin1Char('.'), sep); };
        kv::frmSetBound& d = plat::Load<kv::frmSetBound>();
        // The dialog loads the Glob values formatted under the separator in force: Tai 20.6, φ
        // 50.0, Ti 20.0 and ΔTai 0.6.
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
        // The interior record fills Ti 20, ΔTai 0.6, Tai 20.6 and φ 50. The whole numbers are
        // shown without decimals.
        d.cmdKat_Click(1);
        EXPECT_EQ(d.txtNumber[2]->text(), "20");
        EXPECT_EQ(d.txtNumber[3]->text(), num("0.6"));
        EXPECT_EQ(d.txtNumber[0]->text(), num("20.6"));
        EXPECT_EQ(d.txtNumber[1]->text(), "50");
        // An exterior record picked for the room asks first, and Yes is the answer. Praha then
        // sets Ti and Tai to -13 and ΔTai to 0, and it becomes the room name.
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
        // The question shown is LoadResString(6287). No keeps the previous locality.
        d.cmdKat_Click(0);
        EXPECT_EQ(plat::test::ShownMessages().back().text, plat::LoadResString(6287));
        EXPECT_EQ(d.txtLokalita->text(), "Praha");
        // Storno stores nothing.
        d.cmdZrus_Click();
        // Storno leaves GlobTi at 20 and writes no GlobTi setting.
        EXPECT_FLOAT_EQ(kv::GlobTi, 20.0f);
        EXPECT_EQ(plat::GetSetting(QString::fromLatin1(plat::kAppKey), QStringLiteral("Settings"),
                                   QStringLiteral("GlobTi")),
                  "");
        // Posted events run before the next round loads the dialog again.
        QCoreApplication::processEvents();
    });
    // OK stores the six values.
    kv::DetermineDecimalIsDot();
    kv::frmSetBound& d = plat::Load<kv::frmSetBound>();
    d.txtNumber[3]->setText(QStringLiteral("1"));
    // Ti 22 typed after ΔTai 1 leaves Tai at 21. OK then stores Ti 22, ΔTai 1 and Tai 21, and the
    // setting GlobTap reads "21".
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
