// The monthly climate's arithmetic: the moisture excess of the classes and
// of a vapour production, the interior humidity of a month, the vapour
// sources, and stem.mmt as the calculation reads it.
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "calc/climate.h"
#include "common/numbers.h"
#include "main/input/monthly_climate.h"
#include "tests/support/test_support.h"

using namespace kv;

TEST(MonthlyHumidity, ClassExcessRunsFromTheFullValueToTheFloor) {
    const MoistureSettings defaults;
    struct Case { int classIndex; float thetaE; float excess; };
    const Case cases[] = {
        {2, 10.0f, 455.0f}, {2, 0.0f, 810.0f}, {2, -5.0f, 810.0f}, {2, 20.0f, 100.0f}, {2, 25.0f, 100.0f},
        {4, 25.0f, 200.0f}, {1, -20.0f, 640.0f}, {4, -1.0f, 1360.0f}, {-1, 0.0f, 0.0f}, {5, 0.0f, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("class index " + std::to_string(c.classIndex) + ", te " + std::to_string(c.thetaE));
        EXPECT_FLOAT_EQ(ClassMoistureExcess(c.classIndex, c.thetaE, defaults), c.excess);
    }
}

TEST(MonthlyHumidity, ProductionExcessUsesTheMonthsAirChangeCoefficient) {
    const MoistureSettings defaults;
    const float january = ProductionMoistureExcess(0, 20.0f, 0.5f, 0.5f, 50.0f, defaults);
    EXPECT_NEAR(january, 2708.7f, 0.05f);
    EXPECT_FLOAT_EQ(ProductionMoistureExcess(6, 20.0f, 0.5f, 0.5f, 50.0f, defaults), january / 2);
    EXPECT_FLOAT_EQ(ProductionMoistureExcess(-1, 20.0f, 0.5f, 0.5f, 50.0f, defaults), january);
    EXPECT_EQ(ProductionMoistureExcess(0, 20.0f, 0.0f, 0.5f, 50.0f, defaults), 0.0f);
    EXPECT_EQ(ProductionMoistureExcess(0, 20.0f, 0.5f, 0.5f, -1.0f, defaults), 0.0f);
}

TEST(MonthlyHumidity, MonthOfClassThreeAndTheMonthsLeftAlone) {
    // 0 °C / 80 % outside, 20 °C inside, class 3: pe 488.4, pi 1298.4, ps 2337.
    const float pe = SatVapourPressure(0.0f) * 80.0f / 100.0f;
    EXPECT_NEAR(pe, 488.4f, 0.01f);
    EXPECT_NEAR(SatVapourPressure(20.0f), 2337.0f, 0.5f);
    float phi = -1;
    ASSERT_TRUE(MonthInteriorHumidity(20.0f, 0.0f, 80.0f, 810.0f, phi));
    EXPECT_NEAR(phi, 55.56f, 0.005f);

    struct Case { float thetaI, thetaE, phiE; bool computed; };
    const Case cases[] = {
        {20, 0, 0.0f, false},  {20, 0, 100.1f, false}, {20, 0, 100.0f, true}, {20, 0, -3.0f, false},
        {-265.5f, 0, 50, false}, {20, -265.5f, 50, false}, {20, -265.4f, 50, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.thetaI) + " / " + std::to_string(c.thetaE) + " / " + std::to_string(c.phiE));
        float out = 42.0f;
        EXPECT_EQ(MonthInteriorHumidity(c.thetaI, c.thetaE, c.phiE, 100.0f, out), c.computed);
        if (!c.computed) EXPECT_EQ(out, 42.0f);
        else EXPECT_TRUE(out >= 0.0f && out <= 100.0f) << out;
    }
    // Vapour beyond saturation is shown as saturation.
    ASSERT_TRUE(MonthInteriorHumidity(0.0f, 0.0f, 100.0f, 5000.0f, phi));
    EXPECT_EQ(phi, 100.0f);
}

