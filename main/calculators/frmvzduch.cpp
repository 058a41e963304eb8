/*
 * Builds a six-tab dialog that derives an equivalent λ of a layer by one of several methods. These
 * are an air layer by three sub-methods chosen in SSTab1, a strip of two materials, a layer with
 * metal profiles, point bridges by three sub-methods chosen in SSTab2, and an approximate factor
 * method; tab 4 is an empty page kept disabled. Each Calc method reads its fields through
 * calc::Value, passes them to a calc function and writes λ, or "-100", into txtLambda, and some
 * also write c and ρ into txtCVysl and txtRoVysl. A Show button runs one method and opens a
 * results box. OK runs the method of the visible tab and sub-tab silently, sets the hidden chkAir
 * and chkTZM flags and hides, while Storno writes "-100" and hides. Field families are created
 * first and the Build methods place them, so the constructor's order of steps matters.
 */
#include "main/calculators/frmvzduch.h"

#include "common/design/dialog_helpers.h"
#include "common/numbers.h"
#include "main/calculators/air_layers.h"
#include "main/calculators/calculator_ui.h"
#include "main/calculators/composite_layers.h"
#include "main/calculators/layer_sketch.h"
#include "main/calculators/point_bridges.h"
#include "main/core/shared_state.h"
#include "platform/qt/forms.h"
#include "platform/qt/strings.h"
#include "platform/qt/twips.h"
#include "platform/qt/ui.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace kv {

namespace {

// Results-box lines are separated by CR LF.
const QString kCrLf = QStringLiteral("\r\n");
// The text this dialog writes into a result box when a method yields no value.
const QString kNoResult = QStringLiteral("-100");

QString T(int id) { return plat::LoadResString(id); }

QLabel* Caption(QWidget* parent, int id) {
    auto* l = new QLabel(T(id), parent);
    l->setWordWrap(true);
    return l;
}
// Labels whose text is a literal, such as a symbol or unit, rather than a resource string.
QLabel* Text(QWidget* parent, const char* text) { return new QLabel(QString::fromUtf8(text), parent); }

// A named label of a label array, with its text.
QLabel* NamedCaption(QWidget* parent, const char* array, int index, int id) {
    // Made through MakeArrayControl with the array name and index, like the other indexed
    // controls, and set to wrap.
    auto* l = plat::MakeArrayControl<QLabel>(parent, QString::fromLatin1(array), index, T(id));
    l->setWordWrap(true);
    return l;
}

// The leave formats of the number families.
const char* NumberFormat(int k) {
    // Leave format of txtNumber[k]: fields 0 and 7 keep four decimals, field 8 three, field 11
    // none, and every other field two.
    if (k == 0 || k == 7) return "#####0.0000";
    if (k == 8) return "#####0.000";
    if (k == 11) return "##0";
    return "######0.00";
}

// The results box lines shared by the air-layer routines.
QString ResistanceAndLambda(float r, float lambda) {
    // Two lines, R then λ, used by all three air-layer methods.
    return calc::ResultLine(6470, r, "fixed", " m2K/W") + kCrLf + calc::ResultLine(6471, lambda, "##0.000", " W/mK");
}

}  // namespace

frmVzduch::frmVzduch() {
    setObjectName(QStringLiteral("frmVzduch"));
    // keys_ must exist before WireFields hands it to every field.
    keys_ = new plat::FocusKeyFilter(this);
    // Fills every slot of a field family, whatever the array's size, naming each slot by the
    // family name and its index.
    auto family = [this](auto& array, const char* name) {
        for (size_t k = 0; k < array.size(); ++k) {
            array[k] = plat::MakeArrayControl<QLineEdit>(this, QString::fromLatin1(name), int(k));
        }
    };
    family(txtNumber, "txtNumber");
    family(txtD, "txtD");
    family(txtLa, "txtLa");
    family(txtC, "txtC");
    family(txtRo, "txtRo");
    family(txtNazev, "txtNazev");
    // Each catalogue button passes its own index, which cmdKatal_Click maps to the fields it
    // fills.
    for (int i = 0; i < 11; ++i) {
        cmdKatal[size_t(i)] = plat::MakeArrayControl<QToolButton>(this, QStringLiteral("cmdKatal"), i);
        connect(cmdKatal[size_t(i)], &QToolButton::clicked, this, [this, i] { cmdKatal_Click(i); });
    }
    // Show button i runs one method with its results box; cmdShow_Click holds the mapping.
    for (int i = 0; i < 6; ++i) {
        cmdShow[size_t(i)] = plat::MakeArrayControl<QPushButton>(this, QStringLiteral("cmdShow"), i);
        cmdShow[size_t(i)]->setAutoDefault(false);
        connect(cmdShow[size_t(i)], &QPushButton::clicked, this, [this, i] { cmdShow_Click(i); });
    }
    // txtLambda receives every method's λ or "-100"; txtCVysl and txtRoVysl receive the c and ρ of
    // the two-material, profile and weighted-average methods.
    txtLambda = design::MakeResultBox(this, QStringLiteral("txtLambda"));
    txtCVysl = design::MakeResultBox(this, QStringLiteral("txtCVysl"));
    txtRoVysl = design::MakeResultBox(this, QStringLiteral("txtRoVysl"));
    // The two hidden check boxes are set only by cmdOK_Click: chkAir for the air tab, chkTZM for
    // the approximate tab.
    chkAir = plat::MakeControl<QCheckBox>(this, QStringLiteral("chkAir"));
    chkTZM = plat::MakeControl<QCheckBox>(this, QStringLiteral("chkTZM"));
    chkAir->setVisible(false);
    chkTZM->setVisible(false);

    // The tab order is fixed, because cmdOK_Click picks a method by these indices; index 4 is the
    // empty page.
    SSTab3 = plat::MakeControl<QTabWidget>(this, QStringLiteral("SSTab3"));
    SSTab3->setUsesScrollButtons(false);   // all six tabs in one row
    SSTab3->addTab(BuildAirTab(), QString());
    SSTab3->addTab(BuildTwoMaterialTab(), QString());
    SSTab3->addTab(BuildProfileTab(), QString());
    SSTab3->addTab(BuildPointBridgeTab(), QString());
    SSTab3->addTab(new QWidget, QString());
    SSTab3->addTab(BuildApproximateTab(), QString());

    Label1[5] = NamedCaption(this, "Label1", 5, 6441);
    Label1[6] = NamedCaption(this, "Label1", 6, 6434);
    Label2[40] = NamedCaption(this, "Label2", 40, 8973);
    cmdOK = plat::MakeControl<QPushButton>(this, QStringLiteral("cmdOK"));
    cmdZrusit = plat::MakeControl<QPushButton>(this, QStringLiteral("cmdZrusit"));
    for (QPushButton* b : {cmdOK, cmdZrusit}) {
        b->setAutoDefault(false);
        b->setDefault(false);
    }
    connect(cmdOK, &QPushButton::clicked, this, &frmVzduch::cmdOK_Click);
    connect(cmdZrusit, &QPushButton::clicked, this, &frmVzduch::cmdZrusit_Click);

    // The button band is filled with the button colour darkened by a factor of 115.
    auto* band = new QFrame(this);
    band->setObjectName(QStringLiteral("picTlacitka"));
    band->setAutoFillBackground(true);
    QPalette p = band->palette();
    p.setColor(QPalette::Window, p.color(QPalette::Button).darker(115));
    band->setPalette(p);
    auto* bandLayout = new QHBoxLayout(band);
    bandLayout->addStretch(1);
    bandLayout->addWidget(cmdOK);
    bandLayout->addWidget(cmdZrusit);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Label1[5]);
    layout->addWidget(SSTab3, 1);
    layout->addWidget(Label1[6]);
    layout->addWidget(band);
    layout->addWidget(Label2[40]);

    // Runs after all tabs are built, because it wires every member of every family and the links
    // between them.
    WireFields();

    // Load.
    SetCaptions();
    // SetCaptions, just called, also filled both lists; filling cmbTypCW made item 0 current,
    // which already ran cmbTypCW_Click. The presets here fire the linking handlers: txtNumber[1]
    // and [2] copy on to [4] and [5], and txtNumber[12] copies to [13].
    txtNumber[1]->setText(calc::Format(0.9f, "####0.00"));
    txtNumber[2]->setText(calc::Format(0.9f, "####0.00"));
    txtNumber[3]->setText(calc::Format(10.0f, "####0.00"));
    txtNumber[9]->setText(calc::Format(0.1f, "0.00"));
    txtNumber[12]->setText(calc::Format(5.0f, "####0.00"));
    txtLa[21]->setText(calc::Format(3.0f, "0"));
    txtLa[12]->setText(QStringLiteral("4"));
    // Checking these radios fires their toggled handlers, so optTyp_Click and optTZM_Click run
    // here; optTZM_Click writes the factor of option 0 into txtNumber[9].
    optPoloha[0]->setChecked(true);
    optTyp[0]->setChecked(true);
    optTZM[0]->setChecked(true);
    chkMi->setChecked(true);
    // All three c and ρ switches start on, so those results are written by default.
    for (QCheckBox* c : chkVlivRoC) c->setChecked(true);
    optTyp_Click();
    // chkVzduch and chkChi start unchecked, and staying unchecked emits no signal. Their handlers
    // are therefore called directly, to hide the air shapes and set the fastener captions.
    chkVzduch_Click();
    chkChi_Click();
    // The advice button starts hidden and txtD[5] starts at its wide size.
    SetInfDShown(false);
    design::MakeFixedDialog(*this, 11400, 9300);
}

