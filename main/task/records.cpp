/*
 * The bodies of the task record model: whole-buffer and text writes, row moves and clears of
 * region and condition pages, the fit check and cut of record files, reading and writing of whole
 * record files, and the counts and lists of used rows. Row operations walk a table of per-row
 * arrays, each holding ten elements one per row, so element a of row r lies at offset + a*10*width
 * + r*width. Reads find the file through TaskFile and plat::ReadWholeFile. The counts and row
 * lists first check that the file length is a whole number of pages.
 */
#include "main/task/records.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "platform/core/files.h"
#include "platform/core/work_file.h"

namespace kv {

// Clear comes first, so bytes past a short input end up zero and keep nothing of the earlier
// content; input longer than the record is cut to size().
void RecordBuffer::SetBytes(std::string_view whole) {
    Clear();
    plat::ByteRecord::SetBytes(0, whole.substr(0, std::min(whole.size(), size())));
}

// Cut by bytes, then padded: "abc" at width 5 is stored as "abc" plus two blanks.
void RecordBuffer::SetTextBytes(int offset, int width, std::string_view cp1250) {
    std::string field(cp1250.substr(0, std::min(cp1250.size(), static_cast<std::size_t>(width))));
    field.resize(static_cast<std::size_t>(width), ' ');
    plat::ByteRecord::SetBytes(offset, field);
}

void RecordBuffer::CopyFrom(const RecordBuffer& src, int srcOffset, int dstOffset, int length) {
    plat::ByteRecord::SetBytes(dstOffset, src.Bytes(srcOffset, length));
}

namespace {

// Per-row arrays of a page: offset of row 0, element width, number of
// arrays of ten (each the next 10 * width bytes).
struct RowField { int offset, width, arrays; };

// Covers every per-row array of a 7640-byte page without gaps from 0 to 7239, e.g. {880, 4, 22} is
// 22 Single arrays of 40 bytes ending where the texts begin at 1760; bytes 7240 to 7639 are in no
// entry and never move.
constexpr RowField kDt3RowFields[] = {
    {0, 4, 1},     {40, 20, 1},   {240, 4, 3},   {360, 4, 3},  {480, 4, 1},
    {520, 4, 6},   {760, 2, 1},   {780, 2, 5},   {880, 4, 22}, {1760, 30, 10},
    {4760, 4, 22}, {5640, 4, 6},  {5880, 4, 6},  {6120, 2, 5}, {6220, 2, 1},
    {6240, 2, 1},  {6260, 4, 16}, {6900, 2, 5},  {7000, 4, 6},
};
// Used, old axis numbers, T/Alfa/Fi/AlfaP and box cover bytes 0 to 679 of a 1080-byte page; the
// rest is in no entry.
constexpr RowField kDt4RowFields[] = {
    {0, 4, 1}, {40, 4, 6}, {280, 4, 4}, {440, 4, 6},
};

template <size_t N>
void CopyRowFields(const RowField (&fields)[N], RecordBuffer& dst, const RecordBuffer& src,
                   int from, int to) {
    for (const RowField& f : fields)
        for (int a = 0; a < f.arrays; ++a) {
            // E.g. {780, 2, 5} with a = 2 gives base 820; row 3 of that array is at 826.
            int base = f.offset + a * 10 * f.width;
            dst.SetBytes(base + to * f.width, src.Bytes(base + from * f.width, f.width));
        }
}

template <size_t N>
void ClearRowFields(const RowField (&fields)[N], RecordBuffer& buf, int r) {
    for (const RowField& f : fields)
        for (int a = 0; a < f.arrays; ++a) {
            int at = f.offset + a * 10 * f.width + r * f.width;
            buf.SetBytes(at, std::string(static_cast<size_t>(f.width), '\0'));
        }
}

}  // namespace

// Returning early skips copying the whole page when nothing would move.
void RecDT3::CopyRow(const RecDT3& src, int from, int to) {
    if (&src == this && from == to) return;
    RecDT3 copy = src;  // src may be this page
    CopyRowFields(kDt3RowFields, buf, copy.buf, from, to);
}
void RecDT3::ClearRow(int r) { ClearRowFields(kDt3RowFields, buf, r); }

// Only the entries at offsets 760 to 6999 pass the filter, the marks and calculator blocks; used
// flag, name, values, old axis numbers and box stay.
void RecDT3::CopyCalculatorRow(const RecDT3& src, int from, int to) {
    RecDT3 copy = src;  // src may be this page
    for (const RowField& f : kDt3RowFields) {
        if (f.offset < 760 || f.offset >= 7000) continue;
        for (int a = 0; a < f.arrays; ++a) {
            const int base = f.offset + a * 10 * f.width;
            buf.SetBytes(base + to * f.width, copy.buf.Bytes(base + from * f.width, f.width));
        }
    }
}

void RecDT4::CopyRow(const RecDT4& src, int from, int to) {
    if (&src == this && from == to) return;
    RecDT4 copy = src;
    CopyRowFields(kDt4RowFields, buf, copy.buf, from, to);
}
void RecDT4::ClearRow(int r) { ClearRowFields(kDt4RowFields, buf, r); }

int64_t FileLength(const std::string& path) { return plat::FileLengthNoCase(path); }

// A negative length means missing; a record length of 0 or less counts as a part record rather
// than dividing by zero. An empty file fits: 0 % n is 0. E.g. 15281 bytes of 7640-byte records
// leave 1 over, so PartRecord.
RecordFileFit FitOfRecordFile(const std::string& path, int recordLength) {
    const int64_t length = FileLength(path);
    if (length < 0) return RecordFileFit::Missing;
    if (recordLength <= 0 || length % recordLength != 0) return RecordFileFit::PartRecord;
    return RecordFileFit::Whole;
}

// Built on the file's existing spelling; each candidate is looked up in any case, and the loop
// runs until one resolves to nothing.
std::string KeptCopyPath(const std::string& path) {
    const std::string file = plat::ResolveNoCase(path).value_or(path);
    for (int n = 1;; ++n) {
        const std::string candidate = file + ".bak" + (n == 1 ? std::string() : std::to_string(n));
        if (!plat::ResolveNoCase(candidate)) return candidate;
    }
}

// The order keeps the copy ahead of any change: write-protection check, backup, read, then
// replacement.
PartRecordCut CutToWholeRecords(const std::string& path, int recordLength, const std::string& keptCopy) {
    const std::string file = plat::ResolveNoCase(path).value_or(path);
    if (plat::IsWriteProtected(file)) return PartRecordCut::ReadOnly;
    // The kept copy is made anew, never wider than the file it keeps.
    if (plat::MakeBackupCopy(file, keptCopy) != plat::FileErrorKind::None) return PartRecordCut::CopyFailed;
    std::string bytes;
    if (plat::ReadWholeFile(file, bytes) != plat::FileErrorKind::None) return PartRecordCut::CopyFailed;
    // Rounds down to whole records: 15281 bytes at 7640 keep 15280.
    const size_t whole = recordLength > 0 ? bytes.size() / size_t(recordLength) * size_t(recordLength) : 0;
    if (plat::ReplaceFileAtomically(file, std::string_view(bytes).substr(0, whole)) != plat::FileErrorKind::None)
        return PartRecordCut::ReplaceFailed;
    return PartRecordCut::Done;
}

template <class Rec>
std::vector<Rec> ReadRecords(const std::string& path, bool* ok) {
    std::vector<Rec> out;
    // Only a regular file under the name itself: no link followed, no pipe
    // waited on.
    std::string bytes;
    const bool read = plat::ReadWholeFile(TaskFile(path, ""), bytes) == plat::FileErrorKind::None;
    if (ok) *ok = read;
    if (!read) return out;
    // A trailing part record is dropped; a file shorter than one record gives no records while ok
    // still reports a successful read.
    for (size_t at = 0; at + Rec::kLength <= bytes.size(); at += Rec::kLength) {
        out.emplace_back();
        out.back().buf.SetBytes(0, std::string_view(bytes).substr(at, Rec::kLength));
    }
    return out;
}

template <class Rec>
bool WriteRecords(const std::string& path, const std::vector<Rec>& recs) {
    // The existing file in whatever case, replaced through a temporary file:
    // a failed write leaves the user's data as they were.
    const std::string target = TaskFile(path, "");
    if (plat::IsWriteProtected(target)) return false;
    plat::SafeFileWriter out;
    if (out.Open(target) != plat::FileErrorKind::None) return false;
    // A failed write returns before Commit, so the writer never replaces the target.
    for (const Rec& r : recs)
        if (out.Write(std::string_view(r.buf.bytes().data(), Rec::kLength)) != plat::FileErrorKind::None)
            return false;
    return out.Commit() == plat::FileErrorKind::None;
}

// The templates are defined only in this file, so these are the record types other files can read
// and write.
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

// Without a match in another case, the plain stem + ext is returned.
std::string TaskFile(const std::string& stem, std::string_view ext) {
    const std::string path = stem + std::string(ext);
    return plat::ResolveNoCase(path).value_or(path);
}

namespace {
template <class Rec>
int CountUsedRows(const std::string& path) {
    // The length is checked before reading, so a file with a part page counts 0 rather than its
    // whole pages; missing (-1) and empty files give 0 too.
    int64_t len = FileLength(path);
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

// E.g. page 2, row 1 gives 10 + 1 = 11.
int EditorRowNumber(int page, int row) { return (page - 1) * kRowsPerPage + row; }

namespace {

// The pages of a record file of whole current pages; false otherwise.
template <class Rec>
bool ReadWholePages(const std::string& path, std::vector<Rec>& pages) {
    // Unlike CountUsedRows, an empty file passes the check and yields no pages with true.
    pages.clear();
    const int64_t len = FileLength(path);
    if (len < 0 || len % Rec::kLength != 0) return false;
    bool ok = false;
    pages = ReadRecords<Rec>(path, &ok);
    return ok;
}

}  // namespace

// Rows come out in page order, then row order, numbered from 1.
bool ReadConditionRows(const std::string& dt4Path, std::vector<ConditionRow>& rows) {
    rows.clear();
    std::vector<RecDT4> pages;
    if (!ReadWholePages(dt4Path, pages)) return false;
    for (size_t p = 0; p < pages.size(); ++p)
        for (int r = 0; r < kRowsPerPage; ++r) {
            const RecDT4& page = pages[p];
            if (page.Used(r) != 1) continue;
            ConditionRow row;
            row.page = int(p) + 1;
            row.row = r + 1;
            for (int e = 0; e < 6; ++e) row.box[size_t(e)] = page.Box(r, e);
            row.t = page.T(r);
            row.alfa = page.Alfa(r);
            row.fi = page.Fi(r);
            row.alfaP = page.AlfaP(r);
            rows.push_back(row);
        }
    return true;
}

bool ReadRegionRows(const std::string& dt3Path, std::vector<RegionFormRow>& rows) {
    rows.clear();
    std::vector<RecDT3> pages;
    if (!ReadWholePages(dt3Path, pages)) return false;
    for (size_t p = 0; p < pages.size(); ++p)
        for (int r = 0; r < kRowsPerPage; ++r)
            if (pages[p].Used(r) == 1) rows.push_back({int(p) + 1, r + 1, pages[p].Name(r), pages[p].HeatSource(r)});
    return true;
}

// E.g. 25 gives 25, 0.5 gives 2, exactly 1 gives 1 / 1 = 1, and 0 or a negative value gives
// 100000.
float TransferFromAlfa(float alfa) {
    if (alfa > 1.0f) return alfa;
    if (alfa > 0.0f) return 1.0f / alfa;
    return 100000.0f;  // perfect contact
}

}  // namespace kv
