#include "evaluation/csn_evaluation.h"

#include "common/norms.h"
#include "common/trn/value_rules.h"

namespace kv::eval {

float CriticalTempFactor(float te, float tai, float phiIf, float phiSiCr) {
    if (float(double(tai) - double(te)) == 0.0f) return 1.0f;
    if (phiIf > 60.0f && float(double(phiIf) / double(phiSiCr)) == 1.0f) return 1.0f;
    // Below 60 % a ratio of 1 cannot occur (φsi,cr is 80 or 100); the
    // standard's formula would give 1 there as well.
    return CsnTemperatureFactor(phiIf, phiSiCr, tai, te);
}

CsnEvaluation EvaluateCsn(const CsnEvaluationInput& in) {
    CsnEvaluation r;
    const float tai = float(double(in.ti) + double(in.deltaTai));
    if (!kv::trn::TemperatureAllowed(in.ti) || !kv::trn::TemperatureAllowed(tai)) {
        r.refusal = kCsnRefuseInteriorOutOfRange;
        return r;
    }
    if (!kv::trn::TemperatureAllowed(in.te)) {
        r.refusal = kCsnRefuseExteriorOutOfRange;
        return r;
    }
    r.tai = tai;
    if (in.airConditioned) {
        r.phiIf = float(double(in.phi) + 5.0);
    } else {
        r.phiIf = float(double(in.tae) + 5.0 + double(in.phi) + 5.0);
        const float lowest = float(double(in.phi) - 5.0);
        if (in.opaque && r.phiIf < lowest) r.phiIf = lowest;
    }
    if (r.phiIf >= 100.0f) r.phiIf = 95.0f;
    if (r.phiIf < 1.0f) r.phiIf = 1.0f;
    r.phiSiCr = in.opaque ? 80.0f : 100.0f;
    r.fRsiCr = CriticalTempFactor(in.te, r.tai, r.phiIf, r.phiSiCr);
    r.defined = in.te < r.tai;
    if (r.defined) {
        r.met = in.fRsi >= r.fRsiCr;
        r.humidityNote = !r.met && in.phi > 60.0f;
    }
    r.condensation = EvaluateCondensation(in.mca, in.evaporation);
    return r;
}

std::string BuildCsnProtocol(const CsnEvaluationInput& in, const CsnEvaluation& r, const ProtocolTextFn& texts,
                             char decimalSeparator) {
    if (r.refusal != 0) return std::string();
    using namespace piece;
    const bool opaque = in.opaque;
    ProtocolLines p(texts, decimalSeparator);
    p.Header("\\pard\\tx0\\tx100\\tx3300\\tx6000\\tx7800");
    p.Line(H0).Text(3236).Add(E1);
    p.Line("\\par");
    p.Line(LN).Text(3237).Add(V).Name(in.name);
    p.Line("\\par ");
    p.Line(L).Text(3238).Add(V).Fixed(in.ti).Add(" C");
    p.Line(L).Text(3239).Add(V).Fixed(r.tai).Add(" C");
    p.Line(L).Text(3240).Add(V).Fixed(in.phi).Add(" %");
    p.Line(L).Text(3141).Add(V).Fixed(in.te).Add(" C");
    p.Line(L).Text(832).Add(V).Fixed(in.tae).Add(" C");
    p.Line("\\par ");

    // I. The temperature factor.
    p.Line(H).Text(opaque ? 3241 : 9064).Add(E3);
    if (!r.defined) {
        for (int id : {7060, 7061, 7062, 7063}) p.Line(L).Text(id);
    } else {
        p.Line(L).Text(opaque ? 3242 : 9065).Add(V).Number(r.fRsiCr, "####0.000");
        p.Line(L).Text(opaque ? 2357 : 2356);
        p.Line(L).Text(3243).Add(V).Number(in.fRsi, "####0.000");
        p.Line(S4);
        p.Line(L).Text(6578);
        p.Line(L).Text(opaque ? 2454 : 2455);
        p.Line(S4);
        if (r.met) {
            p.Line(LB).Text(opaque ? 3247 : 9066);
        } else {
            p.Line(LB).Text(opaque ? 3244 : 9067);
            if (r.humidityNote) {
                p.Line(S5);
                for (int id : {3520, 3521, 2450, 2451}) p.Line(L).Text(id);
            }
        }
    }
    p.Line("\\par ");

    // II. Moisture.
    p.Line("\\pard\\tx0\\tx100\\tx1500\\tx2000\\tx7800");
    p.Line(H).Text(3248).Add(E2);
    p.Line(L).Text(3258).Add(T).Text(3249);
    p.Line(L2).Text(3250);
    p.Line(L2).Text(3251);
    p.Line(S4N);
    p.Line(L).Text(3252);
    p.Line(S4);
    for (int id : {3254, 3255, 3257}) p.Line(L).Text(id);
    p.Line(S4);
    p.Condensation(r.condensation, in.mca, CondensationTexts{6310, 6311, 6313, 6314, 6315, 6316, 6312, 6317});
    p.Line(S4);
    p.Line(L).Text(3259);
    p.Line(L).Text(3260);
    for (int i = 0; i < 4; ++i) p.Line("\\par ");
    p.Line("\\par }");
    return p.Bytes();
}

}  // namespace kv::eval
