#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <chrono>
#include <charconv>
#include <cstring>
#include <vector>

#include "main/input/trn_writer.h"
#include "main/task/gridgen.h"
#include "main/task/records.h"

namespace {

using namespace kv;

float FloatOf(const char* text) {
    float v = 0.0f;
    std::from_chars(text, text + std::strlen(text), v);
    return v;
}

struct Box { float x1, x2, y1, y2, z1, z2; int32_t used = 1; };

// A task of the given region and condition boxes in a temporary folder.
class GridTask {
public:
    GridTask() : stem_((dir_.path() + "/uloha.").toStdString()) {}
    const std::string& stem() const { return stem_; }

    void Regions(const std::vector<Box>& boxes) { Write<RecDT3>("DT3", boxes); }
    void Conditions(const std::vector<Box>& boxes) { Write<RecDT4>("DT4", boxes); }

private:
    template <class Rec>
    void Write(const char* ext, const std::vector<Box>& boxes) {
        std::vector<Rec> pages((boxes.size() + 9) / 10);
        for (size_t i = 0; i < boxes.size(); ++i) {
            Rec& p = pages[i / 10];
            int r = static_cast<int>(i % 10);
            const Box& b = boxes[i];
            p.SetUsed(r, b.used);
            const float e[6] = {b.x1, b.x2, b.y1, b.y2, b.z1, b.z2};
            for (int k = 0; k < 6; ++k) p.SetBox(r, k, e[k]);
        }
        ASSERT_TRUE(WriteRecords(stem_ + ext, pages));
    }

    QTemporaryDir dir_;
    std::string stem_;
};

// Stand-in for the task panel's grid boxes and the progress label.
class FakePanel : public NetPanel {
public:
    std::string limit;
    std::string ratio[3], length[3];
    char sep = '.';
    std::vector<std::string> captions;

