#include "main/input/trn_writer.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <deque>
#include <functional>
#include <limits>
#include <optional>
#include <initializer_list>
#include <string>
#include <vector>

#include <cerrno>
#include <unistd.h>

#include "common/trn/trn_reader.h"
#include "common/trn/trn_region_section.h"
#include "main/task/records.h"
#include "platform/core/files.h"
#include "tests/support/flock_failure.h"
#include "tests/support/test_support.h"

using namespace kv;

namespace {

// The task description form as the writer sees it: records what would be
// shown and answers the questions from a script.
class ScriptedUi : public TrnGenerationUi, public NetPanel {
public:
    std::vector<std::string> captions, questions, warnings, messages;
    std::deque<bool> answers;  // true = Yes

    void ShowProgress(const std::string& caption) override { captions.push_back(caption); }
    bool AskEndAnyway(const std::string& text) override {
        questions.push_back(text);
        if (answers.empty()) {
            ADD_FAILURE() << "unexpected question: " << text;
            return false;
        }
        const bool a = answers.front();
        answers.pop_front();
        return a;
    }
    void ShowWarning(const std::string& first, const std::string& second) override {
        warnings.push_back(first + "\n" + second);
    }
    void ShowMessage(const std::string& text, const std::string&, bool) override {
        messages.push_back(text);
    }
    NetPanel& Net() override { return *this; }
    // The record files the tests write are files.
    bool ReportNotARegularFile(const std::vector<std::string>&) override { return false; }

    std::string LimitText() const override { return limit; }
    std::string RatioText(int) const override { return ratio; }
    std::string LengthText(int) const override { return length; }
    void SetLimitText(const std::string& t) override { limit = t; }
    void SetRatioText(int, const std::string& t) override { ratio = t; }
    void SetLengthText(int, const std::string& t) override { length = t; }
    std::string limit, ratio, length;
};

struct Region {
    float box[6];
    float lambda[3] = {1.5f, 1.5f, 1.5f};
    float mu[3] = {20, 20, 20};
    float heat = 0;
    std::string name = "Beton";
    int32_t used = 1;
};

struct Condition {
    float box[6];
    float t = -15, alfa = 0.04f, fi = 84, alfaP = 10;
    int32_t used = 1;
};

// A task in a temporary folder: its stem, header and record files.
class Task {
public:
    Task() : stem_(dir_.path().toStdString() + "/uloha.") {
        header.SetTaskName("Roh");
        header.SetAuthor("Novák");
        header.SetDate("1.2.2024");
        header.SetOrder("");
        header.SetVariant(std::string(50, 'A'));
        header.SetMinAxesX(3);
        header.SetMinAxesY(3);
        header.SetMinAxesZ(3);
        header.SetMaxUnknowns(1000);
    }
    const std::string& Stem() const { return stem_; }
    std::string Trn() const { return stem_ + "TRN"; }
    std::string TrnBytes() const { return kvtest::ReadBytes(QString::fromStdString(Trn())); }
    bool TrnExists() const { return plat::FileExistsNoCase(Trn()); }

    // Rows fill pages of ten in order; `firstRow` skips rows of page 1.
    void SetRegions(const std::vector<Region>& regions, int firstRow = 0) {
        std::vector<RecDT3> pages;
        int slot = firstRow;
        for (const Region& r : regions) {
            if (slot / kRowsPerPage >= int(pages.size())) pages.resize(slot / kRowsPerPage + 1);
            RecDT3& page = pages[slot / kRowsPerPage];
            const int row = slot % kRowsPerPage;
            page.SetUsed(row, r.used);
            page.SetName(row, r.name);
            for (int d = 0; d < 3; ++d) {
                page.SetLambda(row, d, r.lambda[d]);
                page.SetMu(row, d, r.mu[d]);
            }
            page.SetHeatSource(row, r.heat);
            for (int e = 0; e < 6; ++e) page.SetBox(row, e, r.box[e]);
            ++slot;
        }
        ASSERT_TRUE(WriteRecords(stem_ + "DT3", pages));
    }
    void SetConditions(const std::vector<Condition>& conditions) {
        std::vector<RecDT4> pages;
        int slot = 0;
        for (const Condition& c : conditions) {
            if (slot / kRowsPerPage >= int(pages.size())) pages.resize(slot / kRowsPerPage + 1);
            RecDT4& page = pages[slot / kRowsPerPage];
            const int row = slot % kRowsPerPage;
            page.SetUsed(row, c.used);
            page.SetT(row, c.t);
            page.SetAlfa(row, c.alfa);
            page.SetFi(row, c.fi);
            page.SetAlfaP(row, c.alfaP);
            for (int e = 0; e < 6; ++e) page.SetBox(row, e, c.box[e]);
            ++slot;
        }
        ASSERT_TRUE(WriteRecords(stem_ + "DT4", pages));
    }
    TrnGenerationResult Generate() { return GenerateTrn(stem_, header, ui, state); }

