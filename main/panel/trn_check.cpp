#include "main/panel/trn_check.h"

#include <cmath>

#include "platform/core/files.h"

namespace kv {

void EnvironmentCounter::Add(float t, float rh) {
    for (int s = 0; s < 2; ++s)
        if (std::fabs(t - t_[s]) <= 0.01f && std::fabs(rh - rh_[s]) <= 0.01f) return;
    for (int s = 0; s < 2; ++s) {
        if (t_[s] == 10000.0f && rh_[s] == 10000.0f) {
            t_[s] = t;
            rh_[s] = rh;
            return;
        }
    }
    atMostTwo_ = false;
}

TrnCheckResult CheckTrnForCalc(const std::string& stem, const trn::TrnRegionLoader& loadRegions) {
    using namespace kv::trn;
    TrnCheckResult r;
    const std::string wanted = stem + "TRN";
    const std::string path = plat::ResolveNoCase(wanted).value_or(wanted);

    const TrnReadResult read = ReadTrnFile(path, TrnCaller::Panel, TrnSection::Patches);
    if (!read.ok()) {
        r.stop = TrnCheckStop::InputFault;
        r.error = read.error;
        return r;
    }
    const TrnContent& c = read.content;
    r.unknowns = c.header.unknownCount;
    for (const TrnMaterial& m : c.materials)
        for (float mu : {m.muX, m.muY, m.muZ})
            if (std::fabs(mu) <= 1e-7f) r.vapourIncomplete = true;
    EnvironmentCounter environments;
    for (const TrnPatch& p : c.patchList.patches) {
        if (std::fabs(p.t) > 0.001f) r.allTemperaturesZero = false;
        if (std::fabs(p.h) <= 0.001f) r.zeroHeatTransfer = true;
        if (std::fabs(p.rh) <= 0.001f) r.vapourIncomplete = true;
        environments.Add(p.t, p.rh);
        if (std::fabs(p.hp) <= 0.001f) r.vapourIncomplete = true;
    }
    r.atMostTwoEnvironments = environments.AtMostTwo();

    if (c.patchList.fileEndsAfterList) {
        switch (AppendDt3ToTrn(path, loadRegions)) {
        case TrnAppendStatus::Appended: r.appended = true; break;
        case TrnAppendStatus::TrnNotOpened: r.stop = TrnCheckStop::TrnNotOpened; return r;
        case TrnAppendStatus::RegionsNotRead: r.stop = TrnCheckStop::RegionsNotRead; return r;
        case TrnAppendStatus::WriteFailed: r.stop = TrnCheckStop::WriteFailed; return r;
        }
    }

    // The calculation reads a counted list's further line before the region
    // section, and a region row for every material: a file that ends short
    // of them would only fail there.
    TrnReadRules whole = RulesFor(TrnCaller::Panel);
    whole.lineAfterCountedList = true;
    const TrnReadResult complete = ReadTrnFile(path, whole, TrnSection::RegionRows);
    if (!complete.ok()) {
        r.stop = TrnCheckStop::InputFault;
        r.error = complete.error;
    }
    return r;
}

}  // namespace kv