// keys_ is deleted here, before the base destructor destroys the child widgets.
frmVzduch::~frmVzduch() {
    // No focus event of a control being destroyed may reach the handlers.
    delete keys_;
    keys_ = nullptr;
}

// ---- building the tabs ----

QWidget* frmVzduch::BuildAirTab() {
    // The air-layer page places direction, type and thickness on the left and the sub-tab strip of
    // the three methods on the right. The μ option spans both columns below them.
    auto* tab = new QWidget;
    auto* grid = new QGridLayout(tab);

    auto* direction = new QGroupBox(tab);
    direction->setObjectName(QStringLiteral("fraPoloha"));
    direction->setTitle(T(419));
    auto* dv = new QVBoxLayout(direction);
    // AirInput reads these as heat flow direction: button 2 down, button 1 horizontal, otherwise
    // up.
    for (int i = 0; i < 3; ++i) {
        optPoloha[size_t(i)] = plat::MakeArrayControl<QRadioButton>(direction, QStringLiteral("optPoloha"), i);
        dv->addWidget(optPoloha[size_t(i)]);
    }
    auto* type = new QGroupBox(tab);
    type->setObjectName(QStringLiteral("fraTyp"));
    type->setTitle(T(423));
    auto* tg = new QGridLayout(type);
    // optTyp[1] marks a ventilated layer for AirInput and, through optTyp_Click, shows the warning
    // button.
    for (int i = 0; i < 2; ++i) {
        optTyp[size_t(i)] = plat::MakeArrayControl<QRadioButton>(type, QStringLiteral("optTyp"), i);
        tg->addWidget(optTyp[size_t(i)], i, 0);
        connect(optTyp[size_t(i)], &QRadioButton::toggled, this, [this](bool on) {
            if (on) optTyp_Click();
        });
    }
    cmdHelp = plat::MakeControl<QPushButton>(type, QStringLiteral("cmdHelp"), QStringLiteral("?"));
    cmdHelp->setAutoDefault(false);
    cmdInfo = plat::MakeControl<QToolButton>(type, QStringLiteral("cmdInfo"));
    cmdInfo->setIcon(style()->standardIcon(QStyle::SP_MessageBoxWarning));
    tg->addWidget(cmdHelp, 0, 1);
    tg->addWidget(cmdInfo, 1, 1);
    connect(cmdHelp, &QPushButton::clicked, this, &frmVzduch::cmdHelp_Click);
    connect(cmdInfo, &QToolButton::clicked, this, &frmVzduch::cmdInfo_Click);

    auto* thickness = new QGroupBox(T(426), tab);
    auto* th = new QHBoxLayout(thickness);
    th->addWidget(Caption(thickness, 427));
    // txtNumber[0] is the thickness d that every air method reads.
    txtNumber[0]->setParent(thickness);
    th->addWidget(txtNumber[0]);
    th->addWidget(Text(thickness, "m"));

    chkMi = plat::MakeControl<QCheckBox>(tab, QStringLiteral("chkMi"));
    auto* left = new QVBoxLayout;
    left->addWidget(direction);
    left->addWidget(type);
    left->addWidget(thickness);
    left->addStretch(1);
    left->addWidget(cmdShow[0]);
    grid->addLayout(left, 0, 0);
    // The long caption of the μ option needs the page's whole width; its
    // source stands beside it.
    auto* muRow = new QHBoxLayout;
    muRow->addWidget(chkMi);
    muRow->addWidget(Caption(tab, 430), 1);
    grid->addLayout(muRow, 1, 0, 1, 2);

    // The current sub-tab decides which air method OK runs: 0 the table, 1 the detailed method, 2
    // the small cavities.
    SSTab1 = plat::MakeControl<QTabWidget>(tab, QStringLiteral("SSTab1"));
    // The three methods' captions stay whole: the strip is as wide as its tabs.
    SSTab1->tabBar()->setUsesScrollButtons(false);
    // Sub-tab 0: the table.
    auto* p0 = new QWidget;
    auto* v0 = new QVBoxLayout(p0);
    Label3[0] = NamedCaption(p0, "Label3", 0, 504);
    v0->addWidget(Label3[0]);
    v0->addWidget(new LayerSketch(LayerSketch::Kind::AirLayer, p0));
    auto* limit = new QGroupBox(p0);
    Label3[3] = NamedCaption(limit, "Label3", 3, 505);
    (new QVBoxLayout(limit))->addWidget(Label3[3]);
    v0->addWidget(limit);
    v0->addStretch(1);
    v0->addWidget(Caption(p0, 428));
    SSTab1->addTab(p0, QString());
    // Sub-tabs 1 and 2: the detailed methods.
    auto detailed = [this](int label, int textId, int eps1, int eps2, int tm, int dt, int width, int note) {
        // The arguments are indices into txtNumber for ε1, ε2, Tm, ΔT and b; a negative width
        // leaves out the b rows.
        auto* page = new QWidget;
        auto* v = new QVBoxLayout(page);
        Label3[size_t(label)] = NamedCaption(page, "Label3", label, textId);
        v->addWidget(Label3[size_t(label)]);
        auto* frame = new QGroupBox(T(507), page);
        auto* g = new QGridLayout(frame);
        g->addWidget(Caption(frame, 508), 0, 0, 1, 3);
        g->addWidget(Text(frame, "Eps1:"), 1, 0);
        g->addWidget(txtNumber[size_t(eps1)], 1, 1);
        g->addWidget(Text(frame, "Eps2:"), 2, 0);
        g->addWidget(txtNumber[size_t(eps2)], 2, 1);
        g->addWidget(Caption(frame, 509), 3, 0, 1, 3);
        g->addWidget(Text(frame, "Tm:"), 4, 0);
        g->addWidget(txtNumber[size_t(tm)], 4, 1);
        g->addWidget(Text(frame, "C"), 4, 2);
        g->addWidget(Caption(frame, 7106), 5, 0, 1, 3);
        g->addWidget(Text(frame, "DeltaT:"), 6, 0);
        g->addWidget(txtNumber[size_t(dt)], 6, 1);
        g->addWidget(Text(frame, "C"), 6, 2);
        if (width >= 0) {
            g->addWidget(Caption(frame, 512), 7, 0, 1, 3);
            g->addWidget(Text(frame, "b:"), 8, 0);
            g->addWidget(txtNumber[size_t(width)], 8, 1);
            g->addWidget(Text(frame, "m"), 8, 2);
        }
        // Moves the fields into the frame; the k >= 0 test skips a width of -1.
        for (int k : {eps1, eps2, tm, dt, width}) {
            if (k >= 0) txtNumber[size_t(k)]->setParent(frame);
        }
        v->addWidget(frame);
        v->addStretch(1);
        v->addWidget(Caption(page, note));
        return page;
    };
    // Sub-tab 1 uses fields 1, 2, 3 and 12 without a width. Sub-tab 2 uses fields 4, 5, 6 and 13
    // with width 7, the same fields CalcSmallCavity reads.
    SSTab1->addTab(detailed(1, 506, 1, 2, 3, 12, -1, 510), QString());
    SSTab1->addTab(detailed(2, 511, 4, 5, 6, 13, 7, 513), QString());
    grid->addWidget(SSTab1, 0, 1);
    grid->setColumnStretch(1, 1);
    return tab;
}