    RecDT1 header;
    ScriptedUi ui;
    TrnWriterState state;

private:
    QTemporaryDir dir_;
    std::string stem_;
};

std::string Lines(std::initializer_list<std::string> lines) {
    std::string s;
    for (const std::string& l : lines) s += l + "\r\n";
    return s;
}

std::string Pad(const std::string& s, size_t n) { return s + std::string(n - s.size(), ' '); }

// The header texts of the Task fixture (name, author, date, order, variant).
std::string HeaderTexts() {
    return Lines({Pad("Roh", 50), Pad("Nov\xE1k", 50), "1.2.2024  ", std::string(50, ' '),
                  std::string(50, 'A')});
}

// Two planar conditions on the faces x = 0 and x = 1 of the unit cube.
std::vector<Condition> TwoPlanes() {
    Condition outside{{0, 0, 0, 1, 0, 1}};
    Condition inside{{1, 1, 0, 1, 0, 1}, 20, 0.125f, 50, 20};
    return {outside, inside};
}

const std::string kPatchesOfTwoPlanes =
    Lines({"-1000", " 1", " 1", " 1", " 1", " 3", " 1", " 3", "-15", " 25", " 84", " 10", " 2",
           " 3", " 3", " 1", " 3", " 1", " 3", " 20", " 8", " 50", " 20"});

const std::string kHalfAxes = Lines({" .5", " 1", " .5", " 1"});

}  // namespace

TEST(GenerateTrn, SingleBoxIsWrittenByteForByte) {
    Task task;
    task.SetRegions({Region{{0, 1, 0, 1, 0, 1}}});
    task.SetConditions(TwoPlanes());
    const TrnGenerationResult r = task.Generate();
    EXPECT_EQ(r.outcome, TrnOutcome::Written);
    EXPECT_EQ(r.result, 0);
    // The unit cube on a grid of 3 × 3 × 3 lines (NX = NY: Y runs fastest).
    const std::string expected =
        HeaderTexts() +
        Lines({"-15", " 20", " 2008", " 8", " 27", " 27", " 1", " 0", " 3", " 3", " 3"}) +
        Lines({" 1.5", " 1.5", " 1.5", " 20", " 20", " 20", " 0"}) + kHalfAxes + kHalfAxes +
        kHalfAxes + Lines({" 1", " 1", " 2", " 2", " 2"}) + kPatchesOfTwoPlanes;
    EXPECT_EQ(task.TrnBytes(), expected);
    EXPECT_TRUE(task.ui.questions.empty());
    EXPECT_TRUE(task.ui.warnings.empty());
    ASSERT_GE(task.ui.captions.size(), 5u);
    EXPECT_EQ(task.ui.captions.front(), "Generování základních údajů o úloze");
    EXPECT_EQ(task.ui.captions.back(), "Přiřazování okrajových podmínek povrchům");

    // Two runs with unchanged data write identical files.
    EXPECT_EQ(task.Generate().outcome, TrnOutcome::Written);
    EXPECT_EQ(task.TrnBytes(), expected);
}

