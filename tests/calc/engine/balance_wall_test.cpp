// The annual balance of a plane wall whose condensation plane is known: the
// Glaser construction gives each month's rate in closed form, and the year's
// amounts follow from the accumulation rule. Also a held plane whose solved
// pressure lands a last bit below saturation, and failures inside the balance.
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <charconv>
#include <cmath>

#include "calc/numerics.h"
#include "calc/text_ids.h"
#include "engine_support.h"

using namespace enginetest;
namespace txt = kv::calc::txt;

namespace {

// Render, mineral wool and a vapour-tight skin: in winter the vapour stops at
// the wool/skin interface (plane 3).
constexpr size_t kInterface = 2;  // 0-based plane

Wall SkinWall(float te) {
    Wall w{0, {{0.015f, 1, 0.88f, 0.88f, 15}, {0.1f, 1, 0.04f, 0.04f, 1}, {0.005f, 1, 0.2f, 0.2f, 20000}}};
    w.rhi = 50;
    w.rhe = 84;
    w.te = te;
    return w;
}

// An ordinary Czech year, interior 20 °C and 50 %, exterior 84 %.
std::vector<ClimateMonth> CzechYear() {
    const float days[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const float te[12] = {-1.3f, 0.1f, 3.9f, 8.8f, 13.8f, 16.9f, 18.4f, 17.9f, 14.2f, 9.1f, 3.7f, 0.3f};
    std::vector<ClimateMonth> year;
    for (int i = 0; i < 12; ++i) year.push_back({days[i], 20, te[i], 50, 84});
    return year;
}

// The Glaser construction of one month of the skin wall.
struct GlaserMonth {
    double in = 0, out = 0;  // flows with the interface held at saturation, kg/s
    bool wet = false;        // the free pressure line reaches saturation at the interface
    double margin = 0;       // |free pressure − psat| at the interface, kPa
};

GlaserMonth Glaser(const ClimateMonth& c) {
    const WallProfile p = ExactWall(SkinWall(c.te), c.tai, c.te);
    const double pi = AirPressure(c.tai, c.rhi), pe = AirPressure(c.te, c.rhe);
    const double pc = SaturationPressureKPa(static_cast<float>(p.t[kInterface]));
    const double free = pi - (pi - pe) * p.z[kInterface] / p.zTotal;
    return {p.FlowIn(kInterface, pc, pi), p.FlowOut(kInterface, pc, pe), free >= pc, std::fabs(free - pc)};
}

// The year as the balance should find it, from the start month on: a month
// holds the zone when the previous month ended with condensate or when its
// free field reaches saturation; then its rate is g_in − g_out, else 0.
struct ExpectedMonth {
    int calendar = 0;
    bool held = false;
    double rate = 0, tolerance = 0, ma = 0;
};

std::vector<ExpectedMonth> ExpectedYear(const std::vector<ClimateMonth>& year, int start) {
    std::vector<ExpectedMonth> out;
    double previous = 0;
    for (int t = 1; t <= 12; ++t) {
        ExpectedMonth e;
        e.calendar = (start + t - 2) % 12 + 1;
        const ClimateMonth& c = year[e.calendar - 1];
        const GlaserMonth g = Glaser(c);
        e.held = g.wet || (t > 1 && previous > 1e-5);
        e.rate = e.held ? g.in - g.out : 0.0;
        e.tolerance = 1e-3 * (std::fabs(g.in) + std::fabs(g.out));
        e.ma = e.rate * c.days * 86400.0 + previous;
        if (e.ma <= 1e-5) e.ma = 0;
        previous = e.ma;
        out.push_back(e);
    }
    return out;
}

struct BalanceRun {
    CalcModel model;
    RecordingStatus status;
    RecordingProtocol protocol;
    RecordingResults results;
    RunOutcome outcome{};
};

void RunYear(const std::vector<ClimateMonth>& year, bool search, const std::string& start, BalanceRun& r,
             CalcStatus* status = nullptr) {
    QTemporaryDir dir;
    const std::string stem = dir.path().toStdString() + "/w.";
    WriteClimateFile(stem + "mmt", year, search, start);
    r.outcome = RunInMemory(WallTask(SkinWall(year[0].te)), stem, {"2", "2", "0", "1", "c"},
                            status ? *status : r.status, r.protocol, r.results, r.model);
}

void ExpectYear(const BalanceRun& r, const std::vector<ExpectedMonth>& expected) {
    const CalcModel& m = r.model;
    double largest = 0;
    for (int t = 1; t <= 12; ++t) {
        const ExpectedMonth& e = expected[t - 1];
        SCOPED_TRACE("balance month " + std::to_string(t) + ", calendar month " + std::to_string(e.calendar));
        if (e.held) EXPECT_NEAR(m.monthRate[t], e.rate, e.tolerance);
        else EXPECT_EQ(m.monthRate[t], 0.0f);
        EXPECT_NEAR(m.monthMa[t], e.ma, 1e-3 * e.ma);
        // The engine's own amounts follow its rates by the accumulation rule.
        float ma = static_cast<float>(double(m.monthRate[t]) * m.monthDays[t] * 86400.0 + (t > 1 ? m.monthMa[t - 1] : 0));
        if (ma <= 1e-5f) ma = 0;
        EXPECT_EQ(m.monthMa[t], ma);
        largest = std::max(largest, e.ma);
    }
    EXPECT_NEAR(m.annualCondensate, largest, 1e-3 * largest);
}

// The first exterior temperature from `from` upwards, in steps of 0.01 °C as
// typed, whose design state leaves a held interface node a last bit below
// saturation; NAN when the scan finds none. Every design state of the scan
// must report condensation with the Glaser flows.
float ScanForHeldNodeBelowSaturation(double from) {
    for (int step = 0; step <= 200; ++step) {
        char buf[32];
        const std::string text(buf, std::to_chars(buf, buf + sizeof buf, from + 0.01 * step, std::chars_format::fixed, 2).ptr);
        float te = 0;
        std::from_chars(text.data(), text.data() + text.size(), te);
        SCOPED_TRACE("exterior " + text + " °C");
        QTemporaryDir dir;
        CalcModel m;
        RecordingStatus status;
        RecordingProtocol protocol;
        NullResultSink results;
        const Wall w = SkinWall(te);
        EXPECT_EQ(RunInMemory(WallTask(w), dir.path().toStdString() + "/w.", {"2", "2", "0", "0", "c"}, status,
                              protocol, results, m),
                  RunOutcome::Completed);
        const GlaserMonth g = Glaser({30, w.ti, te, w.rhi, w.rhe});
        EXPECT_TRUE(g.wet);
        EXPECT_TRUE(protocol.condensingReported);
        EXPECT_NEAR(m.vapourIn, g.in, 1e-3 * g.in);
        // The leaving flow is the small difference of the exterior surface's
        // pressure from the air's, good to the last bits of that pressure.
        EXPECT_NEAR(m.vapourOut, g.out, 2e-2 * g.out);
        bool below = false;
        for (int u = 1; u <= 2; ++u)
            for (int v = 1; v <= 2; ++v) {
                const int32_t n = NodeAt(m, 0, kInterface + 1, u, v);
                const float ps = SaturationPressureKPa(m.nodeTemperatures[n]);
                EXPECT_NEAR(m.nodePressures[n], ps, 1e-6);
                if (m.nodePressures[n] < ps) below = true;
            }
        if (below || ::testing::Test::HasFailure()) return below ? te : NAN;
    }
    return NAN;
}

}  // namespace

TEST(HeldZone, DesignStateWithTheHeldPlaneJustBelowSaturationCondenses) {
    const float te = ScanForHeldNodeBelowSaturation(-1.3);
    EXPECT_FALSE(std::isnan(te)) << "no exterior temperature of the scan puts the held plane below saturation";
}

TEST(HeldZone, MonthWithTheHeldPlaneJustBelowSaturationAddsItsCondensate) {
    // January at the first exterior temperature whose held plane lands a last
    // bit below saturation; the month keeps the zone carried from December.
    const float te = ScanForHeldNodeBelowSaturation(-1.3);
    ASSERT_FALSE(std::isnan(te));
    std::vector<ClimateMonth> year = CzechYear();
    year[0].te = te;
    for (const ClimateMonth& c : year) ASSERT_GT(Glaser(c).margin, 1e-3) << c.te;  // no month near the edge
    BalanceRun r;
    RunYear(year, true, " 0 ", r);
    ASSERT_EQ(r.outcome, RunOutcome::Completed);
    EXPECT_EQ(r.model.startMonth, 11);  // November to April condense
    const auto expected = ExpectedYear(year, 11);
    ASSERT_EQ(expected[2].calendar, 1);
    ASSERT_TRUE(expected[2].held);
    ASSERT_GT(expected[1].ma, 0);
    ExpectYear(r, expected);
    EXPECT_TRUE(r.results.balanceWritten);
}

TEST(AnnualBalance, WallYearInClosedFormFromAStartMonthInTheFile) {
    // October given as the start month: no search. The condensate of the
    // winter dries out over the summer while the zone stays held at each
    // month's saturation pressure; the month after the wall is dry starts
    // without a zone.
    const std::vector<ClimateMonth> year = CzechYear();
    for (const ClimateMonth& c : year) ASSERT_GT(Glaser(c).margin, 1e-3) << c.te;
    const auto expected = ExpectedYear(year, 10);
    // The fixture: a drying month that holds a carried zone, and a month after
    // the wall has dried whose free field stays below saturation.
    bool carriedDrying = false, droppedAfterDry = false;
    for (size_t t = 1; t < 12; ++t) {
        const GlaserMonth g = Glaser(year[expected[t].calendar - 1]);
        if (!g.wet && expected[t].held && expected[t].rate < 0) carriedDrying = true;
        if (!g.wet && expected[t - 1].ma == 0 && expected[t - 1].held) droppedAfterDry = true;
    }
    ASSERT_TRUE(carriedDrying);
    ASSERT_TRUE(droppedAfterDry);

    BalanceRun r;
    RunYear(year, false, " 10 ", r);
    ASSERT_EQ(r.outcome, RunOutcome::Completed);
    EXPECT_EQ(r.model.startMonth, 10);
    EXPECT_EQ(r.model.monthDays[1], 31);  // October first, November second
    EXPECT_EQ(r.model.monthDays[2], 30);
    EXPECT_TRUE(r.protocol.Called("balance"));
    ExpectYear(r, expected);
    EXPECT_TRUE(r.results.balanceWritten);
}

namespace {

// Spoils the conductivities when the balance shows the heading of a month,
// so that the next temperature solution meets a zero pivot: a monthly
// solution can fail only where the design solutions did not.
class SpoilingStatus : public RecordingStatus {
public:
    SpoilingStatus(CalcModel& m, std::string tail) : model(m), at(std::move(tail)) {}
    void ShowHeader(int id, const std::string& tail) override {
        RecordingStatus::ShowHeader(id, tail);
        if (id == txt::kHeadBalanceMonth && tail == at)
            for (auto* v : {&model.materialLambdaX, &model.materialLambdaY, &model.materialLambdaZ})
                std::fill(v->begin(), v->end(), 0.0f);
    }
    CalcModel& model;
    std::string at;
};

}  // namespace

TEST(AnnualBalance, FailedMonthlySolution) {
    struct Case {
        const char* what;
        std::string at;  // heading after which the solutions fail
        RunOutcome outcome;
        std::vector<int> fatal;
    };
    const Case cases[] = {
        // In the month loop the run ends in order: no balance table or values.
        {"third month", "3...", RunOutcome::Stopped, {}},
        // In the start-month search the program ends.
        {"start-month search", "1...", RunOutcome::Fatal, {txt::kErrMonthlyFields}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        BalanceRun r;
        SpoilingStatus status(r.model, c.at);
        RunYear(CzechYear(), true, " 0 ", r, &status);
        EXPECT_EQ(r.outcome, c.outcome);
        EXPECT_EQ(status.errors, std::vector<int>{txt::kErrNotPositiveDefinite});
        EXPECT_EQ(status.fatal, c.fatal);
        // Either way the protocol says above its footer why it stopped: the
        // first message of the run.
        EXPECT_TRUE(r.protocol.Called("notfinished"));
        EXPECT_TRUE(r.protocol.Called("footer"));
        EXPECT_EQ(r.protocol.failure.kind, RunFailure::Kind::Step);
        EXPECT_EQ(r.protocol.failure.textId, txt::kErrNotPositiveDefinite);
        EXPECT_FALSE(r.protocol.Called("balance"));
        EXPECT_FALSE(r.protocol.Called("nocondensation"));
        EXPECT_FALSE(r.results.balanceWritten);
        EXPECT_TRUE(r.protocol.Called("results2"));  // the design state came first
    }
}
