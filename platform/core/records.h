// Fixed-length records and random-access files of them.
//
// Records are read and written field by field, little-endian, never by
// copying structures. Bytes that no field covers stay as they were read, so
// reserved ranges and data of older layouts survive a read-modify-write.
#pragma once

#include "platform/core/fileerror.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace plat {

class ByteRecord {
public:
    ByteRecord() = default;
    explicit ByteRecord(std::size_t length);          // zero bytes
    explicit ByteRecord(std::string bytes);

    std::size_t size() const { return bytes_.size(); }
    const std::string& bytes() const { return bytes_; }
    std::string& bytes() { return bytes_; }
    void Clear();                                     // all bytes zero

    // Accessors throw std::out_of_range when the field passes the end
    // (a programming error, never a matter of file contents).
    int16_t I16(std::size_t off) const;
    int32_t I32(std::size_t off) const;
    float F32(std::size_t off) const;
    double F64(std::size_t off) const;
    uint8_t U8(std::size_t off) const;
    void SetI16(std::size_t off, int16_t v);
    void SetI32(std::size_t off, int32_t v);
    void SetF32(std::size_t off, float v);
    void SetF64(std::size_t off, double v);
    void SetU8(std::size_t off, uint8_t v);

    // Text*len fields: Text reads the field as UTF-8 with surrounding blanks
    // (and zero bytes) removed; RawText gives the Windows-1250 bytes as they
    // are. SetText stores the UTF-8 text in Windows-1250, cut or filled with
    // blanks to len.
    std::string Text(std::size_t off, std::size_t len) const;
    std::string RawText(std::size_t off, std::size_t len) const;
    std::string TextBytes(std::size_t off, std::size_t len) const { return RawText(off, len); }
    void SetText(std::size_t off, std::size_t len, std::string_view utf8);

    // Raw byte ranges (copying between layouts).
    std::string Bytes(std::size_t off, std::size_t len) const;
    void SetBytes(std::size_t off, std::string_view bytes);

    bool operator==(const ByteRecord&) const = default;

private:
    void Check(std::size_t off, std::size_t len) const;
    std::string bytes_;
};

// A random-access file of records of one length, numbered from 1; record n
// starts at byte (n - 1) * length; there is no header.
// Get of a record past the end, or of the partial record at the end of a
// file whose length is no multiple of the record length, gives zero bytes
// for what is missing (and is no error), as the system's Get did.
// Put writes the record, extending the file (with zero bytes for records
// skipped over) when n lies beyond the end.
class RecordFile {
public:
    RecordFile() = default;
    ~RecordFile();
    RecordFile(const RecordFile&) = delete;
    RecordFile& operator=(const RecordFile&) = delete;
    RecordFile(RecordFile&& other) noexcept;
    RecordFile& operator=(RecordFile&& other) noexcept;

    // Opens for reading and writing, creating the file when missing (made by
    // this call alone: a link that leads nowhere goes by its name, and
    // nothing is made where it points); an existing file without write
    // access is opened for reading (Put then gives PermissionDenied). An
    // existing file opens only where it is a regular file under the name
    // itself (OpenRegularFile, LinkRule::Refuse): a link, a pipe, a device or
    // a folder there gives BadFileMode, and nothing is read or written
    // through it. recordLength must be 1 to 32767 (else BadRecordLength).
    // With readOnly the file is opened for reading only and never created.
    FileErrorKind Open(const std::string& path, std::size_t recordLength,
                       bool readOnly = false);
    bool IsOpen() const { return fd_ >= 0; }
    bool IsReadOnly() const { return readOnly_; }
    void Close();

    std::size_t RecordLength() const { return length_; }
    // Bytes in the file now (-1 on error), and whole records in it.
    int64_t FileLength() const;
    int64_t RecordCount() const;

    // n is 1-based; n < 1 gives BadRecordNumber.
    FileErrorKind Get(int64_t n, ByteRecord& rec) const;
    // rec must not be longer than the record length (BadRecordLength); a
    // shorter one is filled with zero bytes.
    FileErrorKind Put(int64_t n, const ByteRecord& rec);
    FileErrorKind Flush();
    const std::string& Path() const { return path_; }

private:
    int fd_ = -1;
    bool readOnly_ = false;
    std::size_t length_ = 0;
    std::string path_;
};

}  // namespace plat
