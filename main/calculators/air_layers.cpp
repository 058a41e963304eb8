/*
 * Turns a layer description into an AirLayerResult by three routes that share one ending.
 * CalcAirLayerTable interpolates R in a fixed thickness table, while CalcAirLayerDetailed and
 * CalcSmallCavity build R = 1 / (ha + hr) from ConvectiveCoefficient and BlackBodyRadiation. Each
 * route checks its own inputs first and returns a default result when they fail. Otherwise it
 * hands d and R to Finish, which applies the ventilation rule, derives λ = d / R and clears the
 * whole result unless λ is finite and positive.
 */
#include "main/calculators/air_layers.h"

#include "common/numbers.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace kv::calc {

namespace {

// The thicknesses of the table (compared as Singles) and R of each direction
// at them; a direction's column ends where its values stop changing.
constexpr std::array<float, 8> kTableD{0.005f, 0.007f, 0.010f, 0.015f, 0.025f, 0.050f, 0.100f, 0.300f};
// The unlisted entries of the shorter columns are 0; the point counts 4 and 5 in TableResistance
// keep the lookup from ever reading them.
constexpr std::array<double, 8> kTableUp{0.11, 0.13, 0.15, 0.16};
constexpr std::array<double, 8> kTableHorizontal{0.11, 0.13, 0.15, 0.17, 0.18};
constexpr std::array<double, 8> kTableDown{0.11, 0.13, 0.15, 0.17, 0.19, 0.21, 0.22, 0.23};

float TableResistance(HeatFlow flow, float d) {
    const double* column = kTableDown.data();
    size_t points = 8;
    if (flow == HeatFlow::Up) {
        column = kTableUp.data();
        points = 4;
    } else if (flow == HeatFlow::Horizontal) {
        column = kTableHorizontal.data();
        points = 5;
    }
    if (d <= kTableD[0]) return float(column[0]);
    for (size_t i = 1; i < points; ++i) {
        if (d <= kTableD[i]) {
            const double d1 = kTableD[i - 1], d2 = kTableD[i];
            // Linear interpolation between the two bracketing points, e.g. downward flow at d =
            // 0.012: 0.15 + 0.002 · 0.02 / 0.005 = 0.158.
            return float(column[i - 1] + (double(d) - d1) * (column[i] - column[i - 1]) / (d2 - d1));
        }
    }
    // Past its column's last thickness R stays flat, e.g. 0.16 for upward flow above 15 mm.
    return float(column[points - 1]);
}

// A slightly ventilated layer counts with half its resistance, at most 0.15.
float Ventilated(float r) {
    // E.g. R = 0.22 gives 0.11, while R = 0.40 gives 0.20, which the cap turns into 0.15.
    r = r / 2.0f;
    return r > 0.15f ? 0.15f : r;
}

AirLayerResult Finish(const AirLayerInput& in, double d, float ha, float hr, float r) {
    // The halving comes before λ is derived, so a ventilated layer's λ is computed from the
    // reduced R.
    if (in.ventilated) r = Ventilated(r);
    AirLayerResult out;
    out.ha = ha;
    out.hr = hr;
    out.r = r;
    out.lambda = float(d / r);
    out.valid = std::isfinite(out.lambda) && out.lambda > 0;
    if (!out.valid) out = AirLayerResult{};
    return out;
}

}  // namespace

float ConvectiveCoefficient(HeatFlow flow, double d, float deltaT) {
    double ha;
    const bool small = deltaT <= 5.0f;
    switch (flow) {
    case HeatFlow::Up:
        ha = small ? 1.95 : 1.14 * SafePower(deltaT, 1.0 / 3.0);
        break;
    case HeatFlow::Horizontal:
        ha = small ? 1.25 : 0.73 * SafePower(deltaT, 1.0 / 3.0);
        break;
    default:
        ha = small ? 0.12 * SafePower(d, -0.44) : 0.09 * SafePower(deltaT, 0.187) * SafePower(d, -0.44);
        break;
    }
    // The floor 0.025 / d can win for thin layers, e.g. d = 0.01 gives 2.5, which replaces 1.95
    // for upward flow.
    return float(std::max(ha, 0.025 / d));
}

float BlackBodyRadiation(float tm) {
    static constexpr std::array<double, 5> t{-10, 0, 10, 20, 30};
    static constexpr std::array<double, 5> h{4.1, 4.6, 5.1, 5.7, 6.3};
    if (tm <= -10.0f) return 4.1f;
    for (size_t i = 1; i < t.size(); ++i) {
        // Linear between 10 K steps, e.g. Tm = 15 gives 5.1 + 5 · 0.6 / 10 = 5.4; outside −10…30
        // the end values hold.
        if (tm <= t[i]) return float(h[i - 1] + (double(tm) - t[i - 1]) * (h[i] - h[i - 1]) / (t[i] - t[i - 1]));
    }
    return 6.3f;
}

AirLayerResult CalcAirLayerTable(const AirLayerInput& in) {
    if (!(in.d > 0)) return {};
    // The 5 mm floor also feeds Finish, so λ is 0.005 / R for every thinner layer.
    const float d = in.d < 0.005f ? 0.005f : in.d;
    const float r = TableResistance(in.flow, d);
    return Finish(in, d, 0, 0, r);
}

AirLayerResult CalcAirLayerDetailed(const AirLayerInput& in) {
    if (!(in.d > 0 && in.eps1 > 0 && in.eps2 > 0)) return {};
    const double d = in.d;
    const float ha = ConvectiveCoefficient(in.flow, d, in.deltaT);
    const float hr0 = BlackBodyRadiation(in.tm);
    // E.g. ε1 = ε2 = 0.9 divides by 1.222, so hr0 = 5.1 at 10 °C gives about 4.17.
    const float hr = hr0 / (1.0f / in.eps1 + 1.0f / in.eps2 - 1.0f);
    if (!std::isfinite(hr)) return {};
    const float sum = ha + hr;
    const float r = sum > 0 ? 1.0f / sum : 0.1f;
    return Finish(in, d, ha, hr, r);
}

AirLayerResult CalcSmallCavity(const AirLayerInput& in) {
    if (!(in.d > 0 && in.eps1 > 0 && in.eps2 > 0 && in.b > 0)) return {};
    const double d = in.d;
    const double ratio = d / double(in.b);
    const float ha = ConvectiveCoefficient(in.flow, d, in.deltaT);
    const float hr0 = BlackBodyRadiation(in.tm);
    // With ratio = d / b = 0 the view term is 1, and the denominator becomes the detailed method's
    // 1/ε1 + 1/ε2 − 1.
    const double view = 2.0 / (1.0 + std::sqrt(1.0 + ratio * ratio) - ratio);
    const float hr = float(double(hr0) / (1.0 / in.eps1 + 1.0 / in.eps2 - 2.0 + view));
    if (!std::isfinite(hr)) return {};
    const float sum = ha + hr;
    if (sum < 0) return {};
    const float r = sum == 0 ? 0.1f : 1.0f / sum;
    return Finish(in, d, ha, hr, r);
}

}  // namespace kv::calc
