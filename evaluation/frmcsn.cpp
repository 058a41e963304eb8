/*
 * Builds and runs the evaluation wizard: one window whose three pages share a single grid cell, so
 * only the page that ShowPage leaves visible is seen. The constructor builds the page-1 choice,
 * one of two page-2 layouts picked by the variant's surcharge flag, the protocol page and the
 * buttons. It then sets captions, presets Env, reads the task's CSN file and, if that worked,
 * reads the settings. Selecting an environment on page 1 sets SelectedEnv and decides whether Next
 * is allowed. Next fills page 2 from Env[SelectedEnv] and then writes the protocol, while Back
 * only switches pages.
 */
#include "evaluation/frmcsn.h"

#include "common/design/frmcsnte.h"
#include "common/design/frmdeltatai.h"
#include "common/files.h"
#include "common/numbers.h"
#include "common/numeric_box.h"
#include "common/printing/print_settings.h"
#include "common/richtext/richtextbox.h"
#include "common/system.h"
#include "common/texts.h"
#include "evaluation/conditions.h"
#include "evaluation/stn_evaluation.h"
#include "platform/core/files.h"
#include "platform/core/filetable.h"
#include "platform/core/numtext.h"
#include "platform/qt/forms.h"
#include "platform/qt/launcher.h"
#include "platform/qt/settings.h"
#include "platform/qt/twips.h"
#include "platform/qt/ui.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPalette>
#include <QPushButton>
#include <QRadioButton>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace kv::eval {

// Read once by the constructor, where null falls back to kEvaloraWizard; variant_ is a reference,
// so the object pointed to must outlive the form.
const WizardVariant* ProgramVariant = &kEvaloraWizard;
QString CommandLine;
PrintSettings ProtocolPrint;

namespace {

// The text a helper dialog leaves in its answer box when it is closed without a choice; it is
// compared as a string, not as a number.
const QString kWizardCancelled = QStringLiteral("-100");

// Texts the form shows numbers with: the system's decimal separator.
char WizardSeparator() { return char(SystemDecimalSeparator().unicode()); }

// The pattern goes to FormatSingle together with the system separator, so the same pattern gives
// "21.5" or "21,5" depending on the system.
QString WizardFormat(float value, const char* pattern) {
    return QString::fromStdString(plat::FormatSingle(value, pattern, WizardSeparator()));
}

// The control is named base plus index, as an array control; Label3[0], Label9[3] and Label9[4]
// pass wrap = false to stay on one line.
QLabel* WizardLabel(QWidget* parent, const QString& base, int index, bool wrap = true) {
    auto* label = plat::MakeArrayControl<QLabel>(parent, base, index);
    label->setWordWrap(wrap);
    return label;
}

// A heading panel: a sunken frame with its text.
QLabel* WizardHeading(QWidget* parent, int index) {
    // Named Panel3D2 with the index, so headings 0 (page 2) and 4 (page 3) are distinct array
    // members.
    auto* panel = plat::MakeArrayControl<QLabel>(parent, QStringLiteral("Panel3D2"), index);
    panel->setFrameShape(QFrame::Panel);
    panel->setFrameShadow(QFrame::Sunken);
    panel->setWordWrap(true);
    panel->setMargin(6);
    QFont bold = panel->font();
    bold.setBold(true);
    panel->setFont(bold);
    return panel;
}

// Capped at 80 pixels, so the box does not widen to fill grid column 1.
QLineEdit* WizardBox(QWidget* parent, const char* name) {
    auto* box = plat::MakeControl<QLineEdit>(parent, QString::fromLatin1(name));
    box->setMaximumWidth(80);
    return box;
}

// Column 0 holds the label, column 1 the box, and column 2 an optional extra widget, here the
// picker button.
void WizardRow(QGridLayout* grid, int row, QLabel* label, QWidget* box, QWidget* extra = nullptr) {
    grid->addWidget(label, row, 0);
    grid->addWidget(box, row, 1);
    if (extra) grid->addWidget(extra, row, 2);
}

// A dialog's answer taken over into a box unless the dialog was left
// without a choice.
void TakeOverWizardValue(const QString& answer, QLineEdit* target) {
    // A cancelled dialog leaves the box's current text untouched.
    if (answer == kWizardCancelled) return;
    QString text = answer;
    // The answer is brought to the system decimal separator before it goes in, so StrToSingle
    // later reads it like typed text.
    ToSystemDecimal(text);
    target->setText(text);
}

// What the first page says about a value of stem.csn that cannot be
// evaluated: where it is (an environment by its number in the list, or the
// balance), which value, and what is wrong with it.
QString CsnFaultText(const CsnValueFault& fault, int environment) {
    // An environment of 3 reads as T(1050)+"3". Zero means the balance, which is why Combo1_Click
    // passes SelectedEnv + 1.
    const QString where = environment > 0 ? T(1050) + QString::number(environment) : T(24984);
    // Indexed by int(fault.value), so the CsnValue enumerators must keep this order and stay
    // within 0..5.
    const int names[] = {24985, 24986, 24987, 24988, 24989, 24990};
    const QString what = T(names[int(fault.value)]);
    QString text;
    // CsnFault::None returns an empty string; callers treat empty as "no fault".
    switch (fault.fault) {
    case CsnFault::Missing: text = T(24980).arg(where, what); break;
    case CsnFault::Unreadable:
        // Evaporation has its own message; every other value uses 24981. Both get the raw text
        // that was read as the third argument.
        text = T(fault.value == CsnValue::Evaporation ? 24983 : 24981)
                   .arg(where, what, QString::fromStdString(fault.text));
        break;
    case CsnFault::Impossible: {
        // Humidity is shown with " %", Condensate with " kg", and every other value with " °C".
        const QString unit = fault.value == CsnValue::Humidity     ? QStringLiteral(" %")
                             : fault.value == CsnValue::Condensate ? QStringLiteral(" kg")
                                                                   : QStringLiteral(" °C");
        // The impossible number is printed with the system separator, and its unit is appended.
        text = T(24982).arg(where, what,
                            QString::fromStdString(plat::SingleText(fault.number, WizardSeparator())) + unit);
        break;
    }
    case CsnFault::None: return QString();
    }
    // Every non-empty fault text ends with a line break and two further texts.
    return text + QLatin1Char('\n') + T(24991) + QLatin1Char(' ') + T(322);
}

}  // namespace

