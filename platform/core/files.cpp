#include "platform/core/files.h"
#include "platform/core/utf8.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <climits>
#include <cstring>
#include <dirent.h>
#include <map>
#include <mutex>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace plat {
namespace {

// Decodes UTF-8 leniently: a byte that starts no valid sequence stands for
// itself (so any name compares, even one that is not UTF-8).
std::u32string Decode(std::string_view s) {
    std::u32string out;
    out.reserve(s.size());
    for (std::size_t i = 0; i < s.size();) {
        unsigned char b = static_cast<unsigned char>(s[i]);
        if (b < 0x80) {
            out.push_back(b);
            ++i;
            continue;
        }
        int n = (b & 0xE0) == 0xC0 ? 1 : (b & 0xF0) == 0xE0 ? 2 : (b & 0xF8) == 0xF0 ? 3 : -1;
        if (n < 0 || i + static_cast<std::size_t>(n) >= s.size()) {
            out.push_back(b);
            ++i;
            continue;
        }
        char32_t c = b & (0x3F >> n);
        bool ok = true;
        for (int k = 1; k <= n; ++k) {
            unsigned char cb = static_cast<unsigned char>(s[i + k]);
            if ((cb & 0xC0) != 0x80) {
                ok = false;
                break;
            }
            c = (c << 6) | (cb & 0x3F);
        }
        if (!ok) {
            out.push_back(b);
            ++i;
            continue;
        }
        out.push_back(c);
        i += static_cast<std::size_t>(n) + 1;
    }
    return out;
}

char32_t Upper(char32_t c) {
    if (c >= 'a' && c <= 'z') return c - 32;
    if (c < 0xE0) return c;
    if (c <= 0xFE) return c == 0xF7 ? c : c - 0x20;
    if (c == 0xFF) return 0x178;
    if (c >= 0x100 && c <= 0x137) return c & ~char32_t{1};
    if (c >= 0x139 && c <= 0x148) return (c % 2 == 0) ? c - 1 : c;
    if (c >= 0x14A && c <= 0x177) return c & ~char32_t{1};
    if (c >= 0x179 && c <= 0x17E) return (c % 2 == 0) ? c - 1 : c;
    return c;
}

std::u32string Folded(std::string_view s) {
    std::u32string u = Decode(s);
    for (auto& c : u) c = Upper(c);
    return u;
}


// Joins without the quirk of JoinPath: an empty folder gives the bare name.
std::string Join(std::string_view dir, std::string_view name) {
    if (dir.empty()) return std::string(name);
    std::string s(dir);
    if (s.back() != '/') s.push_back('/');
    s += name;
    return s;
}

bool Exists(const std::string& p) {
    struct stat st {};
    return ::lstat(p.c_str(), &st) == 0;
}

bool IsDir(const std::string& p) {
    struct stat st {};
    return ::stat(p.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool IsRegular(const std::string& p) {
    struct stat st {};
    return ::stat(p.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// Entry names of a folder ("." for the empty folder), without "." and "..".
std::vector<std::string> Entries(const std::string& dir) {
    std::vector<std::string> out;
    DIR* d = ::opendir(dir.empty() ? "." : dir.c_str());
    if (!d) return out;
    while (dirent* e = ::readdir(d)) {
        if (std::strcmp(e->d_name, ".") == 0 || std::strcmp(e->d_name, "..") == 0) continue;
        out.emplace_back(e->d_name);
    }
    ::closedir(d);
    std::sort(out.begin(), out.end());
    return out;
}

enum class Match { Found, Missing, Ambiguous };

// The entry of `dir` that `name` names: the exact name when it exists, else
// the one entry equal to it without regard to case. Two or more such entries
// and none of them exact: Ambiguous, since nothing tells which is meant (on
// this disk ulohaA.kvx and ULOHAA.kvx may be two tasks); `fits`, where
// given, then holds their names in the folder's sorted order.
Match FindEntry(const std::string& dir, const std::string& name, std::string& entry,
                std::vector<std::string>* fits = nullptr) {
    if (Exists(Join(dir, name))) {
        entry = name;
        return Match::Found;
    }
    const std::u32string f = Folded(name);
    std::vector<std::string> found;
    for (auto& e : Entries(dir))
        if (Folded(e) == f) found.push_back(std::move(e));
    if (found.empty()) return Match::Missing;
    if (found.size() == 1) {
        entry = found.front();
        return Match::Found;
    }
    if (fits) *fits = std::move(found);
    return Match::Ambiguous;
}

std::vector<std::string> Components(std::string_view path) {
    std::vector<std::string> out;
    std::size_t i = 0;
    while (i <= path.size()) {
        std::size_t j = path.find('/', i);
        if (j == std::string_view::npos) j = path.size();
        if (j > i) out.emplace_back(path.substr(i, j - i));
        i = j + 1;
    }
    return out;
}

// Resolves the path component by component; `all` tells whether every
// component was found (a missing or an ambiguous one ends the resolving).
// The rest is kept as given. Where the resolving ends at an ambiguous
// component, `ambiguous` (where given) says which.
std::string ResolvePrefix(std::string_view path, bool& all, std::optional<AmbiguousName>* ambiguous = nullptr) {
    bool absolute = !path.empty() && path[0] == '/';
    std::vector<std::string> comps = Components(path);
    std::string cur = absolute ? "/" : "";
    all = true;
    for (std::size_t k = 0; k < comps.size(); ++k) {
        const std::string& c = comps[k];
        if (all && c != "." && c != "..") {
            std::string e;
            std::vector<std::string> fits;
            const Match m = FindEntry(cur, c, e, ambiguous ? &fits : nullptr);
            if (m == Match::Found) {
                cur = cur.empty() ? e : Join(cur, e);
                continue;
            }
            if (m == Match::Ambiguous && ambiguous)
                *ambiguous = AmbiguousName{cur.empty() ? std::string(".") : cur, c, std::move(fits)};
            all = false;
        }
        cur = cur.empty() ? c : Join(cur, c);
    }
    if (comps.empty()) return absolute ? "/" : std::string(path);
    return cur;
}

// The folder part resolved, or PathNotFound.
FileErrorKind ResolvedFolder(std::string_view path, std::string& dir, std::string& name) {
    name = BaseName(path);
    if (name.empty()) return FileErrorKind::BadFileName;
    std::string d = DirName(path);
    if (d.empty()) {
        dir.clear();
        return FileErrorKind::None;
    }
    auto r = ResolveNoCase(d);
    if (!r || !IsDir(*r)) return FileErrorKind::PathNotFound;
    dir = *r;
    return FileErrorKind::None;
}

void SyncFolder(const std::string& dir) {
    int fd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

}  // namespace

bool WriteAll(int fd, std::string_view bytes, int& err) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        ssize_t w = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (w < 0) {
            if (errno == EINTR) continue;
            err = errno;
            return false;
        }
        // No working file takes none of the bytes offered; asking again would
        // loop for as long as the device (or a file system's driver) answers so.
        if (w == 0) {
            err = EIO;
            return false;
        }
        done += static_cast<std::size_t>(w);
    }
    return true;
}

bool ReadAll(int fd, std::string& bytes, int& err) {
    char buf[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0) {
            if (errno == EINTR) continue;
            err = errno;
            return false;
        }
        if (n == 0) return true;
        bytes.append(buf, static_cast<std::size_t>(n));
    }
}

FileErrorKind ClassifyPathErrno(int err, std::string_view path) {
    if (err == ENOENT) {
        std::string d = DirName(path);
        if (!d.empty() && !IsDir(d)) return FileErrorKind::PathNotFound;
        return FileErrorKind::FileNotFound;
    }
    return ClassifyErrno(err);
}

bool EqualNoCase(std::string_view a, std::string_view b) { return Folded(a) == Folded(b); }

std::string FoldCase(std::string_view s) {
    std::string out;
    for (char32_t c : Folded(s)) AppendUtf8(out, c);
    return out;
}

bool MatchesPattern(std::string_view name, std::string_view pattern) {
    if (pattern == "*.*") pattern = "*";
    std::u32string n = Folded(name);
    std::u32string p = Folded(pattern);
    std::size_t i = 0, j = 0, star = std::u32string::npos, mark = 0;
    while (i < n.size()) {
        if (j < p.size() && (p[j] == U'?' || p[j] == n[i])) {
            ++i;
            ++j;
        } else if (j < p.size() && p[j] == U'*') {
            star = j++;
            mark = i;
        } else if (star != std::u32string::npos) {
            j = star + 1;
            i = ++mark;
        } else {
            return false;
        }
    }
    while (j < p.size() && p[j] == U'*') ++j;
    return j == p.size();
}

std::string JoinPath(std::string_view dir, std::string_view name) {
    std::string s(dir);
    if (s.empty() || s.back() != '/') s.push_back('/');
    s += name;
    return s;
}

std::string DirName(std::string_view path) {
    std::size_t k = path.rfind('/');
    if (k == std::string_view::npos) return {};
    if (k == 0) return "/";
    return std::string(path.substr(0, k));
}

std::string BaseName(std::string_view path) {
    std::size_t k = path.rfind('/');
    return std::string(k == std::string_view::npos ? path : path.substr(k + 1));
}

std::optional<std::string> ResolveNoCase(std::string_view path) {
    if (path.empty()) return std::nullopt;
    bool all = false;
    std::string r = ResolvePrefix(path, all);
    if (!all || !Exists(r)) return std::nullopt;
    return r;
}

std::optional<AmbiguousName> FindAmbiguousName(std::string_view path) {
    std::optional<AmbiguousName> ambiguous;
    bool all = false;
    ResolvePrefix(path, all, &ambiguous);
    return ambiguous;
}

std::string ResolveForCreate(std::string_view path) {
    bool all = false;
    return ResolvePrefix(path, all);
}

bool FileExistsNoCase(std::string_view path) {
    auto r = ResolveNoCase(path);
    return r && IsRegular(*r);
}

FileErrorKind ProbeFileNoCase(std::string_view path, bool& exists) {
    exists = false;
    const std::string name = BaseName(path);
    if (name.empty()) return FileErrorKind::BadFileName;
    if (auto r = ResolveNoCase(path)) {
        exists = IsRegular(*r);
        return FileErrorKind::None;
    }
    if (name.size() > NAME_MAX) return FileErrorKind::BadFileName;
    const std::string dir = DirName(path);
    if (dir.empty()) return FileErrorKind::None;
    auto d = ResolveNoCase(dir);
    if (!d || !IsDir(*d)) return FileErrorKind::None;
    DIR* listing = ::opendir(d->c_str());
    if (!listing) return ClassifyErrno(errno);
    ::closedir(listing);
    return FileErrorKind::None;
}

bool DirExistsNoCase(std::string_view path) {
    auto r = ResolveNoCase(path);
    return r && IsDir(*r);
}

int64_t FileLengthNoCase(std::string_view path) {
    auto r = ResolveNoCase(path);
    struct stat st {};
    if (!r || ::stat(r->c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return -1;
    return static_cast<int64_t>(st.st_size);
}

std::vector<std::string> ListMatching(std::string_view dir, std::string_view pattern, bool withDirs) {
    std::string d;
    if (!dir.empty()) {
        auto r = ResolveNoCase(dir);
        if (!r) return {};
        d = *r;
    }
    std::vector<std::string> out;
    for (const auto& e : Entries(d)) {
        if (e[0] == '.' || !MatchesPattern(e, pattern)) continue;  // hidden
        std::string p = Join(d, e);
        if (IsRegular(p) || (withDirs && IsDir(p))) out.push_back(e);
    }
    std::stable_sort(out.begin(), out.end(), [](const std::string& a, const std::string& b) {
        return Folded(a) < Folded(b);
    });
    return out;
}

FileErrorKind ResolveForWrite(std::string_view path, std::string& actual) {
    std::string dir, name;
    if (FileErrorKind k = ResolvedFolder(path, dir, name); k != FileErrorKind::None) return k;
    std::string entry;
    switch (FindEntry(dir, name, entry)) {
    case Match::Found: actual = Join(dir, entry); break;
    case Match::Missing: actual = Join(dir, name); break;
    case Match::Ambiguous: return FileErrorKind::Other;
    }
    return FileErrorKind::None;
}

std::optional<CaseTwins> FindCaseTwins(std::string_view stem) {
    const std::string prefix = BaseName(stem);
    if (prefix.empty()) return std::nullopt;
    std::string dir;
    if (const std::string d = DirName(stem); !d.empty()) {
        auto r = ResolveNoCase(d);
        if (!r || !IsDir(*r)) return std::nullopt;
        dir = *r;
    }
    const std::u32string folded = Folded(prefix);
    std::vector<std::pair<std::u32string, std::string>> files;
    for (const auto& e : Entries(dir)) {
        std::u32string f = Folded(e);
        if (f.compare(0, folded.size(), folded) != 0 || !IsRegular(Join(dir, e))) continue;
        files.emplace_back(std::move(f), e);
    }
    std::sort(files.begin(), files.end());
    for (std::size_t k = 1; k < files.size(); ++k)
        if (files[k].first == files[k - 1].first)
            return CaseTwins{Join(dir, files[k - 1].second), Join(dir, files[k].second)};
    return std::nullopt;
}

FileErrorKind RemoveNoCase(std::string_view given) {
    std::string path, actual;
    if (FileErrorKind k = GuardedPath(given, path); k != FileErrorKind::None) return k;
    if (FileErrorKind k = ResolveForWrite(path, actual); k != FileErrorKind::None) return k;
    struct stat st {};
    if (::lstat(actual.c_str(), &st) != 0 || S_ISDIR(st.st_mode)) return FileErrorKind::FileNotFound;
    if (::unlink(actual.c_str()) != 0) return ClassifyErrno(errno);
    return FileErrorKind::None;
}

FileErrorKind RenameNoCase(std::string_view givenFrom, std::string_view givenTo) {
    std::string from, to;
    if (FileErrorKind k = GuardedPath(givenFrom, from); k != FileErrorKind::None) return k;
    if (FileErrorKind k = GuardedPath(givenTo, to); k != FileErrorKind::None) return k;
    auto src = ResolveNoCase(from);
    if (!src || IsDir(*src)) return FileErrorKind::FileNotFound;
    std::string target;
    if (FileErrorKind k = ResolveForWrite(to, target); k != FileErrorKind::None) return k;
    // The new name is the source's own in another case: only the case changes.
    if (target == *src) target = Join(DirName(target), BaseName(to));
    if (target == *src) return FileErrorKind::None;
    if (::rename(src->c_str(), target.c_str()) != 0) return ClassifyPathErrno(errno, target);
    return FileErrorKind::None;
}

int OpenRegularFile(const std::string& path, int access, LinkRule links, FileErrorKind& kind) {
    const bool follow = links == LinkRule::Follow;
    // Looked at first, so that a pipe or a device is not even opened (an
    // open may wait, or start something on a device).
    struct stat named {};
    if ((follow ? ::stat(path.c_str(), &named) : ::lstat(path.c_str(), &named)) != 0) {
        const int err = errno;
        kind = ClassifyPathErrno(err, path);
        errno = err;
        return -1;
    }
    if (!S_ISREG(named.st_mode)) {
        // A link that leads nowhere stands for a missing file, as where a
        // file is made (CreateMissingFile); anything else is no file to open.
        struct stat target {};
        if (S_ISLNK(named.st_mode) && ::stat(path.c_str(), &target) != 0 && errno == ENOENT) {
            kind = FileErrorKind::FileNotFound;
            errno = ENOENT;
            return -1;
        }
        kind = FileErrorKind::BadFileMode;
        errno = S_ISDIR(named.st_mode) ? EISDIR : EINVAL;
        return -1;
    }
    // Whatever was put under the name since is opened without waiting (a
    // pipe without a writer) and without following a link, then refused.
    const int flags = access | O_NONBLOCK | O_NOCTTY | O_CLOEXEC | (follow ? 0 : O_NOFOLLOW);
    const int fd = ::open(path.c_str(), flags);
    if (fd < 0) {
        const int err = errno;
        kind = !follow && err == ELOOP ? FileErrorKind::BadFileMode : ClassifyPathErrno(err, path);
        errno = err;
        return -1;
    }
    struct stat opened {};
    if (::fstat(fd, &opened) != 0 || !S_ISREG(opened.st_mode)) {
        ::close(fd);
        kind = FileErrorKind::BadFileMode;
        errno = EINVAL;
        return -1;
    }
    // The file's own reads and writes wait as any file's do.
    const int status = ::fcntl(fd, F_GETFL);
    if (status != -1) ::fcntl(fd, F_SETFL, status & ~O_NONBLOCK);
    kind = FileErrorKind::None;
    return fd;
}

FileErrorKind CheckRegularFile(const std::string& path, LinkRule links) {
    FileErrorKind kind = FileErrorKind::None;
    const int fd = OpenRegularFile(path, O_RDONLY, links, kind);
    if (fd >= 0) ::close(fd);
    return kind;
}

FileErrorKind ReadWholeFile(std::string_view given, std::string& bytes, LinkRule links) {
    const std::string path(given);
    auto r = ResolveNoCase(path);
    if (!r) return ClassifyPathErrno(ENOENT, ResolveForCreate(path));
    FileErrorKind kind = FileErrorKind::None;
    const int fd = OpenRegularFile(*r, O_RDONLY, links, kind);
    if (fd < 0) return kind;
    std::string out;
    int err = 0;
    const bool read = ReadAll(fd, out, err);
    ::close(fd);
    if (!read) return ClassifyErrno(err);
    bytes = std::move(out);
    return FileErrorKind::None;
}

FileErrorKind CopyFileNoCase(std::string_view from, std::string_view to) {
    std::string bytes;
    if (FileErrorKind k = ReadWholeFile(from, bytes); k != FileErrorKind::None) return k;
    return ReplaceFileAtomically(to, bytes);
}

bool IsWriteProtected(std::string_view path) {
    auto existing = ResolveNoCase(path);
    if (!existing) return false;
    struct stat st {};
    if (::stat(existing->c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
    if ((st.st_mode & 0222) == 0) return true;
    return ::access(existing->c_str(), W_OK) != 0;
}

FileErrorKind ReplaceFileAtomically(std::string_view path, std::string_view bytes) {
    SafeFileWriter w;
    if (FileErrorKind k = w.Open(path); k != FileErrorKind::None) return k;
    if (FileErrorKind k = w.Write(bytes); k != FileErrorKind::None) return k;
    return w.Commit();
}

// ------------------------------------------------------------ SafeFileWriter

SafeFileWriter::~SafeFileWriter() { Abort(); }

FileErrorKind SafeFileWriter::Open(std::string_view given) {
    Abort();
    std::string path;
    if (FileErrorKind k = GuardedPath(given, path); k != FileErrorKind::None) return k;
    if (FileErrorKind k = ResolveForWrite(path, target_); k != FileErrorKind::None) return k;
    if (IsDir(target_)) return FileErrorKind::BadFileMode;
    std::string tmpl = Join(DirName(target_), "." + BaseName(target_) + ".XXXXXX");
    std::vector<char> buf(tmpl.begin(), tmpl.end());
    buf.push_back('\0');
    int fd = ::mkostemp(buf.data(), O_CLOEXEC);
    if (fd < 0) return ClassifyPathErrno(errno, tmpl);
    temp_ = buf.data();
    // The permissions of the file being replaced are kept where it is this
    // user's own regular file; anything else under the name (another user's
    // file, a link, a pipe) gives the usual mode of a created file. Never a
    // set-id or sticky bit: a program's bytes put there by another user
    // would become a set-id program of this user's. Another user's regular
    // file stays that user's where this user may give it back (an
    // administrator): what was theirs never becomes an administrator's file.
    // Only a file of one name, though: anyone may link a file open to all
    // under a name of their own, and what an administrator writes under that
    // name would become the file's owner's.
    struct stat st {};
    const bool regular = ::lstat(target_.c_str(), &st) == 0 && S_ISREG(st.st_mode);
    if (regular && st.st_uid == ::geteuid()) {
        ::fchmod(fd, st.st_mode & 0777);
    } else {
        if (regular && st.st_nlink == 1) (void)::fchown(fd, st.st_uid, st.st_gid);
        mode_t mask = ::umask(0);
        ::umask(mask);
        ::fchmod(fd, 0666 & ~mask);
    }
    fd_ = fd;
    error_ = FileErrorKind::None;
    return FileErrorKind::None;
}

FileErrorKind SafeFileWriter::Write(std::string_view bytes) {
    if (fd_ < 0) return FileErrorKind::BadFileNameOrNumber;
    if (error_ != FileErrorKind::None) return error_;
    int err = 0;
    if (!WriteAll(fd_, bytes, err)) error_ = ClassifyErrno(err);
    return error_;
}

FileErrorKind SafeFileWriter::Commit() {
    if (fd_ < 0) return FileErrorKind::BadFileNameOrNumber;
    if (error_ == FileErrorKind::None && ::fsync(fd_) != 0) error_ = ClassifyErrno(errno);
    if (::close(fd_) != 0 && error_ == FileErrorKind::None) error_ = ClassifyErrno(errno);
    fd_ = -1;
    if (error_ != FileErrorKind::None) {
        ::unlink(temp_.c_str());
        temp_.clear();
        return error_;
    }
    if (::rename(temp_.c_str(), target_.c_str()) != 0) {
        FileErrorKind k = ClassifyErrno(errno);
        ::unlink(temp_.c_str());
        temp_.clear();
        return k;
    }
    temp_.clear();
    SyncFolder(DirName(target_));
    return FileErrorKind::None;
}

void SafeFileWriter::Abort() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    if (!temp_.empty()) ::unlink(temp_.c_str());
    temp_.clear();
}

namespace {

// The folders this process holds, by descriptor, with the paths they were
// held by (what ShownPath needs to name a file in one) and whether they are
// guarded. Only a live HeldFolder has an entry, so a descriptor number
// found here is never one closed and taken by another file meanwhile.
struct HeldEntry {
    std::string name;
    bool guarded = false;
};
std::mutex heldMutex;
std::map<int, HeldEntry>& HeldEntries() {
    static std::map<int, HeldEntry> entries;
    return entries;
}

constexpr std::string_view kDescriptorPrefix = "/proc/self/fd/";

std::string DescriptorPath(int fd) { return std::string(kDescriptorPrefix) + std::to_string(fd); }

// The descriptor of "/proc/self/fd/N" and what follows it ("" or "/…"), or
// -1 where the path does not begin so.
int DescriptorOf(std::string_view path, std::string_view& rest) {
    if (!path.starts_with(kDescriptorPrefix)) return -1;
    size_t end = kDescriptorPrefix.size();
    int fd = 0;
    while (end < path.size() && path[end] >= '0' && path[end] <= '9' && fd < 1'000'000)
        fd = fd * 10 + (path[end++] - '0');
    if (end == kDescriptorPrefix.size() || (end < path.size() && path[end] != '/')) return -1;
    rest = path.substr(end);
    return fd;
}

// Whether the name `name` leads to the folder open as `fd` (links followed,
// as when it was held).
bool LeadsTo(int fd, const std::string& name) {
    struct stat held {}, named {};
    if (::fstat(fd, &held) != 0 || ::stat(name.empty() ? "." : name.c_str(), &named) != 0) return false;
    return held.st_dev == named.st_dev && held.st_ino == named.st_ino && S_ISDIR(named.st_mode);
}

}  // namespace

HeldFolder::HeldFolder(const std::string& path) : name_(path) {
    // Found as every name of a task is, without regard to case: a folder
    // typed "data" where the disk has "Data" is that folder, and is then
    // known by the disk's spelling (what StillNamed looks at and ShownPath
    // gives). A name on the way that two or more entries of other
    // spellings fit names none of them: Ambiguous, and nothing is opened.
    // Any other name that resolves to nothing (missing, beyond a folder
    // that may not be searched) is tried as given, which says why.
    if (!path.empty()) {
        if (std::optional<std::string> resolved = ResolveNoCase(path)) {
            name_ = std::move(*resolved);
        } else if (FindAmbiguousName(path)) {
            why_ = Unheld::Ambiguous;
            return;
        }
    }
    // O_PATH: holding asks no right to list the folder, only to reach it,
    // as every file operation in it does.
    const int fd = ::open(name_.empty() ? "." : name_.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        error_ = errno;
        why_ = error_ == ENOENT || error_ == ENOTDIR ? Unheld::Missing
               : error_ == EACCES                    ? Unheld::NotSearchable
                                                     : Unheld::Other;
        return;
    }
    // A path through the descriptor must lead to the folder itself; without
    // /proc nothing could be done in it but by its name.
    const std::string through = DescriptorPath(fd);
    struct stat held {}, reached {};
    if (::fstat(fd, &held) != 0 || ::stat(through.c_str(), &reached) != 0 || held.st_dev != reached.st_dev ||
        held.st_ino != reached.st_ino) {
        ::close(fd);
        why_ = Unheld::NoWayIn;
        return;
    }
    // O_PATH opens a folder this user may not search, in which nothing can
    // be made, read or removed.
    if (::faccessat(AT_FDCWD, through.c_str(), X_OK, AT_EACCESS) != 0) {
        error_ = errno;
        why_ = error_ == EACCES ? Unheld::NotSearchable : Unheld::Other;
        ::close(fd);
        return;
    }
    fd_ = fd;
    const std::lock_guard<std::mutex> guard(heldMutex);
    HeldEntries()[fd_] = HeldEntry{name_, false};
}

HeldFolder::~HeldFolder() {
    if (fd_ < 0) return;
    {
        const std::lock_guard<std::mutex> guard(heldMutex);
        HeldEntries().erase(fd_);
    }
    ::close(fd_);
}

std::string HeldFolder::Path() const { return fd_ >= 0 ? DescriptorPath(fd_) : std::string(); }

std::string HeldFolder::Identity() const {
    struct stat held {};
    if (fd_ < 0 || ::fstat(fd_, &held) != 0) return {};
    return std::to_string(static_cast<unsigned long long>(held.st_dev)) + ':' +
           std::to_string(static_cast<unsigned long long>(held.st_ino));
}

// The text is compared as Identity() writes it: whatever differs from that
// (another folder, a number written otherwise, a text that is none) names
// no folder this one can be confirmed as.
bool HeldFolder::Is(std::string_view identity) const {
    const std::string own = Identity();
    return !own.empty() && identity == own;
}

bool HeldFolder::StillNamed() const { return fd_ >= 0 && LeadsTo(fd_, name_); }

void GuardFolder(const HeldFolder& folder) {
    if (!folder.IsHeld()) return;
    std::string_view rest;
    const int fd = DescriptorOf(folder.Path(), rest);
    const std::lock_guard<std::mutex> guard(heldMutex);
    if (const auto it = HeldEntries().find(fd); it != HeldEntries().end()) it->second.guarded = true;
}

void StopGuardingAllFolders() {
    const std::lock_guard<std::mutex> guard(heldMutex);
    for (auto& [fd, entry] : HeldEntries()) entry.guarded = false;
}

namespace {

// The state of the held folder that `dir` reaches through its descriptor
// ("/proc/self/fd/N", nothing after it), and whether it is guarded. Looked
// at under the lock, so the descriptor stays the folder's while it is.
HeldState StateOfHeld(std::string_view dir, bool& guarded) {
    guarded = false;
    std::string_view rest;
    const int fd = DescriptorOf(dir, rest);
    if (fd < 0 || !(rest.empty() || rest == "/")) return HeldState::NotHeld;
    const std::lock_guard<std::mutex> guard(heldMutex);
    const auto it = HeldEntries().find(fd);
    if (it == HeldEntries().end()) return HeldState::NotHeld;
    guarded = it->second.guarded;
    return LeadsTo(fd, it->second.name) ? HeldState::Named : HeldState::Lost;
}

}  // namespace

HeldState HeldFolderState(std::string_view dir) {
    bool guarded = false;
    return StateOfHeld(dir, guarded);
}

FileErrorKind GuardedPath(std::string_view path, std::string& use) {
    bool guarded = false;
    // Checked just now, used after: a swap between the two still finds the
    // file in the held folder, never under the name.
    if (StateOfHeld(DirName(path), guarded) == HeldState::Lost && guarded) return FileErrorKind::PathNotFound;
    use = std::string(path);
    return FileErrorKind::None;
}

std::string ShownPath(std::string_view path) {
    std::string_view rest;
    const int fd = DescriptorOf(path, rest);
    if (fd < 0) return std::string(path);
    std::string name;
    {
        const std::lock_guard<std::mutex> guard(heldMutex);
        const auto it = HeldEntries().find(fd);
        if (it == HeldEntries().end()) return std::string(path);
        name = it->second.name;
    }
    if (rest.empty() || rest == "/") return name.empty() ? std::string(".") : name;
    // The current folder's files are named as they were given: by name alone.
    if (name.empty()) return std::string(rest.substr(1));
    return JoinPath(name, rest.substr(1));
}

}  // namespace plat
