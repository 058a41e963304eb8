#include "main/catalogues/boundary_rules.h"

#include <cmath>

#include "common/norms.h"

namespace kv {

std::optional<float> PressureFromHumidity(float phi, float t) {
    if (!(phi > 1.0f && phi <= 100.0f)) return std::nullopt;
    return float(double(phi) * double(SatPressurePowerForm(t)) / 100.0);
}

std::optional<float> HumidityFromPressure(float p, float t) {
    if (!(p > 1.0f && p <= 5000.0f)) return std::nullopt;
    const float ps = SatPressurePowerForm(t);
    if (ps == 0.0f) return std::nullopt;
    return float(100.0 * double(p) / double(ps));
}

float ExteriorHumidityOfTemperature(float t) {
    const double x = double(t);
    return float((93.0 * x - 3153.5) / (x - 39.17));
}

namespace {
bool BoundaryTemperatureInside(float v) { return v > -50.0f && v < 500.0f; }
}  // namespace

std::optional<float> TiOfTai(float tai, float deltaTai) {
    if (!BoundaryTemperatureInside(tai)) return std::nullopt;
    return tai - deltaTai;
}

std::optional<float> TaiOfTi(float ti, float deltaTai) {
    if (!BoundaryTemperatureInside(ti)) return std::nullopt;
    return ti + deltaTai;
}

std::optional<float> TaiForSurcharge(float deltaTai, float ti, float tai) {
    const float sum = deltaTai + ti;
    if (std::fabs(sum - tai) > 0.1f) return sum;
    return std::nullopt;
}

MonthShift ShiftMonthlyTemperatures(const std::array<float, 12>& temperatures, float applied, float wanted) {
    MonthShift out;
    out.temperatures = temperatures;
    out.applied = applied;
    // t − applied + wanted − t: the same step for every month, in single precision.
    const float step = wanted - applied;
    if (!(std::fabs(step) > 0.1f)) return out;
    for (size_t i = 0; i < 12; ++i) out.temperatures[i] = temperatures[i] - applied + wanted;
    out.shifted = true;
    out.applied = wanted;
    return out;
}

// ---- chart ----

namespace {
constexpr double kChartStep = 400.0 / 9.0;
const plat::DrawColour kChartBlack{0, 0, 0};
const plat::DrawColour kChartGrey{192, 192, 192};
const plat::DrawColour kChartBlue{0, 0, 255};
const plat::DrawColour kChartRed{255, 0, 0};
const plat::DrawColour kChartWhite{255, 255, 255};
}  // namespace

double ChartMonthX(int month) { return 50.0 + double(month) * 900.0 / 11.0; }

std::optional<std::array<plat::DrawPointF, 12>> ChartCurve(const std::array<float, 12>& values, double bottom) {
    float vmax = -10000.0f, vmin = 10000.0f;
    for (float v : values) {
        if (v > vmax) vmax = v;
        if (v < vmin) vmin = v;
    }
    if (vmax == -10000.0f || vmin == 10000.0f) return std::nullopt;
    float s = 100000.0f;
    if (vmax == vmin) {
        vmax = vmax + 2.0f;
        vmin = vmin - 2.0f;
    }
    if (std::fabs(vmax - vmin) != 0.0f) s = float(std::fabs((400.0 - 800.0 / 9.0) / std::fabs(double(vmax - vmin))));
    std::array<plat::DrawPointF, 12> curve{};
    for (int i = 0; i < 12; ++i)
        curve[size_t(i)] = {ChartMonthX(i), bottom - kChartStep - double(values[size_t(i)] - vmin) * double(s)};
    return curve;
}

plat::DrawList MonthlyChart(const std::array<float, 12>& temperatures, const std::array<float, 12>& humidities,
                            double widthTwips, double heightTwips, const plat::TextMetrics& metrics,
                            const std::string& temperatureLabel, const std::string& humidityLabel) {
    const double kx = widthTwips / kChartUnits, ky = heightTwips / kChartUnits;
    auto at = [&](double x, double y) { return plat::DrawPointF{x * kx, y * ky}; };
    plat::DrawList list;
    list.ClearPicture();
    auto line = [&](double x1, double y1, double x2, double y2, plat::DrawColour c) {
        list.Line(at(x1, y1), at(x2, y2), c, 1);
    };
    auto frame = [&](double top, double bottom) {
        list.PolygonF({at(50, top), at(950, top), at(950, bottom), at(50, bottom)}, plat::BrushStyle::Transparent,
                      kChartWhite, plat::PenStyle::Solid, kChartBlack, 1);
    };
    frame(50, 450);
    frame(550, 950);
    for (int i = 1; i <= 10; ++i) {
        const double x = ChartMonthX(i);
        line(x, 50, x, 450, kChartGrey);
        line(x, 550, x, 950, kChartGrey);
    }
    for (int m = 1; m <= 8; ++m) {
        line(50, 450 - m * kChartStep, 950, 450 - m * kChartStep, kChartGrey);
        line(50, 950 - m * kChartStep, 950, 950 - m * kChartStep, kChartGrey);
    }
    line(50, 450, 950, 450, kChartBlack);
    line(50, 50, 50, 450, kChartBlack);
    line(50, 950, 950, 950, kChartBlack);
    line(50, 550, 50, 950, kChartBlack);

    const auto temps = ChartCurve(temperatures, 450);
    if (!temps) return list;
    for (size_t i = 0; i < 11; ++i)
        line((*temps)[i].x, (*temps)[i].y, (*temps)[i + 1].x, (*temps)[i + 1].y, kChartBlue);
    const auto hums = ChartCurve(humidities, 950);
    if (!hums) return list;
    for (size_t i = 0; i < 11; ++i)
        line((*hums)[i].x, (*hums)[i].y, (*hums)[i + 1].x, (*hums)[i + 1].y, kChartRed);

    list.PolygonF({at(350, 400), at(650, 400), at(650, 590), at(350, 590)}, plat::BrushStyle::Solid, kChartWhite,
                  plat::PenStyle::Solid, kChartWhite, 1);
    constexpr double kLabelPoints = 6.0;
    auto label = [&](const std::string& text, double y) {
        const double w = widthTwips > 0 ? metrics.TextWidthTwips(text, kLabelPoints, false) / kx : 0.0;
        list.Text(at((kChartUnits - w) / 2.0, y), text, kLabelPoints, false, kChartBlack);
    };
    label(temperatureLabel, 400);
    label(humidityLabel, 500);
    return list;
}

}  // namespace kv
