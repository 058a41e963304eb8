/*
 * Keeps fixed-length binary records as byte strings and reads and writes their little-endian
 * integers, floats and space-padded CP1250 text at byte offsets. Whole files are read as a run of
 * records of the type's kLength and written back by truncating the file. DT3 and DT4 pages keep
 * each per-row value in arrays of ten elements, and rows are copied or cleared through a table of
 * those arrays. TaskFile finds a file name ignoring ASCII case, and the row counts read a whole
 * file and count the rows whose Used is 1.
 */
#include "main/core/records.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "main/core/task_text.h"

namespace kv {

// The buffer starts as `length` zero bytes, and no method here changes its size.
RecordBuffer::RecordBuffer(int length) : bytes_(static_cast<size_t>(length), '\0') {}

void RecordBuffer::SetBytes(std::string_view bytes) {
    // Clearing first leaves zeros after a shorter input, and a longer one is cut to the buffer's
    // length: 3 bytes into a 5-byte buffer leave the last two zero.
    Clear();
    std::memcpy(bytes_.data(), bytes.data(), std::min(bytes.size(), bytes_.size()));
}

void RecordBuffer::Clear() { std::fill(bytes_.begin(), bytes_.end(), '\0'); }

namespace {
// Byte o is the lowest, so bytes 01 02 03 04 give 0x04030201; going through unsigned char keeps
// bytes above 0x7F from sign-extending.
uint32_t LoadU32(const std::string& b, int o) {
    auto u = [&](int k) { return static_cast<uint32_t>(static_cast<unsigned char>(b[o + k])); };
    return u(0) | (u(1) << 8) | (u(2) << 16) | (u(3) << 24);
}
void StoreU32(std::string& b, int o, uint32_t v) {
    for (int k = 0; k < 4; ++k) b[o + k] = static_cast<char>((v >> (8 * k)) & 0xFF);
}
}  // namespace

int16_t RecordBuffer::I16(int o) const {
    auto u = [&](int k) { return static_cast<uint16_t>(static_cast<unsigned char>(bytes_[o + k])); };
    // The two bytes are joined unsigned and then read as signed, so FF FF gives -1.
    return static_cast<int16_t>(static_cast<uint16_t>(u(0) | (u(1) << 8)));
}
int32_t RecordBuffer::I32(int o) const { return static_cast<int32_t>(LoadU32(bytes_, o)); }
float RecordBuffer::F32(int o) const {
    uint32_t u = LoadU32(bytes_, o);
    float f;
    // memcpy takes the 32 bits as they are, without pointer aliasing between uint32_t and float.
    std::memcpy(&f, &u, 4);
    return f;
}
void RecordBuffer::SetI16(int o, int16_t v) {
    auto u = static_cast<uint16_t>(v);
    bytes_[o] = static_cast<char>(u & 0xFF);
    bytes_[o + 1] = static_cast<char>(u >> 8);
}
void RecordBuffer::SetI32(int o, int32_t v) { StoreU32(bytes_, o, static_cast<uint32_t>(v)); }
void RecordBuffer::SetF32(int o, float v) {
    uint32_t u;
    std::memcpy(&u, &v, 4);
    StoreU32(bytes_, o, u);
}

std::string RecordBuffer::TextBytes(int o, int width) const { return bytes_.substr(o, width); }

void RecordBuffer::SetTextBytes(int o, int width, std::string_view cp1250) {
    size_t n = std::min(cp1250.size(), static_cast<size_t>(width));
    std::memcpy(bytes_.data() + o, cp1250.data(), n);
    // The rest of the field is filled with spaces: "AB" in width 5 becomes "AB   ", and longer
    // text is cut at the width.
    std::fill(bytes_.begin() + o + n, bytes_.begin() + o + width, ' ');
}

std::string RecordBuffer::Text(int o, int width) const {
    std::string_view raw(bytes_.data() + o, width);
    // The spaces are trimmed on the CP1250 bytes before conversion, and a field of spaces alone
    // reads as an empty string.
    size_t b = raw.find_first_not_of(' ');
    if (b == std::string_view::npos) return {};
    size_t e = raw.find_last_not_of(' ');
    return tasktext::Cp1250ToUtf8(raw.substr(b, e - b + 1));
}

void RecordBuffer::SetText(int o, int width, std::string_view utf8) {
    SetTextBytes(o, width, tasktext::Utf8ToCp1250(utf8));
}

// Copies len raw bytes with no bounds check, so the caller must keep both ranges inside their
// buffers.
void RecordBuffer::CopyFrom(const RecordBuffer& src, int so, int d, int len) {
    std::memcpy(bytes_.data() + d, src.bytes_.data() + so, static_cast<size_t>(len));
}

namespace {

// Per-row arrays of a page: offset of row 0, element width, number of
// arrays of ten (each the next 10 * width bytes).
struct RowField { int offset, width, arrays; };

constexpr RowField kDt3RowFields[] = {
    {0, 4, 1},     {40, 20, 1},   {240, 4, 3},   {360, 4, 3},  {480, 4, 1},
    {520, 4, 6},   {760, 2, 1},   {780, 2, 5},   {880, 4, 22}, {1760, 30, 10},
    {4760, 4, 22}, {5640, 4, 6},  {5880, 4, 6},  {6120, 2, 5}, {6220, 2, 1},
    {6240, 2, 1},  {6260, 4, 16}, {6900, 2, 5},  {7000, 4, 6},
};
constexpr RowField kDt4RowFields[] = {
    {0, 4, 1}, {40, 4, 6}, {280, 4, 4}, {440, 4, 6},
};

template <size_t N>
void CopyRowFields(const RowField (&fields)[N], RecordBuffer& dst, const RecordBuffer& src,
                   int from, int to) {
    for (const RowField& f : fields)
        for (int a = 0; a < f.arrays; ++a) {
            // Each array of a field starts 10 * width bytes after the one before it: for {240, 4,
            // 3}, row 2 of array 1 lies at 240 + 40 + 8 = 288.
            int base = f.offset + a * 10 * f.width;
            dst.CopyFrom(src, base + from * f.width, base + to * f.width, f.width);
        }
}

template <size_t N>
void ClearRowFields(const RowField (&fields)[N], RecordBuffer& buf, int r) {
    // One zeroed buffer of RecDT3's length supplies the zeros for both page kinds, and only its
    // first f.width bytes are read each time.
    static const RecordBuffer zero(RecDT3::kLength);
    for (const RowField& f : fields)
        for (int a = 0; a < f.arrays; ++a) {
            int at = f.offset + a * 10 * f.width + r * f.width;
            buf.CopyFrom(zero, 0, at, f.width);
        }
}

}  // namespace

void RecDT3::CopyRow(const RecDT3& src, int from, int to) {
    // Copying a row onto itself within the same page changes nothing, so it is skipped.
    if (&src == this && from == to) return;
    RecDT3 copy = src;  // src may be this page
    CopyRowFields(kDt3RowFields, buf, copy.buf, from, to);
}
void RecDT3::ClearRow(int r) { ClearRowFields(kDt3RowFields, buf, r); }

void RecDT4::CopyRow(const RecDT4& src, int from, int to) {
    if (&src == this && from == to) return;
    RecDT4 copy = src;
    CopyRowFields(kDt4RowFields, buf, copy.buf, from, to);
}
void RecDT4::ClearRow(int r) { ClearRowFields(kDt4RowFields, buf, r); }

// Gives -1 for a missing path, a path that is not a regular file, or a failed size query; the
// error_code overloads keep this from throwing.
int64_t FileLength(const std::string& path) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) return -1;
    auto n = std::filesystem::file_size(path, ec);
    return ec ? -1 : static_cast<int64_t>(n);
}

