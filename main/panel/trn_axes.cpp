#include "main/panel/trn_axes.h"

#include <filesystem>
#include <system_error>

#include "platform/core/files.h"

namespace kv {

bool ExpandAxisRuns(const trn::TrnAxis& axis, AxisStepTable& steps, int16_t& count) {
    int64_t total = 0;
    for (const trn::TrnAxisRun& run : axis.runs) total += std::max<int32_t>(0, run.repeat);
    if (total > kAxisStepMax) return false;
    AxisStepTable filled{};
    int n = 0;
    for (const trn::TrnAxisRun& run : axis.runs)
        for (int32_t k = 0; k < run.repeat; ++k) filled[size_t(++n)] = run.step;
    steps = filled;
    count = int16_t(n);
    return true;
}

TrnAxesResult ReadTrnAxisSteps(const std::string& path) {
    TrnAxesResult result;
    const std::optional<std::string> found = plat::ResolveNoCase(path);
    if (!found) return result;
    std::error_code ec;
    const std::filesystem::path file(*found);
    if (!std::filesystem::is_regular_file(file, ec)) return result;
    const auto size = std::filesystem::file_size(file, ec);
    if (!ec && size == 0) return result;

    const trn::TrnReadResult read = trn::ReadTrnFile(file, trn::TrnCaller::Panel, trn::TrnSection::Axes);
    if (!read.ok()) {
        result.error = read.error;
        result.status = read.error.kind == trn::TrnErrorKind::CannotOpen ? TrnAxesStatus::CannotOpen
                                                                          : TrnAxesStatus::Damaged;
        return result;
    }
    const trn::TrnAxis* axes[3] = {&read.content.axisX, &read.content.axisY, &read.content.axisZ};
    for (int d = 0; d < 3; ++d) {
        if (!ExpandAxisRuns(*axes[d], result.tables.steps[size_t(d)], result.tables.counts[size_t(d)])) {
            result.status = TrnAxesStatus::TooManyIntervals;
            result.direction = d;
            result.tables = {};
            return result;
        }
    }
    result.status = TrnAxesStatus::Read;
    return result;
}

}  // namespace kv
