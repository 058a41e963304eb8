#include "common/texts.h"
#include "main/catalogues/frmkatalog.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QResizeEvent>
#include <QTabWidget>
#include <QTreeWidget>
#include <algorithm>
#include <cstdlib>

#include "common/files.h"
#include "common/numbers.h"
#include "common/textbox.h"
#include "main/catalogues/catalogue_form.h"
#include "main/catalogues/frmdelete.h"
#include "main/catalogues/frmfindlist.h"
#include "main/catalogues/frmvyberkat.h"
#include "main/catalogues/katalog_schema.h"
#include "main/catalogues/material_rules.h"
#include "main/core/frmsetkat.h"
#include "main/core/meze.h"
#include "main/core/shared_state.h"
#include "platform/core/numtext.h"
#include "platform/qt/datasource.h"
#include "platform/qt/forms.h"
#include "platform/qt/settings.h"
#include "platform/qt/strings.h"
#include "platform/qt/twips.h"
#include "platform/qt/ui.h"

namespace kv {

namespace {

const QString kCategoryKey = QStringLiteral("C:");
const QString kMaterialKey = QStringLiteral("M:");
constexpr int kBoxHeight = 285;
// The boxes of the design values: where they start, how wide they are, and
// how wide while a range warning sits at their right end.
constexpr int kDesignBoxLeft = 3960, kDesignBoxWidth = 1200, kDesignBoxNarrow = 1068;
// Tops inside a tab page are given from the tab control's top edge; the
// page itself starts below the tab bar.
constexpr int kTabBar = 360;


bool SortingOn() { return CatalogueOptionOn(QStringLiteral("Sorting")); }
bool EditingOn() { return CatalogueOptionOn(QStringLiteral("Enabled")); }

QLabel* Label(QWidget* parent, const QString& name, const QString& text, int l, int t, int w, int h = 255) {
    return CatalogueLabel(parent, name, text, l, t, w, h);
}

QLineEdit* Box(QWidget* parent, const QString& name, int l, int t, int w) {
    return CatalogueBox(parent, name, l, t, w, kBoxHeight);
}

QGroupBox* Frame(QWidget* parent, const QString& name, int l, int t, int w, int h) {
    auto* f = plat::MakeControl<QGroupBox>(parent, name);
    plat::SetGeometryTwips(*f, l, t, w, h);
    return f;
}

}  // namespace

struct frmKatalog::Field {
    QLineEdit* box = nullptr;
    std::array<QLineEdit*, 2>* clip = nullptr;  // null: not stored
    QPushButton* panel = nullptr;               // null: no range test
    float min = 0, max = 0;
    bool maxIsDeltaAir = false;
    int normalW = 0, narrowW = 0;
    int nameId = 0;
    int ring = 0;
    bool numeric = true;
};

frmKatalog::frmKatalog() {
    setObjectName(QStringLiteral("frmKatalog"));
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    Data1 = new plat::DataSource(this);
    Data2 = new plat::DataSource(this);
    Data1->setObjectName(QStringLiteral("Data1"));
    Data2->setObjectName(QStringLiteral("Data2"));
    for (plat::DataSource* ds : {Data1, Data2}) ds->SetNumberText(CatalogueStoredText, CatalogueStoredValue);
    Data1->beforeMove = [this](plat::MoveReason r, bool changed) { return beforeMove(0, r, changed); };
    Data2->beforeMove = [this](plat::MoveReason r, bool changed) { return beforeMove(1, r, changed); };
    Data1->afterMove = [this] { afterMove(0); };
    Data2->afterMove = [this] { afterMove(1); };

    buildLayout();
    bindCopies();
    wireFields();
    setCaptions();

    OwnPath = JoinPath(CatDir, QStringLiteral("katal32.mdb"));
    StandardPath = JoinPath(CatDir, QStringLiteral("katal32bp.mdb"));
    FirstOwnFill = FirstStandardFill = true;
    Data1->SetDatabaseName(OwnPath);
    Data2->SetDatabaseName(StandardPath);
    Data1->SetRecordSource(KatalogSchema().table);
    Data2->SetRecordSource(KatalogSchema().table);
    Data2->SetReadOnly(true);

    if (openCatalogue(OwnPath, " KATAL32.MDB ") && openCatalogue(StandardPath, " KATAL32BP.MDB ")) {
        LoadCatalogues();
        RecordChanged = NameChanged = false;
        applyCatalogueRights();
    } else {
        chkShow->setChecked(false);
    }
    // Enter belongs to the boxes and trees, never to a button of the window.
    for (QPushButton* b : findChildren<QPushButton*>()) b->setAutoDefault(false);
    Form_Resize();
    LoadHeight = plat::HeightTwips(*this);
    LoadWidth = plat::WidthTwips(*this);
    // Its resizes hold the height and the least width, also after a drag of
    // the frame.
    plat::KeepOwnSize(*this);
}

frmKatalog::~frmKatalog() = default;

QTreeWidget* frmKatalog::tree(int catalogue) const { return catalogue == 1 ? TreeView2 : TreeView1; }
plat::DataSource* frmKatalog::data(int catalogue) const { return catalogue == 1 ? Data2 : Data1; }

void frmKatalog::buildLayout() {
    plat::ResizeTwips(*this, 12180, 6585);

    // ---- catalogues (left) ----
    SSTab2 = plat::MakeControl<QTabWidget>(this, QStringLiteral("SSTab2"));
    plat::SetGeometryTwips(*SSTab2, 75, 90, 4935, 5505);
    for (int cat = 0; cat < 2; ++cat) {
        auto* page = new QWidget;
        auto* find = plat::MakeControl<QPushButton>(page, cat == 0 ? QStringLiteral("cmdFind") : QStringLiteral("cmdFind2"));
        plat::SetGeometryTwips(*find, 120, 480 - kTabBar, 4665, 300);
        auto* tv = plat::MakeControl<QTreeWidget>(page, cat == 0 ? QStringLiteral("TreeView1") : QStringLiteral("TreeView2"));
        tv->setHeaderHidden(true);
        tv->setColumnCount(1);
        plat::SetGeometryTwips(*tv, 120, 900 - kTabBar, 4665, 4095);
        auto* count = plat::MakeControl<QLabel>(page, cat == 0 ? QStringLiteral("SSPanel3") : QStringLiteral("SSPanel1"));
        count->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        count->setAlignment(Qt::AlignCenter);
        plat::SetGeometryTwips(*count, 120, 5100 - kTabBar, 4665, 240);
        SSTab2->addTab(page, QString());
        (cat == 0 ? cmdFind : cmdFind2) = find;
        (cat == 0 ? TreeView1 : TreeView2) = tv;
        (cat == 0 ? SSPanel3 : SSPanel1) = count;
    }

    // ---- properties (right) ----
    SSTab1 = plat::MakeControl<QTabWidget>(this, QStringLiteral("SSTab1"));
    plat::SetGeometryTwips(*SSTab1, 5220, 90, 6645, 5505);
    QWidget* pages[4];
    for (auto& p : pages) {
        p = new QWidget;
        SSTab1->addTab(p, QString());
    }

    // page 0: design values
    QWidget* p0 = pages[0];
    Label(p0, QStringLiteral("Label23"), QString(), 165, 705 - kTabBar, 1050);
    txtNazev = Box(p0, QStringLiteral("txtNazev"), 1275, 630 - kTabBar, 5190);
    auto* f8 = Frame(p0, QStringLiteral("Frame3D8"), 165, 1080 - kTabBar, 6300, 2610);
    const int rowTop[5] = {355, 885, 1245, 1725, 2085};
    const char* rowLabel[5] = {"Label22", "Label20", "Label19", "Label14", "Label15"};
    const char* unit[5] = {"W/mK", "J/kgK", "kg/m3", "", ".10^-9 s"};
    QLineEdit** rowBox[5] = {&txtLambdaP, &txtCp, &txtRop, &txtMip, &txtDeltaP};
    const char* rowName[5] = {"txtLambdaP", "txtCp", "txtRop", "txtMip", "txtDeltaP"};
    const char* panelName[5] = {"cmdLambdaP", "cmdCp", "cmdRop", "cmdMip", "cmdDeltaP"};
    QPushButton** rowPanel[5] = {&cmdLambdaP, &cmdCp, &cmdRop, &cmdMip, &cmdDeltaP};
    // Every box holds a Single's longest text ("0.0001234567"), δ's too,
    // with the button of the air's δ between δ's box and its unit.
    for (int i = 0; i < 5; ++i) {
        Label(f8, QString::fromLatin1(rowLabel[i]), QString(), 195, rowTop[i], 3705);
        *rowBox[i] = Box(f8, QString::fromLatin1(rowName[i]), kDesignBoxLeft, rowTop[i], kDesignBoxWidth);
        *rowPanel[i] = CatalogueRangePanel(f8, QString::fromLatin1(panelName[i]), kDesignBoxLeft, rowTop[i],
                                           kDesignBoxWidth, kDesignBoxNarrow, kBoxHeight);
        Label(f8, QStringLiteral("lblUnit%1").arg(i), QString::fromLatin1(unit[i]), 5550, rowTop[i], 700);
    }
    cmdSet = plat::MakeControl<QPushButton>(f8, QStringLiteral("cmdSet"), QStringLiteral("…"));
    plat::SetGeometryTwips(*cmdSet, kDesignBoxLeft + kDesignBoxWidth + 30, 2085, 300, 288);
    auto* f6 = Frame(p0, QStringLiteral("Frame3D6"), 165, 3840 - kTabBar, 6300, 1500);
    optVypoctova = plat::MakeControl<QRadioButton>(f6, QStringLiteral("optVypoctova"));
    optCharakter = plat::MakeControl<QRadioButton>(f6, QStringLiteral("optCharakter"));
    optVypoctena = plat::MakeControl<QRadioButton>(f6, QStringLiteral("optVypoctena"));
    plat::SetGeometryTwips(*optVypoctova, 195, 360, 5900, 285);
    plat::SetGeometryTwips(*optCharakter, 195, 720, 5900, 285);
    plat::SetGeometryTwips(*optVypoctena, 195, 1080, 5900, 285);
    optVypoctova->setChecked(true);

    // page 1: conditions of use
    QWidget* p1 = pages[1];
    for (int k = 0; k < 3; ++k) {
        QWidget* p = pages[k + 1];
        Label(p, plat::ControlArrayName(QStringLiteral("Label17"), k), QString(), 165, 705 - kTabBar, 1050);
        txtNazev2[size_t(k)] = Box(p, plat::ControlArrayName(QStringLiteral("txtNazev2"), k), 1275, 630 - kTabBar, 5190);
        txtNazev2[size_t(k)]->setReadOnly(true);
    }
    auto* f1 = Frame(p1, QStringLiteral("Frame3D1"), 165, 1080 - kTabBar, 4470, 2115);
    const int charTop[4] = {252, 720, 1188, 1650};
    const char* charLabel[4] = {"Label5", "Label7", "Label1", "Label8"};
    const char* charName[4] = {"txtLambdaK", "txtZw", "txtFu", "txtWmk"};
    QLineEdit** charBox[4] = {&txtLambdaK, &txtZw, &txtFu, &txtWmk};
    for (int i = 0; i < 4; ++i) {
        Label(f1, QString::fromLatin1(charLabel[i]), QString(), 120, charTop[i], 2760, 450);
        *charBox[i] = Box(f1, QString::fromLatin1(charName[i]), 2940, charTop[i], 876);
    }
    cmdLambdaK = CatalogueRangePanel(f1, QStringLiteral("cmdLambdaK"), 2940, charTop[0], 876, 744, kBoxHeight);
    cmdWmk = CatalogueRangePanel(f1, QStringLiteral("cmdWmk"), 2940, charTop[3], 876, 744, kBoxHeight);
    Label(f1, QStringLiteral("lblUnitK"), QStringLiteral("W/mK"), 3870, charTop[0], 560);
    Label(f1, QStringLiteral("lblUnitWmk"), QStringLiteral("%"), 3870, charTop[3], 560);
    auto* f3 = Frame(p1, QStringLiteral("Frame3D3"), 4755, 1080 - kTabBar, 1710, 1440);
    optVnejsiStenova = plat::MakeControl<QRadioButton>(f3, QStringLiteral("optVnejsiStenova"));
    optVnejsiStresni = plat::MakeControl<QRadioButton>(f3, QStringLiteral("optVnejsiStresni"));
    optVnitrni = plat::MakeControl<QRadioButton>(f3, QStringLiteral("optVnitrni"));
    plat::SetGeometryTwips(*optVnejsiStenova, 120, 300, 1500, 285);
    plat::SetGeometryTwips(*optVnejsiStresni, 120, 660, 1500, 285);
    plat::SetGeometryTwips(*optVnitrni, 120, 1020, 1500, 285);
    optVnejsiStenova->setChecked(true);
    auto* f2 = Frame(p1, QStringLiteral("Frame3D2"), 165, 3360 - kTabBar, 3105, 1950);
    Label(f2, QStringLiteral("Label10"), QString(), 120, 288, 2000);
    txtZ2 = Box(f2, QStringLiteral("txtZ2"), 2160, 288, 588);
    Label(f2, plat::ControlArrayName(QStringLiteral("Label11"), 0), QString(), 120, 840, 2000);
    txtWmp = Box(f2, QStringLiteral("txtWmp"), 2160, 840, 588);
    cmdWmp = CatalogueRangePanel(f2, QStringLiteral("cmdWmp"), 2160, 840, 588, 456, kBoxHeight);
    Label(f2, QStringLiteral("lblUnitWmp"), QStringLiteral("%"), 2800, 840, 250);
    Label(f2, QStringLiteral("Label13"), QString(), 120, 1200, 2900, 700);
    auto* f5 = Frame(p1, QStringLiteral("Frame3D5"), 3390, 3360 - kTabBar, 3075, 1185);
    Label(f5, plat::ControlArrayName(QStringLiteral("Label11"), 2), QString(), 120, 336, 1950);
    txtTi = Box(f5, QStringLiteral("txtTi"), 2100, 336, 588);
    cmdTi = CatalogueRangePanel(f5, QStringLiteral("cmdTi"), 2100, 336, 588, 456, kBoxHeight);
    Label(f5, QStringLiteral("lblUnitTi"), QStringLiteral("C"), 2740, 336, 250);
    Label(f5, plat::ControlArrayName(QStringLiteral("Label11"), 1), QString(), 120, 672, 1950);
    txtFii = Box(f5, QStringLiteral("txtFii"), 2100, 672, 588);
    cmdFii = CatalogueRangePanel(f5, QStringLiteral("cmdFii"), 2100, 672, 588, 456, kBoxHeight);
    Label(f5, QStringLiteral("lblUnitFii"), QStringLiteral("%"), 2740, 672, 250);
    txtTi->setText(QStringLiteral("21"));
    txtFii->setText(QStringLiteral("50"));
    txtWmp->setText(QStringLiteral("0"));
    chkKondenzuje = plat::MakeControl<QCheckBox>(p1, QStringLiteral("chkKondenzuje"));
    plat::SetGeometryTwips(*chkKondenzuje, 3360, 4680 - kTabBar, 3100, 285);
    chkKondenzuje->setChecked(true);
    chkNaStyku = plat::MakeControl<QCheckBox>(p1, QStringLiteral("chkNaStyku"));
    plat::SetGeometryTwips(*chkNaStyku, 3360, 4980 - kTabBar, 3100, 285);
    Command1 = plat::MakeControl<QPushButton>(p1, QStringLiteral("Command1"), QStringLiteral("Info"));
    plat::SetGeometryTwips(*Command1, 5715, 2760 - kTabBar, 750, 375);

    // page 2: thickness and further data
    QWidget* p2 = pages[2];
    auto* sp2 = plat::MakeControl<QFrame>(p2, QStringLiteral("SSPanel2"));
    sp2->setFrameStyle(QFrame::Panel | QFrame::Raised);
    plat::SetGeometryTwips(*sp2, 165, 1200 - kTabBar, 6315, 1995);
    Label(sp2, plat::ControlArrayName(QStringLiteral("Label11"), 3), QString(), 120, 180, 2450);
    cmbD = plat::MakeControl<QComboBox>(sp2, QStringLiteral("cmbD"));
    plat::SetGeometryTwips(*cmbD, 2640, 150, 1776, 315);
    Label(sp2, QStringLiteral("lblUnitD"), QStringLiteral("m"), 4500, 180, 300);
    Label(sp2, plat::ControlArrayName(QStringLiteral("Label11"), 5), QString(), 120, 600, 6100, 500);
    Label(sp2, plat::ControlArrayName(QStringLiteral("Label11"), 6), QStringLiteral("d=aaa;aaa;aaa;aaa mm"), 2640, 1100, 3000);
    Label(sp2, plat::ControlArrayName(QStringLiteral("Label11"), 7), QString(), 120, 1400, 6100);
    Label(sp2, plat::ControlArrayName(QStringLiteral("Label11"), 8), QString(), 120, 1650, 6100);
    auto* sp4 = plat::MakeControl<QFrame>(p2, QStringLiteral("SSPanel4"));
    sp4->setFrameStyle(QFrame::Panel | QFrame::Raised);
    plat::SetGeometryTwips(*sp4, 165, 3360 - kTabBar, 6315, 1995);
    Label(sp4, plat::ControlArrayName(QStringLiteral("Label11"), 11), QString(), 120, 180, 2450);
    txtMi[0] = Box(sp4, plat::ControlArrayName(QStringLiteral("txtMi"), 0), 2640, 150, 1215);
    Label(sp4, plat::ControlArrayName(QStringLiteral("Label11"), 13), QString(), 3900, 180, 1100);
    txtMi[1] = Box(sp4, plat::ControlArrayName(QStringLiteral("txtMi"), 1), 5040, 150, 975);
    Label(sp4, plat::ControlArrayName(QStringLiteral("Label11"), 12), QString(), 120, 560, 6100, 780);
    Label(sp4, plat::ControlArrayName(QStringLiteral("Label11"), 10), QString(), 120, 1380, 6100);
    Label(sp4, plat::ControlArrayName(QStringLiteral("Label11"), 9), QString(), 120, 1650, 6100);

    // page 3: notes
    tNotes = plat::MakeControl<QPlainTextEdit>(pages[3], QStringLiteral("tNotes"));
    plat::SetGeometryTwips(*tNotes, 180, 1150 - kTabBar, 6285, 4160);
    tNotes->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);