template <class Rec>
std::vector<Rec> ReadRecords(const std::string& path, bool* ok) {
    std::vector<Rec> out;
    std::ifstream in(path, std::ios::binary);
    // `ok` first tells only whether the file opened, and on failure the result is empty.
    if (ok) *ok = static_cast<bool>(in);
    if (!in) return out;
    std::string chunk(Rec::kLength, '\0');
    // Only whole records are kept, so a trailing partial record is dropped; its short read sets
    // failbit, not badbit, so `ok` stays true.
    while (in.read(chunk.data(), Rec::kLength)) {
        out.emplace_back();
        out.back().buf.SetBytes(chunk);
    }
    if (in.bad() && ok) *ok = false;
    return out;
}

template <class Rec>
bool WriteRecords(const std::string& path, const std::vector<Rec>& recs) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) return false;
    for (const Rec& r : recs) out.write(r.buf.Bytes().data(), Rec::kLength);
    // The stream is closed before it is tested, so an error in the final flush also returns false.
    out.close();
    return static_cast<bool>(out);
}

// The templates' bodies live only in this file, so these five record kinds are the ones they are
// instantiated for.
template std::vector<RecDT1> ReadRecords<RecDT1>(const std::string&, bool*);
template std::vector<RecDT2> ReadRecords<RecDT2>(const std::string&, bool*);
template std::vector<RecDT3> ReadRecords<RecDT3>(const std::string&, bool*);
template std::vector<RecDT4> ReadRecords<RecDT4>(const std::string&, bool*);
template std::vector<RecMMV> ReadRecords<RecMMV>(const std::string&, bool*);
template bool WriteRecords<RecDT1>(const std::string&, const std::vector<RecDT1>&);
template bool WriteRecords<RecDT2>(const std::string&, const std::vector<RecDT2>&);
template bool WriteRecords<RecDT3>(const std::string&, const std::vector<RecDT3>&);
template bool WriteRecords<RecDT4>(const std::string&, const std::vector<RecDT4>&);
template bool WriteRecords<RecMMV>(const std::string&, const std::vector<RecMMV>&);

