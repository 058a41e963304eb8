// The materials catalogue window offscreen, on real catalogue files: trees
// and their order, adding, saving, discarding, deleting, finding, the
// field input, the hand-back to a caller and the resize rules.
#include "main/catalogues/frmkatalog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>
#include <QWindow>

#include "main/catalogues/frmdelete.h"
#include "main/catalogues/frmfindlist.h"
#include "main/catalogues/frmvyberkat.h"
#include "main/core/catalogue_hooks.h"
#include "main/core/maincommands.h"
#include "main/core/mdimerid.h"
#include "main/core/startup.h"
#include "main/core/meze.h"
#include "platform/qt/twips.h"
#include "tests/main/catalogues/catalogue_fixture.h"
#include "tests/support/test_support.h"

namespace {

using kvtest::CatalogueTest;
using kvtest::Leave;

// Converts every argument with fromLatin1 and writes under the application key, so a window loaded
// afterwards through Window() or Fresh() reads the new value.
void SaveSetting(const char* section, const char* key, const char* value) {
    plat::SaveSetting(QString::fromLatin1(plat::kAppKey), QString::fromLatin1(section), QString::fromLatin1(key),
                      QString::fromLatin1(value));
}

// Queues a script for the next frmVyberKat modal: it types the category into the combo's edit text
// and presses OK. It must be queued before the click that opens the dialog, because the dialog
// blocks until the script has run.
void ChooseCategory(const QString& category) {
    plat::test::ScriptModal(
        [category](QWidget& w) {
            auto& d = static_cast<kv::frmVyberKat&>(w);
            d.Combo1->setEditText(category);
            d.cmdOK->click();
        },
        "frmVyberKat");
}

// Scripts the next frmDelete modal. wholeCategory ticks optZa; otherwise the dialog's preset
// option stands. The script then presses OK.
void ConfirmDeletion(bool wholeCategory) {
    plat::test::ScriptModal(
        [wholeCategory](QWidget& w) {
            auto& d = static_cast<kv::frmDelete&>(w);
            if (wholeCategory) d.optZa->setChecked(true);
            d.cmdOK->click();
        },
        "frmDelete");
}

// With default sorting both levels follow Czech collation: Kámen comes before Kovy, and Čedič
// sorts by its accented letter. Izolace and izolace differ only in letter case and still get
// separate category nodes. SSPanel3 counts every material in the tree: 2+2+1+1+1+2+3 = 12.
TEST_F(CatalogueTest, TreesInCzechOrderOrInTableOrder) {
    kv::frmKatalog& f = Window();
    EXPECT_TRUE(f.chkShow->isChecked());
    EXPECT_EQ(TreeText(f.TreeView1),
              (QStringList{"Beton: Beton 2000, Beton 2400", "Desky: O'Brienova deska, Sádrokarton",
                           "Izolace: Minerální vata", "izolace: Polystyren EPS", "Kámen: Čedič",
                           "Kovy: Hliník, Chrom", "Zdivo: Cihla, Kámen, Zdivo CP"}));
    EXPECT_EQ(f.SSPanel3->text(), "12 položek");
    EXPECT_EQ(f.SSPanel1->text(), "3 položek");
    // The first load selects and shows the first material.
    EXPECT_EQ(f.TreeView1->currentItem()->text(0), "Beton 2000");
    EXPECT_EQ(f.txtNazev->text(), "Beton 2000");
    EXPECT_EQ(f.txtNazev2[2]->text(), "Beton 2000");

    // With Sorting set to False, a freshly loaded window lists categories in the order they first
    // appear in the table, and materials in table order within each category. Beton 2400 therefore
    // precedes Beton 2000.
    SaveSetting("Catalogue Directory", "Sorting", "False");
    kv::frmKatalog& g = Fresh();
    EXPECT_EQ(TreeText(g.TreeView1),
              (QStringList{"Beton: Beton 2400, Beton 2000", "Zdivo: Zdivo CP, Cihla, Kámen", "Kámen: Čedič",
                           "Kovy: Chrom, Hliník", "Desky: O'Brienova deska, Sádrokarton",
                           "Izolace: Minerální vata", "izolace: Polystyren EPS"}));
}

// Kámen is both a category and a material under Zdivo. Select must land on the material node, and
// the window title then names the parent category, not the clashing one.
TEST_F(CatalogueTest, AMaterialNamedLikeACategoryKeepsItsNodeAndIsSelected) {
    kv::frmKatalog& f = Window();
    Select(f, QStringLiteral("Kámen"));
    EXPECT_EQ(f.txtNazev->text(), "Kámen");
    QTreeWidgetItem* node = f.TreeView1->currentItem();
    ASSERT_TRUE(node);
    EXPECT_TRUE(f.IsMaterialNode(node));
    EXPECT_EQ(node->parent()->text(0), "Zdivo");
    EXPECT_EQ(f.windowTitle(), "Vlastní katalog materiálů:   Zdivo");
    EXPECT_TRUE(plat::test::ShownMessages().empty()) << "no key clash while filling";
}

// The category is chosen in the scripted dialog that cmdPridat opens. Add mode swaps Add for Save
// and locks the tab and the return button until the save. The stored record joins name, category
// and cp with '|', and the count goes from 12 to 13.
TEST_F(CatalogueTest, AddAndSaveIntoANewCategory) {
    kv::frmKatalog& f = Window();
    ChooseCategory(QStringLiteral("Nová kategorie"));
    f.cmdPridat->click();
    EXPECT_TRUE(f.cmdUlozit->isVisibleTo(&f));
    EXPECT_FALSE(f.cmdPridat->isVisibleTo(&f));
    EXPECT_FALSE(f.SSTab2->isEnabled());
    EXPECT_FALSE(f.cmdNavrat->isEnabled());
    EXPECT_EQ(f.windowTitle(), "Vlastní katalog materiálů:   Nová kategorie");
    EXPECT_EQ(f.txtNazev->text(), "");
    f.txtNazev->setText(QStringLiteral("Dub 'letní' – řezivo"));
    f.txtCp->setText(QStringLiteral("1600"));
    f.cmdUlozit->click();
    EXPECT_FALSE(f.cmdUlozit->isVisibleTo(&f));
    EXPECT_TRUE(f.SSTab2->isEnabled());
    EXPECT_EQ(StoredOf(QStringLiteral("Dub 'letní' – řezivo")), "Dub 'letní' – řezivo|Nová kategorie|1600");
    EXPECT_EQ(f.SSPanel3->text(), "13 položek");
    EXPECT_TRUE(TreeText(f.TreeView1).contains("Nová kategorie: Dub 'letní' – řezivo"));
    EXPECT_EQ(f.TreeView1->currentItem()->text(0), "Dub 'letní' – řezivo");
    EXPECT_FALSE(f.RecordChanged);
}

// As the users run: the form's decimal comma and the C library's Czech
// LC_NUMERIC. What is typed is stored whole and shown again as typed.
TEST_F(CatalogueTest, TypedDecimalsAreStoredWholeUnderTheCzechLocale) {
    // NumericLocaleScope puts the C library's LC_NUMERIC back when the test ends.
    // DecimalSeparatorScope sets the comma only inside the braces. DetermineDecimalIsDot reads the
    // current separator, so it is called once inside the scope and again at the end, after the
    // comma is gone.
    kvtest::NumericLocaleScope numeric;
    {
        kvtest::DecimalSeparatorScope czech(',');
        kv::DetermineDecimalIsDot();
        kv::frmKatalog& f = Window();
        ChooseCategory(QStringLiteral("Zdivo"));
        f.cmdPridat->click();
        f.txtNazev->setText(QStringLiteral("Cihla plná"));
        f.txtLambdaP->setText(QStringLiteral("1,16"));
        f.txtMip->setText(QStringLiteral("8,5"));
        f.cmdUlozit->click();
        // Reads the catalogue table directly from the file, so the stored numbers are checked as
        // doubles and not as the form's text. LambdaP and Mi are the columns behind txtLambdaP and
        // txtMip.
        plat::DataSource ds;
        ds.SetDatabaseName(OwnPath());
        ds.SetRecordSource(kv::KatalogSchema().table);
        ASSERT_TRUE(ds.Refresh());
        ASSERT_TRUE(ds.FindFirst(QStringLiteral("nazev"), QStringLiteral("Cihla plná")));
        EXPECT_EQ(ds.Value(QStringLiteral("LambdaP")).toDouble(), 1.16);
        EXPECT_EQ(ds.Value(QStringLiteral("Mi")).toDouble(), 8.5);
        // Moving away and back reloads the form from the stored record, so the comma shown here
        // comes from reading, not from the typed text left in the box.
        Select(f, QStringLiteral("Beton 2000"));
        Select(f, QStringLiteral("Cihla plná"));
        EXPECT_EQ(f.txtLambdaP->text(), "1,16");
        EXPECT_EQ(f.txtMip->text(), "8,5");
    }
    kv::DetermineDecimalIsDot();
}

// Each name matches an existing Beton material once case and surrounding blanks are ignored. Each
// save shows T(155), scripted OK, and add mode stays on. cmdNeulozit then leaves add mode and
// shows Cihla again, the material selected before the add, with 12 records still stored.
TEST_F(CatalogueTest, SaveRefusesANameDifferingOnlyInCaseOrBlanksAndDiscardRestores) {
    kv::frmKatalog& f = Window();
    Select(f, QStringLiteral("Cihla"));
    for (const char* name : {"beton 2400", "  BETON 2000  "}) {
        ChooseCategory(QStringLiteral("Beton"));
        f.cmdPridat->click();
        f.txtNazev->setText(QString::fromUtf8(name));
        plat::test::ScriptMsgBox(plat::vbOK);
        f.cmdUlozit->click();
        ASSERT_FALSE(plat::test::ShownMessages().empty());
        EXPECT_EQ(plat::test::ShownMessages().back().text, T(155));
        EXPECT_TRUE(f.cmdUlozit->isVisibleTo(&f)) << "still adding";
        f.cmdNeulozit->click();
        EXPECT_FALSE(f.cmdNeulozit->isVisibleTo(&f));
        EXPECT_EQ(f.txtNazev->text(), "Cihla") << "the material current before the add";
        EXPECT_EQ(Stored().size(), 12);
    }
    // Storno in the category dialog adds nothing.
    plat::test::ScriptModal([](QWidget& w) { static_cast<kv::frmVyberKat&>(w).cmdNavrat->click(); }, "frmVyberKat");
    f.cmdPridat->click();
    EXPECT_TRUE(f.cmdPridat->isVisibleTo(&f));
    EXPECT_EQ(Stored().size(), 12);
}

// Deleting the whole category of Minerální vata also removes Polystyren EPS, whose category text
// differs only in case: 12 - 2 = 10 records. The question shows the category in upper case.
// Afterwards the first record in the tree is shown.
TEST_F(CatalogueTest, DeleteAMaterialAndAWholeCategoryInAnyLetterCase) {
    kv::frmKatalog& f = Window();
    Select(f, QStringLiteral("Minerální vata"));
    ConfirmDeletion(true);
    plat::test::ScriptMsgBox(plat::vbYes);
    f.cmdVymazat->click();
    EXPECT_EQ(plat::test::ShownMessages().back().text, "Chcete opravdu vymazat celou kategorii IZOLACE z katalogu?");
    EXPECT_TRUE(StoredOf(QStringLiteral("Minerální vata")).isEmpty());
    EXPECT_TRUE(StoredOf(QStringLiteral("Polystyren EPS")).isEmpty()) << "category text in other letter case";
    EXPECT_EQ(Stored().size(), 10);
    EXPECT_EQ(f.txtNazev->text(), "Beton 2000") << "the first record is shown";

    // A single material's deletion asks a second question after the dialog. No keeps the record.
    // Yes removes it, leaving 10 - 1 = 9 records, and the question shows the name in upper case.
    Select(f, QStringLiteral("O'Brienova deska"));
    ConfirmDeletion(false);
    plat::test::ScriptMsgBox(plat::vbNo);  // the second question declines
    f.cmdVymazat->click();
    EXPECT_FALSE(StoredOf(QStringLiteral("O'Brienova deska")).isEmpty());
    ConfirmDeletion(false);
    plat::test::ScriptMsgBox(plat::vbYes);
    f.cmdVymazat->click();
    EXPECT_EQ(plat::test::ShownMessages().back().text, "Chcete opravdu vymazat materiál O'BRIENOVA DESKA ?");
    EXPECT_TRUE(StoredOf(QStringLiteral("O'Brienova deska")).isEmpty());
    EXPECT_EQ(f.SSPanel3->text(), "9 položek");

    // Storno in the deletion dialog deletes nothing.
    plat::test::ScriptModal([](QWidget& w) { static_cast<kv::frmDelete&>(w).cmdZrus->click(); }, "frmDelete");
    f.cmdVymazat->click();
    EXPECT_EQ(Stored().size(), 9);
}

// WriteCatalogue replaces the own catalogue with one record before the window loads, so that
// record is what gets deleted.
TEST_F(CatalogueTest, DeletingTheLastMaterialLeavesAnEmptyCatalogue) {
    kvtest::WriteCatalogue(OwnPath(), {{"Jediný", "Vše", "1"}});
    kv::frmKatalog& f = Window();
    ConfirmDeletion(false);
    plat::test::ScriptMsgBox(plat::vbYes);
    f.cmdVymazat->click();
    EXPECT_TRUE(Stored().isEmpty());
    EXPECT_EQ(f.Data1->Caption(), "Katalog je prázdný!");
    EXPECT_EQ(f.SSPanel3->text(), "0 položek");
    // Deleting in an empty catalogue only beeps.
    const int beeps = plat::test::BeepCount();
    ConfirmDeletion(false);
    f.cmdVymazat->click();
    EXPECT_EQ(plat::test::BeepCount(), beeps + 1);
    // An empty catalogue can be filled again.
    ChooseCategory(QStringLiteral("Nová"));
    f.cmdPridat->click();
    f.txtNazev->setText(QStringLiteral("První"));
    f.cmdUlozit->click();
    // cp was never typed, so the third field is stored empty and the record ends in '|'.
    EXPECT_EQ(Stored(), QStringList{"První|Nová|"});
}

// The search text "  brien " is trimmed and matched as a case-insensitive substring of material
// names. The find moves to O'Brienova deska without writing the typed 1111, so Beton 2000 still
// holds 1000. Exactly one input box is shown, titled T(7509).
TEST_F(CatalogueTest, FindOneSeveralOrNoneAndDropEdits) {
    kv::frmKatalog& f = Window();
    // Unsaved edits of the current material are dropped by a find, unasked.
    Select(f, QStringLiteral("Beton 2000"));
    f.txtCp->setText(QStringLiteral("1111"));
    plat::test::ScriptInputBox(QStringLiteral("  brien "));
    f.cmdFind->click();
    EXPECT_EQ(f.txtNazev->text(), "O'Brienova deska");
    EXPECT_EQ(f.TreeView1->currentItem()->text(0), "O'Brienova deska");
    EXPECT_EQ(StoredOf(QStringLiteral("Beton 2000")), "Beton 2000|Beton|1000");
    ASSERT_EQ(plat::test::ShownInputs().size(), 1u);
    EXPECT_EQ(plat::test::ShownInputs()[0].title, T(7509));

    // Several: the list, in tree order; OK moves to the chosen one.
    plat::test::ScriptInputBox(QStringLiteral("beton"));
    plat::test::ScriptModal(
        [](QWidget& w) {
            auto& l = static_cast<kv::frmFindList&>(w);
            EXPECT_EQ(l.Label1[0]->text(), "Bylo nalezeno celkem 2 materiálů se zadaným jménem.");
            ASSERT_EQ(l.Combo1->count(), 2);
            EXPECT_EQ(l.Combo1->itemText(0), "Beton 2000");
            EXPECT_EQ(l.Combo1->currentIndex(), 0);
            l.Combo1->setCurrentIndex(1);
            l.cmdOK->click();
        },
        "frmFindList");
    f.cmdFind->click();
    EXPECT_EQ(f.txtNazev->text(), "Beton 2400");
    // Storno moves nowhere.
    plat::test::ScriptInputBox(QStringLiteral("Beton"));
    plat::test::ScriptModal([](QWidget& w) { static_cast<kv::frmFindList&>(w).cmdNavrat->click(); }, "frmFindList");
    f.cmdFind->click();
    EXPECT_EQ(f.txtNazev->text(), "Beton 2400");
    // Categories never match; none found: 7515.
    plat::test::ScriptInputBox(QStringLiteral("kovy"));
    plat::test::ScriptMsgBox(plat::vbOK);
    f.cmdFind->click();
    EXPECT_EQ(plat::test::ShownMessages().back().text, T(7515));
    EXPECT_EQ(f.txtNazev->text(), "Beton 2400");
    // Czech letters in any case; the standard catalogue is searched by its own button.
    plat::test::ScriptInputBox(QStringLiteral("čEDIČ"));
    f.cmdFind->click();
    EXPECT_EQ(f.txtNazev->text(), "Čedič");
    // Tab 1 holds the standard catalogue. cmdFind2 searches that tree, and the title switches to
    // the standard catalogue with the found material's category.
    f.SSTab2->setCurrentIndex(1);
    plat::test::ScriptInputBox(QStringLiteral("ocel"));
    f.cmdFind2->click();
    EXPECT_EQ(f.txtNazev->text(), "Ocel");
    EXPECT_EQ(f.windowTitle(), "Standardní katalog materiálů:   Kovy");
}

// Each row first finds the Beton 2000 node by a case-insensitive match, since row two renames it
// to upper case. The row then edits name and cp and returns. The first scripted answer goes to the
// save question T(161); a refused name then needs a second box for T(155). The third row's record
// stays as row two left it. The fourth row answers No, so nothing is written.
TEST_F(CatalogueTest, ReturnWithEditsAsksAndTheNameCheckLeavesOutTheEditedRecord) {
    kv::frmKatalog& f = Window();
    struct Case { const char* name; const char* cp; int answer; const char* stored; bool refused; };
    const Case cases[] = {
        {"Beton 2000", "1200", plat::vbYes, "Beton 2000|Beton|1200", false},
        {"BETON 2000", "1300", plat::vbYes, "BETON 2000|Beton|1300", false},  // only the case changes
        {"beton 2400", "1400", plat::vbYes, "BETON 2000|Beton|1300", true},   // another material's name
        {"Něco", "1500", plat::vbNo, "BETON 2000|Beton|1300", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // MaterialNodes(0) holds the own catalogue's material nodes.
        for (QTreeWidgetItem* node : f.MaterialNodes(0))
            if (node->text(0).compare(QStringLiteral("beton 2000"), Qt::CaseInsensitive) == 0) {
                Select(f, node->text(0));
                break;
            }
        f.txtNazev->setText(QString::fromUtf8(c.name));
        f.txtCp->setText(QString::fromLatin1(c.cp));
        EXPECT_TRUE(f.RecordChanged);
        plat::test::ScriptMsgBox(c.answer);
        if (c.refused) plat::test::ScriptMsgBox(plat::vbOK);
        f.cmdNavrat->click();
        EXPECT_EQ(plat::test::ShownMessages().back().text, c.refused ? T(155) : T(161));
        // The name to look up is the first '|' field of the expected record.
        EXPECT_EQ(StoredOf(c.stored == nullptr ? QString() : QString::fromUtf8(c.stored).section('|', 0, 0)),
                  QString::fromUtf8(c.stored));
        // After every return, whatever was answered, txtLambda reads -100 and the edit flag is
        // cleared.
        EXPECT_EQ(f.txtLambda->text(), "-100");
        EXPECT_FALSE(f.RecordChanged);
    }
}

// txtTi does not mark the record, while txtCp does. Only the name box sets NameChanged. Leaving
// tab 0 and coming back runs the tab's click step, which asks T(161). No keeps the stored Cihla at
// cp 900.
TEST_F(CatalogueTest, EditsMarkTheOwnRecordOnlyOnTheOwnTab) {
    kv::frmKatalog& f = Window();
    Select(f, QStringLiteral("Cihla"));
    f.txtTi->setText(QStringLiteral("22"));
    EXPECT_FALSE(f.RecordChanged);
    f.txtCp->setText(QStringLiteral("950"));
    EXPECT_TRUE(f.RecordChanged);
    EXPECT_FALSE(f.NameChanged);
    f.txtNazev->setText(QStringLiteral("Cihla plná"));
    EXPECT_TRUE(f.NameChanged);
    f.SSTab2->setCurrentIndex(1);
    plat::test::ScriptMsgBox(plat::vbNo);  // back on the own tab its click step commits: 161, No
    f.SSTab2->setCurrentIndex(0);
    EXPECT_EQ(StoredOf(QStringLiteral("Cihla")), "Cihla|Zdivo|900");
    // With the flags cleared, edits on tab 1 neither mark the record nor reach the standard
    // catalogue's copy, and Add is disabled there until tab 0 is shown again.
    f.RecordChanged = f.NameChanged = false;
    f.SSTab2->setCurrentIndex(1);
    EXPECT_FALSE(f.cmdPridat->isEnabled());
    f.txtCp->setText(QStringLiteral("777"));
    f.txtNazev->setText(QStringLiteral("jiný"));
    EXPECT_FALSE(f.RecordChanged);
    EXPECT_EQ(f.txtCpClip[1]->text(), "1000") << "the standard catalogue's copy is untouched";
    f.SSTab2->setCurrentIndex(0);
    EXPECT_TRUE(f.cmdPridat->isEnabled());
}

// ForEachDecimalSeparator runs the body once per separator, and each run starts from a freshly
// loaded window. 7000 and 7e3 both leave the box as 7000, beep once and show the range button
// cmdCp. The box narrows from 1200 to 1068 twips, giving 132 twips to the button.
TEST_F(CatalogueTest, RangeIndicatorAndTheCouplingOfDeltaAndMu) {
    kvtest::ForEachDecimalSeparator([&](QChar sep) {
        kv::DetermineDecimalIsDot();
        kv::frmKatalog& f = Fresh();
        for (const char* typed : {"7000", "7e3"}) {
            const int beeps = plat::test::BeepCount();
            f.txtCp->setText(QString::fromLatin1(typed));
            Leave(f.txtCp);
            EXPECT_EQ(f.txtCp->text(), "7000");
            EXPECT_EQ(plat::test::BeepCount(), beeps + 1);
            EXPECT_TRUE(f.cmdCp->isVisibleTo(&f));
            EXPECT_EQ(plat::WidthTwips(*f.txtCp), 1068);
        }
        // The range message is built from T(142) with the bounds 10 and 6000. Clicking cmdCp hides
        // the button and restores the 1200 width but keeps the out-of-range 7000. A value of 6000
        // shows no button.
        plat::test::ScriptMsgBox(plat::vbOK);
        f.cmdCp->click();
        EXPECT_EQ(plat::test::ShownMessages().back().text, kv::LimitsMessage(T(142), 10, 6000));
        EXPECT_FALSE(f.cmdCp->isVisibleTo(&f));
        EXPECT_EQ(plat::WidthTwips(*f.txtCp), 1200);
        EXPECT_EQ(f.txtCp->text(), "7000");
        f.txtCp->setText(QStringLiteral("6000"));
        Leave(f.txtCp);
        EXPECT_FALSE(f.cmdCp->isVisibleTo(&f));

        // Spell writes the '#' as the current separator. With DeltaAir at 0.18824, delta 0.18824
        // gives mu 0.18824 / 0.18824 = 1.0. Mu 100 gives delta 0.18824 / 100 = 0.0018824, and the
        // cursor is put back at its start.
        f.txtDeltaP->setText(kvtest::Spell("0#18824", sep));
        Leave(f.txtDeltaP);
        EXPECT_EQ(f.txtMip->text(), kvtest::Spell("1#0", sep));
        f.txtMip->setText(QStringLiteral("100"));
        Leave(f.txtMip);
        EXPECT_EQ(f.txtDeltaP->text(), kvtest::Spell("0#0018824", sep));
        EXPECT_EQ(f.txtDeltaP->cursorPosition(), 0) << "the value is shown from its start";
        f.txtMip->setText(QStringLiteral("0"));
        Leave(f.txtMip);
        EXPECT_EQ(f.txtDeltaP->text(), kvtest::Spell("0#0018824", sep)) << "0 leaves the partner";
        // The name box: blanks, the placeholder and the comma.
        f.txtNazev->setText(QStringLiteral("   "));
        Leave(f.txtNazev);
        EXPECT_EQ(f.txtNazev->text(), T(165));
        plat::test::ScriptMsgBox(plat::vbOK);
        f.txtNazev->setText(QStringLiteral(" abc,def "));
        Leave(f.txtNazev);
        EXPECT_EQ(f.txtNazev->text(), "abc");
        // Clears both edit flags and refreshes the bound controls, so this iteration's window
        // keeps no unsaved record.
        f.RecordChanged = f.NameChanged = false;
        f.Data1->UpdateControls();
    });
    kv::DetermineDecimalIsDot();
}

// Any height change, or a width below the load width, is put back to LoadHeight and LoadWidth, and
// the tree keeps its width. Widening by 1500 widens both trees and cmdFind2 by 1500 and puts
// SSTab1's right edge 350 twips inside the window. cmdNavrat is right-aligned with SSTab1, and
// cmdPouzit starts 2580 twips to its left.
TEST_F(CatalogueTest, ResizeKeepsTheHeightAndTheMinimumWidthAndWidensTheTrees) {
    kv::frmKatalog& f = Window();
    const int h = f.LoadHeight, w = f.LoadWidth;
    const int treeW = plat::WidthTwips(*f.TreeView1);
    plat::ResizeTwips(f, w - 1000, h + 600);
    f.Form_Resize();
    EXPECT_EQ(plat::HeightTwips(f), h);
    EXPECT_EQ(plat::WidthTwips(f), w);
    EXPECT_EQ(plat::WidthTwips(*f.TreeView1), treeW);
    plat::ResizeTwips(f, w + 1500, h);
    f.Form_Resize();
    EXPECT_EQ(plat::WidthTwips(*f.TreeView1), treeW + 1500);
    EXPECT_EQ(plat::WidthTwips(*f.TreeView2), treeW + 1500);
    EXPECT_EQ(plat::WidthTwips(*f.cmdFind2), treeW + 1500);
    EXPECT_EQ(plat::LeftTwips(*f.SSTab1) + plat::WidthTwips(*f.SSTab1), w + 1500 - 350);
    EXPECT_EQ(plat::LeftTwips(*f.cmdNavrat) + plat::WidthTwips(*f.cmdNavrat),
              plat::LeftTwips(*f.SSTab1) + plat::WidthTwips(*f.SSTab1));
    EXPECT_EQ(plat::LeftTwips(*f.cmdPouzit), plat::LeftTwips(*f.cmdNavrat) - 2580);
}

// Shown with a frame, and dragged by a window manager that drops the
// window's own size while it drags: the window stands at its height and least
// width of the loading (not wider by its frame), also once the drag rests,
// and Qt and the window system agree.
TEST_F(CatalogueTest, ShownAndDraggedTheWindowStandsAtItsHeightAndLeastWidth) {
    // The three drags are taller, narrower and taller, and narrower and lower. The native window
    // first takes the dragged size, then within 3 seconds it and the widget agree again on the
    // loaded size, frame not included.
    plat::test::SetLogicalDpi(96, 96);  // a window of a screen's size
    kv::frmKatalog& f = Fresh();
    f.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f, kvtest::kHangGuardMs));
    const QSize loaded(plat::TwipsToPixelsX(f.LoadWidth), plat::TwipsToPixelsY(f.LoadHeight));
    ASSERT_FALSE(plat::FrameMargins(f).isNull());
    EXPECT_EQ(f.size(), loaded);
    QWindow* native = f.windowHandle();
    const QSize drags[] = {{0, 40}, {-60, 40}, {-60, -40}};
    for (const QSize by : drags) {
        SCOPED_TRACE(std::to_string(by.width()) + ", " + std::to_string(by.height()));
        plat::test::DragWindowFrame(f, f.size() + by);
        ASSERT_EQ(native->size(), loaded + by);
        EXPECT_TRUE(QTest::qWaitFor([&] { return native->size() == f.size(); }, 3000));
        EXPECT_EQ(f.size(), loaded);
    }
    f.hide();
}

