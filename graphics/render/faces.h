// The faces of the 3D views: the six faces of an element, the cut-out tests,
// the node numbering of grid points and the list of surface quads that the
// views other than the regions view colour: element faces lying on a plane
// of the cut-out box, then the cells of the boundary-condition patches.
//
// Element corners 1..8 as the task model numbers them: (i,j,k), (i+1,j,k),
// (i+1,j+1,k), (i,j+1,k), then the same at k+1. Faces in this order, each
// counter-clockwise seen from outside: +X (2 3 7 6), −X (1 5 8 4),
// +Y (3 4 8 7), −Y (1 2 6 5), +Z (5 6 7 8), −Z (1 4 3 2).
//
// The quad list grows with the model: every element face and patch cell is
// kept (a fixed list of 15000 dropped faces of larger models and let every
// further patch cell overwrite the last quad, leaving holes).
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "graphics/render/bands.h"
#include "graphics/render/task_model.h"
#include "graphics/render/view_state.h"

namespace kv::graphics {

struct FaceList {
    Vec3f corner[6][4];
    int count = 0;
};

// The cut-out as grid-line numbers, held within the grid (1..n per axis).
struct CutOut {
    int32_t x1 = 1, x2 = 1, y1 = 1, y2 = 1, z1 = 1, z2 = 1;
    bool IndexIn(int32_t i, int32_t j, int32_t k) const {
        return x1 <= i && i <= x2 && y1 <= j && j <= y2 && z1 <= k && k <= z2;
    }
};
CutOut CutOutOf(const GraphicsTask& task, const ViewState& state);
// True when the cut-out is not the whole model.
bool CutOutIsPartial(const GraphicsTask& task, const CutOut& cut);

struct PatchedPlanes {
    bool x1 = false, x2 = false, y1 = false, y2 = false, z1 = false, z2 = false;
};
// Planes of the cut-out that are outer planes of the model and carry a patch:
// their element faces give way to the patch cells.
PatchedPlanes MarkPatchedPlanes(const GraphicsTask& task, const CutOut& cut);

struct QuadList {
    std::vector<std::array<int32_t, 4>> nodes;  // corner node numbers of each quad
    std::vector<uint8_t> aboveZero;            // patch quads: 1 when the patch's t > 0
    size_t size() const { return nodes.size(); }
    void clear() {
        nodes.clear();
        aboveZero.clear();
    }
};

// Node number of grid point (i, j, k), the shorter of the X and Y counts
// varying fastest.
int32_t NodeNumber(const GraphicsTask& task, int32_t i, int32_t j, int32_t k);

// All eight corners of element e lie in the cut-out box (0.001 m of slack).
bool ElementInCutOut(const GraphicsTask& task, const CutOut& cut, int32_t e);

// The six faces of element e with their corner coordinates.
void GetElementFaces(const GraphicsTask& task, int32_t e, FaceList& faces);

// The same six faces; for kinds 2 to 4 each face lying on its cut-out plane
// (within 0.00001 m) whose plane carries no patch is appended to `quads`.
void GetElementFacesOnCut(const GraphicsTask& task, const CutOut& cut,
                          const PatchedPlanes& planes, int32_t e, int kind, FaceList& faces,
                          QuadList& quads);

// Appends the cells of every patch, in patch order: the patch's plane is X
// when its I pair is equal, else Y, else Z (none: no cells); a cell is kept
// when its first and its diagonal corner lie in the cut-out.
void AddPatchQuads(const GraphicsTask& task, const CutOut& cut, QuadList& quads);

}  // namespace kv::graphics
