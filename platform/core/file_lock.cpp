#include "platform/core/file_lock.h"

#include "platform/core/files.h"
#include "platform/core/new_file.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <ctime>
#include <fcntl.h>
#include <mutex>
#include <sys/file.h>
#include <thread>
#include <unistd.h>
#include <utility>
#include <vector>

namespace plat {

namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

// How long a state that passes by itself is given before the answer it
// stands for, counted from the look that found it: a holder line about to
// be written, or a caller here holding a flock for the moment it decides
// the file, before refusing ...
constexpr milliseconds kLineComing{100};
// ... and a taker removing a stale file (a claim, an unlink: a slow disk).
constexpr milliseconds kTakerAtWork{1000};
// The pause between two looks at a passing state.
constexpr milliseconds kPause{5};
// The name found changed this many times in one taking (each time a holder
// came and went): given up as unusable rather than looked at for ever.
constexpr int kChanges = 100;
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

// The lock files this process has made and holds (or is putting under
// their names), by device and inode: a line naming this process's number
// is this process's own only on one of these. Process numbers come again
// (a container gives its processes the same numbers at every start), so
// the same number on any other file is an earlier process's.
std::mutex ownMutex;
std::vector<std::pair<dev_t, ino_t>> ownFiles;

void AddOwn(const struct stat& st) {
    const std::lock_guard<std::mutex> guard(ownMutex);
    ownFiles.emplace_back(st.st_dev, st.st_ino);
}

void RemoveOwn(const struct stat& st) {
    const std::lock_guard<std::mutex> guard(ownMutex);
    const auto it = std::find(ownFiles.begin(), ownFiles.end(), std::make_pair(st.st_dev, st.st_ino));
    if (it != ownFiles.end()) ownFiles.erase(it);
}

bool IsOwn(const struct stat& st) {
    const std::lock_guard<std::mutex> guard(ownMutex);
    return std::find(ownFiles.begin(), ownFiles.end(), std::make_pair(st.st_dev, st.st_ino)) != ownFiles.end();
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

// The name the system keeps for a program started from the file `path`:
// the last part of the path it was started by, its first 15 bytes.
std::string ProgramNameOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    return path.substr(slash == std::string::npos ? 0 : slash + 1, 15);
}

// The path of the program file that process `pid` ("self" for this one)
// runs, as it was when the process started: a file replaced since (a new
// build, an update renamed over it) still gives the path it had. Empty
// where the system does not tell (another user's process).
std::string ProgramFileOf(const std::string& pid) {
    const std::string link = "/proc/" + pid + "/exe";
    std::string path(PATH_MAX, '\0');
    const ssize_t n = ::readlink(link.c_str(), path.data(), path.size());
    if (n <= 0 || size_t(n) >= path.size()) return {};
    path.resize(size_t(n));
    constexpr std::string_view kReplaced = " (deleted)";
    if (path.size() > kReplaced.size() && std::string_view(path).substr(path.size() - kReplaced.size()) == kReplaced)
        path.resize(path.size() - kReplaced.size());
    return path;
}

// The path of the file `path` leads to, links resolved; itself where it
// leads nowhere.
std::string RealPathOf(const std::string& path) {
    char real[PATH_MAX] = {};
    return ::realpath(path.c_str(), real) ? std::string(real) : path;
}

// Two paths lead to the same file (a link of another name, a second name).
bool SameFileAt(const std::string& a, const std::string& b) {
    struct stat x {}, y {};
    return ::stat(a.c_str(), &x) == 0 && ::stat(b.c_str(), &y) == 0 && SameFile(x, y);
}

}  // namespace

// A process runs under the number (one that may not be signalled by this
// user runs as well), and it runs the program. A program has two names: its
// file's own, and the one it was started by (a link named otherwise gives
// the system that name). The process runs it where a name of the one is a
// name of the other, or where it runs that very file however reached.
// Whatever name this process was started by, the file's own name counts,
// so a run started under that name by a user whose processes this one may
// not look into is known by it; and a process whose file has been replaced
// since it started (a new build renamed over it) still has that file's
// name. Once a holder has ended, its number is given again to whatever
// starts (after a restart, to some process of the system at once): another
// program under it holds no lock of ours, and taking it for the holder
// would keep the task locked for good. Where the system tells no names,
// the number alone decides.
bool RunsProgram(long long pid, const std::string& program) {
    if (pid <= 0 || pid > INT_MAX) return false;
    if (::kill(pid_t(pid), 0) != 0 && errno != EPERM) return false;
    const std::string number = std::to_string(pid);
    const std::string ourFile = program.empty() ? ProgramFileOf("self") : RealPathOf(program);
    std::vector<std::string> ours = {program.empty() ? ProgramOf("self") : ProgramNameOf(program)};
    if (!ourFile.empty()) ours.push_back(ProgramNameOf(ourFile));
    const std::string startedAs = ProgramOf(number);
    if (ours.front().empty() || startedAs.empty()) return true;
    const std::string theirFile = ProgramFileOf(number);
    for (const std::string& name : {startedAs, theirFile.empty() ? std::string() : ProgramNameOf(theirFile)})
        if (!name.empty() && std::find(ours.begin(), ours.end(), name) != ours.end()) return true;
    return SameFileAt(program.empty() ? "/proc/self/exe" : program, "/proc/" + number + "/exe");
}

