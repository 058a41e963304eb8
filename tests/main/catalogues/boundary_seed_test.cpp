// The reviewable source of the boundary-conditions catalogue that the build
// turns into opodm32.mdb: its rules, and its rooms and localities taken from
// the design tables rather than typed again.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <QSet>

#include "common/design/design_tables.h"
#include "main/catalogues/boundary_rules.h"
#include "main/catalogues/boundary_schema.h"
#include "platform/qt/datasource.h"
#include "tests/support/test_support.h"

namespace {

QVariant SeedValue(const plat::RowValues& row, const char* column) {
    for (const auto& [name, v] : row)
        if (name.compare(QString::fromLatin1(column), Qt::CaseInsensitive) == 0) return v;
    return QVariant();
}

// What the window itself would write, to the digits it stores: the exterior
// humidity of a temperature to 0.1 % and the pressure of a humidity to 1 Pa.
void ExpectExteriorHumidity(float phi, float t) {
    EXPECT_NEAR(phi, kv::ExteriorHumidityOfTemperature(t), 0.05 + 1e-4) << "t " << t;
}
void ExpectPressure(float p, float phi, float t) {
    const auto expected = kv::PressureFromHumidity(phi, t);
    ASSERT_TRUE(expected.has_value()) << "phi " << phi;
    EXPECT_NEAR(p, *expected, 0.5 + 1e-3) << "phi " << phi << " t " << t;
}

// An exterior locality: its design temperature and altitude are those of
// its district in the design table, and its humidities and pressures follow
// from its temperatures as the window computes them, so only the published
// monthly temperatures (and their source in Poznamka) are typed.
void CheckLocality(const plat::RowValues& r, const QString& name) {
    const QString base = name.section(QStringLiteral(" ("), 0, 0);
    bool found = false;
    for (const QString& text : kv::FillDistrictTable()) {
        const kv::DistrictRow d = kv::ParseDistrictRow(text);
        if (d.name.toUpper() != base.toUpper()) continue;
        found = true;
        EXPECT_EQ(SeedValue(r, "More").toInt(), d.altitude);
        EXPECT_EQ(SeedValue(r, "VypTe").toInt(), d.theta);
    }
    EXPECT_TRUE(found) << "a district of the design table";
    EXPECT_FALSE(SeedValue(r, "Poznamka").toString().trimmed().isEmpty()) << "source of the normals";
    const float te = SeedValue(r, "VypTe").toFloat();
    ExpectExteriorHumidity(SeedValue(r, "VypFie").toFloat(), te);
    ExpectPressure(SeedValue(r, "VypPe").toFloat(), SeedValue(r, "VypFie").toFloat(), te);
    for (int m = 1; m <= 12; ++m) {
        const auto column = [m](const char* stem) { return QStringLiteral("%1%2").arg(QLatin1String(stem)).arg(m).toLatin1(); };
        const float t = SeedValue(r, column("T").constData()).toFloat();
        const float phi = SeedValue(r, column("Fi").constData()).toFloat();
        SCOPED_TRACE(m);
        ExpectExteriorHumidity(phi, t);
        ExpectPressure(SeedValue(r, column("P").constData()).toFloat(), phi, t);
    }
}

// The seed holds no locality yet, so the check above is shown here on a
// record of Praha (181 m, θe −12) built as it must be, and on that record
// with one value typed instead of derived.
plat::RowValues PrahaLocality(const QString& column = QString(), const QVariant& value = QVariant()) {
    plat::RowValues r{{QStringLiteral("Lokalita"), QStringLiteral("Praha")},
                      {QStringLiteral("More"), 181},
                      {QStringLiteral("VypTe"), -12},
                      {QStringLiteral("VypFie"), 83.4},  // rule of −12 °C: 83.44
                      {QStringLiteral("VypPe"), 181},
                      {QStringLiteral("Poznamka"), QStringLiteral("zdroj normálů")}};
    for (int m = 1; m <= 12; ++m) {
        r.push_back({QStringLiteral("T%1").arg(m), 0});
        r.push_back({QStringLiteral("Fi%1").arg(m), 80.5});
        r.push_back({QStringLiteral("P%1").arg(m), 492});
    }
    for (auto& [name, v] : r)
        if (name == column) v = value;
    return r;
}

// The failure messages of the locality check of one record, kept out of the
// running test.
std::vector<std::string> LocalityFailures(const plat::RowValues& row, const QString& name) {
    ::testing::TestPartResultArray results;
    {
        ::testing::ScopedFakeTestPartResultReporter reporter(
            ::testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &results);
        CheckLocality(row, name);
    }
    std::vector<std::string> out;
    for (int i = 0; i < results.size(); ++i) out.emplace_back(results.GetTestPartResult(i).message());
    return out;
}

bool AnyContains(const std::vector<std::string>& messages, const char* part) {
    for (const std::string& m : messages)
        if (m.find(part) != std::string::npos) return true;
    return false;
}

TEST(BoundarySeed, LocalityCheckRefusesValuesThatAreNotDerived) {
    CheckLocality(PrahaLocality(), QStringLiteral("Praha"));
    CheckLocality(PrahaLocality(), QStringLiteral("Praha (Karlov)"));
    EXPECT_TRUE(AnyContains(LocalityFailures(PrahaLocality(), QStringLiteral("Atlantis")), "district"));
    const struct {
        const char* column;
        QVariant value;
        const char* message;
    } cases[] = {
        {"More", 200, "More"},
        {"VypTe", -13, "VypTe"},
        {"VypFie", 84.0, "phi"},
        {"VypPe", 200, "*expected"},
        {"Fi7", 79.0, "phi"},
        {"P3", 500, "*expected"},
        {"Poznamka", QStringLiteral(" "), "source"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.column);
        const std::vector<std::string> failures =
            LocalityFailures(PrahaLocality(QString::fromLatin1(c.column), c.value), QStringLiteral("Praha"));
        EXPECT_TRUE(AnyContains(failures, c.message)) << failures.size() << " failures";
    }
}

TEST(BoundarySeed, RecordsFollowTheCatalogueRulesAndTheDesignTables) {
    std::vector<plat::RowValues> rows;
    QString error;
    ASSERT_TRUE(plat::ReadCsvRows(kvtest::SourceDir() + QStringLiteral("/resources/catalogues/opodm32.csv"),
                                  kv::BoundarySchema(), rows, &error))
        << error.toStdString();
    ASSERT_FALSE(rows.empty());

    kv::RoomTable rooms;
    kv::FillRoomTable(rooms);
    const QStringList kinds = kv::BuildingKindNames(rooms);
    float surcharge = 0;
    ASSERT_TRUE(kv::CsnSurcharge(2, 0, surcharge));  // after 1995, radiators

    QSet<QString> names;
    bool living = false;
    for (const plat::RowValues& r : rows) {
        const QString name = SeedValue(r, "Lokalita").toString();
        SCOPED_TRACE(name.toStdString());
        EXPECT_FALSE(names.contains(name.toUpper())) << "name twice";
        names.insert(name.toUpper());
        EXPECT_FALSE(name.contains(QLatin1Char(',')));
        const QString category = SeedValue(r, "kategorie").toString();
        EXPECT_FALSE(category.isEmpty());
        const int kind = SeedValue(r, "Exterier").toInt();
        EXPECT_TRUE(kind == 0 || kind == 1);
        for (int m = 1; m <= 12; ++m) {
            EXPECT_GT(SeedValue(r, QStringLiteral("Delka%1").arg(m).toLatin1().constData()).toDouble(), 0) << m;
            EXPECT_GT(SeedValue(r, QStringLiteral("Fi%1").arg(m).toLatin1().constData()).toDouble(), 0) << m;
            EXPECT_FALSE(SeedValue(r, QStringLiteral("T%1").arg(m).toLatin1().constData()).isNull()) << m;
        }
        if (kind == 1) {
            CheckLocality(r, name);
            continue;
        }
        // A room: Ti and φi of its building kind's table entry, ΔTai of the
        // surcharge table, Tai = Ti + ΔTai in every month.
        const qsizetype k = kinds.indexOf(category);
        ASSERT_GE(k, 0) << category.toStdString();
        const QString base = name.section(QStringLiteral(" ("), 0, 0);
        bool found = false;
        for (int row = 1; row < kv::RoomTable::kRows && !found; ++row) {
            const QString cell = rooms(row, int(k));
            QString tableName = kv::RoomCellName(cell);
            tableName.replace(QStringLiteral(", "), QStringLiteral(" / "));
            if (tableName.isEmpty() || tableName.toUpper() != base.toUpper()) continue;
            found = true;
            EXPECT_DOUBLE_EQ(SeedValue(r, "VypTi").toDouble(), kv::RoomCellTemperature(cell).toDouble());
            EXPECT_DOUBLE_EQ(SeedValue(r, "VypFii").toDouble(), kv::RoomCellHumidity(cell).toDouble());
        }
        EXPECT_TRUE(found);
        EXPECT_FLOAT_EQ(SeedValue(r, "E1").toFloat(), surcharge);
        const float tai = SeedValue(r, "VypTi").toFloat() + surcharge;
        EXPECT_FLOAT_EQ(SeedValue(r, "VypTap").toFloat(), tai);
        EXPECT_FLOAT_EQ(SeedValue(r, "T7").toFloat(), tai);
        if (name == QStringLiteral("Obývací místnosti")) {
            living = true;
            EXPECT_FLOAT_EQ(SeedValue(r, "T1").toFloat(), 20.6f);
            EXPECT_FLOAT_EQ(SeedValue(r, "Fi1").toFloat(), 50.0f);
        }
    }
    EXPECT_TRUE(living) << "the standard room";
}

}  // namespace