TEST(VapourProduction, RatesCountsAndTheirSum) {
    EXPECT_FLOAT_EQ(VapourSourceRate(3), 0.040f);   // at rest, 20 °C
    EXPECT_FLOAT_EQ(VapourSourceRate(24), 0.500f);  // drying laundry
    for (int outside : {0, -1, 25}) EXPECT_EQ(VapourSourceRate(outside), 0.0f) << outside;

    struct Case { float rates[3]; float counts[3]; float g; };
    const Case cases[] = {
        {{0.05f, 0.1f, 0.2f}, {2, 1, 0}, 0.2f},
        {{0.5f, 0.04f, 0.0f}, {1, 4, 0}, 0.66f},
        {{0.1f, 0.0f, 0.0f}, {2.6f, 0, 0}, 0.3f},   // a count is a whole number, 2.6 is 3
        {{0.1f, 0.0f, 0.0f}, {2.5f, 0, 0}, 0.2f},   // halves to even
        {{0.1f, 1.0f, 0.0f}, {3e9f, 1, 0}, 1.0f},   // beyond 32 bits: no sources
        {{-0.1f, 0.2f, 0.0f}, {1, -1, 0}, -0.3f},   // negative inputs enter as typed
    };
    for (const Case& c : cases) {
        int32_t counts[3];
        for (int i = 0; i < 3; ++i) counts[i] = VapourSourceCount(c.counts[i]);
        EXPECT_NEAR(VapourProductionSum(c.rates, counts, 3), c.g, 1e-6f) << c.g;
    }
}

namespace {

// A record whose every item has a plain value: days 30, θi 20, θe -5,
// φi 50, φe 80, variant 2, computed start, month 10, 1 year, surcharge 5.
RecMMV PlainMonthlyClimate() {
    RecMMV r;
    for (int m = 0; m < 12; ++m) {
        r.SetDays(m, 30);
        r.SetInteriorTemp(m, 20);
        r.SetExteriorTemp(m, -5);
        r.SetInteriorRH(m, 50);
        r.SetExteriorRH(m, 80);
    }
    r.SetExteriorVariant(2);
    r.SetStartMonthComputed(1);
    r.SetStartMonth(10);
    r.SetYears(1);
    r.SetRHSurcharge(5);
    return r;
}

std::vector<std::string> MmtLines(const std::string& bytes) {
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < bytes.size()) {
        const size_t end = bytes.find("\r\n", start);
        if (end == std::string::npos) {
            lines.push_back(bytes.substr(start) + "<no CR LF>");
            break;
        }
        lines.push_back(bytes.substr(start, end - start));
        start = end + 2;
    }
    return lines;
}

}  // namespace

TEST(MonthlyClimateFile, ItemsAndTheirReplacements) {
    RecMMV r = PlainMonthlyClimate();
    r.SetDays(0, 0.0f);
    r.SetDays(1, 0.05f);
    r.SetDays(2, 0.1f);
    r.SetDays(3, -2.0f);
    r.SetInteriorTemp(4, 20.5f);
    r.SetExteriorTemp(4, -12.3f);
    r.SetInteriorRH(5, 100.0f);
    r.SetExteriorRH(5, 100.0f);
    r.SetExteriorVariant(-1);
    r.SetRHSurcharge(0.25f);
    const MonthlyClimateText text = BuildMonthlyClimateText(r);
    ASSERT_EQ(text.faultTextId, 0);
    const std::vector<std::string> lines = MmtLines(text.bytes);
    ASSERT_EQ(lines.size(), 66u);
    EXPECT_EQ(lines[0], "!@#2014!@#");
    // Month m (0-based) starts at line 1 + 5 m: days, θi, θe, φi, φe.
    auto item = [&lines](int m, int k) { return lines[size_t(1 + 5 * m + k)]; };
    EXPECT_EQ(item(0, 0), "1");
    EXPECT_EQ(item(1, 0), "1");
    EXPECT_EQ(item(2, 0), "0.1");
    EXPECT_EQ(item(3, 0), "1");
    EXPECT_EQ(item(6, 0), "30");
    EXPECT_EQ(item(4, 1), "20.5");
    EXPECT_EQ(item(4, 2), "-12.3");
    EXPECT_EQ(item(5, 3), "99.9");
    EXPECT_EQ(item(5, 4), "100");
    EXPECT_EQ(item(0, 3), "50");
    EXPECT_EQ(lines[61], "-1 ");
    EXPECT_EQ(lines[62], " 1 ");
    EXPECT_EQ(lines[63], " 10 ");
    EXPECT_EQ(lines[64], " 1 ");
    EXPECT_EQ(lines[65], "0.25");

    // The start month computed (the flag 1): the month stands as stored.
    struct Case { int16_t start, years; const char* startLine; const char* yearsLine; };
    const Case cases[] = {{0, 0, " 0 ", "1"}, {13, 250, " 13 ", "1"}, {7, 249, " 7 ", " 249 "},
                          {1, 1, " 1 ", " 1 "}, {12, -4, " 12 ", "1"}};
    for (const Case& c : cases) {
        RecMMV s = PlainMonthlyClimate();
        s.SetStartMonth(c.start);
        s.SetYears(c.years);
        const std::vector<std::string> l = MmtLines(BuildMonthlyClimateText(s).bytes);
        ASSERT_EQ(l.size(), 66u);
        EXPECT_EQ(l[63], c.startLine) << c.start;
        EXPECT_EQ(l[64], c.yearsLine) << c.years;
    }
}

