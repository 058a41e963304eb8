// The task model the graphics program reads from stem.trn.
#include "graphics/render/task_model.h"
#include "platform/core/cp1250.h"
#include "tests/graphics/render/trn_text.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

namespace {

using graphicstest::TrnBlock;
using graphicstest::TrnText;
using kv::graphics::GraphicsTaskLoad;
using kv::graphics::LoadGraphicsTaskBytes;
using kv::trn::TrnErrorKind;

GraphicsTaskLoad ModelLoad(const TrnText& t) { return LoadGraphicsTaskBytes(t.Build()); }

TEST(GraphicsTaskModel, NodesRunAlongTheShorterInPlaneDirectionFirst) {
    struct Case {
        int nx, ny;
        int node;
        float x, y;
    };
    // X steps of 1 m, Y steps of 0.5 m.
    const Case cases[] = {
        {3, 5, 2, 1.0f, 0.0f},  // nx < ny: X fastest, node (2,1,1)
        {3, 5, 4, 0.0f, 0.5f},  // node (1,2,1)
        {5, 3, 2, 0.0f, 0.5f},  // nx >= ny: Y fastest, node (1,2,1)
        {5, 3, 4, 1.0f, 0.0f},  // node (2,1,1)
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.nx << "x" << c.ny << " node " << c.node);
        TrnText t;
        t.nx = c.nx;
        t.ny = c.ny;
        t.axes = {{{"1", c.nx - 1}}, {{".5", c.ny - 1}}, {{".1", 1}}};
        const GraphicsTaskLoad load = ModelLoad(t);
        ASSERT_TRUE(load.ok()) << kv::trn::TrnErrorText(load.error);
        EXPECT_FLOAT_EQ(load.task.scheme.nodeX[size_t(c.node - 1)], c.x);
        EXPECT_FLOAT_EQ(load.task.scheme.nodeY[size_t(c.node - 1)], c.y);
        EXPECT_EQ(load.task.NodeCount(), c.nx * c.ny * 2);
        EXPECT_EQ(load.task.nodeValues.size(), size_t(c.nx * c.ny * 2));
    }
}

TEST(GraphicsTaskModel, AxisRunsPlaceTheGridLinesAndNoFurtherPairIsRead) {
    TrnText t;
    t.nx = 4;
    // The third X pair would over-run the axis; it must never be read, so
    // the Y axis starts right after {0.25, 1}.
    t.axes = {{{".1", 2}, {".25", 1}}, {{"2", 2}}, {{"3", 1}}};
    const GraphicsTaskLoad load = ModelLoad(t);
    ASSERT_TRUE(load.ok()) << kv::trn::TrnErrorText(load.error);
    const std::vector<float> expected = {0.0f, 0.1f, 0.1f + 0.1f, 0.1f + 0.1f + 0.25f};
    EXPECT_EQ(load.task.axisX, expected);
    EXPECT_EQ(load.task.axisY, (std::vector<float>{0.0f, 2.0f, 4.0f}));
    EXPECT_EQ(load.task.axisZ, (std::vector<float>{0.0f, 3.0f}));
}

TEST(GraphicsTaskModel, EqualConductivitiesTakeTheMaterialOfTheLowestNumberedElement) {
    // 4 x 3 x 2 lines: elements 1..6 (Y fastest, w = 2). Material 1 (0.87)
    // on elements 5, 6; material 2 (0.87) on 3, 4; material 3 (1.2) on 1, 2.
    TrnText t;
    t.nx = 4;
    t.ny = 3;
    t.materials = {{".87", "5"}, {".87", "7"}, {"1.2", "9"}};
    t.zones = {{{5, 6, 1, 1}}, {{3, 4, 1, 1}}, {{1, 2, 1, 1}}};
    GraphicsTaskLoad load = ModelLoad(t);
    ASSERT_TRUE(load.ok()) << kv::trn::TrnErrorText(load.error);
    EXPECT_EQ(load.task.ElementMaterials(), (std::vector<int16_t>{3, 3, 2, 2, 2, 2}));
    EXPECT_EQ(load.task.materialMi, (std::vector<float>{5, 7, 9}));
    EXPECT_EQ(kv::graphics::MergedMaterial(load.task, 1), 2);
    EXPECT_EQ(kv::graphics::MergedMaterial(load.task, 3), 3);

    // λ differing in the seventh digit are two materials; the legend's
    // lookup still pairs them (it compares within 0.0001).
    t.materials = {{".8700001", "5"}, {".8700002", "7"}, {"1.2", "9"}};
    load = ModelLoad(t);
    ASSERT_TRUE(load.ok());
    EXPECT_EQ(load.task.ElementMaterials(), (std::vector<int16_t>{3, 3, 2, 2, 1, 1}));
    EXPECT_EQ(kv::graphics::MergedMaterial(load.task, 1), 2);
}

TEST(GraphicsTaskModel, LargeModelsAreMergedToo) {
    // 10648 elements: beyond the panel's limit, the graphics program still merges.
    TrnText t;
    t.nx = t.ny = t.nz = 23;
    t.materials = {{".5", "1"}, {".5", "2"}};
    t.zones = {{{1, 22, 22, 1}}, {{485, 506, 22, 21}}};
    const GraphicsTaskLoad load = ModelLoad(t);
    ASSERT_TRUE(load.ok()) << kv::trn::TrnErrorText(load.error);
    EXPECT_EQ(load.task.ElementCount(), 10648);
    for (int16_t m : load.task.ElementMaterials()) ASSERT_EQ(m, 1);
}

