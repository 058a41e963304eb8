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
#include <functional>

#include "common/design/frmcsntap.h"
#include "common/numbers.h"
#include "main/input/frmfilebox1.h"
#include "main/input/frmfilebox2.h"
#include "main/input/frmfilebox3.h"
#include "main/input/frmfilebox4.h"
#include "main/input/frmhelp.h"
#include "main/input/input_help.h"
#include "main/task/records.h"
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

// Each form with the toolbar's topic choice, with the fields of a topic that
// offers values (one a row) and a field of another topic in each row.
struct TopicChoiceForm {
    const char* name;
    int topic;
    std::function<QWidget&()> open;  // loaded; the test shows it
    std::function<std::vector<QLineEdit*>(QWidget&)> fields;
    std::function<QLineEdit*(QWidget&, int row)> other;
    std::function<QToolButton*(QWidget&)> toolHelp;
    std::function<void()> close;
};

// The toolbar's "?" with the topic `title` chosen and, in the help window,
// the second value taken. Whether the help offered its values.
bool TakeSecondValueOfTopic(QToolButton* tool, const QString& title) {
    bool offered = false;
    plat::test::ScriptModal([&](QWidget& w) {
        auto& c = static_cast<frmVyberHelp&>(w);
        const QList<QListWidgetItem*> items = c.lstHelp->findItems(title, Qt::MatchExactly);
        ASSERT_EQ(items.size(), 1);
        c.lstHelp->setCurrentItem(items[0]);
        c.cmdOK->click();
    }, "frmVyberHelp");
    plat::test::ScriptModal([&](QWidget& w) {
        auto& h = static_cast<frmHELP&>(w);
        EXPECT_EQ(h.Label2->text(), title);
        offered = h.lstHelp->isEnabled() && h.lstHelp->count() == 2;
        if (offered) h.lstHelp->setCurrentIndex(1);
        h.cmdOK->click();
    }, "frmHELP");
    tool->click();
    return offered;
}

