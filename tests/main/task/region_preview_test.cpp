#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

#include "main/task/axes.h"
#include "main/task/first_net.h"
#include "main/task/region_preview.h"

namespace region_preview_test {

using namespace kv;
using kv::regions::PreviewBox;
using kv::regions::RegionPreview;
using kv::regions::ShownRegionRow;
using kv::regions::GetCodeColor;
using kv::regions::PreviewProjection;
using kv::regions::kOtherPageCode;
using kv::regions::BuildRegionPreview;
using kv::regions::CollectPreviewBoxes;
using kv::regions::PaintPreview3D;
using kv::regions::PaintPreviewXY;
using kv::regions::PaintPreviewYZ;

class RegionPreviewTest : public ::testing::Test {
protected:
    void SetUp() override { ResetAxes(); }
    void TearDown() override { ResetAxes(); }

    // Builds the preview of a box list with `current` as the page shown.
    RegionPreview Build(std::vector<PreviewBox> boxes, int32_t current = 1) {
        RegionPreview p;
        BuildRegionPreview(p, std::move(boxes), current);
        return p;
    }
};

PreviewBox PvBox(int16_t page, int16_t row, float x1, float x2, float y1, float y2, float z1, float z2) {
    return {page, row, x1, x2, y1, y2, z1, z2};
}

TEST_F(RegionPreviewTest, OneBoxIsOneElementWithTheCornerOrderOfTheGrid) {
    const RegionPreview p = Build({PvBox(1, 4, 0, 1, 0, 2, 0, 3)});
    ASSERT_TRUE(p.built);
    EXPECT_EQ(p.net.nx, 2);
    EXPECT_EQ(p.net.ny, 2);
    EXPECT_EQ(p.net.nz, 2);
    ASSERT_EQ(p.net.elementCount, 1);
    const int32_t expected[8] = {1, 3, 4, 2, 5, 7, 8, 6};  // Y runs fastest when NX = NY
    for (int c = 1; c <= 8; ++c) EXPECT_EQ(p.net.Corner(1, c), expected[c - 1]) << "corner " << c;
    EXPECT_EQ(p.net.Code(1), 4);  // its row on the page shown
}

TEST_F(RegionPreviewTest, CodesFollowPageAndLaterBoxesWin) {
    // Two boxes meeting at X = 1, one on page 2 overlapping the page shown.
    const std::vector<PreviewBox> boxes = {PvBox(2, 3, 0, 2, 0, 1, 0, 1), PvBox(1, 7, 1, 2, 0, 1, 0, 1)};
    const RegionPreview p = Build(boxes, 1);
    ASSERT_TRUE(p.built);
    ASSERT_EQ(p.net.elementCount, 2);  // X lines 0, 1, 2
    // NX = 3 >= NY = 2: element (i, 1, 1) is number i.
    EXPECT_EQ(p.net.Code(1), kOtherPageCode);
    EXPECT_EQ(p.net.Code(2), 7);  // the page shown lies over page 2
    // The same two boxes with page 2 shown: page 2's row takes its number.
    const RegionPreview q = Build(boxes, 2);
    EXPECT_EQ(q.net.Code(1), 3);
    EXPECT_EQ(q.net.Code(2), kOtherPageCode);
}

TEST_F(RegionPreviewTest, NodesStartAtZeroAndXRunsFastestWhenShorter) {
    // NX = 2 < NY = 3: X varies fastest; negative coordinates start at 0.
    const RegionPreview p = Build({PvBox(1, 1, -0.5f, -0.2f, 0.1f, 0.35f, 0, 1), PvBox(1, 2, -0.5f, -0.2f, 0.35f, 0.6f, 0, 1)});
    ASSERT_TRUE(p.built);
    ASSERT_EQ(p.net.nx, 2);
    ASSERT_EQ(p.net.ny, 3);
    // Node (2, 1, 1) is number 2, node (1, 2, 1) number 3.
    EXPECT_FLOAT_EQ(p.net.nodeX[1], 0.3f);
    EXPECT_FLOAT_EQ(p.net.nodeY[1], 0.0f);
    EXPECT_FLOAT_EQ(p.net.nodeY[2], 0.25f);
    EXPECT_FLOAT_EQ(p.net.nodeY[4], 0.5f);
    EXPECT_EQ(p.net.Code(1), 1);  // element (1, 1, 1)
    EXPECT_EQ(p.net.Code(2), 2);  // element (1, 2, 1): X fastest, one element per row
}

TEST_F(RegionPreviewTest, PreviewIsNotBuiltBeyondTheModelLimits) {
    // 101 boxes: the box list has room for 100.
    std::vector<PreviewBox> many;
    for (int b = 0; b < 101; ++b) many.push_back(PvBox(1 + b / 10, 1 + b % 10, 0, 1, 0, 1, 0, 1));
    EXPECT_FALSE(Build(many).built);
    many.pop_back();
    EXPECT_TRUE(Build(many).built);

    // 26 boxes with their own edges each way: 52 lines, 140608 nodes.
    std::vector<PreviewBox> wide;
    for (int b = 0; b < 26; ++b) {
        const float a = float(b), c = float(b) + 0.5f;
        wide.push_back(PvBox(1, 1, a, c, a, c, a, c));
    }
    const RegionPreview p = Build(wide);
    EXPECT_FALSE(p.built);
    EXPECT_TRUE(PaintPreview3D(p, 3800, 3800).empty());
    EXPECT_TRUE(PaintPreviewXY(p, 3800, 3800).empty());
    EXPECT_FALSE(Build({}).built);  // no box at all: the crosses
}

TEST(RegionPreviewBoxes, OnlyUsedProperBoxesEnterInPageOrderThenThePageShown) {
    std::map<int32_t, RecDT3> pages;
    auto row = [&](int32_t page, int r, int32_t used, float x1, float x2) {
        RecDT3& rec = pages[page];
        rec.SetUsed(r, used);
        rec.SetBox(r, kX1, x1);
        rec.SetBox(r, kX2, x2);
        rec.SetBox(r, kY1, 0);
        rec.SetBox(r, kY2, 1);
        rec.SetBox(r, kZ1, 0);
        rec.SetBox(r, kZ2, 1);
    };
    row(1, 0, 1, 0, 1);    // enters
    row(1, 1, 0, 0, 1);    // not used
    row(1, 2, 1, 1, 1);    // X1 = X2
    row(1, 3, 1, 2, 1);    // X1 > X2
    row(3, 9, 1, 5, 6);    // enters, after page 1
    row(2, 0, 1, 7, 8);    // the page shown: its stored rows do not count
    std::array<ShownRegionRow, kRowsPerPage> shown{};
    shown[4] = {1, 0, 0.5f, 0, 1, 0, 1};
    shown[5] = {2, 0, 0.5f, 0, 1, 0, 1};  // the grey state
    shown[6] = {1, 0, 0.5f, 0, 1, 1, 1};  // Z1 = Z2
    const auto reader = [&](int32_t p, RecDT3& rec) {
        rec = pages[p];
        return true;
    };
    const std::vector<PreviewBox> boxes = CollectPreviewBoxes(3, 2, reader, shown);
    const std::vector<PreviewBox> expected = {PvBox(1, 1, 0, 1, 0, 1, 0, 1), PvBox(3, 10, 5, 6, 0, 1, 0, 1),
                                              PvBox(2, 5, 0, 0.5f, 0, 1, 0, 1)};
    EXPECT_EQ(boxes, expected);
}

TEST(RegionPreviewPictures, ProjectionOfTheFixedView) {
    const PreviewProjection p;
    struct Case { const char* what; float got, want; };
    const Case cases[] = {
        {"u of X", p.U(1, 0), 0.70851f},   {"u of Y", p.U(0, 1), -0.70570f},
        {"v of X", p.V(1, 0, 0), -0.49841f}, {"v of Y", p.V(0, 1, 0), -0.50040f},
        {"v of Z", p.V(0, 0, 1), 0.70795f},  {"dX", p.dX, -0.49960f},
        {"dY", p.dY, -0.50159f},             {"dZ", p.dZ, -0.70626f},
    };
    for (const Case& c : cases) EXPECT_NEAR(c.got, c.want, 0.000005) << c.what;
}

TEST_F(RegionPreviewTest, ThreeDViewDrawsTheFacesOfLargerXYZOnlyOverTheGreyBox) {
    const RegionPreview p = Build({PvBox(1, 2, 0, 1, 0, 1, 0, 1)});
    const plat::DrawList list = PaintPreview3D(p, 3800, 3800);
    // Six box outlines, three element faces, three front box faces.
    ASSERT_EQ(list.items.size(), 12u);
    for (size_t i : {0u, 1u, 2u, 3u, 4u, 5u, 9u, 10u, 11u}) {
        EXPECT_EQ(list.items[i].brush, plat::BrushStyle::Transparent) << i;
        EXPECT_EQ(list.items[i].line, (plat::DrawColour{180, 180, 180})) << i;
    }
    // The drawn faces are those of greater X, Y and Z: the front box faces
    // X = max, Y = max, Z = max have the same corners.
    const std::vector<std::vector<plat::DrawPoint>> front = {list.items[10].points, list.items[11].points,
                                                             list.items[9].points};
    for (size_t f = 0; f < 3; ++f) {
        const plat::DrawItem& face = list.items[6 + f];
        EXPECT_EQ(face.brush, plat::BrushStyle::Solid);
        EXPECT_EQ(face.fill, GetCodeColor(2));
        EXPECT_EQ(face.line, (plat::DrawColour{0, 0, 0}));
        std::vector<plat::DrawPoint> a = face.points, b = front[f];
        auto less = [](const plat::DrawPoint& l, const plat::DrawPoint& r) {
            return l.x != r.x ? l.x < r.x : l.y < r.y;
        };
        std::sort(a.begin(), a.end(), less);
        std::sort(b.begin(), b.end(), less);
        EXPECT_EQ(a, b) << "face " << f;
    }
    // The picture is filled: every corner lies inside it with its margins.
    for (const plat::DrawItem& item : list.items)
        for (const plat::DrawPoint& q : item.points) {
            EXPECT_GE(q.x, 50);
            EXPECT_LE(q.x, 3750);
            EXPECT_GE(q.y, 50);
            EXPECT_LE(q.y, 3750);
        }
}

TEST_F(RegionPreviewTest, PlaneViewsPlaceXDownAndZUpFromTheBaseLine) {
    // One box 1 m along X, 2 m along Y, 1 m along Z, and a grey one of page 2.
    const RegionPreview p = Build({PvBox(2, 1, 0, 1, 0, 2, 0, 1), PvBox(1, 3, 0.5f, 1, 0, 1, 0.5f, 1)}, 1);
    ASSERT_TRUE(p.built);
    const std::vector<plat::DrawPoint> frame = {{100, 1000}, {3700, 1000}, {3700, 2800}, {100, 2800}};
    const plat::DrawList xy = PaintPreviewXY(p, 3800, 3800);
    ASSERT_EQ(xy.items.size(), 5u);  // frame, pass A, pass B, two borders
    // Width decides: k = 3600 / 2 = 1800; centred both ways.
    EXPECT_EQ(xy.items[0].points, frame);
    EXPECT_EQ(xy.items[1].fill, (plat::DrawColour{180, 180, 180}));
    EXPECT_EQ(xy.items[1].line, (plat::DrawColour{90, 90, 90}));
    // The page-shown box: X 0.5..1 lies in the lower half, Y 0..1 on the left.
    const std::vector<plat::DrawPoint> shown = {{100, 1900}, {1900, 1900}, {1900, 2800}, {100, 2800}};
    EXPECT_EQ(xy.items[2].points, shown);
    EXPECT_EQ(xy.items[2].fill, GetCodeColor(3));
    EXPECT_EQ(xy.items[4].brush, plat::BrushStyle::Transparent);

    const plat::DrawList yz = PaintPreviewYZ(p, 3800, 3800);
    ASSERT_EQ(yz.items.size(), 5u);
    // Z grows upwards from the base line 3700.
    const std::vector<plat::DrawPoint> side = {{100, 3700}, {3700, 3700}, {3700, 1900}, {100, 1900}};
    EXPECT_EQ(yz.items[0].points, side);
    const std::vector<plat::DrawPoint> upper = {{100, 2800}, {1900, 2800}, {1900, 1900}, {100, 1900}};
    EXPECT_EQ(yz.items[2].points, upper);
}

TEST(RegionPreviewPictures, CodeColours) {
    struct Case { int16_t code; plat::DrawColour colour; };
    const Case cases[] = {{1, {0, 0, 255}},     {2, {255, 185, 128}}, {3, {0, 128, 0}},
                          {4, {255, 128, 0}},   {5, {255, 255, 0}},   {6, {128, 0, 128}},
                          {7, {0, 255, 0}},     {8, {185, 185, 255}}, {9, {255, 0, 0}},
                          {10, {255, 128, 255}}, {0, {192, 192, 192}}, {11, {192, 192, 192}},
                          {100, {192, 192, 192}}, {-1, {192, 192, 192}}};
    for (const Case& c : cases) EXPECT_EQ(GetCodeColor(c.code), c.colour) << c.code;
}

}  // namespace region_preview_test
