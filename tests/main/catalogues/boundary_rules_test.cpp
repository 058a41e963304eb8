// What the boundary-conditions catalogue computes: vapour pressure and
// humidity of a field pair, the exterior humidity of a month, the Tai / Ti /
// ΔTai coupling, the shift of the monthly temperatures and the chart.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "common/norms.h"
#include "common/numbers.h"
#include "main/catalogues/boundary_rules.h"
#include "main/catalogues/material_rules.h"
#include "tests/support/test_support.h"

namespace {

QString Spelt(const char* text, QChar sep) { return QString::fromLatin1(text).replace(QLatin1Char('.'), sep); }

TEST(BoundaryRules, SaturationPressureReferenceValues) {
    const struct { float t; double ps; } cases[] = {
        {-10, 259.88}, {0, 611.01}, {20, 2338.19}, {30, 4240.18}, {40, 7376.50}};
    for (const auto& c : cases) EXPECT_NEAR(kv::SatPressurePowerForm(c.t), c.ps, 0.006) << c.t;
}

TEST(BoundaryRules, PressureAndHumidityRecomputeOnlyInsideTheirRanges) {
    kvtest::ForEachDecimalSeparator([](QChar sep) {
        kv::DetermineDecimalIsDot();
        EXPECT_EQ(kv::FormatPattern(*kv::PressureFromHumidity(50, 20), "#######0"), "1169");
        EXPECT_EQ(kv::FormatPattern(*kv::HumidityFromPressure(1170, 20), "#######0.0"), Spelt("50.0", sep));
        // Exterior humidity of a month from its temperature.
        const struct { float t; const char* phi; } ext[] = {{-15, "84.0"}, {0, "80.5"}, {10, "76.2"}, {20, "67.5"}};
        for (const auto& c : ext)
            EXPECT_EQ(kv::FormatPattern(kv::ExteriorHumidityOfTemperature(c.t), "#######0.0"), Spelt(c.phi, sep)) << c.t;
    });
    kv::DetermineDecimalIsDot();
    // Borders: φ 1 and 100.5, p 1 and 5000.5 recompute nothing; 100 and 5000 do.
    EXPECT_FALSE(kv::PressureFromHumidity(1, 20));
    EXPECT_FALSE(kv::PressureFromHumidity(100.5f, 20));
    EXPECT_TRUE(kv::PressureFromHumidity(100, 20));
    EXPECT_FALSE(kv::HumidityFromPressure(1, 20));
    EXPECT_FALSE(kv::HumidityFromPressure(5000.5f, 20));
    ASSERT_TRUE(kv::HumidityFromPressure(5000, 20));
    EXPECT_GT(*kv::HumidityFromPressure(5000, 20), 100.0f);  // above saturation: not limited
    EXPECT_FALSE(kv::HumidityFromPressure(1000, -200));        // no saturation pressure
}

TEST(BoundaryRules, TaiTiAndSurchargeCoupling) {
    EXPECT_FALSE(kv::TiOfTai(-50, 1));
    EXPECT_FALSE(kv::TiOfTai(500, 1));
    ASSERT_TRUE(kv::TiOfTai(499.9f, 1));
    EXPECT_FLOAT_EQ(*kv::TiOfTai(499.9f, 1), 498.9f);
    EXPECT_FALSE(kv::TaiOfTi(500, 1));
    EXPECT_FLOAT_EQ(*kv::TaiOfTi(20, 0.6f), 20.6f);
    // ΔTai 0.6 with Ti 20: Tai 20.65 is close enough and stays, 20.8 becomes 20.6.
    EXPECT_FALSE(kv::TaiForSurcharge(0.6f, 20, 20.65f));
    ASSERT_TRUE(kv::TaiForSurcharge(0.6f, 20, 20.8f));
    EXPECT_FLOAT_EQ(*kv::TaiForSurcharge(0.6f, 20, 20.8f), 20.6f);
}

TEST(BoundaryRules, MonthsFollowTheSurchargeOnlyWhenTheShiftCounts) {
    std::array<float, 12> temps{};
    for (size_t i = 0; i < 12; ++i) temps[i] = 18.0f + float(i);
    const struct { float applied, wanted; bool shifted; float appliedAfter; } cases[] = {
        {0.6f, 0.8f, true, 0.8f},
        {0.6f, 0.7f, false, 0.6f},  // too small to move: 0.6 stays the applied surcharge
        {0.5f, 0.6f, true, 0.6f},
        {1.0f, 1.1f, true, 1.1f},
        {0.8f, 0.8f, false, 0.8f},  // pressing again moves nothing
    };
    for (const auto& c : cases) {
        const kv::MonthShift s = kv::ShiftMonthlyTemperatures(temps, c.applied, c.wanted);
        EXPECT_EQ(s.shifted, c.shifted) << c.applied << " -> " << c.wanted;
        EXPECT_FLOAT_EQ(s.applied, c.appliedAfter) << c.applied << " -> " << c.wanted;
        for (size_t i = 0; i < 12; ++i)
            EXPECT_NEAR(s.temperatures[i], c.shifted ? temps[i] + (c.wanted - c.applied) : temps[i], 1e-4);
    }
    // Two small steps add up: 0.6 -> 0.7 moves nothing, 0.7 -> 0.8 then moves by 0.2.
    const kv::MonthShift first = kv::ShiftMonthlyTemperatures(temps, 0.6f, 0.7f);
    const kv::MonthShift second = kv::ShiftMonthlyTemperatures(first.temperatures, first.applied, 0.8f);
    EXPECT_TRUE(second.shifted);
    EXPECT_NEAR(second.temperatures[0], 18.2f, 1e-4);
}

TEST(BoundaryRules, ChartCurvesFillTheirBandAndStopWithoutValues) {
    std::array<float, 12> t{};
    for (size_t i = 0; i < 12; ++i) t[i] = float(i);  // 0 lowest in January, 11 highest in December
    const auto curve = kv::ChartCurve(t, 450);
    ASSERT_TRUE(curve);
    EXPECT_NEAR((*curve)[0].y, 405.56, 0.01);
    EXPECT_NEAR((*curve)[11].y, 94.44, 0.01);
    EXPECT_DOUBLE_EQ((*curve)[0].x, 50.0);
    EXPECT_NEAR((*curve)[11].x, 950.0, 1e-9);
    std::array<float, 12> equal{};
    equal.fill(7);
    EXPECT_NEAR((*kv::ChartCurve(equal, 450))[5].y, 250.0, 1e-3);
    EXPECT_NEAR((*kv::ChartCurve(equal, 950))[5].y, 750.0, 1e-3);
    std::array<float, 12> none{};
    none.fill(-10000);
    EXPECT_FALSE(kv::ChartCurve(none, 450));

    // The display list in twips of a 1000 × 500 picture: blue and red curves
    // and the two labels only when both have values.
    plat::FixedTextMetrics metrics;
    auto count = [](const plat::DrawList& l, plat::DrawColour c, plat::DrawKind k) {
        return std::count_if(l.items.begin(), l.items.end(),
                             [&](const plat::DrawItem& i) { return i.kind == k && i.line == c; });
    };
    const plat::DrawColour blue{0, 0, 255}, red{255, 0, 0};
    std::array<float, 12> tooHumid{};
    tooHumid.fill(10000);
    const plat::DrawList full = kv::MonthlyChart(t, t, 1000, 500, metrics, "Teplota", "Vlhkost");
    const plat::DrawList noTemps = kv::MonthlyChart(none, t, 1000, 500, metrics, "Teplota", "Vlhkost");
    const plat::DrawList noHums = kv::MonthlyChart(t, tooHumid, 1000, 500, metrics, "Teplota", "Vlhkost");
    EXPECT_EQ(count(full, blue, plat::DrawKind::Line), 11);
    EXPECT_EQ(count(full, red, plat::DrawKind::Line), 11);
    EXPECT_EQ(std::count_if(full.items.begin(), full.items.end(),
                            [](const plat::DrawItem& i) { return i.kind == plat::DrawKind::Text; }),
              2);
    EXPECT_EQ(count(noTemps, blue, plat::DrawKind::Line), 0);
    EXPECT_EQ(count(noTemps, red, plat::DrawKind::Line), 0);
    EXPECT_EQ(count(noHums, blue, plat::DrawKind::Line), 11);
    EXPECT_EQ(count(noHums, red, plat::DrawKind::Line), 0);
    // The temperature label is centred: 7 characters of 60 twips at 6 points.
    for (const plat::DrawItem& i : full.items)
        if (i.kind == plat::DrawKind::Text && i.text == "Teplota") {
            EXPECT_NEAR(i.from.x, (1000.0 - 7 * 60.0) / 2.0, 1e-9);
            EXPECT_NEAR(i.from.y, 200.0, 1e-9);
        }
}

}  // namespace