namespace {

// Places a material row: name, the given number fields, the catalogue button.
void MaterialRow(QGridLayout* grid, int row, QWidget* parent, QLineEdit* name,
                 std::initializer_list<QLineEdit*> numbers, QToolButton* katal) {
    // Columns run name, then the number fields in the given order, then the catalogue button;
    // every widget is moved into the table's frame.
    name->setParent(parent);
    grid->addWidget(name, row, 0);
    int col = 1;
    for (QLineEdit* n : numbers) {
        n->setParent(parent);
        grid->addWidget(n, row, col++);
    }
    katal->setParent(parent);
    grid->addWidget(katal, row, col);
}

void MaterialHeader(QGridLayout* grid, QWidget* parent, std::initializer_list<std::pair<int, const char*>> columns) {
    // Row 0 holds a name heading, then one heading per number column with its unit on a second
    // line.
    grid->addWidget(Caption(parent, 706), 0, 0);
    int col = 1;
    for (const auto& [id, unit] : columns) {
        auto* head = new QLabel(T(id) + QStringLiteral("\n") + QString::fromUtf8(unit), parent);
        head->setAlignment(Qt::AlignCenter);
        grid->addWidget(head, 0, col++);
    }
}

QGroupBox* MaterialTable(QWidget* parent, const QString& name) {
    auto* box = new QGroupBox(parent);
    box->setObjectName(name);
    return box;
}

}  // namespace

QWidget* frmVzduch::BuildTwoMaterialTab() {
    auto* tab = new QWidget;
    auto* v = new QVBoxLayout(tab);
    Label4[11] = NamedCaption(tab, "Label4", 11, 6442);
    v->addWidget(Label4[11]);
    auto* geometry = new QHBoxLayout;
    geometry->addWidget(new LayerSketch(LayerSketch::Kind::TwoMaterials, tab));
    auto* dims = new QGridLayout;
    dims->addWidget(Caption(tab, 6443), 0, 0, 1, 3);
    const char* letters[] = {"d:", "s:", "b:"};
    // txtD[0], [1] and [2] are the d, s and b that CalcInhomogeneousLayer reads.
    for (int i = 0; i < 3; ++i) {
        txtD[size_t(i)]->setParent(tab);
        dims->addWidget(Text(tab, letters[i]), 1 + i, 0);
        dims->addWidget(txtD[size_t(i)], 1 + i, 1);
        dims->addWidget(Text(tab, "m"), 1 + i, 2);
    }
    ToolHelp[0] = plat::MakeArrayControl<QToolButton>(tab, QStringLiteral("ToolHelp"), 0);
    ToolHelp[0]->setIcon(style()->standardIcon(QStyle::SP_MessageBoxQuestion));
    connect(ToolHelp[0], &QToolButton::clicked, this, [this] { ToolHelp_Click(0); });
    dims->addWidget(ToolHelp[0], 0, 3);
    geometry->addLayout(dims);
    v->addLayout(geometry);
    auto* table = MaterialTable(tab, QStringLiteral("fraMaterialy_1"));
    auto* g = new QGridLayout(table);
    MaterialHeader(g, table, {{6445, "[W/mK]"}, {6446, "[J/kgK]"}, {6447, "[kg/m3]"}});
    // Row i holds the name, λ, c and ρ of index i and catalogue button i, the same index that
    // cmdKatal_Click fills for buttons 0 to 5.
    for (int i : {0, 1}) MaterialRow(g, 1 + i, table, txtNazev[size_t(i)], {txtLa[size_t(i)], txtC[size_t(i)], txtRo[size_t(i)]}, cmdKatal[size_t(i)]);
    v->addWidget(table);
    // Box 0 decides whether CalcInhomogeneousLayer writes c and ρ or "-100".
    chkVlivRoC[0] = plat::MakeArrayControl<QCheckBox>(tab, QStringLiteral("chkVlivRoC"), 0);
    v->addWidget(chkVlivRoC[0]);
    v->addStretch(1);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(Caption(tab, 6450), 1);
    // cmdShow[1] runs CalcInhomogeneousLayer with its results box.
    bottom->addWidget(cmdShow[1]);
    cmdShow[1]->setParent(tab);
    v->addLayout(bottom);
    return tab;
}

QWidget* frmVzduch::BuildProfileTab() {
    auto* tab = new QWidget;
    auto* v = new QVBoxLayout(tab);
    Label4[21] = NamedCaption(tab, "Label4", 21, 6452);
    v->addWidget(Label4[21]);
    auto* typeRow = new QHBoxLayout;
    typeRow->addWidget(Caption(tab, 6453));
    // With item 0, Shape2[2] and [3] are drawn, w is reset to 0.05 and the d limit is 0.1. Any
    // other item uses Shape2[8] and [9], a w of 0.06 and a d limit of 0.03.
    cmbTypCW = plat::MakeControl<QComboBox>(tab, QStringLiteral("cmbTypCW"));
    typeRow->addWidget(cmbTypCW);
    chkVzduch = plat::MakeControl<QCheckBox>(tab, QStringLiteral("chkVzduch"));
    typeRow->addWidget(chkVzduch);
    typeRow->addStretch(1);
    v->addLayout(typeRow);

    auto* geometry = new QHBoxLayout;
    auto* sketch = new LayerSketch(LayerSketch::Kind::Profiles, tab);
    const QColor metal(120, 130, 150), air(220, 240, 255);
    Shape2[2] = sketch->AddShape(QStringLiteral("Shape2_2"), 95, 28, 4, 44, metal);     // CW web
    Shape2[3] = sketch->AddShape(QStringLiteral("Shape2_3"), 95, 28, 30, 4, metal);     // CW flange
    Shape2[8] = sketch->AddShape(QStringLiteral("Shape2_8"), 90, 50, 4, 22, metal);     // CD webs
    Shape2[9] = sketch->AddShape(QStringLiteral("Shape2_9"), 120, 50, 4, 22, metal);
    // The Shape7 areas are shown only while chkVzduch is checked.
    Shape7[0] = sketch->AddShape(QStringLiteral("Shape7_0"), 99, 32, 26, 36, air);
    Shape7[1] = sketch->AddShape(QStringLiteral("Shape7_1"), 94, 52, 26, 18, air);
    geometry->addWidget(sketch);
    auto* dims = new QGridLayout;
    dims->addWidget(Caption(tab, 6443), 0, 0, 1, 3);
    const char* letters[] = {"w:", "s:", "d:", "t:"};
    const char* units[] = {"m (max. 0,08 m)", "m", "m", "m"};
    // txtD[3] to [6] are w, s, d and t; WireFields caps w at 0.08.
    for (int i = 0; i < 4; ++i) {
        QLineEdit* box = txtD[size_t(3 + i)];
        box->setParent(tab);
        dims->addWidget(Text(tab, letters[i]), 1 + i, 0);
        dims->addWidget(box, 1 + i, 1);
        dims->addWidget(Text(tab, units[i]), 1 + i, 2);
    }
    // ThicknessAdvice shows infD when d exceeds the profile's limit, and clicking infD hides it
    // again.
    infD = plat::MakeControl<QToolButton>(tab, QStringLiteral("infD"));
    infD->setText(QStringLiteral("i"));
    connect(infD, &QToolButton::clicked, this, &frmVzduch::infD_Click);
    dims->addWidget(infD, 3, 3);
    ToolHelp[1] = plat::MakeArrayControl<QToolButton>(tab, QStringLiteral("ToolHelp"), 1);
    ToolHelp[1]->setIcon(style()->standardIcon(QStyle::SP_MessageBoxQuestion));
    connect(ToolHelp[1], &QToolButton::clicked, this, [this] { ToolHelp_Click(1); });
    dims->addWidget(ToolHelp[1], 0, 3);
    geometry->addLayout(dims);
    v->addLayout(geometry);

    auto* table = MaterialTable(tab, QStringLiteral("fraMaterialy_2"));
    auto* g = new QGridLayout(table);
    MaterialHeader(g, table, {{6445, "[W/mK]"}, {6446, "[J/kgK]"}, {6447, "[kg/m3]"}});
    // Row 1 holds the base material with index 3 and row 2 the metal with index 2, matching
    // lambdaBase and lambdaMetal in CalcMetalProfileLayer.
    MaterialRow(g, 1, table, txtNazev[3], {txtLa[3], txtC[3], txtRo[3]}, cmdKatal[3]);
    MaterialRow(g, 2, table, txtNazev[2], {txtLa[2], txtC[2], txtRo[2]}, cmdKatal[2]);
    v->addWidget(table);
    chkVlivRoC[1] = plat::MakeArrayControl<QCheckBox>(tab, QStringLiteral("chkVlivRoC"), 1);
    v->addWidget(chkVlivRoC[1]);
    v->addStretch(1);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(Caption(tab, 6457), 1);
    cmdShow[2]->setParent(tab);
    bottom->addWidget(cmdShow[2]);
    v->addLayout(bottom);

    // Connected before SetCaptions fills the list, so filling it already runs cmbTypCW_Click.
    connect(cmbTypCW, &QComboBox::currentIndexChanged, this, [this] { cmbTypCW_Click(); });
    connect(chkVzduch, &QCheckBox::toggled, this, [this] { chkVzduch_Click(); });
    return tab;
}

