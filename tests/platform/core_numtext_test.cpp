// Number text: the Str form of the task text files, default texts, format
// patterns, conversions and the Pascal output forms of the calculation.
#include "platform/core/numtext.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

struct SingleCase {
    float v;
    const char* text;
};

// The cases pin the Str form: a blank before non-negative numbers and a minus otherwise, no zero
// before the point (0.035 gives " .035"), and negative zero printed as " 0". At most seven
// significant digits are shown, and exponent form takes over once a value needs more (12345678
// gives " 1.234568E+07") or is as small as 1E-05, while .0001 stays plain.
TEST(NumText, StrFormOfSingles) {
    const SingleCase cases[] = {
        {20.0f, " 20"},          {-15.0f, "-15"},        {0.035f, " .035"},
        {0.00001f, " 1E-05"},    {2744.0f, " 2744"},     {-1000.0f, "-1000"},
        {0.0f, " 0"},            {-0.0f, " 0"},          {-0.5f, "-.5"},
        {1234567.0f, " 1234567"}, {12345678.0f, " 1.234568E+07"},
        {0.0001f, " .0001"},     {1.5e20f, " 1.5E+20"},  {1.0f / 3.0f, " .3333333"},
        {-2.5e-7f, "-2.5E-07"},  {0.1f, " .1"},          {100.25f, " 100.25"},
        {0.3f, " .3"},           {-0.035f, "-.035"},
    };
    // The expected text is streamed after a failure so the failing case can be told apart in the
    // output.
    for (const auto& c : cases) EXPECT_EQ(plat::StrSingle(c.v), c.text) << c.text;
}

// Doubles keep fifteen significant digits: 0.1 + 0.2 rounds to " .3" and 1/3 shows fifteen threes.
// 1e15, which would need sixteen digits, switches to " 1E+15", and a three-digit exponent is
// written unpadded.
TEST(NumText, StrFormOfDoubles) {
    struct {
        double v;
        const char* text;
    } const cases[] = {
        {0.1 + 0.2, " .3"},
        {1e15, " 1E+15"},
        {123456789012345.0, " 123456789012345"},
        {1e100, " 1E+100"},
        {-1e-100, "-1E-100"},
        {2008.0, " 2008"},
        {0.00001, " 1E-05"},
        {1.0 / 3.0, " .333333333333333"},
    };
    for (const auto& c : cases) EXPECT_EQ(plat::StrForm(c.v), c.text) << c.text;
}

// Unlike the Str form, the default text drops the leading blank, puts a zero before the point
// (0.035 gives "0,035") and uses the given separator, also inside exponent forms such as
// "1,5E-05".
TEST(NumText, DefaultTextHasLeadingZeroAndGivenSeparator) {
    struct {
        float v;
        char sep;
        const char* text;
    } const cases[] = {
        {0.035f, ',', "0,035"}, {0.035f, '.', "0.035"}, {-1.5f, '.', "-1.5"},
        {1e-5f, ',', "1E-05"},  {20.0f, ',', "20"},     {0.1f, '.', "0.1"},
        {-0.25f, ',', "-0,25"}, {1.5e-5f, ',', "1,5E-05"}, {0.0f, ',', "0"},
    };
    for (const auto& c : cases) EXPECT_EQ(plat::SingleText(c.v, c.sep), c.text) << c.text;
    EXPECT_EQ(plat::DoubleText(0.1 + 0.2, ','), "0,3");
    EXPECT_EQ(plat::DoubleText(-12345.678, '.'), "-12345.678");
}

// Printed items have a blank or a minus in front and always a trailing blank, so -0.5 gives "-0,5
// " and 2 gives " 2 ".
TEST(NumText, PrintedNumberItems) {
    EXPECT_EQ(plat::PrintSingle(16.28f, '.'), " 16.28 ");
    EXPECT_EQ(plat::PrintSingle(16.28f, ','), " 16,28 ");
    EXPECT_EQ(plat::PrintSingle(-0.5f, ','), "-0,5 ");
    EXPECT_EQ(plat::PrintSingle(0.0f, '.'), " 0 ");
    EXPECT_EQ(plat::PrintInteger(2), " 2 ");
    EXPECT_EQ(plat::PrintInteger(-3), "-3 ");
}