std::optional<LockHolder> ReadLockHolder(const std::string& path) {
    struct stat named {};
    if (::lstat(path.c_str(), &named) != 0 || !S_ISREG(named.st_mode)) return std::nullopt;  // a pipe is not opened
    const Fd fd(::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
    struct stat st {};
    if (!fd || ::fstat(fd.Get(), &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
    return ParseHolderLine(ReadHead(fd.Get()));
}

namespace {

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

// No room on the disk for the holder line.
bool NoRoom(int error) { return error == ENOSPC || error == EDQUOT; }

ExclusiveFileLock::Failure FailureOf(int error) {
    using Failure = ExclusiveFileLock::Failure;
    switch (error) {
    case EACCES:
    case EPERM:
    case EROFS: return Failure::FolderReadOnly;
    case ENOENT:
    case ENOTDIR: return Failure::FolderMissing;
    case ENOSPC:
    case EDQUOT: return Failure::NoRoom;
    default: return Failure::DiskError;
    }
}

// What a holder line names, as far as it decides the lock.
enum class Named {
    Nobody,  // no whole holder line
    Ours,    // this process, on a file it made
    Runs,    // a running process of this program on this computer
    Ended,   // a process of this computer that has ended
    Other,   // a process of another computer
};

Named NamedBy(const std::optional<LockHolder>& holder, const struct stat& file) {
    if (!holder) return Named::Nobody;
    if (!holder->thisComputer) return Named::Other;
    if (holder->pid == ::getpid()) return IsOwn(file) ? Named::Ours : Named::Ended;
    return RunsProgram(holder->pid) ? Named::Runs : Named::Ended;
}

// What one look at the name found, and what follows.
struct Verdict {
    using Result = ExclusiveFileLock::Result;
    using Obstacle = ExclusiveFileLock::Obstacle;
    using Failure = ExclusiveFileLock::Failure;
    enum class Then {
        Answer,     // the answer below
        LookAgain,  // the name changed meanwhile: looked at again at once
        Settle,     // a passing state: looked at again after a pause, the
                    // answer below once `patience` has passed
        TakeOver,   // a stale file: removed, then looked at again
    };
    Then then = Then::Answer;
    Result result = Result::Unusable;
    std::optional<LockHolder> holder{};
    ExclusiveFileLock::Unchecked why = ExclusiveFileLock::Unchecked::None;
    Obstacle obstacle = Obstacle::None;
    Failure failure = Failure::None;
    int error = 0;
    milliseconds patience{0};
    int fd = -1;           // Acquired: the lock file held
    struct stat file {};   // and what it is

    static Verdict Again() { return Next(Then::LookAgain); }
    static Verdict Stale() { return Next(Then::TakeOver); }
    static Verdict Next(Then then) {
        Verdict v;
        v.then = then;
        return v;
    }
    static Verdict Answer(Result result) {
        Verdict v;
        v.result = result;
        return v;
    }
    static Verdict Holding(int fd, const struct stat& file) {
        Verdict v = Answer(Result::Acquired);
        v.fd = fd;
        v.file = file;
        return v;
    }
    static Verdict Busy(const std::optional<LockHolder>& holder) {
        Verdict v = Answer(Result::HeldElsewhere);
        v.holder = holder;
        return v;
    }
    static Verdict Unsure(const std::optional<LockHolder>& holder, ExclusiveFileLock::Unchecked why) {
        Verdict v = Answer(Result::HeldUnchecked);
        v.holder = holder;
        v.why = why;
        return v;
    }
    static Verdict In(Obstacle what) {
        Verdict v = Answer(Result::Unusable);
        v.obstacle = what;
        return v;
    }
    static Verdict NotMade(int error) {
        Verdict v = Answer(Result::NotCreated);
        v.failure = FailureOf(error);
        v.error = error;
        return v;
    }
    Verdict Until(milliseconds wait) && {
        then = Then::Settle;
        patience = wait;
        return std::move(*this);
    }
};

// One taking of the lock.
struct Taking {
    std::string path;
    bool noLocks = false;  // flock has failed for want of locks: not asked again
    std::optional<Clock::time_point> settling;  // since when a passing state is looked at

    Flock Ask(int fd, bool writable) {
        if (noLocks) return Flock::NoLocks;
        const Flock answer = TryFlock(fd, writable);
        noLocks = answer == Flock::NoLocks;
        return answer;
    }
};

using Unchecked = ExclusiveFileLock::Unchecked;

// The decision on a file found under the name, by what flock answers here
// and what its line names (the table of file_lock.h).
Verdict Decide(Flock flock, Named named, const std::optional<LockHolder>& holder) {
    const bool makerLocked = holder && holder->flockHeld;
    switch (flock) {
    case Flock::HeldByOther:
        switch (named) {
        case Named::Ours:
        case Named::Runs: return Verdict::Busy(holder);
        case Named::Ended: return Verdict::Unsure(holder, Unchecked::EndedHolderLocked).Until(kTakerAtWork);
        case Named::Other:
            if (makerLocked) return Verdict::Busy(holder).Until(kLineComing);
            return Verdict::Unsure(holder, Unchecked::HolderLockless);
        case Named::Nobody: return Verdict::Unsure(std::nullopt, Unchecked::HolderUnnamed).Until(kLineComing);
        }
        break;
    case Flock::Locked:
        switch (named) {
        case Named::Ours: return Verdict::Busy(holder);
        case Named::Runs: return makerLocked ? Verdict::Stale() : Verdict::Busy(holder);
        case Named::Ended: return Verdict::Stale();
        case Named::Other:
            return Verdict::Unsure(holder, makerLocked ? Unchecked::LocksNotShared : Unchecked::HolderLockless);
        // Its maker may run (a full disk took its line, or it is about to
        // write it) or have been killed while it made it: nothing tells, so
        // it is left to its maker and its user.
        case Named::Nobody: return Verdict::Unsure(std::nullopt, Unchecked::HolderUnnamed).Until(kLineComing);
        }
        break;
    case Flock::NoLocks:
    case Flock::ReadOnly:
        switch (named) {
        case Named::Ours:
        case Named::Runs: return Verdict::Busy(holder);
        case Named::Ended: return Verdict::Stale();
        case Named::Other:
            if (flock == Flock::NoLocks) return Verdict::Unsure(holder, Unchecked::NoLocksHere);
            return Verdict::Unsure(holder, makerLocked ? Unchecked::ReadOnly : Unchecked::HolderLockless);
        case Named::Nobody:
            if (flock == Flock::NoLocks)
                return Verdict::Unsure(std::nullopt, Unchecked::NoLocksHere).Until(kLineComing);
            return Verdict::In(ExclusiveFileLock::Obstacle::ReadOnlyFile).Until(kLineComing);
        }
        break;
    }
    return Verdict::In(ExclusiveFileLock::Obstacle::File);
}

enum class Making {
    Made,       // the file under the name is this caller's
    NameTaken,  // something stands under the name: decide it
    Failed,     // no file can be made (error in `error`)
};

// The lock file made under its name with O_EXCL: where the file system has
// no hard links (with its line), or where there is no room for the line
// (empty). Locked at once where flock works; where a finder got its flock
// first, the line says that its maker holds none. The name is this
// caller's by O_EXCL alone: no other caller removes a file that names
// nobody, so a finder that holds its flock for a moment takes nothing.
Making MakeInPlace(const std::string& path, Taking& taking, LockHolder me, bool withLine,
                   int& held, struct stat& made, int& error) {
    Fd fd(CreateNewFile(path, O_RDWR));
    if (!fd) {
        error = errno;
        return error == EEXIST ? Making::NameTaken : Making::Failed;
    }
    if (::fstat(fd.Get(), &made) != 0) {  // not on a file just made
        error = errno;
        ::unlink(path.c_str());
        return Making::Failed;
    }
    AddOwn(made);
    const Flock flock = taking.Ask(fd.Get(), true);
    me.flockHeld = flock == Flock::Locked;
    if (withLine) {
        bool written = WriteAll(fd.Get(), HolderLine(me), error);
        if (written && ::fsync(fd.Get()) != 0) {
            error = errno;
            written = false;
        }
        // A line cut short for want of room names nobody, as an empty file,
        // and is held as one.
        if (!written && !NoRoom(error)) {
            RemoveMade(path, made);
            RemoveOwn(made);
            return Making::Failed;
        }
    }
    struct stat named {};
    if (::lstat(path.c_str(), &named) != 0 || !SameFile(made, named)) {  // removed by its user meanwhile
        RemoveOwn(made);
        return Making::NameTaken;
    }
    held = fd.Release();
    return Making::Made;
}

// Puts a lock file of this caller's under `path`, which held nothing a
// moment ago: its line is written into a file of its own beside it and
// flushed to the disk, the file is locked where the file system keeps
// locks, and only then is it given the lock's name by link(), which fails
// when anything stands there (also on NFS). A caller that finds the lock
// file finds it whole and locked.
Making MakeOwn(const std::string& path, Taking& taking, int& held, struct stat& made, int& error) {
    LockHolder me{ThisHost(), ::getpid(), std::time(nullptr)};
    Fd own;
    std::string ownName;
    for (int tries = 0; tries < kOwnNameTries && !own; ++tries) {
        ownName = OwnName(path);
        own.Reset(CreateNewFile(ownName, O_RDWR));
        error = errno;
        if (!own && error != EEXIST) break;
    }
    if (!own) {
        if (NoRoom(error)) return MakeInPlace(path, taking, me, false, held, made, error);
        return Making::Failed;
    }
    if (::fstat(own.Get(), &made) != 0) {
        error = errno;
        ::unlink(ownName.c_str());
        return Making::Failed;
    }
    AddOwn(made);
    me.flockHeld = taking.Ask(own.Get(), true) == Flock::Locked;
    bool written = WriteAll(own.Get(), HolderLine(me), error);
    if (written && ::fsync(own.Get()) != 0) {
        error = errno;
        written = false;
    }
    int linked = written ? ::link(ownName.c_str(), path.c_str()) : -1;
    if (written && linked != 0) error = errno;
    // An answer lost on the way (NFS) may report a link made as failed:
    // the file's two names tell.
    struct stat st {};
    if (written && linked != 0 && ::fstat(own.Get(), &st) == 0 && st.st_nlink == 2) linked = 0;
    ::unlink(ownName.c_str());
    if (linked == 0) {
        held = own.Release();
        return Making::Made;
    }
    RemoveOwn(made);
    own.Reset(-1);
    if (!written) {
        if (NoRoom(error)) return MakeInPlace(path, taking, me, false, held, made, error);
        return Making::Failed;
    }
    if (error == EEXIST) return Making::NameTaken;
    // No hard links, or no room for a second name in the folder: the file
    // is made under the name itself, with its line where it fits.
    if (NoHardLinks(error) || NoRoom(error)) return MakeInPlace(path, taking, me, true, held, made, error);
    return Making::Failed;
}

// The folder takes no change: missing, read-only, on a read-only disk.
bool FolderTakesNothing(int error) { return error == EACCES || error == EROFS || error == ENOENT || error == ENOTDIR; }

// One look at the name: a file of this caller's own put where nothing
// stands, or the regular file found there opened to be decided, or what
// else stands there refused. What is not a regular file is not opened at
// all (a pipe, a device), and whatever took the name since the look is
// opened without waiting and refused after. A link is never followed: what
// it leads to may lie anywhere, and is no file of this folder.
Verdict DecideFound(Taking& taking, int fd, const struct stat& found, bool writable);
Verdict TakeOver(Taking& taking, const struct stat& stale, const LockHolder& holder);

Verdict Look(Taking& taking) {
    constexpr int kOpen = O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK | O_NOCTTY;
    const std::string& path = taking.path;
    struct stat before {};
    if (::lstat(path.c_str(), &before) == 0) {
        if (!S_ISREG(before.st_mode)) return Verdict::In(ObstacleOf(before));
    } else if (errno == ENOENT) {
        int fd = -1, error = 0;
        struct stat made {};
        switch (MakeOwn(path, taking, fd, made, error)) {
        case Making::Made: return Verdict::Holding(fd, made);
        case Making::NameTaken: return Verdict::Again();
        case Making::Failed: return Verdict::NotMade(error);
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
        if (errno == ENOENT) return Verdict::Again();  // let go by its holder meanwhile
        if (::lstat(path.c_str(), &before) != 0) return errno == ENOENT ? Verdict::Again() : Verdict::NotMade(errno);
        return Verdict::In(ObstacleOf(before));
    }
    struct stat found {};
    if (::fstat(fd.Get(), &found) != 0 || !S_ISREG(found.st_mode)) return Verdict::In(ExclusiveFileLock::Obstacle::Special);
    // The file stays open until it is decided, so that no later file gets
    // its number (which tells whether the name still holds it).
    return DecideFound(taking, fd.Get(), found, writable);
}

// A regular file found under the name, open as `fd`: decided by its flock
// and its line (Decide), taken over where it is stale.
Verdict DecideFound(Taking& taking, int fd, const struct stat& found, bool writable) {
    const Flock flock = taking.Ask(fd, writable);
    // The holder before this caller may have removed the file between its
    // open and its lock: a lock on a file no longer under that name guards
    // nothing; the look is taken again.
    struct stat named {};
    if (flock == Flock::Locked && (::lstat(taking.path.c_str(), &named) != 0 || !SameFile(found, named)))
        return Verdict::Again();
    const std::optional<LockHolder> holder = ParseHolderLine(ReadHead(fd));
    Verdict verdict = Decide(flock, NamedBy(holder, found), holder);
    // Only a file that names its holder is ever stale.
    if (verdict.then != Verdict::Then::TakeOver || !holder) return verdict;
    return TakeOver(taking, found, *holder);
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
// holder that nobody may take over, and its user removes it.
Verdict TakeOver(Taking& taking, const struct stat& stale, const LockHolder& holder) {
    const std::string& path = taking.path;
    const std::string claim = ClaimName(path, holder);
    {
        const Fd fd(CreateNewFile(claim, O_WRONLY));
        if (!fd) {
            if (errno != EEXIST) return Verdict::NotMade(errno);
            // The run it names has ended: the answer names none.
            return Verdict::Unsure(std::nullopt, Unchecked::TakeOverPending).Until(kTakerAtWork);
        }
    }
    const bool removed = RemoveMade(path, stale);
    const int error = errno;
    ::unlink(claim.c_str());
    if (removed) return Verdict::Again();
    // The stale file stays: where the folder takes no change, nothing can
    // be written there either; elsewhere (a folder where only a file's
    // owner may remove it) it is in the way of every run.
    if (FolderTakesNothing(error)) return Verdict::NotMade(error);
    return Verdict::In(ExclusiveFileLock::Obstacle::StaleFile);
}

}  // namespace

ExclusiveFileLock::~ExclusiveFileLock() { Release(); }

ExclusiveFileLock::Result ExclusiveFileLock::TryAcquire(const std::string& path) {
    Release();
    Taking taking;
    taking.path = path;
    Verdict verdict;
    for (int changes = 0;;) {
        // A passing state's time counts from the start of the look that
        // found it: a flock that answers only after that time is not asked
        // again for it.
        const Clock::time_point lookStarted = Clock::now();
        verdict = Look(taking);
        if (verdict.then == Verdict::Then::LookAgain) {
            if (++changes < kChanges) continue;
            verdict = Verdict::In(Obstacle::File);  // every look found the name changing
            break;
        }
        if (verdict.then != Verdict::Then::Settle) break;
        if (!taking.settling) taking.settling = lookStarted;
        if (Clock::now() - *taking.settling >= verdict.patience) break;
        std::this_thread::sleep_for(kPause);
    }
    if (verdict.result == Result::Acquired) {
        fd_ = verdict.fd;
        file_ = verdict.file;
        path_ = path;
    }
    const bool held = verdict.result == Result::HeldElsewhere || verdict.result == Result::HeldUnchecked;
    holder_ = held ? verdict.holder : std::nullopt;
    unchecked_ = verdict.result == Result::HeldUnchecked ? verdict.why : Unchecked::None;
    obstacle_ = verdict.result == Result::Unusable ? verdict.obstacle : Obstacle::None;
    failure_ = verdict.result == Result::NotCreated ? verdict.failure : Failure::None;
    failureError_ = verdict.result == Result::NotCreated ? verdict.error : 0;
    return verdict.result;
}

void ExclusiveFileLock::Release() {
    if (fd_ < 0) return;
    // Removed while still held, so nobody can take a lock on the old file
    // after this one has let it go; only the file held, never one that
    // stands under the name in its place.
    RemoveMade(path_, file_);
    RemoveOwn(file_);
    ::close(fd_);
    fd_ = -1;
    path_.clear();
}

}  // namespace plat
