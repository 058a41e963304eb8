// The monthly-climate form: its record, the interior humidity that follows
// its inputs, the keyboard path, the range warnings, the closing with
// stem.mmt, and the ways in.
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <cmath>
#include <functional>
#include <limits>

#include "common/numbers.h"
#include "main/core/shared_state.h"
#include "main/input/frmfilebox1.h"
#include "main/input/frmfileboxmmv.h"
#include "main/input/frmhelp.h"
#include "main/input/frmprodukce.h"
#include "main/input/monthly_catalogue.h"
#include "main/input/monthly_climate.h"
#include "main/task/records.h"
#include "platform/core/files.h"
#include "platform/core/numtext.h"
#include "platform/qt/datasource.h"
#include "platform/qt/forms.h"
#include "platform/qt/test_seams.h"
#include "platform/qt/twips.h"
#include "tests/main/input/input_fixture.h"

using kv::frmFileboxMMV;
using MmvColumn = kv::frmFileboxMMV::Column;

namespace kvtest {

class MonthlyFormTest : public InputFormTest {
protected:
    void SetUp() override {
        InputFormTest::SetUp();
        kv::BoundaryCatDir = programDir();
        kv::DetermineDecimalIsDot();
    }
    void TearDown() override {
        kv::SetMonthlyCatalogueHooks({});
        kv::DetermineDecimalIsDot();
        InputFormTest::TearDown();
    }

    std::string mmv() const { return stem().toStdString() + "MMV"; }
    bool mmtExists() const { return plat::FileExistsNoCase(stem().toStdString() + "mmt"); }
    std::string mmtBytes() const {
        const auto path = plat::ResolveNoCase(stem().toStdString() + "mmt");
        return path ? kvtest::ReadBytes(QString::fromStdString(*path)) : std::string();
    }
    kv::RecMMV stored() const {
        const auto recs = kv::ReadRecords<kv::RecMMV>(mmv());
        return recs.empty() ? kv::RecMMV{} : recs.front();
    }
    void store(const kv::RecMMV& r) const { ASSERT_TRUE(kv::WriteRecords(mmv(), std::vector<kv::RecMMV>{r})); }
    // The end command answered Yes: the form goes, and stem.mmt as it
    // wrote it comes back.
    std::string EndTheWork(frmFileboxMMV& f) const {
        plat::test::ScriptMsgBox(plat::vbYes);
        f.mnuKonec->trigger();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_FALSE(plat::IsLoaded<frmFileboxMMV>());
        return mmtBytes();
    }
    // The end command answered Yes and the refusal that follows OK: the
    // form stays, and the refusal comes back.
    static plat::test::ShownMessage RefusalOfTheEnd(frmFileboxMMV& f) {
        plat::test::ScriptMsgBox(plat::vbYes);
        plat::test::ScriptMsgBox(plat::vbOK);
        f.mnuKonec->trigger();
        EXPECT_TRUE(plat::IsLoaded<frmFileboxMMV>());
        return plat::test::ShownMessages().back();
    }
    // The catalogue database the range check looks for (a stand-in file).
    void InstallConditionCatalogue() const { kvtest::WriteBytes(programDir() + "/OPODM32.MDB", "x"); }

    static frmFileboxMMV& Shown() {
        frmFileboxMMV& f = plat::Load<frmFileboxMMV>();
        f.show();
        QApplication::setActiveWindow(&f);
        QCoreApplication::processEvents();
        return f;
    }
};

}  // namespace kvtest

using kvtest::MonthlyFormTest;

namespace {

// A number text with the system's separator.
QString MmvNum(const char* text, QChar sep) { return QString::fromLatin1(text).replace(QLatin1Char('.'), sep); }

std::vector<std::string> MmtFileLines(const std::string& bytes) {
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < bytes.size()) {
        const size_t end = bytes.find("\r\n", start);
        if (end == std::string::npos) break;
        lines.push_back(bytes.substr(start, end - start));
        start = end + 2;
    }
    return lines;
}

// A record of twelve plain months (31 days, 20 °C and 50 % inside, 0 °C and
// 80 % outside) that the form shows and closes without a question.
kv::RecMMV PlainYear() {
    kv::RecMMV r;
    r.SetExteriorVariant(2);
    r.SetStartMonthComputed(1);
    r.SetYears(1);
    for (int m = 0; m < 12; ++m) {
        r.SetDays(m, 31);
        r.SetInteriorTemp(m, 20);
        r.SetInteriorRH(m, 50);
        r.SetExteriorTemp(m, 0);
        r.SetExteriorRH(m, 80);
    }
    return r;
}

}  // namespace

TEST_F(MonthlyFormTest, NewTaskOpensWithItsDefaultsAndClosingWithoutValuesAsksFirst) {
    kvtest::WriteBytes(stem() + "mmt", "older file");
    kvtest::ForEachDecimalSeparator([&](QChar sep) {
        kv::DetermineDecimalIsDot();
        QFile::remove(QString::fromStdString(mmv()));
        plat::test::ScriptModal([&](QWidget& w) {
            auto& f = static_cast<frmFileboxMMV&>(w);
            const int days[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
            for (int m = 0; m < 12; ++m) {
                EXPECT_EQ(f.txtDelka[size_t(m)]->text(), QString::number(days[m]) + sep + "0") << m;
                for (QLineEdit* b : {f.txtTi[size_t(m)], f.txtFi[size_t(m)], f.txtTe[size_t(m)], f.txtFe[size_t(m)]})
                    EXPECT_EQ(b->text(), MmvNum("0.0", sep)) << b->objectName().toStdString();
                EXPECT_FALSE(f.txtFi[size_t(m)]->isEnabled());
            }
            EXPECT_TRUE(f.optFi[1]->isChecked());
            EXPECT_TRUE(f.optFi[1]->font().bold());
            EXPECT_EQ(f.Combo2->currentIndex(), 2);
            EXPECT_EQ(f.Combo1->currentIndex(), 2);
            EXPECT_TRUE(f.chkPocMes->isChecked());
            EXPECT_FALSE(f.txtNumber[0]->isEnabled());
            EXPECT_EQ(f.txtNumber[0]->text(), "10");
            EXPECT_EQ(f.txtNumber[4]->text(), "1");
            EXPECT_EQ(f.txtNumber[5]->text(), MmvNum("5.0", sep));
            EXPECT_FALSE(f.txtNumber[2]->isEnabled());
            EXPECT_EQ(f.windowTitle(), "Zadání okrajových podmínek pro roční bilanci vlhkosti");

            const size_t before = plat::test::ShownMessages().size();
            plat::test::ScriptMsgBox(plat::vbNo);
            f.close();
            EXPECT_TRUE(f.isVisible());
            EXPECT_EQ(plat::test::ShownMessages().size(), before + 1);
            EXPECT_EQ(plat::test::ShownMessages().back().text,
                      "Ve formuláři nejsou zadány žádné průměrné měsíční hodnoty.\r\nBez těchto hodnot není možné "
                      "stanovit roční bilanci zkondenzované a vypařené vodní páry.\r\n\r\nChcete v tomto okamžiku "
                      "opustit zadávání dat?");
            EXPECT_EQ(plat::test::ShownMessages().back().title, "Pozor");
            plat::test::ScriptMsgBox(plat::vbYes);
            f.close();
        }, "frmFileboxMMV");
        ASSERT_TRUE(kv::ShowMonthlyClimateForm());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);  // the closed form goes
        EXPECT_EQ(mmtBytes(), "older file");  // Yes writes nothing
        ASSERT_EQ(kvtest::ReadBytes(QString::fromStdString(mmv())).size(), 388u);
        const kv::RecMMV r = stored();
        EXPECT_EQ(r.Days(1), 28.0f);
        EXPECT_EQ(r.HumidityMode(), 1);
        EXPECT_EQ(r.HumidityClass(), 2);
        EXPECT_EQ(r.ExteriorVariant(), 2);
        EXPECT_EQ(r.StartMonth(), 10);
        EXPECT_EQ(r.StartMonthComputed(), 1);
        EXPECT_EQ(r.Years(), 1);
        EXPECT_EQ(r.RHSurcharge(), 5.0f);
    });
}