QWidget* frmVzduch::BuildPointBridgeTab() {
    auto* tab = new QWidget;
    auto* outer = new QVBoxLayout(tab);
    // The sub-tab order matters: RunPointBridge maps 0 to the anchors, 1 to the fasteners and 2 to
    // the weighted average.
    SSTab2 = plat::MakeControl<QTabWidget>(tab, QStringLiteral("SSTab2"));
    outer->addWidget(SSTab2);

    // Sub-tab 0: anchors in insulation.
    {
        auto* page = new QWidget;
        auto* v = new QVBoxLayout(page);
        Label4[37] = NamedCaption(page, "Label4", 37, 7007);
        v->addWidget(Label4[37]);
        auto* table = MaterialTable(page, QStringLiteral("fraKotvy"));
        auto* g = new QGridLayout(table);
        MaterialHeader(g, table, {{7011, "[m]"}, {6445, "[W/mK]"}});
        // Each row holds a thickness field and a λ field: wall txtLa[6] and [10], washer [7] and
        // [11], insulation [8] and [13]. Catalogue buttons 6, 7 and 8 write λ into fields 10, 11
        // and 13.
        MaterialRow(g, 1, table, txtNazev[6], {txtLa[6], txtLa[10]}, cmdKatal[6]);
        MaterialRow(g, 2, table, txtNazev[7], {txtLa[7], txtLa[11]}, cmdKatal[7]);
        MaterialRow(g, 3, table, txtNazev[8], {txtLa[8], txtLa[13]}, cmdKatal[8]);
        v->addWidget(table);
        auto* rows = new QGridLayout;
        // Any item other than 0 sets the steel flag for CalcAnchorChi.
        Combo1 = plat::MakeControl<QComboBox>(page, QStringLiteral("Combo1"));
        rows->addWidget(Caption(page, 7010), 0, 0);
        rows->addWidget(Combo1, 0, 1);
        // txtLa[12] is the anchor count, preset to "4"; txtLa[9] below is the surcharge in W/K.
        txtLa[12]->setParent(page);
        rows->addWidget(Caption(page, 6545), 1, 0);
        rows->addWidget(txtLa[12], 1, 1);
        txtLa[9]->setParent(page);
        rows->addWidget(Caption(page, 7012), 2, 0);
        rows->addWidget(txtLa[9], 2, 1);
        rows->addWidget(Text(page, "W/K"), 2, 2);
        auto* sketch = new LayerSketch(LayerSketch::Kind::Anchor, page);
        // The washer caption is laid over the sketch at a fixed position, outside any layout.
        auto* washer = new QLabel(T(7014), sketch);
        washer->move(115, 2);
        rows->addWidget(sketch, 0, 3, 3, 1);
        v->addLayout(rows);
        Label4[40] = NamedCaption(page, "Label4", 40, 7008);
        Label4[45] = NamedCaption(page, "Label4", 45, 7009);
        v->addWidget(Label4[40]);
        v->addStretch(1);
        auto* bottom = new QHBoxLayout;
        bottom->addWidget(Label4[45], 1);
        // cmdShow[4] shows the anchor results.
        cmdShow[4]->setParent(page);
        bottom->addWidget(cmdShow[4]);
        v->addLayout(bottom);
        SSTab2->addTab(page, QString());
    }
    // Sub-tab 1: fasteners of roofs and sandwich walls.
    {
        auto* page = new QWidget;
        auto* v = new QVBoxLayout(page);
        Label4[55] = NamedCaption(page, "Label4", 55, 7108);
        v->addWidget(Label4[55]);
        auto* g = new QGridLayout;
        // Places a row of caption, field and an optional unit widget; row 6 has none.
        auto row = [&](int r, QWidget* caption, QLineEdit* box, QWidget* unit) {
            box->setParent(page);
            g->addWidget(caption, r, 0);
            g->addWidget(box, r, 1);
            if (unit) g->addWidget(unit, r, 2);
        };
        row(0, Caption(page, 7109), txtLa[16], Text(page, "W/m2K"));
        row(1, Caption(page, 3409), txtLa[17], Text(page, "m2K/W"));
        row(2, Caption(page, 3410), txtLa[18], Text(page, "m2K/W"));
        // chkChi switches txtLa[19] between a λ and a χ. chkChi_Click then relabels the row and
        // hides the area row, its menu button and catalogue button 10.
        chkChi = plat::MakeControl<QCheckBox>(page, QStringLiteral("chkChi"));
        g->addWidget(chkChi, 3, 0, 1, 4);
        Label4[64] = NamedCaption(page, "Label4", 64, 7111);
        // chkChi_Click swaps this unit label between W/mK and W/K.
        Label4[63] = plat::MakeArrayControl<QLabel>(page, QStringLiteral("Label4"), 63, QStringLiteral("W/mK"));
        row(4, Label4[64], txtLa[19], Label4[63]);
        cmdKatal[10]->setParent(page);
        g->addWidget(cmdKatal[10], 4, 3);
        Label4[66] = NamedCaption(page, "Label4", 66, 7112);
        // Each menu action carries its object name as a key, and Toolbar1_ButtonMenuClick writes
        // the matching value into the area field txtLa[20].
        Toolbar1 = plat::MakeControl<QToolButton>(page, QStringLiteral("Toolbar1"));
        Toolbar1->setText(QStringLiteral("mm2"));
        Toolbar1->setPopupMode(QToolButton::MenuButtonPopup);
        auto* menu = new QMenu(Toolbar1);
        const std::array<std::pair<int, const char*>, 3> anchors{{{7120, "Kotva1"}, {7121, "Kotva2"}, {7122, "Kotva3"}}};
        for (const auto& [id, key] : anchors) {
            QAction* a = menu->addAction(T(id));
            a->setObjectName(QString::fromLatin1(key));
            // The key is captured by value as a QString built once per action.
            connect(a, &QAction::triggered, this, [this, k = QString::fromLatin1(key)] { Toolbar1_ButtonMenuClick(k); });
        }
        Toolbar1->setMenu(menu);
        row(5, Label4[66], txtLa[20], Toolbar1);
        row(6, Caption(page, 7113), txtLa[21], nullptr);
        v->addLayout(g);
        auto* drawing = new QHBoxLayout;
        auto* sketch = new LayerSketch(LayerSketch::Kind::Fastener, page);
        // A raised panel over the top of the sketch, shown only while χ is known.
        SSPanel8 = plat::MakeControl<QFrame>(sketch, QStringLiteral("SSPanel8"));
        SSPanel8->setFrameShape(QFrame::Panel);
        SSPanel8->setFrameShadow(QFrame::Raised);
        SSPanel8->setAutoFillBackground(true);
        SSPanel8->setGeometry(0, 0, 220, 18);
        drawing->addWidget(sketch);
        // The recess s, read by CalcFastenerCorrection, is disabled while χ is known.
        txtD[7]->setParent(page);
        drawing->addWidget(Text(page, "s:"));
        drawing->addWidget(txtD[7]);
        drawing->addWidget(Text(page, "m"));
        drawing->addStretch(1);
        v->addLayout(drawing);
        auto* table = MaterialTable(page, QStringLiteral("fraUpevneni"));
        auto* tg = new QGridLayout(table);
        MaterialHeader(tg, table, {{7011, "[m]"}, {6445, "[W/mK]"}});
        // Thickness txtLa[14] and λ txtLa[15]; catalogue button 9 fills the λ.
        MaterialRow(tg, 1, table, txtNazev[9], {txtLa[14], txtLa[15]}, cmdKatal[9]);
        v->addWidget(table);
        v->addStretch(1);
        auto* bottom = new QHBoxLayout;
        bottom->addWidget(Caption(page, 7114), 1);
        cmdInf = plat::MakeControl<QPushButton>(page, QStringLiteral("cmdInf"), QStringLiteral("i"));
        cmdInf->setAutoDefault(false);
        connect(cmdInf, &QPushButton::clicked, this, &frmVzduch::cmdInf_Click);
        bottom->addWidget(cmdInf);
        // cmdShow[5] shows the fastener results; cmdInf beside it opens a help box.
        cmdShow[5]->setParent(page);
        bottom->addWidget(cmdShow[5]);
        v->addLayout(bottom);
        connect(chkChi, &QCheckBox::toggled, this, [this] { chkChi_Click(); });
        SSTab2->addTab(page, QString());
    }
    // Sub-tab 2: other point bridges by the weighted average.
    {
        auto* page = new QWidget;
        auto* v = new QVBoxLayout(page);
        Label4[35] = NamedCaption(page, "Label4", 35, 6543);
        v->addWidget(Label4[35]);
        auto* g = new QGridLayout;
        // txtNumber[10] is the area in mm² and txtNumber[11] the count, both read by
        // CalcWeightedAverage.
        txtNumber[10]->setParent(page);
        txtNumber[11]->setParent(page);
        g->addWidget(Caption(page, 6544), 0, 0);
        g->addWidget(txtNumber[10], 0, 1);
        g->addWidget(Text(page, "mm2"), 0, 2);
        g->addWidget(Caption(page, 6545), 1, 0);
        g->addWidget(txtNumber[11], 1, 1);
        g->addWidget(new LayerSketch(LayerSketch::Kind::PointBridges, page), 0, 3, 2, 1);
        v->addLayout(g);
        auto* table = MaterialTable(page, QStringLiteral("fraMaterialy_3"));
        auto* tg = new QGridLayout(table);
        MaterialHeader(tg, table, {{6445, "[W/mK]"}, {6446, "[J/kgK]"}, {6447, "[kg/m3]"}});
        // Row 1 is material index 5 and row 2 is index 4, matching lambda1 and lambda2 in
        // CalcWeightedAverage.
        MaterialRow(tg, 1, table, txtNazev[5], {txtLa[5], txtC[5], txtRo[5]}, cmdKatal[5]);
        MaterialRow(tg, 2, table, txtNazev[4], {txtLa[4], txtC[4], txtRo[4]}, cmdKatal[4]);
        v->addWidget(table);
        chkVlivRoC[2] = plat::MakeArrayControl<QCheckBox>(page, QStringLiteral("chkVlivRoC"), 2);
        v->addWidget(chkVlivRoC[2]);
        v->addStretch(1);
        auto* bottom = new QHBoxLayout;
        bottom->addWidget(Caption(page, 6546), 1);
        cmdShow[3]->setParent(page);
        bottom->addWidget(cmdShow[3]);
        v->addLayout(bottom);
        SSTab2->addTab(page, QString());
    }
    return tab;
}

