// Grouping of the patches into environments and the values per environment.
#include <gtest/gtest.h>

#include <cmath>

#include "calc/environments.h"
#include "calc/numerics.h"
#include "engine_support.h"

using namespace enginetest;

namespace {

// One patch: air temperature t, surface coefficient h, relative humidity rh, minimum surface
// temperature minT and heat flow q; faces false makes it a line.
struct P {
    float t, h, rh;
    float minT;
    float q;
    bool faces = true;
};

// Fills only the boundary tables: each patch lies at k = 1 over j 1..2 and i 1..2, or i 1..1 for a
// line, with its pressure derived from t and rh.
CalcModel WithPatches(const std::vector<P>& ps, float te, float ti) {
    CalcModel m;
    m.axisCountX = m.axisCountY = m.axisCountZ = 3;
    m.exteriorTemperature = te;
    m.interiorTemperature = ti;
    const int n = static_cast<int>(ps.size());
    m.bcCount = n;
    for (auto* v : {&m.bcI1, &m.bcI2, &m.bcJ1, &m.bcJ2, &m.bcK1, &m.bcK2, &m.bcEnvironment}) v->assign(n + 1, 0);
    for (auto* v : {&m.bcTemperature, &m.bcTransfer, &m.bcHumidity, &m.bcPressure, &m.bcVapourCode,
                    &m.bcMinSurfaceT, &m.bcHeatFlow})
        v->assign(n + 1, 0);
    // −10000 marks an empty temperature slot.
    m.tempSlot1 = m.tempSlot2 = -10000;
    for (int b = 1; b <= n; ++b) {
        const P& p = ps[b - 1];
        m.bcI1[b] = 1;
        m.bcI2[b] = p.faces ? 2 : 1;  // a line when without faces
        m.bcJ1[b] = 1;
        m.bcJ2[b] = 2;
        m.bcK1[b] = m.bcK2[b] = 1;
        m.bcTemperature[b] = p.t;
        m.bcTransfer[b] = p.h;
        m.bcHumidity[b] = p.rh;
        m.bcPressure[b] = static_cast<float>(SaturationPressureKPa(p.t) * double(p.rh) / 100);
        // A line gets a minimum surface temperature of 100000 in place of minT.
        m.bcMinSurfaceT[b] = p.faces ? p.minT : 100000;
        m.bcHeatFlow[b] = p.q;
        // The temperature slots as the boundary table counts them.
        const bool in1 = std::fabs(p.t - m.tempSlot1) <= 0.001f, in2 = std::fabs(p.t - m.tempSlot2) <= 0.001f;
        if (!in1 && !in2) {
            if (std::fabs(m.tempSlot1 + 10000) <= 0.001f) m.tempSlot1 = p.t;
            else if (std::fabs(m.tempSlot2 + 10000) <= 0.001f) m.tempSlot2 = p.t;
            ++m.tempSlotCount;
        }
    }
    return m;
}

}  // namespace

// Patches share an environment when their temperatures agree within 0.001 and their h agrees; a
// line patch gets 0 and does not split the group around it.
TEST(Environments, GroupedByTemperaturePressureAndSurfaceCoefficient) {
    struct Case { std::vector<P> patches; std::vector<int32_t> groups; };
    const Case cases[] = {
        {{{20, 8, 50, 15, 1}, {20, 8, 50, 16, 2}, {-15, 25, 80, -14, -3}}, {1, 1, 2}},
        {{{20, 8, 50, 15, 1}, {20, 4, 50, 15, 1}}, {1, 2}},          // different Rs
        {{{20, 8, 50, 15, 1}, {20.0005f, 8, 50, 15, 1}}, {1, 1}},    // within 0.001
        {{{20, 8, 50, 15, 1}, {20.002f, 8, 50, 15, 1}}, {1, 2}},
        {{{20, 8, 50, 15, 1}, {20, 8, 50, 15, 1, false}, {20, 8, 50, 15, 1}}, {1, 0, 1}},  // a line faces no air
    };
    for (const Case& c : cases) {
        CalcModel m = WithPatches(c.patches, -15, 20);
        ComputeEnvironments(m);
        EXPECT_EQ(std::vector<int32_t>(m.bcEnvironment.begin() + 1, m.bcEnvironment.end()), c.groups);
    }
}

