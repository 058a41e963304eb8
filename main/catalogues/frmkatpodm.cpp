/*
 * Keeps a catalogue of exterior and interior condition records (temperatures, humidities and
 * vapour pressures, as design values and month by month) in one database shown through Data1. Two
 * trees split the records by their Exterier column, exterior ones in tree 0 and interior ones in
 * tree 1, each grouped under its category; three pages show the current record's design values,
 * its twelve monthly values with a chart, and its note. The constructor builds the widgets in
 * twips, binds most boxes to columns, gives every numeric box a Field entry with its range,
 * recomputation rule and month, and then opens and loads the file. Clicking a record commits or
 * asks about pending edits, finds the record by name and redraws, while Add locks the tree tabs
 * until Store or Discard. Use and Return hand back through the hidden txtLambda and only hide the
 * window, so its state survives for the caller.
 */
#include "main/catalogues/frmkatpodm.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTreeWidget>
#include <algorithm>
#include <cstdlib>

#include "common/design/frmdeltatai.h"
#include "common/files.h"
#include "common/numbers.h"
#include "common/texts.h"
#include "common/textbox.h"
#include "main/catalogues/boundary_rules.h"
#include "main/catalogues/boundary_schema.h"
#include "main/catalogues/catalogue_form.h"
#include "main/catalogues/frmdelete.h"
#include "main/catalogues/frmvyberokr.h"
#include "main/catalogues/material_rules.h"
#include "main/core/frmsetkat.h"
#include "main/core/meze.h"
#include "main/core/shared_state.h"
#include "platform/core/numtext.h"
#include "platform/qt/captions.h"
#include "platform/qt/datasource.h"
#include "platform/qt/forms.h"
#include "platform/qt/picturebox.h"
#include "platform/qt/twips.h"
#include "platform/qt/ui.h"

