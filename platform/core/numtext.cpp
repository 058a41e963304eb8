/*
 * Turns binary floating values into text and reads text back as numbers. Each value first becomes
 * a Dec, a decimal digit string with a point position parsed from std::to_chars scientific output;
 * rounding, pattern filling and output then work on those digits alone. The general and Str forms
 * use fixed significant-digit counts (15 for a double, 7 for a float); FormatNumber and
 * FormatSingle fill patterns of '0', '#', ',', '.', '%' and exponent parts, split by ';' into
 * sections for positive, negative and zero values; PasF and PasE round the exact binary value half
 * away from zero. Parsing rebuilds the accepted text in plain form and hands it to
 * std::from_chars.
 */
#include "platform/core/numtext.h"

#include <algorithm>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <limits>
#include <system_error>
#include <vector>

namespace plat {
namespace {

// A decimal number: 0.digits x 10^point, digits without leading or trailing
// zeros; no digits means zero.
struct Dec {
    bool neg = false;
    std::string digits;
    // 123.45 is digits "12345" with point 3, and 0.005 is digits "5" with point -2.
    int point = 0;
    bool IsZero() const { return digits.empty(); }
};

// Each leading zero dropped moves the point down by one, since 0.0123 x 10^p equals 0.123 x
// 10^(p-1); trailing zeros change nothing. Zero always ends with point 0, and the sign is left
// alone.
void Normalize(Dec& d) {
    std::size_t lead = 0;
    while (lead < d.digits.size() && d.digits[lead] == '0') ++lead;
    if (lead) {
        d.digits.erase(0, lead);
        d.point -= static_cast<int>(lead);
    }
    while (!d.digits.empty() && d.digits.back() == '0') d.digits.pop_back();
    if (d.digits.empty()) d.point = 0;
}

// Parses the output of to_chars in scientific form ("-1.2345e+06").
Dec FromScientific(std::string_view s) {
    Dec d;
    std::size_t i = 0;
    if (i < s.size() && s[i] == '-') {
        d.neg = true;
        ++i;
    }
    int intDigits = 0;
    bool afterPoint = false;
    for (; i < s.size() && s[i] != 'e' && s[i] != 'E'; ++i) {
        if (s[i] == '.') {
            afterPoint = true;
            continue;
        }
        d.digits.push_back(s[i]);
        if (!afterPoint) ++intDigits;
    }
    int exp = 0;
    if (i < s.size()) {
        ++i;
        bool eneg = false;
        if (i < s.size() && (s[i] == '+' || s[i] == '-')) {
            eneg = s[i] == '-';
            ++i;
        }
        for (; i < s.size(); ++i) exp = exp * 10 + (s[i] - '0');
        if (eneg) exp = -exp;
    }
    // to_chars writes one digit before its point, so "-1.2345e+06" gives digits "12345" and point
    // 1 + 6 = 7, that is 0.12345 x 10^7.
    d.point = exp + intDigits;
    Normalize(d);
    return d;
}

// v rounded to `sig` significant digits (correctly rounded from the binary
// value, ties to even, which never matters for the digit counts used here).
Dec SigDigits(double v, int sig) {
    char buf[64];
    // A precision of sig - 1 digits after the point gives sig significant digits; 64 bytes hold
    // the 40 used at most, with sign, point and exponent.
    auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific, sig - 1);
    Dec d = FromScientific(std::string_view(buf, r.ptr - buf));
    // A negative zero becomes plain zero, so no "-0" is written.
    if (d.IsZero()) d.neg = false;
    return d;
}

// Rounds d half away from zero so that it keeps `keep` digits of its digit
// string (keep may be <= 0).
void RoundKeep(Dec& d, int keep) {
    // A negative keep means every digit lies at least two places below the last one kept, so the
    // value is under half a unit and becomes zero.
    if (keep >= static_cast<int>(d.digits.size())) return;
    if (keep < 0) {
        d.digits.clear();
        d.point = 0;
        return;
    }
    // Only the first dropped digit decides, and it is a digit of the magnitude, so 5 and above
    // round away from zero for either sign. A carry runs through nines: "1995" kept to 3 becomes
    // "200"; "999" kept to 2 becomes "100" with the point one higher, normalized to "1".
    bool up = d.digits[keep] >= '5';
    d.digits.resize(keep);
    if (up) {
        int i = keep - 1;
        while (i >= 0 && d.digits[i] == '9') {
            d.digits[i] = '0';
            --i;
        }
        if (i >= 0) {
            ++d.digits[i];
        } else {
            d.digits.insert(d.digits.begin(), '1');
            ++d.point;
        }
    }
    bool neg = d.neg;
    Normalize(d);
    d.neg = neg;
}

// Rounds d half away from zero to `decimals` digits after the point.
void RoundDecimals(Dec& d, int decimals) {
    if (d.IsZero()) return;
    // The digits to keep are the places before the point plus decimals: 3.14159 (point 1) to 2
    // decimals keeps 3 digits, giving 3.14; 0.005 (point -2) keeps 0 digits and rounds up to 0.01.
    RoundKeep(d, d.point + decimals);
}

// Rounds d half away from zero to `sig` significant digits.
void RoundSignificant(Dec& d, int sig) {
    RoundKeep(d, sig);
}

// Decimal digits of v: `sig` significant digits correctly rounded, or every
// digit of the exact binary value when sig is 0.
Dec DigitsOf(double v, int sig) {
    if (sig > 0) return SigDigits(v, sig);
    // Precision 800 covers every digit of a double's exact decimal value, and Normalize drops the
    // zeros beyond them; 1200 bytes hold those digits with sign, point and exponent.
    std::vector<char> big(1200);
    auto r = std::to_chars(big.data(), big.data() + big.size(), v, std::chars_format::scientific, 800);
    Dec d = FromScientific(std::string_view(big.data(), r.ptr - big.data()));
    if (d.IsZero()) d.neg = false;
    return d;
}

// v rounded half away from zero on its exact binary value, keeping the
// number of digits that keepOf(digits) says. Works from 40 significant
// digits and falls back to every digit when those could mislead: a tail that
// reads exactly "5" (a tie or a rounded ...4999) or more digits wanted.
template <class KeepOf>
Dec RoundExactHalfAway(double v, KeepOf keepOf) {
    constexpr int kApprox = 40;
    Dec d = DigitsOf(v, kApprox);
    int keep = keepOf(d);
    // The exact digits are fetched when the kept digits reach the 39th or beyond, or when the
    // approximation ends in a lone 5 right after them, since a correctly rounded 40-digit string
    // can show a tie where the binary value lies a little above or below. For 0.125 to two
    // decimals keep is 2 and the digits are "125", so the exact path runs and gives 0.13.
    bool exact = keep >= kApprox - 1 ||
                 (keep >= 0 && static_cast<int>(d.digits.size()) == keep + 1 && d.digits[keep] == '5');
    if (exact) {
        d = DigitsOf(v, 0);
        // Recomputed because the exact digits can carry a different point from the rounded ones,
        // as when rounding to 40 digits carried into a new leading digit.
        keep = keepOf(d);
    }
    RoundKeep(d, keep);
    if (d.IsZero()) d.neg = false;
    return d;
}

std::string Zeros(int n) { return n > 0 ? std::string(static_cast<std::size_t>(n), '0') : std::string(); }

// Digits of the magnitude only, padded with zeros to minDigits; each caller writes the sign
// itself.
std::string ExponentText(int e, int minDigits) {
    std::string s = std::to_string(e < 0 ? -e : e);
    if (static_cast<int>(s.size()) < minDigits) s.insert(0, Zeros(minDigits - static_cast<int>(s.size())));
    return s;
}

// The general form shared by Str and CStr: `sig` significant digits, plain
// notation unless the decimal exponent is below -4 or at least `sig`.
std::string GeneralText(const Dec& d, int sig, char sep, bool leadingZero) {
    std::string out;
    // Zero is "0" whatever the separator or leadingZero.
    if (d.IsZero()) return "0";
    if (d.neg) out.push_back('-');
    int sciExp = d.point - 1;
    // With sig 15, 1e15 has point 16 and exponent 15, giving "1E+15"; 0.00001 has exponent -5,
    // giving "1E-05"; 0.0001 stays plain.
    if (sciExp < -4 || sciExp >= sig) {
        out.push_back(d.digits[0]);
        if (d.digits.size() > 1) {
            out.push_back(sep);
            out.append(d.digits, 1, std::string::npos);
        }
        out.push_back('E');
        out.push_back(sciExp < 0 ? '-' : '+');
        out += ExponentText(sciExp, 2);
        return out;
    }
    // Below 1: 0.0001 (digits "1", point -3) writes the separator, three zeros and the digit, with
    // a "0" in front only when leadingZero.
    if (d.point <= 0) {
        if (leadingZero) out.push_back('0');
        out.push_back(sep);
        out += Zeros(-d.point);
        out += d.digits;
        return out;
    }
    int n = static_cast<int>(d.digits.size());
    // Every digit lies before the point and the missing places are filled with zeros: digits "12"
    // with point 4 write 1200.
    if (n <= d.point) {
        out += d.digits;
        out += Zeros(d.point - n);
    } else {
        out.append(d.digits, 0, d.point);
        out.push_back(sep);
        out.append(d.digits, d.point, std::string::npos);
    }
    return out;
}

std::string NonFinite(double v) {
    if (std::isnan(v)) return "NaN";
    return v < 0 ? "-Inf" : "Inf";
}

std::string StrOf(double v, int sig) {
    if (!std::isfinite(v)) return NonFinite(v);
    Dec d = SigDigits(v, sig);
    std::string s = GeneralText(d, sig, '.', false);
    // A non-negative value gets a blank where the minus would stand, and no leading zero, so 0.5
    // gives " .5".
    if (!d.neg) s.insert(0, 1, ' ');
    return s;
}

// ---------------------------------------------------------------- Format

char Lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

// ASCII letters only; used to match the named formats.
bool EqualsNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (Lower(a[i]) != Lower(b[i])) return false;
    return true;
}

