/*
 * Tests the fixed design tables and the altitude correction of the exterior design temperature.
 * FillRoomTable fills a room table where row 0 of each column holds a kind's heading and rows
 * below hold its rooms. The exterior table holds the same kinds transposed into rows, followed by
 * further rows. Room cells are split into name, temperature and humidity by the RoomCell and
 * ExteriorCell readers. District rows come back as text from FillDistrictTable and are split into
 * fields by ParseDistrictRow.
 */
#include "common/design/design_tables.h"

#include "tests/support/test_support.h"

#include <gtest/gtest.h>
#include <map>

namespace {

// Counts the non-blank cells below the heading row of one column. It does not check that they are
// contiguous; the caller does that separately.
int RoomsOfColumn(const kv::RoomTable& t, int column) {
    int n = 0;
    for (int r = 1; r < kv::RoomTable::kRows; ++r) n += t(r, column).trimmed().isEmpty() ? 0 : 1;
    return n;
}

}  // namespace

TEST(RoomTable, HoldsThirtyEightKindsAndTheirRoomsWithoutGaps) {
    kv::RoomTable t;
    // A stale cell written before filling; the check at the end shows that FillRoomTable blanks
    // every cell first and does not only overwrite the filled ones.
    t(5, 5) = kv::RoomCellText(QStringLiteral("left over from before"));
    kv::FillRoomTable(t);
    int rooms = 0;
    for (int b = 0; b < kv::RoomTable::kColumns; ++b) {
        SCOPED_TRACE(b);
        EXPECT_FALSE(t(0, b).trimmed().isEmpty());
        const int n = RoomsOfColumn(t, b);
        // Each column's room count must match its entry in RoomCountsPerKind, indexed by column.
        EXPECT_EQ(n, kv::RoomCountsPerKind()[size_t(b)]);
        for (int r = 1; r <= n; ++r) EXPECT_FALSE(t(r, b).trimmed().isEmpty());  // no gaps
        // Every cell has the fixed cell length, headings and blank cells included, not just the
        // filled rooms.
        for (int r = 0; r < kv::RoomTable::kRows; ++r) EXPECT_EQ(t(r, b).size(), kv::kRoomCellLength);
        rooms += n;
    }
    // The per-kind counts over all columns add up to 186 rooms.
    EXPECT_EQ(rooms, 186);
    // Columns 18, 22 and 24 each hold a single room, and column 37 holds thirteen, the most rows
    // tested here.
    for (int column : {18, 22, 24}) EXPECT_EQ(RoomsOfColumn(t, column), 1) << column;
    EXPECT_EQ(RoomsOfColumn(t, 37), 13);
    EXPECT_EQ(t(13, 37).trimmed(), QStringLiteral("garáže nezamrzající 05 80"));  // text 1379, the last
    EXPECT_EQ(t(0, 0).trimmed(), QStringLiteral("Obytné budovy trvale užívané"));
    EXPECT_EQ(t(1, 0).trimmed(), QStringLiteral("obývací místnosti 20 50"));
    EXPECT_TRUE(t(5, 5).trimmed().isEmpty());  // emptied before filling
}

TEST(RoomTable, SplitsEntriesIntoNameTemperatureAndHumidity) {
    kv::RoomTable t;
    kv::FillRoomTable(t);
    struct Case { int row, column; const char* name; const char* ti; const char* phi; };
    // The parts come back as text, so leading zeros such as "00" and "05" and the sign of "-5" are
    // kept.
    const Case cases[] = {
        {1, 14, "trénink.haly bez diváků", "-5", "90"},
        {2, 33, "chladírny masa", "00", "90"},
        {4, 23, "sušení vinylu", "60", "05"},
        {5, 34, "játrový extrakt", "25", "13"},
        {3, 12, "umývárny, sprchy,  masáž", "24", "70"},  // text 1235: both blanks kept
        {7, 0, "", "-100", "-100"},                       // an empty cell
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString& cell = t(c.row, c.column);
        EXPECT_EQ(kv::RoomCellName(cell), QString::fromUtf8(c.name));
        EXPECT_EQ(kv::RoomCellTemperature(cell), QString::fromUtf8(c.ti));
        EXPECT_EQ(kv::RoomCellHumidity(cell), QString::fromUtf8(c.phi));
    }
}

