// Nordesk's window driven through its named controls, offscreen: start and
// command line, the U table and its heat-flow list, the calculations as
// they reach the labels, the reactions that empty results, the information
// boxes, the pickers with scripted dialogs, and the answer files that
// Return, Esc and the close box leave behind.
#include "requirements/nordesk_form.h"

#include "common/answer_files.h"
#include "common/design/frmcsntap.h"
#include "common/design/frmcsnte.h"
#include "common/numbers.h"
#include "common/program_state.h"
#include "platform/qt/forms.h"
#include "platform/qt/launcher.h"
#include "platform/qt/test_seams.h"
#include "requirements/program_start.h"
#include "requirements/stn_requirements.h"
#include "tests/support/test_support.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

using NordeskForm = kv::nordesk::frmRequire;

QString NordeskSep(const char* text, QChar sep) {
    QString s = QString::fromUtf8(text);
    s.replace(QChar('#'), sep);
    return s;
}

class Nordesk : public ::testing::Test {
protected:
    void SetUp() override {
        plat::SetProgramFolder(dir_.path());
        kv::req::CommandLine.clear();
    }
    void TearDown() override {
        plat::Unload<NordeskForm>();
        QCoreApplication::processEvents();
        kv::req::CommandLine.clear();
    }

    NordeskForm& Start(const QString& commandLine = QString()) {
        plat::Unload<NordeskForm>();
        QCoreApplication::processEvents();
        kv::req::CommandLine = commandLine;
        NordeskForm& f = plat::DefaultInstance<NordeskForm>();
        f.show();
        QApplication::setActiveWindow(&f);
        return f;
    }
    QString Path(const char* name) const { return dir_.filePath(QString::fromLatin1(name)); }
    std::string Answer(const char* name) const { return kvtest::ReadBytes(Path(name)); }
    static QStringList Results(const NordeskForm& f) {
        return {f.lblTw->text(), f.lblTsiN->text(), f.lblTsiO->text(), f.lblfRsi->text(), f.lblR->text()};
    }
    static QStringList Cells(const NordeskForm& f) {
        QStringList cells;
        for (int r = 0; r < f.tblU->rowCount(); ++r)
            for (int c = 0; c < f.tblU->columnCount(); ++c) cells << f.tblU->item(r, c)->text();
        return cells;
    }
    QTemporaryDir dir_;
};

TEST_F(Nordesk, StartsWithItsDefaultsAndCaptions) {
    kvtest::ForEachDecimalSeparator([this](QChar sep) {
        NordeskForm& f = Start();
        EXPECT_EQ(kv::DecimalIsDot, sep == QChar('.'));
        EXPECT_EQ(kv::CountryCode, "SK");
        EXPECT_EQ(kv::ProgramKeyFilter, kv::KeyFilter::Requirement);
        EXPECT_EQ(f.objectName(), "frmRequire");
        EXPECT_EQ(f.windowTitle(), QStringLiteral("Požadavky STN 730540-2/Z1 'Tepelná ochrana budov' (2016)"));
        EXPECT_FALSE(f.windowFlags() & Qt::WindowMinimizeButtonHint);
        EXPECT_FALSE(f.windowFlags() & Qt::WindowMaximizeButtonHint);
        EXPECT_EQ(f.minimumSize(), f.maximumSize());
        EXPECT_EQ(f.SSTab1->currentIndex(), 0);
        const QStringList tabs = {"Vnitřní povrchová teplota", "Součinitel prostupu tepla", "Tepelná jímavost podlah",
                                  "Šíření vlhkosti"};
        for (int i = 0; i < 4; ++i) EXPECT_EQ(f.SSTab1->tabText(i), tabs[i]);
        for (int i : {0, 1, 3}) {
            EXPECT_TRUE(f.SSTab1->isTabEnabled(i)) << i;
            EXPECT_TRUE(f.SSTab1->isTabVisible(i)) << i;
        }
        EXPECT_FALSE(f.SSTab1->isTabVisible(2));
        EXPECT_EQ(f.cmdZrus->text(), QStringLiteral("&Návrat"));
        const std::pair<QLineEdit*, const char*> boxes[] = {
            {f.txtTTi, "20"}, {f.txtTFii, "50"}, {f.txtAlfa, "4"}, {f.txtTTe, "-15"}, {f.txtTi2, "20"},
            {f.txtFii2, "85"}, {f.txtAlfaI2, "8"}, {f.txtAlfaE2, "23"}, {f.txtTe2, "-15"}};
        for (const auto& [box, text] : boxes) EXPECT_EQ(box->text(), text) << box->objectName().toStdString();
        EXPECT_TRUE(f.optVyt[0]->isChecked());
        EXPECT_TRUE(f.optVyt2[0]->isChecked());
        EXPECT_EQ(f.optVyt[3]->text(), QStringLiteral("přerušované s poklesem teploty vnitřního vzduchu nad 10 C"));
        EXPECT_EQ(Results(f).join(QString()), QString());
        EXPECT_TRUE(f.lblRNw->text().isEmpty());
        EXPECT_EQ(f.SSTab2->tabText(1), QStringLiteral("Poznámky"));
        EXPECT_EQ(f.Label4[5]->text().left(2), "c)");
        EXPECT_TRUE(plat::test::MissingStrings().isEmpty()) << plat::test::MissingStrings().join(' ').toStdString();
    });
}

