// Number text exactly as the programs write and read it.
//
// Nothing here depends on the C locale: the decimal separator is always an
// argument, and digits come from std::to_chars / std::from_chars or own code.
//
// Two shapes of "the number as text" run through the system:
//  - the Str form (StrForm/StrSingle): a blank before a non-negative number,
//    no leading zero before the point, always a point. The solver input and
//    other task text files are written this way (" 20", "-15", " .035",
//    " 1E-05").
//  - the default text (SingleText/DoubleText): what turning a number into
//    text without a pattern gives: no leading blank, a leading zero
//    ("0.035", "0,035" with a decimal comma), the given separator.
// Both use at most 7 significant digits for a Single and 15 for a Double,
// drop trailing zeros, and switch to exponent form ("1E-05", "1.5E+20") when
// the decimal exponent is below -4 or reaches the digit count.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace plat {

// Str form of a Double (15 significant digits) and of a Single (7 digits).
std::string StrForm(double v);
std::string StrSingle(float v);

// Default text of a Single (7 significant digits) / Double (15), with `sep`
// as decimal separator: "0.035", "-1.5", "1E-05", "20".
std::string SingleText(float v, char sep = '.');
std::string DoubleText(double v, char sep = '.');

// A number item as a sequential write ("Print #") puts it into a text file:
// a blank in place of the sign when not negative (else '-'), the default
// text, one trailing blank: PrintSingle(16.28f, '.') = " 16.28 ",
// PrintInteger(2) = " 2 ", PrintInteger(-3) = "-3 ".
std::string PrintSingle(float v, char sep = '.');
std::string PrintInteger(long long v);

// A count as the messages show it to the user: its digits in groups of
// three separated by a blank, "173 225", "125 000", "-4 096", "950".
std::string GroupedWhole(long long v);

// Formats v by a format pattern, as the system's Format function does:
//  - digit placeholders '0' (digit or zero) and '#' (digit or nothing),
//    '.' the decimal point (output as decSep), ',' between digit
//    placeholders groups the integer digits by three with groupSep;
//  - any other character is copied as it stands (so "### ### ##0" groups by
//    literal blanks; literals before the first digit are kept);
//    "\x" and "..." quote literals;
//  - scientific: "0.000 e-00", "0.00E+00" ("E-"/"e-" show a minus for a
//    negative exponent only, "E+"/"e+" always show the sign);
//  - up to three sections "pos;neg;zero"; with one section a negative value
//    gets a leading '-', also when it rounds to zero ("-0.00");
//  - named patterns (any case): "Fixed" = "0.00", "Standard" = "#,##0.00",
//    "General Number" = DoubleText, "Scientific" = "0.00E+00",
//    "Percent" = "0.00%"; an empty pattern = DoubleText.
// Rounding is half away from zero on the decimal digits. A Double is first
// taken to its 15-significant-digit decimal value (so 2.675 -> "2.68" with
// "0.00"), as the system's formatting did.
std::string FormatNumber(double v, std::string_view pattern, char decSep = '.',
                         char groupSep = ' ');

// Two-step form of a Single: first its 7-significant-digit text, then that
// decimal value formatted by the pattern. This is how the programs format
// Single values; it differs from one-step formatting at halves:
// 9.275f (really 9.27499962) gives "9.28" with "0.00", not "9.27".
std::string FormatSingle(float v, std::string_view pattern, char decSep = '.',
                         char groupSep = ' ');

// Strict conversion of a text to a number, as the system's number
// conversion reads typed input: blanks around allowed, an optional sign
// (+ or -), digits with at most one `sep`, at least one digit, an optional
// exponent (E or e, optional sign, digits). When groupSep is not '\0', that
// character is accepted between digits of the integer part and ignored.
// False when the text is no number (also empty or blank) or out of the
// Double range; `out` is then left unchanged.
bool ParseNumber(std::string_view text, char sep, double& out, char groupSep = '\0');

// As ParseNumber, then rounded to single precision; false also when the
// value overflows a Single.
bool ParseSingle(std::string_view text, char sep, float& out, char groupSep = '\0');

// A coordinate as the task files store it: the Single's seven-significant-
// digit text rounded to four decimals and read back (never -0; 0 for a
// value that is not finite). Independent of the decimal separator.
float Round4(float value);

// The Val function: the longest number prefix of the text; blanks, tabs and
// line feeds anywhere are skipped; only '.' is a decimal point; an exponent
// E/e/D/d with optional sign; "&H"/"&O" prefixes give hex/octal whole
// numbers. 0 when no number begins the text.
double Val(std::string_view text);

// A Single widened to the Double its seven-significant-digit text names:
// 1.16f gives 1.16, not 1.1599999666214; a value that is not finite stays as
// it is. A Single stored into a database's Double column holds this value.
double SingleAsDouble(float v);

// Rounding a Double to a Single as CSng does (to nearest); false when the
// magnitude exceeds the Single range.
bool ToSingle(double v, float& out);

// CInt / CLng: round half to even, false on overflow (out unchanged).
bool CInt(double v, int16_t& out);
bool CLng(double v, int32_t& out);

// Pascal Write forms used by the calculation program:
//  PasI(v, w): decimal digits right-aligned in w characters (w <= the
//    length gives the bare digits).
//  PasF(v, w, d): v rounded to d decimals (half away from zero on the exact
//    binary value), fixed notation, right-aligned in w characters, wider
//    when it does not fit; "-0.00" never appears (a value that rounds to
//    zero prints without sign).
//  PasE(v, w): exactly w characters (w >= 10) with w - 8 significant
//    digits: a blank or '-', one digit, '.', w - 9 digits, 'E', the
//    exponent's sign and four exponent digits.
//    PasE(20.5, 23) = " 2.05000000000000E+0001",
//    PasE(0.0000000012, 10) = " 1.2E-0009".
std::string PasI(long long v, int w = 0);
std::string PasF(double v, int w, int d);
std::string PasE(double v, int w);

}  // namespace plat
