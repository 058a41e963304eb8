// The arithmetic of the wizard's second page: the surcharge ΔTai preset
// from the environment's air temperature, the exterior temperature that the
// calculation must have had, and the design exterior temperature offered.
// Values are Singles; texts use the decimal separator given. No widgets.
#pragma once

#include <optional>
#include <string>

namespace kv::eval {

// ΔTai preset by the last character of θai written as the default text
// with `sep` ("20.6" → 0.6): '9' 0.9, '6' 0.6, '3' 0.3, anything else 1.
float PresetDeltaTai(float airTemp, char sep);

// θe = (θsi,min − fRsi · θai) / (1 − fRsi) in Singles: the exterior
// temperature for which the calculation gave fRsi. Empty when fRsi is
// exactly 1, where it cannot be worked back (or the quotient is no finite
// number).
std::optional<float> CalculationExteriorTemp(float minSurfaceTemp, float tempFactor, float airTemp);

// The design exterior temperature offered for θe: −15 when θe ≥ −12,
// otherwise θe itself.
float OfferedDesignExteriorTemp(float exteriorTemp);

// What the second page shows for one environment, formatted "##0.0#".
struct ConditionsTexts {
    std::string ti;    // Evalora θai − ΔTai, Evalisk θai
    std::string te;    // θe of the calculation (Evalora's grey box)
    std::string tae;   // the design exterior temperature offered
};

// `deltaTai` is subtracted from θai for the interior temperature (0 for
// Evalisk). When fRsi is exactly 1 the exterior temperature cannot be
// worked back: te shows θai itself, so the evaluation finds θe ≥ θai and
// says that the requirement is not defined, and −15 is offered.
ConditionsTexts FillConditions(float airTemp, float minSurfaceTemp, float tempFactor, float deltaTai, char sep);

}  // namespace kv::eval
