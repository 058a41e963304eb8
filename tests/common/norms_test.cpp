// The saturation pressure of the standards' power form against tabulated
// values of water-vapour saturation pressure (over ice below 0 °C).
#include "common/norms.h"

#include <gtest/gtest.h>

namespace {

TEST(SatPressurePowerForm, FollowsTheTabulatedSaturationPressures) {
    struct Case { float theta; double pa; double tolerance; };
    const Case cases[] = {
        {-10.0f, 259.9, 1.5},   // ice
        {0.0f, 611.2, 1.0},
        {10.0f, 1228.0, 4.0},
        {20.0f, 2338.0, 3.0},
        {21.0f, 2487.0, 3.0},
        {30.0f, 4240.2, 0.1},   // the middle range still holds at 30 °C
        {40.0f, 7381.0, 40.0},  // the upper range
    };
    for (const Case& c : cases)
        EXPECT_NEAR(kv::SatPressurePowerForm(c.theta), c.pa, c.tolerance) << "theta " << c.theta;
}

TEST(SatPressurePowerForm, TheRangesMeetWithoutAJumpAtZero) {
    EXPECT_NEAR(kv::SatPressurePowerForm(-0.01f), kv::SatPressurePowerForm(0.0f), 5.0);
}

}  // namespace

// ---- the values the requirement programs rely on ----

#include "platform/qt/test_seams.h"

#include <cmath>
#include <limits>