TEST_F(Nordesk, TheArgumentOneLeavesOnlyTheFirstTab) {
    const struct { const char* args; bool onlyFirst; } cases[] = {
        {"1", true}, {"1 2", false}, {"11", false}, {"", false},
    };
    for (const auto& c : cases) {
        NordeskForm& f = Start(QString::fromLatin1(c.args));
        EXPECT_EQ(f.SSTab1->currentIndex(), 0) << c.args;
        EXPECT_TRUE(f.SSTab1->isTabEnabled(0));
        EXPECT_EQ(f.SSTab1->isTabEnabled(1), !c.onlyFirst) << c.args;
        EXPECT_EQ(f.SSTab1->isTabEnabled(3), !c.onlyFirst) << c.args;
        EXPECT_TRUE(f.SSTab1->isTabVisible(1) && f.SSTab1->isTabVisible(3)) << c.args;
        EXPECT_FALSE(f.SSTab1->isTabVisible(2)) << c.args;
    }
}

// ---- the U table ----

TEST_F(Nordesk, TheUTableFollowsTheHeatFlowList) {
    NordeskForm& f = Start();
    EXPECT_EQ(f.tblU->rowCount(), 22);
    EXPECT_EQ(f.tblU->horizontalHeaderItem(0)->text(), QStringLiteral("Druh konstrukce"));
    EXPECT_EQ(f.tblU->horizontalHeaderItem(2)->text(), QStringLiteral("Normaliz. hodnota\n2013-2015"));
    EXPECT_EQ(f.tblU->horizontalHeaderItem(4)->text(), QStringLiteral("Cílová dop. hodnota\n(normal. 2021)"));
    EXPECT_EQ(f.lblUColumns->text(), QStringLiteral("Souč. prostupu tepla [W/(m2K)]"));
    EXPECT_EQ(f.tblU->item(0, 1)->text(), "0,46");
    EXPECT_EQ(f.tblU->item(21, 0)->text(), QStringLiteral("- se zádveřím"));
    EXPECT_EQ(f.tblU->item(21, 1)->text(), "5,5");
    EXPECT_EQ(f.tblU->item(4, 0)->text(),
              QStringLiteral("stěna a strop mezi vnitřními prostory s rozdílnou teplotou vnitřního vzduchu:"));
    ASSERT_EQ(f.cmbTok->count(), 3);
    EXPECT_EQ(f.cmbTok->itemText(2), QStringLiteral("tep. tok dolů"));
    EXPECT_EQ(f.cmbTok->currentIndex(), 0);

    // The five rows between interior spaces (table rows 5 to 9), by direction.
    const char* const expected[3][5][4] = {
        {{"2,75", "1,50", "1,20", "1,00"}, {"1,80", "1,05", "0,75", "0,70"}, {"1,30", "0,80", "0,60", "0,55"},
         {"1,05", "0,65", "0,55", "0,45"}, {"0,80", "0,45", "0,40", "0,35"}},
        {{"3,35", "1,70", "1,20", "0,95"}, {"2,00", "1,10", "0,75", "0,50"}, {"1,45", "0,85", "0,60", "0,35"},
         {"1,10", "0,70", "0,50", "0,30"}, {"0,85", "0,50", "0,40", "0,25"}},
        {{"2,30", "1,35", "0,85", "0,60"}, {"1,60", "0,95", "0,60", "0,35"}, {"1,20", "0,75", "0,50", "0,25"},
         {"0,95", "0,60", "0,40", "0,20"}, {"0,75", "0,40", "0,30", "0,15"}},
    };
    const QStringList atStart = Cells(f);
    for (int direction : {0, 1, 2, 0}) {
        f.cmbTok->setCurrentIndex(direction);
        for (int r = 0; r < 5; ++r)
            for (int c = 0; c < 4; ++c)
                EXPECT_EQ(f.tblU->item(5 + r, 1 + c)->text(), expected[direction][r][c])
                    << "direction " << direction << " row " << r << " column " << c;
        EXPECT_EQ(f.tblU->item(4, 1)->text(), "");     // the group heading has no values
        EXPECT_EQ(f.tblU->item(11, 1)->text(), "0,61"); // the rows below stay
    }
    // Up and back to horizontal restores the table exactly.
    f.cmbTok->setCurrentIndex(1);
    f.cmbTok->setCurrentIndex(0);
    EXPECT_EQ(Cells(f), atStart);
}