TEST_F(MonthlyFormTest, OneExteriorTemperatureIsEnoughForTheEndCommandToWriteTheFile) {
    plat::test::ScriptModal([&](QWidget& w) {
        auto& f = static_cast<frmFileboxMMV&>(w);
        f.txtTe[0]->setText("-1");
        plat::test::ScriptMsgBox(plat::vbNo);
        f.mnuKonec->trigger();
        EXPECT_TRUE(f.isVisible());
        plat::test::ScriptMsgBox(plat::vbYes);
        f.mnuKonec->trigger();
    }, "frmFileboxMMV");
    ASSERT_TRUE(kv::ShowMonthlyClimateForm());
    ASSERT_EQ(plat::test::ShownMessages().size(), 2u);
    EXPECT_EQ(plat::test::ShownMessages()[0].text, "Chcete opravdu ukončit práci s daty?");
    EXPECT_EQ(plat::test::ShownMessages()[0].title, "Konec práce:");
    const std::vector<std::string> lines = MmtFileLines(mmtBytes());
    ASSERT_EQ(lines.size(), 66u);
    EXPECT_EQ(lines[0], "!@#2014!@#");
    EXPECT_EQ(lines[1], "31");
    EXPECT_EQ(lines[3], "-1");
    EXPECT_EQ(lines[61], " 2 ");
    EXPECT_EQ(lines[62], " 1 ");
    EXPECT_EQ(lines[63], " 10 ");
    EXPECT_EQ(lines[65], "5");
}

TEST_F(MonthlyFormTest, ClassModeShowsTheComputedHumidityWithOneDecimal) {
    frmFileboxMMV& f = plat::Load<frmFileboxMMV>();
    ASSERT_TRUE(f.opened());
    kvtest::ForEachDecimalSeparator([&](QChar sep) {
        kv::DetermineDecimalIsDot();
        f.Combo2->setCurrentIndex(2);
        f.txtTi[0]->setText("20");
        f.txtTe[0]->setText("0");
        f.txtFe[0]->setText("80");
        EXPECT_EQ(f.txtFi[0]->text(), MmvNum("55.6", sep));
        f.Combo2->setCurrentIndex(-1);  // no class: nothing to compute with, the month keeps its value
        f.txtFe[0]->setText("70");
        EXPECT_EQ(f.txtFi[0]->text(), MmvNum("55.6", sep));
        f.txtFe[0]->setText("80");
        f.Combo2->setCurrentIndex(4);
        f.txtTi[0]->setText("0");
        EXPECT_EQ(f.txtFi[0]->text(), MmvNum("100.0", sep));
        // A month without an exterior humidity in range keeps its value.
        f.txtFi[0]->setText("33");
        for (const char* phiE : {"0", "100.1"}) {
            f.txtFe[0]->setText(MmvNum(phiE, sep));
            EXPECT_EQ(f.txtFi[0]->text(), "33") << phiE;
        }
        f.txtFe[0]->setText("100");
        EXPECT_EQ(f.txtFi[0]->text(), MmvNum("100.0", sep));
    });
}

TEST_F(MonthlyFormTest, ProductionModeFollowsTheProductionAirChangeAndVolumeOnly) {
    frmFileboxMMV& f = plat::Load<frmFileboxMMV>();
    kvtest::ForEachDecimalSeparator([&](QChar sep) {
        kv::DetermineDecimalIsDot();
        f.optFi[2]->setChecked(true);
        EXPECT_TRUE(f.txtNumber[2]->isEnabled());
        EXPECT_FALSE(f.Combo2->isEnabled());
        for (int m : {0, 6}) {
            f.txtTi[size_t(m)]->setText("20");
            f.txtTe[size_t(m)]->setText("0");
            f.txtFe[size_t(m)]->setText("80");
        }
        f.txtFe[1]->setText("0");
        f.txtFi[1]->setText("7");
        f.txtNumber[1]->setText(MmvNum("0.5", sep));
        f.txtNumber[3]->setText("50");
        f.txtNumber[2]->setText(MmvNum("0.1", sep));
        EXPECT_EQ(f.txtFi[0]->text(), MmvNum("44.1", sep));  // January, n · 1
        EXPECT_EQ(f.txtFi[6]->text(), MmvNum("32.5", sep));  // July, n · 2
        EXPECT_EQ(f.txtFi[1]->text(), "7");               // no exterior humidity
        f.txtFi[0]->setText("1");
        for (int i : {0, 4, 5}) f.txtNumber[size_t(i)]->setText("3");
        EXPECT_EQ(f.txtFi[0]->text(), "1");
        f.txtNumber[3]->setText("100");
        EXPECT_EQ(f.txtFi[0]->text(), MmvNum("32.5", sep));
        f.txtNumber[3]->setText("0");  // no room: no excess
        EXPECT_EQ(f.txtFi[0]->text(), MmvNum("20.9", sep));
    });
}

TEST_F(MonthlyFormTest, SwitchingTheHumidityModeComputesAndKeepsTypedValues) {
    frmFileboxMMV& f = plat::Load<frmFileboxMMV>();
    f.optFi[0]->setChecked(true);
    EXPECT_TRUE(f.txtFi[0]->isEnabled());
    EXPECT_TRUE(f.Label6[4]->isEnabled());
    EXPECT_FALSE(f.Combo2->isEnabled());
    EXPECT_TRUE(f.optFi[0]->font().bold());
    EXPECT_FALSE(f.optFi[1]->font().bold());
    for (int m = 0; m < 12; ++m) {
        f.txtTi[size_t(m)]->setText("20");
        f.txtFi[size_t(m)]->setText("33");
    }
    f.txtTe[0]->setText("0");
    f.txtFe[0]->setText("80");  // only January can be computed
    EXPECT_EQ(f.txtFi[0]->text(), "33");  // typed mode computes nothing

    f.optFi[1]->setChecked(true);
    EXPECT_FALSE(f.txtFi[0]->isEnabled());
    EXPECT_FALSE(f.Label6[10]->isEnabled());
    EXPECT_TRUE(f.Combo2->isEnabled());
    EXPECT_EQ(f.txtFi[0]->text(), "55.6");
    EXPECT_EQ(f.txtFi[1]->text(), "33");

    f.optFi[0]->setChecked(true);
    EXPECT_TRUE(f.txtFi[0]->isEnabled());
    EXPECT_EQ(f.txtFi[0]->text(), "55.6");
    f.SaveRecord();
    EXPECT_EQ(stored().HumidityMode(), 0);
    EXPECT_FLOAT_EQ(stored().InteriorRH(0), 55.6f);
}

