// Nordena's window driven through its named controls, offscreen: start and
// command line, the reactions that keep answers in step with the inputs,
// the rings, the pickers with scripted dialogs, and the answer files that
// Return, Esc and the close box leave behind.
#include "requirements/nordena_form.h"

#include "common/answer_files.h"
#include "common/design/frmcsntap.h"
#include "common/design/frmcsnte.h"
#include "common/design/frmdeltatai.h"
#include "common/numbers.h"
#include "common/program_state.h"
#include "platform/qt/forms.h"
#include "platform/qt/launcher.h"
#include "platform/qt/test_seams.h"
#include "requirements/frmcsnti.h"
#include "requirements/program_start.h"
#include "tests/support/test_support.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFocusEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

using kv::nordena::frmRequire;

QString WithSep(const char* text, QChar sep) {
    QString s = QString::fromUtf8(text);
    s.replace(QChar('#'), sep);
    return s;
}

class Nordena : public ::testing::Test {
protected:
    void SetUp() override {
        plat::SetProgramFolder(dir_.path());
        kv::req::CommandLine.clear();
    }
    void TearDown() override { kv::req::CommandLine.clear(); }

    frmRequire& Start(const QString& commandLine = QString()) {
        plat::Unload<frmRequire>();
        QCoreApplication::processEvents();
        kv::req::CommandLine = commandLine;
        frmRequire& f = plat::DefaultInstance<frmRequire>();
        f.show();
        QApplication::setActiveWindow(&f);
        return f;
    }
    QString Path(const char* name) const { return dir_.filePath(QString::fromLatin1(name)); }
    void CreateAnswerFiles(std::initializer_list<const char*> names) {
        for (const char* n : names) kvtest::WriteBytes(Path(n), "");
    }
    std::string Answer(const char* name) const { return kvtest::ReadBytes(Path(name)); }
    static void Leave(QWidget* box) {
        QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
        QApplication::sendEvent(box, &out);
    }
    QTemporaryDir dir_;
};

TEST_F(Nordena, StartsWithItsDefaultsAndCaptions) {
    kvtest::ForEachDecimalSeparator([this](QChar sep) {
        frmRequire& f = Start();
        EXPECT_EQ(kv::DecimalIsDot, sep == QChar('.'));
        EXPECT_EQ(kv::CountryCode, "CZ");
        EXPECT_EQ(kv::ProgramKeyFilter, kv::KeyFilter::Requirement);
        EXPECT_EQ(f.objectName(), "frmRequire");
        EXPECT_EQ(f.windowTitle(), QStringLiteral("Požadavky ČSN 730540-2 'Tepelná ochrana budov' (2011) včetně změny Z1 (2012)"));
        EXPECT_FALSE(f.windowFlags() & Qt::WindowMinimizeButtonHint);
        EXPECT_FALSE(f.windowFlags() & Qt::WindowMaximizeButtonHint);
        EXPECT_EQ(f.SSTab1->currentIndex(), 0);
        EXPECT_EQ(f.SSTab5->currentIndex(), 0);
        const QStringList tabs = {"Teplotní faktor", "Souč. prostupu tepla", "Bod. činitel prostupu", "Šíření vlhkosti"};
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(f.SSTab1->tabText(i), tabs[i]);
            EXPECT_TRUE(f.SSTab1->isTabEnabled(i));
        }
        EXPECT_EQ(f.SSTab5->tabText(1), QStringLiteral("Okna, dveře a ostatní výplně otvorů"));
        EXPECT_EQ(f.txtTTi->text(), WithSep("20#6", sep));
        EXPECT_EQ(f.txtTe->text(), "-15");
        EXPECT_EQ(f.cmbTyp->count(), 21);
        EXPECT_EQ(f.cmbTyp->currentIndex(), 0);
        EXPECT_EQ(f.cmbPsi->count(), 1);
        EXPECT_FALSE(f.optE3[0]->isEnabled());
        EXPECT_TRUE(f.fraGlazing->isHidden());
        EXPECT_FALSE(f.txtDeltaTai->isEnabled());
        EXPECT_FALSE(f.imgHelpT_ext->isEnabled());
        EXPECT_TRUE(f.optVyt[1]->isChecked());
        EXPECT_TRUE(f.lblTsiN->text().isEmpty() && f.lbl_fRsi->text().isEmpty() && f.lblRn->text().isEmpty());
        EXPECT_TRUE(f.lblTsiN->isHidden());
        EXPECT_EQ(f.Label14[1]->text(), QStringLiteral("Výpočet proveden dle ČSN 730540-2, čl. 5.1."));
        f.SSTab5->setCurrentIndex(1);
        EXPECT_EQ(f.Label14[1]->text(), QStringLiteral("Výpočet proveden dle ČSN 730540-2/Z1, čl. D.1."));
        EXPECT_TRUE(plat::test::MissingStrings().isEmpty()) << plat::test::MissingStrings().join(' ').toStdString();
    });
}

