#include "common/trn/trn_grid.h"

#include <gtest/gtest.h>

#include <vector>

using namespace kv::trn;

namespace {

std::vector<IndexBox> Faces(const std::vector<IndexBox>& regions, const IndexBox& box) {
    std::vector<IndexBox> faces;
    EXPECT_TRUE(AppendConditionFaces(regions, box, faces));
    return faces;
}

}  // namespace

TEST(ConditionFaces, GetFaceBoxCollapsesOnePair) {
    const IndexBox box{3, 7, 2, 5, 1, 4};
    struct Case {
        int code;
        IndexBox face;
    } cases[] = {
        {1, {3, 7, 2, 5, 1, 1}}, {2, {3, 7, 2, 5, 4, 4}}, {3, {3, 3, 2, 5, 1, 4}},
        {4, {7, 7, 2, 5, 1, 4}}, {5, {3, 7, 2, 2, 1, 4}}, {6, {3, 7, 5, 5, 1, 4}},
    };
    for (const Case& c : cases) {
        IndexBox face{-1, -1, -1, -1, -1, -1};
        EXPECT_TRUE(GetFaceBox(c.code, box, face));
        EXPECT_EQ(face, c.face) << "code " << c.code;
    }
    for (int code : {0, 7, -1}) {
        IndexBox face{9, 9, 9, 9, 9, 9};
        EXPECT_FALSE(GetFaceBox(code, box, face));
        EXPECT_EQ(face, (IndexBox{9, 9, 9, 9, 9, 9})) << "code " << code;
    }
}

TEST(ConditionFaces, InsideAndSurfaceTests) {
    const std::vector<IndexBox> regions{{2, 4, 2, 4, 2, 4}};
    struct Case {
        IndexBox box;
        bool outside, onSurface;
    } cases[] = {
        {{2, 3, 2, 3, 2, 3}, false, false},  // a cell inside
        {{1, 2, 2, 3, 2, 3}, true, false},   // a cell beside it
        {{2, 2, 2, 3, 2, 3}, false, true},   // a face in the plane i1
        {{4, 4, 3, 4, 3, 4}, false, true},   // a face in the plane i2
        {{2, 3, 2, 3, 4, 4}, false, true},   // the upper face
        {{3, 3, 2, 3, 2, 3}, false, false},  // a face inside the region
        {{1, 1, 2, 3, 2, 3}, true, false},   // a face beside the region
        {{4, 5, 2, 3, 4, 4}, true, false},   // a face reaching beyond the region
    };
    for (const Case& c : cases) {
        EXPECT_EQ(OutsideRegions(regions, c.box), c.outside);
        EXPECT_EQ(OnRegionSurface(regions, c.box), c.onSurface);
    }
    // Without regions every box is outside and on no surface.
    EXPECT_TRUE(OutsideRegions({}, {1, 2, 1, 2, 1, 2}));
    EXPECT_FALSE(OnRegionSurface({}, {1, 1, 1, 2, 1, 2}));
}

TEST(ConditionFaces, PlanarBoxIsOneFaceWhateverLiesThere) {
    const std::vector<IndexBox> regions{{2, 4, 2, 4, 2, 4}};
    for (const IndexBox& plane : {IndexBox{3, 3, 1, 5, 1, 5}, IndexBox{1, 5, 1, 5, 5, 5},
                                  IndexBox{1, 1, 1, 1, 1, 5}}) {
        EXPECT_EQ(Faces(regions, plane), std::vector<IndexBox>{plane});
        EXPECT_EQ(Faces({}, plane), std::vector<IndexBox>{plane});
    }
}

