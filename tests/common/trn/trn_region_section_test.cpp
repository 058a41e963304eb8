#include "common/trn/trn_region_section.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <chrono>
#include <filesystem>
#include <sys/stat.h>

#include "common/trn/trn_reader.h"
#include "tests/support/test_support.h"

using namespace kv::trn;

namespace {

TrnRegionRowInput Row(int32_t used, const std::string& name, float lx, float ly, float lz,
                      float mu) {
    TrnRegionRowInput r;
    r.used = used;
    r.nameBytes = name + std::string(20 - name.size(), ' ');
    r.lambda[0] = lx;
    r.lambda[1] = ly;
    r.lambda[2] = lz;
    r.mu[0] = r.mu[1] = r.mu[2] = mu;
    r.heatSource = 0;
    const float box[6] = {0, 0.1f, 0, 0.2f, 0, 0.05f};
    std::copy(box, box + 6, r.box);
    return r;
}

std::string Lines(std::initializer_list<std::string> lines) {
    std::string s;
    for (const std::string& l : lines) s += l + "\r\n";
    return s;
}

// Sections 1 to 5 of a one-material task on a 2 × 2 × 2 grid, its one patch
// at -15 °C.
std::string SolverInputWithoutRegions() {
    return Lines({std::string(50, ' '), std::string(50, ' '), std::string(10, ' '),
                  std::string(50, ' '), std::string(50, ' '), "-15", "-15", " 2008", " 1", " 8",
                  " 8", " 1", " 0", " 2", " 2", " 2", " 1", " 1", " 1", " 0", " 0", " 0", " 0",
                  " .1", " 1", " .2", " 1", " .05", " 1", " 1", " 1", " 1", " 1", " 1", "-1000",
                  " 1", " 1", " 2", " 1", " 2", " 1", " 1", "-15", " 25", " 84", " 20"});
}

}  // namespace

TEST(RegionSection, LinesOfTheUsedRows) {
    const std::vector<TrnRegionRowInput> rows{
        Row(1, "Beton", 1.5f, 0.0f, -2.0f, -1.0f),  // λ ≤ 0 written 1E-05, μ as stored
        Row(2, "Nepouzito", 1, 1, 1, 1),            // used flag 2: not written
        Row(-1, "Smazano", 1, 1, 1, 1),
        Row(0, "", 0, 0, 0, 0),
        Row(1, "Izolace EPS", 0.035f, 0.035f, 0.035f, 0.0f),
    };
    const std::string expected =
        Lines({"!@#Korva2008!@#", "Beton               ", " 1.5", " 1E-05", " 1E-05", "-1",
               "-1", "-1", " 0", " 0", " .1", " 0", " .2", " 0", " .05",
               "Izolace EPS         ", " .035", " .035", " .035", " 0", " 0", " 0", " 0", " 0",
               " .1", " 0", " .2", " 0", " .05"});
    EXPECT_EQ(RegionSectionBytes(1, rows), expected);
    // A page without used rows gives the marker alone; no page gives nothing.
    EXPECT_EQ(RegionSectionBytes(1, std::vector<TrnRegionRowInput>{Row(0, "", 0, 0, 0, 0)}),
              Lines({"!@#Korva2008!@#"}));
    EXPECT_EQ(RegionSectionBytes(0, {}), "");
}

