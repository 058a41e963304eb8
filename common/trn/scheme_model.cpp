#include "common/trn/scheme_model.h"

#include <algorithm>
#include <utility>

namespace kv::trn {

namespace {

// Colours of the material numbers 1..199 (index 0 unused, 100 the default).
constexpr SchemeColour kDefaultColour{190, 120, 190};
constexpr SchemeColour kColours[200] = {
    {0, 0, 0},       {240, 100, 100}, {240, 200, 100}, {240, 250, 100}, {100, 240, 100},
    {100, 240, 240}, {100, 100, 240}, {200, 100, 240}, {200, 20, 20},   {200, 140, 20},
    {200, 200, 20},  {20, 200, 20},   {20, 200, 200},  {20, 120, 200},  {20, 40, 200},
    {120, 20, 200},  {200, 20, 200},  {20, 200, 120},  {180, 50, 50},   {180, 130, 50},
    {180, 180, 50},  {120, 180, 50},  {50, 180, 50},   {50, 180, 140},  {50, 180, 180},
    {40, 140, 180},  {40, 80, 180},   {50, 50, 180},   {100, 50, 180},  {140, 50, 180},
    {180, 50, 180},  {180, 50, 100},  {170, 60, 60},   {170, 120, 60},  {170, 160, 60},
    {140, 170, 60},  {90, 170, 60},   {60, 170, 140},  {60, 170, 170},  {60, 120, 170},
    {60, 80, 170},   {120, 50, 170},  {160, 50, 170},  {170, 50, 110},  {170, 50, 50},
    {150, 90, 70},   {150, 120, 70},  {150, 150, 70},  {100, 150, 70},  {70, 150, 120},
    {70, 150, 150},  {70, 100, 150},  {70, 70, 150},   {110, 70, 150},  {150, 70, 150},
    {150, 70, 110},  {70, 70, 150},   {150, 70, 70},   {240, 180, 180}, {240, 220, 180},
    {240, 240, 180}, {210, 240, 180}, {180, 240, 200}, {180, 240, 240}, {180, 210, 240},
    {180, 180, 240}, {200, 180, 240}, {230, 180, 240}, {240, 180, 240}, {240, 180, 190},
    {150, 110, 100}, {150, 150, 100}, {110, 150, 100}, {100, 150, 130}, {90, 150, 150},
    {90, 120, 150},  {90, 90, 150},   {90, 150, 90},   {150, 90, 110},  {130, 130, 100},
    {80, 160, 110},  {60, 180, 180},  {90, 110, 150},  {130, 100, 140}, {170, 60, 120},
    {170, 60, 60},   {170, 60, 0},    {140, 170, 0},   {170, 0, 50},    {0, 10, 170},
    {0, 170, 170},   {0, 170, 20},    {150, 170, 0},   {170, 0, 0},     {180, 180, 180},
    {130, 150, 190}, {130, 190, 190}, {150, 190, 130}, {190, 190, 130}, {190, 150, 130},
    kDefaultColour,  {240, 90, 100},  {240, 190, 100}, {240, 250, 90},  {90, 240, 100},
    {90, 240, 240},  {90, 100, 240},  {190, 100, 240}, {190, 20, 20},   {190, 140, 20},
    {190, 200, 20},  {20, 190, 20},   {20, 190, 200},  {20, 120, 190},  {20, 40, 190},
    {120, 20, 190},  {190, 20, 200},  {20, 190, 120},  {170, 50, 50},   {170, 130, 50},
    {170, 180, 50},  {120, 170, 50},  {50, 170, 50},   {50, 170, 140},  {50, 170, 180},
    {40, 140, 170},  {40, 80, 170},   {50, 50, 170},   {100, 50, 170},  {140, 50, 170},
    {170, 50, 180},  {170, 50, 100},  {160, 60, 60},   {160, 120, 60},  {160, 160, 60},
    {140, 160, 60},  {90, 160, 60},   {60, 160, 140},  {60, 160, 170},  {60, 120, 160},
    {60, 80, 160},   {120, 50, 160},  {160, 50, 160},  {160, 50, 110},  {160, 50, 50},
    {140, 90, 70},   {140, 120, 70},  {140, 150, 70},  {90, 150, 70},   {70, 140, 120},
    {70, 140, 150},  {70, 100, 140},  {70, 70, 140},   {110, 70, 140},  {150, 70, 140},
    {140, 70, 110},  {70, 70, 140},   {140, 70, 70},   {240, 130, 180}, {240, 220, 130},
    {240, 240, 130}, {210, 240, 130}, {130, 240, 200}, {130, 240, 240}, {130, 210, 240},
    {130, 180, 240}, {200, 130, 240}, {230, 130, 240}, {240, 130, 240}, {240, 130, 190},
    {140, 110, 100}, {140, 150, 100}, {110, 140, 100}, {100, 140, 130}, {90, 140, 150},
    {90, 120, 140},  {90, 90, 140},   {90, 140, 90},   {140, 90, 110},  {120, 130, 100},
    {80, 150, 110},  {60, 160, 180},  {90, 100, 150},  {130, 100, 130}, {160, 60, 120},
    {160, 60, 60},   {160, 60, 0},    {140, 160, 0},   {160, 0, 50},    {0, 10, 160},
    {0, 160, 170},   {0, 160, 20},    {150, 160, 0},   {160, 0, 0},     {170, 170, 170},
    {130, 150, 180}, {130, 180, 190}, {150, 180, 130}, {180, 190, 130}, {180, 150, 130},
};

}  // namespace

SchemeColour MaterialColor(int16_t number) {
    if (number < 1 || number > 199 || number == 100) return kDefaultColour;
    return kColours[number];
}

void MergeEqualConductivities(std::vector<int16_t>& elementMaterials,
                              const std::vector<float>& materialLambda) {
    // One pass over the elements in ascending order: the first element seen
    // with a λx decides the material of every later one with the same λx,
    // which is what comparing every pair in that order gives.
    std::vector<std::pair<float, int16_t>> firstOfLambda;
    for (int16_t& m : elementMaterials) {
        if (m <= 0 || size_t(m) > materialLambda.size()) continue;
        const float lambda = materialLambda[size_t(m - 1)];
        bool seen = false;
        for (const auto& [l, first] : firstOfLambda) {
            if (l == lambda) {
                m = first;
                seen = true;
                break;
            }
        }
        if (!seen) firstOfLambda.emplace_back(lambda, m);
    }
}

SchemeModel BuildSchemeModel(const TrnContent& c, SchemeMerge merge) {
    const TrnHeader& h = c.header;
    SchemeModel s;
    const int64_t gridElements =
        (h.nx > 0 && h.ny > 0 && h.nz > 0) ? int64_t(h.nx - 1) * (h.ny - 1) * (h.nz - 1) : 0;
    if (h.elementCount != gridElements || c.zones.size() != size_t(h.materialCount) ||
        c.materials.size() != size_t(h.materialCount) ||
        c.axisX.coordinates.size() != size_t(h.nx) || c.axisY.coordinates.size() != size_t(h.ny) ||
        c.axisZ.coordinates.size() != size_t(h.nz))
        return s;

    s.nx = h.nx;
    s.ny = h.ny;
    s.nz = h.nz;
    s.elementCount = h.elementCount;
    s.nodeCount = h.nodeCount;
    s.unknownCount = h.unknownCount;

    const size_t nodes = size_t(h.nx) * size_t(h.ny) * size_t(h.nz);
    s.nodeX.assign(nodes, 0.0f);
    s.nodeY.assign(nodes, 0.0f);
    s.nodeZ.assign(nodes, 0.0f);
    for (int32_t k = 1; k <= h.nz; ++k)
        for (int32_t j = 1; j <= h.ny; ++j)
            for (int32_t i = 1; i <= h.nx; ++i) {
                const size_t n = size_t(TrnNodeNumber(h.nx, h.ny, i, j, k) - 1);
                s.nodeX[n] = c.axisX.coordinates[size_t(i - 1)];
                s.nodeY[n] = c.axisY.coordinates[size_t(j - 1)];
                s.nodeZ[n] = c.axisZ.coordinates[size_t(k - 1)];
            }

    const size_t ne = size_t(h.elementCount);
    s.elementNodes.assign(8 * ne, 0);
    for (int32_t k = 1; k < h.nz; ++k)
        for (int32_t j = 1; j < h.ny; ++j)
            for (int32_t i = 1; i < h.nx; ++i) {
                const size_t e = size_t(TrnElementNumber(h.nx, h.ny, i, j, k) - 1);
                const int32_t corner[8] = {
                    TrnNodeNumber(h.nx, h.ny, i, j, k),         TrnNodeNumber(h.nx, h.ny, i + 1, j, k),
                    TrnNodeNumber(h.nx, h.ny, i + 1, j + 1, k), TrnNodeNumber(h.nx, h.ny, i, j + 1, k),
                    TrnNodeNumber(h.nx, h.ny, i, j, k + 1),     TrnNodeNumber(h.nx, h.ny, i + 1, j, k + 1),
                    TrnNodeNumber(h.nx, h.ny, i + 1, j + 1, k + 1),
                    TrnNodeNumber(h.nx, h.ny, i, j + 1, k + 1)};
                for (size_t q = 0; q < 8; ++q) s.elementNodes[q * ne + e] = corner[q];
            }

    s.materialLambda.reserve(c.materials.size());
    for (const TrnMaterial& m : c.materials) s.materialLambda.push_back(m.lambdaX);

    // A block names `rows` runs of elements, one row apart along the slow
    // in-plane direction, in `layers` layers; later blocks and materials win.
    s.elementMaterials.assign(ne, 0);
    const int64_t rowStride = std::min(h.nx, h.ny) - 1;
    const int64_t layerStride = int64_t(h.nx - 1) * (h.ny - 1);
    for (size_t m = 0; m < c.zones.size(); ++m)
        for (const TrnZoneBlock& b : c.zones[m].blocks)
            for (int64_t l = 0; l < b.layers; ++l)
                for (int64_t r = 0; r < b.rows; ++r) {
                    const int64_t shift = l * layerStride + r * rowStride;
                    for (int64_t e = b.first + shift; e <= b.last + shift; ++e)
                        if (e >= 1 && e <= int64_t(ne)) s.elementMaterials[size_t(e - 1)] = int16_t(m + 1);
                }

    if (h.elementCount >= 1 && (merge == SchemeMerge::Always || h.elementCount < kSchemeMergeBelow))
        MergeEqualConductivities(s.elementMaterials, s.materialLambda);

    s.materialCount = h.materialCount;
    return s;
}

SchemeModel LoadSchemeModel(const std::filesystem::path& trnPath) {
    const TrnReadResult read = ReadTrnFile(trnPath, TrnCaller::Panel, TrnSection::Zones);
    if (!read.ok()) return {};
    return BuildSchemeModel(read.content);
}

}  // namespace kv::trn
