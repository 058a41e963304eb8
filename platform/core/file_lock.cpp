#include "platform/core/file_lock.h"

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

namespace plat {

namespace {

// Calls to take the lock at all; only a holder writing its line (or taking
// over a stale file) makes a call wait a millisecond before the next.
constexpr int kAttempts = 100;
// flock interrupted this many times in a row: a file system that keeps no
// locks (one that interrupts every call would otherwise be asked for ever).
constexpr int kInterruptedTries = 50;
// A holder line is short; a file longer than this is no lock file's.
constexpr size_t kLongestLine = 512;
// The latest start a holder line can name: the last second of the year 9999,
// the end of the calendars that show it to the user.
constexpr long long kLastStart = 253402300799LL;

// The same file (not another one put under the name since).
bool SameFile(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

// Removes the file this process made under `path`, unless something else
// stands there by now.
void RemoveMade(const std::string& path, const struct stat& made) {
    struct stat named {};
    if (::lstat(path.c_str(), &named) == 0 && SameFile(made, named)) ::unlink(path.c_str());
}

ExclusiveFileLock::Obstacle ObstacleOf(const struct stat& st) {
    using Obstacle = ExclusiveFileLock::Obstacle;
    if (S_ISDIR(st.st_mode)) return Obstacle::Folder;
    if (S_ISLNK(st.st_mode)) return Obstacle::SymbolicLink;
    if (S_ISREG(st.st_mode)) return Obstacle::File;
    return Obstacle::Special;
}

// flock without waiting: 0, or why it failed. An interruption is tried
// again, a bounded number of times (EINTR when it never stopped).
int TryFlock(int fd) {
    for (int tries = 0; tries < kInterruptedTries; ++tries) {
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0) return 0;
        if (errno != EINTR) return errno;
    }
    return EINTR;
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
    return holder.host + ' ' + std::to_string(holder.pid) + ' ' + std::to_string(holder.start) + '\n';
}

bool WholeNumber(std::string_view text, long long& value) {
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc{} && end == text.data() + text.size() && !text.empty();
}

// The holder a whole line names; nothing for anything else (also a line
// being written, whose line feed has not come yet).
std::optional<LockHolder> ParseHolderLine(std::string_view text) {
    if (text.empty() || text.back() != '\n') return std::nullopt;
    text.remove_suffix(1);
    if (text.find('\n') != std::string_view::npos) return std::nullopt;
    const size_t a = text.find(' ');
    const size_t b = a == std::string_view::npos ? a : text.find(' ', a + 1);
    if (b == std::string_view::npos || text.find(' ', b + 1) != std::string_view::npos) return std::nullopt;
    LockHolder holder;
    holder.host = std::string(text.substr(0, a));
    if (holder.host.empty() || !WholeNumber(text.substr(a + 1, b - a - 1), holder.pid) ||
        !WholeNumber(text.substr(b + 1), holder.start) || holder.pid <= 0 || holder.pid > INT_MAX ||
        holder.start < 0 || holder.start > kLastStart)
        return std::nullopt;
    return holder;
}

std::string ReadHead(int fd) {
    std::string text(kLongestLine, '\0');
    const ssize_t n = ::pread(fd, text.data(), text.size(), 0);
    text.resize(n > 0 ? size_t(n) : 0);
    return text;
}

// Closes a file when the scope ends.
class ClosedAtEnd {
public:
    explicit ClosedAtEnd(int fd) : fd_(fd) {}
    ~ClosedAtEnd() { ::close(fd_); }
    ClosedAtEnd(const ClosedAtEnd&) = delete;
    ClosedAtEnd& operator=(const ClosedAtEnd&) = delete;

private:
    int fd_;
};

// The name of the program that process `pid` ("self" for this one) of this
// computer runs, as the system keeps it (its first 15 characters); empty
// where the system does not tell.
std::string ProgramOf(const std::string& pid) {
    const std::string path = "/proc/" + pid + "/comm";
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return {};
    const ClosedAtEnd closed(fd);
    char name[64] = {};
    const ssize_t n = ::read(fd, name, sizeof name - 1);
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

// The claim on the stale lock file `path` of `holder`: the lock file's name
// with the holder added. Where that would be longer than a name may be (a
// task named with over 230 bytes), the lock file's part is cut, at the start
// of a character, so that a long name is taken over as a short one is
// instead of never.
std::string ClaimName(const std::string& path, const LockHolder& holder) {
    const std::string tail = '.' + std::to_string(holder.pid) + '-' + std::to_string(holder.start);
    const size_t slash = path.rfind('/');
    const size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
    size_t kept = path.size() - nameStart;
    if (kept + tail.size() > NAME_MAX) {
        kept = NAME_MAX - tail.size();
        while (kept > 0 && (static_cast<unsigned char>(path[nameStart + kept]) & 0xC0) == 0x80) --kept;
    }
    return path.substr(0, nameStart + kept) + tail;
}

// Removes the lock file `stale` (a process of this computer that no longer
// runs made it), unless another caller took it over first. Callers that
// found it at once agree on one taker: the one that makes the claim file
// named after the stale holder (O_EXCL decides). Only that one removes the
// lock file, and only while it is still the stale one (the name may already
// hold the file of a later holder, once an earlier taker is done). False,
// with errno, when no claim was made: EEXIST while another taker is at work
// (or after one was killed at work, which leaves its claim: the stale file
// then names no holder that anybody may take over, and its user removes it).
bool TakeOver(const std::string& path, const struct stat& stale, const LockHolder& holder) {
    const std::string claim = ClaimName(path, holder);
    const int fd = ::open(claim.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    ::close(fd);
    RemoveMade(path, stale);
    ::unlink(claim.c_str());
    return true;
}


}  // namespace

ExclusiveFileLock::~ExclusiveFileLock() { Release(); }

ExclusiveFileLock::Result ExclusiveFileLock::TryAcquire(const std::string& path) {
    Release();
    holder_.reset();
    obstacle_ = Obstacle::None;
    // Non-blocking: whatever took the name since the look below is opened
    // without waiting, and refused after. A link is never followed: what it
    // leads to may lie anywhere, and is no file of this folder.
    constexpr int kOpen = O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK | O_NOCTTY;
    Result result = Result::Unusable;  // when every attempt found the name changing
    bool pause = false;
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        if (pause) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        pause = false;
        // What is not a regular file is not opened at all (a pipe, a device).
        struct stat before {};
        if (::lstat(path.c_str(), &before) == 0 && !S_ISREG(before.st_mode)) {
            obstacle_ = ObstacleOf(before);
            return Result::Unusable;
        }
        // The file is made only where nothing stands under the name (O_EXCL
        // does not follow a link either, where O_CREAT alone would make the
        // file a dangling link leads to); a file there is opened as it is.
        // The one made is writable, for its holder line where it is the lock.
        bool made = true;
        int fd = ::open(path.c_str(), O_RDWR | kOpen | O_CREAT | O_EXCL, 0644);
        if (fd < 0 && errno == EEXIST) {
            made = false;
            fd = ::open(path.c_str(), O_RDONLY | kOpen);
            if (fd < 0 && errno == ENOENT) continue;  // let go by its holder meanwhile
        }
        // Something under the name that cannot be opened is no lock of ours;
        // nothing there means that no file can be made in the folder.
        if (fd < 0) {
            if (::lstat(path.c_str(), &before) != 0) return Result::NotCreated;
            obstacle_ = ObstacleOf(before);
            return Result::Unusable;
        }
        struct stat held {};
        if (::fstat(fd, &held) != 0 || !S_ISREG(held.st_mode)) {
            ::close(fd);
            obstacle_ = Obstacle::Special;
            return Result::Unusable;
        }
        const int error = TryFlock(fd);
        if (error == EWOULDBLOCK) {
            // Another process may have locked the file this call made: it
            // stays theirs.
            ::close(fd);
            return Result::HeldElsewhere;
        }
        std::optional<LockHolder> holder;
        if (error == 0) {
            // The holder before us may have removed the file between our open
            // and our lock: a lock on a file no longer under that name guards
            // nothing, so take it again on the file that is there now.
            struct stat named {};
            if (::lstat(path.c_str(), &named) != 0 || !SameFile(held, named)) {
                ::close(fd);
                continue;
            }
            // A file found there that names its holder was made by a run
            // whose file system keeps no locks (another computer on the same
            // share, one without the lock service), which never locks it:
            // that run may still go on, and is decided by its line as there.
            // A file naming nobody is the one a killed holder left.
            if (!made) holder = ParseHolderLine(ReadHead(fd));
            if (!holder) {
                fd_ = fd;
                file_ = held;
                path_ = path;
                return Result::Acquired;
            }
        } else if (made) {
            // The file system keeps no locks: the file is the lock. Made
            // here, it is ours once it names its holder.
            const std::string line = HolderLine({ThisHost(), ::getpid(), std::time(nullptr)});
            if (::write(fd, line.data(), line.size()) == ssize_t(line.size())) {
                fd_ = fd;
                file_ = held;
                path_ = path;
                return Result::Acquired;
            }
            RemoveMade(path, held);
            ::close(fd);
            return Result::NotCreated;
        } else {
            // Made by another: its line says whose it is.
            holder = ParseHolderLine(ReadHead(fd));
        }
        // The file stays open until it is decided, so that no later file
        // gets its number (which tells whether the name still holds it).
        const ClosedAtEnd decided(fd);
        if (!holder) {
            // Being written (its holder made it a moment ago), or never a
            // lock file of this kind: held by somebody, for all anybody here
            // can tell, unless its line comes.
            result = Result::HeldUnchecked;
            pause = true;
            continue;
        }
        holder_ = holder;
        if (holder->host != ThisHost()) return Result::HeldUnchecked;
        if (HolderRuns(holder->pid)) return Result::HeldElsewhere;
        holder_.reset();
        // Left by a process that no longer runs: taken over, and the name
        // taken again as if nothing had stood there.
        if (!TakeOver(path, held, *holder)) {
            if (errno != EEXIST) return Result::NotCreated;  // the folder takes no file
            result = Result::HeldUnchecked;
            pause = true;
        }
    }
    if (result == Result::Unusable) obstacle_ = Obstacle::File;
    return result;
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
