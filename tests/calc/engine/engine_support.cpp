#include "engine_support.h"

namespace enginetest {

namespace {
std::vector<AxisRun> Runs(const std::vector<float>& c) {
    std::vector<AxisRun> r;
    for (size_t i = 1; i < c.size(); ++i) r.push_back({c[i] - c[i - 1], 1});
    return r;
}
}  // namespace

TaskBuilder::TaskBuilder(std::vector<float> xs, std::vector<float> ys, std::vector<float> zs)
    : x(std::move(xs)), y(std::move(ys)), z(std::move(zs)) {
    in.name = "test";
    in.formatYear = 2008;
    in.axisCountX = static_cast<int32_t>(x.size());
    in.axisCountY = static_cast<int32_t>(y.size());
    in.axisCountZ = static_cast<int32_t>(z.size());
    in.nodeCount = in.axisCountX * in.axisCountY * in.axisCountZ;
    in.elementCount = (in.axisCountX - 1) * (in.axisCountY - 1) * (in.axisCountZ - 1);
    in.axes = {Runs(x), Runs(y), Runs(z)};
}

int TaskBuilder::Material(float lx, float ly, float lz, float mux, float muy, float muz, float source,
                          const std::string& name) {
    in.materials.push_back({lx, ly, lz, mux, muy, muz, source});
    in.zones.emplace_back();
    RegionRow row;
    row.name = name;
    row.lambdaX = lx;
    row.lambdaY = ly;
    row.lambdaZ = lz;
    row.muX = mux;
    row.muY = muy;
    row.muZ = muz;
    row.source = source;
    in.regionRows.push_back(row);
    in.materialCount = static_cast<int32_t>(in.materials.size());
    if (source != 0) in.heatSourceFlag = 1;
    return in.materialCount;
}

void TaskBuilder::Zone(int m, int i1, int i2, int j1, int j2, int k1, int k2) {
    CalcModel g;
    g.axisCountX = in.axisCountX;
    g.axisCountY = in.axisCountY;
    ZoneBlock b;
    b.first = ElementNumber(g, i1, j1, k1);
    if (in.axisCountX < in.axisCountY) {
        b.last = ElementNumber(g, i2, j1, k1);
        b.rows = j2 - j1 + 1;
    } else {
        b.last = ElementNumber(g, i1, j2, k1);
        b.rows = i2 - i1 + 1;
    }
    b.layers = k2 - k1 + 1;
    in.zones[m - 1].push_back(b);
}

void TaskBuilder::Patch(int i1, int i2, int j1, int j2, int k1, int k2, float t, float h, float rh, float hp) {
    PatchInput p;
    p.i1 = i1;
    p.i2 = i2;
    p.j1 = j1;
    p.j2 = j2;
    p.k1 = k1;
    p.k2 = k2;
    p.temperature = t;
    p.transfer = h;
    p.humidity = rh;
    p.vapourCode = hp;
    in.patches.push_back(p);
    if (in.patches.size() == 1 || t < in.exteriorTemperature) in.exteriorTemperature = t;
    if (in.patches.size() == 1 || t > in.interiorTemperature) in.interiorTemperature = t;
}

TaskInput TaskBuilder::Build() const { return in; }

CalcModel MeshOf(const TaskInput& in) {
    CalcModel m;
    m.axisCountX = in.axisCountX;
    m.axisCountY = in.axisCountY;
    m.axisCountZ = in.axisCountZ;
    m.nodeCount = in.nodeCount;
    m.elementCount = in.elementCount;
    m.materialCount = in.materialCount;
    m.nodeX.assign(m.nodeCount + 1, 0);
    m.nodeY.assign(m.nodeCount + 1, 0);
    m.nodeZ.assign(m.nodeCount + 1, 0);
    m.elementNodes.assign(static_cast<size_t>(m.elementCount) * 8 + 1, 0);
    m.elementMaterials.assign(m.elementCount + 1, 0);
    m.equationNumbers.resize(m.nodeCount + 1);
    for (int32_t n = 0; n <= m.nodeCount; ++n) m.equationNumbers[n] = n;
    for (int a = 0; a < 3; ++a) BuildAxis(m, a, in.axes[a], m.axisCoordinates[a]);
    BuildConnectivity(m);
    ApplyMaterialZones(m, in.zones);
    CountUnknowns(m, [](int32_t) {});
    m.unknownCount = m.nodeCount - m.inactiveNodeCount;
    NumberUnknowns(m, [](int32_t) {});
    return m;
}

}  // namespace enginetest
