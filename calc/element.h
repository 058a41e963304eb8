// The orthotropic eight-node brick, its heat-source load and the cut of a
// boundary patch into cell faces.
#pragma once

#include <cmath>
#include <cstdint>

#include "calc/mesh.h"
#include "calc/model.h"

namespace kv::calc {

// Conductivity matrix of a brick dx × dy × dz with conductivities kx, ky, kz,
// exact for trilinear shape functions; corners in the order of the mesh
// (lower face 1-4, upper face 5-8). Index [a][b] from 0.
void BuildElementMatrix(float dx, float dy, float dz, float kx, float ky, float kz,
                        float matrix[8][8]);

// Surface of a face from the in-plane coordinates of its first three corners.
inline float FacePatchSize(float p1, float p2, float p3, float q1, float q2, float q3) {
    if (std::fabs(q1 - q2) < 1e-6f) return std::fabs(p2 - p1) * std::fabs(q2 - q3);
    return std::fabs(p3 - p2) * std::fabs(q2 - q1);
}

// Calls f(corners[4], surface) for every cell face of patch b, k outermost,
// then the slower and the faster of X and Y. A patch with more than one equal
// index pair (a line or a point) has no faces.
template <class F>
void ForEachPatchFace(const CalcModel& m, int32_t b, F f) {
    const int32_t i1 = m.bcI1[b], i2 = m.bcI2[b], j1 = m.bcJ1[b], j2 = m.bcJ2[b];
    const int32_t k1 = m.bcK1[b], k2 = m.bcK2[b];
    int32_t c[4];
    auto emitFace = [&](int plane) {  // plane 0: P=X,Q=Y; 1: P=X,Q=Z; 2: P=Y,Q=Z
        const float* p = plane == 2 ? m.nodeY.data() : m.nodeX.data();
        const float* q = plane == 0 ? m.nodeY.data() : m.nodeZ.data();
        f(c, FacePatchSize(p[c[0]], p[c[1]], p[c[2]], q[c[0]], q[c[1]], q[c[2]]));
    };
    if (k1 == k2) {
        const int32_t k = k1;
        auto face = [&](int32_t i, int32_t j) {
            c[0] = NodeNumber(m, i, j, k);
            c[1] = NodeNumber(m, i + 1, j, k);
            c[2] = NodeNumber(m, i + 1, j + 1, k);
            c[3] = NodeNumber(m, i, j + 1, k);
            emitFace(0);
        };
        if (m.axisCountX < m.axisCountY) {
            for (int32_t j = j1; j < j2; ++j)
                for (int32_t i = i1; i < i2; ++i) face(i, j);
        } else {
            for (int32_t i = i1; i < i2; ++i)
                for (int32_t j = j1; j < j2; ++j) face(i, j);
        }
    } else if (j1 == j2) {
        const int32_t j = j1;
        for (int32_t k = k1; k < k2; ++k)
            for (int32_t i = i1; i < i2; ++i) {
                c[0] = NodeNumber(m, i, j, k);
                c[1] = NodeNumber(m, i + 1, j, k);
                c[2] = NodeNumber(m, i + 1, j, k + 1);
                c[3] = NodeNumber(m, i, j, k + 1);
                emitFace(1);
            }
    } else if (i1 == i2) {
        const int32_t i = i1;
        for (int32_t k = k1; k < k2; ++k)
            for (int32_t j = j1; j < j2; ++j) {
                c[0] = NodeNumber(m, i, j, k);
                c[1] = NodeNumber(m, i, j + 1, k);
                c[2] = NodeNumber(m, i, j + 1, k + 1);
                c[3] = NodeNumber(m, i, j, k + 1);
                emitFace(2);
            }
    }
}

// Number of cell faces of patch b (0 for a line or a point, or for a box
// whose pairs run backwards).
int64_t PatchFaceCount(const CalcModel& m, int32_t b);
int64_t PatchFaceCount(const PatchInput& p);

}  // namespace kv::calc
