// Formulas of the thermal standards that several programs share (the main
// program's catalogues, the requirement and evaluation programs). Each
// formula is evaluated in double precision from Single inputs and returns a
// Single. Plain arithmetic, no widgets.
#pragma once

namespace kv {

// Saturation water-vapour pressure in Pa by the standards' three-range power
// form, powers through SafePower:
//   θ < 0:        4.689  · (1.486 + θ/100)^12.3
//   0 ≤ θ ≤ 30:   288.68 · (1.098 + θ/100)^8.02
//   θ > 30:       931.46 · (0.937 + θ/100)^7.125
// θ = 30 uses the middle range (≈ 4240.2 Pa). At θ ≤ −148.6 the base is not
// positive: SafePower beeps and the pressure is 0.
float SatPressurePowerForm(float theta);

// True for a pressure that is none: below the smallest normal Single
// (1.2e-38 Pa), 0 and negative ones included. The power form gives such
// pressures just above its end (1.4e-45 Pa, the smallest Single there is,
// at −148.58 °C), where a product with φ / 100 underflows to 0 and a
// stand-in for 0 would take its place; no form's inverse gives a consistent
// temperature for them, and the forms below take none from them. False for
// a pressure that is not a number.
bool PressureIsNone(float p);

// The power form's own inverse: the temperature in °C at which
// SatPressurePowerForm gives p, by the middle range for the pressures it
// gives (those of 0 … 30 °C), by the lower range below them and the upper
// one above. Where two ranges give p (611.0 … 612.2 Pa, the lower range
// ending above the middle one's start; 4239.4 … 4240.2 Pa) the middle
// range's θ is taken, the other lies within 0.03 K of it. Not a number for
// a p that is none (PressureIsNone) or not finite.
float SatTemperaturePowerForm(float p);

// The programs take the dew point and the temperature of 80 % surface
// humidity from a pressure of the power form by other forms' inverses
// (DewPointLogForm, SatTemperatureMagnus). The three are fits of one curve:
// for air of −50 … +100 °C at 1 … 100 % the temperatures they give for one
// pressure differ by at most 1.2 K. Towards the end of the power form's
// lower range at −148.6 °C, where its base nears 0, they part: by more than
// kFormsAgreeWithinK below a derived −90 °C, by tens of kelvins near the end
// (air of −148.5 °C holds 6e-37 Pa when saturated; at 50 % its θ80 is
// −213.7 °C by the Magnus inverse, −148.5 °C by the power form's own).
// DerivedTemperatureHolds is false where p lies in that lower range (below
// the 611 Pa of 0 °C) and θ lies more than kFormsAgreeWithinK from
// SatTemperaturePowerForm(p): no form gives a consistent value there, and
// the programs give none. Above it the ranges have no end and the forms
// part slowly at first (6 K at 200 °C and 50 %, where the power form gives
// 18 % more than p at the dew point), then ever faster: air of 500 °C at
// 50 % has a dew point of 616 °C by the log form (445 °C by the power
// form), air of 900 °C one of 3498 °C. There θ holds while the power form's
// pressure at θ lies within a factor kFormsAgreeWithinPressureRatio of p
// (air of up to some 320 °C at 50 %, 285 °C at 100 %). The other forms' own
// ends are DewPointDefined and SatTemperatureMagnusDefined. False for a θ or
// p that is not finite and for a p that is none (PressureIsNone): the
// agreement is that with the pressure θ was taken from, never with a
// stand-in put in for none.
inline constexpr double kFormsAgreeWithinK = 2.0;
inline constexpr double kFormsAgreeWithinPressureRatio = 2.0;
bool DerivedTemperatureHolds(float theta, float p);

// A dew point lies not above its air, nor does the temperature of 80 %
// surface humidity while the air holds at most 80 %: at either the air's own
// vapour would make 100 or 80 %, which air of φi at most that reaches only
// at or below its own temperature. The log form and the Magnus inverse are
// fits of the power form's curve rather than its inverse, and at exactly
// those humidities give a hair more than the air: 0.01 K at 20 °C (the dew
// point of saturated air of 20 °C is 20.01 °C), at most 0.27 K for air of
// up to 85 °C (the most, θ80 of air of −50 °C at 80 % and the dew point of
// saturated air of 85 °C), and ever more above it as the forms part (a dew
// point 0.59 K above saturated air of 100 °C, 10.6 K above that of 200 °C).
// kAboveAirWithinK is that hair: a temperature up to it above the air is the
// air's own by the forms, one further above is none (θdp 208.05 °C of air of
// 200 °C at 95 %; θ80 336.98 °C of air of 323.7 °C at 50 %), and the
// programs give none. Above 100 % (80 % for θ80) the value lies above the
// air as it should, and these hold. False for a θ that is not a number.
inline constexpr double kAboveAirWithinK = 0.3;
bool DewPointNotAboveAir(float dewPoint, float thetaAir, float phi);
bool Temperature80NotAboveAir(float theta80, float thetaAir, float phi);

// Dew point in °C of a partial vapour pressure p in Pa by the two
// logarithmic forms (L = ln p); both give 0 °C at 610.75 Pa:
//   p < 610.75:  (273 · L − 1751.21055) / (28.9205 − L)
//   p ≥ 610.75:  (236 · L − 1513.867)  / (23.59 − L)
// The upper form's denominator reaches zero near p = 1.8e10 Pa (air of some
// 950 °C): beyond building physics, DewPointDefined() is false there.
float DewPointLogForm(float p);
// True when p is a finite pressure that is not none (PressureIsNone) and
// the dew-point form's denominator is positive, i.e. the dew point is a
// finite temperature.
bool DewPointDefined(float p);

// Temperature in °C at which the exponential (Magnus) saturation pressure
// 610.5 · exp(17.269 θ / (237.3 + θ)) (θ ≥ 0), 610.5 · exp(21.875 θ /
// (265.5 + θ)) (θ < 0) equals p: with M = ln(p / 610.5),
// 237.3 · M / (17.269 − M) for p ≥ 610.5, else 265.5 · M / (21.875 − M).
float SatTemperatureMagnus(float p);
// True when p is a finite pressure that is not none (PressureIsNone) and M
// stays below 17.269 (p below some 1.9e10 Pa), where the inverse above has
// its pole; beyond it the form gives no temperature.
bool SatTemperatureMagnusDefined(float p);

// The safety margin Δθsi in K of the Slovak surface-temperature requirement,
// by heating mode 0 continuous, 1 interrupted with a drop up to 5 °C, 2 a
// drop of 5 to 10 °C, 3 a drop over 10 °C, and the inner heat-transfer
// coefficient hi (hi ≥ 8 takes the smaller column). A mode outside 0..3
// counts as 3.
float SurfaceTempMargin(int heatingMode, float hi);

// The Czech required temperature factor of the inner surface for the
// relative humidity φi,f used for the requirement, the highest admissible
// surface humidity φsi,cr (80 opaque, 100 openings), and the air
// temperatures θai and θe: with r = φi,f / φsi,cr, 1 when r = 1, otherwise
//   1 − [1 / (1.1 − 17.269 / ln r)] · [(2.1 θai + 237.3) / (θai − θe)].
// Above 1 for r > 1. The caller keeps θai ≠ θe.
float CsnTemperatureFactor(float phiIf, float phiSiCr, float thetaAi, float thetaE);

}  // namespace kv
