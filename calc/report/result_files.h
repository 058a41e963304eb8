// The result files that other programs read after a calculation: node
// temperatures stem.tep, node humidities with the vapour flows and the
// balance tail stem.bod, and the balance tail of stem.csn (its environment
// records are written with the temperature results of the protocol).
// One item per line, CR LF, reals in the E(23) form. Each file is made anew
// by the run and written through the RunFile given (the balance tails into
// the very files made before, while their names still lead to them); a
// fault ends the run through the RunFile's `failed`.
#pragma once

#include "calc/report/protocol.h"

#include <array>
#include <string>
#include <vector>

namespace calcreport {

// stem.csn, made anew at `path` as `file`: one record per environment (the
// task name in the file's bytes, T, RH, Ts,min, fRsi, the marker
// "@v2014cont@", Q).
void WriteEnvironmentRecords(RunFile& file, const std::string& path, const std::string& taskName,
                             const std::vector<EnvironmentResult>& environments);

// stem.tep, made anew: the temperature of nodes 1..n (0 for a node without
// an unknown).
void WriteNodeTemperatures(RunFile& file, const std::string& path, const std::vector<float>& temperatures);

// stem.bod, made anew: the relative humidity of every node, then the
// entering and the leaving vapour flow with their signs.
void WriteRelativeHumidity(RunFile& file, const std::string& path, const std::vector<float>& temperatures,
                           const std::vector<float>& pressures, float vapourIn, float vapourOut,
                           const SaturationPressure& psat);
// The relative humidity written for one node, in %: 100 when psat is not
// above 0, at most 100.
float NodeRelativeHumidity(float temperature, float pressure, const SaturationPressure& psat);

struct BalanceResult {
    int startMonth = 0;               // 0 when no month condenses
    std::array<float, 12> rate{};     // balance months, kg/s
    std::array<float, 12> accumulated{};  // kg
    float annualCondensate = 0;       // kg
};

// Appends the balance tail to stem.csn, then to stem.bod (the files made by
// WriteEnvironmentRecords and WriteRelativeHumidity).
void WriteBalanceResults(RunFile& csn, RunFile& bod, const BalanceResult& balance);

}  // namespace calcreport