// The toolbar's "?": a value taken from the chosen topic goes into that
// topic's field the user was in last, in its row; never into another row's
// field of the column. Where none of the topic's fields has had the focus,
// the help shows the values and writes nothing.
TEST_F(InputFormTest, TopicChoiceGivesTheValueToTheTopicsFieldLastInUseOnly) {
    const QString title = QStringLiteral("Odpor při přestupu tepla");
    std::vector<Topic> topics;
    for (int topic : {4, 8, 11, 22})
        topics.push_back({topic, topic == 22 ? title : QStringLiteral("Téma %1").arg(topic), 0,
                          {"0.13 první (A)", "0.25 druhá (B)"}});
    WriteHelpDatabase(programDir() + "/HELP32.MDB", topics);
    // A page with every row in use, written as the editor opens.
    auto usedRows = [this](auto page, const char* extension) {
        for (int r = 0; r < 10; ++r) page.SetUsed(r, 1);
        EXPECT_TRUE(kv::WriteRecords((stem() + extension).toStdString(), std::vector{page}));
    };
    auto rows = [](auto& array, int n) { return std::vector<QLineEdit*>(array.begin(), array.begin() + n); };

    const TopicChoiceForm forms[] = {
        {"task description", 4, []() -> QWidget& { return plat::Load<frmFileBox1>(); },
         [](QWidget& w) {
             auto& f = static_cast<frmFileBox1&>(w);
             return std::vector<QLineEdit*>{f.txtNumber[0], f.txtNumber[2], f.txtNumber[3]};
         },
         [](QWidget& w, int row) { return static_cast<frmFileBox1&>(w).txtString[size_t(row)]; },
         [](QWidget& w) { return static_cast<frmFileBox1&>(w).ToolHelp; },
         [] {}},  // stays loaded, hidden: its closing checks the whole task
        {"axis spacing", 8, []() -> QWidget& { return plat::Load<kv::frmFileBox2>(); },
         [&](QWidget& w) { return rows(static_cast<kv::frmFileBox2&>(w).txtPocet, 30); },
         [](QWidget& w, int row) { return static_cast<kv::frmFileBox2&>(w).txtDelta[size_t(row)]; },
         [](QWidget& w) { return static_cast<kv::frmFileBox2&>(w).ToolHelp; },
         [] {
             plat::test::ScriptMsgBox(plat::vbYes);  // leaves though the counts differ from the task's axes
             plat::Unload<kv::frmFileBox2>();
         }},
        {"regions", 11, [&]() -> QWidget& {
             usedRows(kv::RecDT3{}, "DT3");
             return plat::Load<kv::frmFileBox3>();
         },
         [&](QWidget& w) { return rows(static_cast<kv::frmFileBox3&>(w).txtLambda, 10); },
         [](QWidget& w, int row) { return static_cast<kv::frmFileBox3&>(w).txtX1[size_t(row)]; },
         [](QWidget& w) { return static_cast<kv::frmFileBox3&>(w).ToolHelp; },
         [] { plat::Unload<kv::frmFileBox3>(); }},
        {"conditions", 22, [&]() -> QWidget& {
             usedRows(kv::RecDT4{}, "DT4");
             return plat::Load<kv::frmFileBox4>();
         },
         [&](QWidget& w) { return rows(static_cast<kv::frmFileBox4&>(w).txtAlfa, 10); },
         [](QWidget& w, int row) { return static_cast<kv::frmFileBox4&>(w).txtT[size_t(row)]; },
         [](QWidget& w) { return static_cast<kv::frmFileBox4&>(w).ToolHelp; },
         [] { plat::Unload<kv::frmFileBox4>(); }},
    };
    QString taken = QStringLiteral("0.25");
    kv::ToSystemDecimal(taken);
    for (const TopicChoiceForm& form : forms) {
        SCOPED_TRACE(form.name);
        QWidget& f = form.open();
        f.show();
        const std::vector<QLineEdit*> fields = form.fields(f);
        ASSERT_GE(fields.size(), 3u);
        for (QLineEdit* box : fields) box->setText(QStringLiteral("7"));
        const QString topicTitle = form.topic == 22 ? title : QStringLiteral("Téma %1").arg(form.topic);
        auto texts = [&] {
            QStringList t;
            for (QLineEdit* box : fields) t << box->text();
            return t;
        };
        QStringList expected = texts();

        // The user works in the form's window: it is active whenever a field
        // takes the focus.
        auto focus = [&](QWidget* box) {
            QApplication::setActiveWindow(&f);
            box->setFocus();
        };

        // None of the topic's fields has been in use: values shown, none written.
        focus(form.other(f, 2));
        EXPECT_TRUE(TakeSecondValueOfTopic(form.toolHelp(f), topicTitle));
        EXPECT_EQ(texts(), expected);
        EXPECT_EQ(f.focusWidget(), form.other(f, 2));

        // In row 2's field: the value lands there and nowhere else.
        focus(fields[1]);
        EXPECT_TRUE(TakeSecondValueOfTopic(form.toolHelp(f), topicTitle));
        expected[1] = taken;
        EXPECT_EQ(texts(), expected);
        EXPECT_EQ(f.focusWidget(), fields[1]);

        // Row 3's field, then a field of another topic: row 3's field takes
        // the value and the focus. (A field the focus leaves may rewrite its
        // text in its own format.)
        focus(fields[2]);
        focus(form.other(f, 1));
        expected = texts();
        EXPECT_TRUE(TakeSecondValueOfTopic(form.toolHelp(f), topicTitle));
        expected[2] = taken;
        EXPECT_EQ(texts(), expected);
        EXPECT_EQ(f.focusWidget(), fields[2]);

        f.hide();
        form.close();
    }
}

TEST_F(InputFormTest, TopicTitleWithAnApostropheIsFound) {
    WriteHelpDatabase(programDir() + "/HELP32.MDB",
                      {{4, "Osy 'minimum'", 0, {"2 dvě", "3 tři"}}, {1, "Popis", 1, {}}});
    frmFileBox1& f = ShownForm();
    f.txtNumber[0]->setText("2");
    f.txtNumber[3]->setFocus();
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
    // The topic's field in use takes the value.
    EXPECT_EQ(f.focusWidget(), f.txtNumber[3]);
    EXPECT_EQ(f.txtNumber[3]->text(), "3");
    EXPECT_EQ(f.txtNumber[0]->text(), "2");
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
