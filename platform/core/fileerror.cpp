/*
 * Translates file error kinds to and from fixed numbers, sorts system error numbers (errno) into
 * those kinds, and gives each kind a short text. VbErrorNumber and KindFromVbError undo each other
 * for every listed kind. Any number outside the table comes back as Other, and Other maps to 75,
 * so an unknown number such as 60 ends at 75 after a round trip.
 */
#include "platform/core/fileerror.h"

#include <cerrno>

namespace plat {

int VbErrorNumber(FileErrorKind kind) {
    switch (kind) {
    case FileErrorKind::None: return 0;
    case FileErrorKind::BadFileNameOrNumber: return 52;
    case FileErrorKind::FileNotFound: return 53;
    case FileErrorKind::BadFileMode: return 54;
    case FileErrorKind::FileAlreadyOpen: return 55;
    case FileErrorKind::DeviceIO: return 57;
    case FileErrorKind::BadRecordLength: return 59;
    case FileErrorKind::DiskFull: return 61;
    case FileErrorKind::InputPastEnd: return 62;
    case FileErrorKind::BadRecordNumber: return 63;
    case FileErrorKind::BadNumber: return 13;
    case FileErrorKind::BadFileName: return 64;
    case FileErrorKind::DeviceUnavailable: return 68;
    case FileErrorKind::PermissionDenied: return 70;
    case FileErrorKind::DiskNotReady: return 71;
    case FileErrorKind::Other: return 75;
    case FileErrorKind::PathNotFound: return 76;
    }
    // Reached only for a value outside the enumerators, such as one cast from an int; it answers
    // as Other does.
    return 75;
}

// 75 has no case of its own: it falls to the default together with every unlisted number, which
// gives the same Other.
FileErrorKind KindFromVbError(int number) {
    switch (number) {
    case 0: return FileErrorKind::None;
    case 52: return FileErrorKind::BadFileNameOrNumber;
    case 53: return FileErrorKind::FileNotFound;
    case 54: return FileErrorKind::BadFileMode;
    case 55: return FileErrorKind::FileAlreadyOpen;
    case 57: return FileErrorKind::DeviceIO;
    case 59: return FileErrorKind::BadRecordLength;
    case 61: return FileErrorKind::DiskFull;
    case 62: return FileErrorKind::InputPastEnd;
    case 63: return FileErrorKind::BadRecordNumber;
    case 13: return FileErrorKind::BadNumber;
    case 64: return FileErrorKind::BadFileName;
    case 68: return FileErrorKind::DeviceUnavailable;
    case 70: return FileErrorKind::PermissionDenied;
    case 71: return FileErrorKind::DiskNotReady;
    case 76: return FileErrorKind::PathNotFound;
    default: return FileErrorKind::Other;
    }
}

// Several errno values share one kind: EACCES, EPERM and EROFS all give PermissionDenied, so the
// errno cannot be recovered from the kind. EFBIG counts as DiskFull, like ENOSPC and EDQUOT, and
// becomes 61 through VbErrorNumber.
FileErrorKind ClassifyErrno(int err) {
    switch (err) {
    case 0: return FileErrorKind::None;
    case ENOENT: return FileErrorKind::FileNotFound;
    case ENOTDIR: return FileErrorKind::PathNotFound;
    case EACCES:
    case EPERM:
    case EROFS: return FileErrorKind::PermissionDenied;
    case ENOSPC:
    case EDQUOT:
    case EFBIG: return FileErrorKind::DiskFull;
    case EIO: return FileErrorKind::DeviceIO;
    case ENAMETOOLONG:
    case EINVAL:
    case EILSEQ: return FileErrorKind::BadFileName;
    case EBADF: return FileErrorKind::BadFileNameOrNumber;
    case EISDIR: return FileErrorKind::BadFileMode;
    case ETXTBSY:
    case EBUSY: return FileErrorKind::FileAlreadyOpen;
    case ENXIO:
    case ENODEV:
    case ENOMEDIUM: return FileErrorKind::DeviceUnavailable;
    // EAGAIN and ENOLCK both read as DiskNotReady, which is 71 through VbErrorNumber.
    case EAGAIN:
    case ENOLCK: return FileErrorKind::DiskNotReady;
    default: return FileErrorKind::Other;
    }
}

// Every text is a string literal with static storage, so the returned view stays valid for the
// whole run and needs no owner.
std::string_view Describe(FileErrorKind kind) {
    switch (kind) {
    case FileErrorKind::None: return "no error";
    case FileErrorKind::BadFileNameOrNumber: return "bad file name or number";
    case FileErrorKind::BadFileName: return "bad file name";
    case FileErrorKind::BadFileMode: return "bad file mode";
    case FileErrorKind::FileAlreadyOpen: return "file already open";
    case FileErrorKind::DeviceIO: return "device I/O error";
    case FileErrorKind::InputPastEnd: return "input past end of file";
    case FileErrorKind::DeviceUnavailable: return "device unavailable";
    case FileErrorKind::DiskNotReady: return "disk not ready";
    case FileErrorKind::PathNotFound: return "path not found";
    case FileErrorKind::FileNotFound: return "file not found";
    case FileErrorKind::PermissionDenied: return "permission denied";
    case FileErrorKind::DiskFull: return "disk full";
    case FileErrorKind::BadRecordLength: return "bad record length";
    case FileErrorKind::BadRecordNumber: return "bad record number";
    case FileErrorKind::BadNumber: return "invalid number";
    case FileErrorKind::Other: return "file access error";
    }
    return "file access error";
}

}  // namespace plat
