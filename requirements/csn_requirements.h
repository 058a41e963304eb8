// The requirements of the Czech standard that Nordena computes, as plain
// functions from the values of the window's boxes (Singles, as StrToSingle
// reads them) to the report of the tab, the texts of the answer values, or a
// refusal. Every quantity is a Single; each formula is evaluated in double
// precision and its result stored as a Single.
//
// Refusals (string ids): 6529 equal temperatures on both sides, 7059 the
// exterior warmer than the interior, 3070 an interior without vapour
// pressure (0, or one that is none, kv::PressureIsNone), 6530 a relative
// humidity of 100 % or more, 2218 a value beyond what the formulas can give
// (not finite, a dew point past the point where its form breaks down, or one
// that towards the power form's end at −148.6 °C lies more than 2 K from the
// temperature at which that form gives its pressure, or far above 0 °C one
// at which that form gives more than twice or less than half its pressure,
// kv::DerivedTemperatureHolds, or one above the air up to 100 %,
// kv::DewPointNotAboveAir, or a governing U below 0, which a dew point above
// the air gives: air above 100 %, or saturated air by the forms' hair),
// 2219 a governing U that rounds to 0 (no resistance), 2220 a prevailing
// interior temperature above 0 and up to 4 °C (its factor would be negative
// or infinite).
#pragma once

#include "requirements/requirement_report.h"

#include <QString>
#include <array>

namespace kv::req {

inline constexpr int kRefuseOutOfRange = 2218;
inline constexpr int kRefuseZeroU = 2219;
inline constexpr int kRefusePrevailingTemperature = 2220;

// ---- temperature factor of the inner surface ----

enum class TempFactorKind {
    Opaque,   // walls, roofs, ceilings and floors: φsi,cr 80, Rsi 0.25
    Window,   // windows, doors and other openings: φsi,cr 100, Rsi 0.13
};

struct TempFactorInput {
    float thetaAi = 0;      // design interior air temperature θai, °C
    float phiI = 0;         // design relative humidity of the interior air φi, %
    float thetaAe = 0;      // design exterior air temperature θae, °C
    float thetaE = 0;       // temperature on the exterior side θe, °C
    bool airConditioned = false;  // room with permanent control of humidity
};

struct TempFactorOutcome : RequirementOutcome {
    QString tsiN;   // θsi in "fixed", or empty where the report gives none
    QString fRsi;   // fRsi,N in "#0.000"
    // The values behind the report.
    char layout = 0;        // 'A' (φi over 60), 'B' opaque, 'C' openings
    float phiIf = 0;        // relative humidity for the requirement, clamped to 1..99
    float pI = 0;           // partial vapour pressure of the interior air, Pa
    float thetaW = 0;       // dew point, °C
    float fRsiN = 0;
    float thetaSi = 0;      // surface temperature of the factor, °C
    float uMax = 0;         // largest U of a plane construction meeting it
};

// The relative humidity for the requirement before clamping: φi + 5 in an
// air-conditioned room, else θae + 5 + φi + 5, which the opaque
// requirement raises to at least φi − 5.
float HumidityForRequirement(TempFactorKind kind, const TempFactorInput& in);

TempFactorOutcome CalcTempFactor(TempFactorKind kind, const TempFactorInput& in);

// ---- heat transfer coefficient ----

inline constexpr int kConstructionTypeCount = 21;
inline constexpr int kExteriorWallEntry = 3;
inline constexpr int kCurtainWallEntry = 20;

struct ConstructionType {
    int textId;          // the list's text
    float uN20;          // U_N,20, W/(m²·K), for θim of 18 to 22 °C
    float uRec20;        // U_rec,20 (heavy for the exterior wall)
    float uRec20Light;   // U_rec,20 of a light exterior wall, else uRec20
    float rsi;           // interior surface resistance for Uw,N, m²·K/W
    int noteId;          // note of the value valid until 2012, 0 when none
    float noteValue;
};
// The 21 types of the construction list, in list order. The curtain wall
// (entry 20) takes its values from the glazing share instead.
const std::array<ConstructionType, kConstructionTypeCount>& ConstructionTypes();

// Rounding of a U value, ties to even on the Single: below 0.4 to hundredths,
// from 2 to tenths, between them to hundredths and then to the nearer of
// .x0, .x5, .x0 + 0.1 (hundredths digit 0–2, 3–7, 8–9).
float RoundUValue(float u);

// The glazing share of a curtain wall from its percentage: value / 100 kept
// within 0..1.
float GlazingShare(float percent);
// U_N,20 and U_rec,20 of an entry; `share` matters for the curtain wall,
// `heavy` for the exterior wall.
float UReq20(int entry, float share);
float URec20(int entry, bool heavy, float share);
// Rsi of the condensation-free value: 0.13 for the openings (15–19), else 0.25.
float InteriorRsi(int entry);

// The condensation-free U of a humid interior: 0.6 · (θai − θw) / ((θai −
// θe) · Rsi); 5.8 when θai is not above θe, or when the vapour pressure is 0
// or none (kv::PressureIsNone; `pressureZero`, which the caller reports with
// 3070). `defined` is false when the dew point or the value is beyond the
// formulas, or the dew point is one the power form does not agree with or
// lies above the air up to 100 % (a negative U: air of 200 °C at 95 % has
// one of 208.05 °C by the forms). Above 100 % the dew point lies above the
// air as it must and Uw is below 0, which CalcUReq refuses as it governs.
struct InteriorCheck {
    float uw = 0;
    bool pressureZero = false;
    bool defined = true;
};
InteriorCheck CheckInterior(float thetaAi, float thetaE, float phiI, float rsi);

struct UReqInput {
    float ti = 0;            // design interior temperature, °C
    float phiI = 0;          // relative humidity of the interior air, %
    float deltaTai = 0;      // surcharge ΔTai; a negative value counts as 0
    float thetaE = 0;        // temperature on the exterior side, °C
    float thetaIm = 0;       // prevailing interior temperature; ≤ 0 counts as 5
    int entry = 0;           // construction type 0..20
    bool heavy = true;       // accumulation of the exterior wall
    float glazingPercent = 0;  // glazing share of the curtain wall, %
};

struct UReqOutcome : RequirementOutcome {
    QString rn;              // the governing value in "fixed"
    bool humid = false;      // φi above 60
    float uN = 0, uDop = 0;  // rounded
    float uwN = 0;           // rounded, humid path only
    float governing = 0;
    float r = 0;             // 1 / governing − 0.17
};

UReqOutcome CalcUReq(const UReqInput& in);

// ---- point thermal transmittance ----

inline constexpr float kChiN = 0.4f;
inline constexpr float kChiRec = 0.1f;

// The report of the one kind of point thermal bridge (entry 0).
QString CalcChiReq();

}  // namespace kv::req
