#include "common/trn/trn_reader.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <chrono>
#include <string>
#include <sys/stat.h>
#include <vector>

#include "tests/support/test_support.h"

using namespace kv::trn;

namespace {

// Builds a solver input line by line (CR LF).
struct Lines {
    std::string text;
    int count = 0;
    Lines& operator<<(const std::string& line) {
        text += line;
        text += "\r\n";
        ++count;
        return *this;
    }
};

std::string Pad(const std::string& s, size_t n) { return s + std::string(n - s.size(), ' '); }

// A 2 × 2 × 3 grid (NE 2, NN 12), two materials; te and ti as given.
Lines Header(const std::string& year = " 2008", const std::string& nm = " 2",
             const std::string& te = "-15", const std::string& ti = " 20") {
    Lines l;
    l << Pad("Roh", 50) << Pad("Novak", 50) << Pad("1.2.2024", 10) << Pad("", 50) << Pad("A", 50);
    l << te << ti << year << " 2" << " 12" << " 12" << nm << " 0" << " 2" << " 2" << " 3";
    return l;
}

void Materials2008(Lines& l) {
    l << " 1.5" << " 1.5" << " 1.5" << " 20" << " 20" << " 20" << " 0";
    l << " .035" << " .04" << " .035" << " 1" << " 1" << " 1" << " 2.5";
}

void Axes(Lines& l) {
    l << " .1" << " 1";                            // X: 0, .1
    l << " .2" << " 1";                            // Y: 0, .2
    l << " .05" << " 1" << " .25" << " 1";         // Z: 0, .05, .3
}

void Zones(Lines& l) {
    l << " 1" << " 1" << " 1" << " 1" << " 2";      // material 1: both elements
    l << " 1" << " 2" << " 2" << " 1" << " 1";      // material 2: the upper one
}

void Patch(Lines& l, int n, int k, const std::string& t) {
    l << " " + std::to_string(n) << " 1" << " 2" << " 1" << " 2" << " " + std::to_string(k)
      << " " + std::to_string(k) << t << " 8" << " 50" << " 10";
}

void RegionRow(Lines& l, const std::string& name) {
    l << Pad(name, 20) << " 1.5" << " 1E-05" << " 1.5" << "-1" << " 20" << " 20" << " 0"
      << " 0" << " .1" << " 0" << " .2" << " 0" << " .05";
}

Lines FullFile() {
    Lines l = Header();
    Materials2008(l);
    Axes(l);
    Zones(l);
    l << "-1000";
    Patch(l, 1, 1, "-15");
    Patch(l, 2, 3, " 20");
    l << kTrnEndMarker;
    RegionRow(l, "Beton");
    RegionRow(l, "Izolace");
    return l;
}

TrnReadResult Read(const std::string& bytes, TrnCaller caller,
                   TrnSection last = TrnSection::Patches) {
    return ReadTrnBytes(bytes, RulesFor(caller), last);
}

const TrnCaller kCallers[] = {TrnCaller::Calc, TrnCaller::Panel, TrnCaller::Graphics};

}  // namespace

