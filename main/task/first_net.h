// The first net of the table editors' previews (regions and boundary
// conditions): a coarse grid whose lines are exactly the distinct edges of a
// list of boxes, with no further lines, its nodes, the eight corners of every
// element and one code per element; and what both previews draw it with: the
// box lists of the pages, the parallel projection, the fit into a picture,
// the enclosing box and the element faces, the row colours.
//
// The grid lines are built in the shared axis lists (main/task/axes.h), which
// keep them afterwards. Numbering is that of the solver input
// (trn::TrnNodeNumber / TrnElementNumber): the in-plane direction with fewer
// lines runs fastest, Y when both are equal, Z slowest. Node coordinates are
// measured from the lowest line of each direction: line m lies at the
// single-precision sum of the rounded steps below it, so the lowest line is
// at 0 whatever its coordinate.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <span>
#include <vector>

#include "common/trn/scheme_model.h"
#include "common/trn/trn_grid.h"
#include "main/task/axes.h"
#include "main/task/records.h"
#include "platform/core/drawlist.h"

namespace kv {

// One box of a preview: the page and row it comes from and its edges in m.
struct FirstNetBox {
    int16_t Page = 0;
    int16_t Row = 0;
    float X1 = 0, X2 = 0, Y1 = 0, Y2 = 0, Z1 = 0, Z2 = 0;
    friend bool operator==(const FirstNetBox&, const FirstNetBox&) = default;
};
using PreviewBox = FirstNetBox;

// A box that has a place and edges: neither its Page nor its Row is 0 and no
// pair is 0 and 0 (the marks of an empty entry). Only such a box adds lines
// to the net or is drawn.
bool FirstNetBoxHasEdges(const FirstNetBox& b);

// ---- box lists ----

// A row as a box list sees it: its used value (1 counts; 0, and the grey
// state 2 of a check box, do not) and its edges X1, X2, Y1, Y2, Z1, Z2.
struct BoxRow {
    int32_t used = 0;
    std::array<float, 6> edges{};
};
// Whether a used row's edges make a box of the list.
using BoxRowTest = bool (*)(const std::array<float, 6>& edges);

// The rows of a stored page (RecDT3, RecDT4).
template <class Record>
std::array<BoxRow, kRowsPerPage> BoxRowsOf(const Record& page) {
    std::array<BoxRow, kRowsPerPage> rows{};
    for (int r = 0; r < kRowsPerPage; ++r) {
        rows[size_t(r)].used = page.Used(r);
        for (int e = 0; e < 6; ++e) rows[size_t(r)].edges[size_t(e)] = page.Box(r, e);
    }
    return rows;
}

// Appends (page, row, edges) for each row of `rows` (row r + 1 at index r)
// whose used value is exactly 1 and that `takes`, in row order.
void AppendBoxRows(int32_t page, std::span<const BoxRow> rows, BoxRowTest takes,
                   std::vector<FirstNetBox>& boxes);

// The box list of a table editor: the rows of pages 1..pageCount but the
// page shown, read by `readPage` (a page it cannot read adds nothing), in
// page and row order, then the rows of the page shown as its controls hold
// them, so the page shown always comes last.
template <class Record>
std::vector<FirstNetBox> CollectEditorBoxes(int32_t pageCount, int32_t shownPage,
                                            const std::function<bool(int32_t, Record&)>& readPage,
                                            std::span<const BoxRow> shownRows, BoxRowTest takes) {
    std::vector<FirstNetBox> boxes;
    Record page;
    for (int32_t p = 1; p <= pageCount; ++p) {
        if (p == shownPage) continue;
        if (!readPage || !readPage(p, page)) continue;
        AppendBoxRows(p, BoxRowsOf(page), takes, boxes);
    }
    AppendBoxRows(shownPage, shownRows, takes, boxes);
    return boxes;
}

// ---- the net ----

// The model limits the net must keep to (a grid of 50 lines each way).
inline constexpr int32_t kFirstNetNodeLimit = 125000;
inline constexpr int32_t kFirstNetElementLimit = 117649;

// Empties the shared axis lists (entries -100) and adds the edges of each box
// in list order: X1, X2 to X, Y1, Y2 to Y, Z1, Z2 to Z. A box whose Page or
// Row is 0, or one of whose pairs is 0 and 0, adds nothing. flag becomes 1,
// and the lists stay unsorted, as soon as a list is full; else 0 and the
// lists are sorted.
void GenerateFirstNet(std::span<const FirstNetBox> boxes, int16_t& flag);

struct FirstNet {
    int32_t nx = 0, ny = 0, nz = 0;       // grid lines per direction
    int32_t nodeCount = 0;                // nx · ny · nz
    int32_t elementCount = 0;             // (nx − 1)(ny − 1)(nz − 1)
    std::array<float, kAxisCapacity> stepX{}, stepY{}, stepZ{};  // entry i: line i+1 to i+2, Round4
    std::vector<float> nodeX, nodeY, nodeZ;  // node n at [n − 1], m
    std::vector<int32_t> elementNodes;       // corner c of element e at [(c − 1) · NE + e − 1]
    std::vector<int16_t> elementCodes;       // element e at [e − 1]

