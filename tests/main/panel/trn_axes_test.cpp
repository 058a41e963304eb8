// The task panel's reading of the axis intervals from stem.trn into the
// tables of the axis insertion dialog.
#include <QFile>
#include <gtest/gtest.h>

#include "main/core/shared_state.h"
#include "main/panel/mdichildmerid.h"
#include "platform/qt/test_seams.h"
#include "tests/main/input/input_fixture.h"

namespace {

struct TaAxis {
    int lines;
    std::vector<std::pair<std::string, std::string>> runs;  // width, repeat
};

// A solver input through its axis section: header, materials of the
// layout of `year` (seven values a material in 2008, two before), axes.
std::string TaTrn(int year, int materials, const TaAxis& x, const TaAxis& y, const TaAxis& z) {
    std::string s;
    auto line = [&s](const std::string& t) { s += t + "\r\n"; };
    for (const char* t : {"Roh", "Novak", "1.2.2024", "", "A"}) line(t);
    for (const std::string& v : {std::string("-15"), std::string("20"), std::to_string(year), std::string("1"),
                                 std::string("8"), std::string("12"), std::to_string(materials), std::string("0"),
                                 std::to_string(x.lines), std::to_string(y.lines), std::to_string(z.lines)})
        line(v);
    for (int m = 0; m < materials; ++m)
        for (int i = 0; i < (year == 2008 ? 7 : 2); ++i) line("1.5");
    for (const TaAxis* a : {&x, &y, &z})
        for (const auto& [width, repeat] : a->runs) {
            line(width);
            line(repeat);
        }
    return s;
}

void TaPreset() {
    kv::AxisStepsX = {};
    kv::AxisStepsX[1] = 9.0f;
    kv::AxisStepCountX = 1;
    kv::AxisStepCountY = 5;
    kv::AxisStepCountZ = 0;
}

bool TaUnchanged() {
    return kv::AxisStepCountX == 1 && kv::AxisStepsX[1] == 9.0f && kv::AxisStepCountY == 5 &&
           kv::AxisStepCountZ == 0;
}

}  // namespace

class TrnAxesTest : public kvtest::InputFormTest {
protected:
    QString trn() const { return stem() + QStringLiteral("trn"); }
};

TEST_F(TrnAxesTest, RunsAreExpandedIntoOneWidthPerInterval) {
    struct Case {
        const char* what;
        std::string file;
        std::vector<float> x, y, z;
    };
    const Case cases[] = {
        {"one run per interval", TaTrn(2008, 1, {4, {{"0.1", "1"}, {"0.25", "1"}, {"0.1", "1"}}}, {2, {{"0.5", "1"}}}, {1, {}}),
         {0.1f, 0.25f, 0.1f}, {0.5f}, {}},
        {"a run repeated three times", TaTrn(2008, 2, {5, {{"0.2", "3"}, {"0.4", "1"}}}, {1, {}}, {3, {{"1", "2"}}}),
         {0.2f, 0.2f, 0.2f, 0.4f}, {}, {1.0f, 1.0f}},
        {"older layout, two values a material", TaTrn(2000, 3, {3, {{"0.3", "2"}}}, {2, {{"0.7", "1"}}}, {2, {{"0.05", "1"}}}),
         {0.3f, 0.3f}, {0.7f}, {0.05f}},
    };
    for (const Case& c : cases) {
        TaPreset();
        kvtest::WriteBytes(trn(), c.file);
        panel->ReadTrnAxes();
        EXPECT_TRUE(plat::test::ShownMessages().empty()) << c.what;
        const std::pair<const kv::AxisStepTable*, int16_t> got[3] = {
            {&kv::AxisStepsX, kv::AxisStepCountX}, {&kv::AxisStepsY, kv::AxisStepCountY},
            {&kv::AxisStepsZ, kv::AxisStepCountZ}};
        const std::vector<float>* want[3] = {&c.x, &c.y, &c.z};
        for (int d = 0; d < 3; ++d) {
            ASSERT_EQ(got[d].second, int16_t(want[d]->size())) << c.what << " direction " << d;
            for (size_t k = 0; k < want[d]->size(); ++k)
                EXPECT_FLOAT_EQ((*got[d].first)[k + 1], (*want[d])[k]) << c.what << " direction " << d;
        }
    }
}

TEST_F(TrnAxesTest, MissingOrEmptyFileChangesNothingQuietly) {
    TaPreset();
    QFile::remove(trn());
    panel->ReadTrnAxes();
    kvtest::WriteBytes(trn(), "");
    panel->ReadTrnAxes();
    EXPECT_TRUE(TaUnchanged());
    EXPECT_TRUE(plat::test::ShownMessages().empty());
}

TEST_F(TrnAxesTest, DamagedFileOrTooManyIntervalsAreReportedAndLeaveTheTablesWhole) {
    const std::string good = TaTrn(2008, 1, {4, {{"0.1", "1"}, {"0.25", "1"}, {"0.1", "1"}}}, {2, {{"0.5", "1"}}},
                                   {3, {{"0.2", "1"}, {"0.3", "1"}}});
    struct Case {
        const char* what;
        std::string file;
        const char* start;
    };
    const Case cases[] = {
        // Cut inside the Z section, after X and Y were complete.
        {"truncated", good.substr(0, good.size() - 12), "Vstupní soubor výpočtu je poškozený"},
        {"a width that is no number",
         TaTrn(2008, 1, {3, {{"0.1", "1"}, {"abc", "1"}}}, {1, {}}, {1, {}}), "Vstupní soubor výpočtu je poškozený"},
        {"fifty intervals in Y", TaTrn(2008, 1, {2, {{"0.1", "1"}}}, {51, {{"0.01", "50"}}}, {1, {}}),
         "Ve směru Y obsahuje"},
    };
    for (const Case& c : cases) {
        TaPreset();
        kvtest::WriteBytes(trn(), c.file);
        plat::test::ScriptMsgBox(plat::vbOK);
        panel->ReadTrnAxes();
        ASSERT_FALSE(plat::test::ShownMessages().empty()) << c.what;
        EXPECT_TRUE(plat::test::ShownMessages().back().text.startsWith(QString::fromUtf8(c.start))) << c.what;
        EXPECT_EQ(plat::test::ShownMessages().back().title, QStringLiteral("Pozor")) << c.what;
        EXPECT_TRUE(TaUnchanged()) << c.what;
    }
    // Forty-nine intervals still fit.
    kvtest::WriteBytes(trn(), TaTrn(2008, 1, {50, {{"0.01", "49"}}}, {1, {}}, {1, {}}));
    panel->ReadTrnAxes();
    EXPECT_EQ(kv::AxisStepCountX, 49);
    EXPECT_FLOAT_EQ(kv::AxisStepsX[49], 0.01f);
}
