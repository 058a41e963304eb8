// The overview of a task from its files: the input part from stem.trn, the
// explanation when it cannot be shown, the results from stem.csn.
#include "main/panel/overview_tree.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <string>
#include <vector>

#include "common/trn/trn_grid.h"
#include "main/input/trn_writer.h"
#include "main/task/records.h"
#include "platform/qt/strings.h"
#include "tests/support/test_support.h"

using kv::OverviewTree;

namespace {

// Four values of one patch, written as text in the order t, h, rh, hp after the patch's axis
// lines; being strings, they can carry a value that does not read as a number, as "x" in the
// damaged-input case.
struct Patch {
    std::string t, h, rh, hp;
};

// A 3 x 2 x 2 grid with two materials and the given patch section.
std::string Trn(const std::string& patchSection, const std::string& heat = "0",
                const std::string& lines = "3\r\n2\r\n2\r\n", const std::string& axes = "") {
    // The solver input is assembled line by line with CRLF ends. The default `lines` give a grid
    // of 3 × 2 × 2 axes, and `heat` is the line the overview shows as "Zdroje tepla"; in these
    // tests only "1" gives "ano".
    std::string s;
    for (const char* t : {"Detail", "Autor", "1.1.2024", "", "A"}) s += std::string(t) + "\r\n";
    // Only the exact one-line-per-direction counts switch the layout: they have no axis runs and a
    // shorter tail.
    const bool oneLine = lines == "1\r\n1\r\n1\r\n";
    s += "-15\r\n20\r\n2008\r\n";
    // 12 is 3 × 2 × 2, the node count of the default grid, and 1 that of the one-line grid; the
    // damaged-input case rewrites this 12 to exceed the limit while the axis counts stay small.
    s += oneLine ? "0\r\n1\r\n" : "2\r\n12\r\n";
    // 7 is shown as "Neznámé: 7" and 2 as "Oblasti: 2", the number of the two material rows that
    // follow.
    s += "7\r\n2\r\n" + heat + "\r\n" + lines;
    // The first of each row's three λ values is the one shown as LambdaX, and the first μ as MiX:
    // "1.5 W/mK, MiX=20" here and "0.035 W/mK, MiX=1" on the next line.
    s += "1.5\r\n1.5\r\n1.5\r\n20\r\n20\r\n20\r\n0\r\n";
    s += ".035\r\n.04\r\n.04\r\n1\r\n1\r\n1\r\n0\r\n";
    if (!axes.empty()) s += axes;
    else if (!oneLine) s += ".25\r\n1\r\n.05\r\n1\r\n.1\r\n1\r\n.3\r\n1\r\n";
    if (oneLine) s += "0\r\n0\r\n";
    else s += "1\r\n1\r\n1\r\n1\r\n1\r\n1\r\n2\r\n2\r\n1\r\n1\r\n";
    return s + patchSection;
}

// Patches are numbered from 1 after the -1000 opening line, each with six axis lines, and the list
// ends with a closing line; these numbers become the keys PP1, PP2, and so on.
std::string MarkerList(const std::vector<Patch>& patches) {
    std::string s = "-1000\r\n";
    int n = 0;
    for (const Patch& p : patches) {
        s += std::to_string(++n) + "\r\n1\r\n2\r\n1\r\n2\r\n1\r\n1\r\n";
        s += p.t + "\r\n" + p.h + "\r\n" + p.rh + "\r\n" + p.hp + "\r\n";
    }
    return s + "!@#Korva2008!@#\r\n";
}

// Starts with the patch count instead of the -1000 line and has no closing line; its leaves are
// keyed from 0 (PP0, PP1) while their text still numbers them from 1.
std::string CountedList(const std::vector<Patch>& patches) {
    std::string s = std::to_string(patches.size()) + "\r\n";
    int n = 0;
    for (const Patch& p : patches) {
        s += std::to_string(++n) + "\r\n1\r\n2\r\n1\r\n2\r\n1\r\n1\r\n";
        s += p.t + "\r\n" + p.h + "\r\n" + p.rh + "\r\n" + p.hp + "\r\n";
    }
    return s;
}

// Each instance has its own temporary directory with the stem "uloha.", so cases never see each
// other's files; the directory and its files go away with the object.
class OverviewTask {
public:
    OverviewTask() : stem_(dir_.path() + "/uloha.") {}
    void Put(const char* ext, const std::string& bytes) { kvtest::WriteBytes(stem_ + ext, bytes); }
    // Copies a stored result file of a named calculation run from the source tree into this task
    // as stem.csn.
    void PutGolden(const char* run) {
        const std::string csn = kvtest::ReadBytes(kvtest::SourceDir() + "/tests/calc/golden/" + run + "/task.csn");
        ASSERT_FALSE(csn.empty()) << run;
        Put("csn", csn);
    }
    // The resource loader turns string ids into the overview's fixed texts, and `sep` is the
    // decimal separator the numbers are written with.
    OverviewTree Build(bool inputs, bool results, char sep = '.') const {
        return kv::BuildOverviewTree(stem_.toStdString(), inputs, results,
                                     [](int id) { return plat::LoadResString(id).toStdString(); }, sep);
    }
private:
    QTemporaryDir dir_;
    QString stem_;
};

// A missing node yields a readable placeholder rather than a null, so a case can expect absence,
// as "the file ends before fRsi" does with "<no node fRsiM3>".
std::string TextOf(const OverviewTree& t, const std::string& key) {
    const kv::OverviewNode* n = t.Find(key);
    return n ? n->text : "<no node " + key + ">";
}

// Only direct children, in the order the tree holds its nodes, so the comparison checks order as
// well as membership.
std::vector<std::string> KeysUnder(const OverviewTree& t, const std::string& parent) {
    std::vector<std::string> keys;
    for (const auto& n : t.nodes)
        if (n.parent == parent) keys.push_back(n.key);
    return keys;
}

// Shown as "T=20 C, RH=50%" and "T=-15 C, RH=84%".
const std::vector<Patch> kTwoPatches = {{"20", "8", "50", "10"}, {"-15", "25", "84", "20"}};

}  // namespace

