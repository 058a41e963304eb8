// File names and whole-file operations.
//
// Task files are named without regard to case (one program writes stem.TRN,
// another opens stem.trn), so on a case-sensitive file system every lookup
// goes through these helpers. Case is compared for ASCII and the Latin
// letters of the Central European code page (Č = č, Ž = ž ...).
// Paths use '/' as the separator.
//
// One rule names a file: the entry of exactly that name when it exists,
// else the one entry equal to it without regard to case. Where two or more
// entries differ only in case (ulohaA.kvx and ULOHAA.kvx, copied in from
// elsewhere) and none is named exactly, the name is ambiguous: it resolves
// to nothing, and no writer picks one of them or adds a further spelling.
// The rule holds for every name of a path, the folders on the way as much
// as the file's own (Data and data for a path through DATA); the programs
// refuse such a path naming the entries (FindAmbiguousName).
// Nothing here removes a file because its name equals another's in another
// case: such a file may belong to another task.
#pragma once

#include "platform/core/fileerror.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace plat {

// Case-insensitive comparison of two names (UTF-8).
bool EqualNoCase(std::string_view a, std::string_view b);
// Upper-case form used for comparing (UTF-8 in, UTF-8 out).
std::string FoldCase(std::string_view s);

// True when `name` matches the pattern without regard to case: '*' any run
// of characters, '?' one character ("*.kvx", "stem*", "a?c.dt3").
bool MatchesPattern(std::string_view name, std::string_view pattern);

// The directory, a '/' only when the directory does not already end with
// one, and the name. An empty directory gives "/" followed by the name.
std::string JoinPath(std::string_view dir, std::string_view name);

// Splits a path at its last '/': folder ("" when none; "/" for the root)
// and name.
std::string DirName(std::string_view path);
std::string BaseName(std::string_view path);

// The existing entry (file or folder) whose every component the path names
// by the rule above. Empty when nothing matches or a component is ambiguous.
std::optional<std::string> ResolveNoCase(std::string_view path);

// The first component of the path (a folder on the way, or the last name)
// that is ambiguous by the rule above: two or more entries of its folder fit
// it without regard to case and none is spelled as the path has it (folders
// Data and data, the path saying DATA). The folder where they stand, as the
// disk spells it ("." for the current folder), the component as the path
// gives it, and the names of the entries that fit it, sorted. None where
// every component resolves, or where one before any such is missing: a
// missing folder is not ambiguous, and what lies beyond it is not looked at.
struct AmbiguousName {
    std::string folder;
    std::string name;
    std::vector<std::string> entries;  // two or more
};
std::optional<AmbiguousName> FindAmbiguousName(std::string_view path);

// Like ResolveNoCase, but resolves only the leading components that exist
// and keeps the rest as given: the path under which to create a new file.
// (Writers use ResolveForWrite, which refuses an ambiguous name.)
std::string ResolveForCreate(std::string_view path);

// The file to write for `path`: the existing one the name resolves to (its
// spelling kept, so no second spelling of a name appears), else the name as
// given in its resolved folder. BadFileName for an empty name, PathNotFound
// when the folder does not exist, Other when the name is ambiguous.
FileErrorKind ResolveForWrite(std::string_view path, std::string& actual);

// Two files of a task whose names differ only in letter case: among the
// regular files whose names begin, without regard to case, with the stem's
// name (a task's path without its extension, ending in its dot: "/d/ulohaA."),
// the first pair in name order whose names are equal without regard to case
// (/d/ULOHAA.kvx and /d/ulohaA.kvx; /d/x.kvx and /d/x.KVX). None when there
// is no pair or the folder does not exist. The programs refuse such a task:
// no name tells which of the two files is meant.
struct CaseTwins {
    std::string first, second;  // paths
};
std::optional<CaseTwins> FindCaseTwins(std::string_view stem);

// True when the path (in any case) names an existing regular file /
// an existing folder.
bool FileExistsNoCase(std::string_view path);
bool DirExistsNoCase(std::string_view path);

// The existence test of a file that reports why it could not be made:
// `exists` tells whether the path (in any case) names a regular file. A name
// that no file can have (too long, empty) and a folder that cannot be
// listed give their kind; a missing folder is no error (nothing exists).
FileErrorKind ProbeFileNoCase(std::string_view path, bool& exists);

// Length in bytes of the file (any case), -1 when it does not exist.
int64_t FileLengthNoCase(std::string_view path);

// Names (not paths) of the entries in `dir` (itself resolved without case)
// that match the pattern; regular files only unless withDirs; hidden
// entries (names starting with '.', such as the temporary files of
// SafeFileWriter) are left out; sorted by their folded names.
std::vector<std::string> ListMatching(std::string_view dir, std::string_view pattern,
                                      bool withDirs = false);

