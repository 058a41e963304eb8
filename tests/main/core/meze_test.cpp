/*
 * These tests check the range check for entered values. OutOfLimits counts both limits as inside
 * and NaN as outside. CheckLimits is silent inside the range and outside it shows one warning
 * naming the field and both limits. The limits are written in their shortest form with the
 * system's decimal separator.
 */
#include "main/core/meze.h"

#include "platform/qt/test_seams.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// std::nextafter gives the nearest float just outside each limit, so the boundaries are tested to
// the last bit.
TEST(OutOfLimits, BothLimitsBelongToTheRange) {
    const float lo = 0.01f, hi = 5.0f;
    const struct { float value; bool out; } cases[] = {
        {lo, false}, {hi, false}, {1.0f, false},
        {std::nextafter(lo, 0.0f), true}, {std::nextafter(hi, 10.0f), true},
        {-1.0f, true}, {9.0f, true}, {std::nanf(""), true},
    };
    for (const auto& c : cases) EXPECT_EQ(kv::OutOfLimits(c.value, lo, hi), c.out) << c.value;
}

// Under each separator, 0.01 must read as "0" + separator + "01", and 5 must have no decimals.
TEST(CheckLimits, WarningNamesTheFieldAndTheLimits) {
    kvtest::ForEachDecimalSeparator([](QChar sep) {
        plat::test::ScriptMsgBox(plat::vbOK);
        kv::CheckLimits("Lambda", 9.0f, 0.01f, 5.0f);
        ASSERT_FALSE(plat::test::ShownMessages().empty());
        const auto& shown = plat::test::ShownMessages().back();
        EXPECT_EQ(shown.title, "Kontrola hodnot");
        EXPECT_EQ(shown.flags, plat::vbOKOnly | plat::vbExclamation);
        EXPECT_EQ(shown.text, QString("Zadaná hodnota Lambda\r\nleží mimo běžné fyzikální meze:\r\n"
                                      "( 0") + sep + "01 ; 5 ).");
    });
}

// 1.0e6f is written out as 1000000, not in exponent form. 0.1f and 2.5f are written as the short
// texts 0,1 and 2,5 (with the separator in use), not as the float's full value.
TEST(CheckLimits, LimitsWrittenAsShortestSingleText) {
    kvtest::ForEachDecimalSeparator([](QChar sep) {
        const QString text = kv::LimitsMessage("Mi", -0.5f, 1.0e6f);
        EXPECT_TRUE(text.endsWith("( -0" + QString(sep) + "5 ; 1000000 ).")) << text.toStdString();
        const QString third = kv::LimitsMessage("Rsi", 0.1f, 2.5f);
        EXPECT_TRUE(third.endsWith("( 0" + QString(sep) + "1 ; 2" + QString(sep) + "5 ).")) << third.toStdString();
    });
}

TEST(CheckLimits, SilentWithinTheRange) {
    for (float v : {0.01f, 5.0f, 2.0f}) kv::CheckLimits("Lambda", v, 0.01f, 5.0f);
    EXPECT_TRUE(plat::test::ShownMessages().empty());
}

}  // namespace
