/*
 * Edits the task's region table, the working stem plus DT3, on the paged-editor framework: ten
 * rows a page, each with a used mark, a name, λ and μ for three directions, a heat source and a
 * box given by the edges X1..Z2. The constructor has the framework build its fields, then maps
 * them into the named control arrays (the y and z λ/μ as elements r + 10 and r + 20, placed on the
 * x, y and z tabs), lays everything out, wires the focus filters and loads the file.
 * PageToControls and ControlsToPage move a page between PageRecord and the controls, while the
 * row-extra methods carry a row's name, its two hidden calculator marks and its calculator memory
 * through the framework's row commands. The catalogue, the favourites and the two layer
 * calculators write into a row, and any change of an edge redraws the three previews from the
 * shown fields and from pages read from the file.
 */
#include "main/input/frmfilebox3.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QToolButton>
#include <QTreeWidget>
#include <cstring>
#include <limits>

#include "common/numbers.h"
#include "common/text.h"
#include "common/textbox.h"
#include "common/texts.h"
#include "main/calculators/frmspara.h"
#include "main/calculators/frmvzduch.h"
#include "main/catalogues/frmdeffav.h"
#include "main/catalogues/frmerasefav.h"
#include "main/core/catalogue_hooks.h"
#include "main/core/maincommands.h"
#include "main/core/opentasks.h"
#include "main/core/shared_state.h"
#include "main/input/editor_dialogs.h"
#include "main/input/favourite_store.h"
#include "main/input/frmfilebox1.h"
#include "main/input/frmhelp.h"
#include "main/input/input_editors.h"
#include "platform/core/cp1250.h"
#include "platform/core/filetable.h"
#include "platform/core/numtext.h"
#include "platform/qt/forms.h"
#include "platform/qt/picturebox.h"
#include "platform/qt/twips.h"
#include "platform/qt/ui.h"