TEST(RegionSection, AppendedSectionIsReadByTheCalculation) {
    QTemporaryDir dir;
    const std::string trn = dir.path().toStdString() + "/uloha.TRN";
    kvtest::WriteBytes(QString::fromStdString(trn), SolverInputWithoutRegions());
    // Before the append the calculation finds no region rows.
    TrnReadResult before = ReadTrnFile(trn, TrnCaller::Calc, TrnSection::RegionRows);
    EXPECT_EQ(before.error.kind, TrnErrorKind::UnexpectedEnd);
    EXPECT_TRUE(before.content.patchList.fileEndsAfterList);

    bool loaded = false;
    const TrnAppendStatus status =
        AppendDt3ToTrn(dir.path().toStdString() + "/ULOHA.trn", [&](int32_t& pages, auto& rows) {
            loaded = true;
            pages = 1;
            rows = {Row(1, "Zdivo", 0.8f, 0.8f, 0.8f, -1.0f)};
            return true;
        });
    EXPECT_EQ(status, TrnAppendStatus::Appended);
    EXPECT_TRUE(loaded);
    TrnReadResult after = ReadTrnFile(trn, TrnCaller::Calc, TrnSection::RegionRows);
    ASSERT_TRUE(after.ok()) << TrnErrorText(after.error);
    ASSERT_EQ(after.content.regionRows.size(), 1u);
    EXPECT_EQ(after.content.regionRows[0].name, "Zdivo               ");
    EXPECT_FLOAT_EQ(after.content.regionRows[0].muY, -1.0f);
    EXPECT_FALSE(after.content.patchList.fileEndsAfterList);
    EXPECT_EQ(kvtest::ReadBytes(QString::fromStdString(trn)),
              SolverInputWithoutRegions() +
                  Lines({"!@#Korva2008!@#", "Zdivo               ", " .8", " .8", " .8", "-1",
                         "-1", "-1", " 0", " 0", " .1", " 0", " .2", " 0", " .05"}));
}

TEST(RegionSection, NothingIsAppendedWhenTheRegionsCannotBeRead) {
    QTemporaryDir dir;
    const QString trn = dir.path() + "/uloha.TRN";
    kvtest::WriteBytes(trn, SolverInputWithoutRegions());
    EXPECT_EQ(AppendDt3ToTrn(trn.toStdString(), [](int32_t&, auto&) { return false; }),
              TrnAppendStatus::RegionsNotRead);
    EXPECT_EQ(kvtest::ReadBytes(trn), SolverInputWithoutRegions());
    // A region file without pages appends nothing, not even the marker.
    EXPECT_EQ(AppendDt3ToTrn(trn.toStdString(),
                             [](int32_t& pages, auto&) {
                                 pages = 0;
                                 return true;
                             }),
              TrnAppendStatus::Appended);
    EXPECT_EQ(kvtest::ReadBytes(trn), SolverInputWithoutRegions());
    // A solver input in a folder that does not exist cannot be opened, and
    // the regions are not even loaded.
    bool loaded = false;
    EXPECT_EQ(AppendDt3ToTrn(dir.path().toStdString() + "/none/uloha.TRN",
                             [&](int32_t&, auto&) {
                                 loaded = true;
                                 return true;
                             }),
              TrnAppendStatus::TrnNotOpened);
    EXPECT_FALSE(loaded);
}

