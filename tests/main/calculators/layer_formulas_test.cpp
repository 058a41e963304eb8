// The layer calculators' formulas against the worked examples and the
// boundaries where Single arithmetic decides (the 5 cm profile width, the
// count rounded half to even), plus the inputs that must give no result.
#include "main/calculators/air_layers.h"
#include "main/calculators/composite_layers.h"
#include "main/calculators/diffusion.h"
#include "main/calculators/point_bridges.h"

#include "platform/core/numtext.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

using namespace kv::calc;

namespace {

// The results below show the patterns: "fixed" gives two decimals (1.92, 2.25), '0' forces a digit
// and '#' adds one only when needed, as "0.00##" turning into 0.11, 0.158 and 0.0455 shows.
std::string Fmt(float v, const char* pattern) { return plat::FormatSingle(v, pattern); }

}  // namespace

// ---- diffusion factor ----

TEST(DiffusionFactor, JointsExampleAndPlaceholders) {
    // Index 12 gives 0.1881 and index 5 (used below) lets μ equal the material factor. -1 gives 0,
    // and 7 gives the same as 4.
    const float open = JointCoefficient(12);
    EXPECT_FLOAT_EQ(open, 0.1881f);
    // μ 361.53 is shown as the whole number "362" by the zero-decimal pattern, as the dialog shows
    // it.
    JointsResult r = CalcJoints({0.6f, 1.0f, 0.001f, open, open, 10000.0f});
    ASSERT_TRUE(r.computed);
    EXPECT_NEAR(r.mu, 361.53, 0.01);
    EXPECT_EQ(Fmt(r.mu, "##########0"), "362");
    EXPECT_NEAR(r.delta, 5.2067e-4, 1e-8);
    EXPECT_EQ(Fmt(r.rd, "fixed"), "1.92");

    struct Case { const char* what; JointsInput in; };
    // The refusals are zero dimensions, a zero material factor, a negative third value and a zero
    // first value. Each returns the placeholders μ 1, delta 0, rd 0.
    const Case none[] = {
        {"empty a, b, d", {0, 0, 0, open, open, 10000.0f}},
        {"material factor 0", {0.6f, 1.0f, 0.001f, open, open, 0.0f}},
        {"negative denominator", {0.6f, 1.0f, -0.01f, open, open, 10000.0f}},
        {"no section area", {0.0f, 1.0f, 0.001f, open, open, 10000.0f}},
    };
    for (const auto& c : none) {
        SCOPED_TRACE(c.what);
        const JointsResult n = CalcJoints(c.in);
        EXPECT_FALSE(n.computed);
        EXPECT_EQ(n.mu, 1.0f);
        EXPECT_EQ(n.delta, 0.0f);
        EXPECT_EQ(n.rd, 0.0f);
    }
    // Sealed steel roofing joints (k = 0) leave the material alone.
    const JointsResult sealed = CalcJoints({0.6f, 1.0f, 0.001f, JointCoefficient(5), JointCoefficient(5), 1234.0f});
    EXPECT_TRUE(sealed.computed);
    EXPECT_FLOAT_EQ(sealed.mu, 1234.0f);
    EXPECT_EQ(JointCoefficient(-1), 0.0f);
    EXPECT_EQ(JointCoefficient(7), JointCoefficient(4));
}

