/*
 * Builds the solver grid's axis lists from the box edges in stem.DT3 and stem.DT4 and refines them
 * until the grid points inside the regions fit a limit of unknowns. BaseAxes fills each
 * direction's list with the box edges and checks the unrefined grid. RefineAxis splits intervals
 * that are too long, or too uneven next to a neighbour. While the count stays above the limit,
 * GenerateNet relaxes the targets by 5 % and starts over from the base lists. All of it works on
 * the shared axis lists and NumUnknowns, and the panel receives progress texts and the final limit
 * and targets, which a later run reads back.
 */
#include "main/task/gridgen.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>

#include "main/task/records.h"
#include "platform/core/numtext.h"

namespace kv {

namespace {

// 65000 caps both the base grid and any limit; 50 is the lowest limit GenerateNet accepts.
constexpr int32_t kMaxUnknowns = 65000;
constexpr int32_t kMinLimit = 50;

// Box edge index by direction (0 X, 1 Y, 2 Z), looked up with the Axis value cast to int.
const int kEdgeLo[3] = {kX1, kY1, kZ1};
const int kEdgeHi[3] = {kX2, kY2, kZ2};

std::string Dt3Path(const std::string& stem) { return TaskFile(stem, "DT3"); }
std::string Dt4Path(const std::string& stem) { return TaskFile(stem, "DT4"); }

// Interval i of a list: entry i+1 - entry i, formed in double.
double IntervalD(const AxisArray& v, int i) {
    return static_cast<double>(v[i + 1]) - static_cast<double>(v[i]);
}

class WaitCursor {
public:
    // A null panel makes the guard do nothing; the cursor is turned back when the guard leaves
    // scope, on early returns too.
    explicit WaitCursor(NetPanel* p) : p_(p) { if (p_) p_->WaitCursor(true); }
    ~WaitCursor() { if (p_) p_->WaitCursor(false); }
private:
    NetPanel* p_;
};

}  // namespace

NetMessage NetFailureMessage(NetFailure f) {
    NetMessage m;
    m.titleId = 28;  // "Pozor"
    constexpr int kCannotCalculate = 9071;  // "Bez úpravy vstupních dat nebude bohužel možné provést výpočet."
    switch (f) {
        case NetFailure::None:
            // No failure means no box: title 0 and no lines.
            m.titleId = 0;
            break;
        case NetFailure::TooManyAxes:
        // Both axis failures show the same lines.
        case NetFailure::TooManyAxesRetry:
            m.lineIds = {2211, kCannotCalculate};  // "Příliš mnoho os!"
            break;
        case NetFailure::TooManyUnknowns:
            m.lineIds = {2212, kCannotCalculate};  // "Příliš mnoho neznámých!"
            break;
        case NetFailure::LimitTooLow:
            m.stopIcon = true;
            m.lineIds = {2213, 2214};  // the limit is too low; raise it and generate again
            break;
    }
    return m;
}

RegionBoxes LoadRegionBoxes(const std::string& stem) {
    RegionBoxes out;
    for (const RecDT3& page : ReadRecords<RecDT3>(Dt3Path(stem))) {
        for (int r = 0; r < kRowsPerPage; ++r) {
            // Only rows whose used value is exactly 1 are regions; stem.DT4 is not read here.
            if (page.Used(r) != 1) continue;
            RegionBoxes::Box b;
            for (int d = 0; d < 3; ++d) {
                // Each edge is moved 1e-6 outwards in double before it is stored as a single; the
                // tests that read these edges are inclusive.
                b.lo[d] = static_cast<float>(static_cast<double>(page.Box(r, kEdgeLo[d])) - 1e-6);
                b.hi[d] = static_cast<float>(static_cast<double>(page.Box(r, kEdgeHi[d])) + 1e-6);
            }
            out.boxes.push_back(b);
        }
    }
    return out;
}

bool PointInRegions(const RegionBoxes& regions, float x, float y, float z) {
    for (const auto& b : regions.boxes)
        if (b.lo[0] <= x && x <= b.hi[0] && b.lo[1] <= y && y <= b.hi[1] && b.lo[2] <= z &&
            z <= b.hi[2])
            return true;
    return false;
}

bool PointInRegions(const std::string& stem, float x, float y, float z) {
    return PointInRegions(LoadRegionBoxes(stem), x, y, z);
}

void ReadCorners(const std::string& stem, Axis a, int16_t& flag) {
    // Only this direction's list is emptied, so the other two keep their entries.
    flag = 0;
    ClearAxis(a);
    int d = static_cast<int>(a);
    // Rows of stem.DT3 are read before those of stem.DT4, low edge before high; the first full
    // list stops the reading with flag 1.
    for (const RecDT3& page : ReadRecords<RecDT3>(Dt3Path(stem)))
        for (int r = 0; r < kRowsPerPage; ++r) {
            if (page.Used(r) != 1) continue;
            AddAxis(a, page.Box(r, kEdgeLo[d]), flag);
            if (flag == 1) return;
            AddAxis(a, page.Box(r, kEdgeHi[d]), flag);
            if (flag == 1) return;
        }
    for (const RecDT4& page : ReadRecords<RecDT4>(Dt4Path(stem)))
        for (int r = 0; r < kRowsPerPage; ++r) {
            if (page.Used(r) != 1) continue;
            AddAxis(a, page.Box(r, kEdgeLo[d]), flag);
            if (flag == 1) return;
            AddAxis(a, page.Box(r, kEdgeHi[d]), flag);
            if (flag == 1) return;
        }
}
void ReadCornersX(const std::string& s, int16_t& f) { ReadCorners(s, Axis::X, f); }
void ReadCornersY(const std::string& s, int16_t& f) { ReadCorners(s, Axis::Y, f); }
void ReadCornersZ(const std::string& s, int16_t& f) { ReadCorners(s, Axis::Z, f); }

int32_t CountGridUnknowns(const std::string& stem, NetPanel* panel, const NetTexts& texts) {
    const RegionBoxes regions = LoadRegionBoxes(stem);
    int32_t count = 0;
    int32_t shown = -1;
    auto report = [&] {
        // Progress shows at every multiple of 1000, 0 included, and only once per value, since the
        // count stays put over points outside the regions.
        if (panel && count % 1000 == 0 && count != shown) {
            shown = count;
            panel->ShowProgress(texts.checking + " " + std::to_string(count));
        }
    };
    // Points are visited X slowest, Z fastest; the regions that hold the X
    // value, then those that also hold the Y value, are picked once per line
    // so that a point is tested only against the regions that can hold it.
    std::vector<const RegionBoxes::Box*> inX, inXY;
    for (int32_t i = 0; i <= AxisUpperX; ++i) {
        const float x = AxisX[i];
        inX.clear();
        for (const auto& b : regions.boxes)
            if (b.lo[0] <= x && x <= b.hi[0]) inX.push_back(&b);
        for (int32_t j = 0; j <= AxisUpperY; ++j) {
            const float y = AxisY[j];
            inXY.clear();
            for (const auto* b : inX)
                if (b->lo[1] <= y && y <= b->hi[1]) inXY.push_back(b);
            for (int32_t k = 0; k <= AxisUpperZ; ++k) {
                const float z = AxisZ[k];
                for (const auto* b : inXY)
                    if (b->lo[2] <= z && z <= b->hi[2]) {
                        // The break counts a point once, even where several regions overlap at it.
                        ++count;
                        break;
                    }
                report();
            }
        }
    }
    return count;
}

// The lists are reset once, then X, Y and Z are read in turn, each under its own wait cursor; a
// direction is read only while no list is full.
NetFailure BaseAxes(const std::string& stem, NetPanel* panel) {
    ResetAxes();
    int16_t flag = 0;
    {
        WaitCursor wait(panel);
        ReadCornersX(stem, flag);
    }
    if (flag != 1) {
        WaitCursor wait(panel);
        ReadCornersY(stem, flag);
    }
    if (flag != 1) {
        WaitCursor wait(panel);
        ReadCornersZ(stem, flag);
    }
    // A full list returns before sorting, so the lists stay as read.
    if (flag == 1) return NetFailure::TooManyAxes;
    SortAxes();
    WaitCursor wait(panel);
    // Refining only adds lines, so an unrefined grid above 65000 can never meet any limit.
    if (CountGridUnknowns(stem) > kMaxUnknowns) return NetFailure::TooManyUnknowns;
    return NetFailure::None;
}

int FindLongInterval(Axis a, float length) {
    const AxisArray& v = AxisValues(a);
    int32_t upper = AxisUpper(a);
    // Returns the first interval longer than length, compared in single precision; -1 when there
    // is none, which includes a list of fewer than two entries.
    for (int i = 0; i < upper; ++i)
        if (static_cast<float>(IntervalD(v, i)) > length) return i;
    return -1;
}

int FindUnevenPair(Axis a, float ratio) {
    const AxisArray& v = AxisValues(a);
    int32_t upper = AxisUpper(a);
    // For each neighbouring pair the longer interval is the one to split (the right one when they
    // are equal): intervals 1 and 2 with ratio 1.5 give q = 2 > 1.5, so i + 1 is returned.
    for (int i = 0; i + 1 < upper; ++i) {
        double dd1 = IntervalD(v, i), dd2 = IntervalD(v, i + 1);
        float d1 = static_cast<float>(dd1), d2 = static_cast<float>(dd2);
        int candidate;
        double longer, shorter;
        if (d2 < d1) {
            candidate = i;
            longer = dd1;
            shorter = dd2;
        } else {
            candidate = i + 1;
            longer = dd2;
            shorter = dd1;
        }
        if (longer <= 0.0) continue;  // two empty intervals: nothing to split
        // A zero interval beside a nonzero one makes q infinite, so that pair counts as uneven for
        // any finite ratio.
        float q = shorter > 0.0 ? static_cast<float>(longer / shorter) : INFINITY;
        if (q > ratio) return candidate;
    }
    return -1;
}

namespace {
// Adds the midpoint of interval k and sorts. flag 1 when the list is full or
// the midpoint adds nothing (an interval too short to be split at four
// decimals), which would otherwise be found again and again.
void SplitInterval(Axis a, int k, int16_t& flag) {
    AxisArray& v = AxisValues(a);
    float len = static_cast<float>(IntervalD(v, k));
    // The midpoint is formed in double from the single-precision length: entries 2 and 3 give 2.5.
    float mid = static_cast<float>(static_cast<double>(v[k]) + static_cast<double>(len) / 2.0);
    int32_t before = AxisUpper(a);
    AddAxis(a, mid, flag);
    if (flag == 0 && AxisUpper(a) == before) flag = 1;
    // Sorting after each split keeps the entries in value order, which the next search's interval
    // indices rely on.
    SortAxes();
}
}  // namespace

void RefineAxis(Axis a, float ratio, float length, int16_t& flag) {
    flag = 0;
    // All long intervals are split before unevenness is checked; a split that adds no entry sets
    // flag 1, so a stuck search stops instead of looping.
    for (int k; (k = FindLongInterval(a, length)) >= 0;) {
        SplitInterval(a, k, flag);
        if (flag == 1) return;
    }
    for (int k; (k = FindUnevenPair(a, ratio)) >= 0;) {
        SplitInterval(a, k, flag);
        if (flag == 1) return;
    }
    // Once here, every interval meets both targets.
    flag = 0;
}

int32_t DerivedMaxUnknowns(int32_t x, int32_t y, int32_t z) {
    // The product is formed in double so it cannot overflow: 10, 10, 10 gives 3000; a value
    // outside the int32 range gives 0.
    const double v = 3.0 * double(x) * double(y) * double(z);
    return v >= -2147483648.0 && v <= 2147483647.0 ? int32_t(v) : 0;
}

bool ParseNumberText(const std::string& text, float& out) {
    // Commas become points, so "1,5" and "1.5" both read as 1.5.
    std::string t = text;
    for (char& c : t)
        if (c == ',') c = '.';
    return plat::ParseSingle(t, '.', out);
}

namespace {

// Each relaxing multiplies by 1.05: 1.5 becomes 1.575.
float Relax(float v) { return static_cast<float>(static_cast<double>(v) * 1.05); }

std::string ProgressAxes(const NetTexts& t) {
    return t.generating + " " + std::to_string(AxisUpperX + 1) + "x" +
           std::to_string(AxisUpperY + 1) + "x" + std::to_string(AxisUpperZ + 1) + " " + t.axes;
}

// The stored targets of the last generation, or false when a text is no
// number. A direction whose stored length is not above 0 (the length a flat
// direction stores, which relaxing never makes grow) or whose ratio is below
// 1 (which no pair of intervals can meet) is no target: `usable` is false
// for it, and it takes the starting targets.
bool StoredTargets(const NetPanel& panel, float ratio[3], float length[3], bool usable[3]) {
    for (int d = 0; d < 3; ++d) {
        if (!ParseNumberText(panel.RatioText(d), ratio[d])) return false;
        if (!ParseNumberText(panel.LengthText(d), length[d])) return false;
        usable[d] = std::isfinite(ratio[d]) && std::isfinite(length[d]) && ratio[d] >= 1.0f && length[d] > 0.0f;
    }
    return true;
}

float Extent(Axis a) {
    const AxisArray& v = AxisValues(a);
    int32_t upper = AxisUpper(a);
    // An empty list has no extent; otherwise it is the distance from the first entry to the last,
    // which is the span once the list is sorted.
    if (upper < 0) return 0.0f;
    return static_cast<float>(std::fabs(static_cast<double>(v[upper]) - static_cast<double>(v[0])));
}

}  // namespace

NetFailure GenerateNet(const std::string& stem, int32_t maxUnknowns, int32_t minAxesX,
                       int32_t minAxesY, int32_t minAxesZ, NetPanel& panel, const NetTexts& texts,
                       NetKeep* keep) {
    // A minimum below 3 lines per direction is raised to 3, so the starting length is at most half
    // the extent.
    const float minAxes[3] = {static_cast<float>(std::max(minAxesX, 3)),
                              static_cast<float>(std::max(minAxesY, 3)),
                              static_cast<float>(std::max(minAxesZ, 3))};
    int32_t limit = std::clamp(maxUnknowns, kMinLimit, kMaxUnknowns);

    panel.ShowProgress(texts.generating);
    NetFailure f = BaseAxes(stem, &panel);
    if (f != NetFailure::None) return f;

    int32_t u = CountGridUnknowns(stem);
    // Because refining only adds lines, a base grid above the limit raises the limit to its size
    // plus 100, capped at 65000: base 500 with limit 300 gives 600.
    if (u > limit) limit = std::min(u + 100, kMaxUnknowns);

    float storedLimit = 0.0f;
    const bool limitStored = ParseNumberText(panel.LimitText(), storedLimit) && std::isfinite(storedLimit);
    if (keep) keep->kept = false;
    const int32_t ownLimit = limit;
    bool raised = false;
    // When keep reports more current unknowns than the limit, the limit is raised so a grid that
    // large stays allowed; raised records that this happened.
    if (keep && keep->currentUnknowns > limit) {
        // The last generation's limit reproduces its grid with its stored
        // targets; without one, the current grid's own size caps it.
        const double stored = limitStored ? std::nearbyint(static_cast<double>(storedLimit)) : 0.0;
        limit = stored >= keep->currentUnknowns && stored <= kMaxUnknowns ? static_cast<int32_t>(stored)
                                                                          : std::min(keep->currentUnknowns, kMaxUnknowns);
        raised = true;
    }

    float ratio[3], length[3];
    // Stored targets are reused only when the stored limit rounds to the limit now in force;
    // otherwise every direction takes the starting targets.
    bool sameLimit = limitStored && std::nearbyint(static_cast<double>(storedLimit)) == static_cast<double>(limit);
    bool usable[3] = {false, false, false};
    if (!(sameLimit && StoredTargets(panel, ratio, length, usable))) usable[0] = usable[1] = usable[2] = false;
    for (int d = 0; d < 3; ++d) {
        if (usable[d]) continue;
        ratio[d] = 1.5f;
        // A starting length of extent / (minAxes − 1) splits the extent into at least minAxes − 1
        // intervals: extent 12 with 3 lines gives length 6.
        length[d] = Extent(static_cast<Axis>(d)) / (minAxes[d] - 1.0f);
    }
    float extent[3];
    for (int d = 0; d < 3; ++d) extent[d] = Extent(static_cast<Axis>(d));

    int32_t n = 0;
    for (;;) {
        panel.ShowProgress(ProgressAxes(texts));
        for (int d = 0; d < 3; ++d) {
            const Axis a = static_cast<Axis>(d);
            float r = ratio[d], L = length[d];
            for (;;) {
                int16_t flag = 0;
                // A failed refinement loosens both targets by 5 % and rebuilds this direction's
                // list from the box edges, dropping the midpoints already added; LimitTooLow ends
                // the retries once the ratio passes 1e20 or the length passes the extent.
                RefineAxis(a, r, L, flag);
                if (flag == 0) break;
                r = Relax(r);
                L = Relax(L);
                if (r > 1e20f || L > extent[d]) return NetFailure::LimitTooLow;
                AxisValues(a).fill(kAxisUnused);
                ClearAxis(a);
                {
                    WaitCursor wait(&panel);
                    ReadCorners(stem, a, flag);
                }
                if (flag == 1) return NetFailure::TooManyAxesRetry;
                SortAxes();
            }
            ratio[d] = r;
            length[d] = L;
            panel.ShowProgress(ProgressAxes(texts));
        }
        {
            WaitCursor wait(&panel);
            // This count shows progress on the panel, unlike the others.
            n = CountGridUnknowns(stem, &panel, texts);
        }
        if (n <= limit) break;
        // With too many unknowns every target loosens by 5 % and all lists are rebuilt from the
        // boxes, so the next pass refines less.
        for (int d = 0; d < 3; ++d) {
            ratio[d] = Relax(ratio[d]);
            length[d] = Relax(length[d]);
        }
        f = BaseAxes(stem, &panel);
        u = CountGridUnknowns(stem);
        // The limit can rise here as it does at the start; a failed base read is only returned
        // after this count.
        if (u > limit) limit = std::min(u + 100, kMaxUnknowns);
        if (f != NetFailure::None) return f;
    }

    NumUnknowns = n;
    // kept is true only when keep raised the limit and the final grid still exceeds the limit this
    // run would have used on its own.
    if (keep) keep->kept = raised && n > ownLimit;
    const char sep = panel.DecimalSeparator();
    // The limit and targets written back are the ones in force at the end, so a later run with the
    // same limit starts from them.
    panel.SetLimitText(std::to_string(limit));
    for (int d = 0; d < 3; ++d) {
        panel.SetRatioText(d, plat::SingleText(ratio[d], sep));
        panel.SetLengthText(d, plat::SingleText(length[d], sep));
    }
    return NetFailure::None;
}

}  // namespace kv
