// What the protocol tests share: the string table as the builders take it,
// a protocol split into its lines, and the lines the pieces make.
#pragma once

#include "evaluation/protocol_pieces.h"
#include "platform/core/cp1250.h"
#include "platform/qt/strings.h"

#include <algorithm>
#include <string>
#include <vector>

namespace prottest {

inline std::string Text(int id) { return plat::LoadResString(id).toStdString(); }

inline const kv::eval::ProtocolTextFn& Texts() {
    static const kv::eval::ProtocolTextFn fn = [](int id) { return Text(id); };
    return fn;
}

// The protocol's lines in UTF-8, without their CR LF; a line that lacks it
// (or a lone LF) fails the split: the result ends with "<no CR LF>".
inline std::vector<std::string> Lines(const std::string& bytes) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < bytes.size()) {
        const std::size_t end = bytes.find("\r\n", start);
        if (end == std::string::npos) {
            lines.push_back("<no CR LF>");
            break;
        }
        lines.push_back(plat::FromCp1250(bytes.substr(start, end - start)));
        start = end + 2;
    }
    return lines;
}

// A line of the pieces: `piece` followed by text n of the table.
inline std::string PieceText(const char* piece, int id) { return std::string(piece) + Text(id); }

inline bool Has(const std::vector<std::string>& lines, const std::string& line) {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

// The index of a line, or -1.
inline int IndexOf(const std::vector<std::string>& lines, const std::string& line) {
    const auto it = std::find(lines.begin(), lines.end(), line);
    return it == lines.end() ? -1 : int(it - lines.begin());
}

// Does any line start with the piece and text n?
inline bool HasText(const std::vector<std::string>& lines, const char* piece, int id) {
    const std::string head = PieceText(piece, id);
    return std::any_of(lines.begin(), lines.end(), [&](const std::string& l) { return l.rfind(head, 0) == 0; });
}

}  // namespace prottest
