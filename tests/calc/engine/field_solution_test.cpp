// Whole runs on walls whose exact solution is known: a layered wall with
// surface resistances has a piecewise linear temperature (and, without
// condensation, vapour-pressure) profile that the bricks reproduce at the
// nodes exactly.
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <cmath>
#include <filesystem>

#include "calc/mesh.h"
#include "calc/numerics.h"
#include "calc/run.h"
#include "calc/text_ids.h"
#include "engine_support.h"

using namespace enginetest;

namespace {

struct RunResult {
    CalcModel model;
    RecordingStatus status;
    RecordingProtocol protocol;
    RunOutcome outcome{};
    std::vector<float> planes;  // coordinates along the heat flow
};

void RunWall(const Wall& w, const std::string& kind, RunResult& r, int64_t inMemory = kSkylineEntriesInMemory,
         const std::string& dir = {}) {
    QTemporaryDir tmp;
    const std::string stem = (dir.empty() ? tmp.path().toStdString() : dir) + "/wall.";
    MemoryReader reader(WallTask(w, &r.planes));
    RunParameters p = ParseRunArguments({stem, kind, "2", "0", "0", "c"});
    NullResultSink results;
    EngineOptions options;
    options.skylineEntriesInMemory = inMemory;
    r.outcome = RunCalculation(p, reader, r.status, r.protocol, results, r.model, options);
}

// Exact temperatures at the planes: q = ΔT / R_total and linear in each layer.
std::vector<double> ExactProfile(const Wall& w, double& q) {
    double r = 1.0 / w.hi + 1.0 / w.he;
    for (const Layer& l : w.layers) r += l.thickness / l.lambdaAlong;
    q = (w.ti - w.te) / r;
    std::vector<double> t{w.ti - q / w.hi};
    for (const Layer& l : w.layers)
        for (int c = 0; c < l.cells; ++c) t.push_back(t.back() - q * (l.thickness / l.cells) / l.lambdaAlong);
    return t;
}

const std::vector<Layer> kTwoLayers{{0.1f, 2, 0.5f, 0.5f, 100}, {0.2f, 2, 0.04f, 0.04f, 1}};
const std::vector<Layer> kTurnedLayers{{0.1f, 2, 0.5f, 7.0f, 100}, {0.2f, 2, 0.04f, 0.3f, 1}};

}  // namespace

TEST(WallSolution, LinearProfileAndHeatFlowInEveryOrientation) {
    struct Case { int axis; const std::vector<Layer>* layers; };
    const Case cases[] = {{0, &kTwoLayers}, {1, &kTwoLayers}, {2, &kTwoLayers},
                          {0, &kTurnedLayers}, {1, &kTurnedLayers}, {2, &kTurnedLayers}};
    for (const Case& c : cases) {
        SCOPED_TRACE("axis " + std::to_string(c.axis) + (c.layers == &kTurnedLayers ? " orthotropic" : ""));
        Wall w{c.axis, *c.layers};
        RunResult r;
        RunWall(w, "1", r);
        ASSERT_EQ(r.outcome, RunOutcome::Completed);
        double q = 0;
        const auto exact = ExactProfile(w, q);
        for (size_t a = 0; a < exact.size(); ++a)
            for (int u = 1; u <= 2; ++u)
                for (int v = 1; v <= 2; ++v)
                    EXPECT_NEAR(r.model.nodeTemperatures[NodeAt(r.model, c.axis, int(a) + 1, u, v)], exact[a], 2e-4)
                        << "plane " << a + 1;
        const auto& env = r.protocol.environments;
        ASSERT_EQ(env.environments.size(), 2u);
        const auto& in = env.environments[0];
        const auto& out = env.environments[1];
        EXPECT_NEAR(in.heatFlow, q, 1e-4);
        EXPECT_NEAR(out.heatFlow, -q, 1e-4);
        EXPECT_NEAR(in.minSurfaceT, exact.front(), 2e-4);
        ASSERT_TRUE(in.coupling.has_value());
        EXPECT_NEAR(*in.coupling, q / 35.0, 1e-5);
        // Two boundary temperatures: each side is referred to the other one.
        EXPECT_FLOAT_EQ(in.referenceT, -15.0f);
        EXPECT_FLOAT_EQ(out.referenceT, 20.0f);
        EXPECT_NEAR(in.fRsi, (exact.front() + 15.0) / 35.0, 1e-5);
        EXPECT_NEAR(env.sumHeatFlow, 0.0, 1e-4);
        EXPECT_TRUE(r.status.errors.empty());
    }
}

