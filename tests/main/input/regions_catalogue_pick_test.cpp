// A material picked from the shipped materials catalogue into a row of the
// regions table: a λ or μ the catalogue holds no value for is left empty
// with its range panel and a message, never taken over as 0.
#include <QAction>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>

#include "main/catalogues/frmdeffav.h"
#include "main/catalogues/frmkatalog.h"
#include "main/catalogues/katalog_schema.h"
#include "main/catalogues/register.h"
#include "main/input/editor_dialogs.h"
#include "main/input/frmfilebox3.h"
#include "main/input/register_editors.h"
#include "platform/qt/datasource.h"
#include "tests/main/input/input_fixture.h"

namespace regionspick_test {

using kv::frmFileBox3;

// Each test in this fixture gets both materials catalogue databases in the program directory,
// built from the CSV source. The catalogue and input editor forms are registered in SetUp, and
// TearDown unregisters the catalogues again.
class RegionsCataloguePickTest : public kvtest::InputFormTest {
protected:
    void SetUp() override {
        InputFormTest::SetUp();
        // CatDir points at the program directory, so the catalogue forms look in the same place
        // where the database files are created below.
        kv::CatDir = programDir();
        kv::RegisterCatalogues();
        kv::RegisterInputEditors();
        // Both catalogues as the build makes them from the reviewed source.
        std::vector<plat::RowValues> rows;
        QString error;
        // The CSV is parsed against KatalogSchema into rows. If parsing fails, SetUp aborts and
        // reports the error text.
        ASSERT_TRUE(plat::ReadCsvRows(kvtest::SourceDir() + QStringLiteral("/resources/catalogues/katal32bp.csv"),
                                      kv::KatalogSchema(), rows, &error))
            << error.toStdString();
        // The same parsed rows go into both database files, so the two files hold identical
        // materials.
        for (const char* name : {"/katal32bp.mdb", "/katal32.mdb"})
            ASSERT_TRUE(plat::CreateDatabase(programDir() + QString::fromLatin1(name), kv::KatalogSchema(), rows, &error))
                << error.toStdString();
    }
    void TearDown() override {
        // The catalogue form is unloaded before its registration is removed.
        plat::Unload<kv::frmKatalog>();
        // The other tests run without the catalogues.
        kv::UnregisterCatalogues();
        InputFormTest::TearDown();
    }

    // The user chooses the row, then the material on the standard tab.
    static void PickThroughTheToolbar(frmFileBox3& f, int row, const QString& material) {
        // ScriptModal queues a handler for the window of that name before the toolbar click that
        // opens it. The handler selects the option button for the zero-based row and confirms with
        // OK.
        plat::test::ScriptModal([row](QWidget& w) {
            auto& d = static_cast<kv::frmCisloRadky&>(w);
            d.optRadka[size_t(row)]->click();
            d.cmdOK->click();
        }, QStringLiteral("frmCisloRadky"));
        // Both handlers are queued before the click, because the row dialog and then the catalogue
        // open modally inside that single click.
        ScriptCataloguePick(material);
        f.ToolKatMat->click();
    }
    static void ScriptCataloguePick(const QString& material) {
        plat::test::ScriptModal([material](QWidget& w) {
            auto& k = static_cast<kv::frmKatalog&>(w);
            QTabBar* bar = k.SSTab2->tabBar();
            // The click lands on the centre of tab 1's rectangle, so the tab changes the way a
            // user's click would change it.
            QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(1).center());
            // The material name must match exactly one item anywhere in the tree. This ASSERT
            // leaves only the lambda, and the test records the failure.
            const auto found = k.TreeView2->findItems(material, Qt::MatchExactly | Qt::MatchRecursive);
            ASSERT_EQ(found.size(), 1) << material.toStdString();
            // Every ancestor is expanded and the view is scrolled to the item, so its visual
            // rectangle lies inside the viewport when it is clicked.
            for (QTreeWidgetItem* p = found[0]->parent(); p; p = p->parent()) p->setExpanded(true);
            k.TreeView2->scrollToItem(found[0]);
            QTest::mouseClick(k.TreeView2->viewport(), Qt::LeftButton, {},
                              k.TreeView2->visualItemRect(found[0]).center());
            // Selecting the item must already fill the name field before the use button is
            // pressed.
            EXPECT_EQ(k.txtNazev->text(), material);
            k.cmdPouzit->click();
        }, QStringLiteral("frmKatalog"));
    }
};

}  // namespace regionspick_test

using namespace regionspick_test;