TEST(GenerateTrn, ZonesOfOverlappingRegionsAndBothNumberings) {
    struct Case {
        const char* what;
        std::vector<Region> regions;
        int minAxesY;
        std::string counts;  // NE, NN, NU, NM, heat sources, NX, NY, NZ
        std::string zones;
    } cases[] = {
        {"two overlapping regions, NX = NY",
         {Region{{0, 1, 0, 1, 0, 1}}, Region{{0.5f, 1, 0, 1, 0, 1}, {.035f, .035f, .035f}}},
         3,
         Lines({" 8", " 27", " 27", " 2", " 0", " 3", " 3", " 3"}),
         Lines({" 1", " 1", " 2", " 2", " 2", " 1", " 3", " 4", " 1", " 2"})},
        {"NX < NY",
         {Region{{0, 1, 0, 2, 0, 1}}},
         5,
         Lines({" 16", " 45", " 45", " 1", " 0", " 3", " 5", " 3"}),
         Lines({" 1", " 1", " 2", " 4", " 2"})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Task task;
        task.header.SetMinAxesY(c.minAxesY);
        task.SetRegions(c.regions);
        task.SetConditions({Condition{{0, 0, 0, 1, 0, 1}}});
        ASSERT_EQ(task.Generate().outcome, TrnOutcome::Written);
        const std::string bytes = task.TrnBytes();
        const size_t countsAt = HeaderTexts().size() + Lines({"-15", "-15", " 2008"}).size();
        EXPECT_EQ(bytes.substr(countsAt, c.counts.size()), c.counts);
        const size_t zonesAt = bytes.find(c.zones + "-1000\r\n");
        EXPECT_NE(zonesAt, std::string::npos) << bytes;
        // The reader numbers the elements the same way: the zones cover the
        // elements of the boxes.
        trn::TrnReadResult read =
            trn::ReadTrnBytes(bytes, trn::RulesFor(trn::TrnCaller::Panel), trn::TrnSection::Patches);
        ASSERT_TRUE(read.ok()) << trn::TrnErrorText(read.error);
        EXPECT_EQ(read.content.zones.size(), c.regions.size());
    }
}

TEST(GenerateTrn, NegativeMuIsWrittenAsZeroAndAsEnteredInTheRegionSection) {
    Task task;
    Region r{{0, 1, 0, 1, 0, 1}};
    r.mu[1] = -1;
    task.SetRegions({r});
    task.SetConditions(TwoPlanes());
    ASSERT_EQ(task.Generate().outcome, TrnOutcome::Written);
    const std::string withoutSection = task.TrnBytes();
    EXPECT_NE(withoutSection.find(Lines({" 1.5", " 1.5", " 1.5", " 20", " 0", " 20", " 0"})),
              std::string::npos);

    ConvertMessage message;
    const trn::TrnAppendStatus status =
        trn::AppendDt3ToTrn(task.Trn(), [&](int32_t& pages, std::vector<trn::TrnRegionRowInput>& rows) {
            return LoadRegionRowsForTrn(task.Stem() + "DT3", pages, rows, &message);
        });
    ASSERT_EQ(status, trn::TrnAppendStatus::Appended);
    EXPECT_EQ(task.TrnBytes(),
              withoutSection + Lines({"!@#Korva2008!@#", "Beton               ", " 1.5", " 1.5",
                                      " 1.5", " 20", "-1", " 20", " 0", " 0", " 1", " 0", " 1",
                                      " 0", " 1"}));
    // The calculation reads everything, the region rows included.
    trn::TrnReadResult read =
        trn::ReadTrnFile(task.Trn(), trn::TrnCaller::Calc, trn::TrnSection::RegionRows);
    ASSERT_TRUE(read.ok()) << trn::TrnErrorText(read.error);
    EXPECT_FLOAT_EQ(read.content.materials[0].muY, 0.0f);
    EXPECT_FLOAT_EQ(read.content.regionRows[0].muY, -1.0f);
    EXPECT_EQ(read.content.patchList.patches.size(), 2u);
}

TEST(GenerateTrn, RegionWithoutConductivityIsRefused) {
    for (const bool yes : {false, true}) {
        Task task;
        Region good{{0, 1, 0, 1, 0, 1}};
        Region bad{{0, 1, 0, 1, 0, 1}};
        bad.lambda[1] = 0;
        // Page 1 is full; the bad row is row 3 of page 2, which its editor labels 13.
        std::vector<Region> regions(12, good);
        regions.push_back(bad);
        task.SetRegions(regions);
        task.SetConditions(TwoPlanes());
        kvtest::WriteBytes(QString::fromStdString(task.Trn()), "an earlier solver input\r\n");
        task.ui.answers = {yes};
        const TrnGenerationResult r = task.Generate();
        EXPECT_EQ(r.textId, kTrnTextBadLambda);
        EXPECT_EQ(r.result, yes ? 0 : -1);
        EXPECT_EQ(r.outcome, yes ? TrnOutcome::EndedWithoutFile : TrnOutcome::KeepOpen);
        ASSERT_EQ(task.ui.questions.size(), 1u);
        EXPECT_EQ(task.ui.questions[0],
                  "Chybně zadaná tepelná vodivost oblasti (řádek č.  13) na formuláři pro zadání "
                  "oblastí č.  2.\nChcete přesto ukončit zadávání?");
        EXPECT_FALSE(task.TrnExists());
    }
}

namespace {

// A region without conductivity: the question about it, answered No,
// discards the task's stale solver input.
void SetRegionWithoutConductivity(Task& task) {
    Region bad{{0, 1, 0, 1, 0, 1}};
    bad.lambda[0] = 0;
    task.SetRegions({bad});
    task.SetConditions(TwoPlanes());
    task.ui.answers = {false};
}

}  // namespace

// A question answered No discards the task's stale solver input, and only
// that file: ULOHA.trn beside uloha.TRN is another task's (this folder may
// hold both), which the name would resolve to once uloha.TRN is gone.
TEST(GenerateTrn, DiscardingTheStaleInputLeavesATwinOfAnotherTask) {
    Task task;
    SetRegionWithoutConductivity(task);
    const QString own = QString::fromStdString(task.Trn());
    const QString twin = QFileInfo(own).path() + "/ULOHA.trn";
    kvtest::WriteBytes(own, "an earlier solver input\r\n");
    kvtest::WriteBytes(twin, "the other task's solver input\r\n");
    EXPECT_EQ(task.Generate().outcome, TrnOutcome::KeepOpen);
    EXPECT_FALSE(QFile::exists(own));
    EXPECT_EQ(kvtest::ReadBytes(twin), "the other task's solver input\r\n");
}

// A stale solver input that may not be removed (a folder where only a file's
// owner may remove it) is emptied in place only where it is the program's
// own file: a link that another user put there, or another user's file,
// keeps every byte, and so does the file a link leads to.
TEST(GenerateTrn, AStaleInputThatMayNotBeRemovedIsEmptiedOnlyWhereItIsTheProgramsOwn) {
    struct Case {
        const char* what;
        bool link;
        int owner;  // -1: the user's own
        std::string left;
    };
    std::vector<Case> cases = {
        {"the program's own file", false, -1, ""},
        {"a link to a root-only file", true, -1, "an earlier solver input\r\n"},
    };
    if (::geteuid() == 0) cases.push_back({"another user's file", false, 65534, "an earlier solver input\r\n"});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Task task;
        SetRegionWithoutConductivity(task);
        const QString trn = QString::fromStdString(task.Trn());
        const QString elsewhere = QFileInfo(trn).path() + "/elsewhere";
        QDir().mkpath(elsewhere);
        const QString written = c.link ? elsewhere + "/root-only" : trn;
        kvtest::WriteBytes(written, "an earlier solver input\r\n");
        if (c.link) {
            ASSERT_TRUE(QFile::link(written, trn));
        }
        if (c.owner >= 0) {
            ASSERT_EQ(::chown(written.toUtf8().constData(), c.owner, c.owner), 0);
        }
        {
            kvtest::UnlinkFails mayNotBeRemoved(task.Trn(), EPERM);
            EXPECT_EQ(task.Generate().outcome, TrnOutcome::KeepOpen);
        }
        EXPECT_EQ(kvtest::ReadBytes(written), c.left);
        EXPECT_EQ(QFileInfo(trn).isSymLink(), c.link);
    }
}