// One element of a parsed pattern section.
struct Item {
    enum Kind { Digit0, DigitHash, Literal } kind;
    std::string text;  // literal text
};

struct Section {
    std::vector<Item> intPart;   // before the decimal point
    std::vector<Item> fracPart;  // after it
    bool hasPoint = false;
    bool grouping = false;
    // One per '%'; each multiplies the value by 100.
    int percent = 0;
    bool scientific = false;
    char expLetter = 'E';
    bool expPlus = false;        // always show the exponent's sign
    // Counts '0' and '#' alike, each a minimum digit of the exponent.
    int expDigits = 0;           // '0' placeholders of the exponent
    std::vector<Item> expSuffix; // literals after the exponent
};

// Reads the section once from left to right; literals go to the part the point has reached, or to
// expSuffix once an exponent has begun. "0.00E+00" gives one integer placeholder, two fraction
// placeholders and an exponent of at least two digits shown with its sign.
Section ParseSection(std::string_view p) {
    Section s;
    std::vector<Item>* cur = &s.intPart;
    auto literal = [&](std::string t) {
        if (s.scientific) {
            s.expSuffix.push_back({Item::Literal, std::move(t)});
        } else {
            cur->push_back({Item::Literal, std::move(t)});
        }
    };
    for (std::size_t i = 0; i < p.size(); ++i) {
        char c = p[i];
        if (s.scientific) {
            if (c == '0' || c == '#') {
                // Placeholders count toward the exponent only until its first literal; later ones
                // are printed as they stand.
                if (s.expSuffix.empty()) {
                    ++s.expDigits;
                    continue;
                }
            }
        }
        switch (c) {
        case '0':
        case '#':
            if (!s.scientific) {
                cur->push_back({c == '0' ? Item::Digit0 : Item::DigitHash, {}});
                continue;
            }
            literal(std::string(1, c));
            continue;
        case '.':
            if (!s.hasPoint && !s.scientific) {
                s.hasPoint = true;
                cur = &s.fracPart;
                continue;
            }
            literal(".");
            continue;
        case ',':
            // A comma anywhere among the integer placeholders only switches grouping on and is not
            // printed itself; after the point it is a literal.
            if (!s.scientific && cur == &s.intPart) {
                s.grouping = true;
                continue;
            }
            literal(",");
            continue;
        case '%':
            ++s.percent;
            literal("%");
            continue;
        case 'E':
        case 'e':
            // E or e starts the exponent only when a sign follows, '+' meaning the sign always
            // shows; otherwise the letter is a literal.
            if (!s.scientific && i + 1 < p.size() && (p[i + 1] == '+' || p[i + 1] == '-')) {
                s.scientific = true;
                s.expLetter = c;
                s.expPlus = p[i + 1] == '+';
                ++i;
                continue;
            }
            literal(std::string(1, c));
            continue;
        case '\\':
            // A backslash at the very end is dropped.
            if (i + 1 < p.size()) {
                literal(std::string(1, p[i + 1]));
                ++i;
            }
            continue;
        case '"': {
            std::size_t end = p.find('"', i + 1);
            // An unclosed quote runs to the end of the section.
            if (end == std::string_view::npos) end = p.size();
            literal(std::string(p.substr(i + 1, end - i - 1)));
            i = end;
            continue;
        }
        default:
            literal(std::string(1, c));
            continue;
        }
    }
    return s;
}

