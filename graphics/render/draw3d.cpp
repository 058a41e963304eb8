#include "graphics/render/draw3d.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "common/trn/scheme_model.h"
#include "graphics/render/bands.h"
#include "graphics/render/palettes.h"

namespace kv::graphics {

namespace {

constexpr plat::DrawColour kDraw3DBlack{0, 0, 0};

float Draw3DNodeValue(const GraphicsTask& task, int32_t node) {
    return node >= 1 && size_t(node) <= task.nodeValues.size() ? task.nodeValues[size_t(node - 1)] : 0.0f;
}

Vec3f Draw3DNodePoint(const GraphicsTask& task, int32_t node) {
    const kv::trn::SchemeModel& m = task.scheme;
    const size_t n = size_t(node - 1);
    return {m.nodeX[n], m.nodeY[n], m.nodeZ[n]};
}

// The corner points and node values of a quad.
void Draw3DQuadCorners(const GraphicsTask& task, const std::array<int32_t, 4>& nodes, Vec3f c[4], float v[4]) {
    for (int k = 0; k < 4; ++k) {
        c[k] = Draw3DNodePoint(task, nodes[size_t(k)]);
        v[k] = Draw3DNodeValue(task, nodes[size_t(k)]);
    }
}

// Maps the vertices and adds the polygon; `buffer` is reused between calls.
void Draw3DPolygon(const ScreenMap& map, const Vec3f* v, int count, plat::BrushStyle brush,
                   plat::DrawColour fill, plat::PenStyle pen, plat::DrawColour line,
                   std::vector<plat::DrawPointF>& buffer, plat::DrawList& out) {
    buffer.clear();
    for (int i = 0; i < count; ++i) buffer.push_back(map.Map(v[i]));
    out.PolygonF(buffer, brush, fill, pen, line, 1);
}

}  // namespace

plat::DrawColour MaterialColor(int16_t material) {
    const kv::trn::SchemeColour c = kv::trn::MaterialColor(material);
    return {c.r, c.g, c.b};
}

void DrawElementFaces(const FaceList& faces, const ScreenMap& map, plat::DrawColour fill,
                      FaceStyle style, plat::DrawList& out) {
    plat::DrawColour pen = kDraw3DBlack;
    const plat::BrushStyle brush =
        style == FaceStyle::Filled ? plat::BrushStyle::Solid : plat::BrushStyle::Transparent;
    std::vector<plat::DrawPointF> points;
    points.reserve(4);
    for (int f = 0; f < faces.count && f < 6; ++f) {
        const Vec3f* c = faces.corner[f];
        const float e1x = c[1].x - c[0].x, e1y = c[1].y - c[0].y, e1z = c[1].z - c[0].z;
        const float e2x = c[2].x - c[1].x, e2y = c[2].y - c[1].y, e2z = c[2].z - c[1].z;
        const float nx = e2y * e1z - e2z * e1y;
        const float ny = e2z * e1x - e1z * e2x;
        const float nz = e1y * e2x - e2y * e1x;
        const float length = std::sqrt(nx * nx + ny * ny + nz * nz);
        // A face of no area has no side to turn to the viewer.
        if (!(length > 0.0f)) continue;
        const float t = (nx * map.p.dX + ny * map.p.dY + nz * map.p.dZ) / length;
        if (!(t > 0.0f)) {
            if (style != FaceStyle::CutAway) continue;
            pen = {230, 230, 230};
        }
        Draw3DPolygon(map, c, 4, brush, fill, plat::PenStyle::Solid, pen, points, out);
    }
}

Draw3DResult Draw3D(const GraphicsTask& task, ViewState& state, const Viewport& viewport,
                    const DrawOptions& options, int kind, float rangeMax, float rangeMin,
                    int16_t humidityFlag, plat::DrawList& out) {
    Draw3DResult r;
    state.azimuth = NormaliseAngle(state.azimuth);
    state.zenith = NormaliseAngle(state.zenith);
    r.map.p = MakeViewParams(state.azimuth, state.zenith, viewport.scaleWidth, viewport.scaleHeight);
    r.map.widthTwips = viewport.widthTwips;
    r.map.heightTwips = viewport.heightTwips;
    if (!task.scheme.loaded()) return r;
    r.map.fit = FitView(task, r.map.p, state.zoomFactor, state.panX, state.panY);

    const CutOut cut = CutOutOf(task, state);
    const PatchedPlanes planes = kind != kDrawRegions ? MarkPatchedPlanes(task, cut) : PatchedPlanes{};
    const kv::trn::SchemeModel& m = task.scheme;
    FaceList faces;

    if (state.showHiddenOutline != 0 && CutOutIsPartial(task, cut)) {
        for (int32_t e = 1; e <= m.elementCount; ++e) {
            if (m.elementMaterials[size_t(e - 1)] == 0) continue;
            GetElementFaces(task, e, faces);
            DrawElementFaces(faces, r.map, {250, 250, 250}, FaceStyle::CutAway, out);
        }
    }

    for (int32_t e = 1; e <= m.elementCount; ++e) {
        const int16_t material = m.elementMaterials[size_t(e - 1)];
        if (material == 0 || !ElementInCutOut(task, cut, e)) continue;
        const plat::DrawColour fill = MaterialColor(material);
        GetElementFacesOnCut(task, cut, planes, e, kind, faces, r.quads);
        if (kind != kDrawRegions) {
            DrawElementFaces(faces, r.map, fill, FaceStyle::Outline, out);
            continue;
        }
        bool chosen = !options.regionFilterActive;
        if (!chosen) {
            const std::vector<float>& lambda = task.MaterialLambda();
            const float lm = material >= 1 && size_t(material) <= lambda.size() ? lambda[size_t(material - 1)] : 0.0f;
            chosen = std::fabs(options.selectedLambda - lm) < 1e-20f;
        }
        if (chosen) DrawElementFaces(faces, r.map, fill, FaceStyle::Filled, out);
        else if (options.showElements) DrawElementFaces(faces, r.map, fill, FaceStyle::Outline, out);
    }
    r.elementQuadCount = r.quads.size();
    if (kind == kDrawRegions) return r;

    AddPatchQuads(task, cut, r.quads);
    if (kind == kDrawConditions) DrawConditionQuads(task, r.quads, r.elementQuadCount, r.map, out);
    else if (kind == kDrawIsolines) DrawIsolines3D(task, r.quads, r.map, state.isothermValues, out);
    else if (kind == kDrawColourField)
        DrawColourField(task, r.quads, r.map, rangeMax, rangeMin, humidityFlag, out);
    return r;
}

std::vector<uint32_t> QuadDepthOrder(const GraphicsTask& task, const QuadList& quads,
                                     const ScreenMap& map) {
    std::vector<float> depth(quads.size());
    for (size_t q = 0; q < quads.size(); ++q) {
        float sum = 0.0f;
        for (int32_t node : quads.nodes[q]) {
            const Vec3f p = Draw3DNodePoint(task, node);
            sum += map.Depth(p.x, p.y, p.z);
        }
        depth[q] = sum / 4.0f;
    }
    std::vector<uint32_t> order(quads.size());
    std::iota(order.begin(), order.end(), 0u);
    std::stable_sort(order.begin(), order.end(),
                     [&depth](uint32_t a, uint32_t b) { return depth[a] > depth[b]; });
    return order;
}

void DrawConditionQuads(const GraphicsTask& task, const QuadList& quads, size_t elementQuadCount,
                        const ScreenMap& map, plat::DrawList& out) {
    std::vector<plat::DrawPointF> points;
    points.reserve(4);
    out.items.reserve(out.items.size() + quads.size());
    for (uint32_t q : QuadDepthOrder(task, quads, map)) {
        const bool face = q < elementQuadCount;
        const plat::DrawColour fill = face                     ? plat::DrawColour{220, 220, 220}
                                      : quads.aboveZero[q] == 1 ? plat::DrawColour{250, 150, 150}
                                                                : plat::DrawColour{150, 150, 250};
        Vec3f c[4];
        for (int k = 0; k < 4; ++k) c[k] = Draw3DNodePoint(task, quads.nodes[q][size_t(k)]);
        Draw3DPolygon(map, c, 4, plat::BrushStyle::Solid, fill,
                      face ? plat::PenStyle::Dot : plat::PenStyle::Solid, kDraw3DBlack, points, out);
    }
}

void DrawColourField(const GraphicsTask& task, const QuadList& quads, const ScreenMap& map,
                     float rangeMax, float rangeMin, int16_t humidityFlag, plat::DrawList& out) {
    const bool humidity = humidityFlag != 0;
    const int n = humidity ? kHumidityBands : kTemperatureBands;
    const std::vector<BandLevels> bands = MakeBandLevels(rangeMin, rangeMax, n);
    std::vector<plat::DrawColour> colours(size_t(n) + 2);
    colours[0] = {255, 255, 255};
    for (int k = 1; k <= n; ++k) colours[size_t(k)] = humidity ? HumidityPalette(k) : TemperaturePalette(k);
    colours[size_t(n) + 1] = humidity ? plat::DrawColour{255, 255, 255} : TemperaturePalette(kTemperatureBands);

    std::vector<plat::DrawPointF> points;
    points.reserve(6);
    out.items.reserve(out.items.size() + quads.size() * 2);
    for (uint32_t q : QuadDepthOrder(task, quads, map)) {
        Vec3f c[4];
        float v[4];
        Draw3DQuadCorners(task, quads.nodes[q], c, v);
        Vec3f polygon[6];
        for (size_t b = 0; b < bands.size(); ++b) {
            const int count = BandPolygon(c, v, bands[b].a, bands[b].b, polygon);
            if (count > 0)
                Draw3DPolygon(map, polygon, count, plat::BrushStyle::Solid, colours[b],
                              plat::PenStyle::Solid, {128, 128, 128}, points, out);
        }
    }
}

void DrawIsolines3D(const GraphicsTask& task, const QuadList& quads, const ScreenMap& map,
                    const std::array<float, 8>& isothermValues, plat::DrawList& out) {
    std::vector<plat::DrawPointF> points;
    points.reserve(4);
    for (uint32_t q : QuadDepthOrder(task, quads, map)) {
        Vec3f c[4];
        float v[4];
        Draw3DQuadCorners(task, quads.nodes[q], c, v);
        Draw3DPolygon(map, c, 4, plat::BrushStyle::Solid, {240, 240, 240}, plat::PenStyle::Solid,
                      {190, 190, 190}, points, out);
        for (int s = 1; s <= 8; ++s) {
            const float value = isothermValues[size_t(s - 1)];
            if (value == kEmptyIsotherm) continue;
            const LevelCrossing seg = FaceIsolineSegment(c, v, value);
            if (seg.code == 0) continue;
            const IsolinePen pen = IsolinePenOfSlot(s);
            out.Line(map.Map(seg.p1), map.Map(seg.p2), pen.colour, pen.width, pen.style);
        }
    }
}

void DrawSectionPreview(const PreviewProjection& p, const PreviewAxisEnds& ends, double widthTwips,
                        double heightTwips, int highlight, plat::DrawList& out) {
    auto at = [&](int i) -> plat::DrawPointF {
        const float y = ends.y[size_t(i)], x = ends.x[size_t(i)], z = ends.z[size_t(i)];
        const float u = (y * p.hY + p.shiftX + x * p.hX) * p.scale + p.offsetX;
        const float w = (y * p.vY + p.shiftY + x * p.vX + z * p.vZ) * p.scale + p.offsetY;
        return {widthTwips - double(u) * (widthTwips / double(p.scaleWidth)),
                heightTwips - double(w) * (heightTwips / double(p.scaleHeight))};
    };
    for (int axis = 1; axis <= 3; ++axis) {
        const bool lit = axis == highlight;
        out.Line(at(axis - 1), at(axis + 2), lit ? plat::DrawColour{255, 0, 0} : kDraw3DBlack, lit ? 2 : 1,
                 plat::PenStyle::Solid);
    }
}

}  // namespace kv::graphics
