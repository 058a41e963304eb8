// Kinds of file errors as the programs report them to the user.
#pragma once

#include <string_view>

namespace plat {

// What went wrong with a file operation. The first group has a message of its
// own in the file-error box; the rest are answered silently by the callers.
enum class FileErrorKind {
    None = 0,           // success
    BadFileNameOrNumber,// bad file name or number (also: file number not open)
    BadFileName,        // the name cannot name a file
    BadFileMode,        // the operation does not fit the mode the file is open in
    FileAlreadyOpen,    // the number is taken, or the file is open in a conflicting mode
    DeviceIO,           // device input/output error (the box speaks of a full disk)
    InputPastEnd,       // reading past the end of a file
    DeviceUnavailable,  // device unavailable (the one error the user may retry)
    DiskNotReady,       // disk not ready
    PathNotFound,       // a folder of the path does not exist
    FileNotFound,       // the file itself does not exist
    PermissionDenied,   // access refused
    DiskFull,           // no space left
    BadRecordLength,    // record length out of range or record larger than it
    BadRecordNumber,    // record number below 1
    BadNumber,          // a number item of a text file is no number
    Other               // anything else
};

// Classic error numbers of the file layer: 52, 64, 54, 55, 57, 62, 68, 71, 76
// for the kinds with a message; 53 file not found, 70 permission denied,
// 61 disk full, 59 bad record length, 63 bad record number, 13 (type mismatch) for a bad number item, 75 (path/file access error) for Other;
// 0 for None.
int VbErrorNumber(FileErrorKind kind);

// The reverse of VbErrorNumber: 52, 54, 55, 57, 62, 64, 68, 71, 76 map to the
// kinds with a message; 53, 59, 61, 70, 75 to theirs; anything else to Other.
FileErrorKind KindFromVbError(int number);

// Maps a system errno value to a kind (0 gives None). ENOENT gives
// FileNotFound; ClassifyPathErrno tells a missing folder (PathNotFound) from
// a missing file by looking at the folder of `path`.
FileErrorKind ClassifyErrno(int err);
FileErrorKind ClassifyPathErrno(int err, std::string_view path);

// A short English description for logs and exceptions (not for the user).
std::string_view Describe(FileErrorKind kind);

}  // namespace plat
