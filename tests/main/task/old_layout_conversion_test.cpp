#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <chrono>
#include <filesystem>
#include <random>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>
#include <string>
#include <vector>

#include "main/task/convert.h"
#include "main/task/records.h"
#include "tests/support/test_support.h"

namespace {

using namespace kv;

std::string RandomBytes(size_t n, unsigned seed) {
    std::mt19937 gen(seed);
    std::string s(n, '\0');
    for (char& c : s) c = static_cast<char>(gen() & 0xFF);
    return s;
}

TEST(OldLayouts, RecognisedByLengthCurrentFirst) {
    struct Case { const char* what; int64_t length; OldLayout layout; };
    const Case dt3[] = {
        {"seven 560-byte pages", 3920, OldLayout::Dt3Old560},
        {"19 x 560 = 14 x 760", 10640, OldLayout::Dt3Old560},
        {"20 x 560, no multiple of 760 or 7000", 11200, OldLayout::None},
        {"25 x 560 = 2 x 7000", 14000, OldLayout::Dt3Old7000},
        {"7 x 760", 5320, OldLayout::Dt3Old760},
        {"one 7000-byte page", 7000, OldLayout::Dt3Old7000},
        {"two current pages", 15280, OldLayout::None},
        {"19 current pages are also 191 x 760", 19 * 7640, OldLayout::None},
        {"empty", 0, OldLayout::None},
        {"missing", -1, OldLayout::None},
    };
    for (const Case& c : dt3) EXPECT_EQ(RecogniseDt3(c.length), c.layout) << c.what;
    const Case dt4[] = {
        {"one 440-byte page", 440, OldLayout::Dt4Old440},
        {"three 440-byte pages", 1320, OldLayout::Dt4Old440},
        {"11 current pages are also 27 x 440", 11880, OldLayout::None},
        {"one current page", 1080, OldLayout::None},
        {"empty", 0, OldLayout::None},
        {"odd length", 441, OldLayout::None},
    };
    for (const Case& c : dt4) EXPECT_EQ(RecogniseDt4(c.length), c.layout) << c.what;
    const Case mmv[] = {
        {"old record", 256, OldLayout::MmvOld256},
        {"current record", 388, OldLayout::None},
        {"64 current records are also 97 x 256", 64 * 388, OldLayout::None},
        {"empty", 0, OldLayout::None},
        {"missing", -1, OldLayout::None},
    };
    for (const Case& c : mmv) EXPECT_EQ(RecogniseMmv(c.length), c.layout) << c.what;
}

// A task folder with stem.DT2 and the files under conversion.
class OldTask {
public:
    explicit OldTask(const std::string& name = "stara") : stem_((dir_.path() + "/").toStdString() + name + ".") {}
    QString Folder() const { return dir_.path(); }
    const std::string& stem() const { return stem_; }
    std::string Path(const char* ext) const { return stem_ + ext; }
    QString QPath(const char* ext) const { return QString::fromStdString(stem_ + ext); }
    std::string Bytes(const char* ext) const { return kvtest::ReadBytes(QPath(ext)); }
    void Put(const char* ext, const std::string& bytes) { kvtest::WriteBytes(QPath(ext), bytes); }

