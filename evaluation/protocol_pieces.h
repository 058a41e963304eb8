// What the two evaluation protocols are made of: the RTF pieces every line
// starts with, the number forms, and the text lookup the builders take.
//
// A protocol is Windows-1250 bytes: the texts of the string table go in as
// raw bytes (they hold no "\", "{" or "}"), the task's name line through
// rtf::EscapeText, so whatever the name holds stays one line of text.
// Numbers use the decimal separator given, formatted in two steps
// (plat::FormatSingle). Plain C++; no widgets.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace kv::eval {

namespace piece {
inline constexpr const char* L = "\\par \\plain\\f5\\fs16\\ql\\ulnone \\tab ";
inline constexpr const char* LB = "\\par \\plain\\f5\\fs16\\b\\ql\\ulnone \\tab ";
inline constexpr const char* LN = "\\par \\plain\\f5\\fs16\\ql\\ulnone \\tab \\b ";
inline constexpr const char* L2 = "\\par \\plain\\f5\\fs16\\ql\\ulnone \\tab\\tab ";
inline constexpr const char* L3 = "\\par \\plain\\f5\\fs16\\ql\\ulnone \\tab\\tab\\tab ";
inline constexpr const char* L3B = "\\par \\plain\\f5\\fs16\\ql\\ulnone \\tab\\tab\\tab \\b ";
inline constexpr const char* V = " \\tab \\plain\\f5\\fs16\\ql\\ulnone ";
inline constexpr const char* T = " \\tab ";
inline constexpr const char* S4 = "\\par \\plain\\f5\\fs4\\ql\\ulnone \\tab ";
inline constexpr const char* S4N = "\\par \\plain\\f5\\fs4\\ql\\ulnone \\tab";
inline constexpr const char* S5 = "\\par \\plain\\f5\\fs5\\ql\\ulnone \\tab";
inline constexpr const char* H0 = "\\par \\plain\\f5\\fs22\\b\\ql\\ulnone \\tab\\highlight5\\cf4   ";
inline constexpr const char* H = "\\par \\plain\\f5\\fs18\\b\\ql\\ulnone \\tab\\highlight5\\cf4   ";
inline constexpr const char* E1 = " \\tab\\highlight0\\cf0 ";
inline constexpr const char* E2 = " \\tab\\tab\\highlight0\\cf0 ";
inline constexpr const char* E3 = " \\tab\\tab\\tab\\highlight0\\cf0 ";
}  // namespace piece

// The annual condensation of the calculation's balance, as both protocols
// report it.
enum class CondensationVerdict {
    NotReported,   // no balance (empty text or Mc,a ≤ −1)
    None,          // Mc,a = 0: met
    Evaporates,    // Mc,a ≠ 0 and "ano": met
    Remains,       // Mc,a ≠ 0 and any other text (case counts): not met
};
CondensationVerdict EvaluateCondensation(float mca, const std::string& evaporation);

// The ids of the condensation block's texts in one protocol.
struct CondensationTexts {
    int results, noCondensate, condensate, amount, evaporates, remains, met, notMet;
};

// A text of the string table by id, in UTF-8.
using ProtocolTextFn = std::function<std::string(int id)>;

// The lines of a protocol, joined with CR LF after each.
class ProtocolLines {
public:
    ProtocolLines(ProtocolTextFn texts, char decimalSeparator) : texts_(std::move(texts)), sep_(decimalSeparator) {}

    // Starts a new line / appends to the current one.
    ProtocolLines& Line(std::string_view rawBytes);
    ProtocolLines& Add(std::string_view rawBytes);
    // Text n of the string table, as raw Windows-1250 bytes.
    ProtocolLines& Text(int id);
    // The task's name line: blanks around removed, escaped for RTF (a
    // backslash or brace is text, a letter outside the code page "\uN?").
    ProtocolLines& Name(std::string_view utf8);
    // Numbers: "fixed" (two decimals), "####0.000", "0.000", "0.000 e-00".
    ProtocolLines& Fixed(float v) { return Number(v, "0.00"); }
    ProtocolLines& Factor(float v) { return Number(v, "0.000"); }
    ProtocolLines& Amount(float v) { return Number(v, "0.000 e-00"); }
    ProtocolLines& Number(float v, std::string_view pattern);

    // The results block of the condensation (nothing when not reported):
    // L results T noCondensate, L3B met; or L results T condensate,
    // L3 amount Mc,a " kg", then L3 evaporates L3B met or L3 remains
    // L3B notMet.
    void Condensation(CondensationVerdict verdict, float mca, const CondensationTexts& ids);

    // The RTF header: "{\rtf1", the font table, the tab stops of the first
    // section ("\pard\tx0..."), the colour table.
    void Header(std::string_view firstTabStops);

    // All lines, each followed by CR LF.
    std::string Bytes() const;

private:
    ProtocolTextFn texts_;
    char sep_;
    std::vector<std::string> lines_;
};

}  // namespace kv::eval
