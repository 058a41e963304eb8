#include "graphics/frmrange.h"

#include <QCheckBox>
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
#include "graphics/render/view_dialogs.h"
#include "platform/qt/picturebox.h"
#include "platform/qt/settings.h"
#include "platform/qt/twips.h"
#include "platform/qt/ui.h"

using kv::graphics::DialogText;

frmRange::frmRange() {
    setObjectName(QStringLiteral("frmRange"));
    Frame3D2 = plat::MakeControl<QGroupBox>(this, QStringLiteral("Frame3D2"));
    for (int i : {0, 1, 2, 3, 4, 5, 7}) {
        QWidget* parent = (i == 0 || i == 4 || i == 5) ? static_cast<QWidget*>(this) : Frame3D2;
        Label1[size_t(i)] = plat::MakeArrayControl<QLabel>(parent, QStringLiteral("Label1"), i);
        Label1[size_t(i)]->setWordWrap(i == 0 || i == 4 || i == 5);
    }
    for (int i = 0; i < 2; ++i) {
        txtNumber[size_t(i)] = plat::MakeArrayControl<QLineEdit>(Frame3D2, QStringLiteral("txtNumber"), i);
        kv::graphics::WireDialogNumberBox(keys_, txtNumber[size_t(i)], kv::graphics::BoxForm::Fixed);
    }
    const int imageWidth = plat::TwipsToPixelsX(400), imageHeight = plat::TwipsToPixelsY(1500);
    Image1 = plat::MakeControl<plat::PictureBox>(this, QStringLiteral("Image1"));
    Image2 = plat::MakeControl<plat::PictureBox>(this, QStringLiteral("Image2"));
    for (plat::PictureBox* image : {Image1, Image2}) {
        image->setFixedSize(imageWidth, imageHeight);
        image->SetBorder(false);
        image->setVisible(false);
    }
    Image1->SetDrawList(kv::graphics::RangeBandsPicture(true, Image1->ScaleWidthTwips(), Image1->ScaleHeightTwips()));
    Image2->SetDrawList(kv::graphics::RangeBandsPicture(false, Image2->ScaleWidthTwips(), Image2->ScaleHeightTwips()));
    cmdImport = plat::MakeControl<QPushButton>(this, QStringLiteral("cmdImport"), DialogText(409));
    Check1 = plat::MakeControl<QCheckBox>(this, QStringLiteral("Check1"), DialogText(407));
    Check1->setChecked(true);
    Check2 = plat::MakeControl<QCheckBox>(this, QStringLiteral("Check2"));
    Check2->setVisible(false);
    Text1 = kv::graphics::MakeHiddenBox(this, QStringLiteral("Text1"));
    Text2 = kv::graphics::MakeHiddenBox(this, QStringLiteral("Text2"));
    Pouzit = kv::graphics::MakeHiddenBox(this, QStringLiteral("Pouzit"));
    cmdOK = plat::MakeControl<QPushButton>(this, QStringLiteral("cmdOK"), DialogText(143));
    cmdZrusit = plat::MakeControl<QPushButton>(this, QStringLiteral("cmdZrusit"), DialogText(144));
    connect(cmdImport, &QPushButton::clicked, this, &frmRange::cmdImport_Click);
    connect(cmdOK, &QPushButton::clicked, this, &frmRange::cmdOK_Click);
    connect(cmdZrusit, &QPushButton::clicked, this, &frmRange::cmdZrusit_Click);

    auto* range = new QGridLayout(Frame3D2);
    range->addWidget(Label1[7], 0, 0);
    range->addWidget(txtNumber[0], 0, 1);
    range->addWidget(Label1[1], 0, 2);
    range->addWidget(Label1[3], 1, 0);
    range->addWidget(txtNumber[1], 1, 1);
    range->addWidget(Label1[2], 1, 2);
    auto* middle = new QHBoxLayout;
    middle->addWidget(Image1);
    middle->addWidget(Image2);
    auto* texts = new QVBoxLayout;
    texts->addWidget(Frame3D2);
    texts->addWidget(cmdImport);
    texts->addWidget(Label1[4]);
    middle->addLayout(texts, 1);
    auto* buttons = kv::graphics::DialogButtonRow({cmdOK, cmdZrusit});
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Label1[0]);
    layout->addLayout(middle);
    layout->addWidget(Label1[5]);
    layout->addWidget(Check1);
    layout->addLayout(buttons);
    setMinimumWidth(plat::TwipsToPixelsX(6500));
    kv::graphics::MakeGraphicsDialog(*this, cmdOK);
    SetQuantity(true);  // sized with a band picture in place
    kv::graphics::FixDialogSize(*this);
    Image1->setVisible(false);
}

void frmRange::SetQuantity(bool temperature) {
    Check2->setChecked(temperature);
    const int base = temperature ? 402 : 410;
    setWindowTitle(DialogText(base));
    Frame3D2->setTitle(DialogText(base + 1));
    Label1[0]->setText(DialogText(base + 2));
    Label1[4]->setText(DialogText(base + 3));
    Label1[5]->setText(DialogText(base + 4));
    Label1[7]->setText(temperature ? QStringLiteral("T,min =") : QStringLiteral("RH,min ="));
    Label1[3]->setText(temperature ? QStringLiteral("T,max =") : QStringLiteral("RH,max ="));
    const QString unit = temperature ? QStringLiteral("C") : QStringLiteral("%");
    Label1[1]->setText(unit);
    Label1[2]->setText(unit);
    Image1->setVisible(temperature);
    Image2->setVisible(!temperature);
}

void frmRange::cmdImport_Click() {
    txtNumber[0]->setText(Text1->text());
    txtNumber[1]->setText(Text2->text());
}

void frmRange::cmdOK_Click() {
    const float lower = kv::StrToSingle(txtNumber[0]->text());
    const float upper = kv::StrToSingle(txtNumber[1]->text());
    if (!kv::graphics::ColourRangeValid(lower, upper)) {
        plat::Beep();
        plat::MsgBox(DialogText(408), plat::vbCritical, DialogText(223));
        return;
    }
    Pouzit->setText(QStringLiteral("ANO"));
    if (Check1->isChecked()) {
        const bool temperature = Check2->isChecked();
        const QString section = QStringLiteral("Settings");
        plat::SaveSetting(kv::AppKey(), section, temperature ? QStringLiteral("ThermMin") : QStringLiteral("HumMin"),
                          kv::graphics::DialogNumberText(lower, kv::graphics::BoxForm::Plain));
        plat::SaveSetting(kv::AppKey(), section, temperature ? QStringLiteral("ThermMax") : QStringLiteral("HumMax"),
                          kv::graphics::DialogNumberText(upper, kv::graphics::BoxForm::Plain));
    }
    hide();
}

void frmRange::cmdZrusit_Click() {
    kv::graphics::HideWithAnswer(*this, Pouzit, false);
}

void frmRange::reject() { cmdZrusit_Click(); }