// variant_ is bound first, because the choice of page 2 and of captions below depends on it.
frmCSN::frmCSN() : variant_(ProgramVariant ? *ProgramVariant : kEvaloraWizard) {
    setObjectName(QStringLiteral("frmCSN"));
    // A normal top-level window (it is the program's only one, so it must
    // stay in the task bar), fixed, without minimise and maximise boxes.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    // Closing the window deletes the form.
    setAttribute(Qt::WA_DeleteOnClose);
    // The filter is parented to the form, but the destructor deletes it early.
    keys_ = new plat::FocusKeyFilter(this);

    // The three page widgets exist before the builders run, so controls can be parented into them.
    pnl1 = plat::MakeControl<QWidget>(this, QStringLiteral("pnl1"));
    pnl2 = plat::MakeControl<QWidget>(this, QStringLiteral("pnl2"));
    pnl6 = plat::MakeControl<QWidget>(this, QStringLiteral("pnl6"));
    BuildChoicePage();
    // Only the chosen page is built; the controls of the other layout stay null.
    if (variant_.surcharge) BuildCsnConditionsPage();
    else BuildStnConditionsPage();
    BuildProtocolPage();
    // Buttons are made after the pages; SetSharedCaptions, called below, needs pages and buttons
    // alike.
    BuildButtons();

    auto* pages = new QGridLayout;
    // All pages sit in cell (0,0) and overlap; visibility alone decides which one shows.
    for (QWidget* page : {pnl1, pnl2, pnl6}) pages->addWidget(page, 0, 0);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(cmdOK, 2);
    buttons->addStretch(1);
    buttons->addWidget(cmdZpet);
    buttons->addWidget(cmdDalsi);
    buttons->addSpacing(12);
    buttons->addWidget(cmdZrusit);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(pages, 1);
    layout->addLayout(buttons);

    // The start, in the order the programs have always taken.
    FormActivated = false;
    // The stem is taken unchanged. ReadCsnFile appends "CSN", so a stem "wall." opens "wall.CSN".
    TaskStem = CommandLine;
    // The caption set must match the page built above, because each set writes to controls that
    // only one page layout has.
    if (variant_.standard == Standard::Csn) SetCsnCaptions();
    else SetStnCaptions();
    // These Env fields are preset before ReadCsnFile fills the rest of Env.
    Env.CondensateMca = variant_.noBalanceMca;
    Env.EvaporationText.clear();
    FillFontLists();
    // Hides pages 2 and 3 and sets the page-1 title before the file is read.
    ShowPage(1);
    // When the file cannot be opened, the settings are skipped and Loaded() reports false.
    loaded_ = ReadCsnFile();
    if (loaded_) ReadProgramSettings();

    // Sized in twips, then the layout is activated so sizeHint is current. The fixed size takes
    // the larger of the two, so no content is cut.
    plat::ResizeTwips(*this, 9420, 7350);
    if (this->layout()) this->layout()->activate();
    setFixedSize(size().expandedTo(sizeHint()));
    CenterForm(*this);
}

