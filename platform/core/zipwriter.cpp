#include "platform/core/zipwriter.h"

#include "platform/core/files.h"

#include <zip.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>

namespace plat {

namespace {

zip_t* Z(void* p) { return static_cast<zip_t*>(p); }

// libzip's own error codes, turned into the kinds the callers report.
FileErrorKind KindOfZipError(int ze, int se) {
    switch (ze) {
    case ZIP_ER_OK: return FileErrorKind::None;
    case ZIP_ER_NOENT: return FileErrorKind::PathNotFound;
    case ZIP_ER_MEMORY: return FileErrorKind::Other;
    case ZIP_ER_OPEN:
    case ZIP_ER_TMPOPEN:
    case ZIP_ER_RENAME:
    case ZIP_ER_WRITE:
    case ZIP_ER_CLOSE:
    case ZIP_ER_REMOVE:
        return se != 0 ? ClassifyErrno(se) : FileErrorKind::Other;
    default: return FileErrorKind::Other;
    }
}

FileErrorKind KindOf(zip_error_t* err) {
    return KindOfZipError(zip_error_code_zip(err), zip_error_code_system(err));
}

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
    std::ifstream in(*resolved, std::ios::binary);
    char sig[4] = {};
    if (!in.read(sig, 4)) return false;
    return sig[0] == 'P' && sig[1] == 'K' &&
           ((sig[2] == 3 && sig[3] == 4) || (sig[2] == 5 && sig[3] == 6));
}

ZipWriter::~ZipWriter() { Abort(); }

FileErrorKind ZipWriter::Open(std::string_view path) {
    Abort();
    count_ = 0;
    if (FileErrorKind k = GuardedPath(path, path_); k != FileErrorKind::None) return k;
    // The folder must exist: libzip would only notice at the end.
    const std::string dir = DirName(path_);
    if (!dir.empty() && !DirExistsNoCase(dir)) return FileErrorKind::PathNotFound;
    int ze = 0;
    zip_t* za = zip_open(path_.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &ze);
    if (!za) {
        zip_error_t err;
        zip_error_init_with_code(&err, ze);
        const FileErrorKind k = KindOf(&err);
        zip_error_fini(&err);
        return k == FileErrorKind::None ? FileErrorKind::Other : k;
    }
    archive_ = za;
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
        // libzip removes an archive without entries; an empty archive is
        // still a valid answer to "pack nothing".
        Abort();
        return ReplaceFileAtomically(path_, EmptyZipArchive());
    }
    zip_t* za = Z(archive_);
    if (zip_close(za) != 0) {
        const FileErrorKind k = KindOf(zip_get_error(za));
        zip_discard(za);
        archive_ = nullptr;
        return k == FileErrorKind::None ? FileErrorKind::Other : k;
    }
    archive_ = nullptr;
    return FileErrorKind::None;
}

void ZipWriter::Abort() {
    if (archive_) zip_discard(Z(archive_));
    archive_ = nullptr;
}

}  // namespace plat
