// The layer calculators opened from a row of the regions editor: presets,
// the result taken into μ or λ, the row's mark and the inputs it remembers
// through saving, reopening and the row clipboard.
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <functional>
#include <gtest/gtest.h>

#include "common/numbers.h"
#include "main/calculators/frmspara.h"
#include "main/calculators/frmvzduch.h"
#include "main/input/editor_dialogs.h"
#include "main/input/frmfilebox3.h"
#include "main/task/records.h"
#include "platform/qt/forms.h"
#include "platform/qt/test_seams.h"
#include "tests/main/input/input_fixture.h"

namespace regions_calculators_test {

using kv::frmFileBox3;
using kv::frmSpara;
using kv::frmVzduch;
using kv::RecDT3;

// '#' in a text stands for the decimal separator in force.
QString Sep(const char* text, QChar sep) {
    QString t = QString::fromUtf8(text);
    t.replace(QLatin1Char('#'), sep);
    return t;
}

class RegionsCalculatorsTest : public kvtest::InputFormTest {
protected:
    void TearDown() override {
        if (plat::IsLoaded<frmFileBox3>()) Close();
        kv::DetermineDecimalIsDot();
        kvtest::InputFormTest::TearDown();
    }
    std::string dt3() const { return (stem() + QStringLiteral("DT3")).toStdString(); }
    std::vector<RecDT3> Pages() const { return kv::ReadRecords<RecDT3>(dt3()); }

