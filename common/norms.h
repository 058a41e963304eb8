// Formulas of the thermal standards that several programs share (the main
// program's catalogues and the requirement and evaluation programs).
// Plain arithmetic, no widgets.
#pragma once

namespace kv {

// Saturation water-vapour pressure in Pa by the standards' three-range power
// form, computed in double precision (powers through SafePower) and
// returned in single precision:
//   θ < 0:        4.689  · (1.486 + θ/100)^12.3
//   0 ≤ θ ≤ 30:   288.68 · (1.098 + θ/100)^8.02
//   θ > 30:       931.46 · (0.937 + θ/100)^7.125
// θ = 30 uses the middle range (≈ 4240.2 Pa).
float SatPressurePowerForm(float theta);

}  // namespace kv
