// Levels on a quadrilateral: the crossing cases, the band boundaries and the
// band polygon table against a plain clip of the quadrilateral.
#include "graphics/render/bands.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace {

using kv::graphics::BandLevels;
using kv::graphics::LevelCrossing;
using kv::graphics::Vec3f;

const Vec3f kSquare[4] = {{0, 0, 0}, {2, 0, 0}, {2, 2, 0}, {0, 2, 0}};

TEST(LevelCrossings, CaseByTheFirstTwoCrossedEdges) {
    struct Case {
        float v[4];
        float level;
        int code;
        Vec3f p1, p2;  // checked when code != 0
    };
    const Case cases[] = {
        {{0, 1, 0, 0}, 0.5f, 1, {1, 0, 0}, {2, 1, 0}},
        {{0, 1, 1, 0}, 0.5f, 2, {1, 0, 0}, {1, 2, 0}},
        {{1, 0, 0, 0}, 0.5f, 3, {1, 0, 0}, {0, 1, 0}},
        {{0, 0, 1, 0}, 0.5f, 4, {2, 1, 0}, {1, 2, 0}},
        {{0, 0, 1, 1}, 0.5f, 5, {2, 1, 0}, {0, 1, 0}},
        {{0, 0, 0, 1}, 0.5f, 6, {1, 2, 0}, {0, 1, 0}},
        {{1, 0, 1, 0}, 0.5f, 1, {1, 0, 0}, {2, 1, 0}},  // a saddle: edges 1 and 2 only
        {{0.5f, 1, 1, 0}, 0.5f, 0, {}, {}},             // a corner on the level: one crossing
        {{1, 1, 1, 1}, 1.0f, 0, {}, {}},
        {{0, 0, 0, 0}, 0.5f, 0, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.v[0] << " " << c.v[1] << " " << c.v[2] << " " << c.v[3]);
        const LevelCrossing x = kv::graphics::FaceIsolineSegment(kSquare, c.v, c.level);
        EXPECT_EQ(x.code, c.code);
        if (c.code == 0) continue;
        EXPECT_EQ(x.p1, c.p1);
        EXPECT_EQ(x.p2, c.p2);
    }
}

TEST(BandLevels, AccumulateInSinglesAndEndAtTheRangeMargins) {
    const std::vector<BandLevels> b = kv::graphics::MakeBandLevels(0.1f, 0.7f, 30);
    ASSERT_EQ(b.size(), 32u);
    EXPECT_EQ(b[0].a, -1e10f);
    EXPECT_EQ(b[0].b, float(double(0.1f) - 0.0001));
    EXPECT_EQ(b[1].a, b[0].b);
    float level = b[0].b;
    const float step = (0.7f - 0.1f) / 30.0f;
    for (int k = 1; k < 30; ++k) {
        level += step;
        EXPECT_EQ(b[size_t(k)].b, level) << k;
        EXPECT_EQ(b[size_t(k) + 1].a, level) << k;
    }
    // The top is set directly, not accumulated.
    EXPECT_EQ(b[30].b, float(double(0.7f) + 0.0001));
    EXPECT_NE(b[30].b, level + step);
    EXPECT_EQ(b[31].a, b[30].b);
    EXPECT_EQ(b[31].b, 1e10f);
    EXPECT_EQ(kv::graphics::MakeBandLevels(0, 100, 10).size(), 12u);
}

// The part of the square in [a, b] by walking its edges: corners inside the
// band and the crossings of both levels in order along each edge.
std::vector<Vec3f> ReferenceClip(const float v[4], float a, float b) {
    std::vector<Vec3f> out;
    auto cross = [](const Vec3f& p, const Vec3f& q, float wp, float wq, float t) {
        const float num = wp - t, den = wp - wq;
        return Vec3f{p.x + (q.x - p.x) * num / den, p.y + (q.y - p.y) * num / den,
                     p.z + (q.z - p.z) * num / den};
    };
    for (int e = 0; e < 4; ++e) {
        const int p = e, q = (e + 1) % 4;
        if (v[p] >= a && v[p] <= b) out.push_back(kSquare[p]);
        const float first = v[p] < v[q] ? a : b, second = v[p] < v[q] ? b : a;
        for (float t : {first, second})
            if ((v[p] < t && t < v[q]) || (v[p] > t && t > v[q])) out.push_back(cross(kSquare[p], kSquare[q], v[p], v[q], t));
    }
    return out;
}