TEST_F(MonthlyFormTest, ReopeningARecordOfTheClassModeRecomputesItsHumidities) {
    kv::RecMMV r;
    for (int m = 0; m < 12; ++m) {
        r.SetDays(m, 30);
        r.SetInteriorTemp(m, 20);
        r.SetInteriorRH(m, 12);  // stale
    }
    r.SetExteriorRH(0, 80);      // January computable, the rest not
    r.SetHumidityMode(1);
    r.SetHumidityClass(2);
    r.SetExteriorVariant(0);
    r.SetYears(3);
    r.SetStartMonth(7);
    store(r);
    frmFileboxMMV& f = plat::Load<frmFileboxMMV>();
    EXPECT_EQ(f.txtFi[0]->text(), "55.6");
    EXPECT_EQ(f.txtFi[1]->text(), "12.0");
    EXPECT_FLOAT_EQ(f.record().InteriorRH(0), 55.6f);  // the record holds what is shown
    EXPECT_EQ(f.Combo1->currentIndex(), 0);
    EXPECT_FALSE(f.chkPocMes->isChecked());
    EXPECT_TRUE(f.txtNumber[0]->isEnabled());
    EXPECT_EQ(f.txtNumber[0]->text(), "7");
}

TEST_F(MonthlyFormTest, IndexesOutsideTheListsShowNoEntryAndAreKept) {
    kv::RecMMV r;
    r.SetHumidityMode(1);
    r.SetHumidityClass(7);
    r.SetExteriorVariant(-1);
    for (int m = 0; m < 12; ++m) {
        r.SetDays(m, 30);
        r.SetInteriorTemp(m, 20);
        r.SetExteriorRH(m, 80);
    }
    std::string bytes = r.buf.bytes();
    bytes.replace(270, 4, "keep");  // bytes the form does not own
    kvtest::WriteBytes(QString::fromStdString(mmv()), bytes);
    frmFileboxMMV& f = plat::Load<frmFileboxMMV>();
    EXPECT_EQ(f.Combo2->currentIndex(), -1);
    EXPECT_EQ(f.Combo1->currentIndex(), -1);
    EXPECT_EQ(f.txtFi[0]->text(), "0.0");  // no class: nothing computed, the stored value shown
    f.SaveRecord();
    EXPECT_EQ(stored().HumidityClass(), 7);
    EXPECT_EQ(stored().ExteriorVariant(), -1);
    EXPECT_EQ(kvtest::ReadBytes(QString::fromStdString(mmv())).substr(270, 4), "keep");
    f.Combo2->setCurrentIndex(0);
    f.Combo1->setCurrentIndex(1);
    f.SaveRecord();
    EXPECT_EQ(stored().HumidityClass(), 0);
    EXPECT_EQ(stored().ExteriorVariant(), 1);
}

TEST_F(MonthlyFormTest, ClearingAsksAndWritesTheDefaultsAtOnce) {
    frmFileboxMMV& f = plat::Load<frmFileboxMMV>();
    f.optFi[2]->setChecked(true);
    f.txtTe[3]->setText("-7");
    f.txtDelka[3]->setText("2");
    f.SaveRecord();
    plat::test::ScriptMsgBox(plat::vbNo);
    f.mnuClearForm->trigger();
    EXPECT_EQ(f.txtTe[3]->text(), "-7");
    plat::test::ScriptMsgBox(plat::vbYes);
    f.mnuClearForm->trigger();
    ASSERT_EQ(plat::test::ShownMessages().size(), 2u);
    EXPECT_EQ(plat::test::ShownMessages()[1].text,
              "Formulář bude po vynulování všech položek prázdný.\r\nChcete opravdu vynulovat všechny položky ve "
              "formuláři?");
    EXPECT_EQ(f.txtTe[3]->text(), "0.0");
    EXPECT_EQ(f.txtDelka[3]->text(), "30.0");
    EXPECT_TRUE(f.optFi[1]->isChecked());
    EXPECT_EQ(stored().ExteriorTemp(3), 0.0f);
    EXPECT_EQ(stored().Days(3), 30.0f);
    EXPECT_EQ(stored().HumidityMode(), 1);
}

TEST_F(MonthlyFormTest, ClassListKeepsItsClassWhenCtrlLeftLeavesIt) {
    frmFileboxMMV& f = Shown();
    f.Combo2->setFocus();
    QCoreApplication::processEvents();
    ASSERT_EQ(QApplication::focusWidget(), f.Combo2);
    f.Combo2->setCurrentIndex(3);
    QTest::keyClick(f.Combo2, Qt::Key_Left, Qt::ControlModifier);
    EXPECT_EQ(QApplication::focusWidget(), f.optFi[1]);
    EXPECT_EQ(f.Combo2->currentIndex(), 3);
    f.Combo2->setFocus();
    QTest::keyClick(f.Combo2, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), f.txtDelka[0]);
    EXPECT_EQ(f.Combo2->currentIndex(), 3);
    f.hide();
}

TEST_F(MonthlyFormTest, ConstructionVariantShowsItsNoteInTheFrameItNeeds) {
    frmFileboxMMV& f = plat::Load<frmFileboxMMV>();
    struct Case { int index; const char* start; int width; };
    const Case cases[] = {{0, "Pro jednoplášťové střechy", 4755}, {1, "Pro konstrukce v kontaktu se zeminou", 4755},
                          {2, "Pro běžné konstrukce", 8415}};
    for (const Case& c : cases) {
        f.Combo1->setCurrentIndex(c.index);
        EXPECT_TRUE(f.Label3->text().startsWith(QString::fromUtf8(c.start))) << c.index;
        EXPECT_NEAR(plat::PixelsToTwipsX(f.Frame2[0]->width()), c.width, 20) << c.index;
    }
    EXPECT_EQ(f.Combo1->itemText(1), "podlaha na zemině");
}

