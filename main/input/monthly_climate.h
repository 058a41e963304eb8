// The arithmetic of the monthly climate for the annual moisture balance,
// without widgets: the moisture excess of a humidity class or of a vapour
// production, the interior relative humidity of a month, the rates of the
// vapour sources and the text of stem.mmt for the calculation.
//
// Every quantity is a Single; each one is rounded to single precision when
// it is formed. Months run 0 (January) to 11 (December).
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "main/task/records.h"

namespace kv {

// The parameters of the interior humidity, kept in the settings under the
// same names ("BreakPoint1", "DeltaP3", "CoeffN4" ...).
struct MoistureSettings {
    float BreakPoint1 = 0.0f;   // θe (°C) at or below which a class has its full excess
    float BreakPoint2 = 20.0f;  // θe (°C) above which a class has its floor excess
    std::array<float, 5> DeltaP{270.0f, 640.0f, 810.0f, 1080.0f, 1360.0f};  // full excess of classes 1..5, Pa
    std::array<float, 12> CoeffN{1, 1, 1, 1, 2, 2, 2, 2, 2, 1, 1, 1};      // multiplier of n per month
};

// The choices the record numbers from 0: the ways φi is given (typed, a
// humidity class, a vapour production), the humidity classes 1..5 and the
// construction types (single-skin roof, floor on the ground, other).
inline constexpr int kHumidityModes = 3;
inline constexpr int kHumidityClasses = 5;
inline constexpr int kConstructionTypes = 3;

// The process-wide values, read anew each time the monthly-climate form
// loads (LoadMonthlySettings).
extern MoistureSettings MonthlyMoistureSettings;

// The excess Δp (Pa) of a humidity class (list index 0..4 for classes 1..5)
// at the exterior temperature θe: the full excess at or below BreakPoint1,
// the floor (100 Pa, 200 Pa for class 5) above BreakPoint2, a straight line
// between. 0 for an index outside 0..4.
float ClassMoistureExcess(int classIndex, float thetaE, const MoistureSettings& s);

// The excess Δp (Pa) of a vapour production G (kg/h) in a room of volume V
// (m³) with the air change n (1/h) at θi (°C): 462 · G / (V · n') · (θi +
// 273.15), where n' = n · CoeffN(month) (n itself for month -1). 0 when
// n ≤ 0 or V ≤ 0.
float ProductionMoistureExcess(int month, float thetaI, float airChange, float production, float volume,
                               const MoistureSettings& s);

// The interior relative humidity (%) of a month from θi, θe, φe and the
// excess: pi = SatVapourPressure(θe) · φe / 100 + Δp over SatVapourPressure(θi),
// at most 100. False, and phiI untouched, when the month has no value to
// compute: φe ≤ 0 or φe > 100, or a temperature at or below -265.5 °C,
// where the saturation formula has its pole.
bool MonthInteriorHumidity(float thetaI, float thetaE, float phiE, float excess, float& phiI);

// True when the month can be computed (the test MonthInteriorHumidity
// makes before anything else).
bool MonthHumidityComputable(float thetaI, float thetaE, float phiE);

// ---- vapour production ----

// Number of source kinds in the list, index 0 the general source.
inline constexpr int kVapourSourceKinds = 25;

// The built-in production of one source of kind `kind`, kg/h; 0 for the
// general source (0) and for an index outside 1..24.
float VapourSourceRate(int kind);

// A typed count as the computation takes it: the nearest whole number,
// halves to even; 0 when it lies outside the 32-bit range.
int32_t VapourSourceCount(float typed);

// G = Σ count · rate over the rows, each step in double precision and
// stored as a Single, rows in their order.
float VapourProductionSum(const float* rates, const int32_t* counts, int rows);

// ---- values no physics allows ----

// A monthly temperature (°C) the form takes: what the calculation takes,
// -273.15 to 10000 °C (kv::trn::TemperatureAllowed). A relative humidity
// (%): 0 to 100, both included. The form refuses any other value when it is
// typed, and stem.mmt never holds one.
bool MonthlyTemperatureAllowed(float theta);
bool MonthlyHumidityAllowed(float phi);

// ---- stored values the form cannot show ----

// The first value of a record (a damaged stem.MMV) that stem.mmt could not
// carry as the form shows it, in the order the form is walked: the way φi
// is given none of its three options, the humidity class none of the five
// of its list while φi is computed from it, the construction type none of
// the three of its list, the start month none of the twelve while the
// calculation is to take it (the flag is not 1). Such a value is never
// replaced by another on the way to stem.mmt: the form refuses to close on
// it until the user chooses or types one.
enum class MmvStoredFault { None, HumidityMode, HumidityClass, ConstructionType, StartMonth };
MmvStoredFault FirstValueTheFormCannotHold(const RecMMV& record);

// ---- stem.mmt ----

// The text of stem.mmt from a record of stem.MMV, or the fault that stops
// its writing: 66 lines with CR LF, reals as their shortest text with a
// point, integers as a number item (" 2 ", "-1 "), the replacements of days
// below 0.1 ("1"), an interior humidity of exactly 100 ("99.9") and years
// outside 1..249 ("1", a number the calculation does not use). The start
// month goes as stored: one outside 1..12 stops the file while the flag
// asks the calculation to take it, and stands where the flag is 1 (the
// calculation then finds the month itself and skips that line). Within a
// month the temperatures are tested before the humidities.
inline constexpr int kMmtInteriorTemperatureFault = 16493;  // "Chyba v teplotě v interiéru!"
inline constexpr int kMmtExteriorTemperatureFault = 16494;  // "Chyba v teplotě v exteriéru!"
inline constexpr int kMmtDaysFault = 36500;       // a month's length that is no finite number
inline constexpr int kMmtSurchargeFault = 36501;  // a surcharge that is no finite number
inline constexpr int kMmtStartMonthFault = 36514;  // a start month to be taken that is none of 1..12
struct MonthlyClimateText {
    std::string bytes;  // empty when faultTextId is set
    // 6270: an interior, 6273: an exterior humidity below 0 or above 100;
    // kMmtInteriorTemperatureFault, kMmtExteriorTemperatureFault: a
    // temperature that MonthlyTemperatureAllowed refuses; kMmtDaysFault,
    // kMmtSurchargeFault: a value of a damaged record that is no finite
    // number; kMmtStartMonthFault: the start month.
    int faultTextId = 0;
    int faultMonth = -1;  // the month 0..11 of the fault, -1 for the surcharge and the start month
};
MonthlyClimateText BuildMonthlyClimateText(const RecMMV& record);

}  // namespace kv