QWidget* frmVzduch::BuildApproximateTab() {
    auto* tab = new QWidget;
    auto* v = new QVBoxLayout(tab);
    auto* baseRow = new QHBoxLayout;
    baseRow->addWidget(Caption(tab, 6005));
    // txtNumber[8] is the base λ that CalcApproximate takes.
    txtNumber[8]->setParent(tab);
    baseRow->addWidget(txtNumber[8]);
    baseRow->addWidget(Text(tab, "W/mK"));
    baseRow->addStretch(1);
    v->addLayout(baseRow);
    Frame3 = plat::MakeControl<QGroupBox>(tab, QStringLiteral("Frame3"));
    auto* fv = new QVBoxLayout(Frame3);
    // Eleven options. optTZM_Click writes the factor of the checked one into txtNumber[9], which
    // only option 10 lets the user edit.
    for (int i = 0; i < 11; ++i) {
        optTZM[size_t(i)] = plat::MakeArrayControl<QRadioButton>(Frame3, QStringLiteral("optTZM"), i);
        fv->addWidget(optTZM[size_t(i)]);
        connect(optTZM[size_t(i)], &QRadioButton::toggled, this, [this](bool on) {
            if (on) optTZM_Click();
        });
    }
    auto* factorRow = new QHBoxLayout;
    Label2[19] = NamedCaption(Frame3, "Label2", 19, 6018);
    factorRow->addWidget(Label2[19]);
    txtNumber[9]->setParent(Frame3);
    factorRow->addWidget(txtNumber[9]);
    factorRow->addStretch(1);
    fv->addLayout(factorRow);
    v->addWidget(Frame3);
    Label1[4] = NamedCaption(tab, "Label1", 4, 6019);
    v->addWidget(Label1[4]);
    v->addStretch(1);
    return tab;
}

void frmVzduch::SetCaptions() {
    setWindowTitle(T(6439));
    SSTab3->setTabText(0, T(6435));
    SSTab3->setTabText(1, T(6436));
    SSTab3->setTabText(2, T(6437));
    // Tab 4 ends without a title and is disabled, so it cannot be chosen.
    SSTab3->setTabText(3, QString());
    SSTab3->setTabText(4, QString());
    SSTab3->setTabText(3, T(6542));
    SSTab3->setTabText(5, T(6438));
    SSTab3->setTabEnabled(4, false);
    SSTab1->setTabText(0, T(514));
    SSTab1->setTabText(1, T(515));
    SSTab1->setTabText(2, T(516));
    SSTab2->setTabText(0, T(7005));
    SSTab2->setTabText(1, T(7107));
    SSTab2->setTabText(2, T(7006));
    // The three direction captions are consecutive resource strings starting at 420.
    for (int i = 0; i < 3; ++i) optPoloha[size_t(i)]->setText(T(420 + i));
    optTyp[0]->setText(T(424));
    optTyp[1]->setText(T(425));
    chkMi->setText(T(429));
    for (QCheckBox* c : chkVlivRoC) c->setText(T(6444));
    chkVzduch->setText(T(6456));
    chkChi->setText(T(7110));
    Frame3->setTitle(T(6006));
    // Option i takes resource string 6007 + i.
    for (int i = 0; i < 11; ++i) optTZM[size_t(i)]->setText(T(6007 + i));
    for (QPushButton* b : cmdShow) b->setText(T(6468));
    for (QToolButton* b : cmdKatal) {
        b->setText(T(6448));
        b->setToolTip(T(6449));
    }
    for (QToolButton* b : ToolHelp) b->setToolTip(T(6458));
    infD->setToolTip(T(6467));
    Toolbar1->setToolTip(T(7119));
    cmdOK->setText(T(387));
    cmdZrusit->setText(T(25));
    // The anchor tab's washer.
    txtNazev[7]->setText(T(7017));
    // The washer row starts filled, with thickness 0.004 and λ 0.087; the surcharge starts at 0.
    txtLa[7]->setText(calc::Format(0.004f, "0.000"));
    txtLa[11]->setText(calc::Format(0.087f, "0.000"));
    txtLa[9]->setText(calc::Format(0.0f, "0"));
    // Filling the empty list makes item 0 current and fires cmbTypCW_Click before setCurrentIndex
    // runs.
    cmbTypCW->addItems({T(6454), T(6455)});
    cmbTypCW->setCurrentIndex(0);
    Combo1->addItems({T(7015), T(7016)});
    Combo1->setCurrentIndex(0);
}

