// The calculation program's string table read straight from the source tree,
// for tests of the protocol that need the real texts.
#pragma once

#include <map>
#include <string>

namespace kvtest {

// id -> UTF-8 text of the files of resources/strings/calc/.
const std::map<int, std::string>& SolvarTexts();
// The text of one id ("" when the table lacks it).
std::string SolvarText(int id);

}  // namespace kvtest
