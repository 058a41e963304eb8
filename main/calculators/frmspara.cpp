/*
 * Builds a three-tab dialog that derives a μ value from one of three sets of inputs. Tab 0 reads
 * a, b, d, two joint types and txtNumber[15], then fills three sunken result labels through
 * calc::CalcJoints. Tab 1 passes txtNumber[3] and [4] to calc::CalcBarrier and writes the result
 * into txtNumber[5]. Tab 2 passes the foil fields and the two neighbour-layer fields to
 * calc::CalcFoil and writes txtNumber[14]. The compute button runs only the method of the visible
 * tab, and every input edit withdraws the result of its tab; OK only hides, Storno first writes
 * the "-100" placeholders, and MuToTakeOver then reads the visible tab's result.
 */
#include "main/calculators/frmspara.h"

#include "common/design/dialog_helpers.h"
#include "common/numbers.h"
#include "main/calculators/calculator_ui.h"
#include "main/calculators/diffusion.h"
#include "main/calculators/layer_sketch.h"
#include "platform/qt/forms.h"
#include "platform/qt/strings.h"
#include "platform/qt/ui.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <functional>
#include <vector>
#include <utility>

namespace kv {

namespace {

// Every visible text is a resource string looked up by its number; T is the short form used
// throughout the file.
QString T(int id) { return plat::LoadResString(id); }

// Leave formats of the fields (nullptr: the result fields, never rewritten).
constexpr std::array<const char*, 16> kLeaveFormat{
    "#####0.0000", "#####0.0000", "#####0.0000", "#####0.0", "#####0",      "",
    "#####0.0000", "#####0.0##",  "#####0.0000", "#####0.0##", "#####0.0000", "#####0.0##",
    "#####0.0000", "#####0.0000", "",            "########0.0##"};

// Captions wrap, so a long resource text makes its grid row taller instead of widening its column.
QLabel* Caption(QWidget* parent, int id) {
    auto* l = new QLabel(T(id), parent);
    l->setWordWrap(true);
    return l;
}

// Unit texts are literals rather than resource strings, decoded as UTF-8.
QLabel* Unit(QWidget* parent, const char* text) { return new QLabel(QString::fromUtf8(text), parent); }

// Double clicks and keys pressed in a joint list withdraw the result too.
class ListEvents : public QObject {
public:
    // The filter is parented to the list it watches, so it is deleted together with that list.
    ListEvents(QObject* parent, std::function<void()> act) : QObject(parent), act_(std::move(act)) {}
protected:
    // Any key press counts, navigation keys included. The event is passed on unconsumed, so the
    // list still handles the click or key after the result is withdrawn.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::MouseButtonDblClick || event->type() == QEvent::KeyPress) act_();
        return QObject::eventFilter(watched, event);
    }
private:
    // Run for each watched event; in this file it is always ResetJoints.
    std::function<void()> act_;
};

}  // namespace