// Splits at each ';' outside quotes, skipping the character after a backslash; at least one
// section is always returned, so "0;(0)" gives "0" and "(0)".
std::vector<std::string_view> SplitSections(std::string_view p) {
    std::vector<std::string_view> out;
    std::size_t start = 0;
    bool quoted = false;
    for (std::size_t i = 0; i < p.size(); ++i) {
        if (p[i] == '"') quoted = !quoted;
        else if (p[i] == '\\') ++i;
        else if (p[i] == ';' && !quoted) {
            out.push_back(p.substr(start, i - start));
            start = i + 1;
        }
    }
    out.push_back(p.substr(start));
    return out;
}

int CountDigits(const std::vector<Item>& items) {
    int n = 0;
    for (const auto& it : items)
        if (it.kind != Item::Literal) ++n;
    return n;
}

// Fills the integer placeholders with the integer digits (right-aligned;
// extra digits go to the leftmost placeholder), literals as they stand.
std::string FillInteger(const std::vector<Item>& items, const std::string& digitsIn, bool grouping,
                        char groupSep) {
    const std::string& digits = digitsIn;
    int nPh = CountDigits(items);
    // which placeholders print: '0' always; '#' only when a digit lands there
    // Digits land right-aligned on the placeholders.
    int nd = static_cast<int>(digits.size());
    // Number of digits to emit at each placeholder (index from left).
    std::vector<std::string> at(static_cast<std::size_t>(nPh));
    if (nPh == 0) {
        // no integer placeholder: the integer digits (if any) are dropped,
        // except that a value >= 1 must show: put them before the point.
        std::string out;
        for (const auto& it : items) out += it.text;
        if (nd > 0) out = digits + out;
        return out;
    }
    // Digits are dealt out from the right; whatever is left over goes in front of the leftmost
    // placeholder, so four placeholders with digits "1234567" print "1234" at the first.
    int di = nd - 1;
    for (int k = nPh - 1; k >= 0; --k) {
        if (di >= 0) {
            at[k] = std::string(1, digits[di--]);
        }
    }
    if (di >= 0) at[0] = digits.substr(0, di + 1) + at[0];
    int k = 0;
    std::string out;
    std::vector<std::size_t> digitPos;  // where each printed digit stands
    for (const auto& it : items) {
        if (it.kind == Item::Literal) {
            out += it.text;
            continue;
        }
        std::string t = at[k];
        // An unfilled '0' prints a zero; an unfilled '#' prints nothing.
        if (t.empty() && it.kind == Item::Digit0) t = "0";
        for (char c : t) {
            digitPos.push_back(out.size());
            out.push_back(c);
        }
        ++k;
    }
    // Separators are placed by counting printed digits from the right, skipping literals, so
    // "#,##0" with 1234567 gives "1 234 567" where groupSep is a blank.
    if (grouping && digitPos.size() > 3) {
        // insert separators between digit groups of three, from the right
        std::string g;
        std::size_t n = digitPos.size();
        std::size_t di2 = 0;
        for (std::size_t i = 0; i < out.size(); ++i) {
            if (di2 < n && digitPos[di2] == i) {
                std::size_t fromRight = n - di2;
                if (di2 > 0 && fromRight % 3 == 0) g.push_back(groupSep);
                ++di2;
            }
            g.push_back(out[i]);
        }
        out = g;
    }
    return out;
}