TEST(Environments, ValuesWithTwoAndWithThreeTemperatures) {
    // Environment 1 holds the first two patches: surface minimum min(15, 14) = 14, heat flow 7 + 3
    // = 10, reference the other temperature −15, fRsi (14 + 15)/35 and coupling 10/35. The flows
    // cancel, 10 − 10 = 0, with 20 in absolute terms.
    CalcModel two = WithPatches({{20, 8, 50, 15, 7}, {20, 8, 50, 14, 3}, {-15, 25, 80, -14, -10}}, -15, 20);
    const EnvironmentResults r = ComputeEnvironments(two);
    ASSERT_EQ(r.environments.size(), 2u);
    const auto& in = r.environments[0];
    EXPECT_FLOAT_EQ(in.minSurfaceT, 14);
    EXPECT_FLOAT_EQ(in.heatFlow, 10);
    EXPECT_FLOAT_EQ(in.referenceT, -15);
    EXPECT_NEAR(in.fRsi, 29.0 / 35.0, 1e-6);
    ASSERT_TRUE(in.coupling);
    EXPECT_NEAR(*in.coupling, 10.0 / 35.0, 1e-6);
    EXPECT_NEAR(in.humidity, 50, 1e-3);
    EXPECT_FLOAT_EQ(r.environments[1].referenceT, 20);
    EXPECT_DOUBLE_EQ(r.sumHeatFlow, 0);
    EXPECT_DOUBLE_EQ(r.sumAbsHeatFlow, 20);

    // With a third temperature there is no coupling value, and every environment is referred to te
    // = −15.
    CalcModel three = WithPatches({{20, 8, 50, 15, 5}, {10, 8, 50, 8, 1}, {-15, 25, 80, -14, -6}}, -15, 20);
    const EnvironmentResults t = ComputeEnvironments(three);
    for (const auto& e : t.environments) {
        EXPECT_FALSE(e.coupling);
        EXPECT_FLOAT_EQ(e.referenceT, -15);
    }
    EXPECT_FLOAT_EQ(t.environments[2].fRsi, 0);  // at te itself
}

TEST(Environments, DewPointCondensationRiskAndTheirLimits) {
    struct Case {
        P patch;
        bool dew, condensation;
        std::optional<float> rhMax;
        bool tMin;
    };
    const float dew20at60 = DewPoint(20, 60);
    // At 20 °C and 60 % the dew point 12 lies below a surface minimum of 15 but above 10, where 52
    // % is the highest humidity, in 1 % steps, whose dew point stays under 10. At −60 no humidity
    // down to 1 % stays under it, and at rh 0 there is no dew point.
    const Case cases[] = {
        {{20, 8, 60, 15, 1}, true, false, std::nullopt, false},
        {{20, 8, 60, 10, 1}, true, true, 52.0f, true},       // dew point 12.0 > 10
        {{20, 8, 0, 10, 1}, false, false, std::nullopt, false},  // no humidity: no dew point
        {{20, 8, 100, -60, 1}, true, true, std::nullopt, true},  // none down to 1 %
        {{20, 8, 60, -15, 1}, true, true, 7.0f, false},      // Ts,min = te: no T,min
    };
    for (const Case& c : cases) {
        // Each case is paired with an exterior patch at −15, matching te.
        CalcModel m = WithPatches({c.patch, {-15, 25, 80, -14, -1}}, -15, 20);
        const auto e = ComputeEnvironments(m).environments[0];
        EXPECT_EQ(e.hasDewPoint, c.dew);
        EXPECT_EQ(e.condensation, c.condensation);
        EXPECT_EQ(e.maxHumidity.has_value(), c.rhMax.has_value());
        if (c.rhMax && e.maxHumidity) {
            EXPECT_NEAR(*e.maxHumidity, *c.rhMax, 1e-3);
            EXPECT_LT(DewPoint(20, *e.maxHumidity), c.patch.minT);
            EXPECT_GE(DewPoint(20, *e.maxHumidity + 1), c.patch.minT);
        }
        EXPECT_EQ(e.minAirTemperature.has_value(), c.tMin);
    }
    EXPECT_NEAR(dew20at60, 12.0, 0.05);
}

TEST(Environments, ManyEnvironmentsStayApart) {
    std::vector<P> ps;
    // 300 temperatures 0.01 apart, well over the 0.001 tolerance, must give 300 separate
    // environments numbered 1..300.
    for (int i = 0; i < 300; ++i) ps.push_back({static_cast<float>(i) * 0.01f, 8, 50, -1, 0});
    CalcModel m = WithPatches(ps, 0, 3);
    const auto r = ComputeEnvironments(m);
    ASSERT_EQ(r.environments.size(), 300u);
    EXPECT_EQ(m.bcEnvironment[300], 300);
    EXPECT_EQ(r.environments[299].number, 300);
}

TEST(Environments, ErrorEstimateOnlyWithoutHeatSources) {
    // The error estimate is expected only when heatSourceFlag is 0.
    for (auto [flag, shown] : {std::pair{0, true}, std::pair{1, false}, std::pair{2, false}}) {
        CalcModel m = WithPatches({{20, 8, 50, 15, 1}}, -15, 20);
        m.heatSourceFlag = flag;
        EXPECT_EQ(ComputeEnvironments(m).showErrorEstimate, shown) << flag;
    }
}
