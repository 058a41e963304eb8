// Factors kept and used again, and the condensation-zone passes solved
// through them: whole runs against runs that factorise every solution afresh
// and solve every pass completely (the plain pass loop).
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <cmath>
#include <cstring>
#include <map>
#include <memory>

#include "calc/context.h"
#include "calc/field.h"
#include "calc/numerics.h"
#include "calc/phase_times.h"
#include "calc/text_ids.h"
#include "calc/vapour.h"
#include "calc/zone_passes.h"
#include "engine_support.h"
#include "tests/calc/calc_run_support.h"
#include "tests/support/test_support.h"

using namespace enginetest;
namespace txt = kv::calc::txt;

namespace {

using Zone = std::vector<std::pair<int32_t, float>>;

// Every solution factorised afresh, every zone pass solved completely.
EngineOptions Fresh() {
    EngineOptions o;
    o.factors.maxSets = 0;
    o.factors.zonePassesThroughFactors = false;
    return o;
}

// The same Singles, bit for bit (a difference names its first index).
void ExpectSameBits(const std::vector<float>& a, const std::vector<float>& b, const std::string& what) {
    ASSERT_EQ(a.size(), b.size()) << what;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::memcmp(&a[i], &b[i], sizeof(float)) != 0) {
            ADD_FAILURE() << what << " differs at " << i << ": " << a[i] << " / " << b[i];
            return;
        }
}
template <size_t N>
void ExpectSameBits(const std::array<float, N>& a, const std::array<float, N>& b, const std::string& what) {
    ExpectSameBits(std::vector<float>(a.begin(), a.end()), std::vector<float>(b.begin(), b.end()), what);
}

void ExpectSameResults(const CalcModel& kept, const CalcModel& fresh) {
    ExpectSameBits(kept.nodeTemperatures, fresh.nodeTemperatures, "temperatures");
    ExpectSameBits(kept.nodePressures, fresh.nodePressures, "pressures");
    ExpectSameBits(kept.monthRate, fresh.monthRate, "monthly rates");
    ExpectSameBits(kept.monthMa, fresh.monthMa, "monthly amounts");
    EXPECT_EQ(kept.startMonth, fresh.startMonth);
    EXPECT_EQ(std::memcmp(&kept.annualCondensate, &fresh.annualCondensate, sizeof(float)), 0);
}

// Counts of a run: factorisations and solutions through kept factors.
struct Counted {
    PhaseTimes times;
    explicit Counted() { SetPhaseTimes(&times); }
    ~Counted() { SetPhaseTimes(nullptr); }
};

}  // namespace

TEST(KeptFactors, BalanceFixturesWriteTheFilesOfFreshFactorisations) {
    struct Case { const char* trn; int freshAtLeast; };
    // The dry wall searches its start month through twelve months of two
    // solutions each; the wet one then solves its year with a zone.
    for (const Case c : {Case{"wall.trn", 26}, Case{"wetwall.trn", 26}}) {
        SCOPED_TRACE(c.trn);
        std::map<std::string, std::string> files[2];
        CalcModel models[2];
        int64_t factorisations[2] = {};
        for (int kept = 0; kept < 2; ++kept) {
            QTemporaryDir dir;
            kvtest::CopyFixture(dir.path(), c.trn, "trn");
            kvtest::CopyFixture(dir.path(), "climate.mmt", "mmt");
            kvtest::RecordingStatus status;
            Counted counted;
            ASSERT_EQ(kvtest::RunTask(dir.path(), {"2", "2", "0", "1", "c"}, status, &models[kept],
                                      kept ? EngineOptions{} : Fresh()),
                      RunOutcome::Completed);
            factorisations[kept] = counted.times.factorisations;
            for (const char* ext : {"out", "tep", "csn", "bod"})
                files[kept][ext] = kvtest::ReadBytes(dir.path() + "/task." + ext);
        }
        for (const auto& [ext, bytes] : files[0]) EXPECT_EQ(files[1][ext], bytes) << "task." << ext;
        ExpectSameResults(models[1], models[0]);
        EXPECT_GE(factorisations[0], c.freshAtLeast);
        EXPECT_LT(factorisations[1] * 4, factorisations[0]);
    }
}