std::string FillFraction(const std::vector<Item>& items, const std::string& fracDigits) {
    // fracDigits has exactly as many digits as there are placeholders.
    int nPh = CountDigits(items);
    // trailing '#' placeholders drop trailing zeros
    int keep = nPh;
    {
        int k = nPh - 1;
        std::vector<Item::Kind> kinds;
        for (const auto& it : items)
            if (it.kind != Item::Literal) kinds.push_back(it.kind);
        while (k >= 0 && kinds[k] == Item::DigitHash && fracDigits[k] == '0') --k;
        keep = k + 1;
    }
    std::string out;
    int k = 0;
    for (const auto& it : items) {
        if (it.kind == Item::Literal) {
            out += it.text;
            continue;
        }
        if (k < keep) out.push_back(fracDigits[k]);
        ++k;
    }
    return out;
}

std::string FormatWithSection(Dec d, const Section& s, char decSep, char groupSep, bool showMinus) {
    // Each '%' moves the point two places: 0.1234 with "0.00%" becomes 12.34 before rounding.
    d.point += 2 * s.percent;
    int nInt = CountDigits(s.intPart);
    int nFrac = CountDigits(s.fracPart);
    std::string out;
    if (s.scientific) {
        int mantInt = std::max(nInt, 1);
        int exp = 0;
        if (!d.IsZero()) {
            // The exponent is taken after rounding so that a carry lands in it: 9.996 with
            // "0.00E+00" rounds to digits "1" at point 2, exponent 1, giving "1.00E+01".
            RoundSignificant(d, mantInt + nFrac);
            exp = d.point - mantInt;
            d.point = mantInt;
        }
        std::string digits = d.digits;
        if (static_cast<int>(digits.size()) < mantInt + nFrac)
            digits += Zeros(mantInt + nFrac - static_cast<int>(digits.size()));
        // A zero mantissa leaves no integer digits, so a '0' placeholder shows "0" and a '#'
        // nothing.
        std::string intDigits = d.IsZero() ? std::string() : digits.substr(0, mantInt);
        // strip leading zeros of the integer digits (zero mantissa)
        std::size_t nz = intDigits.find_first_not_of('0');
        intDigits = nz == std::string::npos ? std::string() : intDigits.substr(nz);
        out += FillInteger(s.intPart, intDigits, s.grouping, groupSep);
        if (s.hasPoint) out.push_back(decSep);
        out += FillFraction(s.fracPart, digits.substr(mantInt, nFrac));
        out.push_back(s.expLetter);
        if (exp < 0) out.push_back('-');
        else if (s.expPlus) out.push_back('+');
        out += ExponentText(exp, s.expDigits);
        for (const auto& it : s.expSuffix) out += it.text;
    } else {
        // 1234.5 with "#,##0.00": rounding to 2 places leaves digits "12345" at point 4, split
        // into "1234" and "5", and the fraction is padded to "50".
        RoundDecimals(d, nFrac);
        std::string intDigits;
        std::string fracDigits;
        if (!d.IsZero()) {
            int n = static_cast<int>(d.digits.size());
            if (d.point > 0) {
                intDigits = d.digits.substr(0, std::min(n, d.point)) + Zeros(d.point - n);
                if (n > d.point) fracDigits = d.digits.substr(d.point);
            } else {
                fracDigits = Zeros(-d.point) + d.digits;
            }
        }
        if (static_cast<int>(fracDigits.size()) < nFrac)
            fracDigits += Zeros(nFrac - static_cast<int>(fracDigits.size()));
        fracDigits.resize(nFrac);
        out += FillInteger(s.intPart, intDigits, s.grouping, groupSep);
        if (s.hasPoint) out.push_back(decSep);
        out += FillFraction(s.fracPart, fracDigits);
    }
    // The minus goes in front of everything, literals included.
    if (showMinus) out.insert(0, 1, '-');
    return out;
}

