// The result files that other programs read after a calculation: node
// temperatures stem.tep, node humidities with the vapour flows and the
// balance tail stem.bod, and the balance tail of stem.csn (its environment
// records are written with the temperature results of the protocol).
// One item per line, CR LF, reals in the E(23) form.
#pragma once

#include "calc/report/protocol.h"

#include <array>
#include <string>
#include <vector>

namespace calcreport {

// stem.csn, created anew: one record per environment (the task name in the
// file's bytes, T, RH, Ts,min, fRsi, the marker "@v2014cont@", Q).
void WriteEnvironmentRecords(const std::string& path, const std::string& taskName,
                             const std::vector<EnvironmentResult>& environments, const WriteFailed& failed);

// stem.tep, created anew: the temperature of nodes 1..n (0 for a node
// without an unknown). Calls `failed` when a write fails.
void WriteNodeTemperatures(const std::string& path, const std::vector<float>& temperatures,
                           const WriteFailed& failed);

// stem.bod, created anew: the relative humidity of every node, then the
// entering and the leaving vapour flow with their signs.
void WriteRelativeHumidity(const std::string& path, const std::vector<float>& temperatures,
                           const std::vector<float>& pressures, float vapourIn, float vapourOut,
                           const SaturationPressure& psat, const WriteFailed& failed);
// The relative humidity written for one node, in %: 100 when psat is not
// above 0, at most 100.
float NodeRelativeHumidity(float temperature, float pressure, const SaturationPressure& psat);

struct BalanceResult {
    int startMonth = 0;               // 0 when no month condenses
    std::array<float, 12> rate{};     // balance months, kg/s
    std::array<float, 12> accumulated{};  // kg
    float annualCondensate = 0;       // kg
};

// Appends the balance tail to stem.csn, then to stem.bod.
void WriteBalanceResults(const std::string& csnPath, const std::string& bodPath, const BalanceResult& balance,
                         const WriteFailed& failed);

}  // namespace calcreport
