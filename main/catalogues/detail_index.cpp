#include "main/catalogues/detail_index.h"

#include <algorithm>
#include <cstring>

#include "platform/core/cp1250.h"
#include "platform/core/files.h"
#include "platform/core/textfile.h"

namespace kv {

namespace {

std::string IndexTrim(std::string_view s) { return std::string(plat::TrimBlanks(s)); }

bool IsMarker(std::string_view line, const char* marker) { return plat::TrimBlanks(line) == marker; }

// Names and categories: without surrounding blanks, case folded.
bool SameIndexName(std::string_view a, std::string_view b) {
    return plat::FoldCase(plat::TrimBlanks(a)) == plat::FoldCase(plat::TrimBlanks(b));
}

// The lines of the index and a cursor over them; a read past the last line
// is the error the readers report (the end line is missing).
struct IndexCursor {
    std::vector<std::string> lines;
    size_t pos = 0;
    bool Next(std::string& line) {
        if (pos >= lines.size()) return false;
        line = lines[pos++];
        return true;
    }
};

enum class IndexOpen { Ok, CannotOpen, Empty };

IndexOpen OpenIndex(const std::string& indexPath, IndexCursor& cursor) {
    const auto resolved = plat::ResolveNoCase(indexPath);
    if (!resolved || !plat::FileExistsNoCase(*resolved)) return IndexOpen::CannotOpen;
    std::string bytes;
    if (plat::ReadWholeFile(*resolved, bytes, plat::LinkRule::Follow) != plat::FileErrorKind::None)
        return IndexOpen::CannotOpen;
    if (bytes.empty()) return IndexOpen::Empty;
    plat::TextReader reader;
    reader.OpenBytes(std::move(bytes));
    std::string line;
    while (!reader.AtEnd() && reader.ReadLine(line) == plat::FileErrorKind::None)
        cursor.lines.push_back(line);
    return IndexOpen::Ok;
}

// The readers' opening: false with their message when the index cannot be
// opened or is empty.
bool OpenForReader(const std::string& indexPath, IndexCursor& cursor, MessageIds& message) {
    switch (OpenIndex(indexPath, cursor)) {
    case IndexOpen::CannotOpen:
        message = {1899, 1042};
        return false;
    case IndexOpen::Empty:
        message = {1900, 1901, 0, 1042};
        return false;
    case IndexOpen::Ok:
        break;
    }
    return true;
}

size_t CharCount(std::string_view s) {
    return size_t(std::count_if(s.begin(), s.end(), [](char c) { return (uint8_t(c) & 0xC0) != 0x80; }));
}

// Letters of the code page above ASCII (capitals and small letters with
// their marks).
bool IsCp1250Letter(uint8_t b) {
    if (b >= 0xC0) return b != 0xD7 && b != 0xF7;
    static const uint8_t letters[] = {0x8A, 0x8C, 0x8D, 0x8E, 0x8F, 0x9A, 0x9C, 0x9D, 0x9E, 0x9F,
                                      0xA3, 0xA5, 0xAA, 0xAF, 0xB3, 0xB9, 0xBA, 0xBC, 0xBE, 0xBF};
    return std::find(std::begin(letters), std::end(letters), b) != std::end(letters);
}

// The frame of the three writers: the index read whole, the writer's pass,
// the new lines written to a temporary file and renamed over the index.
struct WriterFrame {
    std::string path;  // the index as the disk spells it
    IndexCursor cursor;
};

bool OpenForWriter(const std::string& catDir, int secondLine, WriterFrame& frame, IndexWrite& out) {
    frame.path = DetailIndexPath(catDir);
    switch (OpenIndex(frame.path, frame.cursor)) {
    case IndexOpen::CannotOpen:
        out.message = {1040, secondLine};
        return false;
    case IndexOpen::Empty:
        out.message = {1900, secondLine};
        return false;
    case IndexOpen::Ok:
        return true;
    }
    return false;
}

bool ReplaceIndex(const std::string& path, const std::vector<std::string>& lines, int secondLine,
                  IndexWrite& out) {
    plat::SafeFileWriter writer;
    if (writer.Open(path) != plat::FileErrorKind::None) {
        out.message = {1911, secondLine};
        return false;
    }
    if (writer.Write(IndexBytes(lines)) != plat::FileErrorKind::None ||
        writer.Commit() != plat::FileErrorKind::None) {
        out.message = {1117, 1912};
        return false;
    }
    return true;
}

const char* const kDetailExtensions[] = {".trn", ".dt1", ".dt2", ".dt3", ".dt4"};

}  // namespace

std::string DetailIndexPath(const std::string& catDir) {
    const std::string path = plat::JoinPath(catDir, "Korvex") + ".MKF";
    return plat::ResolveNoCase(path).value_or(path);
}

std::string IndexBytes(const std::vector<std::string>& lines) {
    std::string bytes;
    for (const std::string& l : lines) {
        bytes += plat::ToCp1250(l);
        bytes += "\r\n";
    }
    return bytes;
}

// ---- names ----

std::string CutDetailName(std::string_view given) {
    const std::string_view name = plat::TrimBlanks(given);
    size_t chars = 0, end = 0;
    while (end < name.size()) {
        if ((uint8_t(name[end]) & 0xC0) != 0x80) {
            if (chars == size_t(kDetailNameMaxChars)) break;
            ++chars;
        }
        ++end;
    }
    return IndexTrim(name.substr(0, end));
}

bool IsSafeDetailName(std::string_view name) {
    if (name.empty() || CharCount(name) > size_t(kDetailNameMaxChars)) return false;
    const std::string bytes = plat::ToCp1250(name);
    if (plat::FromCp1250(bytes) != name) return false;  // a character the index cannot hold
    for (char c : bytes) {
        const uint8_t b = uint8_t(c);
        const bool ok = (b >= '0' && b <= '9') || (b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z') ||
                        std::strchr(" _-+()", c) != nullptr || IsCp1250Letter(b);
        if (!ok || b == 0) return false;
    }
    return true;
}

bool HasLineBreak(std::string_view text) {
    if (text.find_first_of("\r\n") != std::string_view::npos) return true;
    for (const char* mark : {"\xC2\x85", "\xE2\x80\xA8", "\xE2\x80\xA9"})
        if (text.find(mark) != std::string_view::npos) return true;
    return false;
}

MessageIds CheckNewDetail(std::string_view category, std::string_view name, std::string_view comment) {
    if (HasLineBreak(category) || HasLineBreak(name) || HasLineBreak(comment)) return {kTextLineBreak};
    if (plat::TrimBlanks(category).empty() || plat::TrimBlanks(name).empty()) return {1113};
    if (IsMarker(category, kIndexEnd)) return {kTextReservedCategory};
    if (!IsSafeDetailName(plat::TrimBlanks(name))) return {kTextBadDetailName};
    return {};
}

std::optional<std::string> DetailFilePath(const std::string& catDir, std::string_view name,
                                          std::string_view ext) {
    const std::string_view n = plat::TrimBlanks(name);
    if (n.empty() || n == "." || n == ".." || n.find_first_of(std::string_view("/\\\0", 3)) != std::string_view::npos)
        return std::nullopt;
    const std::string path = plat::JoinPath(catDir, std::string(n) + std::string(ext));
    return plat::ResolveNoCase(path).value_or(path);
}

// ---- readers ----

CategoryListRead ReadCategoryList(const std::string& indexPath) {
    CategoryListRead out;
    IndexCursor in;
    if (!OpenForReader(indexPath, in, out.message)) return out;
    std::string l, n, m;
    bool ok = in.Next(l);
    while (ok && !IsMarker(l, kIndexEnd)) {
        out.categories.push_back(IndexTrim(l));
        ok = in.Next(n) && in.Next(m);
        while (ok && !IsMarker(n, kIndexStop)) ok = in.Next(n) && in.Next(m);
        ok = ok && in.Next(l);
    }
    if (!ok) out.message = {1117, 1901, 0, 1042};
    else if (out.categories.empty()) out.message = {1903, 1042};
    return out;
}

CategoryRead ReadCategory(const std::string& indexPath, int k) {
    CategoryRead out;
    IndexCursor in;
    if (!OpenForReader(indexPath, in, out.message)) return out;
    std::string l, n, m;
    int block = 0;
    bool ok = in.Next(l);
    while (ok && !IsMarker(l, kIndexEnd)) {
        ok = in.Next(n) && in.Next(m);
        while (ok && !IsMarker(n, kIndexStop)) {
            if (block == k) {
                out.names.push_back(n);
                out.comments.push_back(m);
            }
            ok = in.Next(n) && in.Next(m);
        }
        ++block;
        ok = ok && in.Next(l);
    }
    if (!ok) out.message = {1902, 1901, 0, 1042};
    return out;
}

NameLookup FindDetailName(const std::string& indexPath, std::string_view name) {
    NameLookup out;
    IndexCursor in;
    const IndexOpen opened = OpenIndex(indexPath, in);
    if (opened == IndexOpen::CannotOpen) {
        out.message = {1040};
        return out;
    }
    if (opened == IndexOpen::Empty) return out;
    std::string l, n, m;
    bool ok = in.Next(l);
    while (ok && !IsMarker(l, kIndexEnd)) {
        ok = in.Next(n) && in.Next(m);
        if (ok && SameIndexName(n, name)) out.found = true;
        while (ok && !IsMarker(n, kIndexStop)) {
            ok = in.Next(n) && in.Next(m);
            if (ok && SameIndexName(n, name)) out.found = true;
        }
        ok = ok && in.Next(l);
    }
    if (!ok) out.message = {1117};
    return out;
}

// ---- writers ----

IndexWrite InsertDetail(const std::string& catDir, const std::string& sourceTrn,
                        const std::string& category, const std::string& givenName,
                        const std::string& comment) {
    IndexWrite out;
    if (!plat::FileExistsNoCase(sourceTrn)) return out;
    const std::string name = CutDetailName(givenName);
    const std::string cat = IndexTrim(category);
    out.message = CheckNewDetail(cat, name, comment);
    if (!out.message.empty()) {
        out.message.push_back(1910);
        return out;
    }
    WriterFrame frame;
    if (!OpenForWriter(catDir, 1910, frame, out)) return out;

    // The pass: the pair goes last into every block of the category.
    std::vector<std::string> lines;
    std::string l, n, m;
    bool found = false, nameTaken = false;
    int blocks = 0, select = -1;
    IndexCursor& in = frame.cursor;
    bool ok = in.Next(l);
    while (ok && !IsMarker(l, kIndexEnd)) {
        lines.push_back(l);
        ok = in.Next(n) && in.Next(m);
        while (ok && !IsMarker(n, kIndexStop)) {
            if (SameIndexName(n, name)) nameTaken = true;
            lines.push_back(n);
            lines.push_back(m);
            ok = in.Next(n) && in.Next(m);
        }
        if (!ok) break;
        if (SameIndexName(cat, l)) {
            lines.push_back(name);
            lines.push_back(comment);
            if (select < 0) select = blocks;
            found = true;
        }
        lines.push_back(n);
        lines.push_back(m);
        ++blocks;
        ok = in.Next(l);
    }
    if (!ok) {
        out.message = {1117, 1912};
        return out;
    }
    if (nameTaken) {
        out.message = {1118, 1119};
        return out;
    }
    if (!found) {
        lines.insert(lines.end(), {cat, name, comment, kIndexStop, kIndexStop});
        select = blocks;
    }
    lines.push_back(l);

    // The files first, so the index never names a detail whose files are
    // not all there; what this call copied goes again on any failure.
    const std::string sourceStem = sourceTrn.substr(0, sourceTrn.size() - 3);
    std::vector<std::string> copied;
    auto undo = [&copied] {
        for (const std::string& p : copied) plat::RemoveNoCase(p);
    };
    struct Step { const char* from; const char* to; bool optional; };
    const Step steps[] = {{"dt1", ".dt1", false}, {"dt2", ".dt2", true}, {"dt3", ".dt3", false},
                          {"dt4", ".dt4", false}, {"trn", ".trn", false}};
    for (const Step& s : steps) {
        const std::optional<std::string> target = DetailFilePath(catDir, name, s.to);
        const std::string from = sourceStem + s.from;
        if (s.optional && !plat::FileExistsNoCase(from)) {
            if (target) plat::RemoveNoCase(*target);  // no older axis file of another detail
            continue;
        }
        if (!target || plat::CopyFileNoCase(from, *target) != plat::FileErrorKind::None) {
            undo();
            out.message = {1919, 1910};
            return out;
        }
        copied.push_back(*target);
    }
    if (!ReplaceIndex(frame.path, lines, 1910, out)) {
        undo();
        return out;
    }
    out.written = true;
    out.select = select;
    return out;
}

IndexWrite DeleteDetail(const std::string& catDir, const std::string& victim) {
    IndexWrite out;
    WriterFrame frame;
    if (!OpenForWriter(catDir, 1923, frame, out)) return out;
    std::vector<std::string> lines;
    std::string l, n, m;
    IndexCursor& in = frame.cursor;
    bool ok = in.Next(l);
    while (ok && !IsMarker(l, kIndexEnd)) {
        lines.push_back(l);
        ok = in.Next(n) && in.Next(m);
        while (ok) {
            if (!SameIndexName(victim, n)) {
                lines.push_back(n);
                lines.push_back(m);
            }
            if (IsMarker(n, kIndexStop)) break;
            ok = in.Next(n) && in.Next(m);
        }
        ok = ok && in.Next(l);
    }
    if (!ok) {
        out.message = {1117, 1912};
        return out;
    }
    lines.push_back(l);
    if (!ReplaceIndex(frame.path, lines, 1923, out)) return out;
    out.written = true;
    for (const char* ext : kDetailExtensions)
        if (const auto p = DetailFilePath(catDir, victim, ext); p && plat::FileExistsNoCase(*p))
            plat::RemoveNoCase(*p);
    return out;
}

IndexWrite PurgeEmptyCategories(const std::string& catDir) {
    IndexWrite out;
    WriterFrame frame;
    if (!OpenForWriter(catDir, 1923, frame, out)) return out;
    std::vector<std::string> lines;
    std::string l, n, m;
    IndexCursor& in = frame.cursor;
    bool ok = in.Next(l);
    while (ok && !IsMarker(l, kIndexEnd)) {
        ok = in.Next(n) && in.Next(m);
        if (!ok) break;
        if (IsMarker(n, kIndexStop)) {
            out.dropped = true;
        } else {
            lines.insert(lines.end(), {l, n, m});
            while (ok && !IsMarker(n, kIndexStop)) {
                ok = in.Next(n) && in.Next(m);
                if (ok) {
                    lines.push_back(n);
                    lines.push_back(m);
                }
            }
        }
        ok = ok && in.Next(l);
    }
    if (!ok) {
        out.message = {1117, 1912};
        out.dropped = false;
        return out;
    }
    lines.push_back(l);
    if (!ReplaceIndex(frame.path, lines, 1923, out)) {
        out.dropped = false;
        return out;
    }
    out.written = true;
    return out;
}

}  // namespace kv