TEST(DiffusionFactor, BarrierAndFoil) {
    // 100000 / 50 = 2000, the figure the dialog shows for the same value under optVolby[1]. A zero
    // or negative factor yields message 6403, which the dialog reports.
    EXPECT_EQ(Fmt(CalcBarrier(100000.0f, kBarrierFactorUsualWork).mu, "#########0"), "2000");
    EXPECT_EQ(CalcBarrier(100000.0f, 0.0f).message, 6403);
    EXPECT_EQ(CalcBarrier(100000.0f, -1.0f).message, 6403);

    // Both neighbours air: only the holes count, μp = s² / r².
    FoilInput air{0.0002f, 100000.0f, 0, 0, 0, 0, 0.1f, 0.001f, true, true};
    // Both neighbour flags are true and their four values zero. μp = 0.05² / 0.0005² = 0.0025 /
    // 2.5e-7 = 10000, using half of 0.1 and of 0.001. μ = 1 / (1e-5 + 1e-4) ≈ 9090.9, shown as
    // 9091 in the dialog.
    FoilResult r = CalcFoil(air);
    ASSERT_TRUE(r.computed);
    EXPECT_NEAR(r.muP, 0.05 * 0.05 / (0.0005 * 0.0005), 1.0);
    EXPECT_NEAR(r.mu, 1.0 / (1.0 / 100000 + 1.0 / 10000), 0.5);

    // A layer thicker than half the hole distance counts as that half.
    FoilInput thick{0.0002f, 100000.0f, 0.5f, 20.0f, 0.05f, 20.0f, 0.1f, 0.001f, false, false};
    // Half of the 0.1 distance is 0.05, so thicknesses of 0.5 and 0.05 give the same μ. Any
    // counted layer raises μ above the air-only 9090.9.
    FoilInput half = thick;
    half.t1 = 0.05f;
    EXPECT_EQ(CalcFoil(thick).mu, CalcFoil(half).mu);
    EXPECT_GT(CalcFoil(thick).mu, r.mu);

    struct Case { const char* what; FoilInput in; int message; };
    // 6526 covers any missing foil or hole value. 6527 covers a counted neighbour whose factor is
    // zero or, as in the last case, -1.
    const Case refused[] = {
        {"no foil thickness", {0, 1000, 0, 0, 0, 0, 0.1f, 0.001f, true, true}, 6526},
        {"no foil factor", {0.0002f, 0, 0, 0, 0, 0, 0.1f, 0.001f, true, true}, 6526},
        {"no distance", {0.0002f, 1000, 0, 0, 0, 0, 0, 0.001f, true, true}, 6526},
        {"no diameter", {0.0002f, 1000, 0, 0, 0, 0, 0.1f, 0, true, true}, 6526},
        {"first layer without factor", {0.0002f, 1000, 0.01f, 0, 0, 0, 0.1f, 0.001f, false, true}, 6527},
        {"second layer without factor", {0.0002f, 1000, 0, 0, 0.01f, -1, 0.1f, 0.001f, true, false}, 6527},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(CalcFoil(c.in).message, c.message);
        EXPECT_FALSE(CalcFoil(c.in).computed);
    }
}

// ---- air layers ----

TEST(AirLayers, TableOfTypicalThicknesses) {
    struct Case { HeatFlow flow; bool vent; float d; const char* r; const char* lambda; };
    // Each expected λ equals d / R: 0.012 / 0.158 = 0.0759, 0.4 / 0.23 = 1.739, 0.007 / 0.13 =
    // 0.054. The 2 mm row expects the 5 mm row's 0.0455 = 0.005 / 0.11, not 0.002 / 0.11.
    const Case cases[] = {
        {HeatFlow::Up, false, 0.002f, "0.11", "0.0455"},
        {HeatFlow::Horizontal, false, 0.012f, "0.158", "0.0759"},
        {HeatFlow::Horizontal, false, 0.05f, "0.18", "0.2778"},
        {HeatFlow::Down, false, 0.4f, "0.23", "1.739"},
        {HeatFlow::Down, true, 0.1f, "0.11", "0.909"},
        {HeatFlow::Up, false, 0.02f, "0.16", "0.125"},
        {HeatFlow::Up, false, 0.005f, "0.11", "0.0455"},
        {HeatFlow::Down, false, 0.007f, "0.13", "0.054"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.flow) << " " << c.d);
        AirLayerInput in;
        in.d = c.d;
        in.flow = c.flow;
        in.ventilated = c.vent;
        const AirLayerResult r = CalcAirLayerTable(in);
        ASSERT_TRUE(r.valid);
        EXPECT_EQ(Fmt(r.r, "0.00##"), c.r);
        // Downwards λ is shown with three decimals, else with up to four.
        EXPECT_EQ(Fmt(r.lambda, c.flow == HeatFlow::Down ? "###0.000" : "###0.000#"), c.lambda);
    }
    // A default-constructed AirLayerInput is refused.
    EXPECT_FALSE(CalcAirLayerTable({}).valid);
}