// Formatting a Single goes through its 7-digit text first. The cases with a
// one-step result show values whose binary form lies just below a half, so
// formatting the float directly would round the other way.
TEST(NumText, SingleIsFormattedInTwoSteps) {
    struct {
        float v;
        const char* pattern;
        const char* twoStep;
        const char* oneStep;  // nullptr when both agree
    } const cases[] = {
        {0.12345f, "####0.0000", "0.1235", nullptr},
        {-2.00004f, "####0.0000", "-2.0000", nullptr},
        {0.00035f, "####0.0000", "0.0004", "0.0003"},
        {0.12355f, "####0.0000", "0.1236", "0.1235"},
        {3.3335f, "####0.0000", "3.3335", nullptr},
        {9.275f, "###0.00", "9.28", "9.27"},
        {1.005f, "fixed", "1.01", "1.00"},
        {20.6f, "00.0", "20.6", nullptr},
        {13.135f, "#0.00", "13.14", nullptr},
    };
    // The two-step result is always checked. Where oneStep is set, the single rounding must
    // differ, which shows the detour through seven digits matters: 0.00035f first becomes
    // "0.00035" and rounds up to "0.0004", while its binary value lies just below and rounds down
    // to "0.0003".
    for (const auto& c : cases) {
        EXPECT_EQ(plat::FormatSingle(c.v, c.pattern), c.twoStep) << c.pattern << " " << c.v;
        if (c.oneStep) {
            // the float's exact value, rounded once, by the Pascal form
            int decimals = 0;
            // PasF needs a count of decimals, taken as the characters after the point in the
            // pattern; the named pattern "fixed" stands for two, so it is rewritten as "0.00"
            // first. "###0.00", for example, gives 2 decimals for 9.275f.
            std::string p = c.pattern;
            if (p == "fixed") p = "0.00";
            auto dot = p.find('.');
            if (dot != std::string::npos) decimals = static_cast<int>(p.size() - dot - 1);
            // Width 0 lets PasF take as many characters as the number needs, as 1e20 printed in
            // full in PascalForms shows.
            EXPECT_EQ(plat::PasF(static_cast<double>(c.v), 0, decimals), c.oneStep) << c.pattern;
        }
    }
}

// Counts in messages: groups of three digits with a blank, no blank before
// the first digit or a sign, whatever the count's size.
TEST(NumText, GroupedWholeNumbers) {
    struct {
        long long v;
        const char* text;
    } const cases[] = {
        {0, "0"},
        {7, "7"},
        {950, "950"},
        {1000, "1 000"},
        {125000, "125 000"},
        {173225, "173 225"},
        {19500000, "19 500 000"},
        {-4096, "-4 096"},
        {-999, "-999"},
        {9223372036854775807LL, "9 223 372 036 854 775 807"},
        {-9223372036854775807LL - 1, "-9 223 372 036 854 775 808"},
    };
    // The most negative long long is written as -9223372036854775807LL - 1 because
    // 9223372036854775808 does not fit in a long long literal; its digits must still be grouped
    // like any other count.
    for (const auto& c : cases) EXPECT_EQ(plat::GroupedWhole(c.v), c.text) << c.v;
}

// Literal blanks in the pattern group the digits, and blanks for unfilled # places before the
// first digit stay (12345 gives " 12 345"). Digits beyond the pattern all go into the first group
// ("1234 567 890"). After "e-" only a negative exponent gets a sign ("1.235 e04"), while "E+"
// always shows it, and mantissa rounding can carry (9.9996 gives "1.000E+01").
TEST(NumText, FormatPatterns) {
    struct {
        double v;
        const char* pattern;
        char sep;
        const char* text;
    } const cases[] = {
        // grouping by literal blanks; the blanks before the first digit stay
        {1234567, "### ### ##0", '.', "1 234 567"},
        {123456789, "### ### ##0", '.', "123 456 789"},
        {12345, "### ### ##0", '.', " 12 345"},
        {0, "### ### ##0", '.', "  0"},
        {1234567890, "### ### ##0", '.', "1234 567 890"},
        // scientific
        {0.0125, "0.000 e-00", '.', "1.250 e-02"},
        {0.0125, "0.000 e-00", ',', "1,250 e-02"},
        {-0.0125, "0.000 e-00", '.', "-1.250 e-02"},
        {12345, "0.000 e-00", '.', "1.235 e04"},
        {0, "0.000 e-00", '.', "0.000 e00"},
        {1234.5, "0.00E+00", '.', "1.23E+03"},
        {0.5, "0.00E+00", '.', "5.00E-01"},
        {9.9996, "0.000E+00", '.', "1.000E+01"},
        // named
        {2.675, "fixed", '.', "2.68"},
        {2.675, "Fixed", ',', "2,68"},
        {-0.001, "fixed", '.', "-0.00"},
        {1234.5, "fixed", '.', "1234.50"},
        {1234567.891, "Standard", '.', "1 234 567.89"},
        // optional decimals
        {1.5, "###0.0#", '.', "1.5"},
        {1.25, "###0.0#", ',', "1,25"},
        {1.255, "###0.0#", '.', "1.26"},
        {1, "###0.0#", '.', "1.0"},
        {0.035, "########0.0##", '.', "0.035"},
        {1.0 / 3.0, "0.0000########", '.', "0.333333333333"},
        {0.5, "0.0000########", '.', "0.5000"},
        {0.1, "0.00#####", '.', "0.10"},
        // whole numbers, rounding half away from zero
        {2.5, "##0", '.', "3"},
        {-2.5, "##0", '.', "-3"},
        {0.5, "#0", '.', "1"},
        {5, "#00", '.', "05"},
        {123, "#00", '.', "123"},
        {0, "#", '.', ""},
        {20.6, "0.0", ',', "20,6"},
        {5, "00.0", '.', "05.0"},
        {-3.14159, "###0.000", '.', "-3.142"},
        {99.95, "###0.0", '.', "100.0"},
        // sections, literals
        {-1.5, "0.0;(0.0)", '.', "(1.5)"},
        {0, "0.0;(0.0);\"nula\"", '.', "nula"},
        {0.25, "0%", '.', "25%"},
        {7, "0\" kg\"", '.', "7 kg"},
    };
    // All cases pass a blank as the last argument; the decimal separator is the one that changes
    // per case.
    for (const auto& c : cases) {
        EXPECT_EQ(plat::FormatNumber(c.v, c.pattern, c.sep, ' '), c.text)
            << c.pattern << " of " << c.v;
    }
}

