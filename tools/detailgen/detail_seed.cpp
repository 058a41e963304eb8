#include "tools/detailgen/detail_seed.h"

#include <sstream>

#include "main/catalogues/detail_index.h"
#include "main/input/trn_writer.h"
#include "main/task/gridgen.h"
#include "main/task/records.h"
#include "platform/core/cp1250.h"
#include "platform/core/files.h"
#include "platform/core/numtext.h"

namespace kv {

namespace {

// The grid settings and messages of a generation without a window: the
// settings start empty (so the generation takes its defaults) and every
// message is a failure of the source.
class SeedGenerationUi : public TrnGenerationUi, public NetPanel {
public:
    std::string failure;
    void ShowProgress(const std::string&) override {}
    bool AskEndAnyway(const std::string& text) override {
        failure = text;
        return true;
    }
    void ShowWarning(const std::string& first, const std::string& second) override {
        failure = first + " " + second;
    }
    void ShowMessage(const std::string& text, const std::string&, bool) override { failure = text; }
    NetPanel& Net() override { return *this; }
    // The seed's record files are the ones it has just written.
    bool ReportNotARegularFile(const std::vector<std::string>&) override { return false; }
    std::string LimitText() const override { return limit_; }
    std::string RatioText(int d) const override { return ratio_[d]; }
    std::string LengthText(int d) const override { return length_[d]; }
    void SetLimitText(const std::string& t) override { limit_ = t; }
    void SetRatioText(int d, const std::string& t) override { ratio_[d] = t; }
    void SetLengthText(int d, const std::string& t) override { length_[d] = t; }

private:
    std::string limit_, ratio_[3], length_[3];
};

bool SeedNumber(std::string_view text, float& out) {
    return plat::ParseSingle(plat::TrimBlanks(text), '.', out);
}

// Fields separated by ';', the last holding six numbers separated by blanks.
bool SeedFields(const std::string& rest, size_t count, std::vector<std::string>& fields, float box[6]) {
    fields.clear();
    std::stringstream in(rest);
    std::string field;
    while (std::getline(in, field, ';')) fields.emplace_back(plat::TrimBlanks(field));
    if (fields.size() != count + 1) return false;
    std::stringstream numbers(fields.back());
    std::string n;
    for (int i = 0; i < 6; ++i)
        if (!(numbers >> n) || !SeedNumber(n, box[i])) return false;
    if (numbers >> n) return false;
    fields.pop_back();
    return true;
}

template <class Rec>
Rec& PageOf(std::vector<Rec>& pages, size_t slot) {
    if (slot / kRowsPerPage >= pages.size()) pages.resize(slot / kRowsPerPage + 1);
    return pages[slot / kRowsPerPage];
}

bool WriteSeedDetail(const SeedDetail& d, const std::string& catDir, std::string& error) {
    const std::string stem = plat::JoinPath(catDir, d.name) + ".";
    RecDT1 header;
    header.SetTaskName(d.title);
    header.SetOrder(d.order);
    header.SetAuthor(d.author);
    header.SetDate(d.date);
    header.SetVariant(d.variant);
    header.SetMinAxesX(d.minAxes[0]);
    header.SetMinAxesY(d.minAxes[1]);
    header.SetMinAxesZ(d.minAxes[2]);
    header.SetMaxUnknowns(DerivedMaxUnknowns(d.minAxes[0], d.minAxes[1], d.minAxes[2]));
    std::vector<RecDT3> regions;
    for (size_t i = 0; i < d.regions.size(); ++i) {
        const SeedRegion& r = d.regions[i];
        RecDT3& page = PageOf(regions, i);
        const int row = int(i % kRowsPerPage);
        page.SetUsed(row, 1);
        page.SetName(row, r.name);
        for (int dir = 0; dir < 3; ++dir) {
            page.SetLambda(row, dir, r.lambda);
            page.SetMu(row, dir, r.mu);
        }
        for (int e = 0; e < 6; ++e) page.SetBox(row, e, r.box[e]);
    }
    std::vector<RecDT4> conditions;
    for (size_t i = 0; i < d.conditions.size(); ++i) {
        const SeedCondition& c = d.conditions[i];
        RecDT4& page = PageOf(conditions, i);
        const int row = int(i % kRowsPerPage);
        page.SetUsed(row, 1);
        page.SetT(row, c.t);
        page.SetAlfa(row, c.rs);
        page.SetFi(row, c.fi);
        page.SetAlfaP(row, c.betaP);
        for (int e = 0; e < 6; ++e) page.SetBox(row, e, c.box[e]);
    }
    if (!WriteRecords(stem + "dt1", std::vector<RecDT1>{header}) || !WriteRecords(stem + "dt3", regions) ||
        !WriteRecords(stem + "dt4", conditions)) {
        error = d.name + ": the record files cannot be written";
        return false;
    }
    std::string failure;
    if (!GenerateSolverInput(stem, header, failure)) {
        error = d.name + ": no solver input: " + failure;
        return false;
    }
    if (plat::RenameNoCase(TaskFile(stem, "TRN"), stem + "trn") != plat::FileErrorKind::None) {
        error = d.name + ": the solver input cannot be renamed";
        return false;
    }
    return true;
}

}  // namespace

bool GenerateSolverInput(const std::string& stem, const RecDT1& header, std::string& error) {
    SeedGenerationUi ui;
    TrnWriterState state;
    if (GenerateTrn(stem, header, ui, state).outcome == TrnOutcome::Written) return true;
    error = ui.failure;
    return false;
}

bool ParseDetailSeed(const std::string& text, std::vector<SeedDetail>& details, std::string& error) {
    details.clear();
    std::stringstream in(text);
    std::string line;
    int number = 0;
    bool open = false;
    auto fail = [&](const std::string& why) {
        error = "line " + std::to_string(number) + ": " + why;
        return false;
    };
    while (std::getline(in, line)) {
        ++number;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        const std::string_view trimmed = plat::TrimBlanks(line);
        if (trimmed.empty() || trimmed[0] == '#') continue;
        const size_t blank = trimmed.find(' ');
        const std::string key(trimmed.substr(0, blank));
        const std::string rest(blank == std::string_view::npos ? std::string_view() : plat::TrimBlanks(trimmed.substr(blank)));
        if (key == "detail") {
            if (open) return fail("a detail before the end of the previous one");
            if (!IsSafeDetailName(rest)) return fail("no usable detail name");
            details.emplace_back();
            details.back().name = rest;
            open = true;
            continue;
        }
        if (!open) return fail("outside a detail");
        SeedDetail& d = details.back();
        std::vector<std::string> fields;
        if (key == "end") {
            if (d.category.empty() || d.regions.empty() || d.conditions.empty())
                return fail("a detail needs a category, regions and conditions");
            if (!CheckNewDetail(d.category, d.name, d.comment).empty()) return fail("not usable in the index");
            open = false;
        } else if (key == "category") {
            d.category = rest;
        } else if (key == "comment") {
            d.comment = rest;
        } else if (key == "title") {
            d.title = rest;
        } else if (key == "order") {
            d.order = rest;
        } else if (key == "author") {
            d.author = rest;
        } else if (key == "date") {
            d.date = rest;
        } else if (key == "variant") {
            d.variant = rest;
        } else if (key == "grid") {
            std::stringstream numbers(rest);
            std::string more;
            if (!(numbers >> d.minAxes[0] >> d.minAxes[1] >> d.minAxes[2]) || (numbers >> more))
                return fail("grid wants three whole numbers (the maximum of unknowns follows from them)");
            for (int a : d.minAxes)
                if (a < 3 || a > 100) return fail("a minimum axis count is 3 to 100");
        } else if (key == "region") {
            SeedRegion r;
            if (!SeedFields(rest, 3, fields, r.box) || !SeedNumber(fields[1], r.lambda) ||
                !SeedNumber(fields[2], r.mu) || fields[0].empty())
                return fail("region wants a name, λ, μ and six coordinates");
            r.name = fields[0];
            d.regions.push_back(r);
        } else if (key == "condition") {
            SeedCondition c;
            if (!SeedFields(rest, 4, fields, c.box) || !SeedNumber(fields[0], c.t) ||
                !SeedNumber(fields[1], c.rs) || !SeedNumber(fields[2], c.fi) || !SeedNumber(fields[3], c.betaP))
                return fail("condition wants T, Rs, φ, βp and six coordinates");
            d.conditions.push_back(c);
        } else {
            return fail("unknown key " + key);
        }
    }
    if (open) return fail("the last detail has no end");
    return true;
}

bool WriteSeedCatalogue(const std::vector<SeedDetail>& details, const std::string& catDir, std::string& error) {
    std::vector<std::string> lines;
    for (const SeedDetail& d : details) {
        if (!WriteSeedDetail(d, catDir, error)) return false;
        // Details of one category share its block, in source order.
        auto block = lines.begin();
        bool found = false;
        for (auto it = lines.begin(); it != lines.end();) {
            const bool same = plat::EqualNoCase(*it, d.category);
            ++it;
            while (it != lines.end() && *it != kIndexStop) it += 2;
            if (same) {
                block = it;
                found = true;
                break;
            }
            it += 2;
        }
        if (found) {
            lines.insert(block, {d.name, d.comment});
        } else {
            lines.insert(lines.end(), {d.category, d.name, d.comment, kIndexStop, kIndexStop});
        }
    }
    lines.push_back(kIndexEnd);
    if (plat::ReplaceFileAtomically(DetailIndexPath(catDir), IndexBytes(lines)) != plat::FileErrorKind::None) {
        error = "the index cannot be written";
        return false;
    }
    return true;
}

int GenerateDetailCatalogue(const std::string& sourcePath, const std::string& catDir, std::string& error) {
    if (plat::FileExistsNoCase(DetailIndexPath(catDir))) return 0;
    std::string text;
    if (plat::ReadWholeFile(sourcePath, text) != plat::FileErrorKind::None) {
        error = "cannot read " + sourcePath;
        return 1;
    }
    std::vector<SeedDetail> details;
    if (!ParseDetailSeed(text, details, error)) {
        error = sourcePath + ": " + error;
        return 1;
    }
    return WriteSeedCatalogue(details, catDir, error) ? 0 : 1;
}

}  // namespace kv
