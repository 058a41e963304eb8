#include "graphics/render/task_model.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/core/cp1250.h"

namespace kv::graphics {

namespace {

GraphicsTaskLoad GraphicsTaskFrom(kv::trn::TrnReadResult read) {
    GraphicsTaskLoad out;
    if (!read.ok()) {
        out.error = read.error;
        return out;
    }
    const kv::trn::TrnContent& c = read.content;
    GraphicsTask& t = out.task;
    t.scheme = kv::trn::BuildSchemeModel(c, kv::trn::SchemeMerge::Always);
    if (!t.scheme.loaded()) {
        // The reader's rules already hold NE and NN to the axes; what is left
        // is a layout the corner table cannot be built from.
        out.error = {kv::trn::TrnErrorKind::CountMismatch, 1};
        return out;
    }
    t.axisX = c.axisX.coordinates;
    t.axisY = c.axisY.coordinates;
    t.axisZ = c.axisZ.coordinates;
    t.materialMi.reserve(c.materials.size());
    for (const kv::trn::TrnMaterial& m : c.materials) t.materialMi.push_back(m.muX);
    t.patches.reserve(c.patchList.patches.size());
    for (const kv::trn::TrnPatch& p : c.patchList.patches)
        t.patches.push_back({p.i1, p.i2, p.j1, p.j2, p.k1, p.k2, p.t});
    // The title is read as a field: without the blanks that pad it.
    t.taskTitle = plat::FromCp1250(plat::UpperCaseCp1250(plat::TrimBlanks(c.header.name)));
    t.format2008 = c.header.format2008;
    t.nodeValues.assign(size_t(std::max<int32_t>(t.scheme.nodeCount, 0)), 0.0f);
    return out;
}

}  // namespace

GraphicsTaskLoad LoadGraphicsTask(const std::filesystem::path& trnPath) {
    return GraphicsTaskFrom(
        kv::trn::ReadTrnFile(trnPath, kv::trn::TrnCaller::Graphics, kv::trn::TrnSection::Patches));
}

GraphicsTaskLoad LoadGraphicsTaskBytes(std::string bytes) {
    return GraphicsTaskFrom(kv::trn::ReadTrnBytes(std::move(bytes),
                                                  kv::trn::RulesFor(kv::trn::TrnCaller::Graphics),
                                                  kv::trn::TrnSection::Patches));
}

int16_t MergedMaterial(const GraphicsTask& task, int16_t m) {
    const std::vector<float>& lambda = task.MaterialLambda();
    if (m < 1 || size_t(m) > lambda.size()) return 0;
    const float lm = lambda[size_t(m - 1)];
    for (int16_t k : task.ElementMaterials()) {
        if (k > 0 && size_t(k) <= lambda.size() && double(std::fabs(lambda[size_t(k - 1)] - lm)) < 0.0001)
            return k;
    }
    return 0;
}

}  // namespace kv::graphics
