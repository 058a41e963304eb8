// The requirements of the Slovak standard that Nordesk computes, as plain
// functions from the values of the window's boxes (Singles, as StrToSingle
// reads them) to the texts of its result labels, or a refusal. Every
// quantity is a Single; each formula is evaluated in double precision and
// its result stored as a Single.
//
// A number is shown by the pattern "###0.00" in the two-step form of the
// programs (seven significant digits first, then two decimals) with the
// program's decimal separator; a value that cannot be met shows "???"; a
// value that is not formed for the inputs is empty.
//
// Refusals (string ids): 3070 an interior without vapour pressure (relative
// humidity 0 or less, or an air temperature at or below −148.6 °C, where the
// saturation pressure is 0, or a vapour pressure that is none,
// kv::PressureIsNone: that of air at −148.58 °C); kRefuseOutOfRange (2218) inputs whose results
// are not finite (temperatures of thousands of degrees), and air whose dew
// point, or 80 % temperature where that is used, lies towards the power
// form's end at −148.6 °C more than 2 K from the temperature at which that
// form gives its pressure, or far above 0 °C where that form gives at it
// more than twice or less than half its pressure
// (kv::DerivedTemperatureHolds: air near −148.6 °C, of −100 °C or of 500 °C
// at 50 %), or lies above the air while the air holds at most 100 % (80 %
// for the 80 % temperature; kv::DewPointNotAboveAir,
// kv::Temperature80NotAboveAir: air of 200 °C at 95 %, of 323.7 °C at
// 50 %). A refused calculation changes no label.
#pragma once

#include "requirements/requirement_report.h"

#include <QString>

namespace kv::req {

// The text of a value that cannot be met or is out of range.
inline const QString kNotComputable = QStringLiteral("???");

// The label text of a value: "###0.00" in the two-step form.
QString StnValueText(float value);

// U that keeps the inner surface at θsi,N between the air temperatures θi
// and θe: R = ((θi − θe) / (θi − θsi,N)) · (1/hi) − (1/hi + 1/he) stored as
// a Single, U = 1 / (1/hi + R + 1/he) (= hi · (θi − θsi,N) / (θi − θe)), a
// negative U taken as 0. Only formed when θsi,N < θi and θi ≠ θe.
struct SurfaceU {
    bool formed = false;
    float r = 0;
    float u = 0;
};
SurfaceU UForSurfaceTemp(float thetaI, float thetaSiN, float thetaE, float hi, float he);

// The text of such a U: "???" when it is not formed, 100 or more, 0, or
// θsi,N is not below θi; else the number.
QString SurfaceUText(const SurfaceU& u, float thetaSiN, float thetaI);

// ---- the surface-temperature requirement (first tab) ----

struct SurfaceTempInput {
    float thetaAi = 0;    // interior air temperature θai, °C
    float phiI = 0;       // interior relative humidity φi, %
    float hi = 0;         // inner surface heat-transfer coefficient as typed, W/(m²·K)
    float thetaE = 0;     // exterior air temperature θe, °C
    int heatingMode = 0;  // 0 continuous .. 3 interrupted with a drop over 10 °C
};

struct SurfaceTempOutcome : RequirementOutcome {
    // The label texts: lblTw, lblTsiN, lblTsiO, lblfRsi, lblR.
    QString tw, tsiN, tsiO, fRsi, uMax;
    // The values behind them.
    float pSat = 0;        // saturation pressure at θai, Pa
    float pv = 0;          // partial vapour pressure, Pa
    float thetaW = 0;      // dew point, °C
    float theta80 = 0;     // temperature of 80 % surface humidity, °C
    float margin = 0;      // Δθsi, K
    float thetaSiN = 0;    // required inner surface temperature of walls, °C
    bool openings = false; // φi ≤ 50 %: openings and fRsi,N are formed
    float fRsiN = 0;
    float he = 0;          // 23 when θe < 15 °C, else 15
    SurfaceU u;            // U,max with hi = 8 for a typed value not positive
};

// θw from pv; θsi,N = Δθsi(mode, hi as typed) + θw above 80 %, + θ80 up to
// 80 %; the openings' θsi,N (= θw) and fRsi,N = (θsi,N − θe) / (θai − θe)
// (the +0.1 form (θsi,N − θe + 0.1) / (θai − θe + 0.1) when θai = θe) only
// up to 50 %; U,max.
SurfaceTempOutcome CalcSurfaceTempReq(const SurfaceTempInput& in);

// ---- UN,calc of buildings with a humid interior (the U tab's calculator) ----

struct UNcalcInput {
    float thetaI = 0;     // interior air temperature, °C
    float phiI = 0;       // interior relative humidity, %
    float hi = 0;         // as typed; not positive → 8 in U, the margin reads it as typed
    float he = 0;         // as typed; not positive → 23
    float thetaE = 0;     // exterior air temperature, °C
    int heatingMode = 0;
};

struct UNcalcOutcome : RequirementOutcome {
    QString un;            // lblRNw
    float pv = 0;
    float thetaW = 0;
    float critical = 0;    // θw above 80 %, else the 80 % temperature
    float margin = 0;
    float thetaSiN = 0;
    SurfaceU u;
};

UNcalcOutcome CalcUNcalc(const UNcalcInput& in);

// ---- information boxes ----

// The texts of the information buttons, lines joined by CR LF without a
// final break: on h,i (3135, blank, 3136–3138, blank, 3139) and on h,e
// (9114, blank, 9115, 9116, blank, 9117).
QString HiInformationText();
QString HeInformationText();

}  // namespace kv::req