namespace kv {

namespace {

// Texts of the regions editor.
enum RegionsText {
    // The values are text numbers handed to T for captions, messages and tips; kRgFavPlaceholder
    // is also compared with the favourite dialog's name so that an unchanged name is not stored.
    kRgTitleAttention = 28,
    kRgTitleInformation = 167,
    kRgCaption = 2055,
    kRgFrame = 2056,
    kRgNumber = 2057,
    kRgName = 2058,
    kRgAxes = 2059,
    kRgNote = 2060,
    kRgNameLambda = 2061,
    kRgNameMu = 2062,
    kRgPageNode = 2063,
    kRgLambdaHead = 7046,
    kRgMuHead = 7047,
    kRgNameCoordinate = 2064,
    kRgOrderX = 2065,
    kRgOrderY = 2066,
    kRgOrderZ = 2091,
    kRgNoRegion = 2067,
    kRgNeedOneRegion = 2068,
    kRgLeaveNow = 2011,
    kRgTipCalcAndCatalogue = 2490,
    kRgTipCatalogue = 2491,
    kRgNoComma = 2492,
    kRgFavDefine = 8881,
    kRgFavCatalogue = 8882,
    kRgFavErase = 8952,
    kRgFavNone = 8958,
    kRgFavPlaceholder = 165,
};

// Rows per page. Every per-row array here is indexed 0..9, and the y and z λ/μ arrays add 10 and
// 20 to that index.
constexpr int kRgRows = 10;
// Used as both limits of the heat-source column, so any float value is within its range.
constexpr float kRgNoLimit = std::numeric_limits<float>::max();
// Widths in twips shared by RegionColumns and BuildLayout, so each field and its column head keep
// the same width.
constexpr int kRgLambdaWidth = 915, kRgMuWidth = 885, kRgEdgeWidth = 690, kRgSourceWidth = 915;
// The tint of a λ or μ taken over from a layer calculator.
const QColor kRgCalculatedTint(219, 229, 236);

// Builds thirteen column descriptions in framework order: λ, μ, heat source, the six edges, then λ
// twice and μ twice for the y and z fields. Each λ allows 0.01..1000 and each μ 0..10000000. The
// fifth value is the narrowed width a field takes while its range button shows, e.g. λ 915 - 765 =
// 150 twips left for its button.
std::vector<PagedColumn> RegionColumns() {
    auto lambda = [](const char* tag) {
        return PagedColumn{QStringLiteral("txtLambda"), QStringLiteral("cmdLambda"), "#####0.000##", kRgLambdaWidth,
                           765, QString::fromLatin1(tag), 0.01f, 1000, kRgNameLambda, -1, 0, true, true};
    };
    auto mu = [](const char* tag) {
        return PagedColumn{QStringLiteral("txtMi"), QStringLiteral("cmdMi"), "########0.0####", kRgMuWidth, 750,
                           QString::fromLatin1(tag), 0, 10000000, kRgNameMu, -1, 0, true, true};
    };
    // The second edge of each axis (X2, Y2, Z2) passes the column of its first edge and an order
    // text. The first edges, λ and μ pass -1 and 0 there. Every edge is limited to -100..100.
    auto edge = [](const char* name, const char* button, const char* tag, int lower, int order) {
        return PagedColumn{QString::fromLatin1(name), QString::fromLatin1(button), "##0.0000", kRgEdgeWidth, 555,
                           QString::fromLatin1(tag), -100, 100, kRgNameCoordinate, lower, order, true, true};
    };
    return {
        lambda("11"),
        mu("12"),
        PagedColumn{QStringLiteral("txtZdroj"), QString(), "########0.0####", kRgSourceWidth, kRgSourceWidth,
                    QStringLiteral("40"), -kRgNoLimit, kRgNoLimit, 0, -1, 0, true, true},
        edge("txtX1", "cmdX1", "13", -1, 0),
        edge("txtX2", "cmdX2", "14", frmFileBox3::kColX1, kRgOrderX),
        edge("txtY1", "cmdY1", "15", -1, 0),
        edge("txtY2", "cmdY2", "16", frmFileBox3::kColY1, kRgOrderY),
        edge("txtZ1", "cmdZ1", "25", -1, 0),
        edge("txtZ2", "cmdZ2", "26", frmFileBox3::kColZ1, kRgOrderZ),
        lambda("11"),
        lambda("11"),
        mu("12"),
        mu("12"),
    };
}

// All positions and sizes of this form are given in twips.
void RgGeo(QWidget* w, double left, double top, double width, double height) {
    plat::SetGeometryTwips(*w, left, top, width, height);
}

// Sets the Base role, the text area's background. This is used for the grey of unused names and
// for the tint of calculator values.
void RgSetBase(QLineEdit* box, const QColor& colour) {
    QPalette p = box->palette();
    p.setColor(QPalette::Base, colour);
    box->setPalette(p);
}

// A top-level window of that name is on screen (a window that is not loaded
// is not).
bool RgFormVisible(const char* name) {
    // Matches by object name and visibility, so a form counts only once it exists and is on
    // screen.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String(name) && w->isVisible()) return true;
    return false;
}

// A typed number read by the system's conversion; false when it is none.
bool RgParseSystem(const QString& text, float& value) {
    // Parses with the system's decimal separator. ControlsToPage and RgLambdaPreset depend on the
    // false result for text that is not a number.
    return plat::ParseSingle(text.toStdString(), SystemDecimalSeparator().toLatin1(), value);
}

// A remembered calculator number as the plain text of the Single.
QString RgPlain(float v) { return QString::fromStdString(plat::SingleText(v, DecimalSeparatorChar().toLatin1())); }

// The row's λ text for the calculator's presets: formatted when it is a
// number, else as it stands.
QString RgLambdaPreset(const QString& text) {
    float v = 0;
    // A blank or non-numeric text reaches the calculator unchanged. A number is reformatted with
    // three decimals, e.g. 1.5 becomes 1.500.
    if (text.trimmed().isEmpty() || !RgParseSystem(text.trimmed(), v)) return text;
    return FormatPattern(v, "0.000");
}

// The index of the set option of a group (0 when none is set).
template <size_t N>
int16_t RgSetOption(const std::array<QRadioButton*, N>& group) {
    // The first checked button wins. A group with none checked reads as 0, so the stored memory
    // cannot tell "none" from the first option.
    for (size_t k = 0; k < N; ++k)
        if (group[k] && group[k]->isChecked()) return int16_t(k);
    return 0;
}

template <size_t N>
void RgSelectOption(const std::array<QRadioButton*, N>& group, int k) {
    // Out-of-range indices and missing buttons are ignored, so a remembered value that does not
    // fit leaves the dialog's own choice. The list and tab helpers below follow the same rule.
    if (k >= 0 && size_t(k) < N && group[size_t(k)]) group[size_t(k)]->setChecked(true);
}

void RgSelectListIndex(QComboBox* list, int k) {
    if (k >= 0 && k < list->count()) list->setCurrentIndex(k);
}

void RgSelectTab(QTabWidget* tabs, int k) {
    if (k >= 0 && k < tabs->count()) tabs->setCurrentIndex(k);
}

// The row clipboard's record part: name text, the two marks as the hidden
// check boxes hold them, and the calculator inputs of the page record.
constexpr size_t kRgExtraName = 0;            // 20 characters, UTF-16
constexpr size_t kRgExtraMarks = 40;          // chkPvL, chkPvM
constexpr size_t kRgExtraRecord = 42;         // a whole page, the row at 0
// Total blob size. SetRowExtra refuses a blob of any other size.
constexpr size_t kRgExtraSize = kRgExtraRecord + RecDT3::kLength;

}  // namespace

// Order matters. BuildEditor creates the framework's fields in Frame3D3. BuildRegionControls reads
// them through Field and RangeButton. BuildLayout then moves the y/z fields onto the tabs. The
// filters are wired before LoadEditor, so the first page meets every control in place.
frmFileBox3::frmFileBox3() {
    setObjectName(QStringLiteral("frmFileBox3"));
    // 13100 × 10650 twips. The previews below the table reach down to 5880 + 240 + 3800 = 9920.
    plat::ResizeTwips(*this, 13100, 10650);
    Frame3D3 = plat::MakeControl<QGroupBox>(this, QStringLiteral("Frame3D3"));
    SSTab1 = plat::MakeControl<QTabWidget>(Frame3D3, QStringLiteral("SSTab1"));
    // One page each for the x, y and z λ/μ fields. BuildLayout moves them there by this index.
    for (const char* t : {"x", "y", "z"}) {
        auto* page = new QWidget;
        SSTab1->addTab(page, QString::fromLatin1(t));
    }
    BuildEditor(kRgRows, RecDT3::kLength, RegionColumns(), Frame3D3);
    BuildRegionControls();
    BuildLayout();
    BuildPomucky();
    BuildFavouriteMenus();
    WireNameFields();
    WireFieldTips();
    connect(ToolKatMat, &QToolButton::clicked, this, &frmFileBox3::ChooseCatalogueRow);
    checkTag_ = QStringLiteral("9");
    pageNodeText_ = kRgPageNode;
    // CurrentRow 0 means no name field has the focus. The name filter sets it to the 1-based row.
    CurrentRow = 0;
    // The file is the active task window's working stem with DT3 appended.
    LoadEditor(WorkingTaskStem(ActiveTaskWindow()) + QStringLiteral("DT3"));
}

frmFileBox3::~frmFileBox3() {
    // The focused name or number field loses its focus while the controls
    // are destroyed, after this object's part is gone: no handler may run.
    delete nameKeys_;
    delete tipKeys_;
}

// Maps each row's framework fields into the named arrays the rest of this class uses. It also
// creates the controls the framework does not know: the name, the two hidden marks and the
// favourites button.
void frmFileBox3::BuildRegionControls() {
    for (int r = 0; r < kRgRows; ++r) {
        txtLambda[size_t(r)] = Field(kColLambda, r);
        txtMi[size_t(r)] = Field(kColMi, r);
        txtZdroj[size_t(r)] = Field(kColZdroj, r);
        cmdLambda[size_t(r)] = RangeButton(kColLambda, r);
        cmdMi[size_t(r)] = RangeButton(kColMi, r);
        // Field and button arrays in column order X1, X2, Y1, Y2, Z1, Z2, so edge e is framework
        // column kColX1 + e.
        const std::array<std::pair<std::array<QLineEdit*, 10>*, std::array<QPushButton*, 10>*>, 6> edges{
            {{&txtX1, &cmdX1}, {&txtX2, &cmdX2}, {&txtY1, &cmdY1}, {&txtY2, &cmdY2}, {&txtZ1, &cmdZ1}, {&txtZ2, &cmdZ2}}};
        for (int e = 0; e < 6; ++e) {
            (*edges[size_t(e)].first)[size_t(r)] = Field(kColX1 + e, r);
            (*edges[size_t(e)].second)[size_t(r)] = RangeButton(kColX1 + e, r);
        }
        // The y and z directions are elements r + 10 and r + 20 of the arrays.
        const int dirColumns[2][2] = {{kColLambdaY, kColMiY}, {kColLambdaZ, kColMiZ}};
        for (int d = 1; d <= 2; ++d) {
            const size_t i = size_t(r + 10 * d);
            txtLambda[i] = Field(dirColumns[d - 1][0], r);
            txtMi[i] = Field(dirColumns[d - 1][1], r);
            cmdLambda[i] = RangeButton(dirColumns[d - 1][0], r);
            cmdMi[i] = RangeButton(dirColumns[d - 1][1], r);
            // Renamed with indices 10..29, so the y and z controls share the x controls' array
            // names with distinct indices.
            txtLambda[i]->setObjectName(plat::ControlArrayName(QStringLiteral("txtLambda"), int(i)));
            txtMi[i]->setObjectName(plat::ControlArrayName(QStringLiteral("txtMi"), int(i)));
            cmdLambda[i]->setObjectName(plat::ControlArrayName(QStringLiteral("cmdLambda"), int(i)));
            cmdMi[i]->setObjectName(plat::ControlArrayName(QStringLiteral("cmdMi"), int(i)));
        }
        txtNazev[size_t(r)] = plat::MakeArrayControl<QLineEdit>(Frame3D3, QStringLiteral("txtNazev"), r);
        txtNazev[size_t(r)]->setProperty("Tag", QStringLiteral("10"));
        // The marks are never shown. Checked means the row's λ (chkPvL) or μ (chkPvM) came from a
        // layer calculator whose inputs PageRecord remembers. Toggling a mark recolours its field.
        chkPvL[size_t(r)] = plat::MakeArrayControl<QCheckBox>(this, QStringLiteral("chkPvL"), r);
        chkPvM[size_t(r)] = plat::MakeArrayControl<QCheckBox>(this, QStringLiteral("chkPvM"), r);
        chkPvL[size_t(r)]->hide();
        chkPvM[size_t(r)]->hide();
        connect(chkPvL[size_t(r)], &QCheckBox::toggled, this, [this, r] { ColourMark(r, true); });
        connect(chkPvM[size_t(r)], &QCheckBox::toggled, this, [this, r] { ColourMark(r, false); });
        cmbFav[size_t(r)] = plat::MakeArrayControl<QToolButton>(Frame3D3, QStringLiteral("cmbFav"), r);
        cmbFav[size_t(r)]->setPopupMode(QToolButton::InstantPopup);
        // The button never takes the focus, so opening its menu does not run the focus filters'
        // lost-focus handlers.
        cmbFav[size_t(r)]->setFocusPolicy(Qt::NoFocus);
        cmbFav[size_t(r)]->setMenu(new QMenu(cmbFav[size_t(r)]));
        // A new row starts unused: its name grey like the other fields.
        RgSetBase(txtNazev[size_t(r)], palette().color(QPalette::Button));
    }
    // Tab order: the check box, the name, then the fields of the row.
    for (int r = 0; r < kRgRows; ++r) {
        // Chains check box → name → first λ field for each row.
        setTabOrder(chkVrstva[size_t(r)], txtNazev[size_t(r)]);
        setTabOrder(txtNazev[size_t(r)], txtLambda[size_t(r)]);
    }
}

// Lays out the table with rows from 960 twips down in 345-twip steps (row 9 at 960 + 9 × 345 =
// 4065), the tree and tip panel to the right, and three previews plus a ten-swatch legend below.
void frmFileBox3::BuildLayout() {
    constexpr int rowTop = 960, rowStep = 345;
    RgGeo(Frame3D4, 120, 360, 4200, 450);
    RgGeo(lblFormular, 4500, 420, 1900, 300);
    RgGeo(lblBlok, 6500, 420, 1900, 300);
    RgGeo(Frame3D3, 120, 900, 10500, 4740);
    RgGeo(Label23, 10800, 900, 2100, 240);
    RgGeo(TreeView1, 10800, 1140, 2100, 2800);
    RgGeo(Label7, 10860, 4100, 2000, 240);
    RgGeo(pnlTip, 10800, 4340, 2100, 1180);
    // The tip text is a wrapping label inside pnlTip. The focus filters write to it.
    pnlTipText = plat::MakeControl<QLabel>(pnlTip, QStringLiteral("pnlTipText"));
    pnlTipText->setWordWrap(true);
    RgGeo(pnlTipText, 60, 60, 1980, 1060);

    Label16 = plat::MakeControl<QLabel>(Frame3D3, QStringLiteral("Label16"));
    RgGeo(Label16, 120, 720, 600, 240);
    Label17 = plat::MakeControl<QLabel>(Frame3D3, QStringLiteral("Label17"));
    RgGeo(Label17, 1080, 720, 1600, 240);
    // λ and μ of the three directions lie on the tabs; each tab page holds
    // its direction's fields.
    RgGeo(SSTab1, 2900, 240, 2100, 4200);  // ends above the note under the table
    // Only Label19 slots 0..5 (edge heads), 9 and 10 are created here, and SetCaptions fills 9 and
    // 10.
    for (int i = 0; i < 11; ++i)
        if (i < 6 || i >= 9) Label19[size_t(i)] = plat::MakeArrayControl<QLabel>(Frame3D3, QStringLiteral("Label19"), i);
    const char* edges[6] = {"X1", "X2", "Y1", "Y2", "Z1", "Z2"};
    constexpr int edgeLeft = 6000;
    for (int i = 0; i < 6; ++i) {
        Label19[size_t(i)]->setText(QString::fromLatin1(edges[i]));
        // Edge head e starts at 6000 + 735e, e.g. Z2 (e = 5) at 9675, ending at 10365 inside the
        // 10500-wide frame.
        RgGeo(Label19[size_t(i)], edgeLeft + 735 * i, 720, 690, 240);
    }
    RgGeo(Label19[9], edgeLeft, 480, 4400, 240);
    // The heat source's head takes two lines over its narrow column.
    RgGeo(Label19[10], 5040, 240, 950, 480);
    Label19[10]->setWordWrap(true);
    Label19[10]->setAlignment(Qt::AlignLeft | Qt::AlignBottom);
    for (int r = 0; r < kRgRows; ++r) {
        const int top = rowTop + rowStep * r;
        RgGeo(chkVrstva[size_t(r)], 120, top, 640, 285);
        RgGeo(txtNazev[size_t(r)], 780, top, 1740, 285);
        RgGeo(cmbFav[size_t(r)], 2540, top, 300, 285);
        for (int d = 0; d < 3; ++d) {
            QWidget* page = SSTab1->widget(d);
            const size_t i = size_t(r + 10 * d);
            // Each direction's λ/μ fields and buttons go onto their tab page, so only the selected
            // direction is visible.
            for (QWidget* w : {static_cast<QWidget*>(txtLambda[i]), static_cast<QWidget*>(cmdLambda[i]),
                               static_cast<QWidget*>(txtMi[i]), static_cast<QWidget*>(cmdMi[i])})
                w->setParent(page);
            // Positions on a page are 600 twips higher than in the frame: row 0 sits at 960 - 600
            // = 360 and its heads at 360 - 270 = 90.
            const int pageTop = top - 600;
            if (r == 0) {
                LambdaHead[size_t(d)] = plat::MakeArrayControl<QLabel>(page, QStringLiteral("LambdaHead"), d);
                MuHead[size_t(d)] = plat::MakeArrayControl<QLabel>(page, QStringLiteral("MuHead"), d);
                RgGeo(LambdaHead[size_t(d)], 60, pageTop - 270, kRgLambdaWidth, 240);
                RgGeo(MuHead[size_t(d)], 1020, pageTop - 270, kRgMuWidth, 240);
            }
            RgGeo(txtLambda[i], 60, pageTop, kRgLambdaWidth, 285);
            // The range button lies over the field's right end (765 + 150 = 915), the part the
            // flagged width leaves free.
            RgGeo(cmdLambda[i], 60 + 765, pageTop, 150, 285);
            RgGeo(txtMi[i], 1020, pageTop, kRgMuWidth, 285);
            RgGeo(cmdMi[i], 1020 + 750, pageTop, 135, 285);
            // In Qt, reparenting hides a widget, so the fields are shown again. The buttons are
            // left hidden here.
            txtLambda[i]->show();
            txtMi[i]->show();
        }
        RgGeo(txtZdroj[size_t(r)], 5040, top, kRgSourceWidth, 285);
        for (int e = 0; e < 6; ++e) {
            // The edge fields use the same 735-twip steps as their heads, with each 135-twip
            // button at the field's last 135 twips.
            RgGeo(Field(kColX1 + e, r), edgeLeft + 735 * e, top, kRgEdgeWidth, 285);
            RgGeo(RangeButton(kColX1 + e, r), edgeLeft + 735 * e + 555, top, 135, 285);
        }
    }
    Label3 = plat::MakeControl<QLabel>(Frame3D3, QStringLiteral("Label3"));
    RgGeo(Label3, 120, 4455, 8000, 240);

    // The three previews sit 3920 twips apart: 3800 wide plus a 120 gap.
    constexpr int pictureTop = 5880, pictureSize = 3800;
    Label1 = plat::MakeControl<QLabel>(this, QStringLiteral("Label1"));
    RgGeo(Label1, 120, 5655, 4000, 225);
    PictureXY = plat::MakeControl<plat::PictureBox>(this, QStringLiteral("PictureXY"));
    Picture3D = plat::MakeControl<plat::PictureBox>(this, QStringLiteral("Picture3D"));
    PictureYZ = plat::MakeControl<plat::PictureBox>(this, QStringLiteral("PictureYZ"));
    const std::array<plat::PictureBox*, 3> pictures{PictureXY, Picture3D, PictureYZ};
    for (int i = 0; i < 3; ++i) RgGeo(pictures[size_t(i)], 120 + 3920 * i, pictureTop + 240, pictureSize, pictureSize);
    // The crosses: 0 and 1 in the plan, 2 and 4 in the 3D view, 3 and 5 in the side view.
    const int lineIndex[3][2] = {{0, 1}, {2, 4}, {3, 5}};
    for (int i = 0; i < 3; ++i) {
        // Each picture gets two cross lines. They are stored in Line11 at the listed indices, so
        // ShowCrosses switches all six together.
        const plat::CrossLines cross = plat::MakeCrossLines(*pictures[size_t(i)]);
        for (int k = 0; k < 2; ++k) {
            plat::LineControl* l = k == 0 ? cross.Line1 : cross.Line2;
            Line11[size_t(lineIndex[i][k])] = l;
            l->setObjectName(plat::ControlArrayName(QStringLiteral("Line11"), lineIndex[i][k]));
        }
    }
    // Only Label4 slots 1..4 are created.
    for (int i = 1; i < 5; ++i) Label4[size_t(i)] = plat::MakeArrayControl<QLabel>(this, QStringLiteral("Label4"), i);
    RgGeo(Label4[1], 120, pictureTop, pictureSize, 240);
    RgGeo(Label4[2], 4040, pictureTop, pictureSize, 240);
    RgGeo(Label4[3], 7960, pictureTop, pictureSize, 240);
    RgGeo(Label4[4], 11880, 5580, 1100, 240);
    // Ten swatches with labels, 330 twips apart, from the top of the previews. SetCaptions colours
    // the swatches and UpdateRowLabels writes the labels.
    for (int i = 0; i < 10; ++i) {
        const int top = pictureTop + 330 * i;
        Shape2[size_t(i)] = plat::MakeArrayControl<QFrame>(this, QStringLiteral("Shape2"), i);
        Shape2[size_t(i)]->setAutoFillBackground(true);
        Shape2[size_t(i)]->setFrameShape(QFrame::Box);
        RgGeo(Shape2[size_t(i)], 11880, top, 240, 240);
        LabelB[size_t(i)] = plat::MakeArrayControl<QLabel>(this, QStringLiteral("LabelB"), i);
        RgGeo(LabelB[size_t(i)], 12180, top, 700, 240);
    }
}

void frmFileBox3::BuildPomucky() {
    // Help, catalogue, auxiliary calculation, a separator and the options.
    mnuPomucky->clear();
    mnuPomuckyItem.clear();
    // Shortcuts exist for entries 0..2 only. Entry 3 becomes the separator and entry 4 has no key.
    const QKeySequence keys[5] = {QKeySequence(Qt::Key_F1), QKeySequence(QStringLiteral("Ctrl+F1")),
                                  QKeySequence(Qt::Key_F2), {}, {}};
    for (int i = 0; i < 5; ++i) {
        QAction* a = mnuPomucky->addAction(QString());
        a->setObjectName(plat::ControlArrayName(QStringLiteral("mnuPomuckyItem"), i));
        a->setSeparator(i == 3);
        if (!keys[i].isEmpty()) {
            a->setShortcut(keys[i]);
            a->setShortcutContext(Qt::WindowShortcut);
            // Also added to the form with window context, so the keys work from any field of the
            // editor.
            addAction(a);
        }
        // The separator gets no handler, so index 3 never reaches mnuPomuckyItem_Click.
        if (i != 3) connect(a, &QAction::triggered, this, [this, i] { mnuPomuckyItem_Click(i); });
        mnuPomuckyItem.push_back(a);
    }
    // The catalogue and the calculation need a row field with the focus.
    mnuPomuckyItem[1]->setEnabled(false);
    mnuPomuckyItem[2]->setEnabled(false);
}

void frmFileBox3::BuildFavouriteMenus() {
    // The used favourites in slot order, then the separator and the three
    // commands. A rebuild may run from one of the menu's own entries, so the
    // old entries go later.
    const std::vector<FavouriteEntry> favourites = UsedFavourites();
    // VOID has text number 0 and shows as a dashed line; picking it does nothing. The other fixed
    // entries get their texts through T.
    const std::pair<const char*, int> fixed[4] = {{"VOID", 0}, {"DEFINE", kRgFavDefine}, {"ERASE", kRgFavErase},
                                                  {"CATAL", kRgFavCatalogue}};
    for (int r = 0; r < kRgRows; ++r) {
        QMenu* menu = cmbFav[size_t(r)]->menu();
        for (QAction* old : menu->actions()) {
            menu->removeAction(old);
            old->deleteLater();
        }
        auto add = [this, menu, r](const QString& text, const QString& key) {
            QAction* a = menu->addAction(text);
            a->setData(key);
            // The key is a favourite's section name or one of the four fixed keys. The row is
            // captured with it, so each of the ten menus answers for its own row.
            connect(a, &QAction::triggered, this, [this, r, key] { cmbFav_ButtonMenuClick(r, key); });
        };
        for (const FavouriteEntry& e : favourites) add(e.text, e.section);
        for (const auto& [key, text] : fixed)
            add(text ? T(text) : QStringLiteral("------------"), QString::fromLatin1(key));
    }
}

// One focus and key filter serves all ten name fields. Each handler first looks up the row and
// returns for any other widget.
void frmFileBox3::WireNameFields() {
    nameKeys_ = new plat::FocusKeyFilter(this);
    nameKeys_->gotFocus = [this](QWidget* w) {
        const int r = RowOfName(w);
        if (r < 0) return;
        NoteFieldUse(w);
        QLineEdit* box = txtNazev[size_t(r)];
        const QString trimmed = box->text().trimmed();
        // Leading and trailing spaces are trimmed on entry, e.g. the padding PageToControls makes
        // from NULs.
        if (trimmed != box->text()) box->setText(trimmed);
        SelectAllText(box);
        pnlTipText->setText(T(kRgTipCatalogue));
        // Edit entries 7..10 and the catalogue entry are enabled only while a name field has the
        // focus.
        for (int i = 7; i <= 10; ++i) mnuUpravyItem[size_t(i)]->setEnabled(true);
        mnuPomuckyItem[1]->setEnabled(true);
        CurrentRow = r + 1;
    };
    nameKeys_->lostFocus = [this](QWidget* w) {
        const int r = RowOfName(w);
        if (r < 0) return;
        for (int i = 7; i <= 10; ++i) mnuUpravyItem[size_t(i)]->setEnabled(false);
        mnuPomuckyItem[1]->setEnabled(false);
        CurrentRow = 0;
        pnlTipText->setText(QString());
        QLineEdit* box = txtNazev[size_t(r)];
        QString text = box->text().trimmed();
        // The name is cut at its first comma, e.g. "Brick, solid" keeps "Brick", after a message.
        // Typed commas are already refused by keyPress, so this catches commas brought in another
        // way.
        const qsizetype comma = text.indexOf(QLatin1Char(','));
        if (comma >= 0) {
            plat::Beep();
            plat::MsgBox(T(kRgNoComma), plat::vbInformation | plat::vbOKOnly, T(kRgTitleInformation));
            text = text.left(comma);
        }
        if (text != box->text()) box->setText(text);
    };
    nameKeys_->keyDown = [this](QWidget* w, int& key, int shift) {
        const int r = RowOfName(w);
        if (r < 0) return;
        // Key 13 jumps to the row's first λ field. Setting key to 0 swallows it.
        if (key == 13) {
            txtLambda[size_t(r)]->setFocus(Qt::OtherFocusReason);
            key = 0;
        } else if (key == 37 && (shift & 2)) {
            chkVrstva[size_t(r)]->setFocus(Qt::OtherFocusReason);
            key = 0;
        }
    };
    nameKeys_->keyPress = [](QWidget*, int& key) {
        if (key == 13) {
            key = 0;
        } else if (key == '{' || key == ',' || key == '}' || key == '\\') {
            key = 0;
            plat::Beep();
        }
    };
    // Control characters are stripped after each key release here and after each mouse release in
    // eventFilter.
    nameKeys_->keyUp = [this](QWidget* w, int, int) {
        auto* box = static_cast<QLineEdit*>(w);
        const QString clean = StripControlChars(box->text());
        if (clean != box->text()) box->setText(clean);
    };
    for (QLineEdit* box : txtNazev) {
        nameKeys_->attach(box);
        // The form filters the name fields too, for the mouse release handled in eventFilter.
        box->installEventFilter(this);  // MouseUp
    }
}

void frmFileBox3::WireFieldTips() {
    // The tip panel and the Pomůcky items follow the focus of the number
    // fields; the framework does the rest of their focus handling.
    tipKeys_ = new plat::FocusKeyFilter(this);
    tipKeys_->gotFocus = [this](QWidget* w) {
        int row = -1;
        const int c = ColumnOf(w, &row);
        if (c < 0) return;
        // Material columns are the first-direction λ and μ and every column from kColLambdaY on.
        // Only they show the calculator tip and enable the calculator entry.
        const bool material = c == kColLambda || c == kColMi || c >= kColLambdaY;
        pnlTipText->setText(T(material ? kRgTipCalcAndCatalogue : kRgTipCatalogue));
        mnuPomuckyItem[1]->setEnabled(true);
        if (material) mnuPomuckyItem[2]->setEnabled(true);
    };
    tipKeys_->lostFocus = [this](QWidget* w) {
        int row = -1;
        const int c = ColumnOf(w, &row);
        if (c < 0) return;
        mnuPomuckyItem[1]->setEnabled(false);
        mnuPomuckyItem[2]->setEnabled(false);
        pnlTipText->setText(QString());
    };
    // Attached to every framework field of every row, including the y/z λ/μ fields on the tab
    // pages.
    for (int c = 0; c < ColumnCount(); ++c)
        for (int r = 0; r < kRgRows; ++r) tipKeys_->attach(Field(c, r));
}

bool frmFileBox3::RowFieldOf(const QWidget* control, int& row, int& field) const {
    // A name field reports field kCheckField - 1 for its row. Every other control is resolved by
    // the framework.
    row = RowOfName(control);
    if (row < 0) return PagedEditor::RowFieldOf(control, row, field);
    field = kCheckField - 1;  // the name is no column of the framework
    return true;
}

// Returns -1 for anything that is not a name field. Every name handler relies on this to skip
// other widgets.
int frmFileBox3::RowOfName(const QObject* w) const {
    for (int r = 0; r < kRgRows; ++r)
        if (txtNazev[size_t(r)] == w) return r;
    return -1;
}

bool frmFileBox3::eventFilter(QObject* watched, QEvent* event) {
    // On a mouse release in a name, control characters are stripped. The event always goes on to
    // the framework's filter.
    if (event->type() == QEvent::MouseButtonRelease && RowOfName(watched) >= 0) {
        auto* box = static_cast<QLineEdit*>(watched);
        const QString clean = StripControlChars(box->text());
        if (clean != box->text()) box->setText(clean);
    }
    return PagedEditor::eventFilter(watched, event);
}

// ---- captions ----

void frmFileBox3::SetCaptions() {
    // All texts come from T by number. The menus skip the slots given 0 or left out of the index
    // lists.
    setWindowTitle(T(kRgCaption));
    mnuUpravy->setTitle(T(658));
    for (int i : {0, 1, 3, 4, 5, 7, 8, 9, 10})
        mnuUpravyItem[size_t(i)]->setText(T(i < 2 ? 659 + i : i < 6 ? 658 + i : 657 + i));
    mnuFormular->setTitle(T(668));
    const int form[7] = {669, 670, 0, 671, 672, 673, 674};
    for (int i = 0; i < 7; ++i)
        if (form[i]) mnuFormularItem[size_t(i)]->setText(T(form[i]));
    mnuPomucky->setTitle(T(676));
    mnuPomuckyItem[0]->setText(T(677));
    mnuPomuckyItem[1]->setText(T(678));
    mnuPomuckyItem[2]->setText(T(681));
    mnuPomuckyItem[4]->setText(T(683));
    mnuPosuny->setTitle(T(684));
    const int moves[6] = {685, 686, 0, 687, 688, 689};
    for (int i = 0; i < 6; ++i)
        if (moves[i]) mnuPosunyItem[size_t(i)]->setText(T(moves[i]));
    mnuKonec->setText(T(690));
    Frame3D3->setTitle(T(kRgFrame));
    Label16->setText(T(kRgNumber));
    Label17->setText(T(kRgName));
    Label1->setText(T(kRgAxes));
    Label3->setText(T(kRgNote));
    Label23->setText(T(740));
    TreeView1->setToolTip(T(890));
    lblFormular->setToolTip(T(891));
    lblBlok->setToolTip(T(892));
    pnlTip->setToolTip(T(893));
    ToolHelp->setToolTip(T(894));
    ToolKatMat->setToolTip(T(895));
    ToolBack->setToolTip(T(897));
    ToolNext->setToolTip(T(898));
    ToolDelete->setToolTip(T(899));
    ToolBegin->setToolTip(T(900));
    ToolEnd->setToolTip(T(901));
    ToolPaste->setToolTip(T(902));
    ToolCut->setToolTip(T(903));
    Label7->setText(T(950));
    Label19[9]->setText(T(7043));
    Label19[10]->setText(T(7045));
    for (int d = 0; d < 3; ++d) {
        LambdaHead[size_t(d)]->setText(T(kRgLambdaHead));
        MuHead[size_t(d)]->setText(T(kRgMuHead));
    }
    for (QToolButton* b : cmbFav) b->setToolTip(T(8880));
    Label4[1]->setText(T(9083));
    Label4[2]->setText(T(9085));
    Label4[3]->setText(T(9084));
    Label4[4]->setText(T(9097));
    for (int i = 0; i < 10; ++i) {
        // Swatch i shows colour code i + 1.
        const plat::DrawColour c = regions::GetCodeColor(int16_t(i + 1));
        QPalette p = Shape2[size_t(i)]->palette();
        p.setColor(QPalette::Window, QColor(c.r, c.g, c.b));
        Shape2[size_t(i)]->setPalette(p);
    }
}

// ---- page transfer ----

void frmFileBox3::PageToControls() {
    for (int r = 0; r < kRgRows; ++r) {
        // Only a stored 1 counts as used; any other value shows the row unused.
        chkVrstva[size_t(r)]->setChecked(PageRecord.Used(r) == 1);
        // Names lie from offset 40 in 20-byte slots, e.g. row 3 at 40 + 60 = 100. NULs become
        // spaces before the CP1250 conversion.
        std::string name = PageRecord.buf.TextBytes(size_t(40 + 20 * r), 20);
        for (char& ch : name)
            if (ch == '\0') ch = ' ';
        txtNazev[size_t(r)]->setText(QString::fromStdString(plat::FromCp1250(name)));
        txtLambda[size_t(r)]->setText(FormatPattern(PageRecord.Lambda(r, 0), "####0.000#"));
        txtMi[size_t(r)]->setText(FormatPattern(PageRecord.Mu(r, 0), "########0.0####"));
        txtZdroj[size_t(r)]->setText(FormatPattern(PageRecord.HeatSource(r), "########0.0####"));
        for (int e = 0; e < 6; ++e) Field(kColX1 + e, r)->setText(FormatPattern(PageRecord.Box(r, e), "##0.0000"));
        // A mark is stored as -1 when set; any other value clears the hidden box.
        chkPvM[size_t(r)]->setChecked(PageRecord.MuMark(r) == -1);
        chkPvL[size_t(r)]->setChecked(PageRecord.LambdaMark(r) == -1);
    }
    // The y and z fields: k = 23 is row 23 % 10 = 3 of direction 23 / 10 = 2, which is z.
    for (int k = 10; k < 30; ++k) {
        const int r = k % 10, d = k / 10;
        txtLambda[size_t(k)]->setText(FormatPattern(PageRecord.Lambda(r, d), "####0.000#"));
        txtMi[size_t(k)]->setText(FormatPattern(PageRecord.Mu(r, d), "########0.0####"));
    }
}

void frmFileBox3::ControlsToPage() {
    for (int r = 0; r < kRgRows; ++r) {
        // First-direction values go through StrToSingle whatever the text holds, unlike the y/z
        // loop below.
        PageRecord.SetUsed(r, chkVrstva[size_t(r)]->isChecked() ? 1 : 0);
        PageRecord.SetName(r, U8(txtNazev[size_t(r)]->text()));
        PageRecord.SetLambda(r, 0, StrToSingle(txtLambda[size_t(r)]->text()));
        PageRecord.SetMu(r, 0, StrToSingle(txtMi[size_t(r)]->text()));
        PageRecord.SetHeatSource(r, StrToSingle(txtZdroj[size_t(r)]->text()));
        for (int e = 0; e < 6; ++e) PageRecord.SetBox(r, e, StrToSingle(Field(kColX1 + e, r)->text()));
        // A set mark is written as -1, the value PageToControls tests for.
        PageRecord.SetLambdaMark(r, chkPvL[size_t(r)]->isChecked() ? -1 : 0);
        PageRecord.SetMuMark(r, chkPvM[size_t(r)]->isChecked() ? -1 : 0);
    }
    // The y and z directions: an empty box or one that is no number keeps
    // what the page held.
    for (int k = 10; k < 30; ++k) {
        const int r = k % 10, d = k / 10;
        float v = 0;
        if (!txtLambda[size_t(k)]->text().isEmpty() && RgParseSystem(txtLambda[size_t(k)]->text(), v))
            PageRecord.SetLambda(r, d, v);
        if (!txtMi[size_t(k)]->text().isEmpty() && RgParseSystem(txtMi[size_t(k)]->text(), v))
            PageRecord.SetMu(r, d, v);
    }
}

// Clears what only this form keeps besides the framework's fields: names and the hidden marks.
// Unchecking a mark triggers ColourMark.
void frmFileBox3::ClearPage() {
    PagedEditor::ClearPage();
    for (int r = 0; r < kRgRows; ++r) {
        txtNazev[size_t(r)]->setText(QString());
        chkPvL[size_t(r)]->setChecked(false);
        chkPvM[size_t(r)]->setChecked(false);
    }
}

void frmFileBox3::UpdateRowLabels() {
    // Each legend label takes the caption of its row's check box.
    for (int i = 0; i < kRgRows; ++i) LabelB[size_t(i)]->setText(chkVrstva[size_t(i)]->text());
}

// ---- row fields ----

bool frmFileBox3::FieldRangeCheckAllowed(int column, int row) const {
    // Range checks run only for used rows and only while LimitCheck is non-zero.
    if (!chkVrstva[size_t(row)]->isChecked() || LimitCheck == 0) return false;
    // Without the materials database there is nothing to compare with.
    if (!MaterialsCatalogueFileExists()) return false;
    // There is no check while help or the catalogue is on screen. λ is not checked while frmVzduch
    // is shown, and μ is not checked while frmSpara is shown.
    if (HelpWindowVisible() || RgFormVisible("frmKatalog")) return false;
    const bool lambda = column == kColLambda || column == kColLambdaY || column == kColLambdaZ;
    const bool mu = column == kColMi || column == kColMiY || column == kColMiZ;
    if (lambda && RgFormVisible("frmVzduch")) return false;
    if (mu && RgFormVisible("frmSpara")) return false;
    return true;
}

// The focus order of a row runs check box, name, λ, μ, heat source, X1..Z2, then on to the next
// row's check box. Row 9 wraps to row 0, and backward from row 0's check box goes to row 9's Z2.
QWidget* frmFileBox3::FocusNeighbour(QWidget*, int c, int row, bool forward) const {
    if (c < 0)  // the row's check box
        return forward ? static_cast<QWidget*>(txtNazev[size_t(row)]) : txtZ2[size_t((row + kRgRows - 1) % kRgRows)];
    if (c >= kColLambdaY) return nullptr;  // the y and z directions keep the focus
    if (forward)
        return c < kColZ2 ? static_cast<QWidget*>(Field(c + 1, row)) : chkVrstva[size_t((row + 1) % kRgRows)];
    return c > kColLambda ? static_cast<QWidget*>(Field(c - 1, row)) : txtNazev[size_t(row)];
}

void frmFileBox3::FieldChanged(int column, int row) {
    // A change of the first-direction λ or μ is written into the y and z fields of the row. A
    // change in a y or z field stays in that direction.
    PagedEditor::FieldChanged(column, row);
    // The first direction sets all three.
    if (column == kColLambda) {
        const QString text = txtLambda[size_t(row)]->text();
        txtLambda[size_t(row + 10)]->setText(text);
        txtLambda[size_t(row + 20)]->setText(text);
    } else if (column == kColMi) {
        const QString text = txtMi[size_t(row)]->text();
        txtMi[size_t(row + 10)]->setText(text);
        txtMi[size_t(row + 20)]->setText(text);
    }
}

void frmFileBox3::AfterFieldLeft(int column, int row) {
    const bool lambda = column == kColLambda || column == kColLambdaY || column == kColLambdaZ;
    const bool mu = column == kColMi || column == kColMiY || column == kColMiZ;
    // A first-direction value other than the one taken over clears the mark.
    if (lambda && chkPvL[size_t(row)]->isChecked() &&
        StrToSingle(txtLambda[size_t(row)]->text()) != PageRecord.Lambda(row, 0))
        chkPvL[size_t(row)]->setChecked(false);
    if (mu && chkPvM[size_t(row)]->isChecked() && StrToSingle(txtMi[size_t(row)]->text()) != PageRecord.Mu(row, 0))
        chkPvM[size_t(row)]->setChecked(false);
    // Leaving any edge field redraws the previews from the fields as they now stand.
    if (column >= kColX1 && column <= kColZ2) RefreshPreview();
}

void frmFileBox3::RowCheckClicked(int row) {
    // After the framework's handling, the name turns to the normal background for a used row and
    // to the button grey otherwise. Both mark tints are then reapplied.
    PagedEditor::RowCheckClicked(row);
    const bool used = chkVrstva[size_t(row)]->isChecked();
    RgSetBase(txtNazev[size_t(row)], palette().color(used ? QPalette::Base : QPalette::Button));
    ColourMark(row, true);
    ColourMark(row, false);
}

void frmFileBox3::ColourMark(int row, bool lambda) {
    // A set mark tints its λ or μ field; an unset one restores the normal background. Rows not in
    // use are left as they are.
    if (!chkVrstva[size_t(row)]->isChecked()) return;  // an unused row keeps its grey
    QCheckBox* mark = lambda ? chkPvL[size_t(row)] : chkPvM[size_t(row)];
    QLineEdit* box = lambda ? txtLambda[size_t(row)] : txtMi[size_t(row)];
    RgSetBase(box, mark->isChecked() ? kRgCalculatedTint : palette().color(QPalette::Base));
}

// ---- the row's record part ----

std::vector<uint8_t> frmFileBox3::CopyRowExtra(int row) {
    // Packs a row into the clipboard layout: the name padded to 20 characters (40 bytes of
    // UTF-16), the marks as 1/0 at offsets 40 and 41, and a scratch record whose row 0 holds this
    // row's calculator memory.
    std::vector<uint8_t> extra(kRgExtraSize, 0);
    const QString name = txtNazev[size_t(row)]->text().left(20).leftJustified(20, QLatin1Char(' '));
    // left(20) and leftJustified(20) give exactly 20 UTF-16 units, so the 40 copied bytes stay
    // inside the string.
    std::memcpy(extra.data() + kRgExtraName, name.utf16(), 40);
    extra[kRgExtraMarks] = chkPvL[size_t(row)]->isChecked() ? 1 : 0;
    extra[kRgExtraMarks + 1] = chkPvM[size_t(row)]->isChecked() ? 1 : 0;
    RecDT3 held;
    held.CopyCalculatorRow(PageRecord, row, 0);
    std::memcpy(extra.data() + kRgExtraRecord, held.buf.Bytes().data(), RecDT3::kLength);
    return extra;
}

void frmFileBox3::MoveRowExtra(int from, int to) {
    // Moves the name, the marks and the whole page-record row from one row to another, for the
    // framework's row shifts.
    txtNazev[size_t(to)]->setText(txtNazev[size_t(from)]->text());
    chkPvL[size_t(to)]->setChecked(chkPvL[size_t(from)]->isChecked());
    chkPvM[size_t(to)]->setChecked(chkPvM[size_t(from)]->isChecked());
    PageRecord.CopyRow(PageRecord, from, to);
}

void frmFileBox3::SetRowExtra(int row, const std::vector<uint8_t>& extra) {
    // A blob of another size is ignored and the row keeps what it had.
    if (extra.size() != kRgExtraSize) return;
    char16_t name[20];
    std::memcpy(name, extra.data() + kRgExtraName, 40);
    // All 20 characters are read, padding included. The name filter trims them when the field gets
    // the focus.
    txtNazev[size_t(row)]->setText(QString::fromUtf16(name, 20));
    chkPvL[size_t(row)]->setChecked(extra[kRgExtraMarks] != 0);
    chkPvM[size_t(row)]->setChecked(extra[kRgExtraMarks + 1] != 0);
    RecDT3 held;
    held.buf.SetBytes(std::string_view(reinterpret_cast<const char*>(extra.data() + kRgExtraRecord), RecDT3::kLength));
    // Only the calculator part of the held record goes into the row.
    PageRecord.CopyCalculatorRow(held, 0, row);
}

void frmFileBox3::ClearRowExtra(int row) {
    txtNazev[size_t(row)]->setText(QString());
    chkPvL[size_t(row)]->setChecked(false);
    chkPvM[size_t(row)]->setChecked(false);
    // The row's part of the page record is cleared along with its name and marks.
    PageRecord.ClearRow(row);
}

// ---- catalogue, aids, favourites ----

void frmFileBox3::CatalogueLookup() {
    // The page is saved before the catalogue opens. The row is kept because the dialog takes the
    // focus, and the name filter's lost-focus handler can reset CurrentRow to 0.
    SavePage();
    const int32_t row = CurrentRow;
    bool shown = false;
    // Passes true until the catalogue has been shown once; after that CatalogueOpened stays true.
    const std::optional<CatalogueMaterial> m = PickCatalogueMaterial(this, !CatalogueOpened, &shown);
    if (shown) CatalogueOpened = true;
    CurrentRow = row;
    if (!m || row < 1 || row > kRgRows) return;  // no choice, or no row to write into
    const size_t r = size_t(row - 1);
    // A value the catalogue does not hold is left empty with its range panel
    // shown, for the product's declared value; a 0 is never taken over.
    const MissingCatalogueValues missing = TellMissingCatalogueValues(*m, true, true);
    txtNazev[r]->setText(m->name);
    txtLambda[r]->setText(missing.lambda ? QString() : m->lambda);
    // A catalogue value clears the row's marks, since the value no longer comes from a calculator.
    chkPvL[r]->setChecked(false);
    txtMi[r]->setText(missing.mu ? QString() : m->mu);
    chkPvM[r]->setChecked(false);
    // For each missing value the range button is shown and the field narrowed to its flagged
    // width, e.g. λ from 915 to 765 twips.
    for (const auto& [lacking, column] : {std::pair{missing.lambda, kColLambda}, std::pair{missing.mu, kColMi}}) {
        if (!lacking) continue;
        RangeButton(column, row - 1)->show();
        SetFieldWidth(Field(column, row - 1), Column(column).flaggedWidth);
    }
}

// The toolbar path: asks for a row, writes the catalogue choice into it and puts the focus on that
// row's name.
void frmFileBox3::ChooseCatalogueRow() {
    const std::optional<int> row = AskCatalogueRow();
    if (!row) return;
    CurrentRow = *row;
    CatalogueLookup();
    // Nothing is focused when the row is outside 1..10.
    if (CurrentRow >= 1 && CurrentRow <= kRgRows) txtNazev[size_t(CurrentRow - 1)]->setFocus(Qt::OtherFocusReason);
}

void frmFileBox3::cmbFav_ButtonMenuClick(int row, const QString& key) {
    // row is 0-based here. CATAL and DEFINE turn it into the 1-based CurrentRow their methods
    // read. ERASE works without a row, VOID does nothing, and any other key is a favourite's
    // section.
    if (row < 0 || row >= kRgRows) return;
    if (key == QLatin1String("CATAL")) {
        CurrentRow = row + 1;
        CatalogueLookup();
        txtNazev[size_t(row)]->setFocus(Qt::OtherFocusReason);
    } else if (key == QLatin1String("DEFINE")) {
        CurrentRow = row + 1;
        DefineFavourite();
        txtNazev[size_t(row)]->setFocus(Qt::OtherFocusReason);
    } else if (key == QLatin1String("ERASE")) {
        EraseFavourites();
    } else if (key != QLatin1String("VOID")) {
        PickFavourite(row, key);
    }
}

void frmFileBox3::PickFavourite(int row, const QString& section) {
    // The favourite fills the name, λ and μ with μ taken from its miZ. Both marks are cleared and
    // the focus goes to the name.
    const FavouriteMaterial m = ReadFavourite(section);
    const size_t r = size_t(row);
    txtNazev[r]->setText(m.name.trimmed());
    txtLambda[r]->setText(FormatPattern(m.lambda, "###0.000#"));
    txtMi[r]->setText(FormatPattern(m.miZ, "########0.0##"));
    chkPvL[r]->setChecked(false);
    chkPvM[r]->setChecked(false);
    txtNazev[r]->setFocus(Qt::OtherFocusReason);
}

void frmFileBox3::DefineFavourite() {
    // Works on CurrentRow (1..10) and does nothing outside it.
    const int c = CurrentRow;
    if (c < 1 || c > kRgRows) return;
    const size_t r = size_t(c - 1);
    frmDefFav& d = plat::Load<frmDefFav>();
    plat::CenterForm(d);
    d.lblName->setText(txtNazev[r]->text());
    d.lblLa->setText(txtLambda[r]->text());
    d.lblMiZ->setText(txtMi[r]->text());
    // Both μ labels of the dialog show the row's one μ text.
    d.lblMiL->setText(txtMi[r]->text());
    plat::ShowModal(d);
    const QString name = d.txtName->text();
    // A favourite is stored only when the dialog's first number is not the text -100 and the name
    // is neither blank nor the placeholder. The six numbers are read in the order d, λ, c, ρ, μz,
    // μl.
    if (d.txtNumber[0]->text() != QLatin1String("-100") && !name.trimmed().isEmpty() &&
        name != T(kRgFavPlaceholder)) {
        FavouriteMaterial m;
        m.name = name.trimmed();
        float* values[6] = {&m.d, &m.lambda, &m.c, &m.ro, &m.miZ, &m.miL};
        for (size_t i = 0; i < 6; ++i) *values[i] = StrToSingle(d.txtNumber[i]->text());
        StoreNewFavourite(m);
        // Rebuilt at once, so every row's menu lists the new favourite.
        BuildFavouriteMenus();
    }
    // Unloaded on every path, so the next call loads a fresh dialog.
    plat::Unload<frmDefFav>();
}

void frmFileBox3::EraseFavourites() {
    frmEraseFav& e = plat::Load<frmEraseFav>();
    plat::CenterForm(e);
    e.Combo1->clear();
    e.Combo2->clear();
    // Combo2 holds the section keys and Combo1 the shown texts, at the same indices.
    for (const FavouriteEntry& f : UsedFavourites()) {
        e.Combo2->addItem(f.section);
        e.Combo1->addItem(f.text);
    }
    // With no favourites the dialog is unloaded again and a message shown instead.
    if (e.Combo2->count() == 0) {
        plat::Unload<frmEraseFav>();
        plat::Beep();
        plat::MsgBox(T(kRgFavNone), plat::vbCritical | plat::vbOKOnly, T(kRgTitleAttention));
        return;
    }
    e.Combo1->setCurrentIndex(0);
    e.Combo2->setCurrentIndex(0);
    plat::ShowModal(e);
    // When lblObjem reads "1", the sections still listed in Combo2 are kept and all others are
    // dropped.
    if (e.lblObjem->text() == QLatin1String("1")) {
        QStringList kept;
        for (int i = 0; i < e.Combo2->count(); ++i) kept << e.Combo2->itemText(i);
        KeepOnlyFavourites(kept);
        BuildFavouriteMenus();
    }
    plat::Unload<frmEraseFav>();
}

// ---- layer calculators ----

void frmFileBox3::OpenDiffusionCalculator(int row) {
    // Opens the μ layer calculator for a 0-based row, with the row's μ in numbers 3, 7 and 15. A
    // row with its μ mark set gets back the tab and that tab's inputs from PageRecord.
    if (row < 0 || row >= kRgRows) return;
    const size_t r = size_t(row);
    frmSpara& s = plat::Load<frmSpara>();
    plat::CenterForm(s);
    const QString mu = txtMi[r]->text();
    for (int k : {3, 7, 15}) s.txtNumber[size_t(k)]->setText(mu);
    if (chkPvM[r]->isChecked()) {
        // The tab is set first, so the switch restores only the inputs of the remembered tab. An
        // out-of-range value leaves the dialog's tab and restores that tab's inputs.
        RgSelectTab(s.SSTab1, PageRecord.CalcInt(RecDT3::kMuCalcInt, row, 0));
        auto restore = [&](int k) {
            s.txtNumber[size_t(k)]->setText(RgPlain(PageRecord.CalcNum(RecDT3::kMuCalcNums, row, k)));
        };
        switch (s.SSTab1->currentIndex()) {
        case 0:
            RgSelectListIndex(s.cmbSpara[0], PageRecord.CalcInt(RecDT3::kMuCalcInts, row, 0));
            RgSelectListIndex(s.cmbSpara[1], PageRecord.CalcInt(RecDT3::kMuCalcInts, row, 1));
            for (int k : {0, 1, 2, 15}) restore(k);
            break;
        case 1:
            for (int k : {3, 4, 5}) restore(k);
            RgSelectOption(s.optVolby, PageRecord.CalcInt(RecDT3::kMuCalcInts, row, 2));
            break;
        case 2:
            for (int k = 6; k <= 14; ++k) restore(k);
            s.Check1[0]->setChecked(PageRecord.CalcInt(RecDT3::kMuCalcInts, row, 3) == 1);
            s.Check1[1]->setChecked(PageRecord.CalcInt(RecDT3::kMuCalcInts, row, 4) == 1);
            break;
        default: break;
        }
    }
    plat::ShowModal(s);

    // Whatever the answer, the row forgets what it remembered.
    chkPvM[r]->setChecked(false);
    PageRecord.SetMuMark(row, 0);
    PageRecord.SetCalcInt(RecDT3::kMuCalcInt, row, 0, 0);
    for (int k = 0; k < 16; ++k) PageRecord.SetCalcNum(RecDT3::kMuCalcNums, row, k, 0);
    for (int a = 0; a < 5; ++a) PageRecord.SetCalcInt(RecDT3::kMuCalcInts, row, a, 0);

    // A result replaces μ, sets the mark (-1 in the record) and stores the tab, all 16 numbers and
    // the five small integers, whichever tab they belong to. The page is saved right away.
    if (const std::optional<QString> result = MuToTakeOver(s)) {
        txtMi[r]->setText(*result);
        chkPvM[r]->setChecked(true);
        PageRecord.SetMuMark(row, -1);
        PageRecord.SetCalcInt(RecDT3::kMuCalcInt, row, 0, int16_t(s.SSTab1->currentIndex()));
        for (int k = 0; k < 16; ++k)
            PageRecord.SetCalcNum(RecDT3::kMuCalcNums, row, k, StrToSingle(s.txtNumber[size_t(k)]->text()));
        PageRecord.SetCalcInt(RecDT3::kMuCalcInts, row, 0, int16_t(s.cmbSpara[0]->currentIndex()));
        PageRecord.SetCalcInt(RecDT3::kMuCalcInts, row, 1, int16_t(s.cmbSpara[1]->currentIndex()));
        // RgSetOption gives 0 when no option is chosen.
        PageRecord.SetCalcInt(RecDT3::kMuCalcInts, row, 2, RgSetOption(s.optVolby));
        PageRecord.SetCalcInt(RecDT3::kMuCalcInts, row, 3, s.Check1[0]->isChecked() ? 1 : 0);
        PageRecord.SetCalcInt(RecDT3::kMuCalcInts, row, 4, s.Check1[1]->isChecked() ? 1 : 0);
        SavePage();
    }
    plat::Unload<frmSpara>();
    txtMi[r]->setFocus(Qt::OtherFocusReason);
}

namespace {

// Where frmVzduch's inputs lie in the row memory: the small integers of the
// first block, then the numbers (txtNumber, txtD after them), the names and
// the λ, c and ρ families, and the integers of the second block.
enum RgAirInt { kRgAirTab3, kRgAirTab2, kRgAirTab1, kRgAirPoloha, kRgAirTyp };
// Indices into the second integer block.
enum RgAirInt2 { kRgAirTypCW, kRgAirVzduch, kRgAirCombo1, kRgAirChi, kRgAirTZM };
// txtD follows txtNumber 0..13, e.g. txtD(7) is number 14 + 7 = 21, the last of the 22 numbers.
constexpr int kRgAirDFirst = 14;  // txtD(k) is number 14 + k of the block

}  // namespace

// Opens the λ layer calculator for a 0-based row. The row's λ, formatted by RgLambdaPreset, and
// its name preset several inputs, and two thickness fields get fixed values.
void frmFileBox3::OpenAirLayerCalculator(int row) {
    if (row < 0 || row >= kRgRows) return;
    const size_t r = size_t(row);
    frmVzduch& v = plat::Load<frmVzduch>();
    plat::CenterForm(v);

    const QString lambda = RgLambdaPreset(txtLambda[r]->text());
    const QString name = txtNazev[r]->text();
    v.txtNumber[8]->setText(lambda);
    v.txtNazev[0]->setText(name);
    v.txtLa[0]->setText(lambda);
    v.txtNazev[3]->setText(name);
    v.txtLa[3]->setText(lambda);
    // Fixed presets for txtD 6 and 4, formatted with four decimals.
    v.txtD[6]->setText(FormatPattern(0.0006f, "0.0000"));
    v.txtD[4]->setText(FormatPattern(0.4f, "0.0000"));
    v.txtNazev[5]->setText(name);
    v.txtLa[5]->setText(lambda);
    v.txtLa[13]->setText(lambda);
    v.txtNazev[8]->setText(name);
    v.txtNazev[9]->setText(name);
    v.txtLa[15]->setText(lambda);

    if (chkPvL[r]->isChecked()) {
        const RecDT3& m = PageRecord;
        auto ints = [&](int a) { return int(m.CalcInt(RecDT3::kLambdaCalcInts, row, a)); };
        auto ints2 = [&](int a) { return int(m.CalcInt(RecDT3::kLambdaCalcInts2, row, a)); };
        auto number = [&](int k) { v.txtNumber[size_t(k)]->setText(RgPlain(m.CalcNum(RecDT3::kLambdaCalcNums, row, k))); };
        auto thickness = [&](int k) {
            v.txtD[size_t(k)]->setText(RgPlain(m.CalcNum(RecDT3::kLambdaCalcNums, row, kRgAirDFirst + k)));
        };
        auto nameOf = [&](int k) {
            // Name k of a row lies at kLambdaCalcTexts + 300k + 30 × row, e.g. name 2 of row 4 at
            // +720. NULs become spaces before the CP1250 conversion.
            std::string raw = m.buf.RawText(size_t(RecDT3::kLambdaCalcTexts + 300 * k + 30 * row), 30);
            for (char& ch : raw)
                if (ch == '\0') ch = ' ';
            v.txtNazev[size_t(k)]->setText(QString::fromStdString(plat::FromCp1250(raw)));
        };
        auto conductivity = [&](int k) {
            v.txtLa[size_t(k)]->setText(RgPlain(m.CalcNum(RecDT3::kLambdaCalcNums2, row, k)));
        };
        auto layer = [&](int k) {  // name, λ, c and ρ of layer k
            nameOf(k);
            conductivity(k);
            v.txtC[size_t(k)]->setText(RgPlain(m.CalcNum(RecDT3::kLambdaCalcNums3, row, k)));
            v.txtRo[size_t(k)]->setText(RgPlain(m.CalcNum(RecDT3::kLambdaCalcNums4, row, k)));
        };
        // All three tabs are restored before the switch, which picks inputs by the outer tab
        // actually selected.
        RgSelectTab(v.SSTab3, ints(kRgAirTab3));
        RgSelectTab(v.SSTab2, ints(kRgAirTab2));
        RgSelectTab(v.SSTab1, ints(kRgAirTab1));
        switch (v.SSTab3->currentIndex()) {
        case 0:
            RgSelectOption(v.optPoloha, ints(kRgAirPoloha));
            RgSelectOption(v.optTyp, ints(kRgAirTyp));
            number(0);
            // On tab 0 the inner SSTab1 chooses further numbers: 1, 2, 3 and 12 for its page 1,
            // and 4..7 and 13 for page 2.
            if (v.SSTab1->currentIndex() == 1)
                for (int k : {1, 2, 3, 12}) number(k);
            else if (v.SSTab1->currentIndex() == 2)
                for (int k : {4, 5, 6, 7, 13}) number(k);
            break;
        case 1:
            for (int k = 0; k <= 2; ++k) thickness(k);
            layer(0);
            layer(1);
            break;
        case 2:
            // The profile type presets its width, which the remembered one replaces.
            RgSelectListIndex(v.cmbTypCW, ints2(kRgAirTypCW));
            v.chkVzduch->setChecked(ints2(kRgAirVzduch) == 1);
            for (int k = 3; k <= 6; ++k) thickness(k);
            layer(2);
            layer(3);
            break;
        case 3:
            // Tab 3 depends on SSTab2. Page 0 restores names 6..8 and λ 6..13. Page 1 restores
            // thickness 7, name 9 and λ 14..21. Any other page restores layers 4 and 5 with
            // numbers 10 and 11.
            if (v.SSTab2->currentIndex() == 0) {
                RgSelectListIndex(v.Combo1, ints2(kRgAirCombo1));
                for (int k = 6; k <= 8; ++k) nameOf(k);
                for (int k = 6; k <= 13; ++k) conductivity(k);
            } else if (v.SSTab2->currentIndex() == 1) {
                v.chkChi->setChecked(ints2(kRgAirChi) == 1);
                thickness(7);
                nameOf(9);
                for (int k = 14; k <= 21; ++k) conductivity(k);
            } else {
                layer(4);
                layer(5);
                number(10);
                number(11);
            }
            break;
        case 5:
            // The construction type first: its handler presets the factor Δ,
            // which the remembered one (also one typed for "jiný") replaces.
            RgSelectOption(v.optTZM, ints2(kRgAirTZM));
            number(8);
            number(9);
            break;
        // Tab 4 and any other index restore nothing beyond the tabs.
        default: break;
        }
    }
    plat::ShowModal(v);

    // Whatever the answer, the row forgets what it remembered.
    chkPvL[r]->setChecked(false);
    PageRecord.SetLambdaMark(row, 0);
    for (int a = 0; a < 5; ++a) {
        PageRecord.SetCalcInt(RecDT3::kLambdaCalcInts, row, a, 0);
        PageRecord.SetCalcInt(RecDT3::kLambdaCalcInts2, row, a, 0);
    }
    for (int k = 0; k < 22; ++k) {
        PageRecord.SetCalcNum(RecDT3::kLambdaCalcNums, row, k, 0);
        PageRecord.SetCalcNum(RecDT3::kLambdaCalcNums2, row, k, 0);
    }
    for (int k = 0; k < 6; ++k) {
        PageRecord.SetCalcNum(RecDT3::kLambdaCalcNums3, row, k, 0);
        PageRecord.SetCalcNum(RecDT3::kLambdaCalcNums4, row, k, 0);
    }
    // All ten remembered names of the row are blanked as well.
    for (int k = 0; k < 10; ++k) PageRecord.SetCalcText(row, k, std::string());

    QString result = v.txtLambda->text();
    // The text -100 means no result. Anything else replaces λ after conversion to the system
    // separator.
    if (result != QLatin1String("-100")) {
        ToSystemDecimal(result);
        txtLambda[r]->setText(result);
        // With the air and μ options set and chkTZM clear, μ follows from number 0, d: μ = 0.01 /
        // d for d ≥ 0.01 (d = 0.05 gives 0.2), and μ = 1 for 0 < d < 0.01. A d of 0 or less leaves
        // μ unchanged.
        if (!v.chkTZM->isChecked() && v.chkAir->isChecked() && v.chkMi->isChecked()) {
            const float d = StrToSingle(v.txtNumber[0]->text());
            if (d >= 0.01f) txtMi[r]->setText(FormatPattern(float(0.01 / double(d)), "########0.0####"));
            else if (d > 0) txtMi[r]->setText(FormatPattern(1.0f, "########0.0####"));
        }
        // The mark and the memory are written only with a result, so a run without one leaves the
        // row with neither.
        chkPvL[r]->setChecked(true);
        PageRecord.SetLambdaMark(row, -1);
        auto setInt = [&](int block, int a, int value) { PageRecord.SetCalcInt(block, row, a, int16_t(value)); };
        setInt(RecDT3::kLambdaCalcInts, kRgAirTab3, v.SSTab3->currentIndex());
        setInt(RecDT3::kLambdaCalcInts, kRgAirTab2, v.SSTab2->currentIndex());
        setInt(RecDT3::kLambdaCalcInts, kRgAirTab1, v.SSTab1->currentIndex());
        setInt(RecDT3::kLambdaCalcInts, kRgAirPoloha, RgSetOption(v.optPoloha));
        setInt(RecDT3::kLambdaCalcInts, kRgAirTyp, RgSetOption(v.optTyp));
        // Numbers 0..13 come from txtNumber and 14..21 from txtD 0..7. The second numeric block
        // holds txtLa 0..21.
        for (int k = 0; k < 14; ++k)
            PageRecord.SetCalcNum(RecDT3::kLambdaCalcNums, row, k, StrToSingle(v.txtNumber[size_t(k)]->text()));
        for (int k = 0; k < 8; ++k)
            PageRecord.SetCalcNum(RecDT3::kLambdaCalcNums, row, kRgAirDFirst + k, StrToSingle(v.txtD[size_t(k)]->text()));
        for (int k = 0; k < 10; ++k) PageRecord.SetCalcText(row, k, U8(v.txtNazev[size_t(k)]->text()));
        for (int k = 0; k < 22; ++k)
            PageRecord.SetCalcNum(RecDT3::kLambdaCalcNums2, row, k, StrToSingle(v.txtLa[size_t(k)]->text()));
        for (int k = 0; k < 6; ++k) {
            PageRecord.SetCalcNum(RecDT3::kLambdaCalcNums3, row, k, StrToSingle(v.txtC[size_t(k)]->text()));
            PageRecord.SetCalcNum(RecDT3::kLambdaCalcNums4, row, k, StrToSingle(v.txtRo[size_t(k)]->text()));
        }
        setInt(RecDT3::kLambdaCalcInts2, kRgAirTypCW, v.cmbTypCW->currentIndex());
        setInt(RecDT3::kLambdaCalcInts2, kRgAirVzduch, v.chkVzduch->isChecked() ? 1 : 0);
        setInt(RecDT3::kLambdaCalcInts2, kRgAirCombo1, v.Combo1->currentIndex());
        setInt(RecDT3::kLambdaCalcInts2, kRgAirChi, v.chkChi->isChecked() ? 1 : 0);
        setInt(RecDT3::kLambdaCalcInts2, kRgAirTZM, RgSetOption(v.optTZM));
        SavePage();
    }
    plat::Unload<frmVzduch>();
    // The focus returns to the row's λ field whether or not a value was taken.
    txtLambda[r]->setFocus(Qt::OtherFocusReason);
}

void frmFileBox3::mnuPomuckyItem_Click(int index) {
    // Dispatches the Pomůcky entries by index; the separator at 3 has no handler.
    switch (index) {
    case 0: ShowFieldHelp(); break;
    case 1: CatalogueLookup(); break;
    case 2:
        // Only the first-direction λ and μ fields have a calculator; the
        // diffusion calculator gives the focus back to its μ field.
        for (int r = 0; r < kRgRows; ++r)
            if (focusWidget() == txtMi[size_t(r)]) OpenDiffusionCalculator(r);
        // Runs after the μ loop. The μ calculator leaves the focus on its μ field, so this loop
        // finds no λ field focused after it.
        for (int r = 0; r < kRgRows; ++r)
            if (focusWidget() == txtLambda[size_t(r)]) OpenAirLayerCalculator(r);
        break;
    case 4: ShowInputOptions(true); break;
    default: break;
    }
}

std::vector<QWidget*> frmFileBox3::HelpControls() const {
    // The order is check boxes, names, all 30 λ fields (x, y, z), all 30 μ fields, the heat
    // source, then the six edge columns.
    std::vector<QWidget*> controls(chkVrstva.begin(), chkVrstva.end());
    controls.insert(controls.end(), txtNazev.begin(), txtNazev.end());
    controls.insert(controls.end(), txtLambda.begin(), txtLambda.end());
    controls.insert(controls.end(), txtMi.begin(), txtMi.end());
    for (const auto* column : {&txtZdroj, &txtX1, &txtX2, &txtY1, &txtY2, &txtZ1, &txtZ2})
        controls.insert(controls.end(), column->begin(), column->end());
    return controls;
}

// ---- preview ----

void frmFileBox3::ShowCrosses(bool shown) { plat::ShowLines(Line11, shown); }

// Builds the previews from the shown page's used flags and edges as currently typed, together with
// pages read through the reader for CollectPreviewBoxes.
void frmFileBox3::RefreshPreview() {
    // Returns while the pictures do not exist yet.
    if (!Picture3D) return;
    std::array<regions::ShownRegionRow, kRowsPerPage> shown{};
    for (int r = 0; r < kRgRows; ++r) {
        regions::ShownRegionRow& s = shown[size_t(r)];
        s.used = chkVrstva[size_t(r)]->isChecked() ? 1 : 0;
        s.x1 = StrToSingle(txtX1[size_t(r)]->text());
        s.x2 = StrToSingle(txtX2[size_t(r)]->text());
        s.y1 = StrToSingle(txtY1[size_t(r)]->text());
        s.y2 = StrToSingle(txtY2[size_t(r)]->text());
        s.z1 = StrToSingle(txtZ1[size_t(r)]->text());
        s.z2 = StrToSingle(txtZ2[size_t(r)]->text());
    }
    plat::RecordFile* file = plat::Files().Records(PageFile);
    const regions::RegionPageReader reader = [file](int32_t page, RecDT3& rec) {
        // A page that cannot be read reports false, and so does every page when the file has no
        // record table.
        return file && file->Get(page, rec.buf) == plat::FileErrorKind::None;
    };
    regions::BuildRegionPreview(preview_, regions::CollectPreviewBoxes(PageCount, CurrentPage, reader, shown),
                                CurrentPage);
    const std::array<plat::PictureBox*, 3> pictures{PictureXY, PictureYZ, Picture3D};
    // All three pictures are cleared and the crosses shown. Only a built preview hides the crosses
    // and gets drawing lists.
    for (plat::PictureBox* p : pictures) p->Cls();
    ShowCrosses(true);
    if (!preview_.built) return;
    ShowCrosses(false);
    Picture3D->SetDrawList(regions::PaintPreview3D(preview_, Picture3D->ScaleWidthTwips(), Picture3D->ScaleHeightTwips()));
    PictureXY->SetDrawList(regions::PaintPreviewXY(preview_, PictureXY->ScaleWidthTwips(), PictureXY->ScaleHeightTwips()));
    PictureYZ->SetDrawList(regions::PaintPreviewYZ(preview_, PictureYZ->ScaleWidthTwips(), PictureYZ->ScaleHeightTwips()));
}

// ---- closing ----

std::array<int, 3> frmFileBox3::NoUsedRowQuestion() const { return {kRgNoRegion, kRgNeedOneRegion, kRgLeaveNow}; }

void frmFileBox3::UnloadForm() { plat::Unload<frmFileBox3>(); }

// Tells the input editors that the regions editor is going.
void frmFileBox3::Unloaded() { InputEditorUnloading(InputEditor::Regions); }

// Opens the editor only when ConvertBeforeEditing succeeds for DT3 with TransformDt3.
void ShowRegionsEditor() {
    // Whichever form asks, pages of an older layout are converted first.
    if (ConvertBeforeEditing("DT3", &TransformDt3)) ShowPagedEditor<frmFileBox3>();
}

}  // namespace kv
