// The 3D projection and the fit: angles, faces turned to the viewer, zoom,
// pans, the cut-out and the centring of a model off the origin.
#include "graphics/render/draw3d.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "tests/graphics/render/drawlist_text.h"
#include "tests/graphics/render/grid_task.h"

namespace {

using namespace kv::graphics;
using graphicstest::FullView;
using graphicstest::GridSpec;
using graphicstest::MakeGridTask;

plat::DrawList DrawRegions(const GraphicsTask& task, ViewState& state, int kind = kDrawRegions) {
    plat::DrawList list;
    Draw3D(task, state, graphicstest::kTestView, DrawOptions{}, kind, 0, 0, 0, list);
    return list;
}

Draw3DResult FitOnly(const GraphicsTask& task, ViewState& state) {
    plat::DrawList list;
    return Draw3D(task, state, graphicstest::kTestView, DrawOptions{}, kDrawRegions, 0, 0, 0, list);
}

struct Box {
    int32_t x0 = INT32_MAX, y0 = INT32_MAX, x1 = INT32_MIN, y1 = INT32_MIN;
};
Box Extent(const plat::DrawList& list) {
    Box b;
    for (const plat::DrawItem& item : list.items)
        for (const plat::DrawPoint& p : item.points) {
            b.x0 = std::min(b.x0, p.x);
            b.x1 = std::max(b.x1, p.x);
            b.y0 = std::min(b.y0, p.y);
            b.y1 = std::max(b.y1, p.y);
        }
    return b;
}

TEST(Projection, AnglesAreBroughtIntoRangeOnceAndStoredBack) {
    const GraphicsTask task = MakeGridTask({});
    const float cases[][2] = {{370, 10}, {-20, 340}, {360, 360}, {0, 0}, {725, 365}};
    for (const auto& c : cases) {
        ViewState s = FullView(task);
        s.azimuth = c[0];
        s.zenith = c[0];
        DrawRegions(task, s);
        EXPECT_EQ(s.azimuth, c[1]) << c[0];
        EXPECT_EQ(s.zenith, c[1]) << c[0];
    }
}

TEST(Projection, OnlyFacesTurnedToTheViewerAreDrawn) {
    GridSpec g;
    g.x = graphicstest::GridLines(2, 1);
    g.y = g.x;
    g.z = g.x;
    const GraphicsTask task = MakeGridTask(g);
    struct Case {
        float azimuth, zenith;
        bool drawn[6];  // +X −X +Y −Y +Z −Z
    };
    const Case cases[] = {
        {225, 135, {true, false, true, false, true, false}},
        {45, 45, {false, true, false, true, false, true}},
        // Azimuth 0 looks along Y: the X faces are seen edge-on (t = 0).
        {0, 135, {false, false, false, true, true, false}},
    };
    for (const Case& c : cases) {
        ViewState s = FullView(task);
        s.azimuth = c.azimuth;
        s.zenith = c.zenith;
        const Draw3DResult r = FitOnly(task, s);
        FaceList all;
        GetElementFaces(task, 1, all);
        for (int f = 0; f < 6; ++f) {
            FaceList one;
            std::copy(all.corner[f], all.corner[f] + 4, one.corner[0]);
            one.count = 1;
            plat::DrawList list;
            DrawElementFaces(one, r.map, {1, 2, 3}, FaceStyle::Filled, list);
            EXPECT_EQ(list.items.size(), c.drawn[f] ? 1u : 0u) << c.azimuth << "/" << c.zenith << " face " << f;
        }
        // A face of no area (two grid lines at one coordinate) is not drawn.
        FaceList flat;
        std::copy(all.corner[4], all.corner[4] + 4, flat.corner[0]);
        flat.corner[0][1] = flat.corner[0][0];
        flat.count = 1;
        plat::DrawList none;
        DrawElementFaces(flat, r.map, {1, 2, 3}, FaceStyle::CutAway, none);
        EXPECT_TRUE(none.empty());
    }
}

TEST(Projection, ZoomKeepsTheCentreAndPansMoveByUserUnits) {
    GridSpec g;
    g.x = graphicstest::GridLines(4, 0.5f);
    g.z = graphicstest::GridLines(3, 0.3f);
    const GraphicsTask task = MakeGridTask(g);
    ViewState s = FullView(task);
    const Draw3DResult r1 = FitOnly(task, s);
    const Box b1 = Extent(DrawRegions(task, s));
    s.zoomFactor = 2;
    const Draw3DResult r2 = FitOnly(task, s);
    const Box b2 = Extent(DrawRegions(task, s));
    EXPECT_FLOAT_EQ(r2.map.fit.scale, 2 * r1.map.fit.scale);
    for (const Box& b : {b1, b2}) {
        EXPECT_NEAR((b.x0 + b.x1) / 2.0, graphicstest::kTestView.widthTwips / 2, 1.0);
        EXPECT_NEAR((b.y0 + b.y1) / 2.0, graphicstest::kTestView.heightTwips / 2, 1.0);
    }
    // At zoom 1 the tighter direction keeps 50 units each side.
    const double unitX = graphicstest::kTestView.widthTwips / 1000, unitY = graphicstest::kTestView.heightTwips / 800;
    EXPECT_TRUE(std::abs(b1.x0 - 50 * unitX) <= 1 || std::abs(b1.y0 - 50 * unitY) <= 1);

    s.zoomFactor = 1;
    const plat::DrawList plain = DrawRegions(task, s);
    s.panX = 100;
    const plat::DrawList right = DrawRegions(task, s);
    s.panX = 0;
    s.panY = 100;
    const plat::DrawList down = DrawRegions(task, s);
    ASSERT_EQ(plain.items.size(), right.items.size());
    ASSERT_EQ(plain.items.size(), down.items.size());
    for (size_t i = 0; i < plain.items.size(); ++i)
        for (size_t k = 0; k < plain.items[i].points.size(); ++k) {
            const plat::DrawPoint p = plain.items[i].points[k];
            EXPECT_NEAR(right.items[i].points[k].x - p.x, 100 * unitX, 1);
            EXPECT_EQ(right.items[i].points[k].y, p.y);
            EXPECT_EQ(down.items[i].points[k].x, p.x);
            EXPECT_NEAR(down.items[i].points[k].y - p.y, 100 * unitY, 1);
        }
}

TEST(Projection, CuttingLeavesTheRestInPlace) {
    GridSpec g;
    g.x = graphicstest::GridLines(5, 1);
    const GraphicsTask task = MakeGridTask(g);
    ViewState s = FullView(task);
    const std::string full = graphicstest::DrawListText(DrawRegions(task, s));
    s.cutX2 = 3;
    s.showHiddenOutline = 0;
    const plat::DrawList cut = DrawRegions(task, s);
    ASSERT_FALSE(cut.items.empty());
    for (const plat::DrawItem& item : cut.items)
        EXPECT_NE(full.find(graphicstest::ItemText(item)), std::string::npos) << graphicstest::ItemText(item);
    // With the outline shown, the cut-away part comes first, unfilled.
    s.showHiddenOutline = -1;
    const plat::DrawList outlined = DrawRegions(task, s);
    ASSERT_GT(outlined.items.size(), cut.items.size());
    EXPECT_EQ(outlined.items.front().brush, plat::BrushStyle::Transparent);
}

TEST(Projection, AModelOffTheOriginIsCentred) {
    // Only the element at the far X, near Y corner has a material: its
    // projected box lies wholly at positive x'.
    GridSpec g;
    g.x = graphicstest::GridLines(4, 1);
    g.y = graphicstest::GridLines(2, 1);
    g.material = [](int32_t i, int32_t, int32_t) -> int16_t { return i == 3 ? 1 : 0; };
    const GraphicsTask task = MakeGridTask(g);
    ViewState s = FullView(task);
    const Draw3DResult r = FitOnly(task, s);
    EXPECT_LT(r.map.fit.shiftX, 0.0f);  // the positive minimum is shifted too
    const Box b = Extent(DrawRegions(task, s));
    EXPECT_NEAR((b.x0 + b.x1) / 2.0, graphicstest::kTestView.widthTwips / 2, 1.0);
    EXPECT_NEAR((b.y0 + b.y1) / 2.0, graphicstest::kTestView.heightTwips / 2, 1.0);
}

TEST(Projection, RegionFilterDrawsOtherMaterialsAsOutlinesOrNotAtAll) {
    GridSpec g;
    g.lambda = {1.5f, 0.04f};
    g.material = [](int32_t i, int32_t, int32_t) -> int16_t { return i == 1 ? 1 : 2; };
    const GraphicsTask task = MakeGridTask(g);
    ViewState s = FullView(task);
    auto count = [&](const DrawOptions& o, plat::BrushStyle brush) {
        plat::DrawList list;
        Draw3D(task, s, graphicstest::kTestView, o, kDrawRegions, 0, 0, 0, list);
        return std::count_if(list.items.begin(), list.items.end(),
                             [&](const plat::DrawItem& i) { return i.brush == brush; });
    };
    EXPECT_EQ(count({false, false, 0}, plat::BrushStyle::Solid), 12);  // 4 elements × 3 faces
    EXPECT_EQ(count({false, true, 0.04f}, plat::BrushStyle::Solid), 6);
    EXPECT_EQ(count({false, true, 0.04f}, plat::BrushStyle::Transparent), 0);
    EXPECT_EQ(count({true, true, 0.04f}, plat::BrushStyle::Transparent), 6);
}

}  // namespace