std::string FormatDec(const Dec& d, std::string_view pattern, char decSep, char groupSep, int sig) {
    // Empty and "General Number" use the general form with a leading zero, so 0.5 gives "0.5".
    if (pattern.empty() || EqualsNoCase(pattern, "General Number")) {
        return GeneralText(d, sig, decSep, true);
    }
    std::string_view p = pattern;
    // Named formats are matched against the whole pattern, before any split.
    if (EqualsNoCase(p, "Fixed")) p = "0.00";
    else if (EqualsNoCase(p, "Standard")) p = "#,##0.00";
    else if (EqualsNoCase(p, "Scientific")) p = "0.00E+00";
    else if (EqualsNoCase(p, "Percent")) p = "0.00%";
    auto sections = SplitSections(p);
    // A negative value with a non-empty second section is written as its magnitude with no minus,
    // that section's own literals marking it; the third section serves only a zero value; all else
    // uses the first section, with a minus for negatives.
    if (d.neg && sections.size() >= 2 && !sections[1].empty()) {
        Dec a = d;
        a.neg = false;
        return FormatWithSection(a, ParseSection(sections[1]), decSep, groupSep, false);
    }
    if (d.IsZero() && sections.size() >= 3 && !sections[2].empty()) {
        return FormatWithSection(d, ParseSection(sections[2]), decSep, groupSep, false);
    }
    return FormatWithSection(d, ParseSection(sections[0]), decSep, groupSep, d.neg);
}

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

}  // namespace

// 15 significant digits for a double and 7 for a float, in the general form with a blank before
// non-negative values.
std::string StrForm(double v) { return StrOf(v, 15); }

