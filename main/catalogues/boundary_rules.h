// What the boundary-conditions catalogue computes, without widgets: the
// coupled fields of a record (vapour pressure and relative humidity, the
// exterior humidity of a month from its temperature, Tai = Ti + ΔTai), the
// shift of the monthly temperatures by a new surcharge, and the small chart
// of the twelve monthly temperatures and humidities.
//
// Every value is single precision as the fields hold it; the saturation
// pressure is SatPressurePowerForm (common/norms.h). A recomputation whose
// precondition fails answers nothing and the dependent field stays as it is.
#pragma once

#include <array>
#include <optional>
#include <string>

#include "platform/core/drawlist.h"

namespace kv {

// Partial pressure in Pa of a relative humidity φ (%) at t (°C): only for
// 1 < φ ≤ 100 (1 % itself recomputes nothing).
std::optional<float> PressureFromHumidity(float phi, float t);
// Relative humidity in % of a partial pressure p (Pa) at t: only for
// 1 < p ≤ 5000 and a saturation pressure other than 0. Not limited: a
// pressure above saturation gives more than 100 %.
std::optional<float> HumidityFromPressure(float p, float t);
// Mean exterior humidity of a month at its mean temperature t:
// (93 t − 3153.5) / (t − 39.17), evaluated in double precision.
float ExteriorHumidityOfTemperature(float t);

// Ti from a typed Tai, or Tai from a typed Ti: only for −50 < value < 500.
std::optional<float> TiOfTai(float tai, float deltaTai);
std::optional<float> TaiOfTi(float ti, float deltaTai);
// Tai after a change of ΔTai: Ti + ΔTai when |ΔTai + Ti − Tai| > 0.1 (in
// single precision), else nothing (Tai stands). Ti never changes.
std::optional<float> TaiForSurcharge(float deltaTai, float ti, float tai);

// Shifting the monthly air temperatures from the surcharge `applied` they
// contain to `wanted`: all twelve move by wanted − applied when that shift
// exceeds 0.1 (single precision), else none. `applied` afterwards is
// `wanted` only when they moved, so small steps add up until they count.
struct MonthShift {
    bool shifted = false;
    std::array<float, 12> temperatures{};
    float applied = 0;
};
MonthShift ShiftMonthlyTemperatures(const std::array<float, 12>& temperatures, float applied, float wanted);

// ---- the monthly chart ----
// Chart units: 1000 × 1000 over the picture, y downwards. The temperature
// frame is (50, 50)–(950, 450), the humidity frame (50, 550)–(950, 950);
// month i lies at x = 50 + i · 900 / 11. A curve spans one grid step
// (400 / 9) above the frame's bottom to one below its top; twelve equal
// values lie on the middle line.
inline constexpr double kChartUnits = 1000.0;
double ChartMonthX(int month);
// The curve of twelve values in a frame whose bottom edge is at `bottom`
// (450 or 950): nothing when no value exceeds −10000 or none is below 10000.
std::optional<std::array<plat::DrawPointF, 12>> ChartCurve(const std::array<float, 12>& values, double bottom);

// The whole chart as a display list in twips of a picture of the given
// size: frames, grid, the blue temperature curve, the red humidity curve,
// the white label box and the two labels (6 points, centred by `metrics`).
// Drawing stops after the grid when the temperatures give no curve, after
// the temperature curve when the humidities give none.
plat::DrawList MonthlyChart(const std::array<float, 12>& temperatures, const std::array<float, 12>& humidities,
                            double widthTwips, double heightTwips, const plat::TextMetrics& metrics,
                            const std::string& temperatureLabel, const std::string& humidityLabel);

}  // namespace kv