    std::string LimitText() const override { return limit; }
    std::string RatioText(int i) const override { return ratio[i]; }
    std::string LengthText(int i) const override { return length[i]; }
    void SetLimitText(const std::string& t) override { limit = t; }
    void SetRatioText(int i, const std::string& t) override { ratio[i] = t; }
    void SetLengthText(int i, const std::string& t) override { length[i] = t; }
    char DecimalSeparator() const override { return sep; }
    void ShowProgress(const std::string& c) override { captions.push_back(c); }
};

std::vector<float> List(Axis a) {
    return std::vector<float>(AxisValues(a).begin(), AxisValues(a).begin() + AxisUpper(a) + 1);
}

std::vector<float> Floats(std::initializer_list<const char*> texts) {
    std::vector<float> v;
    for (const char* t : texts) v.push_back(FloatOf(t));
    return v;
}

class GridGeneration : public ::testing::Test {
protected:
    void SetUp() override { ResetAxes(); NumUnknowns = 0; }
};

TEST_F(GridGeneration, BaseAxesFromRegionsAndConditions) {
    GridTask task;
    task.Regions({{0, 1, 0, 2, 0, 3}, {5, 6, 5, 6, 5, 6, 2}});  // the second is marked 2: not used
    task.Conditions({{1, 1, 0, 2, 0, 3}, {0, 1, 0, 2, 1.5f, 1.5f}});
    EXPECT_EQ(BaseAxes(task.stem()), NetFailure::None);
    EXPECT_EQ(List(Axis::X), Floats({"0", "1"}));
    EXPECT_EQ(List(Axis::Y), Floats({"0", "2"}));
    EXPECT_EQ(List(Axis::Z), Floats({"0", "1.5", "3"}));  // a condition at a new coordinate adds an axis
    EXPECT_EQ(CountGridUnknowns(task.stem()), 12);
    EXPECT_EQ(AxisX[2], kAxisUnused);
}

TEST_F(GridGeneration, PointInRegionsWithinOneMicrometre) {
    GridTask task;
    task.Regions({{0, 1, 0, 1, 0, 1}, {3, 2, 0, 1, 0, 1}});  // the second is inverted: holds no point
    struct Case { float x, y, z; bool in; };
    const Case cases[] = {
        {1.0f, 0.5f, 0.5f, true},
        {1.000001f, 0.5f, 0.5f, true},
        {-0.000001f, 0.0f, 1.0f, true},
        {1.00001f, 0.5f, 0.5f, false},
        {0.5f, 0.5f, -0.00001f, false},
        {2.5f, 0.5f, 0.5f, false},
    };
    const RegionBoxes regions = LoadRegionBoxes(task.stem());
    for (const Case& c : cases) {
        EXPECT_EQ(PointInRegions(regions, c.x, c.y, c.z), c.in) << c.x << " " << c.y << " " << c.z;
        EXPECT_EQ(PointInRegions(task.stem(), c.x, c.y, c.z), c.in);
    }
}

TEST_F(GridGeneration, WithoutRegionsOnlyConditionsGiveAxes) {
    GridTask task;
    task.Conditions({{0, 1, 0, 1, 0, 0}});
    EXPECT_EQ(BaseAxes(task.stem()), NetFailure::None);
    EXPECT_EQ(List(Axis::X), Floats({"0", "1"}));
    EXPECT_EQ(CountGridUnknowns(task.stem()), 0);
}

TEST_F(GridGeneration, CubeOfOneMetre) {
    GridTask task;
    task.Regions({{0, 1, 0, 1, 0, 1}});
    FakePanel panel;
    ASSERT_EQ(GenerateNet(task.stem(), 50, 3, 3, 3, panel, NetTextsFromStringTable()), NetFailure::None);
    for (Axis a : {Axis::X, Axis::Y, Axis::Z}) EXPECT_EQ(List(a), Floats({"0", "0.5", "1"}));
    EXPECT_EQ(NumUnknowns, 27);
    EXPECT_EQ(panel.limit, "50");
    for (int d = 0; d < 3; ++d) {
        EXPECT_EQ(panel.ratio[d], "1.5");
        EXPECT_EQ(panel.length[d], "0.5");
    }
    ASSERT_FALSE(panel.captions.empty());
    EXPECT_EQ(panel.captions.front(), "Generování os výpočetní sítě:");
    EXPECT_NE(std::find(panel.captions.begin(), panel.captions.end(),
                        "Generování os výpočetní sítě: 3x3x3 os"),
              panel.captions.end());

    // Again with the stored targets: the same grid.
    ResetAxes();
    ASSERT_EQ(GenerateNet(task.stem(), 50, 3, 3, 3, panel), NetFailure::None);
    EXPECT_EQ(List(Axis::Y), Floats({"0", "0.5", "1"}));
    EXPECT_EQ(NumUnknowns, 27);
}

TEST_F(GridGeneration, SmallCountsAndLimitsAreRaised) {
    GridTask task;
    task.Regions({{0, 1, 0, 1, 0, 1}});
    struct Case { int32_t limit, nx, ny, nz; };
    const Case cases[] = {{10, 0, 1, 2}, {-5, 3, 3, 3}, {0, -1, 2, 0}};
    for (const Case& c : cases) {
        FakePanel panel;
        ASSERT_EQ(GenerateNet(task.stem(), c.limit, c.nx, c.ny, c.nz, panel), NetFailure::None);
        EXPECT_EQ(NumUnknowns, 27);
        EXPECT_EQ(panel.limit, "50");
    }
}

TEST_F(GridGeneration, TwoRegionsAlongX) {
    GridTask task;
    task.Regions({{0, 0.1f, 0, 1, 0, 1}, {0.1f, 1, 0, 1, 0, 1}});
    FakePanel panel;
    ASSERT_EQ(GenerateNet(task.stem(), 1000, 3, 3, 3, panel), NetFailure::None);
    EXPECT_EQ(List(Axis::X), Floats({"0", "0.1", "0.2125", "0.325", "0.4375", "0.55", "0.6625", "0.775",
                                     "0.8875", "1"}));
    EXPECT_EQ(NumUnknowns, 10 * 3 * 3);
}

TEST_F(GridGeneration, BaseGridOverTheLimitRaisesIt) {
    GridTask task;
    task.Regions({{0, 3, 0, 3, 0, 3}});
    task.Conditions({{1, 2, 1, 2, 1, 2}});  // base axes 0, 1, 2, 3: 64 points
    FakePanel panel;
    panel.limit = "50";
    ASSERT_EQ(GenerateNet(task.stem(), 50, 3, 3, 3, panel), NetFailure::None);
    EXPECT_EQ(panel.limit, "164");
    EXPECT_EQ(NumUnknowns, 64);
}

TEST_F(GridGeneration, TargetsRelaxedUntilTheLimitHolds) {
    GridTask task;
    task.Regions({{0, 1, 0, 1, 0, 1}});
    FakePanel panel;
    ASSERT_EQ(GenerateNet(task.stem(), 100, 10, 10, 10, panel), NetFailure::None);
    EXPECT_LE(NumUnknowns, 100);
    const int32_t n = (AxisUpperX + 1) * (AxisUpperY + 1) * (AxisUpperZ + 1);
    EXPECT_EQ(NumUnknowns, n);
    EXPECT_EQ(panel.limit, "100");
    // The stored targets reproduce the grid without relaxing.
    const std::vector<float> x = List(Axis::X);
    const std::string ratio = panel.ratio[0];
    panel.captions.clear();
    ASSERT_EQ(GenerateNet(task.stem(), 100, 10, 10, 10, panel), NetFailure::None);
    EXPECT_EQ(List(Axis::X), x);
    EXPECT_EQ(panel.ratio[0], ratio);
}

TEST_F(GridGeneration, StoredTargetsThatCannotEndCountAsAbsent) {
    GridTask task;
    task.Regions({{0, 1, 0, 1, 0, 1}});
    struct Case { const char* name; const char* ratio; const char* length; };
    const Case cases[] = {
        {"zero ratio and length", "0", "0"},
        {"negative ratio and zero length", "-1", "0"},
        {"empty boxes", "", ""},
        {"no number", "abc", "0.5"},
        {"zero length of a flat direction", "1.5", "0"},
        {"ratio below one", "0.5", "0.5"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakePanel panel;
        panel.limit = "50";
        for (int d = 0; d < 3; ++d) {
            panel.ratio[d] = c.ratio;
            panel.length[d] = c.length;
        }
        ASSERT_EQ(GenerateNet(task.stem(), 50, 3, 3, 3, panel), NetFailure::None);
        EXPECT_EQ(NumUnknowns, 27);
        EXPECT_EQ(panel.ratio[1], "1.5");
        EXPECT_EQ(panel.length[1], "0.5");
    }
}

// A task whose regions are all flat in Z stores a Z length of 0; once a
// region has a thickness the same limit must still give a grid.
TEST_F(GridGeneration, FlatDirectionThatGetsAThicknessIsGeneratedAgain) {
    GridTask task;
    FakePanel panel;
    task.Regions({{0, 1, 0, 1, 0.5f, 0.5f}});
    ASSERT_EQ(GenerateNet(task.stem(), 50, 3, 3, 3, panel), NetFailure::None);
    EXPECT_EQ(panel.length[2], "0");
    EXPECT_EQ(List(Axis::Z), Floats({"0.5"}));
    const std::string storedX = panel.length[0];

    task.Regions({{0, 1, 0, 1, 0, 1}});
    ASSERT_EQ(GenerateNet(task.stem(), 50, 3, 3, 3, panel), NetFailure::None);
    EXPECT_EQ(List(Axis::Z), Floats({"0", "0.5", "1"}));
    EXPECT_EQ(NumUnknowns, 27);
    EXPECT_EQ(panel.length[2], "0.5");
    EXPECT_EQ(panel.length[0], storedX);  // the other directions keep their stored targets
}

// A grid the generation must not coarsen: the limit does not go below the
// grid the task has, and the last generation's limit and targets give that
// very grid again.
TEST_F(GridGeneration, KeptGridIsNotCoarsenedByALowerLimit) {
    GridTask task;
    task.Regions({{0, 1, 0, 1, 0, 1}});
    FakePanel last;
    ASSERT_EQ(GenerateNet(task.stem(), 2000, 10, 10, 10, last), NetFailure::None);
    const std::vector<float> fineX = List(Axis::X);
    const int32_t fine = NumUnknowns;
    ASSERT_GT(fine, 100);

    struct Case {
        const char* what;
        bool storedSettings;  // the panel holds the last generation's limit and targets
        int32_t current;
        bool kept;
        const char* limitStored;  // nullptr: the grid's own unknowns
    };
    const Case cases[] = {
        {"last generation's limit and targets", true, fine, true, "2000"},
        {"no stored settings: the grid's own size", false, fine, true, nullptr},
        {"a smaller grid than the limit allows", false, 50, false, "100"},
        {"nothing to keep", false, 0, false, "100"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FakePanel panel = c.storedSettings ? last : FakePanel{};
        panel.captions.clear();
        NetKeep keep;
        keep.currentUnknowns = c.current;
        ASSERT_EQ(GenerateNet(task.stem(), 100, 10, 10, 10, panel, NetTexts(), &keep), NetFailure::None);
        EXPECT_EQ(keep.kept, c.kept);
        EXPECT_EQ(panel.limit, c.limitStored ? std::string(c.limitStored) : std::to_string(fine));
        if (c.kept) {
            EXPECT_EQ(NumUnknowns, fine);
            EXPECT_EQ(List(Axis::X), fineX);
        } else {
            EXPECT_LE(NumUnknowns, 100);
        }
    }
}

TEST_F(GridGeneration, StoredTargetsReadWithEitherSeparator) {
    GridTask task;
    task.Regions({{0, 1, 0, 1, 0, 1}});
    for (char written : {'.', ','}) {
        for (char system : {'.', ','}) {
            FakePanel panel;
            panel.sep = system;
            panel.limit = "200";
            for (int d = 0; d < 3; ++d) {
                panel.ratio[d] = std::string("2") + written + "5";
                panel.length[d] = std::string("0") + written + "25";
            }
            ASSERT_EQ(GenerateNet(task.stem(), 200, 3, 3, 3, panel), NetFailure::None);
            EXPECT_EQ(List(Axis::Z), Floats({"0", "0.25", "0.5", "0.75", "1"}));
            EXPECT_EQ(panel.ratio[0], std::string("2") + system + "5");
            EXPECT_EQ(panel.length[2], std::string("0") + system + "25");
        }
    }
}

TEST_F(GridGeneration, TooManyBaseAxes) {
    GridTask task;
    std::vector<Box> conditions;
    for (int i = 0; i < 101; ++i) {
        float x = 0.01f * static_cast<float>(i);
        conditions.push_back({x, x + 0.005f, 0, 1, 0, 1});
    }
    task.Regions({{0, 1, 0, 1, 0, 1}});
    task.Conditions(conditions);
    FakePanel panel;
    panel.limit = "keep";
    EXPECT_EQ(GenerateNet(task.stem(), 500, 3, 3, 3, panel), NetFailure::TooManyAxes);
    EXPECT_EQ(panel.limit, "keep");
    const NetMessage m = NetFailureMessage(NetFailure::TooManyAxes);
    EXPECT_EQ(NetMessageText(m), "Příliš mnoho os!\nBez úpravy vstupních dat nebude bohužel možné provést výpočet.");
    EXPECT_FALSE(m.stopIcon);
}

TEST_F(GridGeneration, BaseGridOverSixtyFiveThousandUnknowns) {
    GridTask task;
    std::vector<Box> conditions;
    for (int i = 1; i <= 20; ++i) {
        float a = 0.02f * static_cast<float>(i);
        conditions.push_back({a, a + 0.01f, a, a + 0.01f, a, a + 0.01f});
    }
    task.Regions({{0, 1, 0, 1, 0, 1}});  // 42 axes a direction: 74088 points
    task.Conditions(conditions);
    FakePanel panel;
    EXPECT_EQ(GenerateNet(task.stem(), 65000, 3, 3, 3, panel), NetFailure::TooManyUnknowns);
    EXPECT_EQ(panel.limit, "");
    EXPECT_EQ(NetMessageText(NetFailureMessage(NetFailure::TooManyUnknowns)),
              "Příliš mnoho neznámých!\nBez úpravy vstupních dat nebude bohužel možné provést výpočet.");
}

TEST_F(GridGeneration, LimitThatCannotBeMet) {
    // 100 base axes alternating 1 mm and 100 mm apart: the grading between
    // them cannot fit the list before the length target passes the extent.
    GridTask task;
    std::vector<Box> conditions;
    for (int k = 0; k < 50; ++k) {
        float x = 0.101f * static_cast<float>(k);
        conditions.push_back({x, x + 0.001f, 0, 1, 0, 1});
    }
    task.Regions({{0, 4.95f, 0, 1, 0, 1}});
    task.Conditions(conditions);
    FakePanel panel;
    panel.ratio[0] = "former";
    NumUnknowns = -7;
    EXPECT_EQ(GenerateNet(task.stem(), 65000, 3, 3, 3, panel), NetFailure::LimitTooLow);
    EXPECT_EQ(panel.ratio[0], "former");
    EXPECT_EQ(panel.limit, "");
    EXPECT_EQ(NumUnknowns, -7);
    const NetMessage m = NetFailureMessage(NetFailure::LimitTooLow);
    EXPECT_TRUE(m.stopIcon);
    EXPECT_EQ(TrnText(m.titleId), "Pozor");
    EXPECT_EQ(NetMessageText(m),
              "Uživatelem nastavené maximální množství neznámých je příliš nízké!\n"
              "Zvyšte prosím limit pro počet neznámých a proveďte automatické generování sítě znovu.");
}

TEST_F(GridGeneration, IntervalSearch) {
    int16_t flag = 0;
    for (const char* v : {"0", "0.1", "0.55", "1"}) AddAxisX(FloatOf(v), flag);
    for (const char* v : {"0", "1"}) AddAxisY(FloatOf(v), flag);
    AddAxisZ(0, flag);
    EXPECT_EQ(FindLongInterval(Axis::X, 0.5f), -1);
    EXPECT_EQ(FindLongInterval(Axis::X, 0.4f), 1);
    EXPECT_EQ(FindLongInterval(Axis::Z, 0.0f), -1);  // one entry
    EXPECT_EQ(FindUnevenPair(Axis::X, 1.5f), 1);      // 0.1 then 0.45: the longer is split
    EXPECT_EQ(FindUnevenPair(Axis::X, 4.5f), -1);     // 4.5 is not above 4.5
    EXPECT_EQ(FindUnevenPair(Axis::Y, 1.0f), -1);     // fewer than three entries
}

TEST_F(GridGeneration, RefinementStopsAtIntervalsTooShortToSplit) {
    // A length target below the four-decimal step cannot be met: the
    // refinement reports it instead of splitting the same interval for ever.
    int16_t flag = 0;
    for (const char* v : {"0", "0.0001", "0.0003"}) AddAxisX(FloatOf(v), flag);
    AddAxisY(0, flag);
    AddAxisZ(0, flag);
    RefineAxis(Axis::X, 1.5f, 0.00001f, flag);
    EXPECT_EQ(flag, 1);
    EXPECT_LE(AxisUpperX, 3);
}

TEST_F(GridGeneration, CountOfTwoHundredLinesPerAxis) {
    GridTask task;
    std::vector<Box> regions;
    for (int i = 0; i < 100; ++i) {
        float a = 0.01f * static_cast<float>(i);
        regions.push_back({a, a + 0.005f, 0, 1, a, 1});
    }
    task.Regions(regions);
    int16_t flag = 0;
    for (int i = 0; i < 200; ++i) {
        float v = 0.005f * static_cast<float>(i);
        AddAxisX(v, flag);
        AddAxisY(v, flag);
        AddAxisZ(v, flag);
    }
    // Reference: the plain test of every point against every region.
    const RegionBoxes boxes = LoadRegionBoxes(task.stem());
    int32_t expected = 0;
    for (int i = 0; i < 200; ++i)
        for (int j = 0; j < 200; ++j)
            for (int k = 0; k < 200; ++k)
                expected += PointInRegions(boxes, AxisX[i], AxisY[j], AxisZ[k]);
    const auto t0 = std::chrono::steady_clock::now();
    FakePanel panel;
    EXPECT_EQ(CountGridUnknowns(task.stem(), &panel, NetTextsFromStringTable()), expected);
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    RecordProperty("count_200_cubed_ms", static_cast<int>(ms));
    ASSERT_FALSE(panel.captions.empty());
    // Shown at each new thousand; the first point already lies in a region.
    EXPECT_EQ(panel.captions.front(), "Kontrola počtu neznámých: 1000");
    EXPECT_EQ(panel.captions.size(), static_cast<size_t>(expected / 1000));
}

TEST(NumberTexts, StoredNumbersWithEitherSeparator) {
    struct Case { const char* text; bool ok; float value; };
    const Case cases[] = {
        {"1.5", true, 1.5f}, {"1,5", true, 1.5f}, {" 2,5 ", true, 2.5f}, {"-0.25", true, -0.25f},
        {"5E-05", true, 5e-05f}, {"50", true, 50.0f},
        {"", false, 0}, {" ", false, 0}, {"abc", false, 0}, {"1.2.3", false, 0}, {"1,5x", false, 0},
        {"1e39", false, 0},
    };
    for (const Case& c : cases) {
        float v = -1.0f;
        EXPECT_EQ(ParseNumberText(c.text, v), c.ok) << c.text;
        if (c.ok) { EXPECT_EQ(v, c.value) << c.text; }
    }
}

}  // namespace