TEST_F(RegionsCataloguePickTest, AValueTheCatalogueLacksStaysEmptyWithItsPanel) {
    struct Case {
        const char* material;
        const char* lambda;  // empty: the catalogue has none
        const char* mu;
    };
    // Case i is picked into row i. The cases cover λ missing, μ missing, both missing and neither
    // missing.
    const Case cases[] = {
        {"Pěnový polystyren (EPS)", "", "60"},
        {"Zdivo z pálených cihel", "", "5"},
        {"Ocel", "50", ""},
        {"Pěnové sklo (CG)", "", ""},
        {"Beton hutný 2400", "2", "130"},
    };
    plat::test::ScriptModal([&cases](QWidget& w) {
        auto& f = static_cast<frmFileBox3&>(w);
        for (int row = 0; row < int(std::size(cases)); ++row) {
            const Case& c = cases[row];
            SCOPED_TRACE(c.material);
            const QString name = QString::fromUtf8(c.material);
            // An empty string marks a value the catalogue lacks. For example, "Ocel" has λ 50 but
            // no μ, so lacks is true.
            const bool lacks = !*c.lambda || !*c.mu;
            // The OK answer is queued before the pick, because the warning appears during the
            // pick.
            if (lacks) plat::test::ScriptMsgBox(plat::vbOK);
            // The message count is taken before the pick, so exactly one message is expected per
            // lacking case and none otherwise.
            const size_t shown = plat::test::ShownMessages().size();
            PickThroughTheToolbar(f, row, name);
            EXPECT_EQ(plat::test::ShownMessages().size(), shown + (lacks ? 1 : 0));
            if (lacks) {
                const QString text = plat::test::ShownMessages().back().text;
                EXPECT_TRUE(text.startsWith("Katalog neobsahuje pro materiál \"" + name + "\" tuto hodnotu:"))
                    << text.toStdString();
                // The message names only the missing quantities. For "Pěnové sklo (CG)" it
                // contains both phrases.
                EXPECT_EQ(text.contains("součinitel tepelné vodivosti Lambda"), !*c.lambda);
                EXPECT_EQ(text.contains("faktor difuzního odporu Mi"), !*c.mu);
                EXPECT_TRUE(text.endsWith("Zadejte prosím hodnotu deklarovanou výrobcem."));
                EXPECT_EQ(plat::test::ShownMessages().back().title, "Pozor");
            }
            const size_t r = size_t(row);
            EXPECT_EQ(f.txtNazev[r]->text(), name);
            EXPECT_EQ(f.txtLambda[r]->text(), QString::fromLatin1(c.lambda));
            EXPECT_EQ(f.txtMi[r]->text(), QString::fromLatin1(c.mu));
            // A range button is hidden exactly when its value came from the catalogue. For "Ocel",
            // the λ button is hidden and the μ button is shown.
            EXPECT_EQ(f.cmdLambda[r]->isHidden(), *c.lambda != 0);
            EXPECT_EQ(f.cmdMi[r]->isHidden(), *c.mu != 0);
        }
        // The declared value typed in takes the panel away.
        QTest::keyClicks(f.txtLambda[0], QStringLiteral("0.038"));
        EXPECT_TRUE(f.cmdLambda[0]->isHidden());
        plat::test::ScriptMsgBox(plat::vbYes);  // end the work with the data
        plat::test::ScriptMsgBox(plat::vbYes);  // no row is marked used yet: leave anyway
        // Triggering the exit menu item answers the two queued prompts and closes the editor,
        // which ends the scripted modal run.
        f.mnuKonec->trigger();
    }, QStringLiteral("frmFileBox3"));
    // Opening the editor shows frmFileBox3 modally. The handler above drives it, and the call
    // returns once it has closed.
    kv::OpenInputEditor(kv::InputEditor::Regions);
    // The saved page holds row 0's typed 0.038 and row 2's catalogue value 50 in the first
    // direction.
    const auto pages = kv::ReadRecords<kv::RecDT3>(stem().toStdString() + "DT3");
    ASSERT_FALSE(pages.empty());
    EXPECT_FLOAT_EQ(pages[0].Lambda(0, 0), 0.038f);
    EXPECT_FLOAT_EQ(pages[0].Lambda(2, 0), 50.0f);
}

// A favourite defined from such a material does not store a 0 either.
TEST_F(RegionsCataloguePickTest, AFavouriteFromAMaterialWithoutLambdaLeavesItEmpty) {
    // The favourite form is shown without being modal. Only the catalogue window and the warning
    // are scripted, and both are triggered by the catalogue button.
    kv::frmDefFav& d = plat::Load<kv::frmDefFav>();
    d.show();
    ScriptCataloguePick(QStringLiteral("Pěnový polystyren (EPS)"));
    plat::test::ScriptMsgBox(plat::vbOK);
    d.cmdKatal->click();
    ASSERT_FALSE(plat::test::ShownMessages().empty());
    EXPECT_TRUE(plat::test::ShownMessages().back().text.contains("součinitel tepelné vodivosti Lambda"));
    EXPECT_EQ(d.txtName->text(), "Pěnový polystyren (EPS)");
    // Index 1 stays empty and index 4 takes 60, matching the case table above, where this material
    // has no λ and a μ of 60.
    EXPECT_EQ(d.txtNumber[1]->text(), "");
    EXPECT_EQ(d.txtNumber[4]->text(), "60");
    plat::Unload<kv::frmDefFav>();
}