// A start month the calculation is to take is never replaced by another:
// one that is none of the twelve stops the file, as a damaged value does.
TEST(MonthlyClimateFile, AStartMonthToBeTakenIsWrittenAsStoredOrStopsTheFile) {
    struct Case { int16_t flag, start; const char* line; };
    const Case cases[] = {{0, 13, nullptr}, {0, 0, nullptr},   {0, -1, nullptr},  {0, 32767, nullptr},
                          {0, 1, " 1 "},    {0, 7, " 7 "},     {0, 12, " 12 "},   {2, 13, nullptr},
                          {1, 13, " 13 "},  {1, -1, "-1 "},    {1, 10, " 10 "}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.flag) + " / " + std::to_string(c.start));
        RecMMV r = PlainMonthlyClimate();
        r.SetStartMonthComputed(c.flag);
        r.SetStartMonth(c.start);
        const MonthlyClimateText text = BuildMonthlyClimateText(r);
        if (!c.line) {
            EXPECT_EQ(text.faultTextId, kv::kMmtStartMonthFault);
            EXPECT_TRUE(text.bytes.empty());
            continue;
        }
        ASSERT_EQ(text.faultTextId, 0);
        const std::vector<std::string> lines = MmtLines(text.bytes);
        ASSERT_EQ(lines.size(), 66u);
        EXPECT_EQ(lines[63], c.line);
    }
}

// What of a record the form cannot show (an index outside its list or its
// options, a start month outside the twelve that the calculation would
// take) is found, first in the form's order; all else passes.
TEST(MonthlyClimateFile, ValuesTheFormCannotHoldAreFoundInItsOrder) {
    using kv::MmvStoredFault;
    struct Case { const char* what; std::function<void(RecMMV&)> set; MmvStoredFault found; };
    const Case cases[] = {
        {"a plain record", [](RecMMV&) {}, MmvStoredFault::None},
        {"mode 3", [](RecMMV& r) { r.SetHumidityMode(3); }, MmvStoredFault::HumidityMode},
        {"mode -1", [](RecMMV& r) { r.SetHumidityMode(-1); }, MmvStoredFault::HumidityMode},
        {"class 5 in the class mode", [](RecMMV& r) { r.SetHumidityMode(1); r.SetHumidityClass(5); },
         MmvStoredFault::HumidityClass},
        {"class -1 in the class mode", [](RecMMV& r) { r.SetHumidityMode(1); r.SetHumidityClass(-1); },
         MmvStoredFault::HumidityClass},
        {"class 4 in the class mode", [](RecMMV& r) { r.SetHumidityMode(1); r.SetHumidityClass(4); },
         MmvStoredFault::None},
        {"class 9 in the production mode", [](RecMMV& r) { r.SetHumidityMode(2); r.SetHumidityClass(9); },
         MmvStoredFault::None},
        {"type 3", [](RecMMV& r) { r.SetExteriorVariant(3); }, MmvStoredFault::ConstructionType},
        {"type -1", [](RecMMV& r) { r.SetExteriorVariant(-1); }, MmvStoredFault::ConstructionType},
        {"start month 13 taken", [](RecMMV& r) { r.SetStartMonthComputed(0); r.SetStartMonth(13); },
         MmvStoredFault::StartMonth},
        {"start month 0 taken", [](RecMMV& r) { r.SetStartMonthComputed(0); r.SetStartMonth(0); },
         MmvStoredFault::StartMonth},
        {"start month -1 taken", [](RecMMV& r) { r.SetStartMonthComputed(0); r.SetStartMonth(-1); },
         MmvStoredFault::StartMonth},
        {"start month 13 computed", [](RecMMV& r) { r.SetStartMonth(13); }, MmvStoredFault::None},
        {"mode before type before month",
         [](RecMMV& r) {
             r.SetHumidityMode(7);
             r.SetExteriorVariant(7);
             r.SetStartMonthComputed(0);
             r.SetStartMonth(0);
         },
         MmvStoredFault::HumidityMode},
        {"type before month",
         [](RecMMV& r) {
             r.SetExteriorVariant(7);
             r.SetStartMonthComputed(0);
             r.SetStartMonth(0);
         },
         MmvStoredFault::ConstructionType},
    };
    for (const Case& c : cases) {
        RecMMV r = PlainMonthlyClimate();
        r.SetHumidityMode(0);
        c.set(r);
        EXPECT_EQ(kv::FirstValueTheFormCannotHold(r), c.found) << c.what;
    }
}

