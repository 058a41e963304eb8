#include "main/input/condition_preview.h"

#include <algorithm>
#include <numeric>

#include "main/task/axes.h"
#include "main/task/records.h"

namespace kv {

namespace {

constexpr plat::DrawColour kPreviewOutline{180, 180, 180};
constexpr plat::DrawColour kPreviewElementFill{185, 185, 184};
constexpr plat::DrawColour kPreviewSortedFill{220, 220, 220};

// A condition box may be flat (a plane or a line), not reversed, and not
// the all-zero row of an empty line.
bool PreviewConditionTaken(const std::array<float, 6>& e) {
    const bool allZero = std::all_of(e.begin(), e.end(), [](float v) { return v == 0; });
    return !allZero && e[0] <= e[1] && e[2] <= e[3] && e[4] <= e[5];
}

// A region is read as stored; flat or reversed ones simply get no zone block.
bool PreviewRegionTaken(const std::array<float, 6>& e) {
    return !(e[0] == 0 && e[1] == 0) && !(e[2] == 0 && e[3] == 0) && !(e[4] == 0 && e[5] == 0);
}

}  // namespace

std::vector<PreviewBox> ReadRegionBoxes(const std::string& dt3Path) {
    std::vector<PreviewBox> boxes;
    plat::RecordFile file;
    if (file.Open(dt3Path, RecDT3::kLength, true) != plat::FileErrorKind::None) return boxes;
    const int64_t length = file.FileLength();
    if (length < 0 || length % RecDT3::kLength != 0) return boxes;
    const int64_t pages = length / RecDT3::kLength;
    RecDT3 page;
    for (int64_t p = 1; p <= pages; ++p) {
        if (file.Get(p, page.buf) != plat::FileErrorKind::None) break;
        AppendBoxRows(int32_t(p), BoxRowsOf(page), PreviewRegionTaken, boxes);
    }
    return boxes;
}

std::vector<PreviewBox> CollectConditionBoxes(const plat::RecordFile& dt4, int32_t pageCount,
                                              int32_t shownPage,
                                              std::span<const ShownConditionRow> shownRows) {
    std::vector<BoxRow> shown;
    for (const ShownConditionRow& r : shownRows) shown.push_back({r.used ? 1 : 0, r.edges});
    const std::function<bool(int32_t, RecDT4&)> read = [&dt4](int32_t p, RecDT4& page) {
        return dt4.Get(p, page.buf) == plat::FileErrorKind::None;
    };
    return CollectEditorBoxes<RecDT4>(pageCount, shownPage, read, shown, PreviewConditionTaken);
}

plat::DrawColour GetCodeColor(uint8_t code) { return PreviewRowColour(code, {128, 128, 128}); }

bool ConditionPreview::Build() {
    if (RegionBoxes.empty() || ConditionBoxes.empty()) return false;
    if (RegionBoxes.size() > kPreviewBoxCapacity || ConditionBoxes.size() > kPreviewBoxCapacity) return false;
    if (!GenerateFirstNet()) return false;
    GenerateConditionPatches();
    if (!GenerateFEM()) return false;
    Mater();
    return true;
}

bool ConditionPreview::GenerateFirstNet() {
    std::vector<PreviewBox> all = RegionBoxes;
    all.insert(all.end(), ConditionBoxes.begin(), ConditionBoxes.end());
    int16_t flag = 0;
    kv::GenerateFirstNet(all, flag);
    return flag == 0;
}

void ConditionPreview::GenerateConditionPatches() {
    // Step 1: counts and steps; a grid beyond the node limit keeps none, so
    // no box finds its place on it and GenerateFEM refuses it.
    PrepareFirstNet(Net);
    AxisCountX = Net.nx;
    AxisCountY = Net.ny;
    AxisCountZ = Net.nz;
    ElementCount = Net.elementCount;
    NodeCount = Net.nodeCount;

    // Step 2: zone blocks; a region off the grid, flat or reversed has none.
    std::vector<trn::IndexBox> regions;
    const size_t n = RegionBoxes.size();
    ZoneFirst.assign(n, 0);
    ZoneLast.assign(n, 0);
    ZoneRows.assign(n, 0);
    ZoneLayers.assign(n, 0);
    for (size_t r = 0; r < n; ++r) {
        regions.push_back(FirstNetIndexBox(RegionBoxes[r]));
        const ElementBlock z = FirstNetBlockOf(RegionBoxes[r], AxisCountX, AxisCountY, AxisCountZ, kPreviewRegionCode);
        ZoneFirst[r] = z.first;
        ZoneLast[r] = z.last;
        ZoneRows[r] = z.rows;
        ZoneLayers[r] = z.layers;
    }

    // Step 3: the faces of every condition box that fits the grid.
    Patches.clear();
    BcCodes.clear();
    std::vector<trn::IndexBox> faces;
    for (const PreviewBox& c : ConditionBoxes) {
        const trn::IndexBox box = FirstNetIndexBox(c);
        if (!trn::ConditionBoxOnGrid(box, AxisCountX, AxisCountY, AxisCountZ)) continue;
        faces.clear();
        trn::AppendConditionFaces(regions, box, faces);
        const uint8_t code = c.Page == ShownPage ? uint8_t(c.Row) : uint8_t(kPreviewRegionCode);
        for (const trn::IndexBox& f : faces) {
            Patches.push_back(f);
            BcCodes.push_back(code);
        }
    }
}

int32_t ConditionPreview::GlobNumber2(int32_t i, int32_t j, int32_t k) const {
    return trn::TrnNodeNumber(AxisCountX, AxisCountY, i, j, k);
}

bool ConditionPreview::GenerateFEM() {
    if (Net.nodeCount < 1) return false;
    GenerateFirstNetNodes(Net);
    return true;
}

void ConditionPreview::Mater() {
    std::vector<ElementBlock> blocks;
    for (size_t r = 0; r < ZoneLayers.size(); ++r)
        blocks.push_back({ZoneFirst[r], ZoneLast[r], ZoneRows[r], ZoneLayers[r], kPreviewRegionCode});
    PaintElementBlocks(Net, blocks);
}

NetPoint3 ConditionPreview::NodePoint(int32_t n) const {
    const size_t i = size_t(n - 1);
    return {Net.nodeX[i], Net.nodeY[i], Net.nodeZ[i]};
}

PreviewFaceTable ConditionPreview::FaceTable() const {
    PreviewFaceTable t;
    for (int32_t e = 1; e <= Net.elementCount; ++e) {
        if (Net.Code(e) <= 0) continue;
        for (const auto& face : trn::kElementFaces) {
            if (int32_t(t.quads.size()) >= kPreviewElementFaceCapacity) break;
            std::array<int32_t, 4> q{};
            for (int c = 0; c < 4; ++c) q[size_t(c)] = Net.Corner(e, face[c]);
            t.quads.push_back(q);
            t.codes.push_back(0);
        }
    }
    t.elementFaces = int32_t(t.quads.size());
    // One face per cell of each condition face; the walk follows the node
    // numbering, its fastest index innermost.
    for (size_t p = 0; p < Patches.size(); ++p) {
        trn::IndexBox b = Patches[p];
        int kind = 0;
        if (b.k1 == b.k2) { kind = 1; ++b.k2; }
        if (b.j1 == b.j2) { kind = 2; ++b.j2; }
        if (b.i1 == b.i2) { kind = 3; ++b.i2; }
        if (kind == 0) continue;
        auto cell = [&](int32_t i, int32_t j, int32_t k) {
            std::array<int32_t, 4> q{GlobNumber2(i, j, k), 0, 0, 0};
            if (kind == 1) {
                q[1] = GlobNumber2(i + 1, j, k);
                q[2] = GlobNumber2(i + 1, j + 1, k);
                q[3] = GlobNumber2(i, j + 1, k);
            } else if (kind == 2) {
                q[1] = GlobNumber2(i + 1, j, k);
                q[2] = GlobNumber2(i + 1, j, k + 1);
                q[3] = GlobNumber2(i, j, k + 1);
            } else {
                q[1] = GlobNumber2(i, j + 1, k);
                q[2] = GlobNumber2(i, j + 1, k + 1);
                q[3] = GlobNumber2(i, j, k + 1);
            }
            t.quads.push_back(q);
            t.codes.push_back(BcCodes[p]);
        };
        for (int32_t k = b.k1; k < b.k2; ++k) {
            if (AxisCountX < AxisCountY) {
                for (int32_t j = b.j1; j < b.j2; ++j)
                    for (int32_t i = b.i1; i < b.i2; ++i) cell(i, j, k);
            } else {
                for (int32_t i = b.i1; i < b.i2; ++i)
                    for (int32_t j = b.j1; j < b.j2; ++j) cell(i, j, k);
            }
        }
    }
    return t;
}

std::vector<int32_t> ConditionPreview::DepthOrder(const PreviewFaceTable& faces,
                                                  const PreviewProjection& p) const {
    const size_t n = faces.quads.size();
    std::vector<float> depth(n, 0.0f);
    for (size_t f = 0; f < n; ++f) {
        std::array<float, 4> c{};
        for (int k = 0; k < 4; ++k) {
            const NetPoint3 q = NodePoint(faces.quads[f][size_t(k)]);
            c[size_t(k)] = p.Depth(q.x, q.y, q.z);
        }
        // Summed in one order whatever the corners' order: a condition face
        // lying on an element face (the same four nodes, listed from another
        // corner) gets exactly that face's depth, so it is painted after it
        // and shows its row's colour.
        std::sort(c.begin(), c.end());
        depth[f] = (c[0] + c[1] + c[2] + c[3]) / 4.0f;
    }
    std::vector<int32_t> order(n);
    std::iota(order.begin(), order.end(), 0);
    // The stable order of a neighbour-swapping sort: the farthest first,
    // equal depths in table order.
    std::stable_sort(order.begin(), order.end(),
                     [&](int32_t a, int32_t b) { return depth[size_t(a)] > depth[size_t(b)]; });
    return order;
}

bool ConditionPreview::PaintPreview3D(double scaleWidth, double scaleHeight, float firstAngle,
                                      float secondAngle, int mode, plat::DrawList& out) const {
    const PreviewFaceTable faces = FaceTable();
    for (const auto& q : faces.quads)
        for (int32_t node : q)
            if (!NodeValid(node)) return false;
    NetPictureView view;
    if (!MakeNetPictureView(Net, ProjectionOf(firstAngle, secondAngle), scaleWidth, scaleHeight, view))
        return false;

    const std::array<NetQuad, 6> box = NetEnclosingFaces(view);
    auto corners = [&](const NetQuad& q) {
        std::vector<plat::DrawPointF> pts;
        for (const NetPoint3& c : q) pts.push_back(view.Map(c));
        return pts;
    };
    auto outline = [&](int f) {
        out.PolygonF(corners(box[size_t(f)]), plat::BrushStyle::Transparent, {}, plat::PenStyle::Solid,
                     kPreviewOutline);
    };
    auto polygon = [&](const NetQuad& q, plat::DrawColour fill) {
        out.PolygonF(corners(q), plat::BrushStyle::Solid, fill);
    };

    for (int f = 0; f < 6; ++f) outline(f);

    // Element pass: the faces turned towards the viewer, in element order.
    for (int32_t e = 1; e <= Net.elementCount; ++e) {
        if (Net.Code(e) <= 0) continue;
        for (int f = 0; f < 6; ++f) {
            const NetQuad q = NetElementFace(Net, e, f);
            if (NetFaceTowardsViewer(q, view.p)) polygon(q, kPreviewElementFill);
        }
    }

    for (int f : {kNetBoxZHigh, kNetBoxXHigh, kNetBoxYHigh}) outline(f);

    for (int32_t f : DepthOrder(faces, view.p)) {
        NetQuad q;
        for (int k = 0; k < 4; ++k) q[size_t(k)] = NodePoint(faces.quads[size_t(f)][size_t(k)]);
        polygon(q, f >= faces.elementFaces ? GetCodeColor(faces.codes[size_t(f)]) : kPreviewSortedFill);
    }

    if (mode != 2)
        for (int f : {kNetBoxXHigh, kNetBoxYHigh}) outline(f);
    return true;
}

}  // namespace kv
