#include "calc/climate.h"

#include <vector>

#include "calc/numerics.h"
#include "common/trn/trn_reader.h"
#include "common/trn/value_rules.h"
#include "platform/core/files.h"

namespace kv::calc {

namespace {

using kv::trn::LineNumber;
using kv::trn::TrnErrorKind;

// Lines of the file; a line ends at CR LF, CR or LF.
std::vector<std::string> SplitLines(const std::string& bytes) {
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < bytes.size()) {
        size_t end = bytes.find_first_of("\r\n", start);
        if (end == std::string::npos) end = bytes.size();
        lines.push_back(bytes.substr(start, end - start));
        if (end < bytes.size() && bytes[end] == '\r' && end + 1 < bytes.size() && bytes[end + 1] == '\n') ++end;
        start = end + 1;
    }
    return lines;
}

}  // namespace

bool ReadMonthlyClimate(const std::string& path, CalcModel& m, InputError& error, ClimateUse use) {
    error = {};
    error.fileName = path;
    // Only a regular file can be read; a folder or a failing disk is a file
    // that cannot be opened, never an exception.
    std::string bytes;
    if (plat::ReadWholeFile(plat::ResolveNoCase(path).value_or(path), bytes) != plat::FileErrorKind::None) {
        error.detail = kv::trn::TrnFaultText(TrnErrorKind::CannotOpen);
        return false;
    }
    const std::vector<std::string> lines = SplitLines(bytes);
    size_t next = 0;
    auto fail = [&](int line, const std::string& detail) {
        error.line = line;
        error.detail = detail;
        return false;
    };
    // A fault on the line just read.
    auto failHere = [&](TrnErrorKind kind) { return fail(static_cast<int>(next), kv::trn::TrnFaultText(kind)); };
    auto take = [&](std::string& out) -> bool {
        if (next >= lines.size())
            return fail(static_cast<int>(next) + 1, kv::trn::TrnFaultText(TrnErrorKind::UnexpectedEnd));
        out = lines[next++];
        return true;
    };
    // The same rule as every number of stem.trn (no nan, no inf, no text).
    auto number = [&](LineNumber r) {
        if (r == LineNumber::Ok) return true;
        return failHere(r == LineNumber::DecimalComma ? TrnErrorKind::DecimalComma : TrnErrorKind::BadNumber);
    };
    auto real32 = [&](float& v) -> bool {
        std::string s;
        return take(s) && number(kv::trn::ParseLineReal(s, v));
    };
    auto integer = [&](int& v) -> bool {
        std::string s;
        int32_t x = 0;
        if (!take(s) || !number(kv::trn::ParseLineWhole(s, x))) return false;
        v = x;
        return true;
    };
    // What each value can mean, checked on the line just read, by the rules
    // the monthly-climate form stores by (common/trn/value_rules.h).
    auto temperature = [&](float t) {
        const TrnErrorKind fault = kv::trn::CalcTemperatureFault(t);
        return fault == TrnErrorKind::None || failHere(fault);
    };
    auto humidity = [&](float rh) {
        return kv::trn::RelativeHumidityAllowed(rh) || failHere(TrnErrorKind::HumidityOutOfRange);
    };
    // A month's length counts in the balance alone.
    auto days = [&](float d) {
        return use == ClimateUse::Table || kv::trn::MonthLengthAllowed(d) ||
               fail(static_cast<int>(next), "délka měsíce musí být větší než 0 dnů");
    };

    std::string marker;
    if (!take(marker)) return false;
    std::array<float, 13> monthDays{}, tai{}, te{}, rhi{}, rhe{};
    for (int mo = 1; mo <= 12; ++mo) {
        if (!real32(monthDays[mo]) || !days(monthDays[mo]) || !real32(tai[mo]) || !temperature(tai[mo]) ||
            !real32(te[mo]) || !temperature(te[mo]) || !real32(rhi[mo]) || !humidity(rhi[mo]) ||
            !real32(rhe[mo]) || !humidity(rhe[mo]))
            return false;
    }
    // The construction type, the flag, the years and the surcharge are kept
    // as read: a type other than 0 and 1 leaves the exterior values as they
    // are, a flag of 1 or a start month of 0 asks for the start month to be
    // computed, the years are not used, and the interior humidity with the
    // surcharge is held within 0..99 % below.
    int variant = 0, flag = 0, start = 0, years = 0;
    float surcharge = 0;
    if (!integer(variant) || !integer(flag)) return false;
    if (flag == 1) {
        std::string ignored;
        if (!take(ignored)) return false;
    } else if (!integer(start)) {
        return false;
    } else if (!kv::trn::ClimateFileStartMonthAllowed(start)) {
        // Neither one of the twelve months nor the 0 that asks for the
        // search: the form never writes such a number, so the file was made
        // elsewhere, and no month can stand for it unasked.
        return fail(static_cast<int>(next), "výchozí měsíc výpočtu roční bilance musí být 0 až 12 (při 0 se stanoví "
                                            "výpočtem)");
    }
    if (!integer(years) || !real32(surcharge)) return false;
    m.monthDays = monthDays;
    m.monthTai = tai;
    m.monthTe = te;
    m.monthPi = rhi;
    m.monthPe = rhe;
    m.climateVariant = variant;
    m.climateYears = years;
    m.humiditySurcharge = surcharge;
    // The month as its number (what the writer puts there, without the
    // blanks), or "0" when it is to be computed: asked by the flag or by a
    // 0 on the month's line.
    m.startMonthText = flag == 1 ? "0" : std::to_string(start);

    if (variant == 0) {
        for (int mo = 1; mo <= 12; ++mo) m.monthTe[mo] = m.monthTe[mo] - 2.0f;
    } else if (variant == 1) {
        float sum = 0;
        for (int mo = 1; mo <= 12; ++mo) sum += m.monthTe[mo];
        const float mean = sum / 12.0f;
        const auto old = m.monthTe;
        for (int mo = 1; mo <= 11; ++mo) m.monthTe[mo + 1] = (old[mo] + mean) / 2.0f;
        m.monthTe[1] = (old[12] + mean) / 2.0f;
        for (int mo = 1; mo <= 12; ++mo) m.monthPe[mo] = 100.0f;
    }
    for (int mo = 1; mo <= 12; ++mo) {
        float rh = m.monthPi[mo] + m.humiditySurcharge;
        if (rh >= 100.0f) rh = 99.0f;
        if (rh < 0.0f) rh = 0.0f;  // a negative surcharge leaves the air at 0 % at the least
        m.monthPi[mo] = static_cast<float>(static_cast<double>(SaturationPressureKPa(m.monthTai[mo])) * rh / 100.0);
        m.monthPe[mo] = static_cast<float>(static_cast<double>(SaturationPressureKPa(m.monthTe[mo])) * m.monthPe[mo] / 100.0);
    }
    return true;
}

}  // namespace kv::calc