TEST_F(MonthlyFormTest, EnterAndCtrlLeftWalkTheFormInReadingOrder) {
    frmFileboxMMV& f = Shown();
    enum Key { Enter, CtrlLeft };
    struct Case { const char* what; int mode; QWidget* from; Key key; QWidget* to; };
    const Case cases[] = {
        {"θi to φi", 0, f.txtTi[4], Enter, f.txtFi[4]},
        {"θi skips the disabled φi", 1, f.txtTi[4], Enter, f.txtTe[4]},
        {"θe back over the disabled φi", 1, f.txtTe[3], CtrlLeft, f.txtTi[3]},
        {"φe to the next month", 1, f.txtFe[5], Enter, f.txtDelka[6]},
        {"days back to the month before", 1, f.txtDelka[6], CtrlLeft, f.txtFe[5]},
        {"December to the option set", 2, f.txtFe[11], Enter, f.optFi[2]},
        {"January back to V", 2, f.txtDelka[0], CtrlLeft, f.txtNumber[3]},
        {"January back to the class", 1, f.txtDelka[0], CtrlLeft, f.Combo2},
        {"January back to the first option", 0, f.txtDelka[0], CtrlLeft, f.optFi[0]},
        {"option to the class", 1, f.optFi[1], Enter, f.Combo2},
        {"option to n", 2, f.optFi[2], Enter, f.txtNumber[1]},
        {"option back to December", 0, f.optFi[0], CtrlLeft, f.txtFe[11]},
        {"n back to its option", 2, f.txtNumber[1], CtrlLeft, f.optFi[2]},
        {"V to January", 2, f.txtNumber[3], Enter, f.txtDelka[0]},
        {"years stay", 2, f.txtNumber[4], Enter, f.txtNumber[4]},
        {"surcharge stays", 2, f.txtNumber[5], CtrlLeft, f.txtNumber[5]},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        f.optFi[size_t(c.mode)]->setChecked(true);
        c.from->setFocus();
        QCoreApplication::processEvents();
        ASSERT_EQ(QApplication::focusWidget(), c.from);
        if (c.key == Enter) QTest::keyClick(c.from, Qt::Key_Return);
        else QTest::keyClick(c.from, Qt::Key_Left, Qt::ControlModifier);
        EXPECT_EQ(QApplication::focusWidget(), c.to);
    }
    EXPECT_EQ(plat::test::BeepCount(), 0);
    // Pasting is closed in every box.
    f.txtFe[2]->setFocus();
    QTest::keyClick(f.txtFe[2], Qt::Key_V, Qt::ControlModifier);
    QTest::keyClick(f.txtFe[2], Qt::Key_Insert, Qt::ShiftModifier);
    QTest::keyClick(f.txtFe[2], Qt::Key_X);
    EXPECT_EQ(plat::test::BeepCount(), 3);
    f.hide();
}

TEST_F(MonthlyFormTest, BoxesLeftOutsideTheirRangeShowTheirWarningPanel) {
    frmFileboxMMV& f = plat::Load<frmFileboxMMV>();
    struct Case { MmvColumn column; int index; const char* text; bool warned; };
    const Case cases[] = {
        {MmvColumn::Delka, 0, "0.09", true},   {MmvColumn::Delka, 0, "1000.5", true}, {MmvColumn::Delka, 0, "0.1", false},
        {MmvColumn::Delka, 0, "1000", false},  {MmvColumn::Fe, 4, "0", true},         {MmvColumn::Fe, 4, "1", false},
        {MmvColumn::Fe, 4, "100", false},      {MmvColumn::Number, 1, "0", false},    {MmvColumn::Number, 3, "0", true},
        {MmvColumn::Number, 5, "5", false},    {MmvColumn::Number, 5, "5.1", true},   {MmvColumn::Number, 0, "12", false},
        {MmvColumn::Number, 0, "13", true},    {MmvColumn::Number, 4, "100", false},  {MmvColumn::Number, 4, "101", true},
        {MmvColumn::Ti, 2, "-", false},        {MmvColumn::Te, 2, "500.5", true},
    };
    struct Setup { const char* what; bool catalogue; int32_t limitCheck; };
    const Setup setups[] = {{"checked", true, -1}, {"no catalogue file", false, -1}, {"check off", true, 0}};
    kvtest::ForEachDecimalSeparator([&](QChar sep) {
        kv::DetermineDecimalIsDot();
        for (const Setup& s : setups) {
            QFile::remove(programDir() + "/OPODM32.MDB");
            if (s.catalogue) InstallConditionCatalogue();
            kv::LimitCheck = s.limitCheck;
            for (const Case& c : cases) {
                SCOPED_TRACE(std::string(s.what) + ": " + c.text);
                QLineEdit* box = f.Box(c.column, c.index);
                QPushButton* panel = f.WarningPanel(c.column, c.index);
                const int normal = c.column == MmvColumn::Number ? 624 : 516;
                box->clear();
                box->setText(MmvNum(c.text, sep));
                EXPECT_TRUE(panel->isHidden());
                const int beeps = plat::test::BeepCount();
                LoseFocus(box);
                const bool warned = c.warned && s.catalogue && s.limitCheck != 0;
                EXPECT_EQ(!panel->isHidden(), warned);
                EXPECT_EQ(plat::test::BeepCount() - beeps, warned ? 1 : 0);
                EXPECT_NEAR(plat::PixelsToTwipsX(box->width()), warned ? normal - 132 : normal, 16);
            }
        }
    });
    kv::DetermineDecimalIsDot();
    // A text that is no number becomes 0 in the box's format.
    f.txtTi[2]->setText("-");
    LoseFocus(f.txtTi[2]);
    EXPECT_EQ(f.txtTi[2]->text(), "0.0");
    // Any change hides the panel again; a click explains the range.
    InstallConditionCatalogue();
    kv::LimitCheck = -1;
    f.txtDelka[0]->setText("0.05");
    LoseFocus(f.txtDelka[0]);
    ASSERT_FALSE(f.cmdDny[0]->isHidden());
    f.txtDelka[0]->setText("0.051");
    EXPECT_TRUE(f.cmdDny[0]->isHidden());
    EXPECT_NEAR(plat::PixelsToTwipsX(f.txtDelka[0]->width()), 516, 16);
    f.txtDelka[0]->setText("1500");
    LoseFocus(f.txtDelka[0]);
    plat::test::ScriptMsgBox(plat::vbOK);
    f.cmdDny[0]->click();
    EXPECT_TRUE(f.cmdDny[0]->isHidden());
    EXPECT_NEAR(plat::PixelsToTwipsX(f.txtDelka[0]->width()), 516, 16);
    ASSERT_EQ(plat::test::ShownMessages().size(), 1u);
    EXPECT_EQ(plat::test::ShownMessages()[0].text,
              "Zadaná hodnota délky úseku\r\nleží mimo běžné fyzikální meze:\r\n( 0.1 ; 1000 ).");
    EXPECT_EQ(plat::test::ShownMessages()[0].title, "Kontrola hodnot");
    // A panel whose value is back in range only hides itself.
    f.txtNumber[0]->setText("13");
    LoseFocus(f.txtNumber[0]);
    f.txtNumber[0]->blockSignals(true);
    f.txtNumber[0]->setText("7");
    f.txtNumber[0]->blockSignals(false);
    f.cmdNumber[0]->click();
    EXPECT_TRUE(f.cmdNumber[0]->isHidden());
    EXPECT_EQ(plat::test::ShownMessages().size(), 1u);
    // The start month computed: its panel goes with the box.
    f.chkPocMes->setChecked(false);
    f.txtNumber[0]->setText("13");
    LoseFocus(f.txtNumber[0]);
    ASSERT_FALSE(f.cmdNumber[0]->isHidden());
    f.chkPocMes->setChecked(true);
    EXPECT_TRUE(f.cmdNumber[0]->isHidden());
    EXPECT_FALSE(f.txtNumber[0]->isEnabled());
}