// ---- field rules ----

void frmVzduch::WireFields() {
    // txtNumber formats come from NumberFormat; each of the other families shares a single format.
    for (int k = 0; k < int(txtNumber.size()); ++k) calc::WireNumberField(*keys_, txtNumber[size_t(k)], NumberFormat(k));
    for (QLineEdit* box : txtD) {
        // Only txtD[5] gets a leave callback, which can show the thickness advice but never hides
        // it.
        calc::WireNumberField(*keys_, box, "#####0.0000", box == txtD[5] ? std::function<void()>([this] { ThicknessAdvice(false); })
                                                                           : std::function<void()>());
    }
    for (QLineEdit* box : txtLa) calc::WireNumberField(*keys_, box, "###0.000#");
    for (QLineEdit* box : txtC) calc::WireNumberField(*keys_, box, "####0.0##");
    for (QLineEdit* box : txtRo) calc::WireNumberField(*keys_, box, "####0.0#");
    // Name fields get name handling, not number rules.
    for (QLineEdit* box : txtNazev) calc::WireNameField(*keys_, box);

    // The detailed sub-tabs share ε1, ε2 and Tm both ways; ΔT only from the
    // detailed one to the small cavities.
    auto copy = [this](int from, int to) {
        // Copies every edit of one field into another, and the inequality test stops the echo.
        // Typing 0.8 into txtNumber[1] writes 0.8 into [4]; the change of [4] tries to write back
        // into [1], finds the same text and stops.
        connect(txtNumber[size_t(from)], &QLineEdit::textChanged, this, [this, to](const QString& text) {
            if (txtNumber[size_t(to)]->text() != text) txtNumber[size_t(to)]->setText(text);
        });
    };
    // Links field 1 with 4, 2 with 5 and 3 with 6, in both directions.
    for (int k = 1; k <= 3; ++k) {
        copy(k, k + 3);
        copy(k + 3, k);
    }
    // One way only: an edit of field 13 does not reach field 12.
    copy(12, 13);

    // A w above 0.08 is replaced by 0.08. That write re-enters this handler, where 0.08 is not
    // above the cap, so the handler ends.
    connect(txtD[3], &QLineEdit::textChanged, this, [this] {
        if (StrToSingle(txtD[3]->text()) > 0.08f) txtD[3]->setText(calc::Format(0.08f, "fixed"));
    });
    // On each edit the advice can both appear and disappear.
    connect(txtD[5], &QLineEdit::textChanged, this, [this] { ThicknessAdvice(true); });
}

void frmVzduch::ThicknessAdvice(bool onChange) {
    if (!ConsistencyCheck) return;
    const float d = StrToSingle(txtD[5]->text());
    const float limit = cmbTypCW->currentIndex() == 0 ? 0.1f : 0.03f;
    if (d > limit) SetInfDShown(true);
    else if (onChange) SetInfDShown(false);
}

// The field narrows while the button shows, leaving room beside it; both widths pass through
// plat::TwipsToPixelsX.
void frmVzduch::SetInfDShown(bool shown) {
    infD->setVisible(shown);
    txtD[5]->setFixedWidth(plat::TwipsToPixelsX(shown ? 840 : 975));
}

// The warning button is visible only for a ventilated layer.
void frmVzduch::optTyp_Click() { cmdInfo->setVisible(optTyp[1]->isChecked()); }

void frmVzduch::chkVzduch_Click() {
    for (QFrame* s : Shape7) s->setVisible(chkVzduch->isChecked());
}

// Also rewrites w with the default of the chosen profile, 0.05 for item 0 and 0.06 otherwise,
// replacing whatever was typed.
void frmVzduch::cmbTypCW_Click() {
    const bool cw = cmbTypCW->currentIndex() == 0;
    Shape2[8]->setVisible(!cw);
    Shape2[9]->setVisible(!cw);
    Shape2[2]->setVisible(cw);
    Shape2[3]->setVisible(cw);
    txtD[3]->setText(calc::Format(cw ? 0.05f : 0.06f, "#####0.0000"));
}

// With χ known, the row's caption and unit change, and the area row, its menu button and catalogue
// button 10 hide. The panel over the sketch shows and the recess field locks.
void frmVzduch::chkChi_Click() {
    const bool known = chkChi->isChecked();
    Label4[63]->setText(known ? QStringLiteral("W/K") : QStringLiteral("W/mK"));
    Label4[64]->setText(T(known ? 7115 : 7111));
    Label4[66]->setVisible(!known);
    txtLa[20]->setVisible(!known);
    cmdKatal[10]->setVisible(!known);
    SSPanel8->setVisible(known);
    txtD[7]->setEnabled(!known);
    Toolbar1->setVisible(!known);
}

// Locks both controls first. Option 10 then unlocks them and resets the factor to 0.00; any other
// checked option writes calc::ThermalBridgeFactor of its index. With no option checked, both stay
// locked.
void frmVzduch::optTZM_Click() {
    Label2[19]->setEnabled(false);
    txtNumber[9]->setEnabled(false);
    for (int i = 0; i < 11; ++i) {
        if (!optTZM[size_t(i)]->isChecked()) continue;
        if (i == 10) {
            Label2[19]->setEnabled(true);
            txtNumber[9]->setEnabled(true);
            txtNumber[9]->setText(calc::Format(0.0f, "0.00"));
        } else {
            txtNumber[9]->setText(calc::Format(calc::ThermalBridgeFactor(i), "0.00"));
        }
        return;
    }
}

// Each menu key maps to a fixed value written with three decimals; an unknown key leaves the field
// as it is.
void frmVzduch::Toolbar1_ButtonMenuClick(const QString& key) {
    float value;
    if (key == QLatin1String("Kotva1")) value = 9.62f;
    else if (key == QLatin1String("Kotva2")) value = 18.1f;
    else if (key == QLatin1String("Kotva3")) value = 31.17f;
    else return;
    txtLa[20]->setText(calc::Format(value, "###0.000"));
}

// ---- help boxes ----

void frmVzduch::cmdHelp_Click() {
    // ShowHelpBox receives resource numbers in order, together with the icon kind.
    calc::ShowHelpBox({431, 0, 432, 0, 433, 434, 435, 436, 0, 437, 0, 438, 439, 440}, plat::vbInformation);
}

void frmVzduch::cmdInfo_Click() { calc::ShowHelpBox({7101, 7102, 0, 7103, 7104, 0, 7105}, plat::vbExclamation); }

void frmVzduch::cmdInf_Click() { calc::ShowHelpBox({380, 0, 381}, plat::vbInformation); }

// The hint depends on the profile type. Afterwards the button hides, the field returns to its wide
// size and focus goes back to it.
void frmVzduch::infD_Click() {
    if (cmbTypCW->currentIndex() == 0) calc::ShowHelpBox({6463}, plat::vbInformation);
    else calc::ShowHelpBox({6464, 6465, 6466}, plat::vbInformation);
    SetInfDShown(false);
    txtD[5]->setFocus();
}

