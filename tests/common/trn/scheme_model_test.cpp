// The brick model of the small pictures: numbering, limits, materials and
// the merge of equal conductivities, read from stem.trn by the panel's rules.
#include "common/trn/scheme_model.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <array>
#include <string>
#include <vector>

#include "platform/core/numtext.h"
#include "tests/support/test_support.h"

using namespace kv::trn;

namespace {

using Block = std::array<int, 4>;  // first, last, rows, layers

struct TrnFixture {
    int nx = 2, ny = 2, nz = 2;
    std::vector<float> xSteps, ySteps, zSteps;  // one pair per interval; default 0.1 each
    std::vector<float> lambdas{1.5f};
    std::vector<std::vector<Block>> zones;      // per material; default: all elements
    std::string year = "2008";
    std::string axisOverride;                   // replaces the axis pairs when set
};

std::string Text(float v) { return plat::SingleText(v); }

std::string TrnBytes(const TrnFixture& s) {
    std::string out;
    auto line = [&out](const std::string& l) { out += l + "\r\n"; };
    const int ne = (s.nx - 1) * (s.ny - 1) * (s.nz - 1);
    for (const char* t : {"Detail", "Autor", "1.1.2024", "", "A"}) line(t);
    line("-15");
    line("20");
    line(s.year);
    for (int v : {ne, s.nx * s.ny * s.nz, 10, int(s.lambdas.size()), 0, s.nx, s.ny, s.nz})
        line(std::to_string(v));
    for (float l : s.lambdas) {
        if (s.year == "2008") {
            for (float v : {l, l, l, 20.0f, 20.0f, 20.0f, 0.0f}) line(Text(v));
        } else {
            line(Text(l));
            line("20");
        }
    }
    if (!s.axisOverride.empty()) {
        out += s.axisOverride;
    } else {
        auto axis = [&](int n, const std::vector<float>& steps) {
            for (int i = 0; i < n - 1; ++i) {
                line(Text(steps.empty() ? 0.1f : steps[size_t(i)]));
                line("1");
            }
        };
        axis(s.nx, s.xSteps);
        axis(s.ny, s.ySteps);
        axis(s.nz, s.zSteps);
    }
    for (size_t m = 0; m < s.lambdas.size(); ++m) {
        std::vector<Block> blocks;
        if (m < s.zones.size()) blocks = s.zones[m];
        else if (s.zones.empty() && m == 0) blocks = {{1, ne, 1, 1}};
        line(std::to_string(blocks.size()));
        for (const Block& b : blocks)
            for (int v : b) line(std::to_string(v));
    }
    line("-1000");
    line("1");
    for (const char* v : {"1", "2", "1", "2", "1", "1", "20", "8", "50", "10"}) line(v);
    line(kTrnEndMarker);
    return out;
}

SchemeModel Load(const TrnFixture& fixture) {
    QTemporaryDir dir;
    const QString path = dir.path() + "/t.trn";
    kvtest::WriteBytes(path, TrnBytes(fixture));
    return LoadSchemeModel(path.toStdString());
}

}  // namespace

