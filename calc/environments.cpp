/*
 * Groups the boundary patches into environments and derives each environment's humidity, coupling,
 * temperature factor, dew point and condensation values. Grouping writes model.bcEnvironment
 * first. The patch values are then gathered per environment, and only after that are the derived
 * values computed from them.
 */
#include "calc/environments.h"

#include <cmath>

#include "calc/element.h"
#include "calc/numerics.h"
#include "calc/phase_times.h"

namespace kv::calc {

float DewPoint(float t, float rh) {
    // p is in Pa (kPa × 1000 × RH/100); the formula changes at 610.75 Pa, with its own fit of the
    // logarithm on each side.
    const double p = static_cast<double>(SaturationPressureKPa(t)) * 1000.0 * rh / 100.0;
    const double l = std::log(p);
    const double theta = p >= 610.75 ? (236.0 * l - 1513.867) / (23.59 - l)
                                     : (273.0 * l - 1751.21055) / (28.9205 - l);
    return static_cast<float>(theta);
}

EnvironmentResults ComputeEnvironments(CalcModel& m) {
    ScopedPhase phase(Phase::Flows);
    EnvironmentResults r;
    r.showErrorEstimate = m.heatSourceFlag <= 0;
    // Grouping; a patch without faces (a line or a point) faces no air.
    int32_t count = 0;
    for (int32_t b = 1; b <= m.bcCount; ++b) m.bcEnvironment[b] = 0;
    std::vector<uint8_t> hasFaces(static_cast<size_t>(m.bcCount) + 1, 0);
    for (int32_t b = 1; b <= m.bcCount; ++b) hasFaces[b] = PatchFaceCount(m, b) > 0;
    for (int32_t b = 1; b <= m.bcCount; ++b) {
        if (m.bcEnvironment[b] != 0 || !hasFaces[b]) continue;
        ++count;
        m.bcEnvironment[b] = count;
        // Members are compared with the first patch b, not with each other: at T 20.0, 20.0008 and
        // 20.0016 only the second joins, and the third opens its own environment.
        for (int32_t c = b + 1; c <= m.bcCount; ++c) {
            if (m.bcEnvironment[c] == 0 && hasFaces[c] &&
                std::fabs(m.bcTemperature[c] - m.bcTemperature[b]) < 0.001f &&
                std::fabs(m.bcPressure[c] - m.bcPressure[b]) < 0.001f &&
                std::fabs(m.bcTransfer[c] - m.bcTransfer[b]) < 0.001f)
                m.bcEnvironment[c] = count;
        }
    }
    r.environments.resize(static_cast<size_t>(count));
    for (int32_t e = 1; e <= count; ++e) {
        EnvironmentValues& v = r.environments[e - 1];
        v.number = e;
        // Starts at 10000 so that the first patch's Ts,min replaces it.
        v.minSurfaceT = 10000.0f;
    }
    std::vector<float> lastPressure(static_cast<size_t>(count) + 1, 0.0f);
    // The last patch of an environment sets T, h and the pressure; the heat flows of all its
    // patches are summed.
    for (int32_t b = 1; b <= m.bcCount; ++b) {
        const int32_t e = m.bcEnvironment[b];
        if (e == 0) continue;
        EnvironmentValues& v = r.environments[e - 1];
        v.temperature = m.bcTemperature[b];
        v.transfer = m.bcTransfer[b];
        lastPressure[e] = m.bcPressure[b];
        if (m.bcMinSurfaceT[b] < v.minSurfaceT) v.minSurfaceT = m.bcMinSurfaceT[b];
        v.heatFlow = v.heatFlow + m.bcHeatFlow[b];
    }
    const float te = m.exteriorTemperature;
    const float ti = m.interiorTemperature;
    const bool twoTemperatures = m.tempSlotCount == 2;
    for (int32_t e = 1; e <= count; ++e) {
        EnvironmentValues& v = r.environments[e - 1];
        const float ps = SaturationPressureKPa(v.temperature);
        v.humidity = 0.0f;
        if (ps != 0.0f) v.humidity = static_cast<float>(100.0 * lastPressure[e] / ps);
        if (v.humidity >= 100.0f) v.humidity = 100.0f;
        r.sumHeatFlow += v.heatFlow;
        r.sumAbsHeatFlow += std::fabs(v.heatFlow);
        if (twoTemperatures)
            v.coupling = std::fabs(v.heatFlow / std::fabs(m.tempSlot1 - m.tempSlot2));
        // With ti = 20 and te = -15, an environment at 20 °C refers to -15, and Ts,min = 12 gives
        // fRsi = 27/35 ≈ 0.771.
        if (twoTemperatures) v.referenceT = std::fabs(v.temperature - ti) < 0.001f ? te : ti;
        else v.referenceT = te;
        v.fRsi = v.temperature != v.referenceT
                     ? (v.minSurfaceT - v.referenceT) / (v.temperature - v.referenceT)
                     : 0.0f;
        v.hasDewPoint = v.temperature <= 100.0f && v.humidity > 0.01f;
        if (!v.hasDewPoint) continue;
        v.dewPoint = DewPoint(v.temperature, v.humidity);
        v.condensation = v.minSurfaceT <= v.dewPoint;
        if (!v.condensation) continue;
        // Lower the humidity 1 % at a time until the dew point falls below
        // the surface; no value when 1 % is passed without it.
        for (float rh = v.humidity - 1.0f; rh >= 1.0f; rh -= 1.0f) {
            if (DewPoint(v.temperature, rh) < v.minSurfaceT) {
                v.maxHumidity = rh;
                break;
            }
        }
        if (v.minSurfaceT != te)
            v.minAirTemperature = (v.temperature - te) * (v.dewPoint - te) / (v.minSurfaceT - te) + te;
    }
    return r;
}

}  // namespace kv::calc
