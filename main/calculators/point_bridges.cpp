#include "main/calculators/point_bridges.h"

#include "platform/core/numtext.h"

#include <array>
#include <cmath>
#include <initializer_list>

namespace kv::calc {

namespace {

double Poly(double x, std::initializer_list<double> highFirst) {
    double v = 0;
    for (double c : highFirst) v = v * x + c;
    return v;
}

}  // namespace

AnchorResult CalcAnchorChi(const AnchorInput& in) {
    AnchorResult out;
    if (!(in.dWall > 0 && in.lambdaWall > 0 && in.dInsulation > 0)) return out;
    const float rw = in.dWall / in.lambdaWall;
    const float rp = (in.dWasher > 0 && in.lambdaWasher > 0 && rw <= 1.5f) ? in.dWasher / in.lambdaWasher : 0.0f;
    const float di = in.dInsulation;
    out.rWall = rw;
    out.rWasher = rp;
    out.outOfRange = !(rw >= 0.1f && rw <= 2.0f && di >= 0.08f && di <= 0.26f && rp >= 0 && rp <= 0.4f);
    float a, b, c1 = 0, c2 = 0;
    if (!in.steel) {
        a = float(Poly(rp, {166.76, -254.7, 149.71, -42.82, 6.2782, -0.4917, 0.0366}));
        b = float(Poly(rp, {1.0509, -1.2329, 0.5347, -0.1167, 0.0316}));
        if (rp <= 0.01f) c1 = 0.003f;
        else if (rp <= 0.02f) c1 = 0.002f;
        else if (rp <= 0.03f) c1 = 0.001f;
        if ((di > 0.14f && rw > 0.5f) || (di < 0.14f && rw <= 0.5f)) c2 = 0.005f;
    } else {
        a = float(Poly(rp, {59.487, -87.015, 48.155, -12.665, 1.6627, -0.1179, 0.0138}));
        b = float(Poly(rp, {0.2807, -0.3781, 0.1938, -0.0484, 0.0196}));
        if ((di > 0.14f && rw > 0.7f) || (di < 0.14f && rw <= 0.7f)) c2 = 0.005f;
    }
    out.a = a;
    out.b = b;
    out.c1 = c1;
    out.c2 = c2;
    float chi = float(-double(a) * std::log(double(rw))) + b + c2 + in.surcharge + c1;
    if (chi < 0) chi = 0;
    out.chi = chi;
    float li = in.lambdaInsulation;
    if (li <= 0.01f) li = 0.04f;
    const float uPrime = 1.0f / (di / li + rw + 0.26f) + chi * in.count;
    const float riPrime = 1.0f / uPrime - 0.26f - rw;
    if (riPrime == 0 || !std::isfinite(riPrime)) return out;
    float lambda = di / riPrime;
    if (lambda <= 0) lambda = li;
    if (!std::isfinite(lambda)) return out;
    out.lambda = lambda;
    out.valid = true;
    return out;
}

FastenerResult CalcFastenerCorrection(const FastenerInput& in) {
    FastenerResult out;
    bool ok = in.lambdaInsulation > 0 && in.u > 0 && in.rsi >= 0 && in.rse >= 0 && in.d0 > 0 && in.lambdaOrChi >= 0;
    if (!in.chiKnown) ok = ok && in.recess >= 0 && in.recess < in.d0;
    if (!ok) {
        out.message = 7116;
        return out;
    }
    out.r1 = in.d0 / in.lambdaInsulation;
    out.rOther = 1.0f / in.u - in.rsi - in.rse - out.r1;
    if (in.chiKnown) {
        out.deltaU = in.lambdaOrChi * in.count;
    } else {
        const float d1 = in.d0 - in.recess;
        const float ru = out.r1 * in.u;
        out.deltaU = 0.8f * (d1 / in.d0) * in.lambdaOrChi * (in.area / 1.0e6f) * in.count / in.d0 * (ru * ru);
    }
    out.uPrime = in.u + out.deltaU;
    if (out.uPrime == 0 || !std::isfinite(out.uPrime)) {
        out.message = 7116;
        return out;
    }
    out.r1Prime = 1.0f / out.uPrime - in.rsi - in.rse - out.rOther;
    // No resistance left for the layer: the fasteners must go into ΔU.
    if (!(out.r1Prime > 0)) {
        out.message = 7117;
        return out;
    }
    out.lambda = in.d0 / out.r1Prime;
    out.valid = std::isfinite(out.lambda) && out.lambda > 0;
    return out;
}

WeightedResult CalcWeightedAverage(const WeightedInput& in) {
    WeightedResult out;
    if (!(in.lambda2 > 0 && in.lambda1 > 0 && in.area > 0 && in.count > 0)) return out;
    int16_t n = 0;
    if (!plat::CInt(in.count, n)) return out;
    const float f = float(n) * in.area / 1.0e6f;
    if (f > 1.0f) return out;
    out.n = n;
    out.share = f;
    out.lambda = (1.0f - f) * in.lambda1 + f * in.lambda2;
    out.c = (1.0f - f) * in.c1 + f * in.c2;
    out.rho = (1.0f - f) * in.rho1 + f * in.rho2;
    out.valid = true;
    return out;
}

ApproximateResult CalcApproximate(float lambdaBase, float factor) {
    ApproximateResult out;
    const float lambda = float((double(factor) + 1.0) * double(lambdaBase));
    if (!(lambdaBase > 0) || !(factor > -1.0f) || !(lambda > 0) || !std::isfinite(lambda)) {
        out.message = 7116;
        return out;
    }
    out.lambda = lambda;
    out.valid = true;
    return out;
}

float ThermalBridgeFactor(int type) {
    static constexpr std::array<float, 10> factors{0.10f, 0.25f, 0.40f, 0.15f, 0.65f,
                                                   0.02f, 0.05f, 0.15f, 0.15f, 0.40f};
    if (type < 0 || type >= int(factors.size())) return 0.0f;
    return factors[size_t(type)];
}

}  // namespace kv::calc
