// Equivalent thermal conductivity of a layer pierced by point thermal
// bridges (metal anchors in insulation, fasteners of roofs and sandwich
// walls, other point bridges by a weighted average) and the rough allowance
// of the approximate method. Singles throughout. Every valid result is a
// finite λ > 0; inputs that allow none give valid = false, with the id of
// the message to show where the method reports one (0 = silent).
#pragma once

#include <cstdint>

namespace kv::calc {

// Anchors fixing insulation to a wall, through a washer.
struct AnchorInput {
    float dWall = 0, lambdaWall = 0;
    float dWasher = 0, lambdaWasher = 0;
    float dInsulation = 0, lambdaInsulation = 0;
    bool steel = false;        // else aluminium
    float count = 0;           // anchors per m²
    float surcharge = 0;       // Δχ, W/K
};
struct AnchorResult {
    bool valid = false;
    bool outOfRange = false;   // outside the method's validity; still computed
    float rWall = 0, rWasher = 0;
    float a = 0, b = 0, c1 = 0, c2 = 0;
    float chi = 0;             // point thermal transmittance of one anchor, W/K
    float lambda = 0;
};
// Needs dWall, λwall, dInsulation > 0 (silent otherwise). The washer counts
// only on a wall of Rw ≤ 1.5. A layer whose corrected resistance comes out
// as 0 has no result.
AnchorResult CalcAnchorChi(const AnchorInput& in);

// Fasteners through the insulation layer of a construction of known U.
struct FastenerInput {
    float d0 = 0, lambdaInsulation = 0;
    float u = 0, rsi = 0, rse = 0;
    bool chiKnown = false;
    float lambdaOrChi = 0;     // λ of the fastener, or its χ in W/K
    float area = 0;            // cross-section, mm²
    float count = 0;           // per m²
    float recess = 0;          // s, m
};
struct FastenerResult {
    int message = 0;           // 7116 input, 7117 influence too large
    bool valid = false;
    float r1 = 0, rOther = 0, deltaU = 0, uPrime = 0, r1Prime = 0;
    float lambda = 0;
};
FastenerResult CalcFastenerCorrection(const FastenerInput& in);

// Weighted average over the surface shares of base material and bridges.
struct WeightedInput {
    float lambda1 = 0, c1 = 0, rho1 = 0;   // base material
    float lambda2 = 0, c2 = 0, rho2 = 0;   // bridges
    float area = 0;                        // one bridge, mm²
    float count = 0;                       // per m², rounded half to even
};
struct WeightedResult {
    bool valid = false;
    int16_t n = 0;
    float share = 0;                       // f = n · A / 10⁶
    float lambda = 0, c = 0, rho = 0;
};
// Needs λ1, λ2, A, n > 0, a count that fits 16 bits and a share f ≤ 1.
WeightedResult CalcWeightedAverage(const WeightedInput& in);

// The approximate method: λ = (1 + Δ) · λbase. valid = false (message 7116)
// for λbase ≤ 0 or Δ ≤ -1, which would hand back no conductivity.
struct ApproximateResult {
    int message = 0;
    bool valid = false;
    float lambda = 0;
};
ApproximateResult CalcApproximate(float lambdaBase, float factor);
// Δ of the construction types 0 to 9 (type 10, "other", is typed).
float ThermalBridgeFactor(int type);

}  // namespace kv::calc
