/*
 * Computes required values and builds their report texts: a temperature factor (CalcTempFactor), a
 * required heat transfer coefficient (CalcUReq) and a fixed text of constants (CalcChiReq). Each
 * Calc function checks its inputs and sets a refusal code, returning early with no report, when a
 * value cannot be formed. Otherwise it fills the numbers of its outcome and assembles the report
 * line by line in ReportLines from text ids, formatted values and rules sized to a heading.
 * CalcUReq reads a static table of construction types, scales its values by a
 * prevailing-temperature factor and rounds them; when the air is humid it also weighs a U derived
 * from the interior dew point.
 */
#include "requirements/csn_requirements.h"

#include "common/norms.h"
#include "common/texts.h"

#include <cmath>
#include <initializer_list>

namespace kv::req {

namespace {

// Returns false at the first NaN or infinity; an empty list gives true.
bool AllFinite(std::initializer_list<float> values) {
    for (float v : values)
        if (!std::isfinite(v)) return false;
    return true;
}

// Joins the text of `id`, the formatted value and the unit with no separator, so any spacing must
// come from the text and the unit.
QString WithUnit(int id, float value, const char* pattern, const char* unit) {
    return T(id) + FormatValue(value, pattern) + QString::fromUtf8(unit);
}

// ---- temperature factor ----

struct TempFactorTexts {
    // The first two values are fixed by TextsOf: a percentage passed to CsnTemperatureFactor, and
    // the resistance that divides 1 − fRsi,N in uMax.
    float phiSiCr;
    float rsi;
    int noteHumidity;
    int noteRsi;
};

// Opaque gets 80 % and 0.25; every other kind gets 100 % and 0.13.
TempFactorTexts TextsOf(TempFactorKind kind) {
    if (kind == TempFactorKind::Opaque) return {80.0f, 0.25f, 6537, 6538};
    return {100.0f, 0.13f, 6540, 3276};
}

// Lines 8 to 11 of every layout: the supplementary values.
void AddSupplementaryLines(ReportLines& out, const TempFactorOutcome& v) {
    out.AddText(3505);
    out.Add(WithUnit(9055, v.phiIf, "0", " %"));
    out.Add(WithUnit(3256, v.thetaW, "fixed", " C"));
    out.Add(T(6533) + FormatValue(v.fRsiN, "#0.000"));
}

void AddSurfaceTemperatureLine(ReportLines& out, const TempFactorOutcome& v) {
    out.Add(T(7058) + QChar(' ') + FormatValue(v.thetaSi, "fixed") + QStringLiteral(" C."));
}

void AddUMaxLines(ReportLines& out, const TempFactorOutcome& v) {
    out.AddText(6535);
    out.Add(WithUnit(6536, v.uMax, "fixed", " W/m2K"));
}

// φi over 60: the requirement with its alternatives.
QString LayoutA(const TempFactorOutcome& v, const TempFactorTexts& texts, bool surfaceBelowAir) {
    // Every rule in this layout is as long as heading 3500.
    const int rule = RuleLengthOf(3500);
    ReportLines out;
    out.AddText(3500);
    out.Rule(rule);
    out.AddText(6569);
    out.Add(T(6570) + QChar(' ') + T(6532) + FormatValue(v.fRsiN, "#0.000"));
    out.AddText(6571);
    out.AddText(6572);
    out.Rule(rule);
    AddSupplementaryLines(out, v);
    out.Rule(rule);
    // When the interior air is warmer than the surface, the uMax lines and the second note are
    // added; otherwise both are left out.
    if (surfaceBelowAir) {
        AddUMaxLines(out, v);
        out.Rule(rule);
    }
    out.AddText(3264);
    out.AddText(texts.noteHumidity);
    if (surfaceBelowAir) out.AddText(texts.noteRsi);
    out.AddText(6541);
    AddSurfaceTemperatureLine(out, v);
    return out.Text();
}

// φi of 60 or less: the requirement (opaque) or the recommendation (openings).
QString LayoutBC(TempFactorKind kind, const TempFactorOutcome& v, const TempFactorTexts& texts) {
    // Rules inside the heading block match the chosen heading; rules after it match heading 3500.
    const bool opaque = kind == TempFactorKind::Opaque;
    const int heading = opaque ? 3500 : 9062;
    const int headRule = RuleLengthOf(heading);
    const int rule = RuleLengthOf(3500);
    ReportLines out;
    out.AddText(heading);
    out.Rule(headRule);
    out.AddText(opaque ? 6531 : 9063);
    out.Add(T(6532) + FormatValue(v.fRsiN, "#0.000"));
    out.Rule(headRule);
    AddSupplementaryLines(out, v);
    out.Rule(rule);
    AddUMaxLines(out, v);
    out.Rule(rule);
    out.AddText(3264);
    out.AddText(texts.noteHumidity);
    out.AddText(texts.noteRsi);
    AddSurfaceTemperatureLine(out, v);
    return out.Text();
}

// ---- heat transfer coefficient ----

// e1 for a prevailing interior temperature outside 18..22 °C, 1 inside.
float PrevailingFactor(float thetaIm, bool& scaled) {
    // A NaN fails the range test too and counts as scaled. Example: θim 12 gives e1 = 16 / (12 −
    // 4) = 2. CalcUReq refuses θim ≤ 4 before this, so the divisor stays positive.
    scaled = !(thetaIm >= 18.0f && thetaIm <= 22.0f);
    return scaled ? float(16.0 / (double(thetaIm) - 4.0)) : 1.0f;
}

float Scaled(float value, float e1) { return float(double(value) * double(e1)); }

// Example: U 0.25 gives R = 4 − 0.17 = 3.83. A U of 0 gives infinity, which GoverningRefusal
// catches.
float ResistanceOf(float u) { return float(1.0 / double(u) - 0.17); }

QString ULine(int id, float u) { return WithUnit(id, u, "##0.0#", " W/m2K"); }

QString ResistanceLine(float r) { return WithUnit(3296, r, "##0.0", " m2K/W ") + T(3297); }

// A governing U that rounds to 0 leaves no resistance. One below 0 is no U
// at all: the humid path's Uw,N from a dew point above the air (air above
// 100 %, or saturated air by the forms' hair, Uw,N −0.01 at 85 °C) is a
// value beyond what the formulas can give, as is an R that is not finite.
int GoverningRefusal(float governing, float r) {
    // Zero is tested first, so a U of 0 gets its own refusal and not the out-of-range one.
    if (governing == 0.0f) return kRefuseZeroU;
    if (governing < 0.0f || !std::isfinite(r)) return kRefuseOutOfRange;
    return 0;
}

}  // namespace

// With air conditioning the result is φi + 5. Otherwise it is θae + 5 + φi + 5; for an opaque
// element it is raised to at least φi − 5. Example: θae −20, φi 50 gives 40; an opaque element is
// raised to 45, other kinds keep 40.
float HumidityForRequirement(TempFactorKind kind, const TempFactorInput& in) {
    if (in.airConditioned) return float(double(in.phiI) + 5.0);
    float phi = float(double(in.thetaAe) + 5.0 + double(in.phiI) + 5.0);
    if (kind == TempFactorKind::Opaque) {
        const float lower = float(double(in.phiI) - 5.0);
        if (phi < lower) phi = lower;
    }
    return phi;
}

TempFactorOutcome CalcTempFactor(TempFactorKind kind, const TempFactorInput& in) {
    TempFactorOutcome v;
    const TempFactorTexts texts = TextsOf(kind);
    float phiIf = HumidityForRequirement(kind, in);
    // The humidity is clamped to 1..99 %, and NaN becomes 1, before it forms the vapour pressure.
    if (phiIf >= 100.0f) phiIf = 99.0f;
    else if (phiIf < 1.0f || std::isnan(phiIf)) phiIf = 1.0f;
    v.phiIf = phiIf;

    const double ai = in.thetaAi, e = in.thetaE;
    // Equal temperatures are refused before anything divides by θai − θe.
    if (std::fabs(ai - e) < 0.001) {
        v.refusal = 6529;
        return v;
    }
    if (e > ai) {
        v.refusal = 7059;
        return v;
    }
    v.pI = float(double(SatPressurePowerForm(in.thetaAi)) * double(phiIf) / 100.0);
    // A pressure that is none (that of saturated air at −148.58 °C, 1.4e-45
    // Pa) is no vapour either.
    if (PressureIsNone(v.pI)) {
        v.refusal = 3070;
        return v;
    }
    v.thetaW = DewPointLogForm(v.pI);
    // A dew point the power form, which gave its pressure, does not agree
    // with (air near −148.6 °C, or of hundreds of degrees), or one above the
    // air (φi,f stays below 100 %; 205.44 °C for air of 200 °C at 90 %), is
    // no more a value than one past its form.
    const bool dewPointDefined = DewPointDefined(v.pI) && DerivedTemperatureHolds(v.thetaW, v.pI) &&
                                 DewPointNotAboveAir(v.thetaW, in.thetaAi, phiIf);
    // φi of 100 or more is refused only here, and only after the dew point has been computed; φi
    // at or below 60 picks layout B or C by kind.
    if (in.phiI > 60.0f) {
        if (in.phiI >= 100.0f) {
            v.refusal = 6530;
            return v;
        }
        v.layout = 'A';
    } else {
        v.layout = kind == TempFactorKind::Opaque ? 'B' : 'C';
    }
    v.fRsiN = CsnTemperatureFactor(phiIf, texts.phiSiCr, in.thetaAi, in.thetaE);
    // Example: θai 20, θe −15, fRsi,N 0.75 gives θsi = −15 + 35 · 0.75 = 11.25; for an opaque
    // element uMax = (1 − 0.75) / 0.25 = 1.0.
    v.thetaSi = float(e + (ai - e) * double(v.fRsiN));
    v.uMax = float((1.0 - double(v.fRsiN)) / double(texts.rsi));
    // The values are computed first and checked together, so any non-finite one refuses the result
    // instead of printing it.
    if (!dewPointDefined || !AllFinite({in.thetaAi, in.thetaE, v.pI, v.thetaW, v.fRsiN, v.thetaSi, v.uMax})) {
        v.refusal = kRefuseOutOfRange;
        return v;
    }

    v.fRsi = FormatValue(v.fRsiN, "#0.000");
    if (v.layout == 'A') {
        // Layout A gives tsiN only when the air is warmer than the surface; layouts B and C always
        // give it.
        const bool below = in.thetaAi > v.thetaSi;
        v.report = LayoutA(v, texts, below);
        if (below) v.tsiN = FormatValue(v.thetaSi, "fixed");
    } else {
        v.report = LayoutBC(kind, v, texts);
        v.tsiN = FormatValue(v.thetaSi, "fixed");
    }
    return v;
}

const std::array<ConstructionType, kConstructionTypeCount>& ConstructionTypes() {
    // A function-local static, built on the first call and returned by reference afterwards;
    // CalcUReq clamps its entry index to this table's range.
    static const std::array<ConstructionType, kConstructionTypeCount> types{{
        {3046, 0.24f, 0.16f, 0.16f, 0.25f, 0, 0.0f},
        {3047, 0.30f, 0.20f, 0.20f, 0.25f, 0, 0.0f},
        {3048, 0.24f, 0.16f, 0.16f, 0.25f, 0, 0.0f},
        {3050, 0.30f, 0.25f, 0.20f, 0.25f, 3298, 0.38f},
        {3051, 0.30f, 0.20f, 0.20f, 0.25f, 0, 0.0f},
        {3052, 0.45f, 0.30f, 0.30f, 0.25f, 0, 0.0f},
        {6576, 0.85f, 0.60f, 0.60f, 0.25f, 0, 0.0f},
        {3054, 0.60f, 0.40f, 0.40f, 0.25f, 0, 0.0f},
        {3044, 0.75f, 0.50f, 0.50f, 0.25f, 0, 0.0f},
        {6292, 0.75f, 0.50f, 0.50f, 0.25f, 0, 0.0f},
        {3278, 1.05f, 0.70f, 0.70f, 0.25f, 0, 0.0f},
        {3279, 1.05f, 0.70f, 0.70f, 0.25f, 0, 0.0f},
        {3282, 1.30f, 0.90f, 0.90f, 0.25f, 0, 0.0f},
        {3015, 2.2f, 1.45f, 1.45f, 0.25f, 0, 0.0f},
        {3019, 2.7f, 1.8f, 1.8f, 0.25f, 0, 0.0f},
        {3280, 1.5f, 1.2f, 1.2f, 0.13f, 9057, 1.7f},
        {9056, 1.7f, 1.2f, 1.2f, 0.13f, 0, 0.0f},
        {3281, 3.5f, 2.3f, 2.3f, 0.13f, 0, 0.0f},
        {6293, 1.4f, 1.1f, 1.1f, 0.13f, 9057, 1.5f},
        {6294, 2.6f, 1.7f, 1.7f, 0.13f, 0, 0.0f},
        {6295, 0.0f, 0.0f, 0.0f, 0.25f, 0, 0.0f},
    }};
    return types;
}

// Below 0.4 the value is rounded to hundredths and from 2.0 to tenths. Between them it goes to a
// multiple of 0.05: after rounding to hundredths, a last digit of 0–2 rounds down, 3–7 goes to 5
// and 8–9 rounds up. Examples: 0.87 → 0.85, 0.88 → 0.9, 1.23 → 1.25.
float RoundUValue(float u) {
    // Ties to even on the Single's own value: 0.125 → 0.12, 2.25 → 2.2.
    const double v = u;
    if (u < 0.4f) return float(std::nearbyint(v * 100.0) / 100.0);
    if (u >= 2.0f) return float(std::nearbyint(v * 10.0) / 10.0);
    const double hundredths = std::nearbyint(v * 100.0);
    const double tenths = std::floor(hundredths / 10.0);
    const double h = hundredths - tenths * 10.0;
    const double step = h <= 2.0 ? 0.0 : (h <= 7.0 ? 5.0 : 10.0);
    return float((tenths * 10.0 + step) / 100.0);
}

// Turns a percentage into a fraction clamped to 0..1; NaN gives 0.
float GlazingShare(float percent) {
    const float f = float(double(percent) / 100.0);
    if (f > 1.0f) return 1.0f;
    if (f < 0.0f || std::isnan(f)) return 0.0f;
    return f;
}

float UReq20(int entry, float share) {
    // The two lines meet at a share of 0.5, where both give 1.0. The entry index is not
    // range-checked here.
    if (entry == kCurtainWallEntry) {
        const double f = share;
        return float(f <= 0.5 ? 0.3 + 1.4 * f : 0.7 + 0.6 * f);
    }
    return ConstructionTypes()[size_t(entry)].uN20;
}

float URec20(int entry, bool heavy, float share) {
    // For this entry the heavy flag is ignored.
    if (entry == kCurtainWallEntry) return float(0.2 + double(share));
    const ConstructionType& t = ConstructionTypes()[size_t(entry)];
    return heavy ? t.uRec20 : t.uRec20Light;
}

float InteriorRsi(int entry) { return ConstructionTypes()[size_t(entry)].rsi; }

InteriorCheck CheckInterior(float thetaAi, float thetaE, float phiI, float rsi) {
    InteriorCheck c;
    const float p = float(double(SatPressurePowerForm(thetaAi)) * double(phiI) / 100.0);
    // Without vapour pressure, uw is 5.8 and `defined` is left as InteriorCheck starts it.
    if (PressureIsNone(p)) {
        c.pressureZero = true;
        c.uw = 5.8f;
        return c;
    }
    const double ai = thetaAi, e = thetaE;
    if (ai - e > 0) {
        const float thetaW = DewPointLogForm(p);
        c.defined = DewPointDefined(p) && DerivedTemperatureHolds(thetaW, p) &&
                    DewPointNotAboveAir(thetaW, thetaAi, phiI);
        // Example: θai 20, θw 10, θe −15, Rsi 0.25 gives 0.6 · 10 / (35 · 0.25) ≈ 0.686, which
        // RoundUValue makes 0.7.
        c.uw = float(0.6 * (ai - double(thetaW)) / ((ai - e) * double(rsi)));
    } else {
        c.uw = 5.8f;
    }
    // A non-finite uw, for example from an Rsi of 0, clears `defined` even when the dew point
    // held.
    c.defined = c.defined && std::isfinite(c.uw);
    return c;
}

UReqOutcome CalcUReq(const UReqInput& in) {
    UReqOutcome v;
    // An entry outside the table falls back to entry 0. A θim of 0 or less becomes 5, which is
    // scaled by e1 = 16.
    const int entry = in.entry < 0 || in.entry >= kConstructionTypeCount ? 0 : in.entry;
    const ConstructionType& type = ConstructionTypes()[size_t(entry)];
    const float thetaIm = in.thetaIm <= 0.0f ? 5.0f : in.thetaIm;
    if (thetaIm <= 4.0f) {
        v.refusal = kRefusePrevailingTemperature;
        return v;
    }
    // A negative ΔTai is treated as 0; it only moves the interior air temperature on the humid
    // path.
    const float deltaTai = in.deltaTai < 0.0f ? 0.0f : in.deltaTai;
    const float share = GlazingShare(in.glazingPercent);

    bool scaled = false;
    const float e1 = PrevailingFactor(thetaIm, scaled);
    v.uN = RoundUValue(Scaled(UReq20(entry, share), e1));
    v.uDop = RoundUValue(Scaled(URec20(entry, in.heavy, share), e1));
    v.humid = in.phiI > 60.0f;

    ReportLines out;
    out.AddText(3292);
    const int rule = RuleLengthOf(3292);
    out.Rule(rule);

    if (!v.humid) {
        v.governing = v.uN;
        v.r = ResistanceOf(v.governing);
        if (!AllFinite({e1, v.uN, v.uDop})) v.refusal = kRefuseOutOfRange;
        else v.refusal = GoverningRefusal(v.governing, v.r);
        if (v.Refused()) return v;
        out.AddText(3293);
        out.Add(ULine(3294, v.uN));
        out.Rule(rule);
        out.Add(ULine(3295, v.uDop));
        out.Rule(rule);
        out.AddText(3505);
        out.Add(ResistanceLine(v.r));
        // The note value is scaled by e1 when scaling applies, but it is not rounded.
        if (type.noteId != 0) {
            // The value valid until 2012, scaled but not rounded.
            const float note = scaled ? Scaled(type.noteValue, e1) : type.noteValue;
            out.Add(T(type.noteId) + FormatValue(note, "##0.0#") + QStringLiteral(" W/m2K."));
        }
        out.AddText(3509);
        out.AddText(3510);
        out.AddText(3511);
    } else {
        // On the humid path the interior air is ti plus the clamped ΔTai.
        const float thetaAi = float(double(in.ti) + double(deltaTai));
        const InteriorCheck check = CheckInterior(thetaAi, in.thetaE, in.phiI, InteriorRsi(entry));
        if (check.pressureZero) v.notices.push_back(3070);
        v.uwN = RoundUValue(check.uw);
        // The smaller U governs; on a tie, uN governs and the condensation line is left out.
        const bool condensationGoverns = v.uwN < v.uN;
        v.governing = condensationGoverns ? v.uwN : v.uN;
        v.r = ResistanceOf(v.governing);
        if (!check.defined || !AllFinite({thetaAi, e1, v.uN, v.uDop, v.uwN})) v.refusal = kRefuseOutOfRange;
        else v.refusal = GoverningRefusal(v.governing, v.r);
        if (v.Refused()) return v;
        out.AddText(3293);
        out.Add(condensationGoverns ? ULine(3512, v.uwN) : ULine(3294, v.uN));
        out.Rule(rule);
        // The recommended value is printed only when it is below Uw,N.
        if (v.uDop < v.uwN) {
            out.Add(ULine(3295, v.uDop));
            out.Rule(rule);
        }
        out.AddText(3505);
        out.Add(ResistanceLine(v.r));
        if (condensationGoverns) out.Add(ULine(3513, v.uN) + QChar(' ') + T(3514));
        out.AddText(3509);
    }
    v.report = out.Text();
    // rn is set only when the result is not refused; a refused outcome returns before this without
    // report or rn.
    v.rn = FormatValue(v.governing, "fixed");
    return v;
}

// Builds a fixed text from the constants kChiN and kChiRec; it takes no input and never refuses.
QString CalcChiReq() {
    const int rule = RuleLengthOf(6304);
    ReportLines out;
    out.AddText(6304);
    out.Rule(rule);
    out.AddText(6305);
    out.Add(WithUnit(6306, kChiN, "##0.0#", " W/K"));
    out.Rule(rule);
    out.Add(WithUnit(6307, kChiRec, "##0.0#", " W/K"));
    out.Rule(rule);
    out.AddText(3505);
    out.AddText(6309);
    out.AddText(6308);
    return out.Text();
}

}  // namespace kv::req
