// Text written into an RTF body. Plain C++ without Qt: the calculation
// program's protocol uses it as well as the rich-text writer.
#pragma once

#include <string>
#include <string_view>

namespace kv::rtf {

enum class NonAscii {
    // Every character of Windows-1250 at or above 0x80 as "\'hh", all other
    // characters beyond ASCII as "\uN?": the result holds only ASCII bytes.
    Escaped,
    // Characters of Windows-1250 stay raw bytes (as the protocols of the
    // calculation and evaluation programs have always written them); only
    // characters the code page lacks become "\uN?".
    RawCp1250,
};

// `utf8` as RTF body text: "\", "{" and "}" escaped, TAB as "\tab ", the
// line separator U+2028 as "\line ", other control characters dropped.
// Malformed UTF-8 bytes become "?". A control word is always closed by a
// blank, so the result may be followed by any text.
std::string EscapeText(std::string_view utf8, NonAscii form = NonAscii::Escaped);

}  // namespace kv::rtf