TEST_F(Nordena, TheArgumentOneLeavesOnlyTheFirstTab) {
    const struct { const char* args; bool onlyFirst; } cases[] = {
        {"1", true}, {"1 2", false}, {"11", false}, {"", false}, {"2", false},
    };
    for (const auto& c : cases) {
        frmRequire& f = Start(QString::fromLatin1(c.args));
        EXPECT_TRUE(f.SSTab1->isTabEnabled(0));
        for (int i = 1; i < 4; ++i) EXPECT_EQ(f.SSTab1->isTabEnabled(i), !c.onlyFirst) << c.args;
    }
    EXPECT_EQ(kv::req::JoinArguments({"1", "2"}), "1 2");
}

TEST_F(Nordena, ConstructionTypeSwitchesAccumulationAndGlazing) {
    frmRequire& f = Start();
    f.lblRn->setText("0.24");
    struct Case { int index; bool accumulationEnabled; bool glazingShown; };
    for (const Case& c : {Case{3, true, false}, Case{20, false, true}, Case{5, false, false}}) {
        f.cmbTyp->setCurrentIndex(c.index);
        EXPECT_EQ(f.optE3[0]->isEnabled(), c.accumulationEnabled) << c.index;
        EXPECT_EQ(f.optE3[1]->isEnabled(), c.accumulationEnabled) << c.index;
        EXPECT_EQ(f.fraAccumulation->isHidden(), c.glazingShown) << c.index;
        EXPECT_EQ(f.fraGlazing->isHidden(), !c.glazingShown) << c.index;
        EXPECT_TRUE(f.lblRn->text().isEmpty());
    }
}

TEST_F(Nordena, InteriorHumidityAboveSixtyOpensTheHumidInputs) {
    frmRequire& f = Start();
    QWidget* humidInputs[] = {f.Label1[7], f.Label2[0], f.txtDeltaTai, f.txtT_ext, f.imgHelpDeltaTai, f.imgHelpT_ext};
    f.txtFii->setFocus();
    QTest::keyClicks(f.txtFii, "6");
    for (QWidget* w : humidInputs) EXPECT_FALSE(w->isEnabled());
    QTest::keyClicks(f.txtFii, "1");
    for (QWidget* w : humidInputs) EXPECT_TRUE(w->isEnabled()) << w->objectName().toStdString();
    QTest::keyClick(f.txtFii, Qt::Key_Backspace);
    for (QWidget* w : humidInputs) EXPECT_FALSE(w->isEnabled());
}

TEST_F(Nordena, EveryInputChangeEmptiesItsTabsResults) {
    kvtest::ForEachDecimalSeparator([this](QChar sep) {
        frmRequire& f = Start();
        f.cmdVypocet[0]->click();
        EXPECT_EQ(f.lblTsiN->text(), WithSep("11#58", sep));
        EXPECT_EQ(f.lbl_fRsi->text(), WithSep("0#747", sep));
        EXPECT_FALSE(f.txtVyslTsi->toPlainText().isEmpty());
        // θae also sets θe.
        f.txtTae->setFocus();
        QTest::keyClicks(f.txtTae, "-12");
        EXPECT_EQ(f.txtTTe->text(), "-12");
        EXPECT_TRUE(f.lblTsiN->text().isEmpty() && f.lbl_fRsi->text().isEmpty());
        EXPECT_TRUE(f.txtVyslTsi->toPlainText().isEmpty());
        // A room option empties the temperature-factor results.
        f.cmdVypocet[1]->click();
        EXPECT_FALSE(f.txtVyslTsiO->toPlainText().isEmpty());
        f.optVyt[0]->click();
        EXPECT_TRUE(f.txtVyslTsiO->toPlainText().isEmpty() && f.lblTsiN->text().isEmpty());
        // Heat-transfer inputs empty the U results only.
        f.cmdVypocet[0]->click();
        // φi 7 becomes 71 below: the humid path, whose inputs follow, gives
        // a result for each of them (air above 100 % gives none).
        f.txtFii->setText("7");
        f.cmdPoz->click();
        EXPECT_EQ(f.lblRn->text(), WithSep("0#24", sep));
        for (QLineEdit* box : {f.txtTi, f.txtFii, f.txtDeltaTai, f.txtTe, f.txtT_ext, f.txtTiM, f.txtFw}) {
            f.cmdPoz->click();
            ASSERT_FALSE(f.lblRn->text().isEmpty()) << box->objectName().toStdString();
            box->setText(box->text() + "1");
            EXPECT_TRUE(f.lblRn->text().isEmpty()) << box->objectName().toStdString();
            EXPECT_TRUE(f.txtVyslUN->toPlainText().isEmpty());
        }
        f.cmbTyp->setCurrentIndex(3);
        f.cmdPoz->click();
        EXPECT_FALSE(f.lblRn->text().isEmpty());
        f.optE3[1]->click();
        EXPECT_TRUE(f.lblRn->text().isEmpty());
        EXPECT_FALSE(f.lblTsiN->text().isEmpty());   // the other tab's answer stays
        // The χ tab.
        for (QLineEdit* box : {f.txtTiM2, f.txtTe2}) {
            f.cmdPsi->click();
            EXPECT_TRUE(f.txtVyslPsi->toPlainText().contains(WithSep("Chi,N = 0#4 W/K", sep)));
            box->setText("5");
            EXPECT_TRUE(f.txtVyslPsi->toPlainText().isEmpty());
        }
    });
}

