// Boxes on the axis grid: material zone blocks of regions and the faces on
// which a boundary condition acts. Shared by the writer of the solver input
// and the preview of the conditions editor, so that both find the same faces;
// each keeps its own reaction to a box that does not fit the grid (the writer
// asks and stops, the preview skips the box silently).
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "common/trn/trn_reader.h"

namespace kv::trn {

// A box in grid terms: 1-based grid-line numbers along X (i), Y (j), Z (k).
// A cell (element) is (i, i + 1, j, j + 1, k, k + 1); a face has one equal pair.
struct IndexBox {
    int32_t i1 = 0, i2 = 0, j1 = 0, j2 = 0, k1 = 0, k2 = 0;
    friend bool operator==(const IndexBox&, const IndexBox&) = default;
};

// Face codes of a box, in the order every search tries them:
// 1 lower Z, 2 upper Z, 3 lower X, 4 upper X, 5 lower Y, 6 upper Y.
inline constexpr int kFaceCodeFirst = 1;
inline constexpr int kFaceCodeLast = 6;

// The face `code` of `box`: the box with the pair of that face collapsed
// (code 1: k2 := k1, 2: k1 := k2, 3: i2 := i1, 4: i1 := i2, 5: j2 := j1,
// 6: j1 := j2), the other four bounds copied. For a code outside 1..6 `face`
// is left untouched and the result is false.
bool GetFaceBox(int code, const IndexBox& box, IndexBox& face);

// True when `box` lies inside none of the region boxes (true for no regions).
bool OutsideRegions(std::span<const IndexBox> regions, const IndexBox& box);

// True when `box` lies within one of the six faces of some region box, i.e.
// (for a face of a cell) when it is part of a region's surface. Regions are
// tried in order, each with its faces in code order. False for no regions.
bool OnRegionSurface(std::span<const IndexBox> regions, const IndexBox& box);

// A region box usable as a material zone: every number within 1..n of its
// direction and each pair strictly increasing.
bool RegionBoxOnGrid(const IndexBox& box, int32_t nx, int32_t ny, int32_t nz);

// A condition box usable for faces: every number within 1..n of its direction
// and no pair reversed (equal pairs make a plane or a line).
bool ConditionBoxOnGrid(const IndexBox& box, int32_t nx, int32_t ny, int32_t nz);

// The zone block of a region box (RegionBoxOnGrid must hold) in the element
// numbering of the grid: the in-plane direction with fewer lines runs fastest.
TrnZoneBlock ZoneBlockOfRegion(const IndexBox& box, int32_t nx, int32_t ny);

// The faces of one condition box (ConditionBoxOnGrid must hold), appended to
// `faces` in order:
//  - a planar box (an equal pair) is one face, itself, whatever lies there;
//  - a box with volume stands for the air around the body: for its cells
//    (k outermost, then j, then i) that lie outside every region, each face
//    (codes 1 to 6) that lies on a region's surface.
// Stops early and returns false once `faces` would grow beyond `limit`
// (0 = no limit); the faces up to the limit are kept.
bool AppendConditionFaces(std::span<const IndexBox> regions, const IndexBox& box,
                          std::vector<IndexBox>& faces, size_t limit = 0);

// A grid of nx × ny × nz lines with more nodes than the calculation holds
// (kTrnMaxNodes): how many, how many too many, and the direction with the
// most lines (the first of equals, X before Y before Z) with the lines it
// may keep while the other two stay as they are. A grid within the node
// limit is within the element limit too: 50 × 50 × 50 lines fill both.
struct GridExcess {
    int64_t nodes = 0;
    int64_t excess = 0;          // nodes − kTrnMaxNodes, above 0
    int axis = 0;                // 0 X, 1 Y, 2 Z
    int32_t lines = 0;           // the lines of that direction
    int32_t allowedLines = 0;    // at most this many there; 0 when even 2 are too many
};
// None when the grid fits.
std::optional<GridExcess> GridBeyondLimits(int32_t nx, int32_t ny, int32_t nz);

}  // namespace kv::trn
