// An exclusive lock held through a file beside the files it guards, for work
// that two processes must not do on the same files at once (two
// calculations of one task). Whoever does not get it does not start: no
// caller goes on without it.
//
// MAKING THE LOCK FILE. The file never stands under its name without its
// holder line, "<computer> <process number> <start in seconds since 1970>",
// followed by " flock" where its maker holds the operating system's lock
// (flock) on it. The line is written into a file of the caller's own beside
// it, flushed to the disk, the file is locked where the file system keeps
// locks, and only then is it put under the name with link(), which fails
// when the name is taken, atomically also on NFS (a link whose answer was
// lost shows as the own file's second name, and holds). Two ways differ:
// - no room for the line (ENOSPC, EDQUOT at its write or flush) or for the
//   file's second name: the lock file is made under the name with O_EXCL
//   (empty where the line does not fit) and locked where flock works, so a
//   lone run on a full disk still runs, and any other is kept out by the
//   flock (or, without locks, by the file that names nobody);
// - no hard links (link fails with EPERM, EOPNOTSUPP, ENOSYS: FAT, some
//   network and FUSE mounts): the file is made under the name with O_EXCL,
//   locked where flock works, and given its line at once; where a finder
//   holds its flock meanwhile, the line says that its maker holds none.
// Either way the name is the maker's by O_EXCL alone: a file that names
// nobody is never removed by another caller. Any other failure (the folder
// is missing or read-only, no room even for an empty file, link fails with
// EXDEV, EIO, EMLINK, the flush with EIO) leaves nothing behind and answers
// NotCreated with the cause (WhyNotCreated): the caller does not start.
//
// DECIDING A FILE FOUND UNDER THE NAME. It is opened for writing where the
// folder allows it (NFS locks a file only through a descriptor open for
// writing), for reading otherwise, and its flock is asked without waiting;
// once flock has failed for want of locks, it is not asked again during the
// same taking. What its line names counts as:
//   ours   this process made that very file (another object of it holds it);
//   runs   a process of this computer that runs this program (RunsProgram:
//          under its file's name or the name this caller was started
//          by, from a file of that name even where it was replaced since,
//          or from its very file, however reached);
//   ended  a process of this computer that no longer runs, whose number
//          another program has taken since, or this process's own number
//          from an earlier process that had it (numbers come again);
//   other  a process of another computer, which nothing here can check;
//   nobody no whole holder line (empty, cut short, no such line).
// The decision, "wait N" meaning: looked at again every few milliseconds
// for up to N, as the state passes; then the answer after the arrow:
//
//   flock here        line             -> the caller                    text
//   ----------------  ---------------  -------------------------------  -----
//   held by another   ours             HeldElsewhere                    65404
//                     runs             HeldElsewhere                    65404
//                     ended            wait 1 s (a taker at work)
//                                      -> HeldUnchecked EndedHolderLocked 65413
//                     other, flock     wait 0.1 s (a caller here
//                                      deciding it) -> HeldElsewhere    65407
//                     other, no flock  HeldUnchecked HolderLockless     65408
//                     nobody           wait 0.1 s (its line coming)
//                                      -> HeldUnchecked HolderUnnamed   65419
//   got here          ours             HeldElsewhere (a lock per
//                                      process, as NFS may keep it)     65404
//                     runs, flock      taken over (its flock went with
//                     ended, flock     its run, however it ended)
//                     runs, no flock   HeldElsewhere                    65404
//                     ended, no flock  taken over
//                     other, flock     HeldUnchecked LocksNotShared     65414
//                                      (shares that keep each
//                                      computer's locks apart)
//                     other, no flock  HeldUnchecked HolderLockless     65408
//                     nobody           wait 0.1 s (its line coming)
//                                      -> HeldUnchecked HolderUnnamed   65419
//   none (no locks)   ours, runs       HeldElsewhere                    65404
//                     ended            taken over
//                     other            HeldUnchecked NoLocksHere        65405
//                     nobody           wait 0.1 s (its line coming)
//                                      -> HeldUnchecked NoLocksHere     65406
//   none (this user   ours, runs       HeldElsewhere                    65404
//   may not write,    ended            taken over
//   locks need it)    other, flock     HeldUnchecked ReadOnly           65409
//                     other, no flock  HeldUnchecked HolderLockless     65408
//                     nobody           wait 0.1 s (its line coming)
//                                      -> Unusable ReadOnlyFile         65410
//
// A file that names nobody is its maker's, whether the maker runs (a full
// disk took its line, or the line is about to come) or was killed while it
// made the file: nothing tells the two apart, so it is left to its maker,
// who removes it when it lets the lock go, and to its user. A flock got on
// a file no longer under the name (removed by its holder meanwhile) guards
// nothing: the name is looked at again. Not a regular file under the name:
// Unusable, WhatStands() Folder (65400), SymbolicLink (65401, never
// followed), Special (65402, a pipe is never opened); a file this user
// cannot open: File (65403).
//
// TAKING OVER. The takers of a stale file agree on one through a claim file
// named after the holder it names, made with O_EXCL; only that one removes
// the stale file, and only while the name still holds it; then the name is
// looked at again as if nothing stood there. A claim that stands: wait 1 s
// -> HeldUnchecked TakeOverPending (65411). No claim can be made, or the
// stale file cannot be removed where the folder takes no change:
// NotCreated. A stale file that may not be removed otherwise (a folder
// where only a file's owner may remove it): Unusable StaleFile (65412).
//
// WHAT IS LEFT. A file that names nobody (a run killed between making the
// lock file and writing its line, or one on a full disk) stays until its
// user removes it once no run of the task goes on; every run meanwhile is
// refused naming it (65419; 65406 without locks; 65410 where this user may
// not write to it and the disk locks only for writers). Two computers of the
// same name (gethostname) that share the folder take each other's runs for
// their own: a line naming a process number that does not run here is
// taken over, and both would run. A run of another user, whose program file
// this user may not look at, is known only by the name it was started
// under: started through a link named neither as the program's file nor
// as this caller was started, it counts as ended. A holder that has
// ended whose number another run of this program has taken since (of
// another task) counts as running: its file is refused as busy until that
// run ends, or is taken over where it names a flock that this caller gets.
//
// Taking the lock never waits for a holder, only for the passing states
// above: each is given its time from the start of the look that found it,
// and all of them one such time in all (at most 1 s), then one look more at
// most; a look asks flock once (twice where the lock file is made in place),
// so a flock that answers slowly adds its own time once or twice beyond
// that second, not once per look. A name changed by other callers between
// two looks (up to a hundred times) costs a look each. Releasing removes
// the file, and no file that taking made is left behind when it ends up
// holding nothing.
#pragma once