TEST(MonthlyClimateFile, HumidityOutsideItsRangeStopsTheFileInteriorFirst) {
    struct Case { float phiI, phiE; int fault; };
    const Case cases[] = {{100.5f, 50, 6270}, {-0.1f, 50, 6270}, {50, 100.5f, 6273}, {50, -1, 6273},
                          {100.5f, 100.5f, 6270}, {0, 0, 0}, {100, 100, 0}};
    for (const Case& c : cases) {
        RecMMV r = PlainMonthlyClimate();
        r.SetInteriorRH(2, c.phiI);  // March
        r.SetExteriorRH(2, c.phiE);
        const MonthlyClimateText text = BuildMonthlyClimateText(r);
        EXPECT_EQ(text.faultTextId, c.fault) << c.phiI << " / " << c.phiE;
        if (c.fault) {
            EXPECT_EQ(text.faultMonth, 2);
            EXPECT_TRUE(text.bytes.empty());
        }
    }
}

TEST(MonthlyClimateFile, TemperatureOutsideWhatTheCalculationTakesStopsTheFile) {
    const float nan = std::nanf("");
    struct Case { float thetaI, thetaE; int fault; };
    const Case cases[] = {{-300, 0, kv::kMmtInteriorTemperatureFault},
                          {20, -273.16f, kv::kMmtExteriorTemperatureFault},
                          {-300, -300, kv::kMmtInteriorTemperatureFault},
                          {nan, 0, kv::kMmtInteriorTemperatureFault},
                          {10000.5f, 0, kv::kMmtInteriorTemperatureFault},
                          {20, 1e30f, kv::kMmtExteriorTemperatureFault},
                          {-273.15f, -273.15f, 0},
                          {10000, -273.1f, 0}};
    for (const Case& c : cases) {
        RecMMV r = PlainMonthlyClimate();
        r.SetInteriorTemp(5, c.thetaI);  // June
        r.SetExteriorTemp(5, c.thetaE);
        r.SetInteriorRH(5, nan);         // a humidity fault comes after the temperatures
        const MonthlyClimateText text = BuildMonthlyClimateText(r);
        EXPECT_EQ(text.faultTextId, c.fault ? c.fault : 6270) << c.thetaI << " / " << c.thetaE;
        EXPECT_EQ(text.faultMonth, 5);
        EXPECT_TRUE(text.bytes.empty());
    }
}

TEST(MonthlyClimateFile, ADamagedRecordsNonNumbersStopTheFile) {
    const float nan = std::nanf("");
    const float inf = std::numeric_limits<float>::infinity();
    struct Case { float days, surcharge; int fault, month; };
    const Case cases[] = {{nan, 5, kv::kMmtDaysFault, 7},      {inf, 5, kv::kMmtDaysFault, 7},
                          {-inf, 5, kv::kMmtDaysFault, 7},     {31, nan, kv::kMmtSurchargeFault, -1},
                          {31, -inf, kv::kMmtSurchargeFault, -1}, {0.05f, 5, 0, -1}};
    for (const Case& c : cases) {
        RecMMV r = PlainMonthlyClimate();
        r.SetDays(7, c.days);  // August
        r.SetRHSurcharge(c.surcharge);
        const MonthlyClimateText text = BuildMonthlyClimateText(r);
        EXPECT_EQ(text.faultTextId, c.fault) << c.days << " / " << c.surcharge;
        EXPECT_EQ(text.faultMonth, c.month) << c.days << " / " << c.surcharge;
        EXPECT_EQ(text.bytes.empty(), c.fault != 0);
        EXPECT_EQ(text.bytes.find("nan"), std::string::npos);
        EXPECT_EQ(text.bytes.find("inf"), std::string::npos);
    }
}