// Run once per decimal separator; the expected texts put `d` where the separator goes.
TEST(OverviewTree, InputPartShowsWhatTheSolverInputHolds) {
    kvtest::ForEachDecimalSeparator([](QChar sep) {
        OverviewTask task;
        task.Put("TRN", Trn(MarkerList(kTwoPatches), "1"));
        const char c = char(sep.toLatin1());
        const std::string d(1, c);
        // With both flags false the input nodes are still built; the flags only decide what is
        // unfolded, as TheFlagsUnfoldTheLeaves checks.
        const OverviewTree t = task.Build(false, false, c);
        EXPECT_FALSE(t.inputCannotOpen);
        struct Row { const char* key; const char* parent; std::string text; int picture; };
        const Row rows[] = {
            {"D", "", "Zadaný detail", 1},
            {"O", "D", "Oblasti: 2", 6},
            {"OO0", "O", "1:  LambdaX=1" + d + "5 W/mK, MiX=20", 11},
            {"OO1", "O", "2:  LambdaX=0" + d + "035 W/mK, MiX=1", 11},
            {"P", "D", "Podmínky: 2", 7},
            {"PP1", "P", "1:  T=20 C, RH=50%", 15},
            {"PP2", "P", "2:  T=-15 C, RH=84%", 15},
            {"S", "D", "Síť: 3 x 2 x 2", 8},
            {"Max", "S", "Max.distance: 0" + d + "3000 m", 13},
            {"Min", "S", "Min.distance: 0" + d + "0500 m", 14},
            {"N", "D", "Neznámé: 7", 10},
            {"Z", "D", "Zdroje tepla: ano", 9},
        };
        ASSERT_EQ(t.nodes.size(), std::size(rows));  // no results root without stem.csn
        for (size_t i = 0; i < std::size(rows); ++i) {
            SCOPED_TRACE(rows[i].key);
            EXPECT_EQ(t.nodes[i].key, rows[i].key);
            EXPECT_EQ(t.nodes[i].parent, rows[i].parent);
            EXPECT_EQ(t.nodes[i].text, rows[i].text);
            EXPECT_EQ(t.nodes[i].picture, rows[i].picture);
        }
    });
}