// ---- calculations and the reactions that empty them ----

TEST_F(Nordesk, TheCalculationFillsTheLabelsAndEveryChangeEmptiesThem) {
    kvtest::ForEachDecimalSeparator([this](QChar sep) {
        NordeskForm& f = Start();
        f.cmdVypocet->click();
        EXPECT_EQ(Results(f), (QStringList{NordeskSep("9#27", sep), NordeskSep("13#13", sep), NordeskSep("9#27", sep),
                                           NordeskSep("0#80", sep), NordeskSep("0#78", sep)}));
        // Each input box and the heating mode empty all five, the factor too.
        for (QLineEdit* box : {f.txtTTi, f.txtTFii, f.txtAlfa, f.txtTTe}) {
            f.cmdVypocet->click();
            box->setText(box->text() + "1");
            EXPECT_EQ(Results(f).join(QString()), QString()) << box->objectName().toStdString();
            box->setText(box->text().chopped(1));
        }
        f.cmdVypocet->click();
        f.optVyt[2]->click();
        EXPECT_EQ(Results(f).join(QString()), QString());
        // Typed with the system's separator, read the same way.
        f.txtTFii->setFocus();
        f.txtTFii->selectAll();
        QTest::keyClicks(f.txtTFii, NordeskSep("85#0", sep).toLatin1().constData());
        kvtest::SendFocusOut(f.txtTFii);
        EXPECT_EQ(f.txtTFii->text(), "85");   // normalised on leaving
        f.optVyt[0]->click();
        f.cmdVypocet->click();
        EXPECT_EQ(Results(f), (QStringList{NordeskSep("17#41", sep), NordeskSep("17#91", sep), "", "",
                                           NordeskSep("0#24", sep)}));

        // The calculator has its own result and its own reactions.
        f.SSTab1->setCurrentIndex(1);
        f.SSTab3->setCurrentIndex(1);
        f.Command1->click();
        EXPECT_EQ(f.lblRNw->text(), NordeskSep("0#55", sep));
        for (QLineEdit* box : {f.txtTi2, f.txtFii2, f.txtAlfaI2, f.txtAlfaE2, f.txtTe2}) {
            f.Command1->click();
            box->setText(box->text() + "1");
            EXPECT_TRUE(f.lblRNw->text().isEmpty()) << box->objectName().toStdString();
            box->setText(box->text().chopped(1));
        }
        f.Command1->click();
        f.optVyt2[1]->click();
        EXPECT_TRUE(f.lblRNw->text().isEmpty());
        EXPECT_FALSE(f.lblTsiN->text().isEmpty());   // the first tab's results stay
        f.txtAlfaI2->setText("0");
        f.optVyt2[0]->click();
        f.Command1->click();
        EXPECT_EQ(f.lblRNw->text(), NordeskSep("0#48", sep));
    });
}

// Puts a text into a box without its change reaction, so a label still
// shows a result when the calculation is asked again.
void NordeskQuietText(QLineEdit* box, const char* text) {
    const bool blocked = box->blockSignals(true);
    box->setText(QString::fromLatin1(text));
    box->blockSignals(blocked);
}

