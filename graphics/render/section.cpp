#include "graphics/render/section.h"

#include <cmath>

#include "graphics/render/bands.h"
#include "graphics/render/faces.h"
#include "graphics/render/palettes.h"

namespace kv::graphics {

namespace {

// Horizontal (row-axis) and vertical (in-row-axis) coordinate of a node.
void SectionCoordinates(const GraphicsTask& task, int32_t plane, int32_t node, float& h, float& v) {
    const kv::trn::SchemeModel& m = task.scheme;
    const size_t n = size_t(node - 1);
    if (node < 1 || n >= m.nodeX.size()) {
        h = v = 0.0f;
        return;
    }
    if (plane == 1) {
        h = m.nodeX[n];
        v = m.nodeZ[n];
    } else if (plane == 2) {
        h = m.nodeY[n];
        v = m.nodeZ[n];
    } else {
        h = m.nodeX[n];
        v = m.nodeY[n];
    }
}

int16_t SectionMaterial(const GraphicsTask& task, int32_t element) {
    const std::vector<int16_t>& mats = task.ElementMaterials();
    return element >= 1 && size_t(element) <= mats.size() ? mats[size_t(element - 1)] : 0;
}

float SectionValue(const GraphicsTask& task, int32_t node) {
    return node >= 1 && size_t(node) <= task.nodeValues.size() ? task.nodeValues[size_t(node - 1)] : 0.0f;
}

// A point in user units of the section, as twips of the list.
plat::DrawPointF SectionUserToTwips(const Viewport& vp, float ux, float uy) {
    return {double(ux) * (vp.widthTwips / double(vp.scaleWidth)),
            double(uy) * (vp.heightTwips / double(vp.scaleHeight))};
}

// The corners C1..C4 of cell (row, col) as section node numbers.
void SectionCellCorners(const SectionLayout& s, int32_t row, int32_t col, int32_t c[4]) {
    c[0] = col + s.nodesPerRow * (row - 1);
    c[1] = c[0] + s.nodesPerRow;
    c[2] = c[0] + s.nodesPerRow + 1;
    c[3] = c[0] + 1;
}

// The corners (plot coordinates) and node values of cell m; false for a
// cell without material, which is not drawn.
bool SectionCellQuad(const GraphicsTask& task, const SectionLayout& s, const SectionPlot& plot, int32_t m,
                     Vec3f corner[4], float v[4]) {
    if (SectionMaterial(task, SectionElementNumber(task, s.plane, s.axis, m)) == 0) return false;
    const int32_t row = (m - 1) / s.cellsPerRow + 1, col = m - s.cellsPerRow * (row - 1);
    int32_t c[4];
    SectionCellCorners(s, row, col, c);
    for (int k = 0; k < 4; ++k) {
        corner[k] = {plot.x[size_t(c[k] - 1)], plot.y[size_t(c[k] - 1)], 0.0f};
        v[k] = SectionValue(task, SectionNodeNumber(task, s.plane, s.axis, c[k]));
    }
    return true;
}

// One edge of a cell as a line: edge 1 C1→C2, 2 C2→C3, 3 C3→C4, 4 C1→C4.
void SectionDrawCellEdge(const SectionLayout& s, const SectionPlot& plot, const Viewport& vp,
                         int32_t row, int32_t col, int edge, plat::DrawColour colour,
                         plat::PenStyle pen, plat::DrawList& out) {
    int32_t c[4];
    SectionCellCorners(s, row, col, c);
    static constexpr int kEnds[5][2] = {{0, 0}, {0, 1}, {1, 2}, {2, 3}, {0, 3}};
    const int32_t a = c[kEnds[edge][0]], b = c[kEnds[edge][1]];
    const float w = vp.scaleWidth - 50.0f, h = vp.scaleHeight - 50.0f;
    const auto at = [&](int32_t n) {
        return SectionUserToTwips(vp, w - plot.x[size_t(n - 1)], h - plot.y[size_t(n - 1)]);
    };
    out.Line(at(a), at(b), colour, 1, pen);
}

void SectionBands(const GraphicsTask& task, ViewState& state, const Viewport& vp,
                  const DrawOptions& options, bool humidity, plat::DrawList& out) {
    const int n = humidity ? kHumidityBands : kTemperatureBands;
    SectionPlot plot;
    const float scale = PrepareSection(task, state, vp, options, state.sectionScaleX, plot, out);
    state.sectionScaleX = state.sectionScaleY = scale;
    const SectionLayout s = MakeSectionLayout(task, state.sectionPlane, state.sectionAxis);
    const std::vector<BandLevels> bands = MakeBandLevels(state.rangeMin, state.rangeMax, n);
    std::vector<plat::DrawPointF> points;
    points.reserve(6);
    const double kx = vp.widthTwips / double(vp.scaleWidth), ky = vp.heightTwips / double(vp.scaleHeight);
    for (int32_t m = 1; m <= s.CellCount(); ++m) {
        Vec3f corner[4];
        float v[4];
        if (!SectionCellQuad(task, s, plot, m, corner, v)) continue;
        Vec3f polygon[6];
        for (int b = 1; b <= n; ++b) {
            const int count = BandPolygon(corner, v, bands[size_t(b)].a, bands[size_t(b)].b, polygon);
            if (count == 0) continue;
            points.clear();
            for (int i = 0; i < count; ++i)
                points.push_back({vp.widthTwips - kx * (double(polygon[i].x) + 50.0),
                                  vp.heightTwips - ky * (double(polygon[i].y) + 50.0)});
            out.PolygonF(points, plat::BrushStyle::Solid, humidity ? HumidityPalette(b) : TemperaturePalette(b),
                         plat::PenStyle::Invisible, {200, 200, 200}, 1);
        }
    }
    PrepareSection(task, state, vp, options, scale, plot, out);
}

}  // namespace

SectionLayout MakeSectionLayout(const GraphicsTask& task, int32_t plane, int32_t axis) {
    SectionLayout s;
    s.plane = plane;
    s.axis = axis;
    const int32_t nx = task.AxisCountX(), ny = task.AxisCountY(), nz = task.AxisCountZ();
    if (plane == 1) {
        s.nodesPerRow = nz;
        s.rows = nx;
    } else if (plane == 2) {
        s.nodesPerRow = nz;
        s.rows = ny;
    } else if (plane == 3) {
        s.nodesPerRow = ny;
        s.rows = nx;
    } else {
        return s;
    }
    s.cellsPerRow = s.nodesPerRow - 1;
    s.cellRows = s.rows - 1;
    if (s.cellsPerRow < 1 || s.cellRows < 1) s.cellsPerRow = s.cellRows = 0;
    return s;
}

int32_t ElementNumber(const GraphicsTask& task, int32_t i, int32_t j, int32_t k) {
    return kv::trn::TrnElementNumber(task.AxisCountX(), task.AxisCountY(), i, j, k);
}

int32_t SectionNodeNumber(const GraphicsTask& task, int32_t plane, int32_t axis, int32_t n) {
    const SectionLayout s = MakeSectionLayout(task, plane, axis);
    if (!s.valid() || n < 1) return 0;
    const int32_t e = (n - 1) / s.nodesPerRow + 1;
    const int32_t r = n - s.nodesPerRow * (e - 1);
    if (plane == 1) return NodeNumber(task, e, axis, r);
    if (plane == 2) return NodeNumber(task, axis, e, r);
    return NodeNumber(task, e, r, axis);
}

int32_t SectionElementNumber(const GraphicsTask& task, int32_t plane, int32_t axis, int32_t m) {
    const SectionLayout s = MakeSectionLayout(task, plane, axis);
    if (!s.valid() || s.cellsPerRow < 1 || m < 1) return 0;
    const int32_t row = (m - 1) / s.cellsPerRow + 1;
    const int32_t col = m - s.cellsPerRow * (row - 1);
    const int32_t last = plane == 1 ? task.AxisCountY() : plane == 2 ? task.AxisCountX() : task.AxisCountZ();
    const int32_t layer = axis == last ? axis - 1 : axis;
    if (plane == 1) return ElementNumber(task, row, layer, col);
    if (plane == 2) return ElementNumber(task, layer, row, col);
    return ElementNumber(task, row, col, layer);
}

bool MaterialsDiffer(const GraphicsTask& task, int32_t plane, int32_t axis, int32_t m1, int32_t m2) {
    return SectionMaterial(task, SectionElementNumber(task, plane, axis, m1)) !=
           SectionMaterial(task, SectionElementNumber(task, plane, axis, m2));
}

float PrepareSection(const GraphicsTask& task, const ViewState& state, const Viewport& vp,
                     const DrawOptions& options, float previousScale, SectionPlot& plot,
                     plat::DrawList& out) {
    const SectionLayout s = MakeSectionLayout(task, state.sectionPlane, state.sectionAxis);
    const int32_t count = s.NodeCount();
    plot.x.assign(size_t(count), 0.0f);
    plot.y.assign(size_t(count), 0.0f);
    plot.scale = previousScale;
    if (count == 0) return previousScale;
    float lastH = 0, lastV = 0;
    SectionCoordinates(task, s.plane, SectionNodeNumber(task, s.plane, s.axis, count), lastH, lastV);
    const float h = vp.scaleHeight, w = vp.scaleWidth;
    float scale = (h - 100.0f) / lastV;
    if (lastH * scale > w - 100.0f) scale = (w - 100.0f) / lastH;
    for (int32_t n = 1; n <= count; ++n) {
        float x = 0, y = 0;
        SectionCoordinates(task, s.plane, SectionNodeNumber(task, s.plane, s.axis, n), x, y);
        plot.x[size_t(n - 1)] = x * scale;
        plot.y[size_t(n - 1)] = y * scale;
    }
    plot.scale = scale;

    auto hasMaterial = [&](int32_t m) {
        return SectionMaterial(task, SectionElementNumber(task, s.plane, s.axis, m)) != 0;
    };
    if (options.showElements) {
        for (int32_t row = 1; row <= s.cellRows; ++row)
            for (int32_t col = 1; col <= s.cellsPerRow; ++col) {
                if (!hasMaterial(col + s.cellsPerRow * (row - 1))) continue;
                for (int edge : {4, 1, 2, 3})
                    SectionDrawCellEdge(s, plot, vp, row, col, edge, {192, 192, 192}, plat::PenStyle::Dot, out);
            }
    }
    for (int32_t row = 1; row <= s.cellRows; ++row)
        for (int32_t col = 1; col <= s.cellsPerRow; ++col) {
            const int32_t m = col + s.cellsPerRow * (row - 1);
            if (!hasMaterial(m)) continue;
            auto differs = [&](int32_t other) { return MaterialsDiffer(task, s.plane, s.axis, m, other); };
            const plat::DrawColour black{0, 0, 0};
            if (col == 1 || differs(m - 1))
                SectionDrawCellEdge(s, plot, vp, row, col, 1, black, plat::PenStyle::Solid, out);
            if (row == 1 || differs(m - s.cellsPerRow))
                SectionDrawCellEdge(s, plot, vp, row, col, 4, black, plat::PenStyle::Solid, out);
            if (col == s.cellsPerRow || differs(m + 1))
                SectionDrawCellEdge(s, plot, vp, row, col, 3, black, plat::PenStyle::Solid, out);
            if (row == s.cellRows || differs(m + s.cellsPerRow))
                SectionDrawCellEdge(s, plot, vp, row, col, 2, black, plat::PenStyle::Solid, out);
        }
    return scale;
}

int32_t NearestSectionNode(const GraphicsTask& task, const ViewState& state, double x, double y) {
    const SectionLayout s = MakeSectionLayout(task, state.sectionPlane, state.sectionAxis);
    float best = 1000.0f;
    int32_t found = 0;
    for (int32_t n = 1; n <= s.NodeCount(); ++n) {
        const int32_t node = SectionNodeNumber(task, s.plane, s.axis, n);
        float u = 0, v = 0;
        SectionCoordinates(task, s.plane, node, u, v);
        const float d = float(std::sqrt((x - u) * (x - u) + (y - v) * (y - v)));
        if (d < best) {
            best = d;
            found = node;
        }
    }
    return found;
}

void DrawTemperatureBands2D(const GraphicsTask& task, ViewState& state, const Viewport& viewport,
                            const DrawOptions& options, plat::DrawList& out) {
    SectionBands(task, state, viewport, options, false, out);
}

void DrawHumidityBands2D(const GraphicsTask& task, ViewState& state, const Viewport& viewport,
                         const DrawOptions& options, plat::DrawList& out) {
    SectionBands(task, state, viewport, options, true, out);
}

void DrawIsolines2D(const GraphicsTask& task, ViewState& state, const Viewport& vp,
                    const DrawOptions& options, plat::DrawList& out) {
    SectionPlot plot;
    const float scale = PrepareSection(task, state, vp, options, state.sectionScaleX, plot, out);
    state.sectionScaleX = state.sectionScaleY = scale;
    const SectionLayout s = MakeSectionLayout(task, state.sectionPlane, state.sectionAxis);
    const float w = vp.scaleWidth - 50.0f, h = vp.scaleHeight - 50.0f;
    for (int slot = 1; slot <= 8; ++slot) {
        const float value = state.isothermValues[size_t(slot - 1)];
        if (value == kEmptyIsotherm) continue;
        if (!(state.rangeMin <= value && value <= state.rangeMax)) continue;
        const IsolinePen pen = IsolinePenOfSlot(slot);
        for (int32_t m = 1; m <= s.CellCount(); ++m) {
            Vec3f corner[4];
            float v[4];
            if (!SectionCellQuad(task, s, plot, m, corner, v)) continue;
            const LevelCrossing seg = FaceIsolineSegment(corner, v, value);
            if (seg.code == 0) continue;
            out.Line(SectionUserToTwips(vp, w - seg.p1.x, h - seg.p1.y),
                     SectionUserToTwips(vp, w - seg.p2.x, h - seg.p2.y), pen.colour, pen.width, pen.style);
        }
    }
}

}  // namespace kv::graphics
