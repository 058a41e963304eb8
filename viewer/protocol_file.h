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
//
// The protocol's folder may lie in a folder that another user can write
// (a shared parent without the sticky bit): that user may rename the folder
// away and put a link to a folder of ours (of root's, when the viewer runs
// as root) under its name. ProtocolFolder holds the folder from the moment
// the protocol is opened, so the protocol is read and written through the
// folder itself, never again through its name, and a save asks first
// whether the name still leads there.
#pragma once

#include "platform/core/fileerror.h"
#include "platform/core/files.h"

#include <QByteArray>
#include <QString>
#include <string>
#include <string_view>

namespace kv {

// The folder of a protocol, held open (plat::HeldFolder).
class ProtocolFolder {
public:
    // Holds the folder that the protocol's path names now (found without
    // regard to case; the current folder for a name alone).
    explicit ProtocolFolder(const QString& protocolPath);

    bool IsHeld() const { return held_.IsHeld(); }
    // Why nothing is held: PathNotFound where the folder is not there,
    // PermissionDenied where it may not be reached.
    plat::FileErrorKind WhyNotHeld() const;
    // Whether the folder's name still leads to the held folder.
    bool StillNamed() const { return held_.StillNamed(); }
    // Whether `path` names a file of this folder by the folder's path as the
    // protocol's path gave it (made absolute, letter case aside, no link
    // followed: a link would lead wherever the name leads now).
    bool Holds(const QString& path) const;
    // The file of `path`'s name reached through the held folder; empty
    // where nothing is held or the path names no file.
    QString Through(const QString& path) const;
    // The folder by the path the user knows.
    QString Shown() const;

private:
    plat::HeldFolder held_;
    std::string absolute_;  // the folder's path as given, absolute
};

// Writes the RTF text followed by CR LF, byte for byte, in place of the file
// (found without regard to case; created when missing). None on success;
// otherwise the kind of the failure, and the file is untouched.
plat::FileErrorKind WriteProtocolFile(const QString& path, std::string_view rtf);

// The bytes WriteProtocolFile writes for an RTF text.
std::string ProtocolFileBytes(std::string_view rtf);

// The id (viewer's string table) of the text that tells the user why a
// protocol could not be written.
int SaveFailureTextId(plat::FileErrorKind kind);

// Given paths through a ProtocolFolder, the remembered file is the one in
// that folder wherever it went.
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