TEST(ConditionFaces, VolumeBoxFindsTheSurfacesFacingItsEmptyCells) {
    // A body of one cell (2..3)^3 on a grid of 4 lines each.
    const std::vector<IndexBox> body{{2, 3, 2, 3, 2, 3}};
    // Inside the body: no empty cell, no face.
    EXPECT_TRUE(Faces(body, {2, 3, 2, 3, 2, 3}).empty());
    // The whole grid: the six faces of the body, each once, from the empty
    // cell beside it, in the order k, j, i of the cells.
    const std::vector<IndexBox> all = Faces(body, {1, 4, 1, 4, 1, 4});
    const std::vector<IndexBox> expected{
        {2, 3, 2, 3, 2, 2},  // cell (2,2,1), face code 2
        {2, 3, 2, 2, 2, 3},  // cell (2,1,2), code 6
        {2, 2, 2, 3, 2, 3},  // cell (1,2,2), code 4
        {3, 3, 2, 3, 2, 3},  // cell (3,2,2), code 3
        {2, 3, 3, 3, 2, 3},  // cell (2,3,2), code 5
        {2, 3, 2, 3, 3, 3},  // cell (2,2,3), code 1
    };
    EXPECT_EQ(all, expected);
    // Air away from the body: no face.
    EXPECT_TRUE(Faces(body, {3, 4, 3, 4, 3, 4}).empty());
}

TEST(ConditionFaces, NoFaceOnTheGridBoundaryNorBetweenTwoRegions) {
    // Two regions filling the grid 1..3 × 1..2 × 1..2 side by side.
    const std::vector<IndexBox> regions{{1, 2, 1, 2, 1, 2}, {2, 3, 1, 2, 1, 2}};
    EXPECT_TRUE(Faces(regions, {1, 3, 1, 2, 1, 2}).empty());
    // Air above them on a grid with a third Z line: the two upper faces only.
    const std::vector<IndexBox> above = Faces(regions, {1, 3, 1, 2, 1, 3});
    EXPECT_EQ(above, (std::vector<IndexBox>{{1, 2, 1, 2, 2, 2}, {2, 3, 1, 2, 2, 2}}));
}

// An L-shaped body (two regions) and a condition box around its inner corner:
// the faces come in the order of the empty cells (k, then j, then i) and,
// per cell, of the face codes 1 to 6.
TEST(ConditionFaces, PatchOrderAroundACorner) {
    // Grid 4 × 4 × 2 lines. Wall along X: cells i 1..3, j 1; wall along Y:
    // cells i 1, j 2..3. The inner corner's air is i 2..3, j 2..3.
    const std::vector<IndexBox> regions{{1, 4, 1, 2, 1, 2}, {1, 2, 2, 4, 1, 2}};
    const std::vector<IndexBox> faces = Faces(regions, {1, 4, 1, 4, 1, 2});
    // Cell (2,2,1): code 3 (face i=2, j 2..3) lies on the Y wall's plane i2;
    // code 5 (face j=2, i 2..3) lies on the X wall's plane j2. Codes run 1..6,
    // so code 3 comes first.
    const std::vector<IndexBox> ordered{
        {2, 2, 2, 3, 1, 2}, {2, 3, 2, 2, 1, 2},  // cell (2,2)
        {3, 4, 2, 2, 1, 2},                      // cell (3,2)
        {2, 2, 3, 4, 1, 2},                      // cell (2,3)
    };
    EXPECT_EQ(faces, ordered);
}

TEST(ConditionFaces, LimitStopsTheList) {
    const std::vector<IndexBox> body{{2, 3, 2, 3, 2, 3}};
    std::vector<IndexBox> faces;
    EXPECT_FALSE(AppendConditionFaces(body, {1, 4, 1, 4, 1, 4}, faces, 4));
    EXPECT_EQ(faces.size(), 4u);
    faces.clear();
    EXPECT_TRUE(AppendConditionFaces(body, {1, 4, 1, 4, 1, 4}, faces, 6));
    EXPECT_EQ(faces.size(), 6u);
}