    // One page: row 2 "Beton", λ 1.5, μ 23, in use.
    frmFileBox3& OpenWithBeton() {
        RecDT3 page;
        page.SetUsed(2, 1);
        page.SetName(2, "Beton");
        for (int d = 0; d < 3; ++d) {
            page.SetLambda(2, d, 1.5f);
            page.SetMu(2, d, 23);
        }
        EXPECT_TRUE(kv::WriteRecords(dt3(), std::vector<RecDT3>{page}));
        return Reopen();
    }
    frmFileBox3& Reopen() {
        if (plat::IsLoaded<frmFileBox3>()) Close();
        frmFileBox3& f = plat::Load<frmFileBox3>();
        EXPECT_TRUE(f.opened());
        return f;
    }
    void Close() {
        plat::DefaultInstance<frmFileBox3>().SavePage();
        plat::Unload<frmFileBox3>();
    }
    static void Spara(std::function<void(frmSpara&)> act) {
        plat::test::ScriptModal([act](QWidget& w) { act(static_cast<frmSpara&>(w)); }, "frmSpara");
    }
    static void Vzduch(std::function<void(frmVzduch&)> act) {
        plat::test::ScriptModal([act](QWidget& w) { act(static_cast<frmVzduch&>(w)); }, "frmVzduch");
    }
};

TEST_F(RegionsCalculatorsTest, DiffusionResultsByTabAndTheMarkTheyLeave) {
    struct Case {
        const char* what;
        int tab;
        const char* result;   // '#' = the separator in force
        bool compute;         // tab 0: the joints computed before OK
        const char* expected; // μ shown afterwards, nullptr = unchanged
    };
    const Case cases[] = {
        {"tab 0 computed", 0, "35#5", true, "35#5"},
        {"tab 0 OK at once takes nothing", 0, nullptr, false, nullptr},
        {"tab 1 rounded", 1, "1234#56", false, "1234#6"},
        {"tab 1 zero", 1, "0", false, nullptr},
        {"tab 1 negative", 1, "-5", false, nullptr},
        {"tab 2", 2, "12#25", false, "12#25"},
        {"tab 2 no result", 2, "-100", false, nullptr},
    };
    kvtest::ForEachDecimalSeparator([&](QChar sep) {
        kv::DetermineDecimalIsDot();
        for (const Case& c : cases) {
            SCOPED_TRACE(c.what);
            frmFileBox3& f = OpenWithBeton();
            ASSERT_EQ(f.txtMi[2]->text(), "23" + QString(sep) + "0");
            QStringList presets;
            Spara([&](frmSpara& s) {
                for (int k : {3, 7, 15}) presets << s.txtNumber[size_t(k)]->text();
                s.SSTab1->setCurrentIndex(c.tab);
                if (c.tab == 0 && c.compute) {
                    s.txtNumber[0]->setText(QStringLiteral("1"));
                    s.txtNumber[1]->setText(QStringLiteral("1"));
                    s.txtNumber[2]->setText(QStringLiteral("1"));
                    s.cmdVypocitat->click();
                    // The computed μ as a system with that separator shows it.
                    s.lblMi->setText(QStringLiteral("35.5"));
                } else if (c.tab == 1) {
                    s.txtNumber[5]->setText(Sep(c.result, sep));
                } else if (c.tab == 2) {
                    s.txtNumber[14]->setText(Sep(c.result, sep));
                }
                s.cmdOK->click();
            });
            f.OpenDiffusionCalculator(2);
            const QString mu = "23" + QString(sep) + "0";
            EXPECT_EQ(presets, QStringList({mu, mu, mu}));
            EXPECT_FALSE(plat::IsLoaded<frmSpara>());
            const RecDT3 stored = Pages()[0];
            if (c.expected) {
                EXPECT_EQ(f.txtMi[2]->text(), Sep(c.expected, sep));
                EXPECT_TRUE(f.chkPvM[2]->isChecked());
                EXPECT_NE(f.txtMi[2]->palette().color(QPalette::Base), f.palette().color(QPalette::Base));
                // Saved at once with the mark and the tab.
                EXPECT_EQ(stored.MuMark(2), -1);
                EXPECT_EQ(stored.CalcInt(RecDT3::kMuCalcInt, 2, 0), c.tab);
                EXPECT_FLOAT_EQ(stored.Mu(2, 0), kv::StrToSingle(f.txtMi[2]->text()));
            } else {
                EXPECT_EQ(f.txtMi[2]->text(), mu);
                EXPECT_FALSE(f.chkPvM[2]->isChecked());
                EXPECT_EQ(stored.MuMark(2), 0);
            }
            Close();
        }
    });
}

TEST_F(RegionsCalculatorsTest, DiffusionReopeningRestoresTheRememberedTabAndStornoForgetsIt) {
    frmFileBox3* f = &OpenWithBeton();
    Spara([](frmSpara& s) {
        s.SSTab1->setCurrentIndex(1);
        s.optVolby[3]->setChecked(true);
        s.txtNumber[3]->setText(QStringLiteral("200"));
        s.txtNumber[4]->setText(QStringLiteral("4"));
        s.cmdVypocitat->click();
        s.txtNumber[7]->setText(QStringLiteral("77"));  // another tab's input
        s.cmdOK->click();
    });
    f->OpenDiffusionCalculator(2);
    ASSERT_EQ(f->txtMi[2]->text(), "50.0");
    RecDT3 stored = Pages()[0];
    EXPECT_EQ(stored.CalcInt(RecDT3::kMuCalcInts, 2, 2), 3);
    EXPECT_FLOAT_EQ(stored.CalcNum(RecDT3::kMuCalcNums, 2, 7), 77.0f) << "every tab's inputs are remembered";

    // Saved, reloaded: the barrier tab comes back as it was; the foil tab
    // shows the row's μ, not what it remembered.
    f = &Reopen();
    ASSERT_TRUE(f->chkPvM[2]->isChecked());
    Spara([](frmSpara& s) {
        EXPECT_EQ(s.SSTab1->currentIndex(), 1);
        EXPECT_EQ(s.txtNumber[3]->text(), "200");
        EXPECT_EQ(s.txtNumber[4]->text(), "4");
        EXPECT_TRUE(s.optVolby[3]->isChecked());
        EXPECT_EQ(s.txtNumber[7]->text(), "50.0");
        s.cmdZrusit->click();
    });
    f->OpenDiffusionCalculator(2);
    EXPECT_EQ(f->txtMi[2]->text(), "50.0");
    EXPECT_FALSE(f->chkPvM[2]->isChecked());
    f->SavePage();
    stored = Pages()[0];
    EXPECT_EQ(stored.MuMark(2), 0);
    EXPECT_EQ(stored.CalcInt(RecDT3::kMuCalcInts, 2, 2), 0);
    EXPECT_FLOAT_EQ(stored.CalcNum(RecDT3::kMuCalcNums, 2, 3), 0.0f);
}

TEST_F(RegionsCalculatorsTest, AirLayerPresetsFromTheRow) {
    kvtest::ForEachDecimalSeparator([&](QChar sep) {
        kv::DetermineDecimalIsDot();
        frmFileBox3& f = OpenWithBeton();
        Vzduch([&](frmVzduch& v) {
            for (int k : {0, 3, 5, 8, 9}) EXPECT_EQ(v.txtNazev[size_t(k)]->text().trimmed(), "Beton") << k;
            EXPECT_EQ(v.txtNumber[8]->text(), Sep("1#500", sep));
            for (int k : {0, 3, 5, 13, 15}) EXPECT_EQ(v.txtLa[size_t(k)]->text(), Sep("1#500", sep)) << k;
            EXPECT_EQ(v.txtD[6]->text(), Sep("0#0006", sep));
            EXPECT_EQ(v.txtD[4]->text(), Sep("0#4000", sep));
            EXPECT_EQ(v.SSTab3->currentIndex(), 0);
            v.cmdZrusit->click();
        });
        f.OpenAirLayerCalculator(2);
        EXPECT_EQ(f.txtLambda[2]->text(), Sep("1#500", sep));
        EXPECT_FALSE(f.chkPvL[2]->isChecked());
        Close();
    });
}

TEST_F(RegionsCalculatorsTest, AirLayerMuOnRequest) {
    struct Case {
        const char* thickness;
        bool muRequested;
        bool approximate;
        const char* mu;  // '#' = separator
    };
    const Case cases[] = {
        {"0#05", true, false, "0#2"},   {"0#02", true, false, "0#5"},  {"0#005", true, false, "1#0"},
        {"0#05", false, false, "23#0"}, {"0#05", true, true, "23#0"},
    };
    kvtest::ForEachDecimalSeparator([&](QChar sep) {
        kv::DetermineDecimalIsDot();
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << c.thickness << " mu " << c.muRequested << " approx " << c.approximate);
            frmFileBox3& f = OpenWithBeton();
            QString handedBack;
            Vzduch([&](frmVzduch& v) {
                v.txtNumber[0]->setText(Sep(c.thickness, sep));
                v.chkMi->setChecked(c.muRequested);
                if (c.approximate) v.SSTab3->setCurrentIndex(5);
                v.cmdOK->click();
                handedBack = v.txtLambda->text();
            });
            f.OpenAirLayerCalculator(2);
            ASSERT_NE(handedBack, "-100");
            QString lambda = handedBack;
            kv::ToSystemDecimal(lambda);
            EXPECT_EQ(f.txtLambda[2]->text(), lambda);
            EXPECT_EQ(f.txtMi[2]->text(), Sep(c.mu, sep));
            EXPECT_TRUE(f.chkPvL[2]->isChecked());
            EXPECT_FALSE(f.chkPvM[2]->isChecked()) << "the μ set here is no diffusion result";
            EXPECT_EQ(Pages()[0].LambdaMark(2), -1);
            Close();
        }
    });
}