bool SameCycle(const std::vector<Vec3f>& x, const std::vector<Vec3f>& y) {
    if (x.size() != y.size()) return false;
    const size_t n = x.size();
    if (n == 0) return true;
    for (size_t shift = 0; shift < n; ++shift)
        for (int dir : {1, -1}) {
            bool same = true;
            for (size_t i = 0; i < n && same; ++i)
                same = x[i] == y[dir == 1 ? (shift + i) % n : (shift + n - i) % n];
            if (same) return true;
        }
    return false;
}

std::string PolygonText(const std::vector<Vec3f>& p) {
    std::string s;
    for (const Vec3f& v : p) s += "(" + std::to_string(v.x) + "," + std::to_string(v.y) + ") ";
    return s;
}

TEST(BandPolygon, IsExactlyThePartOfTheQuadInTheBand) {
    std::mt19937 random(1234);
    std::uniform_int_distribution<int> corner(0, 9), level(0, 9);
    int drawn = 0;
    for (int trial = 0; trial < 20000; ++trial) {
        const float v[4] = {float(corner(random)), float(corner(random)), float(corner(random)), float(corner(random))};
        float a = float(level(random)) + 0.5f, b = float(level(random)) + 0.5f;
        if (a > b) std::swap(a, b);
        // A level crossing all four edges has two pieces; the table draws one.
        auto saddle = [&](float t) {
            return ((v[0] - t) * (v[1] - t) < 0) && ((v[1] - t) * (v[2] - t) < 0) &&
                   ((v[2] - t) * (v[3] - t) < 0) && ((v[3] - t) * (v[0] - t) < 0);
        };
        if (saddle(a) || saddle(b)) continue;
        Vec3f out[6];
        const int n = kv::graphics::BandPolygon(kSquare, v, a, b, out);
        const std::vector<Vec3f> got(out, out + n);
        const std::vector<Vec3f> want = ReferenceClip(v, a, b);
        ASSERT_TRUE(SameCycle(got, want))
            << "values " << v[0] << " " << v[1] << " " << v[2] << " " << v[3] << " band " << a << ".." << b
            << "\n got  " << PolygonText(got) << "\n want " << PolygonText(want);
        if (n > 0) ++drawn;
    }
    EXPECT_GT(drawn, 1000);
}

TEST(BandPolygon, TouchingCornersAndImpossiblePairsDrawNothing) {
    // Lower level crossing nothing, upper crossing nothing, c2 above: the
    // quad only touches the band at its corners' level.
    const float v[4] = {2, 3, 2, 2};
    Vec3f out[6];
    EXPECT_EQ(kv::graphics::BandPolygon(kSquare, v, 1.0f, 2.0f, out), 0);
    // The next band holds it whole.
    EXPECT_EQ(kv::graphics::BandPolygon(kSquare, v, 2.0f, 3.0f, out), 4);
    for (auto [lower, upper] : {std::pair{2, 5}, std::pair{5, 2}, std::pair{0, 0}}) {
        LevelCrossing lo, up;
        lo.code = uint8_t(lower);
        up.code = uint8_t(upper);
        EXPECT_EQ(kv::graphics::BandPolygonFromCrossings(kSquare, 0.0f, 1, 2, lo, up, out), 0)
            << lower << "/" << upper;
    }
}

TEST(BandPolygon, BandMeetsCellIsAClosedTest) {
    const float v[4] = {1, 2, 3, 4};
    EXPECT_TRUE(kv::graphics::BandMeetsCell(v, 4, 5));
    EXPECT_TRUE(kv::graphics::BandMeetsCell(v, 0, 1));
    EXPECT_FALSE(kv::graphics::BandMeetsCell(v, 4.5f, 5));
    EXPECT_FALSE(kv::graphics::BandMeetsCell(v, 0, 0.5f));
}

}  // namespace
