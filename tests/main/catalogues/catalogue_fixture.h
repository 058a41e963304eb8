// A catalogue directory of its own for one test: the own and the standard
// database made by the schema code, the catalogue hooks registered, an
// empty settings store and one pixel per twip.
#pragma once

#include <QApplication>
#include <QFile>
#include <QFocusEvent>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include "common/numbers.h"
#include "main/catalogues/frmkatalog.h"
#include "main/catalogues/katalog_schema.h"
#include "main/catalogues/register.h"
#include "main/core/catalogue_hooks.h"
#include "main/core/shared_state.h"
#include "platform/qt/datasource.h"
#include "platform/qt/forms.h"
#include "platform/qt/settings.h"
#include "platform/qt/strings.h"
#include "platform/qt/test_seams.h"
#include "tests/main/catalogues/catalogue_test_helpers.h"

namespace kvtest {

// A number text written with '#' for the decimal separator, spelt with `sep`.
inline QString Spell(const char* pattern, QChar sep) {
    QString out = QString::fromUtf8(pattern);
    out.replace(QChar('#'), sep);
    return out;
}


// One material: numbers as texts with a point, empty = NULL.
struct Material {
    const char* name;
    const char* category;
    const char* lambda = "";
    const char* c = "";
    const char* ro = "";
    const char* mi = "";
    const char* notes = "";
};

inline plat::RowValues MaterialRow(const Material& m) {
    auto num = [](const char* t) { return *t ? QVariant(QString::fromLatin1(t).toDouble()) : QVariant(); };
    return {{QStringLiteral("nazev"), QString::fromUtf8(m.name)},
            {QStringLiteral("kategorie"), QString::fromUtf8(m.category)},
            {QStringLiteral("LambdaP"), num(m.lambda)},
            {QStringLiteral("c"), num(m.c)},
            {QStringLiteral("Ro"), num(m.ro)},
            {QStringLiteral("Mi"), num(m.mi)},
            {QStringLiteral("Poznamka"), *m.notes ? QVariant(QString::fromUtf8(m.notes)) : QVariant()}};
}

// Twelve own materials in table order: categories that sort differently
// from their first appearance, a category in two letter cases, a material
// named like a category, Czech letters and an apostrophe.
inline std::vector<Material> OwnMaterials() {
    return {
        {"Beton 2400", "Beton", "2", "1000", "2400", "130", "mi=130/80 [-]"},
        {"Beton 2000", "Beton", "1.35", "1000", "2000", "100"},
        {"Zdivo CP", "Zdivo", "0.8", "900", "1700", "8.5"},
        {"Čedič", "Kámen", "3.5", "1000", "2800", "10000"},
        {"Cihla", "Zdivo", "0.7", "900", "1600", "9"},
        {"Chrom", "Kovy", "90", "450", "7100", ""},
        {"Hliník", "Kovy", "160", "880", "2800", ""},
        {"O'Brienova deska", "Desky", "0.13", "1700", "650", "50", "d=12,5;15 mm"},
        {"Sádrokarton", "Desky", "0.25", "1000", "900", "10", "d=12.5 mm"},
        {"Minerální vata", "Izolace", "0.045", "1030", "100", "1"},
        {"Polystyren EPS", "izolace", "0.04", "1450", "20", "60"},
        {"Kámen", "Zdivo", "2.3", "1000", "2600", "40"},
    };
}

inline std::vector<Material> StandardMaterials() {
    return {{"Ocel", "Kovy", "50", "450", "7800", ""},
            {"Beton hutný", "Betony", "2", "1000", "2400", "130"},
            {"Beton lehký", "Betony", "0.5", "1000", "1200", "20"}};
}

inline bool WriteCatalogue(const QString& path, const std::vector<Material>& materials) {
    std::vector<plat::RowValues> rows;
    for (const Material& m : materials) rows.push_back(MaterialRow(m));
    QString error;
    const bool ok = plat::CreateDatabase(path, kv::KatalogSchema(), rows, &error);
    EXPECT_TRUE(ok) << error.toStdString();
    return ok;
}

inline void Leave(QWidget* box) {
    QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(box, &out);
}

class CatalogueTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        QFile::remove(plat::SettingsFilePath(QString::fromLatin1(plat::kAppKey)));
        plat::test::SetLogicalDpi(1440, 1440);
        kv::CatDir = dir_.path();
        kv::LimitCheck = -1;
        kv::DetermineDecimalIsDot();
        kv::RegisterCatalogues();
        WriteCatalogue(OwnPath(), OwnMaterials());
        WriteCatalogue(dir_.path() + QStringLiteral("/katal32bp.mdb"), StandardMaterials());
    }
    void TearDown() override {
        plat::Unload<kv::frmKatalog>();
        QCoreApplication::processEvents();
        kv::UnregisterCatalogues();  // the other tests of the program run without the windows
    }

    QString OwnPath() const { return dir_.path() + QStringLiteral("/katal32.mdb"); }
    QString Dir() const { return dir_.path(); }

    static kv::frmKatalog& Window() { return plat::DefaultInstance<kv::frmKatalog>(); }
    static kv::frmKatalog& Fresh() {
        plat::Unload<kv::frmKatalog>();
        QCoreApplication::processEvents();
        return Window();
    }

    // The stored own materials as "name|category|c", in key order.
    QStringList Stored() const {
        plat::DataSource ds;
        ds.SetDatabaseName(OwnPath());
        ds.SetRecordSource(kv::KatalogSchema().table);
        EXPECT_TRUE(ds.Refresh());
        QStringList out;
        plat::RecordSetClone c = ds.Clone();
        for (c.MoveFirst(); !c.Eof(); c.MoveNext())
            out << c.Text(QStringLiteral("nazev")) + QLatin1Char('|') + c.Text(QStringLiteral("kategorie")) +
                       QLatin1Char('|') + c.Text(QStringLiteral("c"));
        return out;
    }
    QString StoredOf(const QString& name) const { return StoredRowNamed(Stored(), name); }

    // The user clicks a material of a tree.
    static void Select(kv::frmKatalog& f, const QString& name, int catalogue = 0) {
        for (QTreeWidgetItem* node : f.MaterialNodes(catalogue))
            if (node->text(0) == name) {
                (catalogue == 0 ? f.TreeView1 : f.TreeView2)->setCurrentItem(node);
                f.TreeView_Click(catalogue);
                return;
            }
        ADD_FAILURE() << "no material node " << name.toStdString();
    }

    static QStringList TreeText(QTreeWidget* tv) { return CatalogueTreeText(tv); }

    static QString T(int id) { return plat::LoadResString(id); }

private:
    QTemporaryDir dir_;
};

}  // namespace kvtest