// Deleting the filter here, before the base destructor removes the child controls, keeps their
// focus events from reaching the handlers.
frmCSN::~frmCSN() {
    // No focus event of a control being destroyed may reach the handlers.
    delete keys_;
}

void frmCSN::BuildButtons() {
    cmdOK = plat::MakeControl<QPushButton>(this, QStringLiteral("cmdOK"));
    cmdZpet = plat::MakeControl<QPushButton>(this, QStringLiteral("cmdZpet"));
    cmdDalsi = plat::MakeControl<QPushButton>(this, QStringLiteral("cmdDalsi"));
    cmdZrusit = plat::MakeControl<QPushButton>(this, QStringLiteral("cmdZrusit"));
    // OK stays off until a protocol is written, and Back is off on page 1.
    cmdOK->setEnabled(false);
    cmdZpet->setEnabled(false);
    connect(cmdOK, &QPushButton::clicked, this, &frmCSN::cmdOK_Click);
    connect(cmdZpet, &QPushButton::clicked, this, &frmCSN::cmdZpet_Click);
    connect(cmdDalsi, &QPushButton::clicked, this, &frmCSN::cmdDalsi_Click);
    connect(cmdZrusit, &QPushButton::clicked, this, &frmCSN::cmdZrusit_Click);
}

void frmCSN::BuildChoicePage() {
    Label1[0] = WizardLabel(pnl1, QStringLiteral("Label1"), 0);
    Label2[0] = WizardLabel(pnl1, QStringLiteral("Label2"), 0);
    Label3[0] = WizardLabel(pnl1, QStringLiteral("Label3"), 0, false);
    lblUloha = plat::MakeControl<QLabel>(pnl1, QStringLiteral("lblUloha"));
    lblUloha->setWordWrap(true);
    lblUloha->setTextFormat(Qt::PlainText);
    QFont bold = lblUloha->font();
    bold.setBold(true);
    lblUloha->setFont(bold);
    Label3[2] = WizardLabel(pnl1, QStringLiteral("Label3"), 2);
    Combo1 = plat::MakeControl<QComboBox>(pnl1, QStringLiteral("Combo1"));
    Combo1->setEditable(false);
    // A cleared list reports index -1; that is ignored, so Combo1_Click only ever sees a real
    // environment.
    connect(Combo1, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (index >= 0) Combo1_Click();
    });
    lblChyba = plat::MakeControl<QLabel>(pnl1, QStringLiteral("lblChyba"));
    lblChyba->setWordWrap(true);
    lblChyba->setTextFormat(Qt::PlainText);
    lblChyba->setFrameShape(QFrame::Box);
    lblChyba->setMargin(6);
    {
        QPalette palette = lblChyba->palette();
        // The fault text is drawn in dark red.
        palette.setColor(QPalette::WindowText, QColor(0x99, 0, 0));
        lblChyba->setPalette(palette);
    }
    // The label stays hidden until Combo1_Click finds a fault.
    lblChyba->hide();
    SSPanel1 = plat::MakeControl<QFrame>(pnl1, QStringLiteral("SSPanel1"));
    SSPanel1->setFrameShape(QFrame::Panel);
    SSPanel1->setFrameShadow(QFrame::Raised);
    Label6[1] = WizardLabel(SSPanel1, QStringLiteral("Label6"), 1);
    (new QVBoxLayout(SSPanel1))->addWidget(Label6[1]);

    auto* column = new QVBoxLayout(pnl1);
    column->addWidget(Label1[0]);
    column->addSpacing(8);
    column->addWidget(Label2[0]);
    column->addSpacing(12);
    column->addWidget(Label3[0]);
    column->addWidget(lblUloha);
    column->addSpacing(12);
    column->addWidget(Label3[2]);
    column->addWidget(Combo1);
    column->addSpacing(8);
    column->addWidget(lblChyba);
    column->addStretch(1);
    column->addWidget(SSPanel1);
}