// Blanks and tabs around the number, a sign, a bare leading or trailing point and an exponent are
// accepted. Only the given separator counts as a point. Empty text, trailing letters, a second
// point, a sign set apart and an overflow (1e400) are refused, while an underflowing 1e-400 gives
// zero.
TEST(NumText, ParseNumberIsStrict) {
    struct {
        const char* text;
        char sep;
        bool ok;
        double value;
    } const cases[] = {
        {" 1.5 ", '.', true, 1.5},  {"1,5", ',', true, 1.5},   {"1,5", '.', false, 0},
        {"1.5", ',', false, 0},     {"1E3", '.', true, 1000},  {"2e-3", ',', true, 0.002},
        {"-.5", '.', true, -0.5},   {"5.", '.', true, 5},      {"+2", '.', true, 2},
        {"", '.', false, 0},        {"   ", '.', false, 0},    {"abc", '.', false, 0},
        {"1e", '.', false, 0},      {"1e400", '.', false, 0},  {"1.2.3", '.', false, 0},
        {"- 5", '.', false, 0},     {"12abc", '.', false, 0},  {".", '.', false, 0},
        {"\t7\t", '.', true, 7},    {"1e-400", '.', true, 0},
    };
    for (const auto& c : cases) {
        // v starts at -999 so that a refused text can be shown to leave the output untouched.
        double v = -999;
        EXPECT_EQ(plat::ParseNumber(c.text, c.sep, v), c.ok) << "'" << c.text << "'";
        if (c.ok) EXPECT_DOUBLE_EQ(v, c.value) << c.text;
        else EXPECT_EQ(v, -999) << "out changed for " << c.text;
    }
    double v = 0;
    EXPECT_TRUE(plat::ParseNumber("1 234,5", ',', v, ' '));
    EXPECT_DOUBLE_EQ(v, 1234.5);
    // Without the optional fourth argument, a blank between digits makes the text invalid.
    EXPECT_FALSE(plat::ParseNumber("1 234,5", ',', v));
}

// 3.4e38 lies just under the float maximum and is accepted, while 1e39 is refused; 0.1 must come
// out equal to the float literal 0.1f.
TEST(NumText, ParseSingleRoundsAndRejectsOverflow) {
    float f = 0;
    ASSERT_TRUE(plat::ParseSingle("0.1", '.', f));
    EXPECT_EQ(f, 0.1f);
    EXPECT_FALSE(plat::ParseSingle("1e39", '.', f));
    EXPECT_TRUE(plat::ParseSingle("3.4e38", '.', f));
}

