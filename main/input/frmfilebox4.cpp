/*
 * Edits the task's stem.DT4 file page by page as a table of ten condition rows, each with a box
 * (X1 to Z2), a temperature and three further values, on the paged-editor framework. The
 * constructor has the framework build the row controls from ConditionColumns, points the named
 * arrays at them, places everything in twips and then loads the file, so a page shown on load
 * already has its controls in place. Leaving an edge field calls RefreshPreview. It combines the
 * region boxes read from stem.DT3, the condition boxes on the page and the rows being edited, and
 * draws them in three 3D views with a colour legend. ShowConditionsEditor converts an older layout
 * before showing the editor.
 */
#include "main/input/frmfilebox4.h"

#include <QCheckBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QTreeWidget>

#include "common/numbers.h"
#include "common/texts.h"
#include "main/core/opentasks.h"
#include "main/input/frmfilebox1.h"
#include "main/input/input_editors.h"
#include "platform/core/filetable.h"
#include "platform/core/numtext.h"
#include "platform/qt/forms.h"
#include "platform/qt/picturebox.h"
#include "platform/qt/twips.h"
#include "platform/qt/ui.h"

namespace kv {

namespace {

// Texts of the conditions editor.
enum ConditionsText {
    // The first three texts make up the question NoUsedRowQuestion hands the framework.
    kCdNoRowUsed = 24511,
    kCdNeedOneRow = 24512,
    kCdLeaveNow = 24513,
    kCdCaption = 24560,
    kCdFrame = 24561,
    kCdTemperature = 24562,
    kCdCoordinates = 24563,
    kCdNumber = 24564,
    kCdSketchHead = 24565,
    kCdSketchNote = 24566,
    kCdRule = 7019,
    kCdConditionNo = 24567,
    kCdView3D = 24568,
    kCdNameTemperature = 154,
    kCdNameResistance = 24569,
    kCdNameHumidity = 24570,
    kCdNameVapour = 24571,
    kCdNameCoordinate = 24572,
    kCdOrderX = 24573,
    kCdOrderY = 24574,
    kCdOrderZ = 24575,
};

// The top of row r is kCdRowTop + kCdRowStep * r twips, e.g. row 9 at 720 + 3105 = 3825.
constexpr int kCdRowTop = 720;
constexpr int kCdRowStep = 345;
// The left edge in twips of each field column, in column order from X1 to the last value. Indices
// 6 to 9 also place the heads and units over those columns.
constexpr int kCdFieldLeft[10] = {780, 1485, 2190, 2895, 3600, 4305, 5010, 5675, 6340, 6955};

// The order of this list is the column index that Field and RangeButton take. The constructor
// fills txtX1 to txtAlfaP in the same order, and AfterFieldLeft relies on the six edges coming
// first.
std::vector<PagedColumn> ConditionColumns() {
    // The six edge columns share format, widths, tag style, the range -100 to 100 and the
    // coordinate name. The first edge of a direction passes -1 and 0. The second passes the first
    // edge's column and that direction's order text.
    auto edge = [](const char* name, const char* button, const char* tag, int lower, int order) {
        return PagedColumn{QString::fromLatin1(name), QString::fromLatin1(button), "##0.0000", 690, 555,
                           QString::fromLatin1(tag), -100, 100, kCdNameCoordinate, lower, order, false, true};
    };
    return {
        edge("txtX1", "cmdX1", "18", -1, 0),
        edge("txtX2", "cmdX2", "19", frmFileBox4::kColX1, kCdOrderX),
        edge("txtY1", "cmdY1", "20", -1, 0),
        edge("txtY2", "cmdY2", "27", frmFileBox4::kColY1, kCdOrderY),
        edge("txtZ1", "cmdZ1", "28", -1, 0),
        edge("txtZ2", "cmdZ2", "29", frmFileBox4::kColZ1, kCdOrderZ),
        PagedColumn{QStringLiteral("txtT"), QStringLiteral("cmdT"), "###0.0#", 650, 515, QStringLiteral("21"),
                    -50, 1000, kCdNameTemperature, -1, 0, false, true},
        PagedColumn{QStringLiteral("txtAlfa"), QStringLiteral("cmdAlfa"), "###0.00", 650, 515,
                    QStringLiteral("22"), 0, 1, kCdNameResistance, -1, 0, false, false},
        PagedColumn{QStringLiteral("txtFi"), QStringLiteral("cmdFi"), "###0.0#", 600, 465, QStringLiteral("23"),
                    0, 100, kCdNameHumidity, -1, 0, false, false},
        PagedColumn{QStringLiteral("txtAlfaP"), QStringLiteral("cmdAlfaP"), "###0.0#", 600, 465,
                    QStringLiteral("24"), 0, 20, kCdNameVapour, -1, 0, false, false},
    };
}

// A short name for placing a control in twips, used by all of BuildLayout.
void CdGeo(QWidget* w, double left, double top, double width, double height) {
    plat::SetGeometryTwips(*w, left, top, width, height);
}

// The sketch of a condition face in the XZ plane.
class ConditionSketch : public QWidget {
public:
    using QWidget::QWidget;

protected:
    // Draws an X axis and a Z axis and a blue face over the middle third of the width. Dashed
    // lines carry the face's edges down to X and left to Z. In a 300 by 200 widget the face spans
    // x 100 to 200 and y 50 to 116. The labels X1, X2, Z1 and Z2 placed in BuildLayout sit near
    // these projections.
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        const int w = width(), h = height();
        p.setPen(QPen(Qt::black, 1));
        p.drawLine(10, h - 10, w - 10, h - 10);  // X
        p.drawLine(10, h - 10, 10, 10);          // Z
        p.fillRect(QRect(w / 3, h / 4, w / 3, h / 3), QColor(0, 0, 255));
        p.setPen(QPen(Qt::black, 1, Qt::DashLine));
        p.drawLine(w / 3, h / 4, w / 3, h - 10);
        p.drawLine(2 * w / 3, h / 4, 2 * w / 3, h - 10);
        p.drawLine(10, h / 4, w / 3, h / 4);
        p.drawLine(10, h / 4 + h / 3, w / 3, h / 4 + h / 3);
    }
};

}  // namespace

