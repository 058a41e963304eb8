// The task as the graphics program draws it, read once from stem.trn at
// start-up: the brick model shared with the panel's scheme (nodes, the eight
// corners of every element in the usual corner order, the element materials
// with equal λx merged whatever the size of the model), the grid lines, μ of
// every material, the boundary-condition patches and the task title.
//
// The file is read with the graphics program's rules (common/trn): fields
// split at commas (header texts whole), counts within the program's bounds,
// NE and NN matching the axes, zones within the grid; beyond 15000 patches of
// the marker list each further patch takes slot 15000. Nothing of the model
// changes after the load except `nodeValues`, which the views fill.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "common/trn/scheme_model.h"
#include "common/trn/trn_reader.h"

namespace kv::graphics {

struct BoundaryPatch {
    int32_t i1 = 0, i2 = 0, j1 = 0, j2 = 0, k1 = 0, k2 = 0;  // grid-line numbers
    float t = 0.0f;                                          // air temperature, °C
};

struct GraphicsTask {
    kv::trn::SchemeModel scheme;             // nodes, corners, materials, λx
    std::vector<float> axisX, axisY, axisZ;  // grid-line coordinates, m (first at 0)
    std::vector<float> materialMi;           // μx of each material
    std::vector<BoundaryPatch> patches;      // at most 15000
    std::string taskTitle;                   // first header text, upper case, UTF-8
    bool format2008 = false;
    std::vector<float> nodeValues;           // one per node, 0 after the load

    int32_t AxisCountX() const { return scheme.nx; }
    int32_t AxisCountY() const { return scheme.ny; }
    int32_t AxisCountZ() const { return scheme.nz; }
    int32_t MaterialCount() const { return scheme.materialCount; }
    int32_t ElementCount() const { return scheme.elementCount; }
    int32_t NodeCount() const { return scheme.nodeCount; }
    int32_t BcCount() const { return int32_t(patches.size()); }
    const std::vector<int16_t>& ElementMaterials() const { return scheme.elementMaterials; }
    const std::vector<float>& MaterialLambda() const { return scheme.materialLambda; }
};

struct GraphicsTaskLoad {
    GraphicsTask task;
    kv::trn::TrnError error;  // None when the task was read
    bool ok() const { return !error; }
};

// Reads the task from stem.trn (the path as given; resolve its case first).
GraphicsTaskLoad LoadGraphicsTask(const std::filesystem::path& trnPath);
GraphicsTaskLoad LoadGraphicsTaskBytes(std::string bytes);

// The material with which the elements of material m are coloured: the
// material of the first element (in element order) whose material has a λx
// within 0.0001 of m's; 0 when no element qualifies.
int16_t MergedMaterial(const GraphicsTask& task, int16_t m);

}  // namespace kv::graphics
