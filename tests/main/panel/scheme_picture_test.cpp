// The small picture of the model: which faces, in what order, where, and
// how the model is fitted into the picture.
#include "main/panel/scheme_picture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

using kv::trn::SchemeModel;

namespace {

// A model on the given grid lines; every element takes `material` unless
// `materials` lists them one by one.
SchemeModel Model(std::vector<float> xs, std::vector<float> ys, std::vector<float> zs,
                  std::vector<int16_t> materials = {}, int16_t material = 1) {
    kv::trn::TrnContent c;
    auto& h = c.header;
    h.nx = int32_t(xs.size());
    h.ny = int32_t(ys.size());
    h.nz = int32_t(zs.size());
    h.elementCount = (h.nx - 1) * (h.ny - 1) * (h.nz - 1);
    h.nodeCount = h.nx * h.ny * h.nz;
    h.materialCount = 100;
    for (int m = 1; m <= 100; ++m) {
        kv::trn::TrnMaterial mat;
        mat.lambdaX = float(m);  // all different: nothing merges
        c.materials.push_back(mat);
    }
    c.zones.resize(100);
    c.axisX.coordinates = std::move(xs);
    c.axisY.coordinates = std::move(ys);
    c.axisZ.coordinates = std::move(zs);
    SchemeModel s = kv::trn::BuildSchemeModel(c);
    EXPECT_TRUE(s.loaded());
    if (materials.empty()) materials.assign(size_t(h.elementCount), material);
    s.elementMaterials = materials;
    return s;
}

struct Bounds {
    int32_t left = INT32_MAX, right = INT32_MIN, top = INT32_MAX, bottom = INT32_MIN;
};
Bounds BoundsOf(const plat::DrawList& list) {
    Bounds b;
    for (const auto& item : list.items)
        for (const auto& p : item.points) {
            b.left = std::min(b.left, p.x);
            b.right = std::max(b.right, p.x);
            b.top = std::min(b.top, p.y);
            b.bottom = std::max(b.bottom, p.y);
        }
    return b;
}

}  // namespace

TEST(SchemePicture, ASingleBrickShowsItsThreeFacesTowardsTheViewerInTwips) {
    const SchemeModel m = Model({0, 1}, {0, 1}, {0, 1});
    const double w2 = 1500, h2 = 1200;
    const plat::DrawList list = kv::SchemePolygons(m, w2, h2);
    ASSERT_EQ(list.items.size(), 3u);

    // An independent projection of the unit cube with the same view.
    const double a = double(225.0f * 3.14f / 180.0f), b = double(135.0f * 3.14f / 180.0f);
    auto u = [&](double x, double y) { return std::sin(a) * y - std::cos(a) * x; };
    auto v = [&](double x, double y, double z) {
        return -std::cos(a) * std::cos(b) * y - std::sin(a) * std::cos(b) * x + std::sin(b) * z;
    };
    double umin = 1e9, umax = -1e9, vmin = 1e9, vmax = -1e9;
    for (int x = 0; x <= 1; ++x)
        for (int y = 0; y <= 1; ++y)
            for (int z = 0; z <= 1; ++z) {
                umin = std::min(umin, u(x, y));
                umax = std::max(umax, u(x, y));
                vmin = std::min(vmin, v(x, y, z));
                vmax = std::max(vmax, v(x, y, z));
            }
    double s = 900 / (vmax - vmin);
    if (900 < (umax - umin) * s) s = 900 / (umax - umin);
    const double ou = (900 - (umax - umin) * s) / 2 + 50, ov = (900 - (vmax - vmin) * s) / 2 + 50;
    struct Corner { int x, y, z; };
    const std::vector<std::vector<Corner>> faces = {
        {{1, 0, 0}, {1, 1, 0}, {1, 1, 1}, {1, 0, 1}},  // side at the larger X
        {{1, 1, 0}, {0, 1, 0}, {0, 1, 1}, {1, 1, 1}},  // side at the larger Y
        {{0, 0, 1}, {1, 0, 1}, {1, 1, 1}, {0, 1, 1}},  // top
    };
    for (size_t f = 0; f < faces.size(); ++f) {
        SCOPED_TRACE(f);
        const auto& item = list.items[f];
        EXPECT_EQ(item.kind, plat::DrawKind::Polygon);
        EXPECT_EQ(item.brush, plat::BrushStyle::Solid);
        EXPECT_EQ(item.fill, (plat::DrawColour{240, 100, 100}));
        EXPECT_EQ(item.line, (plat::DrawColour{0, 0, 0}));
        ASSERT_EQ(item.points.size(), 4u);
        for (size_t q = 0; q < 4; ++q) {
            const Corner& c = faces[f][q];
            EXPECT_NEAR(item.points[q].x, w2 - ((u(c.x, c.y) - umin) * s + ou) * w2 / 1000, 1.0);
            EXPECT_NEAR(item.points[q].y, h2 - ((v(c.x, c.y, c.z) - vmin) * s + ov) * h2 / 1000, 1.0);
        }
    }
}

