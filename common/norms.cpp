#include "common/norms.h"

#include "common/numbers.h"

namespace kv {

float SatPressurePowerForm(float theta) {
    const double t = theta;
    double p = 0;
    if (t < 0) p = 4.689 * SafePower(1.486 + t / 100.0, 12.3);
    else if (t <= 30) p = 288.68 * SafePower(1.098 + t / 100.0, 8.02);
    else p = 931.46 * SafePower(0.937 + t / 100.0, 7.125);
    return float(p);
}

}  // namespace kv