TEST(ConditionFaces, BoxesOnTheGrid) {
    struct Case {
        IndexBox box;
        bool region, condition;
    } cases[] = {
        {{1, 4, 1, 6, 1, 3}, true, true},
        {{2, 2, 1, 6, 1, 3}, false, true},   // a plane
        {{3, 2, 1, 6, 1, 3}, false, false},  // reversed
        {{0, 2, 1, 6, 1, 3}, false, false},  // a coordinate not on the axis
        {{1, 5, 1, 6, 1, 3}, false, false},  // beyond NX
        {{1, 4, 1, 7, 1, 3}, false, false},  // beyond NY
        {{1, 4, 1, 6, 1, 4}, false, false},  // beyond NZ
    };
    for (const Case& c : cases) {
        EXPECT_EQ(RegionBoxOnGrid(c.box, 4, 6, 3), c.region);
        EXPECT_EQ(ConditionBoxOnGrid(c.box, 4, 6, 3), c.condition);
    }
}

TEST(ZoneBlocks, ElementNumberingSwitchesAtNxBelowNy) {
    struct Case {
        const char* what;
        int nx, ny, nz;
        IndexBox box;
        TrnZoneBlock block;
    } cases[] = {
        // 3 × 5 intervals (X fastest): X 2..4, Y 1..3, Z 2..3.
        {"X fastest", 4, 6, 4, {2, 4, 1, 3, 2, 3}, {17, 18, 2, 1}},
        // The whole grid of a task with NX < NY.
        {"whole grid", 3, 5, 4, {1, 3, 1, 5, 1, 4}, {1, 2, 4, 3}},
        // NX = NY: Y runs fastest.
        {"NX = NY", 4, 4, 2, {2, 3, 1, 4, 1, 2}, {4, 6, 1, 1}},
        {"NX > NY", 5, 3, 3, {1, 5, 2, 3, 2, 3}, {10, 10, 4, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const TrnZoneBlock z = ZoneBlockOfRegion(c.box, c.nx, c.ny);
        EXPECT_EQ(z.first, c.block.first);
        EXPECT_EQ(z.last, c.block.last);
        EXPECT_EQ(z.rows, c.block.rows);
        EXPECT_EQ(z.layers, c.block.layers);
        // The block's first and last are the elements of its corner cells.
        EXPECT_EQ(z.first, TrnElementNumber(c.nx, c.ny, c.box.i1, c.box.j1, c.box.k1));
    }
}

TEST(GridLimits, NodesBeyondTheCalculationAndTheDirectionToLower) {
    struct Case {
        int32_t nx, ny, nz;
        bool beyond;
        int64_t excess;
        int axis;
        int32_t allowedLines;
    } cases[] = {
        {50, 50, 50, false, 0, 0, 0},          // 125000 nodes, 117649 elements: both limits exactly
        {1, 1, 125000, false, 0, 0, 0},
        {0, 200, 200, false, 0, 0, 0},         // no grid at all
        {50, 50, 51, true, 2500, 2, 50},
        {43, 43, 69, true, 2581, 2, 67},       // 127581 nodes: Z may keep 125000 / 1849 lines
        {69, 43, 43, true, 2581, 0, 67},
        {43, 69, 69, true, 79723, 1, 42},      // equals: the first of them
        {200, 200, 200, true, 7875000, 0, 3},
        {200, 200, 4, true, 35000, 0, 156},
        {300, 250, 260, true, 19375000, 0, 0},  // 250 × 260 lines alone are beyond: no X count helps
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.nx << " x " << c.ny << " x " << c.nz);
        const std::optional<GridExcess> e = GridBeyondLimits(c.nx, c.ny, c.nz);
        ASSERT_EQ(e.has_value(), c.beyond);
        if (!e) continue;
        EXPECT_EQ(e->nodes, int64_t(c.nx) * c.ny * c.nz);
        EXPECT_EQ(e->excess, c.excess);
        EXPECT_EQ(e->axis, c.axis);
        EXPECT_EQ(e->allowedLines, c.allowedLines);
    }
}
