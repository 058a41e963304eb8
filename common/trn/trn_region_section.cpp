#include "common/trn/trn_region_section.h"

#include <fcntl.h>
#include <unistd.h>

#include "common/trn/trn_reader.h"
#include "platform/core/files.h"
#include "platform/core/numtext.h"
#include "platform/core/work_file.h"

namespace kv::trn {

namespace {

void Line(std::string& out, const std::string& text) {
    out += text;
    out += "\r\n";
}

}  // namespace

std::string RegionSectionBytes(int32_t pageCount, std::span<const TrnRegionRowInput> rows) {
    std::string out;
    if (pageCount < 1) return out;
    Line(out, kTrnEndMarker);
    for (const TrnRegionRowInput& r : rows) {
        if (r.used != 1) continue;
        Line(out, r.nameBytes);
        // The calculation divides by λ; a region that was never given one
        // gets the smallest value the format carries.
        for (float lambda : r.lambda) Line(out, plat::StrSingle(lambda <= 0.0f ? 0.00001f : lambda));
        for (float mu : r.mu) Line(out, plat::StrSingle(mu));
        Line(out, plat::StrSingle(r.heatSource));
        for (float edge : r.box) Line(out, plat::StrSingle(edge));
    }
    return out;
}

TrnAppendStatus AppendDt3ToTrn(const std::string& trnPath, const TrnRegionLoader& loadRegions) {
    const std::optional<std::string> existing = plat::ResolveNoCase(trnPath);
    const std::string path = existing ? *existing : trnPath;
    // The content is collected first and written in one piece. A solver input
    // that may not be written is refused as the opening for appending always
    // refused it; a missing one is created empty, as the programs always did,
    // by this call alone: a link that leads nowhere goes by its name, and
    // nothing else under the name (a folder, a pipe) is opened.
    std::string before;
    if (plat::FileExistsNoCase(path)) {
        if (plat::ReadWholeFile(path, before) != plat::FileErrorKind::None || plat::IsWriteProtected(path))
            return TrnAppendStatus::TrnNotOpened;
    } else {
        const int made = plat::CreateMissingFile(path, O_WRONLY);
        if (made < 0) return TrnAppendStatus::TrnNotOpened;
        ::close(made);
    }
    int32_t pages = 0;
    std::vector<TrnRegionRowInput> rows;
    if (!loadRegions(pages, rows)) return TrnAppendStatus::RegionsNotRead;
    const std::string section = RegionSectionBytes(pages, rows);
    if (section.empty()) return TrnAppendStatus::Appended;
    if (plat::ReplaceFileAtomically(path, before + section) != plat::FileErrorKind::None)
        return TrnAppendStatus::WriteFailed;
    return TrnAppendStatus::Appended;
}

}  // namespace kv::trn
