// Powers and the saturation pressure of water vapour as the calculation uses
// them everywhere (psat in kPa).
#pragma once

#include <cstdint>
#include <string>

namespace kv::calc {

// -1 for odd n, +1 for even n.
int ParitySign(int32_t n);
// x multiplied n times starting from 1 (1 for n <= 0).
double PowerInt(int32_t n, double x);
// b raised to the real exponent e. A negative base with a fractional
// exponent has no value: NegativeBaseError is thrown.
double PowerReal(double e, double b);
struct NegativeBaseError {};

// Saturation pressure of water vapour in kPa at t °C (Single arithmetic as
// the results depend on it): 0 from some -224 °C down (below the smallest
// Single), and 0 at and below -273 °C, where the formula has no value.
float SaturationPressureKPa(float t);

// Decimal text of an integer without leading blanks.
std::string IntToText(int64_t n);

// Clamp of values stored back by the factorisation.
inline double Clamp38(double x) {
    if (x > 1.7e38) return 1.7e38;
    if (x < -1.7e38) return -1.7e38;
    return x;
}

}  // namespace kv::calc
