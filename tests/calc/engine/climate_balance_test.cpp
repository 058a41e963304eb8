// Saturation pressure, dew point, the monthly climate file, the start month
// of the balance and the rotation of the months.
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <cmath>
#include <fstream>

#include "calc/balance.h"
#include "calc/climate.h"
#include "calc/environments.h"
#include "calc/numerics.h"
#include "engine_support.h"
#include "platform/core/numtext.h"

using namespace enginetest;

TEST(Psychrometrics, SaturationPressureAndDewPoint) {
    EXPECT_NEAR(SaturationPressureKPa(20), 2.337, 0.002);
    EXPECT_NEAR(SaturationPressureKPa(0), 0.6107, 0.0005);
    EXPECT_NEAR(SaturationPressureKPa(-10), 0.2599, 0.0005);
    struct Case { float t, rh, dew, tolerance; };
    const Case cases[] = {{20, 50, 9.263f, 0.005f}, {20, 100, 20.0f, 0.02f},
                          {0, 80, -2.68f, 0.01f},   {-5, 80, -7.58f, 0.01f}};
    for (const Case& c : cases) EXPECT_NEAR(DewPoint(c.t, c.rh), c.dew, c.tolerance) << c.t << " " << c.rh;
    // Every temperature the calculation takes has a saturation pressure: a
    // finite one of 0 or more, 0 far below freezing (the smallest Single is
    // passed near -224 °C) and at and below -273 °C, where the formula has
    // no value.
    for (float t : {10000.0f, 1000.0f, 0.0f, -100.0f, -224.0f, -250.0f, -272.99997f, -273.0f, -273.1f,
                    -273.15f}) {
        const float p = SaturationPressureKPa(t);
        EXPECT_TRUE(std::isfinite(p) && p >= 0.0f) << t << ": " << p;
        if (t <= -250.0f) {
            EXPECT_EQ(p, 0.0f) << t;
        }
    }
    EXPECT_GT(SaturationPressureKPa(-100), 0.0f);
    EXPECT_EQ(PowerReal(3, -2), -8);
    EXPECT_EQ(PowerReal(-2, 2), 0.25);
    EXPECT_THROW(PowerReal(0.5, -2), NegativeBaseError);
}

TEST(AnnualBalance, StartMonthSearch) {
    struct Case {
        std::vector<int> wet;
        int start;
        std::vector<int> visited;
    };
    const Case cases[] = {
        {{11}, 11, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}},
        {{11, 12, 1, 2}, 11, {1, 12, 11, 10}},
        {{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}, 2, {1, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2}},
        {{}, 0, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}},
        {{3, 4, 5}, 3, {1, 2, 3}},
        {{1}, 1, {1, 12}},
    };
    for (const Case& c : cases) {
        std::vector<int> visited;
        const int start = SearchStartMonth([&](int m) {
            visited.push_back(m);
            return std::find(c.wet.begin(), c.wet.end(), m) != c.wet.end();
        });
        EXPECT_EQ(start, c.start);
        EXPECT_EQ(visited, c.visited);
    }
}

TEST(AnnualBalance, RotationPutsTheStartMonthFirst) {
    CalcModel m;
    for (int k = 1; k <= 12; ++k) m.monthDays[k] = static_cast<float>(k);
    RotateMonths(m, 4);
    EXPECT_EQ(m.monthDays[1], 4);
    EXPECT_EQ(m.monthDays[9], 12);
    EXPECT_EQ(m.monthDays[10], 1);
    EXPECT_EQ(m.monthDays[12], 3);
}

namespace {
std::string ClimateFile(int variant, int flag, const std::string& start, float rhi, float surcharge) {
    std::string s = "!@#2014!@#\r\n";
    for (int m = 1; m <= 12; ++m) {
        s += "30\r\n20\r\n" + std::to_string(m - 6) + "\r\n";
        s += (m == 3 ? plat::SingleText(rhi) : std::string("50")) + "\r\n80\r\n";
    }
    s += " " + std::to_string(variant) + " \r\n " + std::to_string(flag) + " \r\n" + start + "\r\n 1 \r\n" +
         plat::SingleText(surcharge) + "\r\n";
    return s;
}
}  // namespace

