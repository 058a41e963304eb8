// Writing the protocol back, and noticing that another program replaced it.
//
// The protocol is never emptied in place: its bytes go to a temporary file
// beside it, which then replaces it, so a failure on the way (a full disk,
// a missing folder) leaves the old protocol as it was. The replacement keeps
// the old file's name as it stands on the disk, and its permissions where it
// is this user's own regular file (never a set-id bit; plat::SafeFileWriter).
// A file without write permission is refused, as opening it for output
// would be.
//
// The viewer locks nothing, so a new calculation may rewrite the protocol
// while it is shown. ProtocolStamp remembers which file was loaded or last
// saved and what it held then; ChangedOnDisk tells whether that same file
// now holds something else.
#pragma once

#include "platform/core/fileerror.h"

#include <QByteArray>
#include <QString>
#include <string>
#include <string_view>

namespace kv {

// Writes the RTF text followed by CR LF, byte for byte, in place of the file
// (found without regard to case; created when missing). None on success;
// otherwise the kind of the failure, and the file is untouched.
plat::FileErrorKind WriteProtocolFile(const QString& path, std::string_view rtf);

// The bytes WriteProtocolFile writes for an RTF text.
std::string ProtocolFileBytes(std::string_view rtf);

// The id (viewer's string table) of the text that tells the user why a
// protocol could not be written.
int SaveFailureTextId(plat::FileErrorKind kind);

class ProtocolStamp {
public:
    // The file at `path` holds `bytes` (as just loaded or written).
    void Remember(const QString& path, std::string_view bytes);
    // True when `path` names the remembered file and that file now holds
    // other bytes. A file that is gone, or cannot be read, or another file
    // than the remembered one, counts as not changed.
    bool ChangedOnDisk(const QString& path) const;

private:
    std::string file_;   // the path as found on the disk
    QByteArray digest_;
};

}  // namespace kv
