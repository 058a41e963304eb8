// Tokens of an RTF byte stream: plain C++ over bytes, no Qt, so the writers
// of the calculation program can share it.
//
// The tokenizer never fails and never reads past the end: a control word's
// parameter is clamped to the 32-bit range, "\bin N" takes at most the bytes
// that remain, a lone backslash at the end is dropped, and a broken "\'h"
// gives a BrokenHex token. Carriage returns, line feeds and zero bytes
// outside "\bin" data are not text in RTF and are skipped.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace kv::rtf {

enum class TokenKind {
    GroupStart,     // "{"
    GroupEnd,       // "}"
    ControlWord,    // "\word" or "\word-123"; `text` is the word
    ControlSymbol,  // "\" and one character that is not a letter; `text` is that character
    HexByte,        // "\'hh"; `param` is the byte
    BrokenHex,      // "\'" without two hex digits (the digit present is eaten)
    Text,           // a run of bytes that are not "\", "{", "}", CR, LF or NUL
    Binary,         // the data of "\bin N", right after its control word
    End,            // no more input
};

struct Token {
    TokenKind kind = TokenKind::End;
    std::string_view text;
    bool hasParam = false;
    int32_t param = 0;
    std::size_t begin = 0, end = 0;  // byte offsets of the token in the input
};

class Tokenizer {
public:
    explicit Tokenizer(std::string_view bytes) : s_(bytes) {}
    Token Next();
    std::size_t Position() const { return pos_; }

private:
    std::string_view s_;
    std::size_t pos_ = 0;
    std::size_t binPending_ = 0;  // bytes of "\bin" data still to hand out
    bool binNext_ = false;
};

// Longest control word kept; longer words are read whole and never match.
constexpr std::size_t kMaxControlWord = 32;

}  // namespace kv::rtf