// ---- the caller's side: hand-back, questions, browse mode ----

TEST_F(CatalogueTest, TheChosenValuesAreHandedBackInTheSystemsNumberForm) {
    // cmbD index 1 picks a thickness, handed back as 0.015. Numbers come back with the system's
    // separator. The second pick leaves cmbD alone, so thickness is "0" and 0.045 keeps all its
    // digits.
    kvtest::ForEachDecimalSeparator([&](QChar sep) {
        kv::DetermineDecimalIsDot();
        Fresh();
        plat::test::ScriptModal(
            [&](QWidget& w) {
                auto& f = static_cast<kv::frmKatalog&>(w);
                EXPECT_TRUE(f.cmdPouzit->isEnabled());
                Select(f, QStringLiteral("O'Brienova deska"));
                f.cmbD->setCurrentIndex(1);
                f.cmdPouzit->click();
            },
            "frmKatalog");
        auto m = kv::PickCatalogueMaterial(nullptr);
        ASSERT_TRUE(m);
        EXPECT_EQ(m->name, "O'Brienova deska");
        EXPECT_EQ(m->lambda, kvtest::Spell("0#13", sep));
        EXPECT_EQ(m->heat, "1700");
        EXPECT_EQ(m->density, "650");
        EXPECT_EQ(m->mu, "50");
        EXPECT_EQ(m->thickness, kvtest::Spell("0#015", sep));

        plat::test::ScriptModal(
            [&](QWidget& w) {
                auto& f = static_cast<kv::frmKatalog&>(w);
                Select(f, QStringLiteral("Minerální vata"));
                f.cmdPouzit->click();
            },
            "frmKatalog");
        m = kv::PickCatalogueMaterial(nullptr);
        ASSERT_TRUE(m);
        EXPECT_EQ(m->lambda, kvtest::Spell("0#045", sep)) << "0.045 stays 0.045";
        EXPECT_EQ(m->thickness, "0") << "no thickness selected";
    });
    kv::DetermineDecimalIsDot();
}

