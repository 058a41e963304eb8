// The pictures of the 3D views: material colours, the boundary-condition
// check, the colour fields on the faces, the isolines on the faces and the
// cut-out dialog's axis picture.
#include "graphics/render/draw3d.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "graphics/render/palettes.h"
#include "tests/graphics/render/drawlist_text.h"
#include "tests/graphics/render/grid_task.h"

namespace {

using namespace kv::graphics;
using graphicstest::FullView;
using graphicstest::GridSpec;
using graphicstest::MakeGridTask;

std::vector<plat::DrawColour> Fills(const plat::DrawList& list, plat::BrushStyle brush = plat::BrushStyle::Solid) {
    std::vector<plat::DrawColour> v;
    for (const plat::DrawItem& i : list.items)
        if (i.kind == plat::DrawKind::Polygon && i.brush == brush) v.push_back(i.fill);
    return v;
}

TEST(MaterialColours, TableAndDefault) {
    const std::pair<int16_t, plat::DrawColour> cases[] = {
        {0, {190, 120, 190}},  {100, {190, 120, 190}}, {200, {190, 120, 190}}, {-1, {190, 120, 190}},
        {1, {240, 100, 100}},  {199, {180, 150, 130}}, {32, {170, 60, 60}},    {85, {170, 60, 60}},
    };
    for (const auto& [m, c] : cases) EXPECT_EQ(MaterialColor(m), c) << m;
}

// One face of a unit cube as the only quad, with the given corner values.
struct OneFace {
    GraphicsTask task;
    QuadList quads;
    ScreenMap map;
    explicit OneFace(std::array<float, 4> values) {
        GridSpec g;
        g.x = graphicstest::GridLines(2, 1);
        g.y = g.x;
        g.z = g.x;
        task = MakeGridTask(g);
        ViewState s = FullView(task);
        plat::DrawList unused;
        map = Draw3D(task, s, graphicstest::kTestView, {}, kDrawRegions, 0, 0, 0, unused).map;
        const std::array<int32_t, 4> top = {task.scheme.Corner(1, 5), task.scheme.Corner(1, 6),
                                            task.scheme.Corner(1, 7), task.scheme.Corner(1, 8)};
        quads.nodes.push_back(top);
        quads.aboveZero.push_back(0);
        for (int k = 0; k < 4; ++k) task.nodeValues[size_t(top[size_t(k)] - 1)] = values[size_t(k)];
    }
    plat::DrawList Field(float min, float max, int16_t humidity) const {
        plat::DrawList list;
        DrawColourField(task, quads, map, max, min, humidity, list);
        return list;
    }
};

TEST(ColourField, BandsOfOneFace) {
    const plat::DrawColour white{255, 255, 255}, hot{240, 80, 80};
    const float inner = MakeBandLevels(0, 30, 30)[5].b;
    struct Case {
        const char* name;
        std::array<float, 4> values;
        float min, max;
        int16_t humidity;
        std::vector<plat::DrawColour> fills;
    };
    const Case cases[] = {
        {"inside one band", {10.2f, 10.4f, 10.6f, 10.8f}, 0, 30, 0, {TemperaturePalette(11)}},
        {"on an inner boundary", {inner, inner, inner, inner}, 0, 30, 0, {TemperaturePalette(5), TemperaturePalette(6)}},
        {"zero-width range, temperature", {7, 7, 7, 7}, 7, 7, 0, {hot}},
        {"zero-width range, humidity", {70, 70, 70, 70}, 70, 70, -1, {HumidityPalette(10)}},
        {"above a user range, temperature", {50, 51, 52, 53}, 0, 30, 0, {hot}},
        {"above a user range, humidity", {95, 96, 97, 98}, 10, 20, -1, {white}},
        {"below a user range", {-5, -5, -5, -5}, 0, 30, 0, {white}},
        {"beyond 1e10", {2e10f, 2e10f, 2e10f, 2e10f}, 0, 30, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const plat::DrawList list = OneFace(c.values).Field(c.min, c.max, c.humidity);
        EXPECT_EQ(Fills(list), c.fills);
        for (const plat::DrawItem& i : list.items) {
            EXPECT_EQ(i.line, (plat::DrawColour{128, 128, 128}));
            EXPECT_EQ(i.pen, plat::PenStyle::Solid);
        }
    }
    // A face across more than the whole range meets every band, low to high.
    const plat::DrawList t = OneFace({-100, 200, 200, -100}).Field(0, 30, 0);
    ASSERT_EQ(t.items.size(), 32u);
    EXPECT_EQ(t.items.front().fill, white);
    EXPECT_EQ(t.items[1].fill, TemperaturePalette(1));
    EXPECT_EQ(t.items.back().fill, hot);
    EXPECT_EQ(OneFace({-100, 200, 200, -100}).Field(0, 30, -1).items.size(), 12u);
    // One band, one quadrilateral of the face's own corners.
    const plat::DrawList one = OneFace({10.2f, 10.4f, 10.6f, 10.8f}).Field(0, 30, 0);
    ASSERT_EQ(one.items.size(), 1u);
    EXPECT_EQ(one.items[0].points.size(), 4u);
}

TEST(ColourField, NoFacesNoPicture) {
    OneFace f({1, 2, 3, 4});
    f.quads.clear();
    EXPECT_TRUE(f.Field(0, 30, 0).empty());
}

TEST(DepthOrder, FarthestFirstAndEqualDepthsInListOrder) {
    GridSpec g;
    g.z = graphicstest::GridLines(3, 1);
    g.patches = {{1, 3, 1, 3, 3, 3, 0.1f}, {1, 3, 1, 3, 1, 1, 0.0f}};  // top red, bottom blue
    const GraphicsTask task = MakeGridTask(g);
    ViewState s = FullView(task);
    plat::DrawList list;
    const Draw3DResult r = Draw3D(task, s, graphicstest::kTestView, {}, kDrawConditions, 0, 0, 0, list);
    const std::vector<uint32_t> order = QuadDepthOrder(task, r.quads, r.map);
    std::vector<float> depth;
    for (uint32_t q : order) {
        float sum = 0;
        for (int32_t n : r.quads.nodes[q])
            sum += r.map.Depth(task.scheme.nodeX[size_t(n - 1)], task.scheme.nodeY[size_t(n - 1)],
                               task.scheme.nodeZ[size_t(n - 1)]);
        depth.push_back(sum / 4);
    }
    EXPECT_TRUE(std::is_sorted(depth.rbegin(), depth.rend()));
    for (size_t i = 1; i < order.size(); ++i)
        if (depth[i] == depth[i - 1]) { EXPECT_LT(order[i - 1], order[i]); }
    // From above, the bottom cells are painted first and the top ones last.
    const std::vector<plat::DrawColour> fills = Fills(list);
    const plat::DrawColour red{250, 150, 150}, blue{150, 150, 250}, grey{220, 220, 220};
    ASSERT_EQ(fills.size(), r.quads.size());
    EXPECT_EQ(std::count(fills.begin(), fills.end(), red), 4);
    EXPECT_EQ(std::count(fills.begin(), fills.end(), blue), 4);
    EXPECT_EQ(fills.front(), blue);
    EXPECT_EQ(fills.back(), red);
    for (const plat::DrawItem& i : list.items)
        if (i.brush == plat::BrushStyle::Solid) {
            EXPECT_EQ(i.pen, i.fill == grey ? plat::PenStyle::Dot : plat::PenStyle::Solid);
        }

    QuadList twins;
    twins.nodes = {r.quads.nodes[0], r.quads.nodes[0], r.quads.nodes[0]};
    twins.aboveZero = {0, 0, 0};
    EXPECT_EQ(QuadDepthOrder(task, twins, r.map), (std::vector<uint32_t>{0, 1, 2}));
}

TEST(Isolines3D, FaceThenSlotsInOrderWithoutRangeTest) {
    OneFace f({0, 10, 10, 0});
    std::array<float, 8> values;
    values.fill(kEmptyIsotherm);
    values[0] = 5;    // crosses edges 1 and 3
    values[5] = 2;
    values[7] = 50;   // crosses nothing
    plat::DrawList list;
    DrawIsolines3D(f.task, f.quads, f.map, values, list);
    ASSERT_EQ(list.items.size(), 3u);
    EXPECT_EQ(list.items[0].fill, (plat::DrawColour{240, 240, 240}));
    EXPECT_EQ(list.items[0].line, (plat::DrawColour{190, 190, 190}));
    EXPECT_EQ(list.items[1].kind, plat::DrawKind::Line);
    EXPECT_EQ(list.items[1].lineWidth, 3);
    EXPECT_EQ(list.items[1].line, (plat::DrawColour{255, 0, 0}));
    EXPECT_EQ(list.items[2].pen, plat::PenStyle::Dot);
    // The end points are not rounded.
    const plat::DrawPointF mid = f.map.Map(0.5f, 0.0f, 1.0f);
    EXPECT_DOUBLE_EQ(list.items[1].from.x, mid.x);
    EXPECT_DOUBLE_EQ(list.items[1].from.y, mid.y);

    // Through Draw3D a value outside the state's range is still drawn.
    ViewState s = FullView(f.task);
    s.rangeMin = 100;
    s.rangeMax = 200;
    s.isothermValues = values;
    GraphicsTask t = f.task;
    plat::DrawList all;
    Draw3D(t, s, graphicstest::kTestView, {}, kDrawIsolines, 0, 0, 0, all);
    EXPECT_GE(std::count_if(all.items.begin(), all.items.end(),
                            [](const plat::DrawItem& i) { return i.kind == plat::DrawKind::Line; }),
              2);
}

TEST(SectionPreview, HighlightedAxisIsWideAndRed) {
    PreviewProjection p;
    p.scale = 100;
    p.hY = 1;
    p.hX = 0.5f;
    p.vX = 0.5f;
    p.vZ = 1;
    p.scaleHeight = 1000;
    p.scaleWidth = 1000;
    PreviewAxisEnds ends;
    ends.y = {0, 0, 0, 1, 0, 0};
    ends.x = {0, 0, 0, 0, 1, 0};
    ends.z = {0, 0, 0, 0, 0, 1};
    for (int highlight : {2, 0}) {
        plat::DrawList list;
        DrawSectionPreview(p, ends, 2000, 2000, highlight, list);
        ASSERT_EQ(list.items.size(), 3u);
        for (int axis = 1; axis <= 3; ++axis) {
            const plat::DrawItem& i = list.items[size_t(axis - 1)];
            const bool lit = axis == highlight;
            EXPECT_EQ(i.lineWidth, lit ? 2 : 1);
            EXPECT_EQ(i.line, (lit ? plat::DrawColour{255, 0, 0} : plat::DrawColour{0, 0, 0}));
        }
        // The X axis ends at u = 0.5 × 100 = 50 units left of the start.
        EXPECT_DOUBLE_EQ(list.items[1].from.x - list.items[1].to.x, 100.0);
    }
}

}  // namespace