std::string StrSingle(float v) { return StrOf(static_cast<double>(v), 7); }

// No blank for the sign, a leading zero, and the caller's decimal separator.
std::string SingleText(float v, char sep) {
    if (!std::isfinite(v)) return NonFinite(v);
    return GeneralText(SigDigits(static_cast<double>(v), 7), 7, sep, true);
}

std::string DoubleText(double v, char sep) {
    if (!std::isfinite(v)) return NonFinite(v);
    return GeneralText(SigDigits(v, 15), 15, sep, true);
}

// A blank before a non-negative value and one after every value, so 2.5 prints as " 2.5 ".
std::string PrintSingle(float v, char sep) {
    std::string t = SingleText(v, sep);
    if (t.empty() || t[0] != '-') t.insert(0, 1, ' ');
    t.push_back(' ');
    return t;
}

std::string PrintInteger(long long v) {
    std::string t = std::to_string(v);
    if (v >= 0) t.insert(0, 1, ' ');
    t.push_back(' ');
    return t;
}

std::string GroupedWhole(long long v) {
    // The magnitude in unsigned arithmetic, so the most negative count has one too.
    const unsigned long long magnitude =
        v < 0 ? 0ULL - static_cast<unsigned long long>(v) : static_cast<unsigned long long>(v);
    const std::string digits = std::to_string(magnitude);
    std::string out = v < 0 ? "-" : "";
    for (std::size_t i = 0; i < digits.size(); ++i) {
        // A blank goes before each digit whose count from the right is a multiple of three:
        // 1234567 gives "1 234 567".
        if (i > 0 && (digits.size() - i) % 3 == 0) out.push_back(' ');
        out.push_back(digits[i]);
    }
    return out;
}

std::string FormatNumber(double v, std::string_view pattern, char decSep, char groupSep) {
    if (!std::isfinite(v)) return NonFinite(v);
    // The value is rounded to 15 significant digits first, and the pattern then rounds that
    // decimal, not the binary value.
    return FormatDec(SigDigits(v, 15), pattern, decSep, groupSep, 15);
}

std::string FormatSingle(float v, std::string_view pattern, char decSep, char groupSep) {
    if (!std::isfinite(v)) return NonFinite(v);
    return FormatDec(SigDigits(static_cast<double>(v), 7), pattern, decSep, groupSep, 7);
}

// After trimming blanks and tabs at both ends, accepts an optional sign, digits with one sep as
// decimal point, group separators between integer digits and an optional exponent with digits;
// anything left over fails. A digit must come before the exponent, so "." and "E5" fail while ".5"
// passes.
bool ParseNumber(std::string_view text, char sep, double& out, char groupSep) {
    std::size_t b = 0;
    std::size_t e = text.size();
    while (b < e && IsBlank(text[b])) ++b;
    while (e > b && IsBlank(text[e - 1])) --e;
    std::string_view t = text.substr(b, e - b);
    std::string clean;
    std::size_t i = 0;
    if (i < t.size() && (t[i] == '+' || t[i] == '-')) {
        // A plus is dropped and sep becomes '.', since std::from_chars takes no leading plus and
        // only '.' as its point.
        if (t[i] == '-') clean.push_back('-');
        ++i;
    }
    int digits = 0;
    bool point = false;
    // A group separator is skipped only after a digit, before the point and with a digit next:
    // with ',' as groupSep "1,234" reads 1234, while "1,,2" stops at the first ',' and then fails.
    for (; i < t.size(); ++i) {
        char c = t[i];
        if (c >= '0' && c <= '9') {
            clean.push_back(c);
            ++digits;
        } else if (c == sep && !point) {
            point = true;
            clean.push_back('.');
        } else if (groupSep != '\0' && c == groupSep && !point && digits > 0 && i + 1 < t.size() &&
                   t[i + 1] >= '0' && t[i + 1] <= '9') {
            // group separator between digits of the integer part
        } else {
            break;
        }
    }
    if (digits == 0) return false;
    if (i < t.size() && (t[i] == 'E' || t[i] == 'e')) {
        clean.push_back('e');
        ++i;
        if (i < t.size() && (t[i] == '+' || t[i] == '-')) {
            if (t[i] == '-') clean.push_back('-');
            ++i;
        }
        int ed = 0;
        for (; i < t.size() && t[i] >= '0' && t[i] <= '9'; ++i) {
            clean.push_back(t[i]);
            ++ed;
        }
        if (ed == 0) return false;
    }
    if (i != t.size()) return false;
    double v = 0;
    auto r = std::from_chars(clean.data(), clean.data() + clean.size(), v);
    // Out of range with a written negative exponent is taken as underflow and gives 0; anything
    // else out of range, such as "1e999", fails.
    if (r.ec == std::errc::result_out_of_range) {
        // underflow to zero is fine; overflow is not
        if (clean.find('e') != std::string::npos && clean.find("e-") != std::string::npos) {
            out = 0.0;
            return true;
        }
        return false;
    }
    if (r.ec != std::errc() || r.ptr != clean.data() + clean.size()) return false;
    out = v;
    return true;
}

