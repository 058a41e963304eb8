// The number forms of the calculation program's text output.
#include "calc/report/report_text.h"

#include <gtest/gtest.h>

namespace {

using calcreport::FormE;
using calcreport::FormF;
using calcreport::FormI;

// Each row pairs a value with a field width and a decimal count and the exact text FormF must
// return, spaces included.
struct FCase { double value; int width, decimals; const char* text; };

// Float literals such as 4.9f and 0.1f widen to double before formatting, yet rounding to the
// asked decimals still gives 4.900 and 0.1000. 0.125 is an exact binary half, so it shows
// half-away rounding to 0.13. 123456.0 needs eight characters at one decimal, so the field grows
// past width 5 instead of being cut.
TEST(NumberForms, FixedRoundsHalfAwayAndWidensWhenNeeded) {
    const FCase cases[] = {
        {-15.0, 5, 1, "-15.0"},
        {20.0, 5, 1, " 20.0"},
        {4.9f, 8, 3, "   4.900"},
        {12.5, 7, 0, "     13"},     // a half rounds away from zero
        {-12.5, 7, 0, "    -13"},
        {0.125, 6, 2, "  0.13"},
        {0.96, 5, 1, "  1.0"},       // carry into a new digit
        {9.996, 6, 2, " 10.00"},
        {123456.0, 5, 1, "123456.0"}, // wider than w when it does not fit
        {0.04, 5, 1, "  0.0"},
        {0.1f, 7, 4, " 0.1000"},
        {1.0 / 8.0, 10, 2, "      0.13"},
        {0.0, 12, 5, "     0.00000"},
    };
    // The message names the value and its F(width,decimals) pair so a failing row can be found
    // among the cases.
    for (const FCase& c : cases)
        EXPECT_EQ(FormF(c.value, c.width, c.decimals), c.text) << c.value << " F(" << c.width << "," << c.decimals << ")";
}

// The width alone sets the mantissa decimals: width minus nine, so 23 gives 14 decimals and 10
// gives one.
struct ECase { double value; int width; const char* text; };

// 9.96 at one mantissa decimal rounds to 10.0, which moves up to 1.0 with the exponent raised to
// +0001.
TEST(NumberForms, ScientificHasExactWidthAndFourExponentDigits) {
    const ECase cases[] = {
        {20.5, 23, " 2.05000000000000E+0001"},
        {0.0000000012, 10, " 1.2E-0009"},
        {0.0, 23, " 0.00000000000000E+0000"},
        {-1.5e-10, 10, "-1.5E-0010"},
        {9.96, 10, " 1.0E+0001"},   // rounding carries into the exponent
        {100.0f, 23, " 1.00000000000000E+0002"},
        {0.1f, 23, " 1.00000001490116E-0001"},  // a Single shows its binary value
        {-2.5e-7, 11, "-2.50E-0007"},
    };
    // The second check holds even where rounding carries into the exponent: the text is always
    // exactly the width, with a leading space standing where a minus sign would go.
    for (const ECase& c : cases) {
        EXPECT_EQ(FormE(c.value, c.width), c.text) << c.value;
        EXPECT_EQ(FormE(c.value, c.width).size(), size_t(c.width));
    }
}

// FormI pads on the left like FormF, lets 123456 overflow width 5 rather than cut it, and without
// a width gives just the digits.
TEST(NumberForms, IntegerRightAligned) {
    EXPECT_EQ(FormI(7, 4), "   7");
    EXPECT_EQ(FormI(-12, 3), "-12");
    EXPECT_EQ(FormI(123456, 5), "123456");
    EXPECT_EQ(FormI(42), "42");
}

// Each accented letter becomes one byte, so the byte count equals that of the same sentence
// written without accents.
TEST(FileCodePage, CzechLettersRoundTrip) {
    const std::string utf8 = "TROJROZMĚRNÉ Číslo žluťoučký kůň úpěl ďábelské ódy";
    const std::string bytes = calcreport::ToFileCodePage(utf8);
    EXPECT_EQ(bytes.size(), std::string("TROJROZMERNE Cislo zlutoucky kun upel dabelske ody").size());
    EXPECT_EQ(bytes.substr(0, 12), "TROJROZM\xCC" "RN\xC9");
    EXPECT_EQ(calcreport::FromFileCodePage(bytes), utf8);
    // A character the code page lacks comes out as a question mark, as the arrow does here.
    EXPECT_EQ(calcreport::ToFileCodePage("€→"), "\x80?");
}

}  // namespace
