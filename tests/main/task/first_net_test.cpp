// The first net both table-editor previews draw on, and its picture fit.
#include <gtest/gtest.h>

#include <vector>

#include "main/task/axes.h"
#include "main/task/first_net.h"

namespace first_net_test {

using namespace kv;

FirstNetBox FnBox(float x1, float x2, float y1, float y2, float z1, float z2) {
    return {1, 1, x1, x2, y1, y2, z1, z2};
}

TEST(FirstNet, ADirectionOfOneLineIsANetWithoutElementsButWithNodes) {
    struct Case {
        const char* what;
        std::vector<FirstNetBox> boxes;
        bool prepared;
        int32_t nx, ny, nz, elements;
    };
    std::vector<FirstNetBox> wide;  // 26 boxes with edges of their own: 52 lines each way
    for (int b = 0; b < 26; ++b) wide.push_back(FnBox(float(b), b + 0.5f, float(b), b + 0.5f, float(b), b + 0.5f));
    const Case cases[] = {
        {"one box", {FnBox(0, 1, 0, 2, 0, 3)}, true, 2, 2, 2, 1},
        // A flat detail (all X edges at 2) with a plane lying on it.
        {"flat in X", {FnBox(2, 2, 0, 1, 0, 1), FnBox(2, 2, 0, 0.5f, 0, 1)}, true, 1, 3, 2, 0},
        {"a single point", {FnBox(0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f)}, true, 1, 1, 1, 0},
        {"no box", {}, false, 0, 0, 0, 0},
        {"beyond 125000 nodes", wide, false, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        int16_t flag = 0;
        GenerateFirstNet(c.boxes, flag);
        ASSERT_EQ(flag, 0) << c.what;
        FirstNet net;
        ASSERT_EQ(PrepareFirstNet(net), c.prepared) << c.what;
        EXPECT_EQ(net.nx, c.nx) << c.what;
        EXPECT_EQ(net.ny, c.ny) << c.what;
        EXPECT_EQ(net.nz, c.nz) << c.what;
        EXPECT_EQ(net.elementCount, c.elements) << c.what;
        if (!c.prepared) continue;
        GenerateFirstNetNodes(net);
        ASSERT_EQ(net.nodeX.size(), size_t(c.nx * c.ny * c.nz)) << c.what;
        NetPictureView view;
        EXPECT_TRUE(MakeNetPictureView(net, ProjectionOf(225, 120), 4200, 2880, view)) << c.what;
    }
    ResetAxes();
}

TEST(FirstNet, PictureFitKeepsTheHeightUnlessTheDrawingIsWiderThanWidthLess100) {
    struct Case {
        const char* what;
        float du, dv;
        float scale, marginX, marginY;
    };
    // A picture of 3800 × 3800: the height gives 3600 per dv.
    const Case cases[] = {
        {"height decides", 1, 2, 1800, 1000, 100},
        {"3650 wide keeps the height's scale", 3650.0f / 3600.0f, 1, 3600, 75, 100},
        {"wider than 3700: refitted to 3600", 2, 1, 1800, 100, 1000},
        {"no height: the width decides", 2, 0, 1800, 100, 1900},
        {"a point: not scaled, in the middle", 0, 0, 0, 1900, 1900},
    };
    for (const Case& c : cases) {
        NetPictureFit fit;
        ASSERT_TRUE(FitNetPicture(c.du, c.dv, 3800, 3800, fit)) << c.what;
        EXPECT_NEAR(fit.scale, c.scale, 0.01) << c.what;
        EXPECT_NEAR(fit.marginX, c.marginX, 0.01) << c.what;
        EXPECT_NEAR(fit.marginY, c.marginY, 0.01) << c.what;
    }
}

TEST(FirstNet, BoxListsTakeUsedRowsOfOtherPagesThenThePageShown) {
    RecDT4 stored;
    stored.SetUsed(0, 1);
    stored.SetUsed(1, 2);  // the grey state is not used
    for (int e = 0; e < 6; ++e) {
        stored.SetBox(0, e, float(e % 2));
        stored.SetBox(1, e, float(e % 2));
    }
    const std::function<bool(int32_t, RecDT4&)> read = [&](int32_t page, RecDT4& rec) {
        rec = stored;
        return page != 3;  // page 3 cannot be read
    };
    std::vector<BoxRow> shown(kRowsPerPage);
    shown[9] = {1, {0, 1, 0, 1, 0, 1}};
    const BoxRowTest any = [](const std::array<float, 6>&) { return true; };
    const std::vector<FirstNetBox> boxes = CollectEditorBoxes<RecDT4>(4, 2, read, shown, any);
    std::vector<std::pair<int, int>> where;
    for (const FirstNetBox& b : boxes) where.push_back({b.Page, b.Row});
    EXPECT_EQ(where, (std::vector<std::pair<int, int>>{{1, 1}, {4, 1}, {2, 10}}));
}

}  // namespace first_net_test
