// Evalisk's evaluation of one environment by the Slovak standard and its
// protocol: the inner surface temperature, the temperature factor (opaque
// constructions) and the annual condensation of the calculation's balance.
//
// Inputs and results are Singles; every formula is evaluated in double and
// stored as a Single. Plain C++; no widgets.
#pragma once

#include "evaluation/protocol_pieces.h"

#include <optional>
#include <string>

namespace kv::eval {

struct StnEvaluationInput {
    float ti = 0;           // θi, interior air temperature
    float phi = 0;          // φi, %
    float te = 0;           // θe, design exterior temperature (the factor only)
    float tsi = 0;          // θsi, lowest inner surface temperature found
    float fRsi = 0;         // the calculation's factor, a negative one included
    bool opaque = true;     // optTypSurf(0); otherwise a window
    float margin = 0;       // Δθsi (SurfaceTempMargin of the options)
    std::string name;       // the environment's name line (UTF-8)
    float mca = 0;          // Mc,a
    std::string evaporation;  // "ano" evaporates; empty: no balance
};

inline constexpr int kStnRefuseNoVapour = 3234;    // "Nejsou známy všechny potřebné údaje pro vyhodnocení."
inline constexpr int kStnRefuseOutOfRange = 2218;  // "Zadané podmínky vedou k hodnotě mimo rozsah výpočtu ..."

// Which requirement on the surface temperature applies.
enum class StnSurfaceRule {
    OpaqueBy80,      // opaque, φi ≤ 80: θsi,N = θsi,80 + Δθsi
    OpaqueByDewPoint,  // opaque, φi > 80: θsi,N = θdp + Δθsi
    WindowByDewPoint,  // window, φi ≤ 50: θsi,N = θdp
    WindowNone,      // window, φi > 50: none; θsi against θdp as information
};

struct StnEvaluation {
    // 0 when the inputs could be evaluated; otherwise the string id of the
    // refusal, and every value below stays 0: kStnRefuseNoVapour for a
    // negative φi (no vapour pressure), kStnRefuseOutOfRange for an input or
    // a derived value that is not finite (a φi of 1e37 overflows the vapour
    // pressure), for air that holds no vapour by the power form (θi at or
    // below -148.6 °C, or a saturation or vapour pressure that is none,
    // kv::PressureIsNone: 1.4e-45 Pa at -148.58 °C; its dew point would be
    // that of a pressure put in for 0), for a θdp or θsi,80 that towards the
    // power form's end lies more than 2 K from the temperature at which that
    // form gives its pressure, or far above 0 °C where that form gives at it
    // more than twice or less than half its pressure
    // (kv::DerivedTemperatureHolds: air near -148.6 °C, of -100 °C or of
    // 500 °C at 50 %), for a θdp above θi, or a θsi,80 above it while
    // φi ≤ 80 (kv::DewPointNotAboveAir, kv::Temperature80NotAboveAir: air of
    // 200 °C at 95 %, of 323.7 °C at 50 %), and for θe, θsi,N, θdp or
    // θsi,80 outside the temperatures the calculation works with
    // (kv::trn::TemperatureAllowed).
    int refusal = 0;
    float dewPoint = 0;        // θdp
    float vapourPressure = 0;  // p, Pa
    float tsi80 = 0;           // θsi,80
    StnSurfaceRule rule = StnSurfaceRule::OpaqueBy80;
    float tsiN = 0;            // θsi,N (not for WindowNone)
    bool surfaceMet = false;   // θsi ≥ θsi,N; for WindowNone θsi ≥ θdp
    // Opaque, φi ≤ 50 only.
    std::optional<float> fRsiN;
    bool factorMet = false;    // fRsi > fRsi,N
    CondensationVerdict condensation = CondensationVerdict::NotReported;
};

// The partial vapour pressure p_sat(θ) · φ / 100 in Pa (SatPressurePowerForm);
// a pressure of exactly 0 gives 1.
float AirVapourPressure(float theta, float phi);
// The dew point of that pressure (DewPointLogForm); a pressure of exactly 0
// is taken as 10 Pa.
float AirDewPoint(float theta, float phi);

StnEvaluation EvaluateStn(const StnEvaluationInput& in);

// The whole protocol, Windows-1250 RTF, every line ended by CR LF; empty
// for a refused evaluation (nothing is written from values that are not
// finite).
std::string BuildStnProtocol(const StnEvaluationInput& in, const StnEvaluation& result,
                             const ProtocolTextFn& texts, char decimalSeparator);

}  // namespace kv::eval
