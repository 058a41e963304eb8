#include "main/panel/scheme_picture.h"

#include <cmath>

namespace kv {

namespace {

constexpr float kUserSize = 1000.0f;  // the picture's user scale, both ways
constexpr float kMargin = 50.0f;

struct P3 {
    double x, y, z;
};

}  // namespace

SchemeView::SchemeView() {
    const float pi = 3.14f;
    a = 225.0f * pi / 180.0f;
    b = 135.0f * pi / 180.0f;
    sa = std::sin(double(a));
    ca = std::cos(double(a));
    sb = std::sin(double(b));
    cb = std::cos(double(b));
}

float SchemeView::U(float x, float y) const { return float(sa * y - ca * x); }

float SchemeView::V(float x, float y, float z) const {
    // The factor of Z is sin b, written as the rotation composes it.
    return float(-ca * cb * y - sa * cb * x + (sa * (sa * sb) + ca * (ca * sb)) * z);
}

SchemeFit FitScheme(const trn::SchemeModel& m, const SchemeView& view) {
    SchemeFit f;
    if (!m.loaded()) return f;
    float umin = 1000000.0f, vmin = 1000000.0f, umax = -1000000.0f, vmax = -1000000.0f;
    bool any = false;
    for (int32_t e = 1; e <= m.elementCount; ++e) {
        if (m.elementMaterials[size_t(e - 1)] == 0) continue;
        any = true;
        for (int c = 1; c <= 8; ++c) {
            const size_t n = size_t(m.Corner(e, c) - 1);
            const float u = view.U(m.nodeX[n], m.nodeY[n]);
            const float v = view.V(m.nodeX[n], m.nodeY[n], m.nodeZ[n]);
            if (u < umin) umin = u;
            if (u > umax) umax = u;
            if (v < vmin) vmin = v;
            if (v > vmax) vmax = v;
        }
    }
    f.umin = umin;
    f.umax = umax;
    f.vmin = vmin;
    f.vmax = vmax;
    const float du = std::fabs(umax - umin), dv = std::fabs(vmax - vmin);
    // A flat extent has no scale: nothing is drawn rather than dividing by 0.
    if (!any || !(du > 0.0f) || !(dv > 0.0f)) return f;
    const float inner = kUserSize - 2 * kMargin;
    f.s = inner / dv;
    if (inner < float(du * f.s)) f.s = inner / du;
    f.ou = (inner - du * f.s) / 2 + kMargin;
    f.ov = (inner - dv * f.s) / 2 + kMargin;
    // The extent's minimum goes to 0 whatever its sign, so the model is
    // centred also when it lies wholly on the positive side (an empty corner
    // element moves the extent off the origin).
    f.su = -umin;
    f.sv = -vmin;
    f.drawable = true;
    return f;
}

plat::DrawList SchemePolygons(const trn::SchemeModel& m, double w2, double h2) {
    plat::DrawList list;
    const SchemeView view;
    const SchemeFit fit = FitScheme(m, view);
    if (!fit.drawable) return list;
    const double vx = view.sa * view.sb, vy = view.ca * view.sb, vz = view.cb;
    for (int32_t e = 1; e <= m.elementCount; ++e) {
        const int16_t material = m.elementMaterials[size_t(e - 1)];
        if (material <= 0) continue;
        const trn::SchemeColour c = trn::MaterialColor(material);
        const plat::DrawColour fill{c.r, c.g, c.b};
        P3 corner[9];
        for (int q = 1; q <= 8; ++q) {
            const size_t n = size_t(m.Corner(e, q) - 1);
            corner[q] = {m.nodeX[n], m.nodeY[n], m.nodeZ[n]};
        }
        for (const auto& face : trn::kElementFaces) {
            const P3& p1 = corner[face[0]];
            const P3& p2 = corner[face[1]];
            const P3& p3 = corner[face[2]];
            const P3 A{p2.x - p1.x, p2.y - p1.y, p2.z - p1.z};
            const P3 B{p3.x - p2.x, p3.y - p2.y, p3.z - p2.z};
            const P3 N{B.y * A.z - B.z * A.y, B.z * A.x - B.x * A.z, B.x * A.y - B.y * A.x};
            const double length = std::sqrt(N.x * N.x + N.y * N.y + N.z * N.z);
            // A face of no size (a step of 0) has no direction to test.
            if (!(length > 0)) continue;
            if (!((N.x * vx + N.y * vy + N.z * vz) / length > 0)) continue;
            std::vector<plat::DrawPoint> points;
            points.reserve(4);
            for (int q : face) {
                const P3& p = corner[q];
                const float u = view.U(float(p.x), float(p.y));
                const float v = view.V(float(p.x), float(p.y), float(p.z));
                const double x = w2 - ((double(u) + fit.su) * fit.s + fit.ou) * w2 / kUserSize;
                const double y = h2 - ((double(v) + fit.sv) * fit.s + fit.ov) * h2 / kUserSize;
                points.push_back({int32_t(std::nearbyint(x)), int32_t(std::nearbyint(y))});
            }
            list.Polygon(std::move(points), fill);
        }
    }
    return list;
}

}  // namespace kv
