// The input help: the field help with its value lists and wizards, the
// topic choice, and the content of the help database.
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSet>
#include <QToolButton>

#include "common/design/frmcsntap.h"
#include "common/numbers.h"
#include "main/input/frmfilebox1.h"
#include "main/input/frmhelp.h"
#include "main/input/input_help.h"
#include "platform/core/numtext.h"
#include "platform/qt/forms.h"
#include "platform/qt/test_seams.h"
#include "tests/main/input/input_fixture.h"
#include "tests/support/text_fit.h"

using kv::frmFileBox1;
using kv::frmHELP;
using kv::frmVyberHelp;
using kvtest::InputFormTest;

namespace {

struct Topic {
    int index;
    QString title;
    int helpOnly;
    QStringList values;  // without the closing "*"
    bool closed = true;  // a "*" follows the values
};

void WriteHelpDatabase(const QString& path, const std::vector<Topic>& topics) {
    std::vector<plat::RowValues> rows;
    for (const Topic& t : topics) {
        plat::RowValues row{{"HelpIndex", t.index}, {"HelpTitle", t.title}, {"HelpOnly", t.helpOnly},
                            {"HelpX", QStringLiteral("Text ") + t.title}};
        int k = 1;
        for (const QString& v : t.values) row.push_back({kv::HelpValueField(k++), v});
        if (t.closed) row.push_back({kv::HelpValueField(k), QStringLiteral("*")});
        rows.push_back(row);
    }
    QString error;
    ASSERT_TRUE(plat::CreateDatabase(path, kv::HelpSchema(), rows, &error)) << error.toStdString();
}

frmFileBox1& ShownForm() {
    frmFileBox1& f = plat::Load<frmFileBox1>();
    f.show();
    QApplication::setActiveWindow(&f);
    QCoreApplication::processEvents();
    return f;
}

}  // namespace

TEST_F(InputFormTest, FieldHelpOpensTheTopicOfTheFocusedFieldAfterStoringTheHeader) {
    InstallHelpDatabase();
    frmFileBox1& f = ShownForm();
    f.txtString[0]->setText("Roh");
    f.txtString[0]->setFocus();
    plat::test::ScriptModal([](QWidget& w) {
        auto& h = static_cast<frmHELP&>(w);
        EXPECT_EQ(h.Label2->text(), "Popis úlohy");
        EXPECT_FALSE(h.txtHelp->toPlainText().isEmpty());
        EXPECT_FALSE(h.lstHelp->isEnabled());  // a topic that only explains
        EXPECT_TRUE(h.cmdWizard[0]->isHidden());
        h.cmdOK->click();
    }, "frmHELP");
    f.mnuPomuckyItem[0]->trigger();
    EXPECT_EQ(f.txtString[0]->text(), "Roh");
    EXPECT_EQ(kv::ReadRecords<kv::RecDT1>(stem().toStdString() + "DT1").front().TaskName(), "Roh");

    // A control without a tag: nothing opens, but the header is stored.
    f.txtString[0]->setText("Kout");
    f.cmdOblasti->setFocus();
    f.mnuPomuckyItem[0]->trigger();
    EXPECT_EQ(plat::test::ShownForms(), QStringList{"frmHELP"});
    EXPECT_EQ(kv::ReadRecords<kv::RecDT1>(stem().toStdString() + "DT1").front().TaskName(), "Kout");
    f.hide();
}