TEST_F(RegionsCalculatorsTest, AirLayerReopeningRestoresTheRememberedSubTab) {
    frmFileBox3* f = &OpenWithBeton();
    const QString longName = QStringLiteral("Ocelová kotva se jménem dlouhým 35.");
    ASSERT_EQ(longName.size(), 35);
    Vzduch([&](frmVzduch& v) {
        v.SSTab3->setCurrentIndex(3);
        v.SSTab2->setCurrentIndex(1);
        v.chkChi->setChecked(true);
        v.txtD[7]->setText(QStringLiteral("0.12"));
        v.txtNazev[9]->setText(longName);
        for (int k = 14; k <= 21; ++k) v.txtLa[size_t(k)]->setText(QString::number(k) + ".5");
        v.txtNumber[1]->setText(QStringLiteral("0.7"));  // another tab's input
        v.cmdOK->click();
    });
    f->OpenAirLayerCalculator(2);
    ASSERT_TRUE(f->chkPvL[2]->isChecked());
    const RecDT3 stored = Pages()[0];
    EXPECT_EQ(stored.CalcInt(RecDT3::kLambdaCalcInts, 2, 0), 3);
    EXPECT_EQ(stored.CalcInt(RecDT3::kLambdaCalcInts, 2, 1), 1);
    EXPECT_EQ(stored.buf.RawText(size_t(RecDT3::kLambdaCalcTexts + 300 * 9 + 30 * 2), 30),
              std::string("Ocelov\xe1 kotva se jm\xe9nem dlouh\xfd"));
    EXPECT_FLOAT_EQ(stored.CalcNum(RecDT3::kLambdaCalcNums, 2, 1), 0.7f);

    f = &Reopen();
    Vzduch([&](frmVzduch& v) {
        EXPECT_EQ(v.SSTab3->currentIndex(), 3);
        EXPECT_EQ(v.SSTab2->currentIndex(), 1);
        EXPECT_TRUE(v.chkChi->isChecked());
        EXPECT_EQ(v.txtD[7]->text(), "0.12");
        EXPECT_EQ(v.txtNazev[9]->text(), longName.left(30));
        for (int k = 14; k <= 21; ++k) EXPECT_EQ(v.txtLa[size_t(k)]->text(), QString::number(k) + ".5");
        // Not the remembered tab: its defaults and the presets.
        EXPECT_NE(v.txtNumber[1]->text(), "0.7");
        EXPECT_EQ(v.txtNazev[0]->text().trimmed(), "Beton");
        v.cmdZrusit->click();
    });
    f->OpenAirLayerCalculator(2);
    EXPECT_FALSE(f->chkPvL[2]->isChecked());
}

