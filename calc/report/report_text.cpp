#include "calc/report/report_text.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace calcreport {

namespace {

std::string PadLeft(std::string s, int width) {
    if (int(s.size()) < width) s.insert(0, size_t(width - int(s.size())), ' ');
    return s;
}

// The exact decimal digits of |value| (the binary value has a finite
// expansion) with its decimal exponent: value = 0.d1d2d3... * 10^exp10.
struct Digits {
    std::string digits;  // no leading zeros unless the value is 0
    int exp10 = 0;
};

Digits ExactDigits(double value) {
    Digits d;
    value = std::fabs(value);
    if (value == 0.0) { d.digits = "0"; d.exp10 = 1; return d; }
    char buf[1200];
    // 1100 fractional digits hold every double's expansion exactly.
    std::snprintf(buf, sizeof buf, "%.1100f", value);
    std::string s(buf);
    const size_t point = s.find('.');
    std::string intPart = s.substr(0, point);
    std::string fracPart = s.substr(point + 1);
    if (intPart != "0") {
        d.digits = intPart + fracPart;
        d.exp10 = int(intPart.size());
    } else {
        size_t nz = fracPart.find_first_not_of('0');
        d.digits = fracPart.substr(nz);
        d.exp10 = -int(nz);
    }
    while (d.digits.size() > 1 && d.digits.back() == '0') d.digits.pop_back();
    return d;
}

// Keeps `count` digits of `digits` (count >= 0), rounding half away from
// zero; returns true when the rounding carried into a new leading digit.
bool RoundDigits(std::string& digits, int count) {
    if (int(digits.size()) <= count) {
        digits.append(size_t(count - int(digits.size())), '0');
        return false;
    }
    const bool up = digits[size_t(count)] >= '5';
    digits.resize(size_t(count));
    if (!up) return false;
    for (int i = count - 1; i >= 0; --i) {
        if (digits[size_t(i)] == '9') { digits[size_t(i)] = '0'; continue; }
        ++digits[size_t(i)];
        return false;
    }
    digits.insert(digits.begin(), '1');
    return true;
}

}  // namespace

std::string FormI(long long value, int width) {
    return PadLeft(std::to_string(value), width);
}

std::string FormF(double value, int width, int decimals) {
    if (std::isnan(value)) return PadLeft("NAN", width);
    if (std::isinf(value)) return PadLeft(value < 0 ? "-INF" : "+INF", width);
    const bool negative = std::signbit(value) && value != 0.0;
    Digits d = ExactDigits(value);
    // Digits before the point: max(exp10, 0); the whole-number string.
    std::string all;
    int intDigits;
    if (d.exp10 > 0) {
        all = d.digits;
        intDigits = d.exp10;
        if (int(all.size()) < intDigits) all.append(size_t(intDigits - int(all.size())), '0');
    } else {
        all = std::string(size_t(-d.exp10), '0') + d.digits;
        intDigits = 0;
    }
    if (RoundDigits(all, intDigits + decimals)) ++intDigits;
    std::string intStr = intDigits > 0 ? all.substr(0, size_t(intDigits)) : std::string("0");
    const size_t nz = intStr.find_first_not_of('0');
    intStr = nz == std::string::npos ? std::string("0") : intStr.substr(nz);
    std::string out = negative ? "-" : "";
    out += intStr;
    if (decimals > 0) out += "." + all.substr(size_t(intDigits), size_t(decimals));
    return PadLeft(out, width);
}

std::string FormE(double value, int width) {
    const int significant = width - 8 < 1 ? 1 : width - 8;
    std::string out = (std::signbit(value) && value != 0.0) ? "-" : " ";
    if (std::isnan(value) || std::isinf(value)) {
        out += std::isnan(value) ? "NAN" : "INF";
        return PadLeft(out, width);
    }
    int exponent = 0;
    std::string digits;
    if (value == 0.0) {
        digits = std::string(size_t(significant), '0');
    } else {
        Digits d = ExactDigits(value);
        digits = d.digits;
        exponent = d.exp10 - 1;
        if (RoundDigits(digits, significant)) { ++exponent; digits.resize(size_t(significant)); }
    }
    out += digits.substr(0, 1);
    out += '.';
    out += digits.substr(1);
    out += 'E';
    out += exponent < 0 ? '-' : '+';
    const std::string e = std::to_string(std::abs(exponent));
    out += std::string(e.size() < 4 ? 4 - e.size() : 0, '0') + e;
    return out;
}

