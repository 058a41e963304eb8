// The check of the solver input before a calculation is started from the
// task panel: one reading of stem.trn by the panel's rules, the findings
// that decide whether and what may be calculated, and the region section
// appended when the file ends after its patch list.
//
// Plain C++ without widgets; the caller turns a stop into its message.
// The check never lets a calculation start on a file that the calculation
// could not read to its end: a file that cannot be opened or is damaged, or
// whose region section is missing, incomplete or could not be appended,
// stops it.
#pragma once

#include <cstdint>
#include <string>

#include "common/trn/trn_reader.h"
#include "common/trn/trn_region_section.h"

namespace kv {

// Why the check stops the calculation.
enum class TrnCheckStop {
    None,            // the calculation may go on
    InputFault,      // stem.trn cannot be opened or read to its end: `error` says where
    TrnNotOpened,    // the region section could not be appended: stem.trn not opened
    RegionsNotRead,  // the region file could not be converted or read
    WriteFailed,     // writing the region section failed; stem.trn is as it was
};

struct TrnCheckResult {
    // Some material has a μ of 0 (within 1e-7), or some patch a relative
    // humidity or a vapour-transfer coefficient of 0 (within 0.001).
    bool vapourIncomplete = false;
    // Some patch has a heat-transfer coefficient of 0 (within 0.001).
    bool zeroHeatTransfer = false;
    // No patch has a temperature above 0.001 in magnitude.
    bool allTemperaturesZero = true;
    int32_t unknowns = 0;  // NU of the header
    // The patches show at most two environments: (T, RH) pairs within 0.01
    // of each other count as one.
    bool atMostTwoEnvironments = true;
    // The region section was appended by this check.
    bool appended = false;

    TrnCheckStop stop = TrnCheckStop::None;
    trn::TrnError error;  // for InputFault
};

// Checks stem.trn (`stem` ends with the dot; the file is found without
// regard to case). When the file ends right after its patch list (or after
// an end marker with nothing behind it), the region section is appended with
// the rows that `loadRegions` gives. Then the file must read as the
// calculation reads it, through the region rows of every material.
// The findings are those of the patches and materials; they are filled
// whenever the sections up to the patches could be read.
TrnCheckResult CheckTrnForCalc(const std::string& stem, const trn::TrnRegionLoader& loadRegions);

// The environment test: at most two distinct (T, RH) pairs, compared in
// 4-byte reals within 0.01; used by CheckTrnForCalc.
class EnvironmentCounter {
public:
    void Add(float t, float rh);
    bool AtMostTwo() const { return atMostTwo_; }

private:
    float t_[2] = {10000.0f, 10000.0f};
    float rh_[2] = {10000.0f, 10000.0f};
    bool atMostTwo_ = true;
};

}  // namespace kv
