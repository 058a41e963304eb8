// The shipped conditions catalogue holds rooms only: the user enters the
// first exterior locality on the Exteriéry tab, chooses it as the standard
// locality and inserts the standard conditions into a task's monthly
// climate, all through the windows as a user does.
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTreeWidget>

#include "common/texts.h"
#include "main/catalogues/frmkatpodm.h"
#include "main/catalogues/frmsetbound.h"
#include "main/catalogues/frmvyberokr.h"
#include "main/catalogues/register.h"
#include "main/input/frmfileboxmmv.h"
#include "main/input/monthly_climate_entry.h"
#include "main/panel/mdichildmerid.h"
#include "platform/core/files.h"
#include "platform/qt/datasource.h"
#include "platform/qt/settings.h"
#include "tests/main/catalogues/boundary_fixture.h"
#include "tests/main/input/input_fixture.h"

using kv::frmFileboxMMV;
using kv::frmKatPodm;

namespace firstexterior_test {

// The exterior the user types: a mild month by month climate.
constexpr float kFirstExteriorT[12] = {-2.5f, -1, 3, 8, 13, 16, 18, 17.5f, 14, 9, 4, 0};

class FirstExteriorTest : public kvtest::InputFormTest {
protected:
    void SetUp() override {
        InputFormTest::SetUp();
        kv::BoundaryCatDir = programDir();
        kv::DetermineDecimalIsDot();
        kv::RegisterCatalogues();
        // The catalogue as the build ships it.
        std::vector<plat::RowValues> rows;
        QString error;
        ASSERT_TRUE(plat::ReadCsvRows(kvtest::SourceDir() + QStringLiteral("/resources/catalogues/opodm32.csv"),
                                      kv::BoundarySchema(), rows, &error))
            << error.toStdString();
        ASSERT_TRUE(plat::CreateDatabase(programDir() + QStringLiteral("/opodm32.mdb"), kv::BoundarySchema(), rows,
                                         &error))
            << error.toStdString();
    }
    void TearDown() override {
        plat::Unload<frmFileboxMMV>();
        plat::Unload<frmKatPodm>();
        plat::Unload<kv::frmSetBound>();
        // The other tests run without the catalogues.
        kv::UnregisterCatalogues();
        kv::DetermineDecimalIsDot();
        InputFormTest::TearDown();
    }

    static void ClickTab(QTabWidget* tabs, int index) {
        QTabBar* bar = tabs->tabBar();
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(index).center());
        ASSERT_EQ(tabs->currentIndex(), index);
    }
    static void ClickItem(QTreeWidget* tree, const QString& text) {
        const auto found = tree->findItems(text, Qt::MatchExactly | Qt::MatchRecursive);
        ASSERT_EQ(found.size(), 1) << text.toStdString();
        for (QTreeWidgetItem* p = found[0]->parent(); p; p = p->parent()) p->setExpanded(true);
        tree->scrollToItem(found[0]);
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(found[0]).center());
    }
    static void Type(QLineEdit* box, const QString& text) {
        box->setFocus();
        box->selectAll();
        QTest::keyClicks(box, text);
    }
    static float Value(QLineEdit* box) { return kv::StrToSingle(box->text()); }

    // Exterier of the record `name` as stored, "" when there is none.
    QString StoredKind(const QString& name) const {
        plat::DataSource ds;
        ds.SetDatabaseName(programDir() + QStringLiteral("/opodm32.mdb"));
        ds.SetRecordSource(kv::BoundarySchema().table);
        if (!ds.Refresh() || !ds.FindFirst(QStringLiteral("Lokalita"), name)) return QString();
        return ds.Text(QStringLiteral("Exterier"));
    }
};

}  // namespace firstexterior_test

using namespace firstexterior_test;