TEST(AirLayers, DetailedAndSmallCavities) {
    AirLayerInput in;
    in.d = 0.05f;
    in.eps1 = in.eps2 = 0.9f;
    in.tm = 10;
    in.deltaT = 5;
    in.flow = HeatFlow::Horizontal;
    // R = 1 / (ha + hr) = 1 / (1.25 + 4.17) = 0.1845, shown as "0.18", and λ = 0.05 / 0.1845 =
    // 0.271. hr 4.17 is the 5.1 of 10 °C times 1 / (1/0.9 + 1/0.9 − 1) = 0.818.
    AirLayerResult r = CalcAirLayerDetailed(in);
    ASSERT_TRUE(r.valid);
    EXPECT_EQ(Fmt(r.ha, "fixed"), "1.25");
    EXPECT_EQ(Fmt(r.hr, "fixed"), "4.17");
    EXPECT_EQ(Fmt(r.r, "fixed"), "0.18");
    EXPECT_EQ(Fmt(r.lambda, "###0.000"), "0.271");
    // Downwards, ha falls to 0.5 = 0.025 / 0.05, so R = 1 / (0.5 + 4.17) = 0.214 and λ = 0.234.
    in.flow = HeatFlow::Down;
    r = CalcAirLayerDetailed(in);
    EXPECT_EQ(Fmt(r.ha, "fixed"), "0.50");
    EXPECT_EQ(Fmt(r.r, "fixed"), "0.21");
    EXPECT_EQ(Fmt(r.lambda, "###0.000"), "0.234");

    struct T { float tm; float hr0; };
    // 40 °C repeats the 6.3 of 30 °C and -20 °C the 4.1 of -10 °C. 5 °C gives 4.85.
    for (const T t : {T{30, 6.3f}, T{-10, 4.1f}, T{-20, 4.1f}, T{40, 6.3f}, T{10, 5.1f}, T{15, 5.4f}, T{5, 4.85f}}) {
        EXPECT_NEAR(BlackBodyRadiation(t.tm), t.hr0, 1e-6) << t.tm;
    }
    // Above 5 K the convection grows with ΔT; never below 0.025 / d.
    EXPECT_NEAR(ConvectiveCoefficient(HeatFlow::Up, 0.05, 8), 1.14 * std::cbrt(8.0), 1e-5);
    // At 1 cm the floor 0.025 / 0.01 = 2.5 replaces the horizontal 1.25 used above.
    EXPECT_NEAR(ConvectiveCoefficient(HeatFlow::Horizontal, 0.01, 0), 2.5, 1e-6);

    in.flow = HeatFlow::Horizontal;
    in.b = 0.05f;
    // A width of 0.05 lowers hr to 3.12, so R = 1 / (1.25 + 3.12) = 0.229. A width of 10 brings λ
    // within 0.001 of the detailed method.
    r = CalcSmallCavity(in);
    ASSERT_TRUE(r.valid);
    EXPECT_EQ(Fmt(r.hr, "fixed"), "3.12");
    EXPECT_EQ(Fmt(r.r, "fixed"), "0.23");
    EXPECT_EQ(Fmt(r.lambda, "###0.000"), "0.218");
    in.b = 10;
    EXPECT_NEAR(CalcSmallCavity(in).lambda, CalcAirLayerDetailed(in).lambda, 0.001);

    // No emissivity, or emissivities that make a sum of coefficients
    // negative in a small cavity: no result, every value 0.
    AirLayerInput bad = in;
    bad.eps1 = 0;
    // The sum checks all four outputs at once.
    for (const AirLayerResult& n : {CalcAirLayerDetailed(bad), CalcSmallCavity(bad)}) {
        EXPECT_FALSE(n.valid);
        EXPECT_EQ(n.ha + n.hr + n.r + n.lambda, 0.0f);
    }
    bad = in;
    bad.b = 0.05f;
    bad.eps1 = bad.eps2 = 20;   // radiation term below -ha
    EXPECT_FALSE(CalcSmallCavity(bad).valid);
    bad.eps1 = bad.eps2 = 2;    // 1/ε1 + 1/ε2 - 1 = 0
    EXPECT_FALSE(CalcAirLayerDetailed(bad).valid);
}

// ---- two materials and metal profiles ----

