#include "calc/trn_input.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "calc/origins.h"
#include "calc/text_ids.h"
#include "common/trn/trn_reader.h"
#include "main/task/records.h"
#include "main/task/taskfile.h"
#include "platform/core/cp1250.h"
#include "platform/core/numtext.h"

namespace kv::calc {

namespace {

void CopyAxis(const kv::trn::TrnAxis& from, std::vector<AxisRun>& to) {
    to.clear();
    for (const auto& r : from.runs) to.push_back({r.step, r.repeat});
}

// A fault in a material's values, with the material's name from the region
// section when the file can be read to it with the values left unchecked:
// "materiál 2 (Beton): tepelná vodivost musí být větší než 0".
std::string MaterialFault(const std::string& trnPath, const kv::trn::TrnError& fault) {
    using namespace kv::trn;
    TrnReadRules unchecked = RulesFor(TrnCaller::Calc);
    unchecked.checkValues = false;
    const TrnReadResult whole = ReadTrnFile(trnPath, unchecked, TrnSection::RegionRows);
    const size_t m = static_cast<size_t>(fault.material);
    if (!whole.ok() || m > whole.content.regionRows.size()) return TrnErrorDetail(fault);
    const std::string name = plat::FromCp1250(plat::TrimBlanks(whole.content.regionRows[m - 1].name));
    return "materiál " + std::to_string(m) + " (" + name + "): " + TrnFaultText(fault.kind);
}

FormRow FormOf(int page, int row) { return {page, kv::EditorRowNumber(page, row)}; }

// A value as the solver input carries it: written in its number form by the
// writer and read back.
float AsWritten(float v) {
    float read = 0;
    kv::trn::ParseLineReal(plat::StrSingle(v), read);
    return read;
}

// Where the patches and the materials come from in the task's editors: the
// used condition rows of stem.DT4 with what their patches carry; the used
// region rows of stem.DT3, one per material in order, when they are as
// many as the materials and give each its name and heat source (else the
// file no longer describes these materials, and none is named).
void ReadFormRows(const std::string& trnPath, TaskInput& in) {
    const std::string stem = kv::TaskStemOf(trnPath);
    std::vector<kv::ConditionRow> conditions;
    if (kv::ReadConditionRows(kv::TaskFile(stem, "DT4"), conditions)) {
        for (const kv::ConditionRow& r : conditions) {
            ConditionRowInput row;
            row.form = FormOf(r.page, r.row);
            for (size_t d = 0; d < 3; ++d)
                row.flat[d] = plat::Round4(r.box[2 * d]) == plat::Round4(r.box[2 * d + 1]);
            row.temperature = AsWritten(r.t);
            row.transfer = AsWritten(kv::TransferFromAlfa(r.alfa));
            row.humidity = AsWritten(r.fi);
            row.vapourCode = AsWritten(r.alfaP);
            in.conditionRows.push_back(row);
        }
    }
    std::vector<kv::RegionFormRow> regions;
    if (!kv::ReadRegionRows(kv::TaskFile(stem, "DT3"), regions) ||
        regions.size() != static_cast<size_t>(in.materialCount) || in.materials.size() != regions.size())
        return;
    for (size_t i = 0; i < regions.size(); ++i) {
        const bool sameName = i >= in.regionRows.size() ||
                              plat::TrimBlanks(in.regionRows[i].name) == plat::TrimBlanks(regions[i].name);
        if (!sameName || AsWritten(regions[i].heatSource) != in.materials[i].source) return;
    }
    for (const kv::RegionFormRow& r : regions) in.materialForms.push_back(FormOf(r.page, r.row));
}

// te or ti of the header that no patch has. Either the file was written
// before the conditions changed (or before stem.DT4 was converted), or the
// condition row that gave it touches no surface of the construction; the
// conditions stem.DT4 holds now tell the two apart. Said in the terms of the
// forms, with the way out.
std::string HeaderTemperatureFault(const std::string& trnPath, const kv::trn::TrnContent& c,
                                   kv::trn::TrnErrorKind kind) {
    const bool exterior = kind == kv::trn::TrnErrorKind::ExteriorNotLowest;
    const float value = exterior ? c.header.te : c.header.ti;
    const std::string name = exterior ? "te" : "ti";
    auto number = [](float v) { return plat::SingleText(v, ','); };
    const std::string file = std::filesystem::path(trnPath).filename().string();
    const std::string rewrite = RewriteSolverInputText(file);
    constexpr float kTolerance = 0.001f;  // as the check itself

    std::vector<kv::ConditionRow> rows;
    bool current = kv::ReadConditionRows(kv::TaskFile(kv::TaskStemOf(trnPath), "DT4"), rows) && !rows.empty();
    if (current) {
        float extreme = rows.front().t;
        for (const kv::ConditionRow& r : rows) extreme = exterior ? std::min(extreme, r.t) : std::max(extreme, r.t);
        current = std::fabs(extreme - value) < kTolerance;
    }
    if (!current) {
        return "soubor " + file + " je starší než zadání okrajových podmínek úlohy: teplota " + name + " = " +
               number(value) + " °C v jeho záhlaví už neodpovídá zadaným podmínkám. " + rewrite;
    }
    std::string which;
    for (const kv::ConditionRow& r : rows) {
        if (!(std::fabs(r.t - value) < kTolerance)) continue;
        which += which.empty() ? "" : ", ";
        which += FormRowsText({FormOf(r.page, r.row)});
    }
    return "okrajová podmínka " + which + " s teplotou " + number(value) +
           " °C se nepřiřadila žádnému povrchu detailu, a přece je jako " + (exterior ? "nejnižší" : "nejvyšší") +
           " teplota úlohy teplotou " + name + ", ke které se vztahují teplotní faktory. V popisu okrajových "
           "podmínek upravte souřadnice jejího kvádru, aby zasahoval do povrchu detailu nebo se ho dotýkal "
           "(povrchům na okraji detailu se podmínky nepřiřazují), nebo ji vyřaďte z výpočtu. " + rewrite;
}

}  // namespace

bool TrnTaskReader::ReadTask(const std::string& trnPath, TaskInput& in, InputError& error) {
    using namespace kv::trn;
    const TrnReadResult r = ReadTrnFile(trnPath, TrnCaller::Calc, TrnSection::RegionRows);
    const TrnContent& c = r.content;
    const TrnHeader& h = c.header;
    in = TaskInput{};
    in.name = plat::FromCp1250(h.name);
    in.author = plat::FromCp1250(h.author);
    in.date = plat::FromCp1250(h.date);
    in.order = plat::FromCp1250(h.order);
    in.variant = plat::FromCp1250(h.variant);
    in.exteriorTemperature = h.te;
    in.interiorTemperature = h.ti;
    in.formatYear = h.formatYear;
    in.elementCount = h.elementCount;
    in.nodeCount = h.nodeCount;
    in.unknownCount = h.unknownCount;
    in.materialCount = h.materialCount;
    in.heatSourceFlag = h.heatSourceCount;
    in.axisCountX = h.nx;
    in.axisCountY = h.ny;
    in.axisCountZ = h.nz;
    for (const TrnMaterial& m : c.materials)
        in.materials.push_back({m.lambdaX, m.lambdaY, m.lambdaZ, m.muX, m.muY, m.muZ, m.heatSource});
    CopyAxis(c.axisX, in.axes[0]);
    CopyAxis(c.axisY, in.axes[1]);
    CopyAxis(c.axisZ, in.axes[2]);
    for (const TrnZone& z : c.zones) {
        in.zones.emplace_back();
        for (const TrnZoneBlock& b : z.blocks) in.zones.back().push_back({b.first, b.last, b.rows, b.layers});
    }
    for (const TrnPatch& p : c.patchList.patches)
        in.patches.push_back({p.i1, p.i2, p.j1, p.j2, p.k1, p.k2, p.t, p.h, p.rh, p.hp});
    for (const TrnRegionRow& row : c.regionRows) {
        RegionRow rr;
        rr.name = plat::FromCp1250(row.name);
        rr.lambdaX = row.lambdaX;
        rr.lambdaY = row.lambdaY;
        rr.lambdaZ = row.lambdaZ;
        rr.muX = row.muX;
        rr.muY = row.muY;
        rr.muZ = row.muZ;
        rr.source = row.heatSource;
        in.regionRows.push_back(rr);
    }
    if (r.ok()) {
        ReadFormRows(trnPath, in);
        return true;
    }

    error = InputError{};
    error.fileName = trnPath;
    error.line = r.error.kind == TrnErrorKind::CannotOpen ? 0 : r.error.line;
    error.detail = TrnErrorDetail(r.error);  // the message names the line itself
    if (r.error.material > 0) error.detail = MaterialFault(trnPath, r.error);
    if (r.error.kind == TrnErrorKind::ExteriorNotLowest || r.error.kind == TrnErrorKind::InteriorNotHighest)
        error.detail = HeaderTemperatureFault(trnPath, c, r.error.kind);
    switch (r.error.kind) {
        case TrnErrorKind::TooLarge:
            error.textId = txt::kErrTooLarge;
            break;
        case TrnErrorKind::AxisOverrun: {
            // The axes before it are complete: the run goes on to the mesh,
            // where this axis reports the error in its place.
            const int32_t lines[3] = {h.nx, h.ny, h.nz};
            const TrnAxis* axes[3] = {&c.axisX, &c.axisY, &c.axisZ};
            for (int a = 0; a < 3; ++a) {
                if (static_cast<int32_t>(axes[a]->coordinates.size()) < lines[a]) {
                    in.axisInError = a;
                    break;
                }
            }
            if (in.axisInError >= 0) return true;
            error.textId = txt::kErrAxes;
            break;
        }
        default:
            break;
    }
    return false;
}

}  // namespace kv::calc