    // ---- button band ----
    Shape1 = plat::MakeControl<QFrame>(this, QStringLiteral("Shape1"));
    Shape1->setFrameStyle(QFrame::Box | QFrame::Plain);
    plat::SetGeometryTwips(*Shape1, 0, 5700, 12540, 1095);
    Shape1->lower();
    auto button = [this](const QString& name, int left) {
        auto* b = plat::MakeControl<QPushButton>(this, name);
        b->setAutoDefault(false);
        plat::SetGeometryTwips(*b, left, 5835, 2355, 624);
        return b;
    };
    cmdPridat = button(QStringLiteral("cmdPridat"), 135);
    cmdUlozit = button(QStringLiteral("cmdUlozit"), 135);
    cmdVymazat = button(QStringLiteral("cmdVymazat"), 2715);
    cmdNeulozit = button(QStringLiteral("cmdNeulozit"), 2715);
    cmdPouzit = button(QStringLiteral("cmdPouzit"), 6960);
    cmdNavrat = button(QStringLiteral("cmdNavrat"), 9510);
    cmdUlozit->hide();
    cmdNeulozit->hide();

    // ---- hidden controls, outside the visible client area ----
    chkShow = plat::MakeControl<QCheckBox>(this, QStringLiteral("chkShow"));
    chkShow->setChecked(true);
    chkShow->hide();
    optPouzit = plat::MakeControl<QRadioButton>(this, QStringLiteral("optPouzit"));
    optPouzit->setAutoExclusive(false);
    optPouzit->hide();
    txtLambda = plat::MakeControl<QLineEdit>(this, QStringLiteral("txtLambda"), QStringLiteral("-100"));
    txtLambda->hide();
    cmdGoTo = plat::MakeControl<QPushButton>(this, QStringLiteral("cmdGoTo"));
    cmdGoTo->hide();
    auto clips = [this](std::array<QLineEdit*, 2>& arr, const QString& name) {
        for (int i = 0; i < 2; ++i) {
            arr[size_t(i)] = plat::MakeArrayControl<QLineEdit>(this, name, i);
            arr[size_t(i)]->hide();
        }
    };
    clips(txtNazevClip, QStringLiteral("txtNazevClip"));
    clips(txtLambdaPClip, QStringLiteral("txtLambdaPClip"));
    clips(txtCpClip, QStringLiteral("txtCpClip"));
    clips(txtRopClip, QStringLiteral("txtRopClip"));
    clips(txtMipClip, QStringLiteral("txtMipClip"));
    clips(txtDeltaPClip, QStringLiteral("txtDeltaPClip"));
    clips(txtLambdaKClip, QStringLiteral("txtLambdaKClip"));
    clips(txtZwClip, QStringLiteral("txtZwClip"));
    clips(txtFuClip, QStringLiteral("txtFuClip"));
    clips(txtWmKClip, QStringLiteral("txtWmKClip"));
    clips(txtZ2Clip, QStringLiteral("txtZ2Clip"));
    for (int i = 0; i < 2; ++i) {
        tNotesClip[size_t(i)] = plat::MakeArrayControl<QPlainTextEdit>(this, QStringLiteral("tNotesClip"), i);
        tNotesClip[size_t(i)]->hide();
    }
}

