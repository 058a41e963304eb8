#include "platform/core/zipwriter.h"

#include "platform/core/files.h"

#include <zip.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace plat {

namespace {

zip_t* Z(void* p) { return static_cast<zip_t*>(p); }

}  // namespace

std::string EmptyZipArchive() {
    std::string bytes = "PK";
    bytes.push_back('\x05');
    bytes.push_back('\x06');
    bytes.append(18, '\0');
    return bytes;
}

bool LooksLikeZipArchive(std::string_view path) {
    const auto resolved = ResolveNoCase(path);
    if (!resolved) return false;
    FileErrorKind kind = FileErrorKind::None;
    const int fd = OpenRegularFile(*resolved, O_RDONLY, LinkRule::Refuse, kind);
    if (fd < 0) return false;
    unsigned char sig[4] = {};
    const ssize_t n = ::pread(fd, sig, sizeof sig, 0);
    ::close(fd);
    if (n != ssize_t(sizeof sig)) return false;
    return sig[0] == 'P' && sig[1] == 'K' &&
           ((sig[2] == 3 && sig[3] == 4) || (sig[2] == 5 && sig[3] == 6));
}

ZipWriter::~ZipWriter() { Abort(); }

FileErrorKind ZipWriter::Open(std::string_view path) {
    Abort();
    count_ = 0;
    if (FileErrorKind k = GuardedPath(path, path_); k != FileErrorKind::None) return k;
    // The folder must exist: the archive is only written at the end.
    const std::string dir = DirName(path_);
    if (!dir.empty() && !DirExistsNoCase(dir)) return FileErrorKind::PathNotFound;
    // The archive is made in memory and written as any file of the programs
    // is (ReplaceFileAtomically): libzip's own replacement would take over
    // the mode of whatever stands under the name, set-id bits included.
    zip_error_t err;
    zip_error_init(&err);
    zip_source_t* memory = zip_source_buffer_create(nullptr, 0, 0, &err);
    if (!memory) {
        zip_error_fini(&err);
        return FileErrorKind::Other;
    }
    zip_source_keep(memory);  // still read after the archive is closed
    zip_t* za = zip_open_from_source(memory, ZIP_TRUNCATE, &err);
    zip_error_fini(&err);
    if (!za) {
        zip_source_free(memory);  // the reference kept
        zip_source_free(memory);  // the archive's, never taken
        return FileErrorKind::Other;
    }
    archive_ = za;
    memory_ = memory;
    return FileErrorKind::None;
}

FileErrorKind ZipWriter::Add(std::string_view sourcePath, std::string_view entryName) {
    if (!archive_) return FileErrorKind::BadFileMode;
    std::string bytes;
    if (FileErrorKind k = ReadWholeFile(sourcePath, bytes); k != FileErrorKind::None) return k;
    // libzip frees the copy once the archive is written or discarded.
    void* data = std::malloc(bytes.empty() ? 1 : bytes.size());
    if (!data) return FileErrorKind::Other;
    if (!bytes.empty()) std::memcpy(data, bytes.data(), bytes.size());
    zip_source_t* src = zip_source_buffer(Z(archive_), data, bytes.size(), 1);
    if (!src) {
        std::free(data);
        return FileErrorKind::Other;
    }
    const std::string name(entryName);
    const zip_int64_t index =
        zip_file_add(Z(archive_), name.c_str(), src, ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE);
    if (index < 0) {
        zip_source_free(src);
        return FileErrorKind::Other;
    }
    zip_set_file_compression(Z(archive_), zip_uint64_t(index), ZIP_CM_DEFLATE, 0);
    ++count_;
    return FileErrorKind::None;
}

FileErrorKind ZipWriter::Commit() {
    if (!archive_) return FileErrorKind::BadFileMode;
    if (count_ == 0) {
        // libzip leaves no bytes for an archive without entries; an empty
        // archive is still a valid answer to "pack nothing".
        Abort();
        return ReplaceFileAtomically(path_, EmptyZipArchive());
    }
    zip_t* za = Z(archive_);
    if (zip_close(za) != 0) {
        zip_discard(za);
        archive_ = nullptr;
        Abort();
        return FileErrorKind::Other;
    }
    archive_ = nullptr;
    std::string bytes;
    zip_source_t* memory = static_cast<zip_source_t*>(memory_);
    zip_stat_t st;
    zip_stat_init(&st);
    bool read = zip_source_stat(memory, &st) == 0 && (st.valid & ZIP_STAT_SIZE) && zip_source_open(memory) == 0;
    if (read) {
        bytes.resize(size_t(st.size));
        read = zip_source_read(memory, bytes.data(), st.size) == zip_int64_t(st.size);
        zip_source_close(memory);
    }
    Abort();
    if (!read) return FileErrorKind::Other;
    return ReplaceFileAtomically(path_, bytes);
}

void ZipWriter::Abort() {
    if (archive_) zip_discard(Z(archive_));
    archive_ = nullptr;
    if (memory_) zip_source_free(static_cast<zip_source_t*>(memory_));
    memory_ = nullptr;
}

}  // namespace plat