TEST(SchemePicture, ElementsWithoutMaterialAreNotDrawnAndColoursFollowTheMaterial) {
    EXPECT_TRUE(kv::SchemePolygons(Model({0, 1, 2}, {0, 1}, {0, 1}, {0, 0}), 1500, 1500).empty());
    const plat::DrawList list = kv::SchemePolygons(Model({0, 1, 2, 3}, {0, 1}, {0, 1}, {100, 0, 25}), 1500, 1500);
    // Element order, no depth sorting: the first element's faces come first.
    ASSERT_EQ(list.items.size(), 6u);
    EXPECT_EQ(list.items[0].fill, (plat::DrawColour{190, 120, 190}));
    EXPECT_EQ(list.items[5].fill, (plat::DrawColour{40, 140, 180}));
    EXPECT_TRUE(kv::SchemePolygons(SchemeModel{}, 1500, 1500).empty());
}

TEST(SchemePicture, TheModelFillsTheSquareByItsLongerSideAndIsCentredTheOtherWay) {
    struct Case {
        const char* what;
        std::vector<float> xs, ys, zs;
        bool byWidth;
    };
    const Case cases[] = {
        {"wider than high", {0, 10}, {0, 10}, {0, 0.5f}, true},
        {"higher than wide", {0, 1}, {0, 1}, {0, 10}, false},
        // Only the element away from the origin has a material: every
        // projected u is positive, and the model is still centred.
        {"empty corner element", {0, 2, 3}, {0, 1}, {0, 1}, false},
    };
    const double w2 = 1600, h2 = 1400;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<int16_t> materials;
        if (c.xs.size() == 3) materials = {0, 7};
        const Bounds b = BoundsOf(kv::SchemePolygons(Model(c.xs, c.ys, c.zs, materials), w2, h2));
        if (c.byWidth) {
            EXPECT_NEAR(b.right - b.left, 0.9 * w2, 2);
            EXPECT_NEAR(b.top, h2 - b.bottom, 2);
        } else {
            EXPECT_NEAR(b.bottom - b.top, 0.9 * h2, 2);
            EXPECT_NEAR(b.left, w2 - b.right, 2);
        }
        EXPECT_GE(b.left, 0);
        EXPECT_LE(b.right, w2);
    }
}

TEST(SchemePicture, FacesOfNoSizeAreSkippedAndAFlatPictureDrawsNothing) {
    // Z lines at one height: only the face seen from above has a direction.
    EXPECT_EQ(kv::SchemePolygons(Model({0, 1}, {0, 1}, {0, 0}), 1500, 1500).items.size(), 1u);
    // All X and Y lines at one place: the picture has no width to scale.
    EXPECT_TRUE(kv::SchemePolygons(Model({0, 0}, {0, 0}, {0, 1}), 1500, 1500).empty());
}
