#include "main/input/field_use_marks.h"

#include <algorithm>

namespace kv {

void FieldUseMarks::Use(int32_t page, int row, int field) { marks_[{page, row, field}] = ++count_; }

uint64_t FieldUseMarks::LastUse(int32_t page, int row, int field) const {
    const auto it = marks_.find({page, row, field});
    return it == marks_.end() ? 0 : it->second;
}

std::optional<FieldUseMarks::Place> FieldUseMarks::LastUsedOf(const std::vector<int>& fields) const {
    std::optional<Place> last;
    uint64_t lastUse = 0;
    for (const auto& [key, use] : marks_) {
        const auto [p, r, f] = key;
        if (use <= lastUse || std::find(fields.begin(), fields.end(), f) == fields.end()) continue;
        last = Place{p, r, f};
        lastUse = use;
    }
    return last;
}

void FieldUseMarks::RowRemoved(int32_t page, int row, int rows) {
    std::map<std::tuple<int32_t, int, int>, uint64_t> moved;
    for (const auto& [key, use] : marks_) {
        const auto [p, r, f] = key;
        if (p != page || r < row) moved[key] = use;
        else if (r > row && r < rows) moved[{p, r - 1, f}] = use;
    }
    marks_ = std::move(moved);
}

void FieldUseMarks::RowInserted(int32_t page, int row, int rows) {
    std::map<std::tuple<int32_t, int, int>, uint64_t> moved;
    for (const auto& [key, use] : marks_) {
        const auto [p, r, f] = key;
        if (p != page || r < row) moved[key] = use;
        else if (r + 1 < rows) moved[{p, r + 1, f}] = use;
    }
    marks_ = std::move(moved);
}

void FieldUseMarks::PagesRewritten(const std::vector<int32_t>& order) {
    std::map<int32_t, int32_t> newPage;  // old page -> its new number; 0: copied more than once
    for (size_t i = 0; i < order.size(); ++i) {
        if (order[i] < 1) continue;
        const auto [it, first] = newPage.try_emplace(order[i], int32_t(i + 1));
        if (!first) it->second = 0;
    }
    std::map<std::tuple<int32_t, int, int>, uint64_t> moved;
    for (const auto& [key, use] : marks_) {
        const auto [p, r, f] = key;
        const auto it = newPage.find(p);
        if (it != newPage.end() && it->second != 0) moved[{it->second, r, f}] = use;
    }
    marks_ = std::move(moved);
}

}  // namespace kv
