/*
 * Builds engine inputs for the tests and the reference values they are checked against.
 * TaskBuilder gathers a rectilinear grid, materials, zones and boundary patches into a TaskInput,
 * and MeshOf runs the engine's own axis, connectivity, zone and numbering steps on it to give a
 * CalcModel with no solution yet. WallTask drives TaskBuilder to describe a layered plane wall,
 * NodeAt addresses its nodes whatever the flow axis, and ExactWall gives the one-dimensional
 * profiles to compare with. RunInMemory feeds a TaskInput through MemoryReader into
 * RunCalculation, and WriteClimateFile writes a monthly climate file beside the stem.
 */
#include "engine_support.h"

#include <charconv>
#include <fstream>

#include "calc/numerics.h"

namespace enginetest {

namespace {
// Each gap between consecutive planes becomes one AxisRun of that width with a 1, e.g. {0, 0.1,
// 0.3} gives {0.1, 1} and {0.2, 1}; a single plane gives none.
std::vector<AxisRun> Runs(const std::vector<float>& c) {
    std::vector<AxisRun> r;
    for (size_t i = 1; i < c.size(); ++i) r.push_back({c[i] - c[i - 1], 1});
    return r;
}
}  // namespace

// The saturation pressure at t is scaled by rh/100 in double, so rh 50 gives half of it.
float AirPressure(float t, float rh) {
    return static_cast<float>(static_cast<double>(SaturationPressureKPa(t)) * rh / 100.0);
}

// Axis counts are plane counts, nodes are their product and elements the product of the gaps:
// planes {0,1,2}, {0,1}, {0,1} give 12 nodes and 2 elements.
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

// Each material gets an empty zone list at the same position, so Zone can index it with m − 1; the
// returned number is 1-based. Any nonzero source sets heatSourceFlag to 1, and nothing here clears
// it.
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
    // A scratch model holding only the X and Y axis counts is all ElementNumber needs here.
    CalcModel g;
    g.axisCountX = in.axisCountX;
    g.axisCountY = in.axisCountY;
    ZoneBlock b;
    b.first = ElementNumber(g, i1, j1, k1);
    // The block is kept as its first element, the last element of its first row, a row count and a
    // layer count; which index runs along a row depends on whether X has fewer planes than Y.
    if (in.axisCountX < in.axisCountY) {
        b.last = ElementNumber(g, i2, j1, k1);
        b.rows = j2 - j1 + 1;
    } else {
        b.last = ElementNumber(g, i1, j2, k1);
        b.rows = i2 - i1 + 1;
    }
    b.layers = k2 - k1 + 1;
    // m must be a number returned by Material, since zones holds one list per material.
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
    // The first patch sets both temperatures; after that exteriorTemperature keeps the lowest and
    // interiorTemperature the highest, so patches at 20 and −10 give interior 20 and exterior −10.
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
    // Node and element arrays are 1-based with slot 0 unused; elementNodes holds eight node
    // numbers per element.
    m.nodeX.assign(m.nodeCount + 1, 0);
    m.nodeY.assign(m.nodeCount + 1, 0);
    m.nodeZ.assign(m.nodeCount + 1, 0);
    m.elementNodes.assign(static_cast<size_t>(m.elementCount) * 8 + 1, 0);
    m.elementMaterials.assign(m.elementCount + 1, 0);
    m.equationNumbers.resize(m.nodeCount + 1);
    // Equation numbers start as the identity before NumberUnknowns runs.
    for (int32_t n = 0; n <= m.nodeCount; ++n) m.equationNumbers[n] = n;
    for (int a = 0; a < 3; ++a) BuildAxis(m, a, in.axes[a], m.axisCoordinates[a]);
    BuildConnectivity(m);
    // Zones are applied after connectivity and before unknowns are counted, and unknownCount is
    // the nodes left after the inactive ones.
    ApplyMaterialZones(m, in.zones);
    CountUnknowns(m, [](int32_t) {});
    m.unknownCount = m.nodeCount - m.inactiveNodeCount;
    NumberUnknowns(m, [](int32_t) {});
    return m;
}

