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