void frmKatalog::bindCopies() {
    const std::pair<std::array<QLineEdit*, 2>*, const char*> pairs[] = {
        {&txtNazevClip, "nazev"}, {&txtLambdaPClip, "LambdaP"}, {&txtCpClip, "c"},
        {&txtRopClip, "Ro"},      {&txtMipClip, "Mi"},          {&txtDeltaPClip, "delta"},
        {&txtLambdaKClip, "LambdaK"}, {&txtZwClip, "Zw"},       {&txtFuClip, "Fu"},
        {&txtWmKClip, "Wmk"},     {&txtZ2Clip, "z2"}};
    for (const auto& [arr, column] : pairs) {
        Data1->Bind((*arr)[0], QString::fromLatin1(column));
        Data2->Bind((*arr)[1], QString::fromLatin1(column));
    }
    Data1->Bind(tNotesClip[0], QStringLiteral("Poznamka"));
    Data2->Bind(tNotesClip[1], QStringLiteral("Poznamka"));
}

void frmKatalog::wireFields() {
    auto add = [this](QLineEdit* box, std::array<QLineEdit*, 2>* clip, QPushButton* panel, float min, float max,
                      int normalW, int narrowW, int nameId, int ring, bool numeric = true) {
        Field f;
        f.box = box;
        f.clip = clip;
        f.panel = panel;
        f.min = min;
        f.max = max;
        f.normalW = normalW;
        f.narrowW = narrowW;
        f.nameId = nameId;
        f.ring = ring;
        f.numeric = numeric;
        fields_.push_back(f);
    };
    add(txtNazev, &txtNazevClip, nullptr, 0, 0, 0, 0, 0, 0, false);
    const int w = kDesignBoxWidth, nw = kDesignBoxNarrow;
    add(txtLambdaP, &txtLambdaPClip, cmdLambdaP, 0.01f, 1000.0f, w, nw, 145, 0);
    add(txtCp, &txtCpClip, cmdCp, 10.0f, 6000.0f, w, nw, 142, 0);
    add(txtRop, &txtRopClip, cmdRop, 1.0f, 10000.0f, w, nw, 153, 0);
    add(txtMip, &txtMipClip, cmdMip, 1.0f, 1e7f, w, nw, 146, 0);
    add(txtDeltaP, &txtDeltaPClip, cmdDeltaP, 1e-8f, 0, w, nw, 143, 0);
    fields_.back().maxIsDeltaAir = true;
    add(txtLambdaK, &txtLambdaKClip, cmdLambdaK, 0.01f, 1000.0f, 876, 744, 145, 1);
    add(txtZw, &txtZwClip, nullptr, 0, 0, 0, 0, 0, 1);
    add(txtFu, &txtFuClip, nullptr, 0, 0, 0, 0, 0, 1);
    add(txtWmk, &txtWmKClip, cmdWmk, 0.0f, 100.0f, 876, 744, 158, 1);
    add(txtZ2, &txtZ2Clip, nullptr, 0, 0, 0, 0, 0, 1);
    add(txtWmp, nullptr, cmdWmp, 0.0f, 100.0f, 588, 456, 159, 1);
    add(txtTi, nullptr, cmdTi, 0.0f, 100.0f, 588, 456, 154, 1);
    add(txtFii, nullptr, cmdFii, 1.0f, 100.0f, 588, 456, 144, 1);

    keys_ = new plat::FocusKeyFilter(this);
    for (size_t i = 0; i < fields_.size(); ++i) {
        Field& f = fields_[i];
        connect(f.box, &QLineEdit::textChanged, this, [this, i] { fieldChanged(fields_[i]); });
        if (f.panel) connect(f.panel, &QPushButton::clicked, this, [this, i] { panelClicked(fields_[i]); });
        if (f.clip) {
            const bool isName = f.box == txtNazev;
            QLineEdit* clip0 = (*f.clip)[0];
            for (QLineEdit* c : *f.clip)
                connect(c, &QLineEdit::textChanged, this, [this, clip0, isName] { clipChanged(clip0, isName); });
        }
        keys_->attach(f.box);
    }
    for (QPlainTextEdit* c : tNotesClip)
        connect(c, &QPlainTextEdit::textChanged, this, [this] { clipChanged(tNotesClip[0], false); });
    // Notes mirror: the own catalogue's bound copy follows the notes box.
    connect(tNotes, &QPlainTextEdit::textChanged, this, [this] {
        if (SSTab2->currentIndex() == 0 && tNotesClip[0]->toPlainText() != tNotes->toPlainText())
            tNotesClip[0]->setPlainText(tNotes->toPlainText());
    });

    keys_->gotFocus = [this](QWidget* w) {
        if (auto* box = qobject_cast<QLineEdit*>(w)) SelectAllText(box);
    };
    keys_->keyDown = [this](QWidget* w, int& key, int shift) {
        Field* f = fieldOf(w);
        if (!f) return;
        if (f->numeric && (shift & 1) && key == 45) {
            key = 0;
            plat::Beep();
        }
        std::vector<QLineEdit*> ring;
        for (const Field& g : fields_)
            if (g.ring == f->ring) ring.push_back(g.box);
        const auto at = std::find(ring.begin(), ring.end(), f->box) - ring.begin();
        const auto n = ptrdiff_t(ring.size());
        if (key == 13) ring[size_t((at + 1) % n)]->setFocus();
        if ((shift & 2) && key == 37) ring[size_t((at + n - 1) % n)]->setFocus();
    };
    keys_->keyPress = [this](QWidget* w, int& key) {
        if (w == TreeView1 || w == TreeView2) {
            if (key == 13) {
                key = 0;
                TreeView_DblClick(w == TreeView2 ? 1 : 0);
            }
            return;
        }
        Field* f = fieldOf(w);
        if (!f) return;
        if (!f->numeric) {
            if (key == 13) key = 0;
            MaterialNameKeyPress(key);
            return;
        }
        MaterialNumberKeyPress(f->box, key);
    };
    keys_->keyUp = [this](QWidget* w, int key, int) {
        if (w == TreeView1 || w == TreeView2) {
            if ((key >= 33 && key <= 36) || key == 38 || key == 40) TreeView_Click(w == TreeView2 ? 1 : 0);
            return;
        }
        Field* f = fieldOf(w);
        if (f && f->numeric) FixDecimalSeparator(f->box);
    };
    keys_->lostFocus = [this](QWidget* w) {
        Field* f = fieldOf(w);
        if (!f) return;
        if (f->numeric) fieldLostFocus(*f);
        else nameLostFocus();
    };
    keys_->attach(TreeView1);
    keys_->attach(TreeView2);

    for (int cat = 0; cat < 2; ++cat) {
        connect(tree(cat), &QTreeWidget::itemClicked, this, [this, cat] { TreeView_Click(cat); });
        connect(tree(cat), &QTreeWidget::itemDoubleClicked, this, [this, cat] { TreeView_DblClick(cat); });
    }
    connect(SSTab2, &QTabWidget::currentChanged, this, [this] { SSTab2_Click(); });
    connect(cmdPouzit, &QPushButton::clicked, this, [this] { cmdPouzit_Click(); });
    connect(cmdNavrat, &QPushButton::clicked, this, [this] { cmdNavrat_Click(); });
    connect(cmdPridat, &QPushButton::clicked, this, [this] { cmdPridat_Click(); });
    connect(cmdUlozit, &QPushButton::clicked, this, [this] { cmdUlozit_Click(); });
    connect(cmdNeulozit, &QPushButton::clicked, this, [this] { cmdNeulozit_Click(); });
    connect(cmdVymazat, &QPushButton::clicked, this, [this] { cmdVymazat_Click(); });
    connect(cmdFind, &QPushButton::clicked, this, [this] { cmdFind_Click(0); });
    connect(cmdFind2, &QPushButton::clicked, this, [this] { cmdFind_Click(1); });
    connect(cmdSet, &QPushButton::clicked, this, [this] { cmdSet_Click(); });
    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
    connect(optVypoctena, &QRadioButton::clicked, this, [this] { optVypoctena_Click(); });
}

