// A ZIP archive written in one go: files are added under bare entry names,
// deflated, and the archive appears only when Commit() succeeds.
//
// Each added file is read at once, so a file that cannot be read is known
// at Add() (and can be reported by the caller) rather than spoiling the
// whole archive later. The archive is made in memory and written as every
// file of the programs is (ReplaceFileAtomically: a temporary file beside the
// target renamed over it, with its rule for the mode), so a failed Commit
// leaves no half archive.
// An archive without entries is the 22-byte end-of-central-directory record
// alone, as every ZIP reader accepts.
#pragma once

#include "platform/core/fileerror.h"

#include <string>
#include <string_view>
#include <vector>

namespace plat {

class ZipWriter {
public:
    ZipWriter() = default;
    ~ZipWriter();
    ZipWriter(const ZipWriter&) = delete;
    ZipWriter& operator=(const ZipWriter&) = delete;

    // Starts an archive at `path`. An existing file there is replaced only
    // by Commit; a writer aborted or dropped leaves it as it was.
    FileErrorKind Open(std::string_view path);
    // Reads the file (found without regard to case) and adds it as `entryName`.
    // On failure nothing is added and the archive stays usable.
    FileErrorKind Add(std::string_view sourcePath, std::string_view entryName);
    // Number of entries added so far.
    int Count() const { return count_; }
    // Writes the archive; without Commit (or after a failure) nothing is written.
    FileErrorKind Commit();
    void Abort();

private:
    void* archive_ = nullptr;  // zip_t*
    void* memory_ = nullptr;   // zip_source_t*: the archive's bytes
    std::string path_;
    int count_ = 0;
};

// The bytes of an empty ZIP archive: "PK", 5, 6 and 18 zero bytes.
std::string EmptyZipArchive();

// True when the file (found without regard to case) begins with a ZIP
// signature: a local file header, or the end record of an empty archive.
bool LooksLikeZipArchive(std::string_view path);

}  // namespace plat
