// The tables behind the design-condition dialogs, as plain functions so that
// the dialogs and the conditions catalogue read the same values:
//  - the interior temperature surcharge ΔTai: the Czech table by building
//    type and heating, and the Slovak rule by kind of building and heating;
//  - the building and room table of the interior conditions (14 rows × 38
//    building kinds, texts 1156–1379) and the 46-row table of the exterior
//    dialog (the same kinds, then eight kinds of unheated space and ground,
//    texts 1394–1440);
//  - the 108 districts with their altitude and design exterior temperature,
//    and the altitude correction of that temperature.
// A room entry is one text: the room name, a blank, the temperature, a blank,
// the relative humidity in two characters ("kuchyně 20 50", "chladírny
// ovoce -1 90"). The interior table writes the temperature in exactly two
// characters; the exterior table allows three ("... te=-18 -12 80"). The two
// layouts are read by their own functions and never mixed.
#pragma once

#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <vector>

namespace kv {

// ---- surcharge ΔTai (K) ----
inline constexpr int kCsnSurchargeRows = 6;     // building types
inline constexpr int kCsnSurchargeColumns = 3;  // kinds of heating
inline constexpr int kStnSurchargeKinds = 2;    // kinds of building
inline constexpr int kStnSurchargeHeatings = 6; // kinds of heating

// The Czech table at building type `row` and heating `column`; false (and
// `out` untouched) when either is outside the table.
bool CsnSurcharge(int row, int column, float& out);
// The Slovak rule for kind of building `kind` and heating `heating`: kind 0
// gives 0 for any heating (also none chosen); false when `kind` is outside,
// or kind 1 comes with a heating outside the list.
bool StnSurcharge(int kind, int heating, float& out);

// String-table ids of the list items, in list order.
inline constexpr std::array<int, kCsnSurchargeRows> kCsnBuildingTextIds{6368, 6369, 6370, 6372, 6373, 6374};
inline constexpr std::array<int, kCsnSurchargeColumns> kCsnHeatingTextIds{6375, 6376, 6377};
inline constexpr std::array<int, kStnSurchargeKinds> kStnBuildingTextIds{7049, 7050};
inline constexpr std::array<int, kStnSurchargeHeatings> kStnHeatingTextIds{6376, 7052, 7053, 7054, 7055, 7056};

// ---- building and room tables ----
// Every cell holds its text padded with blanks to 40 characters (a longer
// text is cut); an unfilled cell holds 40 blanks and counts as empty.
inline constexpr int kRoomCellLength = 40;

// The interior table, indexed as (row, column): row 0 the building kind's
// name, rows 1..13 its rooms without gaps; column = building kind 0..37.
class RoomTable {
public:
    static constexpr int kRows = 14;
    static constexpr int kColumns = 38;
    RoomTable();
    const QString& operator()(int row, int column) const { return cells_[size_t(row)][size_t(column)]; }
    QString& operator()(int row, int column) { return cells_[size_t(row)][size_t(column)]; }
private:
    std::array<std::array<QString, kColumns>, kRows> cells_;
};

// The exterior dialog's table, indexed as (row, column): row = building kind
// or kind of space 0..45, column 0 its name, columns 1..13 its entries.
class ExteriorRoomTable {
public:
    static constexpr int kRows = 46;
    static constexpr int kColumns = 14;
    ExteriorRoomTable();
    const QString& operator()(int row, int column) const { return cells_[size_t(row)][size_t(column)]; }
    QString& operator()(int row, int column) { return cells_[size_t(row)][size_t(column)]; }
private:
    std::array<std::array<QString, kColumns>, kRows> cells_;
};

// Empties every cell, then stores the texts of the string table (the
// program's own table) in their cells. Rebuilt at every load of a dialog.
void FillRoomTable(RoomTable& table);
void FillRoomTable(ExteriorRoomTable& table);

// The names of the building kinds in table order, blanks trimmed.
QStringList BuildingKindNames(const RoomTable& table);
QStringList BuildingKindNames(const ExteriorRoomTable& table);
// The room names of building kind `kind` in table order, empty cells
// skipped; none for a kind outside the table.
QStringList RoomNames(const RoomTable& table, int kind);
QStringList RoomNames(const ExteriorRoomTable& table, int kind);

// Number of room entries of each of the 46 kinds, in table order; the first
// 38 are the interior table's.
const std::array<int, ExteriorRoomTable::kRows>& RoomCountsPerKind();

// A cell text padded (or cut) to 40 characters.
QString RoomCellText(const QString& text);

// Splitting an entry of either table. The name: the trimmed text less its
// last six characters, trimmed; "" for an empty cell.
QString RoomCellName(const QString& cell);
// The interior table's temperature: the two characters before " φφ",
// trimmed; "-100" for an empty cell.
QString RoomCellTemperature(const QString& cell);
// The exterior table's temperature: the three characters before " φφ",
// trimmed ("-12", "-3", "05"); "-100" for an empty cell.
QString ExteriorCellTemperature(const QString& cell);
// The humidity: the last two characters, trimmed; "-100" for an empty cell.
QString RoomCellHumidity(const QString& cell);

// ---- districts ----
inline constexpr int kDistrictCount = 108;

// The 108 row texts in list order ("Benešov 327 -14 n": name, altitude in m,
// design exterior temperature in °C, "v" windy or "n" not).
std::vector<QString> FillDistrictTable();

struct DistrictRow {
    QString name;
    int16_t altitude = 0;   // m above sea level
    int16_t theta = 0;      // tabulated design exterior temperature, °C
    QChar flag;
};
// Reads a row text from its right end: flag the last character, θe the three
// characters before the blank before it, the altitude the three before that,
// the name what is left before the blank.
DistrictRow ParseDistrictRow(const QString& text);

// The design exterior temperature at altitude `h` (m) of a district whose
// tabulated temperature is `thetaD`: the slope per 100 m is −1.0 for −10,
// −0.5 for −12, −0.3 for −14 and −0.2 otherwise, from a reference of 100 m;
// t = θd + (h − 100)·k/100 in single precision, then −26 below −25, −10 from
// −10 up, else t rounded down to a whole degree. Without the altitude (or
// `considerAltitude` false) the tabulated value.
float ExteriorDesignTemperature(int16_t thetaD, float h, bool considerAltitude = true);

}  // namespace kv