TaskInput WallTask(const Wall& w, std::vector<float>* planes) {
    std::vector<float> along{0};
    for (const Layer& l : w.layers)
        for (int c = 0; c < l.cells; ++c) along.push_back(along.back() + l.thickness / l.cells);
    if (planes) *planes = along;
    const std::vector<float> unit{0, 1};
    std::vector<float> xs = unit, ys = unit, zs = unit;
    (w.axis == 0 ? xs : w.axis == 1 ? ys : zs) = along;
    TaskBuilder t(xs, ys, zs);
    int cell = 1;
    for (const Layer& l : w.layers) {
        float lam[3] = {l.lambdaAcross, l.lambdaAcross, l.lambdaAcross};
        // The along value goes to the flow axis, the across value to the other two; μ is the same
        // in all three.
        lam[w.axis] = l.lambdaAlong;
        const int m = t.Material(lam[0], lam[1], lam[2], l.mu, l.mu, l.mu, l.source);
        int lo[3] = {1, 1, 1}, hi[3] = {1, 1, 1};
        // The layer fills its next l.cells cells along the flow axis and the single cell across.
        lo[w.axis] = cell;
        hi[w.axis] = cell + l.cells - 1;
        t.Zone(m, lo[0], hi[0], lo[1], hi[1], lo[2], hi[2]);
        cell += l.cells;
    }
    const int n = static_cast<int>(along.size());
    // The interior patch spans the whole 2 × 2 cross-section on plane 1 with vapour coefficient
    // 10; the exterior one spans it on the last plane n with 20.
    int a1[3] = {1, 1, 1}, a2[3] = {2, 2, 2};
    a2[w.axis] = 1;
    t.Patch(a1[0], a2[0], a1[1], a2[1], a1[2], a2[2], w.ti, w.hi, w.rhi, 10);
    a1[w.axis] = a2[w.axis] = n;
    t.Patch(a1[0], a2[0], a1[1], a2[1], a1[2], a2[2], w.te, w.he, w.rhe, 20);
    return t.Build();
}

int32_t NodeAt(const CalcModel& m, int axis, int a, int u, int v) {
    int idx[3];
    // Indices are assigned cyclically from the flow axis: for axis 1, a goes to j, u to k and v to
    // i.
    idx[axis] = a;
    idx[(axis + 1) % 3] = u;
    idx[(axis + 2) % 3] = v;
    return NodeNumber(m, idx[0], idx[1], idx[2]);
}

WallProfile ExactWall(const Wall& w, double ti, double te) {
    WallProfile p;
    // Series resistance of both surfaces and all layers, from which q = (ti − te)/r.
    double r = 1.0 / w.hi + 1.0 / w.he;
    for (const Layer& l : w.layers) r += l.thickness / l.lambdaAlong;
    const double q = (ti - te) / r;
    p.t.push_back(ti - q / w.hi);
    p.z.push_back(1.0 / 10);  // 1/h,p of the interior surface
    for (const Layer& l : w.layers)
        for (int c = 0; c < l.cells; ++c) {
            const double d = static_cast<double>(l.thickness) / l.cells;
            p.t.push_back(p.t.back() - q * d / l.lambdaAlong);
            p.z.push_back(p.z.back() + d * 5.315 * l.mu);  // δ = 1/(5.315 μ)
        }
    // The exterior surface adds 1/20, matching WallTask's exterior coefficient, just as z starts
    // with the interior 1/10.
    p.zTotal = p.z.back() + 1.0 / 20;
    return p;
}

RunOutcome RunInMemory(const TaskInput& in, const std::string& stem, const std::vector<std::string>& switches,
                       CalcStatus& status, ProtocolSink& protocol, ResultSink& results, CalcModel& model,
                       int64_t inMemory) {
    MemoryReader reader(in);
    std::vector<std::string> args{stem};
    args.insert(args.end(), switches.begin(), switches.end());
    EngineOptions options;
    options.skylineEntriesInMemory = inMemory;
    return RunCalculation(ParseRunArguments(args), reader, status, protocol, results, model, options);
}

void WriteClimateFile(const std::string& path, const std::vector<ClimateMonth>& months, bool search,
                      const std::string& start) {
    // Nine significant digits, so every Single reads back as itself.
    auto number = [](float v) {
        char text[32];
        const auto end = std::to_chars(text, text + sizeof text, v, std::chars_format::general, 9).ptr;
        return std::string(text, end);
    };
    std::ofstream f(path, std::ios::binary);
    f << "!@#2014!@#\r\n";
    for (const ClimateMonth& c : months)
        f << number(c.days) << "\r\n" << number(c.tai) << "\r\n" << number(c.te) << "\r\n" << number(c.rhi)
          << "\r\n" << number(c.rhe) << "\r\n";
    // The trailer writes the search flag as 1 or 0 and the start line as given, between fixed
    // lines.
    f << " 2 \r\n " << (search ? 1 : 0) << " \r\n" << start << "\r\n 1 \r\n0\r\n";
}

}  // namespace enginetest
