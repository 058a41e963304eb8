#include <gtest/gtest.h>

#include <charconv>
#include <string>

#include "common/numbers.h"
#include "main/task/axes.h"
#include "tests/support/test_support.h"

namespace {

using namespace kv;

float F(const char* text) {
    float v = 0.0f;
    std::from_chars(text, text + std::char_traits<char>::length(text), v);
    return v;
}

class AxisListsTest : public ::testing::Test {
protected:
    void SetUp() override { ResetAxes(); }
    void TearDown() override { ResetAxes(); }
};

TEST(Round4, RoundsThroughSevenDigitText) {
    struct Case { float in; const char* out; };
    const Case cases[] = {
        {0.5f, "0.5"},
        {0.2125f, "0.2125"},
        {0.12345f, "0.1235"},     // half away from zero in the decimal text
        {0.10125f, "0.1013"},     // the single lies just below ...125, its text does not
        {-0.10125f, "-0.1013"},
        {0.55f, "0.55"},
        {1.00004f, "1"},
        {0.00004f, "0"},
        {0.00005f, "0.0001"},
        {123.45678f, "123.4568"},
        {2.5e-9f, "0"},
        {12345.67f, "12345.67"},
    };
    kvtest::ForEachDecimalSeparator([&](QChar) {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.out);
            EXPECT_EQ(Round4(c.in), F(c.out));
        }
    });
}

TEST(AxisMatch, DifferenceBelowFiveMicrometres) {
    struct Case { float x, a; bool match; };
    const Case cases[] = {
        {0.500004f, 0.5f, true},
        {0.5f, 0.500004f, true},
        {0.5002f, 0.5f, false},
        {0.50001f, 0.5f, false},
        {1.0f, 1.0f, true},
    };
    for (const Case& c : cases) EXPECT_EQ(AxisMatch(c.x, c.a), c.match) << c.x << " " << c.a;
}

TEST_F(AxisListsTest, AddFindAndIndex) {
    int16_t flag = 7;
    AddAxisX(0.5f, flag);
    EXPECT_EQ(flag, 0);
    EXPECT_EQ(AxisUpperX, 0);
    EXPECT_EQ(AxisX[0], 0.5f);
    AddAxisX(0.500004f, flag);  // matches
    EXPECT_EQ(AxisUpperX, 0);
    AddAxisX(0.5002f, flag);
    EXPECT_EQ(AxisUpperX, 1);
    EXPECT_EQ(AxisX[1], F("0.5002"));

    AddAxisY(0.1f, flag);
    AddAxisY(0.2f, flag);
    AddAxisY(0.3f, flag);
    EXPECT_EQ(AxisIndexY(0.300003f), 3);
    EXPECT_EQ(AxisIndexY(0.25f), 0);
    EXPECT_TRUE(InAxisY(0.1f));

    EXPECT_FALSE(InAxisZ(0.0f));
    EXPECT_EQ(AxisIndexZ(0.0f), 0);
}

TEST_F(AxisListsTest, StoresValuesRoundedToFourDecimals) {
    int16_t flag = 0;
    AddAxisX(0.123456f, flag);
    EXPECT_EQ(AxisX[0], F("0.1235"));
}

TEST_F(AxisListsTest, CoordinatesRoundingAlikeMakeNoZeroInterval) {
    // 0.50004 differs from 0.5 by more than the tolerance but rounds to it.
    int16_t flag = 0;
    AddAxisX(0.5f, flag);
    AddAxisX(0.50004f, flag);
    EXPECT_EQ(AxisUpperX, 0);
    // The coordinate as given is still found on the grid.
    EXPECT_EQ(AxisIndexX(0.50004f), 1);
}

TEST_F(AxisListsTest, TwoHundredValuesFitTheTwoHundredFirstDoesNot) {
    int16_t flag = 0;
    for (int i = 0; i < 200; ++i) {
        AddAxisZ(0.01f * static_cast<float>(i), flag);
        ASSERT_EQ(flag, 0) << i;
    }
    EXPECT_EQ(AxisUpperZ, 199);
    AddAxisZ(5.0f, flag);
    EXPECT_EQ(flag, 1);
    EXPECT_EQ(AxisUpperZ, 199);
    AddAxisZ(0.01f, flag);  // a value already present is no error
    EXPECT_EQ(flag, 0);
}

TEST_F(AxisListsTest, SortOnlyWhenNoListIsEmpty) {
    int16_t flag = 0;
    for (float v : {0.3f, 0.1f, 0.2f}) {
        AddAxisX(v, flag);
        AddAxisY(v, flag);
    }
    SortAxes();  // Z is empty
    EXPECT_EQ(AxisX[0], 0.3f);
    EXPECT_EQ(AxisY[0], 0.3f);

    AddAxisZ(0.0f, flag);
    SortAxes();
    EXPECT_EQ(AxisX[0], 0.1f);
    EXPECT_EQ(AxisX[1], 0.2f);
    EXPECT_EQ(AxisX[2], 0.3f);
    EXPECT_EQ(AxisY[2], 0.3f);
}

}  // namespace
