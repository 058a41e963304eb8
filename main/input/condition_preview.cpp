#include "main/input/condition_preview.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "main/task/axes.h"
#include "main/task/records.h"
#include "platform/core/numtext.h"

namespace kv {

namespace {

// Corners (1..8 of an element) of its six faces: upper X, lower X, upper Y,
// lower Y, upper Z, lower Z; each turns its normal (P2 - P1) x (P3 - P2) out.
constexpr int kPreviewElementFace[6][4] = {{2, 3, 7, 6}, {1, 5, 8, 4}, {3, 4, 8, 7},
                                           {1, 2, 6, 5}, {5, 6, 7, 8}, {1, 4, 3, 2}};

// Box faces of the outline: z low, z high, y low, x high, y high, x low.
enum PreviewBoxFace { kBoxZLow, kBoxZHigh, kBoxYLow, kBoxXHigh, kBoxYHigh, kBoxXLow };

constexpr plat::DrawColour kPreviewOutline{180, 180, 180};
constexpr plat::DrawColour kPreviewElementFill{185, 185, 184};
constexpr plat::DrawColour kPreviewSortedFill{220, 220, 220};

bool PreviewRowTaken(const PreviewBox& b) {
    return !(b.X1 == 0 && b.X2 == 0) && !(b.Y1 == 0 && b.Y2 == 0) && !(b.Z1 == 0 && b.Z2 == 0);
}

bool PreviewConditionTaken(const std::array<float, 6>& e) {
    const bool allZero = std::all_of(e.begin(), e.end(), [](float v) { return v == 0; });
    return !allZero && e[0] <= e[1] && e[2] <= e[3] && e[4] <= e[5];
}

PreviewBox PreviewBoxOf(int32_t page, int row, const std::array<float, 6>& e) {
    return PreviewBox{int16_t(page), int16_t(row), e[0], e[1], e[2], e[3], e[4], e[5]};
}

trn::IndexBox PreviewIndexBox(const PreviewBox& b) {
    return trn::IndexBox{AxisIndexX(b.X1), AxisIndexX(b.X2), AxisIndexY(b.Y1),
                         AxisIndexY(b.Y2), AxisIndexZ(b.Z1), AxisIndexZ(b.Z2)};
}

// The picture's view: projection, extents of the nodes and the fit.
struct PreviewView {
    PreviewProjection p;
    float shiftX = 0, shiftY = 0, scale = 0, offsetX = 0, offsetY = 0;
    float width = 0, height = 0;  // twips

