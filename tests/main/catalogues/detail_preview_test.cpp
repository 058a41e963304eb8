// The preview of a stored detail: the fixed view, the fit over all nodes and
// the faces drawn, as plain geometry; the cross in a picture box.
#include "main/catalogues/detail_preview.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "main/catalogues/frmcatal.h"
#include "platform/qt/picturebox.h"

using namespace kv;

namespace {

// A brick net over the given axis lines (more X lines than Y, so nodes run
// fastest along Y), every brick of material `materials[e - 1]`.
trn::SchemeModel Net(std::vector<float> xs, std::vector<float> ys, std::vector<float> zs,
                     std::vector<int16_t> materials) {
    trn::SchemeModel m;
    m.nx = int32_t(xs.size());
    m.ny = int32_t(ys.size());
    m.nz = int32_t(zs.size());
    EXPECT_GE(m.nx, m.ny);
    m.nodeCount = m.nx * m.ny * m.nz;
    for (int k = 1; k <= m.nz; ++k)
        for (int i = 1; i <= m.nx; ++i)
            for (int j = 1; j <= m.ny; ++j) {
                m.nodeX.push_back(xs[size_t(i - 1)]);
                m.nodeY.push_back(ys[size_t(j - 1)]);
                m.nodeZ.push_back(zs[size_t(k - 1)]);
            }
    auto node = [&](int i, int j, int k) { return (i - 1) * m.ny + j + (k - 1) * m.nx * m.ny; };
    m.elementCount = (m.nx - 1) * (m.ny - 1) * (m.nz - 1);
    m.elementNodes.assign(size_t(m.elementCount) * 8, 0);
    int e = 0;
    for (int k = 1; k < m.nz; ++k)
        for (int i = 1; i < m.nx; ++i)
            for (int j = 1; j < m.ny; ++j) {
                ++e;
                const int corners[8] = {node(i, j, k),         node(i + 1, j, k),     node(i + 1, j + 1, k),
                                        node(i, j + 1, k),     node(i, j, k + 1),     node(i + 1, j, k + 1),
                                        node(i + 1, j + 1, k + 1), node(i, j + 1, k + 1)};
                for (int c = 0; c < 8; ++c) m.elementNodes[size_t(c) * size_t(m.elementCount) + size_t(e - 1)] = corners[c];
            }
    m.elementMaterials = materials;
    m.materialCount = 1;
    return m;
}

struct Extent {
    int xmin = 1 << 30, xmax = -(1 << 30), ymin = 1 << 30, ymax = -(1 << 30);
};
Extent ExtentOf(const plat::DrawList& list) {
    Extent e;
    for (const plat::DrawItem& item : list.items)
        for (const plat::DrawPoint& p : item.points) {
            e.xmin = std::min(e.xmin, p.x);
            e.xmax = std::max(e.xmax, p.x);
            e.ymin = std::min(e.ymin, p.y);
            e.ymax = std::max(e.ymax, p.y);
        }
    return e;
}

TEST(DetailPreview, FixedViewCoefficients) {
    const PreviewView v;
    const struct {
        const char* name;
        float value, expected;
    } rows[] = {{"c1", v.c1, -0.50159f}, {"c2", v.c2, -0.49960f}, {"c3", v.c3, -0.70626f},
                {"s", v.s, -0.70570f},   {"m", v.m, 0.70851f},    {"u1", v.u1, -0.50040f},
                {"u2", v.u2, -0.49841f}, {"u3", v.u3, 0.70795f}};
    for (const auto& r : rows) EXPECT_NEAR(r.value, r.expected, 5e-6) << r.name;
}

TEST(DetailPreview, OneBrickShowsItsThreeOuterFacesWithinTheMargin) {
    // In a picture of 1000 × 1000 twips the points are the user units mirrored.
    const plat::DrawList list = DetailPreviewPolygons(Net({0, 1}, {0, 1}, {0, 1}, {1}), 1000, 1000);
    ASSERT_EQ(list.items.size(), 3u);
    EXPECT_EQ(list.items[0].points.size(), 4u);
    for (const plat::DrawItem& item : list.items) {
        EXPECT_EQ(item.fill, (plat::DrawColour{240, 100, 100}));
        EXPECT_EQ(item.line, (plat::DrawColour{0, 0, 0}));
        EXPECT_EQ(item.brush, plat::BrushStyle::Solid);
    }
    // The net is taller than wide here: it touches the margin of 50 above and
    // below and is centred across.
    const Extent e = ExtentOf(list);
    EXPECT_NEAR(e.ymin, 50, 1);
    EXPECT_NEAR(e.ymax, 950, 1);
    EXPECT_NEAR(e.xmin + e.xmax, 1000, 1);
    EXPECT_GT(e.xmin, 100);
    // The top face is the last one drawn and holds the highest point.
    const auto& top = list.items[2].points;
    EXPECT_TRUE(std::any_of(top.begin(), top.end(), [&](const plat::DrawPoint& p) { return p.y == e.ymin; }));
}

TEST(DetailPreview, WideNetTouchesTheSideMarginsAndIsCentredVertically) {
    const plat::DrawList list = DetailPreviewPolygons(Net({0, 4}, {0, 4}, {0, 0.1f}, {2}), 1000, 1000);
    const Extent e = ExtentOf(list);
    EXPECT_NEAR(e.xmin, 50, 1);
    EXPECT_NEAR(e.xmax, 950, 1);
    EXPECT_NEAR(e.ymin + e.ymax, 1000, 1);
}

TEST(DetailPreview, MaterialZeroCountsForTheFitButIsNotDrawn) {
    const plat::DrawList both = DetailPreviewPolygons(Net({0, 1, 2}, {0, 1}, {0, 1}, {3, 3}), 1440, 1440);
    const plat::DrawList second = DetailPreviewPolygons(Net({0, 1, 2}, {0, 1}, {0, 1}, {0, 3}), 1440, 1440);
    ASSERT_EQ(both.items.size(), 6u);
    ASSERT_EQ(second.items.size(), 3u);
    for (size_t i = 0; i < 3; ++i) EXPECT_EQ(second.items[i].points, both.items[3 + i].points);
}

TEST(DetailPreview, LaterBricksPaintOverEarlierOnes) {
    // Two bricks one above the other: the upper one's faces come last.
    const plat::DrawList list = DetailPreviewPolygons(Net({0, 1}, {0, 1}, {0, 1, 2}, {4, 5}), 1000, 1000);
    ASSERT_EQ(list.items.size(), 6u);
    EXPECT_EQ(list.items[0].fill, (plat::DrawColour{100, 240, 100}));
    const trn::SchemeColour upper = trn::MaterialColor(5);
    EXPECT_EQ(list.items[5].fill, (plat::DrawColour{upper.r, upper.g, upper.b}));
    EXPECT_NE(list.items[5].fill, list.items[0].fill);
}

TEST(DetailPreview, MaterialsWithoutAColourOfTheirOwn) {
    for (int16_t material : {int16_t(100), int16_t(200), int16_t(-3)}) {
        const plat::DrawList list = DetailPreviewPolygons(Net({0, 1}, {0, 1}, {0, 1}, {material}), 1000, 1000);
        ASSERT_FALSE(list.items.empty());
        EXPECT_EQ(list.items[0].fill, (plat::DrawColour{190, 120, 190})) << material;
    }
}

TEST(DetailPreview, FlatAndCollapsedNetsDrawWhatTheyCan) {
    // A brick of no height: its side faces are lines and are left out; the
    // top still shows, fitted by its width.
    const plat::DrawList flat = DetailPreviewPolygons(Net({0, 1}, {0, 1}, {0, 0}, {1}), 1000, 1000);
    EXPECT_EQ(flat.items.size(), 1u);
    // Every node in one point: no scale, nothing drawn, no division by zero.
    EXPECT_TRUE(DetailPreviewPolygons(Net({0, 0}, {0, 0}, {0, 0}, {1}), 1000, 1000).empty());
    EXPECT_FALSE(FitDetailPreview(Net({0, 0}, {0, 0}, {0, 0}, {1}), PreviewView()).drawable);
    // No scheme loaded.
    EXPECT_TRUE(DetailPreviewPolygons(trn::SchemeModel(), 1000, 1000).empty());
}

TEST(DetailPreview, PictureShowsTheCrossWithoutAScheme) {
    plat::PictureBox picture;
    picture.resize(100, 100);
    const plat::CrossLines cross = plat::MakeCrossLines(picture);
    RedrawDetailPreview(picture, *cross.Line1, *cross.Line2, trn::SchemeModel());
    EXPECT_FALSE(cross.Line1->isHidden());
    EXPECT_FALSE(cross.Line2->isHidden());
    EXPECT_TRUE(picture.drawList().empty());
    RedrawDetailPreview(picture, *cross.Line1, *cross.Line2, Net({0, 1}, {0, 1}, {0, 1}, {1}));
    EXPECT_TRUE(cross.Line1->isHidden());
    EXPECT_TRUE(cross.Line2->isHidden());
    EXPECT_EQ(picture.drawList().items.size(), 3u);
    // A scheme of no material: no cross, nothing drawn.
    RedrawDetailPreview(picture, *cross.Line1, *cross.Line2, Net({0, 1}, {0, 1}, {0, 1}, {0}));
    EXPECT_TRUE(cross.Line1->isHidden());
    EXPECT_TRUE(picture.drawList().empty());
}

}  // namespace
