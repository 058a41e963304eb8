// The single-byte code page of the task files (Windows-1250, Central
// European) and the fixed-width texts of records.
//
// In memory texts are UTF-8; on disk they are Windows-1250 bytes. Every byte
// of Windows-1250 has a character (the five unassigned bytes 0x81, 0x83,
// 0x88, 0x90, 0x98 are carried as U+0081 ... so a round trip keeps them).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace plat {

// UTF-8 to Windows-1250 bytes; a character the code page lacks becomes '?'.
// Malformed UTF-8 bytes become '?' too.
std::string ToCp1250(std::string_view utf8);

// Windows-1250 bytes to UTF-8 (never fails).
std::string FromCp1250(std::string_view bytes);

// Windows-1250 bytes in upper case: a-z and every small letter of the code
// page that has a capital in it (š → Š, ř → Ř, ľ → Ľ, ...); other bytes
// (ß, µ, digits, signs) stay.
std::string UpperCaseCp1250(std::string_view bytes);

// A UTF-8 text whose first character is a small letter with a capital in
// the code page, with that capital ("relativní …" → "Relativní …",
// "úloha" → "Úloha"); any other text as it stands.
std::string CapitalizeFirstLetter(std::string_view utf8);

// Number of Windows-1250 bytes the UTF-8 text takes (characters).
std::size_t Cp1250Length(std::string_view utf8);

// A fixed-width field: the text in Windows-1250, cut to `width` bytes or
// filled up with blanks to it.
std::string FixedText(std::string_view utf8, std::size_t width);

// Reading a fixed field back:
//  FromFixed: the bytes as they are, in UTF-8 (blanks and zero bytes kept);
//  TrimFixed: without surrounding blanks, and without zero bytes at either
//  end (a record that was never filled holds zero bytes, which read as an
//  empty text).
std::string FromFixed(std::string_view bytes);
std::string TrimFixed(std::string_view bytes);

// Blanks removed at both ends / at the end only (blank = ' ' only, as the
// system's Trim does). Work on UTF-8 or bytes alike.
std::string_view TrimBlanks(std::string_view s);
std::string_view TrimTrailingBlanks(std::string_view s);

}  // namespace plat
