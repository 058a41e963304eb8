// What the picture output decides without a window: the default print region
// and the material legend's entries, sizes and drawing.
#include "common/trn/scheme_model.h"
#include "graphics/render/material_legend.h"
#include "graphics/render/picture_output.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using kv::graphics::MaterialLegendEntry;

TEST(PictarPrintRegion, DefaultKeepsFiveToFourATenthInFromTheCorner) {
    struct Case {
        const char* what;
        float w, h;
        double left, top, width, height;
    };
    const Case cases[] = {
        {"portrait", 10000, 15000, 1000, 1500, 8000, 6400},
        {"landscape, height clamped", 15000, 10000, 1500, 1000, 10000, 8000},
        {"A4 portrait", 11906, 16838, 1190.6, 1683.8, 9524.8, 7619.84},
        {"A4 landscape", 16838, 11906, 1683.8, 1190.6, 11906, 9524.8},
        {"square sheet: 0.8 H is not less than the height", 10000, 10000, 1000, 1000, 8000, 6400},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const kv::graphics::PictarPrintRegion r = kv::graphics::DefaultPrintRegion(c.w, c.h);
        EXPECT_NEAR(r.left, c.left, 0.01);
        EXPECT_NEAR(r.top, c.top, 0.01);
        EXPECT_NEAR(r.width, c.width, 0.01);
        EXPECT_NEAR(r.height, c.height, 0.01);
    }
}

// A model of one element per entry of `used` (0: no material) over the
// given materials.
kv::graphics::GraphicsTask LegendTask(const std::vector<float>& lambda, const std::vector<int16_t>& used) {
    kv::graphics::GraphicsTask t;
    t.scheme.materialCount = int32_t(lambda.size());
    t.scheme.materialLambda = lambda;
    for (size_t i = 0; i < lambda.size(); ++i) t.materialMi.push_back(float(10 * (i + 1)));
    t.scheme.elementMaterials = used;
    t.scheme.elementCount = int32_t(used.size());
    return t;
}

std::vector<int16_t> LegendMaterialsOf(const std::vector<MaterialLegendEntry>& entries) {
    std::vector<int16_t> out;
    for (const MaterialLegendEntry& e : entries) out.push_back(e.material);
    return out;
}