TEST(MonthlyClimate, VariantsSurchargeAndStartMonth) {
    QTemporaryDir dir;
    const std::string path = dir.path().toStdString() + "/c.mmt";
    struct Case {
        int variant, flag;
        std::string start;
        float rhi, surcharge;
        float te3, rhe, rhi3;
        std::string startText;
    };
    const float mean = (-5 - 4 - 3 - 2 - 1 + 0 + 1 + 2 + 3 + 4 + 5 + 6) / 12.0f;
    const Case cases[] = {
        {2, 0, " 4 ", 50, 0, -3, 80, 50, "4"},
        {0, 0, "10", 50, 0, -5, 80, 50, "10"},
        {1, 0, "10", 50, 0, (-4 + mean) / 2, 100, 50, "10"},
        {2, 0, "10", 98, 5, -3, 80, 99, "10"},
        {2, 1, " 7 ", 50, 2, -3, 80, 52, "0"},
        {2, 1, "abc", 50, 0, -3, 80, 50, "0"},  // a start month to be computed is not read
        // Kept as read: a type of its own leaves the exterior values, a
        // flag other than 1 keeps the start month; the interior humidity
        // with a negative surcharge stays at 0 % at the least.
        {5, 0, "10", 50, 0, -3, 80, 50, "10"},
        {-1, 0, "10", 50, 0, -3, 80, 50, "10"},
        {2, 2, " 4 ", 50, 0, -3, 80, 50, "4"},
        {2, 0, "10", 3, -5, -3, 80, 0, "10"},
        // The first and the last month are taken; a start month of 0 asks
        // for the search as the flag of 1 does, whatever the flag.
        {2, 0, " 1 ", 50, 0, -3, 80, 50, "1"},
        {2, 0, " 12 ", 50, 0, -3, 80, 50, "12"},
        {2, 0, " 0 ", 50, 0, -3, 80, 50, "0"},
        {2, 2, " 0 ", 50, 0, -3, 80, 50, "0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("type " + std::to_string(c.variant) + ", flag " + std::to_string(c.flag) + ", start month \"" +
                     c.start + "\"");
        std::ofstream(path, std::ios::binary) << ClimateFile(c.variant, c.flag, c.start, c.rhi, c.surcharge);
        CalcModel m;
        InputError e;
        ASSERT_TRUE(ReadMonthlyClimate(path, m, e));
        EXPECT_NEAR(m.monthTe[3], c.te3, 1e-5);
        EXPECT_NEAR(100 * m.monthPe[3] / SaturationPressureKPa(m.monthTe[3]), c.rhe, 1e-3);
        EXPECT_NEAR(100 * m.monthPi[3] / SaturationPressureKPa(20), c.rhi3, 1e-3);
        EXPECT_EQ(m.startMonthText, c.startText);
        // Reading again gives the same arrays.
        CalcModel again;
        ASSERT_TRUE(ReadMonthlyClimate(path, again, e));
        EXPECT_EQ(again.monthTe, m.monthTe);
    }
    // The floor variant: month 1 takes its exterior temperature from month 12.
    std::ofstream(path, std::ios::binary) << ClimateFile(1, 0, "10", 50, 0);
    CalcModel m;
    InputError e;
    ASSERT_TRUE(ReadMonthlyClimate(path, m, e));
    EXPECT_NEAR(m.monthTe[1], (6 + mean) / 2, 1e-5);
    // A start month to be taken that is neither one of the twelve nor the 0
    // of the search is refused on its line (the 64th), never replaced by a
    // computed one.
    for (const char* start : {" 13 ", "-1"}) {
        SCOPED_TRACE(start);
        for (int flag : {0, 2}) {
            std::ofstream(path, std::ios::binary) << ClimateFile(2, flag, start, 50, 0);
            EXPECT_FALSE(ReadMonthlyClimate(path, m, e));
            EXPECT_EQ(e.line, 64);
            EXPECT_EQ(e.detail, "výchozí měsíc výpočtu roční bilance musí být 0 až 12 (při 0 se stanoví výpočtem)");
        }
    }
    // A short file names the line where it ends.
    std::ofstream(path, std::ios::binary) << "!@#2014!@#\r\n30\r\n20\r\n";
    EXPECT_FALSE(ReadMonthlyClimate(path, m, e));
    EXPECT_EQ(e.line, 4);
}
