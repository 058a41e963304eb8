// Fixed-length records of a task's random-access files: the header stem.DT1,
// the axis spacing of older tasks stem.DT2, the region pages stem.DT3, the
// boundary-condition pages stem.DT4 and the monthly climate stem.MMV.
//
// Each record is its exact on-disk bytes with typed accessors over them, so
// that every byte no accessor touches (reserved ranges, the calculator state
// kept in a region page, axis numbers of converted files) travels from
// reading to writing unchanged. Numbers are little-endian; texts are
// Windows-1250, blank-padded on writing, cut by bytes, and read back with
// surrounding blanks removed (the accessors take and give UTF-8).
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/records.h"

namespace kv {

// The bytes of one record: a plat::ByteRecord (so plat::RecordFile reads and
// writes it directly) with the whole-record and int-offset forms the task
// model uses.
class RecordBuffer : public plat::ByteRecord {
public:
    explicit RecordBuffer(int length) : plat::ByteRecord(static_cast<std::size_t>(length)) {}
    using plat::ByteRecord::Bytes;
    using plat::ByteRecord::SetBytes;

    int Length() const { return static_cast<int>(size()); }
    const std::string& Bytes() const { return bytes(); }
    // Takes the first Length() bytes; a shorter input leaves the rest zero.
    void SetBytes(std::string_view whole);
    // The field's raw Windows-1250 bytes, untrimmed.
    std::string TextBytes(int offset, int width) const { return RawText(offset, width); }
    // Stores raw Windows-1250 bytes, cut to width, blank-padded.
    void SetTextBytes(int offset, int width, std::string_view cp1250);
    // Copies `length` bytes from another buffer.
    void CopyFrom(const RecordBuffer& src, int srcOffset, int dstOffset, int length);
};

constexpr int kRowsPerPage = 10;

// Task header, stem.DT1, one record.
class RecDT1 {
public:
    static constexpr int kLength = 226;
    RecordBuffer buf{kLength};

    std::string TaskName() const { return buf.Text(0, 50); }
    std::string Order() const { return buf.Text(50, 50); }
    std::string Author() const { return buf.Text(100, 50); }
    std::string Date() const { return buf.Text(150, 10); }
    std::string Variant() const { return buf.Text(160, 50); }
    void SetTaskName(std::string_view t) { buf.SetText(0, 50, t); }
    void SetOrder(std::string_view t) { buf.SetText(50, 50, t); }
    void SetAuthor(std::string_view t) { buf.SetText(100, 50, t); }
    void SetDate(std::string_view t) { buf.SetText(150, 10, t); }
    void SetVariant(std::string_view t) { buf.SetText(160, 50, t); }

    // Settings of the automatic grid generation.
    int32_t MinAxesX() const { return buf.I32(210); }
    int32_t MinAxesY() const { return buf.I32(214); }
    int32_t MinAxesZ() const { return buf.I32(218); }
    int32_t MaxUnknowns() const { return buf.I32(222); }
    void SetMinAxesX(int32_t v) { buf.SetI32(210, v); }
    void SetMinAxesY(int32_t v) { buf.SetI32(214, v); }
    void SetMinAxesZ(int32_t v) { buf.SetI32(218, v); }
    void SetMaxUnknowns(int32_t v) { buf.SetI32(222, v); }
};

// Axis spacing of older tasks, stem.DT2: 30 (distance, repeat count) pairs;
// pairs 0-9 belong to X, 10-19 to Y, 20-29 to Z.
class RecDT2 {
public:
    static constexpr int kLength = 240;
    RecordBuffer buf{kLength};

    float Distance(int i) const { return buf.F32(4 * i); }
    int32_t Count(int i) const { return buf.I32(120 + 4 * i); }
    void SetDistance(int i, float v) { buf.SetF32(4 * i, v); }
    void SetCount(int i, int32_t v) { buf.SetI32(120 + 4 * i, v); }
};

// Edges of a box, in the order the records keep them.
enum BoxEdge { kX1 = 0, kX2 = 1, kY1 = 2, kY2 = 3, kZ1 = 4, kZ2 = 5 };

// One page of ten material regions, stem.DT3. Direction d is 0 = x, 1 = y,
// 2 = z.
class RecDT3 {
public:
    static constexpr int kLength = 7640;
    RecordBuffer buf{kLength};

