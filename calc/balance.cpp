#include "calc/balance.h"

#include <charconv>

#include "calc/climate.h"
#include "calc/field.h"
#include "calc/flows.h"
#include "calc/numerics.h"
#include "calc/text_ids.h"
#include "calc/vapour.h"

namespace kv::calc {

int SearchStartMonth(const std::function<bool(int)>& wet) {
    int m = 1;
    int found = 0;
    bool seenWet = false, seenDry = false;
    for (;;) {
        if (wet(m)) {
            found = m;
            seenWet = true;
            if (seenDry || m == 2) break;
            m = m == 1 ? 12 : m - 1;
        } else {
            seenDry = true;
            if (seenWet || m == 12) break;
            m = m + 1;
        }
    }
    return found;
}

void RotateMonths(CalcModel& m, int start) {
    if (start < 1 || start > 12) return;
    auto rotate = [&](std::array<float, 13>& a) {
        const auto old = a;
        for (int k = 1; k <= 12; ++k) a[k >= start ? k - start + 1 : 13 - start + k] = old[k];
    };
    rotate(m.monthDays);
    rotate(m.monthTai);
    rotate(m.monthTe);
    rotate(m.monthPi);
    rotate(m.monthPe);
}

namespace {

// Flows of the month's final field; without any node at saturation (the
// zone it was solved with counts as saturated) both are their mean, so the
// month neither adds nor removes condensate.
void MonthResult(RunContext& ctx, int t) {
    CalcModel& m = ctx.m;
    ComputeVapourFlows(m, t, m.vapourIn, m.vapourOut);
    if (!HasCondensation(m, ctx.fixedNodes)) {
        const float mean = (m.vapourIn + m.vapourOut) / 2.0f;
        m.vapourIn = m.vapourOut = mean;
    }
    m.monthRate[t] = m.vapourIn - m.vapourOut;
    const float previous = t > 1 ? m.monthMa[t - 1] : 0.0f;
    float ma = static_cast<float>(static_cast<double>(m.monthRate[t]) * m.monthDays[t] * 86400.0 + previous);
    if (ma <= 1e-5f) ma = 0.0f;
    m.monthMa[t] = ma;
}

}  // namespace

bool RunAnnualBalance(RunContext& ctx) {
    CalcModel& m = ctx.m;
    ctx.status.ShowHeader(txt::kHeadBalanceMonth, "1...");
    InputError err;
    if (!ReadMonthlyClimate(m.taskStem + "mmt", m, err, ClimateUse::Balance)) {
        ctx.FailInput(err);
        return false;
    }
    m.monthRate.fill(0.0f);
    m.monthMa.fill(0.0f);
    int start = 0;
    {
        const std::string& t = m.startMonthText;
        auto r = std::from_chars(t.data(), t.data() + t.size(), start);
        if (r.ec != std::errc() || start < 0 || start > 12) start = 0;
    }
    if (start == 0) {
        // A month whose temperatures leave the range ends the search and the
        // run with the input error (the heat sources), as the design field does.
        bool outOfRange = false;
        start = SearchStartMonth([&](int month) {
            if (outOfRange) return false;
            ClearFields(m);
            if (!SolveField(ctx, 3, month, false)) ctx.Fatal(txt::kErrMonthlyFields);
            if (!ComputedTemperaturesAllowed(ctx)) {
                outOfRange = true;
                return false;
            }
            if (!SolveField(ctx, 4, month, false)) ctx.Fatal(txt::kErrMonthlyFields);
            return HasCondensation(m, {});  // solved without a zone
        });
        if (outOfRange) return false;
    }
    m.startMonth = start;
    if (start > 0) RotateMonths(m, start);
    m.annualCondensate = 0.0f;

    if (start == 0) {
        ctx.protocol.PrintNoCondensation(m);
        return true;
    }

    for (int t = 1; t <= 12; ++t) {
        if (t > 1) ctx.status.ShowHeader(txt::kHeadBalanceMonth, IntToText(t) + "...");
        ClearFields(m);
        if (!SolveField(ctx, 3, t, false) || !ComputedTemperaturesAllowed(ctx)) return false;
        if (t == 1) {
            ctx.fixedNodes.clear();
            if (!SolveField(ctx, 4, 1, false)) return false;
            if (HasCondensation(m, ctx.fixedNodes)) {
                const int32_t k = MaxPressureExcess(ctx);
                if (k != 0 && !CondensationZoneIteration(ctx, 4, 1, k)) return false;
            }
        } else {
            if (m.monthMa[t - 1] <= 1e-5f) ctx.fixedNodes.clear();
            FixCondensationNodes(m, ctx.fixedNodes);
            if (!SolveField(ctx, 4, t, true)) return false;
            if (HasCondensation(m, ctx.fixedNodes)) {
                const int32_t k = MaxPressureExcess(ctx);
                if (k != 0 && !CondensationZoneIteration(ctx, 4, t, k)) return false;
            }
        }
        MonthResult(ctx, t);
    }
    ctx.fixedNodes.clear();
    ctx.status.ShowHeader(txt::kHeadPrintingResults);
    for (int t = 1; t <= 12; ++t)
        if (m.monthMa[t] > 1e-5f && m.monthMa[t] > m.annualCondensate) m.annualCondensate = m.monthMa[t];
    ctx.protocol.PrintAnnualBalance(m);
    return true;
}

}  // namespace kv::calc
