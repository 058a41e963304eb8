#include "platform/core/file_lock.h"

#include "platform/core/files.h"

#include <atomic>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <climits>
#include <csignal>
#include <ctime>
#include <fcntl.h>
#include <sys/file.h>
#include <thread>
#include <unistd.h>
#include <utility>

namespace plat {

namespace {

// Looks at the name at all; only a file without its line yet, or a stale
// file being taken over by another, makes a look wait a millisecond before
// the next.
constexpr int kAttempts = 100;
// flock interrupted this many times in a row: a file system that keeps no
// locks (one that interrupts every call would otherwise be asked for ever).
constexpr int kInterruptedTries = 50;
// A holder line is short; a file longer than this is no lock file's.
constexpr size_t kLongestLine = 512;
// The latest start a holder line can name: the last second of the year 9999,
// the end of the calendars that show it to the user.
constexpr long long kLastStart = 253402300799LL;
// The word a holder line ends with where its maker holds a flock on it.
constexpr std::string_view kFlockWord = "flock";
// Names tried for a file of this caller's own before it gives up (each one
// new; only a file left by a killed process of the same number is in the way).
constexpr int kOwnNameTries = 16;

// The same file (not another one put under the name since).
bool SameFile(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

// Removes the file `made` from under `path`, unless something else stands
// there by now. False, with errno, when it stands there and stays.
bool RemoveMade(const std::string& path, const struct stat& made) {
    struct stat named {};
    if (::lstat(path.c_str(), &named) != 0 || !SameFile(made, named)) return true;
    return ::unlink(path.c_str()) == 0 || errno == ENOENT;
}

ExclusiveFileLock::Obstacle ObstacleOf(const struct stat& st) {
    using Obstacle = ExclusiveFileLock::Obstacle;
    if (S_ISDIR(st.st_mode)) return Obstacle::Folder;
    if (S_ISLNK(st.st_mode)) return Obstacle::SymbolicLink;
    if (S_ISREG(st.st_mode)) return Obstacle::File;
    return Obstacle::Special;
}

// A file descriptor, closed when it goes unless handed on.
class Fd {
public:
    Fd() = default;
    explicit Fd(int fd) : fd_(fd) {}
    ~Fd() { Reset(-1); }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int Get() const { return fd_; }
    int Release() { return std::exchange(fd_, -1); }
    void Reset(int fd) {
        if (fd_ >= 0) ::close(fd_);
        fd_ = fd;
    }
    explicit operator bool() const { return fd_ >= 0; }

private:
    int fd_ = -1;
};

// What flock says of a file.
enum class Flock {
    Locked,       // this call holds it now
    HeldByOther,  // another open file holds it
    NoLocks,      // the file system keeps no locks (or none that answer)
    ReadOnly,     // this descriptor is open for reading only, and the file
                  // system locks only for writers (NFS)
};

// flock without waiting. An interruption is tried again, a bounded number
// of times (a file system that keeps no locks when it never stops).
Flock TryFlock(int fd, bool writable) {
    for (int tries = 0; tries < kInterruptedTries; ++tries) {
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0) return Flock::Locked;
        if (errno == EWOULDBLOCK) return Flock::HeldByOther;
        if (errno == EBADF && !writable) return Flock::ReadOnly;
        if (errno != EINTR) return Flock::NoLocks;
    }
    return Flock::NoLocks;
}

// This computer's name, as one word of a holder line.
std::string ThisHost() {
    char name[256] = {};
    if (::gethostname(name, sizeof name - 1) != 0 || name[0] == '\0') return "?";
    std::string host = name;
    for (char& c : host)
        if (static_cast<unsigned char>(c) <= ' ') c = '_';
    return host;
}

std::string HolderLine(const LockHolder& holder) {
    std::string line = holder.host + ' ' + std::to_string(holder.pid) + ' ' + std::to_string(holder.start);
    if (holder.flockHeld) (line += ' ') += kFlockWord;
    return line + '\n';
}

bool WholeNumber(std::string_view text, long long& value) {
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc{} && end == text.data() + text.size() && !text.empty();
}

// The holder a whole line names; nothing for anything else.
std::optional<LockHolder> ParseHolderLine(std::string_view text) {
    if (text.empty() || text.back() != '\n') return std::nullopt;
    text.remove_suffix(1);
    if (text.find('\n') != std::string_view::npos) return std::nullopt;
    std::string_view words[4];
    size_t count = 0;
    for (size_t from = 0;;) {
        if (count == 4) return std::nullopt;  // a fifth word
        const size_t blank = text.find(' ', from);
        words[count++] = text.substr(from, blank == std::string_view::npos ? std::string_view::npos : blank - from);
        if (blank == std::string_view::npos) break;
        from = blank + 1;
    }
    if (count < 3 || (count == 4 && words[3] != kFlockWord)) return std::nullopt;
    LockHolder holder;
    holder.host = std::string(words[0]);
    holder.flockHeld = count == 4;
    if (holder.host.empty() || !WholeNumber(words[1], holder.pid) || !WholeNumber(words[2], holder.start) ||
        holder.pid <= 0 || holder.pid > INT_MAX || holder.start < 0 || holder.start > kLastStart)
        return std::nullopt;
    holder.thisComputer = holder.host == ThisHost();
    return holder;
}

std::string ReadHead(int fd) {
    std::string text(kLongestLine, '\0');
    const ssize_t n = ::pread(fd, text.data(), text.size(), 0);
    text.resize(n > 0 ? size_t(n) : 0);
    return text;
}

// The whole holder line written.
bool WriteLine(int fd, const std::string& line) {
    int error = 0;
    return WriteAll(fd, line, error);
}

// The name of the program that process `pid` ("self" for this one) of this
// computer runs, as the system keeps it (its first 15 characters); empty
// where the system does not tell.
std::string ProgramOf(const std::string& pid) {
    const std::string path = "/proc/" + pid + "/comm";
    const Fd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (!fd) return {};
    char name[64] = {};
    const ssize_t n = ::read(fd.Get(), name, sizeof name - 1);
    if (n <= 0) return {};
    std::string program(name, size_t(n));
    if (program.back() == '\n') program.pop_back();
    return program;
}

// The holder, a process of this computer, still runs: a process runs under
// its number (one that may not be signalled by this user runs as well), and
// it is this program. Once the holder has ended, its number is given again
// to whatever starts (after a restart, to some process of the system at
// once): another program under it holds no lock of ours, and taking its
// number for the holder would keep the task locked for good. Where the
// system does not tell the programs, the number alone decides.
bool HolderRuns(long long pid) {
    if (::kill(pid_t(pid), 0) != 0 && errno != EPERM) return false;
    const std::string ours = ProgramOf("self"), theirs = ProgramOf(std::to_string(pid));
    return ours.empty() || theirs.empty() || ours == theirs;
}

// A name beside the lock file `path`: its name with `tail` added. Where
// that would be longer than a name may be (a task named with over 230
// bytes), the lock file's part is cut, at the start of a character, so
// that a long name is locked as a short one is.
std::string NameBeside(const std::string& path, const std::string& tail) {
    const size_t slash = path.rfind('/');
    const size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
    size_t kept = path.size() - nameStart;
    if (kept + tail.size() > NAME_MAX) {
        kept = NAME_MAX - tail.size();
        while (kept > 0 && (static_cast<unsigned char>(path[nameStart + kept]) & 0xC0) == 0x80) --kept;
    }
    return path.substr(0, nameStart + kept) + tail;
}

// The claim on the stale lock file of `holder`: the lock's name with the
// holder added, the same for every caller that finds that file.
std::string ClaimName(const std::string& path, const LockHolder& holder) {
    return NameBeside(path, '.' + std::to_string(holder.pid) + '-' + std::to_string(holder.start));
}

// A new name for a file of this caller's own beside the lock (its process
// and a number no other call of it has used).
std::string OwnName(const std::string& path) {
    static std::atomic<unsigned> calls{0};
    const auto now = std::chrono::steady_clock::now().time_since_epoch().count();
    char number[24] = {};
    const auto [end, error] = std::to_chars(number, number + sizeof number - 1,
                                            (static_cast<unsigned long long>(now) << 8) ^ ++calls, 36);
    (void)error;
    return NameBeside(path, '.' + std::to_string(::getpid()) + '.' + std::string(number, end));
}

// The link failed because the file system has no hard links (FAT, some
// network and FUSE mounts).
bool NoHardLinks(int error) { return error == EPERM || error == EOPNOTSUPP || error == ENOSYS; }

enum class Making {
    Made,       // the file under the name is this caller's, with its line
    NameTaken,  // something stands under the name: decide it
    Failed,     // no file can be made or written in the folder
};

// Where the file system has no hard links: the lock's file made under its
// name (O_EXCL decides between callers), locked at once where the file
// system keeps locks, and given its line. A caller that finds it meanwhile
// waits for its line (no locks) or, having got its flock first, takes it
// for one a killed run left and removes it; this caller then holds nothing
// under the name and looks again.
Making MakeInPlace(const std::string& path, LockHolder me, int& held, struct stat& made) {
    Fd fd(::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666));
    if (!fd) return errno == EEXIST ? Making::NameTaken : Making::Failed;
    if (::fstat(fd.Get(), &made) != 0) return Making::Failed;  // not on a file just opened
    if (me.flockHeld) {
        const Flock flock = TryFlock(fd.Get(), true);
        if (flock == Flock::HeldByOther) return Making::NameTaken;  // a finder decides it
        me.flockHeld = flock == Flock::Locked;
    }
    if (!WriteLine(fd.Get(), HolderLine(me)) || ::fsync(fd.Get()) != 0) {
        RemoveMade(path, made);
        return Making::Failed;
    }
    struct stat named {};
    if (::lstat(path.c_str(), &named) != 0 || !SameFile(made, named)) return Making::NameTaken;
    held = fd.Release();
    return Making::Made;
}

// Puts a lock file of this caller's under `path`, which held nothing a
// moment ago: its line is written into a file of its own beside it and
// flushed to the disk, the file is locked where the file system keeps
// locks, and only then is it given the lock's name by link(), which fails
// when anything stands there (also on NFS). A caller that finds the lock
// file finds it whole and locked.
Making MakeOwn(const std::string& path, int& held, struct stat& made) {
    Fd own;
    std::string ownName;
    for (int tries = 0; tries < kOwnNameTries && !own; ++tries) {
        ownName = OwnName(path);
        own.Reset(::open(ownName.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666));
        if (!own && errno != EEXIST) return Making::Failed;
    }
    if (!own) return Making::Failed;
    LockHolder me{ThisHost(), ::getpid(), std::time(nullptr)};
    me.flockHeld = TryFlock(own.Get(), true) == Flock::Locked;
    const bool written =
        ::fstat(own.Get(), &made) == 0 && WriteLine(own.Get(), HolderLine(me)) && ::fsync(own.Get()) == 0;
    int linked = written ? ::link(ownName.c_str(), path.c_str()) : -1;
    const int linkError = errno;
    // An answer lost on the way (NFS) may report a link made as failed:
    // the file's two names tell.
    struct stat st {};
    if (written && linked != 0 && ::fstat(own.Get(), &st) == 0 && st.st_nlink == 2) linked = 0;
    ::unlink(ownName.c_str());
    if (!written) return Making::Failed;
    if (linked == 0) {
        held = own.Release();
        return Making::Made;
    }
    if (linkError == EEXIST) return Making::NameTaken;
    if (NoHardLinks(linkError)) {
        own.Reset(-1);
        return MakeInPlace(path, me, held, made);
    }
    return Making::Failed;
}

// The folder takes no change: missing, read-only, on a read-only disk.
bool FolderTakesNothing(int error) { return error == EACCES || error == EROFS || error == ENOENT || error == ENOTDIR; }

}  // namespace