TEST_F(Nordena, BoxesNormaliseOnLeavingUnderBothSeparators) {
    kvtest::ForEachDecimalSeparator([this](QChar sep) {
        frmRequire& f = Start();
        struct Case { const char* typed; const char* left; };
        for (const Case& c : {Case{"20#50", "20#5"}, Case{"-", "0"}, Case{"", "0"}, Case{"007", "7"}}) {
            f.txtTi->setText(WithSep(c.typed, sep));
            Leave(f.txtTi);
            EXPECT_EQ(f.txtTi->text(), WithSep(c.left, sep)) << c.typed;
        }
        // Typing: letters are refused with a beep; so is a comma under a
        // decimal point, while a point under a decimal comma is the comma.
        f.txtTiM->setFocus();
        const int beeps = plat::test::BeepCount();
        QTest::keyClicks(f.txtTiM, sep == QChar('.') ? "1,5e" : "1.5e");
        EXPECT_EQ(f.txtTiM->text(), sep == QChar('.') ? "15" : "1,5");
        EXPECT_EQ(plat::test::BeepCount() - beeps, sep == QChar('.') ? 2 : 1);
    });
}

TEST_F(Nordena, EnterAndCtrlLeftGoRoundTheRings) {
    frmRequire& f = Start();
    f.SSTab1->setCurrentIndex(1);
    f.txtTi->setFocus();
    QTest::keyClick(f.txtTi, Qt::Key_Return);
    EXPECT_EQ(f.focusWidget(), f.txtFii);
    EXPECT_EQ(f.txtTi->text(), "20");
    for (QLineEdit* next : {f.txtTe, f.txtTiM, f.txtTi}) {
        QTest::keyClick(f.focusWidget(), Qt::Key_Return);
        EXPECT_EQ(f.focusWidget(), next);
    }
    QTest::keyClick(f.txtTi, Qt::Key_Left, Qt::ControlModifier);
    EXPECT_EQ(f.focusWidget(), f.txtTiM);
    f.SSTab1->setCurrentIndex(0);
    f.txtTTe->setFocus();
    QTest::keyClick(f.txtTTe, Qt::Key_Return);
    EXPECT_EQ(f.focusWidget(), f.txtTTi);
    QTest::keyClick(f.txtTTi, Qt::Key_Left, Qt::ControlModifier);
    EXPECT_EQ(f.focusWidget(), f.txtTTe);
    // A box outside the rings keeps the focus.
    f.SSTab1->setCurrentIndex(1);
    f.txtFii->setText("70");
    f.txtDeltaTai->setFocus();
    QTest::keyClick(f.txtDeltaTai, Qt::Key_Return);
    EXPECT_EQ(f.focusWidget(), f.txtDeltaTai);
}

