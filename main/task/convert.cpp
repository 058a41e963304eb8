#include "main/task/convert.h"

#include <fcntl.h>
#include <filesystem>
#include <unistd.h>

#include "main/task/records.h"
#include "platform/core/files.h"
#include "platform/core/work_file.h"

namespace kv {

namespace {

constexpr int kOld560 = 560, kOld760 = 760, kOld7000 = 7000, kOld440 = 440, kOld256 = 256;

// String-table numbers of the messages.
constexpr int kMsgCannotOpen = 6505;       // "Soubor s daty nelze otevřít nebo založit."
constexpr int kMsgCannotFinish = 9069;     // "Není možné dokončit transformaci dat."
constexpr int kMsgNoInput = 2012;          // "Vstupní data k dané úloze neexistují!"
constexpr int kMsgNoAxes = 2015;           // "Nejsou zadány osy!"
constexpr int kMsgTooManyAxes[3] = {2013, 2014, 5017};

bool Multiple(int64_t length, int rec) { return length > 0 && length % rec == 0; }

ConvertOutcome Fail(std::vector<int> ids, bool critical) {
    ConvertOutcome o;
    o.result = -1;
    o.message.critical = critical;
    o.message.textIds = std::move(ids);
    return o;
}

// Opens the file for random access as the current layout does, creating a
// missing file empty, and closes it again. A missing file is made by this
// call alone, never through a link that leads nowhere (a task folder may be
// open to everyone): such a link goes by its name.
bool TouchRandom(const std::string& path) {
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) {
        const int fd = plat::CreateMissingFile(path, O_RDWR);
        return fd >= 0 && ::close(fd) == 0;
    }
    // Only a regular file under the name itself: a link is not followed, and
    // a pipe or a device is refused without waiting on it.
    plat::FileErrorKind kind = plat::FileErrorKind::None;
    const int fd = plat::OpenRegularFile(path, O_RDWR, plat::LinkRule::Refuse, kind);
    return fd >= 0 && ::close(fd) == 0;
}

bool ReadWhole(const std::string& path, std::string& bytes) {
    return plat::ReadWholeFile(path, bytes) == plat::FileErrorKind::None;
}

enum class ReplaceResult { Ok, CannotOpen, Failed };

// Writes the converted records to a temporary file of a name of its own
// beside the data file and renames it over the data file in one step
// (plat::SafeFileWriter): nothing that stands under any fixed name there is
// written through. On any failure the data file stays as it was and the
// temporary file is gone.
ReplaceResult ReplaceConverted(const std::string& path, const std::string& bytes) {
    plat::SafeFileWriter out;
    // A folder under the data file's name cannot be replaced, as a failed
    // rename says; any other refusal is the temporary file's.
    if (const plat::FileErrorKind k = out.Open(path); k != plat::FileErrorKind::None)
        return k == plat::FileErrorKind::BadFileMode ? ReplaceResult::Failed : ReplaceResult::CannotOpen;
    if (out.Write(bytes) != plat::FileErrorKind::None || out.Commit() != plat::FileErrorKind::None)
        return ReplaceResult::Failed;
    return ReplaceResult::Ok;
}

void ConvertEdges(const Dt2Axes& axes, RecordBuffer& rec, int numbersAt, int coordsAt) {
    for (int edge = 0; edge < 6; ++edge)
        for (int r = 0; r < kRowsPerPage; ++r) {
            int32_t number = rec.I32(numbersAt + 40 * edge + 4 * r);
            rec.SetF32(coordsAt + 40 * edge + 4 * r, axes.Coordinate(edge / 2, number));
        }
}

}  // namespace

OldLayout RecogniseDt3(int64_t length) {
    if (length <= 0 || length % RecDT3::kLength == 0) return OldLayout::None;
    if (Multiple(length, kOld560) && length < 20 * kOld560) return OldLayout::Dt3Old560;
    if (Multiple(length, kOld760)) return OldLayout::Dt3Old760;
    if (Multiple(length, kOld7000)) return OldLayout::Dt3Old7000;
    return OldLayout::None;
}

OldLayout RecogniseDt4(int64_t length) {
    if (length <= 0 || length % RecDT4::kLength == 0) return OldLayout::None;
    return Multiple(length, kOld440) ? OldLayout::Dt4Old440 : OldLayout::None;
}

OldLayout RecogniseMmv(int64_t length) {
    if (length < 0 || length % RecMMV::kLength == 0) return OldLayout::None;
    return length % kOld256 == 0 ? OldLayout::MmvOld256 : OldLayout::None;
}

bool HasOldLayoutLengths(int64_t dt3Length, int64_t dt4Length) {
    return dt3Length % RecDT3::kLength != 0 || dt4Length % RecDT4::kLength != 0;
}

float Dt2Axes::Coordinate(int d, int32_t number) const {
    if (number < 1 || number > 100) return 0.0f;
    const auto& table = d == 0 ? x : d == 1 ? y : z;
    return table[number - 1];
}