// Damaged record files: a value that is no finite number is never written
// into the solver input; the question names the form, the row and the field
// as the editors show them, and no stem.TRN is left.
TEST(GenerateTrn, AValueThatIsNoFiniteNumberIsRefusedWithItsFormRowAndField) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    const Region cube{{0, 1, 0, 1, 0, 1}};
    struct Case {
        const char* what;
        std::function<void(std::vector<Region>&, std::vector<Condition>&)> damage;
        const char* question;
    };
    const Case cases[] = {
        {"NaN λ in y, row 3 of form 2 (labelled 13)",
         [&](std::vector<Region>& rs, std::vector<Condition>&) { rs[12].lambda[1] = nan; },
         "Hodnota „λ (y)“ (řádek č. 13) na formuláři pro zadání oblastí č. 2 není konečné číslo (NaN)."},
        {"infinite μ in x", [&](std::vector<Region>& rs, std::vector<Condition>&) { rs[0].mu[0] = inf; },
         "Hodnota „μ (x)“ (řádek č. 1) na formuláři pro zadání oblastí č. 1 není konečné číslo (Inf)."},
        {"NaN heat source", [&](std::vector<Region>& rs, std::vector<Condition>&) { rs[4].heat = nan; },
         "Hodnota „Vnitřní zdroj tepla“ (řádek č. 5) na formuláři pro zadání oblastí č. 1 není konečné číslo "
         "(NaN)."},
        {"NaN region edge Z2", [&](std::vector<Region>& rs, std::vector<Condition>&) { rs[1].box[5] = nan; },
         "Hodnota „Z2“ (řádek č. 2) na formuláři pro zadání oblastí č. 1 není konečné číslo (NaN)."},
        {"-Inf condition edge X1", [&](std::vector<Region>&, std::vector<Condition>& cs) { cs[1].box[0] = -inf; },
         "Hodnota „X1“ (řádek č. 2) na formuláři pro zadání okrajových podmínek č. 1 není konečné číslo (-Inf)."},
        {"NaN temperature", [&](std::vector<Region>&, std::vector<Condition>& cs) { cs[0].t = nan; },
         "Hodnota „Teplota“ (řádek č. 1) na formuláři pro zadání okrajových podmínek č. 1 není konečné číslo "
         "(NaN)."},
        {"NaN Rs (would be perfect contact)", [&](std::vector<Region>&, std::vector<Condition>& cs) { cs[1].alfa = nan; },
         "Hodnota „Rs“ (řádek č. 2) na formuláři pro zadání okrajových podmínek č. 1 není konečné číslo (NaN)."},
        {"infinite humidity", [&](std::vector<Region>&, std::vector<Condition>& cs) { cs[0].fi = inf; },
         "Hodnota „R.H.“ (řádek č. 1) na formuláři pro zadání okrajových podmínek č. 1 není konečné číslo "
         "(Inf)."},
        {"NaN h,p", [&](std::vector<Region>&, std::vector<Condition>& cs) { cs[1].alfaP = nan; },
         "Hodnota „h,p“ (řádek č. 2) na formuláři pro zadání okrajových podmínek č. 1 není konečné číslo "
         "(NaN)."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (const bool yes : {false, true}) {
            Task task;
            std::vector<Region> regions(13, cube);
            std::vector<Condition> conditions = TwoPlanes();
            c.damage(regions, conditions);
            task.SetRegions(regions);
            task.SetConditions(conditions);
            kvtest::WriteBytes(QString::fromStdString(task.Trn()), "an earlier solver input\r\n");
            task.ui.answers = {yes};
            const TrnGenerationResult r = task.Generate();
            EXPECT_EQ(r.textId, kTrnTextNotFinite);
            EXPECT_EQ(r.outcome, yes ? TrnOutcome::EndedWithoutFile : TrnOutcome::KeepOpen);
            ASSERT_EQ(task.ui.questions.size(), 1u);
            EXPECT_EQ(task.ui.questions[0], std::string(c.question) + "\nChcete přesto ukončit zadávání?");
            EXPECT_FALSE(task.TrnExists());
        }
    }
    // A row that is not used is not looked at.
    Task task;
    Region unused = cube;
    unused.used = 0;
    unused.lambda[0] = nan;
    task.SetRegions({cube, unused});
    task.SetConditions(TwoPlanes());
    EXPECT_EQ(task.Generate().outcome, TrnOutcome::Written);
    EXPECT_EQ(task.TrnBytes().find("NaN"), std::string::npos);
}

