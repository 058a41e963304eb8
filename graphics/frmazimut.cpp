#include "graphics/frmazimut.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "common/numbers.h"
#include "common/texts.h"
#include "graphics/dialog_support.h"
#include "graphics/render/navigation.h"
#include "graphics/render/view_dialogs.h"
#include "platform/qt/twips.h"
#include "platform/qt/settings.h"

using kv::graphics::BoxForm;
using kv::graphics::DialogText;

namespace {

QLabel* AngleDialogLabel(QWidget* parent, const char* base, int index, int textId) {
    auto* label = plat::MakeArrayControl<QLabel>(parent, QString::fromLatin1(base), index, DialogText(textId));
    label->setWordWrap(true);
    return label;
}

}  // namespace

// ------------------------------------------------------------ frmAzimut ----

frmAzimut::frmAzimut() {
    setObjectName(QStringLiteral("frmAzimut"));
    setWindowTitle(DialogText(313));
    Frame3D2 = plat::MakeControl<QGroupBox>(this, QStringLiteral("Frame3D2"), DialogText(314));
    Label1[7] = AngleDialogLabel(Frame3D2, "Label1", 7, 315);
    Label1[2] = AngleDialogLabel(Frame3D2, "Label1", 2, 316);
    Label1[1] = AngleDialogLabel(Frame3D2, "Label1", 1, 309);
    Label1[0] = AngleDialogLabel(Frame3D2, "Label1", 0, 309);
    Label2[0] = AngleDialogLabel(this, "Label2", 0, 317);
    Label2[1] = AngleDialogLabel(this, "Label2", 1, 318);
    auto* grid = new QGridLayout(Frame3D2);
    for (int i = 0; i < 2; ++i) {
        txtNumber[size_t(i)] = plat::MakeArrayControl<QLineEdit>(Frame3D2, QStringLiteral("txtNumber"), i);
        kv::graphics::WireDialogNumberBox(keys_, txtNumber[size_t(i)], BoxForm::Plain);
        grid->addWidget(i == 0 ? Label1[7] : Label1[2], i, 0);
        grid->addWidget(txtNumber[size_t(i)], i, 1);
        grid->addWidget(i == 0 ? Label1[1] : Label1[0], i, 2);
    }
    cmdOK = plat::MakeControl<QPushButton>(this, QStringLiteral("cmdOK"), DialogText(143));
    cmdPreview = plat::MakeControl<QPushButton>(this, QStringLiteral("cmdPreview"), DialogText(343));
    cmdZrusit = plat::MakeControl<QPushButton>(this, QStringLiteral("cmdZrusit"), DialogText(144));
    connect(cmdOK, &QPushButton::clicked, this, &frmAzimut::cmdOK_Click);
    connect(cmdPreview, &QPushButton::clicked, this, &frmAzimut::cmdPreview_Click);
    connect(cmdZrusit, &QPushButton::clicked, this, &frmAzimut::cmdZrusit_Click);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Frame3D2);
    layout->addWidget(Label2[0]);
    layout->addWidget(Label2[1]);
    layout->addLayout(kv::graphics::DialogButtonRow({cmdOK, cmdPreview, cmdZrusit}));
    setMinimumWidth(plat::TwipsToPixelsX(5200));
    kv::graphics::MakeGraphicsDialog(*this, cmdOK);
    kv::graphics::FixDialogSize(*this);
}

void frmAzimut::Bind(kv::graphics::ViewState& state, std::function<void()> preview) {
    state_ = &state;
    preview_ = std::move(preview);
    openingAzimuth_ = state.azimuth;
    openingZenith_ = state.zenith;
    txtNumber[0]->setText(kv::graphics::DialogNumberText(state.azimuth, BoxForm::Plain));
    txtNumber[1]->setText(kv::graphics::DialogNumberText(state.zenith, BoxForm::Plain));
}

void frmAzimut::TakeBoxes() {
    if (!state_) return;
    kv::graphics::TakeViewAngles(*state_, kv::StrToSingle(txtNumber[0]->text()),
                                 kv::StrToSingle(txtNumber[1]->text()));
}

void frmAzimut::cmdOK_Click() {
    TakeBoxes();
    hide();  // an unload while shown would close it as Storno
    plat::Unload<frmAzimut>();
}

void frmAzimut::cmdPreview_Click() {
    TakeBoxes();
    if (state_) kv::graphics::SetNavigationRedraw(*state_);
    if (preview_) preview_();
}

void frmAzimut::cmdZrusit_Click() {
    if (state_) {
        state_->azimuth = openingAzimuth_;
        state_->zenith = openingZenith_;
    }
    hide();  // an unload while shown would close it as Storno
    plat::Unload<frmAzimut>();
}

void frmAzimut::reject() { cmdZrusit_Click(); }

// -------------------------------------------------------------- frmKrok ----

frmKrok::frmKrok() {
    setObjectName(QStringLiteral("frmKrok"));
    setWindowTitle(DialogText(308));
    Frame3D2 = plat::MakeControl<QGroupBox>(this, QStringLiteral("Frame3D2"), DialogText(310));
    Label1[7] = AngleDialogLabel(Frame3D2, "Label1", 7, 311);
    Label1[1] = AngleDialogLabel(Frame3D2, "Label1", 1, 309);
    Label2[0] = AngleDialogLabel(this, "Label2", 0, 312);
    txtNumber[0] = plat::MakeArrayControl<QLineEdit>(Frame3D2, QStringLiteral("txtNumber"), 0);
    kv::graphics::WireDialogNumberBox(keys_, txtNumber[0], BoxForm::Plain);
    auto* row = new QHBoxLayout(Frame3D2);
    row->addWidget(Label1[7]);
    row->addWidget(txtNumber[0]);
    row->addWidget(Label1[1]);
    cmdOK = plat::MakeControl<QPushButton>(this, QStringLiteral("cmdOK"), DialogText(143));
    cmdZrusit = plat::MakeControl<QPushButton>(this, QStringLiteral("cmdZrusit"), DialogText(144));
    connect(cmdOK, &QPushButton::clicked, this, &frmKrok::cmdOK_Click);
    connect(cmdZrusit, &QPushButton::clicked, this, &frmKrok::cmdZrusit_Click);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Frame3D2);
    layout->addWidget(Label2[0]);
    layout->addLayout(kv::graphics::DialogButtonRow({cmdOK, cmdZrusit}));
    setMinimumWidth(plat::TwipsToPixelsX(5200));
    kv::graphics::MakeGraphicsDialog(*this, cmdOK);
    kv::graphics::FixDialogSize(*this);
}

void frmKrok::Bind(kv::graphics::ViewState& state) {
    state_ = &state;
    txtNumber[0]->setText(kv::graphics::DialogNumberText(state.rotationStep, BoxForm::Plain));
}

void frmKrok::cmdOK_Click() {
    if (state_) {
        state_->rotationStep = kv::graphics::ClampRotationStep(kv::StrToSingle(txtNumber[0]->text()));
        plat::SaveSetting(kv::AppKey(), QStringLiteral("Settings"), QStringLiteral("AZStep"),
                          kv::graphics::DialogNumberText(state_->rotationStep, BoxForm::Plain));
    }
    hide();  // an unload while shown would close it as Storno
    plat::Unload<frmKrok>();
}

void frmKrok::cmdZrusit_Click() {
    hide();
    plat::Unload<frmKrok>();
}

void frmKrok::reject() { cmdZrusit_Click(); }
