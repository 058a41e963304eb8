// Results per environment: the boundary patches grouped by the air they face
// (equal temperature, partial pressure and surface coefficient within 0.001),
// with the values of the two environment tables of the protocol and of the
// environment records of stem.csn.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "calc/model.h"

namespace kv::calc {

struct EnvironmentValues {
    int32_t number = 0;      // 1..count, in the order of the first patch
    float temperature = 0;   // T of the environment's last patch, °C
    float transfer = 0;      // h of the last patch; Rs = 1/h printed only when h > 0
    float humidity = 0;      // RH %, at most 100 (0 when psat(T) is 0)
    float minSurfaceT = 0;   // Ts,min, °C
    float heatFlow = 0;      // Q, W (loss of the environment positive)
    std::optional<float> coupling;   // L = |Q / |slot1 - slot2||, only with exactly two temperatures
    float referenceT = 0;    // Tref of the temperature factor
    float fRsi = 0;          // (Ts,min - Tref) / (T - Tref), 0 when T == Tref
    bool hasDewPoint = false;        // T <= 100 and RH > 0.01
    float dewPoint = 0;              // Tw, when hasDewPoint
    bool condensation = false;       // Ts,min <= Tw ("ANO"), when hasDewPoint
    // With condensation: the highest humidity (in steps of 1 % below RH) whose
    // dew point lies below Ts,min; empty when none is found down to 1 %.
    std::optional<float> maxHumidity;
    // With condensation: the air temperature at which the surface would reach
    // the dew point; empty when Ts,min equals te (printed "---").
    std::optional<float> minAirTemperature;
};

struct EnvironmentResults {
    std::vector<EnvironmentValues> environments;
    double sumHeatFlow = 0;      // ΣQ over all environments
    double sumAbsHeatFlow = 0;   // Σ|Q|
    // The error estimate is reported only without loaded heat sources
    // (heatSourceFlag <= 0).
    bool showErrorEstimate = true;
};

// Groups the patches into environments (sets model.bcEnvironment; a patch
// without faces is left out with 0) and computes the values above. Needs
// ComputeHeatFlows to have run.
EnvironmentResults ComputeEnvironments(CalcModel& model);

// Dew point in °C for air of T °C and RH % (RH > 0).
float DewPoint(float t, float rh);

}  // namespace kv::calc