namespace {

// Windows-1250, bytes 0x80..0xFF; 0 = no character.
const char16_t kHighHalf[128] = {
    0x20AC, 0x0000, 0x201A, 0x0000, 0x201E, 0x2026, 0x2020, 0x2021,
    0x0000, 0x2030, 0x0160, 0x2039, 0x015A, 0x0164, 0x017D, 0x0179,
    0x0000, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x0000, 0x2122, 0x0161, 0x203A, 0x015B, 0x0165, 0x017E, 0x017A,
    0x00A0, 0x02C7, 0x02D8, 0x0141, 0x00A4, 0x0104, 0x00A6, 0x00A7,
    0x00A8, 0x00A9, 0x015E, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x017B,
    0x00B0, 0x00B1, 0x02DB, 0x0142, 0x00B4, 0x00B5, 0x00B6, 0x00B7,
    0x00B8, 0x0105, 0x015F, 0x00BB, 0x013D, 0x02DD, 0x013E, 0x017C,
    0x0154, 0x00C1, 0x00C2, 0x0102, 0x00C4, 0x0139, 0x0106, 0x00C7,
    0x010C, 0x00C9, 0x0118, 0x00CB, 0x011A, 0x00CD, 0x00CE, 0x010E,
    0x0110, 0x0143, 0x0147, 0x00D3, 0x00D4, 0x0150, 0x00D6, 0x00D7,
    0x0158, 0x016E, 0x00DA, 0x0170, 0x00DC, 0x00DD, 0x0162, 0x00DF,
    0x0155, 0x00E1, 0x00E2, 0x0103, 0x00E4, 0x013A, 0x0107, 0x00E7,
    0x010D, 0x00E9, 0x0119, 0x00EB, 0x011B, 0x00ED, 0x00EE, 0x010F,
    0x0111, 0x0144, 0x0148, 0x00F3, 0x00F4, 0x0151, 0x00F6, 0x00F7,
    0x0159, 0x016F, 0x00FA, 0x0171, 0x00FC, 0x00FD, 0x0163, 0x02D9,
};

void AppendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) { out += char(c); return; }
    if (c < 0x800) { out += char(0xC0 | (c >> 6)); out += char(0x80 | (c & 0x3F)); return; }
    if (c < 0x10000) {
        out += char(0xE0 | (c >> 12)); out += char(0x80 | ((c >> 6) & 0x3F)); out += char(0x80 | (c & 0x3F));
        return;
    }
    out += char(0xF0 | (c >> 18)); out += char(0x80 | ((c >> 12) & 0x3F));
    out += char(0x80 | ((c >> 6) & 0x3F)); out += char(0x80 | (c & 0x3F));
}

}  // namespace

std::string ToFileCodePage(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    size_t i = 0;
    while (i < utf8.size()) {
        const unsigned char b = static_cast<unsigned char>(utf8[i]);
        char32_t c;
        size_t len;
        if (b < 0x80) { c = b; len = 1; }
        else if ((b & 0xE0) == 0xC0) { c = b & 0x1F; len = 2; }
        else if ((b & 0xF0) == 0xE0) { c = b & 0x0F; len = 3; }
        else if ((b & 0xF8) == 0xF0) { c = b & 0x07; len = 4; }
        else { out += '?'; ++i; continue; }
        if (i + len > utf8.size()) { out += '?'; break; }
        for (size_t k = 1; k < len; ++k) c = (c << 6) | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
        i += len;
        if (c < 0x80) { out += char(c); continue; }
        char mapped = '?';
        for (int k = 0; k < 128; ++k)
            if (kHighHalf[k] == c) { mapped = char(0x80 + k); break; }
        out += mapped;
    }
    return out;
}

std::string FromFileCodePage(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size());
    for (char ch : bytes) {
        const unsigned char b = static_cast<unsigned char>(ch);
        if (b < 0x80) out += ch;
        else AppendUtf8(out, kHighHalf[b - 0x80] ? kHighHalf[b - 0x80] : char32_t(0xFFFD));
    }
    return out;
}

}  // namespace calcreport
