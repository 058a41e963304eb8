#include "main/task/taskfile.h"

#include <vector>

#include "platform/core/cp1250.h"
#include "platform/core/files.h"

namespace kv {

namespace {

using plat::TrimBlanks;

// Lines of the file; a line ends at CR LF, at CR or at LF (a file edited or
// copied on another system), in any mix. A last line without its end counts
// as a line; an empty file has none.
std::vector<std::string_view> SplitLines(std::string_view bytes) {
    std::vector<std::string_view> lines;
    size_t start = 0;
    for (size_t i = 0; i < bytes.size(); ++i) {
        if (bytes[i] == '\r' || bytes[i] == '\n') {
            lines.push_back(bytes.substr(start, i - start));
            if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') ++i;
            start = i + 1;
        }
    }
    if (start < bytes.size()) lines.push_back(bytes.substr(start));
    return lines;
}

}  // namespace

TaskFileRead ParseTaskFile(std::string_view bytes, TaskFileContent& out) {
    out = TaskFileContent();
    std::vector<std::string_view> lines = SplitLines(bytes);
    // One byte is one character of the code page.
    for (std::string_view& line : lines) line = line.substr(0, size_t(kTaskFileValueMaxChars));
    for (size_t i = 0; i < lines.size(); ++i) {
        std::string_view trimmed = TrimBlanks(lines[i]);
        if (trimmed == kTaskMarker) {
            out.comment.clear();
        } else if (trimmed == kSettingsMarker) {
            std::string* targets[7] = {&out.limit,     &out.ratio[0],  &out.ratio[1], &out.ratio[2],
                                     &out.length[0], &out.length[1], &out.length[2]};
            for (std::string* slot : targets) {
                if (++i >= lines.size()) return TaskFileRead::EndedInSettings;
                *slot = plat::FromCp1250(lines[i]);
            }
        } else {
            out.comment = plat::FromCp1250(lines[i]);
        }
    }
    return TaskFileRead::Ok;
}

TaskFileRead ReadTaskFile(const std::string& path, TaskFileContent& out) {
    out = TaskFileContent();
    // Only a regular file can be a task file; whatever the case of its name.
    // A read error (a folder given as the path, a failing disk) is answered
    // as a file that cannot be opened, never thrown at the caller.
    if (!plat::FileExistsNoCase(path)) return TaskFileRead::CannotOpen;
    std::string bytes;
    if (plat::ReadWholeFile(path, bytes) != plat::FileErrorKind::None) return TaskFileRead::CannotOpen;
    return ParseTaskFile(bytes, out);
}

namespace {
// Every value is one line of the file: a line break inside it (a pasted
// comment) becomes one blank, so no part of it can pass for a marker or a
// settings line when read back. CR LF, CR, LF and the Unicode line and
// paragraph separators each count as one break.
std::string OneLine(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    for (size_t i = 0; i < utf8.size(); ++i) {
        const char ch = utf8[i];
        if (ch == '\r') {
            if (i + 1 < utf8.size() && utf8[i + 1] == '\n') ++i;
            out += ' ';
        } else if (ch == '\n') {
            out += ' ';
        } else if (utf8.compare(i, 3, "\xE2\x80\xA8") == 0 || utf8.compare(i, 3, "\xE2\x80\xA9") == 0) {
            i += 2;
            out += ' ';
        } else {
            out += ch;
        }
    }
    return out;
}
}  // namespace

std::string TaskFileFullBytes(const TaskFileContent& c) {
    std::string out;
    auto line = [&](std::string_view utf8) {
        out += plat::ToCp1250(OneLine(utf8));
        out += "\r\n";
    };
    line(kTaskMarker);
    line(c.comment);
    line(kSettingsMarker);
    line(c.limit);
    for (const auto& r : c.ratio) line(r);
    for (const auto& l : c.length) line(l);
    return out;
}

std::string ActualTaskFilePath(const std::string& path) {
    return plat::ResolveNoCase(path).value_or(path);
}

namespace {
// The file is replaced through a temporary file, so a failed write (a full
// disk, an I/O error) leaves the old file whole. An existing file keeps the
// spelling of its name; a read-only one is refused, as opening it for
// output would be.
TaskFileWrite WriteWhole(const std::string& path, const std::string& bytes, plat::FileErrorKind* error = nullptr) {
    const std::string target = ActualTaskFilePath(path);
    if (plat::IsWriteProtected(target)) {
        if (error) *error = plat::FileErrorKind::PermissionDenied;
        return TaskFileWrite::FileReadOnly;
    }
    const plat::FileErrorKind kind = plat::ReplaceFileAtomically(target, bytes);
    if (error) *error = kind;
    switch (kind) {
    case plat::FileErrorKind::None: return TaskFileWrite::Ok;
    // The replacement is made beside the file: a refusal there is the
    // folder's (or the medium's).
    case plat::FileErrorKind::PermissionDenied: return TaskFileWrite::FolderReadOnly;
    default: return TaskFileWrite::Failed;
    }
}
}  // namespace

TaskFileWrite WriteTaskFileWithReason(const std::string& path, const TaskFileContent& c, plat::FileErrorKind* error) {
    return WriteWhole(path, TaskFileFullBytes(c), error);
}

bool WriteTaskFile(const std::string& path, const TaskFileContent& c) {
    return WriteTaskFileWithReason(path, c) == TaskFileWrite::Ok;
}

bool WriteInitialTaskFile(const std::string& path) {
    return WriteWhole(path, std::string(kTaskMarker) + "\r\n") == TaskFileWrite::Ok;
}

namespace {
bool IsSeparator(char c) { return c == '/' || c == '\\'; }

size_t NameStart(const std::string& path) {
    size_t i = path.size();
    while (i > 0 && !IsSeparator(path[i - 1])) --i;
    return i;
}
}  // namespace

std::string TaskStemOf(const std::string& taskFilePath) {
    return taskFilePath.size() >= 3 ? taskFilePath.substr(0, taskFilePath.size() - 3) : std::string();
}

std::string TaskNameOf(const std::string& taskFilePath) {
    std::string name = taskFilePath.substr(NameStart(taskFilePath));
    size_t dot = name.find('.');
    return dot == std::string::npos ? name : name.substr(0, dot);
}

std::string TaskDirOf(const std::string& taskFilePath) {
    size_t start = NameStart(taskFilePath);
    return start == 0 ? std::string() : taskFilePath.substr(0, start - 1);
}

std::string TaskFilePath(const std::string& dir, const std::string& name, const std::string& ext) {
    return plat::JoinPath(dir, name + "." + ext);
}

std::string CleanTaskName(std::string_view utf8) {
    // Cut after 250 characters (not bytes): count UTF-8 lead bytes.
    size_t chars = 0, end = 0;
    for (; end < utf8.size(); ++end) {
        if ((static_cast<unsigned char>(utf8[end]) & 0xC0) != 0x80) {
            if (chars == static_cast<size_t>(kTaskNameMaxChars)) break;
            ++chars;
        }
    }
    return std::string(TrimBlanks(utf8.substr(0, end)));
}

bool IsRefusedTaskNameChar(char32_t c) {
    return c == U',' || c == U'.' || c == U'\\' || c == U'/' || c == U':';
}

}  // namespace kv