TEST_F(RegionsCalculatorsTest, ApproximateTabRestoresATypedFactorAfterItsOption) {
    frmFileBox3& f = OpenWithBeton();
    Vzduch([](frmVzduch& v) {
        v.SSTab3->setCurrentIndex(5);
        v.optTZM[10]->setChecked(true);
        v.txtNumber[9]->setText(QStringLiteral("0.35"));
        v.cmdOK->click();
    });
    f.OpenAirLayerCalculator(2);
    ASSERT_TRUE(f.chkPvL[2]->isChecked());
    Vzduch([](frmVzduch& v) {
        EXPECT_EQ(v.SSTab3->currentIndex(), 5);
        EXPECT_TRUE(v.optTZM[10]->isChecked());
        EXPECT_EQ(v.txtNumber[9]->text(), "0.35");
        EXPECT_TRUE(v.txtNumber[9]->isEnabled());
        v.cmdZrusit->click();
    });
    f.OpenAirLayerCalculator(2);
}

TEST_F(RegionsCalculatorsTest, MemorySurvivesSavingReloadingAndTheRowClipboard) {
    frmFileBox3* f = &OpenWithBeton();
    Vzduch([](frmVzduch& v) {
        v.SSTab3->setCurrentIndex(1);
        v.txtD[0]->setText(QStringLiteral("0.1"));
        v.txtD[1]->setText(QStringLiteral("0.6"));
        v.txtD[2]->setText(QStringLiteral("0.05"));
        v.txtNazev[1]->setText(QStringLiteral("Dřevo"));
        v.txtLa[1]->setText(QStringLiteral("0.18"));
        v.txtC[1]->setText(QStringLiteral("2510"));
        v.txtRo[1]->setText(QStringLiteral("400"));
        v.cmdOK->click();
    });
    f->OpenAirLayerCalculator(2);
    ASSERT_TRUE(f->chkPvL[2]->isChecked());
    const std::string saved = Pages()[0].buf.Bytes(0, RecDT3::kLength);

    // What the calculator shows when reopened on the row.
    auto inputs = [](frmVzduch& v) {
        QStringList out;
        out << QString::number(v.SSTab3->currentIndex());
        for (int k = 0; k < 3; ++k) out << v.txtD[size_t(k)]->text();
        for (int k = 0; k < 2; ++k)
            out << v.txtNazev[size_t(k)]->text() << v.txtLa[size_t(k)]->text() << v.txtC[size_t(k)]->text()
                << v.txtRo[size_t(k)]->text();
        return out;
    };
    QStringList first, second, pasted;
    f = &Reopen();
    EXPECT_EQ(f->PageRecord.buf.Bytes(0, RecDT3::kLength), saved) << "reloaded byte for byte";
    Vzduch([&](frmVzduch& v) {
        first = inputs(v);
        v.cmdOK->click();
    });
    f->OpenAirLayerCalculator(2);
    f = &Reopen();
    Vzduch([&](frmVzduch& v) {
        second = inputs(v);
        v.cmdOK->click();
    });
    f->OpenAirLayerCalculator(2);
    EXPECT_EQ(first, second);
    EXPECT_EQ(first[0], "1");
    EXPECT_EQ(first[8].trimmed(), "Dřevo");
    EXPECT_EQ(first[11], "400");

    // Through the row clipboard onto row 6.
    kv::CurrentRow = 3;
    f->CopyRow();
    kv::CurrentRow = 7;
    plat::test::ScriptModal([](QWidget& w) { static_cast<kv::frmVlozRadku&>(w).cmdOK->click(); }, "frmVlozRadku");
    f->InsertRow(true);
    ASSERT_TRUE(f->chkPvL[6]->isChecked());
    Vzduch([&](frmVzduch& v) {
        pasted = inputs(v);
        v.cmdZrusit->click();
    });
    f->OpenAirLayerCalculator(6);
    EXPECT_EQ(pasted, first);
}

TEST_F(RegionsCalculatorsTest, PomuckyTwoOpensTheCalculatorOfTheFocusedFirstDirectionField) {
    frmFileBox3& f = OpenWithBeton();
    f.show();
    f.activateWindow();
    struct Case { QLineEdit* field; QString form; };
    for (const Case& c : {Case{f.txtMi[2], "frmSpara"}, Case{f.txtLambda[2], "frmVzduch"}, Case{f.txtMi[12], ""},
                          Case{f.txtNazev[2], ""}}) {
        c.field->setFocus(Qt::OtherFocusReason);
        ASSERT_EQ(f.focusWidget(), c.field);
        const qsizetype before = plat::test::ShownForms().size();
        if (c.form == "frmSpara") Spara([](frmSpara& s) { s.cmdZrusit->click(); });
        if (c.form == "frmVzduch") Vzduch([](frmVzduch& v) { v.cmdZrusit->click(); });
        f.mnuPomuckyItem_Click(2);
        const QStringList shown = plat::test::ShownForms().mid(before);
        EXPECT_EQ(shown, c.form.isEmpty() ? QStringList() : QStringList{c.form});
        EXPECT_EQ(f.focusWidget(), c.field);
    }
}

}  // namespace regions_calculators_test
