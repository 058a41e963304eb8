#include "calc/climate.h"

#include <charconv>
#include <fstream>
#include <vector>

#include "calc/numerics.h"
#include "platform/core/files.h"

namespace kv::calc {

namespace {

std::string Trim(const std::string& s) {
    const auto b = s.find_first_not_of(" \t");
    if (b == std::string::npos) return {};
    const auto e = s.find_last_not_of(" \t");
    return s.substr(b, e - b + 1);
}

// The number at the start of a line (leading blanks skipped, the rest of the
// line ignored), decimal point only.
template <class T>
bool ParseLeading(const std::string& line, T& value) {
    size_t b = line.find_first_not_of(" \t");
    if (b == std::string::npos) return false;
    const char* first = line.data() + b;
    const char* last = line.data() + line.size();
    if (*first == '+') ++first;
    if constexpr (std::is_floating_point_v<T>) {
        auto r = std::from_chars(first, last, value, std::chars_format::general);
        return r.ec == std::errc();
    } else {
        auto r = std::from_chars(first, last, value);
        return r.ec == std::errc();
    }
}

}  // namespace

bool ReadMonthlyClimate(const std::string& path, CalcModel& m, InputError& error) {
    error = {};
    error.fileName = path;
    std::ifstream in(plat::ResolveNoCase(path).value_or(path), std::ios::binary);
    if (!in) {
        error.detail = "soubor nelze otevřít";
        return false;
    }
    std::vector<std::string> lines;
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
    }
    size_t next = 0;
    auto take = [&](std::string& out) -> bool {
        if (next >= lines.size()) {
            error.line = static_cast<int>(next) + 1;
            error.detail = "soubor končí předčasně";
            return false;
        }
        out = lines[next++];
        return true;
    };
    auto real32 = [&](float& v) -> bool {
        std::string s;
        if (!take(s)) return false;
        if (!ParseLeading(s, v)) {
            error.line = static_cast<int>(next);
            error.detail = "očekáváno číslo";
            return false;
        }
        return true;
    };
    auto integer = [&](int& v) -> bool {
        std::string s;
        if (!take(s)) return false;
        int32_t x = 0;
        if (!ParseLeading(s, x)) {
            error.line = static_cast<int>(next);
            error.detail = "očekáváno číslo";
            return false;
        }
        v = x;
        return true;
    };

    std::string marker;
    if (!take(marker)) return false;
    std::array<float, 13> days{}, tai{}, te{}, rhi{}, rhe{};
    for (int mo = 1; mo <= 12; ++mo) {
        if (!real32(days[mo]) || !real32(tai[mo]) || !real32(te[mo]) || !real32(rhi[mo]) ||
            !real32(rhe[mo]))
            return false;
    }
    int variant = 0, flag = 0, years = 0;
    std::string startText;
    float surcharge = 0;
    if (!integer(variant) || !integer(flag) || !take(startText) || !integer(years) ||
        !real32(surcharge))
        return false;

    m.monthDays = days;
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

