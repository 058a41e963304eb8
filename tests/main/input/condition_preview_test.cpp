// The preview of the boundary-conditions editor, headless: the first net,
// the zone blocks and element codes, the condition faces, the projection,
// the depth order and what a picture paints.
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <cmath>
#include <gtest/gtest.h>

#include "main/input/condition_preview.h"
#include "main/task/axes.h"
#include "main/task/records.h"
#include "platform/qt/picturebox.h"

namespace {

kv::PreviewBox PvBox(int page, int row, float x1, float x2, float y1, float y2, float z1, float z2) {
    return kv::PreviewBox{int16_t(page), int16_t(row), x1, x2, y1, y2, z1, z2};
}

int PvCountFill(const plat::DrawList& list, plat::DrawColour fill) {
    int n = 0;
    for (const plat::DrawItem& item : list.items)
        if (item.kind == plat::DrawKind::Polygon && item.brush == plat::BrushStyle::Solid && item.fill == fill) ++n;
    return n;
}

}  // namespace

TEST(ConditionPreview, OneRegionAndABoxAboveIt) {
    kv::ConditionPreview p;
    p.ShownPage = 1;
    p.RegionBoxes = {PvBox(1, 1, 0, 1, 0, 1, 0, 1)};
    p.ConditionBoxes = {PvBox(1, 1, 0, 1, 0, 1, 1, 2)};
    ASSERT_TRUE(p.Build());
    EXPECT_EQ(p.AxisCountX, 2);
    EXPECT_EQ(p.AxisCountY, 2);
    EXPECT_EQ(p.AxisCountZ, 3);
    EXPECT_EQ(p.ElementCount, 2);
    EXPECT_EQ(p.NodeCount, 12);
    EXPECT_EQ(p.ElementMaterials[1], 100);
    EXPECT_EQ(p.ElementMaterials[2], 0);
    // The box's only cell is empty; the region's top lies under it.
    ASSERT_EQ(p.Patches.size(), 1u);
    EXPECT_EQ(p.Patches[0], (kv::trn::IndexBox{1, 2, 1, 2, 2, 2}));
    EXPECT_EQ(p.BcCodes[0], 1);
    // The first net stays in the shared lists.
    EXPECT_EQ(kv::AxisUpperZ, 2);
    EXPECT_FLOAT_EQ(kv::AxisZ[2], 2.0f);
}

TEST(ConditionPreview, NodeCoordinatesFromTheLowestLine) {
    kv::ConditionPreview p;
    p.ShownPage = 1;
    p.RegionBoxes = {PvBox(1, 1, 0.1f, 0.35f, 0, 1, 0, 1)};
    p.ConditionBoxes = {PvBox(1, 1, 0.35f, 0.6f, 0, 1, 0, 1)};
    ASSERT_TRUE(p.Build());
    ASSERT_EQ(p.AxisCountX, 3);
    // NX = 3 > NY = 2: Y runs fastest, so nodes 1, 3, 5 walk along X.
    EXPECT_FLOAT_EQ(p.NodeX[1], 0.0f);
    EXPECT_NEAR(p.NodeX[3], 0.25f, 1e-6);
    EXPECT_NEAR(p.NodeX[5], 0.5f, 1e-6);
}

TEST(ConditionPreview, ZoneBlockOfARegion) {
    kv::ResetAxes();
    int16_t flag = 0;
    for (int i = 0; i <= 3; ++i) kv::AddAxisX(float(i), flag);
    for (int i = 0; i <= 5; ++i) kv::AddAxisY(float(i), flag);
    for (int i = 0; i <= 2; ++i) kv::AddAxisZ(float(i), flag);
    kv::ConditionPreview p;
    p.RegionBoxes = {PvBox(1, 1, 1, 3, 0, 2, 1, 2), PvBox(1, 2, 2, 2, 0, 1, 0, 1)};  // the second is flat
    p.GenerateConditionPatches();
    EXPECT_EQ(p.ZoneFirst[0], 17);
    EXPECT_EQ(p.ZoneLast[0], 18);
    EXPECT_EQ(p.ZoneRows[0], 2);
    EXPECT_EQ(p.ZoneLayers[0], 1);
    EXPECT_EQ(p.ZoneLayers[1], 0);
}