void frmVzduch::ToolHelp_Click(int index) {
    // Both boxes take resource string 6458 as their extra argument, the same string that is the
    // help buttons' tooltip.
    if (index == 0) calc::ShowHelpBox({6459, 6460}, plat::vbInformation, 6458);
    else calc::ShowHelpBox({6459, 6461, 0, 6462}, plat::vbInformation, 6458);
}

// ---- buttons ----

void frmVzduch::cmdOK_Click() {
    // Runs the visible tab's method without a results box, using the current sub-tab on tabs 0 and
    // 3. The hidden boxes record whether the result came from the air tab or the approximate tab.
    // Any other index, such as the empty tab 4, computes nothing. The dialog hides in every case,
    // leaving txtLambda with its last text.
    switch (SSTab3->currentIndex()) {
    case 0:
        chkTZM->setChecked(false);
        chkAir->setChecked(true);
        RunAirLayer(false);
        break;
    case 1:
        chkTZM->setChecked(false);
        chkAir->setChecked(false);
        CalcInhomogeneousLayer(false);
        break;
    case 2:
        chkTZM->setChecked(false);
        chkAir->setChecked(false);
        CalcMetalProfileLayer(false);
        break;
    case 3:
        chkTZM->setChecked(false);
        chkAir->setChecked(false);
        RunPointBridge(SSTab2->currentIndex(), false);
        break;
    case 5:
        chkTZM->setChecked(true);
        chkAir->setChecked(false);
        CalcApproximate();
        break;
    default:
        break;
    }
    hide();
}

// Marks only txtLambda; txtCVysl and txtRoVysl keep their texts.
void frmVzduch::cmdZrusit_Click() {
    txtLambda->setText(kNoResult);
    hide();
}

void frmVzduch::reject() { cmdZrusit_Click(); }

// Button 0 runs the air method of SSTab1, 1 two materials, 2 profiles, 3 weighted average, 4
// anchors and 5 fasteners.
void frmVzduch::cmdShow_Click(int index) {
    switch (index) {
    case 0: RunAirLayer(true); break;
    case 1: CalcInhomogeneousLayer(true); break;
    case 2: CalcMetalProfileLayer(true); break;
    case 3: CalcWeightedAverage(true); break;
    case 4: CalcAnchorChi(true); break;
    case 5: CalcFastenerCorrection(true); break;
    default: break;
    }
}

// Picks the air method by the current sub-tab of SSTab1.
void frmVzduch::RunAirLayer(bool showResults) {
    switch (SSTab1->currentIndex()) {
    case 0: CalcAirLayerTable(showResults); break;
    case 1: CalcAirLayerDetailed(showResults); break;
    case 2: CalcSmallCavity(showResults); break;
    default: break;
    }
}

// Follows the sub-tab order, not the Show button order: sub-tab 2 is the weighted average, which
// is Show button 3.
void frmVzduch::RunPointBridge(int subTab, bool showResults) {
    switch (subTab) {
    case 0: CalcAnchorChi(showResults); break;
    case 1: CalcFastenerCorrection(showResults); break;
    case 2: CalcWeightedAverage(showResults); break;
    default: break;
    }
}

// Indices 0 to 9 also fill the name field. Indices 0 to 5 fill λ, c and ρ of the same index; 6 and
// 7 fill λ fields 10 and 11, 8 fills 13, 9 fills 15 and 10 fills 19. Cancelling the picker changes
// nothing.
void frmVzduch::cmdKatal_Click(int index) {
    const std::optional<calc::CatalogueMaterial> m = calc::PickMaterial();
    if (!m) return;
    // Each catalogue text is copied and given the system decimal separator before it is written.
    auto system = [](QString text) {
        ToSystemDecimal(text);
        return text;
    };
    if (index < 10) txtNazev[size_t(index)]->setText(m->name);
    if (index <= 5) {
        txtLa[size_t(index)]->setText(system(m->lambda));
        txtC[size_t(index)]->setText(system(m->heatCapacity));
        txtRo[size_t(index)]->setText(system(m->density));
    } else if (index == 6 || index == 7) {
        txtLa[size_t(index + 4)]->setText(system(m->lambda));
    } else if (index == 8) {
        txtLa[13]->setText(system(m->lambda));
    } else if (index == 9) {
        txtLa[15]->setText(system(m->lambda));
    } else if (index == 10) {
        txtLa[19]->setText(system(m->lambda));
    }
}

// ---- calculations ----

namespace {

// Gathers the air inputs. A negative eps1 skips the four method fields and leaves them at the
// defaults of calc::AirLayerInput, which is what the table method uses.
calc::AirLayerInput AirInput(const frmVzduch& f, int eps1, int eps2, int tm, int dt) {
    calc::AirLayerInput in;
    in.d = calc::Value(f.txtNumber[0]);
    // Button 2 wins over button 1; with neither checked, the flow counts as upward.
    in.flow = f.optPoloha[2]->isChecked()   ? calc::HeatFlow::Down
              : f.optPoloha[1]->isChecked() ? calc::HeatFlow::Horizontal
                                            : calc::HeatFlow::Up;
    in.ventilated = f.optTyp[1]->isChecked();
    if (eps1 >= 0) {
        in.eps1 = calc::Value(f.txtNumber[size_t(eps1)]);
        in.eps2 = calc::Value(f.txtNumber[size_t(eps2)]);
        in.tm = calc::Value(f.txtNumber[size_t(tm)]);
        in.deltaT = calc::Value(f.txtNumber[size_t(dt)]);
    }
    return in;
}

}  // namespace

void frmVzduch::CalcAirLayerTable(bool showResults) {
    // The table method needs only d, the direction and the ventilation flag.
    const calc::AirLayerInput in = AirInput(*this, -1, -1, -1, -1);
    const calc::AirLayerResult r = calc::CalcAirLayerTable(in);
    // Downward flow keeps three decimals; the other directions keep up to four.
    txtLambda->setText(r.valid ? calc::Format(r.lambda, in.flow == calc::HeatFlow::Down ? "###0.000" : "###0.000#")
                               : kNoResult);
    // The results box is built from r.r and r.lambda as returned.
    if (showResults) calc::ShowResultsBox(ResistanceAndLambda(r.r, r.lambda));
}

void frmVzduch::CalcAirLayerDetailed(bool showResults) {
    // Reads ε1, ε2, Tm and ΔT from fields 1, 2, 3 and 12.
    const calc::AirLayerResult r = calc::CalcAirLayerDetailed(AirInput(*this, 1, 2, 3, 12));
    txtLambda->setText(r.valid ? calc::Format(r.lambda, "###0.000") : kNoResult);
    if (showResults) {
        calc::ShowResultsBox(calc::ResultLine(6473, r.ha, "fixed", " W/m2K") +
                             calc::ResultLine(6472, r.hr, "fixed", " W/m2K") + kCrLf + ResistanceAndLambda(r.r, r.lambda));
    }
}

void frmVzduch::CalcSmallCavity(bool showResults) {
    calc::AirLayerInput in = AirInput(*this, 4, 5, 6, 13);
    // The small-cavity method also needs the width b from txtNumber[7].
    in.b = calc::Value(txtNumber[7]);
    const calc::AirLayerResult r = calc::CalcSmallCavity(in);
    txtLambda->setText(r.valid ? calc::Format(r.lambda, "###0.000") : kNoResult);
    if (showResults) {
        calc::ShowResultsBox(calc::ResultLine(6473, r.ha, "fixed", " W/m2K") +
                             calc::ResultLine(6472, r.hr, "fixed", " W/m2K") + kCrLf + ResistanceAndLambda(r.r, r.lambda));
    }
}