// Val reads only as far as a number goes: it skips blanks even between digits ("  12 34abc" gives
// 1234) and takes only a point as separator ("1,5" gives 1). It reads &H and &O as hex and octal,
// with &HFFFF as -1, accepts D as an exponent letter, and gives 0 when no number starts the text.
TEST(NumText, ValReadsTheLeadingNumber) {
    struct {
        const char* text;
        double value;
    } const cases[] = {
        {"  12 34abc", 1234}, {"1,5", 1},      {"-.5e1", -5},   {"&H1F", 31},
        {"&HFFFF", -1},       {"&O17", 15},    {"x", 0},        {"", 0},
        {"1e", 1},            {"1.5.6", 1.5},  {" 2008", 2008}, {" .035", 0.035},
        {" 1E-05", 1e-5},     {"1D2", 100},    {"--5", 0},
    };
    for (const auto& c : cases) EXPECT_DOUBLE_EQ(plat::Val(c.text), c.value) << c.text;
}

// Halves go to the even neighbour (0.5 gives 0, 2.5 gives 2). Overflow is judged after rounding:
// 32767.5 would become 32768 and fails, while -32768.5 becomes the even -32768 and passes. NaN
// fails, and a failure leaves out at 123.
TEST(NumText, CIntAndCLngRoundHalfToEvenAndReportOverflow) {
    struct {
        double v;
        bool ok;
        int expected;
    } const cases[] = {
        {0.5, true, 0},          {1.5, true, 2},           {2.5, true, 2},
        {-0.5, true, 0},         {-1.5, true, -2},         {-2.5, true, -2},
        {2.5000001, true, 3},    {32767.4, true, 32767},   {32767.5, false, 0},
        {-32768.5, true, -32768}, {-32768.6, false, 0},
        {std::numeric_limits<double>::quiet_NaN(), false, 0},
    };
    for (const auto& c : cases) {
        int16_t out = 123;
        EXPECT_EQ(plat::CInt(c.v, out), c.ok) << c.v;
        EXPECT_EQ(out, c.ok ? c.expected : 123) << c.v;
    }
    int32_t l = 0;
    EXPECT_TRUE(plat::CLng(2147483646.5, l));
    EXPECT_EQ(l, 2147483646);
    // 2147483647.5 would round to the even 2147483648, one past the int32 maximum.
    EXPECT_FALSE(plat::CLng(2147483647.5, l));
    EXPECT_TRUE(plat::CLng(-2147483648.5, l));
    EXPECT_EQ(l, -2147483647 - 1);
    float f = 0;
    EXPECT_FALSE(plat::ToSingle(1e39, f));
    EXPECT_TRUE(plat::ToSingle(-1e38, f));
}

// In PasE the width fixes the decimals: sign place, digit, point, E, exponent sign and four
// exponent digits take nine characters. Width 10 therefore leaves one decimal, " 1.2E-0009", and
// width 23 leaves fourteen. 1.25 rounds away from zero to 1.3.
TEST(NumText, PascalForms) {
    struct {
        std::string got;
        const char* expected;
    } const cases[] = {
        {plat::PasE(20.5, 23), " 2.05000000000000E+0001"},
        {plat::PasE(0.0000000012, 10), " 1.2E-0009"},
        {plat::PasE(-1, 11), "-1.00E+0000"},
        {plat::PasE(0, 23), " 0.00000000000000E+0000"},
        {plat::PasE(9.96, 10), " 1.0E+0001"},
        {plat::PasE(1.25, 10), " 1.3E+0000"},
        {plat::PasE(-1.25, 10), "-1.3E+0000"},
        {plat::PasE(1e-300, 11), " 1.00E-0300"},
        {plat::PasE(0.1, 23), " 1.00000000000000E-0001"},
        {plat::PasF(0.125, 8, 2), "    0.13"},
        {plat::PasF(2.675, 6, 2), "  2.67"},
        {plat::PasF(-0.001, 8, 2), "    0.00"},
        {plat::PasF(123456.789, 5, 1), "123456.8"},
        {plat::PasF(-1.5, 6, 0), "    -2"},
        {plat::PasF(0.5, 3, 0), "  1"},
        {plat::PasF(1e-10, 12, 4), "      0.0000"},
        {plat::PasF(-273.15, 8, 1), "  -273.1"},  // binary value lies below the half
        {plat::PasF(0.0005, 7, 3), "  0.001"},
        {plat::PasF(1e20, 0, 1), "100000000000000000000.0"},
        {plat::PasI(5, 4), "   5"},
        {plat::PasI(-12, 2), "-12"},
        {plat::PasI(7), "7"},
    };
    // PasF right-aligns in the width and grows past it when needed. It rounds the binary value, so
    // 2.675 gives 2.67 while the exact 0.125 gives 0.13, and -0.001 loses its sign at two
    // decimals. PasI pads the same way, and without a width it adds no padding.
    for (const auto& c : cases) EXPECT_EQ(c.got, c.expected);
}

}  // namespace
