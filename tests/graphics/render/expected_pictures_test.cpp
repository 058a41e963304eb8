// Every drawing routine of the views on the fixture task, compared with the
// display lists checked once by hand under tests/graphics/expected. Set
// KV_UPDATE_GOLDEN=1 to rewrite them after a deliberate change (and check
// the differences again).
#include <QString>
#include <gtest/gtest.h>

#include <array>
#include <functional>

#include "graphics/render/draw3d.h"
#include "graphics/render/section.h"
#include "tests/graphics/render/drawlist_text.h"
#include "tests/graphics/render/grid_task.h"
#include "tests/support/test_support.h"

namespace {

using namespace kv::graphics;

struct PictureCase {
    const char* name;
    bool humidity;  // node values as relative humidities
    std::function<void(const GraphicsTask&, ViewState&, plat::DrawList&)> draw;
};

const DrawOptions kWithElements{true, false, 0};

// Slots 1..8 spread over the range, slot 3 empty.
std::array<float, 8> SpreadIsotherms(const ViewState& s) {
    std::array<float, 8> v{};
    for (int k = 0; k < 8; ++k) v[size_t(k)] = s.rangeMin + float(k + 1) * (s.rangeMax - s.rangeMin) / 9.0f;
    v[2] = kEmptyIsotherm;
    return v;
}

const PictureCase kPictures[] = {
    {"regions", false,
     [](const GraphicsTask& t, ViewState& s, plat::DrawList& l) {
         Draw3D(t, s, graphicstest::kTestView, {}, kDrawRegions, 0, 0, 0, l);
     }},
    {"conditions_cut", false,
     [](const GraphicsTask& t, ViewState& s, plat::DrawList& l) {
         s.cutX1 = 2;
         Draw3D(t, s, graphicstest::kTestView, {}, kDrawConditions, 0, 0, 0, l);
     }},
    {"isotherms_3d", false,
     [](const GraphicsTask& t, ViewState& s, plat::DrawList& l) {
         s.isothermValues = SpreadIsotherms(s);
         Draw3D(t, s, graphicstest::kTestView, {}, kDrawIsolines, s.rangeMax, s.rangeMin, 0, l);
     }},
    {"temperature_3d", false,
     [](const GraphicsTask& t, ViewState& s, plat::DrawList& l) {
         s.azimuth = 200;
         s.zenith = 120;
         Draw3D(t, s, graphicstest::kTestView, {}, kDrawColourField, s.rangeMax, s.rangeMin, 0, l);
     }},
    {"humidity_3d", true,
     [](const GraphicsTask& t, ViewState& s, plat::DrawList& l) {
         Draw3D(t, s, graphicstest::kTestView, {}, kDrawColourField, s.rangeMax, s.rangeMin, -1, l);
     }},
    {"temperature_2d", false,
     [](const GraphicsTask& t, ViewState& s, plat::DrawList& l) {
         s.sectionPlane = 1;
         s.sectionAxis = 1;
         DrawTemperatureBands2D(t, s, graphicstest::kTestView, kWithElements, l);
     }},
    {"humidity_2d", true,
     [](const GraphicsTask& t, ViewState& s, plat::DrawList& l) {
         s.sectionPlane = 2;
         s.sectionAxis = 3;
         DrawHumidityBands2D(t, s, graphicstest::kTestView, {}, l);
     }},
    {"isotherms_2d", false,
     [](const GraphicsTask& t, ViewState& s, plat::DrawList& l) {
         s.sectionPlane = 3;
         s.sectionAxis = 2;
         s.isothermValues = SpreadIsotherms(s);
         s.isothermValues[5] = s.rangeMax + 1;  // outside the range: not traced in a section
         DrawIsolines2D(t, s, graphicstest::kTestView, kWithElements, l);
     }},
};

TEST(ExpectedPictures, FixtureTaskInEveryView) {
    const bool update = qEnvironmentVariable("KV_UPDATE_GOLDEN") == "1";
    GraphicsTaskLoad load = LoadGraphicsTask(
        (kvtest::SourceDir() + "/tests/graphics/fixtures/uloha1.trn").toStdString());
    ASSERT_TRUE(load.ok());
    const GraphicsTask& base = load.task;
    for (const PictureCase& c : kPictures) {
        SCOPED_TRACE(c.name);
        GraphicsTask task = base;
        const auto& m = task.scheme;
        float lo = 1e30f, hi = -1e30f;
        for (size_t n = 0; n < task.nodeValues.size(); ++n) {
            const float x = m.nodeX[n], y = m.nodeY[n], z = m.nodeZ[n];
            task.nodeValues[n] = c.humidity ? 40.0f + 50.0f * x * x + 10.0f * y - 5.0f * z
                                            : -15.0f + 35.0f * x + 4.0f * y * z - 3.0f * z;
            lo = std::min(lo, task.nodeValues[n]);
            hi = std::max(hi, task.nodeValues[n]);
        }
        ViewState s = graphicstest::FullView(task);
        s.rangeMin = lo;
        s.rangeMax = hi;
        plat::DrawList list;
        c.draw(task, s, list);
        EXPECT_FALSE(list.empty());
        const std::string text = graphicstest::DrawListText(list);
        const QString path = kvtest::SourceDir() + "/tests/graphics/expected/" + c.name + ".txt";
        if (update) kvtest::WriteBytes(path, text);
        EXPECT_EQ(text, kvtest::ReadBytes(path)) << c.name << ".txt differs";
    }
}

}  // namespace