TEST(TrnReader, ReadsEverySectionOfAWrittenFile) {
    const Lines file = FullFile();
    for (TrnCaller caller : kCallers) {
        SCOPED_TRACE(static_cast<int>(caller));
        TrnReadResult r = Read(file.text, caller,
                               caller == TrnCaller::Calc ? TrnSection::RegionRows
                                                         : TrnSection::Patches);
        ASSERT_TRUE(r.ok()) << TrnErrorText(r.error);
        const TrnContent& c = r.content;
        EXPECT_EQ(c.header.name, Pad("Roh", 50));
        EXPECT_EQ(c.header.order, std::string(50, ' '));
        EXPECT_EQ(c.header.date, "1.2.2024  ");
        EXPECT_FLOAT_EQ(c.header.te, -15.0f);
        EXPECT_FLOAT_EQ(c.header.ti, 20.0f);
        EXPECT_TRUE(c.header.format2008);
        EXPECT_EQ(c.header.elementCount, 2);
        EXPECT_EQ(c.header.nodeCount, 12);
        EXPECT_EQ(c.header.materialCount, 2);
        EXPECT_EQ(c.header.nz, 3);
        ASSERT_EQ(c.materials.size(), 2u);
        EXPECT_FLOAT_EQ(c.materials[1].lambdaX, 0.035f);
        EXPECT_FLOAT_EQ(c.materials[1].lambdaY, 0.04f);
        EXPECT_FLOAT_EQ(c.materials[1].heatSource, 2.5f);
        EXPECT_EQ(c.axisX.coordinates, (std::vector<float>{0.0f, 0.1f}));
        EXPECT_EQ(c.axisZ.coordinates, (std::vector<float>{0.0f, 0.05f, 0.05f + 0.25f}));
        ASSERT_EQ(c.zones.size(), 2u);
        ASSERT_EQ(c.zones[0].blocks.size(), 1u);
        EXPECT_EQ(c.zones[0].blocks[0].layers, 2);
        EXPECT_EQ(c.zones[1].blocks[0].first, 2);
        EXPECT_EQ(c.patchList.form, TrnPatchForm::Marker);
        ASSERT_EQ(c.patchList.patches.size(), 2u);
        EXPECT_EQ(c.patchList.patches[1].k1, 3);
        EXPECT_FLOAT_EQ(c.patchList.patches[0].t, -15.0f);
        EXPECT_FLOAT_EQ(c.patchList.patches[0].h, 8.0f);
        EXPECT_FLOAT_EQ(c.patchList.patches[0].hp, 10.0f);
        EXPECT_TRUE(c.patchList.endedByMarker);
        EXPECT_FALSE(c.patchList.fileEndsAfterList);
        if (caller == TrnCaller::Calc) {
            ASSERT_EQ(c.regionRows.size(), 2u);
            EXPECT_EQ(c.regionRows[1].name, Pad("Izolace", 20));
            EXPECT_FLOAT_EQ(c.regionRows[0].lambdaY, 1e-5f);
            EXPECT_FLOAT_EQ(c.regionRows[0].muX, -1.0f);
            EXPECT_FLOAT_EQ(c.regionRows[0].z2, 0.05f);
        }
    }
}

TEST(TrnReader, FormatYearRuleDiffersPerProgram) {
    struct Case {
        const char* year;
        bool calc, panel, graphics, exact;
    } cases[] = {
        {" 2008", true, true, true, true},
        {" 2008.9", true, false, false, false},  // whole part 2008, rounds to 2009
        {" 2007.6", false, true, true, false},   // rounds to 2008
        {" 2008.4", true, true, true, false},
        {" 2007", false, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.year);
        const std::string bytes = Header(c.year).text;
        auto year = [&](const TrnReadRules& rules) {
            TrnReadResult r = ReadTrnBytes(bytes, rules, TrnSection::Header);
            EXPECT_TRUE(r.ok()) << TrnErrorText(r.error);
            return r.content.header.format2008;
        };
        EXPECT_EQ(year(RulesFor(TrnCaller::Calc)), c.calc);
        EXPECT_EQ(year(RulesFor(TrnCaller::Panel)), c.panel);
        EXPECT_EQ(year(RulesFor(TrnCaller::Graphics)), c.graphics);
        TrnReadRules exact = RulesFor(TrnCaller::Panel);
        exact.formatYear = FormatYearRule::Exact;
        EXPECT_EQ(year(exact), c.exact);
    }
}

TEST(TrnReader, OlderLayoutHasTwoValuesPerMaterial) {
    Lines l = Header(" 2007");
    l << " 1.5" << " 20" << " .035" << " 1";
    Axes(l);
    Zones(l);
    l << "-1000";
    Patch(l, 1, 1, "-15");
    Patch(l, 2, 3, " 20");
    for (TrnCaller caller : kCallers) {
        TrnReadResult r = Read(l.text, caller);
        ASSERT_TRUE(r.ok()) << TrnErrorText(r.error);
        const TrnMaterial& m = r.content.materials[1];
        EXPECT_FLOAT_EQ(m.lambdaZ, 0.035f);
        EXPECT_FLOAT_EQ(m.muY, 1.0f);
        EXPECT_FLOAT_EQ(m.heatSource, 0.0f);
        EXPECT_EQ(r.content.patchList.patches.size(), 2u);
        EXPECT_TRUE(r.content.patchList.fileEndsAfterList);
    }
}

TEST(TrnReader, EmptyMarkerListIsAFaultForEveryProgramButNotForTheWritersView) {
    for (const bool withMarker : {true, false}) {
        Lines l = Header();
        Materials2008(l);
        Axes(l);
        Zones(l);
        l << "-1000";
        if (withMarker) l << kTrnEndMarker;
        for (TrnCaller caller : kCallers) {
            TrnReadResult r = Read(l.text, caller);
            EXPECT_EQ(r.error.kind, TrnErrorKind::EmptyPatchList);
            EXPECT_EQ(r.error.line, l.count + (withMarker ? 0 : 1));
        }
        TrnReadRules writersView = RulesFor(TrnCaller::Panel);
        writersView.emptyMarkerListIsError = false;
        TrnReadResult r = ReadTrnBytes(l.text, writersView, TrnSection::Patches);
        ASSERT_TRUE(r.ok());
        EXPECT_TRUE(r.content.patchList.patches.empty());
        EXPECT_EQ(r.content.patchList.endedByMarker, withMarker);
        EXPECT_TRUE(r.content.patchList.fileEndsAfterList);
    }
}