TEST_F(FirstExteriorTest, AddedOnTheExteriorTabAndUsedAsTheStandardLocality) {
    // Katalogy -> Katalog okrajových podmínek, Exteriéry tab, Přidat.
    plat::test::ScriptModal([](QWidget& w) {
        auto& f = static_cast<frmKatPodm&>(w);
        EXPECT_TRUE(f.ItemNodes(0).isEmpty());  // no exterior ships
        EXPECT_FALSE(f.ItemNodes(1).isEmpty());
        ClickTab(f.SSTab2, 0);
        plat::test::ScriptModal([](QWidget& d) {
            auto& dialog = static_cast<kv::frmVyberOkr&>(d);
            EXPECT_EQ(dialog.Combo1->count(), 0);  // no exterior category yet
            EXPECT_TRUE(dialog.Label2->text().contains(QStringLiteral("záložky Exteriéry/Interiéry zvolené vlevo")));
            Type(dialog.Combo1->lineEdit(), QStringLiteral("Lokality"));
            dialog.cmdOK->click();
        }, QStringLiteral("frmVyberOkr"));
        f.cmdPridat->click();
        ASSERT_TRUE(f.Adding());
        EXPECT_EQ(f.SSTab2->currentIndex(), 0);
        EXPECT_TRUE(f.ExteriorShown());  // the exterior pages for an exterior
        Type(f.txtNazev, QStringLiteral("Testov"));
        ClickTab(f.SSTab1, 1);
        for (size_t m = 0; m < 12; ++m) {
            Type(f.txtT[m], QString::number(double(kFirstExteriorT[m])));
            Type(f.txtFi[m], QStringLiteral("84"));
        }
        f.cmdUlozit->click();
        EXPECT_FALSE(f.Adding());
        EXPECT_TRUE(f.ExteriorShown());
        ASSERT_EQ(f.ItemNodes(0).size(), 1);
        EXPECT_EQ(f.ItemNodes(0)[0]->text(0), "Testov");
        f.cmdNavrat->click();
    }, QStringLiteral("frmKatPodm"));
    panel->mnuKatalItem[3]->trigger();
    EXPECT_EQ(StoredKind(QStringLiteral("Testov")), "1");

    // In a task's monthly climate: the standard conditions get the new
    // locality through frmSetBound, then the quick insertion fills the months.
    plat::test::ScriptModal([](QWidget& w) {
        auto& form = static_cast<frmFileboxMMV&>(w);
        plat::test::ScriptModal([](QWidget& d) {
            auto& set = static_cast<kv::frmSetBound&>(d);
            plat::test::ScriptModal([](QWidget& c) {
                auto& cat = static_cast<frmKatPodm&>(c);
                EXPECT_EQ(cat.SSTab2->currentIndex(), 0);
                ClickItem(cat.TreeView1[0], QStringLiteral("Testov"));
                EXPECT_EQ(cat.txtNazev->text(), "Testov");
                cat.cmdPouzit->click();
            }, QStringLiteral("frmKatPodm"));
            set.cmdKat[0]->click();
            EXPECT_EQ(set.txtLokalita->text(), "Testov");
            set.cmdOK->click();
        }, QStringLiteral("frmSetBound"));
        form.cmdSet->click();
        EXPECT_EQ(kv::GlobLoc, "Testov");
        EXPECT_TRUE(form.cmdInsert->toolTip().contains(QStringLiteral("(Testov)")));
        const size_t shown = plat::test::ShownMessages().size();
        plat::test::ScriptMsgBox(plat::vbYes);
        form.cmdInsert->click();
        EXPECT_EQ(plat::test::ShownMessages().size(), shown + 1);  // the question only: room and locality found
        for (size_t m = 0; m < 12; ++m) {
            EXPECT_FLOAT_EQ(Value(form.txtTe[m]), kFirstExteriorT[m]) << m;
            EXPECT_FLOAT_EQ(Value(form.txtFe[m]), 84.0f) << m;
            EXPECT_GT(Value(form.txtTi[m]), 15.0f) << m;  // the standard room
        }
        plat::test::ScriptMsgBox(plat::vbYes);
        form.mnuKonec->trigger();
    }, QStringLiteral("frmFileboxMMV"));
    ASSERT_TRUE(kv::ShowMonthlyClimateForm());
    const auto mmt = plat::ResolveNoCase(stem().toStdString() + "mmt");
    ASSERT_TRUE(mmt.has_value());
    EXPECT_NE(kvtest::ReadBytes(QString::fromStdString(*mmt)).find("\r\n-2.5\r\n"), std::string::npos);
}