TEST(PictarMaterialLegend, OneEntryPerColourGroupOfTheModel) {
    // Materials 52 and 56 (and 32 and 85) share a colour of the table; each
    // must keep its own λ and μ in the legend.
    ASSERT_EQ(kv::trn::MaterialColor(52), kv::trn::MaterialColor(56));
    ASSERT_EQ(kv::trn::MaterialColor(32), kv::trn::MaterialColor(85));
    std::vector<float> many(100);
    for (size_t i = 0; i < many.size(); ++i) many[i] = 0.01f * float(i + 1);
    struct Case {
        const char* what;
        std::vector<float> lambda;
        std::vector<int16_t> used;
        std::vector<int16_t> entries;
    };
    const Case cases[] = {
        {"ten conductivities", {.1f, .2f, .3f, .4f, .5f, .6f, .7f, .8f, .9f, 1.f},
         {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
        {"one conductivity twice", {1.5f, .5f, 1.5f}, {3, 2, 1}, {1, 2}},
        {"within 0.0001 is the same", {1.5f, 1.50005f}, {1, 2}, {1}},
        {"unused materials share one entry", {1.f, 2.f, 3.f, 4.f}, {1, 0, 1}, {1, 2}},
        {"52 and 56 of different conductivity", many, {52, 56}, {1, 52, 56}},
        {"32 and 85, material 100 and an unused one", many, {32, 85, 100}, {1, 32, 85, 100}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto entries = kv::graphics::MaterialLegendEntries(LegendTask(c.lambda, c.used));
        EXPECT_EQ(LegendMaterialsOf(entries), c.entries);
    }
    // The shared entry shows the first material's λ and μ, in its group's colour.
    const auto shared = kv::graphics::MaterialLegendEntries(LegendTask({1.5f, .5f, 1.5f}, {3, 2, 1}));
    ASSERT_EQ(shared.size(), 2u);
    EXPECT_FLOAT_EQ(shared[0].lambda, 1.5f);
    EXPECT_FLOAT_EQ(shared[0].mi, 10.0f);
    const kv::trn::SchemeColour c3 = kv::trn::MaterialColor(3);
    EXPECT_EQ(shared[0].colour, (plat::DrawColour{c3.r, c3.g, c3.b}));
}

TEST(PictarMaterialLegend, ColumnsAndWindowWidthFollowTheEntryCount) {
    struct Case {
        size_t entries;
        int columns;
        double windowWidth, scaleWidth;
    };
    const Case sizes[] = {{1, 1, 0, 500},      {24, 1, 0, 500},      {25, 2, 8850, 1000},
                          {49, 2, 8850, 1000}, {50, 3, 12945, 1500}, {74, 3, 12945, 1500},
                          {75, 4, 17040, 2000}, {100, 4, 17040, 2000}};
    for (const Case& c : sizes) {
        SCOPED_TRACE(c.entries);
        const kv::graphics::MaterialLegendSize s = kv::graphics::MaterialLegendSizing(c.entries);
        EXPECT_EQ(s.columns, c.columns);
        EXPECT_EQ(s.windowWidth, c.windowWidth);
        EXPECT_EQ(s.scaleWidth, c.scaleWidth);
    }
    struct Slot {
        size_t k;
        int column, row;
    };
    const Slot slotCases[] = {{1, 1, 3},  {24, 1, 26}, {25, 2, 2}, {30, 2, 7},  {49, 2, 26},
                          {50, 3, 2}, {74, 3, 26}, {75, 4, 2}, {99, 4, 26}};
    for (const Slot& s : slotCases) {
        SCOPED_TRACE(s.k);
        const auto slot = kv::graphics::MaterialLegendSlot(s.k);
        ASSERT_TRUE(slot.has_value());
        EXPECT_EQ(slot->column, s.column);
        EXPECT_EQ(slot->row, s.row);
    }
    EXPECT_FALSE(kv::graphics::MaterialLegendSlot(100).has_value());
}

std::vector<MaterialLegendEntry> LegendEntries(size_t n) {
    std::vector<MaterialLegendEntry> out(n);
    for (size_t i = 0; i < n; ++i) {
        out[i].material = int16_t(i + 1);
        out[i].colour = {uint8_t(i), 10, 20};
        out[i].lambda = 1.5f;
        out[i].mi = 20.0f;
    }
    return out;
}

const plat::DrawItem* LegendTextAt(const plat::DrawList& list, double x, double y) {
    for (const plat::DrawItem& item : list.items)
        if (item.kind == plat::DrawKind::Text && std::abs(item.from.x - x) < 0.01 &&
            std::abs(item.from.y - y) < 0.01)
            return &item;
    return nullptr;
}

TEST(PictarMaterialLegend, DrawingPlacesHeadingBoxesTextsAndSeparators) {
    // 30 entries in a picture of 8190 × 5400 twips, 1000 × 1000 units: one
    // unit is 8.19 twips across and 5.4 down; a line of text is 192 twips.
    const plat::FixedTextMetrics metrics;
    const double sx = 8.19, sy = 5.4, h = 192;
    const kv::graphics::MaterialLegendDrawing d = kv::graphics::DrawMaterialLegend(
        LegendEntries(30), 1000, 8190, 5400, metrics, "Legenda:", ',');
    EXPECT_TRUE(d.allDrawn);
    const plat::DrawItem* heading = LegendTextAt(d.list, 10 * sx, 0.3 * h);
    ASSERT_NE(heading, nullptr);
    EXPECT_TRUE(heading->bold);
    EXPECT_EQ(heading->text, "Legenda:");

    struct Case {
        size_t entry;
        int column, row;
    };
    for (const Case& c : {Case{1, 1, 3}, Case{24, 1, 26}, Case{25, 2, 2}, Case{30, 2, 7}}) {
        SCOPED_TRACE(c.entry);
        const double x0 = 500.0 * (c.column - 1);
        const plat::DrawItem* lambda = LegendTextAt(d.list, (x0 + 60) * sx, c.row * h);
        const plat::DrawItem* mi = LegendTextAt(d.list, (x0 + 330) * sx, c.row * h);
        ASSERT_NE(lambda, nullptr);
        ASSERT_NE(mi, nullptr);
        EXPECT_EQ(lambda->text, "LambdaX = 1,500 W/mK");
        EXPECT_EQ(mi->text, "MiX = 20,0");
        EXPECT_FALSE(lambda->bold);
        // The colour box, in the entry's colour.
        const double y1 = (c.row - 1) * 35.8 + 45;
        const auto box = std::find_if(d.list.items.begin(), d.list.items.end(), [&](const plat::DrawItem& i) {
            return i.kind == plat::DrawKind::Polygon && i.fill == plat::DrawColour{uint8_t(c.entry - 1), 10, 20};
        });
        ASSERT_NE(box, d.list.items.end());
        EXPECT_EQ(box->points.front(), (plat::DrawPoint{int32_t(std::nearbyint((x0 + 10) * sx)),
                                                        int32_t(std::nearbyint(y1 * sy))}));
        EXPECT_EQ(box->points[2], (plat::DrawPoint{int32_t(std::nearbyint((x0 + 35) * sx)),
                                                   int32_t(std::nearbyint((y1 + 20) * sy))}));
    }
    // One separator, left of column 2, from 75 to 970 units down.
    std::vector<const plat::DrawItem*> lines;
    for (const plat::DrawItem& i : d.list.items)
        if (i.kind == plat::DrawKind::Line) lines.push_back(&i);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NEAR(lines[0]->from.x, 490 * sx, 0.01);
    EXPECT_NEAR(lines[0]->from.y, 75 * sy, 0.01);
    EXPECT_NEAR(lines[0]->to.y, 970 * sy, 0.01);
}

TEST(PictarMaterialLegend, BeyondTheNinetyNinthNothingIsDrawnAndTheNoteShows) {
    const plat::FixedTextMetrics metrics;
    for (size_t n : {99u, 100u}) {
        SCOPED_TRACE(n);
        const auto d = kv::graphics::DrawMaterialLegend(LegendEntries(n), 2000, 16380, 5400, metrics, "L", '.');
        const auto texts = std::count_if(d.list.items.begin(), d.list.items.end(), [](const plat::DrawItem& i) {
            return i.kind == plat::DrawKind::Text && i.text.rfind("LambdaX", 0) == 0;
        });
        EXPECT_EQ(texts, 99);
        EXPECT_EQ(d.allDrawn, n == 99);
    }
}

}  // namespace