// pick scripts one modal run of the catalogue window and returns what PickCatalogueMaterial hands
// back. The runs share one window, so each run starts from the material and fields the previous
// run left.
TEST_F(CatalogueTest, TheQuestionsGuardTheChoiceOfConductivity) {
    kv::frmKatalog& f = Window();
    auto pick = [&](const std::function<void(kv::frmKatalog&)>& act) {
        plat::test::ScriptModal([&](QWidget& w) { act(static_cast<kv::frmKatalog&>(w)); }, "frmKatalog");
        return kv::PickCatalogueMaterial(nullptr);
    };
    // Design value at 20 °C / 85 %: asked; Cancel keeps the window open.
    auto m = pick([&](kv::frmKatalog& w) {
        Select(w, QStringLiteral("Minerální vata"));
        w.txtTi->setText(QStringLiteral("20"));
        w.txtFii->setText(QStringLiteral("85"));
        plat::test::ScriptMsgBox(plat::vbCancel);
        w.cmdPouzit->click();
        EXPECT_TRUE(w.isVisible());
        EXPECT_TRUE(w.PressureMedium);
        plat::test::ScriptMsgBox(plat::vbOK);
        w.cmdPouzit->click();
    });
    ASSERT_TRUE(m);
    EXPECT_EQ(plat::test::ShownMessages()[0].text, T(147) + "\r\n" + T(148) + "\r\n" + T(149));
    EXPECT_EQ(m->lambda, "0.045");

    // Characteristic value: the condensation box (ticked as laid out) asks even at low pressure.
    m = pick([&](kv::frmKatalog& w) {
        w.txtTi->setText(QStringLiteral("21"));
        w.txtFii->setText(QStringLiteral("50"));
        w.optCharakter->setChecked(true);
        w.txtLambdaK->setText(QStringLiteral("0.04"));
        plat::test::ScriptMsgBox(plat::vbNo);  // 161: the edit of a stored field is not kept
        plat::test::ScriptMsgBox(plat::vbOK);
        w.cmdPouzit->click();
    });
    ASSERT_TRUE(m);
    EXPECT_EQ(plat::test::ShownMessages().back().text, T(147) + "\r\n" + T(148) + "\r\n" + T(150) + "\r\n" + T(151));
    EXPECT_EQ(m->lambda, "0.04");

    // Computed value: the national method, exterior wall, nothing ticked.
    m = pick([&](kv::frmKatalog& w) {
        w.optVypoctena->setChecked(true);
        w.chkKondenzuje->setChecked(false);
        w.txtZw->setText(QStringLiteral("0.05"));
        w.txtZ2->setText(QStringLiteral("0.2"));
        w.txtWmk->setText(QStringLiteral("1"));
        plat::test::ScriptMsgBox(plat::vbNo);  // 161
        w.cmdPouzit->click();
    });
    ASSERT_TRUE(m);
    EXPECT_EQ(m->lambda, "0.041");
    // Incomplete data: asked; No keeps the window open, Yes hands back λK.
    m = pick([&](kv::frmKatalog& w) {
        w.txtZw->setText(QStringLiteral("0"));
        plat::test::ScriptMsgBox(plat::vbNo);  // 161
        plat::test::ScriptMsgBox(plat::vbNo);
        w.cmdPouzit->click();
        EXPECT_TRUE(w.isVisible());
        plat::test::ScriptMsgBox(plat::vbYes);
        w.cmdPouzit->click();
    });
    ASSERT_TRUE(m);
    EXPECT_EQ(m->lambda, "0.040");
    // The return without choice hands nothing back, whatever was shown.
    m = pick([&](kv::frmKatalog& w) { w.cmdNavrat->click(); });
    EXPECT_FALSE(m);
    EXPECT_EQ(f.txtLambda->text(), "-100");
}