TEST(CompositeLayers, TwoMaterialsExample) {
    // The share is 0.06 / 0.6 = 0.1. ρ = 0.9·25 + 0.1·500 = 72.5 and c = 0.9·1270 + 0.1·2510 =
    // 1394.0. The expected 2.23 lies halfway between 2.25 and 2.21.
    TwoMaterialInput in{0.1f, 0.6f, 0.06f, 0.04f, 0.13f, 1270, 2510, 25, 500};
    const CompositeResult r = CalcInhomogeneousLayer(in);
    ASSERT_TRUE(r.valid);
    EXPECT_EQ(Fmt(r.upper, "fixed"), "2.25");
    EXPECT_EQ(Fmt(r.lower, "fixed"), "2.21");
    EXPECT_EQ(Fmt(r.rt, "fixed"), "2.23");
    EXPECT_EQ(Fmt(r.r, "fixed"), "2.06");
    EXPECT_EQ(Fmt(r.lambda, "###0.000"), "0.048");
    EXPECT_EQ(Fmt(r.rho, "####0.0"), "72.5");
    EXPECT_EQ(Fmt(r.c, "####0.0"), "1394.0");

    TwoMaterialInput all = in;
    all.b = all.s;
    // When the width equals the spacing only the second conductivity remains, 0.13. Equal
    // conductivities give 0.04 whatever the share.
    EXPECT_NEAR(CalcInhomogeneousLayer(all).lambda, 0.13, 1e-5);
    TwoMaterialInput same = in;
    same.lambda2 = same.lambda1;
    EXPECT_NEAR(CalcInhomogeneousLayer(same).lambda, 0.04, 1e-6);

    struct Case { const char* what; float d, s, b, l1, l2; };
    for (const Case& c : {Case{"no thickness", 0, 0.6f, 0.06f, 0.04f, 0.13f}, Case{"no spacing", 0.1f, 0, 0.06f, 0.04f, 0.13f},
                          Case{"no width", 0.1f, 0.6f, 0, 0.04f, 0.13f}, Case{"no λ1", 0.1f, 0.6f, 0.06f, 0, 0.13f},
                          Case{"no λ2", 0.1f, 0.6f, 0.06f, 0.04f, -1}, Case{"wider than spacing", 0.1f, 0.6f, 0.61f, 0.04f, 0.13f}}) {
        // The braces fill only the first five fields and the rest keep their defaults. A zero or
        // negative value, or a width above the spacing, gives valid false.
        EXPECT_FALSE(CalcInhomogeneousLayer({c.d, c.s, c.b, c.l1, c.l2}).valid) << c.what;
    }
}

TEST(CompositeLayers, MetalProfilesExample) {
    ProfileInput cw{0.05f, 0.625f, 0.05f, 0.0006f, false, true, 50, 0.04f, 450, 1200, 7850, 30};
    CompositeResult r = CalcMetalProfileLayer(cw);
    ASSERT_TRUE(r.valid);
    EXPECT_NEAR(r.upper, 1.1198, 1e-4);
    EXPECT_NEAR(r.lower, 0.6266, 1e-4);
    EXPECT_NEAR(r.p, 0.5557, 1e-4);
    EXPECT_NEAR(r.rt, 0.9007, 1e-4);
    EXPECT_NEAR(r.lambda, 0.06843, 1e-5);
    // λ 0.06843 is shown as "0.068".
    EXPECT_EQ(Fmt(r.lambda, "###0.000"), "0.068");
    EXPECT_EQ(Fmt(r.rho, "####0.0"), "50.3");
    EXPECT_EQ(Fmt(r.c, "####0.0"), "1183.2");

    ProfileInput filled = cw;
    filled.airInside = false;
    // With airInside false, p and λ fall and rt rises against the cw figures.
    r = CalcMetalProfileLayer(filled);
    EXPECT_NEAR(r.p, 0.5269, 1e-4);
    EXPECT_NEAR(r.rt, 1.0924, 1e-4);
    EXPECT_NEAR(r.lambda, 0.05421, 1e-5);

    ProfileInput cd = cw;
    cd.cd = true;
    cd.w = 0.06f;
    r = CalcMetalProfileLayer(cd);
    EXPECT_NEAR(r.p, 0.3859, 1e-4);
    EXPECT_NEAR(r.lambda, 0.09293, 1e-5);

    // The width 0.05 typed is the Single 0.05: k = 0.32; a hair wider 0.24.
    ProfileInput wider = cw;
    wider.w = 0.0501f;
    // The expected -0.08 is the step from 0.32 to 0.24, within 0.002.
    EXPECT_NEAR(CalcMetalProfileLayer(wider).p - CalcMetalProfileLayer(cw).p, -0.08, 0.002);

    // Thick layers or dense profiles push p below 0: RT is the lower limit.
    ProfileInput dense = cw;
    dense.s = 0.1f;
    // A spacing of 0.1 drives p below zero. The result holds p at 0 and rt at lower.
    r = CalcMetalProfileLayer(dense);
    EXPECT_EQ(r.p, 0.0f);
    EXPECT_EQ(r.rt, r.lower);

    struct Case { const char* what; float w, s, t; bool cd; };
    for (const Case& c : {Case{"wider than spacing", 0.07f, 0.06f, 0.0006f, false},
                          Case{"CW narrower than its web", 0.0005f, 0.6f, 0.0006f, false},
                          Case{"CD narrower than its webs", 0.001f, 0.6f, 0.0006f, true},
                          Case{"no sheet", 0.05f, 0.6f, 0, false}}) {
        // Each case starts from cw and overrides w, s, t and cd together.
        ProfileInput in = cw;
        in.w = c.w;
        in.s = c.s;
        in.t = c.t;
        in.cd = c.cd;
        EXPECT_FALSE(CalcMetalProfileLayer(in).valid) << c.what;
    }
}