TEST_F(MonthlyFormTest, DoubleClickCopiesTheValueToEveryMonthAndRecomputes) {
    frmFileboxMMV& f = Shown();
    kvtest::ForEachDecimalSeparator([&](QChar sep) {
        kv::DetermineDecimalIsDot();
        for (int m = 0; m < 12; ++m) {
            f.txtTi[size_t(m)]->setText("20");
            f.txtFe[size_t(m)]->setText(m == 5 ? "0" : "80");
            f.txtFi[size_t(m)]->setText("1");
        }
        f.txtTe[1]->setText("3");
        f.txtTe[0]->setText(MmvNum("-2.5", sep));
        plat::test::ScriptMsgBox(plat::vbCancel);
        QTest::mouseDClick(f.txtTe[0], Qt::LeftButton);
        EXPECT_EQ(f.txtTe[1]->text(), "3");
        plat::test::ScriptMsgBox(plat::vbOK);
        QTest::mouseDClick(f.txtTe[0], Qt::LeftButton);
        const auto& shown = plat::test::ShownMessages().back();
        EXPECT_EQ(shown.text, "Chcete, aby byla hodnota " + MmvNum("-2.5", sep) +
                                  " C zadána jako vnější teplota ve všech měsících?");
        EXPECT_EQ(shown.title, "Opakované zadání");
        for (int m = 0; m < 12; ++m) {
            EXPECT_EQ(f.txtTe[size_t(m)]->text(), MmvNum("-2.5", sep)) << m;
            EXPECT_EQ(f.txtFi[size_t(m)]->text(), m == 5 ? "1" : MmvNum("51.6", sep)) << m;
        }
        for (int m = 0; m < 12; ++m) f.txtTe[size_t(m)]->clear();
    });
    f.hide();
}

TEST_F(MonthlyFormTest, HelperComputationOfTheProductionOnlyFromItsBox) {
    frmFileboxMMV& f = Shown();
    f.optFi[2]->setChecked(true);
    EXPECT_FALSE(f.mnuPomuckyItem[4]->isEnabled());
    f.txtNumber[2]->setFocus();
    QCoreApplication::processEvents();
    EXPECT_TRUE(f.mnuPomuckyItem[4]->isEnabled());
    f.txtNumber[1]->setFocus();
    QCoreApplication::processEvents();
    EXPECT_FALSE(f.mnuPomuckyItem[4]->isEnabled());

    kvtest::ForEachDecimalSeparator([&](QChar sep) {
        kv::DetermineDecimalIsDot();
        f.txtNumber[2]->setText(MmvNum("0.25", sep));
        QApplication::setActiveWindow(&f);
        f.txtNumber[2]->setFocus();
        QCoreApplication::processEvents();
        plat::test::ScriptModal([](QWidget& w) {
            auto& d = static_cast<kv::frmProdukce&>(w);
            d.cmbZdroj[0]->setCurrentIndex(24);  // drying laundry
            d.txtPocet[0]->setText("1");
            d.cmdVypocitat->click();
            d.cmdOK->click();
        }, "frmProdukce");
        f.mnuPomuckyItem[4]->trigger();
        EXPECT_EQ(f.txtNumber[2]->text(), MmvNum("0.500", sep));
        EXPECT_FALSE(plat::IsLoaded<kv::frmProdukce>());

        QApplication::setActiveWindow(&f);
        f.txtNumber[2]->setFocus();
        QCoreApplication::processEvents();
        plat::test::ScriptModal([](QWidget& w) {
            auto& d = static_cast<kv::frmProdukce&>(w);
            d.txtPocet[0]->setText("3");
            d.txtNumber[0]->setText("1");
            d.cmdVypocitat->click();
            d.cmdZrusit->click();
        }, "frmProdukce");
        f.mnuPomuckyItem[4]->trigger();
        EXPECT_EQ(f.txtNumber[2]->text(), MmvNum("0.500", sep));
    });
    // Elsewhere the command does nothing.
    QApplication::setActiveWindow(&f);
    f.txtNumber[3]->setFocus();
    QCoreApplication::processEvents();
    EXPECT_FALSE(f.mnuPomuckyItem[4]->isEnabled());
    f.mnuPomuckyItem_Click(4);
    EXPECT_EQ(plat::test::ShownForms().size(), 4);
    f.hide();
}

TEST_F(MonthlyFormTest, LoadingKeepsTheSettingsOfTheHumidityInTheStore) {
    const QString section = "Settings";
    kvtest::ForEachDecimalSeparator([&](QChar sep) {
        kv::DetermineDecimalIsDot();
        QFile::remove(plat::SettingsFilePath(QString::fromLatin1(plat::kAppKey)));
        Set(section, "DeltaP3", "abc");      // no number: its default
        Set(section, "CoeffN4", "0");        // no multiplier: its default
        Set(section, "CoeffN0", MmvNum("1.5", sep));
        Set(section, "BreakPoint2", "25");
        Set(section, "GlobLoc", "Brno");
        Set(section, "GlobTap", MmvNum("21.5", sep));
        plat::Load<frmFileboxMMV>();
        const struct { const char* key; const char* value; } expected[] = {
            {"BreakPoint1", "0"}, {"BreakPoint2", "25"}, {"DeltaP1", "270"}, {"DeltaP2", "640"},
            {"DeltaP3", "810"},   {"DeltaP4", "1080"},   {"DeltaP5", "1360"}, {"CoeffN0", "1.5"},
            {"CoeffN3", "1"},     {"CoeffN4", "2"},      {"CoeffN8", "2"},    {"CoeffN9", "1"},
            {"CoeffN11", "1"},
        };
        for (const auto& e : expected) EXPECT_EQ(Get(section, e.key), MmvNum(e.value, sep)) << e.key;
        EXPECT_FLOAT_EQ(kv::MonthlyMoistureSettings.CoeffN[0], 1.5f);
        EXPECT_FLOAT_EQ(kv::MonthlyMoistureSettings.DeltaP[2], 810.0f);
        EXPECT_FLOAT_EQ(kv::MonthlyMoistureSettings.BreakPoint2, 25.0f);
        EXPECT_EQ(kv::GlobLoc, "Brno");
        EXPECT_FLOAT_EQ(kv::GlobTap, 21.5f);
        EXPECT_FLOAT_EQ(kv::GlobFii, 50.0f);
        EXPECT_EQ(kv::GlobRoom, "Obývací místnosti");
        EXPECT_EQ(Get(section, "GlobTi"), "");  // the standard conditions are only read
        EXPECT_EQ(plat::Load<frmFileboxMMV>().cmdInsert->toolTip(), "Rychlé vložení podmínek (Brno)");
        plat::test::ScriptMsgBox(plat::vbYes);  // no monthly values: close anyway
        plat::Unload<frmFileboxMMV>();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    });
}

