// Levels on a quadrilateral whose values are linear along each edge: where a
// level crosses the edges, and which part of the quadrilateral lies in a band
// [A, B]. One geometry serves the faces of the 3D views (model coordinates)
// and the cells of the 2D sections (plot coordinates, z = 0).
//
// Corners c1..c4 run around the quadrilateral; edge 1 joins c1 and c2, edge 2
// c2 and c3, edge 3 c3 and c4, edge 4 c4 and c1 (walked in that direction).
// An edge is crossed only when one end is strictly above the level and the
// other strictly below: a corner equal to the level makes no crossing. The
// arithmetic is single precision throughout; a value that leaves the single
// range gives non-finite points, which the canvas drops.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/drawlist.h"

namespace kv::graphics {

struct Vec3f {
    float x = 0, y = 0, z = 0;
    friend bool operator==(const Vec3f&, const Vec3f&) = default;
};

// The crossing case of a level: the pair of the first two crossed edges,
// 0 fewer than two, 1 edges 1-2, 2 1-3, 3 1-4, 4 2-3, 5 2-4, 6 3-4. A level
// crossing all four edges (a saddle) is case 1. Point 1 lies on the lower
// edge of the pair, point 2 on the higher; with case 0 they mean nothing.
struct LevelCrossing {
    uint8_t code = 0;
    Vec3f p1, p2;
};
LevelCrossing FaceIsolineSegment(const Vec3f corner[4], const float value[4], float level);

// True when at least one value is >= a and at least one is <= b.
bool BandMeetsCell(const float value[4], float a, float b);

struct BandLevels {
    float a = 0, b = 0;  // the closed interval [a, b]
};
// The band boundaries of a range divided into n bands: entry 0 is the band
// below the range [-1e10, min - 0.0001], entries 1..n cover the range (each
// inner boundary the one before plus |max - min| / n, rounded to single at
// every addition; the top one set to max + 0.0001 directly), entry n + 1 the
// band above it [max + 0.0001, 1e10]. The sections use entries 1..n only.
std::vector<BandLevels> MakeBandLevels(float rangeMin, float rangeMax, int n);

// The part of the quadrilateral whose values lie in [a, b], as the vertices
// of one polygon in order around its boundary (at most six): the whole
// quadrilateral when every value lies in the band, else the polygon of the
// band table by the crossing cases of a (row) and b (column), which starts
// with the crossings of a (of b when a crosses nothing). Returns the vertex
// count, 0 when the band misses the quadrilateral or the table has no
// polygon for the pair of cases. Exact wherever no level crosses all four
// edges and no corner equals a or b.
int BandPolygon(const Vec3f corner[4], const float value[4], float a, float b, Vec3f out[6]);
// The table alone, for crossings already found: `lower` those of a, `upper`
// those of b; c1's value chooses between the two arrangements of a cell.
int BandPolygonFromCrossings(const Vec3f corner[4], float valueAtC1, float a, float b,
                             const LevelCrossing& lower, const LevelCrossing& upper, Vec3f out[6]);

}  // namespace kv::graphics
