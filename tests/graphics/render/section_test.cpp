// The 2D sections: numbering, layers, placement, borders, the nearest node,
// a plane of 3000 nodes, the colour bands and the isolines.
#include "graphics/render/section.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "graphics/render/palettes.h"
#include "tests/graphics/render/grid_task.h"

namespace {

using namespace kv::graphics;
using graphicstest::FullView;
using graphicstest::GridSpec;
using graphicstest::MakeGridTask;

GraphicsTask SectionGrid(int nx, int ny, int nz) {
    GridSpec g;
    g.x = graphicstest::GridLines(nx, 1);
    g.y = graphicstest::GridLines(ny, 1);
    g.z = graphicstest::GridLines(nz, 1);
    g.lambda = {1, 2};
    g.material = [](int32_t, int32_t j, int32_t) -> int16_t { return j == 1 ? 1 : 2; };
    return MakeGridTask(g);
}

TEST(SectionNumbering, NodesAndElementsOfEachPlane) {
    const GraphicsTask wide = SectionGrid(4, 3, 2);  // nx >= ny: j varies fastest
    const GraphicsTask deep = SectionGrid(3, 4, 2);  // nx < ny: i varies fastest
    struct Case {
        const GraphicsTask* task;
        int32_t plane, axis, n, node;
    };
    const Case nodes[] = {
        {&wide, 1, 2, 1, 2},  {&wide, 1, 2, 2, 14}, {&wide, 1, 2, 3, 5}, {&wide, 1, 2, 8, 23},
        {&wide, 3, 2, 4, 16}, {&wide, 2, 4, 1, 10}, {&deep, 2, 1, 3, 4}, {&deep, 3, 1, 2, 4},
    };
    for (const Case& c : nodes)
        EXPECT_EQ(SectionNodeNumber(*c.task, c.plane, c.axis, c.n), c.node)
            << c.plane << " " << c.axis << " " << c.n;
    const Case cells[] = {
        // the last Y grid line takes the element layer below it
        {&wide, 1, 3, 1, 2}, {&wide, 1, 3, 3, 6}, {&wide, 1, 1, 3, 5}, {&deep, 3, 2, 2, 3},
    };
    for (const Case& c : cells)
        EXPECT_EQ(SectionElementNumber(*c.task, c.plane, c.axis, c.n), c.node)
            << c.plane << " " << c.axis << " " << c.n;
    EXPECT_FALSE(MaterialsDiffer(wide, 1, 3, 1, 2));
    EXPECT_TRUE(MaterialsDiffer(wide, 2, 1, 1, 2));  // rows along Y: layer j = 1 against 2
    EXPECT_EQ(SectionNodeNumber(wide, 4, 1, 1), 0);
}

TEST(SectionOutline, NodeOnePlacementBordersAndVoids) {
    GridSpec g;
    g.x = graphicstest::GridLines(4, 1);
    g.material = [](int32_t i, int32_t, int32_t) -> int16_t { return i == 2 ? 0 : 1; };
    const GraphicsTask task = MakeGridTask(g);
    ViewState s = FullView(task);
    s.sectionPlane = 1;
    const Viewport& v = graphicstest::kTestView;
    SectionPlot plot;
    plat::DrawList list;
    const float scale = PrepareSection(task, s, v, {true, false, 0}, 0, plot, list);
    // Fitted by width: 3 m across 900 units; 1 m up gives 300 < 700.
    EXPECT_FLOAT_EQ(scale, 300.0f);
    ASSERT_EQ(plot.x.size(), 8u);
    EXPECT_FLOAT_EQ(plot.x.back(), 900.0f);
    // The grid comes first (dotted light grey, cells with material only),
    // then the borders; node 1 sits 50 units in from the right and bottom.
    const auto dotted = std::count_if(list.items.begin(), list.items.end(),
                                      [](const plat::DrawItem& i) { return i.pen == plat::PenStyle::Dot; });
    EXPECT_EQ(dotted, 2 * 4);
    const plat::DrawItem& firstBorder = list.items[size_t(dotted)];
    EXPECT_EQ(firstBorder.line, (plat::DrawColour{0, 0, 0}));
    EXPECT_DOUBLE_EQ(firstBorder.from.x, 950.0 * v.widthTwips / 1000);
    EXPECT_DOUBLE_EQ(firstBorder.from.y, 750.0 * v.heightTwips / 800);
    // Both cells beside the void close their side towards it: every cell
    // draws its four edges in black.
    EXPECT_EQ(list.items.size() - size_t(dotted), 8u);
    plat::DrawList bare;
    PrepareSection(task, s, v, {}, 0, plot, bare);
    EXPECT_EQ(bare.items.size(), 8u);
}

TEST(SectionOutline, NearestNodeTiesAndLimits) {
    const GraphicsTask task = SectionGrid(3, 3, 3);
    ViewState s = FullView(task);
    s.sectionPlane = 1;
    s.sectionAxis = 2;
    // Halfway between (x, z) = (0, 0) and (0, 1): the first in section order.
    EXPECT_EQ(NearestSectionNode(task, s, 0, 0.5), SectionNodeNumber(task, 1, 2, 1));
    EXPECT_EQ(NearestSectionNode(task, s, 2, 2.1), SectionNodeNumber(task, 1, 2, 9));
    EXPECT_EQ(NearestSectionNode(task, s, 2000, 0), 0);
    s.sectionPlane = 0;
    EXPECT_EQ(NearestSectionNode(task, s, 0, 0), 0);
}

TEST(SectionBands, BandsPerCellAndTheRangeMargins) {
    GridSpec g;
    g.x = graphicstest::GridLines(2, 1);
    g.y = graphicstest::GridLines(2, 1);
    g.z = graphicstest::GridLines(2, 1);
    g.value = [](float x, float, float z) { return x > 0.5f ? (z > 0.5f ? 200.0f : -100.0f) : -100.0f; };
    const GraphicsTask task = MakeGridTask(g);
    ViewState s = FullView(task);
    s.rangeMin = 0;
    s.rangeMax = 30;
    auto polygons = [](const plat::DrawList& l) {
        std::vector<plat::DrawColour> v;
        for (const plat::DrawItem& i : l.items)
            if (i.kind == plat::DrawKind::Polygon) {
                EXPECT_EQ(i.pen, plat::PenStyle::Invisible);
                v.push_back(i.fill);
            }
        return v;
    };
    plat::DrawList t, h;
    DrawTemperatureBands2D(task, s, graphicstest::kTestView, {}, t);
    const std::vector<plat::DrawColour> tf = polygons(t);
    ASSERT_EQ(tf.size(), 30u);  // no band below or above the range
    EXPECT_EQ(tf.front(), TemperaturePalette(1));
    EXPECT_EQ(tf.back(), TemperaturePalette(30));
    EXPECT_EQ(s.sectionScaleX, s.sectionScaleY);
    EXPECT_GT(s.sectionScaleX, 0);
    // Borders before and after the bands.
    EXPECT_EQ(t.items.front().kind, plat::DrawKind::Line);
    EXPECT_EQ(t.items.back().kind, plat::DrawKind::Line);
    DrawHumidityBands2D(task, s, graphicstest::kTestView, {}, h);
    EXPECT_EQ(polygons(h).size(), 10u);

    // Outside a user range nothing is painted.
    s.rangeMin = 300;
    s.rangeMax = 400;
    plat::DrawList none;
    DrawTemperatureBands2D(task, s, graphicstest::kTestView, {}, none);
    EXPECT_TRUE(polygons(none).empty());
}

TEST(SectionBands, APlaneOf3000Nodes) {
    GridSpec g;
    g.x = graphicstest::GridLines(60, 0.05f);
    g.y = graphicstest::GridLines(2, 1);
    g.z = graphicstest::GridLines(50, 0.05f);
    g.value = [](float x, float, float z) { return 20.0f * x + 5.0f * z; };
    const GraphicsTask task = MakeGridTask(g);
    ViewState s = FullView(task);
    s.sectionPlane = 1;
    s.rangeMin = 0;
    s.rangeMax = 72;
    plat::DrawList list;
    DrawTemperatureBands2D(task, s, graphicstest::kTestView, {}, list);
    const auto polygons = std::count_if(list.items.begin(), list.items.end(),
                                        [](const plat::DrawItem& i) { return i.kind == plat::DrawKind::Polygon; });
    EXPECT_GE(polygons, 59 * 49);
}

TEST(SectionIsolines, RangeTestSlotOrderAndPens) {
    GridSpec g;
    g.x = graphicstest::GridLines(3, 1);
    g.value = [](float x, float, float) { return 10.0f * x; };  // 0 .. 20 across X
    const GraphicsTask task = MakeGridTask(g);
    ViewState s = FullView(task);
    s.rangeMin = 0;
    s.rangeMax = 20;
    s.isothermValues = {5, kEmptyIsotherm, 25, kEmptyIsotherm, kEmptyIsotherm, 15, 10, 20};
    plat::DrawList list;
    DrawIsolines2D(task, s, graphicstest::kTestView, {}, list);
    std::vector<std::pair<plat::PenStyle, int>> pens;
    for (const plat::DrawItem& i : list.items)
        if (i.line != plat::DrawColour{0, 0, 0}) pens.push_back({i.pen, i.lineWidth});
    // Slot 1 (5) crosses one cell, slot 3 (25) lies outside the range, slot 6
    // (15) one cell, slot 7 (10) runs along the grid line between the cells
    // and slot 8 (20) along the edge: no edge is crossed strictly.
    const std::vector<std::pair<plat::PenStyle, int>> want = {{plat::PenStyle::Solid, 3},
                                                              {plat::PenStyle::Dot, 1}};
    EXPECT_EQ(pens, want);
}

}  // namespace