TEST(ConditionPreview, GlobalNodeNumber) {
    kv::ConditionPreview p;
    p.AxisCountX = 3;
    p.AxisCountY = 2;
    EXPECT_EQ(p.GlobNumber2(2, 1, 2), 9);
    p.AxisCountX = 2;
    p.AxisCountY = 3;
    EXPECT_EQ(p.GlobNumber2(2, 1, 2), 8);
}

TEST(ConditionPreview, ProjectionCoefficients) {
    const kv::PreviewProjection p = kv::ProjectionOf(225, 120);
    const float expected[9] = {0.70851f, -0.70570f, 0, -0.35220f, -0.35360f, 0.86656f, -0.61153f, -0.61397f, -0.49908f};
    const float got[9] = {p.ux, p.uy, p.uz, p.vx, p.vy, p.vz, p.dx, p.dy, p.dz};
    for (int i = 0; i < 9; ++i) EXPECT_NEAR(got[i], expected[i], 5e-6) << i;
}

TEST(ConditionPreview, FacesOfAUnitElementFarthestFirst) {
    kv::ConditionPreview p;
    p.ShownPage = 1;
    p.RegionBoxes = {PvBox(1, 1, 0, 1, 0, 1, 0, 1)};
    p.ConditionBoxes = {PvBox(1, 1, 0, 1, 0, 1, 0, 0)};  // a plane: needs no empty cell
    ASSERT_TRUE(p.Build());
    const kv::PreviewFaceTable faces = p.FaceTable();
    ASSERT_EQ(faces.elementFaces, 6);
    std::vector<int32_t> order = p.DepthOrder(faces, kv::ProjectionOf(225, 120));
    order.erase(std::remove(order.begin(), order.end(), 6), order.end());  // the condition face
    // Element faces: 0 upper X, 1 lower X, 2 upper Y, 3 lower Y, 4 upper Z, 5 lower Z.
    EXPECT_EQ(order, (std::vector<int32_t>{3, 1, 5, 4, 0, 2}));
}

TEST(ConditionPreview, FacesTheConditionBoxesSelect) {
    // A 2 x 1 x 1 body with a notch: region 0..2 x 0..1 x 0..1 and a second
    // region above its left half, so the cell above the right half is empty.
    const std::vector<kv::PreviewBox> regions{PvBox(1, 1, 0, 2, 0, 1, 0, 1), PvBox(1, 2, 0, 1, 0, 1, 1, 2)};
    struct Case {
        const char* what;
        kv::PreviewBox box;
        size_t faces;
        uint8_t code;
    };
    const Case cases[] = {
        // Inside the enclosing box the only empty cell is (2, 1, 2): its
        // lower face (the body's top) and its left face (the upper region's side).
        {"volume box enclosing the detail", PvBox(1, 3, 0, 2, 0, 1, 0, 2), 2, 3},
        {"planar box", PvBox(1, 4, 2, 2, 0, 1, 0, 1), 1, 4},
        {"box on another page", PvBox(2, 4, 0, 2, 0, 1, 0, 2), 2, 100},
        {"box inside a region", PvBox(1, 5, 0, 1, 0, 1, 0, 1), 0, 5},
        {"reversed box", PvBox(1, 6, 2, 0, 0, 1, 0, 2), 0, 6},
    };
    for (const Case& c : cases) {
        kv::ConditionPreview p;
        p.ShownPage = 1;
        p.RegionBoxes = regions;
        p.ConditionBoxes = {c.box};
        ASSERT_TRUE(p.Build()) << c.what;
        ASSERT_EQ(p.Patches.size(), c.faces) << c.what;
        for (uint8_t code : p.BcCodes) EXPECT_EQ(code, c.code) << c.what;
        for (const kv::trn::IndexBox& f : p.Patches) {
            // Never a face on the outer boundary of the grid.
            const bool boundary = (f.i1 == f.i2 && (f.i1 == 1 || f.i1 == 3) && c.box.X1 != c.box.X2) ||
                                  (f.k1 == f.k2 && (f.k1 == 1 || f.k1 == 3));
            EXPECT_FALSE(boundary) << c.what;
        }
    }
}