TEST(TrnReader, CountedListAndTheFurtherLineAfterIt) {
    struct Case {
        int count;
        bool furtherLine;
        bool regionRows;
    } cases[] = {{2, true, true}, {2, false, false}, {0, true, true}, {0, false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count * 10 + c.furtherLine);
        Lines l = Header();
        Materials2008(l);
        Axes(l);
        Zones(l);
        l << " " + std::to_string(c.count);
        for (int p = 1; p <= c.count; ++p) Patch(l, p, p, p == 1 ? "-15" : " 20");
        if (c.furtherLine) l << kTrnEndMarker;
        if (c.regionRows) {
            RegionRow(l, "Beton");
            RegionRow(l, "Izolace");
        }
        // The calculation skips the further line and then reads the rows.
        TrnReadResult calc = Read(l.text, TrnCaller::Calc,
                                  c.regionRows ? TrnSection::RegionRows : TrnSection::Patches);
        ASSERT_TRUE(calc.ok()) << TrnErrorText(calc.error);
        EXPECT_EQ(calc.content.patchList.form, TrnPatchForm::Counted);
        EXPECT_EQ(calc.content.patchList.patches.size(), size_t(c.count));
        EXPECT_EQ(calc.content.patchList.fileEndsAfterList, !c.regionRows);
        if (c.regionRows) {
            EXPECT_EQ(calc.content.regionRows[0].name, Pad("Beton", 20));
        }
        // The panel's check reads no further line: anything after the patches
        // is a region section.
        TrnReadResult panel = Read(l.text, TrnCaller::Panel);
        ASSERT_TRUE(panel.ok());
        EXPECT_EQ(panel.content.patchList.fileEndsAfterList, !c.furtherLine);
        TrnReadResult graphics = Read(l.text, TrnCaller::Graphics);
        ASSERT_TRUE(graphics.ok());
        EXPECT_EQ(graphics.content.patchList.patches.size(), size_t(c.count));
    }
}

TEST(TrnReader, GraphicsSplitsFieldsAtCommas) {
    Lines l = Header(" 2007");
    l << " 1.5, 20" << " .035,1";
    Axes(l);
    Zones(l);
    l << "-1000";
    Patch(l, 1, 1, "-15");
    TrnReadResult g = Read(l.text, TrnCaller::Graphics);
    ASSERT_TRUE(g.ok()) << TrnErrorText(g.error);
    EXPECT_FLOAT_EQ(g.content.materials[0].muX, 20.0f);
    EXPECT_FLOAT_EQ(g.content.materials[1].lambdaX, 0.035f);
    // The panel sees one item per line: the comma makes it no number.
    TrnReadResult p = Read(l.text, TrnCaller::Panel);
    EXPECT_EQ(p.error.kind, TrnErrorKind::BadNumber);
    EXPECT_EQ(p.error.line, 17);
    // For the calculation a number ends at a blank or at the line end: the
    // comma right after it makes the line no number.
    TrnReadResult c = Read(l.text, TrnCaller::Calc, TrnSection::Materials);
    EXPECT_EQ(c.error.kind, TrnErrorKind::BadNumber);
    EXPECT_EQ(c.error.line, 17);
    // Header texts stay whole lines even where commas split fields.
    Lines h = Header();
    h.text.replace(0, 8, "Roh, byt");
    TrnReadResult gh = ReadTrnBytes(h.text, RulesFor(TrnCaller::Graphics), TrnSection::Header);
    ASSERT_TRUE(gh.ok());
    EXPECT_EQ(gh.content.header.name.substr(0, 8), "Roh, byt");
    EXPECT_EQ(gh.content.header.nz, 3);
}