void frmKatalog::setCaptions() {
    auto set = [this](const char* name, int id) { SetCatalogueCaption(*this, name, id); };
    setWindowTitle(T(8971));
    SSTab1->setTabText(0, T(99));
    SSTab1->setTabText(1, T(100));
    SSTab1->setTabText(3, T(102));
    set("Label23", 103);
    set("Frame3D8", 104);
    set("Label22", 105);
    set("Label20", 106);
    set("Label19", 107);
    set("Label14", 108);
    set("Label15", 109);
    set("Frame3D6", 110);
    set("optVypoctova", 111);
    set("optCharakter", 112);
    set("optVypoctena", 113);
    set("cmdPouzit", 114);
    set("cmdNavrat", 115);
    set("cmdPridat", 116);
    set("cmdVymazat", 117);
    set("cmdUlozit", 118);
    set("cmdNeulozit", 119);
    set("cmdGoTo", 24);
    set("Label17_0", 103);
    set("Frame3D1", 120);
    set("Label5", 121);
    set("Label7", 122);
    set("Label8", 123);
    set("Frame3D3", 124);
    set("optVnejsiStenova", 125);
    set("optVnejsiStresni", 126);
    set("optVnitrni", 127);
    set("Frame3D2", 128);
    set("Label10", 129);
    set("Label11_0", 130);
    set("Label13", 131);
    set("Frame3D5", 132);
    set("Label11_2", 133);
    set("Label11_1", 134);
    set("chkKondenzuje", 135);
    set("chkNaStyku", 136);
    set("Label17_1", 103);
    set("Label11_3", 137);
    set("Label11_5", 138);
    set("Label11_7", 139);
    set("Label11_8", 140);
    set("Label17_2", 103);
    set("Label1", 7500);
    set("cmdFind", 7510);
    set("cmdFind2", 7510);
    cmdSet->setToolTip(T(6405));
    SSTab1->setTabText(2, T(6499));
    set("Label11_12", 6500);
    set("Label11_10", 6501);
    set("Label11_9", 6502);
    set("Label11_11", 6503);
    set("Label11_13", 6504);
    SSTab2->setTabText(0, T(8968));
    SSTab2->setTabText(1, T(8969));
}

