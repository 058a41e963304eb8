#include "graphics/render/view_dialogs.h"

#include <algorithm>
#include <cmath>

#include "graphics/render/section.h"

namespace kv::graphics {

namespace {

float ViewDialogClamp(float v, float lo, float hi) {
    if (v < lo) v = lo;
    if (v > hi) v = hi;
    return v;
}

}  // namespace

void TakeViewAngles(ViewState& state, float azimuth, float zenith) {
    float a = ViewDialogClamp(azimuth, 0.0f, 360.0f);
    if (state.viewMode == kViewRegions) a = ViewDialogClamp(a, 180.0f, 270.0f);
    state.azimuth = a;
    float z = ViewDialogClamp(zenith, 0.0f, 360.0f);
    if (state.viewMode == kViewRegions) z = ViewDialogClamp(z, 90.0f, 180.0f);
    state.zenith = z;
}

float ClampRotationStep(float step) { return ViewDialogClamp(step, 1.0f, 50.0f); }

int32_t SectionAxisCount(const GraphicsTask& task, int32_t plane) {
    switch (plane) {
    case 1: return task.AxisCountY();
    case 2: return task.AxisCountX();
    case 3: return task.AxisCountZ();
    default: return 0;
    }
}

int32_t SectionListIndex(int32_t count, int32_t axis) {
    if (count <= 0) return -1;
    if (axis < 1) return 0;
    return std::min(axis, count) - 1;
}

ValueRange SectionValueRange(const GraphicsTask& task, int32_t plane, int32_t axis) {
    ValueRange r;
    const int32_t n = MakeSectionLayout(task, plane, axis).NodeCount();
    for (int32_t i = 1; i <= n; ++i) {
        const int32_t node = SectionNodeNumber(task, plane, axis, i);
        if (node < 1 || size_t(node) > task.nodeValues.size()) continue;
        const float v = task.nodeValues[size_t(node - 1)];
        if (v > r.max) r.max = v;
        if (v < r.min) r.min = v;
    }
    return r;
}

CutPair TakeCutPair(int32_t first, int32_t second, int32_t openingFirst, int32_t openingSecond) {
    if (first < 1 || first >= second) return {openingFirst, openingSecond, true};
    return {first, second, false};
}

CutSketch MakeCutSketch(const GraphicsTask& task, const ViewState& state) {
    const kv::trn::SchemeModel& m = task.scheme;
    const double a = double(float(double(state.azimuth) * 3.14 / 180.0));
    const double z = double(float(double(state.zenith) * 3.14 / 180.0));
    const float hX = float(-std::cos(a)), hY = float(std::sin(a));
    const float vX = float(-std::sin(a) * std::cos(z)), vY = float(-std::cos(a) * std::cos(z)),
                vZ = float(std::sin(z));

    float hmin = 1000000.0f, hmax = -1000000.0f, vmin = 1000000.0f, vmax = -1000000.0f;
    const size_t count = std::min({size_t(std::max(m.nodeCount, 0)), m.nodeX.size(), m.nodeY.size(), m.nodeZ.size()});
    for (size_t i = 0; i < count; ++i) {
        const float h = hX * m.nodeX[i] + hY * m.nodeY[i];
        const float v = vX * m.nodeX[i] + vY * m.nodeY[i] + vZ * m.nodeZ[i];
        hmin = std::min(hmin, h);
        hmax = std::max(hmax, h);
        vmin = std::min(vmin, v);
        vmax = std::max(vmax, v);
    }
    CutSketch s;
    PreviewProjection& p = s.projection;
    p.hX = hX;
    p.hY = hY;
    p.vX = vX;
    p.vY = vY;
    p.vZ = vZ;
    p.scaleWidth = 1000.0f;
    p.scaleHeight = 1000.0f;
    if (count == 0) return s;  // no grid: the lines collapse to a point

    const float room = 1000.0f - 100.0f;
    const float hspan = std::fabs(hmax - hmin), vspan = std::fabs(vmax - vmin);
    // A flat projection along one direction fits by the other; a single
    // point keeps the unit scale rather than dividing by nothing.
    float r = vspan > 0.0f ? room / vspan : 0.0f;
    if (hspan > 0.0f && (vspan <= 0.0f || room < hspan * r)) r = room / hspan;
    if (r <= 0.0f) r = 1.0f;
    p.scale = r;
    p.offsetX = (room - hspan * r) / 2.0f + (50.0f - state.panX);
    p.offsetY = (room - vspan * r) / 2.0f + (50.0f - state.panY);
    p.shiftX = hmin < 0.0f ? -hmin : 0.0f;
    p.shiftY = vmin < 0.0f ? -vmin : 0.0f;

    const size_t last = count - 1;
    s.ends.y[3] = m.nodeY[last];  // axis 1: to (0, Ymax, 0)
    s.ends.x[4] = m.nodeX[last];  // axis 2: to (Xmax, 0, 0)
    s.ends.z[5] = m.nodeZ[last];  // axis 3: to (0, 0, Zmax)
    return s;
}

plat::DrawList DrawCutSketch(const GraphicsTask& task, const ViewState& state, int markedAxis,
                             double widthTwips, double heightTwips) {
    const CutSketch s = MakeCutSketch(task, state);
    plat::DrawList list;
    DrawSectionPreview(s.projection, s.ends, widthTwips, heightTwips, markedAxis, list);
    return list;
}

bool ColourRangeValid(float lower, float upper) { return upper - lower >= 1.0f; }

}  // namespace kv::graphics

