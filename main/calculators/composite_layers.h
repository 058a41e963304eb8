// Equivalent thermal conductivity of a layer made of parallel strips: two
// materials side by side, or insulation (or air) crossed by thin metal CW or
// CD profiles. Both take the mean of the upper and lower limit of the total
// thermal resistance between fixed surface resistances of 0.13 and 0.04
// m²·K/W; the profiles weigh the two limits by the parameter p. Everything
// is single precision. Strips whose widths leave a negative share of the
// spacing have no result (valid = false), so every result is finite and
// positive.
#pragma once

namespace kv::calc {

inline constexpr float kSurfaceResistances = 0.17f;  // 0.13 + 0.04 m²·K/W

// Two materials: strips of width b of material 2 at spacing s in material 1.
struct TwoMaterialInput {
    float d = 0, s = 0, b = 0;          // thickness, spacing, width, m
    float lambda1 = 0, lambda2 = 0;     // W/(m·K)
    float c1 = 0, c2 = 0;               // J/(kg·K)
    float rho1 = 0, rho2 = 0;           // kg/m³
};

// Metal profiles: CW (one web) or CD (two webs) of width w and sheet t at
// spacing s in a layer of thickness d; inside air or the base material.
struct ProfileInput {
    float w = 0, s = 0, d = 0, t = 0;
    bool cd = false;
    bool airInside = false;
    float lambdaMetal = 0, lambdaBase = 0;
    float cMetal = 0, cBase = 0;
    float rhoMetal = 0, rhoBase = 0;
};

struct CompositeResult {
    bool valid = false;
    float upper = 0;    // R'T, m²·K/W
    float lower = 0;    // R''T
    float p = 0;        // weight of the upper limit (profiles only)
    float rt = 0;       // RT
    float r = 0;        // resistance of the layer itself
    float lambda = 0;
    float c = 0, rho = 0;   // equivalent heat capacity and density
};

// The limits of the total resistance; 0 (upper) or 0.17 (lower) when the
// strips conduct nothing.
float UpperResistanceLimit(const TwoMaterialInput& in);
float LowerResistanceLimit(const TwoMaterialInput& in);
float UpperResistanceLimit(const ProfileInput& in);
float LowerResistanceLimit(const ProfileInput& in);

// Needs d, s, b, λ1, λ2 > 0 and b ≤ s.
CompositeResult CalcInhomogeneousLayer(const TwoMaterialInput& in);
// Needs w, s, d, t, λm, λb > 0, w ≤ s and w ≥ t (CW) or w ≥ 2t (CD).
CompositeResult CalcMetalProfileLayer(const ProfileInput& in);

}  // namespace kv::calc