TEST(TrnReader, NumberForms) {
    struct Case {
        const char* line;
        bool calcOk;
        bool panelOk;
        float value;
    } cases[] = {
        {" .035", true, true, 0.035f},
        {"0.035", true, true, 0.035f},
        {"-15", true, true, -15.0f},
        {" 1E-05", true, true, 1e-5f},
        {" 1.5E+07", true, true, 1.5e7f},
        {"  20  ", true, true, 20.0f},
        {" 20 m", true, false, 20.0f},  // the calculation ignores the rest of the line
        {"abc", false, false, 0},
        {" 1E+99", false, false, 0},    // does not fit a 4-byte real
        {" -", false, false, 0},
        {" .", false, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        // As a heat source: a number that no value check of the calculation
        // looks at.
        Lines l = Header(" 2008", " 1");
        l << "1.5" << "1.5" << "1.5" << "20" << "20" << "20" << c.line;
        const bool expected[] = {c.calcOk, c.panelOk, c.panelOk};
        for (int p = 0; p < 3; ++p) {
            TrnReadResult r = Read(l.text, kCallers[p], TrnSection::Materials);
            EXPECT_EQ(r.ok(), expected[p]) << "caller " << p;
            if (r.ok()) {
                EXPECT_FLOAT_EQ(r.content.materials[0].heatSource, c.value);
            } else {
                EXPECT_EQ(r.error.kind, TrnErrorKind::BadNumber);
                EXPECT_EQ(r.error.line, 23);
            }
        }
    }
}

TEST(TrnReader, CountsAreWholeNumbersForTheCalculationAndRoundedForTheOthers) {
    struct Case {
        const char* nm;
        bool calcOk;
        int panel;
    } cases[] = {{" 2", true, 2}, {" 2.4", false, 2}, {" 1.5", false, 2}, {" 2.5", false, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nm);
        const std::string bytes = Header(" 2008", c.nm).text;
        TrnReadResult calc = Read(bytes, TrnCaller::Calc, TrnSection::Header);
        EXPECT_EQ(calc.ok(), c.calcOk);
        if (!c.calcOk) {
            EXPECT_EQ(calc.error.kind, TrnErrorKind::BadNumber);
            EXPECT_EQ(calc.error.line, 12);
        }
        TrnReadResult panel = Read(bytes, TrnCaller::Panel, TrnSection::Header);
        ASSERT_TRUE(panel.ok());
        EXPECT_EQ(panel.content.header.materialCount, c.panel);
    }
}

// An empty line where a number belongs is the fault, named on its own line
// (not on the line where the shifted reading would stumble later).
TEST(TrnReader, EmptyNumberLineIsNamedWhereItStands) {
    Lines l = Header();
    l << "" << "   " << " 1.5";
    for (TrnCaller caller : {TrnCaller::Calc, TrnCaller::Panel}) {
        TrnReader r(caller);
        r.OpenBytes(l.text);
        TrnHeader h;
        ASSERT_TRUE(r.ReadHeader(h));
        std::vector<TrnMaterial> m;
        EXPECT_FALSE(r.ReadMaterials(h, m));
        EXPECT_EQ(r.Error().kind, TrnErrorKind::BadNumber);
        EXPECT_EQ(r.Error().line, 17);
    }
}

// Replaces line `line` (1-based) of a file.
std::string WithLine(const std::string& whole, int line, const std::string& text) {
    std::vector<std::string> lines;
    for (size_t p = 0, e; (e = whole.find("\r\n", p)) != std::string::npos; p = e + 2)
        lines.push_back(whole.substr(p, e - p));
    lines[size_t(line - 1)] = text;
    std::string bytes;
    for (const std::string& s : lines) bytes += s + "\r\n";
    return bytes;
}

// The calculation refuses, on their own line, the values it cannot compute
// with; the other programs only draw them. FullFile(): te -15 (line 6), ti 20
// (line 7); materials from line 17 (λx, λy, λz, μx, μy, μz, q) and 24;
// patch 1 at -15 °C (T, h, RH, h,p on lines 57..60), patch 2 at 20 °C (68..71).
TEST(TrnReader, CalculationRefusesValuesItCannotComputeWith) {
    struct Case {
        const char* what;
        int line;          // of FullFile(), replaced by `text`
        const char* text;
        TrnErrorKind kind; // None: read as a value
        int faultLine = 0; // where the fault is named, when not on `line`
        int material = 0;  // the material named
    };
    using K = TrnErrorKind;
    const Case cases[] = {
        {"empty material count", 12, "", K::BadNumber},
        {"no material", 12, " 0", K::NoMaterial},
        {"count with a decimal comma", 9, " 2,0", K::DecimalComma},
        {"conductivity with a decimal comma", 17, " 1,5", K::DecimalComma},
        {"region conductivity with a decimal comma", 74, " 1,5", K::DecimalComma},
        {"nan", 17, "nan", K::BadNumber},
        {"inf", 17, " inf", K::BadNumber},
        {"number run into text", 17, " 1.5m", K::BadNumber},
        {"conductivity 0", 17, " 0", K::ConductivityNotPositive, 0, 1},
        {"negative conductivity in Z of material 2", 26, "-.5", K::ConductivityNotPositive, 0, 2},
        {"negative diffusion factor", 21, "-1", K::DiffusionFactorNegative, 0, 1},
        {"diffusion factor 0 (no vapour resistance)", 20, " 0", K::None},
        {"negative heat source", 23, "-5", K::None},
        {"exterior temperature below absolute zero", 6, "-300", K::BelowAbsoluteZero},
        {"interior temperature below absolute zero", 7, "-273.16", K::BelowAbsoluteZero},
        {"patch temperature below absolute zero", 57, "-300", K::BelowAbsoluteZero},
        // Absolute zero and 10000 °C are temperatures like any other (the
        // header's te and ti then no longer match the patches).
        {"absolute zero itself", 57, "-273.15", K::ExteriorNotLowest, 6},
        {"-273 °C", 57, "-273", K::ExteriorNotLowest, 6},
        {"patch temperature 10000 °C", 68, " 10000", K::InteriorNotHighest, 7},
        {"interior temperature 1E+30", 7, " 1E+30", K::TemperatureOutOfRange},
        {"patch temperature 1E+30", 57, " 1E+30", K::TemperatureOutOfRange},
        {"patch temperature 10000.5 °C", 68, " 10000.5", K::TemperatureOutOfRange},
        {"ti above every patch", 7, " 25", K::InteriorNotHighest},
        {"te above the coldest patch", 6, "-10", K::ExteriorNotLowest},
        {"a patch colder than te", 57, "-20", K::ExteriorNotLowest, 6},
        {"a patch warmer than ti", 68, " 21", K::InteriorNotHighest, 7},
        {"te within the tolerance of the environments", 6, "-15.0005", K::None},
        {"humidity above 100 %", 59, " 500", K::HumidityOutOfRange},
        {"negative humidity", 70, "-1", K::HumidityOutOfRange},
        {"heat-transfer coefficient 0", 58, " 0", K::TransferNotPositive},
        {"negative heat-transfer coefficient", 69, "-8", K::TransferNotPositive},
        {"negative vapour-transfer coefficient", 60, "-10", K::VapourTransferNegative},
        {"vapour-transfer coefficient 0: a vapour-tight surface", 71, " 0", K::None},
        {"vapour-transfer coefficient neither 10 nor 20", 60, " 15", K::None},
        {"humidity 0 %", 59, " 0", K::None},
        {"humidity 100 %", 70, " 100", K::None},
        {"rest of the line after a blank", 17, " 1.5 W/mK", K::None},
    };
    const std::string whole = FullFile().text;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string bytes = WithLine(whole, c.line, c.text);
        TrnReadResult r = Read(bytes, TrnCaller::Calc, TrnSection::RegionRows);
        EXPECT_EQ(r.error.kind, c.kind) << TrnErrorText(r.error);
        if (c.kind != TrnErrorKind::None) {
            EXPECT_EQ(r.error.line, c.faultLine ? c.faultLine : c.line);
            EXPECT_EQ(r.error.material, c.material);
        }
        // A fault of a value is the calculation's alone.
        if (c.kind != K::None && c.kind != K::BadNumber && c.kind != K::DecimalComma && c.kind != K::NoMaterial) {
            for (TrnCaller other : {TrnCaller::Panel, TrnCaller::Graphics})
                EXPECT_TRUE(Read(bytes, other).ok()) << static_cast<int>(other);
        }
    }
    EXPECT_EQ(TrnErrorText({K::ConductivityNotPositive, 26, 2}),
              "řádek 26: materiál 2: tepelná vodivost musí být větší než 0");
}