TEST(SchemeModel, NumbersNodesAndCornersWithTheShorterInPlaneDirectionFastest) {
    struct Case {
        const char* what;
        int nx, ny;
        int32_t nodeOfSecondX, nodeOfSecondY;  // node (2,1,1) and node (1,2,1)
        std::array<int32_t, 8> cornersOfElement1;
    };
    // Two layers of nodes; the element (1,1,1) in each case.
    const Case cases[] = {
        {"NX < NY: X fastest", 2, 3, 2, 3, {1, 2, 4, 3, 7, 8, 10, 9}},
        {"NX = NY: Y fastest", 3, 3, 4, 2, {1, 4, 5, 2, 10, 13, 14, 11}},
        {"NX > NY: Y fastest", 3, 2, 3, 2, {1, 3, 4, 2, 7, 9, 10, 8}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TrnFixture fixture;
        fixture.nx = c.nx;
        fixture.ny = c.ny;
        fixture.nz = 2;
        fixture.xSteps = {0.5f, 0.25f};
        fixture.ySteps = {0.2f, 0.3f};
        fixture.zSteps = {1.5f};
        const SchemeModel m = Load(fixture);
        ASSERT_TRUE(m.loaded());
        EXPECT_EQ(m.materialCount, 1);
        EXPECT_EQ(m.nodeX[size_t(c.nodeOfSecondX - 1)], 0.5f);
        EXPECT_EQ(m.nodeY[size_t(c.nodeOfSecondX - 1)], 0.0f);
        EXPECT_EQ(m.nodeY[size_t(c.nodeOfSecondY - 1)], 0.2f);
        EXPECT_EQ(m.nodeX[size_t(c.nodeOfSecondY - 1)], 0.0f);
        // The top layer repeats the plan of the first one at Z = 1.5.
        const int32_t top = c.nx * c.ny + c.nodeOfSecondX;
        EXPECT_EQ(m.nodeX[size_t(top - 1)], 0.5f);
        EXPECT_EQ(m.nodeZ[size_t(top - 1)], 1.5f);
        for (int q = 1; q <= 8; ++q) EXPECT_EQ(m.Corner(1, q), c.cornersOfElement1[size_t(q - 1)]) << q;
        // The last element's corner 7 is the last node.
        EXPECT_EQ(m.Corner(m.elementCount, 7), c.nx * c.ny * 2);
    }
}

TEST(SchemeModel, TheLargestGridLoadsAndOneLineMoreDoesNot) {
    TrnFixture fixture;
    fixture.nx = fixture.ny = fixture.nz = 50;
    const SchemeModel m = Load(fixture);
    ASSERT_TRUE(m.loaded());
    EXPECT_EQ(m.elementCount, 117649);
    EXPECT_EQ(m.nodeX.size(), 125000u);
    EXPECT_EQ(m.elementMaterials.back(), 1);
    fixture.nx = 51;
    EXPECT_FALSE(Load(fixture).loaded());
}

TEST(SchemeModel, EqualConductivitiesShareTheMaterialOfTheLowestElementBelow10000Elements) {
    struct Case {
        const char* what;
        int nx, ny;
        std::vector<std::vector<Block>> zones;
        int16_t expectFirst, expectLast;
    };
    // 100 x 102 x 2 lines: 9999 elements, X fastest (rows of 99).
    // 101 x 101 x 2 lines: 10000 elements, Y fastest (rows of 100).
    const Case cases[] = {
        {"below, material 1 first", 100, 102, {{{1, 99, 50, 1}}, {{4951, 5049, 51, 1}}}, 1, 1},
        {"below, material 2 holds element 1", 100, 102, {{{4951, 5049, 51, 1}}, {{1, 99, 50, 1}}}, 2, 2},
        {"at 10000", 101, 101, {{{1, 100, 50, 1}}, {{5001, 5100, 50, 1}}}, 1, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TrnFixture fixture;
        fixture.nx = c.nx;
        fixture.ny = c.ny;
        fixture.lambdas = {0.04f, 0.04f};
        fixture.zones = c.zones;
        const SchemeModel m = Load(fixture);
        ASSERT_TRUE(m.loaded());
        EXPECT_EQ(m.materialCount, 2);
        EXPECT_EQ(m.elementMaterials.front(), c.expectFirst);
        EXPECT_EQ(m.elementMaterials.back(), c.expectLast);
    }
}

TEST(SchemeModel, OlderFileHasTwoValuesPerMaterial) {
    TrnFixture fixture;
    fixture.year = "2005";
    fixture.lambdas = {1.5f, 0.035f};
    fixture.zones = {{{1, 1, 1, 1}}, {}};
    fixture.nx = 3;
    const SchemeModel m = Load(fixture);
    ASSERT_TRUE(m.loaded());
    ASSERT_EQ(m.materialLambda.size(), 2u);
    EXPECT_EQ(m.materialLambda[1], 0.035f);
    EXPECT_EQ(m.nodeX[size_t(TrnNodeNumber(3, 2, 3, 1, 1) - 1)], 0.2f);
    // The element no block names keeps material 0.
    EXPECT_EQ(m.elementMaterials, (std::vector<int16_t>{1, 0}));
}

TEST(SchemeModel, DamagedInputLeavesNoScheme) {
    struct Case { const char* what; TrnFixture fixture; };
    std::vector<Case> cases;
    {
        TrnFixture s;
        s.nx = 3;
        // X runs cover three intervals where the axis has two.
        s.axisOverride = "0.1\r\n3\r\n0.1\r\n1\r\n0.1\r\n1\r\n";
        cases.push_back({"axis runs overrun", s});
    }
    {
        TrnFixture s;
        s.axisOverride = "0.1\r\nx\r\n";
        cases.push_back({"not a number", s});
    }
    {
        TrnFixture s;
        s.lambdas.assign(101, 1.0f);
        cases.push_back({"more than 100 materials", s});
    }
    {
        TrnFixture s;
        s.zones = {{{1, 2, 1, 1}}};  // element 2 of a one-element grid
        cases.push_back({"zone beyond the grid", s});
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_FALSE(Load(c.fixture).loaded());
    }
    // A file cut short, and one that is missing.
    QTemporaryDir dir;
    const QString path = dir.path() + "/short.trn";
    const std::string full = TrnBytes(TrnFixture{});
    kvtest::WriteBytes(path, full.substr(0, full.size() / 3));
    EXPECT_FALSE(LoadSchemeModel(path.toStdString()).loaded());
    EXPECT_FALSE(LoadSchemeModel((dir.path() + "/none.trn").toStdString()).loaded());
}

TEST(SchemeModel, MaterialColours) {
    struct Case { int16_t number; SchemeColour colour; };
    const Case cases[] = {
        {1, {240, 100, 100}}, {32, {170, 60, 60}},   {85, {170, 60, 60}},    {99, {190, 150, 130}},
        {100, {190, 120, 190}}, {101, {240, 90, 100}}, {199, {180, 150, 130}}, {200, {190, 120, 190}},
        {250, {190, 120, 190}}, {0, {190, 120, 190}},  {-3, {190, 120, 190}},
    };
    for (const Case& c : cases) EXPECT_EQ(MaterialColor(c.number), c.colour) << c.number;
}
