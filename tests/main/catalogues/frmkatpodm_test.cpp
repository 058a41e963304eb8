// The boundary-conditions catalogue window offscreen: its trees, moving
// between records with unsaved edits, adding, storing, discarding and
// deleting, the rights, the field rules and the category dialog.
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>

#include "common/design/frmdeltatai.h"
#include "main/catalogues/frmdelete.h"
#include "main/catalogues/frmvyberokr.h"
#include "platform/qt/picturebox.h"
#include "tests/main/catalogues/boundary_fixture.h"
#include "tests/support/test_support.h"

using kv::frmKatPodm;

namespace {

using kvtest::BoundaryCatalogueTest;

// The category dialog answers `category` (empty: Storno), checking the list it offers.
void AnswerCategory(const QString& category, const QStringList& offered = {}) {
    // The script only runs against the modal named frmVyberOkr, so it has to be queued before the
    // call that opens that dialog. In these tests that call is cmdPridat_Click.
    plat::test::ScriptModal(
        [category, offered](QWidget& w) {
            // The cast holds because the script is bound to the frmVyberOkr name given below.
            auto& d = static_cast<kv::frmVyberOkr&>(w);
            // An empty `offered` skips the list check, so callers that do not care about the
            // choices pass nothing.
            if (!offered.isEmpty()) {
                QStringList items;
                // Items are collected in combo order, so the comparison checks the order of the
                // categories as well as their names.
                for (int i = 0; i < d.Combo1->count(); ++i) items << d.Combo1->itemText(i);
                EXPECT_EQ(items, offered);
            }
            // An empty category stands for Storno, so the dialog is left through cmdNavrat and no
            // category is chosen.
            if (category.isEmpty()) d.cmdNavrat->click();
            else {
                // setEditText lets a category that is not yet in the list be typed, as "Nová" is
                // in the adding test.
                d.Combo1->setEditText(category);
                d.cmdOK->click();
            }
        },
        QStringLiteral("frmVyberOkr"));
}

// true checks optPred and false checks optZa. The tests show that optPred deletes only the current
// item and optZa deletes its whole category. The confirmation asked afterwards still needs its own
// ScriptMsgBox.
void AnswerDelete(bool onlyItem) {
    plat::test::ScriptModal(
        [onlyItem](QWidget& w) {
            auto& d = static_cast<kv::frmDelete&>(w);
            (onlyItem ? d.optPred : d.optZa)->setChecked(true);
            d.cmdOK->click();
        },
        QStringLiteral("frmDelete"));
}

TEST_F(BoundaryCatalogueTest, TreesFollowSortingAndKind) {
    // With Sorting "True" the categories and their items come out alphabetically. With "False"
    // this sample comes out in the reverse order.
    const struct { const char* sorting; QStringList exteriors, interiors; } cases[] = {
        {"True",
         {"Čechy: Praha", "Morava: Brno, Ostrava"},
         {"Administrativa: Kancelář U d'Artagnana", "Byty: Koupelny, Kuchyně, Obývací místnosti"}},
        {"False",
         {"Morava: Ostrava, Brno", "Čechy: Praha"},
         {"Byty: Obývací místnosti, Kuchyně, Koupelny", "Administrativa: Kancelář U d'Artagnana"}},
    };
    for (const auto& c : cases) {
        // The setting is written before Fresh() so that the new window reads it when it fills its
        // trees.
        Set("Sorting", c.sorting);
        frmKatPodm& f = Fresh();
        // TreeText renders each top-level category as one line, "Category: item, item".
        EXPECT_EQ(TreeText(f.TreeView1[0]), c.exteriors) << c.sorting;
        EXPECT_EQ(TreeText(f.TreeView1[1]), c.interiors) << c.sorting;
        EXPECT_EQ(f.SSPanel3[0]->text(), QStringLiteral("5") + T(163));
        EXPECT_EQ(f.SSPanel3[1]->text(), QStringLiteral("6") + T(163));
        // The first exterior item is the current record, on the exterior pages.
        EXPECT_EQ(f.txtNazev->text(), c.exteriors[0].section(QStringLiteral(": "), 1).section(QStringLiteral(", "), 0, 0));
        EXPECT_FALSE(f.SSTab4->isHidden());
        EXPECT_TRUE(f.optExterier->isChecked());
        // The first page title is two spaces followed by T(163)'s neighbour text T(608).
        EXPECT_EQ(f.SSTab2->tabText(0), QStringLiteral("  ") + T(608));
    }
    // A record of kind 2 stands in no tree, but a search by name finds it.
    frmKatPodm& f = Window();
    // Both trees are searched, so the kind-2 record "Sklad" is absent from the exterior and the
    // interior tree alike.
    for (int i = 0; i < 2; ++i)
        for (QTreeWidgetItem* n : f.ItemNodes(i)) EXPECT_NE(n->text(0), "Sklad");
    // The lowercase "sklad" still matches the stored "Sklad", so this search by Lokalita does not
    // depend on case.
    EXPECT_TRUE(f.Data1->FindFirst(QStringLiteral("Lokalita"), QStringLiteral("sklad")));

    // Exteriors only: the interior tree is empty and counts 0.
    kvtest::WriteConditions(Path(), {{"Praha", "Čechy", 1, 2, 80}});
    // Fresh() reopens the window, so it reads the file that was just rewritten.
    frmKatPodm& g = Fresh();
    EXPECT_EQ(g.TreeView1[1]->topLevelItemCount(), 0);
    EXPECT_EQ(g.SSPanel3[1]->text(), QStringLiteral("0") + T(163));
    // With no interiors, the current record is still the first exterior item.
    EXPECT_EQ(g.txtNazev->text(), "Praha");
}

TEST_F(BoundaryCatalogueTest, LeavingAnEditedRecordAsksOnceAndStoresOrDrops) {
    // No comes first and Yes second. Each pass starts from a fresh window, so the stored value of
    // the first pass cannot leak into the second.
    for (const int answer : {plat::vbNo, plat::vbYes}) {
        frmKatPodm& f = Fresh();
        // Tab 1 is the interior tree, where both records of this test are found.
        Select(f, QStringLiteral("Kancelář U d'Artagnana"), 1);
        // Typing into a month box is enough to mark the record as changed.
        f.txtT[0]->setText(QStringLiteral("5"));
        EXPECT_TRUE(f.RecordChanged);
        // The scripted answer is used up by the store question that the move below triggers.
        plat::test::ScriptMsgBox(answer);
        // The count taken before the move proves that exactly one question is asked, not one per
        // edited box.
        const auto before = plat::test::ShownMessages().size();
        Select(f, QStringLiteral("Kuchyně"), 1);
        EXPECT_EQ(plat::test::ShownMessages().size(), before + 1);
        EXPECT_EQ(plat::test::ShownMessages().back().text, T(161));
        EXPECT_EQ(f.txtNazev->text(), "Kuchyně");
        // Whichever answer is given, the newly shown record starts with no pending change.
        EXPECT_FALSE(f.RecordChanged);
        // A name with an apostrophe is found and stored like any other.
        EXPECT_EQ(StoredOf(QStringLiteral("Kancelář U d'Artagnana")).section(QLatin1Char('|'), 3, 3),
                  answer == plat::vbYes ? "5" : "21");
    }
}

TEST_F(BoundaryCatalogueTest, AddingTakesTheKindOfTheTabAndRefusesKnownNames) {
    // Each separator round re-reads the separator with DetermineDecimalIsDot and rewrites the
    // sample database. Without the rewrite, the names added in the previous round would be refused
    // as known names.
    kvtest::ForEachDecimalSeparator([&](QChar sep) {
        kv::DetermineDecimalIsDot();
        kvtest::WriteConditions(Path(), kvtest::SampleConditions());
        // Tab 0 adds with kind "1" and tab 1 with kind "0". The dialog offers only the categories
        // of the tab that is shown.
        const struct { int tab; const char* from; QStringList offered; const char* name; const char* kind; } cases[] = {
            {0, "Brno", {"Čechy", "Morava"}, "Plzeň", "1"},
            {1, "Koupelny", {"Administrativa", "Byty"}, "Sklep", "0"},
        };
        for (const auto& c : cases) {
            frmKatPodm& f = Fresh();
            Select(f, QString::fromUtf8(c.from), c.tab);
            // The dialog script must be queued before cmdPridat_Click opens the dialog.
            AnswerCategory(QStringLiteral("Nová"), c.offered);
            f.cmdPridat_Click();
            // ASSERT stops this case early, because every check below needs adding mode.
            ASSERT_TRUE(f.Adding());
            // A new record starts with month lengths of 31, 28 and 30 and with E1 set to 1. Tap
            // appears as "1", then the separator in force, then "0".
            EXPECT_EQ(f.txtDelka[0]->text(), "31");
            EXPECT_EQ(f.txtDelka[1]->text(), "28");
            EXPECT_EQ(f.txtDelka[3]->text(), "30");
            EXPECT_EQ(f.txtE1->text(), "1");
            EXPECT_EQ(f.txtTap->text(), QStringLiteral("1") + sep + QStringLiteral("0"));
            // While adding, the tabs and cmdNavrat are disabled and cmdPridat is swapped for
            // cmdUlozit, so the only ways out are to store or to discard.
            EXPECT_FALSE(f.SSTab2->isEnabled());
            EXPECT_TRUE(f.cmdPridat->isHidden());
            EXPECT_FALSE(f.cmdUlozit->isHidden());
            EXPECT_FALSE(f.cmdNavrat->isEnabled());
            // A case or blank variant of a stored name of either kind is refused.
            for (const char* taken : {" praha ", "KUCHYNĚ"}) {
                f.txtNazev->setText(QString::fromUtf8(taken));
                // Each refusal shows one message box, which is answered OK.
                plat::test::ScriptMsgBox(plat::vbOK);
                f.cmdUlozit_Click();
                EXPECT_EQ(plat::test::ShownMessages().back().text, T(252)) << taken;
                // A refused store keeps adding mode, so the name can be corrected and stored
                // again.
                EXPECT_TRUE(f.Adding());
            }
            f.txtNazev->setText(QString::fromUtf8(c.name));
            f.cmdUlozit_Click();
            EXPECT_FALSE(f.Adding());
            // The stored row reads name|category|kind|(empty)|1, for example "Plzeň|Nová|1||1".
            EXPECT_EQ(StoredOf(QString::fromUtf8(c.name)), QString::fromUtf8(c.name) + "|Nová|" + c.kind + "||1");
            EXPECT_EQ(f.txtNazev->text(), QString::fromUtf8(c.name));
            // The new category appears in the tab's tree with the new name as its only item.
            EXPECT_EQ(TreeText(f.TreeView1[size_t(c.tab)]).contains(QStringLiteral("Nová: ") + QString::fromUtf8(c.name)),
                      true);
        }
    });
}

TEST_F(BoundaryCatalogueTest, StoreWithoutANameUsesThePlaceholderOnce) {
    frmKatPodm& f = Window();
    // In round 0 the empty name is stored under the placeholder T(245). In round 1 the same
    // placeholder is already known, so the store is refused.
    for (int round = 0; round < 2; ++round) {
        AnswerCategory(QStringLiteral("Čechy"));
        f.cmdPridat_Click();
        f.txtNazev->clear();
        // Only round 1 shows a message, so only round 1 needs a scripted answer.
        if (round == 1) plat::test::ScriptMsgBox(plat::vbOK);
        f.cmdUlozit_Click();
    }
    EXPECT_FALSE(StoredOf(T(245)).isEmpty());
    EXPECT_TRUE(f.Adding());  // the second placeholder is refused
    EXPECT_EQ(plat::test::ShownMessages().back().text, T(252));
    // Discarding leaves adding mode, so the fixture closes a window that has no pending record.
    f.cmdNeulozit_Click();
}

TEST_F(BoundaryCatalogueTest, DiscardStoresNothingAndReturnsToTheShownRecord) {
    frmKatPodm& f = Window();
    Select(f, QStringLiteral("Kuchyně"), 1);
    // The snapshot of every stored row lets the check below cover the whole database, not just the
    // typed name.
    const QStringList before = Stored();
    AnswerCategory(QStringLiteral("Byty"));
    f.cmdPridat_Click();
    f.txtNazev->setText(QStringLiteral("Dočasná"));
    f.txtT[0]->setText(QStringLiteral("12"));
    // Discarding drops both the new name and the typed month value.
    f.cmdNeulozit_Click();
    EXPECT_EQ(Stored(), before);
    EXPECT_EQ(f.txtNazev->text(), "Kuchyně");
    EXPECT_FALSE(f.Adding());
    EXPECT_TRUE(f.SSTab2->isEnabled());
    // A cancelled category starts nothing.
    AnswerCategory(QString());
    f.cmdPridat_Click();
    EXPECT_FALSE(f.Adding());
}

TEST_F(BoundaryCatalogueTest, DeletesAnItemOrAWholeCategory) {
    frmKatPodm& f = Window();
    // "Brno" is selected on tab 0, the exterior tree.
    Select(f, QStringLiteral("Brno"), 0);
    AnswerDelete(true);
    plat::test::ScriptMsgBox(plat::vbYes);
    f.cmdVymazat_Click();
    // The confirmation starts with T(251) followed by the item name in capitals.
    EXPECT_TRUE(plat::test::ShownMessages().back().text.startsWith(T(251) + QStringLiteral("BRNO")));
    EXPECT_TRUE(StoredOf(QStringLiteral("Brno")).isEmpty());
    // Morava keeps only Ostrava, and Čechy is untouched.
    EXPECT_EQ(TreeText(f.TreeView1[0]), (QStringList{"Čechy: Praha", "Morava: Ostrava"}));

    // The category of a name with an apostrophe goes with all its records.
    Select(f, QStringLiteral("Kancelář U d'Artagnana"), 1);
    AnswerDelete(false);
    plat::test::ScriptMsgBox(plat::vbYes);
    f.cmdVymazat_Click();
    // Deleting a category asks with T(172), then the category name in capitals, then T(173).
    EXPECT_EQ(plat::test::ShownMessages().back().text, T(172) + QStringLiteral("ADMINISTRATIVA") + T(173));
    EXPECT_TRUE(StoredOf(QStringLiteral("Kancelář U d'Artagnana")).isEmpty());
    // Only the Byty category is left in the interior tree.
    EXPECT_EQ(TreeText(f.TreeView1[1]), (QStringList{"Byty: Koupelny, Kuchyně, Obývací místnosti"}));

    // No to the question deletes nothing.
    const QStringList before = Stored();
    // No record is selected again, so this acts on whatever record is current after the previous
    // deletion.
    AnswerDelete(true);
    // No answers the confirmation, so nothing is deleted.
    plat::test::ScriptMsgBox(plat::vbNo);
    f.cmdVymazat_Click();
    EXPECT_EQ(Stored(), before);
}

TEST_F(BoundaryCatalogueTest, EditingDisabledRefusesAddDeleteAndLaterStores) {
    // The setting is written before Fresh() so that the new window reads it.
    Set("Enabled", "False");
    frmKatPodm& f = Fresh();
    EXPECT_FALSE(f.cmdPridat->isEnabled());
    EXPECT_FALSE(f.cmdVymazat->isEnabled());
    // Until the record set is next opened an edit is still stored ...
    Select(f, QStringLiteral("Praha"), 0);
    f.txtT[0]->setText(QStringLiteral("4"));
    // Yes answers the store question asked when moving from Praha to Brno.
    plat::test::ScriptMsgBox(plat::vbYes);
    Select(f, QStringLiteral("Brno"), 0);
    // The edit to Praha's first month was stored even though editing is disabled.
    EXPECT_EQ(StoredOf(QStringLiteral("Praha")).section(QLatin1Char('|'), 3, 3), "4");
    // ... from then on every move reports that the database cannot be changed.
    f.txtT[0]->setText(QStringLiteral("9"));
    // The second move shows T(162) once, answered OK. Brno's first month keeps its "3" instead of
    // the typed "9".
    plat::test::ScriptMsgBox(plat::vbOK);
    Select(f, QStringLiteral("Ostrava"), 0);
    EXPECT_EQ(plat::test::ShownMessages().back().text, T(162));
    EXPECT_EQ(StoredOf(QStringLiteral("Brno")).section(QLatin1Char('|'), 3, 3), "3");
}

TEST_F(BoundaryCatalogueTest, FieldRulesWarningsAndFills) {
    // Every check runs once for each decimal separator, with the separator re-read before the
    // window opens.
    kvtest::ForEachDecimalSeparator([&](QChar sep) {
        kv::DetermineDecimalIsDot();
        frmKatPodm& f = Fresh();
        Select(f, QStringLiteral("Brno"), 0);
        // Out of range: beep, panel, narrowed box; a click shows the range once and removes it.
        f.txtT[3]->setText(QStringLiteral("600"));
        kvtest::SendFocusOut(f.txtT[3]);
        EXPECT_FALSE(f.cmdT[3]->isHidden());
        plat::test::ScriptMsgBox(plat::vbOK);
        // The click shows a message starting with T(1029) and T(246), then hides the button.
        f.cmdT[3]->click();
        EXPECT_TRUE(plat::test::ShownMessages().back().text.startsWith(T(1029) + T(246)));
        EXPECT_TRUE(f.cmdT[3]->isHidden());
        // A typed humidity recomputes its pressure; with chkPrep the temperature recomputes the humidity.
        f.txtT[3]->setText(QStringLiteral("20"));
        kvtest::SendFocusOut(f.txtT[3]);
        f.txtFi[3]->setText(QStringLiteral("50"));
        kvtest::SendFocusOut(f.txtFi[3]);
        EXPECT_EQ(f.txtP[3]->text(), "1169");
        f.chkPrep->setChecked(true);
        // With chkPrep checked, retyping the temperature as "20", the separator, "0" shows as
        // "20". The humidity becomes 67.5 while the pressure stays at 1169.
        f.txtT[3]->setText(QStringLiteral("20") + sep + QStringLiteral("0"));
        kvtest::SendFocusOut(f.txtT[3]);
        EXPECT_EQ(f.txtT[3]->text(), "20");
        EXPECT_EQ(f.txtFi[3]->text(), QStringLiteral("67") + sep + QStringLiteral("5"));
        EXPECT_EQ(f.txtP[3]->text(), "1169");
        // Double-click: the clicked humidity into every month, pressures untouched.
        plat::test::ScriptMsgBox(plat::vbOK);
        f.txtFi_DblClick(3);
        for (int m = 0; m < 12; ++m) EXPECT_EQ(f.txtFi[size_t(m)]->text(), QStringLiteral("67") + sep + "5") << m;
        // txtP[0] stays empty, which shows that the copy touches only the humidity column.
        EXPECT_EQ(f.txtP[0]->text(), "");
        EXPECT_TRUE(plat::test::ShownMessages().back().text.endsWith(T(630)));
        // The chart follows the typed temperatures.
        EXPECT_FALSE(f.Picture1->drawList().empty());
        plat::test::ScriptMsgBox(plat::vbNo);  // the edits are dropped when the window goes
        f.cmdNavrat_Click();
        // Returning through cmdNavrat leaves txtLambda at -100. The close box gives the same value
        // at the end of the help-box test.
        EXPECT_EQ(f.txtLambda->text(), "-100");
    });
}

TEST_F(BoundaryCatalogueTest, NameRules) {
    frmKatPodm& f = Window();
    Select(f, QStringLiteral("Praha"), 0);
    // The name has leading and trailing blanks and a comma.
    f.txtNazev->setText(QStringLiteral("  Praha,Libeň "));
    plat::test::ScriptMsgBox(plat::vbOK);
    kvtest::SendFocusOut(f.txtNazev);
    // Once the box loses the focus, the name reads "Praha" and T(166) is shown.
    EXPECT_EQ(f.txtNazev->text(), "Praha");
    EXPECT_EQ(plat::test::ShownMessages().back().text, T(166));
    // An emptied name is filled with the placeholder T(245), which also appears in txtNazev2[0].
    f.txtNazev->setText(QString());
    kvtest::SendFocusOut(f.txtNazev);
    EXPECT_EQ(f.txtNazev->text(), T(245));
    EXPECT_EQ(f.txtNazev2[0]->text(), T(245));
    // With RecordChanged cleared first, UpdateControls finds no edit to ask about.
    f.RecordChanged = false;
    f.Data1->UpdateControls();
}

TEST_F(BoundaryCatalogueTest, SurchargeFromTheDialogAndTheMonthShift) {
    kvtest::ForEachDecimalSeparator([&](QChar sep) {
        kv::DetermineDecimalIsDot();
        kvtest::WriteConditions(Path(), kvtest::SampleConditions());
        frmKatPodm& f = Fresh();
        Select(f, QStringLiteral("Kancelář U d'Artagnana"), 1);  // Ti 20, ΔTai 1, Tai 21, months 21
        EXPECT_FLOAT_EQ(f.AppliedDeltaTai, 1.0f);
        // The dialog script types the surcharge and hides frmDeltaTai, which ends the modal run.
        auto answer = [](const char* surcharge) {
            plat::test::ScriptModal(
                [surcharge](QWidget& w) {
                    auto& d = static_cast<kv::frmDeltaTai&>(w);
                    d.txtTAP->setText(QString::fromLatin1(surcharge));
                    d.hide();
                },
                QStringLiteral("frmDeltaTai"));
        };
        // num turns the dot-written expectations into the separator in force, for example "20.65"
        // into "20,65".
        auto num = [sep](const char* t) { return QString::fromLatin1(t).replace(QLatin1Char('.'), sep); };
        // ΔTai 0.6 with Ti 20: Tai 20.65 stays, 20.8 becomes 20.6.
        f.txtTap->setText(num("20.65"));
        // The dialog's 0.6 is taken into txtE1.
        answer("0.6");
        f.cmdCalcE1_Click();
        EXPECT_EQ(f.txtE1->text(), num("0.6"));
        EXPECT_EQ(f.txtTap->text(), num("20.65"));
        // Typing 1 gives Tai = Ti + ΔTai = 20 + 1, shown as "21.0".
        f.txtE1->setText(QStringLiteral("1"));
        EXPECT_EQ(f.txtTap->text(), num("21.0"));  // every keystroke in ΔTai moves Tai
        f.txtTap->setText(num("20.8"));
        answer("0.6");
        f.cmdCalcE1_Click();
        EXPECT_EQ(f.txtTap->text(), num("20.6"));
        EXPECT_EQ(f.txtTi->text(), "20");
        // A dialog answer of -100 leaves ΔTai at 0.6.
        answer("-100");
        f.cmdCalcE1_Click();
        EXPECT_EQ(f.txtE1->text(), num("0.6"));
        EXPECT_EQ(f.txtT[0]->text(), "21");  // the months wait for cmdDelta

        // The months follow the surcharge by cmdDelta, only by a shift that counts.
        f.txtE1->setText(num("0.95"));  // 1 -> 0.95: too small, 1 stays applied
        // The applied ΔTai is 1 and the new one is 0.95. A difference of 0.05 moves no month.
        f.cmdDelta_Click();
        EXPECT_EQ(f.txtT[0]->text(), "21");
        EXPECT_FLOAT_EQ(f.AppliedDeltaTai, 1.0f);
        f.txtE1->setText(num("0.8"));
        // From the applied 1 to 0.8 the difference is 0.2, so the month value 21 drops to 20.8.
        f.cmdDelta_Click();
        EXPECT_EQ(f.txtT[0]->text(), num("20.8"));
        // The applied ΔTai is now 0.8, so the second click finds no difference. December shows the
        // same 20.8 as January.
        f.cmdDelta_Click();  // twice shifts once
        EXPECT_EQ(f.txtT[11]->text(), num("20.8"));
        EXPECT_FLOAT_EQ(f.AppliedDeltaTai, 0.8f);
        // No answers the store question asked on closing.
        plat::test::ScriptMsgBox(plat::vbNo);
        f.cmdNavrat_Click();
    });
}

TEST_F(BoundaryCatalogueTest, HelpBoxesHandBackAndClosing) {
    frmKatPodm& f = Window();
    // One box is queued for each of the two help clicks below.
    plat::test::ScriptMsgBox(plat::vbOK);
    plat::test::ScriptMsgBox(plat::vbOK);
    f.cmdHelp_Click(1);
    const auto& tai = plat::test::ShownMessages().back();
    // The help text joins T(589), T(590) and T(591) with blank lines ("\r\n\r\n").
    EXPECT_TRUE(tai.text.startsWith(T(589) + "\r\n\r\n" + T(590) + "\r\n\r\n" + T(591)));
    EXPECT_TRUE(tai.text.endsWith("\r\n\r\n\r\n" + T(601)));
    EXPECT_EQ(tai.title, T(167));
    f.cmdHelp_Click(3);
    EXPECT_EQ(plat::test::ShownMessages().back().text,
              T(603) + "\r\n\r\n" + T(604) + "\r\n" + T(605) + "\r\n\r\n" + T(606) + "\r\n\r\n" + T(607));

    // Selection mode: a double-click on an item hands it back for the target chosen.
    f.cmdPouzit->setEnabled(true);
    Select(f, QStringLiteral("Kuchyně"), 1);
    f.optExterier->setChecked(true);
    f.TreeView1_DblClick(1);
    // The hand-back goes into txtLambda. With optExterier checked, the interior item Kuchyně gives
    // "1".
    EXPECT_EQ(f.txtLambda->text(), "1");
    f.TreeView1[1]->setCurrentItem(f.TreeView1[1]->topLevelItem(0));  // a category hands nothing back
    // The marker "x" proves that the double-click on a category leaves txtLambda untouched.
    f.txtLambda->setText(QStringLiteral("x"));
    f.TreeView1_DblClick(1);
    EXPECT_EQ(f.txtLambda->text(), "x");
    // The close box counts as the return without choice.
    f.show();
    f.close();
    EXPECT_EQ(f.txtLambda->text(), "-100");
}

TEST_F(BoundaryCatalogueTest, CategoryDialogRefusesTheBar) {
    // The catalogue window is loaded first. The dialog's first category, checked below, is the
    // first category of its exterior tab.
    Window();
    kv::frmVyberOkr& d = plat::Load<kv::frmVyberOkr>();
    const int beeps = plat::test::BeepCount();
    // KeyPress takes the key by reference, and setting it to 0 swallows the keystroke.
    int key = '|';
    d.Combo1_KeyPress(key);
    EXPECT_EQ(key, 0);
    EXPECT_EQ(plat::test::BeepCount(), beeps + 1);
    key = 'a';
    d.Combo1_KeyPress(key);
    EXPECT_EQ(key, 'a');
    EXPECT_EQ(d.Combo1->currentText(), "Čechy");  // the first category of the exterior tab
    // cmdNavrat clears the text. The empty text is the Storno answer that AnswerCategory relies
    // on.
    d.cmdNavrat->click();
    EXPECT_EQ(d.Combo1->currentText(), "");
    plat::Unload<kv::frmVyberOkr>();
}

TEST_F(BoundaryCatalogueTest, ADatabaseThatDoesNotOpenIsReported) {
    // The file is replaced with bytes that are not a database.
    QFile::remove(Path());
    kvtest::WriteBytes(Path(), "no database");
    plat::test::ScriptMsgBox(plat::vbOK);
    frmKatPodm& f = Fresh();
    // The failure leaves chkShow unchecked and shows T(6487), " OPODM32.MDB " and T(6488).
    EXPECT_FALSE(f.chkShow->isChecked());
    EXPECT_EQ(plat::test::ShownMessages().back().text, T(6487) + " OPODM32.MDB " + T(6488));
}

}  // namespace