    // X: 0, 0.5, 1, 1.25, 1.5, 1.75, 2; Y: 0, 0.1 ... 0.5; Z: 0, 2.
    void StandardAxes() {
        RecDT2 r;
        r.SetDistance(0, 0.5f); r.SetCount(0, 2);
        r.SetDistance(1, 0.25f); r.SetCount(1, 4);
        r.SetDistance(10, 0.1f); r.SetCount(10, 5);
        r.SetDistance(20, 2.0f); r.SetCount(20, 1);
        ASSERT_TRUE(WriteRecords(Path("DT2"), std::vector<RecDT2>{r}));
    }

private:
    QTemporaryDir dir_;
    std::string stem_;
};

TEST(OldLayouts, AxisTablesFromTheSpacingFile) {
    OldTask task;
    task.StandardAxes();
    Dt2Axes axes;
    ConvertOutcome o = CheckAxes(task.Path("DT2"), 9069, axes);
    ASSERT_EQ(o.result, 0);
    EXPECT_TRUE(o.message.empty());
    EXPECT_EQ(axes.upperX, 6);
    const std::vector<float> x(axes.x.begin(), axes.x.begin() + 7);
    EXPECT_EQ(x, (std::vector<float>{0.0f, 0.5f, 1.0f, 1.25f, 1.5f, 1.75f, 2.0f}));
    struct Case { int32_t number; float coordinate; };
    const Case cases[] = {{3, 1.0f}, {7, 2.0f}, {9, 0.0f}, {0, 0.0f}, {-3, 0.0f}, {100, 0.0f}, {101, 0.0f},
                          {2147483647, 0.0f}};
    for (const Case& c : cases) EXPECT_EQ(axes.Coordinate(0, c.number), c.coordinate) << c.number;
    EXPECT_EQ(axes.Coordinate(2, 2), 2.0f);

    // Tables are rebuilt at every call: nothing of a longer earlier task stays.
    OldTask other;
    RecDT2 r;
    r.SetDistance(0, 1.0f); r.SetCount(0, 1);
    r.SetDistance(10, 1.0f); r.SetCount(10, 1);
    r.SetDistance(20, 1.0f); r.SetCount(20, 1);
    ASSERT_TRUE(WriteRecords(other.Path("DT2"), std::vector<RecDT2>{r}));
    ASSERT_EQ(CheckAxes(other.Path("DT2"), 9069, axes).result, 0);
    EXPECT_EQ(axes.Coordinate(0, 2), 1.0f);
    EXPECT_EQ(axes.Coordinate(0, 5), 0.0f);
}

TEST(OldLayouts, AxisLimitAndMissingAxes) {
    struct Case { const char* what; int dir; int count; int16_t result; std::vector<int> ids; };
    const Case cases[] = {
        {"99 intervals in X", 0, 99, 0, {}},
        {"100 intervals in X", 0, 100, 1, {2013, 9069}},
        {"100 intervals in Y", 1, 100, 1, {2014, 9069}},
        {"100 intervals in Z", 2, 100, 1, {5017, 9069}},
        {"no interval in Z", 2, 0, 1, {2015, 9069}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        OldTask task;
        RecDT2 r;
        for (int d = 0; d < 3; ++d) {
            r.SetDistance(10 * d, 0.01f);
            r.SetCount(10 * d, d == c.dir ? c.count : 2);
        }
        // Counts of 0 or below add nothing.
        r.SetDistance(10 * c.dir + 1, 5.0f);
        r.SetCount(10 * c.dir + 1, -4);
        ASSERT_TRUE(WriteRecords(task.Path("DT2"), std::vector<RecDT2>{r}));
        Dt2Axes axes;
        ConvertOutcome o = CheckAxes(task.Path("DT2"), 9069, axes);
        EXPECT_EQ(o.result, c.result);
        EXPECT_EQ(o.message.textIds, c.ids);
    }
}

TEST(OldLayouts, RegionPagesOf560Bytes) {
    OldTask task;
    task.StandardAxes();
    std::string old;
    for (int page = 0; page < 3; ++page) {
        RecordBuffer b(560);
        for (int r = 0; r < 10; ++r) {
            b.SetI32(4 * r, r % 2);
            b.SetText(40 + 20 * r, 20, "Cihla " + std::to_string(page * 10 + r));
            b.SetF32(240 + 4 * r, 0.8f + static_cast<float>(r));
            b.SetF32(280 + 4 * r, 10.0f + static_cast<float>(r));
            const int32_t numbers[6] = {2, 3, 2, 6, 1, 2};  // i1 i2 j1 j2 k1 k2
            for (int e = 0; e < 6; ++e) b.SetI32(320 + 40 * e + 4 * r, numbers[e]);
        }
        b.SetI32(320 + 4 * 9, 150);  // beyond the tables: no coordinate
        old += b.bytes();
    }
    task.Put("DT3", old);
    ConvertOutcome o = TransformDt3(task.Path("DT3"));
    ASSERT_EQ(o.result, 0);
    const auto pages = ReadRecords<RecDT3>(task.Path("DT3"));
    ASSERT_EQ(task.Bytes("DT3").size(), 3u * 7640);
    EXPECT_FALSE(QFile::exists(task.QPath("trf")));
    for (int page = 0; page < 3; ++page)
        for (int r = 0; r < 10; ++r) {
            SCOPED_TRACE(page * 10 + r);
            const RecDT3& p = pages[page];
            EXPECT_EQ(p.Used(r), r % 2);
            EXPECT_EQ(p.Name(r), "Cihla " + std::to_string(page * 10 + r));
            for (int d = 0; d < 3; ++d) {
                EXPECT_EQ(p.Lambda(r, d), 0.8f + static_cast<float>(r));
                EXPECT_EQ(p.Mu(r, d), 10.0f + static_cast<float>(r));
            }
            EXPECT_EQ(p.HeatSource(r), 0.0f);
            EXPECT_EQ(p.LambdaMark(r), 0);
            EXPECT_EQ(p.MuMark(r), 0);
            EXPECT_EQ(p.OldAxisNumber(r, kX2), 3);
            EXPECT_EQ(p.OldAxisNumber(r, kY2), 6);
            EXPECT_EQ(p.Box(r, kX1), r == 9 ? 0.0f : 0.5f);  // row 9 names axis 150
            EXPECT_EQ(p.Box(r, kX2), 1.0f);
            EXPECT_EQ(p.Box(r, kY1), 0.1f);
            EXPECT_EQ(p.Box(r, kY2), 0.5f);
            EXPECT_EQ(p.Box(r, kZ1), 0.0f);
            EXPECT_EQ(p.Box(r, kZ2), 2.0f);
        }
    EXPECT_EQ(pages[0].OldAxisNumber(9, kX1), 150);
    EXPECT_EQ(pages[0].Box(9, kX1), 0.0f);
    // The calculator state and the reserved range start empty.
    const std::string& b = pages[1].buf.bytes();
    EXPECT_EQ(b.substr(780, 6220 - 780), std::string(6220 - 780, '\0'));
    EXPECT_EQ(b.substr(7240), std::string(400, '\0'));
}

TEST(OldLayouts, RegionFilesChosenByLength) {
    struct Case { const char* what; size_t length; size_t newLength; };
    const Case cases[] = {
        {"19 x 560 converted as 560-byte pages", 10640, 19 * 7640},
        {"25 x 560 converted as two 7000-byte pages", 14000, 2 * 7640},
        {"7 x 760", 5320, 7 * 7640},
        {"20 x 560 not recognised", 11200, 11200},
        {"19 current pages kept", 19 * 7640, 19 * 7640},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        OldTask task;
        task.StandardAxes();
        const std::string old = RandomBytes(c.length, static_cast<unsigned>(c.length));
        task.Put("DT3", old);
        ConvertOutcome o = TransformDt3(task.Path("DT3"));
        EXPECT_EQ(o.result, 0);
        const std::string now = task.Bytes("DT3");
        ASSERT_EQ(now.size(), c.newLength);
        if (c.newLength == c.length) {
            EXPECT_EQ(now, old);
            continue;
        }
        const size_t oldRec = old.size() / (c.newLength / 7640);
        if (oldRec == 560) continue;  // mapped field by field, see above
        for (size_t n = 0; n < c.newLength / 7640; ++n) {
            // Every old byte is copied to the same offset; the box edges come
            // from the axis numbers, the rest stays zero.
            EXPECT_EQ(now.substr(n * 7640, oldRec), old.substr(n * oldRec, oldRec));
            const std::string tail = now.substr(n * 7640 + 7000, 640);
            if (oldRec == 7000) { EXPECT_EQ(tail.substr(240), std::string(400, '\0')); }
            if (oldRec == 760) { EXPECT_EQ(now.substr(n * 7640 + 760, 6240), std::string(6240, '\0')); }
        }
    }
}

TEST(OldLayouts, ConditionPagesOf440Bytes) {
    OldTask task;
    task.StandardAxes();
    RecordBuffer b(440);
    b.SetBytes(0, RandomBytes(440, 9));
    for (int r = 0; r < 10; ++r)
        for (int e = 0; e < 6; ++e) b.SetI32(40 + 40 * e + 4 * r, 0);
    b.SetI32(40, 3);        // row 0: X1 on axis 3, X2 none
    b.SetI32(40 + 4, 3);    // row 1: X1 = X2 = axis 3, a planar condition
    b.SetI32(80 + 4, 3);
    task.Put("DT4", b.bytes());
    ASSERT_EQ(TransformDt4(task.Path("DT4")).result, 0);
    const std::string now = task.Bytes("DT4");
    ASSERT_EQ(now.size(), 1080u);
    EXPECT_EQ(now.substr(0, 440), b.bytes());
    const auto pages = ReadRecords<RecDT4>(task.Path("DT4"));
    EXPECT_EQ(pages[0].Box(0, kX1), 1.0f);
    EXPECT_EQ(pages[0].Box(0, kX2), 0.0f);
    EXPECT_EQ(pages[0].Box(1, kX1), 1.0f);
    EXPECT_EQ(pages[0].Box(1, kX2), 1.0f);
    EXPECT_EQ(now.substr(680), std::string(400, '\0'));

    // Eleven current pages are also 27 old pages: left alone.
    OldTask current;
    current.StandardAxes();
    const std::string eleven = RandomBytes(11880, 10);
    current.Put("DT4", eleven);
    EXPECT_EQ(TransformDt4(current.Path("DT4")).result, 0);
    EXPECT_EQ(current.Bytes("DT4"), eleven);
}

TEST(OldLayouts, MonthlyRecordGetsTheBalanceDefaults) {
    OldTask task;  // no axes needed
    const std::string old = RandomBytes(256, 11);
    task.Put("MMV", old);
    ASSERT_EQ(TransformMmv(task.Path("MMV")).result, 0);
    const auto recs = ReadRecords<RecMMV>(task.Path("MMV"));
    ASSERT_EQ(task.Bytes("MMV").size(), 388u);
    const RecMMV& m = recs[0];
    EXPECT_EQ(m.buf.bytes().substr(0, 256), old);
    EXPECT_EQ(m.ExteriorVariant(), 2);
    EXPECT_EQ(m.Years(), 1);
    EXPECT_EQ(m.StartMonth(), 10);
    EXPECT_EQ(m.StartMonthComputed(), 1);
    EXPECT_EQ(m.RHSurcharge(), 5.0f);
    EXPECT_EQ(m.buf.bytes().substr(264, 40), std::string(40, '\0'));
    EXPECT_EQ(m.buf.bytes().substr(308), std::string(80, '\0'));
}

TEST(OldLayouts, CurrentAndMissingFilesAreOnlyOpened) {
    struct Case { const char* ext; size_t length; ConvertOutcome (*convert)(const std::string&); };
    const Case cases[] = {
        {"DT3", 2 * 7640, TransformDt3}, {"DT4", 2 * 1080, TransformDt4}, {"MMV", 388, TransformMmv},
        {"DT3", 0, TransformDt3},        {"DT4", 0, TransformDt4},        {"MMV", 0, TransformMmv},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.ext) + " " + std::to_string(c.length));
        OldTask task;  // no stem.DT2: a conversion would fail
        const std::string bytes = RandomBytes(c.length, 12);
        task.Put(c.ext, bytes);
        EXPECT_EQ(c.convert(task.Path(c.ext)).result, 0);
        EXPECT_EQ(task.Bytes(c.ext), bytes);
        EXPECT_FALSE(QFile::exists(task.QPath("DT2")));

        OldTask missing;
        EXPECT_EQ(c.convert(missing.Path(c.ext)).result, 0);
        EXPECT_TRUE(QFile::exists(missing.QPath(c.ext)));
        EXPECT_EQ(missing.Bytes(c.ext), "");
    }
}

