#include "main/input/page_sequence.h"

#include "platform/core/files.h"

namespace kv {

bool PageBlockValid(int32_t first, int32_t last, int32_t pageCount) {
    return first > 0 && last > 0 && first <= pageCount && last <= pageCount && first <= last;
}

std::vector<int32_t> PagesWithoutBlock(int32_t pageCount, int32_t first, int32_t last) {
    std::vector<int32_t> order;
    for (int32_t p = 1; p <= pageCount; ++p)
        if (p < first || p > last) order.push_back(p);
    return order;
}

std::vector<int32_t> PagesWithBlockCopy(int32_t pageCount, int32_t current, int32_t first,
                                        int32_t last, bool before) {
    std::vector<int32_t> order;
    const int32_t split = before ? current - 1 : current;  // pages kept in front of the copy
    for (int32_t p = 1; p <= split; ++p) order.push_back(p);
    for (int32_t p = first; p <= last; ++p) order.push_back(p);
    for (int32_t p = split + 1; p <= pageCount; ++p) order.push_back(p);
    return order;
}

std::vector<int32_t> PagesWithEmptyPage(int32_t pageCount, int32_t current) {
    std::vector<int32_t> order;
    for (int32_t p = 1; p < current; ++p) order.push_back(p);
    order.push_back(0);
    for (int32_t p = current; p <= pageCount; ++p) order.push_back(p);
    return order;
}

plat::FileErrorKind RewritePageFile(const plat::RecordFile& file, const std::vector<int32_t>& order,
                                    const plat::ByteRecord& emptyPage) {
    if (!file.IsOpen()) return plat::FileErrorKind::BadFileNameOrNumber;
    const size_t length = file.RecordLength();
    plat::SafeFileWriter out;
    if (const plat::FileErrorKind k = out.Open(file.Path()); k != plat::FileErrorKind::None) return k;
    plat::ByteRecord page(length);
    for (const int32_t source : order) {
        if (source > 0) {
            if (const plat::FileErrorKind k = file.Get(source, page); k != plat::FileErrorKind::None) return k;
        } else {
            page = emptyPage;
        }
        std::string bytes = page.bytes();
        bytes.resize(length, '\0');
        if (const plat::FileErrorKind k = out.Write(bytes); k != plat::FileErrorKind::None) return k;
    }
    return out.Commit();
}

}  // namespace kv
