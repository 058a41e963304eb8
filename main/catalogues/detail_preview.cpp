#include "main/catalogues/detail_preview.h"

#include <algorithm>
#include <cmath>

namespace kv {

namespace {

constexpr float kPreviewScale = 1000.0f;  // the user scale, both ways
constexpr float kPreviewMargin = 50.0f;

}  // namespace

PreviewView::PreviewView() {
    const float alpha = 225.0f * 3.14f / 180.0f;
    const float beta = 135.0f * 3.14f / 180.0f;
    c1 = float(std::cos(double(alpha)) * std::sin(double(beta)));
    c2 = float(std::sin(double(alpha)) * std::sin(double(beta)));
    c3 = float(std::cos(double(beta)));
    s = float(std::sin(double(alpha)));
    m = float(-std::cos(double(alpha)));
    u1 = float(double(m) * double(c3));
    u2 = float(-double(s) * double(c3));
    u3 = float(double(s) * double(c2) - double(m) * double(c1));
}

float PreviewView::Px(float x, float y) const { return float(double(s) * x + double(m) * y); }

float PreviewView::Py(float x, float y, float z) const {
    return float(double(u1) * x + double(u2) * y + double(u3) * z);
}

PreviewFit FitDetailPreview(const trn::SchemeModel& model, const PreviewView& view) {
    PreviewFit f;
    if (!model.loaded()) return f;
    float xmin = 1000000.0f, ymin = 1000000.0f, xmax = -1000000.0f, ymax = -1000000.0f;
    const size_t nodes = std::min({size_t(std::max(model.nodeCount, 0)), model.nodeX.size(),
                                   model.nodeY.size(), model.nodeZ.size()});
    for (size_t n = 0; n < nodes; ++n) {
        const float px = view.Px(model.nodeX[n], model.nodeY[n]);
        const float py = view.Py(model.nodeX[n], model.nodeY[n], model.nodeZ[n]);
        if (px < xmin) xmin = px;
        if (px > xmax) xmax = px;
        if (py < ymin) ymin = py;
        if (py > ymax) ymax = py;
    }
    f.xmin = xmin;
    f.xmax = xmax;
    f.ymin = ymin;
    f.ymax = ymax;
    if (nodes == 0) return f;
    const float dx = std::fabs(xmax - xmin), dy = std::fabs(ymax - ymin);
    const float inner = kPreviewScale - 2 * kPreviewMargin;
    // A flat projection is fitted by the direction that has an extent; one
    // without any has no scale and is not drawn, rather than dividing by 0.
    if (dy > 0.0f) {
        f.k = inner / dy;
        if (dx * f.k > inner) f.k = inner / dx;
    } else if (dx > 0.0f) {
        f.k = inner / dx;
    } else {
        return f;
    }
    f.offX = (inner - dx * f.k) / 2 + kPreviewMargin;
    f.offY = (inner - dy * f.k) / 2 + kPreviewMargin;
    f.shiftX = xmin < 0 ? -xmin : 0.0f;
    f.shiftY = ymin < 0 ? -ymin : 0.0f;
    f.drawable = true;
    return f;
}

plat::DrawList DetailPreviewPolygons(const trn::SchemeModel& model, double w, double h) {
    plat::DrawList list;
    const PreviewView view;
    const PreviewFit fit = FitDetailPreview(model, view);
    if (!fit.drawable) return list;
    if (model.elementNodes.size() < size_t(model.elementCount) * 8 ||
        model.elementMaterials.size() < size_t(model.elementCount))
        return list;
    for (int32_t e = 1; e <= model.elementCount; ++e) {
        const int16_t material = model.elementMaterials[size_t(e - 1)];
        if (material == 0) continue;
        const trn::SchemeColour c = trn::MaterialColor(material);
        const plat::DrawColour fill{c.r, c.g, c.b};
        float corner[9][3];
        for (int q = 1; q <= 8; ++q) {
            const int32_t node = model.Corner(e, q);
            if (node < 1 || size_t(node) > model.nodeX.size()) return plat::DrawList();
            corner[q][0] = model.nodeX[size_t(node - 1)];
            corner[q][1] = model.nodeY[size_t(node - 1)];
            corner[q][2] = model.nodeZ[size_t(node - 1)];
        }
        for (const auto& face : trn::kElementFaces) {
            const float* p1 = corner[face[0]];
            const float* p2 = corner[face[1]];
            const float* p3 = corner[face[2]];
            const double d1[3] = {double(p2[0]) - p1[0], double(p2[1]) - p1[1], double(p2[2]) - p1[2]};
            const double d2[3] = {double(p3[0]) - p2[0], double(p3[1]) - p2[1], double(p3[2]) - p2[2]};
            const double nx = d1[1] * d2[2] - d1[2] * d2[1];
            const double ny = d1[2] * d2[0] - d1[0] * d2[2];
            const double nz = d1[0] * d2[1] - d1[1] * d2[0];
            const double length = std::sqrt(nx * nx + ny * ny + nz * nz);
            // A face collapsed to a line or a point has no side to show.
            if (!(length > 0)) continue;
            const double q = (nx * view.c1 + ny * view.c2 + nz * view.c3) / length;
            if (q > 0) continue;
            std::vector<plat::DrawPoint> points;
            points.reserve(4);
            for (int corner_index : face) {
                const float* p = corner[corner_index];
                const float x = (view.Px(p[0], p[1]) + fit.shiftX) * fit.k + fit.offX;
                const float y = (view.Py(p[0], p[1], p[2]) + fit.shiftY) * fit.k + fit.offY;
                points.push_back({int32_t(std::nearbyint(w - double(x) * w / kPreviewScale)),
                                  int32_t(std::nearbyint(h - double(y) * h / kPreviewScale))});
            }
            list.Polygon(std::move(points), fill);
        }
    }
    return list;
}

}  // namespace kv