    int32_t Used(int r) const { return buf.I32(4 * r); }
    void SetUsed(int r, int32_t v) { buf.SetI32(4 * r, v); }
    std::string Name(int r) const { return buf.Text(40 + 20 * r, 20); }
    void SetName(int r, std::string_view t) { buf.SetText(40 + 20 * r, 20, t); }
    float Lambda(int r, int d) const { return buf.F32(240 + 40 * d + 4 * r); }
    void SetLambda(int r, int d, float v) { buf.SetF32(240 + 40 * d + 4 * r, v); }
    float Mu(int r, int d) const { return buf.F32(360 + 40 * d + 4 * r); }
    void SetMu(int r, int d, float v) { buf.SetF32(360 + 40 * d + 4 * r, v); }
    float HeatSource(int r) const { return buf.F32(480 + 4 * r); }
    void SetHeatSource(int r, float v) { buf.SetF32(480 + 4 * r, v); }
    // Axis numbers of older layouts (edge as BoxEdge), carried unchanged.
    int32_t OldAxisNumber(int r, int edge) const { return buf.I32(520 + 40 * edge + 4 * r); }
    void SetOldAxisNumber(int r, int edge, int32_t v) { buf.SetI32(520 + 40 * edge + 4 * r, v); }
    // -1 = taken from the layer calculator, 0 = typed.
    int16_t LambdaMark(int r) const { return buf.I16(760 + 2 * r); }
    void SetLambdaMark(int r, int16_t v) { buf.SetI16(760 + 2 * r, v); }
    int16_t MuMark(int r) const { return buf.I16(6220 + 2 * r); }
    void SetMuMark(int r, int16_t v) { buf.SetI16(6220 + 2 * r, v); }
    float Box(int r, int edge) const { return buf.F32(7000 + 40 * edge + 4 * r); }
    void SetBox(int r, int edge, float v) { buf.SetF32(7000 + 40 * edge + 4 * r, v); }

    // State of the row's layer calculators; element a of a block for row r.
    // Offsets of the blocks (row 0, element 0):
    static constexpr int kLambdaCalcInts = 780;     // 5 x Integer, stride 20
    static constexpr int kLambdaCalcNums = 880;     // 22 x Single, stride 40
    static constexpr int kLambdaCalcTexts = 1760;   // 10 x Text*30, stride 300
    static constexpr int kLambdaCalcNums2 = 4760;   // 22 x Single, stride 40
    static constexpr int kLambdaCalcNums3 = 5640;   // 6 x Single, stride 40
    static constexpr int kLambdaCalcNums4 = 5880;   // 6 x Single, stride 40
    static constexpr int kLambdaCalcInts2 = 6120;   // 5 x Integer, stride 20
    static constexpr int kMuCalcInt = 6240;         // 1 x Integer
    static constexpr int kMuCalcNums = 6260;        // 16 x Single, stride 40
    static constexpr int kMuCalcInts = 6900;        // 5 x Integer, stride 20
    int16_t CalcInt(int block, int r, int a) const { return buf.I16(block + 20 * a + 2 * r); }
    void SetCalcInt(int block, int r, int a, int16_t v) { buf.SetI16(block + 20 * a + 2 * r, v); }
    float CalcNum(int block, int r, int a) const { return buf.F32(block + 40 * a + 4 * r); }
    void SetCalcNum(int block, int r, int a, float v) { buf.SetF32(block + 40 * a + 4 * r, v); }
    std::string CalcText(int r, int a) const { return buf.Text(kLambdaCalcTexts + 300 * a + 30 * r, 30); }
    void SetCalcText(int r, int a, std::string_view t) { buf.SetText(kLambdaCalcTexts + 300 * a + 30 * r, 30, t); }

    // Moves a whole row: every per-row element of src row `from` (flags,
    // name, values, old axis numbers, marks, calculator state, box) to row
    // `to` of this page. Reserved bytes are not touched.
    void CopyRow(const RecDT3& src, int from, int to);
    // Zeroes every per-row element of row r.
    void ClearRow(int r);
    // Copies only the row's calculator marks and remembered calculator
    // inputs (the per-row elements from offset 760 to 6999) of src row
    // `from` to row `to`; nothing else of either page changes.
    void CopyCalculatorRow(const RecDT3& src, int from, int to);
};

// One page of ten boundary conditions, stem.DT4.
class RecDT4 {
public:
    static constexpr int kLength = 1080;
    RecordBuffer buf{kLength};