// All sixteen fields are first created as children of the dialog and later placed into the tab
// grids, which reparents them. keys_ must exist before the field rules below hand it to
// calc::WireNumberField.
frmSpara::frmSpara() {
    setObjectName(QStringLiteral("frmSpara"));
    keys_ = new plat::FocusKeyFilter(this);
    for (int k = 0; k < 16; ++k) {
        txtNumber[size_t(k)] = plat::MakeArrayControl<QLineEdit>(this, QStringLiteral("txtNumber"), k);
    }
    // Fields 5 and 14 only display results: they take no typing and get no number rules below.
    txtNumber[5]->setEnabled(false);
    txtNumber[14]->setEnabled(false);

    SSTab1 = plat::MakeControl<QTabWidget>(this, QStringLiteral("SSTab1"));

    // Tab 0: joints.
    auto* tab0 = new QWidget;
    auto* g0 = new QGridLayout(tab0);
    auto* sketch0 = new LayerSketch(LayerSketch::Kind::Joints, tab0);
    sketch0->setObjectName(QStringLiteral("picSpary"));
    g0->addWidget(Caption(tab0, 399), 0, 0, 1, 4);
    g0->addWidget(sketch0, 1, 0, 1, 4);
    g0->addWidget(new QLabel(QStringLiteral("a:"), tab0), 2, 0);
    g0->addWidget(txtNumber[0], 2, 1);
    g0->addWidget(Unit(tab0, "m"), 2, 2);
    g0->addWidget(new QLabel(QStringLiteral("b:"), tab0), 3, 0);
    g0->addWidget(txtNumber[1], 3, 1);
    g0->addWidget(Unit(tab0, "m"), 3, 2);
    // Each joint list sits alone in a titled frame; lists 0 and 1 give the two coefficients that
    // CalcJoints reads.
    for (int i = 0; i < 2; ++i) {
        cmbSpara[size_t(i)] = plat::MakeArrayControl<QComboBox>(tab0, QStringLiteral("cmbSpara"), i);
        auto* frame = new QGroupBox(T(i == 0 ? 400 : 401), tab0);
        (new QVBoxLayout(frame))->addWidget(cmbSpara[size_t(i)]);
        g0->addWidget(frame, 4 + i, 0, 1, 4);
    }
    g0->addWidget(Caption(tab0, 402), 6, 0);
    g0->addWidget(txtNumber[2], 6, 1);
    g0->addWidget(Unit(tab0, "m"), 6, 2);
    g0->addWidget(Caption(tab0, 7126), 7, 0);
    g0->addWidget(txtNumber[15], 7, 1);
    // The start texts equal the placeholders that ResetJoints writes, so the labels read "0", "0"
    // and "1" until a first computation.
    lblRd = plat::MakeControl<QLabel>(tab0, QStringLiteral("lblRd"), QStringLiteral("0"));
    lblDelta = plat::MakeControl<QLabel>(tab0, QStringLiteral("lblDelta"), QStringLiteral("0"));
    lblMi = plat::MakeControl<QLabel>(tab0, QStringLiteral("lblMi"), QStringLiteral("1"));
    // Pairs each result label with its caption id and unit text, so one loop can place all three.
    const std::array<std::pair<QLabel*, std::pair<int, const char*>>, 3> results{{
        {lblRd, {403, "x 10^9 m/s"}}, {lblDelta, {404, "x 10^-9 s"}}, {lblMi, {405, "[-]"}}}};
    // Results begin at row 8, right after the txtNumber[15] row 7. After the loop, row is 11,
    // where the closing caption goes.
    int row = 8;
    for (const auto& [label, cap] : results) {
        label->setFrameShape(QFrame::Panel);
        label->setFrameShadow(QFrame::Sunken);
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        g0->addWidget(Caption(tab0, cap.first), row, 0);
        g0->addWidget(label, row, 1);
        g0->addWidget(Unit(tab0, cap.second), row, 2);
        ++row;
    }
    g0->addWidget(Caption(tab0, 6575), row, 0, 1, 4);
    // Only column 3 stretches, so captions, fields and units keep their natural widths at the
    // left.
    g0->setColumnStretch(3, 1);
    // Tab titles stay empty here; SetCaptions fills them.
    SSTab1->addTab(tab0, QString());

    // Tab 1: fastened barrier.
    auto* tab1 = new QWidget;
    auto* g1 = new QGridLayout(tab1);
    g1->addWidget(Caption(tab1, 6394), 0, 0, 1, 4);
    g1->addWidget(Caption(tab1, 6393), 1, 0);
    g1->addWidget(txtNumber[3], 1, 1);
    g1->addWidget(Caption(tab1, 6395), 2, 0);
    g1->addWidget(txtNumber[4], 2, 1);
    g1->addWidget(Unit(tab1, "x"), 2, 2);
    auto* options = new QGroupBox(T(6396), tab1);
    options->setObjectName(QStringLiteral("fraVolby"));
    auto* ov = new QVBoxLayout(options);
    // Only buttons 0, 1 and 3 exist. optVolby[2] stays null, so any code that walks optVolby must
    // use these three indices.
    for (int i : {0, 1, 3}) {
        optVolby[size_t(i)] = plat::MakeArrayControl<QRadioButton>(options, QStringLiteral("optVolby"), i);
        ov->addWidget(optVolby[size_t(i)]);
    }
    ov->addWidget(Caption(options, 6408));
    g1->addWidget(options, 3, 0, 1, 4);
    g1->addWidget(Caption(tab1, 6402), 4, 0);
    // The barrier result field sits on this tab and is disabled from the start.
    g1->addWidget(txtNumber[5], 4, 1);
    g1->addWidget(Caption(tab1, 6401), 5, 0, 1, 4);
    g1->setRowStretch(6, 1);
    g1->setColumnStretch(3, 1);
    SSTab1->addTab(tab1, QString());

    // Tab 2: perforated foil between two layers.
    auto* tab2 = new QWidget;
    auto* g2 = new QGridLayout(tab2);
    auto* sketch2 = new LayerSketch(LayerSketch::Kind::Foil, tab2);
    sketch2->setObjectName(QStringLiteral("picFolie"));
    g2->addWidget(sketch2, 0, 3, 9, 1);
    // The three catalogue buttons are made together. Button 0 belongs to the foil rows; buttons 1
    // and 2 move into the layer panels below.
    for (int i = 0; i < 3; ++i) {
        cmdKatal[size_t(i)] = plat::MakeArrayControl<QToolButton>(tab2, QStringLiteral("cmdKatal"), i);
        cmdKatal[size_t(i)]->setText(QStringLiteral("…"));
    }
    g2->addWidget(Caption(tab2, 6518), 0, 0);
    g2->addWidget(txtNumber[6], 0, 1);
    g2->addWidget(Unit(tab2, "m"), 0, 2);
    g2->addWidget(Caption(tab2, 6519), 1, 0);
    g2->addWidget(txtNumber[7], 1, 1);
    g2->addWidget(cmdKatal[0], 1, 2);
    // Panel i holds neighbour layer i: thickness field 8 + 2i, μ field 9 + 2i and catalogue button
    // 1 + i. Layer 0 therefore uses fields 8 and 9, and layer 1 uses fields 10 and 11.
    for (int i = 0; i < 2; ++i) {
        Check1[size_t(i)] = plat::MakeArrayControl<QCheckBox>(tab2, QStringLiteral("Check1"), i);
        auto* panel = new QGroupBox(tab2);
        panel->setObjectName(plat::ControlArrayName(QStringLiteral("fraVrstva"), i));
        auto* pg = new QGridLayout(panel);
        pg->addWidget(Check1[size_t(i)], 0, 0, 1, 3);
        auto* tCap = Caption(panel, 6521);
        tCap->setObjectName(plat::ControlArrayName(QStringLiteral("lblTloustka"), i));
        auto* mCap = Caption(panel, 6522);
        mCap->setObjectName(plat::ControlArrayName(QStringLiteral("lblFaktor"), i));
        auto* tUnit = Unit(panel, "m");
        tUnit->setObjectName(plat::ControlArrayName(QStringLiteral("lblJednotka"), i));
        QLineEdit* t = txtNumber[size_t(8 + 2 * i)];
        QLineEdit* mu = txtNumber[size_t(9 + 2 * i)];
        t->setParent(panel);
        mu->setParent(panel);
        cmdKatal[size_t(1 + i)]->setParent(panel);
        pg->addWidget(tCap, 1, 0);
        pg->addWidget(t, 1, 1);
        pg->addWidget(tUnit, 1, 2);
        pg->addWidget(mCap, 2, 0);
        pg->addWidget(mu, 2, 1);
        pg->addWidget(cmdKatal[size_t(1 + i)], 2, 2);
        g2->addWidget(panel, 2 + i, 0, 1, 3);
        // These six widgets are what Check1_Click enables or disables. The check box itself is
        // left out, so it stays usable to undo the choice.
        layerControls_[size_t(i)] = {tCap, mCap, tUnit, t, mu, cmdKatal[size_t(1 + i)]};
    }
    g2->addWidget(Caption(tab2, 6523), 4, 0);
    g2->addWidget(txtNumber[12], 4, 1);
    g2->addWidget(Unit(tab2, "m"), 4, 2);
    g2->addWidget(Caption(tab2, 6524), 5, 0);
    g2->addWidget(txtNumber[13], 5, 1);
    g2->addWidget(Unit(tab2, "m"), 5, 2);
    g2->addWidget(Caption(tab2, 6525), 6, 0);
    g2->addWidget(txtNumber[14], 6, 1);
    g2->addWidget(Caption(tab2, 6517), 7, 0, 1, 3);
    g2->setRowStretch(8, 1);
    SSTab1->addTab(tab2, QString());

    cmdVypocitat = plat::MakeControl<QPushButton>(this, QStringLiteral("cmdVypocitat"));
    cmdOK = plat::MakeControl<QPushButton>(this, QStringLiteral("cmdOK"));
    cmdZrusit = plat::MakeControl<QPushButton>(this, QStringLiteral("cmdZrusit"));
    // With no button set as auto-default or default, pressing Enter in the dialog clicks none of
    // the three buttons.
    for (QPushButton* b : {cmdVypocitat, cmdOK, cmdZrusit}) {
        b->setAutoDefault(false);
        b->setDefault(false);
    }

    auto* top = new QLabel(this);
    top->setObjectName(QStringLiteral("lblUvod"));
    top->setWordWrap(true);
    top->setText(T(6440));
    auto* note = new QLabel(T(6434), this);
    note->setWordWrap(true);
    auto* keep = new QLabel(T(8973), this);
    keep->setWordWrap(true);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(top);
    layout->addWidget(SSTab1, 1);
    layout->addWidget(note);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(cmdVypocitat);
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdZrusit);
    layout->addLayout(buttons);
    layout->addWidget(keep);

    // Field rules.
    for (int k = 0; k < 16; ++k) {
        QLineEdit* box = txtNumber[size_t(k)];
        // Result fields 5 and 14 get no number handling.
        if (k != 5 && k != 14) calc::WireNumberField(*keys_, box, kLeaveFormat[size_t(k)]);
        // Each edit withdraws the results that depend on the field. Fields 0 to 4 reset the tab 0
        // labels and empty txtNumber[5]; field 15 resets only the labels; fields 6 to 13 empty
        // txtNumber[14]. Emptying field 5 or 14 fires this handler again with k = 5 or 14, which
        // matches no branch, so it stops there.
        connect(box, &QLineEdit::textChanged, this, [this, k] {
            if (k <= 4) {
                ResetJoints();
                txtNumber[5]->clear();
            } else if (k == 15) {
                ResetJoints();
            } else if (k >= 6 && k <= 13) {
                txtNumber[14]->clear();
            }
        });
    }
    // A joint list withdraws the tab 0 result on a change of item, on choosing any item (even the
    // same one again), and through ListEvents on a double click or a key press.
    for (QComboBox* list : cmbSpara) {
        connect(list, &QComboBox::currentIndexChanged, this, [this] { ResetJoints(); });
        connect(list, &QComboBox::activated, this, [this] { ResetJoints(); });
        list->installEventFilter(new ListEvents(list, [this] { ResetJoints(); }));
    }
    // Check box i and catalogue button 1 + i belong to neighbour layer i.
    for (int i = 0; i < 2; ++i) {
        connect(Check1[size_t(i)], &QCheckBox::toggled, this, [this, i] { Check1_Click(i); });
        connect(cmdKatal[size_t(1 + i)], &QToolButton::clicked, this, [this, i] { cmdKatal_Click(1 + i); });
    }
    connect(cmdKatal[0], &QToolButton::clicked, this, [this] { cmdKatal_Click(0); });
    for (int i : {0, 1, 3}) {
        // toggled also fires for the button being turned off; only the one turned on runs
        // optVolby_Click.
        connect(optVolby[size_t(i)], &QRadioButton::toggled, this, [this, i](bool on) {
            if (on) optVolby_Click(i);
        });
    }
    connect(cmdVypocitat, &QPushButton::clicked, this, &frmSpara::cmdVypocitat_Click);
    connect(cmdOK, &QPushButton::clicked, this, &frmSpara::cmdOK_Click);
    connect(cmdZrusit, &QPushButton::clicked, this, &frmSpara::cmdZrusit_Click);

    // Tab order: on each tab its fields as the user fills them.
    const std::vector<QWidget*> order{
        txtNumber[0], txtNumber[1], cmbSpara[0], cmbSpara[1], txtNumber[2], txtNumber[15],
        txtNumber[3], txtNumber[4], optVolby[0], optVolby[1], optVolby[3],
        txtNumber[6], txtNumber[7], cmdKatal[0], Check1[0], txtNumber[8], txtNumber[9], cmdKatal[1],
        Check1[1], txtNumber[10], txtNumber[11], cmdKatal[2], txtNumber[12], txtNumber[13],
        cmdVypocitat, cmdOK, cmdZrusit};
    // Chains each widget to the one before it, which gives the order listed above, with the three
    // buttons closing the chain.
    for (size_t i = 1; i < order.size(); ++i) setTabOrder(order[i - 1], order[i]);

    // Load.
    SetCaptions();
    QStringList joints;
    // The lists hold the joint type captions in the order calc::JointTypes gives them, and a
    // list's current index is what JointCoefficient receives.
    for (const auto& type : calc::JointTypes()) joints << T(type.textId);
    for (QComboBox* list : cmbSpara) {
        list->addItems(joints);
        list->setCurrentIndex(0);
    }
    // Writing "10" fires the field rule for k = 4, which resets the tab 0 labels and empties
    // txtNumber[5]. Checking option 0 next runs optVolby_Click(0), which writes "10" again and
    // locks the field.
    txtNumber[4]->setText(QStringLiteral("10"));
    optVolby[0]->setChecked(true);
    // A last reset leaves the tab 0 labels at their placeholders and MiComputed false once loading
    // is done.
    ResetJoints();
    design::MakeFixedDialog(*this, 9000, 9600);
}

