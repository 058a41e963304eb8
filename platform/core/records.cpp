#include "platform/core/records.h"

#include "platform/core/cp1250.h"
#include "platform/core/files.h"
#include "platform/core/work_file.h"

#include <bit>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>

namespace plat {
namespace {

template <class U>
U LoadLE(const std::string& b, std::size_t off) {
    U v = 0;
    for (std::size_t i = 0; i < sizeof(U); ++i)
        v |= static_cast<U>(static_cast<unsigned char>(b[off + i])) << (8 * i);
    return v;
}

template <class U>
void StoreLE(std::string& b, std::size_t off, U v) {
    for (std::size_t i = 0; i < sizeof(U); ++i)
        b[off + i] = static_cast<char>(static_cast<unsigned char>((v >> (8 * i)) & 0xFF));
}

bool TargetExists(const std::string& p) {
    struct stat st {};
    return ::stat(p.c_str(), &st) == 0;
}

}  // namespace

ByteRecord::ByteRecord(std::size_t length) : bytes_(length, '\0') {}
ByteRecord::ByteRecord(std::string bytes) : bytes_(std::move(bytes)) {}

void ByteRecord::Clear() { std::fill(bytes_.begin(), bytes_.end(), '\0'); }

void ByteRecord::Check(std::size_t off, std::size_t len) const {
    if (off > bytes_.size() || len > bytes_.size() - off)
        throw std::out_of_range("record field beyond the record's end");
}

uint8_t ByteRecord::U8(std::size_t off) const {
    Check(off, 1);
    return static_cast<uint8_t>(bytes_[off]);
}
int16_t ByteRecord::I16(std::size_t off) const {
    Check(off, 2);
    return static_cast<int16_t>(LoadLE<uint16_t>(bytes_, off));
}
int32_t ByteRecord::I32(std::size_t off) const {
    Check(off, 4);
    return static_cast<int32_t>(LoadLE<uint32_t>(bytes_, off));
}
float ByteRecord::F32(std::size_t off) const {
    Check(off, 4);
    return std::bit_cast<float>(LoadLE<uint32_t>(bytes_, off));
}
double ByteRecord::F64(std::size_t off) const {
    Check(off, 8);
    return std::bit_cast<double>(LoadLE<uint64_t>(bytes_, off));
}
void ByteRecord::SetU8(std::size_t off, uint8_t v) {
    Check(off, 1);
    bytes_[off] = static_cast<char>(v);
}
void ByteRecord::SetI16(std::size_t off, int16_t v) {
    Check(off, 2);
    StoreLE<uint16_t>(bytes_, off, static_cast<uint16_t>(v));
}
void ByteRecord::SetI32(std::size_t off, int32_t v) {
    Check(off, 4);
    StoreLE<uint32_t>(bytes_, off, static_cast<uint32_t>(v));
}
void ByteRecord::SetF32(std::size_t off, float v) {
    Check(off, 4);
    StoreLE<uint32_t>(bytes_, off, std::bit_cast<uint32_t>(v));
}
void ByteRecord::SetF64(std::size_t off, double v) {
    Check(off, 8);
    StoreLE<uint64_t>(bytes_, off, std::bit_cast<uint64_t>(v));
}

std::string ByteRecord::Text(std::size_t off, std::size_t len) const {
    Check(off, len);
    return TrimFixed(std::string_view(bytes_).substr(off, len));
}
std::string ByteRecord::RawText(std::size_t off, std::size_t len) const { return Bytes(off, len); }
void ByteRecord::SetText(std::size_t off, std::size_t len, std::string_view utf8) {
    Check(off, len);
    std::string f = FixedText(utf8, len);
    bytes_.replace(off, len, f);
}
std::string ByteRecord::Bytes(std::size_t off, std::size_t len) const {
    Check(off, len);
    return bytes_.substr(off, len);
}
void ByteRecord::SetBytes(std::size_t off, std::string_view bytes) {
    Check(off, bytes.size());
    bytes_.replace(off, bytes.size(), bytes);
}

// ------------------------------------------------------------ RecordFile

RecordFile::~RecordFile() { Close(); }

RecordFile::RecordFile(RecordFile&& o) noexcept
    : fd_(o.fd_), readOnly_(o.readOnly_), length_(o.length_), path_(std::move(o.path_)) {
    o.fd_ = -1;
}

RecordFile& RecordFile::operator=(RecordFile&& o) noexcept {
    if (this != &o) {
        Close();
        fd_ = o.fd_;
        readOnly_ = o.readOnly_;
        length_ = o.length_;
        path_ = std::move(o.path_);
        o.fd_ = -1;
    }
    return *this;
}

FileErrorKind RecordFile::Open(const std::string& given, std::size_t recordLength, bool readOnly) {
    Close();
    if (recordLength < 1 || recordLength > 32767) return FileErrorKind::BadRecordLength;
    if (given.empty()) return FileErrorKind::BadFileName;
    std::string path, actual;
    // Read through a held folder wherever it went; changed only while its
    // name leads there.
    if (readOnly) path = given;
    else if (FileErrorKind k = GuardedPath(given, path); k != FileErrorKind::None) return k;
    if (auto found = ResolveNoCase(path)) {
        actual = *found;
    } else if (readOnly) {
        return ClassifyPathErrno(ENOENT, ResolveForCreate(path));
    } else if (FileErrorKind k = ResolveForWrite(path, actual); k != FileErrorKind::None) {
        return k;
    }
    int fd = -1;
    FileErrorKind kind = FileErrorKind::None;
    if (!readOnly && !TargetExists(actual)) {
        // A task folder may be open to everyone: a missing file is made by
        // this call alone, never where a link that leads nowhere points (such
        // a link goes by its name); what was put under the name meanwhile is
        // opened as an existing file is, never made.
        fd = CreateMissingFile(actual, O_RDWR);
        if (fd < 0 && errno != EEXIST) kind = ClassifyPathErrno(errno, actual);
    }
    // An existing file is opened only where it is a regular file under the
    // name itself: a link there (another user's, leading to a file of this
    // user's) is neither read nor written, and a pipe or a device is refused
    // without waiting on it.
    if (fd < 0 && kind == FileErrorKind::None)
        fd = OpenRegularFile(actual, readOnly ? O_RDONLY : O_RDWR, LinkRule::Refuse, kind);
    // Without write access an existing file is still opened, for reading.
    if (fd < 0 && !readOnly && kind == FileErrorKind::PermissionDenied) {
        fd = OpenRegularFile(actual, O_RDONLY, LinkRule::Refuse, kind);
        readOnly = fd >= 0;
    }
    if (fd < 0) return kind;
    fd_ = fd;
    readOnly_ = readOnly;
    length_ = recordLength;
    // Named as the caller knows it, so that it opens again by that name.
    path_ = path == given ? actual : JoinPath(DirName(given), BaseName(actual));
    return FileErrorKind::None;
}

void RecordFile::Close() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
}

