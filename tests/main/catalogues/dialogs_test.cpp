// The small dialogs of the catalogue: favourites (definition and removal),
// the category choice and the deletion choice; and the seed of the
// standard catalogue.
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "main/catalogues/frmdeffav.h"
#include "main/catalogues/frmdelete.h"
#include "main/catalogues/frmerasefav.h"
#include "main/catalogues/frmvyberkat.h"
#include "tests/main/catalogues/catalogue_fixture.h"
#include "tests/support/test_support.h"

namespace {

using kvtest::CatalogueTest;
using kvtest::Leave;

template <class F> F& FreshDialog() {
    plat::Unload<F>();
    QCoreApplication::processEvents();
    return plat::DefaultInstance<F>();
}

TEST_F(CatalogueTest, FavouriteDefinitionNameRulesRowAndStorno) {
    kvtest::ForEachDecimalSeparator([&](QChar sep) {
        kv::DetermineDecimalIsDot();
        auto& d = FreshDialog<kv::frmDefFav>();
        EXPECT_EQ(d.windowTitle(), T(8883));
        // A pasted comma: the message, then the part before it.
        d.txtName->setText(QStringLiteral("abc,def"));
        plat::test::ScriptMsgBox(plat::vbOK);
        Leave(d.txtName);
        EXPECT_EQ(d.txtName->text(), "abc");
        EXPECT_EQ(plat::test::ShownMessages().back().text, T(166));
        EXPECT_EQ(plat::test::ShownMessages().back().title, T(167));
        // An empty name becomes the placeholder.
        d.txtName->setText(QString());
        Leave(d.txtName);
        EXPECT_EQ(d.txtName->text(), T(165));
        // The current row: its name, λ and μ; zeros for what a row lacks.
        d.lblName->setText(QStringLiteral("  Omítka  "));
        d.lblLa->setText(kvtest::Spell("0#88", sep));
        d.lblMiZ->setText(QStringLiteral("6"));
        d.lblMiL->setText(QStringLiteral("6"));
        d.cmdAdd->click();
        EXPECT_EQ(d.txtName->text(), "Omítka");
        const char* want[6] = {"0#0000", "0#880", "0#0", "0#0", "6#0", "6#0"};
        for (int i = 0; i < 6; ++i) EXPECT_EQ(d.txtNumber[size_t(i)]->text(), kvtest::Spell(want[i], sep)) << i;
        // Leaving a number box rewrites it by its pattern.
        d.txtNumber[1]->setText(kvtest::Spell("0#04", sep));
        Leave(d.txtNumber[1]);
        EXPECT_EQ(d.txtNumber[1]->text(), kvtest::Spell("0#040", sep));
        d.cmdZrusit->click();
        EXPECT_EQ(d.txtNumber[0]->text(), "-100");
    });
    kv::DetermineDecimalIsDot();
}

TEST_F(CatalogueTest, FavouriteFromTheCatalogueTakesItsMuForBothPeriods) {
    auto& d = FreshDialog<kv::frmDefFav>();
    plat::test::ScriptModal(
        [](QWidget& w) {
            auto& f = static_cast<kv::frmKatalog&>(w);
            Select(f, QStringLiteral("Sádrokarton"));
            f.cmdPouzit->click();
        },
        "frmKatalog");
    d.cmdKatal->click();
    EXPECT_EQ(d.txtName->text(), "Sádrokarton");
    EXPECT_EQ(d.txtNumber[0]->text(), "0.0125");
    EXPECT_EQ(d.txtNumber[1]->text(), "0.25");
    EXPECT_EQ(d.txtNumber[2]->text(), "1000");
    EXPECT_EQ(d.txtNumber[3]->text(), "900");
    EXPECT_EQ(d.txtNumber[4]->text(), "10");
    EXPECT_EQ(d.txtNumber[5]->text(), "10");
    // Returning without a choice changes nothing.
    plat::test::ScriptModal([](QWidget& w) { static_cast<kv::frmKatalog&>(w).cmdNavrat->click(); }, "frmKatalog");
    d.cmdKatal->click();
    EXPECT_EQ(d.txtName->text(), "Sádrokarton");
}

TEST_F(CatalogueTest, FavouriteRemovalListUntilEmptyAndStorno) {
    auto& d = FreshDialog<kv::frmEraseFav>();
    EXPECT_EQ(d.lblObjem->text(), "");
    d.Combo1->addItems({QStringLiteral("A... (lambda=1.000 W/mK, mi=1.0)"), QStringLiteral("B"), QStringLiteral("C")});
    d.Combo2->addItems({QStringLiteral("FavMat1"), QStringLiteral("FavMat2"), QStringLiteral("FavMat3")});
    d.Combo1->setCurrentIndex(1);
    d.cmdVypocitat->click();
    EXPECT_EQ(d.Combo2->count(), 2);
    EXPECT_EQ(d.Combo2->itemText(1), "FavMat3");
    EXPECT_EQ(d.Combo1->currentIndex(), 0);
    d.cmdVypocitat->click();
    d.cmdVypocitat->click();
    EXPECT_EQ(d.Combo1->count(), 0);
    EXPECT_FALSE(d.cmdVypocitat->isEnabled()) << "removing all disables the button";
    d.cmdOK->click();
    EXPECT_EQ(d.lblObjem->text(), "1");
    auto& e = FreshDialog<kv::frmEraseFav>();
    e.Combo1->addItem(QStringLiteral("A"));
    e.Combo2->addItem(QStringLiteral("FavMat1"));
    e.Combo1->setCurrentIndex(0);
    e.cmdVypocitat->click();
    e.cmdZrusit->click();
    EXPECT_EQ(e.lblObjem->text(), "-100");
}

TEST_F(CatalogueTest, CategoryAndDeletionDialogsAnswerInTheirControls) {
    kv::frmKatalog& f = Window();
    auto& k = FreshDialog<kv::frmVyberKat>();
    EXPECT_EQ(k.Combo1->count(), 7) << "the categories that hold materials, in tree order";
    EXPECT_EQ(k.Combo1->currentText(), "Beton");
    k.Combo1->setEditText(QStringLiteral("Jiná"));
    k.cmdNavrat->click();
    EXPECT_EQ(k.Combo1->currentText(), "") << "Storno answers no category";
    (void)f;

    auto& d = FreshDialog<kv::frmDelete>();
    EXPECT_EQ(d.Pouzit->text(), "");
    EXPECT_TRUE(d.optPred->isChecked());
    d.cmdOK->click();
    EXPECT_EQ(d.Pouzit->text(), "ANO");
    auto& e = FreshDialog<kv::frmDelete>();
    e.cmdZrus->click();
    EXPECT_EQ(e.Pouzit->text(), "NE");
}

TEST(StandardCatalogueSeed, ReadsIntoTheSchemaWithTraceableValues) {
    std::vector<plat::RowValues> rows;
    QString error;
    ASSERT_TRUE(plat::ReadCsvRows(kvtest::SourceDir() + QStringLiteral("/resources/catalogues/katal32bp.csv"),
                                  kv::KatalogSchema(), rows, &error))
        << error.toStdString();
    EXPECT_GE(rows.size(), 40u);
    EXPECT_LE(rows.size(), 60u);
    QSet<QString> names, categories;
    int thicknessNotes = 0, muNotes = 0;
    for (const plat::RowValues& row : rows) {
        QVariantMap v;
        for (const auto& [k, value] : row) v.insert(k, value);
        const QString name = v.value(QStringLiteral("nazev")).toString();
        SCOPED_TRACE(name.toStdString());
        EXPECT_FALSE(name.isEmpty());
        EXPECT_FALSE(names.contains(name.toUpper())) << "names are unique";
        names.insert(name.toUpper());
        categories.insert(v.value(QStringLiteral("kategorie")).toString().toUpper());
        const QString note = v.value(QStringLiteral("Poznamka")).toString();
        EXPECT_TRUE(note.contains(QStringLiteral("ČSN EN"))) << "each note names its standard";
        EXPECT_TRUE(note.contains(QStringLiteral("tab."))) << "and its table";
        if (note.contains(QStringLiteral("d=")) && note.contains(QStringLiteral(" mm"))) ++thicknessNotes;
        if (note.contains(QStringLiteral("mi=")) && note.contains(QStringLiteral(" [-]"))) ++muNotes;
        const QVariant mi = v.value(QStringLiteral("Mi")), delta = v.value(QStringLiteral("delta"));
        EXPECT_EQ(mi.isNull(), delta.isNull());
        if (!mi.isNull()) {
            EXPECT_NEAR(delta.toDouble(), 0.18824 / mi.toDouble(), 1e-4 * delta.toDouble());
        }
    }
    for (const QString& c : categories) EXPECT_FALSE(names.contains(c)) << "no material named like a category";
    EXPECT_GE(thicknessNotes, 2);
    EXPECT_GE(muNotes, 2);
    // The database made from it opens as a catalogue.
    QTemporaryDir dir;
    ASSERT_TRUE(plat::CreateDatabase(dir.filePath(QStringLiteral("katal32bp.mdb")), kv::KatalogSchema(), rows,
                                     &error));
    plat::DataSource ds;
    ds.SetDatabaseName(dir.filePath(QStringLiteral("KATAL32BP.MDB")));
    ds.SetRecordSource(QStringLiteral("katalog"));
    ASSERT_TRUE(ds.Refresh());
    EXPECT_EQ(ds.RecordCount(), int(rows.size()));
}

}  // namespace