// Removes the one file the name resolves to. FileNotFound when there is
// none (or it is a folder); Other, and nothing removed, when the name is
// ambiguous.
FileErrorKind RemoveNoCase(std::string_view path);

// Renames the file found without case at `from` to `to`, which resolves as
// for a write: an existing file of that name (other than the source itself)
// is replaced under its own spelling; a rename that changes only the case of
// the source's name works. FileNotFound when the source is missing.
FileErrorKind RenameNoCase(std::string_view from, std::string_view to);

// Copies a file (source resolved without case; target resolved with
// ResolveForWrite and replaced atomically).
FileErrorKind CopyFileNoCase(std::string_view from, std::string_view to);

// True when the path (in any case) names an existing file that may not be
// written: one that carries no write permission at all (the read-only mark,
// which binds even a privileged user) or that this user may not write. A
// replacement by rename would ignore the mode, so writers that must refuse a
// read-only file ask this first.
bool IsWriteProtected(std::string_view path);

// Writes all of `bytes` to the open file `fd`, again after an interruption;
// false, with the error in `err`, when a write fails, and with EIO when one
// writes nothing of what is left.
bool WriteAll(int fd, std::string_view bytes, int& err);
// Reads the open file `fd` from where it stands to its end, again after an
// interruption, into `bytes`; false, with the error in `err`, when a read
// fails.
bool ReadAll(int fd, std::string& bytes, int& err);

// Whether an open follows a symbolic link that stands under the name (its
// last part; the folders before it are always followed, as a path into a
// held folder, /proc/self/fd/N/name, must be).
enum class LinkRule {
    // A task's file, its record files and the source of a backup: in a
    // folder open to everyone a link under the name may be another user's,
    // leading to a file of this user's that the task must never show, copy
    // or write. Refused as a file that is not a regular one.
    Refuse,
    // A file of the user's own settings or catalogues, which a link may
    // stand for (a dotfile manager's, a catalogue kept elsewhere).
    Follow,
};

// Opens the regular file `path` (as given, not resolved) for `access`
// (O_RDONLY, O_WRONLY or O_RDWR), closed on exec, never waiting on what
// stands under the name: a named pipe, a device, a socket or a folder is
// refused before it is opened, and what took the name meanwhile is opened
// without waiting and refused after (O_NONBLOCK, cleared again for the
// regular file). With LinkRule::Refuse a link under the name is refused,
// never followed (O_NOFOLLOW). The descriptor, or -1 with `kind` (and
// errno): BadFileMode for anything but a regular file (FileNotFound for a
// link that leads nowhere, which stands for a missing file), else the kind
// of the system's failure.
int OpenRegularFile(const std::string& path, int access, LinkRule links, FileErrorKind& kind);

// Whether the regular file `path` (as given) opens for reading by the rule
// above: None, or the kind OpenRegularFile gives. For a reader that opens the
// file by its name itself (a database, the settings store), asked right
// before it does.
FileErrorKind CheckRegularFile(const std::string& path, LinkRule links);

// Reads a whole file (resolved without regard to case) through
// OpenRegularFile: BadFileMode for a folder, a pipe or a device under the
// name, and by default for a link.
FileErrorKind ReadWholeFile(std::string_view path, std::string& bytes, LinkRule links = LinkRule::Refuse);

// Writes the bytes to a temporary file beside the target (ResolveForWrite),
// flushes it to the disk and renames it over the target, so a failure never
// leaves the target half written: either the old file or the new one is
// there. The new file never carries a set-user-id, set-group-id or sticky
// bit; it keeps the permissions of the file it replaces only where that is
// this user's own regular file (looked at without following a link), and
// gets 0666 less the umask otherwise: in a folder open to everyone the
// mode of what another user put under the name (a set-uid program of
// theirs, a link to a file of this user's) is never taken over. Another
// user's regular file of one name stays that user's where this user may
// give it back (an administrator); one of more names does not.
FileErrorKind ReplaceFileAtomically(std::string_view path, std::string_view bytes);

// The same in pieces: write, then Commit(); without Commit (or after a
// write error) the temporary file is removed and the target is untouched.
class SafeFileWriter {
public:
    SafeFileWriter() = default;
    ~SafeFileWriter();
    SafeFileWriter(const SafeFileWriter&) = delete;
    SafeFileWriter& operator=(const SafeFileWriter&) = delete;

    FileErrorKind Open(std::string_view path);
    FileErrorKind Write(std::string_view bytes);
    FileErrorKind Commit();
    void Abort();
    bool IsOpen() const { return fd_ >= 0; }

private:
    int fd_ = -1;
    std::string target_;
    std::string temp_;
    FileErrorKind error_ = FileErrorKind::None;
};

