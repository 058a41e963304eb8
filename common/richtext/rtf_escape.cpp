#include "common/richtext/rtf_escape.h"

#include "platform/core/cp1250.h"
#include "platform/core/utf8.h"

#include <array>
#include <cstdio>
#include <unordered_map>

namespace kv::rtf {
namespace {

// The code page's characters at or above 0x80, taken from the platform codec
// so that both agree on every byte (the five unassigned ones included).
const std::unordered_map<char32_t, unsigned char>& Cp1250High() {
    // Built on the first call only; each byte's UTF-8 form from the codec is reassembled by hand
    // into its code point.
    static const std::unordered_map<char32_t, unsigned char> map = [] {
        std::unordered_map<char32_t, unsigned char> m;
        for (unsigned b = 0x80; b <= 0xFF; ++b) {
            const std::string u = plat::FromCp1250(std::string(1, char(b)));
            std::size_t i = 0;
            char32_t c = 0;
            // One character of two or three UTF-8 bytes.
            const unsigned char lead = static_cast<unsigned char>(u[0]);
            // A two-byte lead keeps five payload bits and a three-byte lead four. For example, C3
            // A9 gives (0x03 << 6) | 0x29 = 0xE9.
            c = (lead & 0xE0) == 0xC0 ? (lead & 0x1F) : (lead & 0x0F);
            for (i = 1; i < u.size(); ++i) c = (c << 6) | (static_cast<unsigned char>(u[i]) & 0x3F);
            m.emplace(c, static_cast<unsigned char>(b));
        }
        return m;
    }();
    return map;
}

// Decodes one UTF-8 character at s[i] and advances i; malformed input gives
// U+FFFD and advances by one byte.
char32_t NextChar(std::string_view s, std::size_t& i) {
    const unsigned char b = static_cast<unsigned char>(s[i]);
    int n = 0;
    char32_t c = 0, min = 0;
    // The lead byte fixes both the count of continuation bytes and the smallest code point that
    // count may encode, so overlong forms such as C0 80 fall to U+FFFD.
    if (b < 0x80) return ++i, b;
    if ((b & 0xE0) == 0xC0) n = 1, c = b & 0x1F, min = 0x80;
    else if ((b & 0xF0) == 0xE0) n = 2, c = b & 0x0F, min = 0x800;
    else if ((b & 0xF8) == 0xF0) n = 3, c = b & 0x07, min = 0x10000;
    else return ++i, 0xFFFD;
    // A sequence cut short by the end of the input gives U+FFFD and moves on one byte.
    if (i + std::size_t(n) >= s.size()) return ++i, 0xFFFD;
    for (int k = 1; k <= n; ++k) {
        const unsigned char cb = static_cast<unsigned char>(s[i + std::size_t(k)]);
        if ((cb & 0xC0) != 0x80) return ++i, 0xFFFD;
        c = (c << 6) | (cb & 0x3F);
    }
    if (c < min || c > 0x10FFFF) return ++i, 0xFFFD;
    i += std::size_t(n) + 1;
    return c;
}

void AppendUnicode(std::string& out, char32_t c) {
    auto unit = [&out](unsigned u) {
        // RTF takes a signed 16-bit number.
        out += "\\u" + std::to_string(u >= 0x8000 ? int(u) - 65536 : int(u)) + "?";
    };
    if (c >= 0x10000) {
        c -= 0x10000;
        unit(0xD800 + unsigned(c >> 10));
        unit(0xDC00 + unsigned(c & 0x3FF));
    } else {
        unit(unsigned(c));
    }
}

}  // namespace

std::string EscapeText(std::string_view utf8, NonAscii form) {
    std::string out;
    out.reserve(utf8.size() + 8);
    std::size_t i = 0;
    while (i < utf8.size()) {
        const std::size_t start = i;
        const char32_t c = NextChar(utf8, i);
        if (c == 0xFFFD && i == start + 1 && static_cast<unsigned char>(utf8[start]) >= 0x80) {
            out += '?';
            continue;
        }
        switch (c) {
        case '\\': out += "\\\\"; continue;
        case '{': out += "\\{"; continue;
        case '}': out += "\\}"; continue;
        case '\t': out += "\\tab "; continue;
        case 0x2028: out += "\\line "; continue;
        default: break;
        }
        // Other control characters, CR and LF included, are dropped, so a line break survives only
        // when given as U+2028.
        if (c < 0x20 || c == 0x7F) continue;
        if (c < 0x80) {
            out += char(c);
            continue;
        }
        const auto& high = Cp1250High();
        const auto it = high.find(c);
        if (it == high.end()) {
            AppendUnicode(out, c);
        } else if (form == NonAscii::RawCp1250) {
            out += char(it->second);
        } else {
            char hex[8];
            // Two lower-case hex digits: byte 0x8A becomes \'8a.
            std::snprintf(hex, sizeof hex, "\\'%02x", unsigned(it->second));
            out += hex;
        }
    }
    return out;
}

}  // namespace kv::rtf
