// RTF bytes into a QTextDocument (no widget needed).
//
// Read: the font table (charset and style hint; " CE" after a Central
// European name is the charset variant of the family), the colour table
// wherever it stands, paragraphs with tab stops, alignment, indents and
// spacing, character runs with font, size, bold, italic, underline,
// strikethrough, super-/subscript, colour and highlight, "\tab", "\line",
// the named special characters, "\uN" with its "\ucN" fallback, PNG and
// JPEG pictures, "\trowd" tables, field results. Bytes are decoded by the
// current font's charset (238 Windows-1250, 0 Windows-1252, others by
// "\ansicpgN", else Windows-1250). Destinations that carry no text are
// skipped; pictures of other kinds and objects are kept byte for byte as
// placeholders of their size. Anything unknown is ignored, its text kept.
//
// Any input is read without failing: nesting beyond a limit is read flat,
// numbers are clamped (sizes to 1638 pt, lengths to a sheet), what follows
// the last closing brace is ignored, and a truncated file keeps what was
// read. Input that does not start with "{\rtf" is plain Windows-1250 text.
#pragma once

#include <string_view>

class QTextCursor;
class QTextDocument;

namespace kv::rtf {

// Replaces the whole content of `doc` (and clears its undo history).
void LoadRtf(QTextDocument& doc, std::string_view bytes);

// Replaces the cursor's selection (or inserts at it) by the RTF, as one
// undoable step. A final "\par" of the RTF breaks the line at the end of
// the inserted text; paragraphs without one take no paragraph format.
void InsertRtf(QTextCursor& cursor, std::string_view bytes);

// Groups nested deeper than this are read as if they were not groups.
constexpr int kMaxGroupDepth = 256;

}  // namespace kv::rtf
