// The marks of the fields a paged editor's user has been in: kept by page
// and row, moved with the rows and pages the commands move.
#include <algorithm>
#include <functional>
#include <optional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "main/input/field_use_marks.h"
#include "main/input/page_sequence.h"

namespace {

// Where the marks of three pages of four rows stand, as "page.row" in the
// order of their use; field 0 only.
std::string FumWhere(const kv::FieldUseMarks& marks) {
    std::vector<std::pair<uint64_t, std::string>> found;
    for (int32_t p = 1; p <= 5; ++p)
        for (int r = 0; r < 4; ++r)
            if (const uint64_t use = marks.LastUse(p, r, 0))
                found.emplace_back(use, std::to_string(p) + "." + std::to_string(r + 1));
    std::sort(found.begin(), found.end());
    std::string s;
    for (const auto& [use, where] : found) s += (s.empty() ? "" : " ") + where;
    return s;
}

}  // namespace

TEST(FieldUseMarks, FollowTheirRowsAndPagesAndGoWithThem) {
    struct Case {
        const char* what;
        std::function<void(kv::FieldUseMarks&)> command;
        const char* expected;  // from "1.2 2.1 2.4 3.3"
    };
    const Case cases[] = {
        {"nothing moved", [](kv::FieldUseMarks&) {}, "1.2 2.1 2.4 3.3"},
        {"row 1 of page 2 cut", [](kv::FieldUseMarks& m) { m.RowRemoved(2, 0, 4); }, "1.2 2.3 3.3"},
        {"row 4 of page 2 cut", [](kv::FieldUseMarks& m) { m.RowRemoved(2, 3, 4); }, "1.2 2.1 3.3"},
        {"row inserted at row 1 of page 2: row 4 pushed off",
         [](kv::FieldUseMarks& m) { m.RowInserted(2, 0, 4); }, "1.2 2.2 3.3"},
        {"row inserted at row 3 of page 1", [](kv::FieldUseMarks& m) { m.RowInserted(1, 2, 4); }, "1.2 2.1 2.4 3.3"},
        {"empty page before page 2", [](kv::FieldUseMarks& m) { m.PagesRewritten(kv::PagesWithEmptyPage(3, 2)); },
         "1.2 3.1 3.4 4.3"},
        {"page 2 deleted", [](kv::FieldUseMarks& m) { m.PagesRewritten(kv::PagesWithoutBlock(3, 2, 2)); }, "1.2 2.3"},
        {"copy of 2-3 after page 3: pages 2 and 3 stand twice",
         [](kv::FieldUseMarks& m) { m.PagesRewritten(kv::PagesWithBlockCopy(3, 3, 2, 3, false)); }, "1.2"},
        {"copy of 1 before page 3", [](kv::FieldUseMarks& m) { m.PagesRewritten(kv::PagesWithBlockCopy(3, 3, 1, 1, true)); },
         "2.1 2.4 4.3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        kv::FieldUseMarks marks;
        marks.Use(3, 2, 0);
        marks.Use(1, 1, 0);
        marks.Use(2, 0, 0);
        marks.Use(2, 3, 0);
        marks.Use(3, 2, 0);  // used again: now the latest
        c.command(marks);
        EXPECT_EQ(FumWhere(marks), c.expected);
        // The field last in use is the last of them, wherever it went.
        const std::optional<kv::FieldUseMarks::Place> last = marks.LastUsedOf({0});
        ASSERT_TRUE(last.has_value());
        const std::string expected = c.expected;
        EXPECT_EQ(std::to_string(last->page) + "." + std::to_string(last->row + 1),
                  expected.substr(expected.rfind(' ') + 1));
        EXPECT_FALSE(marks.LastUsedOf({1}).has_value());
    }
}
