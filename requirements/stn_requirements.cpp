#include "requirements/stn_requirements.h"

#include "common/norms.h"
#include "common/texts.h"
#include "requirements/csn_requirements.h"  // kRefuseOutOfRange

#include <cmath>
#include <initializer_list>

namespace kv::req {

namespace {

constexpr int kStnRefuseInterior = 3070;

bool StnAllFinite(std::initializer_list<float> values) {
    for (float v : values)
        if (!std::isfinite(v)) return false;
    return true;
}

// The interior air as both calculations read it: saturation pressure,
// partial vapour pressure, dew point and the temperature of 80 % surface
// humidity (only where the Magnus inverse gives one that the power form,
// which gave its pressure, agrees with and that lies not above the air up
// to 80 %; a dew point it does not agree with, or one above the air up to
// 100 %, is refused as one its form does not give).
struct StnInteriorAir {
    int refusal = 0;
    float pSat = 0;
    float pv = 0;
    float thetaW = 0;
    float theta80 = 0;
    bool theta80Defined = false;
};

StnInteriorAir StnReadInteriorAir(float thetaI, float phiI) {
    StnInteriorAir air;
    air.pSat = SatPressurePowerForm(thetaI);
    air.pv = float(double(air.pSat) * double(phiI) / 100.0);
    // A pressure that is none (1.4e-45 Pa of saturated air at −148.58 °C,
    // the product of a smaller one with φi / 100) is no vapour either.
    if (PressureIsNone(air.pv)) {
        air.refusal = kStnRefuseInterior;
        return air;
    }
    if (!StnAllFinite({air.pSat, air.pv}) || !DewPointDefined(air.pv)) {
        air.refusal = kRefuseOutOfRange;
        return air;
    }
    air.thetaW = DewPointLogForm(air.pv);
    if (!DerivedTemperatureHolds(air.thetaW, air.pv) || !DewPointNotAboveAir(air.thetaW, thetaI, phiI)) {
        air.refusal = kRefuseOutOfRange;
        return air;
    }
    const float p80 = float(double(air.pv) / 0.8);
    air.theta80Defined = SatTemperatureMagnusDefined(p80);
    if (air.theta80Defined) air.theta80 = SatTemperatureMagnus(p80);
    air.theta80Defined = air.theta80Defined && DerivedTemperatureHolds(air.theta80, p80) &&
                         Temperature80NotAboveAir(air.theta80, thetaI, phiI);
    return air;
}

// The critical temperature: the dew point above 80 %, else the temperature
// of 80 % surface humidity (80 % itself takes the latter).
bool StnCriticalTemperature(const StnInteriorAir& air, float phiI, float& critical) {
    if (phiI > 80.0f) {
        critical = air.thetaW;
        return true;
    }
    critical = air.theta80;
    return air.theta80Defined;
}

QString StnJoinLines(std::initializer_list<int> ids) {
    QString text;
    bool first = true;
    for (int id : ids) {
        if (!first) text += kCrLf;
        first = false;
        if (id != 0) text += T(id);
    }
    return text;
}

}  // namespace

QString StnValueText(float value) { return FormatValue(value, "###0.00"); }

SurfaceU UForSurfaceTemp(float thetaI, float thetaSiN, float thetaE, float hi, float he) {
    SurfaceU out;
    if (!(thetaSiN < thetaI) || thetaI == thetaE) return out;
    out.formed = true;
    const double ti = thetaI, te = thetaE, tsi = thetaSiN, h_i = hi, h_e = he;
    out.r = float(((ti - te) / (ti - tsi)) * (1.0 / h_i) - (1.0 / h_i + 1.0 / h_e));
    out.u = float(1.0 / (1.0 / h_i + double(out.r) + 1.0 / h_e));
    if (out.u < 0) out.u = 0;
    return out;
}

QString SurfaceUText(const SurfaceU& u, float thetaSiN, float thetaI) {
    if (!u.formed || u.u >= 100.0f || thetaSiN >= thetaI || u.u == 0) return kNotComputable;
    return StnValueText(u.u);
}

SurfaceTempOutcome CalcSurfaceTempReq(const SurfaceTempInput& in) {
    SurfaceTempOutcome out;
    const StnInteriorAir air = StnReadInteriorAir(in.thetaAi, in.phiI);
    out.pSat = air.pSat;
    out.pv = air.pv;
    out.thetaW = air.thetaW;
    out.theta80 = air.theta80;
    if (air.refusal != 0) {
        out.refusal = air.refusal;
        return out;
    }
    out.margin = SurfaceTempMargin(in.heatingMode, in.hi);
    float critical = 0;
    if (!StnCriticalTemperature(air, in.phiI, critical)) {
        out.refusal = kRefuseOutOfRange;
        return out;
    }
    out.thetaSiN = float(double(out.margin) + double(critical));

    out.openings = in.phiI <= 50.0f;
    if (out.openings) {
        const double tsi = out.thetaSiN, ta = in.thetaAi, te = in.thetaE;
        out.fRsiN = in.thetaAi == in.thetaE ? float((tsi - te + 0.1) / (ta - te + 0.1))
                                            : float((tsi - te) / (ta - te));
    }
    out.he = in.thetaE < 15.0f ? 23.0f : 15.0f;
    const float hi = in.hi > 0 ? in.hi : 8.0f;
    out.u = UForSurfaceTemp(in.thetaAi, out.thetaSiN, in.thetaE, hi, out.he);

    if (!StnAllFinite({out.thetaW, out.thetaSiN, out.fRsiN, out.u.r, out.u.u})) {
        out.refusal = kRefuseOutOfRange;
        return out;
    }
    out.tw = StnValueText(out.thetaW);
    out.tsiN = StnValueText(out.thetaSiN);
    if (out.openings) {
        out.tsiO = StnValueText(out.thetaW);
        out.fRsi = StnValueText(out.fRsiN);
    }
    out.uMax = SurfaceUText(out.u, out.thetaSiN, in.thetaAi);
    return out;
}

UNcalcOutcome CalcUNcalc(const UNcalcInput& in) {
    UNcalcOutcome out;
    const StnInteriorAir air = StnReadInteriorAir(in.thetaI, in.phiI);
    out.pv = air.pv;
    out.thetaW = air.thetaW;
    if (air.refusal != 0) {
        out.refusal = air.refusal;
        return out;
    }
    if (!StnCriticalTemperature(air, in.phiI, out.critical)) {
        out.refusal = kRefuseOutOfRange;
        return out;
    }
    // The margin's column follows h,i as typed (0 reads as below 8), the U
    // formula takes 8 in its place.
    out.margin = SurfaceTempMargin(in.heatingMode, in.hi);
    out.thetaSiN = float(double(out.margin) + double(out.critical));
    const float hi = in.hi > 0 ? in.hi : 8.0f;
    const float he = in.he > 0 ? in.he : 23.0f;
    out.u = UForSurfaceTemp(in.thetaI, out.thetaSiN, in.thetaE, hi, he);
    if (!StnAllFinite({out.thetaSiN, out.u.r, out.u.u})) {
        out.refusal = kRefuseOutOfRange;
        return out;
    }
    out.un = SurfaceUText(out.u, out.thetaSiN, in.thetaI);
    return out;
}

QString HiInformationText() { return StnJoinLines({3135, 0, 3136, 3137, 3138, 0, 3139}); }

QString HeInformationText() { return StnJoinLines({9114, 0, 9115, 9116, 0, 9117}); }

}  // namespace kv::req