// A temperature outside what the calculation takes (below absolute zero or
// above 10000 °C) or a humidity outside 0..100 % is refused when it is
// typed: the warning says why, the text stays and the focus goes back to
// it, and the form does not close while it stands. Whatever it takes the
// calculation takes as well.
TEST_F(MonthlyFormTest, ValuesNoPhysicsAllowsAreRefusedAtEntryAndNeverWritten) {
    struct Case { const char* what; MmvColumn column; int month; const char* typed; const char* why; };
    const char* const temperature = "\r\nmusí ležet mezi -273,15 °C a 10000 °C";
    const std::string exterior = std::string("teploty v exteriéru") + temperature;
    const std::string interior = std::string("teploty v interiéru") + temperature;
    const Case cases[] = {
        {"exterior below absolute zero", MmvColumn::Te, 0, "-300", exterior.c_str()},
        {"interior just below it", MmvColumn::Ti, 3, "-273.16", interior.c_str()},
        {"interior above 10000", MmvColumn::Ti, 8, "10000.5", interior.c_str()},
        {"-273.1", MmvColumn::Te, 9, "-273.1", nullptr},
        {"10000", MmvColumn::Ti, 10, "10000", nullptr},
        {"interior humidity above 100", MmvColumn::Fi, 2, "100.5", "vlhkosti v interiéru\r\nmusí ležet mezi 0 a 100"},
        {"interior humidity below 0", MmvColumn::Fi, 2, "-0.1", "vlhkosti v interiéru\r\nmusí ležet mezi 0 a 100"},
        {"exterior humidity above 100", MmvColumn::Fe, 4, "101", "vlhkosti v exteriéru\r\nmusí ležet mezi 0 a 100"},
        {"absolute zero itself", MmvColumn::Te, 5, "-273.15", nullptr},
        {"humidity 0", MmvColumn::Fe, 6, "0", nullptr},
        {"humidity 100", MmvColumn::Fi, 7, "100", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        kvtest::WriteBytes(stem() + "mmt", "older file");
        QFile::remove(QString::fromStdString(mmv()));
        frmFileboxMMV& f = Shown();
        f.optFi[0]->setChecked(true);  // φi typed
        for (int m = 0; m < 12; ++m) f.txtTe[size_t(m)]->setText("-5");
        QLineEdit* box = f.Box(c.column, c.month);
        box->setFocus();
        box->selectAll();
        QTest::keyClicks(box, QString::fromLatin1(c.typed));
        if (c.why) plat::test::ScriptMsgBox(plat::vbOK);
        const size_t shown = plat::test::ShownMessages().size();
        QTest::keyClick(box, Qt::Key_Return);
        QCoreApplication::processEvents();  // the refusal follows the focus change
        if (c.why) {
            ASSERT_EQ(plat::test::ShownMessages().size(), shown + 1);
            const plat::test::ShownMessage m = plat::test::ShownMessages().back();
            EXPECT_TRUE(m.text.startsWith(QStringLiteral("Zadaná hodnota ") + QString::fromUtf8(c.why))) << m.text.toStdString();
            EXPECT_EQ(m.title, "Pozor");
            EXPECT_EQ(QApplication::focusWidget(), box);
            EXPECT_EQ(box->text(), QString::fromLatin1(c.typed));
            // The end command cannot close the form over it either.
            plat::test::ScriptMsgBox(plat::vbYes);  // end the work?
            plat::test::ScriptMsgBox(plat::vbOK);   // the refusal again
            f.mnuKonec->trigger();
            EXPECT_TRUE(plat::IsLoaded<frmFileboxMMV>());
            EXPECT_EQ(plat::test::ShownMessages().back().text, m.text);
            EXPECT_EQ(kvtest::ReadBytes(stem() + "mmt"), "older file");
            // Corrected, the box is left as any other.
            box->selectAll();
            QTest::keyClicks(box, QStringLiteral("20"));
            QTest::keyClick(box, Qt::Key_Return);
            QCoreApplication::processEvents();
            EXPECT_NE(QApplication::focusWidget(), box);
            EXPECT_EQ(box->text(), "20.0");
        } else {
            EXPECT_EQ(plat::test::ShownMessages().size(), shown);
            EXPECT_NE(QApplication::focusWidget(), box);
        }
        const std::vector<std::string> lines = MmtFileLines(EndTheWork(f));
        ASSERT_EQ(lines.size(), 66u);
        for (int m = 0; m < 12; ++m) {
            const kv::RecMMV r = stored();
            EXPECT_TRUE(kv::MonthlyTemperatureAllowed(r.InteriorTemp(m)) && kv::MonthlyTemperatureAllowed(r.ExteriorTemp(m)));
            EXPECT_TRUE(kv::MonthlyHumidityAllowed(r.InteriorRH(m)) && kv::MonthlyHumidityAllowed(r.ExteriorRH(m)));
        }
    }
}

// A record of an older file that holds such a value shows it; the form
// refuses to close over it and stem.mmt is not written from it.
TEST_F(MonthlyFormTest, StoredImpossibleValueKeepsTheFormOpenUntilCorrected) {
    kv::RecMMV r;
    r.SetExteriorVariant(2);
    r.SetStartMonthComputed(1);
    for (int m = 0; m < 12; ++m) {
        r.SetDays(m, 30);
        r.SetExteriorTemp(m, -5);
        r.SetExteriorRH(m, 80);
    }
    r.SetExteriorTemp(1, -300);
    store(r);
    kvtest::WriteBytes(stem() + "mmt", "older file");
    frmFileboxMMV& f = Shown();
    EXPECT_EQ(f.txtTe[1]->text(), "-300.0");
    plat::test::ScriptMsgBox(plat::vbYes);
    plat::test::ScriptMsgBox(plat::vbOK);
    f.mnuKonec->trigger();
    EXPECT_TRUE(plat::IsLoaded<frmFileboxMMV>());
    EXPECT_EQ(QApplication::focusWidget(), f.txtTe[1]);
    EXPECT_EQ(kvtest::ReadBytes(stem() + "mmt"), "older file");
    EXPECT_EQ(stored().ExteriorTemp(1), -300.0f);  // the record is not touched either
    f.txtTe[1]->setText("-4");
    plat::test::ScriptMsgBox(plat::vbYes);
    f.mnuKonec->trigger();
    EXPECT_EQ(MmtFileLines(mmtBytes())[8], "-4");
}

// A computed interior humidity outside 0..100 % stands in a disabled box:
// the refusal on closing names what the user can change instead and puts
// the focus there, so the form can always be left.
TEST_F(MonthlyFormTest, AComputedHumidityNoPhysicsAllowsNamesTheBoxTheUserCanChange) {
    struct Case {
        const char* what;
        int mode;
        float production;       // G, kg/h
        float storedHumidity;   // φi of March as the record holds it
        float marchExterior;    // φe of March: 0 keeps φi as stored
        const char* why;        // the start of the refusal
        const char* after;      // its end
    };
    const Case cases[] = {
        {"negative production G", 2, -0.5f, 50, 80, "Relativní vlhkost v interiéru vypočtená pro měsíc I. (-",
         "vychází záporná, protože produkce vodní páry G je záporná.\r\nOpravte produkci vodní páry G (nejméně 0 kg/h)."},
        {"older record, class mode", 1, 0, 150, 0, "Relativní vlhkost v interiéru v měsíci III. (150.0 %)",
         "v tomto způsobu zadání ji nelze opravit.\r\nZvolte možnost „je známa vnitřní vlhkost (např. při "
         "klimatizaci)“ a vlhkost opravte."},
        {"older record, production mode", 2, 0.1f, -20, 0, "Relativní vlhkost v interiéru v měsíci III. (-20.0 %)",
         "a vlhkost opravte."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        kv::RecMMV r;
        r.SetHumidityMode(int16_t(c.mode));
        r.SetHumidityClass(2);
        r.SetExteriorVariant(2);
        r.SetStartMonthComputed(1);
        r.SetAirChange(0.5f);
        r.SetVapourProduction(c.production);
        r.SetRoomVolume(50);
        for (int m = 0; m < 12; ++m) {
            r.SetDays(m, 30);
            r.SetInteriorTemp(m, 20);
            r.SetExteriorTemp(m, -5);
            r.SetExteriorRH(m, m == 2 ? c.marchExterior : 80);
            r.SetInteriorRH(m, c.storedHumidity);
        }
        store(r);
        kvtest::WriteBytes(stem() + "mmt", "older file");
        frmFileboxMMV& f = Shown();
        const plat::test::ShownMessage m = RefusalOfTheEnd(f);
        ASSERT_TRUE(plat::IsLoaded<frmFileboxMMV>());
        EXPECT_TRUE(m.text.startsWith(QString::fromUtf8(c.why))) << m.text.toStdString();
        EXPECT_TRUE(m.text.endsWith(QString::fromUtf8(c.after))) << m.text.toStdString();
        EXPECT_EQ(m.title, "Pozor");
        EXPECT_EQ(kvtest::ReadBytes(stem() + "mmt"), "older file");
        // The user goes where the message points.
        QWidget* target = QApplication::focusWidget();
        ASSERT_NE(target, nullptr);
        ASSERT_TRUE(target->isEnabled());
        if (c.mode == 2 && c.production < 0) {
            ASSERT_EQ(target, f.txtNumber[2]);
            QTest::keyClicks(target, QStringLiteral("1"));
            QTest::keyClick(target, Qt::Key_Return);
        } else {
            ASSERT_EQ(target, f.optFi[0]);
            QTest::keyClick(target, Qt::Key_Space);
            ASSERT_TRUE(f.optFi[0]->isChecked());
            ASSERT_TRUE(f.txtFi[2]->isEnabled());
            f.txtFi[2]->setFocus();
            f.txtFi[2]->selectAll();
            QTest::keyClicks(f.txtFi[2], QStringLiteral("60"));
            QTest::keyClick(f.txtFi[2], Qt::Key_Return);
        }
        QCoreApplication::processEvents();
        const std::vector<std::string> lines = MmtFileLines(EndTheWork(f));
        ASSERT_EQ(lines.size(), 66u);
        for (int month = 0; month < 12; ++month) {
            const std::string& line = lines[size_t(4 + 5 * month)];
            float phiI = -1;
            EXPECT_TRUE(plat::ParseSingle(line, '.', phiI)) << "month " << month << ": " << line;
            EXPECT_TRUE(phiI >= 0 && phiI <= 100) << "month " << month << ": " << line;
        }
    }
}

// A damaged record whose value the form cannot show (a start month of 13,
// 0 or -1 the calculation is to take; an option or a list entry that is not
// there) keeps the form open on closing, names the field (and the file and
// the number stored for a list) and puts the focus there; nothing is
// written in the value's place, a stem.mmt written before stays, and what
// the user then chooses goes into stem.mmt.
TEST_F(MonthlyFormTest, AStoredValueTheFormCannotShowIsRefusedOnClosingNeverReplaced) {
    const char* startMonth =
        "Zadaná hodnota počátečního měsíce výpočtu\r\nmusí ležet mezi 1 a 12, jinou hodnotu nelze přijmout.";
    struct Case {
        const char* what;
        std::function<void(kv::RecMMV&)> damage;
        const char* message;  // %1 the file as the disk names it
        std::function<QWidget*(frmFileboxMMV&)> target;
        std::function<void(frmFileboxMMV&)> choose;  // what the user does there
        int line;                                    // the line of stem.mmt that shows the choice
        const char* written;
    };
    auto typeStartMonth = [](frmFileboxMMV& f) {
        QTest::keyClicks(f.txtNumber[0], QStringLiteral("7"));
        QTest::keyClick(f.txtNumber[0], Qt::Key_Return);
    };
    auto startMonthBox = [](frmFileboxMMV& f) -> QWidget* { return f.txtNumber[0]; };
    const Case cases[] = {
        {"start month 13", [](kv::RecMMV& r) { r.SetStartMonth(13); }, startMonth, startMonthBox, typeStartMonth,
         63, " 7 "},
        {"start month 0", [](kv::RecMMV& r) { r.SetStartMonth(0); }, startMonth, startMonthBox, typeStartMonth, 63,
         " 7 "},
        {"start month -1", [](kv::RecMMV& r) { r.SetStartMonth(-1); }, startMonth, startMonthBox, typeStartMonth,
         63, " 7 "},
        {"humidity given by option 5", [](kv::RecMMV& r) { r.SetHumidityMode(5); },
         "Způsob zadání vnitřní vlhkosti uložený v souboru %1 (hodnota 5) není žádnou z nabízených možností. "
         "Zvolte jednu z nich.",
         [](frmFileboxMMV& f) -> QWidget* { return f.optFi[0]; },
         [](frmFileboxMMV& f) { QTest::keyClick(f.optFi[0], Qt::Key_Space); }, 4, "50"},
        {"humidity class 7", [](kv::RecMMV& r) {
             r.SetHumidityMode(1);
             r.SetHumidityClass(7);
         },
         "Třída vnitřní vlhkosti uložená v souboru %1 (hodnota 7) není žádnou z tříd seznamu. Vyberte třídu ze "
         "seznamu.",
         [](frmFileboxMMV& f) -> QWidget* { return f.Combo2; },
         [](frmFileboxMMV& f) { f.Combo2->setCurrentIndex(2); }, 4, "55.6"},
        {"construction type 5", [](kv::RecMMV& r) { r.SetExteriorVariant(5); },
         "Typ převažující konstrukce uložený v souboru %1 (hodnota 5) není žádným z typů seznamu. Vyberte typ ze "
         "seznamu.",
         [](frmFileboxMMV& f) -> QWidget* { return f.Combo1; },
         [](frmFileboxMMV& f) { f.Combo1->setCurrentIndex(0); }, 61, " 0 "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        kv::RecMMV r = PlainYear();
        r.SetHumidityMode(0);
        r.SetHumidityClass(2);
        r.SetStartMonthComputed(0);  // the start month is taken as given
        r.SetStartMonth(10);
        c.damage(r);
        QFile::remove(QString::fromStdString(mmv()));
        // The file named in small letters: the message names it so.
        ASSERT_TRUE(kv::WriteRecords(stem().toStdString() + "mmv", std::vector<kv::RecMMV>{r}));
        kvtest::WriteBytes(stem() + "mmt", "older file");
        frmFileboxMMV& f = Shown();
        const plat::test::ShownMessage m = RefusalOfTheEnd(f);
        ASSERT_TRUE(plat::IsLoaded<frmFileboxMMV>());
        EXPECT_EQ(m.text, QString::fromUtf8(c.message).replace(QStringLiteral("%1"), QStringLiteral("roh.mmv")));
        EXPECT_EQ(m.title, "Pozor");
        EXPECT_EQ(QApplication::focusWidget(), c.target(f));
        EXPECT_EQ(kvtest::ReadBytes(stem() + "mmt"), "older file");
        c.choose(f);
        QCoreApplication::processEvents();
        const std::vector<std::string> lines = MmtFileLines(EndTheWork(f));
        ASSERT_EQ(lines.size(), 66u);
        EXPECT_EQ(lines[size_t(c.line)], c.written);
        EXPECT_EQ(lines[63], c.line == 63 ? c.written : " 10 ");
        QFile::remove(stem() + "mmv");
    }
}

// A surcharge typed with two decimals, as its box keeps it when left, is
// the same number at every later opening: showing it with one decimal
// wrote 0.3 for a typed 0.25 when the form was next closed, unasked.
TEST_F(MonthlyFormTest, ATypedSurchargeIsKeptAtTheNextOpening) {
    kvtest::ForEachDecimalSeparator([this](QChar sep) {
        kv::DetermineDecimalIsDot();
        kv::RecMMV r = PlainYear();
        store(r);
        frmFileboxMMV& f = Shown();
        f.txtNumber[5]->setFocus();
        f.txtNumber[5]->selectAll();
        QTest::keyClicks(f.txtNumber[5], MmvNum("0.25", sep));
        QTest::keyClick(f.txtNumber[5], Qt::Key_Return);
        EXPECT_EQ(f.txtNumber[5]->text(), MmvNum("0.25", sep));
        EXPECT_EQ(MmtFileLines(EndTheWork(f)).back(), "0.25");
        EXPECT_EQ(stored().RHSurcharge(), 0.25f);

        frmFileboxMMV& again = Shown();
        EXPECT_EQ(again.txtNumber[5]->text(), MmvNum("0.25", sep));
        EXPECT_EQ(MmtFileLines(EndTheWork(again)).back(), "0.25");
        EXPECT_EQ(stored().RHSurcharge(), 0.25f);
    });
}

// A damaged record's surcharge that is no number is refused by name when
// stem.mmt is written, and stays in stem.MMV for the user to type anew: it
// no longer became the 0 that the text shown for it reads as.
TEST_F(MonthlyFormTest, ASurchargeThatIsNoNumberIsRefusedNeverReplacedByZero) {
    for (float damaged : {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()}) {
        SCOPED_TRACE(damaged);
        kv::RecMMV r = PlainYear();
        r.SetRHSurcharge(damaged);
        store(r);
        while (const auto written = plat::ResolveNoCase(stem().toStdString() + "mmt"))
            QFile::remove(QString::fromStdString(*written));
        kvtest::WriteBytes(stem() + "mmt", "older file");
        frmFileboxMMV& f = Shown();
        plat::test::ScriptMsgBox(plat::vbYes);
        plat::test::ScriptMsgBox(plat::vbOK);  // the refusal of stem.mmt
        f.mnuKonec->trigger();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_FALSE(plat::IsLoaded<frmFileboxMMV>());
        EXPECT_FALSE(mmtExists());
        EXPECT_EQ(plat::test::ShownMessages().back().text,
                  "Chyba v přirážce k relativní vlhkosti: uložená hodnota není číslo. Zadejte přirážku znovu.");
        EXPECT_FALSE(std::isfinite(stored().RHSurcharge()));

        // A number typed in its place is taken.
        frmFileboxMMV& again = Shown();
        again.txtNumber[5]->setText(QStringLiteral("2"));
        EXPECT_EQ(MmtFileLines(EndTheWork(again)).back(), "2");
        EXPECT_EQ(stored().RHSurcharge(), 2.0f);
    }
}

TEST_F(MonthlyFormTest, ARecordFileThatCannotBeOpenedKeepsTheFormClosed) {
    QDir().mkpath(QString::fromStdString(mmv()));  // a folder where the file should be
    plat::test::ScriptMsgBox(plat::vbOK);          // the file error, given up
    EXPECT_FALSE(kv::ShowMonthlyClimateForm());
    EXPECT_FALSE(plat::IsLoaded<frmFileboxMMV>());
    EXPECT_TRUE(plat::test::ShownForms().isEmpty());
    EXPECT_FALSE(mmtExists());
}

TEST_F(MonthlyFormTest, TheTaskDescriptionFormOpensItForTheActiveTask) {
    plat::test::ScriptModal([&](QWidget& outer) {
        auto& description = static_cast<kv::frmFileBox1&>(outer);
        plat::test::ScriptModal([&](QWidget& w) {
            auto& f = static_cast<frmFileboxMMV&>(w);
            // Reached through the task's held folder, named as the user knows it.
            EXPECT_EQ(QString::fromStdString(plat::ShownPath(f.stem().toStdString())), stem());
            f.txtTi[0]->setText("21");
            plat::test::ScriptMsgBox(plat::vbYes);
            f.mnuKonec->trigger();
        }, "frmFileboxMMV");
        description.cmdMesice->click();
        plat::test::ScriptMsgBox(plat::vbYes);  // no solver input yet: end anyway
        description.mnuKonec->trigger();
    }, "frmFileBox1");
    ASSERT_TRUE(kv::ShowTaskDescriptionForm());
    EXPECT_EQ(stored().InteriorTemp(0), 21.0f);
    EXPECT_EQ(MmtFileLines(mmtBytes()).size(), 66u);
}

TEST_F(MonthlyFormTest, ContextHelpShowsTheTopicOfTheFocusedBox) {
    frmFileboxMMV& f = Shown();
    f.txtDelka[3]->setFocus();
    QCoreApplication::processEvents();
    plat::test::ScriptMsgBox(plat::vbOK);
    f.mnuPomuckyItem[0]->trigger();
    ASSERT_EQ(plat::test::ShownMessages().size(), 1u);
    EXPECT_EQ(plat::test::ShownMessages()[0].text,
              "Soubor nápověd HELP32.MDB není v adresáři programu!\r\nNápovědu nelze zobrazit.");

    InstallHelpDatabase();
    for (auto [box, topic] : {std::pair<QWidget*, int>{f.txtDelka[3], 35}, {f.txtNumber[5], 45}}) {
        box->setFocus();
        QCoreApplication::processEvents();
        int shown = 0;
        plat::test::ScriptModal([&](QWidget& w) {
            shown = static_cast<kv::frmHELP&>(w).Data1->Value("HelpIndex").toInt();
            static_cast<kv::frmHELP&>(w).cmdNavrat->click();
        }, "frmHELP");
        f.mnuPomuckyItem[0]->trigger();
        EXPECT_EQ(shown, topic);
    }
    f.hide();
}

TEST_F(MonthlyFormTest, CatalogueCommandsGoToTheRegisteredCatalogue) {
    frmFileboxMMV& f = plat::Load<frmFileboxMMV>();
    EXPECT_EQ(f.mnuPomuckyItem[3]->text(), "K&atalog okrajových  podmínek");
    EXPECT_EQ(f.cmdInfo->toolTip(), "Zobrazení aktuálního nastavení podmínek");
    EXPECT_EQ(f.cmdSet->toolTip(), "Změna nastavení standardních podmínek");

    // The catalogue takes the commands and quiets the range check.
    int picks = 0;
    bool visible = true;
    kv::MonthlyCatalogueHooks hooks;
    hooks.pick = [&](frmFileboxMMV& form) {
        ++picks;
        EXPECT_EQ(&form, &f);
    };
    hooks.catalogueVisible = [&] { return visible; };
    kv::SetMonthlyCatalogueHooks(hooks);
    f.mnuPomuckyItem[3]->trigger();
    EXPECT_EQ(picks, 1);
    InstallConditionCatalogue();
    kv::LimitCheck = -1;
    f.txtDelka[0]->setText("0");
    LoseFocus(f.txtDelka[0]);
    EXPECT_TRUE(f.cmdDny[0]->isHidden());
    visible = false;
    LoseFocus(f.txtDelka[0]);
    EXPECT_FALSE(f.cmdDny[0]->isHidden());
}