bool frmKatalog::openCatalogue(const QString& path, const char* shownName) {
    return ProbeCatalogueDatabase(path, KatalogSchema().table, shownName);
}

void frmKatalog::LoadCatalogues() {
    const QStringList order{QStringLiteral("kategorie"), QStringLiteral("nazev")};
    Data1->SetRecordSource(KatalogSchema().table, SortingOn() ? order : QStringList());
    Data1->Refresh();
    Data2->SetRecordSource(KatalogSchema().table, SortingOn() ? order : QStringList());
    Data2->Refresh();
    FillMaterialTrees(0);
    FillMaterialTrees(1);
    CollapseMaterialTree(0);
    CollapseMaterialTree(1);
    for (int cat = 0; cat < 2; ++cat) {
        bool& first = cat == 0 ? FirstOwnFill : FirstStandardFill;
        if (!first) continue;
        if (cat == 0) SSTab1->setCurrentIndex(0);
        first = false;
        if (QTreeWidgetItem* top = tree(cat)->topLevelItem(0)) {
            top->setExpanded(true);
            if (top->childCount() > 0) tree(cat)->setCurrentItem(top->child(0));
        }
        if (cat == 1) TreeView_Click(1);
    }
}

void frmKatalog::FillMaterialTrees(int catalogue) {
    QTreeWidget* tv = tree(catalogue);
    plat::RecordSetClone clone = data(catalogue)->Clone();
    tv->clear();
    auto& nodes = nodes_[catalogue];
    nodes.clear();
    // No limit on the number of categories.
    QStringList categories;
    QHash<QString, QTreeWidgetItem*> categoryNode;
    QSet<QString> materialKeys;
    QTreeWidgetItem* last = nullptr;
    for (clone.MoveFirst(); !clone.Eof(); clone.MoveNext()) {
        const QString k = clone.Text(QStringLiteral("kategorie"));
        if (categories.contains(k)) continue;
        auto* node = new QTreeWidgetItem(tv, QStringList{k});
        node->setData(0, Qt::UserRole, kCategoryKey + k);
        categories << k;
        categoryNode.insert(k, node);
        nodes.push_back(node);
        last = node;
    }
    for (clone.MoveFirst(); !clone.Eof(); clone.MoveNext()) {
        const QString k = clone.Text(QStringLiteral("kategorie"));
        const QString name = clone.Text(QStringLiteral("nazev"));
        QTreeWidgetItem* parent = categoryNode.value(k);
        if (!parent || name.isEmpty()) continue;
        const QString key = kMaterialKey + name;
        if (materialKeys.contains(key)) {
            // The error of a key given twice; the fill goes on without the node.
            plat::MsgBox(T(35602) + QStringLiteral(" (") + name + QStringLiteral(")"));
            continue;
        }
        materialKeys.insert(key);
        auto* node = new QTreeWidgetItem(parent, QStringList{name});
        node->setData(0, Qt::UserRole, key);
        nodes.push_back(node);
        last = node;
    }
    if (last) tv->scrollToItem(last);
    (catalogue == 1 ? SSPanel1 : SSPanel3)->setText(QString::number(clone.RecordCount()) + T(163));
}

void frmKatalog::CollapseMaterialTree(int catalogue) { CollapseCategoryNodes(nodes_[catalogue]); }