// Consecutive patches with equal values give one leaf, a patch of all zeros gives none, and a
// difference in h alone still gives a leaf of its own.
TEST(OverviewTree, ConditionLeavesMergeConsecutiveEqualPatches) {
    struct Case {
        const char* what;
        std::string section;
        std::string heat, lines;
        std::vector<std::string> leaves;  // keys under "P"
        std::string pText;
        std::string zText, maxText, minText;
    };
    std::vector<Patch> ten;
    // Five equal patches followed by five other equal ones collapse to two leaves, PP1 and PP2.
    for (int i = 0; i < 10; ++i) ten.push_back(i < 5 ? Patch{"20", "8", "50", "10"} : Patch{"-15", "25", "84", "20"});
    const std::vector<Patch> zerosFirst = {{"0", "0", "0", "0"}, {"20", "8", "50", "10"}};
    const std::vector<Patch> hDiffers = {{"20", "8", "50", "10"}, {"20", "4", "50", "10"}};
    const Case cases[] = {
        {"two runs of five", MarkerList(ten), "0", "3\r\n2\r\n2\r\n", {"PP1", "PP2"}, "Podmínky: 2",
         "Zdroje tepla: ne", "", ""},
        {"first patch of zeros", MarkerList(zerosFirst), "0", "3\r\n2\r\n2\r\n", {"PP1"}, "Podmínky: 1",
         "Zdroje tepla: ne", "", ""},
        {"equal T and RH, other h", MarkerList(hDiffers), "0", "3\r\n2\r\n2\r\n", {"PP1", "PP2"},
         "Podmínky: 2", "Zdroje tepla: ne", "", ""},
        {"counted list", CountedList(kTwoPatches), "2", "3\r\n2\r\n2\r\n", {"PP0", "PP1"}, "Podmínky: 2",
         "Zdroje tepla: ne", "", ""},
        {"counted list of none, one line per direction", CountedList({}), "2", "1\r\n1\r\n1\r\n", {},
         "Podmínky: 0", "Zdroje tepla: ne", "Max.distance: 0.0000 m", "Min.distance: 10000.0000 m"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        OverviewTask task;
        task.Put("trn", Trn(c.section, c.heat, c.lines));
        const OverviewTree t = task.Build(true, false);
        EXPECT_EQ(KeysUnder(t, "P"), c.leaves);
        EXPECT_EQ(TextOf(t, "P"), c.pText);
        EXPECT_EQ(TextOf(t, "Z"), c.zText);
        // Only the last case sets Max and Min: with no axis runs the largest distance shows as
        // 0.0000 m and the smallest as 10000.0000 m.
        if (!c.maxText.empty()) {
            EXPECT_EQ(TextOf(t, "Max"), c.maxText);
            EXPECT_EQ(TextOf(t, "Min"), c.minText);
        }
    }
    // Two leaves of the same text when only h differs.
    OverviewTask task;
    task.Put("trn", Trn(MarkerList(hDiffers)));
    const OverviewTree t = task.Build(false, false);
    // substr(3) drops the leaf's "1:" or "2:" prefix, which is enough for single-digit numbers, so
    // the remaining texts must match exactly.
    EXPECT_EQ(TextOf(t, "PP1").substr(3), TextOf(t, "PP2").substr(3));
    // The counted form numbers its leaves from 1 in the text, from 0 in the key.
    task.Put("trn", Trn(CountedList(kTwoPatches)));
    EXPECT_EQ(TextOf(task.Build(false, false), "PP0"), "1:  T=20 C, RH=50%");
}

// Every unreadable input, whether missing, empty, cut short, non-numeric or inconsistent, gives
// the same explanation: root D with five cause lines, the first unfolded, and inputCannotOpen
// staying false.
TEST(OverviewTree, MissingEmptyOrDamagedInputShowsThePossibleCauses) {
    const std::string good = Trn(MarkerList(kTwoPatches));
    struct Case { const char* what; std::string trn; bool present; };
    const Case cases[] = {
        {"missing", "", false},
        {"empty", "", true},
        {"cut short", good.substr(0, good.size() / 2), true},
        {"not a number", Trn(MarkerList({{"20", "x", "50", "10"}})), true},
        {"axis runs overrun", Trn(MarkerList(kTwoPatches), "0", "3\r\n2\r\n2\r\n", ".1\r\n5\r\n"), true},
        {"a node count beyond the limit on a small grid",
         [&good] {
             std::string t = good;
             const std::string counts = "\r\n2\r\n12\r\n7\r\n";
             return t.replace(t.find(counts), counts.size(), "\r\n2\r\n200000\r\n7\r\n");
         }(),
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        OverviewTask task;
        if (c.present) task.Put("TRN", c.trn);
        // Results are requested but there is no stem.csn, so only the explanation nodes appear.
        const OverviewTree t = task.Build(true, true);
        EXPECT_FALSE(t.inputCannotOpen);
        const std::vector<std::string> keys = {"D", "D1", "D2", "D3", "D4", "D5"};
        std::vector<std::string> got;
        for (const auto& n : t.nodes) got.push_back(n.key);
        EXPECT_EQ(got, keys);
        EXPECT_EQ(TextOf(t, "D"), "Data nelze zobrazit.");
        EXPECT_EQ(TextOf(t, "D5"), "mají starý formát");
        EXPECT_TRUE(t.Unfolded("D1"));
    }
}

// A grid over the 125 000-node limit names its node count and, where it can, the direction to
// lower: 43 × 43 × 69 = 127 581, and 43 × 43 × 67 = 123 883 is the most Z allows, since 68 already
// gives 125 732.
TEST(OverviewTree, GridBeyondTheCalculationNamesTheCountToLower) {
    struct Case {
        const char* lines;
        std::vector<std::pair<std::string, std::string>> nodes;  // key, text in order
    } cases[] = {
        {"43\r\n43\r\n69\r\n",
         {{"D", "Data nelze zobrazit."},
          {"D1", "Příčina: příliš rozsáhlá výpočetní síť"},
          {"D2", "Síť: 43 x 43 x 69 = 127 581 uzlů"},
          {"D3", "výpočet zvládne nejvýše 125 000 uzlů"},
          {"D4", "snižte minimální počty os"},
          {"D5", "ve směru Z nejvýše 67 os, nyní 69"}}},
        {"300\r\n250\r\n260\r\n",  // 250 × 260 lines leave no room for X
         {{"D", "Data nelze zobrazit."},
          {"D1", "Příčina: příliš rozsáhlá výpočetní síť"},
          {"D2", "Síť: 300 x 250 x 260 = 19 500 000 uzlů"},
          {"D3", "výpočet zvládne nejvýše 125 000 uzlů"},
          {"D4", "snižte minimální počty os"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lines);
        OverviewTask task;
        task.Put("TRN", Trn(MarkerList(kTwoPatches), "0", c.lines));
        const OverviewTree t = task.Build(false, false);
        EXPECT_FALSE(t.inputCannotOpen);
        std::vector<std::pair<std::string, std::string>> got;
        for (const auto& n : t.nodes) got.emplace_back(n.key, n.text);
        EXPECT_EQ(got, c.nodes);
        EXPECT_TRUE(t.Unfolded("D1"));
    }
}

// The same grid, the same counts: the overview's cause writes the nodes and
// the limit as the question at the task description form's close does.
TEST(OverviewTree, TheGridCauseWritesItsCountsAsTheClosingQuestionDoes) {
    struct Case {
        int nx, ny, nz;
        const char* nodes;
    } const cases[] = {{43, 43, 69, "127 581"}, {65, 65, 41, "173 225"}, {300, 250, 260, "19 500 000"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nodes);
        OverviewTask task;
        const std::string lines = std::to_string(c.nx) + "\r\n" + std::to_string(c.ny) + "\r\n" + std::to_string(c.nz) + "\r\n";
        task.Put("TRN", Trn(MarkerList(kTwoPatches), "0", lines));
        const OverviewTree t = task.Build(false, false);
        // Every case is over the limit: 127 581, 173 225 and 19 500 000 all exceed 125 000.
        const std::optional<kv::trn::GridExcess> excess = kv::trn::GridBeyondLimits(c.nx, c.ny, c.nz);
        ASSERT_TRUE(excess.has_value());
        const std::string question = kv::GridTooLargeText(*excess, c.nx, c.ny, c.nz, kv::RecDT1{});
        const std::string nodes = std::string(" = ") + c.nodes + " uzlů";
        EXPECT_NE(TextOf(t, "D2").find(nodes), std::string::npos) << TextOf(t, "D2");
        EXPECT_NE(question.find(nodes), std::string::npos) << question;
        EXPECT_NE(TextOf(t, "D3").find(" 125 000 uzlů"), std::string::npos) << TextOf(t, "D3");
        EXPECT_NE(question.find("(nejvýše 125 000)"), std::string::npos) << question;
    }
}

// Result leaves come from stored runs; environment 1 gives the keys TsiM1, fRsiM1 and Qh2, and
// environment 2 gives TsiM3 and Qh4, so the key numbers advance by two per environment.
TEST(OverviewTree, ResultsPerEnvironmentFromTheCalculation) {
    kvtest::ForEachDecimalSeparator([](QChar sep) {
        const char c = char(sep.toLatin1());
        const std::string d(1, c);
        struct Case {
            const char* run;
            std::vector<std::pair<std::string, std::string>> leaves;  // key, text
        };
        const Case cases[] = {
            {"temperatures",
             {{"TsiM1", "19" + d + "17 C (prostředí s T=20" + d + "0 C)"},
              {"fRsiM1", "0" + d + "976 (prostředí s T=20" + d + "0 C)"},
              {"Qh2", "0" + d + "06648 W (prostředí s T=20" + d + "0 C)"},
              {"TsiM3", "-14" + d + "73 C (prostředí s T=-15" + d + "0 C)"},
              {"Qh4", "-0" + d + "06648 W (prostředí s T=-15" + d + "0 C)"}}},
            {"balance_condensing",
             {{"Ma", "Zkond. vodní pára: 0" + d + "112 kg/a"}, {"Vyp", "Odpaření: ne"}}},
        };
        for (const Case& cs : cases) {
            SCOPED_TRACE(cs.run);
            OverviewTask task;
            task.Put("TRN", Trn(MarkerList(kTwoPatches)));
            task.PutGolden(cs.run);
            const OverviewTree t = task.Build(false, true, c);
            for (const auto& [key, text] : cs.leaves) EXPECT_EQ(TextOf(t, key), text);
            // A positive heat flow (0.06648 W) gets picture 24 and a negative one picture 25;
            // ResultEdgesAndDamagedRecords shows that zero also gets 25.
            EXPECT_EQ(t.Find("Qh2")->picture, 24);
            EXPECT_EQ(t.Find("Qh4")->picture, 25);
            // The balance run has four nodes under "Cal", one more than the temperature run.
            EXPECT_EQ(KeysUnder(t, "Cal").size(), std::string(cs.run) == "temperatures" ? 3u : 4u);
        }
    });
}

// Each environment in stem.csn is a name, θai, φi, θsi,min, fRsi, the "@v2014cont@" line and Q;
// the "@#$@@" line starts the balance with Mc,a and the evaporation text.
TEST(OverviewTree, ResultEdgesAndDamagedRecords) {
    OverviewTask task;
    task.Put("TRN", Trn(MarkerList(kTwoPatches)));
    // fRsi = 0, Q = 0, a damaged environment, condensate without evaporation text.
    task.Put("csn",
             "Stena\r\n 2.0E+0001\r\n 5.0E+0001\r\n 1.9E+0001\r\n 0.0E+0000\r\n@v2014cont@\r\n 0.0E+0000\r\n"
             "Poskozeny\r\n xx\r\n 5.0E+0001\r\n 1.9E+0001\r\n 0.5E+0000\r\n"
             "@#$@@\r\n 1.5E-0001\r\n\r\n");
    const OverviewTree t = task.Build(false, true);
    // An fRsi of exactly zero is shown as dashes instead of a number.
    EXPECT_EQ(TextOf(t, "fRsiM1"), " ---    (prostředí s T=20.0 C)");
    EXPECT_EQ(t.Find("Qh2")->picture, 25);
    // The damaged environment's leaves say what does not read, and the
    // reading goes on.
    EXPECT_EQ(TextOf(t, "TsiM3"), "Prostředí č. 2, teplota vnitřního vzduchu θai: „xx“ není číslo.");
    // fRsiM3 reports the θai failure too, because its text also states the environment's
    // temperature.
    EXPECT_EQ(TextOf(t, "fRsiM3"), "Prostředí č. 2, teplota vnitřního vzduchu θai: „xx“ není číslo.");
    // 1.5E-0001 is written with three decimals as 0.150; the empty line after it leaves no
    // evaporation leaf.
    EXPECT_EQ(TextOf(t, "Ma"), "Zkond. vodní pára: 0.150 kg/a");
    EXPECT_EQ(t.Find("Vyp"), nullptr);
    // With results requested, Cond stays folded for this record, while TheFlagsUnfoldTheLeaves
    // expects it unfolded for the dry run.
    EXPECT_FALSE(t.Unfolded("Cond"));
    EXPECT_TRUE(t.Unfolded("Cal"));
}

// A value of stem.csn that is there but does not read is never dropped
// without a word: its leaf says which value of which environment (or of the
// balance) it is and what stands there, as the evaluation programs say it.
// The other leaves stay as they are; a value the file ends before shows
// nothing.
TEST(OverviewTree, ValuesThatDoNotReadSaySo) {
    const std::string first = "Stena\r\n 2.0E+0001\r\n 5.0E+0001\r\n 1.9E+0001\r\n 0.9E+0000\r\n@v2014cont@\r\n 1.5E+0000\r\n";
    // The second environment's lines, one of them replaced.
    const auto second = [](int line, const std::string& text) {
        std::vector<std::string> lines = {"Kout", " -1.5E+0001", " 8.0E+0001", " -1.4E+0001", " 0.8E+0000",
                                          "@v2014cont@", " -1.5E+0000"};
        lines[size_t(line)] = text;
        std::string s;
        for (const std::string& l : lines) s += l + "\r\n";
        return s;
    };
    const std::string tsi1 = "19.00 C (prostředí s T=20.0 C)", frsi1 = "0.900 (prostředí s T=20.0 C)";
    const std::string tsi2 = "-14.00 C (prostředí s T=-15.0 C)", frsi2 = "0.800 (prostředí s T=-15.0 C)";
    const std::string env2 = "Prostředí č. 2, ";
    struct Case {
        const char* what;
        std::string csn;
        std::vector<std::pair<std::string, std::string>> leaves;  // key, text
    };
    // Each bad value changes only the leaves that use it: a bad fRsi touches fRsiM3 alone, while
    // θai appears in both TsiM3 and fRsiM3.
    const Case cases[] = {
        {"sound", first + second(1, " -1.5E+0001"),
         {{"TsiM1", tsi1}, {"fRsiM1", frsi1}, {"TsiM3", tsi2}, {"fRsiM3", frsi2}, {"Qh4", "-1.50000 W (prostředí s T=-15.0 C)"}}},
        {"fRsi nan", first + second(4, "nan"),
         {{"TsiM1", tsi1}, {"fRsiM1", frsi1}, {"TsiM3", tsi2}, {"fRsiM3", env2 + "teplotní faktor fRsi: „nan“ není číslo."}}},
        {"θsi,min as text", first + second(3, " teplota"),
         {{"TsiM3", env2 + "nejnižší vnitřní povrchová teplota θsi,min: „teplota“ není číslo."}, {"fRsiM3", frsi2}}},
        {"φi inf", first + second(2, "inf"),
         {{"TsiM3", env2 + "relativní vlhkost vnitřního vzduchu φi: „inf“ není číslo."}, {"fRsiM3", frsi2}}},
        {"θai beyond a Single", first + second(1, "1E+39"),
         {{"TsiM3", env2 + "teplota vnitřního vzduchu θai: „1E+39“ není číslo."},
          {"fRsiM3", env2 + "teplota vnitřního vzduchu θai: „1E+39“ není číslo."}}},
        {"Q as Czech text, cut to 30 characters", first + second(6, "\x9a\x9a\x9a\x9a\x9a\x9a\x9a\x9a\x9a\x9a" + std::string(25, 'x')),
         {{"fRsiM3", frsi2}, {"Qh4", env2 + "tepelný tok přes hranici Q: „šššššššššš" + std::string(20, 'x') + "“ není číslo."}}},
        {"Mc,a nan", first + "@#$@@\r\nnan\r\nano\r\n",
         {{"fRsiM1", frsi1}, {"Ma", "Roční bilance kondenzace, roční množství zkondenzované vodní páry Mc,a: „nan“ není číslo."}}},
        {"the file ends before fRsi", first + "Kout\r\n -1.5E+0001\r\n 8.0E+0001\r\n -1.4E+0001\r\n",
         {{"TsiM3", tsi2}, {"fRsiM3", "<no node fRsiM3>"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        OverviewTask task;
        task.Put("TRN", Trn(MarkerList(kTwoPatches)));
        task.Put("csn", c.csn);
        const OverviewTree t = task.Build(false, true);
        for (const auto& [key, text] : c.leaves) EXPECT_EQ(TextOf(t, key), text) << key;
        // Every leaf that is there is shown.
        for (const auto& [key, text] : c.leaves) {
            const kv::OverviewNode* n = t.Find(key);
            // A missing leaf passes this check; any leaf that is present must have been made
            // visible.
            EXPECT_TRUE(!n || n->madeVisible) << key;
        }
    }
}

// D and Cal are always unfolded; `inputs` unfolds O, P and S, and `results` unfolds Tsi, fRsi, Qh
// and Cond.
TEST(OverviewTree, TheFlagsUnfoldTheLeaves) {
    struct Case { bool inputs, results; bool o, p, s, tsi, cond; };
    const Case cases[] = {
        {false, false, false, false, false, false, false},
        {true, false, true, true, true, false, false},
        {false, true, false, false, false, true, true},
        {true, true, true, true, true, true, true},
    };
    // One task serves all four cases, since building reads the files without changing them.
    OverviewTask task;
    task.Put("TRN", Trn(MarkerList(kTwoPatches)));
    task.Put("csn", kvtest::ReadBytes(kvtest::SourceDir() + "/tests/calc/golden/balance_dry/task.csn"));
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.inputs << c.results);
        const OverviewTree t = task.Build(c.inputs, c.results);
        EXPECT_TRUE(t.Unfolded("D"));
        EXPECT_TRUE(t.Unfolded("Cal"));
        EXPECT_EQ(t.Unfolded("O"), c.o);
        EXPECT_EQ(t.Unfolded("P"), c.p);
        EXPECT_EQ(t.Unfolded("S"), c.s);
        EXPECT_EQ(t.Unfolded("Tsi"), c.tsi);
        EXPECT_EQ(t.Unfolded("fRsi"), c.tsi);
        EXPECT_EQ(t.Unfolded("Qh"), c.tsi);
        EXPECT_EQ(t.Unfolded("Cond"), c.cond);
    }
}