namespace {

// The results box of the two strip methods; `withP` adds the parameter p.
QString CompositeText(const calc::CompositeResult& r, bool withP) {
    // Lines in order: upper and lower bound, optional p, then the total, a blank line, R and λ.
    QString text = calc::ResultLine(6474, r.upper, "fixed", " m2K/W") + calc::ResultLine(6475, r.lower, "fixed", " m2K/W");
    if (withP) text += calc::ResultLine(6477, r.p, "fixed", "");
    text += calc::ResultLine(6476, r.rt, "fixed", " m2K/W") + kCrLf + calc::ResultLine(6470, r.r, "fixed", " m2K/W") +
            kCrLf + calc::ResultLine(6471, r.lambda, "##0.000", " W/mK");
    return text;
}

}  // namespace

void frmVzduch::CalcInhomogeneousLayer(bool showResults) {
    calc::TwoMaterialInput in;
    in.d = calc::Value(txtD[0]);
    in.s = calc::Value(txtD[1]);
    in.b = calc::Value(txtD[2]);
    in.lambda1 = calc::Value(txtLa[0]);
    in.lambda2 = calc::Value(txtLa[1]);
    in.c1 = calc::Value(txtC[0]);
    in.c2 = calc::Value(txtC[1]);
    in.rho1 = calc::Value(txtRo[0]);
    in.rho2 = calc::Value(txtRo[1]);
    const calc::CompositeResult r = calc::CalcInhomogeneousLayer(in);
    // On an invalid result only txtLambda changes; the c and ρ boxes keep their old texts.
    if (!r.valid) {
        txtLambda->setText(kNoResult);
        return;
    }
    txtLambda->setText(calc::Format(r.lambda, "###0.000"));
    const bool withCRo = chkVlivRoC[0]->isChecked();
    // With the switch off, c and ρ are marked "-100" even though they were computed.
    txtCVysl->setText(withCRo ? calc::Format(r.c, "####0.0") : kNoResult);
    txtRoVysl->setText(withCRo ? calc::Format(r.rho, "####0.0") : kNoResult);
    if (showResults) calc::ShowResultsBox(CompositeText(r, false));
}

void frmVzduch::CalcMetalProfileLayer(bool showResults) {
    calc::ProfileInput in;
    in.w = calc::Value(txtD[3]);
    in.s = calc::Value(txtD[4]);
    in.d = calc::Value(txtD[5]);
    in.t = calc::Value(txtD[6]);
    // Any list item other than 0 counts as the CD profile.
    in.cd = cmbTypCW->currentIndex() != 0;
    in.airInside = chkVzduch->isChecked();
    in.lambdaMetal = calc::Value(txtLa[2]);
    in.lambdaBase = calc::Value(txtLa[3]);
    in.cMetal = calc::Value(txtC[2]);
    in.cBase = calc::Value(txtC[3]);
    in.rhoMetal = calc::Value(txtRo[2]);
    in.rhoBase = calc::Value(txtRo[3]);
    const calc::CompositeResult r = calc::CalcMetalProfileLayer(in);
    if (!r.valid) {
        txtLambda->setText(kNoResult);
        return;
    }
    txtLambda->setText(calc::Format(r.lambda, "###0.000"));
    const bool withCRo = chkVlivRoC[1]->isChecked();
    txtCVysl->setText(withCRo ? calc::Format(r.c, "####0.0") : kNoResult);
    txtRoVysl->setText(withCRo ? calc::Format(r.rho, "####0.0") : kNoResult);
    // The profile method's box also lists p.
    if (showResults) calc::ShowResultsBox(CompositeText(r, true));
}

namespace {

// A null chi leaves out the χ line; only the anchor method passes one.
QString PointBridgeText(const float* chi, float lambda) {
    QString text = kCrLf + QStringLiteral("   ") + T(6469) + kCrLf + kCrLf;
    if (chi) text += QStringLiteral("   ") + T(7018) + calc::Format(*chi, "####0.000") + QStringLiteral(" W/K") + kCrLf + kCrLf;
    return text + QStringLiteral("   ") + T(6471) + calc::Format(lambda, "####0.000") + QStringLiteral(" W/mK");
}

}  // namespace

void frmVzduch::CalcAnchorChi(bool showResults) {
    calc::AnchorInput in;
    in.dWall = calc::Value(txtLa[6]);
    in.lambdaWall = calc::Value(txtLa[10]);
    in.dWasher = calc::Value(txtLa[7]);
    in.lambdaWasher = calc::Value(txtLa[11]);
    in.dInsulation = calc::Value(txtLa[8]);
    in.lambdaInsulation = calc::Value(txtLa[13]);
    in.steel = Combo1->currentIndex() != 0;
    in.count = calc::Value(txtLa[12]);
    in.surcharge = calc::Value(txtLa[9]);
    const calc::AnchorResult r = calc::CalcAnchorChi(in);
    // The range refusal is shown without stopping the method: a valid result is still written.
    if (r.outOfRange) calc::ShowRefusal(T(7013) + kCrLf + T(7008));
    if (!r.valid) {
        txtLambda->setText(kNoResult);
        return;
    }
    txtLambda->setText(calc::Format(r.lambda, "###0.000"));
    if (showResults) calc::ShowResultsBox(PointBridgeText(&r.chi, r.lambda));
}

void frmVzduch::CalcFastenerCorrection(bool showResults) {
    calc::FastenerInput in;
    in.d0 = calc::Value(txtLa[14]);
    in.lambdaInsulation = calc::Value(txtLa[15]);
    in.u = calc::Value(txtLa[16]);
    in.rsi = calc::Value(txtLa[17]);
    in.rse = calc::Value(txtLa[18]);
    // Tells the calculation whether txtLa[19] holds a χ or a λ.
    in.chiKnown = chkChi->isChecked();
    in.lambdaOrChi = calc::Value(txtLa[19]);
    in.area = calc::Value(txtLa[20]);
    in.count = calc::Value(txtLa[21]);
    in.recess = calc::Value(txtD[7]);
    const calc::FastenerResult r = calc::CalcFastenerCorrection(in);
    // A message from the fastener calculation is likewise shown, and the result is still written
    // when valid.
    if (r.message) calc::ShowRefusal(T(r.message));
    if (!r.valid) {
        txtLambda->setText(kNoResult);
        return;
    }
    txtLambda->setText(calc::Format(r.lambda, "###0.000"));
    if (showResults) calc::ShowResultsBox(PointBridgeText(nullptr, r.lambda));
}

void frmVzduch::CalcWeightedAverage(bool showResults) {
    calc::WeightedInput in;
    in.lambda1 = calc::Value(txtLa[5]);
    in.c1 = calc::Value(txtC[5]);
    in.rho1 = calc::Value(txtRo[5]);
    in.lambda2 = calc::Value(txtLa[4]);
    in.c2 = calc::Value(txtC[4]);
    in.rho2 = calc::Value(txtRo[4]);
    in.area = calc::Value(txtNumber[10]);
    in.count = calc::Value(txtNumber[11]);
    const calc::WeightedResult r = calc::CalcWeightedAverage(in);
    if (!r.valid) {
        txtLambda->setText(kNoResult);
        return;
    }
    txtLambda->setText(calc::Format(r.lambda, "###0.000"));
    const bool withCRo = chkVlivRoC[2]->isChecked();
    txtCVysl->setText(withCRo ? calc::Format(r.c, "####0.0") : kNoResult);
    txtRoVysl->setText(withCRo ? calc::Format(r.rho, "####0.0") : kNoResult);
    if (showResults) calc::ShowResultsBox(PointBridgeText(nullptr, r.lambda));
}

void frmVzduch::CalcApproximate() {
    // Takes only the base λ and the factor. On failure it shows the refusal and marks txtLambda.
    const calc::ApproximateResult r = calc::CalcApproximate(calc::Value(txtNumber[8]), calc::Value(txtNumber[9]));
    if (!r.valid) {
        calc::ShowRefusal(T(r.message));
        txtLambda->setText(kNoResult);
        return;
    }
    txtLambda->setText(calc::Format(r.lambda, "###0.000"));
}

}  // namespace kv
