// The favourite materials of the regions editor: the store in the settings,
// the rows' menus and the define and erase dialogs around them.
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>
#include <gtest/gtest.h>

#include "common/numbers.h"
#include "common/texts.h"
#include "main/catalogues/frmdeffav.h"
#include "main/catalogues/frmerasefav.h"
#include "main/input/favourite_store.h"
#include "main/input/frmfilebox3.h"
#include "main/task/records.h"
#include "platform/qt/forms.h"
#include "platform/qt/settings.h"
#include "platform/qt/test_seams.h"
#include "tests/main/input/input_fixture.h"

namespace regions_favourites_test {

using kv::frmFileBox3;
using kv::RecDT3;

// '#' in a text stands for the decimal separator in force.
QString FavSep(const QString& text, QChar sep) {
    QString t = text;
    t.replace(QLatin1Char('#'), sep);
    return t;
}

QString FavSetting(int slot, const char* key) {
    return plat::GetSetting(QString::fromLatin1(plat::kFavouritesAppKey), kv::FavouriteSection(slot),
                            QString::fromLatin1(key), QStringLiteral("<absent>"));
}

class RegionsFavouritesTest : public kvtest::InputFormTest {
protected:
    void SetUp() override {
        kvtest::InputFormTest::SetUp();
        QFile::remove(plat::SettingsFilePath(QString::fromLatin1(plat::kFavouritesAppKey)));
        RecDT3 page;
        page.SetUsed(0, 1);
        page.SetUsed(2, 1);
        page.SetName(2, "Beton");
        page.SetLambda(2, 0, 1.5f);
        page.SetMu(2, 0, 23);
        ASSERT_TRUE(kv::WriteRecords((stem() + "DT3").toStdString(), std::vector<RecDT3>{page}));
    }
    void TearDown() override {
        if (plat::IsLoaded<frmFileBox3>()) {
            plat::DefaultInstance<frmFileBox3>().SavePage();
            plat::Unload<frmFileBox3>();
        }
        QFile::remove(plat::SettingsFilePath(QString::fromLatin1(plat::kFavouritesAppKey)));
        kv::DetermineDecimalIsDot();
        kvtest::InputFormTest::TearDown();
    }
    frmFileBox3& Open() {
        frmFileBox3& f = plat::Load<frmFileBox3>();
        EXPECT_TRUE(f.opened());
        return f;
    }
    static QStringList MenuTexts(const frmFileBox3& f, int row) {
        QStringList out;
        for (QAction* a : f.cmbFav[size_t(row)]->menu()->actions()) out << a->text();
        return out;
    }
    static QStringList MenuKeys(const frmFileBox3& f, int row) {
        QStringList out;
        for (QAction* a : f.cmbFav[size_t(row)]->menu()->actions()) out << a->data().toString();
        return out;
    }
    static void StoreNamed(std::initializer_list<const char*> names) {
        int k = 0;
        for (const char* n : names) {
            kv::FavouriteMaterial m;
            m.name = QString::fromUtf8(n);
            m.lambda = 0.5f + float(k);
            m.miZ = 2;
            kv::WriteFavourite(kv::FavouriteSection(++k), m);
        }
    }
    // The define dialog answered: name and the six numbers, or Storno.
    static void ScriptDefine(const QString& name, const std::array<const char*, 6>& numbers, bool ok = true) {
        plat::test::ScriptModal(
            [=](QWidget& w) {
                auto& d = static_cast<kv::frmDefFav&>(w);
                d.txtName->setText(name);
                for (size_t i = 0; i < 6; ++i) d.txtNumber[i]->setText(QString::fromLatin1(numbers[i]));
                (ok ? d.cmdOK : d.cmdZrusit)->click();
            },
            "frmDefFav");
    }
};

TEST_F(RegionsFavouritesTest, EmptyStoreGivesTheFourFixedEntriesOnEveryRow) {
    frmFileBox3& f = Open();
    for (int r = 0; r < 10; ++r) {
        EXPECT_EQ(MenuKeys(f, r), QStringList({"VOID", "DEFINE", "ERASE", "CATAL"}));
        EXPECT_EQ(MenuTexts(f, r), QStringList({"------------", kv::T(8881), kv::T(8952), kv::T(8882)}));
    }
}

TEST_F(RegionsFavouritesTest, DefinitionTakesItsRowAndWritesAllTwentySlots) {
    kvtest::ForEachDecimalSeparator([&](QChar sep) {
        kv::DetermineDecimalIsDot();
        QFile::remove(plat::SettingsFilePath(QString::fromLatin1(plat::kFavouritesAppKey)));
        frmFileBox3& f = Open();
        kv::CurrentRow = 7;  // another row had the focus
        QString seenName, seenLambda, seenMu;
        plat::test::ScriptModal(
            [&](QWidget& w) {
                auto& d = static_cast<kv::frmDefFav&>(w);
                seenName = d.lblName->text();
                seenLambda = d.lblLa->text();
                seenMu = d.lblMiZ->text();
                d.txtName->setText(QStringLiteral("  Beton hutný  "));
                const char* numbers[6] = {"0.2", "1.5", "1020", "2400", "23", "20.5"};
                for (size_t i = 0; i < 6; ++i) {
                    QString t = QString::fromLatin1(numbers[i]);
                    t.replace(QLatin1Char('.'), sep);
                    d.txtNumber[i]->setText(t);
                }
                d.cmdOK->click();
            },
            "frmDefFav");
        f.cmbFav_ButtonMenuClick(2, QStringLiteral("DEFINE"));
        EXPECT_EQ(seenName.trimmed(), "Beton");
        EXPECT_EQ(seenLambda, f.txtLambda[2]->text());
        EXPECT_EQ(seenMu, f.txtMi[2]->text());
        EXPECT_EQ(kv::CurrentRow, 3);
        EXPECT_FALSE(plat::IsLoaded<kv::frmDefFav>());

        EXPECT_EQ(FavSetting(1, "Name"), "Beton hutný");
        EXPECT_EQ(FavSetting(1, "Lambda"), FavSep(QStringLiteral("1#5"), sep));
        EXPECT_EQ(FavSetting(1, "MiL"), FavSep(QStringLiteral("20#5"), sep));
        EXPECT_EQ(FavSetting(1, "Ro"), "2400");
        for (int k = 2; k <= 20; ++k) {
            EXPECT_EQ(FavSetting(k, "Name"), "Not Used");
            EXPECT_EQ(FavSetting(k, "MiZ"), "0");
        }
        const QString entry = FavSep(QStringLiteral("Beton hutný... (lambda=1#500 W/mK, mi=23#0)"), sep);
        for (int r = 0; r < 10; ++r) {
            ASSERT_EQ(MenuKeys(f, r).size(), 5);
            EXPECT_EQ(MenuKeys(f, r)[0], "FavMat1");
            EXPECT_EQ(MenuTexts(f, r)[0], entry);
        }
        plat::Unload<frmFileBox3>();
    });
}

TEST_F(RegionsFavouritesTest, StornoEmptyNameAndPlaceholderStoreNothing) {
    StoreNamed({"Cihla"});
    frmFileBox3& f = Open();
    struct Case { QString name; bool ok; };
    for (const Case& c : {Case{QStringLiteral("Nový"), false}, Case{QStringLiteral("   "), true},
                          Case{kv::T(165), true}}) {
        ScriptDefine(c.name, {"0", "1", "0", "0", "1", "1"}, c.ok);
        f.cmbFav_ButtonMenuClick(0, QStringLiteral("DEFINE"));
        EXPECT_EQ(FavSetting(1, "Name"), "Cihla");
        EXPECT_EQ(FavSetting(2, "Name"), "<absent>");
    }
    EXPECT_EQ(MenuKeys(f, 0).size(), 5);
}

TEST_F(RegionsFavouritesTest, TwentyFirstDefinitionDropsTheLastSlot) {
    std::vector<std::string> names;
    for (int k = 1; k <= 20; ++k) {
        kv::FavouriteMaterial m;
        m.name = QStringLiteral("F%1").arg(k);
        m.lambda = float(k);
        kv::WriteFavourite(kv::FavouriteSection(k), m);
    }
    frmFileBox3& f = Open();
    EXPECT_EQ(MenuKeys(f, 4).size(), 24);
    ScriptDefine(QStringLiteral("Nový"), {"0", "0.04", "0", "0", "1", "1"});
    f.cmbFav_ButtonMenuClick(4, QStringLiteral("DEFINE"));
    EXPECT_EQ(FavSetting(1, "Name"), "Nový");
    for (int k = 2; k <= 20; ++k) {
        EXPECT_EQ(FavSetting(k, "Name"), QStringLiteral("F%1").arg(k - 1));
        EXPECT_EQ(kv::ReadFavourite(kv::FavouriteSection(k)).lambda, float(k - 1));
    }
    EXPECT_EQ(MenuKeys(f, 4).size(), 24);
    EXPECT_TRUE(MenuTexts(f, 4)[0].startsWith("Nový... (lambda="));
    EXPECT_TRUE(MenuTexts(f, 4)[19].startsWith("F19... "));
}

TEST_F(RegionsFavouritesTest, PickWritesNameLambdaMuAndClearsTheMarks) {
    const QString longName = QStringLiteral("Minerální vata s velmi dlouhým názvem, který přesahuje padesát znaků");
    const QString app = QString::fromLatin1(plat::kFavouritesAppKey);
    kvtest::ForEachDecimalSeparator([&](QChar sep) {
        kv::DetermineDecimalIsDot();
        QFile::remove(plat::SettingsFilePath(app));
        StoreNamed({"Not Used but named", "x"});
        // Slot 2: the long name with numbers in the store's own text.
        plat::SaveSetting(app, QStringLiteral("FavMat2"), QStringLiteral("Name"), "  " + longName + " ");
        plat::SaveSetting(app, QStringLiteral("FavMat2"), QStringLiteral("Lambda"), FavSep(QStringLiteral("0#038"), sep));
        plat::SaveSetting(app, QStringLiteral("FavMat2"), QStringLiteral("MiZ"), FavSep(QStringLiteral("1#25"), sep));
        // Slot 3: numbers that are none read 0.
        plat::SaveSetting(app, QStringLiteral("FavMat3"), QStringLiteral("Name"), QStringLiteral("Vadné"));
        plat::SaveSetting(app, QStringLiteral("FavMat3"), QStringLiteral("Lambda"), QStringLiteral("abc"));

        RecDT3 page;
        page.SetUsed(2, 1);
        page.SetLambdaMark(2, -1);
        page.SetMuMark(2, -1);
        ASSERT_TRUE(kv::WriteRecords((stem() + "DT3").toStdString(), std::vector<RecDT3>{page}));
        frmFileBox3& f = Open();
        // The name beginning "Not Used" is a free slot.
        EXPECT_EQ(MenuKeys(f, 0), QStringList({"FavMat2", "FavMat3", "VOID", "DEFINE", "ERASE", "CATAL"}));
        EXPECT_EQ(MenuTexts(f, 0)[0],
                  longName.left(50) + FavSep(QStringLiteral("... (lambda=0#038 W/mK, mi=1#25)"), sep));
        EXPECT_EQ(MenuTexts(f, 0)[1], FavSep(QStringLiteral("Vadné... (lambda=0#000 W/mK, mi=0#0)"), sep));

        f.cmbFav_ButtonMenuClick(2, QStringLiteral("FavMat2"));
        EXPECT_EQ(f.txtNazev[2]->text(), longName);
        EXPECT_EQ(f.txtLambda[2]->text(), FavSep(QStringLiteral("0#038"), sep));
        EXPECT_EQ(f.txtMi[2]->text(), FavSep(QStringLiteral("1#25"), sep));
        EXPECT_EQ(f.txtLambda[12]->text(), f.txtLambda[2]->text()) << "the x direction sets y and z";
        EXPECT_FALSE(f.chkPvL[2]->isChecked());
        EXPECT_FALSE(f.chkPvM[2]->isChecked());
        EXPECT_EQ(f.palette().color(QPalette::Base), f.txtLambda[2]->palette().color(QPalette::Base));

        // Into a row not in use: it stays out of use.
        f.cmbFav_ButtonMenuClick(5, QStringLiteral("FavMat3"));
        EXPECT_EQ(f.txtNazev[5]->text(), "Vadné");
        EXPECT_EQ(f.txtLambda[5]->text(), FavSep(QStringLiteral("0#000"), sep));
        EXPECT_FALSE(f.chkVrstva[5]->isChecked());
        f.SavePage();
        const RecDT3 stored = kv::ReadRecords<RecDT3>((stem() + "DT3").toStdString())[0];
        EXPECT_EQ(stored.Used(5), 0);
        EXPECT_EQ(stored.LambdaMark(2), 0);
        EXPECT_FLOAT_EQ(stored.Lambda(2, 0), 0.038f);
        EXPECT_FALSE(plat::GetSetting(app, QStringLiteral("FavMat2"), QStringLiteral("Name")).isEmpty())
            << "picking changes nothing in the store";
        plat::Unload<frmFileBox3>();
    });
}

TEST_F(RegionsFavouritesTest, ErasingRenumbersTheRestAndStornoKeepsAll) {
    StoreNamed({"A", "B", "C", "D", "E"});
    frmFileBox3& f = Open();
    // Storno after removing an entry deletes nothing.
    plat::test::ScriptModal(
        [](QWidget& w) {
            auto& e = static_cast<kv::frmEraseFav&>(w);
            EXPECT_EQ(e.Combo2->count(), 5);
            EXPECT_EQ(e.Combo1->itemText(0), "A... (lambda=0.500 W/mK, mi=2.0)");
            e.cmdVypocitat->click();
            e.cmdZrusit->click();
        },
        "frmEraseFav");
    f.cmbFav_ButtonMenuClick(0, QStringLiteral("ERASE"));
    for (int k = 1; k <= 5; ++k) EXPECT_EQ(FavSetting(k, "Name"), QString(QChar('A' + k - 1)));

    plat::test::ScriptModal(
        [](QWidget& w) {
            auto& e = static_cast<kv::frmEraseFav&>(w);
            e.Combo1->setCurrentIndex(2);
            e.cmdVypocitat->click();
            e.cmdOK->click();
        },
        "frmEraseFav");
    f.cmbFav_ButtonMenuClick(0, QStringLiteral("ERASE"));
    EXPECT_FALSE(plat::IsLoaded<kv::frmEraseFav>());
    const char* expected[4] = {"A", "B", "D", "E"};
    for (int k = 1; k <= 4; ++k) EXPECT_EQ(FavSetting(k, "Name"), expected[k - 1]);
    EXPECT_FLOAT_EQ(kv::ReadFavourite(kv::FavouriteSection(3)).lambda, 3.5f) << "D's numbers moved with it";
    EXPECT_FALSE(kv::FavouriteNameUsed(kv::ReadFavourite(kv::FavouriteSection(5)).name));
    EXPECT_EQ(MenuKeys(f, 9), QStringList({"FavMat1", "FavMat2", "FavMat3", "FavMat4", "VOID", "DEFINE", "ERASE",
                                           "CATAL"}));
}

TEST_F(RegionsFavouritesTest, ErasingWithoutFavouritesShowsTheMessageAndNoDialog) {
    frmFileBox3& f = Open();
    plat::test::ScriptMsgBox(plat::vbOK);
    const int beeps = plat::test::BeepCount();
    f.cmbFav_ButtonMenuClick(3, QStringLiteral("ERASE"));
    EXPECT_EQ(plat::test::BeepCount(), beeps + 1);
    ASSERT_FALSE(plat::test::ShownMessages().empty());
    EXPECT_EQ(plat::test::ShownMessages().back().text, kv::T(8958));
    EXPECT_EQ(plat::test::ShownMessages().back().title, kv::T(28));
    EXPECT_FALSE(plat::test::ShownForms().contains("frmEraseFav"));
    EXPECT_FALSE(plat::IsLoaded<kv::frmEraseFav>());
}

}  // namespace regions_favourites_test