bool frmKatalog::IsMaterialNode(const QTreeWidgetItem* node) const {
    return node && node->data(0, Qt::UserRole).toString().startsWith(kMaterialKey);
}

QList<QTreeWidgetItem*> frmKatalog::MaterialNodes(int catalogue) const {
    QList<QTreeWidgetItem*> out;
    for (QTreeWidgetItem* node : nodes_[catalogue])
        if (IsMaterialNode(node)) out << node;
    return out;
}

QStringList frmKatalog::CategoriesWithItems(int catalogue) const { return CategoriesWithRecords(nodes_[catalogue]); }

void frmKatalog::ShowMaterialRecord() {
    const size_t i = SSTab2->currentIndex() == 1 ? 1 : 0;
    txtNazev->setText(txtNazevClip[i]->text());
    for (QLineEdit* copy : txtNazev2) copy->setText(txtNazevClip[i]->text());
    if (tNotes->toPlainText() != tNotesClip[i]->toPlainText()) tNotes->setPlainText(tNotesClip[i]->toPlainText());
    txtLambdaK->setText(txtLambdaKClip[i]->text());
    txtZw->setText(txtZwClip[i]->text());
    txtFu->setText(txtFuClip[i]->text());
    txtWmk->setText(txtWmKClip[i]->text());
    txtZ2->setText(txtZ2Clip[i]->text());
    txtLambdaP->setText(txtLambdaPClip[i]->text());
    txtCp->setText(txtCpClip[i]->text());
    txtRop->setText(txtRopClip[i]->text());
    txtMip->setText(txtMipClip[i]->text());
    txtDeltaP->setText(txtDeltaPClip[i]->text());
}

void frmKatalog::FillProductionThicknesses() {
    cmbD->clear();
    const ThicknessList list = ProductionThicknesses(tNotes->toPlainText());
    cmbD->addItems(list.entries);
    cmbD->setCurrentIndex(list.selected);
}

void frmKatalog::ShowWinterSummerMu() {
    const WinterSummerMu mu = WinterSummerFactors(tNotes->toPlainText(), txtMip->text());
    txtMi[0]->setText(mu.winter);
    txtMi[1]->setText(mu.summer);
}

void frmKatalog::showRecordAll() {
    ShowMaterialRecord();
    FillProductionThicknesses();
    ShowWinterSummerMu();
}

bool frmKatalog::OwnNameExists(const QString& name, const QString* except) {
    return NameAmongRecords(MaterialNodes(0), name, except);
}

void frmKatalog::CommitOwnRecord(bool refocus) {
    if (!Data1->Updatable()) {
        plat::Beep();
        plat::MsgBox(T(162), plat::vbCritical, T(28));
        return;
    }
    bool failed = false;
    auto reload = [this] {
        plat::HourglassGuard busy;
        Data1->Refresh();
        FillMaterialTrees(0);
        CollapseMaterialTree(0);
        Data1->FindFirst(QStringLiteral("nazev"), RecordName);
        showRecordAll();
    };
    if (Data1->EditMode() == plat::DataSource::EditAdd) {
        if (!Data1->Update()) {
            failed = true;
        } else if (Data1->EditMode() == plat::DataSource::EditNone) {
            Data1->MoveLast();
            RecordName = Data1->Text(QStringLiteral("nazev"));
            reload();
        }
    } else {
        bool save = false;
        if (RecordChanged) {
            if (plat::MsgBox(T(161), plat::vbYesNo + plat::vbQuestion, T(157)) == plat::vbYes) {
                // The record's own node is left out: changing only the letter
                // case of its name is no clash.
                const QString stored = Data1->Text(QStringLiteral("nazev"));
                if (NameChanged && OwnNameExists(txtNazev->text(), Data1->HasCurrent() ? &stored : nullptr)) {
                    plat::Beep();
                    plat::MsgBox(T(155), plat::vbExclamation, T(28));
                } else {
                    save = true;
                    if (!Data1->UpdateRecord()) failed = true;
                }
            }
        }
        if (!failed) {
            if (!save) {
                Data1->UpdateControls();
            } else if (Data1->EditMode() == plat::DataSource::EditNone) {
                RecordName = Data1->Text(QStringLiteral("nazev"));
                reload();
            }
        }
    }
    if (failed) {
        // The store refused the record (read-only or locked file, engine error).
        plat::Beep();
        return;
    }
    RecordChanged = NameChanged = false;
    if (refocus) TreeView1->setFocus();
}

plat::PendingAction frmKatalog::beforeMove(int catalogue, plat::MoveReason reason, bool changed) {
    using plat::MoveReason;
    using plat::PendingAction;
    if (catalogue == 1) return PendingAction::Drop;
    if (reason == MoveReason::Find) return PendingAction::Drop;
    if (reason == MoveReason::Close) return AskStoreOnClose(changed);
    return PendingAction::Write;
}

void frmKatalog::afterMove(int catalogue) {
    plat::DataSource* ds = data(catalogue);
    if (!ds->HasCurrent()) {
        ds->SetCaption(T(160));
        return;
    }
    const QVariant k = ds->Value(QStringLiteral("kategorie"));
    setWindowTitle(T(catalogue == 1 ? 8971 : 8970) + (k.isNull() ? QString() : QStringLiteral("   ") + k.toString()));
    const QString name = ds->Text(QStringLiteral("nazev"));
    for (QTreeWidgetItem* node : MaterialNodes(catalogue)) {
        if (node->text(0) == name) {
            tree(catalogue)->setCurrentItem(node);
            tree(catalogue)->scrollToItem(node);
            break;
        }
    }
}

void frmKatalog::TreeView_Click(int catalogue) {
    QTreeWidgetItem* node = tree(catalogue)->currentItem();
    if (!node) return;  // nothing selected: nothing to show
    const bool leaf = node->childCount() == 0;
    const QString text = node->text(0);
    if (leaf) {
        if (catalogue == 0) CommitOwnRecord(true);
        plat::HourglassGuard busy;
        data(catalogue)->FindFirst(QStringLiteral("nazev"), text);
    }
    showRecordAll();
}

void frmKatalog::TreeView_DblClick(int catalogue) {
    QTreeWidgetItem* node = tree(catalogue)->currentItem();
    if (node && node->childCount() == 0 && cmdPouzit->isEnabled()) cmdPouzit_Click();
}

bool frmKatalog::editingAllowed() const { return EditingOn(); }

void frmKatalog::SSTab2_Click() {
    if (SSTab2->currentIndex() == 1) {
        cmdPridat->setEnabled(false);
        cmdVymazat->setEnabled(false);
        TreeView_Click(1);
    } else {
        if (editingAllowed()) {
            cmdPridat->setEnabled(true);
            cmdVymazat->setEnabled(true);
        }
        TreeView_Click(0);
    }
}

void frmKatalog::GetTlak() {
    const float p = InteriorVapourPressure(StrToSingle(txtTi->text()), StrToSingle(txtFii->text()));
    const PressureClass c = PressureClassOf(p);
    PressureLow = c == PressureClass::Low;
    PressureMedium = c == PressureClass::Medium;
    PressureHigh = c == PressureClass::High;
}

