// The preview of the boundary-conditions editor: the task's regions and the
// used condition boxes on the coarse first net (main/task/first_net.h: the
// distinct box edges), the faces the condition boxes select and three
// parallel projections of the model as polygons in twips. No widgets: the
// editor replays the polygons in its pictures.
//
// A run (Build) fills the shared axis lists (main/task/axes.h) with the
// first net and leaves it there. It fails, and the editor shows its crosses,
// when there is no region or no condition box, a list of boxes holds more
// than 100 entries, an axis list is full, or the grid exceeds 125 000 nodes
// (and with them 117 649 elements). A direction of a single line is no
// failure: a flat detail still shows its planar conditions.
//
// Nodes and elements are numbered 1-based as in the solver input: Z
// slowest and, in the XY plane, X fastest when there are fewer X than Y
// lines, else Y fastest.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "common/trn/trn_grid.h"
#include "main/task/first_net.h"
#include "platform/core/drawlist.h"
#include "platform/core/records.h"

namespace kv {

inline constexpr size_t kPreviewBoxCapacity = 100;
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

// One of the net's arrays read in the 1-based numbering of nodes and
// elements: entry n is node or element n.
template <class T>
class FirstNetArray {
public:
    explicit FirstNetArray(const std::vector<T>& values) : values_(&values) {}
    const T& operator[](size_t n) const { return (*values_)[n - 1]; }

private:
    const std::vector<T>* values_;
};

class ConditionPreview {
public:
    ConditionPreview() = default;
    // The array views below point into this object's net.
    ConditionPreview(const ConditionPreview&) = delete;
    ConditionPreview& operator=(const ConditionPreview&) = delete;

    // Inputs.
    std::vector<PreviewBox> RegionBoxes;
    std::vector<PreviewBox> ConditionBoxes;
    int32_t ShownPage = 0;

    // The first net: steps, nodes, corners and element codes (100 for a cell
    // in a region, 0 for an empty one).
    FirstNet Net;
    // Its counts of lines (NX, NY, NZ), cells and nodes.
    int32_t AxisCountX = 0, AxisCountY = 0, AxisCountZ = 0;
    int32_t ElementCount = 0, NodeCount = 0;
    // Zone block per region box (0 when the region has none).
    std::vector<int32_t> ZoneFirst, ZoneLast, ZoneRows, ZoneLayers;
    // Node coordinates from the lowest line of each direction and the
    // element codes, 1-based.
    FirstNetArray<float> NodeX{Net.nodeX}, NodeY{Net.nodeY}, NodeZ{Net.nodeZ};
    FirstNetArray<int16_t> ElementMaterials{Net.elementCodes};
    // Condition faces in grid lines, with their colour codes.
    std::vector<trn::IndexBox> Patches;
    std::vector<uint8_t> BcCodes;

    // The whole run over the boxes set; false: nothing can be drawn.
    bool Build();

    // Steps of a run. GenerateFirstNet: the axis lists from every box's
    // edges, regions first (kv::GenerateFirstNet); false when a list
    // overflowed.
    bool GenerateFirstNet();
    // Grid counts, steps, zone blocks and condition faces from the lists.
    void GenerateConditionPatches();
    // Nodes and corners; false when the grid is empty or beyond the node
    // limit.
    bool GenerateFEM();
    // Element codes from the zone blocks.
    void Mater();

    // Global number of the node at grid position (i, j, k), 1-based.
    int32_t GlobNumber2(int32_t i, int32_t j, int32_t k) const;

    PreviewFaceTable FaceTable() const;
    // The order in which the faces are painted: mean depth along d, the
    // farthest first; equal depths keep their table order. The mean does not
    // depend on the order of a face's corners, so a condition face lying on
    // an element face ties with it and, coming later in the table, is
    // painted over it in every view.
    std::vector<int32_t> DepthOrder(const PreviewFaceTable& faces, const PreviewProjection& p) const;

    // One picture of scaleWidth x scaleHeight twips seen from the two
    // angles; mode 2 leaves out the last outline of the far box faces.
    // False (and nothing drawn) when a face names a node the grid lacks.
    bool PaintPreview3D(double scaleWidth, double scaleHeight, float firstAngle, float secondAngle,
                        int mode, plat::DrawList& out) const;

private:
    bool NodeValid(int32_t n) const { return n >= 1 && n <= Net.nodeCount; }
    NetPoint3 NodePoint(int32_t n) const;
};

}  // namespace kv