// The order matters. BuildEditor creates the fields and buttons that the array copy and
// BuildLayout use, and LoadEditor comes last so the page lands in controls that already exist and
// are placed.
frmFileBox4::frmFileBox4() {
    setObjectName(QStringLiteral("frmFileBox4"));
    plat::ResizeTwips(*this, 12000, 8700);
    Frame3D3 = plat::MakeControl<QGroupBox>(this, QStringLiteral("Frame3D3"));
    BuildEditor(10, RecDT4::kLength, ConditionColumns(), Frame3D3);
    std::array<std::array<QLineEdit*, 10>*, 10> fields{&txtX1, &txtX2, &txtY1, &txtY2, &txtZ1,
                                                       &txtZ2, &txtT,  &txtAlfa, &txtFi, &txtAlfaP};
    std::array<std::array<QPushButton*, 10>*, 10> buttons{&cmdX1, &cmdX2, &cmdY1, &cmdY2, &cmdZ1,
                                                          &cmdZ2, &cmdT,  &cmdAlfa, &cmdFi, &cmdAlfaP};
    // The framework creates the row controls. These arrays only hold pointers to them so the rest
    // of the file can reach a column by name.
    for (int c = 0; c < 10; ++c)
        for (int r = 0; r < 10; ++r) {
            (*fields[size_t(c)])[size_t(r)] = Field(c, r);
            (*buttons[size_t(c)])[size_t(r)] = RangeButton(c, r);
        }
    BuildLayout();
    checkTag_ = QStringLiteral("17");
    LoadEditor(WorkingTaskStem(ActiveTaskWindow()) + QStringLiteral("DT4"));
}

