// Which condition row of the task a patch of the solver input came from, as
// the writer splits the used rows into patches: a flat row is one patch,
// itself; a row with volume gives one cell face per face of a region's
// surface within it, maybe none.
#include <gtest/gtest.h>

#include "calc/origins.h"

using namespace kv::calc;

namespace {

// Rows and patches are told apart by their temperature; the other values
// are equal.
ConditionRowInput Row(int number, float t, std::array<bool, 3> flat) {
    // The form number follows from the row number, so Row(13, …) becomes row 13 of form 2, which
    // is the pair the messages below print.
    ConditionRowInput r;
    r.form = {number > 10 ? 2 : 1, number};
    r.flat = flat;
    r.temperature = t;
    r.transfer = 8;
    r.humidity = 50;
    r.vapourCode = 10;
    return r;
}
// These are the flat flags per axis: flat in X only is a plane, flat in X and Y is a line, and
// flat in none is a region with volume.
constexpr std::array<bool, 3> kFlatX{true, false, false};
constexpr std::array<bool, 3> kLineXY{true, true, false};
constexpr std::array<bool, 3> kBox{false, false, false};

// Transfer, humidity and vapour code match those of Row, so that only the temperature can tell one
// patch from another.
PatchInput Patch(float t, int32_t i1, int32_t i2, int32_t j1, int32_t j2, int32_t k1, int32_t k2) {
    return {i1, i2, j1, j2, k1, k2, t, 8, 50, 10};
}
// A flat patch over the whole 5 × 5 face of X plane i, and a face of one cell.
PatchInput Plane(float t, int32_t i) { return Patch(t, i, i, 1, 5, 1, 5); }
// This is one cell face on X plane 3, spanning j..j+1 and k 1..2; the j values 1 to 3 give three
// distinct faces.
PatchInput CellFace(float t, int32_t j) { return Patch(t, 3, 3, j, j + 1, 1, 2); }

// Only the row numbers are compared; the form numbers are dropped.
std::vector<int> Numbers(const std::vector<FormRow>& rows) {
    std::vector<int> n;
    for (const FormRow& r : rows) n.push_back(r.number);
    return n;
}

}  // namespace

