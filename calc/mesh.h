// Grid, mesh and equation numbering.
//
// Nodes and elements are numbered with the in-plane axis of fewer planes
// running fastest (X when NX < NY, else Y) and Z slowest; the eight corners of
// a brick run around its lower face, then its upper face.
#pragma once

#include <cstdint>
#include <vector>

#include "calc/model.h"
#include "calc/phase_times.h"

namespace kv::calc {

int32_t NodeNumber(const CalcModel& m, int32_t i, int32_t j, int32_t k);
int32_t ElementNumber(const CalcModel& m, int32_t i, int32_t j, int32_t k);

// Edge lengths of element e (m).
struct ElementEdges { float dx, dy, dz; };
ElementEdges ElementSizes(const CalcModel& m, int32_t e);

// Builds the coordinates of one axis (0 = X, 1 = Y, 2 = Z) from its
// step/repeat pairs and writes them into the nodes (X and Y into the first Z
// plane; Z into every node, copying X and Y up plane by plane, so the order
// X, Y, Z is required).
enum class AxisResult { Ok, CountsExceed, PairsMissing };
AxisResult BuildAxis(CalcModel& m, int axis, const std::vector<AxisRun>& runs,
                     std::vector<float>& coordinates);

// The eight corners of every element.
void BuildConnectivity(CalcModel& m);

// Materials of the elements from the zone blocks (later materials overwrite
// earlier ones). The blocks must lie inside the grid (see ZonesInsideGrid).
void ApplyMaterialZones(CalcModel& m, const std::vector<std::vector<ZoneBlock>>& zones);
bool ZonesInsideGrid(const TaskInput& in, int* badMaterial = nullptr);

// Nodes that touch only empty elements lose their unknown (equation number 0)
// and are counted in inactiveNodeCount; one marking pass over the elements.
// `onNode` is called for every 50th node (status line).
template <class OnNode>
void CountUnknowns(CalcModel& m, OnNode onNode);
// Renumbers the non-zero equation numbers 1, 2, 3, ... in node order.
template <class OnNode>
void NumberUnknowns(CalcModel& m, OnNode onNode);

// ---------------------------------------------------------------------------

template <class OnNode>
void CountUnknowns(CalcModel& m, OnNode onNode) {
    ScopedPhase phase(Phase::Unknowns);
    // bit 1: a corner of a material element; bit 2: a corner of an empty one.
    std::vector<uint8_t> mark(static_cast<size_t>(m.nodeCount) + 1, 0);
    const int32_t ne = m.elementCount;
    for (int32_t e = 1; e <= ne; ++e) {
        const uint8_t bit = m.elementMaterials[e] != 0 ? 1 : 2;
        for (int c = 0; c < 8; ++c) mark[m.elementNodes[static_cast<size_t>(c) * ne + e]] |= bit;
    }
    m.inactiveNodeCount = 0;
    for (int32_t n = 1; n <= m.nodeCount; ++n) {
        if (n % 50 == 0) onNode(n);
        if (mark[n] == 2) {
            ++m.inactiveNodeCount;
            m.equationNumbers[n] = 0;
        }
    }
}

template <class OnNode>
void NumberUnknowns(CalcModel& m, OnNode onNode) {
    ScopedPhase phase(Phase::Unknowns);
    int32_t next = 1;
    for (int32_t n = 1; n <= m.nodeCount; ++n) {
        if (n % 50 == 0) onNode(n);
        if (m.equationNumbers[n] != 0) m.equationNumbers[n] = next++;
    }
}

}  // namespace kv::calc
