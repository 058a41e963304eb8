// Which fields of a paged editor's rows the user has been in, and in what
// order, for the help's topic choice (the value it hands back goes into the
// field of the topic last in use). A paged editor shows every page through
// one set of row widgets, so a mark belongs to a row of the editor's file
// (its page and row) and a field of that row, never to a widget: the marks
// of a page stay with it while another page is shown, move with their row
// when rows are cut or inserted and with their page when the page sequence
// is rewritten, and go when their row or page goes. Nothing here needs a
// window.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <tuple>
#include <vector>

namespace kv {

class FieldUseMarks {
public:
    struct Place {
        int32_t page = 0;
        int row = 0;
        int field = 0;
    };

    // The field `field` (the editor's number for a field of a row) of row
    // `row` (0-based) of page `page` (1-based) took the focus now.
    void Use(int32_t page, int row, int field);
    // When that field of that row was last in use: 0 never (or not since its
    // row or page was replaced), otherwise a number that grows with each use.
    uint64_t LastUse(int32_t page, int row, int field) const;
    // Of the fields `fields` of every row of every page, the one in use
    // last; none when none of them has been.
    std::optional<Place> LastUsedOf(const std::vector<int>& fields) const;

    // Row `row` of `page` was cut: its marks go, the rows below it move up
    // one. `rows` is the number of rows of a page.
    void RowRemoved(int32_t page, int row, int rows);
    // An empty or pasted row was inserted as row `row` of `page`: the rows
    // from it move down one and the last row, pushed off the page, goes.
    void RowInserted(int32_t page, int row, int rows);
    // The editor's file was rewritten in `order` (new page i + 1 is the old
    // page order[i], 0 an empty page; page_sequence.h). An old page that is
    // copied once keeps its marks under its new number; a page left out and
    // a page copied twice (a block and its copy: which one the user worked
    // in is not known) lose theirs.
    void PagesRewritten(const std::vector<int32_t>& order);

private:
    std::map<std::tuple<int32_t, int, int>, uint64_t> marks_;
    uint64_t count_ = 0;
};

}  // namespace kv
