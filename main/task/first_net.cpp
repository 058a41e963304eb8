/*
 * Builds the preview net from box lists and prepares what the previews draw. GenerateFirstNet
 * fills the shared axis lists from box edges. PrepareFirstNet takes counts and rounded steps from
 * those lists, and GenerateFirstNetNodes then lays out the nodes and the corner table, so these
 * three run in that order. PaintElementBlocks, fed by FirstNetBlockOf, gives the elements their
 * codes. For drawing, ProjectionOf gives the projection, MakeNetPictureView measures the nodes and
 * fits them through FitNetPicture, and Map, NetEnclosingFaces, NetElementFace and
 * NetFaceTowardsViewer turn boxes and element faces into picture points.
 */
#include "main/task/first_net.h"

#include <algorithm>
#include <cmath>

#include "common/trn/trn_reader.h"
#include "platform/core/numtext.h"

namespace kv {

// Row r of the span is stored as row number r + 1, so a box keeps its place in the page even when
// earlier rows are skipped.
void AppendBoxRows(int32_t page, std::span<const BoxRow> rows, BoxRowTest takes,
                   std::vector<FirstNetBox>& boxes) {
    for (size_t r = 0; r < rows.size(); ++r) {
        const BoxRow& row = rows[r];
        if (row.used != 1 || !takes(row.edges)) continue;
        const auto& e = row.edges;
        boxes.push_back({int16_t(page), int16_t(r + 1), e[0], e[1], e[2], e[3], e[4], e[5]});
    }
}

bool FirstNetBoxHasEdges(const FirstNetBox& b) {
    return b.Page != 0 && b.Row != 0 && !(b.X1 == 0.0f && b.X2 == 0.0f) && !(b.Y1 == 0.0f && b.Y2 == 0.0f) &&
           !(b.Z1 == 0.0f && b.Z2 == 0.0f);
}

// flag is cleared first, so it reads 0 unless this run fills a list; returning early leaves the
// lists as filled so far and unsorted.
void GenerateFirstNet(std::span<const FirstNetBox> boxes, int16_t& flag) {
    flag = 0;
    ResetAxes();
    for (const FirstNetBox& b : boxes) {
        if (!FirstNetBoxHasEdges(b)) continue;
        int16_t full = 0;
        const std::pair<Axis, float> edges[6] = {{Axis::X, b.X1}, {Axis::X, b.X2}, {Axis::Y, b.Y1},
                                                 {Axis::Y, b.Y2}, {Axis::Z, b.Z1}, {Axis::Z, b.Z2}};
        // Edges go in the order X1, X2, Y1, Y2, Z1, Z2; the first edge that fills a list ends the
        // whole build.
        for (const auto& [axis, value] : edges) {
            AddAxis(axis, value, full);
            if (full == 1) {
                flag = 1;
                return;
            }
        }
    }
    SortAxes();
}

bool PrepareFirstNet(FirstNet& net) {
    // Counts are formed in 64 bits so the product cannot overflow before it is compared with
    // kFirstNetNodeLimit; the net's counts are zeroed before the test, so a rejected grid leaves
    // an empty net.
    const int64_t nx = int64_t(AxisUpperX) + 1, ny = int64_t(AxisUpperY) + 1, nz = int64_t(AxisUpperZ) + 1;
    net.nx = net.ny = net.nz = net.nodeCount = net.elementCount = 0;
    if (nx < 1 || ny < 1 || nz < 1 || nx * ny * nz > kFirstNetNodeLimit) return false;
    net.nx = int32_t(nx);
    net.ny = int32_t(ny);
    net.nz = int32_t(nz);
    net.nodeCount = int32_t(nx * ny * nz);
    // A direction of one line gives no elements: nx = 4, ny = 3, nz = 1 makes 12 nodes and 3 · 2 ·
    // 0 = 0 elements.
    net.elementCount = int32_t((nx - 1) * (ny - 1) * (nz - 1));
    net.stepX.fill(0.0f);
    net.stepY.fill(0.0f);
    net.stepZ.fill(0.0f);
    // Step i is the rounded distance from entry i to entry i + 1; X lines at 0, 0.5 and 1.25 give
    // steps 0.5 and 0.75, and the rest stay 0.
    for (int32_t i = 0; i + 1 < net.nx; ++i) net.stepX[size_t(i)] = plat::Round4(std::fabs(AxisX[size_t(i + 1)] - AxisX[size_t(i)]));
    for (int32_t i = 0; i + 1 < net.ny; ++i) net.stepY[size_t(i)] = plat::Round4(std::fabs(AxisY[size_t(i + 1)] - AxisY[size_t(i)]));
    for (int32_t i = 0; i + 1 < net.nz; ++i) net.stepZ[size_t(i)] = plat::Round4(std::fabs(AxisZ[size_t(i + 1)] - AxisZ[size_t(i)]));
    return true;
}

void GenerateFirstNetNodes(FirstNet& net) {
    const int32_t nx = net.nx, ny = net.ny, nz = net.nz;
    net.nodeX.assign(size_t(net.nodeCount), 0.0f);
    net.nodeY.assign(size_t(net.nodeCount), 0.0f);
    net.nodeZ.assign(size_t(net.nodeCount), 0.0f);
    // Line m lies at the running single-precision sum of the steps below it.
    std::vector<float> x(static_cast<size_t>(nx)), y(static_cast<size_t>(ny)), z(static_cast<size_t>(nz));
    float c = 0.0f;
    for (int32_t m = 0; m < nx; ++m) x[size_t(m)] = c = (m == 0 ? 0.0f : c + net.stepX[size_t(m - 1)]);
    c = 0.0f;
    for (int32_t m = 0; m < ny; ++m) y[size_t(m)] = c = (m == 0 ? 0.0f : c + net.stepY[size_t(m - 1)]);
    c = 0.0f;
    for (int32_t m = 0; m < nz; ++m) z[size_t(m)] = c = (m == 0 ? 0.0f : c + net.stepZ[size_t(m - 1)]);
    for (int32_t k = 1; k <= nz; ++k)
        for (int32_t j = 1; j <= ny; ++j)
            for (int32_t i = 1; i <= nx; ++i) {
                // Node numbers are 1-based, hence the − 1; where a node lands is decided by
                // TrnNodeNumber, not by the loop order.
                const size_t n = size_t(trn::TrnNodeNumber(nx, ny, i, j, k) - 1);
                net.nodeX[n] = x[size_t(i - 1)];
                net.nodeY[n] = y[size_t(j - 1)];
                net.nodeZ[n] = z[size_t(k - 1)];
            }

    const size_t ne = size_t(net.elementCount);
    // The table is laid out by corner: corner 1 of every element comes first, then every corner 2,
    // so corner q (0-based) of element e sits at q · ne + e, the layout Corner reads.
    net.elementNodes.assign(8 * ne, 0);
    for (int32_t k = 1; k < nz; ++k)
        for (int32_t j = 1; j < ny; ++j)
            for (int32_t i = 1; i < nx; ++i) {
                const size_t e = size_t(trn::TrnElementNumber(nx, ny, i, j, k) - 1);
                const int32_t corner[8] = {
                    trn::TrnNodeNumber(nx, ny, i, j, k),         trn::TrnNodeNumber(nx, ny, i + 1, j, k),
                    trn::TrnNodeNumber(nx, ny, i + 1, j + 1, k), trn::TrnNodeNumber(nx, ny, i, j + 1, k),
                    trn::TrnNodeNumber(nx, ny, i, j, k + 1),     trn::TrnNodeNumber(nx, ny, i + 1, j, k + 1),
                    trn::TrnNodeNumber(nx, ny, i + 1, j + 1, k + 1),
                    trn::TrnNodeNumber(nx, ny, i, j + 1, k + 1)};
                for (size_t q = 0; q < 8; ++q) net.elementNodes[q * ne + e] = corner[q];
            }
    net.elementCodes.assign(ne, 0);
}

void PaintElementBlocks(FirstNet& net, std::span<const ElementBlock> blocks) {
    const int64_t ne = net.elementCount;
    net.elementCodes.assign(size_t(ne), 0);
    // With nx = 4 and ny = 3 a row step is 2 and a layer step is 6; a block with first 1, last 2,
    // rows 2 and layers 1 paints elements 1–2 and 3–4.
    const int64_t rowStep = std::min(net.nx, net.ny) - 1;
    const int64_t layerStep = int64_t(net.nx - 1) * (net.ny - 1);
    for (const ElementBlock& b : blocks)
        for (int64_t l = 0; l < b.layers; ++l)
            for (int64_t r = 0; r < b.rows; ++r) {
                const int64_t s = b.first + l * layerStep + r * rowStep;
                const int64_t t = b.last + l * layerStep + r * rowStep;
                // The start is lifted to 1 and the end capped at ne, so numbers outside the net
                // are skipped instead of written.
                for (int64_t e = std::max<int64_t>(s, 1); e <= t && e <= ne; ++e)
                    net.elementCodes[size_t(e - 1)] = b.code;
            }
}

trn::IndexBox FirstNetIndexBox(const FirstNetBox& b) {
    return trn::IndexBox{AxisIndexX(b.X1), AxisIndexX(b.X2), AxisIndexY(b.Y1),
                         AxisIndexY(b.Y2), AxisIndexZ(b.Z1), AxisIndexZ(b.Z2)};
}

ElementBlock FirstNetBlockOf(const FirstNetBox& b, int32_t nx, int32_t ny, int32_t nz, int16_t code) {
    const trn::IndexBox ib = FirstNetIndexBox(b);
    // An empty ElementBlock has rows and layers 0, so painting it changes nothing.
    if (!trn::RegionBoxOnGrid(ib, nx, ny, nz)) return {};
    const trn::TrnZoneBlock z = trn::ZoneBlockOfRegion(ib, nx, ny);
    return {z.first, z.last, z.rows, z.layers, code};
}

PreviewProjection ProjectionOf(float firstAngle, float secondAngle) {
    // The angles become radians with π as 3.14; with both angles 0, u = (−1, 0, 0), v = (0, −1, 0)
    // and d = (0, 0, 1).
    const double a = double(firstAngle) * 3.14 / 180.0;
    const double b = double(secondAngle) * 3.14 / 180.0;
    PreviewProjection p;
    p.ux = float(-std::cos(a));
    p.uy = float(std::sin(a));
    p.uz = 0;
    p.vx = float(-std::sin(a) * std::cos(b));
    p.vy = float(-std::cos(a) * std::cos(b));
    p.vz = float(std::sin(b));
    p.dx = float(std::sin(b) * std::sin(a));
    p.dy = float(std::sin(b) * std::cos(a));
    p.dz = float(std::cos(b));
    return p;
}

bool FitNetPicture(float du, float dv, float w, float h, NetPictureFit& fit) {
    // The test against w - 100 keeps a drawing between w - 200 and w - 100
    // wide at the height's scale; only a wider one is refitted (to w - 200).
    fit.scale = dv > 0.0f ? (h - 200.0f) / dv : 0.0f;
    // For w = 1200, h = 1000, du = 10 and dv = 4 the height gives 800 / 4 = 200, making the
    // drawing 2000 wide, more than 1100, so the width sets the scale to 1000 / 10 = 100.
    if (du > 0.0f && (dv == 0.0f || float(du * fit.scale) > w - 100.0f)) fit.scale = (w - 200.0f) / du;
    // The margins centre the drawing inside a 100 border: in the example above they are 100 and
    // (800 − 400) / 2 + 100 = 300; a single point at scale 0 lands at w / 2, h / 2.
    fit.marginX = ((w - 200.0f) - du * fit.scale) / 2.0f + 100.0f;
    fit.marginY = ((h - 200.0f) - dv * fit.scale) / 2.0f + 100.0f;
    // An infinite extent can turn a margin into NaN (infinity times 0), and any such result makes
    // the fit fail.
    return std::isfinite(fit.scale) && std::isfinite(fit.marginX) && std::isfinite(fit.marginY);
}

plat::DrawPointF NetPictureView::Map(const NetPoint3& c) const {
    const float px = (p.U(c.x, c.y) + shiftU) * fit.scale + fit.marginX;
    const float py = (p.V(c.x, c.y, c.z) + shiftV) * fit.scale + fit.marginY;
    // Subtracting from width and height makes u grow to the left and v upwards in the picture.
    return {double(width - px), double(height - py)};
}

bool MakeNetPictureView(const FirstNet& net, const PreviewProjection& p, double w, double h,
                        NetPictureView& view) {
    if (net.nodeCount < 1 || net.nodeX.size() < size_t(net.nodeCount)) return false;
    view = NetPictureView{};
    view.p = p;
    view.width = float(w);
    view.height = float(h);
    // The extremes start at ±1000000 and are widened by every node, in model coordinates and in
    // projected u and v alike.
    float xmin = 1000000.0f, ymin = 1000000.0f, zmin = 1000000.0f, lowU = 1000000.0f, lowV = 1000000.0f;
    float xmax = -1000000.0f, ymax = -1000000.0f, zmax = -1000000.0f, highU = -1000000.0f, highV = -1000000.0f;
    auto widen = [](float value, float& lo, float& hi) {
        if (value < lo) lo = value;
        if (value > hi) hi = value;
    };
    for (int32_t n = 0; n < net.nodeCount; ++n) {
        const float x = net.nodeX[size_t(n)], y = net.nodeY[size_t(n)], z = net.nodeZ[size_t(n)];
        widen(x, xmin, xmax);
        widen(y, ymin, ymax);
        widen(z, zmin, zmax);
        widen(p.U(x, y), lowU, highU);
        widen(p.V(x, y, z), lowV, highV);
    }
    // du and dv are the spread of u and v over all nodes.
    if (!FitNetPicture(std::fabs(highU - lowU), std::fabs(highV - lowV), view.width, view.height, view.fit))
        return false;
    view.xmin = xmin;
    view.xmax = xmax;
    view.ymin = ymin;
    view.ymax = ymax;
    view.zmin = zmin;
    view.zmax = zmax;
    view.shiftU = lowU < 0.0f ? -lowU : 0.0f;
    view.shiftV = lowV < 0.0f ? -lowV : 0.0f;
    return true;
}

std::array<NetQuad, 6> NetEnclosingFaces(const NetPictureView& v) {
    const float x0 = v.xmin, x1 = v.xmax, y0 = v.ymin, y1 = v.ymax, z0 = v.zmin, z1 = v.zmax;
    // The corners of each face run around its edge in turn, which NetFaceTowardsViewer needs in
    // order to form a normal from two consecutive edges.
    return {{{{{x0, y0, z0}, {x0, y1, z0}, {x1, y1, z0}, {x1, y0, z0}}},
             {{{x0, y0, z1}, {x0, y1, z1}, {x1, y1, z1}, {x1, y0, z1}}},
             {{{x0, y0, z0}, {x1, y0, z0}, {x1, y0, z1}, {x0, y0, z1}}},
             {{{x1, y0, z0}, {x1, y0, z1}, {x1, y1, z1}, {x1, y1, z0}}},
             {{{x0, y1, z0}, {x1, y1, z0}, {x1, y1, z1}, {x0, y1, z1}}},
             {{{x0, y0, z0}, {x0, y0, z1}, {x0, y1, z1}, {x0, y1, z0}}}}};
}

NetQuad NetElementFace(const FirstNet& net, int32_t e, int f) {
    NetQuad q;
    for (int c = 0; c < 4; ++c) {
        // Corner gives a 1-based node number, hence the − 1.
        const size_t n = size_t(net.Corner(e, trn::kElementFaces[f][c]) - 1);
        q[size_t(c)] = {net.nodeX[n], net.nodeY[n], net.nodeZ[n]};
    }
    return q;
}

bool NetFaceTowardsViewer(const NetQuad& q, const PreviewProjection& p) {
    const float ax = q[1].x - q[0].x, ay = q[1].y - q[0].y, az = q[1].z - q[0].z;
    const float bx = q[2].x - q[1].x, by = q[2].y - q[1].y, bz = q[2].z - q[1].z;
    // The normal is the cross product of the edges q0→q1 and q1→q2, so its sign follows the corner
    // order.
    const float nX = ay * bz - az * by, nY = az * bx - ax * bz, nZ = ax * by - ay * bx;
    const float length = std::sqrt(nX * nX + nY * nY + nZ * nZ);
    // A zero or NaN length, from a face without area, fails this test.
    if (!(length > 0.0f)) return false;
    // The normalised normal's component along d is negative when the face points back towards the
    // viewer.
    return (nX * p.dx + nY * p.dy + nZ * p.dz) / length < 0.0f;
}

plat::DrawColour PreviewRowColour(int code, plat::DrawColour other) {
    static constexpr plat::DrawColour kRows[10] = {{0, 0, 255},   {255, 185, 128}, {0, 128, 0},
                                                   {255, 128, 0}, {255, 255, 0},   {128, 0, 128},
                                                   {0, 255, 0},   {185, 185, 255}, {255, 0, 0},
                                                   {255, 128, 255}};
    // Code 1 takes the first colour; 0, negative codes and codes above 10 take `other`.
    return code >= 1 && code <= 10 ? kRows[code - 1] : other;
}

}  // namespace kv
