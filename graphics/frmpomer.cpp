#include "graphics/frmpomer.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "graphics/dialog_support.h"
#include "graphics/render/view_dialogs.h"
#include "platform/qt/picturebox.h"
#include "platform/qt/twips.h"

using kv::graphics::DialogText;

frmPomer::frmPomer() {
    setObjectName(QStringLiteral("frmPomer"));
    setWindowTitle(DialogText(2063));
    for (int i = 0; i < 3; ++i) {
        Label2[size_t(i)] = plat::MakeArrayControl<QLabel>(this, QStringLiteral("Label2"), i, DialogText(2060 + i));
        Label2[size_t(i)]->setWordWrap(true);
    }
    Label1[2] = plat::MakeArrayControl<QLabel>(this, QStringLiteral("Label1"), 2, DialogText(2064));
    txtNumber = plat::MakeControl<QLineEdit>(this, QStringLiteral("txtNumber"));
    kv::graphics::WireDialogNumberBox(keys_, txtNumber, kv::graphics::BoxForm::Fixed);
    Picture1 = plat::MakeControl<plat::PictureBox>(this, QStringLiteral("Picture1"));
    Picture1->SetBorder(false);
    Picture1->SetBackColor(palette().color(QPalette::Window));
    Picture1->setFixedSize(plat::TwipsToPixelsX(1500), plat::TwipsToPixelsY(1200));
    cmdOK = plat::MakeControl<QPushButton>(this, QStringLiteral("cmdOK"), DialogText(143));
    cmdZrusit = plat::MakeControl<QPushButton>(this, QStringLiteral("cmdZrusit"), DialogText(144));
    Pouzit = kv::graphics::MakeHiddenBox(this, QStringLiteral("Pouzit"));
    connect(cmdOK, &QPushButton::clicked, this, &frmPomer::cmdOK_Click);
    connect(cmdZrusit, &QPushButton::clicked, this, &frmPomer::cmdZrusit_Click);

    auto* grid = new QGridLayout;
    grid->addWidget(Label2[0], 0, 0, 1, 2);
    grid->addWidget(Label2[1], 1, 0, 1, 2);
    grid->addWidget(Picture1, 2, 0, 2, 1);
    grid->addWidget(Label1[2], 2, 1);
    grid->addWidget(txtNumber, 3, 1, Qt::AlignTop);
    grid->addWidget(Label2[2], 4, 0, 1, 2);
    auto* buttons = kv::graphics::DialogButtonRow({cmdOK, cmdZrusit});
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(buttons);
    setMinimumWidth(plat::TwipsToPixelsX(5600));
    kv::graphics::MakeGraphicsDialog(*this, cmdOK, true);
    kv::graphics::FixDialogSize(*this);
    Picture1->SetDrawList(kv::graphics::RatioSketch(Picture1->ScaleWidthTwips(), Picture1->ScaleHeightTwips()));
}

void frmPomer::cmdOK_Click() {
    kv::graphics::HideWithAnswer(*this, Pouzit, true);
}

void frmPomer::cmdZrusit_Click() {
    kv::graphics::HideWithAnswer(*this, Pouzit, false);
}

// Esc and the close box.
void frmPomer::reject() { cmdZrusit_Click(); }