TEST_F(Nordesk, AnInteriorWithoutVapourIsRefusedAndTheLabelsStay) {
    NordeskForm& f = Start();
    f.cmdVypocet->click();
    const QStringList before = Results(f);
    NordeskQuietText(f.txtTFii, "0");
    plat::test::ScriptMsgBox(plat::vbOK);
    const int beeps = plat::test::BeepCount();
    f.cmdVypocet->click();
    ASSERT_EQ(plat::test::ShownMessages().size(), 1u);
    const auto& shown = plat::test::ShownMessages()[0];
    EXPECT_EQ(shown.text, QStringLiteral("Chybně zadané parametry interiéru!"));
    EXPECT_EQ(shown.title, "Pozor");
    EXPECT_EQ(shown.flags, plat::vbOKOnly | plat::vbExclamation);
    EXPECT_EQ(plat::test::BeepCount() - beeps, 1);
    EXPECT_EQ(Results(f), before);

    // The calculator's label keeps what it shows.
    f.Command1->click();
    const QString un = f.lblRNw->text();
    EXPECT_FALSE(un.isEmpty());
    NordeskQuietText(f.txtFii2, "0");
    plat::test::ScriptMsgBox(plat::vbOK);
    f.Command1->click();
    ASSERT_EQ(plat::test::ShownMessages().size(), 2u);
    EXPECT_EQ(plat::test::ShownMessages()[1].text, QStringLiteral("Chybně zadané parametry interiéru!"));
    EXPECT_EQ(f.lblRNw->text(), un);

    // Temperatures of thousands of degrees are refused, nothing "inf" is shown.
    f.txtTFii->setText("50");
    f.txtTTi->setText("5000");
    EXPECT_EQ(Results(f).join(QString()), QString());
    plat::test::ScriptMsgBox(plat::vbOK);
    f.cmdVypocet->click();
    ASSERT_EQ(plat::test::ShownMessages().size(), 3u);
    EXPECT_TRUE(plat::test::ShownMessages()[2].text.contains(QStringLiteral("mimo rozsah")));
    EXPECT_EQ(Results(f).join(QString()), QString());
}

TEST_F(Nordesk, InformationBoxesOnTheCoefficients) {
    NordeskForm& f = Start();
    struct Case { QToolButton* button; QString text; };
    const Case cases[] = {
        {f.SSCommand1, kv::req::HiInformationText()},
        {f.SSCommand4, kv::req::HiInformationText()},
        {f.SSCommand5, kv::req::HeInformationText()},
    };
    size_t shown = 0;
    for (const Case& c : cases) {
        plat::test::ScriptMsgBox(plat::vbOK);
        c.button->click();
        ASSERT_EQ(plat::test::ShownMessages().size(), ++shown);
        const auto& box = plat::test::ShownMessages().back();
        EXPECT_EQ(box.text, c.text) << c.button->objectName().toStdString();
        EXPECT_EQ(box.title, QStringLiteral("Informace:"));
        EXPECT_EQ(box.flags, plat::vbOKOnly | plat::vbInformation);
        EXPECT_FALSE(box.text.endsWith(QChar('\n')));
        EXPECT_EQ(c.button->toolTip(), QStringLiteral("Podrobnější nabídka hodnot"));
    }
    EXPECT_TRUE(cases[2].text.startsWith(QStringLiteral("Součinitel přestupu tepla na vnější straně")));
}

// ---- pickers ----

TEST_F(Nordesk, InteriorPickersTakeTheValuesInTheSystemsNotation) {
    kvtest::ForEachDecimalSeparator([this](QChar sep) {
        NordeskForm& f = Start();
        struct Case { QToolButton* button; QLineEdit* temperature; QLineEdit* humidity; };
        const Case cases[] = {{f.imgHelpTap, f.txtTTi, f.txtTFii}, {f.SSCommand3, f.txtTi2, f.txtFii2}};
        for (const Case& c : cases) {
            f.cmdVypocet->click();
            f.Command1->click();
            plat::test::ScriptModal([](QWidget& w) {
                auto& d = static_cast<kv::frmCSNTap&>(w);
                EXPECT_FALSE(d.optTypVyp[1]->isEnabled());
                EXPECT_TRUE(d.optDelta[2]->isChecked());   // the Slovak clause
                EXPECT_FALSE(plat::IsBusyCursor());
                d.cmdOK->click();
                // A dialog that hands its values back with the point.
                d.txtTAP->setText("20.6");
                d.txtFii->setText("55.0");
            }, "frmCSNTap");
            c.button->click();
            EXPECT_FALSE(plat::IsLoaded<kv::frmCSNTap>());
            EXPECT_EQ(c.temperature->text(), NordeskSep("20#6", sep));
            EXPECT_EQ(c.humidity->text(), NordeskSep("55#0", sep));
            EXPECT_EQ(f.focusWidget(), c.temperature);
            EXPECT_EQ(kv::StrToSingle(c.temperature->text()), 20.6f);
            // The take-over emptied the results of the boxes' own tab only.
            const bool firstTab = c.temperature == f.txtTTi;
            EXPECT_EQ(f.lblTsiN->text().isEmpty(), firstTab);
            EXPECT_EQ(f.lblRNw->text().isEmpty(), !firstTab);
        }
    });
}

