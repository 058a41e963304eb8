#include "graphics/render/bands.h"

#include <cmath>

namespace kv::graphics {

namespace {

// Crossing point of `level` on the edge from corner a to corner b.
Vec3f BandsEdgePoint(const Vec3f& ca, const Vec3f& cb, float wa, float wb, float level) {
    const float num = wa - level, den = wa - wb;
    return {ca.x + (cb.x - ca.x) * num / den, ca.y + (cb.y - ca.y) * num / den,
            ca.z + (cb.z - ca.z) * num / den};
}

bool BandsCrossed(float wa, float wb, float level) {
    return (wa < level && level < wb) || (wa > level && level > wb);
}

// Case of the first two crossed edges (e1 < e2), numbered 1..4.
constexpr uint8_t kBandsPairCode[5][5] = {
    {0, 0, 0, 0, 0}, {0, 0, 1, 2, 3}, {0, 0, 0, 4, 5}, {0, 0, 0, 0, 6}, {0, 0, 0, 0, 0},
};

// The band polygon table: rows the case of the lower level, columns the case
// of the upper one. '1'..'4' are the corners, 'L' 'l' the first and second
// crossing of the lower level, 'U' 'u' those of the upper one. Where two
// sequences stand (split by '/') the first applies when c1's value is above
// the upper level (row 0) or at least the lower level (rows 1 to 6).
constexpr const char* kBandsTable[7][7] = {
    {"", "Uu2/Uu341", "Uu32/Uu41", "Uu432/Uu1", "Uu3/Uu412", "Uu43/Uu12", "Uu4/Uu123"},
    {"Ll341/Ll2", "LluU", "Ll3uU", "Ll34uU", "LlUu41", "LlUu1", "Ll3Uu1"},
    {"Ll41/Ll32", "Ll3uU", "LluU", "Ll4uU", "LluU2", "", "LlUu1"},
    {"Ll1/Ll432", "Ll43uU", "Ll4uU", "LluU", "Ll4uU2", "LluU2", "LluU32"},
    {"Ll412/Ll3", "Ll41Uu", "LluU2", "Ll4uU2", "LluU", "Ll4uU", "LlUu12"},
    {"Ll12/Ll43", "Ll1Uu", "", "LluU2", "Ll4uU", "LluU", "LluU3"},
    {"Ll123/Ll4", "Ll1Uu3", "Ll1Uu", "LluU23", "Ll12Uu", "LluU3", "LluU"},
};

}  // namespace

LevelCrossing FaceIsolineSegment(const Vec3f c[4], const float w[4], float level) {
    LevelCrossing out;
    int first = 0;
    for (int e = 1; e <= 4; ++e) {
        const int a = e - 1, b = e % 4;
        if (!BandsCrossed(w[a], w[b], level)) continue;
        const Vec3f p = BandsEdgePoint(c[a], c[b], w[a], w[b], level);
        if (first == 0) {
            first = e;
            out.p1 = p;
        } else {
            out.p2 = p;
            out.code = kBandsPairCode[first][e];
            return out;
        }
    }
    return out;
}

bool BandMeetsCell(const float v[4], float a, float b) {
    bool atLeastA = false, atMostB = false;
    for (int i = 0; i < 4; ++i) {
        if (v[i] >= a) atLeastA = true;
        if (v[i] <= b) atMostB = true;
    }
    return atLeastA && atMostB;
}

std::vector<BandLevels> MakeBandLevels(float rangeMin, float rangeMax, int n) {
    std::vector<BandLevels> bands(size_t(n) + 2);
    const float step = std::fabs(rangeMax - rangeMin) / float(n);
    // The margins are added in double and kept as singles.
    const float bottom = float(double(rangeMin) - 0.0001);
    const float top = float(double(rangeMax) + 0.0001);
    bands[0] = {-1e10f, bottom};
    float level = bottom;
    for (int k = 1; k <= n; ++k) {
        const float a = level;
        level = k == n ? top : a + step;
        bands[size_t(k)] = {a, level};
    }
    bands[size_t(n) + 1] = {top, 1e10f};
    return bands;
}

int BandPolygon(const Vec3f c[4], const float v[4], float a, float b, Vec3f out[6]) {
    if (!BandMeetsCell(v, a, b)) return 0;
    bool whole = true;
    for (int i = 0; i < 4; ++i)
        if (!(v[i] >= a && v[i] <= b)) whole = false;
    if (whole) {
        for (int i = 0; i < 4; ++i) out[i] = c[i];
        return 4;
    }
    const LevelCrossing lo = FaceIsolineSegment(c, v, a);
    const LevelCrossing up = FaceIsolineSegment(c, v, b);
    return BandPolygonFromCrossings(c, v[0], a, b, lo, up, out);
}

int BandPolygonFromCrossings(const Vec3f c[4], float v1, float a, float b, const LevelCrossing& lo,
                             const LevelCrossing& up, Vec3f out[6]) {
    if (lo.code > 6 || up.code > 6) return 0;
    const char* cell = kBandsTable[lo.code][up.code];
    const char* slash = nullptr;
    for (const char* p = cell; *p; ++p)
        if (*p == '/') slash = p;
    const char* begin = cell;
    const char* end = cell;
    while (*end && *end != '/') ++end;
    if (slash) {
        const bool firstOne = lo.code == 0 ? v1 > b : v1 >= a;
        if (!firstOne) {
            begin = slash + 1;
            end = begin;
            while (*end) ++end;
        }
    }
    int n = 0;
    for (const char* p = begin; p != end && n < 6; ++p) {
        switch (*p) {
        case 'L': out[n++] = lo.p1; break;
        case 'l': out[n++] = lo.p2; break;
        case 'U': out[n++] = up.p1; break;
        case 'u': out[n++] = up.p2; break;
        default: out[n++] = c[*p - '1']; break;
        }
    }
    return n;
}

}  // namespace kv::graphics
