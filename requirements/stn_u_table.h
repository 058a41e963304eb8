// The table of heat transfer coefficients that Nordesk's U tab shows: the
// maximum, the normalised values of 2013–2015 and 2016–2020 and the target
// value by construction type, as the texts the cells show (a decimal comma
// whatever the system's separator: "0,46"). The five rows of constructions
// between interior spaces follow the heat-flow direction picked in the list.
#pragma once

#include <array>

namespace kv::req {

inline constexpr int kUTableColumns = 4;
using UTableValues = std::array<const char*, kUTableColumns>;

// The column headings: string ids of the first line, the fixed second line
// (empty for none).
struct UTableColumn {
    int headingId;
    const char* secondLine;
};
const std::array<UTableColumn, kUTableColumns>& UTableColumns();

enum class UTableRowKind {
    Values,       // fixed values
    Group,        // a heading without values; its rows follow
    ByDirection,  // values of the heat-flow direction picked
};

struct UTableRow {
    int textId;
    UTableRowKind kind;
    UTableValues values;    // Values rows only; the others hold empty texts
    int directionRow = -1;  // ByDirection rows: 0 (up to 10 K) .. 4 (over 25 K)
};

inline constexpr int kUTableRowCount = 22;
// The rows top to bottom.
const std::array<UTableRow, kUTableRowCount>& UTableRows();

// The row of the group whose rows follow the heat-flow direction (its text
// carries the direction list below it).
inline constexpr int kUTableDirectionGroupRow = 4;

// The heat-flow list: 0 horizontal (selected at start), 1 upwards,
// 2 downwards, by their string ids.
inline constexpr int kHeatFlowDirections = 3;
inline constexpr std::array<int, kHeatFlowDirections> kHeatFlowTextIds = {9107, 9108, 9109};

// The values of direction row `row` (0..4) for the heat-flow `direction`
// (0..2); nullptr for an index outside them.
const UTableValues* UTableDirectionValues(int direction, int row);

}  // namespace kv::req