    int32_t Used(int r) const { return buf.I32(4 * r); }
    void SetUsed(int r, int32_t v) { buf.SetI32(4 * r, v); }
    int32_t OldAxisNumber(int r, int edge) const { return buf.I32(40 + 40 * edge + 4 * r); }
    void SetOldAxisNumber(int r, int edge, int32_t v) { buf.SetI32(40 + 40 * edge + 4 * r, v); }
    float T(int r) const { return buf.F32(280 + 4 * r); }
    void SetT(int r, float v) { buf.SetF32(280 + 4 * r, v); }
    float Alfa(int r) const { return buf.F32(320 + 4 * r); }
    void SetAlfa(int r, float v) { buf.SetF32(320 + 4 * r, v); }
    float Fi(int r) const { return buf.F32(360 + 4 * r); }
    void SetFi(int r, float v) { buf.SetF32(360 + 4 * r, v); }
    float AlfaP(int r) const { return buf.F32(400 + 4 * r); }
    void SetAlfaP(int r, float v) { buf.SetF32(400 + 4 * r, v); }
    float Box(int r, int edge) const { return buf.F32(440 + 40 * edge + 4 * r); }
    void SetBox(int r, int edge, float v) { buf.SetF32(440 + 40 * edge + 4 * r, v); }

    void CopyRow(const RecDT4& src, int from, int to);
    void ClearRow(int r);
};

// Monthly climate of the moisture balance, stem.MMV, one record; month m is
// 0 = January ... 11 = December.
class RecMMV {
public:
    static constexpr int kLength = 388;
    RecordBuffer buf{kLength};

    float Days(int m) const { return buf.F32(4 * m); }
    float InteriorTemp(int m) const { return buf.F32(48 + 4 * m); }
    float InteriorRH(int m) const { return buf.F32(96 + 4 * m); }
    float ExteriorTemp(int m) const { return buf.F32(144 + 4 * m); }
    float ExteriorRH(int m) const { return buf.F32(192 + 4 * m); }
    void SetDays(int m, float v) { buf.SetF32(4 * m, v); }
    void SetInteriorTemp(int m, float v) { buf.SetF32(48 + 4 * m, v); }
    void SetInteriorRH(int m, float v) { buf.SetF32(96 + 4 * m, v); }
    void SetExteriorTemp(int m, float v) { buf.SetF32(144 + 4 * m, v); }
    void SetExteriorRH(int m, float v) { buf.SetF32(192 + 4 * m, v); }