#include <optional>
#include <string>
#include <sys/stat.h>

namespace plat {

// The holder a lock file names.
struct LockHolder {
    std::string host;      // the computer's name (gethostname)
    long long pid = 0;     // its process number there (> 0)
    long long start = 0;   // when it took the lock, seconds since 1970 (UTC)
    bool flockHeld = false;    // it holds the system's lock on the file
    bool thisComputer = false; // host is this computer
};

// Whether process `pid` of this computer runs the program whose executable
// file is `program` (empty: this process's own): a name of the process (the
// one it was started by, its program file's) is a name of the program (its
// file's own, the one `program` or this process was started by), whatever
// link either was started through and though the process's file has been
// replaced since it started; or it runs that very file, however reached.
// Where the system tells no names, a process under the number counts.
bool RunsProgram(long long pid, const std::string& program = {});

// The holder that the lock file `path` names, read without waiting and
// without following a link; nothing where no regular file stands there or
// it names none.
std::optional<LockHolder> ReadLockHolder(const std::string& path);

class ExclusiveFileLock {
public:
    enum class Result {
        Acquired,       // this object holds the lock
        HeldElsewhere,  // a running process (or another object of this one)
                        // holds it; Holder() names it where the file does
        HeldUnchecked,  // the lock file names a holder that nothing here
                        // can check, or that has ended while its file is
                        // locked by another (WhyUnchecked() says which;
                        // Holder() names it, or is empty for a file naming
                        // none or one being taken over): it may still run;
                        // the file is left as it is
        NotCreated,     // no lock file can be made (WhyNotCreated() says
                        // why): nothing is held, nothing is left
        Unusable,       // something stands under the name that is no lock
                        // this process can hold (WhatStands() says what);
                        // nothing is held
    };
    // What stood under the name when the lock was Unusable.
    enum class Obstacle { None, Folder, SymbolicLink, Special, File, ReadOnlyFile, StaleFile };
    // Why a lock HeldUnchecked cannot be checked from here.
    enum class Unchecked {
        None,
        NoLocksHere,        // this computer cannot lock files on that disk
        HolderLockless,     // its holder keeps no lock on it (its computer
                            // cannot lock files on that disk)
        ReadOnly,           // this user may not write to it, and that disk
                            // locks no file without that
        TakeOverPending,    // its holder has ended, and another caller is
                            // taking it over (or was stopped while it did)
        EndedHolderLocked,  // its holder, of this computer, has ended, and
                            // another process keeps the file locked: a
                            // caller taking it over, or another program
        HolderUnnamed,      // the file names no holder: its maker is about
                            // to write its line, had no room for it, or
                            // was killed while it made the file
        LocksNotShared,     // its holder, of another computer, locked it,
                            // and this computer gets the lock all the same:
                            // that run has ended, or the share keeps each
                            // computer's locks apart
    };
    // Why no lock file could be made (NotCreated).
    enum class Failure {
        None,
        FolderReadOnly,  // the folder takes no new file or change (EACCES,
                         // EPERM, EROFS)
        FolderMissing,   // ENOENT, ENOTDIR
        NoRoom,          // not even an empty file fits (ENOSPC, EDQUOT)
        DiskError,       // anything else: EIO, EXDEV, EMLINK ... (FailureError)
    };

    ExclusiveFileLock() = default;
    ~ExclusiveFileLock();  // releases
    ExclusiveFileLock(const ExclusiveFileLock&) = delete;
    ExclusiveFileLock& operator=(const ExclusiveFileLock&) = delete;

    // Takes the lock on `path` (a regular file, made when nothing stands
    // under the name), without waiting for another holder.
    Result TryAcquire(const std::string& path);
    // Removes the lock file and lets the lock go; nothing when none is held.
    void Release();
    bool Held() const { return fd_ >= 0; }
    // The holder that the lock file named when the last TryAcquire found it
    // held (HeldElsewhere, HeldUnchecked); empty otherwise.
    const std::optional<LockHolder>& Holder() const { return holder_; }
    Obstacle WhatStands() const { return obstacle_; }
    Unchecked WhyUnchecked() const { return unchecked_; }
    Failure WhyNotCreated() const { return failure_; }
    // The system's error number behind WhyNotCreated().
    int FailureError() const { return failureError_; }

private:

    int fd_ = -1;
    struct stat file_ {};  // the file held
    std::string path_;
    std::optional<LockHolder> holder_;
    Obstacle obstacle_ = Obstacle::None;
    Unchecked unchecked_ = Unchecked::None;
    Failure failure_ = Failure::None;
    int failureError_ = 0;
};

}  // namespace plat