TEST_F(InputFormTest, ValueListsOfferTwoOrMoreValuesAndHandBackTheChosenOne) {
    const QString db = programDir() + "/HELP32.MDB";
    WriteHelpDatabase(db, {{1, "Hvězdička", 0, {}},
                           {4, "Jediná", 0, {"3 tři osy"}},
                           {6, "Dvě", 0, {"0,5  půl (zdroj A)", "20 dvacet (zdroj B)"}},
                           {7, "Bez konce", 0, {"1 jedna", "2 dva"}, false}});
    frmFileBox1& f = ShownForm();
    struct Case { const char* tag; int values; bool enabled; };
    const Case cases[] = {{"1", 0, false}, {"4", 1, false}, {"6", 2, true}, {"7", 2, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tag);
        f.txtString[1]->setProperty("Tag", QString::fromLatin1(c.tag));
        f.txtString[1]->setText("x");
        f.txtString[1]->setFocus();
        plat::test::ScriptModal([&](QWidget& w) {
            auto& h = static_cast<frmHELP&>(w);
            EXPECT_EQ(h.lstHelp->count(), c.values);
            EXPECT_EQ(h.lstValue->count(), c.values);
            EXPECT_EQ(h.lstHelp->isEnabled(), c.enabled);
            EXPECT_EQ(h.Label3->isEnabled(), c.enabled);
            if (c.values == 2 && QLatin1String(c.tag) == QLatin1String("6")) {
                EXPECT_EQ(h.lstHelp->itemText(0), "půl (zdroj A)");
                EXPECT_EQ(h.lstValue->itemText(0), "0,5");
                EXPECT_EQ(h.lstHelp->currentIndex(), 0);
            }
            h.cmdOK->click();
        }, "frmHELP");
        f.mnuPomuckyItem[0]->trigger();
        // A disabled list hands nothing back; the value arrives with the system's separator.
        EXPECT_EQ(f.txtString[1]->text(), c.tag == std::string("6") ? "0.5" : c.tag == std::string("7") ? "1" : "x");
    }
    f.hide();
}

TEST_F(InputFormTest, WizardResultJoinsTheListAndStornoAfterItHandsNothingBack) {
    WriteHelpDatabase(programDir() + "/HELP32.MDB", {{21, "Teplota", 0, {"20 obývací pokoje", "-15 exteriér"}}});
    kvtest::ForEachDecimalSeparator([&](QChar sep) {
        kv::DetermineDecimalIsDot();  // as the program does at start on this system
        frmFileBox1& f = ShownForm();
        QLineEdit* field = f.txtString[2];
        field->setProperty("Tag", QStringLiteral("21"));
        for (bool ok : {true, false}) {
            SCOPED_TRACE(ok ? "OK" : "Storno");
            field->setText("x");
            field->setFocus();
            QString fromWizard;
            plat::test::ScriptModal([&](QWidget& w) {
                auto& h = static_cast<frmHELP&>(w);
                EXPECT_FALSE(h.cmdWizard[0]->isHidden());
                EXPECT_TRUE(h.cmdWizard[1]->isHidden());
                EXPECT_FALSE(h.cmdWizard[2]->isHidden());
                plat::test::ScriptModal([&](QWidget& d) {
                    auto& tap = static_cast<kv::frmCSNTap&>(d);
                    tap.cmdOK->click();
                    fromWizard = tap.txtTAP->text();
                }, "frmCSNTap");
                h.cmdWizard[0]->click();
                ASSERT_EQ(h.lstHelp->count(), 3);
                EXPECT_EQ(h.lstHelp->currentText(), "(výběr z rádce)");
                EXPECT_EQ(h.lstValue->currentIndex(), 2);
                EXPECT_TRUE(h.lstValue->currentText().contains(sep));
                (ok ? h.cmdOK : h.cmdNavrat)->click();
            }, "frmHELP");
            f.mnuPomuckyItem[0]->trigger();
            QString expected = fromWizard;
            kv::ToSystemDecimal(expected);
            expected = QString::fromStdString(
                plat::FormatSingle(kv::StrToSingle(expected), "###0.0", sep.toLatin1()));
            EXPECT_EQ(field->text(), ok ? expected : QStringLiteral("x"));
        }
        f.hide();
    });
    kv::DetermineDecimalIsDot();
}

