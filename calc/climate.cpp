#include "calc/climate.h"

#include <charconv>
#include <vector>

#include "calc/numerics.h"
#include "common/trn/trn_reader.h"
#include "platform/core/files.h"

namespace kv::calc {

namespace {

using kv::trn::LineNumber;
using kv::trn::TrnErrorKind;

std::string Trim(const std::string& s) {
    const auto b = s.find_first_not_of(" \t");
    if (b == std::string::npos) return {};
    const auto e = s.find_last_not_of(" \t");
    return s.substr(b, e - b + 1);
}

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

bool ReadMonthlyClimate(const std::string& path, CalcModel& m, InputError& error) {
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
    // What physics allows, checked on the line just read.
    auto temperature = [&](float t) {
        return t >= kv::trn::kAbsoluteZeroCelsius || failHere(TrnErrorKind::BelowAbsoluteZero);
    };
    auto humidity = [&](float rh) {
        return (rh >= 0.0f && rh <= 100.0f) || failHere(TrnErrorKind::HumidityOutOfRange);
    };
    auto days = [&](float d) {
        return d > 0.0f || fail(static_cast<int>(next), "délka měsíce musí být větší než 0");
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
    int variant = 0, flag = 0, years = 0;
    std::string startText;
    float surcharge = 0;
    if (!integer(variant) || !integer(flag) || !take(startText) || !integer(years) ||
        !real32(surcharge))
        return false;

    m.monthDays = monthDays;
    m.monthTai = tai;
    m.monthTe = te;
    m.monthPi = rhi;
    m.monthPe = rhe;
    m.climateVariant = variant;
    m.climateYears = years;
    m.humiditySurcharge = surcharge;
    m.startMonthText = Trim(startText);
    if (flag == 1) m.startMonthText = "0";
    {
        int s = 0;
        const std::string& t = m.startMonthText;
        auto r = std::from_chars(t.data(), t.data() + t.size(), s);
        if (r.ec != std::errc() || r.ptr != t.data() + t.size() || s < 1 || s > 12)
            m.startMonthText = "0";
    }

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
        m.monthPi[mo] = static_cast<float>(static_cast<double>(SaturationPressureKPa(m.monthTai[mo])) * rh / 100.0);
        m.monthPe[mo] = static_cast<float>(static_cast<double>(SaturationPressureKPa(m.monthTe[mo])) * m.monthPe[mo] / 100.0);
    }
    return true;
}

}  // namespace kv::calc

