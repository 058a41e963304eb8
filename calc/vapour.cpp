#include "calc/vapour.h"

#include <cmath>

#include "calc/field.h"
#include "calc/numerics.h"
#include "calc/phase_times.h"
#include "calc/text_ids.h"
#include "calc/zone_passes.h"
#include "platform/core/numtext.h"

namespace kv::calc {

namespace {
float Excess(const CalcModel& m, int32_t n) {
    return m.nodePressures[n] - SaturationPressureKPa(m.nodeTemperatures[n]);
}
}  // namespace

bool HasCondensation(const CalcModel& m, const std::vector<std::pair<int32_t, float>>& zone) {
    // A held node is saturated whatever the last bit of its solved pressure
    // says, so a field solved with a zone shows condensation.
    if (!zone.empty()) return true;
    for (int32_t n = 1; n <= m.nodeCount; ++n)
        if (SaturationPressureKPa(m.nodeTemperatures[n]) <= m.nodePressures[n]) return true;
    return false;
}

namespace {
// The node with the largest excess above 0.0001 kPa (0 when none) and that excess.
int32_t LargestExcess(const CalcModel& m, const float* psat, float& largest) {
    largest = 0.0001f;
    int32_t node = 0;
    for (int32_t n = 1; n <= m.nodeCount; ++n) {
        const float e = psat ? m.nodePressures[n] - psat[n] : Excess(m, n);
        if (e > largest) {
            largest = e;
            node = n;
        }
    }
    return node;
}
}  // namespace

int32_t LargestExcessNode(const CalcModel& m, const float* psat) {
    float largest = 0;
    return LargestExcess(m, psat, largest);
}

int32_t MaxPressureExcess(RunContext& ctx, const float* psat) {
    float largest = 0;
    const int32_t node = LargestExcess(ctx.m, psat, largest);
    ctx.status.ShowHeader(txt::kHeadPressureExcess, plat::PasF(static_cast<double>(largest) * 1000.0, 4, 1) + " Pa");
    return node;
}

bool CondensationZoneIteration(RunContext& ctx, int mode, int month, int32_t k) {
    ScopedPhase phase(Phase::ZonePasses);
    return ZonePasses(ctx, mode, month).Iterate(k);
}

void FixCondensationNodes(CalcModel& m, std::vector<std::pair<int32_t, float>>& fixedNodes) {
    for (auto& [node, pressure] : fixedNodes) pressure = SaturationPressureKPa(m.nodeTemperatures[node]);
}

}  // namespace kv::calc