namespace kv {

namespace {

// Height in twips of every box and range panel here; the same height is passed whenever a warning
// panel is shown or cleared.
constexpr int kPodmBoxHeight = 288;
// For example, a box given at 504 ends up 504 − 360 = 144 twips below the top of its page.
constexpr int kPodmTabBar = 360;  // tops inside a page are given from the tab control's top

// A caption label with a default height of 255 twips.
QLabel* PodmLabel(QWidget* parent, const QString& name, const QString& text, int l, int t, int w, int h = 255) {
    return CatalogueLabel(parent, name, text, l, t, w, h);
}

QLineEdit* PodmBox(QWidget* parent, const QString& name, int l, int t, int w) {
    return CatalogueBox(parent, name, l, t, w, kPodmBoxHeight);
}

// The range panel sits at the box's own place; its Field entry keeps both widths, the narrow one
// for showing a warning and the normal one for clearing it.
QPushButton* PodmPanel(QWidget* parent, const QString& name, int l, int t, int normalW, int narrowW) {
    return CatalogueRangePanel(parent, name, l, t, normalW, narrowW, kPodmBoxHeight);
}

// The category text of Data1's current record, used in the window title and in the delete
// question.
QString PodmCategoryOf(const plat::DataSource& ds) { return ds.Text(QStringLiteral("kategorie")); }

// A truth value of section "Boundary Directory".
bool PodmOptionOn(const char* key) { return CatalogueOptionOn(QString::fromLatin1(key), kBoundaryCatDirSection); }

// Column of a record's name: the text of its tree node, the key FindFirst searches by, and the
// name checked for duplicates on Store.
const QString kLokalita = QStringLiteral("Lokalita");
// Column of a record's category: it groups the trees and selects the records of a whole-category
// delete.
const QString kKategorie = QStringLiteral("kategorie");

}  // namespace

// What a numeric field recomputes after an edit.
enum class PodmRule { None, PeFromFie, FieFromPe, TiFromTap, TapFromTi, PiFromFii, FiiFromPi, MonthT, MonthFi, MonthP };

// One numeric box with its range panel, the range checked when it loses the focus, the panel's two
// widths, the text id of its name for the limit message, the box it recomputes, and for monthly
// rows its month index 0..11 (−1 otherwise). fieldOf finds an entry by its box.
struct frmKatPodm::Field {
    QLineEdit* box = nullptr;
    QPushButton* panel = nullptr;
    float min = 0, max = 0;
    int normalW = 0, narrowW = 0;
    int nameId = 0;
    PodmRule rule = PodmRule::None;
    int month = -1;
};

// Work happens in a fixed order: Data1 first, since bindFields and wireFields use it, then the
// layout, captions, bindings and key handling, and only then the file is opened and loaded. If
// opening fails, chkShow is cleared and everything after it is skipped, so the window stays empty
// and opened_ stays unset.
frmKatPodm::frmKatPodm() {
    setObjectName(QStringLiteral("frmKatPodm"));
    // A title bar with a close box only, without minimize or maximize buttons.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    Data1 = new plat::DataSource(this);
    Data1->setObjectName(QStringLiteral("Data1"));
    Data1->SetNumberText(CatalogueStoredText, CatalogueStoredValue);
    // Every move of Data1 asks beforeMove what to do with pending edits; afterMove sets the title
    // and the tree selection for the new record.
    Data1->beforeMove = [this](plat::MoveReason r, bool changed) { return beforeMove(r, changed); };
    Data1->afterMove = [this] { Data1_Reposition(); };

    buildLayout();
    setCaptions();
    bindFields();
    wireFields();
    // In a QDialog an auto-default button takes Enter; switching it off leaves Enter to the key
    // handlers, which move the focus or hand back from a tree.
    for (QPushButton* b : findChildren<QPushButton*>()) b->setAutoDefault(false);

    CataloguePath = JoinPath(BoundaryCatDir, QStringLiteral("opodm32.mdb"));
    FirstLoad = true;
    Data1->SetDatabaseName(CataloguePath);
    // Unsorted here; LoadCatalogue sets the record source again with the sort option.
    Data1->SetRecordSource(BoundarySchema().table);
    if (!OpenCatalogueDatabase(CataloguePath)) {
        chkShow->setChecked(false);
        return;
    }
    opened_ = true;
    LoadCatalogue();
    // Loading fills the bound boxes; clearing the flag afterwards lets the first record shown
    // start as unedited.
    RecordChanged = false;
    ApplyCatalogueRights();
    // The chart and the set of visible pages follow the record that loading made current.
    DrawMonthlyChart();
    ShowExteriorOrInterior();
}

frmKatPodm::~frmKatPodm() = default;

void frmKatPodm::buildLayout() {
    // Fixed client size in twips; every geometry below is in twips as well.
    plat::ResizeTwips(*this, 10980, 6075);

    // ---- trees (left) ----
    SSTab2 = plat::MakeControl<QTabWidget>(this, QStringLiteral("SSTab2"));
    plat::SetGeometryTwips(*SSTab2, 90, 90, 4035, 5025);
    // Tab 0 holds tree 0 (exterior records), tab 1 tree 1 (interior records), each with a sunken
    // count label under it.
    for (int i = 0; i < 2; ++i) {
        auto* page = new QWidget;
        auto* tv = plat::MakeArrayControl<QTreeWidget>(page, QStringLiteral("TreeView1"), i);
        tv->setHeaderHidden(true);
        tv->setColumnCount(1);
        // With the tab strip subtracted the tree starts 450 − 360 = 90 twips below its page's top.
        plat::SetGeometryTwips(*tv, 90, 450 - kPodmTabBar, 3795, 4095);
        auto* count = plat::MakeArrayControl<QLabel>(page, QStringLiteral("SSPanel3"), i);
        count->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        count->setAlignment(Qt::AlignCenter);
        plat::SetGeometryTwips(*count, 90, 4620 - kPodmTabBar, 3795, 240);
        SSTab2->addTab(page, QString());
        TreeView1[size_t(i)] = tv;
        SSPanel3[size_t(i)] = count;
    }

    // ---- record pages (right) ----
    SSTab1 = plat::MakeControl<QTabWidget>(this, QStringLiteral("SSTab1"));
    plat::SetGeometryTwips(*SSTab1, 4260, 90, 6645, 5025);
    // Page 0 holds design values, page 1 the monthly values and chart, page 2 the note.
    QWidget* pages[3];
    for (auto& p : pages) {
        p = new QWidget;
        SSTab1->addTab(p, QString());
    }

    // page 0: design values
    QWidget* p0 = pages[0];
    Label23 = PodmLabel(p0, QStringLiteral("Label23"), QString(), 165, 540 - kPodmTabBar, 1400);
    txtNazev = PodmBox(p0, QStringLiteral("txtNazev"), 1596, 504 - kPodmTabBar, 4884);
    SSTab4 = plat::MakeControl<QTabWidget>(p0, QStringLiteral("SSTab4"));
    SSTab3 = plat::MakeControl<QTabWidget>(p0, QStringLiteral("SSTab3"));
    // The exterior tabs (SSTab4) and the interior tabs (SSTab3) share one place;
    // ShowExteriorOrInterior shows exactly one of them per record.
    for (QTabWidget* t : {SSTab4, SSTab3}) plat::SetGeometryTwips(*t, 165, 930 - kPodmTabBar, 6315, 2775);
    SSTab3->hide();

    // exterior, tab 0
    auto* e0 = new QWidget;
    auto* e1 = new QWidget;
    SSTab4->addTab(e0, QString());
    SSTab4->addTab(e1, QString());
    // The frames start just under the tab strip, their titles whole.
    auto* f8 = plat::MakeControl<QGroupBox>(e0, QStringLiteral("Frame3D8"));
    plat::SetGeometryTwips(*f8, 165, 0, 5970, 2265);
    auto row = [](QWidget* parent, const char* label, const char* sub, const char* box, const char* panel,
                  const char* unit, const QString& unitText, int top, int left, QLineEdit*& b, QPushButton*& p) {
        PodmLabel(parent, QString::fromLatin1(label), QString(), 120, top, left - 180);
        if (sub) PodmLabel(parent, QString::fromLatin1(sub), QString(), 120, top + 240, left - 180);
        b = PodmBox(parent, QString::fromLatin1(box), left, top, 720);
        p = PodmPanel(parent, QString::fromLatin1(panel), left, top, 720, 585);
        PodmLabel(parent, QString::fromLatin1(unit), unitText, left + 780, top, 700);
    };
    // Design exterior values; the humidity and the pressure rows are recomputed from each other
    // through their Field rules.
    row(f8, "Label22", "Label10_0", "txtTe", "cmdTe", "Label21_0", QStringLiteral("C"), 300, 4620, txtTe, cmdTe);
    row(f8, "Label9", "Label10_1", "txtTe06", "cmdTe06", "Label21_6", QStringLiteral("C"), 840, 4620, txtTe06, cmdTe06);
    row(f8, "Label14", nullptr, "txtFie", "cmdFie", "Label21_1", QStringLiteral("%"), 1380, 4620, txtFie, cmdFie);
    row(f8, "Label15", nullptr, "txtPe", "cmdPe", "Label16", QStringLiteral("Pa"), 1800, 4620, txtPe, cmdPe);
    // exterior, tab 1
    row(e1, "Label11_0", nullptr, "txtTePrum", "cmdTePrum", "Label21_7", QStringLiteral("C"), 300, 4704, txtTePrum,
        cmdTePrum);
    row(e1, "Label11_1", nullptr, "txtPocetDnu", "cmdPocetDnu", "Label21_8", QString(), 720, 4704, txtPocetDnu,
        cmdPocetDnu);
    row(e1, "Label11_2", nullptr, "txtZacatek", "cmdZacatek", "Label21_9", QStringLiteral("C"), 1140, 4704,
        txtZacatek, cmdZacatek);
    // This box starts at 2496, so its caption is only 2316 twips wide.
    row(e1, "Label11_3", nullptr, "txtMore", "cmdMore", "Label21_10", QString(), 1560, 2496, txtMore, cmdMore);
    // chkVitr is not bound; wireFields keeps it in step with the hidden bound box txtVitr.
    chkVitr = plat::MakeControl<QCheckBox>(e1, QStringLiteral("chkVitr"));
    plat::SetGeometryTwips(*chkVitr, 120, 1980, 5000, 285);

    // interior
    auto* i0 = new QWidget;
    auto* i1 = new QWidget;
    SSTab3->addTab(i0, QString());
    SSTab3->addTab(i1, QString());
    auto* sf = plat::MakeControl<QGroupBox>(i0, QStringLiteral("SSFrame1"));
    plat::SetGeometryTwips(*sf, 165, 0, 5970, 2265);
    // Like row, but the box always starts at 4000 with a width per row, captions are 3800 wide and
    // the unit label follows 60 twips after the box.
    auto irow = [](QWidget* parent, const char* label, const char* sub, const char* box, const char* panel,
                   const char* unit, const QString& unitText, int top, int w, int nw, QLineEdit*& b,
                   QPushButton*& p) {
        PodmLabel(parent, QString::fromLatin1(label), QString(), 120, top, 3800);
        if (sub) PodmLabel(parent, QString::fromLatin1(sub), QString(), 120, top + 240, 3800);
        b = PodmBox(parent, QString::fromLatin1(box), 4000, top, w);
        p = PodmPanel(parent, QString::fromLatin1(panel), 4000, top, w, nw);
        PodmLabel(parent, QString::fromLatin1(unit), unitText, 4000 + w + 60, top, 400);
    };
    irow(sf, "Label2_0", nullptr, "txtTap", "cmdTap", "Label21_3", QStringLiteral("C"), 300, 768, 633, txtTap, cmdTap);
    irow(sf, "Label7_0", "Label7_1", "txtTi", "cmdTi", "Label21_4", QStringLiteral("C"), 780, 768, 633, txtTi, cmdTi);
    irow(sf, "Label3", nullptr, "txtFii", "cmdFii", "Label21_2", QStringLiteral("%"), 1380, 1020, 885, txtFii, cmdFii);
    irow(sf, "Label4", nullptr, "txtPi", "cmdPi", "Label5", QStringLiteral("Pa"), 1800, 1020, 885, txtPi, cmdPi);
    // The help buttons show texts assembled in cmdHelp_Click.
    cmdHelp1 = plat::MakeControl<QPushButton>(sf, QStringLiteral("cmdHelp1"), QStringLiteral("?"));
    cmdHelp2 = plat::MakeControl<QPushButton>(sf, QStringLiteral("cmdHelp2"), QStringLiteral("?"));
    plat::SetGeometryTwips(*cmdHelp1, 5400, 300, 288, 288);
    plat::SetGeometryTwips(*cmdHelp2, 5400, 780, 288, 288);
    irow(i1, "Label2_1", nullptr, "txtE1", "cmdE1", "Label21_5", QStringLiteral("C"), 300, 684, 549, txtE1, cmdE1);
    cmdHelp3 = plat::MakeControl<QPushButton>(i1, QStringLiteral("cmdHelp3"), QStringLiteral("?"));
    plat::SetGeometryTwips(*cmdHelp3, 5400, 300, 288, 288);
    PodmLabel(i1, QStringLiteral("Label8_1"), QString(), 165, 960 - kPodmTabBar, 5820, 750);  // below the box row
    PodmLabel(i1, QStringLiteral("Label8_5"), QString(), 165, 1800 - kPodmTabBar, 3450, 765);
    cmdCalcE1 = plat::MakeControl<QPushButton>(i1, QStringLiteral("cmdCalcE1"));
    plat::SetGeometryTwips(*cmdCalcE1, 3960, 2040 - kPodmTabBar, 2175, 495);

    // A raised panel behind the exterior/interior option group.
    auto* sp8 = plat::MakeControl<QFrame>(p0, QStringLiteral("SSPanel8"));
    sp8->setFrameStyle(QFrame::Panel | QFrame::Raised);
    plat::SetGeometryTwips(*sp8, 165, 3840 - kPodmTabBar, 6315, 975);
    Frame3D6 = plat::MakeControl<QGroupBox>(p0, QStringLiteral("Frame3D6"));
    plat::SetGeometryTwips(*Frame3D6, 170, 3960 - kPodmTabBar, 6330, 690);
    optExterier = plat::MakeControl<QRadioButton>(Frame3D6, QStringLiteral("optExterier"));
    optInterier = plat::MakeControl<QRadioButton>(Frame3D6, QStringLiteral("optInterier"));
    plat::SetGeometryTwips(*optExterier, 168, 290, 2868, 264);
    plat::SetGeometryTwips(*optInterier, 3192, 290, 2868, 264);
    // Exterior is the start value; ShowExteriorOrInterior sets one option per record and
    // cmdPouzit_Click reads it.
    optExterier->setChecked(true);

    // page 1: monthly values
    QWidget* p1 = pages[1];
    // Only k == 2 gets past the skip, so this builds the read-only name copy on the note page; the
    // copy with index 0, on the monthly page, follows below. wireFields fills both from txtNazev.
    for (int k : {0, 2}) {
        QWidget* p = pages[k];
        if (k == 0) continue;
        PodmLabel(p, plat::ControlArrayName(QStringLiteral("Label17"), k), QString(), 165, 540 - kPodmTabBar, 1400);
        txtNazev2[size_t(k)] = PodmBox(p, plat::ControlArrayName(QStringLiteral("txtNazev2"), k), 1596,
                                       504 - kPodmTabBar, 4884);
        txtNazev2[size_t(k)]->setReadOnly(true);
    }
    PodmLabel(p1, plat::ControlArrayName(QStringLiteral("Label17"), 0), QString(), 165, 540 - kPodmTabBar, 1400);
    txtNazev2[0] = PodmBox(p1, plat::ControlArrayName(QStringLiteral("txtNazev2"), 0), 1596, 504 - kPodmTabBar, 4884);
    txtNazev2[0]->setReadOnly(true);
    auto* f1 = plat::MakeControl<QGroupBox>(p1, QStringLiteral("Frame3D1"));
    plat::SetGeometryTwips(*f1, 165, 840 - kPodmTabBar, 6330, 4035);
    static const char* const kMonthNames[12] = {"I.", "II.", "III.", "IV.", "V.", "VI.",
                                                "VII.", "VIII.", "IX.", "X.", "XI.", "XII."};
    // Row captions: Label6_0..4 for the upper block at left 168, Label6_5..9 for the lower block
    // at left 2520, five rows each (month header and four value rows).
    for (int blk = 0; blk < 2; ++blk) {
        const int left = blk == 0 ? 168 : 2520;
        const int tops[5] = {blk == 0 ? 336 : 1932, blk == 0 ? 540 : 2140, blk == 0 ? 840 : 2440,
                             blk == 0 ? 1140 : 2740, blk == 0 ? 1440 : 3040};
        for (int r = 0; r < 5; ++r)
            PodmLabel(f1, plat::ControlArrayName(QStringLiteral("Label6"), blk * 5 + r), QString(), left, tops[r],
                      1400);
    }
    // Months 0..7 form the upper block, 588 twips apart from 1596; months 8..11 the lower block
    // from 3948. E.g. month 10 sits at 3948 + 2·588 = 5124 with its boxes at tops 2140 to 3040.
    // Each column holds days, temperature, humidity and pressure, each with a 516-wide panel that
    // narrows to 384 on a warning.
    for (int i = 0; i < 12; ++i) {
        const bool upper = i < 8;
        const int left = upper ? 1596 + 588 * i : 3948 + 588 * (i - 8);
        const int header = upper ? 336 : 1932;
        const int tops[4] = {upper ? 540 : 2140, upper ? 840 : 2440, upper ? 1140 : 2740, upper ? 1440 : 3040};
        // The month heads end where the boxes below them begin.
        PodmLabel(f1, plat::ControlArrayName(QStringLiteral("Label1"), i), QString::fromLatin1(kMonthNames[i]), left,
                  header, 516, tops[0] - header);
        const size_t m = size_t(i);
        txtDelka[m] = PodmBox(f1, plat::ControlArrayName(QStringLiteral("txtDelka"), i), left, tops[0], 516);
        txtT[m] = PodmBox(f1, plat::ControlArrayName(QStringLiteral("txtT"), i), left, tops[1], 516);
        txtFi[m] = PodmBox(f1, plat::ControlArrayName(QStringLiteral("txtFi"), i), left, tops[2], 516);
        txtP[m] = PodmBox(f1, plat::ControlArrayName(QStringLiteral("txtP"), i), left, tops[3], 516);
        cmdDny[m] = PodmPanel(f1, plat::ControlArrayName(QStringLiteral("cmdDny"), i), left, tops[0], 516, 384);
        cmdT[m] = PodmPanel(f1, plat::ControlArrayName(QStringLiteral("cmdT"), i), left, tops[1], 516, 384);
        cmdFi[m] = PodmPanel(f1, plat::ControlArrayName(QStringLiteral("cmdFi"), i), left, tops[2], 516, 384);
        cmdP[m] = PodmPanel(f1, plat::ControlArrayName(QStringLiteral("cmdP"), i), left, tops[3], 516, 384);
    }
    // cmdDelta and the chart take the space left of the lower month block.
    cmdDelta = plat::MakeControl<QPushButton>(f1, QStringLiteral("cmdDelta"));
    plat::SetGeometryTwips(*cmdDelta, 84, 1848, 2280, 375);
    Picture1 = plat::MakeControl<plat::PictureBox>(f1, QStringLiteral("Picture1"));
    plat::SetGeometryTwips(*Picture1, 84, 2280, 2280, 1150);
    chkPrep = plat::MakeControl<QCheckBox>(f1, QStringLiteral("chkPrep"));
    plat::SetGeometryTwips(*chkPrep, 120, 3550, 6015, 420);  // two lines

    // page 2: note
    tNotes = plat::MakeControl<QPlainTextEdit>(pages[2], QStringLiteral("tNotes"));
    plat::SetGeometryTwips(*tNotes, 84, 924 - kPodmTabBar, 6444, 3990);

    // ---- buttons ----
    auto* shape = plat::MakeControl<QFrame>(this, QStringLiteral("Shape1"));
    shape->setFrameStyle(QFrame::Box | QFrame::Plain);
    plat::SetGeometryTwips(*shape, 0, 5220, 11265, 1335);
    shape->lower();
    auto button = [this](const char* name, int left) {
        auto* b = plat::MakeControl<QPushButton>(this, QString::fromLatin1(name));
        plat::SetGeometryTwips(*b, left, 5355, 1935, 624);
        return b;
    };
    // Add and Store share one place, as do Delete and Discard; setButtonsAdding shows one of each
    // pair.
    cmdPridat = button("cmdPridat", 90);
    cmdUlozit = button("cmdUlozit", 90);
    cmdVymazat = button("cmdVymazat", 2190);
    cmdNeulozit = button("cmdNeulozit", 2190);
    cmdPouzit = button("cmdPouzit", 6880);
    cmdNavrat = button("cmdNavrat", 8970);
    cmdUlozit->hide();
    cmdNeulozit->hide();

    // ---- hidden protocol controls ----
    chkShow = plat::MakeControl<QCheckBox>(this, QStringLiteral("chkShow"));
    chkShow->setChecked(true);
    optPouzit = plat::MakeControl<QRadioButton>(this, QStringLiteral("optPouzit"));
    // Not auto-exclusive, so its checked state is set only by code and no other radio button of
    // the same parent can clear it.
    optPouzit->setAutoExclusive(false);
    optPouzit->setChecked(true);
    txtLambda = plat::MakeControl<QLineEdit>(this, QStringLiteral("txtLambda"), QStringLiteral("txtLambda"));
    txtExterier = plat::MakeControl<QLineEdit>(this, QStringLiteral("txtExterier"));
    txtVitr = plat::MakeControl<QLineEdit>(this, QStringLiteral("txtVitr"));
    for (QWidget* w : std::initializer_list<QWidget*>{chkShow, optPouzit, txtLambda, txtExterier, txtVitr}) w->hide();
}

void frmKatPodm::setCaptions() {
    // Captions are set by object name from text ids, so the names given in buildLayout must match
    // these.
    auto set = [this](const char* name, int id) { SetCatalogueCaption(*this, name, id); };
    setWindowTitle(T(253));
    SSTab1->setTabText(0, T(254));
    SSTab1->setTabText(1, T(255));
    SSTab1->setTabText(2, T(256));
    set("cmdPouzit", 257);
    set("cmdNavrat", 115);
    set("cmdPridat", 258);
    set("cmdVymazat", 259);
    set("cmdUlozit", 260);
    set("cmdNeulozit", 119);
    set("Label23", 261);
    set("Label17_0", 261);
    set("Label17_2", 261);
    SSTab4->setTabText(0, T(845));
    SSTab4->setTabText(1, T(846));
    set("Frame3D8", 262);
    set("Label22", 263);
    set("Label10_0", 848);
    set("Label9", 847);
    set("Label10_1", 849);
    set("Label14", 264);
    set("Label15", 265);
    set("Label11_0", 852);
    set("Label11_1", 853);
    set("Label21_8", 854);
    set("Label11_2", 855);
    set("Label11_3", 856);
    set("Label21_10", 857);
    set("chkVitr", 858);
    SSTab3->setTabText(0, T(610));
    SSTab3->setTabText(1, T(611));
    set("SSFrame1", 612);
    set("Label2_0", 613);
    set("Label7_0", 614);
    set("Label7_1", 615);
    set("Label3", 616);
    set("Label4", 617);
    set("Label2_1", 618);
    set("Label8_1", 619);
    set("Label8_5", 620);
    set("cmdCalcE1", 622);
    cmdCalcE1->setToolTip(T(621));
    set("Frame3D6", 266);
    set("optExterier", 267);
    set("optInterier", 268);
    set("Frame3D1", 270);
    // Both month blocks get the same five row captions.
    const int rowIds[5] = {271, 272, 273, 274, 275};
    for (int blk = 0; blk < 2; ++blk)
        for (int r = 0; r < 5; ++r)
            set(plat::ControlArrayName(QStringLiteral("Label6"), blk * 5 + r).toLatin1().constData(), rowIds[r]);
    set("cmdDelta", 6387);
    cmdDelta->setToolTip(T(6388));
    plat::SetWrappedCaption(*chkPrep, T(6385));
    // Two leading spaces pad the tree tab captions.
    SSTab2->setTabText(0, QStringLiteral("  ") + T(608));
    SSTab2->setTabText(1, QStringLiteral("  ") + T(609));
}

void frmKatPodm::bindFields() {
    // ΔTai before Tai and Ti: a record's own Tai is what the boxes show.
    Data1->Bind(txtNazev, kLokalita);
    Data1->Bind(txtExterier, QStringLiteral("Exterier"));
    Data1->Bind(tNotes, QStringLiteral("Poznamka"));
    Data1->Bind(txtE1, QStringLiteral("E1"));
    // Single-value columns; the hidden txtVitr is bound here too.
    const std::pair<QLineEdit*, const char*> single[] = {
        {txtTe, "VypTe"},     {txtTe06, "Te06"},         {txtFie, "VypFie"},    {txtPe, "VypPe"},
        {txtTePrum, "TePrum"}, {txtPocetDnu, "PocetDnu"}, {txtZacatek, "Zacatek"}, {txtMore, "More"},
        {txtVitr, "Vitr"},    {txtTap, "VypTap"},        {txtTi, "VypTi"},      {txtFii, "VypFii"},
        {txtPi, "VypPi"}};
    for (const auto& [box, column] : single) Data1->Bind(box, QString::fromLatin1(column));
    // Month index i binds to the column numbered i + 1, so txtT[0] is column T1 and txtP[11] is
    // column P12.
    for (int i = 0; i < 12; ++i) {
        const QString n = QString::number(i + 1);
        Data1->Bind(txtDelka[size_t(i)], QStringLiteral("Delka") + n);
        Data1->Bind(txtT[size_t(i)], QStringLiteral("T") + n);
        Data1->Bind(txtFi[size_t(i)], QStringLiteral("Fi") + n);
        Data1->Bind(txtP[size_t(i)], QStringLiteral("P") + n);
    }
}

void frmKatPodm::wireFields() {
    auto add = [this](QLineEdit* box, QPushButton* panel, float min, float max, int normalW, int narrowW, int nameId,
                      PodmRule rule = PodmRule::None, int month = -1) {
        fields_.push_back(Field{box, panel, min, max, normalW, narrowW, nameId, rule, month});
    };
    // Ranges and panel widths per box: temperatures −50..500, humidities 1..100, pressures
    // 1..5000, days 1..31, ΔTai −10..10.
    add(txtTe, cmdTe, -50, 500, 720, 585, 246);
    add(txtTe06, cmdTe06, -50, 500, 720, 585, 246);
    add(txtFie, cmdFie, 1, 100, 720, 585, 247, PodmRule::PeFromFie);
    add(txtPe, cmdPe, 1, 5000, 720, 585, 248, PodmRule::FieFromPe);
    add(txtTePrum, cmdTePrum, -50, 500, 720, 585, 246);
    add(txtPocetDnu, cmdPocetDnu, 1, 365, 720, 585, 850);
    add(txtZacatek, cmdZacatek, -50, 500, 720, 585, 246);
    add(txtMore, cmdMore, -50, 8000, 720, 585, 851);
    add(txtTap, cmdTap, -50, 500, 768, 633, 627, PodmRule::TiFromTap);
    add(txtTi, cmdTi, -50, 500, 768, 633, 628, PodmRule::TapFromTi);
    add(txtFii, cmdFii, 1, 100, 1020, 885, 625, PodmRule::PiFromFii);
    add(txtPi, cmdPi, 1, 5000, 1020, 885, 626, PodmRule::FiiFromPi);
    add(txtE1, cmdE1, -10, 10, 684, 549, 624);
    // Monthly entries carry their month, so fieldLostFocus recomputes the partner box in the same
    // month column.
    for (int i = 0; i < 12; ++i) {
        const size_t m = size_t(i);
        add(txtDelka[m], cmdDny[m], 1, 31, 516, 384, 249, PodmRule::None, i);
        add(txtT[m], cmdT[m], -50, 500, 516, 384, 246, PodmRule::MonthT, i);
        add(txtFi[m], cmdFi[m], 1, 100, 516, 384, 247, PodmRule::MonthFi, i);
        add(txtP[m], cmdP[m], 1, 5000, 516, 384, 248, PodmRule::MonthP, i);
    }

    keys_ = new plat::FocusKeyFilter(this);
    // Each handler captures the index and looks the entry up when it runs; fields_ is complete
    // before this loop and is not changed afterwards.
    for (size_t i = 0; i < fields_.size(); ++i) {
        connect(fields_[i].box, &QLineEdit::textChanged, this, [this, i] { fieldChanged(fields_[i]); });
        connect(fields_[i].panel, &QPushButton::clicked, this, [this, i] { panelClicked(fields_[i]); });
        keys_->attach(fields_[i].box);
    }
    keys_->attach(txtNazev);
    for (QTreeWidget* tv : TreeView1) keys_->attach(tv);
    // Double-clicks on the monthly temperature and humidity boxes reach eventFilter, which offers
    // to copy the value to all twelve months.
    for (int i = 0; i < 12; ++i) {
        txtT[size_t(i)]->installEventFilter(this);
        txtFi[size_t(i)]->installEventFilter(this);
    }

    // The record counts as changed only when the text differs from the bound value; the name is
    // mirrored into the read-only copies on the other pages, and the null check skips entries that
    // buildLayout leaves unset.
    connect(txtNazev, &QLineEdit::textChanged, this, [this] {
        if (Data1->FieldChanged(txtNazev)) RecordChanged = true;
        for (QLineEdit* mirror : txtNazev2)
            if (mirror) mirror->setText(txtNazev->text());
    });
    connect(tNotes, &QPlainTextEdit::textChanged, this, [this] {
        if (Data1->FieldChanged(tNotes)) RecordChanged = true;
    });
    // Any nonzero value checks the box; comparing first avoids setting it when it already agrees.
    connect(txtVitr, &QLineEdit::textChanged, this, [this] {
        const bool on = StrToSingle(txtVitr->text()) != 0.0f;
        if (chkVitr->isChecked() != on) chkVitr->setChecked(on);
    });
    // clicked comes only from the user, so writing txtVitr here does not feed back through this
    // handler.
    connect(chkVitr, &QCheckBox::clicked, this, [this](bool on) {
        txtVitr->setText(on ? QStringLiteral("1") : QStringLiteral("0"));
        if (Data1->FieldChanged(txtVitr)) RecordChanged = true;
    });

    keys_->gotFocus = [](QWidget* w) {
        if (auto* box = qobject_cast<QLineEdit*>(w)) SelectAllText(box);
    };
    // Enter (13) moves to the next box of the current ring and key 37 with shift bit 2 to the
    // previous one; key 45 with shift bit 1 is swallowed with a beep in number boxes but still
    // allowed in the name box.
    keys_->keyDown = [this](QWidget* w, int& key, int shift) {
        if (w == txtNazev || fieldOf(w)) {
            if (w != txtNazev && (shift & 1) && key == 45) {
                key = 0;
                plat::Beep();
                return;
            }
            if (key == 13) focusCycle(w, true);
            else if ((shift & 2) && key == 37) focusCycle(w, false);
        }
    };
    // In a tree Enter acts as a double-click and hands the record back. In the name box Enter is
    // dropped and a comma refused, since nameLostFocus keeps only the text before a comma; number
    // boxes filter keys in NumberBoxKeyPress.
    keys_->keyPress = [this](QWidget* w, int& key) {
        for (int i = 0; i < 2; ++i)
            if (w == TreeView1[size_t(i)]) {
                if (key == 13) {
                    key = 0;
                    TreeView1_DblClick(i);
                }
                return;
            }
        if (w == txtNazev) {
            if (key == 13) key = 0;
            else if (key == ',') {
                key = 0;
                plat::Beep();
            }
            return;
        }
        Field* f = fieldOf(w);
        if (!f) return;
        NumberBoxKeyPress(f->box, key);
    };
    // After the listed keys are released in a tree the click handler runs, so the record shown
    // follows the tree's current node; in number boxes the decimal separator is corrected after
    // each key.
    keys_->keyUp = [this](QWidget* w, int key, int) {
        for (int i = 0; i < 2; ++i)
            if (w == TreeView1[size_t(i)]) {
                if ((key >= 33 && key <= 36) || key == 38 || key == 40) TreeView1_Click(i);
                return;
            }
        if (Field* f = fieldOf(w)) FixDecimalSeparator(f->box);
    };
    keys_->lostFocus = [this](QWidget* w) {
        if (w == txtNazev) nameLostFocus();
        else if (Field* f = fieldOf(w)) fieldLostFocus(*f);
    };

    for (int i = 0; i < 2; ++i) {
        connect(TreeView1[size_t(i)], &QTreeWidget::itemClicked, this, [this, i] { TreeView1_Click(i); });
        connect(TreeView1[size_t(i)], &QTreeWidget::itemDoubleClicked, this, [this, i] { TreeView1_DblClick(i); });
    }
    // Switching the tree tab shows the record of that tree's current node.
    connect(SSTab2, &QTabWidget::currentChanged, this, [this] { SSTab2_Click(); });
    connect(SSTab1, &QTabWidget::currentChanged, this, [this] { SSTab1_Click(); });
    connect(cmdPouzit, &QPushButton::clicked, this, [this] { cmdPouzit_Click(); });
    connect(cmdNavrat, &QPushButton::clicked, this, [this] { cmdNavrat_Click(); });
    connect(cmdPridat, &QPushButton::clicked, this, [this] { cmdPridat_Click(); });
    connect(cmdUlozit, &QPushButton::clicked, this, [this] { cmdUlozit_Click(); });
    connect(cmdNeulozit, &QPushButton::clicked, this, [this] { cmdNeulozit_Click(); });
    connect(cmdVymazat, &QPushButton::clicked, this, [this] { cmdVymazat_Click(); });
    connect(cmdCalcE1, &QPushButton::clicked, this, [this] { cmdCalcE1_Click(); });
    connect(cmdDelta, &QPushButton::clicked, this, [this] { cmdDelta_Click(); });
    connect(cmdHelp1, &QPushButton::clicked, this, [this] { cmdHelp_Click(1); });
    connect(cmdHelp2, &QPushButton::clicked, this, [this] { cmdHelp_Click(2); });
    connect(cmdHelp3, &QPushButton::clicked, this, [this] { cmdHelp_Click(3); });
}

// ---- database and trees ----

bool frmKatPodm::OpenCatalogueDatabase(const QString& path) {
    // True when the file can serve as this catalogue; the constructor leaves chkShow checked only
    // then.
    return ProbeCatalogueDatabase(path, BoundarySchema().table, " OPODM32.MDB ");
}

void frmKatPodm::LoadCatalogue() {
    // With the Sorting option on, records come ordered by category and then by name, which also
    // fixes the order of categories and nodes in the trees; off, they keep the table's order.
    const bool sorting = PodmOptionOn("Sorting");
    Data1->SetRecordSource(BoundarySchema().table,
                           sorting ? QStringList{kKategorie, kLokalita} : QStringList());
    Data1->Refresh();
    FillConditionTree(0);
    FillConditionTree(1);
    CollapseTree(0);
    CollapseTree(1);
    // Only the first load picks the page and the selection: tree 0's first record is shown through
    // the click handler, while tree 1 only gets a selection, since Data1 shows one record at a
    // time.
    if (!FirstLoad) return;
    SSTab1->setCurrentIndex(0);
    FirstLoad = false;
    if (SelectFirstItem(0)) TreeView1_Click(0);
    SelectFirstItem(1);
}

// Rebuilds one tree from a clone of Data1, so the current record does not move. Tree 0 takes
// records whose Exterier is 1, tree 1 those whose Exterier is 0; a null Exterier shows in neither.
// The first pass makes one top-level node per category in order of first appearance, the second
// hangs each named record under its category; nodes_ keeps all nodes in that order, categories
// first.
void frmKatPodm::FillConditionTree(int index) {
    QTreeWidget* tv = TreeView1[size_t(index)];
    const int kind = index == 0 ? 1 : 0;
    plat::RecordSetClone records = Data1->Clone();
    tv->clear();
    nodes_[size_t(index)].clear();
    QStringList categories;
    QHash<QString, QTreeWidgetItem*> keys;  // a node's key is its text, one per tree
    auto isKind = [&records, kind] {
        const QVariant v = records.Value(QStringLiteral("Exterier"));
        return !v.isNull() && v.toDouble() == double(kind);
    };
    for (records.MoveFirst(); !records.Eof(); records.MoveNext()) {
        if (!isKind()) continue;
        const QString category = records.Text(kKategorie);
        // A record with an empty category gets no node at all, since the second pass also requires
        // a known category.
        if (category.isEmpty() || categories.contains(category)) continue;
        if (keys.contains(category)) continue;
        auto* node = new QTreeWidgetItem(tv, QStringList{category});
        keys.insert(category, node);
        nodes_[size_t(index)].push_back(node);
        categories << category;
    }
    QTreeWidgetItem* last = nullptr;
    for (records.MoveFirst(); !records.Eof(); records.MoveNext()) {
        if (!isKind()) continue;
        const QString name = records.Text(kLokalita);
        const QString category = records.Text(kKategorie);
        if (name.isEmpty() || !categories.contains(category)) continue;
        // A name equal to a category or to an earlier name in the same tree is left out after a
        // message, so that record cannot be reached from this tree.
        if (keys.contains(name)) {
            // The tree refuses a second node of the same key.
            plat::MsgBox(QStringLiteral("35602"), plat::vbOKOnly, T(10));
            continue;
        }
        auto* node = new QTreeWidgetItem(keys.value(category), QStringList{name});
        keys.insert(name, node);
        nodes_[size_t(index)].push_back(node);
        last = node;
    }
    // Scrolls to the last record node added.
    if (last) tv->scrollToItem(last);
    // The count includes category nodes: 2 categories holding 5 records show 7.
    SSPanel3[size_t(index)]->setText(QString::number(nodes_[size_t(index)].size()) + T(163));
}

void frmKatPodm::CollapseTree(int index) { CollapseCategoryNodes(nodes_[size_t(index)]); }

// Expands the first category and selects its first record; false when the tree is empty or that
// category has no child, and then no record is selected.
bool frmKatPodm::SelectFirstItem(int index) {
    QTreeWidget* tv = TreeView1[size_t(index)];
    if (tv->topLevelItemCount() == 0) return false;
    QTreeWidgetItem* first = tv->topLevelItem(0);
    first->setExpanded(true);
    if (first->childCount() == 0) return false;
    tv->setCurrentItem(first->child(0));
    return true;
}

// Childless nodes, in nodes_ order.
QList<QTreeWidgetItem*> frmKatPodm::ItemNodes(int index) const {
    QList<QTreeWidgetItem*> out;
    for (QTreeWidgetItem* node : nodes_[size_t(index)])
        if (node->childCount() == 0) out << node;
    return out;
}

QStringList frmKatPodm::CategoriesWithItems(int index) const { return CategoriesWithRecords(nodes_[size_t(index)]); }

// Checks the name against this tree's childless nodes through NameAmongRecords.
bool frmKatPodm::NameInTree(int index, const QString& name) { return NameAmongRecords(ItemNodes(index), name); }

// ---- committing ----

plat::PendingAction frmKatPodm::beforeMove(plat::MoveReason reason, bool changed) {
    using plat::MoveReason;
    using plat::PendingAction;
    // A find or a delete drops pending edits; a close asks whether to store them; every other move
    // writes them.
    if (reason == MoveReason::Find || reason == MoveReason::Delete) return PendingAction::Drop;
    if (reason == MoveReason::Close) return AskStoreOnClose(changed);
    return PendingAction::Write;
}

void frmKatPodm::afterStoreRefresh() {
    // Rebuilds both trees after a store and returns to the stored record by its name.
    plat::HourglassGuard busy;
    Data1->Refresh();
    FillConditionTree(0);
    CollapseTree(0);
    FillConditionTree(1);
    CollapseTree(1);
    Data1->FindFirst(kLokalita, RememberedName);
    // The rebuild clears the other tree's selection; this gives it its first record, while the
    // current tree is not touched here.
    SelectFirstItem(SSTab2->currentIndex() == 0 ? 1 : 0);
}

// A new record is stored at once, an edited one only after a Yes, and otherwise the boxes are
// reloaded from the record. If the source cannot be written, or the database refuses the update,
// the function returns early and leaves RecordChanged as it was.
void frmKatPodm::CommitPendingChanges(bool focusTree) {
    if (!Data1->Updatable()) {
        plat::Beep();
        plat::MsgBox(T(162), plat::vbCritical, T(28));
        return;
    }
    if (Data1->EditMode() == plat::DataSource::EditAdd) {
        if (!Data1->Update()) return;  // refused: the new record stays pending
        // After a successful store MoveLast makes the new record current, so its name can be
        // remembered for the rebuild.
        if (Data1->EditMode() == plat::DataSource::EditNone) {
            Data1->MoveLast();
            RememberedName = Data1->Text(kLokalita);
            afterStoreRefresh();
        }
    } else if (RecordChanged) {
        if (plat::MsgBox(T(161), plat::vbYesNo + plat::vbQuestion, T(157)) == plat::vbYes) {
            if (!Data1->UpdateRecord()) return;
            if (Data1->EditMode() == plat::DataSource::EditNone) {
                RememberedName = Data1->Text(kLokalita);
                afterStoreRefresh();
            }
        } else {
            // Answer No: the boxes return to the stored values.
            Data1->UpdateControls();
        }
    } else {
        Data1->UpdateControls();
    }
    RecordChanged = false;
    if (focusTree) TreeView1[SSTab2->currentIndex() == 0 ? 0 : 1]->setFocus();
}

void frmKatPodm::Data1_Reposition() {
    // Index 1 picks tree 1, any other index tree 0.
    const int tab = SSTab2->currentIndex() == 1 ? 1 : 0;
    if (!Data1->HasCurrent()) {
        Data1->SetCaption(T(160));
        return;
    }
    // The ΔTai shown with the record is taken as already applied to its monthly temperatures;
    // cmdDelta_Click shifts them relative to it.
    AppliedDeltaTai = StrToSingle(txtE1->text());
    const QString category = PodmCategoryOf(*Data1);
    setWindowTitle(category.isEmpty() ? T(253) : T(250) + category);
    const QString name = Data1->Text(kLokalita);
    // The first node with this text in nodes_ order, where categories come first; a record of the
    // other kind is not in this tree, so the selection stays as it was.
    for (QTreeWidgetItem* node : nodes_[size_t(tab)])
        if (node->text(0) == name) {
            TreeView1[size_t(tab)]->setCurrentItem(node);
            break;
        }
}

void frmKatPodm::ShowExteriorOrInterior() {
    // Any value other than "1" counts as interior, an empty box too.
    const bool exterior = txtExterier->text() == QLatin1String("1");
    SSTab4->setVisible(exterior);
    SSTab3->setVisible(!exterior);
    Label23->setText(T(exterior ? 261 : 859));
    (exterior ? optExterier : optInterier)->setChecked(true);
}

// isHidden, not isVisible, so the answer also holds while the whole window is hidden between uses.
bool frmKatPodm::ExteriorShown() const { return !SSTab4->isHidden(); }

void frmKatPodm::ApplyCatalogueRights() {
    // With the Enabled option on nothing changes; off, adding, deleting and editing are blocked.
    if (PodmOptionOn("Enabled")) return;
    cmdPridat->setEnabled(false);
    cmdVymazat->setEnabled(false);
    Data1->SetReadOnly(true);
}

// ---- trees and tabs ----

void frmKatPodm::TreeView1_Click(int index) {
    // A childless node is taken as a record; clicking a category only refreshes the two controls
    // below.
    QTreeWidgetItem* node = TreeView1[size_t(index)]->currentItem();
    if (node && node->childCount() == 0) {
        const QString name = node->text(0);
        // The name is copied first, because committing can rebuild the trees and delete this node.
        CommitPendingChanges(true);
        {
            plat::HourglassGuard busy;
            Data1->FindFirst(kLokalita, name);
        }
        DrawMonthlyChart();
        ShowExteriorOrInterior();
    }
    // Filling monthly humidities from temperatures (chkPrep) is offered only for exterior records,
    // the ΔTai shift (cmdDelta) only for interior ones.
    chkPrep->setEnabled(ExteriorShown());
    cmdDelta->setEnabled(!ExteriorShown());
}

void frmKatPodm::TreeView1_DblClick(int index) {
    QTreeWidgetItem* node = TreeView1[size_t(index)]->currentItem();
    // Hands back only a record node, and only while Use is enabled, which needs selection mode and
    // no new record pending.
    if (node && node->childCount() == 0 && cmdPouzit->isEnabled()) cmdPouzit_Click();
}

void frmKatPodm::SSTab2_Click() { TreeView1_Click(SSTab2->currentIndex() == 1 ? 1 : 0); }

void frmKatPodm::SSTab1_Click() {
    // Only the monthly page holds these two controls.
    if (SSTab1->currentIndex() != 1) return;
    chkPrep->setEnabled(ExteriorShown());
    cmdDelta->setEnabled(!ExteriorShown());
}

// ---- hand-back ----

void frmKatPodm::cmdPouzit_Click() {
    CommitPendingChanges(true);
    // "1" for an exterior record and "2" for an interior one, from the option
    // ShowExteriorOrInterior set; hide keeps the instance so the caller can read it.
    txtLambda->setText(optExterier->isChecked() ? QStringLiteral("1") : QStringLiteral("2"));
    hide();
}

void frmKatPodm::cmdNavrat_Click() {
    CommitPendingChanges(true);
    // "-100" is the hand-back for no choice.
    txtLambda->setText(QStringLiteral("-100"));
    hide();
}

void frmKatPodm::reject() {
    // Esc is the return without choice; not while a new record is pending.
    if (cmdNavrat->isEnabled()) cmdNavrat_Click();
}

void frmKatPodm::closeEvent(QCloseEvent* event) {
    // The close box is the return without choice. While a record is being
    // added the window stays: Store or Discard decide about it first.
    // A hidden window is being unloaded by its caller, who has read it.
    if (isVisible()) {
        if (adding_) {
            event->ignore();
            return;
        }
        cmdNavrat_Click();
    }
    event->accept();
}

// ---- editing ----

void frmKatPodm::setButtonsAdding(bool adding) {
    // While adding, the tree tabs are locked, so the new record's kind, taken from the tab, cannot
    // change; Use and Return are off and Store/Discard replace Add/Delete at the same places.
    adding_ = adding;
    SSTab2->setEnabled(!adding);
    cmdPouzit->setEnabled(!adding && optPouzit->isChecked());
    cmdNavrat->setEnabled(!adding);
    cmdPridat->setVisible(!adding);
    cmdVymazat->setVisible(!adding);
    cmdUlozit->setVisible(adding);
    cmdNeulozit->setVisible(adding);
}

void frmKatPodm::cmdPridat_Click() {
    CommitPendingChanges(true);
    // The new record is of the kind of the tree tab the user has chosen, also
    // when that tree is still empty and the record shown is of the other kind
    // (the first exterior of a catalogue that ships only rooms).
    const bool exterior = SSTab2->currentIndex() == 0;
    // An empty answer means the category dialog was cancelled, and nothing changes.
    const QString category = AskNewRecordCategory<frmVyberOkr>();
    if (category.isEmpty()) return;
    // Remembered so Discard can go back to the record shown before.
    if (Data1->HasCurrent()) RememberedName = Data1->Text(kLokalita);
    if (!Data1->AddNew()) {
        plat::MsgBox(Data1->LastError(), plat::vbOKOnly, T(28));
        return;
    }
    Data1->SetPendingValue(kKategorie, category);
    setWindowTitle(T(250) + category);
    SSTab1->setCurrentIndex(0);
    txtNazev->setFocus();
    // Month lengths of a year without a leap day, as defaults of a new record.
    static const char* const kDays[12] = {"31", "28", "31", "30", "31", "30", "31", "31", "30", "31", "30", "31"};
    for (int i = 0; i < 12; ++i) txtDelka[size_t(i)]->setText(QString::fromLatin1(kDays[i]));
    DrawMonthlyChart();
    // ΔTai starts at 1; the change runs fieldChanged, which may rewrite Tai.
    txtE1->setText(QStringLiteral("1"));
    // Its pages are those of its kind from the start.
    txtExterier->setText(exterior ? QStringLiteral("1") : QStringLiteral("0"));
    ShowExteriorOrInterior();
    chkPrep->setEnabled(ExteriorShown());
    cmdDelta->setEnabled(!ExteriorShown());
    setButtonsAdding(true);
}

void frmKatPodm::cmdUlozit_Click() {
    // The tab is locked while adding, so this is still the kind chosen at Add.
    txtExterier->setText(SSTab2->currentIndex() == 0 ? QStringLiteral("1") : QStringLiteral("0"));
    nameLostFocus();  // the name's rules hold also when the focus never left it
    const QString name = txtNazev->text();
    // Names must be unique across both trees, not only within the record's kind; the trees hold
    // stored records only, so the new one never meets itself.
    if (NameInTree(0, name) || NameInTree(1, name)) {
        plat::Beep();
        plat::MsgBox(T(252), plat::vbExclamation, T(28));
        txtNazev->setFocus();
        return;
    }
    // Unlocked before the commit so the tree can take the focus; locked again below if the store
    // fails.
    SSTab2->setEnabled(true);
    CommitPendingChanges(true);
    // A store the database refused leaves the new record pending.
    if (Data1->EditMode() == plat::DataSource::EditAdd) {
        SSTab2->setEnabled(false);
        return;
    }
    setButtonsAdding(false);
    DrawMonthlyChart();
    ShowExteriorOrInterior();
}

void frmKatPodm::cmdNeulozit_Click() {
    // The new record is dropped without ever being stored.
    Data1->UpdateControls();
    RecordChanged = false;
    SSTab2->setEnabled(true);
    // Back to the record shown before Add, by the name remembered there.
    Data1->FindFirst(kLokalita, RememberedName);
    setButtonsAdding(false);
    DrawMonthlyChart();
    ShowExteriorOrInterior();
}

void frmKatPodm::cmdVymazat_Click() {
    // The dialog chooses between one record and its whole category.
    const DeleteScope scope = AskDeleteScope();
    if (scope == DeleteScope::None) return;
    const bool onlyItem = scope == DeleteScope::Item;
    if (!Data1->HasCurrent()) {
        plat::Beep();
        return;
    }
    // The question names the record or its category in upper case.
    const QString question = onlyItem ? T(251) + Data1->Text(kLokalita).toUpper() + QStringLiteral(" ?")
                                      : T(172) + PodmCategoryOf(*Data1).toUpper() + T(173);
    plat::Beep();
    if (plat::MsgBox(question, plat::vbYesNo + plat::vbQuestion, T(157)) != plat::vbYes) {
        // Answer No: pending edits are still committed and the pages refreshed.
        CommitPendingChanges(true);
        DrawMonthlyChart();
        ShowExteriorOrInterior();
        return;
    }
    {
        plat::HourglassGuard busy;
        if (onlyItem) {
            // A refused delete stops here, with the trees not rebuilt.
            if (!Data1->Delete()) return;
            Data1->Refresh();
        } else {
            // Every record of the category, of both kinds, whatever its letter case.
            const QString category = PodmCategoryOf(*Data1);
            // Each pass deletes the first match and refreshes, until FindFirst finds no more.
            while (Data1->FindFirst(kKategorie, category)) {
                if (!Data1->Delete()) return;
                Data1->Refresh();
            }
            Data1->Refresh();
        }
        FillConditionTree(0);
        CollapseTree(0);
        FillConditionTree(1);
        CollapseTree(1);
        // The first record becomes current; tree 1 and then tree 0 get their first record
        // selected.
        Data1->MoveFirst();
        RecordChanged = false;
        SelectFirstItem(1);
        SelectFirstItem(0);
    }
    if (!Data1->HasCurrent()) {
        plat::Beep();  // the catalogue is empty now
        return;
    }
    TreeView1[SSTab2->currentIndex() == 1 ? 1 : 0]->setFocus();
    DrawMonthlyChart();
    ShowExteriorOrInterior();
}

void frmKatPodm::cmdCalcE1_Click() {
    // The value is read only while the dialog is still loaded, and "-100" stands for no value; the
    // dialog is unloaded in either case.
    frmDeltaTai& dialog = plat::Load<frmDeltaTai>();
    plat::CenterForm(dialog);
    plat::ShowModal(dialog);
    QString value = plat::IsLoaded<frmDeltaTai>() ? dialog.txtTAP->text() : QStringLiteral("-100");
    if (value != QLatin1String("-100")) {
        // Writing the box runs fieldChanged on txtE1, which may move Tai.
        ToSystemDecimal(value);
        txtE1->setText(value);
    }
    plat::Unload<frmDeltaTai>();
    txtE1->setFocus();
}

// ShiftMonthlyTemperatures gets the ΔTai already applied and the one in the box; only when it
// reports a shift are the twelve temperatures rewritten with one decimal, and the applied value it
// returns becomes the base of the next press.
void frmKatPodm::cmdDelta_Click() {
    std::array<float, 12> temps{};
    for (size_t i = 0; i < 12; ++i) temps[i] = StrToSingle(txtT[i]->text());
    const MonthShift shift = ShiftMonthlyTemperatures(temps, AppliedDeltaTai, StrToSingle(txtE1->text()));
    if (shift.shifted)
        for (size_t i = 0; i < 12; ++i) txtT[i]->setText(FormatPattern(shift.temperatures[i], "###0.0"));
    AppliedDeltaTai = shift.applied;
}

void frmKatPodm::cmdHelp_Click(int which) {
    // Each pair is a text id and the number of line breaks after it; {589, 2} adds T(589) followed
    // by two CRLF.
    static const std::vector<std::pair<int, int>> kTai{{589, 2}, {590, 2}, {591, 2}, {592, 1}, {593, 2}, {594, 3}, {601, 0}};
    static const std::vector<std::pair<int, int>> kTi{{595, 2}, {596, 2}, {597, 2}, {598, 1}, {599, 2}, {600, 3}, {602, 0}};
    static const std::vector<std::pair<int, int>> kDelta{{603, 2}, {604, 1}, {605, 2}, {606, 2}, {607, 0}};
    // 1 selects the Tai help, 2 the Ti help, any other value the ΔTai help.
    const auto& parts = which == 1 ? kTai : which == 2 ? kTi : kDelta;
    QString text;
    for (const auto& [id, breaks] : parts) text += T(id) + kCrLf.repeated(breaks);
    plat::MsgBox(text, plat::vbInformation, T(167));
}

// ---- fields ----

frmKatPodm::Field* frmKatPodm::fieldOf(const QWidget* box) {
    // Linear search; null for boxes without an entry, such as the name box.
    for (Field& f : fields_)
        if (f.box == box) return &f;
    return nullptr;
}

void frmKatPodm::fieldChanged(Field& f) {
    // RecordChanged only when the text differs from the bound value; a monthly temperature or
    // humidity change also redraws the chart.
    if (Data1->FieldChanged(f.box)) {
        RecordChanged = true;
        if (f.rule == PodmRule::MonthT || f.rule == PodmRule::MonthFi) DrawMonthlyChart();
    }
    // Every change, typed or written by code, clears a shown range warning.
    HideRangeWarning(f.box, f.panel, f.normalW, kPodmBoxHeight);
    // A record being shown keeps its own Tai; every other change of ΔTai
    // (typed, or written by the program) moves Tai with it.
    if (f.box == txtE1 && Data1->FieldChanged(txtE1)) {
        if (const auto tai = TaiForSurcharge(StrToSingle(txtE1->text()), StrToSingle(txtTi->text()),
                                             StrToSingle(txtTap->text())))
            txtTap->setText(FormatPattern(*tai, "###0.0"));
    }
}

void frmKatPodm::fieldLostFocus(Field& f) {
    // Unchanged boxes are skipped, so merely leaving a box neither reformats nor recomputes.
    if (!Data1->FieldChanged(f.box)) return;
    const float x = StrToSingle(f.box->text());
    const QString text = PlainNumber(x);
    // Rewritten only when the normalised text differs, which avoids an extra change event.
    if (text != f.box->text()) f.box->setText(text);
    // LimitCheck at zero turns the range warnings off.
    if (LimitCheck != 0 && OutOfLimits(x, f.min, f.max)) {
        plat::Beep();
        ShowRangeWarning(f.box, f.panel, f.narrowW, kPodmBoxHeight);
    }
    const float dTai = StrToSingle(txtE1->text());
    // Fields that are not monthly use 0; their rules never read m.
    const size_t m = f.month >= 0 ? size_t(f.month) : 0;
    // Writes a whole-number pressure from humidity x and the given temperature, when
    // PressureFromHumidity yields a value; humidity below is written with one decimal.
    auto pressure = [x](QLineEdit* temperature, QLineEdit* target) {
        if (const auto p = PressureFromHumidity(x, StrToSingle(temperature->text())))
            target->setText(FormatPattern(*p, "#######0"));
    };
    auto humidity = [x](QLineEdit* temperature, QLineEdit* target) {
        if (const auto phi = HumidityFromPressure(x, StrToSingle(temperature->text())))
            target->setText(FormatPattern(*phi, "#######0.0"));
    };
    switch (f.rule) {
    case PodmRule::PeFromFie: pressure(txtTe, txtPe); break;
    case PodmRule::FieFromPe: humidity(txtTe, txtFie); break;
    // Interior humidity and pressure pair with Tai (txtTap), not with Ti.
    case PodmRule::PiFromFii: pressure(txtTap, txtPi); break;
    case PodmRule::FiiFromPi: humidity(txtTap, txtFii); break;
    // E.g. leaving txtFi[3] recomputes txtP[3] from it and txtT[3].
    case PodmRule::MonthFi: pressure(txtT[m], txtP[m]); break;
    case PodmRule::MonthP: humidity(txtT[m], txtFi[m]); break;
    case PodmRule::TiFromTap:
        if (const auto ti = TiOfTai(x, dTai)) txtTi->setText(FormatPattern(*ti, "####0.0"));
        break;
    case PodmRule::TapFromTi:
        if (const auto tai = TaiOfTi(x, dTai)) txtTap->setText(FormatPattern(*tai, "####0.0"));
        break;
    case PodmRule::MonthT:
        // Only while an exterior record is shown and the box is checked.
        if (chkPrep->isEnabled() && chkPrep->isChecked())
            txtFi[m]->setText(FormatPattern(ExteriorHumidityOfTemperature(x), "#######0.0"));
        break;
    case PodmRule::None: break;
    }
    // Set even when no rule wrote anything.
    RecordChanged = true;
}

void frmKatPodm::nameLostFocus() {
    QString t = txtNazev->text();
    // Trimmed only when changed from the stored name; an empty name becomes T(245), then any text
    // from a comma on is cut off.
    if (Data1->FieldChanged(txtNazev)) {
        t = t.trimmed();
        RecordChanged = true;
    }
    if (t.isEmpty()) t = T(245);
    t = CatalogueNameBeforeComma(t);
    // Written only when different, so no extra change event fires.
    if (t != txtNazev->text()) txtNazev->setText(t);
}

void frmKatPodm::panelClicked(Field& f) {
    // CheckLimits gets the field's name text, value and range; then the panel is cleared and the
    // box focused.
    CheckLimits(T(f.nameId), StrToSingle(f.box->text()), f.min, f.max);
    HideRangeWarning(f.box, f.panel, f.normalW, kPodmBoxHeight);
    f.box->setFocus();
}

void frmKatPodm::fillMonths(std::array<QLineEdit*, 12>& row, int month, int questionId) {
    const float x = StrToSingle(row[size_t(month)]->text());
    // The question shows the value; only OK copies it.
    if (plat::MsgBox(T(629) + PlainNumber(x) + T(questionId), plat::vbOKCancel + plat::vbQuestion, T(631)) !=
        plat::vbOK)
        return;
    const QString text = PlainNumber(StrToSingle(row[size_t(month)]->text()));
    // Each write runs fieldChanged, so RecordChanged and the chart follow.
    for (QLineEdit* box : row) box->setText(text);
}

void frmKatPodm::txtT_DblClick(int month) { fillMonths(txtT, month, 632); }
void frmKatPodm::txtFi_DblClick(int month) { fillMonths(txtFi, month, 630); }

bool frmKatPodm::eventFilter(QObject* watched, QEvent* event) {
    // Returning true stops the box from handling these double-clicks itself.
    if (event->type() == QEvent::MouseButtonDblClick) {
        for (int i = 0; i < 12; ++i) {
            if (watched == txtT[size_t(i)]) {
                txtT_DblClick(i);
                return true;
            }
            if (watched == txtFi[size_t(i)]) {
                txtFi_DblClick(i);
                return true;
            }
        }
    }
    return QDialog::eventFilter(watched, event);
}

// The name box cycles through the ring of the page now visible; another box uses the fixed ring
// that holds it; monthly boxes form one ring month by month. E.g. forward from txtP[0] goes to
// txtDelka[1], from txtP[11] to txtDelka[0], and from txtPe back to txtNazev.
void frmKatPodm::focusCycle(QWidget* from, bool forward) {
    std::vector<QWidget*> ring;
    const bool exterior = ExteriorShown();
    auto pageRing = [&]() -> std::vector<QWidget*> {
        if (exterior)
            return SSTab4->currentIndex() == 0 ? std::vector<QWidget*>{txtNazev, txtTe, txtTe06, txtFie, txtPe}
                                               : std::vector<QWidget*>{txtNazev, txtTePrum, txtPocetDnu, txtZacatek,
                                                                       txtMore};
        return SSTab3->currentIndex() == 0 ? std::vector<QWidget*>{txtNazev, txtTap, txtTi, txtFii, txtPi}
                                           : std::vector<QWidget*>{txtNazev, txtE1};
    };
    const std::vector<std::vector<QWidget*>> rings{
        {txtNazev, txtTe, txtTe06, txtFie, txtPe},
        {txtNazev, txtTePrum, txtPocetDnu, txtZacatek, txtMore},
        {txtNazev, txtTap, txtTi, txtFii, txtPi},
        {txtNazev, txtE1}};
    if (from == txtNazev) {
        ring = pageRing();
    } else {
        for (const auto& r : rings)
            if (std::find(r.begin(), r.end(), from) != r.end()) ring = r;
        if (ring.empty())
            for (size_t i = 0; i < 12; ++i)
                for (QLineEdit* b : {txtDelka[i], txtT[i], txtFi[i], txtP[i]}) ring.push_back(b);
    }
    const auto at = std::find(ring.begin(), ring.end(), from) - ring.begin();
    const auto n = ptrdiff_t(ring.size());
    // A box found in no ring leaves the focus where it is.
    if (at >= n) return;
    // The modulo wraps both ways: backward from index 0 in a ring of 5 gives (0 + 5 − 1) % 5 = 4.
    ring[size_t(forward ? (at + 1) % n : (at + n - 1) % n)]->setFocus();
}

// ---- chart ----

void frmKatPodm::DrawMonthlyChart() {
    // Reads the twelve temperatures and humidities; the picture gets a drawing list sized to its
    // scale in twips, with two caption texts.
    plat::HourglassGuard busy;
    std::array<float, 12> temps{}, hums{};
    for (size_t i = 0; i < 12; ++i) {
        temps[i] = StrToSingle(txtT[i]->text());
        hums[i] = StrToSingle(txtFi[i]->text());
    }
    Picture1->SetDrawList(MonthlyChart(temps, hums, Picture1->ScaleWidthTwips(), Picture1->ScaleHeightTwips(),
                                       Picture1->Metrics(), T(276).toStdString(), T(277).toStdString()));
}

}  // namespace kv
