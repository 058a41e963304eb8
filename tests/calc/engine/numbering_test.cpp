// Grid numbering, axes from step/repeat pairs, material zones and unknowns.
#include <gtest/gtest.h>

#include "calc/mesh.h"
#include "engine_support.h"

using namespace enginetest;

namespace {
CalcModel Grid(int nx, int ny, int nz) {
    CalcModel m;
    m.axisCountX = nx;
    m.axisCountY = ny;
    m.axisCountZ = nz;
    m.nodeCount = nx * ny * nz;
    m.elementCount = (nx - 1) * (ny - 1) * (nz - 1);
    m.nodeX.assign(m.nodeCount + 1, 0);
    m.nodeY.assign(m.nodeCount + 1, 0);
    m.nodeZ.assign(m.nodeCount + 1, 0);
    return m;
}
}  // namespace

// NodeNumber and ElementNumber are checked against hand-counted numbers, with Y running fastest
// unless NX < NY. With Y fastest a node is (i−1)·NY + j + (k−1)·NX·NY, so 3×3×2 at (2,1,1) gives 3
// + 1 = 4. With X fastest it is (j−1)·NX + i + …, so 3×4×2 at (1,2,1) gives 3 + 1 = 4. Elements
// follow the same rule over the cell counts: 4×3×3 at (3,2,2) gives 6 + 2·2 + 2 = 12.
TEST(GridNumbering, NodesAndElementsFollowTheFastAxis) {
    struct Case { int nx, ny, nz, i, j, k, node, element; };
    const Case cases[] = {
        // NX = NY: Y runs fastest.
        {3, 3, 2, 2, 1, 1, 4, 3},
        {3, 3, 2, 1, 2, 1, 2, 2},
        {3, 3, 2, 1, 1, 2, 10, 0},
        // NX < NY: X runs fastest.
        {3, 4, 2, 2, 1, 1, 2, 2},
        {3, 4, 2, 1, 2, 1, 4, 3},
        {3, 4, 2, 1, 1, 2, 13, 0},
        // NX > NY: Y runs fastest.
        {4, 3, 3, 2, 1, 1, 4, 3},
        {4, 3, 3, 1, 1, 2, 13, 7},
        {4, 3, 3, 3, 2, 2, 20, 12},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.nx << "x" << c.ny << " (" << c.i << "," << c.j << "," << c.k << ")");
        CalcModel m = Grid(c.nx, c.ny, c.nz);
        EXPECT_EQ(NodeNumber(m, c.i, c.j, c.k), c.node);
        // An expected element of 0 marks a point on the last plane of some axis, where no cell
        // starts, so only the node is checked there.
        if (c.element) { EXPECT_EQ(ElementNumber(m, c.i, c.j, c.k), c.element); }
    }
}

// Both numbering orders are covered, because 3×4 runs X fastest and 4×3 runs Y fastest.
TEST(GridNumbering, CornersRunAroundTheLowerThenTheUpperFace) {
    for (auto [nx, ny] : {std::pair{3, 4}, std::pair{4, 3}}) {
        CalcModel m = Grid(nx, ny, 3);
        // The corners are stored corner-major: corner c of element e sits at c·elementCount + e,
        // and index 0 is left unused.
        m.elementNodes.assign(8 * m.elementCount + 1, 0);
        BuildConnectivity(m);
        const int i = 2, j = 2, k = 1;
        const int32_t e = ElementNumber(m, i, j, k);
        // Corners go round the lower face (i,j), (i+1,j), (i+1,j+1), (i,j+1), then round the upper
        // face k+1 in the same order.
        const int32_t expected[8] = {NodeNumber(m, i, j, k),         NodeNumber(m, i + 1, j, k),
                                     NodeNumber(m, i + 1, j + 1, k), NodeNumber(m, i, j + 1, k),
                                     NodeNumber(m, i, j, k + 1),     NodeNumber(m, i + 1, j, k + 1),
                                     NodeNumber(m, i + 1, j + 1, k + 1), NodeNumber(m, i, j + 1, k + 1)};
        for (int c = 0; c < 8; ++c) EXPECT_EQ(m.elementNodes[c * m.elementCount + e], expected[c]) << c + 1;
    }
}

// Axis 0 of a 5-plane grid has 4 intervals, which the step/repeat pairs must fill exactly. Too
// many repeats is CountsExceed; too few is PairsMissing. The expected coordinates are written as
// running sums in adding order, so exact float equality holds.
TEST(GridAxes, StepRepeatPairsGiveTheCoordinates) {
    struct Case {
        std::vector<AxisRun> runs;
        AxisResult result;
        std::vector<float> coordinates;
    };
    const Case cases[] = {
        {{{0.5f, 4}}, AxisResult::Ok, {0, 0.5f, 1.0f, 1.5f, 2.0f}},
        {{{0.1f, 2}, {0.3f, 2}}, AxisResult::Ok, {0, 0.1f, 0.2f, 0.1f + 0.1f + 0.3f, 0.1f + 0.1f + 0.3f + 0.3f}},
        // A pair with repeat 0 still gives one coordinate.
        {{{0.1f, 0}, {0.2f, 3}}, AxisResult::Ok, {0, 0.1f, 0.3f, 0.1f + 0.2f + 0.2f, 0.1f + 0.2f + 0.2f + 0.2f}},
        // 2 + 3 intervals on an axis of 4: error.
        {{{0.1f, 2}, {0.2f, 3}}, AxisResult::CountsExceed, {}},
        {{{0.1f, 2}}, AxisResult::PairsMissing, {}},
    };
    for (const Case& c : cases) {
        CalcModel m = Grid(5, 2, 2);
        std::vector<float> coordinates;
        EXPECT_EQ(BuildAxis(m, 0, c.runs, coordinates), c.result);
        if (c.result == AxisResult::Ok) { EXPECT_EQ(coordinates, c.coordinates); }
    }
}

