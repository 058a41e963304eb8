#include "calc/numerics.h"

#include <cmath>

namespace kv::calc {

int ParitySign(int32_t n) { return (n % 2 != 0) ? -1 : 1; }

double PowerInt(int32_t n, double x) {
    double r = 1.0;
    for (int32_t i = 0; i < n; ++i) r *= x;
    return r;
}

double PowerReal(double e, double b) {
    const bool whole = (e == std::trunc(e));
    if (b > 0) {
        if (!whole) return std::exp(e * std::log(b));
        const auto n = static_cast<int32_t>(e);
        return n >= 0 ? PowerInt(n, b) : 1.0 / PowerInt(-n, b);
    }
    if (!whole) throw NegativeBaseError{};
    const auto n = static_cast<int32_t>(e);
    return n >= 0 ? ParitySign(n) * PowerInt(n, std::fabs(b))
                  : ParitySign(n) / PowerInt(-n, std::fabs(b));
}

float SaturationPressureKPa(float t) {
    // The lower form's denominator t + 273 reaches 0 at -273 °C; the
    // pressure falls to 0 towards it, so from there down it is 0.
    if (t <= -273.0f) return 0.0f;
    const double td = t;
    const double a = (t >= 0) ? (10.245 * td + 657.464) / (td + 236.0)
                              : (12.56 * td + 760.561) / (td + 273.0);
    // 10^a Pa lies below the smallest Single long before a reaches -50
    // (from some -224 °C down); near -273 °C a grows without bound.
    if (a < -50.0) return 0.0f;
    const float as = static_cast<float>(a);
    return static_cast<float>(PowerReal(as, 10.0) / 1000.0);
}

std::string IntToText(int64_t n) { return std::to_string(n); }

}  // namespace kv::calc
