// What the view dialogs decide: the limits of the angles, the step and the
// colour range, the grid-line list entry after a plane switch, the pair rule
// of the cut-out, the range of a section and the cut-out's axis sketch.
#include "graphics/render/view_dialogs.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "graphics/render/section.h"
#include "tests/graphics/render/grid_task.h"

namespace {

using namespace kv::graphics;
using graphicstest::GridLines;
using graphicstest::GridSpec;
using graphicstest::MakeGridTask;

TEST(ViewDialogRules, AnglesAreLimitedAndNarrowerInTheRegionView) {
    struct Case {
        int32_t view;
        float a, z, wantA, wantZ;
    };
    const Case cases[] = {
        {kViewRegions, 300, 45, 270, 90},     {kViewTemperature3D, 300, 45, 300, 45},
        {kViewRegions, 100, 200, 180, 180},   {kViewConditions, -20, 400, 0, 360},
        {kViewIsotherms3D, 400, -5, 360, 0},  {kViewRegions, 0, 0, 180, 90},  // an empty box reads 0
        {kViewHumidity3D, 0, 0, 0, 0},        {kViewRegions, 225.5f, 135, 225.5f, 135},
    };
    for (const Case& c : cases) {
        ViewState s;
        s.viewMode = c.view;
        TakeViewAngles(s, c.a, c.z);
        EXPECT_EQ(s.azimuth, c.wantA) << c.view << " " << c.a;
        EXPECT_EQ(s.zenith, c.wantZ) << c.view << " " << c.z;
    }
}

TEST(ViewDialogRules, StepAndColourRangeLimits) {
    const std::pair<float, float> steps[] = {{0.5f, 1}, {75, 50}, {2.5f, 2.5f}, {0, 1}, {-3, 1}, {50, 50}};
    for (const auto& [in, want] : steps) EXPECT_EQ(ClampRotationStep(in), want) << in;
    struct Range {
        float lower, upper;
        bool valid;
    };
    const Range ranges[] = {{10, 10.5f, false}, {20, 10, false}, {10, 11, true}, {0, 0, false}, {-5.5f, 30, true}};
    for (const Range& r : ranges) EXPECT_EQ(ColourRangeValid(r.lower, r.upper), r.valid) << r.lower << " " << r.upper;
}

TEST(ViewDialogRules, ListEntryOfTheSectionAxis) {
    GridSpec g;
    g.x = GridLines(12, 0.1f);
    g.y = GridLines(4, 0.1f);
    g.z = GridLines(6, 0.1f);
    const GraphicsTask t = MakeGridTask(g);
    EXPECT_EQ(SectionAxisCount(t, 1), 4);  // parallel to XZ: Y lines
    EXPECT_EQ(SectionAxisCount(t, 2), 12);
    EXPECT_EQ(SectionAxisCount(t, 3), 6);
    EXPECT_EQ(SectionAxisCount(t, 4), 0);
    struct Case {
        int32_t count, axis, index;
    };
    const Case cases[] = {{12, 9, 8}, {4, 9, 3}, {4, 4, 3}, {4, 1, 0}, {4, 0, 0}, {0, 3, -1}};
    for (const Case& c : cases) EXPECT_EQ(SectionListIndex(c.count, c.axis), c.index) << c.count << " " << c.axis;
}

TEST(ViewDialogRules, CutPairsFallBackWhenNotIncreasing) {
    struct Case {
        int32_t first, second, want1, want2;
        bool reverted;
    };
    const Case cases[] = {{3, 3, 1, 12, true}, {11, 12, 11, 12, false}, {5, 4, 1, 12, true},
                          {0, 1, 1, 12, true}, {1, 2, 1, 2, false}};
    for (const Case& c : cases) {
        const CutPair p = TakeCutPair(c.first, c.second, 1, 12);
        EXPECT_EQ(p.first, c.want1);
        EXPECT_EQ(p.second, c.want2);
        EXPECT_EQ(p.reverted, c.reverted) << c.first << " " << c.second;
    }
}

TEST(ViewDialogRules, SectionRangeWalksOnlyTheSectionNodes) {
    // Values rise with y from 3.2 to 19.8 and carry x as a small offset, so
    // every section has its own range.
    GridSpec g;
    g.x = GridLines(3, 1.0f);
    g.y = GridLines(3, 1.0f);
    g.z = GridLines(2, 1.0f);
    g.value = [](float x, float y, float) { return 3.2f + 8.3f * y + 0.01f * x; };
    const GraphicsTask t = MakeGridTask(g);
    const ValueRange y1 = SectionValueRange(t, 1, 1);  // y = 0
    EXPECT_FLOAT_EQ(y1.min, 3.2f);
    EXPECT_FLOAT_EQ(y1.max, 3.22f);
    const ValueRange x1 = SectionValueRange(t, 2, 1);  // x = 0: y runs 0 … 2
    EXPECT_FLOAT_EQ(x1.min, 3.2f);
    EXPECT_FLOAT_EQ(x1.max, 19.8f);
    const ValueRange none = SectionValueRange(t, 4, 1);
    EXPECT_EQ(none.min, 1000.0f);
    EXPECT_EQ(none.max, -1000.0f);
}

// The sketch maps a point by the dialog's projection; the grid's corners
// then fill 900 of the 1000 units along one direction, centred, and lie
// within the margin along the other.
TEST(ViewDialogRules, CutSketchFitsTheGridAndMarksOneAxis) {
    GridSpec g;
    g.x = GridLines(5, 0.5f);
    g.y = GridLines(3, 0.25f);
    g.z = GridLines(4, 0.3f);
    const GraphicsTask t = MakeGridTask(g);
    for (const auto& [az, ze] : {std::pair{225.0f, 135.0f}, {200.0f, 100.0f}, {30.0f, 250.0f}}) {
        ViewState s;
        s.azimuth = az;
        s.zenith = ze;
        const CutSketch k = MakeCutSketch(t, s);
        const PreviewProjection& p = k.projection;
        auto mapX = [&](float x, float y) { return 1000.0 - ((p.hX * x + p.hY * y + p.shiftX) * p.scale + p.offsetX); };
        auto mapY = [&](float x, float y, float z) {
            return 1000.0 - ((p.vX * x + p.vY * y + p.vZ * z + p.shiftY) * p.scale + p.offsetY);
        };
        double xmin = 1e9, xmax = -1e9, ymin = 1e9, ymax = -1e9;
        for (float x : {0.0f, 2.0f})
            for (float y : {0.0f, 0.5f})
                for (float z : {0.0f, 0.9f}) {
                    xmin = std::min(xmin, mapX(x, y));
                    xmax = std::max(xmax, mapX(x, y));
                    ymin = std::min(ymin, mapY(x, y, z));
                    ymax = std::max(ymax, mapY(x, y, z));
                }
        const double spanX = xmax - xmin, spanY = ymax - ymin;
        SCOPED_TRACE(testing::Message() << az << "/" << ze);
        EXPECT_NEAR(std::max(spanX, spanY), 900.0, 0.01);
        EXPECT_NEAR(xmin + xmax, 1000.0, 0.01);  // centred
        EXPECT_NEAR(ymin + ymax, 1000.0, 0.01);
        EXPECT_EQ(k.ends.y[3], 0.5f);
        EXPECT_EQ(k.ends.x[4], 2.0f);
        EXPECT_NEAR(k.ends.z[5], 0.9f, 1e-6);
    }

    ViewState s;
    s.panX = 30;
    const plat::DrawList moved = DrawCutSketch(t, s, kSketchAxisZ, 1000, 1000);
    const plat::DrawList still = DrawCutSketch(t, ViewState{}, kSketchAxisZ, 1000, 1000);
    ASSERT_EQ(moved.items.size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        const plat::DrawItem& line = moved.items[i];
        EXPECT_EQ(line.kind, plat::DrawKind::Line);
        const bool marked = i == 2;
        EXPECT_EQ(line.lineWidth, marked ? 2 : 1);
        const plat::DrawColour want = marked ? plat::DrawColour{255, 0, 0} : plat::DrawColour{0, 0, 0};
        EXPECT_EQ(line.line, want);
        EXPECT_NEAR(line.from.x, still.items[i].from.x + 30.0, 1e-3);  // a pan to the right moves it left
    }
}

TEST(ViewDialogRules, SketchOfAFlatProjectionStaysFinite) {
    GridSpec g;
    g.x = GridLines(3, 1.0f);
    g.y = GridLines(1, 1.0f);
    g.z = GridLines(1, 1.0f);
    const GraphicsTask t = MakeGridTask(g);
    ViewState s;
    s.azimuth = 0;  // the grid lies in one row at one height: no vertical extent
    s.zenith = 90;
    const CutSketch k = MakeCutSketch(t, s);
    EXPECT_TRUE(std::isfinite(k.projection.scale));
    EXPECT_GT(k.projection.scale, 0.0f);
}

}  // namespace
