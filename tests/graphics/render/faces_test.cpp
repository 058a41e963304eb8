// The surface quads of the 3D views: outer faces of the cut-out, patched
// planes, the tolerances, patch cells clipped by the cut-out, and a list
// longer than 15000 quads.
#include "graphics/render/draw3d.h"

#include <gtest/gtest.h>

#include <set>

#include "tests/graphics/render/grid_task.h"

namespace {

using namespace kv::graphics;
using graphicstest::FullView;
using graphicstest::GridSpec;
using graphicstest::MakeGridTask;

Draw3DResult Collect(const GraphicsTask& task, ViewState s, int kind = kDrawConditions) {
    plat::DrawList list;
    return Draw3D(task, s, graphicstest::kTestView, DrawOptions{}, kind, 0, 0, 0, list);
}

// Which bounding plane all four corners of a quad lie on (0 none).
int PlaneOf(const GraphicsTask& t, const std::array<int32_t, 4>& q) {
    const auto& m = t.scheme;
    auto all = [&](const std::vector<float>& c, float v) {
        for (int32_t n : q)
            if (c[size_t(n - 1)] != v) return false;
        return true;
    };
    if (all(m.nodeX, t.axisX.front())) return 1;
    if (all(m.nodeX, t.axisX.back())) return 2;
    if (all(m.nodeY, t.axisY.front())) return 3;
    if (all(m.nodeY, t.axisY.back())) return 4;
    if (all(m.nodeZ, t.axisZ.front())) return 5;
    if (all(m.nodeZ, t.axisZ.back())) return 6;
    return 0;
}

TEST(SurfaceQuads, TheWholeModelGivesExactlyItsOuterFaces) {
    GridSpec g;
    g.x = graphicstest::GridLines(4, 1);  // 3 × 2 × 1 elements
    const GraphicsTask task = MakeGridTask(g);
    const Draw3DResult r = Collect(task, FullView(task));
    EXPECT_EQ(r.elementQuadCount, 2u * 2 + 2u * 3 + 2u * 6);
    std::set<std::array<int32_t, 4>> distinct;
    for (const auto& q : r.quads.nodes) {
        EXPECT_NE(PlaneOf(task, q), 0);
        distinct.insert(q);
    }
    EXPECT_EQ(distinct.size(), r.quads.size());
    EXPECT_EQ(Collect(task, FullView(task), kDrawRegions).quads.size(), 0u);
}

TEST(SurfaceQuads, APatchedOuterPlaneShowsOnlyItsCells) {
    GridSpec g;
    g.x = graphicstest::GridLines(4, 1);
    g.patches = {{1, 3, 1, 3, 2, 2, 20.0f}};  // part of the top plane
    const GraphicsTask task = MakeGridTask(g);
    const Draw3DResult r = Collect(task, FullView(task));
    EXPECT_EQ(r.elementQuadCount, 22u - 6u);
    ASSERT_EQ(r.quads.size() - r.elementQuadCount, 4u);
    for (size_t q = 0; q < r.elementQuadCount; ++q) EXPECT_NE(PlaneOf(task, r.quads.nodes[q]), 6);
    for (size_t q = r.elementQuadCount; q < r.quads.size(); ++q) {
        EXPECT_EQ(PlaneOf(task, r.quads.nodes[q]), 6);
        EXPECT_EQ(r.quads.aboveZero[q], 1);
    }
}

TEST(SurfaceQuads, PlaneAndCutOutTolerances) {
    GridSpec g;
    const GraphicsTask base = MakeGridTask(g);
    struct Case {
        float planeShift;  // of the last X grid line against the nodes on it
        size_t xFaces;     // +X faces kept as quads
    };
    for (const Case c : {Case{0.000005f, 2}, Case{0.00002f, 0}}) {
        GraphicsTask t = base;
        t.axisX.back() += c.planeShift;
        const Draw3DResult r = Collect(t, FullView(t));
        size_t plusX = 0;
        for (const auto& q : r.quads.nodes) plusX += PlaneOf(base, q) == 2;
        EXPECT_EQ(plusX, c.xFaces) << c.planeShift;
    }
    struct Slack {
        float outside;  // how far the elements reach beyond the cut-out
        bool in;
    };
    for (const Slack c : {Slack{0.0009f, true}, Slack{0.0011f, false}}) {
        GraphicsTask t = base;
        t.axisX.back() -= c.outside;
        const int32_t farX = kv::trn::TrnElementNumber(3, 3, 2, 1, 1);
        EXPECT_EQ(ElementInCutOut(t, CutOutOf(t, FullView(t)), farX), c.in) << c.outside;
    }
}

TEST(SurfaceQuads, PatchCellsAreClippedAndTakeTheirPlane) {
    GridSpec g;
    g.x = graphicstest::GridLines(5, 1);
    g.y = graphicstest::GridLines(4, 1);
    g.patches = {{1, 5, 1, 4, 2, 2, 0.0f},   // the top plane, 4 × 3 cells
                 {1, 1, 2, 2, 1, 2, -5.0f}};  // I and J pairs equal: an X-plane cell
    const GraphicsTask task = MakeGridTask(g);
    ViewState s = FullView(task);
    s.cutX2 = 3;
    const Draw3DResult r = Collect(task, s);
    const size_t cells = r.quads.size() - r.elementQuadCount;
    ASSERT_EQ(cells, 2u * 3 + 1);  // i = 1, 2 of the top plane survive, then the X cell
    const std::array<int32_t, 4> xCell = {NodeNumber(task, 1, 2, 1), NodeNumber(task, 1, 3, 1),
                                          NodeNumber(task, 1, 3, 2), NodeNumber(task, 1, 2, 2)};
    EXPECT_EQ(r.quads.nodes.back(), xCell);
    // nx >= ny: j varies fastest within the top plane.
    EXPECT_EQ(r.quads.nodes[r.elementQuadCount][0], NodeNumber(task, 1, 1, 2));
    EXPECT_EQ(r.quads.nodes[r.elementQuadCount + 1][0], NodeNumber(task, 1, 2, 2));
    EXPECT_EQ(r.quads.aboveZero.back(), 0);
}

TEST(SurfaceQuads, MoreThan15000QuadsAreAllKept) {
    GridSpec g;
    g.x = graphicstest::GridLines(100, 0.1f);
    g.y = graphicstest::GridLines(100, 0.1f);
    g.z = graphicstest::GridLines(3, 0.1f);
    g.patches = {{1, 1, 1, 100, 1, 3, 10.0f}};  // the whole −X plane
    const GraphicsTask task = MakeGridTask(g);
    const Draw3DResult r = Collect(task, FullView(task));
    const size_t outer = 2 * 99 * 2 + 2 * 99 * 2 + 2 * 99 * 99;
    EXPECT_EQ(r.elementQuadCount, outer - 99 * 2);
    EXPECT_EQ(r.quads.size(), outer);
    std::set<std::array<int32_t, 4>> distinct(r.quads.nodes.begin(), r.quads.nodes.end());
    EXPECT_EQ(distinct.size(), outer);
}

}  // namespace
