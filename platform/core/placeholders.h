// Texts of the string tables with numbered places for what a message names
// ("Chyba ve vstupním souboru %1 na řádku %2."), filled without Qt. Qt code
// fills them with QString::arg.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

namespace plat {

// `pattern` with every "%1" … "%9" replaced by the value of that number, in
// one pass: a value is never searched again, so a file name that holds "%2"
// stays as it is. A mark without a value and any other '%' stay as written.
std::string FillPlaceholders(std::string_view pattern, std::initializer_list<std::string_view> values);

}  // namespace plat
