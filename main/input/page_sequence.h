// The page file of a table editor (stem.DT4, stem.DT3, stem.DT2): a sequence
// of fixed-length records, one page each. The page and block commands change
// the sequence by computing the new order of pages and writing it as a whole
// (RewritePageFile); nothing here needs a window.
//
// An order lists, for each page of the new file, the number (1-based) of the
// page of the old file it is copied from, or 0 for an empty page. Every page
// is read from the old file as it stood before the command, so a block that
// contains the current page or lies after it is copied as it was.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/fileerror.h"
#include "platform/core/records.h"

namespace kv {

// The marked block first..last is usable: both ends within 1..pageCount and
// first <= last.
bool PageBlockValid(int32_t first, int32_t last, int32_t pageCount);

// The pages without first..last (a valid block).
std::vector<int32_t> PagesWithoutBlock(int32_t pageCount, int32_t first, int32_t last);
// The pages with a copy of first..last inserted before the page `current`
// (before = true) or after it.
std::vector<int32_t> PagesWithBlockCopy(int32_t pageCount, int32_t current, int32_t first,
                                        int32_t last, bool before);
// The pages with an empty page inserted before the page `current`.
std::vector<int32_t> PagesWithEmptyPage(int32_t pageCount, int32_t current);

// Writes the pages of `order` (read from `file`, an empty page as
// `emptyPage`) into a temporary file beside the file and puts it in the
// file's place only when every page was read and written: on any failure the
// file keeps all its old bytes (a partial record at its end included) and
// the error is returned. A page-copy file left by anything else in the
// folder plays no part. After success `file` still refers to the replaced
// bytes: the caller opens the path again.
plat::FileErrorKind RewritePageFile(const plat::RecordFile& file, const std::vector<int32_t>& order,
                                    const plat::ByteRecord& emptyPage);

}  // namespace kv
