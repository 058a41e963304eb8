// The brick model of a task as its small pictures show it: node coordinates,
// the eight corners of every element and the material of every element,
// with the conductivity λx of each material. Read from the header, the
// materials, the axes and the material zones of stem.trn, by the task
// panel's reading rules; the boundary conditions are not read.
//
// Numbering is that of every program (TrnNodeNumber / TrnElementNumber):
// node n is nodeX[n - 1] …, corner c (1..8) of element e (1..NE) is
// elementNodes[(c - 1) · NE + e - 1]; corners 1–4 run around the element's
// lower face (ix,iy), (ix+1,iy), (ix+1,iy+1), (ix,iy+1), corners 5–8 the same
// around its upper face. Material 0 means that no zone names the element.
//
// The materials of equal λx are merged: every element of one λx carries the
// material of the lowest-numbered such element, so they share one colour.
// The task panel merges below 10000 elements only (from there up each keeps
// its own); the graphics program always merges.
#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

#include "common/trn/trn_reader.h"

namespace kv::trn {

inline constexpr int32_t kSchemeMergeBelow = 10000;

// Corners (1..8) of an element's six faces, in the order the pictures draw
// them: greater X, smaller X, greater Y, smaller Y, top, bottom. With these
// orders (P2 − P1) × (P3 − P2) points out of the element.
inline constexpr int kElementFaces[6][4] = {{2, 3, 7, 6}, {1, 5, 8, 4}, {3, 4, 8, 7},
                                            {1, 2, 6, 5}, {5, 6, 7, 8}, {1, 4, 3, 2}};

struct SchemeModel {
    // NM of the loaded scheme; -1 when there is none (never loaded, or the
    // last load failed). Only a model with materialCount >= 0 may be drawn.
    int32_t materialCount = -1;
    int32_t nx = 0, ny = 0, nz = 0;         // grid lines per direction
    int32_t elementCount = 0;               // NE
    int32_t nodeCount = 0, unknownCount = 0;  // NN and NU as written
    std::vector<float> nodeX, nodeY, nodeZ;   // m, one per node of the grid
    std::vector<int32_t> elementNodes;        // 8 · NE corner node numbers
    std::vector<int16_t> elementMaterials;    // NE material numbers (0 = none)
    std::vector<float> materialLambda;        // NM values of λx, W/(m·K)

    bool loaded() const { return materialCount >= 0; }
    // Node number of corner c (1..8) of element e (1..NE).
    int32_t Corner(int32_t e, int c) const {
        return elementNodes[size_t(c - 1) * size_t(elementCount) + size_t(e - 1)];
    }
};

enum class SchemeMerge {
    BelowLimit,  // only below kSchemeMergeBelow elements (the task panel)
    Always,      // whatever the size (the graphics program)
};

// Builds the model from what the reader gave (sections 1 to 4). Fails (an
// unloaded model) when NE disagrees with the grid the axes span, since the
// corner table is laid out by NE.
SchemeModel BuildSchemeModel(const TrnContent& content,
                             SchemeMerge merge = SchemeMerge::BelowLimit);

// Reads stem.trn up to its zones with the panel's rules and builds the
// model. A missing, unreadable or damaged file gives an unloaded model and
// says nothing; the path is taken as given (resolve its case first).
SchemeModel LoadSchemeModel(const std::filesystem::path& trnPath);

// Gives every element of one λx the material of the lowest-numbered element
// with that λx (exact comparison); elements of material 0 are left alone.
void MergeEqualConductivities(std::vector<int16_t>& elementMaterials,
                              const std::vector<float>& materialLambda);

// Colour of a material number in the pictures of the model: 199 fixed
// colours for 1..199; 100, 0, negative numbers and 200 up take the default
// 190, 120, 190.
struct SchemeColour {
    uint8_t r = 0, g = 0, b = 0;
    friend bool operator==(const SchemeColour&, const SchemeColour&) = default;
};
SchemeColour MaterialColor(int16_t number);

}  // namespace kv::trn
