/*
 * Holds the joint coefficient table and three independent μ calculations. CalcJoints puts the
 * joints and the material of one section in series per unit area, and CalcBarrier divides by the
 * decrease factor. CalcFoil builds the factor of the holes from the terms of the two neighbouring
 * layers and combines it with the foil's own factor as 1 / (1/μf + 1/μp). Failed inputs leave the
 * result structs' defaults and, where the struct has one, set a message string id.
 */
#include "main/calculators/diffusion.h"

#include <cmath>

namespace kv::calc {

const std::array<JointType, kJointTypeCount>& JointTypes() {
    // Built once on first call; the entry at index 5 has k = 0, so that choice adds no joint.
    static const std::array<JointType, kJointTypeCount> types{{
        {406, 0.04206f}, {407, 0.003116f}, {408, 0.1354f}, {409, 0.03476f},
        {410, 0.03603f}, {411, 0.0f},      {412, 0.0592f}, {413, 0.03603f},
        {414, 0.01547f}, {415, 0.1895f},   {416, 0.0691f}, {417, 0.0482f},
        {7125, 0.1881f},
    }};
    return types;
}

float JointCoefficient(int index) {
    if (index < 0 || index >= kJointTypeCount) return 0.0f;
    return JointTypes()[size_t(index)].k;
}

JointsResult CalcJoints(const JointsInput& in) {
    JointsResult out;
    const float area = in.a * in.b;
    const float joints = in.a * in.k1 + in.b * in.k2;
    // Checked first because μm is a divisor in the test and the formula below.
    if (in.muM <= 0) return out;
    // The sign test weighs the joints with the coefficient in s/m, the
    // quotient with the one in 10⁻⁹ s/m.
    if (double(joints) * double(in.d) * 5.315e9 + double(area / in.muM) <= 0) return out;
    const float mu = area / (joints * in.d * 5.315f + area / in.muM);
    // E.g. μ = 10 gives δ = 0.018824.
    const float delta = 0.18824f / mu;
    const float rd = in.d / delta;
    // A section without area leaves μ = 0 and δ undefined.
    if (!(mu > 0) || !std::isfinite(mu) || !std::isfinite(delta) || !std::isfinite(rd)) return out;
    out.computed = true;
    out.mu = mu;
    out.delta = delta;
    out.rd = rd;
    return out;
}

BarrierResult CalcBarrier(float mu0, float f) {
    BarrierResult out;
    if (f <= 0) {
        out.message = 6403;
        return out;
    }
    // E.g. μ0 = 100000 with kBarrierFactorGoodWork (10) gives 10000.
    out.mu = mu0 / f;
    return out;
}

namespace {

// The term of one adjacent layer; false (with the message set) when the
// layer's factor is not positive.
bool LayerTerm(bool air, float t, float mu, float s, float r, float& term) {
    float h;
    if (air) {
        // An air layer's factor is forced to 0, so its term is 0 whatever its inputs.
        mu = 0.0f;
        h = s;
    } else {
        // The layer counts at most to the half distance s; a thickness ≤ 0 falls back to s below.
        h = t < s ? t : s;
        if (mu <= 0) return false;
    }
    if (h <= 0) h = s;
    // Holes whose radius reaches h use the short form μ / (3r).
    if (r <= h) term = mu * (5.0f / (6.0f * r) - 1.0f / (2.0f * h) - h / (s * s));
    else term = mu / (3.0f * r);
    return true;
}

}  // namespace

FoilResult CalcFoil(const FoilInput& in) {
    FoilResult out;
    const float s = in.distance / 2.0f;
    const float r = in.diameter / 2.0f;
    if (!(in.tf > 0 && in.muF > 0 && s > 0 && r > 0)) {
        out.message = 6526;
        return out;
    }
    float t1 = 0, t2 = 0;
    if (!LayerTerm(in.air1, in.t1, in.mu1, s, r, t1) || !LayerTerm(in.air2, in.t2, in.mu2, s, r, t2)) {
        out.message = 6527;
        return out;
    }
    const float z = (t1 + t2 + in.tf / (r * r)) * (s * s);
    const float muP = z / in.tf;
    // These exits keep message 0 and computed false, leaving muP and mu at 0.
    if (muP == 0 || !std::isfinite(muP)) return out;
    const float sum = 1.0f / in.muF + 1.0f / muP;
    if (sum == 0 || !std::isfinite(sum)) return out;
    const float mu = 1.0f / sum;
    if (!std::isfinite(mu)) return out;
    out.computed = true;
    out.muP = muP;
    out.mu = mu;
    return out;
}

}  // namespace kv::calc