TEST(GraphicsTaskModel, ABlockRepeatsItsRunByRowsAndLayers) {
    // 4 x 5 x 4 lines: w = 3 elements per row, L = 12 per layer.
    TrnText t;
    t.nx = 4;
    t.ny = 5;
    t.nz = 4;
    t.zones = {{{1, 2, 2, 3}}};
    const GraphicsTaskLoad load = ModelLoad(t);
    ASSERT_TRUE(load.ok()) << kv::trn::TrnErrorText(load.error);
    std::vector<int> marked;
    for (size_t e = 0; e < load.task.ElementMaterials().size(); ++e)
        if (load.task.ElementMaterials()[e] == 1) marked.push_back(int(e + 1));
    EXPECT_EQ(marked, (std::vector<int>{1, 2, 4, 5, 13, 14, 16, 17, 25, 26, 28, 29}));
}

TEST(GraphicsTaskModel, FormatYearSelectsSevenOrTwoValuesPerMaterial) {
    for (int year : {2008, 2007}) {
        SCOPED_TRACE(year);
        TrnText t;
        t.formatYear = year;
        t.materials = {{"1.5", "20"}, {".04", "1"}};
        t.zones = {{{1, 2, 2, 1}}, {}};
        const GraphicsTaskLoad load = ModelLoad(t);
        ASSERT_TRUE(load.ok()) << kv::trn::TrnErrorText(load.error);
        EXPECT_EQ(load.task.format2008, year == 2008);
        EXPECT_EQ(load.task.MaterialLambda(), (std::vector<float>{1.5f, 0.04f}));
        EXPECT_EQ(load.task.materialMi, (std::vector<float>{20, 1}));
        ASSERT_EQ(load.task.BcCount(), 1);
        EXPECT_EQ(load.task.patches[0].t, 20.0f);
    }
}

TEST(GraphicsTaskModel, PatchListsWithoutEndMarkerOrCounted) {
    TrnText t;
    // No end marker: the list ends at the end of the file, its last patch kept.
    t.patches = "-1000\r\n1\r\n1\r\n1\r\n1\r\n2\r\n1\r\n2\r\n20\r\n8\r\n50\r\n10\r\n"
                "2\r\n3\r\n3\r\n1\r\n2\r\n1\r\n2\r\n-15\r\n25\r\n84\r\n20\r\n";
    GraphicsTaskLoad load = ModelLoad(t);
    ASSERT_TRUE(load.ok()) << kv::trn::TrnErrorText(load.error);
    ASSERT_EQ(load.task.BcCount(), 2);
    EXPECT_EQ(load.task.patches[1].i1, 3);
    EXPECT_EQ(load.task.patches[1].t, -15.0f);

    t.patches = "0\r\n";  // counted form with no patch
    load = ModelLoad(t);
    ASSERT_TRUE(load.ok()) << kv::trn::TrnErrorText(load.error);
    EXPECT_EQ(load.task.BcCount(), 0);
}

TEST(GraphicsTaskModel, TitleIsTheWholeFirstTextInCapitals) {
    TrnText t;
    t.name = plat::ToCp1250("Stěna, roh č.1 žluťoučký kůň ľô");
    const GraphicsTaskLoad load = ModelLoad(t);
    ASSERT_TRUE(load.ok()) << kv::trn::TrnErrorText(load.error);
    // A comma inside a header text does not end the field.
    EXPECT_EQ(load.task.taskTitle, "STĚNA, ROH Č.1 ŽLUŤOUČKÝ KŮŇ ĽÔ");
    EXPECT_EQ(load.task.BcCount(), 1);
}

TEST(GraphicsTaskModel, ReaderFaultsNameTheirLine) {
    struct Case {
        const char* what;
        TrnText text;
        TrnErrorKind kind;
        int line;
    };
    std::vector<Case> cases;
    {
        TrnText t;
        t.materials = {{"x", "20"}};
        cases.push_back({"a material value that is no number", t, TrnErrorKind::BadNumber, 17});
    }
    {
        TrnText t;
        t.neOverride = 5;
        cases.push_back({"NE disagreeing with the axes", t, TrnErrorKind::CountMismatch, 9});
    }
    {
        TrnText t;
        t.zones = {{{1, 5, 1, 1}}};
        cases.push_back({"a zone ending outside the grid", t, TrnErrorKind::ZoneOutsideGrid, 32});
    }
    {
        TrnText t;
        t.axes = {{{"1", 3}}};
        cases.push_back({"an axis over-run", t, TrnErrorKind::AxisOverrun, 25});
    }
    {
        TrnText t;
        t.patches = "-1000\r\n!@#Korva2008!@#\r\n";
        cases.push_back({"a marker list without patches", t, TrnErrorKind::EmptyPatchList, 36});
    }
    {
        TrnText t;
        t.patches = "-1000\r\n1\r\n1\r\n1\r\n";
        cases.push_back({"a file ending inside a patch", t, TrnErrorKind::UnexpectedEnd, 39});
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const GraphicsTaskLoad load = ModelLoad(c.text);
        EXPECT_EQ(load.error.kind, c.kind);
        EXPECT_EQ(load.error.line, c.line);
    }
}

}  // namespace