// Fills grid rows 0 (θi) and 1 (φi). The variant's builder adds rows 2 and 3 and places imgHelpTe2
// in column 2.
QGridLayout* frmCSN::BuildConditionsGroup() {
    Panel3D2[0] = WizardHeading(pnl2, 0);
    Frame3D2[1] = plat::MakeArrayControl<QGroupBox>(pnl2, QStringLiteral("Frame3D2"), 1);
    auto* grid = new QGridLayout(Frame3D2[1]);
    Label1[1] = WizardLabel(Frame3D2[1], QStringLiteral("Label1"), 1);
    txtTi = WizardBox(Frame3D2[1], "txtTi");
    txtTi->setEnabled(false);  // shows what the page computes
    WizardRow(grid, 0, Label1[1], txtTi);
    Label9[0] = WizardLabel(Frame3D2[1], QStringLiteral("Label9"), 0);
    txtFii = WizardBox(Frame3D2[1], "txtFii");
    WizardRow(grid, 1, Label9[0], txtFii);
    Label2[2] = WizardLabel(Frame3D2[1], QStringLiteral("Label2"), 2);
    imgHelpTe2 = plat::MakeControl<QToolButton>(Frame3D2[1], QStringLiteral("imgHelpTe2"));
    imgHelpTe2->setText(QStringLiteral("..."));
    // NoFocus keeps Tab from stopping on the picker button.
    imgHelpTe2->setFocusPolicy(Qt::NoFocus);
    connect(imgHelpTe2, &QToolButton::clicked, this, &frmCSN::imgHelpTe2_Click);
    grid->setColumnStretch(0, 1);
    return grid;
}

// count must not exceed N and selected must be below count; across lays the options out in a row
// ending in a stretch.
template <std::size_t N>
QGroupBox* frmCSN::BuildOptionGroup(QGroupBox*& frame, const QString& frameName, std::array<QRadioButton*, N>& options,
                                    const QString& optionName, int count, int selected, bool across) {
    frame = plat::MakeControl<QGroupBox>(pnl2, frameName);
    // The cast gives both branches one type, so a single layout variable can hold either.
    QBoxLayout* layout = across ? static_cast<QBoxLayout*>(new QHBoxLayout(frame)) : new QVBoxLayout(frame);
    for (int i = 0; i < count; ++i) {
        options[size_t(i)] = plat::MakeArrayControl<QRadioButton>(frame, optionName, i);
        layout->addWidget(options[size_t(i)]);
    }
    if (across) layout->addStretch(1);
    // The option at selected starts checked.
    options[size_t(selected)]->setChecked(true);
    return frame;
}

// The heading and the conditions group share the top row 2:3; the groups follow, stacked in the
// order given.
void frmCSN::LayOutConditionsPage(std::initializer_list<QWidget*> groups) {
    auto* top = new QHBoxLayout;
    top->addWidget(Panel3D2[0], 2);
    top->addWidget(Frame3D2[1], 3);
    auto* column = new QVBoxLayout(pnl2);
    column->addLayout(top);
    for (QWidget* group : groups) column->addWidget(group);
    column->addStretch(1);
}