// keys_ is deleted here, before the base destructor destroys the child widgets.
frmSpara::~frmSpara() {
    // No focus event of a control being destroyed may reach the handlers.
    delete keys_;
    keys_ = nullptr;
}

// Sets only texts; the constructor adds the list items after this call.
void frmSpara::SetCaptions() {
    setWindowTitle(T(6392));
    SSTab1->setTabText(0, T(6390));
    SSTab1->setTabText(1, T(6391));
    SSTab1->setTabText(2, T(6516));
    optVolby[0]->setText(T(6397));
    optVolby[1]->setText(T(6398));
    optVolby[3]->setText(T(6400));
    for (QCheckBox* c : Check1) c->setText(T(6520));
    for (QToolButton* b : cmdKatal) b->setToolTip(T(98));
    cmdVypocitat->setText(T(386));
    cmdOK->setText(T(387));
    cmdZrusit->setText(T(25));
}

// With miComputed_ false, MuToTakeOver ignores the "1" instead of taking it as a result.
void frmSpara::ResetJoints() {
    lblRd->setText(QStringLiteral("0"));
    lblDelta->setText(QStringLiteral("0"));
    lblMi->setText(QStringLiteral("1"));
    miComputed_ = false;
}

// Any tab index other than 1 and 2 runs the joints method.
void frmSpara::cmdVypocitat_Click() {
    switch (SSTab1->currentIndex()) {
    case 1: CalcBarrier(); break;
    case 2: CalcFoil(); break;
    default: CalcJoints(); break;
    }
}

