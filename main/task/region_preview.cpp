#include "main/task/region_preview.h"

#include <cmath>

#include "common/trn/trn_grid.h"

namespace kv::regions {

namespace {

constexpr plat::DrawColour kPreviewBlack{0, 0, 0};
constexpr plat::DrawColour kPreviewFrame{180, 180, 180};
constexpr plat::DrawColour kPreviewOtherLine{90, 90, 90};
constexpr plat::DrawColour kPreviewOtherFill{180, 180, 180};

constexpr plat::DrawColour kRowColours[10] = {
    {0, 0, 255},   {255, 185, 128}, {0, 128, 0},     {255, 128, 0}, {255, 255, 0},
    {128, 0, 128}, {0, 255, 0},     {185, 185, 255}, {255, 0, 0},   {255, 128, 255}};

// Corners (1..8) of an element's faces in drawing order: greater X, smaller
// X, greater Y, smaller Y, top, bottom; (c3 − c2) × (c2 − c1) points inwards.
constexpr int kElementFaces[6][4] = {{2, 3, 7, 6}, {1, 5, 8, 4}, {3, 4, 8, 7},
                                     {1, 2, 6, 5}, {5, 6, 7, 8}, {1, 4, 3, 2}};

struct PreviewPoint3 {
    float x, y, z;
};

// The six faces of the box [x0, x1] × [y0, y1] × [z0, z1]: Z = zmin, Z = zmax,
// Y = ymin, X = xmax, Y = ymax, X = xmin.
std::array<std::array<PreviewPoint3, 4>, 6> EnclosingFaces(float x0, float x1, float y0, float y1,
                                                          float z0, float z1) {
    return {{{{{x0, y0, z0}, {x0, y1, z0}, {x1, y1, z0}, {x1, y0, z0}}},
             {{{x0, y0, z1}, {x0, y1, z1}, {x1, y1, z1}, {x1, y0, z1}}},
             {{{x0, y0, z0}, {x1, y0, z0}, {x1, y0, z1}, {x0, y0, z1}}},
             {{{x1, y0, z0}, {x1, y0, z1}, {x1, y1, z1}, {x1, y1, z0}}},
             {{{x0, y1, z0}, {x1, y1, z0}, {x1, y1, z1}, {x0, y1, z1}}},
             {{{x0, y0, z0}, {x0, y0, z1}, {x0, y1, z1}, {x0, y1, z0}}}}};
}

// Scale and offsets that fit an extent of du × dv units into w × h: the
// height decides unless the drawing would then be wider than w − 100.
struct PreviewFit {
    float k = 0, marginX = 0, marginY = 0;
};
bool FitPreview(float du, float dv, float w, float h, PreviewFit& fit) {
    if (dv > 0.0f) {
        fit.k = (h - 200.0f) / dv;
        if (w - 100.0f < float(du * fit.k)) {
            if (!(du > 0.0f)) return false;
            fit.k = (w - 200.0f) / du;
        }
    } else if (du > 0.0f) {
        fit.k = (w - 200.0f) / du;  // a flat drawing: the width alone decides
    } else {
        return false;
    }
    fit.marginX = (w - 200.0f - du * fit.k) / 2.0f + 100.0f;
    fit.marginY = (h - 200.0f - dv * fit.k) / 2.0f + 100.0f;
    return std::isfinite(fit.k) && std::isfinite(fit.marginX) && std::isfinite(fit.marginY);
}

void PreviewRectangle(plat::DrawList& list, float xa, float ya, float xb, float yb, plat::BrushStyle brush,
                      plat::DrawColour fill, plat::DrawColour line) {
    list.PolygonF({{xa, ya}, {xb, ya}, {xb, yb}, {xa, yb}}, brush, fill, plat::PenStyle::Solid, line, 1);
}

bool PreviewBoxDrawable(const PreviewBox& b) {
    return !(b.X1 == 0.0f && b.X2 == 0.0f) && b.Page != 0 && b.Row != 0 &&
           !(b.Y1 == 0.0f && b.Y2 == 0.0f) && !(b.Z1 == 0.0f && b.Z2 == 0.0f);
}

// The plan (vertical X growing downwards, centred) or the side view (Z
// growing upwards from the base line h − 100).
plat::DrawList PaintPreviewPlane(const RegionPreview& p, double wd, double hd, bool plan) {
    plat::DrawList list;
    if (!p.built || p.boxes.empty()) return list;
    const float w = float(wd), h = float(hd);
    float hmin = 1000000.0f, hmax = -1000000.0f, vmin = 1000000.0f, vmax = -1000000.0f;
    auto widen = [](float value, float& lo, float& hi) {
        if (value < lo) lo = value;
        if (value > hi) hi = value;
    };
    for (const PreviewBox& b : p.boxes) {
        widen(b.Y1, hmin, hmax);
        widen(b.Y2, hmin, hmax);
        widen(plan ? b.X1 : b.Z1, vmin, vmax);
        widen(plan ? b.X2 : b.Z2, vmin, vmax);
    }
    PreviewFit fit;
    if (!FitPreview(std::fabs(hmax - hmin), std::fabs(vmax - vmin), w, h, fit)) return list;
    const float k = fit.k, mx = fit.marginX;
    const float my = plan ? fit.marginY : h - 100.0f;
    auto px = [&](float y) { return (y - hmin) * k + mx; };
    auto py = [&](float v) { return plan ? (v - vmin) * k + my : my - (v - vmin) * k; };

    PreviewRectangle(list, mx, my, mx + (hmax - hmin) * k, py(vmax), plat::BrushStyle::Transparent, {},
                     kPreviewFrame);
    auto rect = [&](const PreviewBox& b, plat::BrushStyle brush, plat::DrawColour fill, plat::DrawColour line) {
        const float v1 = plan ? b.X1 : b.Z1, v2 = plan ? b.X2 : b.Z2;
        PreviewRectangle(list, px(b.Y1), py(v1), px(b.Y2), py(v2), brush, fill, line);
    };
    for (const PreviewBox& b : p.boxes)
        if (PreviewBoxDrawable(b) && b.Page != p.currentPage)
            rect(b, plat::BrushStyle::Solid, kPreviewOtherFill, kPreviewOtherLine);
    for (const PreviewBox& b : p.boxes)
        if (PreviewBoxDrawable(b) && b.Page == p.currentPage)
            rect(b, plat::BrushStyle::Solid, GetCodeColor(b.Row), kPreviewBlack);
    for (const PreviewBox& b : p.boxes)
        if (PreviewBoxDrawable(b)) rect(b, plat::BrushStyle::Transparent, {}, kPreviewBlack);
    return list;
}

}  // namespace

std::vector<PreviewBox> CollectPreviewBoxes(int32_t pageCount, int32_t currentPage,
                                            const RegionPageReader& readPage,
                                            const std::array<ShownRegionRow, kRowsPerPage>& shown) {
    std::vector<PreviewBox> boxes;
    RecDT3 page;
    for (int32_t p = 1; p <= pageCount; ++p) {
        if (p == currentPage) continue;
        if (!readPage || !readPage(p, page)) continue;
        for (int r = 0; r < kRowsPerPage; ++r) {
            if (page.Used(r) != 1) continue;
            const float x1 = page.Box(r, kX1), x2 = page.Box(r, kX2), y1 = page.Box(r, kY1),
                        y2 = page.Box(r, kY2), z1 = page.Box(r, kZ1), z2 = page.Box(r, kZ2);
            if (x1 < x2 && y1 < y2 && z1 < z2)
                boxes.push_back({int16_t(p), int16_t(r + 1), x1, x2, y1, y2, z1, z2});
        }
    }
    for (int r = 0; r < kRowsPerPage; ++r) {
        const ShownRegionRow& s = shown[size_t(r)];
        if (s.used == 1 && s.x1 < s.x2 && s.y1 < s.y2 && s.z1 < s.z2)
            boxes.push_back({int16_t(currentPage), int16_t(r + 1), s.x1, s.x2, s.y1, s.y2, s.z1, s.z2});
    }
    return boxes;
}

void BuildRegionPreview(RegionPreview& p, std::vector<PreviewBox> boxes, int32_t currentPage) {
    p.boxes = std::move(boxes);
    p.currentPage = currentPage;
    p.blocks.clear();
    p.built = false;
    if (p.boxes.empty() || p.boxes.size() > size_t(kPreviewBoxLimit)) return;
    int16_t flag = 0;
    GenerateFirstNet(p.boxes, flag);
    if (flag != 0 || !PrepareFirstNet(p.net)) return;
    const int32_t nx = p.net.nx, ny = p.net.ny, nz = p.net.nz;
    for (const PreviewBox& b : p.boxes) {
        const trn::IndexBox ib{AxisIndexX(b.X1), AxisIndexX(b.X2), AxisIndexY(b.Y1),
                               AxisIndexY(b.Y2), AxisIndexZ(b.Z1), AxisIndexZ(b.Z2)};
        ElementBlock block;
        // A box whose edges are not found again on the grid paints nothing.
        if (trn::RegionBoxOnGrid(ib, nx, ny, nz)) {
            const trn::TrnZoneBlock z = trn::ZoneBlockOfRegion(ib, nx, ny);
            block = {z.first, z.last, z.rows, z.layers,
                     int16_t(b.Page == currentPage ? b.Row : kOtherPageCode)};
        }
        p.blocks.push_back(block);
    }
    GenerateFirstNetNodes(p.net);
    PaintElementBlocks(p.net, p.blocks);
    p.built = true;
}

plat::DrawColour GetCodeColor(int16_t code) {
    if (code >= 1 && code <= 10) return kRowColours[code - 1];
    return {192, 192, 192};
}

PreviewProjection::PreviewProjection() {
    const float azimuth = 225.0f, zenith = 135.0f;
    const float a = float(double(azimuth) * 3.14 / 180.0);
    const float z = float(double(zenith) * 3.14 / 180.0);
    sA = float(std::sin(double(a)));
    cA = float(std::cos(double(a)));
    sZ = float(std::sin(double(z)));
    cZ = float(std::cos(double(z)));
    const float sAsZ = sA * sZ, cAsZ = cA * sZ;
    s = sA * sAsZ - (-cA) * cAsZ;
    dX = sAsZ;
    dY = cAsZ;
    dZ = cZ;
}

float PreviewProjection::U(float x, float y) const { return -cA * x + sA * y; }

float PreviewProjection::V(float x, float y, float z) const {
    const float fx = -sA * cZ, fy = -cA * cZ;
    return fx * x + fy * y + s * z;
}

plat::DrawList PaintPreview3D(const RegionPreview& p, double wd, double hd) {
    plat::DrawList list;
    const FirstNet& net = p.net;
    if (!p.built || net.nodeCount < 1) return list;
    const PreviewProjection proj;
    const float w = float(wd), h = float(hd);
    float xmin = 1000000.0f, ymin = 1000000.0f, zmin = 1000000.0f, lowU = 1000000.0f, lowV = 1000000.0f;
    float xmax = -1000000.0f, ymax = -1000000.0f, zmax = -1000000.0f, highU = -1000000.0f, highV = -1000000.0f;
    auto widen = [](float value, float& lo, float& hi) {
        if (value < lo) lo = value;
        if (value > hi) hi = value;
    };
    for (int32_t n = 0; n < net.nodeCount; ++n) {
        const float x = net.nodeX[size_t(n)], y = net.nodeY[size_t(n)], z = net.nodeZ[size_t(n)];
        widen(x, xmin, xmax);
        widen(y, ymin, ymax);
        widen(z, zmin, zmax);
        widen(proj.U(x, y), lowU, highU);
        widen(proj.V(x, y, z), lowV, highV);
    }
    PreviewFit fit;
    if (!FitPreview(std::fabs(highU - lowU), std::fabs(highV - lowV), w, h, fit)) return list;
    const float shiftU = lowU < 0.0f ? -lowU : 0.0f;
    const float shiftV = lowV < 0.0f ? -lowV : 0.0f;
    auto face = [&](const std::array<PreviewPoint3, 4>& corners, plat::BrushStyle brush, plat::DrawColour fill,
                    plat::DrawColour line) {
        std::vector<plat::DrawPointF> pts;
        pts.reserve(4);
        for (const PreviewPoint3& c : corners) {
            const float x = w - ((proj.U(c.x, c.y) + shiftU) * fit.k + fit.marginX);
            const float y = h - ((proj.V(c.x, c.y, c.z) + shiftV) * fit.k + fit.marginY);
            pts.push_back({double(x), double(y)});
        }
        list.PolygonF(pts, brush, fill, plat::PenStyle::Solid, line, 1);
    };

    const auto box = EnclosingFaces(xmin, xmax, ymin, ymax, zmin, zmax);
    for (const auto& f : box) face(f, plat::BrushStyle::Transparent, {}, kPreviewFrame);

    for (int32_t e = 1; e <= net.elementCount; ++e) {
        const int16_t code = net.Code(e);
        if (code <= 0) continue;
        for (const auto& corners : kElementFaces) {
            std::array<PreviewPoint3, 4> q;
            for (int c = 0; c < 4; ++c) {
                const size_t n = size_t(net.Corner(e, corners[c]) - 1);
                q[size_t(c)] = {net.nodeX[n], net.nodeY[n], net.nodeZ[n]};
            }
            const float bx = q[1].x - q[0].x, by = q[1].y - q[0].y, bz = q[1].z - q[0].z;
            const float cx = q[2].x - q[1].x, cy = q[2].y - q[1].y, cz = q[2].z - q[1].z;
            const float nX = cy * bz - cz * by, nY = cz * bx - cx * bz, nZ = cx * by - cy * bx;
            const float length = std::sqrt(nX * nX + nY * nY + nZ * nZ);
            if (!(length > 0.0f)) continue;  // a face without area is not drawn
            const float cosine = (nX * proj.dX + nY * proj.dY + nZ * proj.dZ) / length;
            if (cosine > 0.0f) face(q, plat::BrushStyle::Solid, GetCodeColor(code), kPreviewBlack);
        }
    }

    for (int f : {1, 3, 4}) face(box[size_t(f)], plat::BrushStyle::Transparent, {}, kPreviewFrame);
    return list;
}

plat::DrawList PaintPreviewXY(const RegionPreview& p, double w, double h) {
    return PaintPreviewPlane(p, w, h, true);
}

plat::DrawList PaintPreviewYZ(const RegionPreview& p, double w, double h) {
    return PaintPreviewPlane(p, w, h, false);
}

}  // namespace kv::regions