void frmCSN::BuildCsnConditionsPage() {
    QGridLayout* grid = BuildConditionsGroup();
    Label2[1] = WizardLabel(Frame3D2[1], QStringLiteral("Label2"), 1);
    txtTe = WizardBox(Frame3D2[1], "txtTe");
    txtTe->setEnabled(false);
    QPalette grey = txtTe->palette();
    // A disabled box greys its text, marking txtTe as computed rather than typed.
    grey.setColor(QPalette::Disabled, QPalette::Text, QColor(128, 128, 128));
    txtTe->setPalette(grey);
    WizardRow(grid, 2, Label2[1], txtTe);
    txtTae2 = WizardBox(Frame3D2[1], "txtTae2");
    // Label2[2] and imgHelpTe2, made by the shared group, go in row 3 here.
    WizardRow(grid, 3, Label2[2], txtTae2, imgHelpTe2);

    Frame3D1[0] = plat::MakeArrayControl<QGroupBox>(pnl2, QStringLiteral("Frame3D1"), 0);
    auto* surcharge = new QGridLayout(Frame3D1[0]);
    Label9[4] = WizardLabel(Frame3D1[0], QStringLiteral("Label9"), 4, false);
    txtTiM = WizardBox(Frame3D1[0], "txtTiM");
    // Starts at "0", so DeltaTaiValue reads 0 until PresetDeltaTai sets it on the first Next.
    txtTiM->setText(QStringLiteral("0"));
    Label9[3] = WizardLabel(Frame3D1[0], QStringLiteral("Label9"), 3, false);
    cmdDelta = plat::MakeControl<QPushButton>(Frame3D1[0], QStringLiteral("cmdDelta"));
    surcharge->addWidget(Label9[4], 0, 0);
    surcharge->addWidget(txtTiM, 0, 1);
    surcharge->addWidget(Label9[3], 0, 2);
    surcharge->addWidget(cmdDelta, 0, 3);
    Label9[2] = WizardLabel(Frame3D1[0], QStringLiteral("Label9"), 2);
    surcharge->addWidget(Label9[2], 1, 0, 1, 5);
    surcharge->setColumnStretch(4, 1);
    connect(cmdDelta, &QPushButton::clicked, this, &frmCSN::cmdDelta_Click);

    // The surface kind has 2 options with the first checked; the space kind below has 2 with the
    // second checked.
    BuildOptionGroup(Frame2, QStringLiteral("Frame2"), optTypSurf, QStringLiteral("optTypSurf"), 2, 0, true);
    BuildOptionGroup(Frame3D1[1], plat::ControlArrayName(QStringLiteral("Frame3D1"), 1), optVyt,
                     QStringLiteral("optVyt"), 2, 1, false);

    // The boxes of the family, without a ring; only the surcharge reacts
    // to a change, recomputing what depends on it.
    for (QLineEdit* box : {txtTi, txtFii, txtTae2}) WireNumericBox(*keys_, box, NumericBoxOptions{});
    NumericBoxOptions surchargeOptions;
    // Each change of ΔTai recomputes θi, θe and θae through FillConditionsPage.
    surchargeOptions.changed = [this] { FillConditionsPage(); };
    WireNumericBox(*keys_, txtTiM, std::move(surchargeOptions));

    LayOutConditionsPage({Frame3D1[0], Frame2, Frame3D1[1]});
}

void frmCSN::BuildStnConditionsPage() {
    QGridLayout* grid = BuildConditionsGroup();
    txtTae = WizardBox(Frame3D2[1], "txtTae");
    WizardRow(grid, 2, Label2[2], txtTae, imgHelpTe2);

    // Heat transfer and surface kind have 2 options each and space/heating has 4, each starting at
    // its first option.
    BuildOptionGroup(Frame3D1[0], plat::ControlArrayName(QStringLiteral("Frame3D1"), 0), optE1,
                     QStringLiteral("optE1"), 2, 0, true);
    // Each heat-transfer click refills the page.
    for (QRadioButton* option : optE1) connect(option, &QRadioButton::clicked, this, &frmCSN::optE1_Click);
    BuildOptionGroup(Frame3D1[1], plat::ControlArrayName(QStringLiteral("Frame3D1"), 1), optVyt,
                     QStringLiteral("optVyt"), 4, 0, false);
    BuildOptionGroup(Frame2, QStringLiteral("Frame2"), optTypSurf, QStringLiteral("optTypSurf"), 2, 0, true);

    for (QLineEdit* box : {txtTi, txtFii, txtTae}) WireNumericBox(*keys_, box, NumericBoxOptions{});

    // Here space/heating comes before surface kind, unlike the CSN order.
    LayOutConditionsPage({Frame3D1[0], Frame3D1[1], Frame2});
}

void frmCSN::BuildProtocolPage() {
    Panel3D2[4] = WizardHeading(pnl6, 4);
    BuildToolbar();
    txtVysledek = plat::MakeControl<RichTextBox>(pnl6, QStringLiteral("txtVysledek"));
    // Selection changes in the editor go to txtVysledek_SelChange.
    connect(txtVysledek, &RichTextBox::SelChange, this, &frmCSN::txtVysledek_SelChange);
    auto* column = new QVBoxLayout(pnl6);
    column->addWidget(Panel3D2[4]);
    column->addWidget(Toolbar1);
    column->addWidget(txtVysledek, 1);
}

// ---- captions ----