int64_t RecordFile::FileLength() const {
    if (fd_ < 0) return -1;
    struct stat st {};
    if (::fstat(fd_, &st) != 0) return -1;
    return static_cast<int64_t>(st.st_size);
}

int64_t RecordFile::RecordCount() const {
    int64_t len = FileLength();
    if (len < 0 || length_ == 0) return 0;
    return len / static_cast<int64_t>(length_);
}

FileErrorKind RecordFile::Get(int64_t n, ByteRecord& rec) const {
    if (fd_ < 0) return FileErrorKind::BadFileNameOrNumber;
    if (n < 1) return FileErrorKind::BadRecordNumber;
    std::string buf(length_, '\0');
    off_t pos = static_cast<off_t>((n - 1) * static_cast<int64_t>(length_));
    std::size_t done = 0;
    while (done < length_) {
        ssize_t r = ::pread(fd_, buf.data() + done, length_ - done, pos + static_cast<off_t>(done));
        if (r < 0) {
            if (errno == EINTR) continue;
            return ClassifyErrno(errno);
        }
        if (r == 0) break;  // end of file: the rest stays zero
        done += static_cast<std::size_t>(r);
    }
    rec = ByteRecord(std::move(buf));
    return FileErrorKind::None;
}

FileErrorKind RecordFile::Put(int64_t n, const ByteRecord& rec) {
    if (fd_ < 0) return FileErrorKind::BadFileNameOrNumber;
    if (n < 1) return FileErrorKind::BadRecordNumber;
    if (rec.size() > length_) return FileErrorKind::BadRecordLength;
    if (readOnly_) return FileErrorKind::PermissionDenied;
    std::string buf = rec.bytes();
    buf.resize(length_, '\0');
    off_t pos = static_cast<off_t>((n - 1) * static_cast<int64_t>(length_));
    // Records skipped over become zero bytes (the file system fills the gap).
    std::size_t done = 0;
    while (done < length_) {
        ssize_t w = ::pwrite(fd_, buf.data() + done, length_ - done, pos + static_cast<off_t>(done));
        if (w < 0) {
            if (errno == EINTR) continue;
            return ClassifyErrno(errno);
        }
        done += static_cast<std::size_t>(w);
    }
    return FileErrorKind::None;
}

FileErrorKind RecordFile::Flush() {
    if (fd_ < 0) return FileErrorKind::BadFileNameOrNumber;
    if (::fsync(fd_) != 0 && errno != EINVAL) return ClassifyErrno(errno);
    return FileErrorKind::None;
}

}  // namespace plat
