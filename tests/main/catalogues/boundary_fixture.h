// A boundary-conditions catalogue of its own for one test: opodm32.mdb made
// by the schema code in a temporary BoundaryCatDir, the hooks registered,
// an empty settings store and one pixel per twip.
#pragma once

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include "common/numbers.h"
#include "main/catalogues/boundary_schema.h"
#include "main/catalogues/frmkatpodm.h"
#include "main/catalogues/register.h"
#include "main/core/catalogue_hooks.h"
#include "main/core/shared_state.h"
#include "main/input/monthly_catalogue.h"
#include "platform/qt/datasource.h"
#include "platform/qt/forms.h"
#include "platform/qt/settings.h"
#include "platform/qt/strings.h"
#include "platform/qt/test_seams.h"
#include "tests/main/catalogues/catalogue_test_helpers.h"

namespace kvtest {

// One record; empty texts are NULL. Monthly values: all twelve the same
// unless `months` gives them.
struct Conditions {
    QString name;
    QString category;
    // The samples use 0, 1 and 2. 2 is the kind that lies outside both trees.
    QVariant exterior = 1;
    double t = 0, fi = 0;
    // -1000 marks a column as absent: ConditionsRow writes it only when the value is above -999.
    double e1 = -1000, ti = -1000, tai = -1000, fii = -1000, te = -1000, fie = -1000;
    // The lengths of the twelve months, with 28 for February, written to Delka1 to Delka12.
    std::array<double, 12> days{31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // When filled, it must hold twelve values. ConditionsRow reads indices 0 to 11 in place of t.
    std::vector<double> months{};  // 12 temperatures, optional
};

// The row holds Lokalita, kategorie and Exterier, then Delka, T and Fi for months 1 to 12, then
// each optional column above -999. Ostrava thus gets VypTe -15 and VypFie 84 but no E1.
inline plat::RowValues ConditionsRow(const Conditions& c) {
    plat::RowValues r{{QStringLiteral("Lokalita"), c.name},
                      {QStringLiteral("kategorie"), c.category},
                      {QStringLiteral("Exterier"), c.exterior}};
    for (int m = 0; m < 12; ++m) {
        const QString n = QString::number(m + 1);
        r.push_back({QStringLiteral("Delka") + n, c.days[size_t(m)]});
        r.push_back({QStringLiteral("T") + n, c.months.empty() ? c.t : c.months[size_t(m)]});
        r.push_back({QStringLiteral("Fi") + n, c.fi});
    }
    auto opt = [&r](const char* column, double v) {
        if (v > -999) r.push_back({QString::fromLatin1(column), v});
    };
    opt("E1", c.e1);
    opt("VypTi", c.ti);
    opt("VypTap", c.tai);
    opt("VypFii", c.fii);
    opt("VypTe", c.te);
    opt("VypFie", c.fie);
    return r;
}

// Exteriors and interiors in table order: categories that sort differently
// from their first appearance, an apostrophe, a kind outside both trees.
inline std::vector<Conditions> SampleConditions() {
    // The values are positional: name, category, Exterier, t, fi, then e1, ti, tai, fii, te, fie.
    // Omitted trailing values stay -1000 and are not written.
    return {
        {"Ostrava", "Morava", 1, -1, 80, -1000, -1000, -1000, -1000, -15, 84},
        {"Praha", "Čechy", 1, 2, 80, -1000, -1000, -1000, -1000, -13, 84},
        {"Brno", "Morava", 1, 3, 75},
        {"Obývací místnosti", "Byty", 0, 20, 50, 0.6, 20, 20.6, 50},
        {"Kuchyně", "Byty", 0, 20.6, 55, 0.6, 20, 20.6, 55},
        {"Koupelny", "Byty", 0, 24.6, 70, 0.6, 24, 24.6, 70},
        {"Kancelář U d'Artagnana", "Administrativa", 0, 21, 50, 1, 20, 21, 50},
        {"Sklad", "Ostatní", 2, 5, 80},
    };
}

// A failure is recorded with the error text, but the test goes on, and the flag is returned.
inline bool WriteConditions(const QString& path, const std::vector<Conditions>& records) {
    std::vector<plat::RowValues> rows;
    for (const Conditions& c : records) rows.push_back(ConditionsRow(c));
    QString error;
    const bool ok = plat::CreateDatabase(path, kv::BoundarySchema(), rows, &error);
    EXPECT_TRUE(ok) << error.toStdString();
    return ok;
}

class BoundaryCatalogueTest : public ::testing::Test {
protected:
    // The settings file is removed first, so no Boundary Directory saved earlier applies. 1440 DPI
    // makes one pixel per twip, a twip being 1/1440 inch. The directory is set before the hooks
    // are registered and the database is written.
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        QFile::remove(plat::SettingsFilePath(QString::fromLatin1(plat::kAppKey)));
        plat::test::SetLogicalDpi(1440, 1440);
        kv::BoundaryCatDir = dir_.path();
        kv::LimitCheck = -1;
        kv::DetermineDecimalIsDot();
        kv::RegisterCatalogues();
        WriteConditions(Path(), SampleConditions());
    }
    void TearDown() override {
        // The form is unloaded and pending events are run before the hooks are unregistered.
        plat::Unload<kv::frmKatPodm>();
        QCoreApplication::processEvents();
        kv::UnregisterCatalogues();
        kv::DetermineDecimalIsDot();
    }