void frmCSN::SetSharedCaptions() {
    // This title is replaced by ShowPage whenever a page is shown.
    setWindowTitle(T(3200));
    cmdOK->setText(T(3229));
    cmdZpet->setText(T(3230));
    cmdDalsi->setText(T(3231));
    cmdZrusit->setText(T(25));
    // The introduction and the two headings come from text numbers the variant supplies.
    Label1[0]->setText(T(variant_.introText));
    Label2[0]->setText(T(3202));
    Label3[0]->setText(T(3203));
    Label3[2]->setText(T(3204));
    Label6[1]->setText(T(3205));
    Panel3D2[0]->setText(T(variant_.conditionsHeading));
    Panel3D2[4]->setText(T(variant_.protocolHeading));
    Frame3D2[1]->setTitle(T(3207));
    Label2[2]->setText(T(3032));
    Frame2->setTitle(T(2353));
    optTypSurf[0]->setText(T(2354));
    optTypSurf[1]->setText(T(2355));
    SetProtocolPageCaptions();
}

void frmCSN::SetCsnCaptions() {
    SetSharedCaptions();
    Label1[1]->setText(T(3208));
    Label9[0]->setText(T(9053));
    Label2[1]->setText(T(9054));
    Frame3D1[0]->setTitle(T(6361));
    Label9[4]->setText(T(6362));
    // The unit label is the literal "C", not a text number.
    Label9[3]->setText(QStringLiteral("C"));
    cmdDelta->setText(T(2287));
    Label9[2]->setText(T(6363));
    Frame3D1[1]->setTitle(T(9050));
    optVyt[0]->setText(T(9051));
    optVyt[1]->setText(T(9052));
}

void frmCSN::SetStnCaptions() {
    SetSharedCaptions();
    Label1[1]->setText(T(7057));
    Label9[0]->setText(T(3209));
    Frame3D1[0]->setTitle(T(3301));
    optE1[0]->setText(T(3302));
    optE1[1]->setText(T(3303));
    Frame3D1[1]->setTitle(T(3215));
    optVyt[0]->setText(T(3216));
    // Each of these option captions joins two texts.
    optVyt[1]->setText(T(3217) + T(3218));
    optVyt[2]->setText(T(3219) + T(3220));
    optVyt[3]->setText(T(3221) + T(3222));
}

// ---- start ----

bool frmCSN::ReadCsnFile() {
    // OpenForInput returns 0 when the file cannot be opened, and a file number otherwise.
    const int number = OpenForInput(TaskStem + QStringLiteral("CSN"));
    if (number == 0) {
        // After the message, Env keeps only its presets and Combo1 gets no items.
        plat::MsgBox(T(321) + kCrLf + T(322), plat::vbOKOnly | plat::vbCritical, T(28));
        return false;
    }
    {
        // The hourglass shows only while reading and closing the file.
        plat::HourglassGuard hourglass;
        CsnReadRules rules;
        rules.negativeFactorIsZero = variant_.negativeFactorIsZero;
        // If no reader comes back, nothing is read, but the file number is still closed.
        if (plat::TextReader* in = plat::Files().Reader(number)) ReadCsnResults(*in, rules, Env);
        plat::Files().Close(number);
    }
    // Too many environments only brings a warning; loading goes on.
    if (Env.TooManyEnvironments()) plat::MsgBox(T(3235), plat::vbOKOnly | plat::vbExclamation, T(28));

    lblUloha->setText(TaskStem + QStringLiteral("kvx"));
    {
        // Signals are blocked while filling, so adding items does not run Combo1_Click once per
        // item. The previous block state is restored afterwards.
        const bool blocked = Combo1->blockSignals(true);
        Combo1->clear();
        // EnvUpper is the last index and is included; EnvUpper 2 gives three items, numbered 1 to
        // 3.
        for (int i = 0; i <= Env.EnvUpper; ++i) {
            const auto slot = std::size_t(i);
            Combo1->addItem(T(1050) + QString::number(i + 1) + T(1051) + WizardFormat(Env.EnvAirTemp[slot], "###0.0") +
                            T(1052) + WizardFormat(Env.EnvHumidity[slot], "##0") + QStringLiteral(" %)"));
        }
        // Setting -1 first makes the next setCurrentIndex(0) a real change, so it is reported.
        Combo1->setCurrentIndex(-1);
        Combo1->blockSignals(blocked);
    }
    // Setting the index is a click on the list; an empty list takes none.
    Combo1->setCurrentIndex(0);
    // If the warmest is environment 0, this call changes nothing and sends no signal; the call
    // above has then already run Combo1_Click.
    const int warmest = WarmestEnvironment(Env);
    Combo1->setCurrentIndex(warmest);
    return true;
}