TEST(MonthlyClimateFile, TheCalculationReadsWhatIsWritten) {
    RecMMV r = PlainMonthlyClimate();
    r.SetDays(0, 0.0f);            // written "1"
    r.SetInteriorRH(1, 100.0f);    // written "99.9"
    r.SetInteriorTemp(2, 20.5f);
    r.SetExteriorTemp(3, 1e-5f);   // exponent form
    r.SetStartMonthComputed(0);
    r.SetStartMonth(7);
    r.SetYears(3);
    const MonthlyClimateText text = BuildMonthlyClimateText(r);
    ASSERT_EQ(text.faultTextId, 0);
    QTemporaryDir dir;
    const QString path = dir.path() + "/ulo.mmt";
    kvtest::WriteBytes(path, text.bytes);
    calc::CalcModel model;
    calc::InputError error;
    ASSERT_TRUE(calc::ReadMonthlyClimate(path.toStdString(), model, error)) << error.line << ": " << error.detail;
    EXPECT_EQ(model.monthDays[1], 1.0f);
    EXPECT_EQ(model.monthDays[2], 30.0f);
    EXPECT_EQ(model.monthTai[3], 20.5f);
    EXPECT_EQ(model.climateVariant, 2);
    EXPECT_EQ(model.startMonthText, "7");
    EXPECT_EQ(model.climateYears, 3);
    EXPECT_EQ(model.humiditySurcharge, 5.0f);
}

// Whatever the form stores without a word (a month's length, a construction
// type of -1 when no entry is chosen, any surcharge, temperatures from
// absolute zero to 10000 °C, years its writer replaces, a start month it
// does not take),
// the calculation reads back for the balance, by the same rules.
TEST(MonthlyClimateFile, TheCalculationTakesEveryFileTheFormWrites) {
    struct Case { const char* what; std::function<void(RecMMV&)> set; };
    const Case cases[] = {
        {"a month of 45 days", [](RecMMV& r) { r.SetDays(0, 45); }},
        {"a month of 1000 days", [](RecMMV& r) { r.SetDays(11, 1000); }},
        {"a month of -3 days", [](RecMMV& r) { r.SetDays(5, -3); }},
        {"no construction type chosen", [](RecMMV& r) { r.SetExteriorVariant(-1); }},
        {"a negative surcharge", [](RecMMV& r) { r.SetRHSurcharge(-3); }},
        {"a surcharge of 150 %", [](RecMMV& r) { r.SetRHSurcharge(150); }},
        {"-273.1 °C outside", [](RecMMV& r) { r.SetExteriorTemp(0, -273.1f); }},
        {"absolute zero inside", [](RecMMV& r) { r.SetInteriorTemp(1, -273.15f); }},
        {"10000 °C inside", [](RecMMV& r) { r.SetInteriorTemp(2, 10000); }},
        {"years -1", [](RecMMV& r) { r.SetYears(-1); }},
        {"start month 13, computed", [](RecMMV& r) {
             r.SetStartMonthComputed(1);
             r.SetStartMonth(13);
         }},
    };
    QTemporaryDir dir;
    const QString path = dir.path() + "/ulo.mmt";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RecMMV r = PlainMonthlyClimate();
        c.set(r);
        const MonthlyClimateText text = BuildMonthlyClimateText(r);
        ASSERT_EQ(text.faultTextId, 0);
        kvtest::WriteBytes(path, text.bytes);
        calc::CalcModel model;
        calc::InputError error;
        EXPECT_TRUE(calc::ReadMonthlyClimate(path.toStdString(), model, error, calc::ClimateUse::Balance))
            << error.line << ": " << error.detail;
    }
}
