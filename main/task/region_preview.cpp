#include "main/task/region_preview.h"

#include <cmath>


namespace kv::regions {

namespace {

constexpr plat::DrawColour kPreviewBlack{0, 0, 0};
constexpr plat::DrawColour kPreviewFrame{180, 180, 180};
constexpr plat::DrawColour kPreviewOtherLine{90, 90, 90};
constexpr plat::DrawColour kPreviewOtherFill{180, 180, 180};

void PreviewRectangle(plat::DrawList& list, float xa, float ya, float xb, float yb, plat::BrushStyle brush,
                      plat::DrawColour fill, plat::DrawColour line) {
    list.PolygonF({{xa, ya}, {xb, ya}, {xb, yb}, {xa, yb}}, brush, fill, plat::PenStyle::Solid, line, 1);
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
    NetPictureFit fit;
    if (!FitNetPicture(std::fabs(hmax - hmin), std::fabs(vmax - vmin), w, h, fit)) return list;
    const float k = fit.scale, mx = fit.marginX;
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
        if (FirstNetBoxHasEdges(b) && b.Page != p.currentPage)
            rect(b, plat::BrushStyle::Solid, kPreviewOtherFill, kPreviewOtherLine);
    for (const PreviewBox& b : p.boxes)
        if (FirstNetBoxHasEdges(b) && b.Page == p.currentPage)
            rect(b, plat::BrushStyle::Solid, GetCodeColor(b.Row), kPreviewBlack);
    for (const PreviewBox& b : p.boxes)
        if (FirstNetBoxHasEdges(b)) rect(b, plat::BrushStyle::Transparent, {}, kPreviewBlack);
    return list;
}

}  // namespace

std::vector<PreviewBox> CollectPreviewBoxes(int32_t pageCount, int32_t currentPage,
                                            const RegionPageReader& readPage,
                                            const std::array<ShownRegionRow, kRowsPerPage>& shown) {
    std::array<BoxRow, kRowsPerPage> rows{};
    for (size_t r = 0; r < rows.size(); ++r) {
        const ShownRegionRow& s = shown[r];
        rows[r] = {s.used, {s.x1, s.x2, s.y1, s.y2, s.z1, s.z2}};
    }
    // A region is a proper box: every pair strictly increasing.
    const BoxRowTest proper = [](const std::array<float, 6>& e) { return e[0] < e[1] && e[2] < e[3] && e[4] < e[5]; };
    return CollectEditorBoxes<RecDT3>(pageCount, currentPage, readPage, rows, proper);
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
    for (const PreviewBox& b : p.boxes)
        p.blocks.push_back(FirstNetBlockOf(b, nx, ny, nz, int16_t(b.Page == currentPage ? b.Row : kOtherPageCode)));
    GenerateFirstNetNodes(p.net);
    PaintElementBlocks(p.net, p.blocks);
    p.built = true;
}

plat::DrawColour GetCodeColor(int16_t code) { return PreviewRowColour(code, {192, 192, 192}); }

PreviewProjection::PreviewProjection() : p_(ProjectionOf(225.0f, 135.0f)) {
    dX = p_.dx;
    dY = p_.dy;
    dZ = p_.dz;
}

float PreviewProjection::U(float x, float y) const { return p_.U(x, y); }

float PreviewProjection::V(float x, float y, float z) const { return p_.V(x, y, z); }

plat::DrawList PaintPreview3D(const RegionPreview& p, double w, double h) {
    plat::DrawList list;
    const FirstNet& net = p.net;
    if (!p.built || net.nodeCount < 1) return list;
    NetPictureView view;
    if (!MakeNetPictureView(net, ProjectionOf(225.0f, 135.0f), w, h, view)) return list;
    auto face = [&](const NetQuad& corners, plat::BrushStyle brush, plat::DrawColour fill, plat::DrawColour line) {
        std::vector<plat::DrawPointF> pts;
        pts.reserve(4);
        for (const NetPoint3& c : corners) pts.push_back(view.Map(c));
        list.PolygonF(pts, brush, fill, plat::PenStyle::Solid, line, 1);
    };

    const auto box = NetEnclosingFaces(view);
    for (const NetQuad& f : box) face(f, plat::BrushStyle::Transparent, {}, kPreviewFrame);

    // Elements in number order, no depth sorting: with this fixed view the
    // order paints far elements first and the face test drops the far sides.
    for (int32_t e = 1; e <= net.elementCount; ++e) {
        const int16_t code = net.Code(e);
        if (code <= 0) continue;
        for (int f = 0; f < 6; ++f) {
            const NetQuad q = NetElementFace(net, e, f);
            if (NetFaceTowardsViewer(q, view.p)) face(q, plat::BrushStyle::Solid, GetCodeColor(code), kPreviewBlack);
        }
    }

    for (int f : {kNetBoxZHigh, kNetBoxXHigh, kNetBoxYHigh})
        face(box[size_t(f)], plat::BrushStyle::Transparent, {}, kPreviewFrame);
    return list;
}

plat::DrawList PaintPreviewXY(const RegionPreview& p, double w, double h) {
    return PaintPreviewPlane(p, w, h, true);
}

plat::DrawList PaintPreviewYZ(const RegionPreview& p, double w, double h) {
    return PaintPreviewPlane(p, w, h, false);
}

}  // namespace kv::regions
