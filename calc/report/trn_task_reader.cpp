/*
 * Reads stem.trn through the shared reader, with the calculation program's rules and its
 * region-rows section. It copies the header, materials, axis runs, zone blocks, patches and region
 * rows into a TaskInput. Texts are converted from Windows-1250 to UTF-8, while numbers pass
 * unchanged.
 */
#include "calc/report/trn_task_reader.h"

#include "common/trn/trn_reader.h"
#include "platform/core/cp1250.h"

namespace calcreport {

bool TrnTaskReader::ReadTask(const std::string& trnPath, kv::calc::TaskInput& in, kv::calc::InputError& error) {
    using namespace kv::trn;
    const TrnReadResult r = ReadTrnFile(std::filesystem::path(trnPath), TrnCaller::Calc, TrnSection::RegionRows);
    if (!r.ok()) {
        error.fileName = trnPath;
        // A file that cannot be opened has no line to point to, so the line is reported as 0.
        error.line = r.error.kind == TrnErrorKind::CannotOpen ? 0 : r.error.line;
        error.detail = TrnErrorText(r.error);
        return false;
    }
    const TrnContent& c = r.content;
    const TrnHeader& h = c.header;
    in = kv::calc::TaskInput{};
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
    // Axes are taken in x, y, z order, so in.axes[0..2] line up with axisX, axisY and axisZ.
    const TrnAxis* axes[3] = {&c.axisX, &c.axisY, &c.axisZ};
    for (int a = 0; a < 3; ++a)
        for (const TrnAxisRun& run : axes[a]->runs) in.axes[size_t(a)].push_back({run.step, run.repeat});
    for (const TrnZone& z : c.zones) {
        std::vector<kv::calc::ZoneBlock> blocks;
        for (const TrnZoneBlock& b : z.blocks) blocks.push_back({b.first, b.last, b.rows, b.layers});
        in.zones.push_back(std::move(blocks));
    }
    // Patch fields are copied in declaration order, so the aggregate order of PatchInput must keep
    // matching them.
    for (const TrnPatch& p : c.patchList.patches)
        in.patches.push_back({p.i1, p.i2, p.j1, p.j2, p.k1, p.k2, p.t, p.h, p.rh, p.hp});
    for (const TrnRegionRow& row : c.regionRows)
        in.regionRows.push_back({plat::FromCp1250(row.name), row.lambdaX, row.lambdaY, row.lambdaZ, row.muX, row.muY,
                                 row.muZ, row.heatSource});
    return true;
}

}  // namespace calcreport
