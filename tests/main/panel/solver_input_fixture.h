// Small solver inputs for the tests of the calculation start: a 2 x 2 x 2
// grid with its materials and patches, as the writer of the solver input
// gives them (no region section), and region sections as the panel appends
// them.
#pragma once

#include <string>
#include <vector>

#include "common/trn/trn_reader.h"

namespace solverinput_fixture {

struct PatchValues {
    std::string t, h, rh, hp;
};
inline const PatchValues kInside{"20", "8", "50", "10"};
inline const PatchValues kOutside{"-15", "23", "84", "20"};

// Material lines: λx λy λz μx μy μz q.
using MaterialValues = std::vector<std::string>;
inline const MaterialValues kConcrete{"1.5", "1.5", "1.5", "20", "20", "20", "0"};

enum class ListForm { Marker, Counted };

struct TrnFixture {
    std::vector<MaterialValues> materials{kConcrete};
    std::vector<PatchValues> patches{kInside, kOutside};
    ListForm form = ListForm::Marker;
};

inline void AddLine(std::string& s, const std::string& line) { s += line + "\r\n"; }

// A 2 × 2 × 2 grid (one element), its materials and patches: what the writer
// of the solver input gives, without a region section.
inline std::string CalcStartTrn(const TrnFixture& fixture) {
    std::string s;
    for (const char* text : {"Roh", "Novak", "1.2.2024", "", "A"}) AddLine(s, text);
    const std::string nm = std::to_string(fixture.materials.size());
    for (const std::string& v : {std::string("-15"), std::string("20"), std::string("2008"), std::string("1"),
                                 std::string("8"), std::string("12"), nm, std::string("0"), std::string("2"),
                                 std::string("2"), std::string("2")})
        AddLine(s, v);
    for (const MaterialValues& m : fixture.materials)
        for (const std::string& v : m) AddLine(s, v);
    for (const char* v : {".1", "1", ".2", "1", ".3", "1"}) AddLine(s, v);
    for (size_t m = 0; m < fixture.materials.size(); ++m)
        for (int i = 0; i < 5; ++i) AddLine(s, "1");
    AddLine(s, fixture.form == ListForm::Marker ? "-1000" : std::to_string(fixture.patches.size()));
    int n = 0;
    for (const PatchValues& p : fixture.patches) {
        AddLine(s, std::to_string(++n));
        for (const char* v : {"1", "2", "1", "2", "1", "1"}) AddLine(s, v);
        for (const std::string& v : {p.t, p.h, p.rh, p.hp}) AddLine(s, v);
    }
    return s;
}

// A region section of `count` rows, as the panel appends it.
inline std::string RegionSection(size_t count) {
    std::string s;
    AddLine(s, kv::trn::kTrnEndMarker);
    for (size_t r = 0; r < count; ++r) {
        AddLine(s, "Beton               ");
        for (int i = 0; i < 13; ++i) AddLine(s, "1");
    }
    return s;
}

}  // namespace solverinput_fixture