// Opened by CatalogueItemClick(1), the window is in browse mode: cmdPouzit is disabled and
// optPouzit unticked. A double click does not close it. Escape closes it but leaves it loaded for
// later use.
TEST_F(CatalogueTest, BrowseModeHandsNothingBack) {
    plat::test::ScriptModal(
        [&](QWidget& w) {
            auto& f = static_cast<kv::frmKatalog&>(w);
            EXPECT_FALSE(f.cmdPouzit->isEnabled());
            EXPECT_FALSE(f.optPouzit->isChecked());
            Select(f, QStringLiteral("Cihla"));
            f.TreeView_DblClick(0);
            EXPECT_TRUE(f.isVisible()) << "a double click uses nothing in browse mode";
            QTest::keyClick(&f, Qt::Key_Escape);
        },
        "frmKatalog");
    kv::CatalogueItemClick(1);
    EXPECT_EQ(Window().txtLambda->text(), "-100");
    EXPECT_TRUE(plat::IsLoaded<kv::frmKatalog>()) << "the window stays loaded";
}

// A missing own catalogue gives T(26) and T(97) joined by CRLF, with the exclamation icon.
TEST_F(CatalogueTest, MissingOrUnreadableCataloguesAreReported) {
    QFile::remove(OwnPath());
    plat::test::ScriptMsgBox(plat::vbOK);
    kv::CatalogueItemClick(1);
    EXPECT_EQ(plat::test::ShownMessages().back().text, T(26) + "\r\n" + T(97));
    EXPECT_EQ(plat::test::ShownMessages().back().flags, plat::vbExclamation);

    // Bytes that are not a database fail twice with the same critical message, once at the
    // window's load and once at the caller, and nothing is handed back. chkShow is then left
    // unticked.
    kvtest::WriteBytes(Dir() + QStringLiteral("/KATAL32.MDB"), "no database\n");
    plat::test::ScriptMsgBox(plat::vbOK);  // the window's load
    plat::test::ScriptMsgBox(plat::vbOK);  // the caller
    EXPECT_FALSE(kv::PickCatalogueMaterial(nullptr));
    const auto& shown = plat::test::ShownMessages();
    ASSERT_GE(shown.size(), 3u);
    EXPECT_EQ(shown[shown.size() - 2].text, T(6487) + " KATAL32.MDB " + T(6488));
    EXPECT_EQ(shown.back().text, T(6487) + " KATAL32.MDB " + T(6488));
    EXPECT_EQ(shown.back().flags, plat::vbCritical);
    EXPECT_FALSE(Window().chkShow->isChecked());
}

