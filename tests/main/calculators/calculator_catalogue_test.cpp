// The layer calculators' catalogue buttons against real catalogue files:
// the material the user picks in the catalogue window lands in the boxes
// the button belongs to, in the system's number form; leaving the window
// without a choice changes nothing.
#include "main/calculators/frmspara.h"
#include "main/calculators/frmvzduch.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>

#include "tests/main/calculators/calculator_test_support.h"
#include "tests/main/catalogues/catalogue_fixture.h"
#include "tests/support/test_support.h"

namespace {

class CalculatorCatalogueTest : public kvtest::CatalogueTest {
protected:
    // The user picks `name` (and the production thickness at `thickness`
    // when not negative) in the catalogue window the next click opens.
    static void WillPick(const char* name, int thickness = -1) {
        plat::test::ScriptModal(
            [name, thickness](QWidget& w) {
                auto& f = static_cast<kv::frmKatalog&>(w);
                Select(f, QString::fromUtf8(name));
                if (thickness >= 0) f.cmbD->setCurrentIndex(thickness);
                f.cmdPouzit->click();
            },
            "frmKatalog");
    }
    static void WillLeaveWithoutChoice() {
        plat::test::ScriptModal([](QWidget& w) { static_cast<kv::frmKatalog&>(w).cmdNavrat->click(); },
                                "frmKatalog");
    }
};

TEST_F(CalculatorCatalogueTest, DiffusionFactorTakesThicknessAndMuOfThePick) {
    calctest::Each([&](QChar sep) {
        auto& f = calctest::Fresh<kv::frmSpara>();
        f.SSTab1->setCurrentIndex(2);
        // Layer 2 (button 2): a production thickness is chosen, both boxes change.
        WillPick("O'Brienova deska", 1);
        f.cmdKatal[2]->click();
        EXPECT_EQ(f.txtNumber[10]->text(), calctest::Spell("0#015", sep));
        EXPECT_EQ(f.txtNumber[11]->text(), "50");
        // Without a thickness the thickness box keeps what the user typed.
        calctest::Put(f.txtNumber[6], "0#2", sep);
        WillPick("Minerální vata");
        f.cmdKatal[0]->click();
        EXPECT_EQ(f.txtNumber[6]->text(), calctest::Spell("0#2", sep));
        EXPECT_EQ(f.txtNumber[7]->text(), "1");
        // Leaving the window without a choice changes nothing.
        WillLeaveWithoutChoice();
        f.cmdKatal[0]->click();
        EXPECT_EQ(f.txtNumber[7]->text(), "1");
        plat::Unload<kv::frmSpara>();
    });
    kv::DetermineDecimalIsDot();
}

TEST_F(CalculatorCatalogueTest, ConductivityCalculatorTakesTheValuesOfItsButtonsRow) {
    calctest::Each([&](QChar sep) {
        auto& f = calctest::Fresh<kv::frmVzduch>();
        struct Case {
            int button;
            QLineEdit* lambda;
            QLineEdit* name;  // nullptr: the row has no name box
        };
        const Case cases[] = {
            {0, f.txtLa[0], f.txtNazev[0]},
            {6, f.txtLa[10], f.txtNazev[6]},
            {10, f.txtLa[19], nullptr},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.button);
            WillPick("Sádrokarton");
            f.cmdKatal[size_t(c.button)]->click();
            EXPECT_EQ(c.lambda->text(), calctest::Spell("0#25", sep));
            if (c.name) {
                EXPECT_EQ(c.name->text(), "Sádrokarton");
            }
        }
        // A row with heat capacity and density takes them too.
        EXPECT_EQ(f.txtC[0]->text(), "1000");
        EXPECT_EQ(f.txtRo[0]->text(), "900");
        plat::Unload<kv::frmVzduch>();
    });
    kv::DetermineDecimalIsDot();
}

}  // namespace
