#include "platform/core/cp1250.h"
#include "platform/core/utf8.h"

#include <array>
#include <cstdint>
#include <unordered_map>

namespace plat {
namespace {

// Characters of the bytes 0x80 to 0xFF. The five bytes without a character
// map to the C1 control of the same number, so no byte is lost.
constexpr std::array<char32_t, 128> kHigh = {
    0x20AC, 0x0081, 0x201A, 0x0083, 0x201E, 0x2026, 0x2020, 0x2021,
    0x0088, 0x2030, 0x0160, 0x2039, 0x015A, 0x0164, 0x017D, 0x0179,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x0098, 0x2122, 0x0161, 0x203A, 0x015B, 0x0165, 0x017E, 0x017A,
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

const std::unordered_map<char32_t, unsigned char>& Reverse() {
    static const std::unordered_map<char32_t, unsigned char> map = [] {
        std::unordered_map<char32_t, unsigned char> m;
        for (unsigned i = 0; i < 128; ++i) m.emplace(kHigh[i], static_cast<unsigned char>(0x80 + i));
        return m;
    }();
    return map;
}


// Decodes one UTF-8 character at s[i]; advances i. Malformed input gives
// 0xFFFD and advances by one byte.
char32_t NextChar(std::string_view s, std::size_t& i) {
    unsigned char b = static_cast<unsigned char>(s[i]);
    if (b < 0x80) {
        ++i;
        return b;
    }
    int n = 0;
    char32_t c = 0;
    char32_t min = 0;
    if ((b & 0xE0) == 0xC0) {
        n = 1;
        c = b & 0x1F;
        min = 0x80;
    } else if ((b & 0xF0) == 0xE0) {
        n = 2;
        c = b & 0x0F;
        min = 0x800;
    } else if ((b & 0xF8) == 0xF0) {
        n = 3;
        c = b & 0x07;
        min = 0x10000;
    } else {
        ++i;
        return 0xFFFD;
    }
    if (i + static_cast<std::size_t>(n) >= s.size()) {
        ++i;
        return 0xFFFD;
    }
    for (int k = 1; k <= n; ++k) {
        unsigned char cb = static_cast<unsigned char>(s[i + k]);
        if ((cb & 0xC0) != 0x80) {
            ++i;
            return 0xFFFD;
        }
        c = (c << 6) | (cb & 0x3F);
    }
    if (c < min || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
        ++i;
        return 0xFFFD;
    }
    i += static_cast<std::size_t>(n) + 1;
    return c;
}

}  // namespace

std::string ToCp1250(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    const auto& rev = Reverse();
    for (std::size_t i = 0; i < utf8.size();) {
        char32_t c = NextChar(utf8, i);
        if (c < 0x80) {
            out.push_back(static_cast<char>(c));
            continue;
        }
        auto it = rev.find(c);
        out.push_back(it == rev.end() ? '?' : static_cast<char>(it->second));
    }
    return out;
}

std::string FromCp1250(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size() + bytes.size() / 4);
    for (char ch : bytes) {
        unsigned char b = static_cast<unsigned char>(ch);
        if (b < 0x80) out.push_back(ch);
        else AppendUtf8(out, kHigh[b - 0x80]);
    }
    return out;
}

std::size_t Cp1250Length(std::string_view utf8) {
    std::size_t n = 0;
    for (std::size_t i = 0; i < utf8.size();) {
        NextChar(utf8, i);
        ++n;
    }
    return n;
}

std::string FixedText(std::string_view utf8, std::size_t width) {
    std::string b = ToCp1250(utf8);
    b.resize(width, ' ');
    return b;
}

std::string FromFixed(std::string_view bytes) { return FromCp1250(bytes); }

std::string TrimFixed(std::string_view bytes) {
    std::size_t b = 0;
    std::size_t e = bytes.size();
    while (b < e && (bytes[b] == ' ' || bytes[b] == '\0')) ++b;
    while (e > b && (bytes[e - 1] == ' ' || bytes[e - 1] == '\0')) --e;
    return FromCp1250(bytes.substr(b, e - b));
}

std::string UpperCaseCp1250(std::string_view bytes) {
    std::string out(bytes);
    for (char& ch : out) {
        const unsigned char c = static_cast<unsigned char>(ch);
        unsigned char u = c;
        if (c >= 'a' && c <= 'z') u = c - 0x20;
        else if (c == 0x9A || c == 0x9C || c == 0x9D || c == 0x9E || c == 0x9F) u = c - 0x10;  // š ś ť ž ź
        else if (c == 0xB3) u = 0xA3;  // ł
        else if (c == 0xB9) u = 0xA5;  // ą
        else if (c == 0xBA) u = 0xAA;  // ş
        else if (c == 0xBE) u = 0xBC;  // ľ
        else if (c == 0xBF) u = 0xAF;  // ż
        else if (c >= 0xE0 && c <= 0xFE && c != 0xF7) u = c - 0x20;  // à..ţ, not ÷
        ch = static_cast<char>(u);
    }
    return out;
}

std::string CapitalizeFirstLetter(std::string_view utf8) {
    if (utf8.empty()) return std::string(utf8);
    // The first character's bytes: a lead byte and its continuation bytes.
    std::size_t n = 1;
    while (n < utf8.size() && (static_cast<unsigned char>(utf8[n]) & 0xC0) == 0x80) ++n;
    const std::string first(utf8.substr(0, n));
    const std::string byte = ToCp1250(first);
    // A character the code page lacks (λ, a malformed sequence) stays.
    if (byte.size() != 1 || FromCp1250(byte) != first) return std::string(utf8);
    return FromCp1250(UpperCaseCp1250(byte)) + std::string(utf8.substr(n));
}

std::string_view TrimBlanks(std::string_view s) {
    std::size_t b = 0;
    std::size_t e = s.size();
    while (b < e && s[b] == ' ') ++b;
    while (e > b && s[e - 1] == ' ') --e;
    return s.substr(b, e - b);
}

std::string_view TrimTrailingBlanks(std::string_view s) {
    std::size_t e = s.size();
    while (e > 0 && s[e - 1] == ' ') --e;
    return s.substr(0, e);
}

}  // namespace plat
