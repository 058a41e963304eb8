// The preview of the regions editor: the box list of every region row that
// describes a proper box (the page shown as its fields stand, every other
// page as stored), the first net of their edges with one code per element,
// and the three pictures drawn from it (a 3D view, the plan and the side
// view) as display lists.
//
// Codes: 0 no box, 1 to 10 the row of the page shown whose box covers the
// element, 100 a box of another page. Where boxes overlap the later box of
// the list wins, so the page shown lies over every other page.
//
// The preview is rebuilt from nothing each time and never writes the region
// file. When it cannot be built (no box, more than 100 boxes, a full axis
// list, more than 125000 nodes) it is not drawn and the pictures show their
// crosses. The preview's grid is left in the shared axis lists.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

#include "main/task/first_net.h"
#include "main/task/records.h"
#include "platform/core/drawlist.h"

namespace kv::regions {

// One box of the list: the page and row it comes from and its edges.
using PreviewBox = FirstNetBox;

inline constexpr int kPreviewBoxLimit = 100;
inline constexpr int16_t kOtherPageCode = 100;

// A row of the page shown as its controls hold it: the used box's value
// (1 ticked; the grey state 2 does not count) and the six edges read as
// numbers (a field that is no number reads 0).
struct ShownRegionRow {
    int32_t used = 0;
    float x1 = 0, x2 = 0, y1 = 0, y2 = 0, z1 = 0, z2 = 0;
};

// Reads page p (1-based) of the region file; false when it cannot.
using RegionPageReader = std::function<bool(int32_t page, RecDT3& record)>;

// The box list: the qualifying rows of pages 1..pageCount other than the
// page shown, in page and row order, then those of the page shown in row
// order. A row qualifies when its used flag is exactly 1 and X1 < X2,
// Y1 < Y2 and Z1 < Z2. A page that cannot be read adds nothing.
std::vector<PreviewBox> CollectPreviewBoxes(int32_t pageCount, int32_t currentPage,
                                            const RegionPageReader& readPage,
                                            const std::array<ShownRegionRow, kRowsPerPage>& shown);

struct RegionPreview {
    std::vector<PreviewBox> boxes;      // the box list
    int32_t currentPage = 0;
    std::vector<ElementBlock> blocks;   // one per box; empty for a box off the grid
    FirstNet net;
    bool built = false;                 // false: the pictures show their crosses
};

// Builds the preview of a box list: the first net of its edges, the element
// block of every box (code its row on the page shown, else 100) and the
// codes. A box whose edges cannot be found on the grid paints nothing.
void BuildRegionPreview(RegionPreview& preview, std::vector<PreviewBox> boxes, int32_t currentPage);

// Colour of a preview code: the row colours of 1 to 10, light grey
// (192, 192, 192) for any other value.
plat::DrawColour GetCodeColor(int16_t code);

// The projection of the 3D view: ProjectionOf(225, 135) (first_net.h). u
// grows to the left of the picture, v upwards; d points from the viewer into
// the scene.
struct PreviewProjection {
    float dX = 0, dY = 0, dZ = 0;
    PreviewProjection();
    float U(float x, float y) const;
    float V(float x, float y, float z) const;

private:
    kv::PreviewProjection p_;
};

// The three pictures, each in twips of a picture of w × h twips. An unbuilt
// preview gives empty lists.
//  - 3D: the grey outline of the box around all nodes, the faces that face
//    the viewer of every element with a code, filled in the code's colour
//    and outlined black, in element order without depth sorting, then the
//    three front faces of the enclosing box in grey again;
//  - plan: Y to the right and X downwards, centred both ways;
//  - side view: Y to the right and Z upwards from the base line h − 100.
//  The plane views draw each box as one rectangle: other pages filled grey,
//  then the page shown in its row colours, then every border in black.
plat::DrawList PaintPreview3D(const RegionPreview& preview, double w, double h);
plat::DrawList PaintPreviewXY(const RegionPreview& preview, double w, double h);
plat::DrawList PaintPreviewYZ(const RegionPreview& preview, double w, double h);

}  // namespace kv::regions