void frmFileBox4::BuildLayout() {
    PlaceStandardFrame();
    CdGeo(Frame3D3, 120, 900, 7850, 4400);  // room for the last unit's head

    Label16 = plat::MakeControl<QLabel>(Frame3D3, QStringLiteral("Label16"));
    CdGeo(Label16, 120, 480, 600, 240);
    // Label20 slots: 8 heads the coordinates, 0 the temperature, 1 to 3 head the last three
    // columns and 4 to 7 carry the units of columns 6 to 9.
    for (int i = 0; i < 9; ++i) Label20[size_t(i)] = plat::MakeArrayControl<QLabel>(Frame3D3, QStringLiteral("Label20"), i);
    CdGeo(Label20[8], 780, 240, 4200, 240);
    CdGeo(Label20[0], 5010, 240, 650, 240);
    const char* heads[3] = {"Rs", "R.H.", "h,p"};
    const char* units[4] = {"[C]", "[m2K/W]", "[%]", "[.10^9 s/m]"};
    for (int i = 0; i < 3; ++i) {
        Label20[size_t(1 + i)]->setText(QString::fromLatin1(heads[i]));
        CdGeo(Label20[size_t(1 + i)], kCdFieldLeft[7 + i], 240, 650, 240);
    }
    for (int i = 0; i < 4; ++i) {
        Label20[size_t(4 + i)]->setText(QString::fromLatin1(units[i]));
        // The last unit text gets 810 twips instead of 700.
        CdGeo(Label20[size_t(4 + i)], kCdFieldLeft[6 + i], 480, i == 3 ? 810 : 700, 240);
    }
    const char* edges[6] = {"X1", "X2", "Y1", "Y2", "Z1", "Z2"};
    for (int i = 0; i < 6; ++i) {
        Label19[size_t(i)] = plat::MakeArrayControl<QLabel>(Frame3D3, QStringLiteral("Label19"), i,
                                                            QString::fromLatin1(edges[i]));
        CdGeo(Label19[size_t(i)], kCdFieldLeft[i], 480, 690, 240);
    }
    for (int r = 0; r < 10; ++r) {
        const int top = kCdRowTop + kCdRowStep * r;
        CdGeo(chkVrstva[size_t(r)], 120, top, 640, 285);
        for (int c = 0; c < 10; ++c) {
            CdGeo(Field(c, r), kCdFieldLeft[c], top, Column(c).normalWidth, 285);
            // The range button starts at the column's flaggedWidth. For an edge column that is 555
            // of 690 twips, so the 135-twip button covers the field's last 135 twips.
            CdGeo(RangeButton(c, r), kCdFieldLeft[c] + Column(c).flaggedWidth, top, 135, 285);
        }
    }

    // One large 3D view, and two smaller views stacked 1500 twips apart beside it.
    Picture3D = plat::MakeControl<plat::PictureBox>(this, QStringLiteral("Picture3D"));
    CdGeo(Picture3D, 120, 5640, 4200, 2880);
    for (int i = 0; i < 2; ++i) {
        Picture3D2[size_t(i)] = plat::MakeArrayControl<plat::PictureBox>(this, QStringLiteral("Picture3D2"), i);
        CdGeo(Picture3D2[size_t(i)], 4440, 5640 + 1500 * i, 2700, 1380);
    }
    const std::array<plat::PictureBox*, 3> pictures{Picture3D, Picture3D2[0], Picture3D2[1]};
    for (int i = 0; i < 3; ++i) {
        // Each picture gets a cross of two lines, stored as Line11[2i] and Line11[2i + 1], so
        // Picture3D owns 0 and 1. ShowCrosses switches all six together.
        const plat::CrossLines cross = plat::MakeCrossLines(*pictures[size_t(i)]);
        Line11[size_t(2 * i)] = cross.Line1;
        Line11[size_t(2 * i + 1)] = cross.Line2;
        cross.Line1->setObjectName(plat::ControlArrayName(QStringLiteral("Line11"), 2 * i));
        cross.Line2->setObjectName(plat::ControlArrayName(QStringLiteral("Line11"), 2 * i + 1));
    }
    for (int i = 0; i < 5; ++i) Label4[size_t(i)] = plat::MakeArrayControl<QLabel>(this, QStringLiteral("Label4"), i);
    CdGeo(Label4[1], 120, 5400, 4200, 240);
    CdGeo(Label4[2], 4440, 5400, 2700, 240);
    CdGeo(Label4[3], 4440, 7260, 2700, 0);  // the lower view shares the caption's place
    Label4[3]->hide();
    CdGeo(Label4[4], 7260, 5400, 2000, 240);
    // The legend is ten swatches in two rows of five. Swatch 7 sits at left 7260 + 2 * 900 = 9060
    // and top 5700 + 330 = 6030.
    for (int i = 0; i < 10; ++i) {
        const int left = 7260 + (i % 5) * 900, top = 5700 + (i / 5) * 330;
        Shape2[size_t(i)] = plat::MakeArrayControl<QFrame>(this, QStringLiteral("Shape2"), i);
        Shape2[size_t(i)]->setAutoFillBackground(true);
        Shape2[size_t(i)]->setFrameShape(QFrame::Box);
        CdGeo(Shape2[size_t(i)], left, top, 240, 240);
        LabelB[size_t(i)] = plat::MakeArrayControl<QLabel>(this, QStringLiteral("LabelB"), i);
        CdGeo(LabelB[size_t(i)], left + 300, top, 560, 240);
    }
    CdGeo(Label4[0], 7260, 6420, 4600, 900);
    Label4[0]->setWordWrap(true);
    Label1 = plat::MakeControl<QLabel>(this, QStringLiteral("Label1"));
    CdGeo(Label1, 7260, 7380, 3000, 240);
    Image1 = new ConditionSketch(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    CdGeo(Image1, 7260, 7620, 1300, 900);
    const char* sketch[4] = {"X1", "X2", "Z1", "Z2"};
    const int sketchPos[4][2] = {{7600, 8480}, {8000, 8480}, {8600, 8120}, {8600, 7780}};
    for (int i = 0; i < 4; ++i) {
        Label2[size_t(i)] = plat::MakeArrayControl<QLabel>(this, QStringLiteral("Label2"), i,
                                                           QString::fromLatin1(sketch[i]));
        CdGeo(Label2[size_t(i)], sketchPos[i][0], sketchPos[i][1], 400, 220);
    }
    Label3 = plat::MakeControl<QLabel>(this, QStringLiteral("Label3"));
    Label3->setWordWrap(true);
    CdGeo(Label3, 8900, 7620, 3000, 900);
}

void frmFileBox4::SetCaptions() {
    setWindowTitle(T(kCdCaption));
    Frame3D3->setTitle(T(kCdFrame));
    Label20[0]->setText(T(kCdTemperature));
    Label20[8]->setText(T(kCdCoordinates));
    Label16->setText(T(kCdNumber));
    Label1->setText(T(kCdSketchHead));
    Label3->setText(T(kCdSketchNote));
    Label4[0]->setText(T(kCdRule));
    Label4[4]->setText(T(kCdConditionNo));
    for (int i = 1; i <= 3; ++i) Label4[size_t(i)]->setText(T(kCdView3D));
    for (int i = 0; i < 10; ++i) {
        // Swatch i takes the colour of code i + 1, so the first swatch shows code 1.
        const plat::DrawColour c = GetCodeColor(uint8_t(i + 1));
        QPalette p = Shape2[size_t(i)]->palette();
        p.setColor(QPalette::Window, QColor(c.r, c.g, c.b));
        Shape2[size_t(i)]->setPalette(p);
    }
}

void frmFileBox4::PageToControls() {
    for (int r = 0; r < 10; ++r) {
        // Only a stored value of exactly 1 checks the row.
        chkVrstva[size_t(r)]->setChecked(PageRecord.Used(r) == 1);
        for (int e = 0; e < 6; ++e) Field(kColX1 + e, r)->setText(FormatPattern(PageRecord.Box(r, e), "##0.0000"));
        txtT[size_t(r)]->setText(FormatPattern(PageRecord.T(r), "####0.0#"));
        // A value above 1 is a heat-transfer coefficient: shown as its resistance.
        if (PageRecord.Alfa(r) > 1) PageRecord.SetAlfa(r, 1.0f / PageRecord.Alfa(r));
        txtAlfa[size_t(r)]->setText(FormatPattern(PageRecord.Alfa(r), "####0.00"));
        txtFi[size_t(r)]->setText(FormatPattern(PageRecord.Fi(r), "####0.0#"));
        txtAlfaP[size_t(r)]->setText(FormatPattern(PageRecord.AlfaP(r), "####0.0#"));
    }
}

void frmFileBox4::ControlsToPage() {
    for (int r = 0; r < 10; ++r) {
        PageRecord.SetUsed(r, chkVrstva[size_t(r)]->isChecked() ? 1 : 0);
        // StrToSingle converts the field text as it stands; this method itself makes no range
        // check on it.
        for (int e = 0; e < 6; ++e) PageRecord.SetBox(r, e, StrToSingle(Field(kColX1 + e, r)->text()));
        PageRecord.SetT(r, StrToSingle(txtT[size_t(r)]->text()));
        PageRecord.SetAlfa(r, StrToSingle(txtAlfa[size_t(r)]->text()));
        PageRecord.SetFi(r, StrToSingle(txtFi[size_t(r)]->text()));
        PageRecord.SetAlfaP(r, StrToSingle(txtAlfaP[size_t(r)]->text()));
    }
}

void frmFileBox4::UpdateRowLabels() {
    // Each legend label repeats the caption of its row's check box.
    for (int i = 0; i < 10; ++i) LabelB[size_t(i)]->setText(chkVrstva[size_t(i)]->text());
}

void frmFileBox4::AfterFieldLeft(int column, int) {
    // Only the edge columns change a box, so the value columns skip the redraw. This relies on the
    // edges being the first columns.
    if (column <= kColZ2) RefreshPreview();
}

std::array<int, 3> frmFileBox4::NoUsedRowQuestion() const { return {kCdNoRowUsed, kCdNeedOneRow, kCdLeaveNow}; }

void frmFileBox4::UnloadForm() { plat::Unload<frmFileBox4>(); }

// Tells the task side that the Conditions editor is closing.
void frmFileBox4::Unloaded() { InputEditorUnloading(InputEditor::Conditions); }

std::vector<QWidget*> frmFileBox4::HelpControls() const {
    // The form's control order: the last three value columns from the last
    // row up, the check boxes in their design order, then the temperatures
    // and the edges from the first row down.
    std::vector<QWidget*> controls;
    for (const auto* column : {&txtAlfa, &txtFi, &txtAlfaP})
        for (int r = 9; r >= 0; --r) controls.push_back((*column)[size_t(r)]);
    for (int r : {0, 6, 5, 4, 3, 2, 1, 7, 8, 9}) controls.push_back(chkVrstva[size_t(r)]);
    for (const auto* column : {&txtT, &txtX1, &txtX2, &txtY1, &txtY2, &txtZ1, &txtZ2})
        for (int r = 0; r < 10; ++r) controls.push_back((*column)[size_t(r)]);
    return controls;
}

void frmFileBox4::ShowCrosses(bool shown) { plat::ShowLines(Line11, shown); }

// Picture3D is still null while the framework is being built, so calls made before BuildLayout do
// nothing. The region boxes are read from stem.DT3 on disk at each refresh.
void frmFileBox4::RefreshPreview() {
    if (!Picture3D) return;
    preview_.RegionBoxes = ReadRegionBoxes((WorkingTaskStem(ActiveTaskWindow()) + QStringLiteral("DT3")).toStdString());
    std::array<ShownConditionRow, 10> shown{};
    // The shown page comes from the controls and not the buffer, so edits not yet stored appear in
    // the views.
    for (int r = 0; r < 10; ++r) {
        shown[size_t(r)].used = chkVrstva[size_t(r)]->isChecked();
        for (int e = 0; e < 6; ++e) shown[size_t(r)].edges[size_t(e)] = StrToSingle(Field(kColX1 + e, r)->text());
    }
    preview_.ConditionBoxes.clear();
    // When the page file has no open record file, the views show no condition boxes.
    if (plat::RecordFile* file = plat::Files().Records(PageFile))
        preview_.ConditionBoxes = CollectConditionBoxes(*file, PageCount, CurrentPage, shown);
    preview_.ShownPage = CurrentPage;

    const std::array<plat::PictureBox*, 3> pictures{Picture3D, Picture3D2[0], Picture3D2[1]};
    for (plat::PictureBox* p : pictures) p->Cls();
    ShowCrosses(true);
    // A failed Build leaves the cleared pictures with their crosses showing.
    if (!preview_.Build()) return;
    struct View {
        float a, b;
        int mode;
    };
    // Each picture gets its own pair of angles and mode. The second view turns a from 225 to 45
    // and the third lowers b from 120 to 60.
    const View views[3] = {{225, 120, 1}, {45, 120, 2}, {225, 60, 3}};
    std::array<plat::DrawList, 3> lists;
    for (int i = 0; i < 3; ++i) {
        plat::PictureBox* p = pictures[size_t(i)];
        // All three draw lists are built before any is shown. If one fails, none is set and the
        // crosses stay visible.
        if (!preview_.PaintPreview3D(p->ScaleWidthTwips(), p->ScaleHeightTwips(), views[i].a, views[i].b,
                                     views[i].mode, lists[size_t(i)]))
            return;
    }
    ShowCrosses(false);
    for (int i = 0; i < 3; ++i) pictures[size_t(i)]->SetDrawList(std::move(lists[size_t(i)]));
}

void ShowConditionsEditor() {
    // Whichever form asks, pages of an older layout are converted first.
    if (ConvertBeforeEditing("DT4", &TransformDt4)) ShowPagedEditor<frmFileBox4>();
}

}  // namespace kv
