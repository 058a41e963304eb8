#include "evaluation/conditions.h"

#include "platform/core/numtext.h"

#include <cmath>

namespace kv::eval {

namespace {
const char* const kConditionsPattern = "##0.0#";
}  // namespace

float PresetDeltaTai(float airTemp, char sep) {
    const std::string text = plat::SingleText(airTemp, sep);
    switch (text.empty() ? '\0' : text.back()) {
    case '9': return 0.9f;
    case '6': return 0.6f;
    case '3': return 0.3f;
    default: return 1.0f;
    }
}

std::optional<float> CalculationExteriorTemp(float minSurfaceTemp, float tempFactor, float airTemp) {
    const float denominator = 1.0f - tempFactor;
    if (denominator == 0.0f) return std::nullopt;
    const float numerator = minSurfaceTemp - tempFactor * airTemp;
    const float exterior = numerator / denominator;
    // A factor a hair from 1 in a damaged file must not show an infinity.
    if (!std::isfinite(exterior)) return std::nullopt;
    return exterior;
}

float OfferedDesignExteriorTemp(float exteriorTemp) { return exteriorTemp >= -12.0f ? -15.0f : exteriorTemp; }

ConditionsTexts FillConditions(float airTemp, float minSurfaceTemp, float tempFactor, float deltaTai, char sep) {
    ConditionsTexts out;
    const float interior = airTemp - deltaTai;
    out.ti = plat::FormatSingle(interior, kConditionsPattern, sep);
    const std::optional<float> exterior = CalculationExteriorTemp(minSurfaceTemp, tempFactor, airTemp);
    const float shownExterior = exterior ? *exterior : airTemp;
    out.te = plat::FormatSingle(shownExterior, kConditionsPattern, sep);
    const float offered = exterior ? OfferedDesignExteriorTemp(*exterior) : -15.0f;
    out.tae = plat::FormatSingle(offered, kConditionsPattern, sep);
    return out;
}

}  // namespace kv::eval
