/*
 * Builds the structured brick mesh. It maps grid indices to node and element numbers, lays out
 * each axis's coordinates from step/repeat pairs, fills the eight-corner connectivity and assigns
 * element materials from zone blocks. BuildAxis must run for X, then Y, then Z, because the Z pass
 * copies X and Y upward from the plane below. ZonesInsideGrid and ApplyMaterialZones share the
 * same strides, so a block that passes the check writes only inside elementMaterials.
 */
#include "calc/mesh.h"

#include <algorithm>
#include <cmath>

#include "calc/phase_times.h"

namespace kv::calc {

int32_t NodeNumber(const CalcModel& m, int32_t i, int32_t j, int32_t k) {
    const int32_t nx = m.axisCountX, ny = m.axisCountY;
    // Example: with nx = 3 and ny = 5, X runs fastest, so node (2,4,2) gets 2 + 3·3 + 1·15 = 26.
    if (nx < ny) return i + (j - 1) * nx + (k - 1) * nx * ny;
    return j + (i - 1) * ny + (k - 1) * nx * ny;
}

int32_t ElementNumber(const CalcModel& m, int32_t i, int32_t j, int32_t k) {
    const int32_t nx = m.axisCountX, ny = m.axisCountY;
    // Uses the same ordering as the nodes, but with nx − 1 and ny − 1 cells in each plane.
    if (nx < ny) return i + (j - 1) * (nx - 1) + (k - 1) * (nx - 1) * (ny - 1);
    return j + (i - 1) * (ny - 1) + (k - 1) * (nx - 1) * (ny - 1);
}

ElementEdges ElementSizes(const CalcModel& m, int32_t e) {
    const int32_t ne = m.elementCount;
    auto corner = [&](int c) { return m.elementNodes[static_cast<size_t>(c - 1) * ne + e]; };
    const int32_t n1 = corner(1), n2 = corner(2), n3 = corner(3), n5 = corner(5);
    ElementEdges s;
    s.dz = std::fabs(m.nodeZ[n1] - m.nodeZ[n5]);
    // When corners 1 and 2 share Y, edge 1–2 gives dx and edge 2–3 gives dy; otherwise the two
    // in-plane edges swap roles.
    if (std::fabs(m.nodeY[n1] - m.nodeY[n2]) < 1e-6f) {
        s.dx = std::fabs(m.nodeX[n2] - m.nodeX[n1]);
        s.dy = std::fabs(m.nodeY[n2] - m.nodeY[n3]);
    } else {
        s.dx = std::fabs(m.nodeX[n3] - m.nodeX[n2]);
        s.dy = std::fabs(m.nodeY[n2] - m.nodeY[n1]);
    }
    return s;
}

AxisResult BuildAxis(CalcModel& m, int axis, const std::vector<AxisRun>& runs,
                     std::vector<float>& coordinates) {
    ScopedPhase phase(Phase::Reading);
    const int32_t nx = m.axisCountX, ny = m.axisCountY, nz = m.axisCountZ;
    const int32_t n = axis == 0 ? nx : axis == 1 ? ny : nz;
    coordinates.clear();
    // With an empty axis, no coordinates are made and no node is written.
    if (n <= 0) return AxisResult::Ok;
    coordinates.reserve(static_cast<size_t>(n));
    float coordinate = 0.0f;
    float step = 0.0f;
    int64_t sum = 0;
    int32_t repeat = 0;
    int32_t made = 0;
    size_t nextRun = 0;
    for (int32_t i = 1; i <= n; ++i) {
        if (i > 1) {
            // A new pair is taken once the current one is used up. Example: n = 4 with pairs (0.1,
            // 2) and (0.2, 1) gives coordinates 0, 0.1, 0.2 and about 0.4, with sum = 3 = n − 1.
            // Too few pairs give PairsMissing, and counts above n − 1 give CountsExceed. Pairs
            // left over after the last node are never read.
            if (made >= repeat) {
                if (nextRun >= runs.size()) return AxisResult::PairsMissing;
                step = runs[nextRun].step;
                repeat = runs[nextRun].count;
                ++nextRun;
                sum += repeat;
                if (sum > n - 1) return AxisResult::CountsExceed;
                made = 0;
            }
            coordinate = coordinate + step;  // single precision, as the grid is defined
        }
        ++made;
        coordinates.push_back(coordinate);
        if (axis == 0) {
            // X and Y are written only into the first Z plane; the Z pass copies them upward.
            for (int32_t j = 1; j <= ny; ++j) m.nodeX[NodeNumber(m, i, j, 1)] = coordinate;
        } else if (axis == 1) {
            for (int32_t ii = 1; ii <= nx; ++ii) m.nodeY[NodeNumber(m, ii, i, 1)] = coordinate;
        } else {
            for (int32_t j = 1; j <= ny; ++j) {
                for (int32_t ii = 1; ii <= nx; ++ii) {
                    const int32_t node = NodeNumber(m, ii, j, i);
                    m.nodeZ[node] = coordinate;
                    if (i >= 2) {
                        // Z is the slowest index in both orderings, so the same (i, j) node one
                        // plane lower lies exactly nx·ny numbers back.
                        const int32_t below = node - nx * ny;
                        m.nodeX[node] = m.nodeX[below];
                        m.nodeY[node] = m.nodeY[below];
                    }
                }
            }
        }
    }
    return AxisResult::Ok;
}

void BuildConnectivity(CalcModel& m) {
    ScopedPhase phase(Phase::Reading);
    const int32_t nx = m.axisCountX, ny = m.axisCountY, nz = m.axisCountZ;
    const int32_t ne = m.elementCount;
    // elementNodes is stored corner by corner: all first corners, then all second corners, and so
    // on.
    auto put = [&](int c, int32_t e, int32_t node) {
        m.elementNodes[static_cast<size_t>(c - 1) * ne + e] = node;
    };
    for (int32_t k = 1; k <= nz - 1; ++k) {
        for (int32_t j = 1; j <= ny - 1; ++j) {
            for (int32_t i = 1; i <= nx - 1; ++i) {
                const int32_t e = ElementNumber(m, i, j, k);
                // Corners 1–4 go around the lower face at plane k: (i,j), (i+1,j), (i+1,j+1),
                // (i,j+1). Corners 5–8 repeat this pattern at plane k+1.
                put(1, e, NodeNumber(m, i, j, k));
                put(2, e, NodeNumber(m, i + 1, j, k));
                put(3, e, NodeNumber(m, i + 1, j + 1, k));
                put(4, e, NodeNumber(m, i, j + 1, k));
                put(5, e, NodeNumber(m, i, j, k + 1));
                put(6, e, NodeNumber(m, i + 1, j, k + 1));
                put(7, e, NodeNumber(m, i + 1, j + 1, k + 1));
                put(8, e, NodeNumber(m, i, j + 1, k + 1));
            }
        }
    }
}

namespace {
struct Strides { int64_t row, layer; };
Strides ZoneStrides(int32_t nx, int32_t ny) {
    // The row stride is the cell count along the fastest in-plane axis, and the layer stride is
    // the cell count of one Z layer. Example: nx = 4 and ny = 6 give row 3 and layer 15.
    return {nx < ny ? nx - 1 : ny - 1, static_cast<int64_t>(nx - 1) * (ny - 1)};
}
}  // namespace

bool ZonesInsideGrid(const TaskInput& in, int* badMaterial) {
    const Strides st = ZoneStrides(in.axisCountX, in.axisCountY);
    for (size_t mat = 0; mat < in.zones.size(); ++mat) {
        for (const ZoneBlock& b : in.zones[mat]) {
            // Such blocks write nothing in ApplyMaterialZones either, so they cannot leave the
            // grid.
            if (b.rows <= 0 || b.layers <= 0 || b.last < b.first) continue;  // sets nothing
            const int64_t lo = b.first;
            // hi is the last cell of the last row in the last layer. Example: first 2, last 3, two
            // rows and two layers with strides 3 and 15 give hi = 3 + 3 + 15 = 21. The material is
            // reported from 1.
            const int64_t hi = b.last + (b.rows - 1) * st.row + (b.layers - 1) * st.layer;
            if (lo < 1 || hi > in.elementCount) {
                if (badMaterial) *badMaterial = static_cast<int>(mat) + 1;
                return false;
            }
        }
    }
    return true;
}

void ApplyMaterialZones(CalcModel& m, const std::vector<std::vector<ZoneBlock>>& zones) {
    ScopedPhase phase(Phase::Reading);
    const Strides st = ZoneStrides(m.axisCountX, m.axisCountY);
    // Materials beyond either count are skipped. Because later materials run later, they overwrite
    // earlier ones on shared cells.
    const int32_t materials = std::min<int32_t>(m.materialCount, static_cast<int32_t>(zones.size()));
    for (int32_t mat = 1; mat <= materials; ++mat) {
        for (const ZoneBlock& b : zones[mat - 1]) {
            for (int32_t l = 0; l < b.layers; ++l) {
                for (int32_t w = 0; w < b.rows; ++w) {
                    // Each further row moves the block's range by the row stride, and each further
                    // layer moves it by the layer stride.
                    const int64_t shift = w * st.row + l * st.layer;
                    for (int64_t e = b.first + shift; e <= b.last + shift; ++e)
                        m.elementMaterials[e] = static_cast<uint8_t>(mat);
                }
            }
        }
    }
}

}  // namespace kv::calc