TEST(GenerateTrn, TransferCoefficientFromAlfa) {
    struct Case {
        float alfa, h;
    } cases[] = {{25, 25}, {1, 1}, {0.125f, 8}, {0.5f, 2}, {1.0001f, 1.0001f}, {0, 100000},
                 {-3, 100000}};
    for (const Case& c : cases) EXPECT_FLOAT_EQ(TransferFromAlfa(c.alfa), c.h) << c.alfa;
}

TEST(GenerateTrn, QuestionsAboutTheData) {
    const Region cube{{0, 1, 0, 1, 0, 1}};
    struct Case {
        const char* what;
        std::vector<Region> regions;
        std::vector<Condition> conditions;
        int textId;
        std::string question;
    } cases[] = {
        {"no condition", {cube}, {}, kTrnTextOldOrEmpty,
         "Datový soubor s popisem homogenních oblastí nebo okrajových podmínek má buď starý "
         "formát, nebo je prázdný.\nZadejte prosím chybějící údaje, resp. proveďte "
         "transformaci na formát verze 2017.\nBez úpravy vstupních dat nebude bohužel možné "
         "provést výpočet.\n\nChcete přesto ukončit zadávání?"},
        {"a region box that is flat", {cube, Region{{0.5f, 0.5f, 0, 1, 0, 1}}},
         {Condition{{0, 0, 0, 1, 0, 1}}}, kTrnTextBadRegion,
         "Chybně zadaná oblast (řádek č.  2) na formuláři pro zadání oblastí č.  1.\n"
         "Chcete přesto ukončit zadávání?"},
        {"a reversed condition box", {cube}, {Condition{{1, 0, 0, 1, 0, 1}}},
         kTrnTextBadCondition, "Chyba v umístění okr.podmínky!\nChcete přesto ukončit zadávání?"},
        {"a condition box in the air", {cube}, {Condition{{2, 3, 0, 1, 0, 1}}}, kTrnTextNoPatch,
         "Žádná okrajová podmínka nepřiléhá k povrchu detailu, výpočet by neměl okrajové "
         "podmínky!\nChcete přesto ukončit zadávání?"},
        {"101 conditions", {cube}, std::vector<Condition>(101, Condition{{0, 0, 0, 1, 0, 1}}),
         kTrnTextConditionCount,
         "Příliš mnoho (málo) okr.podmínek!\nChcete přesto ukončit zadávání?"},
        {"101 regions", std::vector<Region>(101, cube), {Condition{{0, 0, 0, 1, 0, 1}}},
         kTrnTextRegionCount, "Příliš mnoho (málo) oblastí!\nChcete přesto ukončit zadávání?"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Task task;
        task.SetRegions(c.regions);
        if (!c.conditions.empty()) task.SetConditions(c.conditions);
        kvtest::WriteBytes(QString::fromStdString(task.Trn()), "stale\r\n");
        task.ui.answers = {false};
        const TrnGenerationResult r = task.Generate();
        EXPECT_EQ(r.textId, c.textId);
        EXPECT_EQ(r.outcome, TrnOutcome::KeepOpen);
        ASSERT_EQ(task.ui.questions.size(), 1u);
        EXPECT_EQ(task.ui.questions[0], c.question);
        EXPECT_FALSE(task.TrnExists());
    }
}

// A grid generation that fails has shown its own message; the writer then
// asks whether to end the input and writes nothing from the partial grid.
TEST(GenerateTrn, FailedGridGenerationWritesNothing) {
    Task task;
    // 20 small regions inside a large one give 42 base axes in every
    // direction, all 74088 grid points in the material.
    std::vector<Region> regions{Region{{0, 1, 0, 1, 0, 1}}};
    for (int n = 0; n < 20; ++n) {
        const float a = 0.01f + 0.045f * float(n), b = a + 0.02f;
        regions.push_back(Region{{a, b, a, b, a, b}});
    }
    task.SetRegions(regions);
    task.SetConditions({Condition{{0, 0, 0, 1, 0, 1}}});
    kvtest::WriteBytes(QString::fromStdString(task.Trn()), "stale\r\n");
    task.ui.answers = {true};
    const TrnGenerationResult r = task.Generate();
    EXPECT_EQ(r.outcome, TrnOutcome::EndedWithoutFile);
    ASSERT_EQ(task.ui.messages.size(), 1u);
    EXPECT_NE(task.ui.messages[0].find("Příliš mnoho neznámých!"), std::string::npos);
    ASSERT_EQ(task.ui.questions.size(), 1u);
    EXPECT_EQ(task.ui.questions[0], "Chcete přesto ukončit zadávání?");
    EXPECT_FALSE(task.TrnExists());
}

// A plate of 128 × 128 cells in air has more faces than a solver input holds.
TEST(GenerateTrn, MoreThan15000PatchesAreRefused) {
    Task task;
    task.header.SetMinAxesX(100);
    task.header.SetMinAxesY(100);
    task.header.SetMaxUnknowns(65000);
    task.SetRegions({Region{{0, 1, 0, 1, 0, 0.01f}}});
    task.SetConditions({Condition{{-0.01f, 1.01f, -0.01f, 1.01f, -0.01f, 0.02f}}});
    task.ui.answers = {false};
    const TrnGenerationResult r = task.Generate();
    EXPECT_EQ(r.textId, kTrnTextTooManyPatches);
    EXPECT_EQ(r.result, -1);
    ASSERT_EQ(task.ui.questions.size(), 1u);
    EXPECT_NE(task.ui.questions[0].find("(nejvýše 15000)."), std::string::npos)
        << task.ui.questions[0];
    EXPECT_FALSE(task.TrnExists());
}

// A condition box with volume around the body gives one patch per element
// face of the body facing an empty cell inside it; every reader takes them.
TEST(GenerateTrn, VolumeConditionRoundTrip) {
    Task task;
    task.SetRegions({Region{{0, 1, 0, 1, 0, 1}}});
    Condition around{{-0.5f, 1.5f, -0.5f, 1.5f, 0, 1.5f}};
    around.t = 20;
    around.alfa = 0.13f;
    task.SetConditions({around});
    ASSERT_EQ(task.Generate().outcome, TrnOutcome::Written);
    for (trn::TrnCaller caller :
         {trn::TrnCaller::Calc, trn::TrnCaller::Panel, trn::TrnCaller::Graphics}) {
        trn::TrnReadResult read = trn::ReadTrnFile(task.Trn(), caller, trn::TrnSection::Patches);
        ASSERT_TRUE(read.ok()) << trn::TrnErrorText(read.error);
        const trn::TrnContent& c = read.content;
        EXPECT_EQ(c.header.te, 20.0f);
        // Grid lines: X and Y -0.5, 0, 0.5, 1, 1.5; Z 0, 0.5, 1, 1.5.
        EXPECT_EQ(c.axisX.coordinates, (std::vector<float>{0, .5f, 1, 1.5f, 2}));
        EXPECT_EQ(c.axisZ.coordinates, (std::vector<float>{0, .5f, 1, 1.5f}));
        // The body's faces at x = 0, x = 1, y = 0, y = 1 (4 each) and its top
        // (4); the bottom lies on the grid boundary.
        const auto& patches = c.patchList.patches;
        ASSERT_EQ(patches.size(), 20u);
        int previousK = 0;
        for (const trn::TrnPatch& p : patches) {
            const int equalPairs = (p.i1 == p.i2) + (p.j1 == p.j2) + (p.k1 == p.k2);
            EXPECT_EQ(equalPairs, 1);
            EXPECT_FLOAT_EQ(p.h, 1.0f / 0.13f);
            EXPECT_GE(p.k1, previousK);  // cells in the order k, j, i
            previousK = p.k1;
        }
        // The first empty cell with a body face is (2, 1, 1): its face at j + 1.
        EXPECT_EQ((std::vector<int>{patches[0].i1, patches[0].i2, patches[0].j1, patches[0].j2,
                                    patches[0].k1, patches[0].k2}),
                  (std::vector<int>{2, 3, 2, 2, 1, 2}));
        EXPECT_TRUE(c.patchList.fileEndsAfterList);
    }
}

// te and ti come from the conditions after an older layout is converted.
TEST(GenerateTrn, BoundaryTemperaturesAfterConversion) {
    Task task;
    task.SetRegions({Region{{0, 1, 0, 1, 0, 1}}});
    // Axis spacing of an older task: one step of 1 m in each direction.
    RecDT2 spacing;
    for (int d = 0; d < 3; ++d) {
        spacing.SetDistance(10 * d, 1.0f);
        spacing.SetCount(10 * d, 1);
    }
    ASSERT_TRUE(WriteRecords(task.Stem() + "DT2", std::vector<RecDT2>{spacing}));
    // Conditions in the 440-byte layout: boxes by axis numbers.
    RecDT4 current;
    const int32_t numbers[2][6] = {{1, 1, 1, 2, 1, 2}, {2, 2, 1, 2, 1, 2}};
    const float temps[2] = {-12, 21};
    for (int r = 0; r < 2; ++r) {
        current.SetUsed(r, 1);
        for (int e = 0; e < 6; ++e) current.SetOldAxisNumber(r, e, numbers[r][e]);
        current.SetT(r, temps[r]);
        current.SetAlfa(r, 0.04f);
        current.SetFi(r, 84);
        current.SetAlfaP(r, 10);
    }
    kvtest::WriteBytes(QString::fromStdString(task.Stem() + "DT4"),
                       current.buf.Bytes(0, 440));
    ASSERT_EQ(task.Generate().outcome, TrnOutcome::Written);
    const std::string bytes = task.TrnBytes();
    const std::string temperatures = Lines({"-12", " 21", " 2008"});
    EXPECT_EQ(bytes.substr(HeaderTexts().size(), temperatures.size()), temperatures);
    // The header values themselves, for a current file.
    EXPECT_FLOAT_EQ(LowestBoundaryTemperature(task.Stem()), -12.0f);
    EXPECT_FLOAT_EQ(HighestBoundaryTemperature(task.Stem()), 21.0f);
}

// te and ti are the lowest and highest temperature the patches carry: of
// the rows whose used flag is 1 (the rows that become patches), whatever
// their temperatures (the calculation refuses a te or ti no patch has).
TEST(GenerateTrn, BoundaryTemperatureDefaults) {
    Task task;
    EXPECT_FLOAT_EQ(LowestBoundaryTemperature(task.Stem()), -15.0f);  // no stem.DT4
    EXPECT_FLOAT_EQ(HighestBoundaryTemperature(task.Stem()), 20.0f);
    struct Case { const char* what; std::vector<Condition> rows; float te, ti; };
    auto row = [](float t, int32_t used) { return Condition{{0, 0, 0, 1, 0, 1}, t, 0.04f, 84, 10, used}; };
    const Case cases[] = {
        {"rows of flag 1 only", {row(-12, 0), row(-20, 2), row(20, 1), row(21, 1)}, 20, 21},
        {"all above 1000 °C", {row(1200, 1), row(1100, 1)}, 1100, 1200},
        {"all below -200 °C", {row(-250, 1), row(-220, 1)}, -250, -220},
        {"no row used", {row(5, 0)}, 1000, -200},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        task.SetConditions(c.rows);
        EXPECT_FLOAT_EQ(LowestBoundaryTemperature(task.Stem()), c.te);
        EXPECT_FLOAT_EQ(HighestBoundaryTemperature(task.Stem()), c.ti);
    }
}

// When the solver input cannot be created, the one of earlier data goes.
TEST(GenerateTrn, StaleSolverInputIsRemovedWhenANewOneCannotBeCreated) {
    QTemporaryDir dir;
    // A task name so long that no temporary file can be made beside it.
    const std::string stem = dir.path().toStdString() + "/" + std::string(247, 'u') + ".";
    const std::string trn = stem + "TRN";
    kvtest::WriteBytes(QString::fromStdString(trn), "an earlier solver input\r\n");
    ASSERT_TRUE(plat::FileExistsNoCase(trn));
    RecDT1 header;
    ScriptedUi ui;
    TrnWriterState state;
    const TrnGenerationResult r = GenerateTrn(stem, header, ui, state);
    EXPECT_EQ(r.outcome, TrnOutcome::NotWritten);
    EXPECT_EQ(r.textId, kTrnTextCannotCreate);
    ASSERT_EQ(ui.warnings.size(), 1u);
    EXPECT_EQ(ui.warnings[0], "Chyba při vytváření souboru *.TRN!\nNebude možné provést výpočet.");
    EXPECT_FALSE(plat::FileExistsNoCase(trn));
}

// A body of 0.1 m in a box of air 1 × 1 × 3 m: the generation keeps the
// unknowns of the body (5 × 5 × 5) far below their limit, while the grid
// of the air (intervals halved from 0.9 and 2.9 m down to the target
// length) has more nodes than the calculation holds.
TEST(GenerateTrn, GridBeyondTheNodeLimitIsAskedAboutLast) {
    auto run = [](Task& task, int32_t countZ, std::deque<bool> answers) {
        task.header.SetMinAxesX(30);
        task.header.SetMinAxesY(30);
        task.header.SetMinAxesZ(countZ);
        task.header.SetMaxUnknowns(DerivedMaxUnknowns(30, 30, countZ));
        task.SetRegions({Region{{0, 0.1f, 0, 0.1f, 0, 0.1f}}});
        task.SetConditions({Condition{{0, 1, 0, 1, 0, 3}}});
        task.ui.answers = std::move(answers);
        return task.Generate();
    };
    // Z: 0.1 m in 4 intervals and 2.9 m in 128 (length target 3 / 69 m).
    const std::string question =
        "Výpočetní síť by měla 37 × 37 × 133 = 182 077 uzlů, o 57 077 více, než výpočet dokáže zpracovat "
        "(nejvýše 125 000).\n"
        "Snižte prosím minimální počty os výpočetní sítě (nyní X 30, Y 30, Z 70).\n"
        "Nejvíce os má síť ve směru osy Z: při ostatních směrech beze změny jich v tomto směru smí mít nejvýše "
        "91, nyní má 133.\n"
        "Ukončíte-li přesto zadávání, soubor *.TRN se vytvoří, výpočet s ním ale nebude možné provést.\n\n"
        "Chcete přesto ukončit zadávání?";
    {
        SCOPED_TRACE("No: the form stays open and no solver input stays");
        Task task;
        kvtest::WriteBytes(QString::fromStdString(task.Trn()), "an older solver input");
        const TrnGenerationResult r = run(task, 70, {false});
        EXPECT_EQ(r.result, -1);
        EXPECT_EQ(r.outcome, TrnOutcome::KeepOpen);
        EXPECT_EQ(r.textId, kTrnTextGridTooLarge);
        ASSERT_EQ(task.ui.questions.size(), 1u);
        EXPECT_EQ(task.ui.questions[0], question);
        EXPECT_FALSE(task.TrnExists());
    }
    {
        SCOPED_TRACE("Yes: the complete file, which the readers refuse as too large");
        Task task;
        const TrnGenerationResult r = run(task, 70, {true});
        EXPECT_EQ(r.result, 0);
        EXPECT_EQ(r.outcome, TrnOutcome::Written);
        ASSERT_TRUE(task.TrnExists());
        trn::TrnReadRules unlimited = trn::RulesFor(trn::TrnCaller::Calc);
        unlimited.maxNodes = unlimited.maxElements = 0;
        const trn::TrnReadResult whole = trn::ReadTrnFile(task.Trn(), unlimited, trn::TrnSection::Patches);
        ASSERT_TRUE(whole.ok()) << trn::TrnErrorText(whole.error);
        EXPECT_EQ(whole.content.header.nodeCount, 182077);
        EXPECT_EQ(whole.content.header.unknownCount, 125);
        for (trn::TrnCaller caller : {trn::TrnCaller::Calc, trn::TrnCaller::Panel, trn::TrnCaller::Graphics})
            EXPECT_EQ(trn::ReadTrnFile(task.Trn(), caller, trn::TrnSection::Header).error.kind,
                      trn::TrnErrorKind::TooLarge);
    }
    {
        SCOPED_TRACE("a lower Z count: 2.9 m in 64 intervals, 37 × 37 × 67 nodes, no question");
        Task task;
        const TrnGenerationResult r = run(task, 40, {});
        EXPECT_EQ(r.outcome, TrnOutcome::Written);
        EXPECT_TRUE(task.ui.questions.empty());
        const trn::TrnReadResult read = trn::ReadTrnFile(task.Trn(), trn::TrnCaller::Calc, trn::TrnSection::Patches);
        ASSERT_TRUE(read.ok()) << trn::TrnErrorText(read.error);
        EXPECT_EQ(read.content.header.nodeCount, 37 * 37 * 67);
    }
    {
        SCOPED_TRACE("a fault of the data is asked about first");
        Task task;
        task.header.SetMinAxesX(30);
        task.header.SetMinAxesY(30);
        task.header.SetMinAxesZ(70);
        task.header.SetMaxUnknowns(DerivedMaxUnknowns(30, 30, 70));
        Region bad{{0, 0.1f, 0, 0.1f, 0, 0.1f}};
        bad.lambda[1] = 0;
        task.SetRegions({bad});
        task.SetConditions({Condition{{0, 1, 0, 1, 0, 3}}});
        task.ui.answers = {false};
        EXPECT_EQ(task.Generate().textId, kTrnTextBadLambda);
        EXPECT_EQ(task.ui.questions.size(), 1u);
    }
}

TEST(GenerateTrn, GridTooLargeTextWhenNoSingleCountIsEnough) {
    RecDT1 header;
    header.SetMinAxesX(200);
    header.SetMinAxesY(150);
    header.SetMinAxesZ(200);
    const std::optional<trn::GridExcess> excess = trn::GridBeyondLimits(300, 250, 260);
    ASSERT_TRUE(excess.has_value());
    EXPECT_EQ(GridTooLargeText(*excess, 300, 250, 260, header),
              "Výpočetní síť by měla 300 × 250 × 260 = 19 500 000 uzlů, o 19 375 000 více, než výpočet dokáže "
              "zpracovat (nejvýše 125 000).\n"
              "Snižte prosím minimální počty os výpočetní sítě (nyní X 200, Y 150, Z 200).\n"
              "Ukončíte-li přesto zadávání, soubor *.TRN se vytvoří, výpočet s ním ale nebude možné provést.");
}