    plat::DrawPointF Map(float X, float Y, float Z) const {
        const float px = (p.uy * Y + shiftX + p.ux * X) * scale + offsetX;
        const float py = (p.vy * Y + shiftY + p.vx * X + p.vz * Z) * scale + offsetY;
        return {double(width - px), double(height - py)};
    }
};

}  // namespace

std::vector<PreviewBox> ReadRegionBoxes(const std::string& dt3Path) {
    std::vector<PreviewBox> boxes;
    plat::RecordFile file;
    if (file.Open(dt3Path, RecDT3::kLength, true) != plat::FileErrorKind::None) return boxes;
    const int64_t length = file.FileLength();
    if (length < 0 || length % RecDT3::kLength != 0) return boxes;
    const int64_t pages = length / RecDT3::kLength;
    RecDT3 page;
    for (int64_t p = 1; p <= pages; ++p) {
        if (file.Get(p, page.buf) != plat::FileErrorKind::None) break;
        for (int r = 0; r < kRowsPerPage; ++r) {
            if (page.Used(r) != 1) continue;
            std::array<float, 6> e{};
            for (int k = 0; k < 6; ++k) e[size_t(k)] = page.Box(r, k);
            const PreviewBox b = PreviewBoxOf(int32_t(p), r + 1, e);
            if (PreviewRowTaken(b)) boxes.push_back(b);
        }
    }
    return boxes;
}

std::vector<PreviewBox> CollectConditionBoxes(const plat::RecordFile& dt4, int32_t pageCount,
                                              int32_t shownPage,
                                              std::span<const ShownConditionRow> shownRows) {
    std::vector<PreviewBox> boxes;
    RecDT4 page;
    for (int32_t p = 1; p <= pageCount; ++p) {
        if (p == shownPage) continue;
        if (dt4.Get(p, page.buf) != plat::FileErrorKind::None) continue;
        for (int r = 0; r < kRowsPerPage; ++r) {
            if (page.Used(r) != 1) continue;
            std::array<float, 6> e{};
            for (int k = 0; k < 6; ++k) e[size_t(k)] = page.Box(r, k);
            if (PreviewConditionTaken(e)) boxes.push_back(PreviewBoxOf(p, r + 1, e));
        }
    }
    for (size_t r = 0; r < shownRows.size(); ++r)
        if (shownRows[r].used && PreviewConditionTaken(shownRows[r].edges))
            boxes.push_back(PreviewBoxOf(shownPage, int(r) + 1, shownRows[r].edges));
    return boxes;
}

PreviewProjection ProjectionOf(float firstAngle, float secondAngle) {
    const double a = double(firstAngle) * 3.14 / 180.0;
    const double b = double(secondAngle) * 3.14 / 180.0;
    PreviewProjection p;
    p.ux = float(-std::cos(a));
    p.uy = float(std::sin(a));
    p.uz = 0;
    p.vx = float(-std::sin(a) * std::cos(b));
    p.vy = float(-std::cos(a) * std::cos(b));
    p.vz = float(std::sin(b));
    p.dx = float(std::sin(b) * std::sin(a));
    p.dy = float(std::sin(b) * std::cos(a));
    p.dz = float(std::cos(b));
    return p;
}

plat::DrawColour GetCodeColor(uint8_t code) {
    static constexpr plat::DrawColour kRows[10] = {{0, 0, 255},   {255, 185, 128}, {0, 128, 0},
                                                   {255, 128, 0}, {255, 255, 0},   {128, 0, 128},
                                                   {0, 255, 0},   {185, 185, 255}, {255, 0, 0},
                                                   {255, 128, 255}};
    if (code >= 1 && code <= 10) return kRows[code - 1];
    return {128, 128, 128};
}

bool ConditionPreview::Build() {
    if (RegionBoxes.empty() || ConditionBoxes.empty()) return false;
    if (RegionBoxes.size() > kPreviewBoxCapacity || ConditionBoxes.size() > kPreviewBoxCapacity) return false;
    if (!GenerateFirstNet()) return false;
    GenerateConditionPatches();
    if (!GenerateFEM()) return false;
    Mater();
    return true;
}

bool ConditionPreview::GenerateFirstNet() {
    ResetAxes();
    auto add = [](const PreviewBox& b) {
        if ((b.X1 == 0 && b.X2 == 0) || b.Page == 0 || b.Row == 0 || (b.Y1 == 0 && b.Y2 == 0) ||
            (b.Z1 == 0 && b.Z2 == 0))
            return true;
        int16_t flag = 0;
        const std::pair<void (*)(float, int16_t&), float> calls[6] = {
            {&AddAxisX, b.X1}, {&AddAxisX, b.X2}, {&AddAxisY, b.Y1},
            {&AddAxisY, b.Y2}, {&AddAxisZ, b.Z1}, {&AddAxisZ, b.Z2}};
        for (const auto& [fn, v] : calls) {
            fn(v, flag);
            if (flag == 1) return false;
        }
        return true;
    };
    for (const PreviewBox& b : RegionBoxes)
        if (!add(b)) return false;
    for (const PreviewBox& b : ConditionBoxes)
        if (!add(b)) return false;
    SortAxes();
    return true;
}

void ConditionPreview::GenerateConditionPatches() {
    // Step 1: counts and steps.
    const int32_t ux = AxisUpperX, uy = AxisUpperY, uz = AxisUpperZ;
    ElementCount = std::max(0, ux) * std::max(0, uy) * std::max(0, uz);
    AxisCountX = ux + 1;
    AxisCountY = uy + 1;
    AxisCountZ = uz + 1;
    NodeCount = AxisCountX * AxisCountY * AxisCountZ;
    auto steps = [](const AxisArray& axis, int32_t upper, std::vector<float>& out) {
        out.assign(size_t(std::max(0, upper)), 0.0f);
        for (int32_t i = 0; i < upper; ++i)
            out[size_t(i)] = plat::Round4(std::fabs(axis[size_t(i + 1)] - axis[size_t(i)]));
    };
    steps(AxisX, ux, StepX);
    steps(AxisY, uy, StepY);
    steps(AxisZ, uz, StepZ);

    // Step 2: zone blocks; a region off the grid, flat or reversed has none.
    std::vector<trn::IndexBox> regions;
    const size_t n = RegionBoxes.size();
    ZoneFirst.assign(n, 0);
    ZoneLast.assign(n, 0);
    ZoneRows.assign(n, 0);
    ZoneLayers.assign(n, 0);
    for (size_t r = 0; r < n; ++r) {
        const trn::IndexBox box = PreviewIndexBox(RegionBoxes[r]);
        regions.push_back(box);
        if (!trn::RegionBoxOnGrid(box, AxisCountX, AxisCountY, AxisCountZ)) continue;
        const trn::TrnZoneBlock z = trn::ZoneBlockOfRegion(box, AxisCountX, AxisCountY);
        ZoneFirst[r] = z.first;
        ZoneLast[r] = z.last;
        ZoneRows[r] = z.rows;
        ZoneLayers[r] = z.layers;
    }

    // Step 3: the faces of every condition box that fits the grid.
    Patches.clear();
    BcCodes.clear();
    std::vector<trn::IndexBox> faces;
    for (const PreviewBox& c : ConditionBoxes) {
        const trn::IndexBox box = PreviewIndexBox(c);
        if (!trn::ConditionBoxOnGrid(box, AxisCountX, AxisCountY, AxisCountZ)) continue;
        faces.clear();
        trn::AppendConditionFaces(regions, box, faces);
        const uint8_t code = c.Page == ShownPage ? uint8_t(c.Row) : uint8_t(kPreviewRegionCode);
        for (const trn::IndexBox& f : faces) {
            Patches.push_back(f);
            BcCodes.push_back(code);
        }
    }
}

int32_t ConditionPreview::GlobNumber2(int32_t i, int32_t j, int32_t k) const {
    if (AxisCountX >= AxisCountY) return (i - 1) * AxisCountY + j + (k - 1) * AxisCountX * AxisCountY;
    return (j - 1) * AxisCountX + i + (k - 1) * AxisCountX * AxisCountY;
}

bool ConditionPreview::GenerateFEM() {
    if (NodeCount < 1 || NodeCount > kPreviewNodeCapacity || ElementCount > kPreviewElementCapacity) return false;
    const int32_t nx = AxisCountX, ny = AxisCountY, nz = AxisCountZ;
    // Coordinates along one direction: 0, then each step added in single precision.
    auto along = [](int32_t count, const std::vector<float>& step) {
        std::vector<float> c(size_t(count) + 1, 0.0f);
        for (int32_t t = 2; t <= count; ++t) c[size_t(t)] = c[size_t(t - 1)] + step[size_t(t - 2)];
        return c;
    };
    const std::vector<float> cx = along(nx, StepX), cy = along(ny, StepY), cz = along(nz, StepZ);
    NodeX.assign(size_t(NodeCount) + 1, 0.0f);
    NodeY.assign(size_t(NodeCount) + 1, 0.0f);
    NodeZ.assign(size_t(NodeCount) + 1, 0.0f);
    for (int32_t k = 1; k <= nz; ++k)
        for (int32_t j = 1; j <= ny; ++j)
            for (int32_t i = 1; i <= nx; ++i) {
                const int32_t node = GlobNumber2(i, j, k);
                NodeX[size_t(node)] = cx[size_t(i)];
                NodeY[size_t(node)] = cy[size_t(j)];
                NodeZ[size_t(node)] = cz[size_t(k)];
            }
    ElementNodes.assign(size_t(ElementCount) * 8 + 1, 0);
    const int32_t ex = nx - 1, ey = ny - 1;
    for (int32_t k = 1; k < nz; ++k)
        for (int32_t j = 1; j < ny; ++j)
            for (int32_t i = 1; i < nx; ++i) {
                const int32_t e = nx < ny ? (k - 1) * ex * ey + (j - 1) * ex + i
                                          : (k - 1) * ex * ey + (i - 1) * ey + j;
                const int32_t corners[8] = {GlobNumber2(i, j, k),         GlobNumber2(i + 1, j, k),
                                            GlobNumber2(i + 1, j + 1, k), GlobNumber2(i, j + 1, k),
                                            GlobNumber2(i, j, k + 1),     GlobNumber2(i + 1, j, k + 1),
                                            GlobNumber2(i + 1, j + 1, k + 1), GlobNumber2(i, j + 1, k + 1)};
                for (int c = 0; c < 8; ++c) ElementNodes[size_t(c * ElementCount + e)] = corners[c];
            }
    return true;
}

void ConditionPreview::Mater() {
    ElementMaterials.assign(size_t(std::max(0, ElementCount)) + 1, 0);
    const int32_t layer = (AxisCountX - 1) * (AxisCountY - 1);
    const int32_t s = AxisCountX < AxisCountY ? AxisCountX - 1 : AxisCountY - 1;
    for (size_t r = 0; r < ZoneLayers.size(); ++r) {
        for (int32_t L = 1; L <= ZoneLayers[r]; ++L) {
            int32_t a = ZoneFirst[r] + (L - 1) * layer;
            int32_t b = ZoneLast[r] + (L - 1) * layer;
            for (int32_t row = 0; row < ZoneRows[r]; ++row) {
                for (int32_t e = std::max(a, 1); e <= std::min(b, ElementCount); ++e)
                    ElementMaterials[size_t(e)] = kPreviewRegionCode;
                a += s;
                b += s;
            }
        }
    }
}

PreviewFaceTable ConditionPreview::FaceTable() const {
    PreviewFaceTable t;
    for (int32_t e = 1; e <= ElementCount; ++e) {
        if (ElementMaterials[size_t(e)] <= 0) continue;
        for (const auto& face : kPreviewElementFace) {
            if (int32_t(t.quads.size()) >= kPreviewElementFaceCapacity) break;
            std::array<int32_t, 4> q{};
            for (int c = 0; c < 4; ++c) q[size_t(c)] = ElementNodes[size_t((face[c] - 1) * ElementCount + e)];
            t.quads.push_back(q);
            t.codes.push_back(0);
        }
    }
    t.elementFaces = int32_t(t.quads.size());
    // One face per cell of each condition face; the walk follows the node
    // numbering, its fastest index innermost.
    for (size_t p = 0; p < Patches.size(); ++p) {
        trn::IndexBox b = Patches[p];
        int kind = 0;
        if (b.k1 == b.k2) { kind = 1; ++b.k2; }
        if (b.j1 == b.j2) { kind = 2; ++b.j2; }
        if (b.i1 == b.i2) { kind = 3; ++b.i2; }
        if (kind == 0) continue;
        auto cell = [&](int32_t i, int32_t j, int32_t k) {
            std::array<int32_t, 4> q{GlobNumber2(i, j, k), 0, 0, 0};
            if (kind == 1) {
                q[1] = GlobNumber2(i + 1, j, k);
                q[2] = GlobNumber2(i + 1, j + 1, k);
                q[3] = GlobNumber2(i, j + 1, k);
            } else if (kind == 2) {
                q[1] = GlobNumber2(i + 1, j, k);
                q[2] = GlobNumber2(i + 1, j, k + 1);
                q[3] = GlobNumber2(i, j, k + 1);
            } else {
                q[1] = GlobNumber2(i, j + 1, k);
                q[2] = GlobNumber2(i, j + 1, k + 1);
                q[3] = GlobNumber2(i, j, k + 1);
            }
            t.quads.push_back(q);
            t.codes.push_back(BcCodes[p]);
        };
        for (int32_t k = b.k1; k < b.k2; ++k) {
            if (AxisCountX < AxisCountY) {
                for (int32_t j = b.j1; j < b.j2; ++j)
                    for (int32_t i = b.i1; i < b.i2; ++i) cell(i, j, k);
            } else {
                for (int32_t i = b.i1; i < b.i2; ++i)
                    for (int32_t j = b.j1; j < b.j2; ++j) cell(i, j, k);
            }
        }
    }
    return t;
}

std::vector<int32_t> ConditionPreview::DepthOrder(const PreviewFaceTable& faces,
                                                  const PreviewProjection& p) const {
    const size_t n = faces.quads.size();
    std::vector<float> depth(n, 0.0f);
    for (size_t f = 0; f < n; ++f) {
        float c[4];
        for (int k = 0; k < 4; ++k) {
            const size_t node = size_t(faces.quads[f][size_t(k)]);
            c[k] = p.dy * NodeY[node] + p.dx * NodeX[node] + p.dz * NodeZ[node];
        }
        depth[f] = (c[0] + c[1] + c[2] + c[3]) / 4.0f;
    }
    std::vector<int32_t> order(n);
    std::iota(order.begin(), order.end(), 0);
    // The stable order of a neighbour-swapping sort: the farthest first,
    // equal depths in table order.
    std::stable_sort(order.begin(), order.end(),
                     [&](int32_t a, int32_t b) { return depth[size_t(a)] > depth[size_t(b)]; });
    return order;
}

bool ConditionPreview::PaintPreview3D(double scaleWidth, double scaleHeight, float firstAngle,
                                      float secondAngle, int mode, plat::DrawList& out) const {
    const PreviewFaceTable faces = FaceTable();
    for (const auto& q : faces.quads)
        for (int32_t node : q)
            if (!NodeValid(node)) return false;

    PreviewView view;
    view.p = ProjectionOf(firstAngle, secondAngle);
    view.width = float(scaleWidth);
    view.height = float(scaleHeight);
    const PreviewProjection& p = view.p;

    float xmin = 1e6f, xmax = -1e6f, ymin = 1e6f, ymax = -1e6f, zmin = 1e6f, zmax = -1e6f;
    float sxMin = 1e6f, sxMax = -1e6f, syMin = 1e6f, syMax = -1e6f;
    for (int32_t n = 1; n <= NodeCount; ++n) {
        const float X = NodeX[size_t(n)], Y = NodeY[size_t(n)], Z = NodeZ[size_t(n)];
        if (X < xmin) xmin = X;
        if (X > xmax) xmax = X;
        if (Y < ymin) ymin = Y;
        if (Y > ymax) ymax = Y;
        if (Z < zmin) zmin = Z;
        if (Z > zmax) zmax = Z;
        const float sx = p.uy * Y + p.ux * X;
        const float sy = p.vy * Y + p.vx * X + p.vz * Z;
        if (sx < sxMin) sxMin = sx;
        if (sx > sxMax) sxMax = sx;
        if (sy < syMin) syMin = sy;
        if (sy > syMax) syMax = sy;
    }
    const float SW = view.width, SH = view.height;
    const float hx = std::fabs(sxMax - sxMin), hy = std::fabs(syMax - syMin);
    // A model without height is fitted to its width; a single point is not
    // scaled at all.
    float scale = hy > 0 ? (SH - 200) / hy : 0.0f;
    if (hx > 0 && (hy == 0 || hx * scale > SW - 100)) scale = (SW - 200) / hx;
    view.scale = scale;
    view.offsetX = 100 + ((SW - 200) - hx * scale) / 2;
    view.offsetY = 100 + ((SH - 200) - hy * scale) / 2;
    view.shiftX = sxMin < 0 ? -sxMin : 0.0f;
    view.shiftY = syMin < 0 ? -syMin : 0.0f;

    using P3 = std::array<float, 3>;
    const std::array<std::array<P3, 4>, 6> box{{
        {{{xmin, ymin, zmin}, {xmin, ymax, zmin}, {xmax, ymax, zmin}, {xmax, ymin, zmin}}},
        {{{xmin, ymin, zmax}, {xmin, ymax, zmax}, {xmax, ymax, zmax}, {xmax, ymin, zmax}}},
        {{{xmin, ymin, zmin}, {xmax, ymin, zmin}, {xmax, ymin, zmax}, {xmin, ymin, zmax}}},
        {{{xmax, ymin, zmin}, {xmax, ymin, zmax}, {xmax, ymax, zmax}, {xmax, ymax, zmin}}},
        {{{xmin, ymax, zmin}, {xmax, ymax, zmin}, {xmax, ymax, zmax}, {xmin, ymax, zmax}}},
        {{{xmin, ymin, zmin}, {xmin, ymin, zmax}, {xmin, ymax, zmax}, {xmin, ymax, zmin}}},
    }};
    auto outline = [&](int f) {
        std::vector<plat::DrawPointF> pts;
        for (const P3& c : box[size_t(f)]) pts.push_back(view.Map(c[0], c[1], c[2]));
        out.PolygonF(pts, plat::BrushStyle::Transparent, {}, plat::PenStyle::Solid, kPreviewOutline);
    };
    auto node = [&](int32_t n) { return P3{NodeX[size_t(n)], NodeY[size_t(n)], NodeZ[size_t(n)]}; };
    auto polygon = [&](const std::array<P3, 4>& c, plat::DrawColour fill) {
        std::vector<plat::DrawPointF> pts;
        for (const P3& q : c) pts.push_back(view.Map(q[0], q[1], q[2]));
        out.PolygonF(pts, plat::BrushStyle::Solid, fill);
    };

    for (int f = 0; f < 6; ++f) outline(f);

    // Element pass: the faces turned towards the viewer, in element order.
    for (int32_t e = 1; e <= ElementCount; ++e) {
        if (ElementMaterials[size_t(e)] <= 0) continue;
        for (const auto& face : kPreviewElementFace) {
            std::array<P3, 4> c{};
            for (int k = 0; k < 4; ++k) c[size_t(k)] = node(ElementNodes[size_t((face[k] - 1) * ElementCount + e)]);
            const P3 a{c[1][0] - c[0][0], c[1][1] - c[0][1], c[1][2] - c[0][2]};
            const P3 b{c[2][0] - c[1][0], c[2][1] - c[1][1], c[2][2] - c[1][2]};
            const P3 nrm{a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
            const float len = std::sqrt(nrm[0] * nrm[0] + nrm[1] * nrm[1] + nrm[2] * nrm[2]);
            const float nd = nrm[0] * p.dx + nrm[1] * p.dy + nrm[2] * p.dz;
            if (len > 0 && nd / len < 0) polygon(c, kPreviewElementFill);
        }
    }

    for (int f : {kBoxZHigh, kBoxXHigh, kBoxYHigh}) outline(f);

    for (int32_t f : DepthOrder(faces, p)) {
        std::array<P3, 4> c{};
        for (int k = 0; k < 4; ++k) c[size_t(k)] = node(faces.quads[size_t(f)][size_t(k)]);
        polygon(c, f >= faces.elementFaces ? GetCodeColor(faces.codes[size_t(f)]) : kPreviewSortedFill);
    }

    if (mode != 2)
        for (int f : {kBoxXHigh, kBoxYHigh}) outline(f);
    return true;
}

}  // namespace kv