TEST(KeptFactors, WallYearsGiveTheFieldsOfFreshFactorisations) {
    // The skin wall of the balance tests in the three orientations, with the
    // start month searched and given; and a dry year.
    struct Case { int axis; float rhi; bool search; const char* start; };
    const Case cases[] = {{0, 50, true, "0"}, {1, 50, true, "0"}, {2, 50, false, "11"}, {0, 20, true, "0"}};
    const float days[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const float te[12] = {-1.3f, 0.1f, 3.9f, 8.8f, 13.8f, 16.9f, 18.4f, 17.9f, 14.2f, 9.1f, 3.7f, 0.3f};
    for (const Case& c : cases) {
        SCOPED_TRACE("axis " + std::to_string(c.axis) + ", " + std::to_string(c.rhi) + " %, start " + c.start);
        Wall w{c.axis, {{0.015f, 1, 0.88f, 0.88f, 15}, {0.1f, 4, 0.04f, 0.04f, 1}, {0.005f, 1, 0.2f, 0.2f, 20000}}};
        w.rhi = c.rhi;
        w.rhe = 84;
        w.te = te[0];
        std::vector<ClimateMonth> year;
        for (int i = 0; i < 12; ++i) year.push_back({days[i], 20, te[i], c.rhi, 84});
        CalcModel models[2];
        for (int kept = 0; kept < 2; ++kept) {
            QTemporaryDir dir;
            const std::string stem = dir.path().toStdString() + "/w.";
            WriteClimateFile(stem + "mmt", year, c.search, c.start);
            MemoryReader reader(WallTask(w));
            RecordingStatus status;
            RecordingProtocol protocol;
            NullResultSink results;
            ASSERT_EQ(RunCalculation(ParseRunArguments({stem, "2", "2", "0", "1", "c"}), reader, status, protocol,
                                     results, models[kept], kept ? EngineOptions{} : Fresh()),
                      RunOutcome::Completed);
        }
        ExpectSameResults(models[1], models[0]);
        if (c.rhi > 30) {
            EXPECT_GT(models[1].annualCondensate, 0.0f);
        }
    }
}

namespace {

// Wool in `cells` cells behind a tight outer board: under a humid interior the
// saturated plane at the board widens into the wool, pass after pass. The
// mirrored wall has the board and the cold side first, so that the zone
// lies in the first rows (wholly so across Z, whose planes come last in the
// numbering).
Wall GrowingZoneWall(int cells, bool mirrored = false, int axis = 0) {
    Wall w{axis, {{0.2f, cells, 0.04f, 0.04f, 1}, {0.02f, 1, 0.2f, 0.2f, 2000}}};
    w.rhi = 60;
    w.rhe = 90;
    if (mirrored) {
        std::swap(w.layers[0], w.layers[1]);
        std::swap(w.ti, w.te);
        std::swap(w.hi, w.he);
        std::swap(w.rhi, w.rhe);
    }
    return w;
}

// The design temperature field of a whole run, then the vapour field and its
// zone iteration step by step under `policy`.
struct KeptZoneRun {
    CalcModel m;
    RecordingStatus status;
    Zone zone;
    int64_t passes = 0;
    int matrices = 0;  // matrices built during the iteration
};

void RunZone(const TaskInput& task, float tolerance, const FactorPolicy& policy, KeptZoneRun& r) {
    QTemporaryDir dir;
    RecordingStatus runStatus;
    RecordingProtocol protocol;
    NullResultSink results;
    ASSERT_EQ(RunInMemory(task, dir.path().toStdString() + "/w.", {"1", "2", "0", "0", "c"}, runStatus, protocol,
                          results, r.m),
              RunOutcome::Completed);
    r.m.zoneTolerance = tolerance;
    NullProtocolSink sink;
    RunContext ctx(r.m, r.status, sink, kSkylineEntriesInMemory);
    ctx.factorPolicy = policy;
    std::fill(r.m.nodePressures.begin(), r.m.nodePressures.end(), 0.0f);
    ASSERT_TRUE(SolveField(ctx, kModePressure, 1, false));
    const int32_t k = MaxPressureExcess(ctx);
    ASSERT_NE(k, 0);
    const auto before = std::count(r.status.infoIds.begin(), r.status.infoIds.end(), txt::kInfoBuildingMatrix);
    ASSERT_TRUE(CondensationZoneIteration(ctx, kModePressure, 1, k));
    r.matrices = static_cast<int>(
        std::count(r.status.infoIds.begin(), r.status.infoIds.end(), txt::kInfoBuildingMatrix) - before);
    r.zone = ctx.fixedNodes;
    r.passes = ctx.zonePasses;
}

}  // namespace

TEST(ZonePasses, FixTheNodesOfThePlainPassLoopInItsOrder) {
    FactorPolicy plain;
    plain.zonePassesThroughFactors = false;
    // On walls this thin a factorisation costs less than a column; the
    // passes are made to go through the dense system all the same.
    // A small limit of held nodes makes the dense system fold into new
    // factors (made from the columns the further nodes touch) every few
    // passes.
    struct Case { int cells; float tolerance; bool mirrored; int axis; int maxHeld; };
    const Case cases[] = {{10, 0.9f, false, 0, 2000}, {10, 0.2f, false, 0, 2000}, {10, 0.001f, false, 0, 2000},
                          {40, 0.2f, false, 0, 2000},  {40, 0.001f, false, 0, 2000}, {40, 0.2f, true, 0, 2000},
                          {40, 0.001f, true, 0, 2000}, {40, 0.001f, true, 2, 2000}, {40, 0.001f, false, 0, 10},
                          {40, 0.001f, true, 2, 10}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.cells) + " cells, tolerance " + std::to_string(c.tolerance) +
                     (c.mirrored ? ", mirrored" : "") + ", axis " + std::to_string(c.axis) + ", held at most " +
                     std::to_string(c.maxHeld));
        FactorPolicy kept;
        kept.maxNewNodesPerPass = 1000;
        kept.maxHeldNodes = c.maxHeld;
        KeptZoneRun fast, slow;
        RunZone(WallTask(GrowingZoneWall(c.cells, c.mirrored, c.axis)), c.tolerance, kept, fast);
        RunZone(WallTask(GrowingZoneWall(c.cells, c.mirrored, c.axis)), c.tolerance, plain, slow);
        EXPECT_EQ(fast.passes, slow.passes);
        ASSERT_EQ(fast.zone.size(), slow.zone.size());
        for (size_t i = 0; i < fast.zone.size(); ++i) {
            EXPECT_EQ(fast.zone[i].first, slow.zone[i].first) << "listing " << i;
            EXPECT_EQ(fast.zone[i].second, slow.zone[i].second) << "listing " << i;
        }
        for (int32_t n = 1; n <= fast.m.nodeCount; ++n)
            EXPECT_NEAR(fast.m.nodePressures[n], slow.m.nodePressures[n], 1e-9) << "node " << n;
        // The plain loop builds a matrix per pass; through kept factors only
        // the last field is solved completely, and a matrix is built each
        // time the dense system folds.
        EXPECT_EQ(slow.matrices, slow.passes);
        if (c.tolerance == 0.001f) {
            EXPECT_GE(slow.passes, c.cells / 4);
        }
        if (c.maxHeld < 1000) {
            EXPECT_GE(fast.matrices, 3);
            EXPECT_LT(fast.matrices, slow.matrices);
        } else {
            EXPECT_LE(fast.matrices, 1);
        }
    }
}

