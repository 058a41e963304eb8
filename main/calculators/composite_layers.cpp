/*
 * Computes the equivalent λ, density and heat capacity of a striped layer from the upper and lower
 * limits of its total resistance. The upper limit sums each strip's conductance along a full path
 * of d / λ plus both surface resistances. The lower limit sums the conductances through the layer
 * alone, then adds the surface resistances in series. CalcInhomogeneousLayer averages the two
 * limits, and CalcMetalProfileLayer weighs them by p. Both subtract the surface resistances
 * through LayerResistance and mix density and heat capacity by the strips' shares.
 */
#include "main/calculators/composite_layers.h"

#include <cmath>

namespace kv::calc {

namespace {

// A path through the layer between both surface resistances.
float PathResistance(float d, float lambda) {
    const float r = d / lambda + 0.13f + 0.04f;
    // A zero, negative or infinite path falls back to 0.17 instead of spoiling the sum of
    // conductances.
    return r > 0 && std::isfinite(r) ? r : kSurfaceResistances;
}

// A non-positive or infinite sum of conductances yields 0, the limit for strips that conduct
// nothing.
float Reciprocal(float x) { return x > 0 && std::isfinite(x) ? 1.0f / x : 0.0f; }

// The resistance of the layer itself from the total, never below 0.17.
float LayerResistance(float rt) { return rt > kSurfaceResistances ? rt - kSurfaceResistances : kSurfaceResistances; }

struct PlanFractions {
    float air, metal, base;
};
PlanFractions ProfileFractions(const ProfileInput& in) {
    PlanFractions f;
    // A CD profile counts two webs of sheet t, a CW profile one.
    const float webs = in.cd ? 2.0f * in.t : in.t;
    // E.g. CD with t = 0.0006, w = 0.06 and s = 0.6 gives air 0.098, metal 0.002 and base 0.9;
    // without air inside, the profile's interior counts as base.
    f.air = in.airInside ? (in.w - webs) / in.s : 0.0f;
    f.metal = webs / in.s;
    f.base = 1.0f - f.air - f.metal;
    return f;
}

}  // namespace

float UpperResistanceLimit(const TwoMaterialInput& in) {
    // f2 is the share of material 2, e.g. b = 0.05 at s = 0.6 gives about 0.083.
    const float f2 = in.b / in.s;
    const float f1 = 1.0f - f2;
    const float u = f1 / PathResistance(in.d, in.lambda1) + f2 / PathResistance(in.d, in.lambda2);
    return Reciprocal(u);
}

float LowerResistanceLimit(const TwoMaterialInput& in) {
    const float f2 = in.b / in.s;
    const float f1 = 1.0f - f2;
    const float g = f1 / (in.d / in.lambda1) + f2 / (in.d / in.lambda2);
    return Reciprocal(g) + 0.13f + 0.04f;
}

float UpperResistanceLimit(const ProfileInput& in) {
    const PlanFractions f = ProfileFractions(in);
    // The air strip counts as a resistance of 0.16 between the two surface resistances.
    const float ra = 0.16f + 0.13f + 0.04f;
    const float u = f.air / ra + f.metal / PathResistance(in.d, in.lambdaMetal) +
                    f.base / PathResistance(in.d, in.lambdaBase);
    return Reciprocal(u);
}

float LowerResistanceLimit(const ProfileInput& in) {
    const PlanFractions f = ProfileFractions(in);
    const float g = f.air / 0.16f + f.metal / (in.d / in.lambdaMetal) + f.base / (in.d / in.lambdaBase);
    return Reciprocal(g) + 0.13f + 0.04f;
}

CompositeResult CalcInhomogeneousLayer(const TwoMaterialInput& in) {
    CompositeResult out;
    if (!(in.d > 0 && in.s > 0 && in.b > 0)) return out;
    if (!(in.lambda1 > 0 && in.lambda2 > 0)) return out;
    if (in.b > in.s) return out;  // the base material's share would be negative
    out.upper = UpperResistanceLimit(in);
    out.lower = LowerResistanceLimit(in);
    out.rt = (out.upper + out.lower) / 2.0f;
    out.r = LayerResistance(out.rt);
    out.lambda = in.d / out.r;
    const float f2 = in.b / in.s;
    const float f1 = 1.0f - f2;
    out.rho = in.rho2 * f2 + in.rho1 * f1;
    out.c = in.c2 * f2 + in.c1 * f1;
    out.valid = true;
    return out;
}

CompositeResult CalcMetalProfileLayer(const ProfileInput& in) {
    CompositeResult out;
    if (!(in.w > 0 && in.s > 0 && in.d > 0 && in.t > 0)) return out;
    if (!(in.lambdaMetal > 0 && in.lambdaBase > 0)) return out;
    // Profiles wider than their spacing, or narrower than their webs, would
    // leave a negative share of the plan.
    if (in.w > in.s || in.w < (in.cd ? 2.0f * in.t : in.t)) return out;
    out.upper = UpperResistanceLimit(in);
    out.lower = LowerResistanceLimit(in);
    const float k = in.w <= 0.05f ? 0.32f : 0.24f;
    // E.g. lower/upper = 0.5, w = 0.05 (k = 0.32), s = 0.6 and d = 0.1 give p = 0.4 + 0.32 − 0.2 −
    // 0.04 = 0.48.
    float p = 0.8f * (out.lower / out.upper) + k - 0.2f * (0.6f / in.s) - 0.04f * (10.0f * in.d);
    // At p = 0 RT is the lower limit alone.
    if (p < 0) p = 0;
    out.p = p;
    out.rt = (1.0f - p) * out.lower + p * out.upper;
    out.r = LayerResistance(out.rt);
    out.lambda = in.d / out.r;
    // Volume shares: the metal counts with its webs and its flanges.
    const float metalSection = in.cd ? in.t * (2.0f * in.d + in.w) : in.t * (in.d + 2.0f * in.w);
    const float vm = metalSection / (in.d * in.s);
    const float va = in.airInside ? (in.w * in.d - metalSection) / (in.d * in.s) : 0.0f;
    const float vb = 1.0f - va - vm;
    // Air inside counts as 1.2 kg/m³ and 1010 J/(kg·K).
    out.rho = in.rhoMetal * vm + 1.2f * va + in.rhoBase * vb;
    out.c = in.cMetal * vm + 1010.0f * va + in.cBase * vb;
    out.valid = std::isfinite(out.lambda) && out.lambda > 0;
    return out;
}

}  // namespace kv::calc