TEST_F(Nordena, RefusalsBeepAndShowTheWarning) {
    frmRequire& f = Start();
    f.txtTTe->setText("25");
    plat::test::ScriptMsgBox(plat::vbOK);
    const int beeps = plat::test::BeepCount();
    f.cmdVypocet[0]->click();
    ASSERT_EQ(plat::test::ShownMessages().size(), 1u);
    const auto& shown = plat::test::ShownMessages()[0];
    EXPECT_EQ(shown.text, QStringLiteral("Byla zadána vyšší teplota venkovního vzduchu než teplota vnitřního vzduchu - požadavek nelze stanovit."));
    EXPECT_EQ(shown.title, "Pozor");
    EXPECT_EQ(shown.flags, plat::vbOKOnly | plat::vbExclamation);
    EXPECT_EQ(plat::test::BeepCount() - beeps, 1);
    EXPECT_TRUE(f.txtVyslTsi->toPlainText().isEmpty());
    // θim between 0 and 4 °C.
    f.txtTiM->setText("3");
    plat::test::ScriptMsgBox(plat::vbOK);
    f.cmdPoz->click();
    ASSERT_EQ(plat::test::ShownMessages().size(), 2u);
    EXPECT_TRUE(plat::test::ShownMessages()[1].text.contains(QStringLiteral("převažující návrhová vnitřní teplota")));
    EXPECT_TRUE(f.txtVyslUN->toPlainText().isEmpty() && f.lblRn->text().isEmpty());
}

// ---- answer files ----

TEST_F(Nordena, ReturnRightAfterStartLeavesTheFilesEmpty) {
    CreateAnswerFiles({"tsi.wrk", "rn.wrk", "frsi.wrk"});
    frmRequire& f = Start();
    f.cmdZrus->click();
    QCoreApplication::processEvents();
    EXPECT_FALSE(plat::IsLoaded<frmRequire>());
    for (const char* name : {"tsi.wrk", "rn.wrk", "frsi.wrk"}) {
        EXPECT_TRUE(QFile::exists(Path(name))) << name;
        EXPECT_EQ(Answer(name), "") << name;
    }
}

TEST_F(Nordena, ReturnWritesTheCurrentAnswers) {
    kvtest::ForEachDecimalSeparator([this](QChar sep) {
        CreateAnswerFiles({"tsi.wrk", "rn.wrk", "frsi.wrk"});
        frmRequire& f = Start();
        f.cmdVypocet[0]->click();          // opaque
        f.cmdVypocet[1]->click();          // then openings: these answers stand
        f.cmdPoz->click();
        f.cmdZrus->click();
        EXPECT_EQ(Answer("tsi.wrk"), WithSep(" 8#25 \r\n", sep).toStdString());
        EXPECT_EQ(Answer("frsi.wrk"), WithSep(" 0#653 \r\n", sep).toStdString());
        EXPECT_EQ(Answer("rn.wrk"), WithSep(" 0#24 \r\n", sep).toStdString());
        // What the graphics program reads back.
        EXPECT_EQ(kv::ReadAnswerFile(kv::AnswerFilePath(kv::kTsiAnswerFile)), 8.25f);
        EXPECT_EQ(kv::ReadAnswerFile(kv::AnswerFilePath(kv::kRnAnswerFile)), 0.24f);
    });
}

TEST_F(Nordena, AChangeAfterTheCalculationLeavesItsFilesEmpty) {
    CreateAnswerFiles({"tsi.wrk", "rn.wrk", "frsi.wrk"});
    frmRequire& f = Start();
    f.cmdVypocet[0]->click();
    f.cmdPoz->click();
    f.txtTFii->setText("55");
    f.cmdZrus->click();
    EXPECT_EQ(Answer("tsi.wrk"), "");
    EXPECT_EQ(Answer("frsi.wrk"), "");
    EXPECT_EQ(Answer("rn.wrk"), " 0.24 \r\n");
}

TEST_F(Nordena, OnlyExistingFilesAreWrittenAndEscReturns) {
    CreateAnswerFiles({"TSI.WRK"});
    frmRequire& f = Start();
    f.cmdVypocet[0]->click();
    f.cmdPoz->click();
    QTest::keyClick(f.txtTTi, Qt::Key_Escape);
    QCoreApplication::processEvents();
    EXPECT_FALSE(plat::IsLoaded<frmRequire>());
    EXPECT_EQ(Answer("TSI.WRK"), " 11.58 \r\n");
    EXPECT_EQ(QDir(dir_.path()).entryList(QDir::Files), QStringList{"TSI.WRK"});
}

TEST_F(Nordena, TheCloseBoxWritesNothing) {
    CreateAnswerFiles({"tsi.wrk", "rn.wrk", "frsi.wrk"});
    frmRequire& f = Start();
    f.cmdVypocet[0]->click();
    f.cmdPoz->click();
    f.close();
    QCoreApplication::processEvents();
    EXPECT_FALSE(plat::IsLoaded<frmRequire>());
    for (const char* name : {"tsi.wrk", "rn.wrk", "frsi.wrk"}) EXPECT_EQ(Answer(name), "") << name;
}