namespace kv::graphics {

plat::DrawList RatioSketch(double w, double h) {
    plat::DrawList list;
    const double left = w * 0.15, right = w * 0.75, top = h * 0.1, bottom = h * 0.7;
    list.PolygonF({{left, top}, {right, top}, {right, bottom}, {left, bottom}}, plat::BrushStyle::Solid,
                  {192, 192, 192}, plat::PenStyle::Solid, {0, 0, 0});
    // The dimension lines with their end ticks.
    const double dimY = h * 0.85, dimX = w * 0.88, tick = std::min(w, h) * 0.04;
    list.Line({left, dimY}, {right, dimY});
    list.Line({left, dimY - tick}, {left, dimY + tick});
    list.Line({right, dimY - tick}, {right, dimY + tick});
    list.Line({dimX, top}, {dimX, bottom});
    list.Line({dimX - tick, top}, {dimX + tick, top});
    list.Line({dimX - tick, bottom}, {dimX + tick, bottom});
    list.Text({(left + right) / 2.0 - 60.0, dimY + tick}, "X");
    list.Text({dimX + tick + 20.0, (top + bottom) / 2.0 - 100.0}, "Y");
    return list;
}

plat::DrawList RangeBandsPicture(bool temperature, double w, double h) {
    static constexpr plat::DrawColour kTemperatureBandsFromTop[10] = {
        {128, 0, 128}, {255, 0, 255}, {0, 0, 128}, {0, 0, 255},   {0, 128, 0},
        {0, 255, 0},   {128, 128, 0}, {255, 255, 0}, {128, 0, 0}, {255, 0, 0}};
    static constexpr plat::DrawColour kHumidityBandsFromTop[10] = {
        {255, 255, 255}, {192, 192, 192}, {128, 0, 128}, {128, 128, 0}, {128, 0, 0},
        {0, 128, 0},     {128, 128, 128}, {0, 0, 128},   {0, 128, 128}, {0, 0, 255}};
    const plat::DrawColour* colours = temperature ? kTemperatureBandsFromTop : kHumidityBandsFromTop;
    plat::DrawList list;
    for (int i = 0; i < 10; ++i) {
        const double top = h * i / 10.0, bottom = h * (i + 1) / 10.0;
        list.PolygonF({{0, top}, {w, top}, {w, bottom}, {0, bottom}}, plat::BrushStyle::Solid, colours[i],
                      plat::PenStyle::Solid, {0, 0, 0});
    }
    return list;
}

plat::DrawList IsothermSampleLine(int row, double w, double h) {
    struct Sample {
        plat::DrawColour colour;
        int width;
        plat::PenStyle pen;
    };
    static constexpr Sample kSamples[8] = {
        {{255, 0, 0}, 3, plat::PenStyle::Solid},   {{0, 0, 255}, 3, plat::PenStyle::Solid},
        {{0, 192, 0}, 3, plat::PenStyle::Solid},   {{192, 0, 192}, 3, plat::PenStyle::Solid},
        {{255, 0, 0}, 1, plat::PenStyle::Solid},   {{0, 0, 255}, 1, plat::PenStyle::Dash},
        {{0, 128, 0}, 1, plat::PenStyle::Dot},     {{192, 0, 192}, 1, plat::PenStyle::DashDot}};
    plat::DrawList list;
    if (row < 1 || row > 8) return list;
    const Sample& s = kSamples[row - 1];
    list.Line({0, h / 2.0}, {w, h / 2.0}, s.colour, s.width, s.pen);
    return list;
}

}  // namespace kv::graphics
