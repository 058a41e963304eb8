// The condensation tests on a vapour field and the zone iteration: a table of
// small fields for the largest excess and its heading, and walls whose Glaser
// construction is known for the zone that grows pass after pass.
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <cmath>
#include <map>
#include <set>

#include "calc/context.h"
#include "calc/field.h"
#include "calc/flows.h"
#include "calc/numerics.h"
#include "calc/text_ids.h"
#include "calc/vapour.h"
#include "engine_support.h"
#include "tests/support/test_support.h"

using namespace enginetest;
namespace txt = kv::calc::txt;

namespace {

using Zone = std::vector<std::pair<int32_t, float>>;

// Headings of the largest excess, in the order shown.
std::vector<std::string> ExcessHeadings(const RecordingStatus& s) {
    std::vector<std::string> out;
    const std::string id = std::to_string(txt::kHeadPressureExcess);
    for (const std::string& h : s.headers)
        if (h.compare(0, id.size(), id) == 0) out.push_back(h.substr(id.size()));
    return out;
}

}  // namespace

TEST(CondensationTests, LargestExcessItsNodeAndHeading) {
    // Solvar runs with the user's LC_NUMERIC; the heading keeps its point.
    kvtest::NumericLocaleScope czech;
    // Four nodes at 0 °C; each case sets the pressure of a node as psat
    // plus an excess (kPa), the others stay 0.001 kPa below saturation.
    const float ps = SaturationPressureKPa(0);
    const float oneBitBelow = std::nextafter(ps, 0.0f);
    struct Case {
        const char* what;
        std::map<int, float> pressures;  // node -> pressure
        Zone zone;                       // nodes held at saturation
        bool condenses;
        int32_t node;
        const char* heading;
    };
    const Case cases[] = {
        {"all below", {}, {}, false, 0, " 0.1 Pa"},
        {"one exactly at saturation", {{3, ps}}, {}, true, 0, " 0.1 Pa"},
        {"excess of 0.00123 kPa", {{2, ps + 0.00123f}}, {}, true, 2, " 1.2 Pa"},
        {"equal largest excesses: the lower node", {{2, ps + 0.002f}, {3, ps + 0.001f}, {4, ps + 0.002f}}, {},
         true, 2, " 2.0 Pa"},
        {"two-digit excess", {{4, ps + 0.0123f}}, {}, true, 4, "12.3 Pa"},
        {"a free node one bit below saturation", {{2, oneBitBelow}}, {}, false, 0, " 0.1 Pa"},
        {"a held node one bit below saturation", {{2, oneBitBelow}}, {{2, ps}}, true, 0, " 0.1 Pa"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CalcModel m;
        m.nodeCount = 4;
        m.nodeTemperatures.assign(5, 0.0f);
        m.nodePressures.assign(5, ps - 0.001f);
        for (const auto& [n, p] : c.pressures) m.nodePressures[n] = p;
        RecordingStatus status;
        NullProtocolSink protocol;
        RunContext ctx(m, status, protocol, kSkylineEntriesInMemory);
        EXPECT_EQ(HasCondensation(m, c.zone), c.condenses);
        EXPECT_EQ(MaxPressureExcess(ctx), c.node);
        EXPECT_EQ(ExcessHeadings(status), std::vector<std::string>{c.heading});
    }
}

namespace {

// Wool in ten cells behind a tight outer board: under a humid interior the
// saturated plane at the board widens into the wool.
Wall GrowingZoneWall() {
    Wall w{0, {{0.2f, 10, 0.04f, 0.04f, 1}, {0.02f, 1, 0.2f, 0.2f, 2000}}};
    w.rhi = 60;
    w.rhe = 90;
    return w;
}

// Planes (0-based) that the Glaser construction holds at saturation: the
// inner vertices of the lower convex hull of the points (z, psat) between the
// interior air (0, pi) and the exterior air (zTotal, pe). `margin` receives
// the least distance of another plane's point above the hull.
std::vector<size_t> GlaserZone(const WallProfile& w, double pi, double pe, double& margin) {
    struct P { double z, p; long plane; };
    std::vector<P> pts{{0, pi, -1}};
    for (size_t c = 0; c < w.t.size(); ++c)
        pts.push_back({w.z[c], SaturationPressureKPa(static_cast<float>(w.t[c])), static_cast<long>(c)});
    pts.push_back({w.zTotal, pe, -1});
    std::vector<P> hull;
    for (const P& q : pts) {
        while (hull.size() >= 2) {
            const P& o = hull[hull.size() - 2];
            const P& a = hull.back();
            if ((a.z - o.z) * (q.p - o.p) - (a.p - o.p) * (q.z - o.z) > 0) break;
            hull.pop_back();
        }
        hull.push_back(q);
    }
    std::vector<size_t> zone;
    for (const P& h : hull)
        if (h.plane >= 0) zone.push_back(static_cast<size_t>(h.plane));
    margin = 1e9;
    for (const P& q : pts) {
        if (q.plane < 0 || std::count(zone.begin(), zone.end(), static_cast<size_t>(q.plane))) continue;
        for (size_t i = 1; i < hull.size(); ++i)
            if (hull[i - 1].z <= q.z && q.z <= hull[i].z) {
                const double s = (q.z - hull[i - 1].z) / (hull[i].z - hull[i - 1].z);
                margin = std::min(margin, q.p - (hull[i - 1].p + s * (hull[i].p - hull[i - 1].p)));
            }
    }
    return zone;
}

// The wall's design temperature field from a whole run, then its vapour field
// and zone iteration driven step by step, so that the list of held nodes
// stays readable.
struct ZoneRun {
    CalcModel m;
    RecordingStatus status;  // of the zone steps
    Zone zone;
    bool ok = false;
    int passes = 0;          // passes of the iteration
};

void RunZone(const TaskInput& task, float tolerance, ZoneRun& r) {
    QTemporaryDir dir;
    RecordingStatus runStatus;
    RecordingProtocol protocol;
    NullResultSink results;
    ASSERT_EQ(RunInMemory(task, dir.path().toStdString() + "/w.", {"1", "2", "0", "0", "c"}, runStatus,
                          protocol, results, r.m),
              RunOutcome::Completed);
    r.m.zoneTolerance = tolerance;
    NullProtocolSink sink;
    RunContext ctx(r.m, r.status, sink, kSkylineEntriesInMemory);
    std::fill(r.m.nodePressures.begin(), r.m.nodePressures.end(), 0.0f);
    ASSERT_TRUE(SolveField(ctx, kModePressure, 1, false));
    ASSERT_TRUE(HasCondensation(r.m, ctx.fixedNodes));
    const int32_t k = MaxPressureExcess(ctx);
    ASSERT_NE(k, 0);
    r.ok = CondensationZoneIteration(ctx, kModePressure, 1, k);
    r.zone = ctx.fixedNodes;
    r.passes = static_cast<int>(ctx.zonePasses);
}

// Plane along the heat flow of each node of a wall across X.
std::map<int32_t, size_t> PlaneOfNode(const CalcModel& m, size_t planes) {
    std::map<int32_t, size_t> plane;
    for (size_t a = 0; a < planes; ++a)
        for (int u = 1; u <= 2; ++u)
            for (int v = 1; v <= 2; ++v) plane[NodeAt(m, 0, static_cast<int>(a) + 1, u, v)] = a;
    return plane;
}

}  // namespace

TEST(ZoneIteration, GrowingZoneAtEachPrecision) {
    const Wall w = GrowingZoneWall();
    const WallProfile exact = ExactWall(w, w.ti, w.te);
    const double pi = AirPressure(w.ti, w.rhi), pe = AirPressure(w.te, w.rhe);
    double margin = 0;
    const std::vector<size_t> glaser = GlaserZone(exact, pi, pe, margin);
    // The fixture: a zone of several planes, every other plane clearly off it.
    ASSERT_GE(glaser.size(), 3u);
    ASSERT_GT(margin, 1e-3);

    struct Case { float tolerance; };
    int previousPasses = 0;
    for (const Case c : {Case{0.9f}, Case{0.2f}, Case{0.001f}}) {
        SCOPED_TRACE(c.tolerance);
        ZoneRun r;
        RunZone(WallTask(w), c.tolerance, r);
        ASSERT_TRUE(r.ok);
        const CalcModel& m = r.m;
        const auto plane = PlaneOfNode(m, exact.t.size());

        // Each node joins once, held at the saturation pressure of its temperature,
        // and whole planes join (the four corners of a plane are alike).
        std::map<size_t, int> heldPerPlane;
        std::set<int32_t> nodes;
        for (const auto& [n, p] : r.zone) {
            EXPECT_TRUE(nodes.insert(n).second) << "node " << n << " fixed twice";
            EXPECT_EQ(p, SaturationPressureKPa(m.nodeTemperatures[n]));
            EXPECT_NEAR(m.nodePressures[n], p, 1e-6);
            ++heldPerPlane[plane.at(n)];
        }
        std::vector<size_t> held;
        for (const auto& [a, count] : heldPerPlane) {
            EXPECT_EQ(count, 4) << "plane " << a + 1;
            held.push_back(a);
        }
        // The Glaser zone is always inside; the finest precision finds exactly it,
        // one plane per pass.
        for (size_t a : glaser) EXPECT_TRUE(heldPerPlane.count(a)) << "plane " << a + 1;
        if (c.tolerance == 0.001f) {
            EXPECT_EQ(held, glaser);
            EXPECT_EQ(r.passes, static_cast<int>(glaser.size()));
        }
        EXPECT_GE(r.passes, previousPasses);
        previousPasses = r.passes;

        // The pass loop stopped because nothing exceeds saturation by 0.1 Pa.
        const auto headings = ExcessHeadings(r.status);
        ASSERT_EQ(headings.size(), static_cast<size_t>(r.passes) + 1);
        EXPECT_EQ(headings.back(), " 0.1 Pa");
        for (int32_t n = 1; n <= m.nodeCount; ++n)
            EXPECT_LE(m.nodePressures[n] - SaturationPressureKPa(m.nodeTemperatures[n]), 0.0001f) << n;

        // The flows are those of the Glaser construction through the outermost
        // held planes.
        float in = 0, out = 0;
        ComputeVapourFlows(m, 0, in, out);
        const size_t first = held.front(), last = held.back();
        const double gIn = exact.FlowIn(first, SaturationPressureKPa(static_cast<float>(exact.t[first])), pi);
        const double gOut = exact.FlowOut(last, SaturationPressureKPa(static_cast<float>(exact.t[last])), pe);
        EXPECT_NEAR(in, gIn, 1e-3 * gIn);
        EXPECT_NEAR(out, gOut, 1e-3 * gOut);
    }
}

TEST(ZoneIteration, PassLoopEndsWhenAPassFixesNoNewNode) {
    // A layer and an interior surface so permeable that the penalty cannot
    // hold the plane behind them: it stays above saturation, the largest
    // excess stays on it, and the pass that finds no new node is the last.
    Wall w{0, {{0.01f, 1, 0.5f, 0.5f, 1e-9f}, {0.02f, 1, 0.2f, 0.2f, 100000}}};
    w.rhi = 80;
    TaskInput in = WallTask(w);
    in.patches[0].vapourCode = 1e12f;
    ZoneRun r;
    RunZone(in, 0.001f, r);
    ASSERT_TRUE(r.ok);
    // The last pass listed only nodes held already, and no search for the
    // largest excess followed it, though an excess remains.
    EXPECT_GE(r.passes, 2);
    std::set<int32_t> distinct;
    for (const auto& f : r.zone) distinct.insert(f.first);
    EXPECT_LT(distinct.size(), r.zone.size());
    EXPECT_EQ(ExcessHeadings(r.status).size(), static_cast<size_t>(r.passes));
    float largest = 0;
    for (int32_t n = 1; n <= r.m.nodeCount; ++n)
        largest = std::max(largest, r.m.nodePressures[n] - SaturationPressureKPa(r.m.nodeTemperatures[n]));
    EXPECT_GT(largest, 0.0001f);
}