// Quitting on the last closed window is turned off so closing the main window does not end the
// test application. Main preloads the catalogue window hidden. The KATMAT toolbar button shows it
// as a modal once, and closing the main window unloads it after the pending events run.
TEST_F(CatalogueTest, StartUpPreloadsTheWindowAndTheMainWindowUnloadsIt) {
    QApplication::setQuitOnLastWindowClosed(false);
    plat::SetProgramFolder(Dir());
    SaveSetting("Catalogue Directory", "CatDirectory", Dir().toUtf8().constData());
    SaveSetting("Settings", "FirstDialog", "1");  // no start dialog
    std::unique_ptr<kv::MDIMerid> m(kv::Main());
    EXPECT_TRUE(plat::test::ShownMessages().empty()) << "the build's catalogue is there: no 26/27";
    ASSERT_TRUE(plat::IsLoaded<kv::frmKatalog>());
    EXPECT_FALSE(Window().isVisible());
    EXPECT_TRUE(Window().chkShow->isChecked());
    // The toolbar's catalogue button browses it.
    plat::test::ScriptModal([](QWidget& w) { static_cast<kv::frmKatalog&>(w).cmdNavrat->click(); }, "frmKatalog");
    m->Toolbar1_ButtonClick(QStringLiteral("KATMAT"));
    EXPECT_EQ(plat::test::ShownForms(), QStringList{"frmKatalog"});
    m->close();
    QCoreApplication::processEvents();
    EXPECT_FALSE(plat::IsLoaded<kv::frmKatalog>());
}

