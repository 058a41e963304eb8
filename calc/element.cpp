/*
 * Builds one brick's conductivity matrix and counts a boundary patch's cell faces. Each matrix
 * entry sums three axis terms, each made of a sign and two weights chosen by whether the two
 * corners share each coordinate. PatchFaceCount tests the index pairs in the same order as
 * ForEachPatchFace, so both put a patch in the same plane.
 */
#include "calc/element.h"

namespace kv::calc {

namespace {
// Corner positions in {0,1}³ in corner order.
constexpr int kPos[8][3] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0},
                            {0, 0, 1}, {1, 0, 1}, {1, 1, 1}, {0, 1, 1}};
}  // namespace

void BuildElementMatrix(float dx, float dy, float dz, float kx, float ky, float kz,
                        float matrix[8][8]) {
    const float v = static_cast<float>(static_cast<double>(dx) * dy * dz);
    const double cx = static_cast<double>(kx) * dy * dy * dz * dz;
    const double cy = static_cast<double>(ky) * dx * dx * dz * dz;
    const double cz = static_cast<double>(kz) * dx * dx * dy * dy;
    const double denom = 36.0 * v;
    for (int a = 0; a < 8; ++a) {
        for (int b = 0; b < 8; ++b) {
            double s[3], w[3];
            for (int d = 0; d < 3; ++d) {
                const bool same = kPos[a][d] == kPos[b][d];
                s[d] = same ? 1.0 : -1.0;
                w[d] = same ? 2.0 : 1.0;
            }
            // cx/denom reduces to kx·dy·dz/(36·dx). For a unit cube with k = 1 the diagonal is
            // (4+4+4)/36 = 1/3, and corners 0 and 1, which differ in x only, get (-4+2+2)/36 = 0.
            const double x = cx * s[0] * w[1] * w[2] + cy * w[0] * s[1] * w[2] + cz * w[0] * w[1] * s[2];
            matrix[a][b] = static_cast<float>(x / denom);
        }
    }
}

int64_t PatchFaceCount(const PatchInput& p) {
    auto span = [](int32_t lo, int32_t hi) { return hi > lo ? static_cast<int64_t>(hi - lo) : 0; };
    // The k pair is tested first, so a patch with two equal pairs, such as k1 = k2 and j1 = j2,
    // gets a zero span and no faces; a backwards pair also spans 0.
    if (p.k1 == p.k2) return span(p.i1, p.i2) * span(p.j1, p.j2);
    if (p.j1 == p.j2) return span(p.i1, p.i2) * span(p.k1, p.k2);
    if (p.i1 == p.i2) return span(p.j1, p.j2) * span(p.k1, p.k2);
    return 0;
}

int64_t PatchFaceCount(const CalcModel& m, int32_t b) {
    PatchInput p;
    p.i1 = m.bcI1[b];
    p.i2 = m.bcI2[b];
    p.j1 = m.bcJ1[b];
    p.j2 = m.bcJ2[b];
    p.k1 = m.bcK1[b];
    p.k2 = m.bcK2[b];
    return PatchFaceCount(p);
}

}  // namespace kv::calc
