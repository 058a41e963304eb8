#include "graphics/frmrez2d.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "graphics/dialog_support.h"
#include "platform/qt/forms.h"

using kv::graphics::DialogText;

frmRez2D::frmRez2D() {
    setObjectName(QStringLiteral("frmRez2D"));
    setWindowTitle(DialogText(335));
    BuildSectionChoice(this);
    cmdOK = plat::MakeControl<QPushButton>(this, QStringLiteral("cmdOK"), DialogText(143));
    cmdZrusit = plat::MakeControl<QPushButton>(this, QStringLiteral("cmdZrusit"), DialogText(144));
    Pouzit = kv::graphics::MakeHiddenBox(this, QStringLiteral("Pouzit"));
    connect(cmdOK, &QPushButton::clicked, this, &frmRez2D::cmdOK_Click);
    connect(cmdZrusit, &QPushButton::clicked, this, &frmRez2D::cmdZrusit_Click);

    auto* buttons = kv::graphics::DialogButtonRow({cmdOK, cmdZrusit});
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Frame1);
    layout->addLayout(buttons);
    kv::graphics::MakeGraphicsDialog(*this, cmdOK);
    kv::graphics::FixDialogSize(*this);
}

void frmRez2D::cmdOK_Click() {
    kv::graphics::HideWithAnswer(*this, Pouzit, true);
}

void frmRez2D::cmdZrusit_Click() {
    kv::graphics::HideWithAnswer(*this, Pouzit, false);
}

void frmRez2D::reject() { cmdZrusit_Click(); }