// A model that the calculation refuses is refused by every program, so that
// none of them draws it: an axis step of 0 or less, a zone or a patch outside
// the grid (2 × 2 × 3 lines, 2 elements), each named on its line.
TEST(TrnReader, EveryProgramRefusesTheSameGeometry) {
    struct Case {
        const char* what;
        int line;
        const char* text;
        TrnErrorKind kind;
    };
    using K = TrnErrorKind;
    const Case cases[] = {
        {"axis step 0", 31, " 0", K::AxisStepNotPositive},
        {"negative axis step", 35, "-.05", K::AxisStepNotPositive},
        {"zone starting beyond the grid", 40, " 99", K::ZoneOutsideGrid},
        {"zone starting at element 0", 45, " 0", K::ZoneOutsideGrid},
        {"zone ending beyond the grid", 46, " 3", K::ZoneOutsideGrid},
        {"patch beyond the last X line", 52, " 3", K::PatchOutsideGrid},
        {"patch at Z line 0", 55, " 0", K::PatchOutsideGrid},
        {"patch beyond the last Z line", 67, " 4", K::PatchOutsideGrid},
    };
    const std::string whole = FullFile().text;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string bytes = WithLine(whole, c.line, c.text);
        for (TrnCaller caller : kCallers) {
            TrnReadResult r = Read(bytes, caller);
            EXPECT_EQ(r.error.kind, c.kind) << static_cast<int>(caller) << " " << TrnErrorText(r.error);
            EXPECT_EQ(r.error.line, c.line) << static_cast<int>(caller);
        }
    }
}

