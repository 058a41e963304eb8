#include "graphics/render/result_files.h"

#include <algorithm>
#include <cmath>

#include "platform/core/numtext.h"
#include "platform/core/textfile.h"

namespace kv::graphics {

ResultFile ReadResultFile(std::string bytes, int32_t nodeCount, bool humidityFile) {
    ResultFile r;
    const auto fail = [&r](ResultFault f, long line) {
        r.fault = f;
        r.line = line;
        return r;
    };
    plat::TextReader in;
    in.OpenBytes(std::move(bytes));
    const size_t nodes = size_t(std::max<int32_t>(nodeCount, 0));
    const size_t flowsEnd = nodes + (humidityFile ? 2 : 0);
    const size_t balanceEnd = flowsEnd + 26;  // start month, 12 pairs, the final value
    const size_t largest = humidityFile ? balanceEnd : flowsEnd;
    // Every number up to one beyond the largest layout, stopping at the first
    // line that is no finite number.
    std::vector<float> values;
    values.reserve(largest + 1);
    long line = 0, monthLine = 0;
    while (values.size() <= largest) {
        double v = 0;
        const plat::FileErrorKind k = in.ReadNumberItem(v);
        if (k == plat::FileErrorKind::InputPastEnd) break;
        line = in.LineNumber();
        if (k != plat::FileErrorKind::None) return fail(ResultFault::NotANumber, line);
        float f = 0;
        if (!std::isfinite(v) || !plat::ToSingle(v, f) || !std::isfinite(f))
            return fail(ResultFault::NotFinite, line);
        if (values.size() == flowsEnd) monthLine = line;
        values.push_back(f);
    }
    const size_t n = values.size();
    if (n > largest) return fail(ResultFault::TooMany, line);
    if (n < flowsEnd) return fail(ResultFault::TooFew, line);
    if (n > flowsEnd && n < balanceEnd) return fail(ResultFault::BalanceCut, line);
    if (n == balanceEnd) {
        const float month = values[flowsEnd];
        if (month != std::floor(month) || month < 0 || month > 12) return fail(ResultFault::BadMonth, monthLine);
        MoistureBalance& b = r.balance;
        b.startMonth = int16_t(month);
        for (size_t i = 0; i < 12; ++i) {
            b.flow[i] = values[flowsEnd + 1 + 2 * i];
            b.moisture[i] = values[flowsEnd + 2 + 2 * i];
        }
        b.finalValue = values[balanceEnd - 1];
        b.present = true;
        r.hasBalance = true;
    }
    values.resize(nodes);
    r.nodeValues = std::move(values);
    return r;
}

int ResultFaultTextId(ResultFault fault) {
    switch (fault) {
    case ResultFault::None: return 0;
    case ResultFault::TooFew: return 2074;
    case ResultFault::NotANumber: return 2075;
    case ResultFault::NotFinite: return 2076;
    case ResultFault::TooMany: return 2077;
    case ResultFault::BalanceCut: return 2078;
    case ResultFault::BadMonth: return 2079;
    }
    return 0;
}

}  // namespace kv::graphics
