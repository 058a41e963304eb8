// The task stem, the task name and the task file stem.kvx.
//
// stem.kvx is Windows-1250 text with CR LF line ends. In full form it holds
// ten lines: the marker, the comment, the settings marker and the seven grid
// generation settings (limit, three ratios, three lengths), each exactly the
// text of its box in the task window. The API takes and gives UTF-8.
#pragma once

#include "platform/core/fileerror.h"

#include <array>
#include <string>
#include <string_view>

namespace kv {

inline constexpr const char* kTaskFileExt = "kvx";
inline constexpr const char* kTaskMarker = "@#$%^&*";
inline constexpr const char* kSettingsMarker = "@@SettingsForNet@@";
constexpr int kTaskNameMaxChars = 250;

struct TaskFileContent {
    std::string comment;
    std::string limit;                  // txtGPN
    std::array<std::string, 3> ratio;   // txtGR(0..2)
    std::array<std::string, 3> length;  // txtGL(0..2)
};

enum class TaskFileRead {
    Ok,
    CannotOpen,        // missing or unreadable
    EndedInSettings,   // the file ended inside the seven settings lines
};

// The longest value a line of the task file gives, in characters: a longer
// line (a damaged or foreign file) is cut there, so neither the reader nor
// the boxes that show the comment spend their time on it. No comment typed
// in the task window comes near it.
constexpr int kTaskFileValueMaxChars = 32767;

// The one reading rule for every reader: the comment is the last line that is
// neither a marker nor one of the seven settings lines after the settings
// marker. Lines end at CR LF, CR or LF alike. Values read before an early
// end are kept; each is cut to kTaskFileValueMaxChars.
TaskFileRead ParseTaskFile(std::string_view cp1250Bytes, TaskFileContent& out);
// Reads the file found without regard to case; CannotOpen when there is no
// regular file of that name or it cannot be read.
TaskFileRead ReadTaskFile(const std::string& path, TaskFileContent& out);

// The ten lines of the full form, CR LF after each, Windows-1250. A line
// break inside a value (CR LF, CR, LF, U+2028, U+2029) is written as one blank.
std::string TaskFileFullBytes(const TaskFileContent& c);
// The path of the existing file that `path` names without regard to case;
// `path` itself when there is none. Every read and write of a task's files
// goes to this one file, so a stem never gets a second task file that
// differs only in case.
std::string ActualTaskFilePath(const std::string& path);

// How writing a task file went.
enum class TaskFileWrite {
    Ok,
    FileReadOnly,    // the existing file may not be written
    FolderReadOnly,  // nothing may be written in its folder (a read-only
                     // folder or medium): the file cannot be replaced
    Failed,          // anything else (a full disk, a failing device)
};

// Writes the full form, replacing the file (in any case of its name, keeping
// the existing spelling) through a temporary file: a failure leaves the old
// file as it was, and says why.
// `error`, where given, gets the kind of the failure (None when written).
TaskFileWrite WriteTaskFileWithReason(const std::string& path, const TaskFileContent& c,
                                      plat::FileErrorKind* error = nullptr);
// The same, true when written.
bool WriteTaskFile(const std::string& path, const TaskFileContent& c);
// Writes the file of a new task: the marker line alone (replacing an
// existing file as WriteTaskFile does).
bool WriteInitialTaskFile(const std::string& path);

// The stem: the task file's path less its three-letter extension, ending in
// the dot.
std::string TaskStemOf(const std::string& taskFilePath);
// The task name: the file name up to, not including, its first dot.
std::string TaskNameOf(const std::string& taskFilePath);
// The task directory: the path up to its last separator (without it).
std::string TaskDirOf(const std::string& taskFilePath);
// dir + separator (only when dir lacks one) + name + "." + ext.
std::string TaskFilePath(const std::string& dir, const std::string& name,
                         const std::string& ext = kTaskFileExt);
// A typed name cut to its first 250 characters, leading and trailing blanks
// removed.
std::string CleanTaskName(std::string_view utf8);
// The characters a task-name field refuses: , . \ / :
bool IsRefusedTaskNameChar(char32_t c);

}  // namespace kv
