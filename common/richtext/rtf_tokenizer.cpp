/*
 * Splits RTF bytes into tokens one call at a time, each call to Next advancing a single position
 * over the held byte view. After a "\bin N" control word with a positive parameter, the following
 * call hands out the next N bytes (fewer if the input ends) as one Binary token without inspecting
 * them, so braces and backslashes inside binary data are not parsed. Otherwise CR, LF and NUL are
 * skipped between tokens, and text runs stop at them as well as at a backslash or a brace.
 */
#include "common/richtext/rtf_tokenizer.h"

#include <limits>

namespace kv::rtf {
namespace {

bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
// Returns -1 for any non-hex character, which is how the "\'" branch below tells a HexByte from a
// BrokenHex.
int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}
bool IsSkipped(char c) { return c == '\r' || c == '\n' || c == '\0'; }

}  // namespace

Token Tokenizer::Next() {
    Token t;
    if (binNext_) {
        binNext_ = false;
        // The min keeps the view inside the input: "\bin 100" with 40 bytes left gives a 40-byte
        // token and leaves pos_ at the end.
        const std::size_t n = std::min(binPending_, s_.size() - pos_);
        binPending_ = 0;
        t.kind = TokenKind::Binary;
        t.begin = pos_;
        t.text = s_.substr(pos_, n);
        pos_ += n;
        t.end = pos_;
        return t;
    }
    while (pos_ < s_.size() && IsSkipped(s_[pos_])) ++pos_;
    t.begin = pos_;
    // At the end the token keeps its default kind End, with begin equal to end.
    if (pos_ >= s_.size()) {
        t.end = pos_;
        return t;
    }
    const char c = s_[pos_];
    if (c == '{' || c == '}') {
        t.kind = c == '{' ? TokenKind::GroupStart : TokenKind::GroupEnd;
        t.end = ++pos_;
        return t;
    }
    // The run has at least one byte, because c is none of the stop characters.
    if (c != '\\') {
        std::size_t e = pos_;
        while (e < s_.size() && s_[e] != '\\' && s_[e] != '{' && s_[e] != '}' && !IsSkipped(s_[e])) ++e;
        t.kind = TokenKind::Text;
        t.text = s_.substr(pos_, e - pos_);
        pos_ = t.end = e;
        return t;
    }
    // A backslash.
    ++pos_;
    if (pos_ >= s_.size()) {  // lone backslash at the end: nothing
        t.end = pos_;
        return t;
    }
    const char d = s_[pos_];
    if (IsLetter(d)) {
        std::size_t e = pos_;
        while (e < s_.size() && IsLetter(s_[e])) ++e;
        t.kind = TokenKind::ControlWord;
        // A word longer than kMaxControlWord is cut to kMaxControlWord + 1 letters, so it can
        // never equal a word of up to 32 letters, yet all of its letters are still consumed.
        t.text = s_.substr(pos_, std::min(e - pos_, kMaxControlWord + 1));
        pos_ = e;
        // A minus counts only when a digit follows it; in "\li-x" the '-' is left to be read as
        // text.
        const bool negative = pos_ + 1 < s_.size() && s_[pos_] == '-' && IsDigit(s_[pos_ + 1]);
        if (negative) ++pos_;
        if (pos_ < s_.size() && IsDigit(s_[pos_])) {
            int64_t v = 0;
            while (pos_ < s_.size() && IsDigit(s_[pos_])) {
                // Growth stops once v passes 2^31, so v * 10 cannot overflow int64 however long
                // the digit string is, and the extra digits are still consumed. "-2147483648"
                // reaches 2147483648 before negation and gives exactly INT32_MIN, while
                // "\fs99999999999" is clamped to INT32_MAX.
                if (v <= int64_t(std::numeric_limits<int32_t>::max()) + 1) v = v * 10 + (s_[pos_] - '0');
                ++pos_;
            }
            if (negative) v = -v;
            v = std::max<int64_t>(std::numeric_limits<int32_t>::min(),
                                  std::min<int64_t>(std::numeric_limits<int32_t>::max(), v));
            t.hasParam = true;
            t.param = int32_t(v);
        }
        // Because one space is eaten here, "\b text" gives the word "b" followed by the text
        // "text".
        if (pos_ < s_.size() && s_[pos_] == ' ') ++pos_;  // the delimiter belongs to the word
        t.end = pos_;
        // A "\bin" with no parameter, or with zero or a negative one, sets nothing, so the bytes
        // after it are tokenized normally.
        if (t.text == "bin" && t.hasParam && t.param > 0) {
            binPending_ = std::size_t(t.param);
            binNext_ = true;
        }
        return t;
    }
    if (d == '\'') {
        ++pos_;
        const int h1 = pos_ < s_.size() ? HexValue(s_[pos_]) : -1;
        const int h2 = pos_ + 1 < s_.size() ? HexValue(s_[pos_ + 1]) : -1;
        if (h1 >= 0 && h2 >= 0) {
            t.kind = TokenKind::HexByte;
            t.param = h1 * 16 + h2;
            pos_ += 2;
        } else {
            t.kind = TokenKind::BrokenHex;
            // A single valid digit is consumed: "\'4x" takes "\'4" and leaves "x" as text. With no
            // digit at all, only "\'" is taken.
            if (h1 >= 0) ++pos_;
        }
        t.end = pos_;
        return t;
    }
    // Any other character after the backslash becomes a ControlSymbol, including '{', '}', '\\', a
    // space, and also CR or LF, which are not skipped here.
    t.kind = TokenKind::ControlSymbol;
    t.text = s_.substr(pos_, 1);
    t.end = ++pos_;
    return t;
}

}  // namespace kv::rtf