TEST(ZonePasses, AgreeWithCompleteSolutionsToTheRoundingOfSingles) {
    // A small block with a steel pin: nodes held in steps, a node listed
    // twice (its penalty doubles), and a list whose first part the kept
    // factors hold already.
    TaskBuilder t({0, 0.05f, 0.1f, 0.15f, 0.2f}, {0, 0.05f, 0.1f, 0.15f}, {0, 0.04f, 0.08f, 0.12f, 0.16f, 0.2f});
    const int wool = t.Material(0.04f, 0.04f, 0.04f, 1, 1, 1);
    const int steel = t.Material(50, 50, 50, 100000, 100000, 100000);
    t.Zone(wool, 1, 4, 1, 3, 1, 5);
    t.Zone(steel, 2, 2, 2, 2, 1, 5);
    t.Patch(1, 5, 1, 4, 1, 1, 20, 8, 60, 10);
    t.Patch(1, 5, 1, 4, 6, 6, -15, 25, 90, 20);
    QTemporaryDir dir;
    CalcModel m;
    RecordingStatus status;
    RecordingProtocol protocol;
    NullResultSink results;
    ASSERT_EQ(RunInMemory(t.Build(), dir.path().toStdString() + "/b.", {"1", "2", "0", "0", "c"}, status, protocol,
                          results, m),
              RunOutcome::Completed);
    NullProtocolSink sink;
    RunContext ctx(m, status, sink, kSkylineEntriesInMemory);
    ctx.factorPolicy.maxNewNodesPerPass = 1000;
    std::fill(m.nodePressures.begin(), m.nodePressures.end(), 0.0f);
    ASSERT_TRUE(SolveField(ctx, kModePressure, 1, false));

    auto held = [&](int32_t n) { return std::make_pair(n, SaturationPressureKPa(m.nodeTemperatures[n]) * 0.9f); };
    // Steps of the list: each adds listings; `complete` solves the list
    // completely first and adds one more, so that the factors of the first
    // part become the base of the pass.
    struct Step { std::vector<int32_t> add; bool complete; };
    const int32_t top = m.nodeCount - 5;  // nodes near the cold face
    const Step steps[] = {{{top}, false}, {{top - 1, top - 7}, false}, {{top}, false},
                          {{top - 2}, true}, {{top - 3, top - 11}, false}, {{top - 1}, false}};
    auto passes = std::make_unique<ZonePasses>(ctx, kModePressure, 1);
    for (size_t s = 0; s < std::size(steps); ++s) {
        SCOPED_TRACE("step " + std::to_string(s));
        for (int32_t n : steps[s].add) ctx.fixedNodes.push_back(held(n));
        if (steps[s].complete) {
            // As a balance month begins with the zone of the month before.
            std::fill(m.nodePressures.begin(), m.nodePressures.end(), 0.0f);
            ASSERT_TRUE(SolveField(ctx, kModePressure, 1, true));
            passes = std::make_unique<ZonePasses>(ctx, kModePressure, 1);
            ctx.fixedNodes.push_back(held(top - 4));
        }
        std::fill(m.nodePressures.begin(), m.nodePressures.end(), 0.0f);
        ASSERT_TRUE(passes->Solve());
        EXPECT_FALSE(passes->Exact());
        const std::vector<float> fast = m.nodePressures;
        std::fill(m.nodePressures.begin(), m.nodePressures.end(), 0.0f);
        ASSERT_TRUE(SolveField(ctx, kModePressure, 1, true));
        for (int32_t n = 1; n <= m.nodeCount; ++n)
            EXPECT_NEAR(fast[n], m.nodePressures[n], 4e-6f * std::fabs(m.nodePressures[n]) + 1e-7f) << "node " << n;
        for (const auto& [n, p] : ctx.fixedNodes) EXPECT_NEAR(fast[n], p, 1e-5f) << "held node " << n;
    }
}