// Every truncation of a complete file is reported, at a line no further than
// one past its end, and nothing beyond the bytes is read.
TEST(TrnReader, TruncatedFileIsReportedNeverReadPast) {
    const Lines file = FullFile();
    std::vector<size_t> lineEnds;
    for (size_t p = file.text.find("\r\n"); p != std::string::npos;
         p = file.text.find("\r\n", p + 2))
        lineEnds.push_back(p + 2);
    for (TrnCaller caller : kCallers) {
        const TrnSection last =
            caller == TrnCaller::Calc ? TrnSection::RegionRows : TrnSection::Patches;
        TrnReadResult whole = Read(file.text, caller, last);
        ASSERT_TRUE(whole.ok());
        for (size_t n = 0; n + 1 < lineEnds.size(); ++n) {
            const std::string cut = file.text.substr(0, lineEnds[n]);
            TrnReadResult r = Read(cut, caller, last);
            const int linesKept = int(n) + 1;
            // The patch list may end at the end of the file: a cut right after
            // a whole patch or the marker is a complete file for the programs
            // that do not read the region rows.
            if (r.ok()) {
                EXPECT_NE(caller, TrnCaller::Calc) << "lines " << linesKept;
                EXPECT_GE(linesKept, 60) << "lines " << linesKept;  // the first whole patch
                continue;
            }
            EXPECT_LE(r.error.line, linesKept + 1) << "lines " << linesKept;
            EXPECT_TRUE(r.error.kind == TrnErrorKind::UnexpectedEnd ||
                        r.error.kind == TrnErrorKind::EmptyPatchList)
                << "lines " << linesKept;
        }
        // A cut inside a line (no line end) leaves a number that still parses
        // or a text that is short; it must not crash either.
        for (size_t len = 1; len < file.text.size(); len += 7) Read(file.text.substr(0, len), caller, last);
    }
}

TEST(TrnReader, AxisRuns) {
    // An axis of 4 lines given by {0.1, 2}, {0.25, 1}: lines 0, 0.1, 0.2, 0.45;
    // no further pair is read.
    {
        Lines l;
        l << " .1" << " 2" << " .25" << " 1" << " 9";
        for (TrnCaller caller : kCallers) {
            TrnReader r(caller);
            r.OpenBytes(l.text);
            TrnAxis a;
            ASSERT_TRUE(r.ReadAxis(4, a));
            EXPECT_EQ(a.coordinates, (std::vector<float>{0.0f, 0.1f, 0.1f + 0.1f, 0.2f + 0.25f}));
            EXPECT_EQ(a.runs.size(), 2u);
            EXPECT_EQ(r.LinesRead(), 4);
        }
    }
    // {0.1, 2} and {0.2, 3} for an axis of 5 lines over-run.
    {
        Lines l;
        l << " .1" << " 2" << " .2" << " 3";
        for (TrnCaller caller : kCallers) {
            TrnReader r(caller);
            r.OpenBytes(l.text);
            TrnAxis a;
            EXPECT_FALSE(r.ReadAxis(5, a));
            EXPECT_EQ(r.Error().kind, TrnErrorKind::AxisOverrun);
            EXPECT_EQ(r.Error().line, 4);
        }
    }
    // One line: no pair. A repeat of 0 still places one line.
    {
        Lines l;
        l << " .5" << " 0" << " .25" << " 1";
        TrnReader r(TrnCaller::Calc);
        r.OpenBytes(l.text);
        TrnAxis a;
        ASSERT_TRUE(r.ReadAxis(1, a));
        EXPECT_EQ(a.coordinates, (std::vector<float>{0.0f}));
        ASSERT_TRUE(r.ReadAxis(3, a));
        EXPECT_EQ(a.coordinates, (std::vector<float>{0.0f, 0.5f, 0.75f}));
    }
}

