// A QTextDocument (or a part of it) as RTF bytes.
//
// "{\rtf1\ansi\ansicpg1250\deff0\uc1", the font table (font 0 the
// document's default family, then each family used, all with charset 238
// and their style hint), the colour table (entry 0 empty), then per
// paragraph "\pard" with its tab stops, alignment and indents and its runs
// as "\plain\fN\fsN" with the styles, colour and highlight; text through
// EscapeText, pictures as "\pict\pngblip"/"\jpegblip" hex, groups kept from
// reading written back unchanged, tables as "\trowd" rows. Each paragraph
// ends with "\par" and CR LF; the document ends with "}". Apart from kept
// groups the result holds only ASCII bytes.
#pragma once

#include <string>

class QTextDocument;

namespace kv::rtf {

// The whole document; every paragraph, the last included, ends with "\par".
std::string WriteRtf(const QTextDocument& doc);

// The characters from `from` to `to` (document positions). A paragraph ends
// with "\par" only when its end lies inside the range, so a part of one line
// is written without a line break. A range across table cells writes the
// whole table.
std::string WriteRtf(const QTextDocument& doc, int from, int to);

}  // namespace kv::rtf