TEST_F(InputFormTest, TopicListHoldsTheFormsTopicsInTableOrderAndOpensTheChosenFieldsHelp) {
    InstallHelpDatabase();
    frmFileBox1& f = ShownForm();
    f.txtString[3]->setFocus();
    QStringList listed;
    plat::test::ScriptModal([&](QWidget& w) {
        auto& c = static_cast<frmVyberHelp&>(w);
        for (int i = 0; i < c.lstHelp->count(); ++i) listed << c.lstHelp->item(i)->text();
        EXPECT_EQ(c.lstHelp->currentRow(), 0);
        c.lstHelp->setCurrentRow(1);
        c.cmdOK->click();
    }, "frmVyberHelp");
    plat::test::ScriptModal([](QWidget& w) {
        EXPECT_EQ(static_cast<frmHELP&>(w).Label2->text(), "Minimální počet os výpočetní sítě");
        static_cast<frmHELP&>(w).cmdNavrat->click();
    }, "frmHELP");
    f.ToolHelp->click();
    EXPECT_EQ(listed, (QStringList{"Popis úlohy", "Minimální počet os výpočetní sítě", "Maximální počet neznámých"}));
    EXPECT_EQ(f.focusWidget(), f.txtNumber[0]);

    // Storno in the chooser leaves the focus and opens nothing.
    plat::test::ScriptModal([](QWidget& w) { static_cast<frmVyberHelp&>(w).cmdZrusit->click(); }, "frmVyberHelp");
    f.ToolHelp->click();
    EXPECT_EQ(f.focusWidget(), f.txtNumber[0]);
    f.hide();
}

TEST_F(InputFormTest, TopicTitleWithAnApostropheIsFound) {
    WriteHelpDatabase(programDir() + "/HELP32.MDB",
                      {{4, "Osy 'minimum'", 0, {"2 dvě", "3 tři"}}, {1, "Popis", 1, {}}});
    frmFileBox1& f = ShownForm();
    plat::test::ScriptModal([](QWidget& w) {
        auto& c = static_cast<frmVyberHelp&>(w);
        ASSERT_EQ(c.lstHelp->count(), 2);
        EXPECT_EQ(c.lstHelp->item(0)->text(), "Osy 'minimum'");
        emit c.lstHelp->itemDoubleClicked(c.lstHelp->item(0));
    }, "frmVyberHelp");
    plat::test::ScriptModal([](QWidget& w) {
        auto& h = static_cast<frmHELP&>(w);
        h.lstHelp->setCurrentIndex(1);
        h.cmdOK->click();
    }, "frmHELP");
    f.ToolHelp->click();
    // A topic with values goes to its first field in control order.
    EXPECT_EQ(f.focusWidget(), f.txtNumber[0]);
    EXPECT_EQ(f.txtNumber[0]->text(), "3");
    f.hide();
}

TEST_F(InputFormTest, MissingHelpFileAndUnknownTopicAreReported) {
    frmFileBox1& f = ShownForm();
    f.txtString[0]->setFocus();
    plat::test::ScriptMsgBox(plat::vbOK);
    plat::test::ScriptMsgBox(plat::vbOK);
    f.mnuPomuckyItem[0]->trigger();
    f.ToolHelp->click();
    ASSERT_EQ(plat::test::ShownMessages().size(), 2u);
    for (const auto& m : plat::test::ShownMessages()) {
        EXPECT_EQ(m.text, "Soubor nápověd HELP32.MDB není v adresáři programu!\r\nNápovědu nelze zobrazit.");
        EXPECT_EQ(m.title, "Pozor");
    }
    WriteHelpDatabase(programDir() + "/HELP32.MDB", {{4, "Osy", 1, {}}});
    plat::test::ScriptMsgBox(plat::vbOK);
    f.mnuPomuckyItem[0]->trigger();
    ASSERT_EQ(plat::test::ShownMessages().size(), 3u);
    EXPECT_EQ(plat::test::ShownMessages()[2].text, "Pravděpodobně poškozený soubor nápověd!");
    EXPECT_FALSE(plat::IsLoaded<frmHELP>());
    f.hide();
}