TEST(ZonePasses, StornoEndsTheRunDuringThePasses) {
    // The status line counted up to the first heading of the largest excess
    // (the passes begin right after it); Storno a few lines later.
    class Marking : public RecordingStatus {
    public:
        void ShowHeader(int id, const std::string& tail) override {
            if (id == txt::kHeadPressureExcess && firstExcessAt < 0) firstExcessAt = infoCount;
            RecordingStatus::ShowHeader(id, tail);
        }
        long firstExcessAt = -1;
    };
    const TaskInput task = WallTask(GrowingZoneWall(40));
    long start = -1;
    {
        QTemporaryDir dir;
        Marking status;
        RecordingProtocol protocol;
        NullResultSink results;
        CalcModel m;
        ASSERT_EQ(RunInMemory(task, dir.path().toStdString() + "/w.", {"2", "2", "0", "0", "c"}, status, protocol,
                              results, m),
                  RunOutcome::Completed);
        start = status.firstExcessAt;
        ASSERT_GE(start, 0);
        ASSERT_GT(status.infoCount, start + 3);
    }
    QTemporaryDir dir;
    Marking status;
    status.stornoAfter = start + 2;
    RecordingProtocol protocol;
    NullResultSink results;
    CalcModel m;
    EXPECT_EQ(RunInMemory(task, dir.path().toStdString() + "/w.", {"2", "2", "0", "0", "c"}, status, protocol, results,
                          m),
              RunOutcome::Cancelled);
    EXPECT_TRUE(protocol.Called("footer"));
    EXPECT_EQ(protocol.failure.kind, RunFailure::Kind::Cancelled);
    EXPECT_FALSE(protocol.Called("results2"));
}
