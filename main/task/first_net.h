// The first net of the table editors' previews: a coarse grid whose lines are
// exactly the distinct edges of a list of boxes, with no further lines, its
// nodes, the eight corners of every element and one code per element.
//
// The grid lines are built in the shared axis lists (main/task/axes.h), which
// keep them afterwards. Numbering is that of the solver input
// (trn::TrnNodeNumber / TrnElementNumber): the in-plane direction with fewer
// lines runs fastest, Y when both are equal, Z slowest. Node coordinates are
// measured from the lowest line of each direction: line m lies at the
// single-precision sum of the rounded steps below it, so the lowest line is
// at 0 whatever its coordinate.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "main/task/axes.h"

namespace kv {

// One box of a preview: the page and row it comes from and its edges in m.
struct FirstNetBox {
    int16_t Page = 0;
    int16_t Row = 0;
    float X1 = 0, X2 = 0, Y1 = 0, Y2 = 0, Z1 = 0, Z2 = 0;
    friend bool operator==(const FirstNetBox&, const FirstNetBox&) = default;
};

// The model limits the net must keep to (a grid of 50 lines each way).
inline constexpr int32_t kFirstNetNodeLimit = 125000;
inline constexpr int32_t kFirstNetElementLimit = 117649;

// Empties the shared axis lists (entries -100) and adds the edges of each box
// in list order: X1, X2 to X, Y1, Y2 to Y, Z1, Z2 to Z. A box whose Page or
// Row is 0, or one of whose pairs is 0 and 0, adds nothing. flag becomes 1,
// and the lists stay unsorted, as soon as a list is full; else 0 and the
// lists are sorted.
void GenerateFirstNet(std::span<const FirstNetBox> boxes, int16_t& flag);

struct FirstNet {
    int32_t nx = 0, ny = 0, nz = 0;       // grid lines per direction
    int32_t nodeCount = 0;                // nx · ny · nz
    int32_t elementCount = 0;             // (nx − 1)(ny − 1)(nz − 1)
    std::array<float, kAxisCapacity> stepX{}, stepY{}, stepZ{};  // entry i: line i+1 to i+2, Round4
    std::vector<float> nodeX, nodeY, nodeZ;  // node n at [n − 1], m
    std::vector<int32_t> elementNodes;       // corner c of element e at [(c − 1) · NE + e − 1]
    std::vector<int16_t> elementCodes;       // element e at [e − 1]

    int32_t Corner(int32_t e, int c) const {
        return elementNodes[size_t(c - 1) * size_t(elementCount) + size_t(e - 1)];
    }
    int16_t Code(int32_t e) const { return elementCodes[size_t(e - 1)]; }
};

// Counts and steps from the shared axis lists. False (the net is left
// empty) when a direction has fewer than two lines or the grid would exceed
// kFirstNetNodeLimit nodes; the arrays are then never sized beyond the
// model's limits.
bool PrepareFirstNet(FirstNet& net);

// The node coordinates and the corner table of a prepared net (corners 1–4
// around the lower face (i, j), (i+1, j), (i+1, j+1), (i, j+1), 5–8 the same
// one layer up). The codes are all set to 0.
void GenerateFirstNetNodes(FirstNet& net);

// A run of elements painted with one code: `rows` runs from `first` to
// `last`, each min(nx, ny) − 1 numbers after the one before, repeated in
// `layers` layers (nx − 1)(ny − 1) numbers apart. A block with rows or
// layers 0 paints nothing.
struct ElementBlock {
    int32_t first = 0, last = 0, rows = 0, layers = 0;
    int16_t code = 0;
};

// Sets every code to 0, then paints the blocks in order; a later block wins
// where blocks overlap. Element numbers outside the net are skipped.
void PaintElementBlocks(FirstNet& net, std::span<const ElementBlock> blocks);

}  // namespace kv