TEST(OldLayouts, FailuresLeaveTheDataFileAsItWas) {
    const std::string old = RandomBytes(3 * 560, 13);
    {
        SCOPED_TRACE("no spacing file");
        OldTask task;
        task.Put("DT3", old);
        ConvertOutcome o = TransformDt3(task.Path("DT3"));
        EXPECT_EQ(o.result, -1);
        EXPECT_EQ(o.message.textIds, (std::vector<int>{2015, 9069}));
        EXPECT_FALSE(o.message.critical);
        EXPECT_TRUE(QFile::exists(task.QPath("DT2")));  // created empty
        EXPECT_EQ(task.Bytes("DT3"), old);
    }
    {
        SCOPED_TRACE("the temporary file cannot be made");
        // A data file's name so long that no temporary file's name fits
        // beside it.
        OldTask task(std::string(246, 's'));
        OldTask axes;
        axes.StandardAxes();
        task.Put("DT2", axes.Bytes("DT2"));
        task.Put("DT3", old);
        ConvertOutcome o = TransformDt3(task.Path("DT3"));
        EXPECT_EQ(o.result, -1);
        EXPECT_TRUE(o.message.empty());
        EXPECT_EQ(task.Bytes("DT3"), old);
    }
    {
        SCOPED_TRACE("the converted file cannot take the data file's place");
        OldTask task;
        task.StandardAxes();
        // A data file that is in fact a folder of that name cannot be replaced.
        QDir().mkpath(task.QPath("MMV"));
        kvtest::WriteBytes(task.QPath("MMV") + "/keep", "x");
        ConvertOutcome o = TransformMmv(task.Path("MMV"));
        EXPECT_EQ(o.result, -1);
        EXPECT_TRUE(QFile::exists(task.QPath("MMV") + "/keep"));
        EXPECT_FALSE(QFile::exists(task.QPath("trf")));
    }
}