TEST(ConditionPreview, ConditionBoxesOfStoredPagesThenThePageShown) {
    QTemporaryDir dir;
    std::vector<kv::RecDT4> pages(3);
    for (int p = 0; p < 3; ++p) {
        pages[size_t(p)].SetUsed(0, 1);
        for (int e = 0; e < 6; ++e) pages[size_t(p)].SetBox(0, e, float(e / 2 == 0 ? p + e % 2 : e % 2));
    }
    pages[0].SetUsed(1, 1);  // a used row with all edges 0
    const std::string path = dir.path().toStdString() + "/roh.DT4";
    ASSERT_TRUE(kv::WriteRecords(path, pages));
    plat::RecordFile file;
    ASSERT_EQ(file.Open(path, kv::RecDT4::kLength), plat::FileErrorKind::None);
    std::array<kv::ShownConditionRow, 10> shown{};
    shown[2] = {true, {5, 6, 0, 1, 0, 1}};
    shown[3] = {true, {6, 5, 0, 1, 0, 1}};  // reversed: left out
    shown[4] = {false, {0, 1, 0, 1, 0, 1}};
    const auto boxes = kv::CollectConditionBoxes(file, 3, 2, shown);
    ASSERT_EQ(boxes.size(), 3u);
    EXPECT_EQ(boxes[0].Page, 1);
    EXPECT_EQ(boxes[1].Page, 3);
    EXPECT_EQ(boxes[2].Page, 2);
    EXPECT_EQ(boxes[2].Row, 3);
    EXPECT_FLOAT_EQ(boxes[2].X1, 5.0f);
}

TEST(ConditionPreview, RegionsOfTheTask) {
    QTemporaryDir dir;
    kv::RecDT3 page;
    const float boxes[3][6] = {{0, 1, 0, 1, 0, 1}, {0, 0, 0, 1, 0, 1}, {0, 1, 0, 1, 1, 2}};
    for (int r = 0; r < 3; ++r) {
        page.SetUsed(r, 1);
        for (int e = 0; e < 6; ++e) page.SetBox(r, e, boxes[r][e]);
    }
    page.SetUsed(2, 0);
    const std::string path = dir.path().toStdString() + "/roh.DT3";
    ASSERT_TRUE(kv::WriteRecords(path, std::vector<kv::RecDT3>{page}));
    EXPECT_EQ(kv::ReadRegionBoxes(dir.path().toStdString() + "/ROH.dt3").size(), 1u);
    std::string bytes = std::string(size_t(kv::RecDT3::kLength), '\0') + "x";
    FILE* f = std::fopen(path.c_str(), "wb");
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
    EXPECT_TRUE(kv::ReadRegionBoxes(path).empty());  // not a whole number of pages
    EXPECT_TRUE(kv::ReadRegionBoxes(dir.path().toStdString() + "/none.DT3").empty());
}

TEST(ConditionPreview, NothingToDrawBeyondItsCapacities) {
    kv::ConditionPreview p;
    p.ShownPage = 1;
    p.ConditionBoxes = {PvBox(1, 1, 0, 1, 0, 1, 0, 0)};
    EXPECT_FALSE(p.Build());  // no region
    for (int i = 0; i < 101; ++i) p.RegionBoxes.push_back(PvBox(1, 1, 0, 1, 0, 1, 0, 1));
    EXPECT_FALSE(p.Build());  // 101 regions
    // 60 x 60 x 40 lines: more nodes than the preview holds.
    p.RegionBoxes.clear();
    for (int i = 0; i < 59; ++i) p.RegionBoxes.push_back(PvBox(1, 1, float(i), float(i + 1), float(i), float(i + 1),
                                                             float(i % 39), float(i % 39 + 1)));
    EXPECT_FALSE(p.Build());
}