TEST_F(Nordesk, StornoKeepsBothBoxes) {
    NordeskForm& f = Start();
    f.cmdVypocet->click();
    plat::test::ScriptModal([](QWidget& w) { static_cast<kv::frmCSNTap&>(w).cmdZrusit->click(); }, "frmCSNTap");
    f.imgHelpTap->click();
    EXPECT_EQ(f.txtTTi->text(), "20");
    EXPECT_EQ(f.txtTFii->text(), "50");
    EXPECT_EQ(f.focusWidget(), f.txtTTi);
    EXPECT_FALSE(f.lblTsiN->text().isEmpty());
}

TEST_F(Nordesk, ExteriorPickersFillTheirTemperature) {
    NordeskForm& f = Start();
    for (auto [button, target] : {std::pair{f.imgHelpTe, f.txtTTe}, std::pair{f.SSCommand2, f.txtTe2}}) {
        QString handedBack;
        plat::test::ScriptModal([&](QWidget& w) {
            auto& d = static_cast<kv::frmCSNTe&>(w);
            EXPECT_TRUE(d.optProstredi[1]->isEnabled());
            d.cmdDalsi->click();
            d.cmdOK->click();
            handedBack = d.txtTe->text();
        }, "frmCSNTe");
        button->click();
        EXPECT_NE(handedBack, "-100");
        EXPECT_EQ(target->text(), handedBack) << button->objectName().toStdString();
        EXPECT_EQ(f.focusWidget(), target);
    }
}

// ---- answer files ----

TEST_F(Nordesk, ReturnAfterTheCalculationAnswersTheWaitingCaller) {
    kvtest::ForEachDecimalSeparator([this](QChar sep) {
        kvtest::WriteBytes(Path("tsi.wrk"), "");
        kvtest::WriteBytes(Path("rn.wrk"), "");
        kvtest::WriteBytes(Path("frsi.wrk"), "left as it was\r\n");
        NordeskForm& f = Start();
        f.cmdVypocet->click();
        f.cmdZrus->click();
        QCoreApplication::processEvents();
        EXPECT_FALSE(plat::IsLoaded<NordeskForm>());
        EXPECT_EQ(Answer("tsi.wrk"), NordeskSep(" 13#13 \r\n", sep).toStdString());
        EXPECT_EQ(Answer("rn.wrk"), "0\r\n");
        EXPECT_EQ(Answer("frsi.wrk"), "left as it was\r\n");
        EXPECT_EQ(kv::ReadAnswerFile(kv::AnswerFilePath(kv::kTsiAnswerFile)), 13.13f);
    });
}

TEST_F(Nordesk, NoValueWithoutACalculationForTheCurrentInputs) {
    struct Case { const char* what; bool calculate; bool changeAfter; };
    for (const Case& c : {Case{"no calculation", false, false}, Case{"changed after it", true, true}}) {
        kvtest::WriteBytes(Path("tsi.wrk"), "");
        kvtest::WriteBytes(Path("rn.wrk"), "");
        NordeskForm& f = Start();
        if (c.calculate) f.cmdVypocet->click();
        if (c.changeAfter) f.optVyt[1]->click();
        f.cmdZrus->click();
        QCoreApplication::processEvents();
        EXPECT_EQ(Answer("tsi.wrk"), "") << c.what;
        EXPECT_EQ(Answer("rn.wrk"), "0\r\n") << c.what;
    }
}

TEST_F(Nordesk, OnlyExistingFilesAreWrittenAndEscReturns) {
    NordeskForm& f = Start();
    f.cmdVypocet->click();
    QTest::keyClick(f.txtTTi, Qt::Key_Escape);
    QCoreApplication::processEvents();
    EXPECT_FALSE(plat::IsLoaded<NordeskForm>());
    EXPECT_TRUE(QDir(dir_.path()).entryList(QDir::Files).isEmpty());

    kvtest::WriteBytes(Path("RN.WRK"), "");
    NordeskForm& g = Start();
    g.cmdZrus->click();
    EXPECT_EQ(Answer("RN.WRK"), "0\r\n");
    EXPECT_EQ(QDir(dir_.path()).entryList(QDir::Files), QStringList{"RN.WRK"});
}

TEST_F(Nordesk, TheCloseBoxWritesNothing) {
    kvtest::WriteBytes(Path("tsi.wrk"), "");
    kvtest::WriteBytes(Path("rn.wrk"), "");
    NordeskForm& f = Start();
    f.cmdVypocet->click();
    f.close();
    QCoreApplication::processEvents();
    EXPECT_FALSE(plat::IsLoaded<NordeskForm>());
    EXPECT_EQ(Answer("tsi.wrk"), "");
    EXPECT_EQ(Answer("rn.wrk"), "");
}

}  // namespace
