// Evalora's evaluation of one environment by the Czech standard and its
// protocol: the temperature factor of the inner surface (a requirement for
// an opaque construction, a recommendation for a window) and the annual
// condensation of the calculation's balance.
//
// Inputs and results are Singles; every formula is evaluated in double and
// stored as a Single. Plain C++; no widgets.
#pragma once

#include "evaluation/protocol_pieces.h"

#include <string>

namespace kv::eval {

// The page-2 boxes as numbers (StrToSingle: no number reads 0), the options,
// the chosen environment and the balance of stem.csn.
struct CsnEvaluationInput {
    float ti = 0;          // θi, design interior temperature
    float deltaTai = 0;    // ΔθTai
    float phi = 0;         // φi, %
    float te = 0;          // θe, temperature on the exterior side
    float tae = 0;         // θae, design exterior air temperature
    bool airConditioned = false;  // optVyt(0)
    bool opaque = true;           // optTypSurf(0); otherwise a window
    std::string name;             // the environment's name line (UTF-8)
    float fRsi = 0;               // the calculation's temperature factor
    float mca = -1;               // Mc,a; −1: no balance
    std::string evaporation;      // "ano" evaporates; empty: no balance
};

// The temperatures derived from the calculation's results outside those
// the calculation works with (kv::trn::TemperatureAllowed): no requirement
// and no verdict. Te worked back from the results; θi = θai − ΔθTai (at
// the lowest θai, −273.15 °C, the preset surcharge of 1 K gives −274.15)
// or θai = θi + ΔθTai formed from it again.
inline constexpr int kCsnRefuseExteriorOutOfRange = 36000;
inline constexpr int kCsnRefuseInteriorOutOfRange = 36001;

struct CsnEvaluation {
    // 0 when the inputs could be evaluated; otherwise the string id of the
    // refusal (kCsnRefuseInteriorOutOfRange, else
    // kCsnRefuseExteriorOutOfRange), and nothing is compared.
    int refusal = 0;
    float tai = 0;         // θai = θi + ΔθTai
    float phiIf = 0;       // φi,f, clamped to 1 .. 95 (100 or more reads 95)
    float phiSiCr = 0;     // 80 opaque, 100 window
    float fRsiCr = 0;      // required (recommended) factor
    bool defined = false;  // θe < θai; otherwise nothing is compared
    bool met = false;      // fRsi ≥ fRsi,cr (when defined)
    bool humidityNote = false;  // not met and the entered φi above 60
    CondensationVerdict condensation = CondensationVerdict::NotReported;
};

// fRsi,cr: 1 when θai − θe is 0 as a Single, or when φi,f > 60 and
// φi,f / φsi,cr is exactly 1 as a Single; otherwise the standard's formula
// (CsnTemperatureFactor), above 1 for a ratio above 1.
float CriticalTempFactor(float te, float tai, float phiIf, float phiSiCr);

CsnEvaluation EvaluateCsn(const CsnEvaluationInput& in);

// The whole protocol, Windows-1250 RTF, every line ended by CR LF; empty
// for a refused evaluation.
std::string BuildCsnProtocol(const CsnEvaluationInput& in, const CsnEvaluation& result,
                             const ProtocolTextFn& texts, char decimalSeparator);

}  // namespace kv::eval