TEST(ConditionPreview, EveryConditionFacePaintedBeyondTheElementFaceTable) {
    // 14 x 14 x 13 = 2548 cells, all in the big region: the element faces
    // alone fill the table.
    kv::ConditionPreview p;
    p.ShownPage = 1;
    p.RegionBoxes.push_back(PvBox(1, 1, 0, 14, 0, 14, 0, 13));
    for (int i = 0; i < 14; ++i) {
        p.RegionBoxes.push_back(PvBox(1, 2, float(i), float(i + 1), 0, 1, 0, 1));
        p.RegionBoxes.push_back(PvBox(1, 3, 0, 1, float(i), float(i + 1), 0, 1));
        if (i < 13) p.RegionBoxes.push_back(PvBox(1, 4, 0, 1, 0, 1, float(i), float(i + 1)));
    }
    p.ConditionBoxes = {PvBox(1, 2, 0, 3, 0, 2, 13, 13)};  // a plane over 3 x 2 cells of the top
    ASSERT_TRUE(p.Build());
    ASSERT_EQ(p.ElementCount, 2548);
    const kv::PreviewFaceTable faces = p.FaceTable();
    EXPECT_EQ(faces.elementFaces, kv::kPreviewElementFaceCapacity);
    plat::DrawList list;
    ASSERT_TRUE(p.PaintPreview3D(4200, 2880, 225, 120, 1, list));
    EXPECT_EQ(PvCountFill(list, kv::GetCodeColor(2)), 6);
}

TEST(ConditionPreview, PicturePassesAndColours) {
    EXPECT_EQ(kv::GetCodeColor(100), (plat::DrawColour{128, 128, 128}));
    EXPECT_EQ(kv::GetCodeColor(0), (plat::DrawColour{128, 128, 128}));
    EXPECT_EQ(kv::GetCodeColor(9), (plat::DrawColour{255, 0, 0}));
    kv::ConditionPreview p;
    p.ShownPage = 1;
    p.RegionBoxes = {PvBox(1, 1, 0, 1, 0, 1, 0, 1)};
    p.ConditionBoxes = {PvBox(1, 1, 0, 1, 0, 1, 1, 1)};
    ASSERT_TRUE(p.Build());
    for (int mode : {1, 2, 3}) {
        plat::DrawList list;
        ASSERT_TRUE(p.PaintPreview3D(4200, 2880, mode == 2 ? 45 : 225, mode == 3 ? 60 : 120, mode, list));
        int outlines = 0;
        for (const plat::DrawItem& item : list.items) {
            if (item.brush == plat::BrushStyle::Transparent) ++outlines;
            for (const plat::DrawPoint& pt : item.points) {  // inside the picture
                EXPECT_GE(pt.x, 0);
                EXPECT_LE(pt.x, 4200);
                EXPECT_GE(pt.y, 0);
                EXPECT_LE(pt.y, 2880);
            }
        }
        EXPECT_EQ(outlines, mode == 2 ? 9 : 11) << mode;
        EXPECT_EQ(PvCountFill(list, {185, 185, 184}), 3) << mode;  // element faces turned to the viewer
        EXPECT_EQ(PvCountFill(list, {220, 220, 220}), 6) << mode;
        EXPECT_EQ(PvCountFill(list, kv::GetCodeColor(1)), 1) << mode;
    }
}

TEST(ConditionPreview, ModelWithoutHeightDoesNotDivideByZero) {
    kv::ConditionPreview p;
    p.ShownPage = 1;
    p.RegionBoxes = {PvBox(1, 1, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f)};
    // A plane at Y = 0 adds no line to the first net and selects nothing.
    p.ConditionBoxes = {PvBox(1, 1, 0.7f, 0.8f, 0, 0, 0.7f, 0.8f)};
    ASSERT_TRUE(p.Build());  // a single node
    plat::DrawList list;
    ASSERT_TRUE(p.PaintPreview3D(4200, 2880, 225, 120, 1, list));
    for (const plat::DrawItem& item : list.items)
        for (const plat::DrawPoint& pt : item.points) {
            EXPECT_EQ(pt.x, 2100);
            EXPECT_EQ(pt.y, 1440);
        }
}