// ---- point bridges and the approximate method ----

TEST(PointBridges, FastenerCorrection) {
    FastenerInput in{0.1f, 0.04f, 0.3f, 0.1f, 0.04f, false, 50, 9.62f, 3, 0};
    // 2.5 = 0.1 / 0.04. The recess of 0.02 below scales ΔU by (0.1 − 0.02) / 0.1 = 0.8: 0.0065 ·
    // 0.8 = 0.0052.
    FastenerResult r = CalcFastenerCorrection(in);
    ASSERT_TRUE(r.valid);
    EXPECT_FLOAT_EQ(r.r1, 2.5f);
    EXPECT_EQ(Fmt(r.deltaU, "0.0000"), "0.0065");
    EXPECT_EQ(Fmt(r.lambda, "###0.000"), "0.041");
    in.recess = 0.02f;
    EXPECT_EQ(Fmt(CalcFastenerCorrection(in).deltaU, "0.0000"), "0.0052");

    FastenerInput chi = in;
    chi.chiKnown = true;
    chi.lambdaOrChi = 0.005f;
    // With χ known, ΔU = 3 · 0.005 = 0.015. χ 0.1 with count 10 gives 1.0, and that returns 7117
    // instead of a result.
    r = CalcFastenerCorrection(chi);
    EXPECT_EQ(Fmt(r.deltaU, "0.000"), "0.015");
    EXPECT_EQ(Fmt(r.lambda, "###0.000"), "0.043");
    chi.lambdaOrChi = 0.1f;
    chi.count = 10;
    EXPECT_EQ(CalcFastenerCorrection(chi).message, 7117);

    struct Case { const char* what; FastenerInput in; };
    FastenerInput through = in;
    through.recess = through.d0;
    FastenerInput noU = in;
    noU.u = 0;
    FastenerInput negRsi = in;
    negRsi.rsi = -0.1f;
    FastenerInput cancel = in;   // a count that cancels U exactly
    cancel.chiKnown = true;
    cancel.lambdaOrChi = 0.1f;
    // 0.3 + (−3)·0.1 = 0, refused with 7116 like the other three cases.
    cancel.count = -3;
    for (const Case& c : {Case{"fastener ends before the insulation", through}, Case{"no U", noU},
                          Case{"negative Rsi", negRsi}, Case{"U' = 0", cancel}}) {
        EXPECT_EQ(CalcFastenerCorrection(c.in).message, 7116) << c.what;
        EXPECT_FALSE(CalcFastenerCorrection(c.in).valid) << c.what;
    }
}