TEST(ExteriorRoomTable, TakesTheInteriorKindsThenTheUnheatedSpacesAndTheGround) {
    kv::RoomTable inner;
    kv::FillRoomTable(inner);
    kv::ExteriorRoomTable t;
    kv::FillRoomTable(t);
    for (int b = 0; b < kv::RoomTable::kColumns; ++b) {
        // The exterior table is the room table transposed: cell (b, r) equals room cell (r, b), so
        // each interior kind becomes a row.
        for (int r = 0; r < kv::RoomTable::kRows; ++r) ASSERT_EQ(t(b, r), inner(r, b)) << b << "/" << r;
    }
    // Pairs of an added row and its number of filled columns after column 0; for example row 39
    // fills columns 1 to 8 and leaves 9 onward blank.
    const std::pair<int, int> counts[] = {{38, 1}, {39, 8}, {40, 4}, {41, 9}, {42, 2}, {43, 1}, {44, 1}, {45, 13}};
    for (auto [row, n] : counts) {
        SCOPED_TRACE(row);
        for (int c = 1; c < kv::ExteriorRoomTable::kColumns; ++c) EXPECT_EQ(t(row, c).trimmed().isEmpty(), c > n);
    }
    EXPECT_EQ(t(44, 0).trimmed(), QStringLiteral("Přilehlá zemina pod podlahou"));
    EXPECT_EQ(t(45, 13).trimmed(), QStringLiteral("v hloubce přes 3 m 05 99"));  // text 1440

    // A three-character temperature needs the exterior table's reading.
    const QString& cell = t(40, 4);
    // The name part reaches up to the temperature, so text such as "te=-18" stays inside the name.
    EXPECT_EQ(kv::RoomCellName(cell), QStringLiteral("s venkovními dveřmi,te=-18"));
    EXPECT_EQ(kv::ExteriorCellTemperature(cell), QStringLiteral("-12"));
    EXPECT_EQ(kv::RoomCellHumidity(cell), QStringLiteral("80"));
    EXPECT_EQ(kv::ExteriorCellTemperature(t(39, 7)), QStringLiteral("-3"));
    EXPECT_EQ(kv::ExteriorCellTemperature(t(44, 1)), QStringLiteral("05"));
    // A blank exterior cell reads as "-100", as a blank room cell does.
    EXPECT_EQ(kv::ExteriorCellTemperature(t(44, 2)), QStringLiteral("-100"));
}

TEST(DistrictTable, HasTheHundredAndEightDistrictsReadFromTheRight) {
    const auto rows = kv::FillDistrictTable();
    // The table has exactly kDistrictCount rows, one per district.
    ASSERT_EQ(rows.size(), size_t(kv::kDistrictCount));
    std::map<int, int> perTheta;
    int windy = 0;
    for (const QString& text : rows) {
        // Each row's text is at most 35 characters.
        EXPECT_LE(text.size(), 35) << text.toStdString();
        const auto row = kv::ParseDistrictRow(text);
        ++perTheta[row.theta];
        windy += row.flag == QChar('v') ? 1 : 0;
        EXPECT_TRUE(row.flag == QChar('v') || row.flag == QChar('n')) << text.toStdString();
        EXPECT_GT(row.altitude, 100) << text.toStdString();
    }
    // The per-theta counts add up to 2 + 23 + 1 + 49 + 22 + 11 = 108, so every row parses to one
    // of these six temperatures.
    EXPECT_EQ(perTheta, (std::map<int, int>{{-18, 2}, {-16, 23}, {-15, 1}, {-14, 49}, {-12, 22}, {-10, 11}}));
    EXPECT_EQ(windy, 46);

    const auto benesov = kv::ParseDistrictRow(rows[2]);
    EXPECT_EQ(benesov.name, QStringLiteral("Benešov"));
    EXPECT_EQ(benesov.altitude, 327);
    EXPECT_EQ(benesov.theta, -14);
    const auto last = kv::ParseDistrictRow(rows[107]);
    EXPECT_EQ(last.name, QStringLiteral("Horské oblasti ČR"));
    EXPECT_EQ(last.altitude, 820);
    EXPECT_EQ(last.theta, -18);
    EXPECT_EQ(last.flag, QChar('v'));
    EXPECT_EQ(kv::ParseDistrictRow(rows[103]).name, QStringLiteral("Zvolen"));
}

TEST(ExteriorDesignTemperature, CorrectsForAltitudeFromOneHundredMetres) {
    struct Case { int16_t theta; float h; bool consider; float expected; };
    // The expected values sit at the whole degree at or below the corrected temperature. For
    // example, Benešov at 327 m is 227 m above 100 m, which lowers -14 by 0.681 to -14.681 and
    // gives -15.
    const Case cases[] = {
        {-14, 327, true, -15},   // Benešov: t = -14.681
        {-14, 327, false, -14},  // altitude ignored
        {-14, 0, true, -14},     // t = -13.7
        {-12, 181, true, -13},   // Praha
        {-10, 142, true, -11},   // Bratislava
        {-18, 820, true, -20},   // mountain regions
        {-15, 293, true, -16},   // Zvolen, slope -0.2: t = -15.386
        {-16, 600, true, -17},   // slope -0.2: t = -17.0 exactly
        {-12, 300, true, -13},   // t = -13.0 exactly
        {-10, 50, true, -10},    // t = -9.5: the upper bound
        {-18, 5000, true, -26},  // t = -27.8: the lower bound
        {-16, 4600, true, -25},  // t = -25.0 exactly: not below -25
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.theta << " at " << c.h);
        EXPECT_EQ(kv::ExteriorDesignTemperature(c.theta, c.h, c.consider), c.expected);
    }
    // At exactly 100 m no correction applies, and each temperature comes back unchanged.
    for (int16_t theta : {-10, -12, -14, -15, -16, -18}) {
        EXPECT_EQ(kv::ExteriorDesignTemperature(theta, 100.0f), float(theta)) << theta;
    }
}
