#include "common/numbers.h"

#include "platform/qt/test_seams.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

struct PowerCase {
    double x, y, expected;
    bool beeps;
};

TEST(SafePower, WholeAndFractionalExponentsOfAnyBase) {
    const PowerCase cases[] = {
        {2, 0.5, std::sqrt(2.0), false},
        {2, -2, 0.25, false},
        {-2, 3, -8, false},
        {-2, 2, 4, false},
        {-2, -1, -0.5, false},
        {0, 0, 1, false},
        {4, -0.5, 0.5, false},
        {-8, 0.5, 0, true},
        {-2, 0.5, 0, true},
        {0, 2.5, 0, true},
        {1.2, 12.3, std::exp(12.3 * std::log(1.2)), false},
        {-3, -3, -1.0 / 27.0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << " ^ " << c.y);
        const int before = plat::test::BeepCount();
        EXPECT_DOUBLE_EQ(kv::SafePower(c.x, c.y), c.expected);
        EXPECT_EQ(plat::test::BeepCount() - before, c.beeps ? 1 : 0);
    }
}

TEST(SafePower, PositiveBaseWithWholeExponentMultipliesInTurn) {
    // Repeated multiplication, not the library power: the bits must match
    // what the products give.
    double product = 1;
    for (int k = 0; k < 7; ++k) product *= 1.1;
    EXPECT_EQ(kv::SafePower(1.1, 7), product);
    EXPECT_EQ(kv::SafePower(1.1, -7), 1.0 / product);
}

TEST(IntPower, ExponentBelowOneGivesOne) {
    const struct { double base; int n; double expected; } cases[] = {
        {5, 0, 1}, {5, -3, 1}, {0, 0, 1}, {-2, -2, 1}, {3, 1, 3}, {-2, 3, -8}, {0.5, 2, 0.25},
    };
    for (const auto& c : cases) EXPECT_EQ(kv::IntPower(c.base, c.n), c.expected) << c.base << "^" << c.n;
}

TEST(ParitySign, OddNumbersAreNegative) {
    const struct { int n, sign; } cases[] = {{0, 1}, {4, 1}, {-3, -1}, {7, -1}, {-8, 1}};
    for (const auto& c : cases) EXPECT_EQ(kv::ParitySign(c.n), c.sign) << c.n;
}

TEST(SatVapourPressure, AboveAndBelowZero) {
    EXPECT_FLOAT_EQ(kv::SatVapourPressure(0.0f), 610.5f);
    EXPECT_NEAR(kv::SatVapourPressure(20.0f), 2337.0f, 0.5f);
    EXPECT_NEAR(kv::SatVapourPressure(-10.0f), 259.3f, 0.05f);
    // The quotient is rounded to single precision before the exponential.
    const float q = float(17.269 * 20.0 / (237.3 + 20.0));
    EXPECT_EQ(kv::SatVapourPressure(20.0f), float(610.5 * std::exp(double(q))));
}

TEST(Round4, FourDecimalsOfTheSevenDigitText) {
    const struct { float in, out; } cases[] = {
        {0.12345f, 0.1235f},
        {-2.00004f, -2.0f},
        {1.00005f, 1.0001f},   // the seven-digit text rounds up; the binary value lies below
        {1.23456789f, 1.2346f},
        {-0.00004f, 0.0f},
        {123456.7f, 123456.7f},
        {0.00005f, 0.0001f},
        {0.0f, 0.0f},
    };
    kvtest::ForEachDecimalSeparator([&](QChar) {
        for (const auto& c : cases) EXPECT_EQ(kv::Round4(c.in), c.out) << c.in;
    });
    EXPECT_FALSE(std::signbit(kv::Round4(-0.00001f)));
    EXPECT_EQ(kv::Round4(std::nanf("")), 0.0f);
}

TEST(StrToSingle, TypedNumbersWithTheSystemSeparator) {
    kvtest::ForEachDecimalSeparator([](QChar sep) {
        const QString s(sep);
        const QString other(sep == QChar('.') ? QChar(',') : QChar('.'));
        const struct { QString text; float value; } cases[] = {
            {"", 0}, {"   ", 0}, {"abc", 0}, {"1E3", 1000}, {"1e-2", 0.01f},
            {"1" + s + "5", 1.5f}, {" -2" + s + "25 ", -2.25f}, {"+7", 7},
            {s + "5", 0.5f}, {"5" + s, 5}, {"1" + other + "5", 0},
            {"1" + s + "2" + s + "3", 0}, {"1E", 0}, {"-", 0}, {"1e39", 0}, {"1e400", 0},
            {"12abc", 0}, {"0" + s + "1", 0.1f},
        };
        for (const auto& c : cases) EXPECT_EQ(kv::StrToSingle(c.text), c.value) << c.text.toStdString();
    });
}

TEST(DecimalSeparator, FlagFollowsTheSystemAndDrivesToSystemDecimal) {
    kvtest::ForEachDecimalSeparator([](QChar sep) {
        EXPECT_EQ(kv::DetermineDecimalIsDot(), sep == QChar('.'));
        EXPECT_EQ(kv::DecimalSeparatorChar(), sep);
        const struct { QString in, onComma, onPoint; } cases[] = {
            {"1.5", "1,5", "1.5"},
            {"12,5", "12,5", "12.5"},
            {"1.2.3", "1,2.3", "1.2.3"},
            {"1,2,3", "1,2,3", "1.2,3"},
            {"20", "20", "20"},
            {"", "", ""},
        };
        for (const auto& c : cases) {
            QString text = c.in;
            kv::ToSystemDecimal(text);
            EXPECT_EQ(text, sep == QChar(',') ? c.onComma : c.onPoint) << c.in.toStdString();
        }
    });
}

TEST(CommaToPoint, OnlyTheFirstComma) {
    EXPECT_EQ(kv::CommaToPoint("1,5"), "1.5");
    EXPECT_EQ(kv::CommaToPoint("1,5,6"), "1.5,6");
    EXPECT_EQ(kv::CommaToPoint("15"), "15");
}

}  // namespace