ExclusiveFileLock::~ExclusiveFileLock() { Release(); }

ExclusiveFileLock::Result ExclusiveFileLock::TryAcquire(const std::string& path) {
    Release();
    holder_.reset();
    obstacle_ = Obstacle::None;
    unchecked_ = Unchecked::None;
    Result result = Result::Unusable;  // when every look found the name changing
    bool pause = false;
    Step step = Step::Again;
    for (int attempt = 0; attempt < kAttempts && step != Step::Done; ++attempt) {
        if (pause) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        step = OpenOrMake(path, result);
        pause = step == Step::AgainAfterPause;
    }
    // What an earlier look found says nothing of another result.
    if (result != Result::HeldElsewhere && result != Result::HeldUnchecked) {
        holder_.reset();
        unchecked_ = Unchecked::None;
    }
    if (result == Result::Unusable && obstacle_ == Obstacle::None) obstacle_ = Obstacle::File;
    return result;
}

// One look at the name: a file of this caller's own put where nothing
// stands, or the regular file found there opened to be decided, or what
// else stands there refused. What is not a regular file is not opened at
// all (a pipe, a device), and whatever took the name since the look is
// opened without waiting and refused after. A link is never followed: what
// it leads to may lie anywhere, and is no file of this folder.
ExclusiveFileLock::Step ExclusiveFileLock::OpenOrMake(const std::string& path, Result& result) {
    constexpr int kOpen = O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK | O_NOCTTY;
    struct stat before {};
    if (::lstat(path.c_str(), &before) == 0) {
        if (!S_ISREG(before.st_mode)) {
            obstacle_ = ObstacleOf(before);
            result = Result::Unusable;
            return Step::Done;
        }
    } else if (errno == ENOENT) {
        int fd = -1;
        struct stat made {};
        switch (MakeOwn(path, fd, made)) {
        case Making::Made:
            Hold(fd, made, path);
            result = Result::Acquired;
            return Step::Done;
        case Making::NameTaken: return Step::Again;
        case Making::Failed: result = Result::NotCreated; return Step::Done;
        }
    }
    // A found file is opened for writing where this user may: NFS locks a
    // file only through a descriptor open for writing.
    bool writable = true;
    Fd fd(::open(path.c_str(), O_RDWR | kOpen));
    if (!fd && (errno == EACCES || errno == EROFS || errno == EPERM || errno == ETXTBSY)) {
        writable = false;
        fd.Reset(::open(path.c_str(), O_RDONLY | kOpen));
    }
    // Something under the name that cannot be opened is no lock of ours;
    // nothing there any more is looked at again, and a name that cannot be
    // looked at means that no file can be made in the folder.
    if (!fd) {
        if (errno == ENOENT) return Step::Again;  // let go by its holder meanwhile
        if (::lstat(path.c_str(), &before) != 0) {
            if (errno == ENOENT) return Step::Again;
            result = Result::NotCreated;
            return Step::Done;
        }
        obstacle_ = ObstacleOf(before);
        result = Result::Unusable;
        return Step::Done;
    }
    struct stat found {};
    if (::fstat(fd.Get(), &found) != 0 || !S_ISREG(found.st_mode)) {
        obstacle_ = Obstacle::Special;
        result = Result::Unusable;
        return Step::Done;
    }
    // The file stays open until it is decided, so that no later file gets
    // its number (which tells whether the name still holds it).
    return DecideByFlock(path, fd.Get(), found, writable, result);
}