    int16_t HumidityMode() const { return buf.I16(240); }     // 0 value, 1 class, 2 production
    int16_t HumidityClass() const { return buf.I16(242); }    // 0 = class 1 ... 4 = class 5
    float AirChange() const { return buf.F32(244); }
    float VapourProduction() const { return buf.F32(248); }
    float RoomVolume() const { return buf.F32(252); }
    int16_t ExteriorVariant() const { return buf.I16(256); }
    int16_t Years() const { return buf.I16(258); }
    int16_t StartMonth() const { return buf.I16(260); }
    int16_t StartMonthComputed() const { return buf.I16(262); }
    float RHSurcharge() const { return buf.F32(304); }
    void SetHumidityMode(int16_t v) { buf.SetI16(240, v); }
    void SetHumidityClass(int16_t v) { buf.SetI16(242, v); }
    void SetAirChange(float v) { buf.SetF32(244, v); }
    void SetVapourProduction(float v) { buf.SetF32(248, v); }
    void SetRoomVolume(float v) { buf.SetF32(252, v); }
    void SetExteriorVariant(int16_t v) { buf.SetI16(256, v); }
    void SetYears(int16_t v) { buf.SetI16(258, v); }
    void SetStartMonth(int16_t v) { buf.SetI16(260, v); }
    void SetStartMonthComputed(int16_t v) { buf.SetI16(262, v); }
    void SetRHSurcharge(float v) { buf.SetF32(304, v); }
};

// Whole records of a record file: the file length divided by the record
// length; a trailing part record is ignored. Empty when the file is missing
// or unreadable (ok, when given, tells the two apart); a link, a pipe or a
// device under the name is unreadable (plat::ReadWholeFile).
template <class Rec>
std::vector<Rec> ReadRecords(const std::string& path, bool* ok = nullptr);
// Writes the records as the whole content of the file (found without regard
// to case, keeping its spelling), every byte of each record as it stands.
// The file is replaced through a temporary file: on failure (also a
// read-only file) false, and the old file is untouched.
template <class Rec>
bool WriteRecords(const std::string& path, const std::vector<Rec>& recs);

// Length of a file (name in any case) in bytes, -1 when it does not exist.
int64_t FileLength(const std::string& path);

// Whether an editor may open a record file for writing. A file that is not
// a whole number of records (one shorter than a record among them) is
// damaged or of a layout nobody converted: writing a record into it would
// overwrite bytes that belong to no record the editor knows, so it is never
// opened for writing and stays as it is. A missing file (the editor creates
// it) and an empty one fit. Anything that is no regular file counts as
// missing here; opening it reports the file error.
enum class RecordFileFit { Missing, Whole, PartRecord };
RecordFileFit FitOfRecordFile(const std::string& path, int recordLength);

// The way out of such a file, taken only when the user agrees: the file is
// kept as it is under a free name beside it (KeptCopyPath; made anew by
// plat::MakeBackupCopy, never wider than the file's own permissions), and
// only once that copy is written whole is the file replaced by its whole records
// (none, an empty file, when it is shorter than one record), through a
// temporary file. A read-only file is refused before anything is written;
// a failed copy leaves the file untouched; a failed replacement leaves the
// file as it was and the copy beside it.
enum class PartRecordCut { Done, ReadOnly, CopyFailed, ReplaceFailed };
PartRecordCut CutToWholeRecords(const std::string& path, int recordLength, const std::string& keptCopy);
// The first of "<file>.bak", "<file>.bak2", "<file>.bak3", … that names
// nothing yet (in any case): an earlier kept copy is never overwritten.
std::string KeptCopyPath(const std::string& path);

// Path of a task file: stem + extension. When a file of that name in another
// letter case exists (stem.dt3 for stem.DT3), its name is taken, since task
// file names are compared without regard to case.
std::string TaskFile(const std::string& stem, std::string_view ext);

// Counts of the used rows (in-use field exactly 1) over all pages of a region
// or condition file; 0 when the file is missing, unreadable or its length is
// not a whole number of current pages.
int CountUsedRegions(const std::string& dt3Path);
int CountUsedBlocks(const std::string& dt4Path);

// The number a row carries in its editor: the rows are numbered on through
// the pages (the first row of page 2 is 11). Page and row from 1.
int EditorRowNumber(int page, int row);

// Each used condition row (in-use field exactly 1, the rows that become
// boundary patches, in their order), as the conditions editor holds it.
// Empty, and false, when the file is missing, unreadable or not a whole
// number of current pages. te and ti of the solver input are the lowest and
// highest of their temperatures.
struct ConditionRow {
    int page = 0;                // from 1
    int row = 0;                 // on its page, from 1
    std::array<float, 6> box{};  // X1, X2, Y1, Y2, Z1, Z2 (BoxEdge order)
    float t = 0;                 // T
    float alfa = 0;              // Rs, or h above 1 (TransferFromAlfa)
    float fi = 0;                // R.H.
    float alfaP = 0;             // h,p
};
bool ReadConditionRows(const std::string& dt4Path, std::vector<ConditionRow>& rows);

// Each used region row (in-use field exactly 1: the rows that become the
// materials of the solver input, in their order), with what a message about
// a material needs. Empty, and false, as ReadConditionRows.
struct RegionFormRow {
    int page = 0;  // from 1
    int row = 0;   // on its page, from 1
    std::string name;
    float heatSource = 0;
};
bool ReadRegionRows(const std::string& dt3Path, std::vector<RegionFormRow>& rows);

// The heat-transfer coefficient of a patch from the Alfa of its condition
// row: Alfa above 1 is the coefficient, Alfa in (0, 1] a surface resistance
// (1 / Alfa), 0 or less perfect contact (100000).
float TransferFromAlfa(float alfa);

}  // namespace kv
