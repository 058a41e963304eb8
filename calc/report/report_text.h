// Text forms of the calculation program's output files (over the platform
// layer's number forms and code page): the integer, fixed
// and scientific number forms and the single-byte code page of the files.
#pragma once

#include <string>
#include <string_view>

namespace calcreport {

// I(w): decimal digits right-aligned in w characters (w 0: the bare digits).
std::string FormI(long long value, int width = 0);
// F(w, d): rounded to d decimals (halves away from zero), fixed notation,
// right-aligned in w characters and wider when it does not fit.
std::string FormF(double value, int width, int decimals);
// E(w): exactly w characters with w - 8 significant digits: sign or blank,
// one digit, point, w - 9 digits, "E", the exponent's sign, four digits.
std::string FormE(double value, int width);

// UTF-8 to the Windows-1250 bytes of the files; a character the code page
// lacks becomes '?'.
std::string ToFileCodePage(std::string_view utf8);
// Windows-1250 bytes to UTF-8 (for messages that quote task data).
std::string FromFileCodePage(std::string_view bytes);

}  // namespace calcreport