bool ParseSingle(std::string_view text, char sep, float& out, char groupSep) {
    double d = 0;
    if (!ParseNumber(text, sep, d, groupSep)) return false;
    // Fails too where the double lies beyond the float range.
    return ToSingle(d, out);
}

double SingleAsDouble(float v) {
    double d = static_cast<double>(v);
    // The float is widened through its seven-digit text, so 0.1f gives the double 0.1 rather than
    // its exact binary value; where the parse fails the plain widening stays.
    if (std::isfinite(v)) ParseNumber(SingleText(v, '.'), '.', d);
    return d;
}

// Reads the longest number at the start and ignores what follows; text with no digits gives 0
// rather than an error, so "12abc" is 12 and "abc" is 0.
double Val(std::string_view text) {
    // blanks, tabs and line feeds are skipped anywhere
    std::string t;
    for (char c : text)
        if (c != ' ' && c != '\t' && c != '\n' && c != '\r') t.push_back(c);
    std::size_t i = 0;
    // &H and &O read hex and octal digits up to the first one not of the base; more than 32 bits,
    // or no digit at all, gives 0. An & followed by any other letter falls through to the decimal
    // reading with i still 0, which finds no digit and gives 0.
    if (t.size() >= 2 && t[0] == '&') {
        char k = Lower(t[1]);
        int base = k == 'h' ? 16 : (k == 'o' ? 8 : 0);
        if (base) {
            long long v = 0;
            bool any = false;
            for (i = 2; i < t.size(); ++i) {
                char c = Lower(t[i]);
                int dv = (c >= '0' && c <= '9') ? c - '0' : (c >= 'a' && c <= 'f') ? c - 'a' + 10 : 99;
                if (dv >= base) break;
                v = v * base + dv;
                any = true;
                if (v > 0xFFFFFFFFLL) return 0.0;
            }
            if (!any) return 0.0;
            // up to 4 hex digits are an Integer, up to 8 a Long (two's complement)
            if (v <= 0xFFFF && (i - 2) <= (base == 16 ? 4u : 6u)) return static_cast<double>(static_cast<int16_t>(v));
            return static_cast<double>(static_cast<int32_t>(static_cast<uint32_t>(v)));
        }
    }
    std::string clean;
    if (i < t.size() && (t[i] == '+' || t[i] == '-')) {
        if (t[i] == '-') clean.push_back('-');
        ++i;
    }
    int digits = 0;
    bool point = false;
    for (; i < t.size(); ++i) {
        char c = t[i];
        if (c >= '0' && c <= '9') {
            clean.push_back(c);
            ++digits;
        } else if (c == '.' && !point) {
            point = true;
            clean.push_back('.');
        } else {
            break;
        }
    }
    if (digits == 0) return 0.0;
    // D is read as an exponent letter like E; an exponent with no digits is left out, so "1e" is
    // 1.
    if (i < t.size() && (Lower(t[i]) == 'e' || Lower(t[i]) == 'd')) {
        std::size_t j = i + 1;
        std::string ex = "e";
        if (j < t.size() && (t[j] == '+' || t[j] == '-')) {
            if (t[j] == '-') ex.push_back('-');
            ++j;
        }
        int ed = 0;
        for (; j < t.size() && t[j] >= '0' && t[j] <= '9'; ++j) {
            ex.push_back(t[j]);
            ++ed;
        }
        if (ed > 0) clean += ex;
    }
    double v = 0;
    auto r = std::from_chars(clean.data(), clean.data() + clean.size(), v);
    // Overflow and underflow both give 0.
    if (r.ec == std::errc::result_out_of_range) return 0.0;
    if (r.ec != std::errc()) return 0.0;
    return v;
}

// NaN fails, and so does any value whose float is infinite, infinities included.
bool ToSingle(double v, float& out) {
    if (std::isnan(v)) return false;
    float f = static_cast<float>(v);
    if (std::isinf(f)) return false;
    out = f;
    return true;
}