// Reads all inputs of tab 0, passes them to calc::CalcJoints and writes the three formatted
// results. The joint coefficients come from the current item of each list.
void frmSpara::CalcJoints() {
    calc::JointsInput in;
    in.a = calc::Value(txtNumber[0]);
    in.b = calc::Value(txtNumber[1]);
    in.d = calc::Value(txtNumber[2]);
    in.k1 = calc::JointCoefficient(cmbSpara[0]->currentIndex());
    in.k2 = calc::JointCoefficient(cmbSpara[1]->currentIndex());
    in.muM = calc::Value(txtNumber[15]);
    const calc::JointsResult r = calc::CalcJoints(in);
    lblRd->setText(calc::Format(r.rd, "fixed"));
    lblDelta->setText(calc::Format(r.delta, "0.0000########"));
    lblMi->setText(calc::Format(r.mu, "##########0"));
    // Records whether a μ was computed. When it was not, lblMi still shows the returned value, but
    // MuToTakeOver ignores it.
    miComputed_ = r.computed;
}

void frmSpara::CalcBarrier() {
    const calc::BarrierResult r = calc::CalcBarrier(calc::Value(txtNumber[3]), calc::Value(txtNumber[4]));
    // On a refusal the message is shown and txtNumber[5] keeps whatever it held.
    if (r.message) {
        calc::ShowRefusal(T(r.message));
        return;
    }
    // Values of 1 or more are written without decimals and smaller ones with two, so 0.47 appears
    // as "0.47".
    txtNumber[5]->setText(calc::Format(r.mu, r.mu >= 1 ? "#########0" : "#########0.00"));
}