// The catalogue as it ships holds no exterior locality, so the default
// standard locality "Praha" is not there: the quick insertion says how to
// set one instead of asking about it, and changes nothing in the form.
TEST_F(FirstExteriorTest, QuickInsertionWithoutItsLocalityInTheCatalogueSaysHowToSetOneAndChangesNothing) {
    struct Case {
        const char* what;
        const char* stored;  // the setting "GlobLoc"; nullptr: none (a fresh installation)
        const char* why;     // the first line of the message
    };
    const Case cases[] = {
        {"fresh installation", nullptr,
         "Jako standardní lokalita je nastaveno „Praha“, v katalogu okrajových podmínek však taková lokalita "
         "(vnější prostředí) není."},
        {"a room as the locality", "Kuchyně",
         "Jako standardní lokalita je nastaveno „Kuchyně“, v katalogu okrajových podmínek však taková lokalita "
         "(vnější prostředí) není."},
        {"no locality", "", "Standardní lokalita (vnější prostředí) není nastavena."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.stored)
            plat::SaveSetting(kv::AppKey(), QStringLiteral("Settings"), QStringLiteral("GlobLoc"),
                              QString::fromUtf8(c.stored));
        else
            plat::DeleteSetting(kv::AppKey(), QStringLiteral("Settings"), QStringLiteral("GlobLoc"));
        plat::test::ScriptModal([&](QWidget& w) {
            auto& form = static_cast<frmFileboxMMV&>(w);
            form.optFi[0]->setChecked(true);  // an interior humidity would be taken over too
            std::vector<QString> before;
            for (QLineEdit* box : form.findChildren<QLineEdit*>()) before.push_back(box->text());
            const size_t shown = plat::test::ShownMessages().size();
            plat::test::ScriptMsgBox(plat::vbOK);
            QTest::mouseClick(form.cmdInsert, Qt::LeftButton);
            ASSERT_EQ(plat::test::ShownMessages().size(), shown + 1);  // no question about the locality
            const plat::test::ShownMessage m = plat::test::ShownMessages().back();
            EXPECT_EQ(m.title, "Pozor");
            EXPECT_EQ(m.text, QString::fromUtf8(c.why) + QStringLiteral("\r\n") +
                                  QString::fromUtf8("Standardní lokalitu zvolte tlačítkem „...“ (Změna nastavení "
                                                    "standardních podmínek) z lokalit katalogu okrajových podmínek. "
                                                    "Novou lokalitu lze do katalogu přidat v nabídce Katalogy – "
                                                    "Katalog okrajových podmínek na záložce Exteriéry.\r\n\r\n"
                                                    "Do formuláře nebylo nic vloženo."));
            std::vector<QString> after;
            for (QLineEdit* box : form.findChildren<QLineEdit*>()) after.push_back(box->text());
            EXPECT_EQ(after, before);
            plat::test::ScriptMsgBox(plat::vbYes);  // end the work?
            plat::test::ScriptMsgBox(plat::vbYes);  // no monthly values: leave anyway
            form.mnuKonec->trigger();
        }, QStringLiteral("frmFileboxMMV"));
        ASSERT_TRUE(kv::ShowMonthlyClimateForm());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// As the users run: the forms' decimal comma and the C library's Czech
// LC_NUMERIC. The months typed with decimals are stored whole, shown so
// after saving and again when the locality is opened anew.
TEST_F(FirstExteriorTest, TypedDecimalsAreKeptUnderTheCzechLocale) {
    kvtest::NumericLocaleScope numeric;
    kvtest::DecimalSeparatorScope czech(',');
    kv::DetermineDecimalIsDot();
    const QString typed[12] = {"-2,5", "-0,8", "8,5", "16,6", "13", "16", "18", "17,5", "14", "9", "4", "0,1"};
    const double stored[12] = {-2.5, -0.8, 8.5, 16.6, 13, 16, 18, 17.5, 14, 9, 4, 0.1};
    auto expectShown = [&](frmKatPodm& f) {
        for (size_t m = 0; m < 12; ++m) {
            EXPECT_EQ(f.txtT[m]->text(), typed[m]) << m;
            EXPECT_EQ(f.txtFi[m]->text(), m == 11 ? "87" : "84") << m;
        }
    };
    plat::test::ScriptModal([&](QWidget& w) {
        auto& f = static_cast<frmKatPodm&>(w);
        ClickTab(f.SSTab2, 0);
        plat::test::ScriptModal([](QWidget& d) {
            auto& dialog = static_cast<kv::frmVyberOkr&>(d);
            Type(dialog.Combo1->lineEdit(), QStringLiteral("Lokality"));
            dialog.cmdOK->click();
        }, QStringLiteral("frmVyberOkr"));
        f.cmdPridat->click();
        ASSERT_TRUE(f.Adding());
        Type(f.txtNazev, QStringLiteral("Testov"));
        ClickTab(f.SSTab1, 1);
        for (size_t m = 0; m < 12; ++m) {
            Type(f.txtT[m], typed[m]);
            Type(f.txtFi[m], m == 11 ? QStringLiteral("87") : QStringLiteral("84"));
        }
        f.cmdUlozit->click();
        EXPECT_FALSE(f.Adding());
        expectShown(f);
        f.cmdNavrat->click();
    }, QStringLiteral("frmKatPodm"));
    panel->mnuKatalItem[3]->trigger();

    plat::DataSource ds;
    ds.SetDatabaseName(programDir() + QStringLiteral("/opodm32.mdb"));
    ds.SetRecordSource(kv::BoundarySchema().table);
    ASSERT_TRUE(ds.Refresh());
    ASSERT_TRUE(ds.FindFirst(QStringLiteral("Lokalita"), QStringLiteral("Testov")));
    for (size_t m = 0; m < 12; ++m) {
        const QString n = QString::number(m + 1);
        EXPECT_EQ(ds.Value(QStringLiteral("T") + n).toDouble(), stored[m]) << m;
        EXPECT_EQ(ds.Value(QStringLiteral("Fi") + n).toDouble(), m == 11 ? 87.0 : 84.0) << m;
    }

    plat::test::ScriptModal([&](QWidget& w) {
        auto& f = static_cast<frmKatPodm&>(w);
        ClickTab(f.SSTab2, 0);
        ClickItem(f.TreeView1[0], QStringLiteral("Testov"));
        EXPECT_EQ(f.txtNazev->text(), "Testov");
        expectShown(f);
        f.cmdNavrat->click();
    }, QStringLiteral("frmKatPodm"));
    panel->mnuKatalItem[3]->trigger();
}
