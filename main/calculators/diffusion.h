// Equivalent diffusion resistance factor μ of one layer: a tight cladding
// with joints, a vapour barrier weakened by its fasteners, a perforated foil
// between two layers. Plain functions over Singles; every quantity is kept
// in single precision as the dialog stores it. A result that the inputs do
// not allow is reported as such (computed = false or a message id), never as
// an infinite or undefined number.
#pragma once

#include <array>
#include <cstdint>

namespace kv::calc {

// The joint types of both joint lists, in list order: string id of the text
// and k, the diffusion conductance of one metre of joint in 10⁻⁹ kg/(m·s·Pa).
struct JointType {
    int textId;
    float k;
};
inline constexpr int kJointTypeCount = 13;
const std::array<JointType, kJointTypeCount>& JointTypes();
// k of list index `index`; 0 for no selection (-1) or an index off the list.
float JointCoefficient(int index);

// Cladding with one transverse joint of length a and one longitudinal joint
// of length b per characteristic section a × b, thickness d, material μm.
struct JointsInput {
    float a = 0, b = 0, d = 0;
    float k1 = 0, k2 = 0;   // transverse and longitudinal joint
    float muM = 0;
};
// computed = false when μm ≤ 0, when the joint and material terms do not
// add up to a positive denominator, or when the section has no area: μ, δ
// and Rd then hold the placeholders 1, 0 and 0 the dialog shows.
struct JointsResult {
    bool computed = false;
    float mu = 1;      // factor of the layer
    float delta = 0;   // diffusion coefficient δ = 0.18824 / μ, 10⁻⁹ s
    float rd = 0;      // diffusion resistance d / δ, 10⁹ m/s
};
JointsResult CalcJoints(const JointsInput& in);

// Barrier: basic factor μ0 divided by the decrease factor f. message is
// 6403 (and mu meaningless) when f ≤ 0, else 0.
struct BarrierResult {
    int message = 0;
    float mu = 0;
};
BarrierResult CalcBarrier(float mu0, float f);
// The decrease factors the two recommended options fill in.
inline constexpr float kBarrierFactorGoodWork = 10.0f;
inline constexpr float kBarrierFactorUsualWork = 50.0f;

// Perforated foil of thickness tf and factor μf between two layers (a layer
// marked as air adds nothing), holes of diameter D at distance L.
struct FoilInput {
    float tf = 0, muF = 0;
    float t1 = 0, mu1 = 0;
    float t2 = 0, mu2 = 0;
    float distance = 0;   // L
    float diameter = 0;   // D
    bool air1 = false, air2 = false;
};
// message 6526 (foil or perforation not positive) or 6527 (a layer that is
// not air has no positive factor); otherwise 0 and computed tells whether
// the sums gave a finite, non-zero result (muP is the factor of the holes).
struct FoilResult {
    int message = 0;
    bool computed = false;
    float muP = 0;
    float mu = 0;
};
FoilResult CalcFoil(const FoilInput& in);

}  // namespace kv::calc