// A task folder may be open to everyone. Whatever another user put under a
// name beside the data file beforehand is never written through: the
// converted file takes the data file's place under a temporary name of its
// own, and a missing file is made where a link that leads nowhere stood,
// never where it points.
TEST(OldLayouts, NothingIsWrittenThroughALinkBesideTheDataFile) {
    const std::string rootOnly = "root-only bytes\n";
    auto elsewhere = [](OldTask& task) {
        const QString folder = task.Folder() + "/elsewhere";
        QDir().mkpath(folder);
        kvtest::WriteBytes(folder + "/target", "root-only bytes\n");
        return folder;
    };
    auto isLink = [](const QString& path) { return QFileInfo(path).isSymLink(); };
    {
        struct Case { const char* what; bool folder; };
        for (const Case& c : {Case{"a link under stem.trf", false}, Case{"a folder under stem.trf", true}}) {
            SCOPED_TRACE(c.what);
            OldTask task;
            task.StandardAxes();
            const QString folder = elsewhere(task);
            const std::string old = RandomBytes(3 * 560, 14);
            task.Put("DT3", old);
            if (c.folder) QDir().mkpath(task.QPath("trf"));
            else QFile::link(folder + "/target", task.QPath("trf"));
            EXPECT_EQ(TransformDt3(task.Path("DT3")).result, 0);
            EXPECT_TRUE(kvtest::ReadBytes(folder + "/target") == rootOnly) << "written through the link";
            EXPECT_FALSE(isLink(task.QPath("DT3")));
            EXPECT_EQ(task.Bytes("DT3").size(), 3u * 7640);
            // What stood under stem.trf is not the program's: left as it stood.
            EXPECT_EQ(c.folder ? QFileInfo(task.QPath("trf")).isDir() : isLink(task.QPath("trf")), true);
            // No temporary file is left.
            const QStringList hidden =
                QDir(task.Folder()).entryList({QStringLiteral(".*")}, QDir::Files | QDir::Hidden | QDir::System);
            EXPECT_TRUE(hidden.isEmpty()) << hidden.join(' ').toStdString();
        }
    }
    struct Missing {
        const char* ext;
        ConvertOutcome (*convert)(const std::string&);
        int16_t result;
    };
    const Missing missing[] = {
        {"DT3", TransformDt3, 0}, {"DT4", TransformDt4, 0}, {"MMV", TransformMmv, 0}, {"DT2", nullptr, 1}};
    for (const Missing& c : missing) {
        SCOPED_TRACE(std::string("a link that leads nowhere under stem.") + c.ext);
        OldTask task;
        const QString folder = elsewhere(task);
        ASSERT_TRUE(QFile::link(folder + "/made", task.QPath(c.ext)));
        Dt2Axes axes;
        const ConvertOutcome o = c.convert ? c.convert(task.Path(c.ext)) : CheckAxes(task.Path(c.ext), 9069, axes);
        EXPECT_EQ(o.result, c.result);
        EXPECT_FALSE(QFileInfo::exists(folder + "/made"));
        EXPECT_FALSE(isLink(task.QPath(c.ext)));
        EXPECT_TRUE(QFileInfo(task.QPath(c.ext)).isFile());
        EXPECT_EQ(task.Bytes(c.ext), "");
    }
}