ConvertOutcome CheckAxes(const std::string& dt2Path, int messageId, Dt2Axes& axes) {
    axes = Dt2Axes();  // nothing of an earlier task survives
    ConvertOutcome o;
    if (!TouchRandom(dt2Path)) {
        o = Fail({kMsgNoInput, messageId}, false);
        o.result = 1;
        return o;
    }
    bool ok = false;
    std::vector<RecDT2> recs = ReadRecords<RecDT2>(dt2Path, &ok);
    if (!ok) {
        o = Fail({kMsgNoInput, messageId}, false);
        o.result = 1;
        return o;
    }
    if (recs.empty()) {
        o = Fail({kMsgNoAxes, messageId}, false);
        o.result = 1;
        return o;
    }
    for (int d = 0; d < 3; ++d) {
        auto& table = d == 0 ? axes.x : d == 1 ? axes.y : axes.z;
        int32_t& upper = d == 0 ? axes.upperX : d == 1 ? axes.upperY : axes.upperZ;
        table[0] = 0.0f;
        upper = -1;
        int n = 1;
        for (const RecDT2& rec : recs)
            for (int pair = 10 * d; pair < 10 * d + 10; ++pair)
                for (int32_t k = 0; k < rec.Count(pair); ++k) {
                    if (n > 99) {
                        o = Fail({kMsgTooManyAxes[d], messageId}, false);
                        o.result = 1;
                        return o;
                    }
                    upper = n;
                    table[n] = table[n - 1] + rec.Distance(pair);
                    ++n;
                }
    }
    if (axes.upperX < 1 || axes.upperY < 1 || axes.upperZ < 1) {
        o = Fail({kMsgNoAxes, messageId}, false);
        o.result = 1;
        return o;
    }
    return o;
}

namespace {

struct Frame {
    OldLayout layout;
    int oldLength;
    int newLength;
};

// Steps common to the three conversions. `build` turns one old record into
// the new one (which starts zeroed once per call).
template <class Build>
ConvertOutcome Transform(const std::string& path, const Frame& fr, bool needsAxes, Build build) {
    if (fr.layout == OldLayout::None) {
        if (!TouchRandom(path)) return Fail({kMsgCannotOpen}, true);
        return {};
    }
    std::string old;
    if (!ReadWhole(path, old)) return Fail({kMsgCannotOpen}, true);
    Dt2Axes axes;
    if (needsAxes) {
        const std::string dt2 = TaskFile(path.substr(0, path.size() - 3), "DT2");
        ConvertOutcome check = CheckAxes(dt2, kMsgCannotFinish, axes);
        if (check.result != 0) {
            check.result = -1;
            return check;
        }
    }
    const size_t records = old.size() / static_cast<size_t>(fr.oldLength);
    RecordBuffer in(fr.oldLength), out(fr.newLength);
    std::string converted;
    converted.reserve(records * static_cast<size_t>(fr.newLength));
    for (size_t n = 0; n < records; ++n) {
        in.SetBytes(0, std::string_view(old).substr(n * fr.oldLength, fr.oldLength));
        build(in, out, axes);
        converted += out.bytes();
    }
    switch (ReplaceConverted(path, converted)) {
        case ReplaceResult::Ok: return {};
        case ReplaceResult::CannotOpen: return Fail({}, false);  // no message, as before
        case ReplaceResult::Failed: break;
    }
    // The records could not be written or put in place: the data file keeps
    // its old layout, and the caller learns that the conversion failed.
    return Fail({kMsgCannotFinish}, false);
}

}  // namespace

ConvertOutcome TransformDt3(const std::string& given) {
    const std::string path = TaskFile(given, "");
    const OldLayout layout = RecogniseDt3(FileLength(path));
    const int oldLength = layout == OldLayout::Dt3Old560   ? kOld560
                          : layout == OldLayout::Dt3Old760 ? kOld760
                                                           : kOld7000;
    return Transform(path, {layout, oldLength, RecDT3::kLength}, true,
                     [layout](const RecordBuffer& in, RecordBuffer& out, const Dt2Axes& axes) {
                         if (layout == OldLayout::Dt3Old560) {
                             out.SetBytes(0, in.Bytes(0, 240));  // in-use flags and names
                             for (int r = 0; r < kRowsPerPage; ++r) {
                                 for (int d = 0; d < 3; ++d) {
                                     out.SetF32(240 + 40 * d + 4 * r, in.F32(240 + 4 * r));
                                     out.SetF32(360 + 40 * d + 4 * r, in.F32(280 + 4 * r));
                                 }
                                 out.SetF32(480 + 4 * r, 0.0f);
                                 out.SetI16(760 + 2 * r, 0);
                                 out.SetI16(6220 + 2 * r, 0);
                             }
                             out.SetBytes(520, in.Bytes(320, 240));  // axis numbers i1 .. k2
                         } else {
                             out.SetBytes(0, in.Bytes(0, in.size()));
                         }
                         ConvertEdges(axes, out, 520, 7000);
                     });
}

ConvertOutcome TransformDt4(const std::string& given) {
    const std::string path = TaskFile(given, "");
    const OldLayout layout = RecogniseDt4(FileLength(path));
    return Transform(path, {layout, kOld440, RecDT4::kLength}, true,
                     [](const RecordBuffer& in, RecordBuffer& out, const Dt2Axes& axes) {
                         out.SetBytes(0, in.Bytes(0, kOld440));
                         ConvertEdges(axes, out, 40, 440);
                     });
}

ConvertOutcome TransformMmv(const std::string& given) {
    const std::string path = TaskFile(given, "");
    const OldLayout layout = RecogniseMmv(FileLength(path));
    return Transform(path, {layout, kOld256, RecMMV::kLength}, false,
                     [](const RecordBuffer& in, RecordBuffer& out, const Dt2Axes&) {
                         out.SetBytes(0, in.Bytes(0, kOld256));
                         out.SetI16(256, 2);      // exterior-temperature variant
                         out.SetI16(258, 1);      // evaluated years
                         out.SetI16(260, 10);     // start month
                         out.SetI16(262, 1);      // start month computed
                         out.SetF32(304, 5.0f);   // humidity surcharge, %
                     });
}

}  // namespace kv
