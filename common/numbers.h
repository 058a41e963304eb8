// Numbers as the user types and sees them, the decimal-separator flag,
// powers that tolerate negative bases, and the saturation vapour pressure.
#pragma once

#include <QString>
#include <cstdint>

namespace kv {

// True when the system's decimal separator is the point. Every program sets
// it once at start with DetermineDecimalIsDot(); the text-box filters and
// ToSystemDecimal read it.
extern bool DecimalIsDot;

// Sets DecimalIsDot from the system's number format (1.5 written with the
// pattern "0.0": the flag is true when its second character is a point) and
// returns it.
bool DetermineDecimalIsDot();

// The separator that DecimalIsDot selects: '.' or ','.
QChar DecimalSeparatorChar();

// The system's decimal separator as the number format gives it now.
QChar SystemDecimalSeparator();

// A typed number read by the system's number conversion: blanks around it,
// an optional sign, digits with the system's decimal separator and an
// optional exponent. Read as a double, then rounded to single precision.
// 0 for an empty text, a text that is no number, or a value beyond the
// single-precision range.
float StrToSingle(const QString& text);

// The value written with seven significant digits, that text rounded to four
// decimals (halves away from zero) and read back; 0 when it cannot be read.
float Round4(float value);

// A number as a plain text (shortest single-precision form) and by a
// format pattern, both with DecimalSeparatorChar().
QString PlainNumber(float value);
QString FormatPattern(float value, const char* pattern);

// The text with its first comma replaced by a point.
QString CommaToPoint(const QString& text);

// Rewrites the first separator of a number text to the one DecimalIsDot
// selects: a point becomes a comma when the flag is false, otherwise a comma
// becomes a point when it is true.
void ToSystemDecimal(QString& text);

// base multiplied by itself `exponent` times, starting from 1; 1 for an
// exponent below 1.
double IntPower(double base, int32_t exponent);

// -1 for an odd number, 1 for an even one (0 included).
int32_t ParitySign(int32_t n);

// x raised to y. A base that is not positive is raised to a whole exponent
// with the sign of the parity; a fractional exponent of such a base beeps
// and gives 0.
double SafePower(double x, double y);

// Saturation water-vapour pressure in Pa over water (θ ≥ 0) or ice (θ < 0),
// the 610.5 Pa exponential form; the quotient in the exponent is rounded to
// single precision before the exponential.
float SatVapourPressure(float theta);

}  // namespace kv