void frmSpara::CalcFoil() {
    calc::FoilInput in;
    in.tf = calc::Value(txtNumber[6]);
    in.muF = calc::Value(txtNumber[7]);
    in.t1 = calc::Value(txtNumber[8]);
    in.mu1 = calc::Value(txtNumber[9]);
    in.t2 = calc::Value(txtNumber[10]);
    in.mu2 = calc::Value(txtNumber[11]);
    in.distance = calc::Value(txtNumber[12]);
    in.diameter = calc::Value(txtNumber[13]);
    in.air1 = Check1[0]->isChecked();
    in.air2 = Check1[1]->isChecked();
    const calc::FoilResult r = calc::CalcFoil(in);
    if (r.message) {
        calc::ShowRefusal(T(r.message));
        return;
    }
    // Without a computed μ the field gets "-100", which MuToTakeOver reads as no result.
    if (!r.computed) {
        txtNumber[14]->setText(QStringLiteral("-100"));
        return;
    }
    txtNumber[14]->setText(calc::Format(r.mu, r.mu >= 1 ? "#########0" : "#########0.00"));
}

// A checked box means the neighbour is air: the layer's fields, captions and button are disabled,
// and they are enabled again on unchecking. The foil result is emptied either way.
void frmSpara::Check1_Click(int index) {
    const bool open = !Check1[size_t(index)]->isChecked();
    for (QWidget* w : layerControls_[size_t(index)]) w->setEnabled(open);
    txtNumber[14]->clear();
}