TEST(ConditionPreview, FlatDetailShowsThePlaneOnIt) {
    // Every X edge at 2: the net has one X line and no element, yet the
    // planar condition on the detail is a face to draw.
    kv::ConditionPreview p;
    p.ShownPage = 1;
    p.RegionBoxes = {PvBox(1, 1, 2, 2, 0, 1, 0, 1)};
    p.ConditionBoxes = {PvBox(1, 3, 2, 2, 0, 0.5f, 0, 1)};
    ASSERT_TRUE(p.Build());
    EXPECT_EQ(p.AxisCountX, 1);
    EXPECT_EQ(p.ElementCount, 0);
    ASSERT_EQ(p.Patches.size(), 1u);
    EXPECT_EQ(p.Patches[0], (kv::trn::IndexBox{1, 1, 1, 2, 1, 2}));
    plat::DrawList list;
    ASSERT_TRUE(p.PaintPreview3D(4200, 2880, 225, 120, 1, list));
    EXPECT_EQ(PvCountFill(list, kv::GetCodeColor(3)), 1);
}

TEST(ConditionPreview, AConditionOnAnElementFaceShowsItsRowColourInEveryView) {
    // Plane walls 0.3 m thick across X, Y or Z, of one region or of two
    // (each face then spans two cells); row 1 lies on the low face, row 2 on
    // the high one. Each view shows the face on its side: the first and the third
    // from high X and Y, the second from low X and Y; the first two from
    // high Z, the third from low Z.
    struct View {
        float a, b;
        int mode;
        bool highX, highY, highZ;
    };
    const View views[] = {{225, 120, 1, true, true, true}, {45, 120, 2, false, false, true},
                          {225, 60, 3, true, true, false}};
    for (int cells = 1; cells <= 2; ++cells)
    for (int axis = 0; axis < 3; ++axis) {
        // Edges along the wall's thickness (axis) 0..0.3, along the others 0..1,
        // with the second region taking the upper half of the next direction.
        auto box = [axis](int page, int row, float lo, float hi, float from, float to) {
            float e[6] = {0, 1, 0, 1, 0, 1};
            e[2 * axis] = lo;
            e[2 * axis + 1] = hi;
            const int across = (axis + 1) % 3;
            e[2 * across] = from;
            e[2 * across + 1] = to;
            return PvBox(page, row, e[0], e[1], e[2], e[3], e[4], e[5]);
        };
        kv::ConditionPreview p;
        p.ShownPage = 1;
        p.RegionBoxes = {box(1, 1, 0, 0.3f, 0, cells == 1 ? 1 : 0.5f)};
        if (cells == 2) p.RegionBoxes.push_back(box(1, 2, 0, 0.3f, 0.5f, 1));
        p.ConditionBoxes = {box(1, 1, 0, 0, 0, 1), box(1, 2, 0.3f, 0.3f, 0, 1)};
        ASSERT_TRUE(p.Build());
        for (const View& v : views) {
            SCOPED_TRACE(testing::Message() << "wall across " << "XYZ"[axis] << " of " << cells << " cell(s), view "
                                            << v.mode);
            const double w = 4200, h = 2880;
            plat::DrawList list;
            ASSERT_TRUE(p.PaintPreview3D(w, h, v.a, v.b, v.mode, list));
            QImage image(int(w / 15), int(h / 15), QImage::Format_RGB32);
            {
                QPainter painter(&image);
                plat::ReplayDrawList(painter, list, 96, 96, {0, 0}, image.rect(), Qt::white);
            }
            kv::NetPictureView view;
            ASSERT_TRUE(kv::MakeNetPictureView(p.Net, kv::ProjectionOf(v.a, v.b), w, h, view));
            const bool high = axis == 0 ? v.highX : axis == 1 ? v.highY : v.highZ;
            const int row = high ? 2 : 1;
            // The middle of each of the face's two cells.
            for (float along : {0.25f, 0.75f}) {
                float c[3] = {0.5f, 0.5f, 0.5f};
                c[axis] = high ? 0.3f : 0;
                c[(axis + 1) % 3] = along;
                const plat::DrawPointF at = view.Map({c[0], c[1], c[2]});
                const QColor seen = image.pixelColor(int(at.x / 15), int(at.y / 15));
                const plat::DrawColour want = kv::GetCodeColor(uint8_t(row));
                EXPECT_EQ(seen, QColor(want.r, want.g, want.b)) << "row " << row << " at " << along;
            }
        }
    }
}
