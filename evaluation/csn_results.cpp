#include "evaluation/csn_results.h"

#include "platform/core/numtext.h"

#include <string_view>

namespace kv::eval {

namespace {

const std::string_view kCsnContinuationMarker = "@v2014cont@";
const std::string_view kCsnBalanceMarker = "@#$@@";

bool CsnIsBlank(char c) { return c == ' ' || c == '\t'; }

std::string_view CsnTrimBlanks(std::string_view s) {
    while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
    while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
    return s;
}

// The first `chars` characters of a UTF-8 text.
void CsnCutToChars(std::string& s, std::size_t chars) {
    std::size_t seen = 0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if ((static_cast<unsigned char>(s[i]) & 0xC0) == 0x80) continue;
        if (seen == chars) {
            s.resize(i);
            return;
        }
        ++seen;
    }
}

bool CsnPossible(CsnValue value, float v) {
    switch (value) {
    case CsnValue::AirTemp:
    case CsnValue::MinSurfaceTemp: return v >= kCsnLowestTemperature && v <= kCsnHighestTemperature;
    case CsnValue::Humidity: return v >= 0.0f && v <= 100.0f;
    case CsnValue::Condensate: return v >= 0.0f;
    case CsnValue::TempFactor:
    case CsnValue::Evaporation: break;
    }
    return true;
}

// Reads one number of `value` into `target` and records the first fault.
// A number that reads is stored even when no physics allows it, so what the
// list shows is what the file says.
void CsnReadValue(CsnItemReader& items, CsnValue value, float& target, CsnValueFault& fault) {
    std::string token;
    float read = target;
    const CsnFault f = items.ReadNumberItem(read, &token);
    if (f == CsnFault::None) target = read;
    if (fault) return;
    if (f != CsnFault::None) {
        fault.fault = f;
        fault.value = value;
        CsnCutToChars(token, 30);
        fault.text = std::move(token);
    } else if (!CsnPossible(value, read)) {
        fault.fault = CsnFault::Impossible;
        fault.value = value;
        fault.number = read;
    }
}

}  // namespace

bool CsnItemReader::NextItemStart() {
    for (;;) {
        if (pending_) {
            std::size_t i = 0;
            while (i < rest_.size() && CsnIsBlank(rest_[i])) ++i;
            rest_.erase(0, i);
            if (!rest_.empty()) return true;
            pending_ = false;
        }
        if (in_.AtEnd()) return false;
        if (in_.ReadLine(rest_) != plat::FileErrorKind::None) return false;
        pending_ = true;
    }
}

void CsnItemReader::EndItem() {
    std::size_t i = 0;
    while (i < rest_.size() && CsnIsBlank(rest_[i])) ++i;
    if (i < rest_.size() && rest_[i] == ',') {
        rest_.erase(0, i + 1);
        return;
    }
    rest_.erase(0, i);
    if (rest_.empty()) pending_ = false;
}

bool CsnItemReader::ReadWholeLine(std::string& line) {
    if (pending_) {
        line = rest_;
        rest_.clear();
        pending_ = false;
        return true;
    }
    if (in_.AtEnd()) return false;
    std::string read;
    if (in_.ReadLine(read) != plat::FileErrorKind::None) return false;
    line = std::move(read);
    return true;
}

bool CsnItemReader::ReadNumber(float& value) { return ReadNumberItem(value) == CsnFault::None; }

CsnFault CsnItemReader::ReadNumberItem(float& value, std::string* tokenOut) {
    if (!NextItemStart()) return CsnFault::Missing;
    std::size_t end = 0;
    while (end < rest_.size() && !CsnIsBlank(rest_[end]) && rest_[end] != ',') ++end;
    std::string token = rest_.substr(0, end);
    rest_.erase(0, end);
    EndItem();
    float read = 0;
    if (!plat::ParseSingle(token, '.', read)) {
        if (tokenOut) *tokenOut = std::move(token);
        return CsnFault::Unreadable;
    }
    value = read;
    return CsnFault::None;
}