TEST(TrnReader, EndMarkerMustMatchExactly) {
    Lines l = Header();
    Materials2008(l);
    Axes(l);
    Zones(l);
    l << "-1000";
    Patch(l, 1, 1, "-15");
    l << std::string(kTrnEndMarker) + " ";
    const int nameLine = l.count + 1;
    RegionRow(l, "Beton");
    RegionRow(l, "Izolace");
    // The marker with a trailing blank is taken as the next patch's number
    // line; the region name that follows is then no grid-line number.
    TrnReadResult r = Read(l.text, TrnCaller::Calc, TrnSection::RegionRows);
    EXPECT_EQ(r.error.kind, TrnErrorKind::BadNumber);
    EXPECT_EQ(r.error.line, nameLine);
}

TEST(TrnReader, PatchesBeyondWhatTheProgramsHold) {
    // Patch p at p / 10 °C, so that each can be told apart.
    const int n = kTrnMaxPatches + 2;
    auto tenth = [](int p) { return " " + std::to_string(p / 10) + "." + std::to_string(p % 10); };
    Lines l = Header(" 2008", " 2", tenth(1), tenth(n));
    Materials2008(l);
    Axes(l);
    Zones(l);
    Lines marker = l, counted = l;
    marker << "-1000";
    for (int p = 1; p <= n; ++p) Patch(marker, p, p % 3 + 1, tenth(p));
    TrnReadResult calc = Read(marker.text, TrnCaller::Calc);
    ASSERT_TRUE(calc.ok());
    EXPECT_EQ(calc.content.patchList.patches.size(), size_t(n));  // nothing overwritten
    TrnReadResult g = Read(marker.text, TrnCaller::Graphics);
    ASSERT_TRUE(g.ok());
    ASSERT_EQ(g.content.patchList.patches.size(), size_t(kTrnMaxPatches));
    EXPECT_EQ(g.content.patchList.patchesInFile, n);
    EXPECT_FLOAT_EQ(g.content.patchList.patches[kTrnMaxPatches - 2].t, float(kTrnMaxPatches - 1) / 10);
    EXPECT_FLOAT_EQ(g.content.patchList.patches.back().t, float(n) / 10);

    counted << " " + std::to_string(kTrnMaxPatches + 1);
    TrnReadResult gc = Read(counted.text, TrnCaller::Graphics);
    EXPECT_EQ(gc.error.kind, TrnErrorKind::TooLarge);
    EXPECT_EQ(gc.error.line, counted.count);
}

TEST(TrnReader, HeaderLimitsPerProgram) {
    auto header = [](int ne, int nn, int nm, int nx, int ny, int nz) {
        Lines l;
        l << "" << "" << "" << "" << "";
        l << "-15" << " 20" << " 2008" << " " + std::to_string(ne) << " " + std::to_string(nn)
          << " 1" << " " + std::to_string(nm) << " 0" << " " + std::to_string(nx)
          << " " + std::to_string(ny) << " " + std::to_string(nz);
        return l.text;
    };
    struct Case {
        const char* what;
        std::string bytes;
        TrnErrorKind calc, panel, graphics;
        int line;
    } cases[] = {
        {"fits", header(2, 12, 100, 2, 2, 3), TrnErrorKind::None, TrnErrorKind::None,
         TrnErrorKind::None, 0},
        {"101 materials", header(2, 12, 101, 2, 2, 3), TrnErrorKind::TooLarge,
         TrnErrorKind::TooLarge, TrnErrorKind::TooLarge, 12},
        {"101 lines along X", header(100, 404, 1, 101, 2, 2), TrnErrorKind::None,
         TrnErrorKind::None, TrnErrorKind::TooLarge, 14},
        {"50 x 50 x 50", header(117649, 125000, 1, 50, 50, 50), TrnErrorKind::None,
         TrnErrorKind::None, TrnErrorKind::None, 0},
        {"50 x 50 x 51", header(120050, 127500, 1, 50, 50, 51), TrnErrorKind::TooLarge,
         TrnErrorKind::TooLarge, TrnErrorKind::TooLarge, 10},
        {"NE disagrees", header(3, 12, 1, 2, 2, 3), TrnErrorKind::CountMismatch,
         TrnErrorKind::None, TrnErrorKind::CountMismatch, 9},
        {"negative NM", header(2, 12, -1, 2, 2, 3), TrnErrorKind::BadCount,
         TrnErrorKind::BadCount, TrnErrorKind::BadCount, 12},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const TrnErrorKind expected[] = {c.calc, c.panel, c.graphics};
        for (int p = 0; p < 3; ++p) {
            TrnReadResult r = Read(c.bytes, kCallers[p], TrnSection::Header);
            EXPECT_EQ(r.error.kind, expected[p]) << "caller " << p;
            if (expected[p] != TrnErrorKind::None) {
                EXPECT_EQ(r.error.line, c.line);
            }
        }
    }
}

