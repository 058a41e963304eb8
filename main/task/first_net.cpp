#include "main/task/first_net.h"

#include <algorithm>
#include <cmath>

#include "common/trn/trn_reader.h"
#include "platform/core/numtext.h"

namespace kv {

void GenerateFirstNet(std::span<const FirstNetBox> boxes, int16_t& flag) {
    flag = 0;
    ResetAxes();
    for (const FirstNetBox& b : boxes) {
        if (b.Page == 0 || b.Row == 0) continue;
        if ((b.X1 == 0.0f && b.X2 == 0.0f) || (b.Y1 == 0.0f && b.Y2 == 0.0f) ||
            (b.Z1 == 0.0f && b.Z2 == 0.0f))
            continue;
        int16_t full = 0;
        const std::pair<Axis, float> edges[6] = {{Axis::X, b.X1}, {Axis::X, b.X2}, {Axis::Y, b.Y1},
                                                 {Axis::Y, b.Y2}, {Axis::Z, b.Z1}, {Axis::Z, b.Z2}};
        for (const auto& [axis, value] : edges) {
            AddAxis(axis, value, full);
            if (full == 1) {
                flag = 1;
                return;
            }
        }
    }
    SortAxes();
}

bool PrepareFirstNet(FirstNet& net) {
    const int64_t nx = int64_t(AxisUpperX) + 1, ny = int64_t(AxisUpperY) + 1, nz = int64_t(AxisUpperZ) + 1;
    net.nx = net.ny = net.nz = net.nodeCount = net.elementCount = 0;
    if (nx < 2 || ny < 2 || nz < 2 || nx * ny * nz > kFirstNetNodeLimit) return false;
    net.nx = int32_t(nx);
    net.ny = int32_t(ny);
    net.nz = int32_t(nz);
    net.nodeCount = int32_t(nx * ny * nz);
    net.elementCount = int32_t((nx - 1) * (ny - 1) * (nz - 1));
    net.stepX.fill(0.0f);
    net.stepY.fill(0.0f);
    net.stepZ.fill(0.0f);
    for (int32_t i = 0; i + 1 < net.nx; ++i) net.stepX[size_t(i)] = plat::Round4(std::fabs(AxisX[size_t(i + 1)] - AxisX[size_t(i)]));
    for (int32_t i = 0; i + 1 < net.ny; ++i) net.stepY[size_t(i)] = plat::Round4(std::fabs(AxisY[size_t(i + 1)] - AxisY[size_t(i)]));
    for (int32_t i = 0; i + 1 < net.nz; ++i) net.stepZ[size_t(i)] = plat::Round4(std::fabs(AxisZ[size_t(i + 1)] - AxisZ[size_t(i)]));
    return true;
}

void GenerateFirstNetNodes(FirstNet& net) {
    const int32_t nx = net.nx, ny = net.ny, nz = net.nz;
    net.nodeX.assign(size_t(net.nodeCount), 0.0f);
    net.nodeY.assign(size_t(net.nodeCount), 0.0f);
    net.nodeZ.assign(size_t(net.nodeCount), 0.0f);
    // Line m lies at the running single-precision sum of the steps below it.
    std::vector<float> x(static_cast<size_t>(nx)), y(static_cast<size_t>(ny)), z(static_cast<size_t>(nz));
    float c = 0.0f;
    for (int32_t m = 0; m < nx; ++m) x[size_t(m)] = c = (m == 0 ? 0.0f : c + net.stepX[size_t(m - 1)]);
    c = 0.0f;
    for (int32_t m = 0; m < ny; ++m) y[size_t(m)] = c = (m == 0 ? 0.0f : c + net.stepY[size_t(m - 1)]);
    c = 0.0f;
    for (int32_t m = 0; m < nz; ++m) z[size_t(m)] = c = (m == 0 ? 0.0f : c + net.stepZ[size_t(m - 1)]);
    for (int32_t k = 1; k <= nz; ++k)
        for (int32_t j = 1; j <= ny; ++j)
            for (int32_t i = 1; i <= nx; ++i) {
                const size_t n = size_t(trn::TrnNodeNumber(nx, ny, i, j, k) - 1);
                net.nodeX[n] = x[size_t(i - 1)];
                net.nodeY[n] = y[size_t(j - 1)];
                net.nodeZ[n] = z[size_t(k - 1)];
            }

    const size_t ne = size_t(net.elementCount);
    net.elementNodes.assign(8 * ne, 0);
    for (int32_t k = 1; k < nz; ++k)
        for (int32_t j = 1; j < ny; ++j)
            for (int32_t i = 1; i < nx; ++i) {
                const size_t e = size_t(trn::TrnElementNumber(nx, ny, i, j, k) - 1);
                const int32_t corner[8] = {
                    trn::TrnNodeNumber(nx, ny, i, j, k),         trn::TrnNodeNumber(nx, ny, i + 1, j, k),
                    trn::TrnNodeNumber(nx, ny, i + 1, j + 1, k), trn::TrnNodeNumber(nx, ny, i, j + 1, k),
                    trn::TrnNodeNumber(nx, ny, i, j, k + 1),     trn::TrnNodeNumber(nx, ny, i + 1, j, k + 1),
                    trn::TrnNodeNumber(nx, ny, i + 1, j + 1, k + 1),
                    trn::TrnNodeNumber(nx, ny, i, j + 1, k + 1)};
                for (size_t q = 0; q < 8; ++q) net.elementNodes[q * ne + e] = corner[q];
            }
    net.elementCodes.assign(ne, 0);
}

void PaintElementBlocks(FirstNet& net, std::span<const ElementBlock> blocks) {
    const int64_t ne = net.elementCount;
    net.elementCodes.assign(size_t(ne), 0);
    const int64_t rowStep = std::min(net.nx, net.ny) - 1;
    const int64_t layerStep = int64_t(net.nx - 1) * (net.ny - 1);
    for (const ElementBlock& b : blocks)
        for (int64_t l = 0; l < b.layers; ++l)
            for (int64_t r = 0; r < b.rows; ++r) {
                const int64_t s = b.first + l * layerStep + r * rowStep;
                const int64_t t = b.last + l * layerStep + r * rowStep;
                for (int64_t e = std::max<int64_t>(s, 1); e <= t && e <= ne; ++e)
                    net.elementCodes[size_t(e - 1)] = b.code;
            }
}

}  // namespace kv