namespace {

TEST(SatPressurePowerForm, GivesTheRequirementProgramsValues) {
    struct Case { float theta; double pa; };
    const Case cases[] = {{-10.0f, 259.88}, {0.0f, 611.01}, {20.0f, 2338.19}, {30.0f, 4240.18}, {40.0f, 7376.50}};
    for (const Case& c : cases)
        EXPECT_NEAR(kv::SatPressurePowerForm(c.theta), c.pa, 0.01) << "theta " << c.theta;
    EXPECT_EQ(plat::test::BeepCount(), 0);
}

TEST(SatPressurePowerForm, ChoosesTheRangeAtItsLimits) {
    // Each limit against the formula of the range it must use.
    struct Case { float theta; double a, b, n; };
    const Case cases[] = {
        {-0.1f, 4.689, 1.486, 12.3}, {0.0f, 288.68, 1.098, 8.02},
        {30.0f, 288.68, 1.098, 8.02}, {30.1f, 931.46, 0.937, 7.125},
    };
    for (const Case& c : cases) {
        const double expected = c.a * std::pow(c.b + double(c.theta) / 100.0, c.n);
        EXPECT_FLOAT_EQ(kv::SatPressurePowerForm(c.theta), float(expected)) << "theta " << c.theta;
    }
}

TEST(SatPressurePowerForm, BeepsAndGivesZeroWhereTheBaseIsNotPositive) {
    EXPECT_EQ(kv::SatPressurePowerForm(-148.6f), 0.0f);
    EXPECT_EQ(plat::test::BeepCount(), 1);
    EXPECT_GT(kv::SatPressurePowerForm(-148.5f), 0.0f);
}

TEST(DewPointLogForm, MeetsAtZeroAndInvertsThePowerForm) {
    EXPECT_NEAR(kv::DewPointLogForm(610.75f), 0.0f, 1e-4);
    EXPECT_NEAR(kv::DewPointLogForm(610.74f), 0.0f, 1e-3);  // the lower form just below the split
    // The dew point of saturated air is close to the air temperature.
    for (float theta : {-20.0f, -5.0f, 5.0f, 14.37f, 20.0f, 25.0f})
        EXPECT_NEAR(kv::DewPointLogForm(kv::SatPressurePowerForm(theta)), theta, 0.15) << "theta " << theta;
    EXPECT_NEAR(kv::DewPointLogForm(1636.73f), 14.37f, 0.01);
    EXPECT_TRUE(kv::DewPointDefined(1636.73f));
    // Where the upper form's denominator reaches zero the dew point is gone.
    EXPECT_TRUE(kv::DewPointDefined(1.7e10f));
    EXPECT_FALSE(kv::DewPointDefined(1.8e10f));
    EXPECT_FALSE(kv::DewPointDefined(0.0f));
}

TEST(SatTemperatureMagnus, InvertsTheExponentialForm) {
    for (float theta : {-15.0f, -1.0f, 0.0f, 12.5f, 30.0f}) {
        const float p = kv::SatVapourPressure(theta);
        EXPECT_NEAR(kv::SatTemperatureMagnus(p), theta, 1e-3) << "theta " << theta;
    }
    EXPECT_NEAR(kv::SatTemperatureMagnus(610.5f), 0.0f, 1e-6);
    // Past the pole of the inverse (M = 17.269, p ≈ 1.93e10 Pa) there is no temperature.
    EXPECT_TRUE(kv::SatTemperatureMagnusDefined(1.9e10f));
    EXPECT_FALSE(kv::SatTemperatureMagnusDefined(2.0e10f));
    EXPECT_FALSE(kv::SatTemperatureMagnusDefined(0.0f));
    EXPECT_TRUE(kv::SatTemperatureMagnusDefined(1.0f));
}

TEST(SatTemperaturePowerForm, GivesBackTheTemperatureOfEachRange) {
    for (float theta : {-148.5f, -100.0f, -20.0f, -0.1f, 0.0f, 15.0f, 30.0f, 30.1f, 80.0f, 150.0f})
        EXPECT_NEAR(kv::SatTemperaturePowerForm(kv::SatPressurePowerForm(theta)), theta, 1e-3) << "theta " << theta;
    // Just below 0 °C the lower range gives a pressure the middle one gives
    // too, a hair above 0: the middle range's temperature stands.
    EXPECT_NEAR(kv::SatTemperaturePowerForm(kv::SatPressurePowerForm(-0.01f)), 0.0f, 0.03);
    EXPECT_GE(kv::SatTemperaturePowerForm(kv::SatPressurePowerForm(-0.01f)), 0.0f);
    for (float p : {0.0f, -1.0f, std::numeric_limits<float>::infinity()})
        EXPECT_TRUE(std::isnan(kv::SatTemperaturePowerForm(p))) << "p " << p;
}

// Just above the power form's end it gives pressures below the smallest
// normal Single (1.4e-45 Pa at -148.58 °C), which a product with φ / 100
// turns into 0. Such a pressure is none: no form takes a temperature from
// it, and no temperature agrees with it.
TEST(PressureIsNone, BelowTheSmallestNormalSingle) {
    const float smallest = std::numeric_limits<float>::min();
    const float atTheEnd = kv::SatPressurePowerForm(-148.58f);
    EXPECT_GT(atTheEnd, 0.0f);
    EXPECT_LT(atTheEnd, smallest);
    struct Case { float p; bool none; };
    const Case cases[] = {
        {-1.0f, true}, {0.0f, true}, {atTheEnd, true}, {smallest / 2, true},
        {smallest, false}, {1.0f, false}, {std::numeric_limits<float>::infinity(), false},
        {std::nanf(""), false},
    };
    for (const Case& c : cases) EXPECT_EQ(kv::PressureIsNone(c.p), c.none) << "p " << c.p;
    for (float p : {atTheEnd, smallest / 2}) {
        SCOPED_TRACE(testing::Message() << "p " << p);
        EXPECT_TRUE(std::isnan(kv::SatTemperaturePowerForm(p)));
        EXPECT_FALSE(kv::DewPointDefined(p));
        EXPECT_FALSE(kv::SatTemperatureMagnusDefined(p));
        EXPECT_FALSE(kv::DerivedTemperatureHolds(-148.58f, p));
    }
    EXPECT_TRUE(kv::DewPointDefined(smallest));
    EXPECT_TRUE(kv::SatTemperatureMagnusDefined(smallest));
}

// The dew point and the 80 % temperature are taken from a pressure of the
// power form by other forms' inverses. Through building physics they agree
// with the power form's own temperature; towards the end of its lower range
// (base 1.486 + θ/100 near 0 at -148.6 °C) they part, and no value holds.
// Its upper ranges have no end: there the forms part slowly and are held.
TEST(DerivedTemperatureHolds, ThroughBuildingPhysicsNotTowardsThePowerFormsEnd) {
    for (int theta = -50; theta <= 100; theta += 5) {
        for (float phi : {1.0f, 5.0f, 20.0f, 50.0f, 80.0f, 100.0f}) {
            const float p = float(double(kv::SatPressurePowerForm(float(theta))) * phi / 100.0);
            const float p80 = float(double(p) / 0.8);
            SCOPED_TRACE(testing::Message() << theta << " °C, " << phi << " %");
            EXPECT_TRUE(kv::DerivedTemperatureHolds(kv::DewPointLogForm(p), p));
            EXPECT_TRUE(kv::DerivedTemperatureHolds(kv::SatTemperatureMagnus(p80), p80));
        }
    }
    // Air at 50 %: the dew point's and θ80's distance from the power form's
    // own temperatures, as the forms give them.
    struct Case { float theta; double dewOff, off80; bool holds; };
    const Case cases[] = {
        {-148.5f, -70.1, -65.2, false},  // θ80 -213.7 °C of air at -148.5 °C
        {-100.0f, -4.0, -2.7, false},
        {-60.0f, -0.27, 0.17, true},
        {-15.0f, 0.04, 0.07, true},
        {20.0f, 0.02, 0.02, true},
        {200.0f, 6.1, 6.5, true},
        // Above the power form's middle range the others part ever faster:
        // a dew point 171 K off is one above the air's own temperature.
        {300.0f, 28.1, 30.4, true},
        {500.0f, 171.4, 186.6, false},
        {900.0f, 2690.2, 3214.3, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "theta " << c.theta);
        const float p = float(double(kv::SatPressurePowerForm(c.theta)) * 0.5);
        const float p80 = float(double(p) / 0.8);
        const float dew = kv::DewPointLogForm(p), t80 = kv::SatTemperatureMagnus(p80);
        EXPECT_NEAR(dew - kv::SatTemperaturePowerForm(p), c.dewOff, 0.1);
        EXPECT_NEAR(t80 - kv::SatTemperaturePowerForm(p80), c.off80, 0.1);
        EXPECT_EQ(kv::DerivedTemperatureHolds(dew, p) && kv::DerivedTemperatureHolds(t80, p80), c.holds);
    }
    EXPECT_NEAR(kv::SatTemperatureMagnus(float(kv::SatPressurePowerForm(-148.5f) * 0.5 / 0.8)), -213.73, 0.01);
    EXPECT_FALSE(kv::DerivedTemperatureHolds(std::nanf(""), 100.0f));
    EXPECT_FALSE(kv::DerivedTemperatureHolds(-148.6f, 0.0f));
}

// A dew point is not above its air up to 100 %, nor θ80 up to 80 %, beyond
// the hair by which the forms at exactly those humidities lie above it
// through building physics; further above, as the forms give hot air, the
// value is none.
TEST(DerivedTemperatureNotAboveAir, AHairAtSaturationNoMore) {
    struct Case {
        float theta, phi;
        double dewAbove, above80;  // θdp and θ80 less the air, by the forms
        bool dewHolds, holds80;
    };
    const Case cases[] = {
        {20, 50, -10.73, -7.37, true, true},
        {20, 80, -3.55, 0.01, true, true},        // θ80 20.01 °C
        {20, 100, 0.01, 3.67, true, true},        // θdp 20.01 °C; θ80 past its 80 %
        {-50, 80, -1.77, 0.26, true, true},       // the largest hair up to 85 °C,
        {85, 100, 0.27, 5.87, true, true},        // with this one
        {90, 100, 0.35, 6.12, false, true},
        {100, 80, -5.54, 0.37, true, false},
        {200, 95, 8.05, 18.11, false, true},
        {290, 80, 22.09, 36.72, false, false},
        {323.7f, 50, -1.82, 13.28, true, false},
        {20, 120, 2.99, 6.73, true, true},        // supersaturated: above, as it must be
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.theta << " °C, " << c.phi << " %");
        const float p = float(double(kv::SatPressurePowerForm(c.theta)) * c.phi / 100.0);
        const float dew = kv::DewPointLogForm(p), t80 = kv::SatTemperatureMagnus(float(double(p) / 0.8));
        EXPECT_NEAR(dew - c.theta, c.dewAbove, 0.01);
        EXPECT_NEAR(t80 - c.theta, c.above80, 0.01);
        EXPECT_EQ(kv::DewPointNotAboveAir(dew, c.theta, c.phi), c.dewHolds);
        EXPECT_EQ(kv::Temperature80NotAboveAir(t80, c.theta, c.phi), c.holds80);
    }
    EXPECT_FALSE(kv::DewPointNotAboveAir(std::nanf(""), 20, 50));
    EXPECT_FALSE(kv::Temperature80NotAboveAir(std::nanf(""), 20, 50));
}

TEST(SurfaceTempMargin, ByHeatingModeAndInnerCoefficient) {
    struct Case { int mode; float hi; float margin; };
    const Case cases[] = {
        {0, 4, 0.5f}, {0, 8, 0.2f}, {1, 7.99f, 1.0f}, {1, 8, 0.5f},
        {2, 4, 1.5f}, {2, 23, 1.0f}, {3, 4, 1.5f}, {3, 8, 1.5f},
    };
    for (const Case& c : cases)
        EXPECT_EQ(kv::SurfaceTempMargin(c.mode, c.hi), c.margin) << "mode " << c.mode << " hi " << c.hi;
}

TEST(CsnTemperatureFactor, OneAtTheCriticalHumidityAndTheFormulaElsewhere) {
    EXPECT_EQ(kv::CsnTemperatureFactor(80, 80, 20, -15), 1.0f);
    EXPECT_NEAR(kv::CsnTemperatureFactor(45, 80, 20.6f, -15), 0.747, 5e-4);
    EXPECT_NEAR(kv::CsnTemperatureFactor(45, 100, 20.6f, -15), 0.653, 5e-4);
    EXPECT_NEAR(kv::CsnTemperatureFactor(85, 80, 20, -15), 1.028, 5e-4);
}

}  // namespace