void frmKatalog::cmdPouzit_Click() {
    if (SSTab2->currentIndex() == 0) CommitOwnRecord(true);
    GetTlak();
    if (optVypoctova->isChecked()) {
        if (!PressureLow && plat::MsgBox(T(147) + kCrLf + T(148) + kCrLf + T(149), plat::vbOKCancel + plat::vbQuestion,
                                         T(28)) != plat::vbOK)
            return;
        txtLambda->setText(PlainNumber(StrToSingle(txtLambdaP->text())));
    }
    if (optCharakter->isChecked()) {
        if ((!PressureLow || chkKondenzuje->isChecked()) &&
            plat::MsgBox(T(147) + kCrLf + T(148) + kCrLf + T(150) + kCrLf + T(151),
                         plat::vbOKCancel + plat::vbQuestion, T(28)) != plat::vbOK)
            return;
        txtLambda->setText(PlainNumber(StrToSingle(txtLambdaK->text())));
    }
    if (optVypoctena->isChecked()) {
        ConditionsOfUse in;
        in.lambdaK = StrToSingle(txtLambdaK->text());
        in.zu = StrToSingle(txtZw->text());
        in.z2 = StrToSingle(txtZ2->text());
        in.u2380 = StrToSingle(txtWmk->text());
        in.up = StrToSingle(txtWmp->text());
        in.fu = StrToSingle(txtFu->text());
        in.construction = optVnejsiStenova->isChecked()   ? Construction::ExteriorWall
                          : optVnejsiStresni->isChecked() ? Construction::ExteriorRoof
                          : optVnitrni->isChecked()       ? Construction::Interior
                                                          : Construction::None;
        in.condenses = chkKondenzuje->isChecked();
        in.weather = chkNaStyku->isChecked();
        in.pressure = PressureLow ? PressureClass::Low : (PressureMedium ? PressureClass::Medium : PressureClass::High);
        if (!ConditionsComplete(in)) {
            plat::Beep();
            if (plat::MsgBox(T(6410) + kCrLf + kCrLf + T(6411), plat::vbYesNo + plat::vbExclamation, T(28)) !=
                plat::vbYes)
                return;
        }
        txtLambda->setText(FormatPattern(ComputedLambda(in), "######0.000"));
    }
    hide();
}

void frmKatalog::cmdNavrat_Click() {
    if (SSTab2->currentIndex() == 0) CommitOwnRecord(true);
    txtLambda->setText(QStringLiteral("-100"));
    hide();
}

void frmKatalog::setButtonsAdding(bool adding) {
    adding_ = adding;
    cmdPridat->setVisible(!adding);
    cmdVymazat->setVisible(!adding);
    cmdUlozit->setVisible(adding);
    cmdNeulozit->setVisible(adding);
    cmdPouzit->setEnabled(!adding && optPouzit->isChecked());
    cmdNavrat->setEnabled(!adding);
    cmdFind->setEnabled(!adding);
    SSTab2->setEnabled(!adding);
    TreeView1->setEnabled(!adding);
}

void frmKatalog::cmdPridat_Click() {
    if (SSTab2->currentIndex() != 0) return;
    CommitOwnRecord(true);
    const QString category = AskNewRecordCategory<frmVyberKat>();
    if (category.isEmpty()) return;
    cmbD->clear();
    if (Data1->HasCurrent()) RecordName = Data1->Text(QStringLiteral("nazev"));
    Data1->AddNew();
    Data1->SetPendingValue(QStringLiteral("kategorie"), category);
    setWindowTitle(T(8970) + QStringLiteral("   ") + category);
    ShowMaterialRecord();
    SSTab1->setCurrentIndex(0);
    txtNazev->setFocus();
    setButtonsAdding(true);
}

void frmKatalog::cmdUlozit_Click() {
    if (OwnNameExists(txtNazev->text())) {
        plat::Beep();
        plat::MsgBox(T(155), plat::vbExclamation, T(28));
        txtNazev->setFocus();
        return;
    }
    SSTab2->setEnabled(true);
    TreeView1->setEnabled(true);
    CommitOwnRecord(true);
    // A store the database refused leaves the new record pending: the user
    // may try again or discard it.
    setButtonsAdding(Data1->EditMode() == plat::DataSource::EditAdd);
}

void frmKatalog::cmdNeulozit_Click() {
    // The pending record is dropped without being stored.
    Data1->UpdateControls();
    RecordChanged = NameChanged = false;
    SSTab2->setEnabled(true);
    TreeView1->setEnabled(true);
    Data1->FindFirst(QStringLiteral("nazev"), RecordName);
    showRecordAll();
    setButtonsAdding(false);
}

void frmKatalog::cmdVymazat_Click() {
    if (SSTab2->currentIndex() != 0) return;
    const DeleteScope scope = AskDeleteScope();
    if (scope == DeleteScope::None) return;
    const bool onlyItem = scope == DeleteScope::Item;
    if (!Data1->HasCurrent()) {
        plat::Beep();
        return;
    }
    const QString question =
        onlyItem ? T(156) + Data1->Text(QStringLiteral("nazev")).toUpper() + QStringLiteral(" ?")
                 : T(172) + Data1->Text(QStringLiteral("kategorie")).toUpper() + T(173);
    plat::Beep();
    if (plat::MsgBox(question, plat::vbYesNo + plat::vbQuestion, T(157)) != plat::vbYes) {
        CommitOwnRecord(true);
        return;
    }
    {
        plat::HourglassGuard busy;
        if (onlyItem) {
            if (!Data1->Delete()) return;
        } else {
            // Every record of the category, whatever the letter case of its text.
            const QString category = Data1->Text(QStringLiteral("kategorie"));
            while (Data1->FindFirst(QStringLiteral("kategorie"), category))
                if (!Data1->Delete()) break;
        }
        Data1->Refresh();
        FillMaterialTrees(0);
        CollapseMaterialTree(0);
        Data1->MoveFirst();
        showRecordAll();
        RecordChanged = NameChanged = false;
    }
    TreeView1->setFocus();
}

void frmKatalog::cmdFind_Click(int catalogue) {
    const QString search = plat::InputBox(T(7508), T(7509), QString()).trimmed().toUpper();
    if (search.isEmpty()) return;
    plat::HourglassGuard busy;
    frmFindList& list = plat::Load<frmFindList>();
    list.Combo1->clear();
    int count = 0;
    QString chosen;
    for (QTreeWidgetItem* node : MaterialNodes(catalogue)) {
        if (!node->text(0).trimmed().toUpper().contains(search)) continue;
        ++count;
        chosen = node->text(0);
        list.Combo1->addItem(chosen);
    }
    if (count == 0) {
        plat::Beep();
        plat::MsgBox(T(7515), plat::vbExclamation, T(28));
        chosen.clear();
    } else if (count > 1) {
        plat::CenterForm(list);
        list.Label1[0]->setText(T(7512) + QLatin1Char(' ') + QString::number(count) + QLatin1Char(' ') + T(7513));
        list.Combo1->setCurrentIndex(0);
        plat::ShowModal(list);
        chosen = plat::IsLoaded<frmFindList>() && !list.Label1[1]->text().isEmpty() ? list.Combo1->currentText()
                                                                                     : QString();
    }
    plat::Unload<frmFindList>();
    chosen = chosen.trimmed();
    if (chosen.isEmpty()) return;
    CollapseMaterialTree(catalogue);
    data(catalogue)->FindFirst(QStringLiteral("nazev"), chosen);
    // The find dropped the own record's pending edits: nothing is left to ask about.
    if (catalogue == 0) RecordChanged = NameChanged = false;
    showRecordAll();
}