TEST(WallSolution, NonCondensingWallHasLinearPressureAndEqualFlows) {
    for (int axis = 0; axis < 3; ++axis) {
        SCOPED_TRACE(axis);
        Wall w{axis, kTwoLayers};
        RunResult r;
        RunWall(w, "2", r);
        ASSERT_EQ(r.outcome, RunOutcome::Completed);
        const double pi = SaturationPressureKPa(w.ti) * double(w.rhi) / 100;
        const double pe = SaturationPressureKPa(w.te) * double(w.rhe) / 100;
        // Vapour resistances in the engine's units: 1/h,p and d·5.315·μ.
        double z = 1.0 / 10 + 1.0 / 20;
        for (const Layer& l : w.layers) z += l.thickness * 5.315 * l.mu;
        const double g = (pi - pe) / z;
        std::vector<double> p{pi - g / 10};
        for (const Layer& l : w.layers)
            for (int c = 0; c < l.cells; ++c) p.push_back(p.back() - g * (l.thickness / l.cells) * 5.315 * l.mu);
        for (size_t a = 0; a < p.size(); ++a)
            EXPECT_NEAR(r.model.nodePressures[NodeAt(r.model, axis, int(a) + 1, 1, 2)], p[a], 2e-6) << a;
        EXPECT_FALSE(r.protocol.condensingReported);
        EXPECT_NEAR(r.model.vapourIn, g * 1e-6, 1e-12);
        EXPECT_NEAR(r.model.vapourOut, r.model.vapourIn, 1e-12);
    }
}

TEST(WallSolution, VapourTightOuterLayerCondensesAtTheInterface) {
    // Insulation inside, a vapour-tight layer outside: the vapour stops at
    // their interface, which is held at saturation.
    Wall w{0, {{0.2f, 1, 0.04f, 0.04f, 1}, {0.1f, 1, 0.5f, 0.5f, 100000}}};
    w.rhi = 50;
    RunResult r;
    RunWall(w, "2", r);
    ASSERT_EQ(r.outcome, RunOutcome::Completed);
    const CalcModel& m = r.model;
    EXPECT_TRUE(r.protocol.condensingReported);
    for (int u = 1; u <= 2; ++u)
        for (int v = 1; v <= 2; ++v) {
            const int32_t interface = NodeAt(m, 0, 2, u, v);
            const int32_t inner = NodeAt(m, 0, 1, u, v);
            const int32_t outer = NodeAt(m, 0, 3, u, v);
            EXPECT_NEAR(m.nodePressures[interface], SaturationPressureKPa(m.nodeTemperatures[interface]), 1e-6);
            EXPECT_LT(m.nodePressures[inner], SaturationPressureKPa(m.nodeTemperatures[inner]));
            EXPECT_LT(m.nodePressures[outer], SaturationPressureKPa(m.nodeTemperatures[outer]));
        }
    const double pi = SaturationPressureKPa(w.ti) * 0.5;
    const double pint = SaturationPressureKPa(m.nodeTemperatures[NodeAt(m, 0, 2, 1, 1)]);
    const double zin = 1.0 / 10 + 0.2 * 5.315 * 1;
    EXPECT_NEAR(m.vapourIn, (pi - pint) / zin * 1e-6, 1e-11);
    EXPECT_GT(m.vapourIn, 100 * std::fabs(m.vapourOut));
}

TEST(WallSolution, SpilledMatrixGivesTheSameResultAsInMemory) {
    Wall w{0, kTwoLayers};
    RunResult inMemory, spilled;
    RunWall(w, "2", inMemory);
    QTemporaryDir dir;
    RunWall(w, "2", spilled, 10, dir.path().toStdString());
    ASSERT_EQ(spilled.outcome, RunOutcome::Completed);
    EXPECT_TRUE(spilled.status.Showed(kv::calc::txt::kInfoMatrixOnDisk));
    EXPECT_FALSE(inMemory.status.Showed(kv::calc::txt::kInfoMatrixOnDisk));
    EXPECT_EQ(spilled.model.nodeTemperatures, inMemory.model.nodeTemperatures);
    EXPECT_EQ(spilled.model.nodePressures, inMemory.model.nodePressures);
    EXPECT_FALSE(std::filesystem::exists(dir.path().toStdString() + "/wall.ag"));
}

