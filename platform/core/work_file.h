// Files a program makes under a name it does not ask the user for (evalora.wrk
// in the data folder, tsi.wrk in the program folder, a task's missing record
// file), in folders that others may write to (mode 777 without the sticky
// bit), where anyone may put a symbolic link, a named pipe or a file of their
// own under that name beforehand.
//
// Nothing here opens for writing, truncates or writes anything that stands
// under such a name unless this process made it by the call alone
// (CreateNewFile: O_CREAT | O_EXCL | O_NOFOLLOW). A link is never followed:
// the file it leads to keeps its bytes, and where it leads nowhere nothing is
// made there. What stands under the name goes by its name where the caller
// may clear it, or the making fails with EEXIST and leaves it as it is.
#pragma once

#include "platform/core/fileerror.h"

#include <string>
#include <string_view>
#include <sys/stat.h>

namespace plat {

// A work file: made anew for a moment of the program's own work, written and
// read through its own descriptor, and removed again. One left by a program
// that was killed, or anything else put under the name, never blocks the
// work: it is cleared by its name first (ClearName: a file, a link or a pipe,
// the name only). Only a folder, or what may not be removed, stays and fails
// the making.
class WorkFile {
public:
    WorkFile() = default;
    ~WorkFile() { Remove(); }
    WorkFile(const WorkFile&) = delete;
    WorkFile& operator=(const WorkFile&) = delete;

    // Clears the name `path` and makes the file there, open for reading and
    // writing (a file made before by this object is removed first). False,
    // with errno, when nothing was made: EEXIST where something stays under
    // the name or was put there meanwhile.
    bool Make(const std::string& path);
    // Writes all of `bytes` at the file's end and flushes them to the disk;
    // false, with errno, on a failure of the disk (EBADF when none was made).
    bool Write(std::string_view bytes);
    // The file's whole content, read through its descriptor, only while the
    // name still leads to the very file made (a regular file, not another put
    // in its place). False, with errno, otherwise (ENOENT: the name leads
    // elsewhere or nowhere).
    bool ReadBack(std::string& bytes) const;
    // Closes the file and removes it from under its name, unless something
    // else stands there by now (RemoveMade). Nothing when none was made.
    void Remove();
    // Closes the file and leaves it under its name, for another program to
    // answer in.
    void Leave();

    bool Made() const { return fd_ >= 0; }
    const std::string& Path() const { return path_; }

private:
    int fd_ = -1;
    std::string path_;
    struct stat made_ {};
};

// Makes the file that is missing at `path` (mode 0666 less the umask, closed
// on exec), by this call alone, and opens it for `access` (O_WRONLY or
// O_RDWR). A symbolic link that leads nowhere is cleared by its name first,
// so nothing is made where it points. The descriptor, or -1 with errno:
// EEXIST where anything else stands under the name (a loop of links too).
int CreateMissingFile(const std::string& path, int access);

// A copy of the file `source` (found without regard to case) under the name
// `backup` (a fixed name beside the task, roh_dt1.tst; its spelling on the
// disk kept), to compare with after an editor has run. The source is read
// only where it is a regular file under its name itself (OpenRegularFile,
// LinkRule::Refuse): a link there is never followed, so no file it leads to
// is copied out. What stands under the backup's name (an earlier backup, a
// link, a pipe) is cleared by its name first (ClearName); the copy is then
// made by this call alone (CreateNewFile), with the source's permissions at
// most (less the umask; never an execute, set-id or sticky bit), and written
// through its own descriptor. None, or the kind of the failure (BadFileMode:
// the source is not a regular file, or something stays under the backup's
// name), and then no copy of this call's stays under the name.
FileErrorKind MakeBackupCopy(const std::string& source, const std::string& backup);

// Empties in place the file under `path` when it is this user's own regular
// file with no other name (a stale file of the program that cannot be
// removed): never through a link, never a pipe, a folder, another user's file
// or a file that is also another name's. True when it was emptied.
bool EmptyOwnFile(const std::string& path);

}  // namespace plat