    int32_t Corner(int32_t e, int c) const {
        return elementNodes[size_t(c - 1) * size_t(elementCount) + size_t(e - 1)];
    }
    int16_t Code(int32_t e) const { return elementCodes[size_t(e - 1)]; }
};

// Counts and steps from the shared axis lists. False (the net is left
// empty) when a list is empty or the grid would exceed kFirstNetNodeLimit
// nodes (every grid beyond the element limit is one of them); the arrays are
// then never sized beyond the model's limits. A direction of one line is a
// net without elements: its nodes still make a picture (a flat detail with a
// planar condition on it).
bool PrepareFirstNet(FirstNet& net);

// The node coordinates and the corner table of a prepared net (corners 1–4
// around the lower face (i, j), (i+1, j), (i+1, j+1), (i, j+1), 5–8 the same
// one layer up). The codes are all set to 0.
void GenerateFirstNetNodes(FirstNet& net);

// A run of elements painted with one code: `rows` runs from `first` to
// `last`, each min(nx, ny) − 1 numbers after the one before, repeated in
// `layers` layers (nx − 1)(ny − 1) numbers apart. A block with rows or
// layers 0 paints nothing.
struct ElementBlock {
    int32_t first = 0, last = 0, rows = 0, layers = 0;
    int16_t code = 0;
};

// Sets every code to 0, then paints the blocks in order; a later block wins
// where blocks overlap. Element numbers outside the net are skipped.
void PaintElementBlocks(FirstNet& net, std::span<const ElementBlock> blocks);

// The grid lines of a box's edges (AxisIndexX/Y/Z; 0 for an edge the lists
// do not hold).
trn::IndexBox FirstNetIndexBox(const FirstNetBox& b);

// The element block of a region box on a net of nx × ny × nz lines, painting
// `code`; an empty block (it paints nothing) when the box's edges are not
// all found again on the grid or a pair is not strictly increasing.
ElementBlock FirstNetBlockOf(const FirstNetBox& b, int32_t nx, int32_t ny, int32_t nz, int16_t code);

// ---- pictures of the net ----

// A parallel projection from two angles in degrees (π taken as 3.14, each
// coefficient computed from the angles and kept as a single): horizontal
// u = (−cos a, sin a, 0), vertical v = (−sin a · cos b, −cos a · cos b,
// sin b) and depth d = (sin b · sin a, sin b · cos a, cos b). In a picture u
// grows to the left and v upwards; d points from the viewer into the scene.
struct PreviewProjection {
    float ux = 0, uy = 0, uz = 0;
    float vx = 0, vy = 0, vz = 0;
    float dx = 0, dy = 0, dz = 0;
    float U(float x, float y) const { return ux * x + uy * y; }
    float V(float x, float y, float z) const { return vx * x + vy * y + vz * z; }
    float Depth(float x, float y, float z) const { return dy * y + dx * x + dz * z; }
};
PreviewProjection ProjectionOf(float firstAngle, float secondAngle);

// Scale and margins that fit an extent of du × dv units into a picture of
// w × h: the height decides (h − 200 per dv) unless the drawing would then
// be wider than w − 100, when the width does (w − 200 per du); a drawing
// without height is fitted to its width, a single point is not scaled
// (scale 0, the point in the middle). False when the result is no number.
struct NetPictureFit {
    float scale = 0, marginX = 0, marginY = 0;
};
bool FitNetPicture(float du, float dv, float w, float h, NetPictureFit& fit);

struct NetPoint3 {
    float x = 0, y = 0, z = 0;
};
using NetQuad = std::array<NetPoint3, 4>;

// One 3D picture of a net: the extent of its nodes, the fit of their
// projection into w × h twips and the shifts that bring a negative smallest
// u or v to 0 (a positive one stays). Map gives a point in twips, u measured
// from the right edge and v from the bottom.
struct NetPictureView {
    PreviewProjection p;
    NetPictureFit fit;
    float xmin = 0, xmax = 0, ymin = 0, ymax = 0, zmin = 0, zmax = 0;
    float shiftU = 0, shiftV = 0;
    float width = 0, height = 0;
    plat::DrawPointF Map(const NetPoint3& c) const;
};
// False when the net has no node or the fit fails.
bool MakeNetPictureView(const FirstNet& net, const PreviewProjection& p, double w, double h,
                        NetPictureView& view);

// The six faces of the box around all nodes, in drawing order: Z = zmin,
// Z = zmax, Y = ymin, X = xmax, Y = ymax, X = xmin.
enum NetBoxFace { kNetBoxZLow, kNetBoxZHigh, kNetBoxYLow, kNetBoxXHigh, kNetBoxYHigh, kNetBoxXLow };
std::array<NetQuad, 6> NetEnclosingFaces(const NetPictureView& view);

// Face f (0..5) of element e (1-based) as four points, its corners those of
// trn::kElementFaces[f].
NetQuad NetElementFace(const FirstNet& net, int32_t e, int f);
// True when the face turns towards the viewer (its outward normal against
// d); a face without area never does.
bool NetFaceTowardsViewer(const NetQuad& q, const PreviewProjection& p);

// Colour of the rows 1 to 10 of the page shown; `other` for any other code.
plat::DrawColour PreviewRowColour(int code, plat::DrawColour other);

}  // namespace kv