// With Enabled set to False, Add and Delete are disabled from the load, yet selecting and showing
// a material still works.
TEST_F(CatalogueTest, WithoutEditingRightsTheOwnCatalogueIsOnlyUsed) {
    SaveSetting("Catalogue Directory", "Enabled", "False");
    kv::frmKatalog& f = Window();
    EXPECT_FALSE(f.cmdPridat->isEnabled());
    EXPECT_FALSE(f.cmdVymazat->isEnabled());
    Select(f, QStringLiteral("Cihla"));  // the read-only flag waits for the next refresh
    EXPECT_EQ(f.txtNazev->text(), "Cihla");
}

// cmdSet offers the current temperature, 10, as the input's default. 23 changes DeltaAir, and a
// fresh window reads the new value back from the settings. -5 leaves DeltaAir as it was, and the
// default offered is then 23.
TEST_F(CatalogueTest, TheMeasurementTemperatureSetsDeltaAir) {
    kv::frmKatalog& f = Window();
    EXPECT_FLOAT_EQ(f.DeltaAir, 0.18824f);
    plat::test::ScriptInputBox(QStringLiteral("23"));
    f.cmdSet->click();
    EXPECT_EQ(plat::test::ShownInputs().back().defaultText, "10");
    EXPECT_NEAR(f.DeltaAir, 0.19132, 5e-5);
    kv::frmKatalog& g = Fresh();
    EXPECT_NEAR(g.DeltaAir, 0.19132, 5e-5) << "kept in the settings";
    plat::test::ScriptInputBox(QStringLiteral("-5"));
    g.cmdSet->click();
    EXPECT_EQ(plat::test::ShownInputs().back().defaultText, "23");
    EXPECT_NEAR(g.DeltaAir, 0.19132, 5e-5);
}

}  // namespace