// The task folder may be open to everyone: what another user put under the
// solver input's name is never written through, a file a link leads to is
// neither read (its bytes never copied into the task) nor made, and nothing
// under the name is waited on.
TEST(RegionSection, NothingUnderTheSolverInputsNameIsWrittenThrough) {
    enum class Put { LinkToAFile, LinkToNowhere, Pipe, Folder };
    struct Case {
        const char* what;
        Put put;
        TrnAppendStatus status;
        std::string after;  // under the name, where it was appended
    };
    const std::string section = Lines({"!@#Korva2008!@#", "Zdivo               ", " .8", " .8", " .8", "-1", "-1",
                                       "-1", " 0", " 0", " .1", " 0", " .2", " 0", " .05"});
    const Case cases[] = {
        {"a link to a root-only file", Put::LinkToAFile, TrnAppendStatus::TrnNotOpened, ""},
        {"a link that leads nowhere", Put::LinkToNowhere, TrnAppendStatus::Appended, section},
        {"a named pipe", Put::Pipe, TrnAppendStatus::TrnNotOpened, ""},
        {"a folder", Put::Folder, TrnAppendStatus::TrnNotOpened, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir dir;
        const QString trn = dir.path() + "/uloha.TRN";
        const QString elsewhere = dir.path() + "/elsewhere";
        QDir().mkpath(elsewhere);
        const QString target = elsewhere + "/root-only";
        kvtest::WriteBytes(target, SolverInputWithoutRegions());
        switch (c.put) {
        case Put::LinkToAFile: ASSERT_TRUE(QFile::link(target, trn)); break;
        case Put::LinkToNowhere: ASSERT_TRUE(QFile::link(elsewhere + "/made", trn)); break;
        case Put::Pipe: ASSERT_EQ(::mkfifo(trn.toUtf8().constData(), 0666), 0); break;
        case Put::Folder: ASSERT_TRUE(QDir().mkpath(trn)); break;
        }
        bool loaded = false;
        TrnAppendStatus status = TrnAppendStatus::WriteFailed;
        const bool inTime = kvtest::EndsWithinBesidePipe(kvtest::kHangGuard, trn.toStdString(), [&] {
            status = AppendDt3ToTrn(trn.toStdString(), [&](int32_t& pages, auto& rows) {
                loaded = true;
                pages = 1;
                rows = {Row(1, "Zdivo", 0.8f, 0.8f, 0.8f, -1.0f)};
                return true;
            });
        });
        EXPECT_TRUE(inTime) << "the append waited on what stands under the name";
        EXPECT_EQ(status, c.status);
        EXPECT_EQ(kvtest::ReadBytes(target), SolverInputWithoutRegions());
        EXPECT_FALSE(QFileInfo::exists(elsewhere + "/made"));
        const auto type = std::filesystem::symlink_status(trn.toStdString()).type();
        if (c.status == TrnAppendStatus::Appended) {
            EXPECT_EQ(type, std::filesystem::file_type::regular);
            EXPECT_EQ(kvtest::ReadBytes(trn), c.after);
        } else {
            EXPECT_FALSE(loaded);
            EXPECT_EQ(type, c.put == Put::Pipe          ? std::filesystem::file_type::fifo
                            : c.put == Put::LinkToAFile ? std::filesystem::file_type::symlink
                                                        : std::filesystem::file_type::directory);
        }
    }
}

// The number forms the writers use, and every reader taking them back.
TEST(TrnNumberForms, WrittenFormsAreReadBackByEveryProgram) {
    struct Case {
        float value;
        const char* text;
    } cases[] = {
        {20.0f, " 20"},       {-15.0f, "-15"},     {0.035f, " .035"},   {0.00001f, " 1E-05"},
        {2744.0f, " 2744"},   {-1000.0f, "-1000"}, {0.0f, " 0"},        {-0.5f, "-.5"},
        {1.0f / 3.0f, " .3333333"}, {123456.7f, " 123456.7"}, {1e7f, " 1E+07"},
        {0.0001f, " .0001"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const std::string text = RegionSectionBytes(
            1, std::vector<TrnRegionRowInput>{[&] {
                TrnRegionRowInput r;
                r.used = 1;
                r.nameBytes = std::string(20, ' ');
                r.lambda[0] = r.lambda[1] = r.lambda[2] = 1;
                r.mu[0] = c.value;
                return r;
            }()});
        // The fifth line of the section is μx.
        size_t at = 0;
        for (int n = 0; n < 5; ++n) at = text.find("\r\n", at) + 2;
        EXPECT_EQ(text.substr(at, text.find("\r\n", at) - at), c.text);
        for (TrnCaller caller : {TrnCaller::Calc, TrnCaller::Panel, TrnCaller::Graphics}) {
            // The number forms only: the refusal of steps of 0 or less is
            // tested with the reader.
            TrnReadRules rules = RulesFor(caller);
            rules.checkValues = false;
            rules.stepsPositive = false;
            TrnReader reader(rules);
            reader.OpenBytes(std::string(c.text) + "\r\n");
            TrnAxis axis;
            ASSERT_TRUE(reader.ReadAxis(1, axis));
            // A one-line axis reads nothing; read the value as an axis step.
            reader.OpenBytes(std::string(c.text) + "\r\n 1\r\n");
            ASSERT_TRUE(reader.ReadAxis(2, axis)) << static_cast<int>(caller);
            EXPECT_FLOAT_EQ(axis.coordinates[1], c.value);
        }
    }
}