// A folder held open while a program works in it, or while another program
// works in it. Where the folder is renamed, moved or removed meanwhile, or
// another folder or a link is put under its name, its old path leads
// elsewhere or nowhere, yet Path() still leads into the folder itself
// (through this process's descriptor of it), so what is made, read or
// removed through Path() stays in that folder: a name swapped for a link to
// another folder never turns a file of the run into one of that folder. A
// folder removed is empty for good.
class HeldFolder {
public:
    // Why nothing is held.
    enum class Unheld {
        None,           // the folder is held
        Missing,        // no folder under the path (nothing there, or a file)
        Ambiguous,      // a name on the way fits two or more entries, none named exactly (FindAmbiguousName)
        NotSearchable,  // this user may not search the folder or one on the way to it
        NoWayIn,        // this system offers no path into a held folder (/proc/self/fd)
        Other,          // the system refused to open it otherwise (Error())
    };

    // Holds the folder the path names now ("" is the current folder), found
    // without regard to case by the rule above (every component; the exact
    // spelling first, none where only twins match: Ambiguous, and nothing
    // is opened), where this user may search it (every file operation in it
    // does); nothing held where it cannot be (WhyNotHeld). The one way a
    // folder is held: every program holds a task's folder so, whatever case
    // its name was given in.
    explicit HeldFolder(const std::string& path);
    ~HeldFolder();
    HeldFolder(const HeldFolder&) = delete;
    HeldFolder& operator=(const HeldFolder&) = delete;

    bool IsHeld() const { return fd_ >= 0; }
    Unheld WhyNotHeld() const { return why_; }
    // The system's error number of a failed open (Unheld::Other and the
    // others but NoWayIn and Ambiguous), 0 where the folder is held.
    int Error() const { return error_; }
    // The held folder's device and inode, "<st_dev>:<st_ino>" in decimal:
    // what another process hands on so that this folder, and no other put
    // under its name meanwhile, is the one worked in. Empty where nothing
    // is held.
    std::string Identity() const;
    // Whether the folder held is the one `identity` (an Identity() of a
    // process of this computer) names; false where nothing is held or the
    // text is no identity.
    bool Is(std::string_view identity) const;
    // A path into the held folder wherever it is now ("/proc/self/fd/N"),
    // without a final '/'; empty where nothing is held.
    std::string Path() const;
    // The path the folder was held by: as the disk spelled it then (as
    // given where it resolved to nothing).
    const std::string& Name() const { return name_; }
    // Whether that path still leads to the held folder (the same device and
    // inode, links followed as when it was held): false once the folder was
    // renamed or removed, or something else was put under its name.
    bool StillNamed() const;

private:
    int fd_ = -1;
    std::string name_;
    Unheld why_ = Unheld::None;
    int error_ = 0;
};

// The folders of the user's open tasks. A task window holds its task's
// folder for as long as the task is open and reaches every file of the task
// through it (HeldFolder::Path() and the file's name), never by the folder's
// name: another user who renames a shared task folder away and puts a link
// to someone else's folder under its name never turns a read or write of
// the task into one of that folder, and two tasks whose folders stood under
// one name at different moments each work in their own. Guarding such a
// held folder adds the rule that its task is worked on only while it is
// still where the user knows it: the platform's writers (SafeFileWriter,
// TextWriter, RecordFile opened for writing, RemoveNoCase, RenameNoCase,
// CreateMissingFile, EmptyOwnFile, MakeBackupCopy's copy, ZipWriter) ask
// GuardedPath first, which refuses a path into a guarded folder whose name
// leads elsewhere or nowhere now (PathNotFound: nothing is made, changed or
// removed), and gives any other path back as it is. What is read through a
// held folder is the task's own wherever the folder went. A folder is
// guarded from GuardFolder until its holder lets it go; nothing is looked
// up by a folder's name. StopGuardingAllFolders forgets every guard (a
// fresh start: tests).
void GuardFolder(const HeldFolder& folder);
void StopGuardingAllFolders();
FileErrorKind GuardedPath(std::string_view path, std::string& use);
// Whether the folder `dir` is one this process holds, reached through it
// (HeldFolder::Path(), as a path into it has it), and whether the name it
// was held by still leads to it.
enum class HeldState { NotHeld, Named, Lost };
HeldState HeldFolderState(std::string_view dir);

// A path as the user knows it: a path into a folder this process holds
// (HeldFolder::Path() and what follows) by the name the folder was held by;
// any other path as it is.
std::string ShownPath(std::string_view path);

}  // namespace plat
