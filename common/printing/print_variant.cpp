#include "common/printing/print_variant.h"

namespace kv {

const PrintVariant kEvaluationPrinting = {
    plat::StringTable::Main, kEvaluationPrintKeys, true, {true, true, true, true},
    3341, 3342, {3343, 3344, 3345, 3346}, 3347, 3348, {3349, 3350}, 24, 25,
    3328, 0, 28, 2225, 2226, DefaultPrintRect, true,
};

const PrintVariant kViewerPrinting = {
    plat::StringTable::Viewer, kViewerPrintKeys, true, {true, true, true, true},
    163, 164, {165, 166, 167, 168}, 169, 170, {171, 172}, 143, 144,
    27, 54, 154, 180, 181, DefaultPrintRect, true,
};

}  // namespace kv
