/*
 * Evaluates the shared standard formulas in double from float inputs: the three-range power form
 * and its own inverse, checks that judge a temperature taken by another form against its pressure,
 * the log-form dew point, the Magnus inverse, and the Slovak margin and Czech factor. The Defined
 * tests evaluate the same formula they guard and reject any non-finite result.
 */
#include "common/norms.h"

#include "common/numbers.h"

#include <cmath>
#include <limits>

namespace kv {

float SatPressurePowerForm(float theta) {
    const double t = theta;
    double p = 0;
    // The range is chosen by θ: below 0 the lower one, up to and including 30 the middle one, so θ
    // = 30 uses the middle range.
    if (t < 0) p = 4.689 * SafePower(1.486 + t / 100.0, 12.3);
    else if (t <= 30) p = 288.68 * SafePower(1.098 + t / 100.0, 8.02);
    else p = 931.46 * SafePower(0.937 + t / 100.0, 7.125);
    return float(p);
}

// numeric_limits<float>::min is the smallest normal float; NaN compares false here, so it does not
// count as none.
bool PressureIsNone(float p) { return p < std::numeric_limits<float>::min(); }

float SatTemperaturePowerForm(float p) {
    const double pa = p;
    if (PressureIsNone(p) || !std::isfinite(pa)) return std::numeric_limits<float>::quiet_NaN();
    // The middle range's ends as the form gives them, so that 0 and 30 °C
    // come back as they went in.
    static const float middleFrom = SatPressurePowerForm(0.0f), middleTo = SatPressurePowerForm(30.0f);
    // The range is chosen by comparing p with the form's own values at 0 and 30 °C, computed once
    // on the first call.
    if (p < middleFrom) return float(100.0 * (std::pow(pa / 4.689, 1.0 / 12.3) - 1.486));
    if (p <= middleTo) return float(100.0 * (std::pow(pa / 288.68, 1.0 / 8.02) - 1.098));
    return float(100.0 * (std::pow(pa / 931.46, 1.0 / 7.125) - 0.937));
}

bool DerivedTemperatureHolds(float theta, float p) {
    const float own = SatTemperaturePowerForm(p);
    if (!std::isfinite(theta) || !std::isfinite(own)) return false;
    // Below 0 °C by the inverse, θ must lie within 2 K of that temperature.
    if (own < 0) return std::fabs(double(theta) - double(own)) <= kFormsAgreeWithinK;
    // The power form's pressure at θ (none at or below its end, where it
    // would beep) against p.
    if (theta <= -148.6f) return false;
    const double ratio = double(SatPressurePowerForm(theta)) / double(p);
    // Symmetric in both directions: the ratio must lie between 0.5 and 2, so 1.18 passes and 0.4
    // fails.
    return std::fabs(std::log(ratio)) <= std::log(kFormsAgreeWithinPressureRatio);
}

namespace {

// θ, at which air of thetaAir at φ % would reach phiAtTheta %, against that
// air.
bool NotAboveAir(float theta, float thetaAir, float phi, float phiAtTheta) {
    if (std::isnan(theta)) return false;
    // Air above the threshold humidity puts the value above the air, so it always holds.
    if (phi > phiAtTheta) return true;
    // Otherwise only a slight excess is allowed: a dew point of 20.01 °C of saturated air at 20 °C
    // passes, since 20.01 ≤ 20.3.
    return double(theta) <= double(thetaAir) + kAboveAirWithinK;
}

}  // namespace

bool DewPointNotAboveAir(float dewPoint, float thetaAir, float phi) {
    return NotAboveAir(dewPoint, thetaAir, phi, 100.0f);
}

bool Temperature80NotAboveAir(float theta80, float thetaAir, float phi) {
    return NotAboveAir(theta80, thetaAir, phi, 80.0f);
}

namespace {

// The pressure at which both log forms give 0 °C.
constexpr double kDewPointSplit = 610.75;

double DewPointDenominator(double p) {
    const double L = std::log(p);
    // The denominator of whichever form p selects, split exactly as in DewPointLogForm.
    return p < kDewPointSplit ? 28.9205 - L : 23.59 - L;
}

}  // namespace

float DewPointLogForm(float p) {
    const double pa = p;
    const double L = std::log(pa);
    if (pa < kDewPointSplit) return float((273.0 * L - 1751.21055) / (28.9205 - L));
    return float((236.0 * L - 1513.867) / (23.59 - L));
}

bool DewPointDefined(float p) {
    if (PressureIsNone(p) || !std::isfinite(p)) return false;
    return DewPointDenominator(p) > 0 && std::isfinite(DewPointLogForm(p));
}

float SatTemperatureMagnus(float p) {
    const double M = std::log(double(p) / 610.5);
    if (double(p) >= 610.5) return float(237.3 * M / (17.269 - M));
    return float(265.5 * M / (21.875 - M));
}

bool SatTemperatureMagnusDefined(float p) {
    if (PressureIsNone(p) || !std::isfinite(p)) return false;
    // M below 17.269 keeps the upper branch's denominator positive.
    return std::log(double(p) / 610.5) < 17.269 && std::isfinite(SatTemperatureMagnus(p));
}

float SurfaceTempMargin(int heatingMode, float hi) {
    static constexpr float kBelow8[4] = {0.5f, 1.0f, 1.5f, 1.5f};
    static constexpr float kFrom8[4] = {0.2f, 0.5f, 1.0f, 1.5f};
    // A mode outside 0..3 uses the last row: mode 5 with hi 7.7 gives kBelow8[3] = 1.5.
    const int row = heatingMode < 0 || heatingMode > 3 ? 3 : heatingMode;
    return hi < 8.0f ? kBelow8[row] : kFrom8[row];
}

float CsnTemperatureFactor(float phiIf, float phiSiCr, float thetaAi, float thetaE) {
    const double r = double(phiIf) / double(phiSiCr);
    // r = 1 makes ln r zero, so the division in the formula is avoided and 1 is returned directly.
    if (r == 1.0) return 1.0f;
    const double ai = thetaAi;
    return float(1.0 - (1.0 / (1.1 - 17.269 / std::log(r))) * ((2.1 * ai + 237.3) / (ai - double(thetaE))));
}

}  // namespace kv