TEST_F(InputFormTest, EveryOfferedValueIsReadWholeWhenChosen) {
    // Each topic of the shipped help with a value list, each entry chosen
    // in turn: its description fits the list box, its value the value box.
    InstallHelpDatabase();
    std::vector<plat::RowValues> rows;
    ASSERT_TRUE(plat::ReadCsvRows(kvtest::SourceDir() + "/resources/inputhelp/help32.csv", kv::HelpSchema(), rows));
    for (const plat::RowValues& row : rows) {
        QMap<QString, QVariant> v;
        for (const auto& [k, val] : row) v.insert(k, val);
        if (v.value("HelpOnly").toInt() != 0) continue;
        const int topic = v.value("HelpIndex").toInt();
        frmHELP& h = plat::Load<frmHELP>();
        ASSERT_TRUE(h.Data1->FindFirst(QStringLiteral("HelpIndex"), QString::number(topic))) << topic;
        kv::FillHelpValues(h);
        for (int i = 0; i < h.lstHelp->count(); ++i) {
            SCOPED_TRACE(testing::Message() << "topic " << topic << ", entry " << i);
            h.lstHelp->setCurrentIndex(i);
            kvtest::ExpectTextsFit(h);
        }
        plat::Unload<frmHELP>();
        QCoreApplication::processEvents();
    }
}

TEST(HelpDatabase, EveryTagOfEveryInputFormHasItsTopicAndEveryValueItsSource) {
    std::vector<plat::RowValues> rows;
    QString error;
    ASSERT_TRUE(plat::ReadCsvRows(kvtest::SourceDir() + "/resources/inputhelp/help32.csv", kv::HelpSchema(),
                                  rows, &error))
        << error.toStdString();
    QMap<int, plat::RowValues> topics;
    QSet<QString> titles;
    for (const plat::RowValues& row : rows) {
        QMap<QString, QVariant> v;
        for (const auto& [k, val] : row) v.insert(k, val);
        const int index = v.value("HelpIndex").toInt();
        EXPECT_FALSE(topics.contains(index)) << index;
        topics.insert(index, row);
        const QString title = v.value("HelpTitle").toString();
        EXPECT_FALSE(titles.contains(title)) << title.toStdString();  // titles are looked up
        titles.insert(title);
        EXPECT_FALSE(v.value("HelpX").toString().isEmpty()) << index;
        int values = 0;
        bool closed = false;
        for (int k = 1; k <= kv::kHelpValueFields && !closed; ++k) {
            const QString e = v.value(kv::HelpValueField(k)).toString();
            if (e == "*") {
                closed = true;
                break;
            }
            ASSERT_FALSE(e.isEmpty()) << index << " hl" << k;
            ++values;
            const qsizetype blank = e.indexOf(' ');
            ASSERT_GT(blank, 0) << e.toStdString();
            double number = 0;
            EXPECT_TRUE(plat::ParseNumber(e.left(blank).toStdString(), '.', number)) << e.toStdString();
            EXPECT_TRUE(e.trimmed().endsWith(')')) << "no source: " << e.toStdString();
        }
        EXPECT_TRUE(closed) << index;
        // A topic that offers values offers at least two (one is not offered).
        if (v.value("HelpOnly").toInt() == 0) EXPECT_GE(values, 2) << index;
        else EXPECT_EQ(values, 0) << index;
    }
    std::vector<int> tags{1, 4, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 25, 26, 40, 17, 18, 19, 20, 21, 22, 23, 24, 27, 28, 29};
    for (int t = 30; t <= 45; ++t)
        if (t != 40) tags.push_back(t);
    for (int tag : tags) EXPECT_TRUE(topics.contains(tag)) << tag;
    for (int checkBox : {9, 17}) {
        for (const auto& [k, val] : topics.value(checkBox))
            if (k == "HelpOnly") { EXPECT_EQ(val.toInt(), 1) << checkBox; }
    }
}
