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