// Option 3 unlocks txtNumber[4] and keeps its text for editing; options 0 and 1 lock it at "10"
// and "50". That write fires the field rule for k = 4, so the tab 0 labels reset and txtNumber[5]
// empties.
void frmSpara::optVolby_Click(int index) {
    if (index == 3) {
        txtNumber[4]->setEnabled(true);
        return;
    }
    txtNumber[4]->setEnabled(false);
    txtNumber[4]->setText(index == 0 ? QStringLiteral("10") : QStringLiteral("50"));
}

// Button i fills thickness field 2i + 6 and μ field 2i + 7: button 0 gives fields 6 and 7, button
// 1 gives 8 and 9, button 2 gives 10 and 11. Cancelling the picker changes nothing.
void frmSpara::cmdKatal_Click(int index) {
    const std::optional<calc::CatalogueMaterial> m = calc::PickMaterial();
    if (!m) return;
    // A catalogue thickness is taken only when it parses above zero; otherwise the field keeps its
    // value. The μ is always written.
    if (StrToSingle(m->thickness) > 0) {
        QString d = m->thickness;
        ToSystemDecimal(d);
        txtNumber[size_t(2 * index + 6)]->setText(d);
    }
    QString mu = m->mu;
    ToSystemDecimal(mu);
    txtNumber[size_t(2 * index + 7)]->setText(mu);
}

// Only hides; the results stay for MuToTakeOver.
void frmSpara::cmdOK_Click() { hide(); }

// Writes "-100" into the three labels and field 14 and empties field 5 before hiding. MuToTakeOver
// then finds no result on tab 0, because MiComputed is false, or on tab 2, because of the "-100".
void frmSpara::cmdZrusit_Click() {
    lblRd->setText(QStringLiteral("-100"));
    lblDelta->setText(QStringLiteral("-100"));
    lblMi->setText(QStringLiteral("-100"));
    miComputed_ = false;
    txtNumber[5]->setText(QString());
    txtNumber[14]->setText(QStringLiteral("-100"));
    hide();
}

void frmSpara::reject() { cmdZrusit_Click(); }

std::optional<QString> MuToTakeOver(const frmSpara& form) {
    switch (form.SSTab1->currentIndex()) {
    case 1: {
        // Tab 1 reparses the shown field and writes it anew with one decimal; zero and negative
        // values give none.
        const float mu = StrToSingle(form.txtNumber[5]->text());
        if (!(mu > 0)) return std::nullopt;
        return calc::Format(mu, "##############0.0");
    }
    case 2: {
        // Tab 2 returns the shown text unchanged except for its decimal separator.
        QString text = form.txtNumber[14]->text();
        if (text.isEmpty() || text == QStringLiteral("-100")) return std::nullopt;
        ToSystemDecimal(text);
        return text;
    }
    default: {
        // Tab 0 needs both a computed μ and a label that does not hold the Storno "-100".
        if (!form.MiComputed()) return std::nullopt;
        QString text = form.lblMi->text();
        if (text == QStringLiteral("-100")) return std::nullopt;
        ToSystemDecimal(text);
        return text;
    }
    }
}

}  // namespace kv