// A file found under the name, decided by the system's lock on it where the
// file system keeps locks, by its line where it keeps none.
ExclusiveFileLock::Step ExclusiveFileLock::DecideByFlock(const std::string& path, int fd, const struct stat& found,
                                                         bool writable, Result& result) {
    const Flock flock = TryFlock(fd, writable);
    const std::optional<LockHolder> holder = ParseHolderLine(ReadHead(fd));
    switch (flock) {
    case Flock::HeldByOther:
        // Its maker holds it, or a caller that is deciding it. The line of a
        // maker that holds no flock decides once that caller is done.
        holder_ = holder;
        unchecked_ = Unchecked::None;
        result = Result::HeldElsewhere;
        return holder && !holder->flockHeld ? Step::AgainAfterPause : Step::Done;
    case Flock::Locked: {
        // The holder before this caller may have removed the file between
        // its open and its lock: a lock on a file no longer under that name
        // guards nothing; the look is taken again.
        struct stat named {};
        if (::lstat(path.c_str(), &named) != 0 || !SameFile(found, named)) return Step::Again;
        // This process's own lock: where flock is a lock of the whole file
        // owned by the process (NFS), its other files get it too.
        if (holder && holder->flockHeld && holder->thisComputer && holder->pid == ::getpid()) {
            holder_ = holder;
            unchecked_ = Unchecked::None;
            result = Result::HeldElsewhere;
            return Step::Done;
        }
        // Made by a run whose file system kept no locks (another computer
        // on the same share, one without the lock service), which never
        // locks it: that run may still go on, and its line decides.
        if (holder && !holder->flockHeld) return DecideByLine(path, found, *holder, Unchecked::HolderLockless, result);
        // Its maker held a flock until it ended, however it ended; a file
        // naming nobody was left by a killed run of an earlier build, which
        // made it empty.
        return TakeOver(path, found, holder, result);
    }
    case Flock::ReadOnly:
        if (holder && !holder->flockHeld) return DecideByLine(path, found, *holder, Unchecked::HolderLockless, result);
        if (!holder) {
            obstacle_ = Obstacle::ReadOnlyFile;
            result = Result::Unusable;
            return Step::Done;
        }
        return DecideByLine(path, found, *holder, Unchecked::ReadOnly, result);
    case Flock::NoLocks: break;
    }
    if (holder) return DecideByLine(path, found, *holder, Unchecked::NoLocksHere, result);
    // Its maker has not written its line yet (where the file system has no
    // hard links, the file is made under its name), or it is no lock file
    // of this kind: held by somebody, for all anybody here can tell, unless
    // its line comes.
    holder_.reset();
    unchecked_ = Unchecked::NoLocksHere;
    result = Result::HeldUnchecked;
    return Step::AgainAfterPause;
}

