// A graphics task built in memory for the rendering tests and the bench: a
// grid of the given lines, one material per element by a rule, the patches,
// node values by a rule. Numbering as the task files give it.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "common/trn/trn_reader.h"
#include "graphics/render/projection.h"
#include "graphics/render/task_model.h"
#include "graphics/render/view_state.h"
#include "platform/core/numtext.h"

namespace graphicstest {

inline std::vector<float> GridLines(int count, float step, float start = 0.0f) {
    std::vector<float> v;
    for (int i = 0; i < count; ++i) v.push_back(start + step * float(i));
    return v;
}

struct GridSpec {
    std::vector<float> x = GridLines(3, 1.0f), y = GridLines(3, 1.0f), z = GridLines(2, 1.0f);
    // Material of the element whose lowest corner is grid point (i, j, k).
    std::function<int16_t(int32_t, int32_t, int32_t)> material;
    std::vector<float> lambda = {1.5f};
    std::vector<kv::graphics::BoundaryPatch> patches;
    std::function<float(float, float, float)> value;  // node values; none: 0
};

inline kv::graphics::GraphicsTask MakeGridTask(const GridSpec& g) {
    kv::graphics::GraphicsTask t;
    kv::trn::SchemeModel& m = t.scheme;
    const int32_t nx = int32_t(g.x.size()), ny = int32_t(g.y.size()), nz = int32_t(g.z.size());
    m.nx = nx;
    m.ny = ny;
    m.nz = nz;
    m.nodeCount = nx * ny * nz;
    m.unknownCount = m.nodeCount;
    m.elementCount = (nx - 1) * (ny - 1) * (nz - 1);
    m.materialCount = int32_t(g.lambda.size());
    m.materialLambda = g.lambda;
    m.nodeX.assign(size_t(m.nodeCount), 0.0f);
    m.nodeY = m.nodeX;
    m.nodeZ = m.nodeX;
    t.nodeValues = m.nodeX;
    for (int32_t k = 1; k <= nz; ++k)
        for (int32_t j = 1; j <= ny; ++j)
            for (int32_t i = 1; i <= nx; ++i) {
                const size_t n = size_t(kv::trn::TrnNodeNumber(nx, ny, i, j, k) - 1);
                m.nodeX[n] = g.x[size_t(i - 1)];
                m.nodeY[n] = g.y[size_t(j - 1)];
                m.nodeZ[n] = g.z[size_t(k - 1)];
                if (g.value) t.nodeValues[n] = g.value(m.nodeX[n], m.nodeY[n], m.nodeZ[n]);
            }
    const size_t ne = size_t(m.elementCount);
    m.elementNodes.assign(8 * ne, 0);
    m.elementMaterials.assign(ne, 1);
    for (int32_t k = 1; k < nz; ++k)
        for (int32_t j = 1; j < ny; ++j)
            for (int32_t i = 1; i < nx; ++i) {
                const size_t e = size_t(kv::trn::TrnElementNumber(nx, ny, i, j, k) - 1);
                const int32_t corner[8][3] = {{i, j, k},         {i + 1, j, k},         {i + 1, j + 1, k},
                                              {i, j + 1, k},     {i, j, k + 1},         {i + 1, j, k + 1},
                                              {i + 1, j + 1, k + 1}, {i, j + 1, k + 1}};
                for (int c = 0; c < 8; ++c)
                    m.elementNodes[size_t(c) * ne + e] =
                        kv::trn::TrnNodeNumber(nx, ny, corner[c][0], corner[c][1], corner[c][2]);
                if (g.material) m.elementMaterials[e] = g.material(i, j, k);
            }
    t.axisX = g.x;
    t.axisY = g.y;
    t.axisZ = g.z;
    t.materialMi.assign(g.lambda.size(), 1.0f);
    t.patches = g.patches;
    t.taskTitle = "TEST";
    return t;
}

// A result file as the calculation writes it, whatever the C locale: one
// number a line in the E(23) form, CR LF; `zeros` more lines of 0 after the
// values (a balance tail).
inline std::string ResultFileBytes(const std::vector<float>& values, int zeros = 0) {
    std::string s;
    for (float v : values) s += plat::PasE(double(v), 23) + "\r\n";
    for (int i = 0; i < zeros; ++i) s += plat::PasE(0.0, 23) + "\r\n";
    return s;
}

// The picture the tests draw into: 12000 × 9600 twips at the ratio 0.8.
inline const kv::graphics::Viewport kTestView = kv::graphics::MakeViewport(12000, 9600, 0.8f);

// The view state of a freshly loaded task: the whole model as the cut-out.
inline kv::graphics::ViewState FullView(const kv::graphics::GraphicsTask& t) {
    kv::graphics::ViewState s;
    s.cutX2 = t.AxisCountX();
    s.cutY2 = t.AxisCountY();
    s.cutZ2 = t.AxisCountZ();
    s.displayRatio = 0.8f;
    return s;
}

}  // namespace graphicstest