void frmCSN::ReadProgramSettings() {
    ProtocolPrint = LoadPrintSettings(kEvaluationPrintKeys);
    const QString defaultDir = plat::ProgramFolder() + QStringLiteral("/DAT");
    // Falls back to the program folder's DAT subfolder when no setting is stored.
    DataDir = plat::GetSetting(AppKey(), QStringLiteral("Data Directory"), QStringLiteral("Directory"), defaultDir);
    // A folder typed in another case than the disk spells it is the data
    // folder all the same; the work files are made under the disk's
    // spelling, since a file is made by its path as written.
    if (!NamesAFolder(DataDir)) DataDir = defaultDir;
    else DataDir = QString::fromStdString(plat::ResolveForCreate(DataDir.toStdString()));
}

// ---- page 1 ----

void frmCSN::Combo1_Click() {
    // The index is not negative here, because the lambda filters out -1.
    SelectedEnv = int16_t(Combo1->currentIndex());
    const auto slot = std::size_t(SelectedEnv);
    // A value that could not be read, or that no physics allows, gets no
    // verdict: the page says which one and Next stays off.
    QString fault = CsnFaultText(Env.EnvFault[slot], SelectedEnv + 1);
    if (fault.isEmpty()) fault = CsnFaultText(Env.BalanceFault, 0);
    lblChyba->setText(fault);
    lblChyba->setVisible(!fault.isEmpty());
    bool next = fault.isEmpty();
    // A variant may also require a non-zero temperature factor before Next is enabled.
    if (variant_.nextNeedsTempFactor && Env.EnvTempFactor[slot] == 0) next = false;
    cmdDalsi->setEnabled(next);
}

// ---- page 2 ----

void frmCSN::PresetDeltaTai() {
    const float preset = eval::PresetDeltaTai(Env.EnvAirTemp[std::size_t(SelectedEnv)], WizardSeparator());
    txtTiM->setText(WizardFormat(preset, "0.0"));
}

// In the STN layout there is no txtTiM, so ΔTai counts as 0.
float frmCSN::DeltaTaiValue() const { return txtTiM ? StrToSingle(txtTiM->text()) : 0.0f; }

void frmCSN::FillConditionsPage() {
    const auto slot = std::size_t(SelectedEnv);
    // All three boxes are computed from the chosen environment's values plus ΔTai.
    const ConditionsTexts texts = FillConditions(Env.EnvAirTemp[slot], Env.EnvMinSurfaceTemp[slot],
                                                 Env.EnvTempFactor[slot], DeltaTaiValue(), WizardSeparator());
    txtTi->setText(QString::fromStdString(texts.ti));
    // txtTe exists only in the CSN layout.
    if (txtTe) txtTe->setText(QString::fromStdString(texts.te));
    DesignExteriorBox()->setText(QString::fromStdString(texts.tae));
}

void frmCSN::optE1_Click() { FillConditionsPage(); }

void frmCSN::cmdDelta_Click() {
    // The dialog's answer is read after ShowModal returns and before Unload, which would otherwise
    // take its box away.
    frmDeltaTai& dialog = plat::DefaultInstance<frmDeltaTai>();
    CenterForm(dialog);
    plat::ShowModal(dialog);
    TakeOverWizardValue(dialog.txtTAP->text(), txtTiM);
    plat::Unload<frmDeltaTai>();
    txtTiM->setFocus();
}

void frmCSN::imgHelpTe2_Click() {
    // The hourglass covers only creating and preparing the dialog, not the time it is shown
    // modally.
    frmCSNTe* dialog = nullptr;
    {
        plat::HourglassGuard hourglass;
        dialog = &plat::DefaultInstance<frmCSNTe>();
        CenterForm(*dialog);
        // Two of the dialog's environment options are disabled for this call.
        dialog->optProstredi[1]->setEnabled(false);
        dialog->optProstredi[2]->setEnabled(false);
    }
    plat::ShowModal(*dialog);
    QLineEdit* target = DesignExteriorBox();
    TakeOverWizardValue(dialog->txtTe->text(), target);
    plat::Unload<frmCSNTe>();
    target->setFocus();
}

