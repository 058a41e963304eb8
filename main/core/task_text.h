// Windows-1250 text of the task files, used until the platform codec is in
// place for every caller. Undefined bytes map to the C1 code points of the
// same value, so any byte string survives a decode/encode round trip.
#pragma once

#include <string>
#include <string_view>

namespace kv::tasktext {

std::string Cp1250ToUtf8(std::string_view bytes);
// Characters outside the code page become '?'.
std::string Utf8ToCp1250(std::string_view utf8);

}  // namespace kv::tasktext
