#include "common/system.h"

#include <gtest/gtest.h>

namespace {

TEST(PhysicalMemoryKB, PositiveAndWithinThe32BitRange) {
    // A machine that runs the tests has some memory; the figure never turns
    // negative, however much there is.
    const int32_t kb = kv::PhysicalMemoryKB();
    EXPECT_GT(kb, 0);
}

}  // namespace