// Patch numbers are 1-based. Patches are matched to the rows in order, so in the second case
// patches 2–4 come from the faces of row 2 and patch 5 from row 3. When the patches can't be
// matched in order — a temperature no row has, more patches than the rows give, or a region with
// volume standing in for a plane — the list is empty. Two alike volume rows name both rows as
// possible sources.
TEST(ConditionRowsOfPatch, NamesTheRowsThatCanHaveGivenThePatch) {
    struct Case {
        const char* what;
        std::vector<ConditionRowInput> rows;
        std::vector<PatchInput> patches;
        int32_t patch;
        std::vector<int> rowNumbers;
    };
    const Case cases[] = {
        {"flat rows, one patch each", {Row(1, -15, kFlatX), Row(2, 20, kFlatX), Row(13, 20, kFlatX)},
         {Plane(-15, 1), Plane(20, 3), Plane(20, 6)}, 3, {13}},
        {"a row of air before it gives three faces",
         {Row(1, -15, kFlatX), Row(2, 20, kBox), Row(3, 20, kFlatX)},
         {Plane(-15, 1), CellFace(20, 1), CellFace(20, 2), CellFace(20, 3), Plane(20, 6)}, 5, {3}},
        {"the faces of a row of air are its own", {Row(1, -15, kFlatX), Row(2, 20, kBox), Row(3, 20, kFlatX)},
         {Plane(-15, 1), CellFace(20, 1), CellFace(20, 2), CellFace(20, 3), Plane(20, 6)}, 3, {2}},
        {"a row of air that gave no face", {Row(1, -15, kFlatX), Row(2, 20, kBox), Row(3, 20, kFlatX)},
         {Plane(-15, 1), Plane(20, 6)}, 2, {3}},
        {"a line comes from a row flat in the same two directions",
         {Row(1, -15, kFlatX), Row(2, 20, kFlatX), Row(3, 20, kLineXY)},
         {Plane(-15, 1), Plane(20, 3), Patch(20, 6, 6, 2, 2, 1, 5)}, 3, {3}},
        {"two rows of air alike leave the faces' row open",
         {Row(1, -15, kFlatX), Row(2, 20, kBox), Row(3, 20, kBox)},
         {Plane(-15, 1), CellFace(20, 1), CellFace(20, 2)}, 3, {2, 3}},
        {"a patch the rows do not give: an older solver input",
         {Row(1, -15, kFlatX), Row(2, 20, kFlatX)}, {Plane(-15, 1), Plane(25, 3)}, 2, {}},
        {"rows that give fewer patches than there are", {Row(1, -15, kFlatX), Row(2, 20, kFlatX)},
         {Plane(-15, 1), Plane(20, 3), Plane(20, 6)}, 3, {}},
        {"a row of air gives no plane", {Row(1, -15, kFlatX), Row(2, 20, kBox)}, {Plane(-15, 1), Plane(20, 3)}, 2,
         {}},
        {"no rows known", {}, {Plane(-15, 1)}, 1, {}},
        {"a patch number beyond the list", {Row(1, -15, kFlatX)}, {Plane(-15, 1)}, 2, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TaskInput in;
        in.conditionRows = c.rows;
        in.patches = c.patches;
        EXPECT_EQ(Numbers(ConditionRowsOfPatch(in, c.patch)), c.rowNumbers);
    }
}

// Each message is checked by its start (rfind at 0). With known rows the message names the row and
// form numbers. Without rows it names the patch number and the file name, keeping the name's case
// as given.
TEST(ConditionRowsOfPatch, MessagesNameTheRowAsTheEditorLabelsIt) {
    TaskInput in;
    in.conditionRows = {Row(1, -15, kFlatX), Row(13, 20, kFlatX)};
    in.patches = {Plane(-15, 1), Plane(20, 6)};
    const std::string air = PatchFaultDetail(in, 2, PatchFault::NotOnSurface, "task.trn");
    EXPECT_EQ(air.rfind("Okrajová podmínka č. 13 (formulář č. 2) leží aspoň zčásti mimo povrch detailu", 0), 0u)
        << air;
    EXPECT_NE(air.find("V popisu okrajových podmínek upravte její souřadnice X1 až Z2"), std::string::npos) << air;
    const std::string line = PatchFaultDetail(in, 2, PatchFault::NoFace, "task.trn");
    EXPECT_EQ(line.rfind("Okrajová podmínka č. 13 (formulář č. 2) je zadána jako čára nebo bod", 0), 0u) << line;
    in.conditionRows.clear();
    const std::string older = PatchFaultDetail(in, 2, PatchFault::NotOnSurface, "task.TRN");
    EXPECT_EQ(older.rfind("Plocha č. 2 souboru task.TRN leží aspoň zčásti mimo povrch detailu", 0), 0u) << older;
    EXPECT_NE(older.find(RewriteSolverInputText("task.TRN")), std::string::npos) << older;
    // Several rows are joined with "nebo". A material text adds its name and its region in
    // parentheses, only the name when no regions are given, and only the number when the name is
    // empty too.
    EXPECT_EQ(FormRowsText({{1, 3}, {2, 15}}), "č. 3 (formulář č. 1) nebo č. 15 (formulář č. 2)");
    EXPECT_EQ(MaterialText(2, "Beton", {{1, 1}, {2, 11}}), "materiál 2 (Beton; oblast č. 11 na formuláři č. 2)");
    EXPECT_EQ(MaterialText(2, "Beton", {}), "materiál 2 (Beton)");
    EXPECT_EQ(MaterialText(3, "", {}), "materiál 3");
}