namespace {
// ASCII letters match in either case, but bytes of 0x80 and above must be equal, so "Dum.DT3"
// matches "dum.dt3" while letters outside ASCII must agree in case.
bool SameIgnoringAsciiCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        unsigned char x = static_cast<unsigned char>(a[i]), y = static_cast<unsigned char>(b[i]);
        if (x < 0x80 && y < 0x80) {
            if (std::tolower(x) != std::tolower(y)) return false;
        } else if (x != y) {
            return false;
        }
    }
    return true;
}
}  // namespace

// If stem + ext exists it is returned as is; otherwise the folder is scanned and the first entry
// matching ignoring ASCII case is returned in its on-disk spelling; an error or no match returns
// the path unchanged.
std::string TaskFile(const std::string& stem, std::string_view ext) {
    std::string path = stem + std::string(ext);
    std::error_code ec;
    if (std::filesystem::exists(path, ec)) return path;
    std::filesystem::path p(path);
    std::filesystem::path dir = p.parent_path();
    // A bare file name is looked up in the current folder, yet the result stays relative because
    // it is joined to the empty parent path.
    if (dir.empty()) dir = ".";
    std::string name = p.filename().string();
    for (std::filesystem::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        std::string cand = it->path().filename().string();
        if (SameIgnoringAsciiCase(cand, name)) return (p.parent_path() / cand).string();
    }
    return path;
}

namespace {
template <class Rec>
int CountUsedRows(const std::string& path) {
    int64_t len = FileLength(path);
    // A missing or empty file, or one whose length is not a whole number of pages, counts as 0
    // before anything is read.
    if (len <= 0 || len % Rec::kLength != 0) return 0;
    bool ok = false;
    auto pages = ReadRecords<Rec>(path, &ok);
    if (!ok) return 0;
    int n = 0;
    for (const Rec& p : pages)
        for (int r = 0; r < kRowsPerPage; ++r)
            if (p.Used(r) == 1) ++n;
    return n;
}
}  // namespace

int CountUsedRegions(const std::string& dt3Path) { return CountUsedRows<RecDT3>(dt3Path); }
int CountUsedBlocks(const std::string& dt4Path) { return CountUsedRows<RecDT4>(dt4Path); }

}  // namespace kv
