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
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>
#include <functional>

#include "common/design/frmcsntap.h"
#include "common/numbers.h"
#include "main/input/frmfilebox1.h"
#include "main/input/frmfilebox2.h"
#include "main/input/frmfilebox3.h"
#include "main/input/frmfilebox4.h"
#include "main/input/frmhelp.h"
#include "main/input/editor_dialogs.h"
#include "main/input/input_help.h"
#include "main/input/paged_editor.h"
#include "main/task/records.h"
#include "platform/core/numtext.h"
#include "platform/qt/forms.h"
#include "platform/qt/test_seams.h"
#include "tests/main/input/input_fixture.h"
#include "tests/support/menu_driver.h"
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

// The user clicks into a field: its window is active whenever it takes the focus.
void UseField(QWidget* field) {
    QApplication::setActiveWindow(field->window());
    field->setFocus(Qt::MouseFocusReason);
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
                EXPECT_EQ(h.lstValue->itemText(0), "0.5");  // as it is handed back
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

// The help database keeps its values with a point; the help window lists
// them with the system's separator, digits as stored, and the field gets
// exactly the text chosen.
TEST_F(InputFormTest, ValuesAreListedAsTheFormsShowNumbersAndHandedBackAsShown) {
    InstallHelpDatabase();
    kv::RecDT4 page;
    page.SetUsed(0, 1);
    ASSERT_TRUE(kv::WriteRecords((stem() + "DT4").toStdString(), std::vector{page}));
    kvtest::ForEachDecimalSeparator([&](QChar sep) {
        kv::DetermineDecimalIsDot();  // as the program does at start on this system
        kv::frmFileBox4& f = plat::Load<kv::frmFileBox4>();
        f.show();
        UseField(f.txtAlfa[0]);
        auto shown = [sep](const char* stored) { return QString::fromLatin1(stored).replace('.', sep); };
        QStringList listed;
        plat::test::ScriptModal([&](QWidget& w) {
            auto& h = static_cast<frmHELP&>(w);
            for (int i = 0; i < h.lstValue->count(); ++i) listed << h.lstValue->itemText(i);
            h.lstHelp->setCurrentIndex(4);
            h.cmdOK->click();
        }, "frmHELP");
        QTest::keyClick(f.txtAlfa[0], Qt::Key_F1);
        EXPECT_EQ(listed, (QStringList{shown("0.13"), shown("0.10"), shown("0.17"), shown("0.04"), shown("0.25"),
                                       shown("0.13")}));
        EXPECT_EQ(f.txtAlfa[0]->text(), shown("0.25"));
        f.hide();
        plat::Unload<kv::frmFileBox4>();
    });
    kv::DetermineDecimalIsDot();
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

namespace {

// A help database whose topics of the paged editors' value columns offer two
// values (the shipped one has values only for some of them).
void WritePagedEditorTopics(const QString& path) {
    std::vector<Topic> topics;
    for (int topic : {8, 11, 22})
        topics.push_back({topic, QStringLiteral("Téma %1").arg(topic), 0, {"0.13 první (A)", "0.25 druhá (B)"}});
    WriteHelpDatabase(path, topics);
}

// A paged editor with two pages, every row in use, and the field of a topic
// that offers values in each row.
struct PagedTopicEditor {
    const char* name;
    int topic;
    std::function<kv::PagedEditor&()> open;  // writes the two pages and loads the editor
    std::function<QLineEdit*(kv::PagedEditor&, int row)> field;
    std::function<QLineEdit*(kv::PagedEditor&, int row)> other;  // another topic's field
    std::function<void()> close;
};

// The editor `Form` whose pages `writePages` writes, the topic's fields in
// `field` and another topic's in `other`.
template <class Form, class Fields, class Others>
PagedTopicEditor EditorOf(const char* name, int topic, std::function<void()> writePages, Fields Form::*field,
                          Others Form::*other) {
    return {name, topic,
            [writePages]() -> kv::PagedEditor& {
                writePages();
                return plat::Load<Form>();
            },
            [field](kv::PagedEditor& e, int row) { return (static_cast<Form&>(e).*field)[size_t(row)]; },
            [other](kv::PagedEditor& e, int row) { return (static_cast<Form&>(e).*other)[size_t(row)]; },
            [] { plat::Unload<Form>(); }};
}

// The second value the test databases offer, as a field shows it.
QString SecondValueShown() {
    QString taken = QStringLiteral("0.25");
    kv::ToSystemDecimal(taken);
    return taken;
}

// How the user turns to the next page: the menu, the toolbar's arrow, the key.
struct PageTurn {
    const char* name;
    std::function<void(kv::PagedEditor&)> next;
};

}  // namespace

// The toolbar's "?" after the page was turned: the field last in use is a
// field of a row of the page left, which the widgets no longer show. The
// help shows its values and writes nothing, neither into the row the same
// widget shows now (though it was in use before) nor into a field the page
// turn passed the focus through; back on its page, the row's field takes
// the value.
TEST_F(InputFormTest, TopicChoiceAfterAPageTurnWritesOnlyIntoTheRowInUseOnItsPage) {
    WritePagedEditorTopics(programDir() + "/HELP32.MDB");
    auto pages = [this](auto page, const char* extension) {
        if constexpr (requires { page.SetUsed(0, 1); })
            for (int r = 0; r < 10; ++r) page.SetUsed(r, 1);
        EXPECT_TRUE(kv::WriteRecords((stem() + extension).toStdString(), std::vector{page, page}));
    };
    const PagedTopicEditor editors[] = {
        EditorOf("conditions", 22, [&] { pages(kv::RecDT4{}, "DT4"); }, &kv::frmFileBox4::txtAlfa,
                 &kv::frmFileBox4::txtT),
        // λ is the first field of a row: the page turn passes the focus
        // through row 1's λ on its way to the check box.
        EditorOf("regions", 11, [&] { pages(kv::RecDT3{}, "DT3"); }, &kv::frmFileBox3::txtLambda,
                 &kv::frmFileBox3::txtX1),
        EditorOf("axis spacing", 8, [&] { pages(kv::RecDT2{}, "DT2"); }, &kv::frmFileBox2::txtPocet,
                 &kv::frmFileBox2::txtDelta),
    };
    const PageTurn turns[] = {
        {"menu", [](kv::PagedEditor& e) {
             ASSERT_TRUE(kvtest::OpenFromMenuBar(e, e.menuBar, e.mnuPosuny));
             ASSERT_TRUE(kvtest::ChooseFromMenu(e.mnuPosuny, e.mnuPosunyItem[1]));
         }},
        {"toolbar", [](kv::PagedEditor& e) { QTest::mouseClick(e.ToolNext, Qt::LeftButton); }},
        {"key F4", [](kv::PagedEditor& e) { QTest::keyClick(e.focusWidget(), Qt::Key_F4); }},
    };
    const QString taken = SecondValueShown();
    for (const PagedTopicEditor& editor : editors) {
        for (const PageTurn& turn : turns) {
            SCOPED_TRACE(std::string(editor.name) + ", " + turn.name);
            kv::PagedEditor& e = editor.open();
            e.show();
            auto topicTexts = [&] {
                QStringList t;
                for (int r = 0; r < e.RowCount(); ++r) t << editor.field(e, r)->text();
                return t;
            };
            const QString title = QStringLiteral("Téma %1").arg(editor.topic);
            // Row 2's field of page 2 was in use before row 2's of page 1.
            QTest::mouseClick(e.ToolNext, Qt::LeftButton);
            ASSERT_EQ(e.CurrentPage, 2);
            UseField(editor.field(e, 1));
            QTest::mouseClick(e.ToolBack, Qt::LeftButton);
            ASSERT_EQ(e.CurrentPage, 1);
            UseField(editor.field(e, 1));
            UseField(editor.other(e, 1));
            const QStringList firstPage = topicTexts();

            QApplication::setActiveWindow(&e);
            turn.next(e);
            ASSERT_EQ(e.CurrentPage, 2);
            const QStringList secondPage = topicTexts();
            EXPECT_TRUE(TakeSecondValueOfTopic(e.ToolHelp, title));
            EXPECT_EQ(e.CurrentPage, 2);
            EXPECT_EQ(topicTexts(), secondPage);

            // Back on page 1 (the toolbar's other arrow) row 2's field takes it.
            QApplication::setActiveWindow(&e);
            QTest::mouseClick(e.ToolBack, Qt::LeftButton);
            ASSERT_EQ(e.CurrentPage, 1);
            EXPECT_TRUE(TakeSecondValueOfTopic(e.ToolHelp, title));
            QStringList expected = firstPage;
            expected[1] = taken;
            EXPECT_EQ(topicTexts(), expected);
            EXPECT_EQ(e.focusWidget(), editor.field(e, 1));

            e.hide();
            editor.close();
        }
    }
}

namespace {

// The axis spacing editor of two empty pages, shown, after the user was in
// row 2's distance of page 1 and turned to page 2 with the toolbar's arrow.
kv::frmFileBox2& AxisSpacingTurnedToPage2(const QString& stem) {
    EXPECT_TRUE(kv::WriteRecords((stem + "DT2").toStdString(), std::vector<kv::RecDT2>(2)));
    kv::frmFileBox2& f = plat::Load<kv::frmFileBox2>();
    f.show();
    UseField(f.txtDelta[1]);
    QTest::mouseClick(f.ToolNext, Qt::LeftButton);
    return f;
}

}  // namespace

// The page turn puts the focus on the new page's first row (in the axis
// spacing editor its distance): the user has not been there, also when the
// focus comes back to it from the menu bar (Alt, Esc) or as the window is
// activated again.
TEST_F(InputFormTest, TopicChoiceWritesNothingWhereThePageTurnPutTheFocus) {
    WriteHelpDatabase(programDir() + "/HELP32.MDB", {{7, "Vzdálenost", 0, {"0.13 první (A)", "0.25 druhá (B)"}},
                                                     {8, "Počet", 0, {"2 dva (A)", "4 čtyři (B)"}}});
    kv::frmFileBox2& f = AxisSpacingTurnedToPage2(stem());
    ASSERT_EQ(f.CurrentPage, 2);
    ASSERT_EQ(f.focusWidget(), f.txtDelta[0]);
    QTest::keyPress(f.txtDelta[0], Qt::Key_Alt, Qt::AltModifier);
    QTest::keyRelease(f.txtDelta[0], Qt::Key_Alt, Qt::NoModifier);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    ASSERT_EQ(QApplication::focusWidget(), f.txtDelta[0]);
    QApplication::setActiveWindow(nullptr);  // the user goes to another window and comes back
    QApplication::setActiveWindow(&f);
    UseField(f.txtPocet[2]);
    const QString distance = f.txtDelta[0]->text();
    EXPECT_TRUE(TakeSecondValueOfTopic(f.ToolHelp, "Vzdálenost"));
    EXPECT_EQ(f.txtDelta[0]->text(), distance);
    EXPECT_EQ(f.focusWidget(), f.txtPocet[2]);
    f.hide();
    plat::Unload<kv::frmFileBox2>();
}

// Where the page turn put the focus, the user who types there is in that
// field: the value taken from its topic goes into it (the distance of row 1
// of the page turned to), not nowhere.
TEST_F(InputFormTest, TopicChoiceWritesIntoTheFieldThePageTurnFocusedOnceTheUserTypesThere) {
    WriteHelpDatabase(programDir() + "/HELP32.MDB", {{7, "Vzdálenost", 0, {"0.13 první (A)", "0.25 druhá (B)"}}});
    kv::frmFileBox2& f = AxisSpacingTurnedToPage2(stem());
    ASSERT_EQ(f.CurrentPage, 2);
    ASSERT_EQ(f.focusWidget(), f.txtDelta[0]);
    QTest::keyClicks(f.txtDelta[0], QStringLiteral("3"));
    const QString secondRow = f.txtDelta[1]->text();
    const QString taken = SecondValueShown();
    EXPECT_TRUE(TakeSecondValueOfTopic(f.ToolHelp, "Vzdálenost"));
    EXPECT_EQ(f.txtDelta[0]->text(), taken);
    EXPECT_EQ(f.txtDelta[1]->text(), secondRow) << "row 2 of page 2 was never in use";
    f.hide();
    plat::Unload<kv::frmFileBox2>();
}

// The user who clicks into the field where a page turn put the focus, or who
// goes to the page list and back into it, is in that field too: the value
// taken goes there (row 1's distance), not into the field used before the
// page turn (row 2's distance of the same page).
TEST_F(InputFormTest, TopicChoiceWritesIntoThePlacedFieldTheUserCameBackTo) {
    WriteHelpDatabase(programDir() + "/HELP32.MDB", {{7, "Vzdálenost", 0, {"0.13 první (A)", "0.25 druhá (B)"}}});
    struct Case {
        const char* name;
        std::function<void(kv::frmFileBox2&)> backToRowOne;  // from page 2, the focus on row 1's distance
    };
    const Case cases[] = {
        {"a click into it", [](kv::frmFileBox2& f) {
             QTest::mouseClick(f.ToolBack, Qt::LeftButton);
             ASSERT_EQ(f.focusWidget(), f.txtDelta[0]);
             QTest::mouseClick(f.txtDelta[0], Qt::LeftButton);
         }},
        {"by the page list", [](kv::frmFileBox2& f) {
             QTreeWidgetItem* first = f.TreeView1->topLevelItem(0);
             QTest::mouseClick(f.TreeView1->viewport(), Qt::LeftButton, Qt::NoModifier,
                               f.TreeView1->visualItemRect(first).center());
             ASSERT_EQ(f.CurrentPage, 1);
             ASSERT_EQ(QApplication::focusWidget(), f.TreeView1);
             UseField(f.txtDelta[0]);
         }},
    };
    const QString taken = SecondValueShown();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        kv::frmFileBox2& f = AxisSpacingTurnedToPage2(stem());
        ASSERT_EQ(f.CurrentPage, 2);
        c.backToRowOne(f);
        ASSERT_EQ(f.CurrentPage, 1);
        const QString secondRow = f.txtDelta[1]->text();
        EXPECT_TRUE(TakeSecondValueOfTopic(f.ToolHelp, "Vzdálenost"));
        EXPECT_EQ(f.txtDelta[0]->text(), taken);
        EXPECT_EQ(f.txtDelta[1]->text(), secondRow);
        f.hide();
        plat::Unload<kv::frmFileBox2>();
    }
}

// The mark of the field last in use moves with its row when rows are cut or
// inserted, and with its page when a page is inserted before it.
TEST_F(InputFormTest, TopicChoiceFollowsTheRowInUseWhenRowsAndPagesMove) {
    WritePagedEditorTopics(programDir() + "/HELP32.MDB");
    kv::RecDT4 page;
    for (int r = 0; r < 10; ++r) {
        page.SetUsed(r, 1);
        page.SetT(r, float(r + 1));  // row r + 1 holds the temperature r + 1
    }
    ASSERT_TRUE(kv::WriteRecords((stem() + "DT4").toStdString(), std::vector{page}));
    kv::frmFileBox4& f = plat::Load<kv::frmFileBox4>();
    f.show();
    const QString title = QStringLiteral("Téma 22");
    const QString taken = SecondValueShown();
    // The row by its temperature, and the resistance it holds.
    auto resistanceOfRowHolding = [&](int temperature) {
        for (int r = 0; r < 10; ++r)
            if (kv::StrToSingle(f.txtT[size_t(r)]->text()) == float(temperature)) return f.txtAlfa[size_t(r)]->text();
        return QStringLiteral("row gone");
    };
    auto untouched = [&] { return f.txtAlfa[9]->text(); };  // "0.00": no row was written
    {
        SCOPED_TRACE("row 2 cut while row 3 was in use");
        UseField(f.txtAlfa[2]);
        UseField(f.txtT[1]);
        ASSERT_TRUE(kvtest::OpenFromMenuBar(f, f.menuBar, f.mnuUpravy));
        ASSERT_TRUE(kvtest::ChooseFromMenu(f.mnuUpravy, f.mnuUpravyItem[7]));
        ASSERT_EQ(resistanceOfRowHolding(2), QStringLiteral("row gone"));
        EXPECT_TRUE(TakeSecondValueOfTopic(f.ToolHelp, title));
        EXPECT_EQ(resistanceOfRowHolding(3), taken);
        EXPECT_EQ(resistanceOfRowHolding(4), untouched());
    }
    {
        SCOPED_TRACE("an empty row inserted before row 1 while row 4 was in use");
        UseField(f.txtAlfa[3]);  // temperature 5
        UseField(f.txtT[0]);
        plat::test::ScriptModal([](QWidget& w) {
            auto& d = static_cast<kv::frmVlozRadku&>(w);
            d.optPred->setChecked(true);
            d.cmdOK->click();
        }, "frmVlozRadku");
        QTest::keyClick(f.txtT[0], Qt::Key_F5);
        ASSERT_EQ(kv::StrToSingle(f.txtT[4]->text()), 5.0f);
        EXPECT_TRUE(TakeSecondValueOfTopic(f.ToolHelp, title));
        EXPECT_EQ(resistanceOfRowHolding(5), taken);
        EXPECT_EQ(resistanceOfRowHolding(6), untouched());
    }
    {
        SCOPED_TRACE("an empty page inserted before the page while its row 7 was in use");
        UseField(f.txtAlfa[6]);  // temperature 7
        UseField(f.txtT[6]);
        QTest::keyClick(f.txtT[6], Qt::Key_F6);
        ASSERT_EQ(f.PageCount, 2);
        ASSERT_EQ(f.CurrentPage, 1);
        const QString empty = f.txtAlfa[6]->text();
        EXPECT_TRUE(TakeSecondValueOfTopic(f.ToolHelp, title));
        EXPECT_EQ(f.txtAlfa[6]->text(), empty);
        QApplication::setActiveWindow(&f);
        QTest::mouseClick(f.ToolNext, Qt::LeftButton);
        ASSERT_EQ(f.CurrentPage, 2);
        EXPECT_TRUE(TakeSecondValueOfTopic(f.ToolHelp, title));
        EXPECT_EQ(resistanceOfRowHolding(7), taken);
        EXPECT_EQ(resistanceOfRowHolding(8), untouched());
    }
    f.hide();
    plat::Unload<kv::frmFileBox4>();
}

// The task description form keeps its axis counts on a tab: while another
// tab is shown, the help writes nothing into the hidden count last in use.
TEST_F(InputFormTest, TopicChoiceWritesNothingIntoAFieldOnATabNotShown) {
    WriteHelpDatabase(programDir() + "/HELP32.MDB", {{4, "Osy", 0, {"2 dvě (A)", "3 tři (B)"}}});
    frmFileBox1& f = ShownForm();
    f.txtNumber[2]->setText("5");
    UseField(f.txtNumber[2]);
    UseField(f.txtString[0]);
    QTabBar* tabs = f.SSTab1->tabBar();
    QTest::mouseClick(tabs, Qt::LeftButton, Qt::NoModifier, tabs->tabRect(1).center());
    ASSERT_EQ(f.SSTab1->currentIndex(), 1);
    EXPECT_TRUE(TakeSecondValueOfTopic(f.ToolHelp, "Osy"));
    EXPECT_EQ(f.txtNumber[2]->text(), "5");
    QApplication::setActiveWindow(&f);
    QTest::mouseClick(tabs, Qt::LeftButton, Qt::NoModifier, tabs->tabRect(0).center());
    EXPECT_TRUE(TakeSecondValueOfTopic(f.ToolHelp, "Osy"));
    EXPECT_EQ(f.txtNumber[2]->text(), "3");
    f.hide();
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
