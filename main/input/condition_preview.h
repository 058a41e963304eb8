// The preview of the boundary-conditions editor: the task's regions and the
// used condition boxes on the coarse first net (the distinct box edges),
// the faces the condition boxes select and three parallel projections of
// the model as polygons in twips. No widgets: the editor replays the
// polygons in its pictures.
//
// A run (Build) fills the shared axis lists (main/task/axes.h) with the
// first net and leaves it there. It fails, and the editor shows its crosses,
// when there is no region or no condition box, a list of boxes holds more
// than 100 entries, an axis list is full, or the grid exceeds 125 000 nodes
// or 117 649 elements.
//
// Arrays named after the grid keep the 1-based numbering of nodes and
// elements (entry 0 unused). Nodes are numbered with Z slowest and, in the
// XY plane, X fastest when there are fewer X than Y lines, else Y fastest;
// elements likewise.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "common/trn/trn_grid.h"
#include "platform/core/drawlist.h"
#include "platform/core/records.h"

namespace kv {

// One used region or condition row: where it stands and its box in m.
struct PreviewBox {
    int16_t Page = 0;  // 1-based; 0 in an empty entry
    int16_t Row = 0;   // 1..10
    float X1 = 0, X2 = 0, Y1 = 0, Y2 = 0, Z1 = 0, Z2 = 0;
};

inline constexpr size_t kPreviewBoxCapacity = 100;
inline constexpr int32_t kPreviewNodeCapacity = 125000;
inline constexpr int32_t kPreviewElementCapacity = 117649;
// Element faces kept for the depth-sorted pass; condition faces always fit.
inline constexpr int32_t kPreviewElementFaceCapacity = 15000;
// Code of a region's element and of a condition box of another page.
inline constexpr int16_t kPreviewRegionCode = 100;

// The used regions of stem.DT3, page by page and row by row: rows whose
// used flag is 1 and that have neither X1 = X2 = 0, nor Y1 = Y2 = 0, nor
// Z1 = Z2 = 0. None when the file is missing, cannot be opened, or its
// length is not a whole number of pages.
std::vector<PreviewBox> ReadRegionBoxes(const std::string& dt3Path);

// A row of the page shown, as its controls stand: used = the check box is
// ticked; the edges X1, X2, Y1, Y2, Z1, Z2 as read from the fields.
struct ShownConditionRow {
    bool used = false;
    std::array<float, 6> edges{};
};

// The condition boxes: the used rows of every stored page but the one shown
// (read from `dt4`, pages 1..pageCount), then those of the page shown from
// its controls. A row counts when it is used, not all six edges are 0 and
// no pair is reversed.
std::vector<PreviewBox> CollectConditionBoxes(const plat::RecordFile& dt4, int32_t pageCount,
                                              int32_t shownPage,
                                              std::span<const ShownConditionRow> shownRows);

// The projection of a view: horizontal u, vertical v and depth d, from the
// two angles in degrees (pi taken as 3.14, coefficients in single precision).
struct PreviewProjection {
    float ux = 0, uy = 0, uz = 0;
    float vx = 0, vy = 0, vz = 0;
    float dx = 0, dy = 0, dz = 0;
};
PreviewProjection ProjectionOf(float firstAngle, float secondAngle);

// Fill colour of a condition face by its code: rows 1..10 of the page shown
// have their own colours, every other code grey (128, 128, 128).
plat::DrawColour GetCodeColor(uint8_t code);

// The faces drawn in one picture: element faces first (of the elements in a
// region, six each, at most kPreviewElementFaceCapacity), then one face per
// grid cell of each condition face. Corners are node numbers.
struct PreviewFaceTable {
    std::vector<std::array<int32_t, 4>> quads;
    std::vector<uint8_t> codes;      // per face; 0 for element faces
    int32_t elementFaces = 0;        // faces 0 .. elementFaces - 1 are element faces
};

class ConditionPreview {
public:
    // Inputs.
    std::vector<PreviewBox> RegionBoxes;
    std::vector<PreviewBox> ConditionBoxes;
    int32_t ShownPage = 0;

    // The first net: counts of lines (NX, NY, NZ), cells and nodes, and the
    // interval lengths (entry i between lines i and i + 1, 0-based).
    int32_t AxisCountX = 0, AxisCountY = 0, AxisCountZ = 0;
    int32_t ElementCount = 0, NodeCount = 0;
    std::vector<float> StepX, StepY, StepZ;
    // Zone block per region box (0 when the region has none).
    std::vector<int32_t> ZoneFirst, ZoneLast, ZoneRows, ZoneLayers;
    // Node coordinates from the lowest line of each direction; 1-based.
    std::vector<float> NodeX, NodeY, NodeZ;
    // Corner c (1..8) of element e at (c - 1) * ElementCount + e.
    std::vector<int32_t> ElementNodes;
    // 100 for a cell in a region, 0 for an empty one; 1-based.
    std::vector<int16_t> ElementMaterials;
    // Condition faces in grid lines, with their colour codes.
    std::vector<trn::IndexBox> Patches;
    std::vector<uint8_t> BcCodes;

    // The whole run over the boxes set; false: nothing can be drawn.
    bool Build();

    // Steps of a run. GenerateFirstNet: the axis lists from every box's
    // edges (boxes with an empty page or row, or a pair 0 and 0, skipped),
    // sorted; false when a list overflowed.
    bool GenerateFirstNet();
    // Grid counts, steps, zone blocks and condition faces from the lists.
    void GenerateConditionPatches();
    // Nodes and corners; false beyond the node or element capacity.
    bool GenerateFEM();
    // Element codes from the zone blocks.
    void Mater();

    // Global number of the node at grid position (i, j, k), 1-based.
    int32_t GlobNumber2(int32_t i, int32_t j, int32_t k) const;

    PreviewFaceTable FaceTable() const;
    // The order in which the faces are painted: mean depth along d, the
    // farthest first; equal depths keep their table order.
    std::vector<int32_t> DepthOrder(const PreviewFaceTable& faces, const PreviewProjection& p) const;

    // One picture of scaleWidth x scaleHeight twips seen from the two
    // angles; mode 2 leaves out the last outline of the far box faces.
    // False (and nothing drawn) when a face names a node the grid lacks.
    bool PaintPreview3D(double scaleWidth, double scaleHeight, float firstAngle, float secondAngle,
                        int mode, plat::DrawList& out) const;

private:
    bool NodeValid(int32_t n) const { return n >= 1 && n <= NodeCount; }
};

}  // namespace kv