TEST(PointBridges, AnchorsInInsulation) {
    AnchorInput in{0.3f, 0.8f, 0.004f, 0.087f, 0.1f, 0.039f, false, 4, 0};
    // rWall = 0.3 / 0.8 = 0.375.
    AnchorResult r = CalcAnchorChi(in);
    ASSERT_TRUE(r.valid);
    EXPECT_FALSE(r.outOfRange);
    EXPECT_NEAR(r.rWall, 0.375, 1e-6);
    EXPECT_EQ(Fmt(r.rWasher, "0.000"), "0.046");
    EXPECT_EQ(Fmt(r.chi, "####0.000"), "0.056");
    EXPECT_EQ(Fmt(r.lambda, "###0.000"), "0.081");
    AnchorInput steel = in;
    steel.steel = true;
    r = CalcAnchorChi(steel);
    EXPECT_EQ(Fmt(r.chi, "####0.000"), "0.033");
    EXPECT_EQ(Fmt(r.lambda, "###0.000"), "0.062");
    AnchorInput thick = in;
    thick.dInsulation = 0.2f;
    r = CalcAnchorChi(thick);
    EXPECT_EQ(r.c2, 0.0f);
    EXPECT_EQ(Fmt(r.chi, "####0.000"), "0.051");

    // A wall above 1.5 m²K/W ignores the washer; beyond 2.0 it is out of the
    // method's range but still computed.
    AnchorInput strong = in;
    // 0.4 / 0.25 = 1.6 is above 1.5, so rWasher is 0 while the input stays in range. 0.4 / 0.16 =
    // 2.5 exceeds 2.0 and sets outOfRange, yet valid stays true.
    strong.dWall = 0.4f;
    strong.lambdaWall = 0.25f;
    r = CalcAnchorChi(strong);
    EXPECT_EQ(r.rWasher, 0.0f);
    EXPECT_FALSE(r.outOfRange);
    strong.lambdaWall = 0.16f;
    r = CalcAnchorChi(strong);
    EXPECT_NEAR(r.rWall, 2.5, 1e-6);
    EXPECT_TRUE(r.outOfRange);
    EXPECT_TRUE(r.valid);

    AnchorInput noWall = in;
    noWall.lambdaWall = 0;
    EXPECT_FALSE(CalcAnchorChi(noWall).valid);
}

TEST(PointBridges, WeightedAverage) {
    // Four bridges of 2500 mm² make 0.01 m², a share of 0.01. λ = 0.99·0.04 + 0.01·0.13 ≈ 0.041, c
    // = 0.99·1200 + 0.01·2510 = 1213.1, ρ = 0.99·30 + 0.01·400 = 33.7.
    WeightedInput in{0.04f, 1200, 30, 0.13f, 2510, 400, 2500, 4};
    WeightedResult r = CalcWeightedAverage(in);
    ASSERT_TRUE(r.valid);
    EXPECT_FLOAT_EQ(r.share, 0.01f);
    EXPECT_EQ(Fmt(r.lambda, "###0.000"), "0.041");
    EXPECT_EQ(Fmt(r.c, "####0.0"), "1213.1");
    EXPECT_EQ(Fmt(r.rho, "####0.0"), "33.7");

    struct Case { float count; int16_t n; };
    // Counts round half to even: 2.5 → 2, 3.5 → 4, 0.5 → 0. 32767 is the largest int16_t, and area
    // 1 keeps the covered area far below the limit.
    for (const Case c : {Case{2.5f, 2}, Case{3.5f, 4}, Case{0.5f, 0}, Case{32767.0f, 32767}}) {
        in.count = c.count;
        in.area = 1;
        r = CalcWeightedAverage(in);
        ASSERT_TRUE(r.valid) << c.count;
        EXPECT_EQ(r.n, c.n) << c.count;
    }
    in.count = 32767.5f;   // rounds to 32768: beyond 16 bits
    EXPECT_FALSE(CalcWeightedAverage(in).valid);
    // 401 · 2500 = 1 002 500 mm² exceeds 1 000 000. 400 · 2500 equals it exactly and passes.
    in.count = 401;        // 401 bridges of 2500 mm² exceed the square metre
    in.area = 2500;
    EXPECT_FALSE(CalcWeightedAverage(in).valid);
    in.count = 400;
    EXPECT_TRUE(CalcWeightedAverage(in).valid);
    in.lambda1 = 0;
    EXPECT_FALSE(CalcWeightedAverage(in).valid);
}

TEST(PointBridges, ApproximateMethod) {
    EXPECT_EQ(Fmt(CalcApproximate(0.040f, ThermalBridgeFactor(5)).lambda, "###0.000"), "0.041");
    EXPECT_EQ(Fmt(CalcApproximate(0.040f, ThermalBridgeFactor(4)).lambda, "###0.000"), "0.066");
    // A factor of 0 returns the base unchanged. A zero or negative base and the factor -1 are
    // refused with 7116, while -0.5 is accepted.
    EXPECT_FLOAT_EQ(CalcApproximate(0.040f, 0).lambda, 0.04f);
    for (auto [base, factor] : {std::pair{0.0f, 0.1f}, std::pair{-0.04f, -2.0f}, std::pair{0.04f, -1.0f}}) {
        const ApproximateResult r = CalcApproximate(base, factor);
        EXPECT_FALSE(r.valid) << base << " " << factor;
        EXPECT_EQ(r.message, 7116);
    }
    EXPECT_TRUE(CalcApproximate(0.04f, -0.5f).valid);
}