// BuildAxis also writes the coordinate into every node on that axis's planes, so node (3,2,3) gets
// X 2·0.25 = 0.5, Y 1.0 and Z 0.1 + 0.2 = 0.3.
TEST(GridAxes, ZPlanesCarryTheXAndYCoordinatesUp) {
    CalcModel m = Grid(3, 2, 3);
    std::vector<float> c;
    ASSERT_EQ(BuildAxis(m, 0, {{0.25f, 2}}, c), AxisResult::Ok);
    ASSERT_EQ(BuildAxis(m, 1, {{1.0f, 1}}, c), AxisResult::Ok);
    ASSERT_EQ(BuildAxis(m, 2, {{0.1f, 1}, {0.2f, 1}}, c), AxisResult::Ok);
    const int32_t n = NodeNumber(m, 3, 2, 3);
    EXPECT_FLOAT_EQ(m.nodeX[n], 0.5f);
    EXPECT_FLOAT_EQ(m.nodeY[n], 1.0f);
    EXPECT_FLOAT_EQ(m.nodeZ[n], 0.3f);
    // More than 100 planes on an axis are fine.
    CalcModel wide = Grid(150, 2, 2);
    // Here 149 intervals of 0.01 must give 150 coordinates; the vector reused from above ends with
    // only this axis in it.
    ASSERT_EQ(BuildAxis(wide, 0, {{0.01f, 149}}, c), AxisResult::Ok);
    EXPECT_EQ(c.size(), 150u);
}

TEST(MaterialZonesAndUnknowns, LaterMaterialsWinAndEmptyCornersLoseTheirUnknown) {
    // 4 × 3 × 2 planes: 3 × 2 × 1 cells, Y fastest.
    TaskBuilder t({0, 1, 2, 3}, {0, 1, 2}, {0, 1});
    const int a = t.Material(1, 1, 1);
    const int b = t.Material(2, 2, 2);
    // Zones are applied in order, so zone b overwrites the cell (2,1,1) that zone a already set,
    // and the cells i = 3 keep material 0.
    t.Zone(a, 1, 2, 1, 2, 1, 1);  // cells i 1..2, all j
    t.Zone(b, 2, 2, 1, 1, 1, 1);  // one shared cell
    CalcModel m = MeshOf(t.Build());
    EXPECT_EQ(m.elementMaterials[ElementNumber(m, 1, 1, 1)], a);
    EXPECT_EQ(m.elementMaterials[ElementNumber(m, 2, 1, 1)], b);
    EXPECT_EQ(m.elementMaterials[ElementNumber(m, 2, 2, 1)], a);
    EXPECT_EQ(m.elementMaterials[ElementNumber(m, 3, 1, 1)], 0);
    // The nodes of plane i = 4 touch only the empty cells of column i = 3.
    EXPECT_EQ(m.inactiveNodeCount, 3 * 2);
    EXPECT_EQ(m.unknownCount, 24 - 6);
    EXPECT_EQ(m.equationNumbers[NodeNumber(m, 4, 1, 1)], 0);
    EXPECT_NE(m.equationNumbers[NodeNumber(m, 3, 3, 2)], 0);
    // Unknowns are numbered in node order.
    int32_t last = 0;
    for (int32_t n = 1; n <= m.nodeCount; ++n)
        if (m.equationNumbers[n] != 0) { EXPECT_EQ(m.equationNumbers[n], ++last); }
    EXPECT_EQ(last, m.unknownCount);
}

// The grid has 3 × 3 × 2 planes, that is 2 × 2 × 1 cells. A zone row asking for a second layer is
// reported, and so is the row {0, 1, 1, 1}.
TEST(MaterialZonesAndUnknowns, ZonesOutsideTheGridAreFound) {
    TaskBuilder t({0, 1, 2}, {0, 1, 2}, {0, 1});
    const int a = t.Material(1, 1, 1);
    t.Zone(a, 1, 2, 1, 2, 1, 1);
    EXPECT_TRUE(ZonesInsideGrid(t.Build()));
    TaskInput in = t.Build();
    in.zones[0][0].layers = 2;  // a second layer that the grid does not have
    EXPECT_FALSE(ZonesInsideGrid(in));
    in.zones[0][0] = {0, 1, 1, 1};
    EXPECT_FALSE(ZonesInsideGrid(in));
    // Its numbers lie outside the grid, yet the check passes because the range sets no cell.
    in.zones[0][0] = {3, 1, 5, 5};  // last below first sets nothing
    EXPECT_TRUE(ZonesInsideGrid(in));
}