// ---- pickers ----

TEST_F(Nordena, InteriorConditionsPickerTakesBothValues) {
    kvtest::ForEachDecimalSeparator([this](QChar sep) {
        frmRequire& f = Start();
        f.cmdVypocet[0]->click();
        plat::test::ScriptModal([](QWidget& w) {
            auto& d = static_cast<kv::frmCSNTap&>(w);
            EXPECT_FALSE(d.optTypVyp[1]->isEnabled());
            EXPECT_FALSE(plat::IsBusyCursor());
            d.cmdOK->click();
        }, "frmCSNTap");
        f.imgHelpTap->click();
        EXPECT_FALSE(plat::IsLoaded<kv::frmCSNTap>());
        EXPECT_EQ(f.txtTTi->text(), WithSep("20#6", sep));
        EXPECT_EQ(f.txtTFii->text(), WithSep("50#0", sep));
        EXPECT_EQ(f.focusWidget(), f.txtTTi);
        EXPECT_TRUE(f.lblTsiN->text().isEmpty());   // the take-over is a change
    });
}

TEST_F(Nordena, StornoInAPickerKeepsTheBoxAndFocusesIt) {
    frmRequire& f = Start();
    f.SSTab1->setCurrentIndex(1);
    f.txtFii->setText("70");
    f.txtDeltaTai->setText("1");
    plat::test::ScriptModal([](QWidget& w) { static_cast<kv::frmDeltaTai&>(w).cmdZrusit->click(); }, "frmDeltaTai");
    f.imgHelpDeltaTai->click();
    EXPECT_EQ(f.txtDeltaTai->text(), "1");
    EXPECT_EQ(f.focusWidget(), f.txtDeltaTai);
    plat::test::ScriptModal([](QWidget& w) { static_cast<kv::nordena::frmCSNTi&>(w).cmdZrusit->click(); }, "frmCSNTi");
    f.imgHelpTTi->click();
    EXPECT_EQ(f.txtTi->text(), "20");
    EXPECT_EQ(f.txtFii->text(), "70");
    EXPECT_EQ(f.focusWidget(), f.txtTi);
}

TEST_F(Nordena, ExteriorPickersOfferOnlyTheExteriorAirWhereTheyMust) {
    frmRequire& f = Start();
    struct Case { QToolButton* button; QLineEdit* target; bool onlyAir; };
    const Case cases[] = {
        {f.imgHelp2, f.txtTae, false}, {f.imgHelpTe, f.txtTTe, false}, {f.imgHelpTTe, f.txtTe, true},
        {f.imgHelpT_ext, f.txtT_ext, false}, {f.imgTTe, f.txtTe2, true},
    };
    f.txtFii->setText("70");
    for (const Case& c : cases) {
        QString handedBack;
        plat::test::ScriptModal([&](QWidget& w) {
            auto& d = static_cast<kv::frmCSNTe&>(w);
            EXPECT_EQ(d.optProstredi[1]->isEnabled(), !c.onlyAir);
            EXPECT_EQ(d.optProstredi[2]->isEnabled(), !c.onlyAir);
            d.cmdDalsi->click();
            d.cmdOK->click();
            handedBack = d.txtTe->text();
        }, "frmCSNTe");
        c.button->click();
        EXPECT_EQ(c.target->text(), handedBack) << c.button->objectName().toStdString();
        EXPECT_NE(handedBack, "-100");
        EXPECT_EQ(f.focusWidget(), c.target);
    }
}

TEST_F(Nordena, InteriorTemperaturePickerOfTheHeatTransferTab) {
    frmRequire& f = Start();
    plat::test::ScriptModal([](QWidget& w) {
        auto& d = static_cast<kv::nordena::frmCSNTi&>(w);
        d.cmbBudova->setCurrentIndex(d.cmbBudova->findText(QStringLiteral("Sklady potravin")));
        d.cmbMist->setCurrentIndex(d.cmbMist->findText(QStringLiteral("chladírny ovoce")));
        d.cmdOK->click();
    }, "frmCSNTi");
    f.imgHelpTTi->click();
    EXPECT_EQ(f.txtTi->text(), "-1");
    EXPECT_EQ(f.txtFii->text(), "90");
    EXPECT_TRUE(f.txtDeltaTai->isEnabled());
    EXPECT_EQ(f.focusWidget(), f.txtTi);
}

}  // namespace
