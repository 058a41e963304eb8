#include "evaluation/stn_evaluation.h"

#include "common/norms.h"
#include "common/trn/value_rules.h"

#include <cmath>
#include <initializer_list>

namespace kv::eval {

namespace {

float StnPartialPressure(float theta, float phi) {
    return float(double(SatPressurePowerForm(theta)) * double(phi) / 100.0);
}

}  // namespace

float AirVapourPressure(float theta, float phi) {
    const float p = StnPartialPressure(theta, phi);
    return p == 0.0f ? 1.0f : p;
}

float AirDewPoint(float theta, float phi) {
    float p = StnPartialPressure(theta, phi);
    if (p == 0.0f) p = 10.0f;
    return DewPointLogForm(p);
}

namespace {

bool StnFinite(std::initializer_list<float> values) {
    for (float v : values)
        if (!std::isfinite(v)) return false;
    return true;
}

StnEvaluation StnRefused(int id) {
    StnEvaluation r;
    r.refusal = id;
    return r;
}

}  // namespace

StnEvaluation EvaluateStn(const StnEvaluationInput& in) {
    if (!StnFinite({in.ti, in.phi, in.te, in.tsi, in.fRsi, in.margin, in.mca}))
        return StnRefused(kStnRefuseOutOfRange);
    if (in.phi < 0.0f) return StnRefused(kStnRefuseNoVapour);
    // Air for which the power form gives no saturation pressure, or one that
    // is none (its base is not positive at or below -148.6 °C, absolute zero
    // among them; 1.4e-45 Pa at -148.58 °C), holds no vapour, and neither
    // does air whose vapour pressure is none (that one times φi / 100
    // underflows to 0). The pressures AirDewPoint and AirVapourPressure put
    // in for 0 (10 and 1 Pa) are no pressure of this air: a dew point and
    // θsi,80 formed from them would lie far above the air's own temperature
    // (-42.17 and -58.57 °C for air at -148.58 °C), and no verdict rests on
    // them.
    if (PressureIsNone(SatPressurePowerForm(in.ti))) return StnRefused(kStnRefuseOutOfRange);
    const float p = StnPartialPressure(in.ti, in.phi);
    if (PressureIsNone(p)) return StnRefused(kStnRefuseOutOfRange);
    // The pressures the dew point and θsi,80 are formed from must give
    // finite temperatures, as the requirement program demands.
    const float p80 = float(double(p) / 0.8);
    if (!DewPointDefined(p) || !SatTemperatureMagnusDefined(p80)) return StnRefused(kStnRefuseOutOfRange);

    StnEvaluation r;
    r.dewPoint = AirDewPoint(in.ti, in.phi);
    r.vapourPressure = AirVapourPressure(in.ti, in.phi);
    r.tsi80 = SatTemperatureMagnus(p80);
    // The dew point and θsi,80 come from a pressure of the power form by
    // other forms' inverses; where those part from it towards its end at
    // -148.6 °C (θsi,80 of -213.7 °C for air of -148.5 °C at 50 %, -148.5 °C
    // by the power form), or far above its middle range (θdp of 616 °C for
    // air of 500 °C at 50 %, 445 °C by the power form), no form gives a
    // consistent temperature, and no verdict rests on one.
    if (!DerivedTemperatureHolds(r.dewPoint, p) || !DerivedTemperatureHolds(r.tsi80, p80))
        return StnRefused(kStnRefuseOutOfRange);
    // Nor is a dew point above the air one of this air, nor a θsi,80 above it
    // while φi ≤ 80, where the forms that still hold give one (θdp 208.05 °C
    // of air of 200 °C at 95 %, θsi,80 336.98 °C of air of 323.7 °C at 50 %).
    if (!DewPointNotAboveAir(r.dewPoint, in.ti, in.phi) || !Temperature80NotAboveAir(r.tsi80, in.ti, in.phi))
        return StnRefused(kStnRefuseOutOfRange);
    if (in.opaque) {
        if (in.phi <= 80.0f) {
            r.rule = StnSurfaceRule::OpaqueBy80;
            r.tsiN = float(double(r.tsi80) + double(in.margin));
        } else {
            r.rule = StnSurfaceRule::OpaqueByDewPoint;
            r.tsiN = float(double(r.dewPoint) + double(in.margin));
        }
        r.surfaceMet = in.tsi >= r.tsiN;
        if (in.phi <= 50.0f) {
            const float d = float(double(in.ti) - double(in.te));
            const double above = double(r.tsiN) - double(in.te);
            r.fRsiN = d == 0.0f ? float((above + 0.1) / (double(d) + 0.1)) : float(above / double(d));
            r.factorMet = in.fRsi > *r.fRsiN;
        }
    } else if (in.phi <= 50.0f) {
        r.rule = StnSurfaceRule::WindowByDewPoint;
        r.tsiN = r.dewPoint;
        r.surfaceMet = in.tsi >= r.tsiN;
    } else {
        r.rule = StnSurfaceRule::WindowNone;
        r.surfaceMet = in.tsi >= r.dewPoint;
    }
    r.condensation = EvaluateCondensation(in.mca, in.evaporation);
    if (!StnFinite({r.tsiN, r.fRsiN.value_or(0.0f)})) return StnRefused(kStnRefuseOutOfRange);
    // No verdict on temperatures the calculation does not work with: the
    // exterior one the factor refers to, and the required and dew-point
    // temperatures the surface is held to.
    for (float t : {in.te, r.tsiN, r.dewPoint, r.tsi80})
        if (!kv::trn::TemperatureAllowed(t)) return StnRefused(kStnRefuseOutOfRange);
    return r;
}

std::string BuildStnProtocol(const StnEvaluationInput& in, const StnEvaluation& r, const ProtocolTextFn& texts,
                             char decimalSeparator) {
    if (r.refusal != 0) return std::string();
    using namespace piece;
    ProtocolLines p(texts, decimalSeparator);
    p.Header("\\pard\\tx0\\tx100\\tx3000\\tx6000\\tx7800");
    p.Line(H0).Text(3305).Add(E1);
    p.Line("\\par");
    p.Line(LN).Text(3306).Add(V).Name(in.name);
    p.Line("\\par ");
    p.Line(L).Text(3307).Add(V).Fixed(in.ti).Add(" C");
    p.Line(L).Text(3308).Add(V).Fixed(in.phi).Add(" %");
    p.Line("\\par ");

    // I. The inner surface temperature.
    p.Line(H).Text(3309).Add(E2);
    p.Line(S4);
    switch (r.rule) {
    case StnSurfaceRule::OpaqueBy80:
        p.Line(L).Text(3311).Add(V).Fixed(r.tsi80).Add("+").Fixed(in.margin).Add(" = ").Fixed(r.tsiN).Add(" C");
        break;
    case StnSurfaceRule::OpaqueByDewPoint:
        p.Line(L).Text(3142).Add(V).Fixed(r.dewPoint).Add("+").Fixed(in.margin).Add(" = ").Fixed(r.tsiN).Add(" C");
        break;
    case StnSurfaceRule::WindowByDewPoint: p.Line(L).Text(3143).Add(V).Fixed(r.dewPoint).Add(" C"); break;
    case StnSurfaceRule::WindowNone: p.Line(L).Text(9120); break;
    }
    if (in.opaque) p.Line(L).Text(9119);
    else if (r.rule == StnSurfaceRule::WindowByDewPoint) p.Line(L).Text(9118);
    p.Line(L).Text(3312).Add(V).Fixed(in.tsi).Add(" C");
    switch (r.rule) {
    case StnSurfaceRule::OpaqueBy80:
    case StnSurfaceRule::OpaqueByDewPoint:
        p.Line(S4);
        if (r.surfaceMet) {
            p.Line(LB).Text(3314);
        } else {
            p.Line(LB).Text(3313);
            if (r.rule == StnSurfaceRule::OpaqueByDewPoint) p.Line(L).Text(9125).Line(L).Text(9126);
        }
        break;
    case StnSurfaceRule::WindowByDewPoint: p.Line(LB).Text(r.surfaceMet ? 3314 : 3313); break;
    case StnSurfaceRule::WindowNone:
        p.Line(L).Text(9121).Add(V).Fixed(r.dewPoint).Add(" C");
        p.Line(S4);
        if (r.surfaceMet) p.Line(L).Text(9122);
        else p.Line(L).Text(9123).Line(L).Text(9124);
        break;
    }
    p.Line("\\par ");

    // The temperature factor, opaque constructions only.
    if (in.opaque) {
        p.Line("\\pard\\tx0\\tx100\\tx2500\\tx6000\\tx7800");
        p.Line(H).Text(9127).Add(E2);
        if (!r.fRsiN) {
            p.Line(L).Text(9132).Line(L).Text(9133);
        } else {
            p.Line(L).Text(9128).Add(V).Factor(*r.fRsiN);
            p.Line(L).Text(9129).Add(V).Factor(in.fRsi);
            p.Line(LB).Text(r.factorMet ? 9130 : 9131);
        }
        p.Line("\\par ");
    }

    // Moisture.
    p.Line("\\pard\\tx0\\tx100\\tx1500\\tx2000\\tx7800");
    p.Line(H).Text(3315).Add(E2);
    p.Line(L).Text(3319).Add(T).Text(3316);
    for (int id : {3317, 3144, 3146}) p.Line(L2).Text(id);
    p.Line(S4N);
    p.Line(L).Text(3318);
    p.Line(S4);
    for (int id : {3320, 3321, 3323}) p.Line(L).Text(id);
    p.Line(S4);
    p.Condensation(r.condensation, in.mca, CondensationTexts{6318, 6319, 6321, 6322, 6323, 6324, 6320, 6325});
    p.Line(S4);
    p.Line(L).Text(3145);
    for (int i = 0; i < 4; ++i) p.Line("\\par ");
    p.Line("\\par }");
    return p.Bytes();
}

}  // namespace kv::eval