bool CsnItemReader::ReadText(std::string& value) {
    if (!NextItemStart()) return false;
    if (rest_[0] == '"') {
        const std::size_t close = rest_.find('"', 1);
        if (close == std::string::npos) {
            value = rest_.substr(1);
            rest_.clear();
            pending_ = false;
            return true;
        }
        value = rest_.substr(1, close - 1);
        rest_.erase(0, close + 1);
        // Whatever stands between the quote and the delimiter is skipped.
        const std::size_t comma = rest_.find(',');
        if (comma == std::string::npos) {
            rest_.clear();
            pending_ = false;
        } else {
            rest_.erase(0, comma + 1);
        }
        return true;
    }
    const std::size_t comma = rest_.find(',');
    std::string item = rest_.substr(0, comma);
    while (!item.empty() && CsnIsBlank(item.back())) item.pop_back();
    if (comma == std::string::npos) {
        rest_.clear();
        pending_ = false;
    } else {
        rest_.erase(0, comma + 1);
    }
    value = std::move(item);
    return true;
}

void ReadCsnResults(plat::TextReader& in, const CsnReadRules& rules, CsnEnvironments& env) {
    CsnItemReader items(in);
    env.EnvUpper = -1;
    env.environmentsInFile = 0;
    while (!items.AtEnd()) {
        std::string line;
        if (!items.ReadWholeLine(line)) break;
        const std::string_view marker = CsnTrimBlanks(line);
        if (marker == kCsnBalanceMarker) {
            env.BalanceFault = CsnValueFault();
            CsnReadValue(items, CsnValue::Condensate, env.CondensateMca, env.BalanceFault);
            std::string answer;
            const bool read = items.ReadText(answer);
            if (read) env.EvaporationText = answer;
            if (!env.BalanceFault && (!read || (answer != "ano" && answer != "ne"))) {
                env.BalanceFault.fault = read ? CsnFault::Unreadable : CsnFault::Missing;
                env.BalanceFault.value = CsnValue::Evaporation;
                CsnCutToChars(answer, 30);
                env.BalanceFault.text = std::move(answer);
            }
            continue;
        }
        if (marker == kCsnContinuationMarker) {
            float heatFlow = 0;
            items.ReadNumber(heatFlow);
            continue;
        }
        ++env.environmentsInFile;
        if (env.environmentsInFile > kEnvironmentSlots) {
            // Read past, so that a later balance section is still found.
            float skipped = 0;
            for (int i = 0; i < 4; ++i) items.ReadNumber(skipped);
            continue;
        }
        const auto slot = std::size_t(++env.EnvUpper);
        CsnCutToChars(line, kCsnNameChars);
        env.EnvName[slot] = std::move(line);
        CsnValueFault& fault = env.EnvFault[slot];
        CsnReadValue(items, CsnValue::AirTemp, env.EnvAirTemp[slot], fault);
        CsnReadValue(items, CsnValue::Humidity, env.EnvHumidity[slot], fault);
        CsnReadValue(items, CsnValue::MinSurfaceTemp, env.EnvMinSurfaceTemp[slot], fault);
        CsnReadValue(items, CsnValue::TempFactor, env.EnvTempFactor[slot], fault);
        if (rules.negativeFactorIsZero && env.EnvTempFactor[slot] < 0) env.EnvTempFactor[slot] = 0;
    }
}

int16_t WarmestEnvironment(const CsnEnvironments& env) {
    float warmest = -100;
    int16_t choice = 0;
    for (int16_t i = 0; i <= env.EnvUpper; ++i) {
        if (env.EnvAirTemp[std::size_t(i)] > warmest) {
            warmest = env.EnvAirTemp[std::size_t(i)];
            choice = i;
        }
    }
    return choice;
}

}  // namespace kv::eval
