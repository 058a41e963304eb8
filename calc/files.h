// Task files by name: the main program spells some extensions in capitals
// (stem.TRN, stem.MMT) and the calculation in small letters; names are
// compared without regard to case.
#pragma once

#include <string>

namespace kv::calc {

// The existing file whose name equals that of `path` without regard to case
// (the exact name first); empty when there is none.
std::string FindTaskFile(const std::string& path);
bool TaskFileExists(const std::string& path);
// Deletes every file of that name (any case).
void DeleteTaskFile(const std::string& path);

}  // namespace kv::calc