namespace {
// Ties go to the even neighbour: 2.5 gives 2, 3.5 gives 4, and -2.5 (floor -3, odd) gives -2.
// Non-finite values fail.
bool RoundHalfEven(double v, double& r) {
    if (!std::isfinite(v)) return false;
    double f = std::floor(v);
    double diff = v - f;
    if (diff > 0.5) f += 1.0;
    else if (diff == 0.5 && std::fmod(f, 2.0) != 0.0) f += 1.0;
    r = f;
    return true;
}
}  // namespace

bool CInt(double v, int16_t& out) {
    double r = 0;
    // The range is checked after rounding, so 32767.4 passes and 32767.5, rounded to 32768, fails.
    if (!RoundHalfEven(v, r) || r < -32768.0 || r > 32767.0) return false;
    out = static_cast<int16_t>(r);
    return true;
}

bool CLng(double v, int32_t& out) {
    double r = 0;
    if (!RoundHalfEven(v, r) || r < -2147483648.0 || r > 2147483647.0) return false;
    out = static_cast<int32_t>(r);
    return true;
}

std::string PasI(long long v, int w) {
    std::string s = std::to_string(v);
    // Padded on the left with blanks to w; a longer number is not cut.
    if (static_cast<int>(s.size()) < w) s.insert(0, static_cast<std::size_t>(w) - s.size(), ' ');
    return s;
}

std::string PasF(double v, int w, int d) {
    std::string s;
    if (!std::isfinite(v)) {
        s = NonFinite(v);
    } else {
        // A negative count of decimals is taken as 0.
        if (d < 0) d = 0;
        // keep is point + d, so the exact binary value is rounded half away to d decimals: 2.5
        // with d 0 prints "3", and -0.001 with d 2 prints "0.00" because the rounded zero loses
        // its sign.
        Dec x = RoundExactHalfAway(v, [d](const Dec& y) { return y.point + d; });
        if (x.neg) s.push_back('-');
        int n = static_cast<int>(x.digits.size());
        if (x.IsZero() || x.point <= 0) {
            s.push_back('0');
        } else {
            s += x.digits.substr(0, std::min(n, x.point));
            s += Zeros(x.point - n);
        }
        if (d > 0) {
            s.push_back('.');
            std::string frac;
            if (!x.IsZero()) {
                if (x.point >= 0) {
                    if (n > x.point) frac = x.digits.substr(x.point);
                } else {
                    frac = Zeros(-x.point) + x.digits;
                }
            }
            // After rounding there are at most d fraction digits, so this only pads with zeros.
            frac.resize(static_cast<std::size_t>(d), '0');
            s += frac;
        }
    }
    if (static_cast<int>(s.size()) < w) s.insert(0, static_cast<std::size_t>(w) - s.size(), ' ');
    return s;
}

std::string PasE(double v, int w) {
    if (w < 10) w = 10;
    if (!std::isfinite(v)) {
        std::string s = NonFinite(v);
        if (static_cast<int>(s.size()) < w) s.insert(0, static_cast<std::size_t>(w) - s.size(), ' ');
        return s;
    }
    // The other 8 places hold the sign or blank, the point, the E, the exponent's sign and four
    // exponent digits, so the text is exactly w wide: 1234.5 with w 12 keeps 4 digits and prints "
    // 1.235E+0003".
    int sig = w - 8;
    Dec x = RoundExactHalfAway(v, [sig](const Dec&) { return sig; });
    std::string s;
    s.push_back(x.neg && !x.IsZero() ? '-' : ' ');
    std::string digits = x.digits;
    digits.resize(static_cast<std::size_t>(sig), '0');
    // Zero prints as zeros with exponent 0.
    int exp = x.IsZero() ? 0 : x.point - 1;
    s.push_back(digits[0]);
    s.push_back('.');
    s.append(digits, 1, std::string::npos);
    s.push_back('E');
    s.push_back(exp < 0 ? '-' : '+');
    s += ExponentText(exp, 4);
    return s;
}

float Round4(float value) {
    // Non-finite values and text that does not parse give 0.
    if (!std::isfinite(value)) return 0.0f;
    // First the seven-significant-digit text of the Single, then that decimal
    // value rounded to four places, then read back.
    const std::string text = FormatSingle(value, "####0.0000", '.');
    float back = 0;
    if (!ParseSingle(text, '.', back)) return 0.0f;
    return back + 0.0f;  // no negative zero
}

}  // namespace plat
