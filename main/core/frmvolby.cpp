/*
 * Implements three modal option dialogs that share helpers for window flags, raised panels, the
 * OK/Storno row and the checked test. Each constructor builds its controls, loads the current
 * values and then recomputes enabling. On OK, frmVolby and frmVolby2 copy their controls into
 * program-wide variables as -1 or 0 and into settings. frmVolby4 writes settings only. Each dialog
 * does its writes through one OptionWriter. Storno and Esc hide and unload without writing.
 */
#include "main/core/frmvolby.h"

#include <QCheckBox>
#include <QDir>
#include <QFont>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QVBoxLayout>

#include "common/files.h"
#include "common/texts.h"
#include "main/core/artwork.h"
#include "main/core/optionsupport.h"
#include "main/core/shared_state.h"
#include "platform/qt/forms.h"
#include "platform/qt/settings.h"
#include "platform/qt/twips.h"
#include "platform/qt/ui.h"

namespace kv {

namespace {

// A fixed dialog; the close box only where the dialog has one.
void VolbyWindowFlags(QDialog& dlg, bool closeBox) {
    // CustomizeWindowHint with only the title hint leaves out the minimize and maximize buttons.
    Qt::WindowFlags flags = Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
    if (closeBox) flags |= Qt::WindowCloseButtonHint;
    dlg.setWindowFlags(flags);
    dlg.setModal(true);
}

// A raised panel frame that groups controls; the caller gives it a layout.
QFrame* VolbyPanel(QWidget* parent, const QString& name) {
    auto* f = plat::MakeControl<QFrame>(parent, name);
    f->setFrameShape(QFrame::Panel);
    f->setFrameShadow(QFrame::Raised);
    return f;
}

// OK and Storno at the bottom right.
QHBoxLayout* VolbyButtonRow(QPushButton* ok, QPushButton* cancel) {
    // OK is the default button and Storno's autoDefault is off, so Enter goes to OK even while
    // Storno has focus.
    ok->setDefault(true);
    cancel->setAutoDefault(false);
    auto* row = new QHBoxLayout;
    row->addStretch(1);
    row->addWidget(ok);
    row->addWidget(cancel);
    return row;
}

// Only a full check counts; a partially checked box reads as off.
bool VolbyChecked(const QCheckBox* box) { return box->checkState() == Qt::Checked; }

}  // namespace

// ------------------------------------------------------------ frmVolby

frmVolby::frmVolby() {
    setObjectName(QStringLiteral("frmVolby"));
    // No close box here, so only Storno or Esc, through reject, can end the dialog.
    VolbyWindowFlags(*this, false);
    SSPanel1 = VolbyPanel(this, QStringLiteral("SSPanel1"));
    chkKontrola = plat::MakeControl<QCheckBox>(SSPanel1, QStringLiteral("chkKontrola"));
    chkRada = plat::MakeControl<QCheckBox>(SSPanel1, QStringLiteral("chkRada"));
    chkDatum = plat::MakeControl<QCheckBox>(SSPanel1, QStringLiteral("chkDatum"));
    chkJmeno = plat::MakeControl<QCheckBox>(SSPanel1, QStringLiteral("chkJmeno"));
    lblJmeno = plat::MakeControl<QLabel>(SSPanel1, QStringLiteral("lblJmeno"));
    lblJmeno->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    txtJmeno = plat::MakeControl<QLineEdit>(SSPanel1, QStringLiteral("txtJmeno"));
    lblJmeno->setBuddy(txtJmeno);
    chkZmenaDat = plat::MakeControl<QCheckBox>(SSPanel1, QStringLiteral("chkZmenaDat"));
    cmdOK = plat::MakeControl<QPushButton>(this, QStringLiteral("cmdOK"));
    cmdZrusit = plat::MakeControl<QPushButton>(this, QStringLiteral("cmdZrusit"));
    // Design state; the load below overrides every one of these.
    for (QCheckBox* c : {chkKontrola, chkRada, chkDatum, chkJmeno, chkZmenaDat}) c->setChecked(true);

    auto* panel = new QGridLayout(SSPanel1);
    panel->addWidget(chkKontrola, 0, 0, 1, 2);
    panel->addWidget(chkRada, 1, 0, 1, 2);
    panel->addWidget(chkDatum, 2, 0, 1, 2);
    panel->addWidget(chkJmeno, 3, 0, 1, 2);
    panel->addWidget(lblJmeno, 4, 0);
    panel->addWidget(txtJmeno, 4, 1);
    panel->addWidget(chkZmenaDat, 5, 0, 1, 2);
    panel->setColumnStretch(1, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(SSPanel1, 1);
    layout->addLayout(VolbyButtonRow(cmdOK, cmdZrusit));
    // Tab order runs down the panel, then reaches Storno before OK.
    setTabOrder(chkKontrola, chkRada);
    setTabOrder(chkRada, chkDatum);
    setTabOrder(chkDatum, chkJmeno);
    setTabOrder(chkJmeno, txtJmeno);
    setTabOrder(txtJmeno, chkZmenaDat);
    setTabOrder(chkZmenaDat, cmdZrusit);
    setTabOrder(cmdZrusit, cmdOK);

    keys_ = new plat::FocusKeyFilter(this);
    // The filter belongs to the dialog, which owns it as parent; frmVolby2 passes only a comma as
    // this argument.
    AttachNameBoxRules(*keys_, txtJmeno, QStringLiteral("{,}\\"));
    // Connected to toggled, so the setChecked calls in the load also update the name box. toggled
    // fires only on a change, hence the explicit call after loading.
    connect(chkJmeno, &QCheckBox::toggled, this, [this] { chkJmeno_Click(); });
    connect(cmdOK, &QPushButton::clicked, this, [this] { cmdOK_Click(); });
    connect(cmdZrusit, &QPushButton::clicked, this, [this] { cmdZrusit_Click(); });

    // Load.
    LoadCaptions();
    // Any non-zero value loads as checked, although OK itself stores -1 for on.
    chkKontrola->setChecked(LimitCheck != 0);
    chkRada->setChecked(ConsistencyCheck != 0);
    chkDatum->setChecked(AutoDate != 0);
    chkJmeno->setChecked(AutoUserName != 0);
    txtJmeno->setText(UserName.trimmed());
    chkZmenaDat->setChecked(AutoDeleteResults != 0);
    chkJmeno_Click();
    plat::ResizeTwips(*this, 4530, 3540);
}

void frmVolby::LoadCaptions() {
    setWindowTitle(T(329));
    chkKontrola->setText(T(332));
    chkRada->setText(T(333));
    chkDatum->setText(T(334));
    chkJmeno->setText(T(335));
    lblJmeno->setText(T(336));
    chkZmenaDat->setText(T(5149));
    cmdOK->setText(T(24));
    cmdZrusit->setText(T(25));
}

void frmVolby::chkJmeno_Click() {
    const bool on = VolbyChecked(chkJmeno);
    lblJmeno->setEnabled(on);
    txtJmeno->setEnabled(on);
}

void frmVolby::cmdOK_Click() {
    ConsistencyCheck = VolbyChecked(chkRada) ? -1 : 0;
    LimitCheck = VolbyChecked(chkKontrola) ? -1 : 0;
    AutoDate = VolbyChecked(chkDatum) ? -1 : 0;
    AutoDeleteResults = VolbyChecked(chkZmenaDat) ? -1 : 0;
    // With the box off, UserName keeps its earlier value and is still written below, so the stored
    // name survives while automatic naming is off.
    if (VolbyChecked(chkJmeno)) {
        AutoUserName = -1;
        UserName = txtJmeno->text().trimmed();
    } else {
        AutoUserName = 0;  // the name box is ignored
    }
    // The variables above are already set before the writer runs, so they change even when writing
    // fails.
    OptionWriter out;
    out.PutFlag(kKeyLimitCheck, LimitCheck);
    out.PutFlag(kKeyConsistencyCheck, ConsistencyCheck);
    out.PutFlag(kKeyAutoDate, AutoDate);
    out.PutFlag(kKeyAutoUserName, AutoUserName);
    out.Put(kKeyUserName, UserName);
    out.PutFlag(kKeyAutoDeleteResults, AutoDeleteResults);
    out.ReportFailure(true);
    hide();
    plat::Unload<frmVolby>();
}

void frmVolby::cmdZrusit_Click() {
    hide();
    plat::Unload<frmVolby>();
}

void frmVolby::reject() { cmdZrusit_Click(); }

// ------------------------------------------------------------ frmVolby2

frmVolby2::frmVolby2() {
    setObjectName(QStringLiteral("frmVolby2"));
    // No close box, as in frmVolby.
    VolbyWindowFlags(*this, false);
    SSPanel1 = VolbyPanel(this, QStringLiteral("SSPanel1"));
    chkGrey = plat::MakeControl<QCheckBox>(SSPanel1, QStringLiteral("chkGrey"));
    SSPanel2 = VolbyPanel(SSPanel1, QStringLiteral("SSPanel2"));
    Image1 = plat::MakeControl<QLabel>(SSPanel2, QStringLiteral("Image1"));
    // Two standard icons; ApplyEnabling shows exactly one of them, chosen by chkInterni.
    Image1->setPixmap(style()->standardIcon(QStyle::SP_FileDialogContentsView).pixmap(32, 32));
    Image2 = plat::MakeControl<QLabel>(SSPanel2, QStringLiteral("Image2"));
    Image2->setPixmap(style()->standardIcon(QStyle::SP_DesktopIcon).pixmap(32, 32));
    auto* icons = new QHBoxLayout(SSPanel2);
    icons->setContentsMargins(3, 3, 3, 3);
    icons->addWidget(Image1);
    icons->addWidget(Image2);
    chkUkazovat = plat::MakeControl<QCheckBox>(SSPanel1, QStringLiteral("chkUkazovat"));
    chkInterni = plat::MakeControl<QCheckBox>(SSPanel1, QStringLiteral("chkInterni"));
    chkTisk = plat::MakeControl<QCheckBox>(SSPanel1, QStringLiteral("chkTisk"));
    Label1 = plat::MakeControl<QLabel>(SSPanel1, QStringLiteral("Label1"));
    Label1->setWordWrap(true);
    Frame1 = plat::MakeControl<QGroupBox>(SSPanel1, QStringLiteral("Frame1"));
    for (int i = 0; i < 2; ++i)
        optTyp[size_t(i)] = plat::MakeArrayControl<QRadioButton>(Frame1, QStringLiteral("optTyp"), i);
    cmdProhledat = plat::MakeControl<QPushButton>(Frame1, QStringLiteral("cmdProhledat"));
    cmdProhledat->setAutoDefault(false);
    lblJmeno = plat::MakeControl<QLabel>(Frame1, QStringLiteral("lblJmeno"));
    txtJmeno = plat::MakeControl<QLineEdit>(Frame1, QStringLiteral("txtJmeno"));
    lblJmeno->setBuddy(txtJmeno);
    chkImplAdr = plat::MakeControl<QCheckBox>(SSPanel1, QStringLiteral("chkImplAdr"));
    cmdOK = plat::MakeControl<QPushButton>(this, QStringLiteral("cmdOK"));
    cmdZrusit = plat::MakeControl<QPushButton>(this, QStringLiteral("cmdZrusit"));

    // The design state.
    chkUkazovat->setChecked(true);
    chkInterni->setChecked(true);
    chkTisk->setChecked(true);
    optTyp[0]->setChecked(true);
    // The path controls start disabled; ApplyEnabling recomputes them after loading.
    for (QWidget* w : {static_cast<QWidget*>(lblJmeno), static_cast<QWidget*>(txtJmeno),
                       static_cast<QWidget*>(cmdProhledat)})
        w->setEnabled(false);

    auto* frame = new QGridLayout(Frame1);
    frame->addWidget(optTyp[0], 0, 0, 1, 2);
    frame->addWidget(optTyp[1], 1, 0);
    frame->addWidget(cmdProhledat, 1, 1);
    frame->addWidget(lblJmeno, 2, 0, 1, 2);
    frame->addWidget(txtJmeno, 3, 0, 1, 2);
    frame->setColumnStretch(0, 1);
    auto* panel = new QGridLayout(SSPanel1);
    panel->addWidget(chkGrey, 0, 0);
    panel->addWidget(SSPanel2, 0, 1, Qt::AlignRight);
    panel->addWidget(chkUkazovat, 1, 0, 1, 2);
    panel->addWidget(chkInterni, 2, 0, 1, 2);
    // chkTisk is indented under chkInterni because it is enabled only while chkInterni is checked.
    auto* indented = new QHBoxLayout;
    indented->addSpacing(20);
    indented->addWidget(chkTisk, 1);
    panel->addLayout(indented, 3, 0, 1, 2);
    panel->addWidget(Label1, 4, 0, 1, 2);
    panel->addWidget(Frame1, 5, 0, 1, 2);
    panel->addWidget(chkImplAdr, 6, 0, 1, 2);
    panel->setColumnStretch(0, 1);
    // Row 7 is empty and takes the extra height, which keeps the rows packed at the top.
    panel->setRowStretch(7, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(SSPanel1, 1);
    layout->addLayout(VolbyButtonRow(cmdOK, cmdZrusit));
    QWidget* order[] = {chkGrey, chkUkazovat, chkInterni, chkTisk, optTyp[0], optTyp[1],
                        txtJmeno, cmdProhledat, chkImplAdr, cmdZrusit, cmdOK};
    // Links each widget to the next one in the array: 11 widgets give 10 calls.
    for (size_t i = 0; i + 1 < std::size(order); ++i) setTabOrder(order[i], order[i + 1]);

    keys_ = new plat::FocusKeyFilter(this);
    AttachNameBoxRules(*keys_, txtJmeno, QStringLiteral(","));
    connect(chkUkazovat, &QCheckBox::toggled, this, [this] { ApplyEnabling(); });
    connect(chkInterni, &QCheckBox::toggled, this, [this] { ApplyEnabling(); });
    // A radio change emits toggled for both the button turning off and the one turning on;
    // reacting only to "on" runs ApplyEnabling once per change.
    for (QRadioButton* o : optTyp)
        connect(o, &QRadioButton::toggled, this, [this](bool on) {
            if (on) ApplyEnabling();
        });
    connect(cmdProhledat, &QPushButton::clicked, this, [this] { cmdProhledat_Click(); });
    connect(cmdOK, &QPushButton::clicked, this, [this] { cmdOK_Click(); });
    connect(cmdZrusit, &QPushButton::clicked, this, [this] { cmdZrusit_Click(); });

    // Load. The path keeps its letter case: on this system a path in
    // capitals is another file.
    LoadCaptions();
    chkInterni->setChecked(PreferInternalEditor != 0);
    chkUkazovat->setChecked(AutoShowProtocol != 0);
    chkTisk->setChecked(AllowPrint != 0);
    chkGrey->setChecked(GreyScale != 0);
    // The marker value selects the system word processor; any other stored value, compared
    // exactly, counts as a program path and is shown in the field.
    if (ProtocolEditor != QLatin1String(kSystemWordProcessor)) {
        optTyp[1]->setChecked(true);
        txtJmeno->setText(ProtocolEditor.trimmed());
    } else {
        optTyp[0]->setChecked(true);
    }
    chkImplAdr->setChecked(OfferDataDir != 0);
    // Called explicitly because setChecked emits toggled only when the state actually changes.
    ApplyEnabling();
    plat::ResizeTwips(*this, 4485, 5700);
}

void frmVolby2::LoadCaptions() {
    setWindowTitle(T(634));
    chkUkazovat->setText(T(635));
    chkInterni->setText(T(636));
    chkTisk->setText(T(637));
    Label1->setText(T(638));
    Frame1->setTitle(T(639));
    optTyp[0]->setText(T(640));
    optTyp[1]->setText(T(641));
    cmdProhledat->setText(T(642));
    lblJmeno->setText(T(643));
    chkGrey->setText(T(9099));
    chkImplAdr->setText(T(15313));
    cmdOK->setText(T(24));
    cmdZrusit->setText(T(25));
}

// All enabling comes from three controls. For example, with show on, internal off and program
// chosen, the frame, chkInterni and the path controls are enabled but chkTisk is not. In that
// state Label1 takes its second text and Image2 is shown.
void frmVolby2::ApplyEnabling() {
    const bool show = VolbyChecked(chkUkazovat);
    const bool internal = VolbyChecked(chkInterni);
    const bool program = optTyp[1]->isChecked();
    for (QWidget* w : {static_cast<QWidget*>(chkInterni), static_cast<QWidget*>(optTyp[0]),
                       static_cast<QWidget*>(optTyp[1]), static_cast<QWidget*>(Frame1),
                       static_cast<QWidget*>(Label1)})
        w->setEnabled(show);
    chkTisk->setEnabled(show && internal);
    for (QWidget* w : {static_cast<QWidget*>(lblJmeno), static_cast<QWidget*>(txtJmeno),
                       static_cast<QWidget*>(cmdProhledat)})
        w->setEnabled(show && program);
    // Label1's text follows chkInterni even while Label1 is disabled.
    Label1->setText(T(internal ? 638 : 644));
    Image1->setVisible(internal);
    Image2->setVisible(!internal);
}

void frmVolby2::cmdProhledat_Click() {
    plat::FileDialogOptions o;
    o.title = T(646);
    o.filter = T(645);
    // Starts in the process's current directory rather than the folder of the path already
    // entered; only executables are offered, and if r is false the field is left as it was.
    o.initialDir = QDir::currentPath();
    o.executablesOnly = true;
    const plat::FileDialogResult r = plat::ShowOpenDialog(o);
    if (r) txtJmeno->setText(r.fileName);
}

void frmVolby2::cmdOK_Click() {
    PreferInternalEditor = VolbyChecked(chkInterni) ? -1 : 0;
    AutoShowProtocol = VolbyChecked(chkUkazovat) ? -1 : 0;
    // Saved from the box as it stands, even while the box is disabled.
    AllowPrint = VolbyChecked(chkTisk) ? -1 : 0;
    // With optTyp[0] the marker is stored and the field's text is dropped; the field is read only
    // when optTyp[1] is chosen.
    ProtocolEditor = optTyp[0]->isChecked() ? QString::fromLatin1(kSystemWordProcessor)
                                            : txtJmeno->text().trimmed();
    GreyScale = VolbyChecked(chkGrey) ? -1 : 0;
    OfferDataDir = VolbyChecked(chkImplAdr) ? -1 : 0;
    OptionWriter out;
    out.PutFlag(kKeyPreferInternalEditor, PreferInternalEditor);
    out.PutFlag(kKeyAutoShowProtocol, AutoShowProtocol);
    out.PutFlag(kKeyAllowPrint, AllowPrint);
    out.Put(kKeyProtocolEditor, ProtocolEditor);
    out.PutFlag(kKeyGreyScale, GreyScale);
    out.PutFlag(kKeyOfferDataDir, OfferDataDir);
    out.ReportFailure(true);
    hide();
    plat::Unload<frmVolby2>();
}

void frmVolby2::cmdZrusit_Click() {
    hide();
    plat::Unload<frmVolby2>();
}

void frmVolby2::reject() { cmdZrusit_Click(); }

// ------------------------------------------------------------ frmVolby4

frmVolby4::frmVolby4() {
    setObjectName(QStringLiteral("frmVolby4"));
    // This dialog has a close box, which also routes to reject.
    VolbyWindowFlags(*this, true);
    Frame1 = plat::MakeControl<QGroupBox>(this, QStringLiteral("Frame1"));
    for (int i = 0; i < 3; ++i)
        optPict[size_t(i)] = plat::MakeArrayControl<QRadioButton>(Frame1, QStringLiteral("optPict"), i);
    txtPict = plat::MakeControl<QLineEdit>(Frame1, QStringLiteral("txtPict"));
    // txtPict stays disabled in this file; its text comes only from the load and from
    // cmdHledat_Click.
    txtPict->setEnabled(false);
    cmdHledat = plat::MakeControl<QPushButton>(Frame1, QStringLiteral("cmdHledat"));
    cmdHledat->setAutoDefault(false);
    // Starts disabled; optPict_Click enables it only while optPict[1] is chosen.
    cmdHledat->setEnabled(false);
    Frame3 = plat::MakeControl<QGroupBox>(this, QStringLiteral("Frame3"));
    chkJmeno = plat::MakeControl<QCheckBox>(Frame3, QStringLiteral("chkJmeno"));
    chkJmeno->setChecked(true);
    Frame2 = plat::MakeControl<QGroupBox>(this, QStringLiteral("Frame2"));
    SSPanel1 = VolbyPanel(Frame2, QStringLiteral("SSPanel1"));
    Image1 = plat::MakeControl<QLabel>(SSPanel1, QStringLiteral("Image1"));
    Image1->setScaledContents(true);
    Label4 = plat::MakeControl<QLabel>(SSPanel1, QStringLiteral("Label4"), QStringLiteral("WWWWWWWW"));
    QFont bold = Label4->font();
    bold.setBold(true);
    Label4->setFont(bold);
    Label4->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    // Mouse events pass through to the picture underneath.
    Label4->setAttribute(Qt::WA_TransparentForMouseEvents);
    Line1 = plat::MakeControl<QFrame>(Frame2, QStringLiteral("Line1"));
    Line1->setFrameShape(QFrame::HLine);
    Line1->setFrameShadow(QFrame::Sunken);
    txtKomentar = plat::MakeControl<QPlainTextEdit>(Frame2, QStringLiteral("txtKomentar"));
    txtKomentar->setEnabled(false);
    Image2 = plat::MakeControl<QLabel>(this, QStringLiteral("Image2"));
    // Hidden; it only holds the built-in background, which optPict_Click copies into the preview
    // when optPict[0] is chosen.
    Image2->setPixmap(PanelBackgroundPicture(QSize(565, 74)));
    Image2->hide();
    Label1 = plat::MakeControl<QLabel>(this, QStringLiteral("Label1"));
    Label1->setWordWrap(true);
    cmdOK = plat::MakeControl<QPushButton>(this, QStringLiteral("cmdOK"));
    cmdZrusit = plat::MakeControl<QPushButton>(this, QStringLiteral("cmdZrusit"));

    auto* pictures = new QGridLayout(Frame1);
    pictures->addWidget(optPict[0], 0, 0, 1, 2);
    pictures->addWidget(optPict[1], 1, 0, 1, 2);
    pictures->addWidget(txtPict, 2, 0);
    pictures->addWidget(cmdHledat, 2, 1);
    pictures->addWidget(optPict[2], 3, 0, 1, 2);
    pictures->setColumnStretch(0, 1);
    (new QVBoxLayout(Frame3))->addWidget(chkJmeno);
    // The name lies over the picture, as on the task panel.
    auto* bar = new QGridLayout(SSPanel1);
    bar->setContentsMargins(6, 6, 6, 6);
    bar->addWidget(Image1, 0, 0);
    // Both widgets fill cell (0, 0); the one added later is drawn on top.
    bar->addWidget(Label4, 0, 0);
    // The bar's height is fixed, so the comment box takes all the extra height of Frame2.
    SSPanel1->setFixedHeight(plat::TwipsToPixelsY(780));
    auto* preview = new QVBoxLayout(Frame2);
    preview->addWidget(SSPanel1);
    preview->addWidget(Line1);
    preview->addWidget(txtKomentar, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Frame1);
    layout->addWidget(Frame3);
    layout->addWidget(Frame2, 1);
    layout->addWidget(Label1);
    layout->addLayout(VolbyButtonRow(cmdOK, cmdZrusit));

    connect(chkJmeno, &QCheckBox::toggled, this, [this] { chkJmeno_Click(); });
    // Reacts only to the button turning on, so each change runs optPict_Click once.
    for (QRadioButton* o : optPict)
        connect(o, &QRadioButton::toggled, this, [this](bool on) {
            if (on) optPict_Click();
        });
    // Every change of the name reloads the preview, whichever option is chosen; the explicit
    // optPict_Click after loading resets the preview to match the chosen option.
    connect(txtPict, &QLineEdit::textChanged, this, [this] { ShowPreview(); });
    connect(cmdHledat, &QPushButton::clicked, this, [this] { cmdHledat_Click(); });
    connect(cmdOK, &QPushButton::clicked, this, [this] { cmdOK_Click(); });
    connect(cmdZrusit, &QPushButton::clicked, this, [this] { cmdZrusit_Click(); });

    // Load. Values the dialog never writes read as the task panel reads
    // them: a centring other than 1 right-aligns, a background other than 0
    // and 1 is none.
    {
        // The busy cursor lasts until the guard leaves this block, which covers the settings
        // reads.
        plat::HourglassGuard busy;
        // A missing value gives the default 1, which centres the name.
        chkJmeno->setChecked(PanelOptionNumber("CenterName", 1) == 1);
        txtPict->setText(plat::GetSetting(AppKey(), QString::fromLatin1(kSettingsSection),
                                          QStringLiteral("BackgroundName")));
        const int background = PanelOptionNumber("Background", 2);
        // 0 or 1 picks that option; any other value, such as the default 2 or a stored 5, picks
        // optPict[2].
        optPict[size_t(background == 0 || background == 1 ? background : 2)]->setChecked(true);
        LoadCaptions();
    }
    // Explicit calls, because the toggled signals above fire only when a state changes.
    chkJmeno_Click();
    optPict_Click();
    plat::ResizeTwips(*this, 5805, 5685);
}

void frmVolby4::LoadCaptions() {
    setWindowTitle(T(880));
    Frame1->setTitle(T(881));
    optPict[0]->setText(T(882));
    optPict[1]->setText(T(883));
    optPict[2]->setText(T(884));
    cmdHledat->setText(T(642));
    chkJmeno->setText(T(885));
    Frame2->setTitle(T(886));
    Label1->setText(T(887));
    cmdOK->setText(T(24));
    cmdZrusit->setText(T(25));
}

// An empty name or a missing file clears the preview; a file that loads to a null picture leaves
// the previous preview in place.
void frmVolby4::ShowPreview() {
    const QString name = txtPict->text().trimmed();
    if (name.isEmpty() || !FileExists(name)) {
        Image1->clear();
        return;
    }
    const QPixmap picture = PanelBackgroundPicture(name);
    if (!picture.isNull()) Image1->setPixmap(picture);
}

void frmVolby4::chkJmeno_Click() {
    // Centred when checked, right-aligned otherwise, and vertically centred in both cases.
    Label4->setAlignment(Qt::AlignVCenter |
                         (VolbyChecked(chkJmeno) ? Qt::AlignHCenter : Qt::AlignRight));
}

void frmVolby4::optPict_Click() {
    if (optPict[0]->isChecked()) {
        cmdHledat->setEnabled(false);
        // Shows the built-in background kept in the hidden Image2.
        Image1->setPixmap(Image2->pixmap());
    } else if (optPict[1]->isChecked()) {
        cmdHledat->setEnabled(true);
        ShowPreview();
    } else if (optPict[2]->isChecked()) {
        cmdHledat->setEnabled(false);
        Image1->clear();
    }
}

// Unlike frmVolby2, any file type the filter allows is offered; if r is false the name is left as
// it was.
void frmVolby4::cmdHledat_Click() {
    plat::FileDialogOptions o;
    o.title = T(889);
    o.filter = T(888);
    o.initialDir = QDir::currentPath();
    const plat::FileDialogResult r = plat::ShowOpenDialog(o);
    if (r) txtPict->setText(r.fileName);
}

void frmVolby4::cmdOK_Click() {
    // Stays 2 if no option is checked; the radio buttons are exclusive, so at most one of them
    // matches.
    int index = 2;
    for (int i = 0; i < 3; ++i)
        if (optPict[size_t(i)]->isChecked()) index = i;
    OptionWriter out;
    // Written as 1 or 0, matching the load, which treats only 1 as centred.
    out.Put("CenterName", VolbyChecked(chkJmeno) ? QStringLiteral("1") : QStringLiteral("0"));
    out.Put("Background", QString::number(index));
    // Stored untrimmed and even when optPict[1] is not chosen, so the path survives a switch to
    // another option.
    out.Put("BackgroundName", txtPict->text());
    out.ReportFailure(false);
    hide();
    plat::Unload<frmVolby4>();
}

void frmVolby4::cmdZrusit_Click() {
    hide();
    plat::Unload<frmVolby4>();
}

void frmVolby4::reject() { cmdZrusit_Click(); }

}  // namespace kv
