#include "graphics/render/faces.h"

#include <algorithm>
#include <cmath>

namespace kv::graphics {

namespace {

int32_t FacesClamp(int32_t v, int32_t n) { return std::clamp<int32_t>(v, 1, std::max<int32_t>(n, 1)); }

float FacesAxis(const std::vector<float>& axis, int32_t i) {
    if (axis.empty()) return 0.0f;
    return axis[size_t(std::clamp<int32_t>(i, 1, int32_t(axis.size())) - 1)];
}

}  // namespace

CutOut CutOutOf(const GraphicsTask& task, const ViewState& s) {
    const int32_t nx = task.AxisCountX(), ny = task.AxisCountY(), nz = task.AxisCountZ();
    return {FacesClamp(s.cutX1, nx), FacesClamp(s.cutX2, nx), FacesClamp(s.cutY1, ny),
            FacesClamp(s.cutY2, ny), FacesClamp(s.cutZ1, nz), FacesClamp(s.cutZ2, nz)};
}

bool CutOutIsPartial(const GraphicsTask& task, const CutOut& c) {
    return c.x1 != 1 || c.y1 != 1 || c.z1 != 1 || c.x2 != task.AxisCountX() ||
           c.y2 != task.AxisCountY() || c.z2 != task.AxisCountZ();
}

PatchedPlanes MarkPatchedPlanes(const GraphicsTask& task, const CutOut& c) {
    PatchedPlanes f;
    const int32_t nx = task.AxisCountX(), ny = task.AxisCountY(), nz = task.AxisCountZ();
    for (const BoundaryPatch& p : task.patches) {
        if (p.k1 == p.k2) {
            if (p.k1 == c.z1 && c.z1 == 1) f.z1 = true;
            if (p.k1 == c.z2 && c.z2 == nz) f.z2 = true;
        }
        if (p.j1 == p.j2) {
            if (p.j1 == c.y1 && c.y1 == 1) f.y1 = true;
            if (p.j1 == c.y2 && c.y2 == ny) f.y2 = true;
        }
        if (p.i1 == p.i2) {
            if (p.i1 == c.x1 && c.x1 == 1) f.x1 = true;
            if (p.i1 == c.x2 && c.x2 == nx) f.x2 = true;
        }
    }
    return f;
}

int32_t NodeNumber(const GraphicsTask& task, int32_t i, int32_t j, int32_t k) {
    return kv::trn::TrnNodeNumber(task.AxisCountX(), task.AxisCountY(), i, j, k);
}

bool ElementInCutOut(const GraphicsTask& task, const CutOut& c, int32_t e) {
    const kv::trn::SchemeModel& m = task.scheme;
    const float x1 = FacesAxis(task.axisX, c.x1), x2 = FacesAxis(task.axisX, c.x2);
    const float y1 = FacesAxis(task.axisY, c.y1), y2 = FacesAxis(task.axisY, c.y2);
    const float z1 = FacesAxis(task.axisZ, c.z1), z2 = FacesAxis(task.axisZ, c.z2);
    for (int q = 1; q <= 8; ++q) {
        const size_t n = size_t(m.Corner(e, q) - 1);
        const float x = m.nodeX[n], y = m.nodeY[n], z = m.nodeZ[n];
        if (!(x + 0.001f >= x1 && x - 0.001f <= x2 && y + 0.001f >= y1 && y - 0.001f <= y2 &&
              z + 0.001f >= z1 && z - 0.001f <= z2))
            return false;
    }
    return true;
}

void GetElementFaces(const GraphicsTask& task, int32_t e, FaceList& faces) {
    const kv::trn::SchemeModel& m = task.scheme;
    for (int f = 0; f < 6; ++f) {
        for (int q = 0; q < 4; ++q) {
            const size_t n = size_t(m.Corner(e, kv::trn::kElementFaces[f][q]) - 1);
            faces.corner[f][q] = {m.nodeX[n], m.nodeY[n], m.nodeZ[n]};
        }
    }
    faces.count = 6;
}

void GetElementFacesOnCut(const GraphicsTask& task, const CutOut& c, const PatchedPlanes& planes,
                          int32_t e, int kind, FaceList& faces, QuadList& quads) {
    GetElementFaces(task, e, faces);
    if (kind == 1) return;
    const kv::trn::SchemeModel& m = task.scheme;
    const float plane[6] = {FacesAxis(task.axisX, c.x2), FacesAxis(task.axisX, c.x1),
                            FacesAxis(task.axisY, c.y2), FacesAxis(task.axisY, c.y1),
                            FacesAxis(task.axisZ, c.z2), FacesAxis(task.axisZ, c.z1)};
    const bool patched[6] = {planes.x2, planes.x1, planes.y2, planes.y1, planes.z2, planes.z1};
    for (int f = 0; f < 6; ++f) {
        if (patched[f]) continue;
        const Vec3f& first = faces.corner[f][0];
        const float across = f < 2 ? first.x : f < 4 ? first.y : first.z;
        if (!(std::fabs(across - plane[f]) < 0.00001f)) continue;
        std::array<int32_t, 4> q{};
        for (int k = 0; k < 4; ++k) q[size_t(k)] = m.Corner(e, kv::trn::kElementFaces[f][k]);
        quads.nodes.push_back(q);
        quads.aboveZero.push_back(0);
    }
}

void AddPatchQuads(const GraphicsTask& task, const CutOut& c, QuadList& quads) {
    const bool xFastest = task.AxisCountX() < task.AxisCountY();
    for (const BoundaryPatch& p : task.patches) {
        int plane = 0;
        if (p.i1 == p.i2) plane = 1;
        else if (p.j1 == p.j2) plane = 2;
        else if (p.k1 == p.k2) plane = 3;
        if (plane == 0) continue;
        const int32_t i2 = p.i1 == p.i2 ? p.i1 : p.i2 - 1;
        const int32_t j2 = p.j1 == p.j2 ? p.j1 : p.j2 - 1;
        const int32_t k2 = p.k1 == p.k2 ? p.k1 : p.k2 - 1;
        const uint8_t above = p.t > 0.0f ? 1 : 0;
        auto cell = [&](int32_t i, int32_t j, int32_t k) {
            // Corners 1 to 4 and the diagonal corner 3 of the cell.
            int32_t g[4][3];
            if (plane == 1) {
                const int32_t v[4][3] = {{i, j, k}, {i, j + 1, k}, {i, j + 1, k + 1}, {i, j, k + 1}};
                std::copy(&v[0][0], &v[0][0] + 12, &g[0][0]);
            } else if (plane == 2) {
                const int32_t v[4][3] = {{i, j, k}, {i + 1, j, k}, {i + 1, j, k + 1}, {i, j, k + 1}};
                std::copy(&v[0][0], &v[0][0] + 12, &g[0][0]);
            } else {
                const int32_t v[4][3] = {{i, j, k}, {i + 1, j, k}, {i + 1, j + 1, k}, {i, j + 1, k}};
                std::copy(&v[0][0], &v[0][0] + 12, &g[0][0]);
            }
            if (!c.IndexIn(g[0][0], g[0][1], g[0][2]) || !c.IndexIn(g[2][0], g[2][1], g[2][2])) return;
            std::array<int32_t, 4> q{};
            for (int n = 0; n < 4; ++n) q[size_t(n)] = NodeNumber(task, g[n][0], g[n][1], g[n][2]);
            quads.nodes.push_back(q);
            quads.aboveZero.push_back(above);
        };
        for (int32_t k = p.k1; k <= k2; ++k) {
            if (xFastest) {
                for (int32_t j = p.j1; j <= j2; ++j)
                    for (int32_t i = p.i1; i <= i2; ++i) cell(i, j, k);
            } else {
                for (int32_t i = p.i1; i <= i2; ++i)
                    for (int32_t j = p.j1; j <= j2; ++j) cell(i, j, k);
            }
        }
    }
}

}  // namespace kv::graphics