TEST(TrnReader, ZoneBlockOutsideTheGridIsReported) {
    Lines l = Header();
    Materials2008(l);
    Axes(l);
    l << " 1" << " 1" << " 1" << " 1" << " 2";
    l << " 1" << " 2" << " 2" << " 1" << " 2";  // its second layer is element 3 of 2
    for (TrnCaller caller : kCallers) {
        TrnReadResult r = Read(l.text, caller, TrnSection::Zones);
        EXPECT_EQ(r.error.kind, TrnErrorKind::ZoneOutsideGrid);
        EXPECT_EQ(r.error.line, l.count);
    }
}

TEST(TrnReader, MissingFileCannotBeOpened) {
    QTemporaryDir dir;
    const std::filesystem::path path = dir.path().toStdString() + "/none.trn";
    TrnReadResult r = ReadTrnFile(path, TrnCaller::Calc, TrnSection::Header);
    EXPECT_EQ(r.error.kind, TrnErrorKind::CannotOpen);
    kvtest::WriteBytes(dir.path() + "/task.trn", FullFile().text);
    r = ReadTrnFile(dir.path().toStdString() + "/task.trn", TrnCaller::Calc,
                    TrnSection::RegionRows);
    EXPECT_TRUE(r.ok());
    EXPECT_EQ(r.content.regionRows.size(), 2u);
}

// The solver input lies in a task folder that may be open to everyone: what
// another user put under its name is no solver input of the task. A named
// pipe is refused at once by every program's reader (Korvex's panel, Solvar,
// Pictar), never waited on, and a link is not followed, so no file of this
// user's it leads to is read as the task's.
TEST(TrnReader, WhatIsNoRegularFileUnderTheNameCannotBeOpened) {
    struct Case { const char* what; bool pipe; };
    for (const Case& c : {Case{"a named pipe", true}, Case{"a link to a solver input", false}}) {
        for (TrnCaller caller : kCallers) {
            SCOPED_TRACE(c.what);
            QTemporaryDir dir;
            const std::string path = dir.path().toStdString() + "/task.trn";
            kvtest::WriteBytes(dir.path() + "/other.trn", FullFile().text);
            if (c.pipe) {
                ASSERT_EQ(::mkfifo(path.c_str(), 0666), 0);
            } else {
                ASSERT_TRUE(QFile::link(dir.path() + "/other.trn", QString::fromStdString(path)));
            }
            TrnReadResult r;
            const bool inTime = kvtest::EndsWithinBesidePipe(kvtest::kHangGuard, path, [&] {
                r = ReadTrnFile(path, caller, TrnSection::RegionRows);
            });
            EXPECT_TRUE(inTime) << "the reader waited on the pipe";
            EXPECT_EQ(r.error.kind, TrnErrorKind::CannotOpen);
        }
    }
}

TEST(TrnReader, ErrorTextNamesTheLine) {
    EXPECT_EQ(TrnErrorText({TrnErrorKind::BadNumber, 17}), "řádek 17: očekáváno číslo");
    EXPECT_EQ(TrnErrorText({}), "");
}

TEST(TrnGridNumbering, FastDirectionIsTheOneWithFewerLines) {
    struct Case {
        int nx, ny, i, j, k, node;
    } nodes[] = {
        {3, 5, 2, 1, 1, 2}, {3, 5, 1, 2, 1, 4}, {5, 3, 1, 2, 1, 2}, {5, 3, 2, 1, 1, 4},
        {4, 4, 2, 1, 1, 5}, {4, 4, 1, 2, 1, 2}, {3, 5, 1, 1, 2, 16}, {5, 3, 1, 1, 2, 16},
    };
    for (const Case& c : nodes)
        EXPECT_EQ(TrnNodeNumber(c.nx, c.ny, c.i, c.j, c.k), c.node)
            << c.nx << "x" << c.ny << " (" << c.i << "," << c.j << "," << c.k << ")";
    // Elements: 3 × 5 lines have 2 × 4 cells per layer.
    EXPECT_EQ(TrnElementNumber(3, 5, 2, 1, 1), 2);
    EXPECT_EQ(TrnElementNumber(3, 5, 1, 2, 1), 3);
    EXPECT_EQ(TrnElementNumber(3, 5, 1, 1, 2), 9);
    EXPECT_EQ(TrnElementNumber(5, 3, 1, 2, 1), 2);
    EXPECT_EQ(TrnElementNumber(5, 3, 2, 1, 1), 3);
    EXPECT_EQ(TrnElementNumber(4, 4, 1, 2, 1), 2);
}