// A found file whose maker held no flock on it (or whose flock cannot be
// asked from here), decided by the holder its line names.
ExclusiveFileLock::Step ExclusiveFileLock::DecideByLine(const std::string& path, const struct stat& found,
                                                        const LockHolder& holder, Unchecked why, Result& result) {
    holder_ = holder;
    if (!holder.thisComputer) {
        unchecked_ = why;
        result = Result::HeldUnchecked;
        return Step::Done;
    }
    if (HolderRuns(holder.pid)) {
        unchecked_ = Unchecked::None;
        result = Result::HeldElsewhere;
        return Step::Done;
    }
    return TakeOver(path, found, holder, result);
}

// Removes the lock file `stale`, left by a run that has ended, unless
// another caller took it over first; the name is then looked at again as if
// nothing had stood there. Callers that found a file naming its holder at
// once agree on one taker: the one that makes the claim file named after
// that holder (O_EXCL decides). Only that one removes the lock file, and
// only while it is still the stale one (the name may already hold the file
// of a later holder, once an earlier taker is done). Without the claim, a
// taker that has looked at the name could remove the next holder's file
// just put there by a faster taker, and both would hold the lock. A taker
// stopped while at work leaves its claim: the stale file then names a
// holder that nobody may take over, and its user removes it. A file naming
// nobody is taken over only under its flock, which no other caller gets
// meanwhile.
ExclusiveFileLock::Step ExclusiveFileLock::TakeOver(const std::string& path, const struct stat& stale,
                                                    const std::optional<LockHolder>& holder, Result& result) {
    holder_.reset();
    unchecked_ = Unchecked::None;
    std::string claim;
    if (holder) {
        claim = ClaimName(path, *holder);
        const Fd fd(::open(claim.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666));
        if (!fd) {
            if (errno != EEXIST) {
                result = Result::NotCreated;  // the folder takes no file
                return Step::Done;
            }
            unchecked_ = Unchecked::TakeOverPending;
            result = Result::HeldUnchecked;
            return Step::AgainAfterPause;
        }
    }
    const bool removed = RemoveMade(path, stale);
    const int error = errno;
    if (!claim.empty()) ::unlink(claim.c_str());
    if (removed) return Step::Again;
    // The stale file stays: where the folder takes no change, nothing can
    // be written there either; elsewhere (a folder where only a file's
    // owner may remove it) it is in the way of every run.
    if (FolderTakesNothing(error)) {
        result = Result::NotCreated;
    } else {
        obstacle_ = Obstacle::StaleFile;
        result = Result::Unusable;
    }
    return Step::Done;
}

void ExclusiveFileLock::Hold(int fd, const struct stat& file, const std::string& path) {
    fd_ = fd;
    file_ = file;
    path_ = path;
}

void ExclusiveFileLock::Release() {
    if (fd_ < 0) return;
    // Removed while still held, so nobody can take a lock on the old file
    // after this one has let it go; only the file held, never one that
    // stands under the name in its place.
    RemoveMade(path_, file_);
    ::close(fd_);
    fd_ = -1;
    path_.clear();
}

}  // namespace plat