// ---- navigation ----

int frmCSN::VisiblePage() const {
    // isHidden reflects setVisible even before the window is shown, so this also works while the
    // constructor runs.
    if (!pnl6->isHidden()) return 3;
    if (!pnl2->isHidden()) return 2;
    return 1;
}

void frmCSN::ShowPage(int page) {
    pnl1->setVisible(page == 1);
    pnl2->setVisible(page == 2);
    pnl6->setVisible(page == 3);
    setWindowTitle(T(page == 1 ? 3200 : page == 2 ? 3232 : 3233));
}

void frmCSN::cmdDalsi_Click() {
    switch (VisiblePage()) {
    case 1: {
        ShowPage(2);
        // Entering page 2 refills φi, ΔTai and the computed boxes from the environment, replacing
        // earlier edits.
        cmdDalsi->setEnabled(true);
        cmdZpet->setEnabled(true);
        txtFii->setText(WizardFormat(Env.EnvHumidity[std::size_t(SelectedEnv)], "##0.0#"));
        if (variant_.surcharge) PresetDeltaTai();
        FillConditionsPage();
        break;
    }
    case 2: {
        // Inputs the evaluation cannot take (a φi of 1e37 overflows the
        // vapour pressure) are refused here, as the requirement program
        // refuses them; the page stays for a correction.
        if (variant_.standard == Standard::Stn && StrToSingle(txtFii->text()) > 0.0f &&
            EvaluateStn(StnInput()).refusal == kStnRefuseOutOfRange) {
            plat::Beep();
            plat::MsgBox(T(kStnRefuseOutOfRange), plat::vbExclamation, T(28));
            txtFii->setFocus();
            break;
        }
        // Page 3 is made visible only after the protocol is written below.
        pnl1->setVisible(false);
        pnl2->setVisible(false);
        setWindowTitle(T(3233));
        cmdDalsi->setEnabled(false);
        cmdZpet->setEnabled(true);
        {
            plat::HourglassGuard hourglass;
            const float phi = StrToSingle(txtFii->text());
            // The STN evaluation has no vapour pressure for a negative φi.
            if (phi == 0.0f || (phi < 0.0f && variant_.standard == Standard::Stn)) {
                txtVysledek->setPlainText(T(3234));
                cmdOK->setEnabled(false);
            } else {
                // OK becomes available only when the writer reports that the editor's content was
                // replaced.
                const bool written = variant_.standard == Standard::Csn ? WriteCsnProtocol() : WriteStnProtocol();
                cmdOK->setEnabled(written);
            }
        }
        pnl6->setVisible(true);
        break;
    }
    default: break;
    }
}

void frmCSN::cmdZpet_Click() {
    switch (VisiblePage()) {
    // Going back keeps page 2's inputs as they are; OK turns off until the next protocol.
    case 3:
        ShowPage(2);
        cmdDalsi->setEnabled(true);
        cmdZpet->setEnabled(true);
        cmdOK->setEnabled(false);
        break;
    case 2:
        ShowPage(1);
        cmdDalsi->setEnabled(true);
        cmdZpet->setEnabled(false);
        break;
    default: break;
    }
}

// Unloading the form ends the program, as the header notes.
void frmCSN::cmdZrusit_Click() { plat::Unload<frmCSN>(); }

void frmCSN::cmdOK_Click() {
    QClipboard* clipboard = QGuiApplication::clipboard();
    clipboard->clear();
    // The clipboard takes ownership of the mime data passed to setMimeData.
    auto* data = new QMimeData;
    const std::string rtf = txtVysledek->TextRtf();
    // Only text/rtf is offered, with the editor's RTF bytes as they are.
    data->setData(QStringLiteral("text/rtf"), QByteArray(rtf.data(), qsizetype(rtf.size())));
    clipboard->setMimeData(data);
}

bool frmCSN::event(QEvent* event) {
    // Set on every activation and never reset here.
    if (event->type() == QEvent::WindowActivate) FormActivated = true;
    return QWidget::event(event);
}

void frmCSN::keyPressEvent(QKeyEvent* event) {
    // Only a plain Esc cancels, and it goes through the button so that it takes the same path as
    // clicking Cancel.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        cmdZrusit->click();
        return;
    }
    QWidget::keyPressEvent(event);
}

}  // namespace kv::eval