// What another user put under a data file's or the spacing file's name in a
// folder open to everyone is neither read nor waited on: a named pipe is
// refused at once, and a link is not followed, so no file of this user's it
// leads to is taken for the task's axes or copied into the task.
TEST(OldLayouts, WhatStandsUnderADataFilesNameIsNeitherFollowedNorWaitedOn) {
    enum class Put { Pipe, LinkToAFile };
    struct Case {
        const char* what;
        const char* ext;  // the name something is put under
        Put put;
        const char* converted;
        ConvertOutcome (*convert)(const std::string&);
        std::vector<int> message;
    };
    const Case cases[] = {
        {"a named pipe under the spacing file's name", "DT2", Put::Pipe, "DT3", TransformDt3, {2012, 9069}},
        {"a link to another file under the spacing file's name", "DT2", Put::LinkToAFile, "DT3", TransformDt3,
         {2012, 9069}},
        {"a named pipe under the region file's name", "DT3", Put::Pipe, "DT3", TransformDt3, {6505}},
        {"a link to another file under the monthly file's name", "MMV", Put::LinkToAFile, "MMV", TransformMmv,
         {6505}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        OldTask task;
        OldTask elsewhere;  // the other file: axes of their own, an older monthly record
        elsewhere.StandardAxes();
        elsewhere.Put("MMV", RandomBytes(256, 16));
        const std::string old = RandomBytes(3 * 560, 15);
        if (std::string_view(c.ext) != "DT3") task.Put("DT3", old);
        const std::string name = task.Path(c.ext);
        if (c.put == Put::Pipe) {
            ASSERT_EQ(::mkfifo(name.c_str(), 0666), 0);
        } else {
            ASSERT_TRUE(QFile::link(elsewhere.QPath(c.ext), QString::fromStdString(name)));
        }
        const std::string otherBytes = elsewhere.Bytes(c.ext);
        ConvertOutcome o;
        const bool inTime = kvtest::EndsWithinBesidePipe(kvtest::kHangGuard, name,
                                                         [&] { o = c.convert(task.Path(c.converted)); });
        EXPECT_TRUE(inTime) << "the conversion waited on what stands under the name";
        EXPECT_EQ(o.result, -1);
        EXPECT_EQ(o.message.textIds, c.message);
        if (std::string_view(c.ext) != "DT3") {
            EXPECT_EQ(task.Bytes("DT3"), old);
        }
        EXPECT_EQ(elsewhere.Bytes(c.ext), otherBytes);
        EXPECT_EQ(std::filesystem::symlink_status(name).type(), c.put == Put::Pipe
                                                                    ? std::filesystem::file_type::fifo
                                                                    : std::filesystem::file_type::symlink);
    }
}

// The older layout's data file another user put into a folder open to
// everyone may be a program of theirs with its set-uid bit: converted, it is
// never a set-id program, and stays that user's, never an administrator's;
// a file of this user's own keeps its permissions, less such bits.
TEST(OldLayouts, AConvertedFileKeepsOnlyItsOwnUsersModeNeverASetIdBit) {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    struct Case { const char* what; bool others; mode_t after; uid_t owner; };
    std::vector<Case> cases = {{"the user's own file", false, 0755, ::geteuid()}};
    // Only an administrator can give a file to another user.
    if (::geteuid() == 0) cases.push_back({"another user's file", true, 0666 & ~mask, 65534});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        OldTask task("blok");
        const std::string program = std::string("\x7f" "ELF\2\1\1", 7) + RandomBytes(249, 17);
        task.Put("MMV", program);
        ASSERT_EQ(::chmod(task.Path("MMV").c_str(), 04755), 0);
        if (c.others) {
            ASSERT_EQ(::chown(task.Path("MMV").c_str(), 65534, 65534), 0);
        }
        ASSERT_EQ(TransformMmv(task.Path("MMV")).result, 0);
        struct stat st {};
        ASSERT_EQ(::lstat(task.Path("MMV").c_str(), &st), 0);
        EXPECT_EQ(task.Bytes("MMV").substr(0, 256), program);
        EXPECT_EQ(st.st_uid, c.owner);
        EXPECT_EQ(st.st_mode & 07777, c.after) << std::oct << (st.st_mode & 07777);
    }
}

TEST(OldLayouts, FileNamesInAnyCase) {
    OldTask task;
    task.StandardAxes();
    task.Put("dt4", std::string(440, '\0'));
    ASSERT_EQ(TransformDt4(task.Path("DT4")).result, 0);
    EXPECT_EQ(task.Bytes("dt4").size(), 1080u);
    EXPECT_FALSE(QFile::exists(task.QPath("DT4")));
}

}  // namespace