void frmKatalog::cmdSet_Click() {
    const QString proposed = DeltaAir > 0.19f ? QStringLiteral("23") : QStringLiteral("10");
    const float theta = StrToSingle(plat::InputBox(T(6406), T(6407), proposed));
    if (!(theta > 0)) return;
    DeltaAir = DeltaAirAt(theta);
    plat::SaveSetting(AppKey(), QStringLiteral("Settings"), QStringLiteral("TepDifFunc"), PlainNumber(DeltaAir));
}

void frmKatalog::Command1_Click() {
    plat::MsgBox(T(7502) + kCrLf + kCrLf + T(7503) + kCrLf + T(7504) + kCrLf + T(7505) + kCrLf + kCrLf + T(7506) +
                     kCrLf + T(7507),
                 plat::vbInformation, T(7501));
}

void frmKatalog::optVypoctena_Click() {
    if (optVypoctena->isChecked()) plat::MsgBox(T(6411) + kCrLf + T(6412), plat::vbInformation, T(167));
}

void frmKatalog::applyCatalogueRights() {
    if (!EditingOn()) {
        cmdPridat->setEnabled(false);
        cmdVymazat->setEnabled(false);
        Data1->SetReadOnly(true);
    }
    DeltaAir = StrToSingle(plat::GetSetting(AppKey(), QStringLiteral("Settings"), QStringLiteral("TepDifFunc"),
                                            PlainNumber(0.18824f)));
}

frmKatalog::Field* frmKatalog::fieldOf(const QWidget* box) {
    for (Field& f : fields_)
        if (f.box == box) return &f;
    return nullptr;
}

void frmKatalog::fieldChanged(Field& f) {
    if (f.clip && SSTab2->currentIndex() == 0 && (*f.clip)[0]->text() != f.box->text())
        (*f.clip)[0]->setText(f.box->text());
    if (f.panel) HideRangeWarning(f.box, f.panel, f.normalW, kBoxHeight);
}

void frmKatalog::fieldLostFocus(Field& f) {
    const float v = StrToSingle(f.box->text());
    const QString text = PlainNumber(v);
    if (text != f.box->text()) f.box->setText(text);
    if (f.panel && LimitCheck != 0) {
        const float max = f.maxIsDeltaAir ? DeltaAir : f.max;
        if (OutOfLimits(v, f.min, max)) {
            plat::Beep();
            ShowRangeWarning(f.box, f.panel, f.narrowW, kBoxHeight);
        }
    }
    if (v != 0 && f.box == txtDeltaP)
        txtMip->setText(FormatPattern(float(double(DeltaAir) / double(v)), "#######0.0"));
    if (v != 0 && f.box == txtMip)
        txtDeltaP->setText(FormatPattern(float(double(DeltaAir) / double(v)), "0.00#####"));
}

void frmKatalog::nameLostFocus() {
    QString t = txtNazev->text().trimmed();
    if (t.isEmpty()) t = T(165);
    t = CatalogueNameBeforeComma(t);
    if (t != txtNazev->text()) txtNazev->setText(t);
}

void frmKatalog::clipChanged(QWidget* clip0, bool isName) {
    if (SSTab2->currentIndex() != 0 || !Data1->FieldChanged(clip0)) return;
    RecordChanged = true;
    if (isName) NameChanged = true;
}

void frmKatalog::panelClicked(Field& f) {
    const float v = StrToSingle(f.box->text());
    CheckLimits(T(f.nameId), v, f.min, f.maxIsDeltaAir ? DeltaAir : f.max);
    HideRangeWarning(f.box, f.panel, f.normalW, kBoxHeight);
    f.box->setFocus();
}

void frmKatalog::Form_Resize() {
    if (resizing_) return;
    resizing_ = true;
    // The size at loading was measured before the window had a frame, so it
    // is held by the window's inside: measured by the frame and given to the
    // inside, every resize would widen the window by its frame.
    QSize held = size();
    if (LoadHeight > 0) held.setHeight(plat::TwipsToPixelsY(LoadHeight));
    if (LoadWidth > 0) held.setWidth(std::max(held.width(), plat::TwipsToPixelsX(LoadWidth)));
    if (held != size()) resize(held);
    const int w = plat::WidthTwips(*this);
    const int tab1W = plat::WidthTwips(*SSTab1);
    plat::MoveTwips(*SSTab1, w - tab1W - 350, plat::TopTwips(*SSTab1));
    plat::MoveTwips(*cmdVymazat, plat::LeftTwips(*cmdPridat) + 2580, plat::TopTwips(*cmdVymazat));
    plat::MoveTwips(*cmdNavrat, plat::LeftTwips(*SSTab1) + tab1W - plat::WidthTwips(*cmdNavrat),
                    plat::TopTwips(*cmdNavrat));
    plat::MoveTwips(*cmdPouzit, plat::LeftTwips(*cmdNavrat) - 2580, plat::TopTwips(*cmdPouzit));
    plat::MoveTwips(*cmdUlozit, plat::LeftTwips(*cmdPridat), plat::TopTwips(*cmdUlozit));
    plat::MoveTwips(*cmdNeulozit, plat::LeftTwips(*cmdVymazat), plat::TopTwips(*cmdNeulozit));
    plat::ResizeTwips(*SSTab2, w - tab1W - 600, plat::HeightTwips(*SSTab2));
    const int treeW = plat::WidthTwips(*SSTab2) - 270;
    for (QWidget* c : std::initializer_list<QWidget*>{TreeView1, TreeView2, cmdFind, cmdFind2, SSPanel3, SSPanel1})
        plat::ResizeTwips(*c, treeW, plat::HeightTwips(*c));
    plat::ResizeTwips(*Shape1, w, plat::HeightTwips(*Shape1));
    resizing_ = false;
}

void frmKatalog::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    Form_Resize();
}

void frmKatalog::reject() {
    // Esc is the return without choice (not while a new record is pending).
    if (cmdNavrat->isEnabled()) cmdNavrat_Click();
}

void frmKatalog::closeEvent(QCloseEvent* event) {
    // The window unloads: pending edits of the own record are settled first.
    Data1->AnnounceUnload();
    Data2->AnnounceUnload();
    txtLambda->setText(QStringLiteral("-100"));  // an unloaded window hands nothing back
    event->accept();
    // The close box unloads the window (not WA_DeleteOnClose: a modal show
    // would delete it on every return); the next use loads it afresh.
    deleteLater();
}

}  // namespace kv