    QString Path() const { return dir_.path() + QStringLiteral("/opodm32.mdb"); }
    QString Dir() const { return dir_.path(); }

    static kv::frmKatPodm& Window() { return plat::DefaultInstance<kv::frmKatPodm>(); }
    // The window is unloaded and events are processed before DefaultInstance is called again, so a
    // newly loaded window is returned.
    static kv::frmKatPodm& Fresh() {
        plat::Unload<kv::frmKatPodm>();
        QCoreApplication::processEvents();
        return Window();
    }

    // The stored records as "name|category|Exterier|T1|E1", in key order.
    QStringList Stored() const {
        // A separate DataSource on the file shows what was written to disk, independent of the
        // form.
        plat::DataSource ds;
        ds.SetDatabaseName(Path());
        ds.SetRecordSource(kv::BoundarySchema().table);
        EXPECT_TRUE(ds.Refresh());
        QStringList out;
        plat::RecordSetClone c = ds.Clone();
        for (c.MoveFirst(); !c.Eof(); c.MoveNext())
            out << QStringList{c.Text(QStringLiteral("Lokalita")), c.Text(QStringLiteral("kategorie")),
                               c.Text(QStringLiteral("Exterier")), c.Text(QStringLiteral("T1")),
                               c.Text(QStringLiteral("E1"))}
                       .join(QLatin1Char('|'));
        return out;
    }
    QString StoredOf(const QString& name) const { return StoredRowNamed(Stored(), name); }

    // The user clicks an item of a tree (and the tab it lies on).
    static void Select(kv::frmKatPodm& f, const QString& name, int index) {
        // The tab is changed only when it differs. setCurrentItem does not emit Qt's itemClicked,
        // so TreeView1_Click is called directly, and a name absent from ItemNodes(index) fails the
        // test.
        if (f.SSTab2->currentIndex() != index) f.SSTab2->setCurrentIndex(index);
        for (QTreeWidgetItem* node : f.ItemNodes(index))
            if (node->text(0) == name) {
                f.TreeView1[size_t(index)]->setCurrentItem(node);
                f.TreeView1_Click(index);
                return;
            }
        ADD_FAILURE() << "no item " << name.toStdString();
    }

    static QStringList TreeText(QTreeWidget* tv) { return CatalogueTreeText(tv); }

    static QString T(int id) { return plat::LoadResString(id); }
    // Stores a value under the Boundary Directory section of the settings that SetUp cleared.
    static void Set(const char* key, const char* value) {
        plat::SaveSetting(QString::fromLatin1(plat::kAppKey), QStringLiteral("Boundary Directory"),
                          QString::fromLatin1(key), QString::fromLatin1(value));
    }

private:
    // Removed with the fixture, together with the database written into it.
    QTemporaryDir dir_;
};

}  // namespace kvtest
