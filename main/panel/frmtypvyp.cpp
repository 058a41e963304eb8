#include "main/panel/frmtypvyp.h"

#include <QCheckBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>
#include <cmath>

#include "common/files.h"
#include "common/texts.h"
#include "main/core/mdimerid.h"
#include "main/core/opentasks.h"
#include "main/core/taskopen.h"
#include "main/core/taskwindow.h"
#include "main/input/monthly_climate_entry.h"
#include "platform/core/filetable.h"
#include "platform/qt/forms.h"
#include "platform/qt/settings.h"
#include "platform/qt/twips.h"

namespace kv {

namespace {

// A stored whole number; a text that is no number counts as 0.
int TypVypSetting(const char* key) {
    bool ok = false;
    const double v = plat::GetSetting(AppKey(), QStringLiteral("Settings"), QString::fromLatin1(key),
                                      QStringLiteral("0"))
                         .trimmed()
                         .toDouble(&ok);
    return ok ? int(std::lround(v)) : 0;
}

// Bands of a temperature field from warm to cold; with vapour, the drops
// of condensate where the bands are coldest.
QPixmap TypVypPicture(bool vapour) {
    QPixmap pm(64, 64);
    pm.fill(Qt::white);
    QPainter p(&pm);
    const QColor bands[] = {QColor(200, 30, 30), QColor(240, 140, 40), QColor(240, 220, 60),
                            QColor(120, 200, 120), QColor(60, 120, 220)};
    for (int i = 0; i < 5; ++i) p.fillRect(4 + i * 11, 4, 11, 56, bands[i]);
    p.setPen(Qt::black);
    p.drawRect(4, 4, 55, 55);
    if (vapour) {
        p.setBrush(QColor(20, 60, 200));
        p.setPen(Qt::white);
        for (int y : {14, 30, 46}) p.drawEllipse(QPoint(51, y), 4, 5);
    }
    return pm;
}

}  // namespace

int CalcTypeNoteId(bool temperatureOnly, bool completeProtocol, bool balanceTabEnabled) {
    if (temperatureOnly) return completeProtocol ? 2144 : 6085;
    if (completeProtocol) return balanceTabEnabled ? 2145 : 6290;
    return balanceTabEnabled ? 6086 : 6289;
}

frmTypVyp::frmTypVyp() {
    setObjectName(QStringLiteral("frmTypVyp"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setModal(true);

    SSPanel1 = plat::MakeControl<QFrame>(this, QStringLiteral("SSPanel1"));
    SSPanel1->setFrameShape(QFrame::Panel);
    SSPanel1->setFrameShadow(QFrame::Raised);
    Frame3D1 = plat::MakeControl<QGroupBox>(SSPanel1, QStringLiteral("Frame3D1"));
    optZakl = plat::MakeControl<QRadioButton>(Frame3D1, QStringLiteral("optZakl"));
    optPodr = plat::MakeControl<QRadioButton>(Frame3D1, QStringLiteral("optPodr"));
    Image1 = plat::MakeControl<QLabel>(SSPanel1, QStringLiteral("Image1"));
    Image1->setPixmap(TypVypPicture(false));
    Image2 = plat::MakeControl<QLabel>(SSPanel1, QStringLiteral("Image2"));
    Image2->setPixmap(TypVypPicture(true));
    Image2->hide();
    chkKomplet = plat::MakeControl<QCheckBox>(SSPanel1, QStringLiteral("chkKomplet"));
    Note = plat::MakeControl<QLabel>(SSPanel1, QStringLiteral("Note"));
    Note->setFrameShape(QFrame::Panel);
    Note->setFrameShadow(QFrame::Sunken);
    Note->setWordWrap(true);
    Note->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Note->setMinimumHeight(plat::TwipsToPixelsY(900));

    SSTab1 = plat::MakeControl<QTabWidget>(this, QStringLiteral("SSTab1"));
    auto* tab0 = new QWidget;
    auto* tab1 = new QWidget;
    SSTab1->addTab(tab0, QString());
    SSTab1->addTab(tab1, QString());
    Frame1 = plat::MakeControl<QGroupBox>(tab0, QStringLiteral("Frame1"));
    for (int i = 0; i < 3; ++i)
        optKond[size_t(i)] = plat::MakeArrayControl<QRadioButton>(Frame1, QStringLiteral("optKond"), i);
    Label1 = plat::MakeControl<QLabel>(tab1, QStringLiteral("Label1"));
    Label1->setWordWrap(true);
    cmdData = plat::MakeControl<QPushButton>(tab1, QStringLiteral("cmdData"));

    SSPanel2 = plat::MakeControl<QFrame>(this, QStringLiteral("SSPanel2"));
    SSPanel2->setFrameShape(QFrame::Panel);
    SSPanel2->setFrameShadow(QFrame::Raised);
    for (int i = 0; i < 4; ++i) {
        Label2[size_t(i)] = plat::MakeArrayControl<QLabel>(SSPanel2, QStringLiteral("Label2"), i);
        Label2[size_t(i)]->setWordWrap(true);
    }
    SSPanel3 = plat::MakeControl<QFrame>(this, QStringLiteral("SSPanel3"));
    Frame2 = plat::MakeControl<QFrame>(SSPanel3, QStringLiteral("Frame2"));
    cmdOK = plat::MakeControl<QPushButton>(Frame2, QStringLiteral("cmdOK"));
    cmdZrusit = plat::MakeControl<QPushButton>(Frame2, QStringLiteral("cmdZrusit"));
    cmdOK->setDefault(true);
    cmdZrusit->setAutoDefault(false);

    // Layout.
    auto* kinds = new QVBoxLayout(Frame3D1);
    kinds->addWidget(optZakl);
    kinds->addWidget(optPodr);
    auto* pictures = new QVBoxLayout;
    pictures->addWidget(Image1);
    pictures->addWidget(Image2);
    pictures->addStretch(1);
    auto* top = new QGridLayout(SSPanel1);
    top->addWidget(Frame3D1, 0, 0);
    top->addLayout(pictures, 0, 1, 2, 1);
    top->addWidget(chkKomplet, 1, 0);
    top->addWidget(Note, 2, 0, 1, 2);
    top->setColumnStretch(0, 1);
    auto* precision = new QVBoxLayout(Frame1);
    for (QRadioButton* o : optKond) precision->addWidget(o);
    auto* zoneTab = new QVBoxLayout(tab0);
    zoneTab->addWidget(Frame1);
    zoneTab->addStretch(1);
    auto* balanceTab = new QVBoxLayout(tab1);
    balanceTab->addWidget(Label1);
    balanceTab->addWidget(cmdData, 0, Qt::AlignLeft);
    balanceTab->addStretch(1);
    auto* estimate = new QVBoxLayout(SSPanel2);
    for (QLabel* l : Label2) estimate->addWidget(l);
    auto* buttons = new QHBoxLayout(Frame2);
    buttons->setContentsMargins(0, 0, 0, 0);
    buttons->addStretch(1);
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdZrusit);
    auto* bottom = new QVBoxLayout(SSPanel3);
    bottom->setContentsMargins(0, 0, 0, 0);
    bottom->addWidget(Frame2);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(SSPanel1);
    layout->addWidget(SSTab1);
    layout->addWidget(SSPanel2);
    layout->addWidget(SSPanel3);

    connect(optZakl, &QRadioButton::toggled, this, [this](bool on) {
        if (on) optZakl_Click();
    });
    connect(optPodr, &QRadioButton::toggled, this, [this](bool on) {
        if (on) optPodr_Click();
    });
    connect(chkKomplet, &QCheckBox::toggled, this, [this] { chkKomplet_Click(); });
    connect(cmdData, &QPushButton::clicked, this, [this] { cmdData_Click(); });
    connect(cmdOK, &QPushButton::clicked, this, [this] { cmdOK_Click(); });
    connect(cmdZrusit, &QPushButton::clicked, this, [this] { cmdZrusit_Click(); });

    // Load: the stored choices, with their handlers.
    LoadCaptions();
    optKond[1]->setChecked(true);
    chkKomplet->setChecked(TypVypSetting("ComplProt") == 1);
    if (TypVypSetting("TypeCalc") == 0) {
        optZakl->setChecked(true);
        optZakl_Click();
    } else {
        optPodr->setChecked(true);
        optPodr_Click();
    }
    plat::ResizeTwips(*this, 6800, 7600);
}

void frmTypVyp::LoadCaptions() {
    setWindowTitle(T(2140));
    Frame3D1->setTitle(T(2141));
    optZakl->setText(T(2142));
    optPodr->setText(T(2143));
    chkKomplet->setText(T(6084));
    SSTab1->setTabText(0, T(6065));
    SSTab1->setTabText(1, T(6066));
    Frame1->setTitle(T(6067));
    optKond[0]->setText(T(6068));
    optKond[1]->setText(T(6069));
    optKond[2]->setText(T(6070));
    Label1->setText(T(6071));
    cmdData->setText(T(6072));
    Label2[2]->setText(T(7021));
    Label2[3]->setText(T(7020));
    cmdOK->setText(T(24));
    cmdZrusit->setText(T(25));
}

void frmTypVyp::ShowNote() {
    Note->setText(T(CalcTypeNoteId(optZakl->isChecked(), chkKomplet->isChecked(), SSTab1->isTabEnabled(1))));
}

void frmTypVyp::optZakl_Click() {
    ShowNote();
    Image1->show();
    Image2->hide();
    SSTab1->setCurrentIndex(0);
    SSTab1->setEnabled(false);
    Frame1->setEnabled(false);
    for (QRadioButton* o : optKond) o->setEnabled(false);
}

void frmTypVyp::optPodr_Click() {
    ShowNote();
    Image1->hide();
    Image2->show();
    SSTab1->setCurrentIndex(0);
    SSTab1->setEnabled(true);
    Frame1->setEnabled(true);
    for (QRadioButton* o : optKond) o->setEnabled(true);
}

void frmTypVyp::chkKomplet_Click() { ShowNote(); }

void frmTypVyp::cmdData_Click() {
    TaskWindow* active = ActiveTaskWindow();
    if (!active) return;
    const QString stem = WorkingTaskStem(*active);
    // Opening creates an empty stem.MMV for a task without a monthly climate.
    const int file = OpenForRandom(stem + QStringLiteral("MMV"), 388);
    if (file == 0) return;
    plat::Files().Close(file);
    ShowMonthlyClimateForm();
}

void frmTypVyp::cmdOK_Click() {
    const QString section = QStringLiteral("Settings");
    plat::SaveSetting(AppKey(), section, QStringLiteral("TypeCalc"),
                      optZakl->isChecked() ? QStringLiteral("0") : QStringLiteral("1"));
    plat::SaveSetting(AppKey(), section, QStringLiteral("ComplProt"),
                      chkKomplet->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
    hide();
}

void frmTypVyp::cmdZrusit_Click() {
    for (QRadioButton* o : {optZakl, optPodr}) {
        o->setAutoExclusive(false);
        o->setChecked(false);
        o->setAutoExclusive(true);
    }
    hide();
}

void frmTypVyp::reject() { cmdZrusit_Click(); }

}  // namespace kv
