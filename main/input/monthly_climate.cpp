#include "main/input/monthly_climate.h"

#include <cmath>

#include "common/numbers.h"
#include "common/trn/value_rules.h"
#include "platform/core/numtext.h"

namespace kv {

MoistureSettings MonthlyMoistureSettings;

namespace {

// The pole of the saturation formula below 0 °C.
constexpr float kMmvSaturationPole = -265.5f;

constexpr float kVapourRates[kVapourSourceKinds] = {
    0.0f,                                    // general source: typed
    0.030f, 0.040f, 0.040f, 0.050f, 0.075f,  // at rest, 10 .. 30 °C
    0.040f, 0.055f, 0.075f, 0.115f, 0.150f,  // light work
    0.070f, 0.110f, 0.140f, 0.185f, 0.230f,  // medium work
    0.135f, 0.185f, 0.240f, 0.295f, 0.355f,  // heavy work
    0.008f,                                  // a plant
    0.100f,                                  // bathing
    0.050f,                                  // dish washing
    0.500f,                                  // drying laundry
};

std::string MmtReal(float v) { return plat::SingleText(v, '.'); }

}  // namespace

float ClassMoistureExcess(int classIndex, float thetaE, const MoistureSettings& s) {
    if (classIndex < 0 || classIndex >= kHumidityClasses) return 0.0f;
    const float full = s.DeltaP[size_t(classIndex)];
    const float floor = classIndex == 4 ? 200.0f : 100.0f;
    if (thetaE <= s.BreakPoint1) return full;
    if (thetaE > s.BreakPoint2) return floor;
    return float(double(full) - (double(thetaE) - double(s.BreakPoint1)) * (double(full) - double(floor)) /
                                    (double(s.BreakPoint2) - double(s.BreakPoint1)));
}

float ProductionMoistureExcess(int month, float thetaI, float airChange, float production, float volume,
                               const MoistureSettings& s) {
    if (airChange <= 0.0f || volume <= 0.0f) return 0.0f;
    float n = airChange;
    if (month >= 0 && month < 12) n = float(double(n) * double(s.CoeffN[size_t(month)]));
    return float(462.0 * double(production) / (double(volume) * double(n)) * (double(thetaI) + 273.15));
}

bool MonthHumidityComputable(float thetaI, float thetaE, float phiE) {
    if (!(phiE > 0.0f && phiE <= 100.0f)) return false;
    return thetaI > kMmvSaturationPole && thetaE > kMmvSaturationPole;
}

bool MonthInteriorHumidity(float thetaI, float thetaE, float phiE, float excess, float& phiI) {
    if (!MonthHumidityComputable(thetaI, thetaE, phiE)) return false;
    const float pe = float(double(SatVapourPressure(thetaE)) * double(phiE) / 100.0);
    const float pi = float(double(pe) + double(excess));
    const float ps = SatVapourPressure(thetaI);
    float phi = 0.0f;
    if (ps != 0.0f) phi = float(100.0 * double(pi) / double(ps));
    if (phi > 100.0f) phi = 100.0f;
    phiI = phi;
    return true;
}

float VapourSourceRate(int kind) {
    if (kind < 1 || kind >= kVapourSourceKinds) return 0.0f;
    return kVapourRates[kind];
}

int32_t VapourSourceCount(float typed) {
    int32_t n = 0;
    if (!plat::CLng(double(typed), n)) return 0;
    return n;
}

float VapourProductionSum(const float* rates, const int32_t* counts, int rows) {
    float g = 0.0f;
    for (int i = 0; i < rows; ++i) g = float(double(counts[i]) * double(rates[i]) + double(g));
    return g;
}

bool MonthlyTemperatureAllowed(float theta) { return trn::TemperatureAllowed(theta); }

bool MonthlyHumidityAllowed(float phi) { return trn::RelativeHumidityAllowed(phi); }

MmvStoredFault FirstValueTheFormCannotHold(const RecMMV& record) {
    const int16_t mode = record.HumidityMode();
    if (mode < 0 || mode >= kHumidityModes) return MmvStoredFault::HumidityMode;
    const int16_t cls = record.HumidityClass();
    if (mode == 1 && (cls < 0 || cls >= kHumidityClasses)) return MmvStoredFault::HumidityClass;
    const int16_t type = record.ExteriorVariant();
    if (type < 0 || type >= kConstructionTypes) return MmvStoredFault::ConstructionType;
    if (record.StartMonthComputed() != 1 && !trn::StartMonthAllowed(record.StartMonth()))
        return MmvStoredFault::StartMonth;
    return MmvStoredFault::None;
}

MonthlyClimateText BuildMonthlyClimateText(const RecMMV& record) {
    MonthlyClimateText out;
    std::string text = "!@#2014!@#\r\n";
    auto line = [&text](const std::string& item) { text += item + "\r\n"; };
    for (int m = 0; m < 12; ++m) {
        const float days = record.Days(m);
        if (!std::isfinite(days)) {  // a damaged record: "nan" would only stop the calculation later
            out.faultTextId = kMmtDaysFault;
            out.faultMonth = m;
            return out;
        }
        line(days < 0.1f ? std::string("1") : MmtReal(days));
        const float thetaI = record.InteriorTemp(m), thetaE = record.ExteriorTemp(m);
        if (!MonthlyTemperatureAllowed(thetaI) || !MonthlyTemperatureAllowed(thetaE)) {
            out.faultTextId = MonthlyTemperatureAllowed(thetaI) ? kMmtExteriorTemperatureFault
                                                                : kMmtInteriorTemperatureFault;
            out.faultMonth = m;
            return out;
        }
        line(MmtReal(thetaI));
        line(MmtReal(thetaE));
        const float phiI = record.InteriorRH(m);
        if (!MonthlyHumidityAllowed(phiI)) {
            out.faultTextId = 6270;
            out.faultMonth = m;
            return out;
        }
        line(phiI == 100.0f ? std::string("99.9") : MmtReal(phiI));
        const float phiE = record.ExteriorRH(m);
        if (!MonthlyHumidityAllowed(phiE)) {
            out.faultTextId = 6273;
            out.faultMonth = m;
            return out;
        }
        line(MmtReal(phiE));
    }
    line(plat::PrintInteger(record.ExteriorVariant()));
    line(plat::PrintInteger(record.StartMonthComputed()));
    const int16_t start = record.StartMonth();
    if (record.StartMonthComputed() != 1 && !trn::StartMonthAllowed(start)) {
        out.faultTextId = kMmtStartMonthFault;  // never another month in its place
        return out;
    }
    line(plat::PrintInteger(start));
    const int16_t years = record.Years();
    line(years <= 0 || years >= 250 ? std::string("1") : plat::PrintInteger(years));
    if (!std::isfinite(record.RHSurcharge())) {
        out.faultTextId = kMmtSurchargeFault;
        return out;
    }
    line(MmtReal(record.RHSurcharge()));
    out.bytes = std::move(text);
    return out;
}

}  // namespace kv
