/*
 * Traces a solver patch or a material back to the editor row the user sees, and builds the message
 * texts that name it. RowGivesPatch matches one condition row against one patch.
 * ConditionRowsOfPatch turns those matches into prefix and suffix tables over the ordered rows and
 * patches, and names a row only when a complete split of the patch list can give it the patch.
 * PatchFaultDetail and MaterialText wrap these names into sentences.
 */
#include "calc/origins.h"

#include <array>
#include <cstddef>

namespace kv::calc {

namespace {

bool IsFlat(const ConditionRowInput& row) { return row.flat[0] || row.flat[1] || row.flat[2]; }

// Whether patch `q` can be one that `row` gave (see ConditionRowsOfPatch).
bool RowGivesPatch(const ConditionRowInput& row, const PatchInput& q) {
    // Values are compared exactly, so rows with equal values match the same patches and may both
    // be named.
    if (q.temperature != row.temperature || q.transfer != row.transfer || q.humidity != row.humidity ||
        q.vapourCode != row.vapourCode)
        return false;
    const std::array<int32_t, 3> span = {q.i2 - q.i1, q.j2 - q.j1, q.k2 - q.k1};
    // A flat row's patch must have span 0 in exactly the row's flat directions.
    if (IsFlat(row)) {
        for (size_t d = 0; d < 3; ++d)
            if ((span[d] == 0) != row.flat[d]) return false;
        return true;
    }
    // A face of one cell: one direction collapsed, one line step in the others.
    int collapsed = 0;
    // Otherwise every span must be 0 or 1 with exactly one 0: spans {1,0,1} pass, while {2,0,1}
    // and {0,0,1} fail.
    for (int32_t s : span) {
        if (s == 0) ++collapsed;
        else if (s != 1) return false;
    }
    return collapsed == 1;
}

}  // namespace

std::vector<FormRow> ConditionRowsOfPatch(const TaskInput& in, int32_t patch) {
    const std::vector<ConditionRowInput>& rows = in.conditionRows;
    const size_t n = rows.size(), m = in.patches.size();
    // No rows, or a patch outside 1..m, names nothing.
    if (n == 0 || patch < 1 || static_cast<size_t>(patch) > m) return {};
    // gives[i][p]: row i gives patch p (both from 1).
    const size_t w = m + 1;
    std::vector<unsigned char> gives((n + 1) * w, 0);
    for (size_t i = 1; i <= n; ++i)
        for (size_t p = 1; p <= m; ++p) gives[i * w + p] = RowGivesPatch(rows[i - 1], in.patches[p - 1]);
    // head[i][p]: rows 1..i give patches 1..p; tail[i][p]: rows i..n give
    // patches p+1..m. A flat row takes one patch, any other a run, maybe empty.
    std::vector<unsigned char> head((n + 1) * w, 0), tail((n + 2) * w, 0);
    // Zero rows cover only the empty prefix.
    head[0] = 1;
    for (size_t i = 1; i <= n; ++i) {
        const bool flat = IsFlat(rows[i - 1]);
        for (size_t p = 0; p <= m; ++p) {
            const bool takes = p >= 1 && gives[i * w + p];
            // A flat row must take patch p right after rows 1..i-1 covered 1..p-1. Any other row
            // either stops before p or extends its own run with p.
            head[i * w + p] = flat ? takes && head[(i - 1) * w + p - 1]
                                   : head[(i - 1) * w + p] || (takes && head[i * w + p - 1]);
        }
    }
    // Past the last row, only the empty suffix after patch m is covered.
    tail[(n + 1) * w + m] = 1;
    for (size_t i = n; i >= 1; --i) {
        const bool flat = IsFlat(rows[i - 1]);
        for (size_t p = m + 1; p-- > 0;) {
            const bool takes = p + 1 <= m && gives[i * w + p + 1];
            tail[i * w + p] = flat ? takes && tail[(i + 1) * w + p + 1]
                                   : tail[(i + 1) * w + p] || (takes && tail[i * w + p + 1]);
        }
    }
    std::vector<FormRow> found;
    const size_t b = static_cast<size_t>(patch);
    for (size_t i = 1; i <= n; ++i) {
        if (!gives[i * w + b]) continue;
        // A flat row gives b alone; another row's run reaches b from the
        // patches before it (or starts there) and goes on after it (or ends).
        const bool possible = IsFlat(rows[i - 1]) ? head[(i - 1) * w + b - 1] && tail[(i + 1) * w + b]
                                                  : head[i * w + b - 1] && tail[i * w + b];
        if (possible) found.push_back(rows[i - 1].form);
    }
    return found;
}

// Empty rows give an empty text, and the separator goes only between entries.
std::string FormRowsText(const std::vector<FormRow>& rows) {
    std::string text;
    for (const FormRow& r : rows) {
        if (!text.empty()) text += " nebo ";
        text += "č. " + std::to_string(r.number) + " (formulář č. " + std::to_string(r.page) + ")";
    }
    return text;
}

std::string RewriteSolverInputText(const std::string& trnFile) {
    return "Otevřete tlačítkem „Číselný vstup dat“ na panelu úlohy formulář „Základní popis úlohy“ a zavřete "
           "ho; tím se soubor " + trnFile + " zapíše znovu ze zadaných dat. Pak spusťte výpočet znovu.";
}

std::string PatchFaultDetail(const TaskInput& in, int32_t patch, PatchFault fault, const std::string& trnFile) {
    const std::vector<FormRow> rows = ConditionRowsOfPatch(in, patch);
    // When no row fits, the message names the patch by the file's own numbering and ends with how
    // to write the file again.
    if (rows.empty()) {
        return "Plocha č. " + std::to_string(patch) + " souboru " + trnFile +
               (fault == PatchFault::NoFace ? " je čára nebo bod, ne plocha,"
                                            : " leží aspoň zčásti mimo povrch detailu, ve vzduchu,") +
               " a žádné okrajové podmínce úlohy ji nelze přiřadit: soubor je zřejmě starší než zadání "
               "okrajových podmínek. " + RewriteSolverInputText(trnFile);
    }
    const std::string which = "Okrajová podmínka " + FormRowsText(rows);
    const std::string correct = " V popisu okrajových podmínek upravte její souřadnice X1 až Z2";
    if (fault == PatchFault::NoFace) {
        return which + " je zadána jako čára nebo bod (shodné souřadnice ve dvou nebo ve všech třech směrech, "
                       "např. X1 = X2 i Y1 = Y2), takže nevymezuje žádnou plochu povrchu detailu." + correct +
               " tak, aby vymezovala plochu na povrchu detailu, nebo ji vyřaďte z výpočtu.";
    }
    return which + " leží aspoň zčásti mimo povrch detailu, ve vzduchu, kde není žádný materiál, a nemá tak na "
                   "co působit." + correct +
           " tak, aby ležela na povrchu detailu (rovinná podmínka, např. X1 = X2) nebo ho obklopovala (kvádr "
           "vzduchu kolem detailu), nebo ji vyřaďte z výpočtu.";
}

std::string MaterialText(int32_t material, const std::string& name, const std::vector<FormRow>& materialForms) {
    std::string text = "materiál " + std::to_string(material);
    // The region row is used only when the 1-based material lies within materialForms and its page
    // is positive.
    const bool known = material >= 1 && static_cast<size_t>(material) <= materialForms.size() &&
                       materialForms[static_cast<size_t>(material) - 1].page > 0;
    std::string inside = name;
    if (known) {
        const FormRow& r = materialForms[static_cast<size_t>(material) - 1];
        if (!inside.empty()) inside += "; ";
        inside += "oblast č. " + std::to_string(r.number) + " na formuláři č. " + std::to_string(r.page);
    }
    if (!inside.empty()) text += " (" + inside + ")";
    return text;
}

}  // namespace kv::calc
