/*
 * Sums boundary flows from the solved node fields, patch by patch. Each face of a patch gives a
 * quarter of its area to each of its four corners, and each corner's difference to the patch's
 * environment is weighted by that share. ComputeHeatFlows reads nodeTemperatures, and
 * ComputeVapourFlows reads nodePressures, so both need a finished field solution first.
 */
#include "calc/flows.h"

#include <cmath>

#include "calc/element.h"
#include "calc/phase_times.h"

namespace kv::calc {

void ComputeHeatFlows(CalcModel& m) {
    ScopedPhase phase(Phase::Flows);
    for (int32_t b = 1; b <= m.bcCount; ++b) {
        m.bcHeatFlow[b] = 0.0f;
        m.bcMinSurfaceT[b] = 100000.0f;
        const float t = m.bcTemperature[b];
        const float h = m.bcTransfer[b];
        ForEachPatchFace(m, b, [&](const int32_t* c, float surface) {
            for (int i = 0; i < 4; ++i) {
                const float tn = m.nodeTemperatures[c[i]];
                // Each term is worked in double, and the sum is stored back as float. For example,
                // t = 20, tn = 10, h = 8 and surface = 1 give (20 − 10)·8·1/4 = 20 W for that
                // corner.
                m.bcHeatFlow[b] = static_cast<float>(
                    m.bcHeatFlow[b] + (static_cast<double>(t) - tn) * h * surface / 4.0);
                if (tn < m.bcMinSurfaceT[b]) m.bcMinSurfaceT[b] = tn;
            }
        });
    }
}

void ComputeVapourFlows(const CalcModel& m, int month, float& in, float& out) {
    ScopedPhase phase(Phase::Flows);
    in = 0.0f;
    out = 0.0f;
    for (int32_t b = 1; b <= m.bcCount; ++b) {
        const float hp = m.bcVapourCode[b];
        // Only vapour codes 20 and 10 (within 0.001) take part; every other patch adds nothing to
        // either flow.
        const bool leaving = std::fabs(hp - 20.0f) < 0.001f;
        const bool entering = std::fabs(hp - 10.0f) < 0.001f;
        if (!leaving && !entering) continue;
        const float pe = month == 0 ? m.bcPressure[b] : m.monthPe[month];
        const float pi = month == 0 ? m.bcPressure[b] : m.monthPi[month];
        ForEachPatchFace(m, b, [&](const int32_t* c, float surface) {
            for (int i = 0; i < 4; ++i) {
                const double p = m.nodePressures[c[i]];
                if (leaving)
                    out = static_cast<float>(out + (p - pe) * hp * 1000.0 * (surface / 4.0) * 1e-9);
                if (entering)
                    in = static_cast<float>(in + (pi - p) * hp * 1000.0 * (surface / 4.0) * 1e-9);
            }
        });
    }
}

}  // namespace kv::calc
