#include "requirements/stn_u_table.h"

#include <cstddef>

namespace kv::req {

namespace {

constexpr UTableValues kNoUValues = {"", "", "", ""};

UTableRow UValuesRow(int id, UTableValues values) { return {id, UTableRowKind::Values, values}; }
UTableRow UGroupRow(int id) { return {id, UTableRowKind::Group, kNoUValues}; }
UTableRow UDirectionRow(int id, int row) { return {id, UTableRowKind::ByDirection, kNoUValues, row}; }

// [direction][row]: horizontal, upwards, downwards; up to 10, 15, 20, 25 K, over 25 K.
constexpr std::array<std::array<UTableValues, 5>, kHeatFlowDirections> kUByDirection = {{
    {{{"2,75", "1,50", "1,20", "1,00"},
      {"1,80", "1,05", "0,75", "0,70"},
      {"1,30", "0,80", "0,60", "0,55"},
      {"1,05", "0,65", "0,55", "0,45"},
      {"0,80", "0,45", "0,40", "0,35"}}},
    {{{"3,35", "1,70", "1,20", "0,95"},
      {"2,00", "1,10", "0,75", "0,50"},
      {"1,45", "0,85", "0,60", "0,35"},
      {"1,10", "0,70", "0,50", "0,30"},
      {"0,85", "0,50", "0,40", "0,25"}}},
    {{{"2,30", "1,35", "0,85", "0,60"},
      {"1,60", "0,95", "0,60", "0,35"},
      {"1,20", "0,75", "0,50", "0,25"},
      {"0,95", "0,60", "0,40", "0,20"},
      {"0,75", "0,40", "0,30", "0,15"}}},
}};

}  // namespace

const std::array<UTableColumn, kUTableColumns>& UTableColumns() {
    static const std::array<UTableColumn, kUTableColumns> columns = {{
        {9102, ""}, {9103, "2013-2015"}, {9103, "2016-2020"}, {9105, "(normal. 2021)"},
    }};
    return columns;
}

const std::array<UTableRow, kUTableRowCount>& UTableRows() {
    static const std::array<UTableRow, kUTableRowCount> rows = {
        UValuesRow(3111, {"0,46", "0,32", "0,22", "0,15"}),
        UValuesRow(3112, {"0,30", "0,20", "0,15", "0,10"}),
        UValuesRow(3113, {"0,30", "0,20", "0,15", "0,10"}),
        UValuesRow(3114, {"0,35", "0,25", "0,20", "0,15"}),
        UGroupRow(3115),
        UDirectionRow(3116, 0),
        UDirectionRow(3117, 1),
        UDirectionRow(3118, 2),
        UDirectionRow(3119, 3),
        UDirectionRow(3120, 4),
        UGroupRow(3121),
        UValuesRow(3122, {"0,61", "0,47", "0,38", "0,38"}),
        UValuesRow(3123, {"0,88", "0,61", "0,47", "0,47"}),
        UValuesRow(3124, {"1,20", "0,75", "0,61", "0,61"}),
        UGroupRow(3125),
        UValuesRow(3126, {"0,60", "0,40", "0,37", "0,37"}),
        UValuesRow(3127, {"0,85", "0,60", "0,46", "0,46"}),
        UValuesRow(15311, {"1,7", "1,4", "1,0", "0,6"}),
        UValuesRow(15312, {"1,7", "1,5", "1,4", "1,0"}),
        UGroupRow(9111),
        UValuesRow(9112, {"4,3", "3,0", "2,5", "2,0"}),
        UValuesRow(9113, {"5,5", "4,0", "3,0", "2,0"}),
    };
    return rows;
}

const UTableValues* UTableDirectionValues(int direction, int row) {
    if (direction < 0 || direction >= kHeatFlowDirections || row < 0 || row >= 5) return nullptr;
    return &kUByDirection[size_t(direction)][size_t(row)];
}

}  // namespace kv::req
