/*
 * Index-box geometry on the axis grid: collapsing a box to one of its faces, testing boxes against
 * region boxes, checking boxes against the line counts, turning a region box into a zone block,
 * and expanding a condition box into the faces it acts on. AppendConditionFaces is built from
 * GetFaceBox, OutsideRegions and OnRegionSurface, so every caller finds the same faces in the same
 * order. GridBeyondLimits stands apart and sizes a grid with too many nodes.
 */
#include "common/trn/trn_grid.h"

#include <algorithm>

namespace kv::trn {

namespace {

// Bounds are compared inclusively, so a box contains itself and a face box lies within a region
// whose boundary plane it shares.
bool Contains(const IndexBox& outer, const IndexBox& inner) {
    return outer.i1 <= inner.i1 && inner.i2 <= outer.i2 && outer.j1 <= inner.j1 &&
           inner.j2 <= outer.j2 && outer.k1 <= inner.k1 && inner.k2 <= outer.k2;
}

}  // namespace

bool GetFaceBox(int code, const IndexBox& box, IndexBox& face) {
    if (code < kFaceCodeFirst || code > kFaceCodeLast) return false;
    IndexBox f = box;
    switch (code) {
    // Only the pair of the chosen code collapses: box (1,3, 2,5, 1,4) with code 4 gives (3,3, 2,5,
    // 1,4), its upper X face.
    case 1: f.k2 = box.k1; break;
    case 2: f.k1 = box.k2; break;
    case 3: f.i2 = box.i1; break;
    case 4: f.i1 = box.i2; break;
    case 5: f.j2 = box.j1; break;
    case 6: f.j1 = box.j2; break;
    }
    face = f;
    return true;
}

bool OutsideRegions(std::span<const IndexBox> regions, const IndexBox& box) {
    for (const IndexBox& r : regions)
        if (Contains(r, box)) return false;
    return true;
}

bool OnRegionSurface(std::span<const IndexBox> regions, const IndexBox& box) {
    for (const IndexBox& r : regions) {
        for (int code = kFaceCodeFirst; code <= kFaceCodeLast; ++code) {
            IndexBox face;
            // Codes run over 1..6 only, so GetFaceBox always fills face and its result needs no
            // check.
            GetFaceBox(code, r, face);
            if (Contains(face, box)) return true;
        }
    }
    return false;
}

bool RegionBoxOnGrid(const IndexBox& b, int32_t nx, int32_t ny, int32_t nz) {
    if (b.i1 < 1 || b.i2 < 1 || b.j1 < 1 || b.j2 < 1 || b.k1 < 1 || b.k2 < 1) return false;
    if (b.i1 > nx || b.i2 > nx || b.j1 > ny || b.j2 > ny || b.k1 > nz || b.k2 > nz) return false;
    // Strict pairs: a zone must span at least one element in every direction, whereas a condition
    // box may be flat.
    return b.i1 < b.i2 && b.j1 < b.j2 && b.k1 < b.k2;
}

bool ConditionBoxOnGrid(const IndexBox& b, int32_t nx, int32_t ny, int32_t nz) {
    if (b.i1 < 1 || b.i2 < 1 || b.j1 < 1 || b.j2 < 1 || b.k1 < 1 || b.k2 < 1) return false;
    if (b.i1 > nx || b.i2 > nx || b.j1 > ny || b.j2 > ny || b.k1 > nz || b.k2 > nz) return false;
    return b.i1 <= b.i2 && b.j1 <= b.j2 && b.k1 <= b.k2;
}

TrnZoneBlock ZoneBlockOfRegion(const IndexBox& b, int32_t nx, int32_t ny) {
    const int32_t ux = nx - 1, uy = ny - 1;
    // Example with nx = 4, ny = 5 (X runs fastest), box i 2..4, j 1..3, k 2..3: layer = 12, first
    // = 2 + 12 = 14, last = 3 + 12 = 15, rows = 2, layers = 1, matching TrnElementNumber for cells
    // (2,1,2) and (3,1,2).
    const int32_t layer = (b.k1 - 1) * ux * uy;
    TrnZoneBlock z;
    if (nx < ny) {
        z.first = (b.j1 - 1) * ux + b.i1 + layer;
        z.last = (b.j1 - 1) * ux + b.i2 - 1 + layer;
        z.rows = b.j2 - b.j1;
    } else {
        z.first = (b.i1 - 1) * uy + b.j1 + layer;
        z.last = (b.i1 - 1) * uy + b.j2 - 1 + layer;
        z.rows = b.i2 - b.i1;
    }
    z.layers = b.k2 - b.k1;
    return z;
}

bool AppendConditionFaces(std::span<const IndexBox> regions, const IndexBox& b,
                          std::vector<IndexBox>& faces, size_t limit) {
    auto add = [&](const IndexBox& f) {
        // A face is refused only once the limit is reached, so at most limit faces are kept.
        if (limit > 0 && faces.size() >= limit) return false;
        faces.push_back(f);
        return true;
    };
    if (b.i1 == b.i2 || b.j1 == b.j2 || b.k1 == b.k2) return add(b);
    for (int32_t k = b.k1; k < b.k2; ++k)
        for (int32_t j = b.j1; j < b.j2; ++j)
            for (int32_t i = b.i1; i < b.i2; ++i) {
                const IndexBox cell{i, i + 1, j, j + 1, k, k + 1};
                // Cells inside a region are body, not air, and give no faces.
                if (!OutsideRegions(regions, cell)) continue;
                for (int code = kFaceCodeFirst; code <= kFaceCodeLast; ++code) {
                    IndexBox face;
                    GetFaceBox(code, cell, face);
                    if (OnRegionSurface(regions, face) && !add(face)) return false;
                }
            }
    return true;
}

std::optional<GridExcess> GridBeyondLimits(int32_t nx, int32_t ny, int32_t nz) {
    if (nx < 1 || ny < 1 || nz < 1) return std::nullopt;  // no nodes at all
    const int64_t lines[3] = {nx, ny, nz};
    const int64_t nodes = lines[0] * lines[1] * lines[2];
    if (nodes <= kTrnMaxNodes) return std::nullopt;
    GridExcess e;
    e.nodes = nodes;
    e.excess = nodes - kTrnMaxNodes;
    // Strictly greater keeps the earlier axis on ties.
    for (int d = 1; d < 3; ++d)
        if (lines[d] > lines[e.axis]) e.axis = d;
    e.lines = static_cast<int32_t>(lines[e.axis]);
    const int64_t others = nodes / lines[e.axis];
    const int64_t allowed = kTrnMaxNodes / others;
    // Fewer than two lines would leave no element in that direction, hence 0.
    e.allowedLines = allowed >= 2 ? static_cast<int32_t>(allowed) : 0;
    return e;
}

}  // namespace kv::trn