namespace {

// A slab with a uniform heat source q between two air temperatures:
// T(x) = −q x²/(2λ) + a x + b with the surface conditions on both sides. The
// bricks carry the source as V/8 per corner, which makes the parabola exact
// at the nodes.
std::vector<double> SourceProfile(const Wall& w, const std::vector<float>& planes, double ti, double te) {
    const Layer& l = w.layers[0];
    const double q = l.source, lam = l.lambdaAlong, length = l.thickness;
    const double a = (q * length - w.he * (ti - te - q * length * length / (2 * lam))) /
                     (lam + w.he * (length + lam / w.hi));
    const double b = ti + lam * a / w.hi;
    std::vector<double> t;
    for (float x : planes) t.push_back(-q * x * x / (2 * lam) + a * x + b);
    return t;
}

}  // namespace

TEST(WallSolution, UniformHeatSourceGivesTheParabolaAlsoInTheMonths) {
    Wall w{0, {{0.2f, 8, 0.5f, 0.5f, 10, 400}}};
    w.rhi = 50;
    std::vector<float> planes;
    const TaskInput task = WallTask(w, &planes);
    QTemporaryDir dir;
    const std::string stem = dir.path().toStdString() + "/wall.";
    std::vector<ClimateMonth> year;
    for (int i = 0; i < 12; ++i) year.push_back({30, 20, -10.0f + 2.0f * static_cast<float>(i), 50, 80});
    WriteClimateFile(stem + "mmt", year, false, " 1 ");
    CalcModel m;
    RecordingStatus status;
    RecordingProtocol protocol;
    RecordingResults results;
    ASSERT_EQ(RunInMemory(task, stem, {"2", "2", "0", "1", "c"}, status, protocol, results, m),
              RunOutcome::Completed);

    // The temperature modes load the source: the design field and the last
    // month's field (calendar December) are the parabolas of their air temperatures.
    struct Field { const char* what; const std::vector<float>* values; double ti, te; };
    const Field fields[] = {{"design", &results.temperatures, w.ti, w.te},
                            {"December", &m.nodeTemperatures, m.monthTai[12], m.monthTe[12]}};
    for (const Field& f : fields) {
        SCOPED_TRACE(f.what);
        const auto exact = SourceProfile(w, planes, f.ti, f.te);
        for (size_t a = 0; a < exact.size(); ++a)
            EXPECT_NEAR((*f.values)[NodeAt(m, 0, int(a) + 1, 2, 1)], exact[a], 2e-4) << "plane " << a + 1;
    }
    // The source leaves through both surfaces: the environments gain q·d per m²,
    // and the heat balance is not reported.
    const auto exact = SourceProfile(w, planes, w.ti, w.te);
    const auto& env = protocol.environments;
    ASSERT_EQ(env.environments.size(), 2u);
    EXPECT_NEAR(env.environments[0].heatFlow, w.hi * (w.ti - exact.front()), 1e-3);
    EXPECT_NEAR(env.environments[1].heatFlow, w.he * (w.te - exact.back()), 1e-3);
    EXPECT_NEAR(env.sumHeatFlow, -400 * 0.2, 1e-3);
    EXPECT_FALSE(env.showErrorEstimate);

    // The vapour modes ignore the source: without condensation the pressures
    // fall linearly with the vapour resistance, in the design state and in December.
    struct Pressures { const char* what; const std::vector<float>* values; double pi, pe; };
    const Pressures pressures[] = {
        {"design", &results.pressures, m.bcPressure[1], m.bcPressure[2]},
        {"December", &m.nodePressures, m.monthPi[12], m.monthPe[12]}};
    EXPECT_EQ(m.startMonth, 1);
    for (const Pressures& p : pressures) {
        SCOPED_TRACE(p.what);
        const WallProfile v = ExactWall(w, 20, 0);
        for (size_t a = 0; a < v.z.size(); ++a)
            EXPECT_NEAR((*p.values)[NodeAt(m, 0, int(a) + 1, 1, 2)], p.pi - (p.pi - p.pe) * v.z[a] / v.zTotal, 2e-6)
                << "plane " << a + 1;
    }
    for (int t = 1; t <= 12; ++t) EXPECT_EQ(m.monthRate[t], 0.0f) << t;
}
