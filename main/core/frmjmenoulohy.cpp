#include "main/core/frmjmenoulohy.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QTabWidget>
#include <QVBoxLayout>

#include "common/texts.h"
#include "main/core/maincommands.h"
#include "main/core/shared_state.h"
#include "platform/qt/forms.h"
#include "platform/qt/picturebox.h"
#include "platform/qt/twips.h"
#include "platform/qt/strings.h"
#include "platform/qt/ui.h"

namespace kv {

TaskNameDialog::TaskNameDialog() {
    setModal(true);
    SSTab1 = plat::MakeControl<QTabWidget>(this, QStringLiteral("SSTab1"));
    nameTab = new QWidget;
    dirTab = new QWidget;
    SSTab1->addTab(nameTab, QString());
    SSTab1->addTab(dirTab, QString());

    Label1 = plat::MakeControl<QLabel>(nameTab, QStringLiteral("Label1"));
    txtJmeno = plat::MakeControl<QLineEdit>(nameTab, QStringLiteral("txtJmeno"));
    Label1->setBuddy(txtJmeno);
    Label3 = plat::MakeControl<QLabel>(nameTab, QStringLiteral("Label3"));
    Label3->setWordWrap(true);

    Label2 = plat::MakeControl<QLabel>(dirTab, QStringLiteral("Label2"));
    lblDirDat = plat::MakeControl<QLabel>(dirTab, QStringLiteral("lblDirDat"));
    lblDirDat->setFrameShape(QFrame::StyledPanel);
    lblDirDat->setFrameShadow(QFrame::Sunken);
    lblDirDat->setTextFormat(Qt::PlainText);
    lblDirDat->setWordWrap(true);
    cmdChange = plat::MakeControl<QPushButton>(dirTab, QStringLiteral("cmdChange"));
    cmdChange->setAutoDefault(false);
    auto* dirLayout = new QVBoxLayout(dirTab);
    dirLayout->addWidget(Label2);
    dirLayout->addWidget(lblDirDat);
    auto* changeRow = new QHBoxLayout;
    changeRow->addStretch(1);
    changeRow->addWidget(cmdChange);
    dirLayout->addLayout(changeRow);
    dirLayout->addStretch(1);

    cmdOK = plat::MakeControl<QPushButton>(this, QStringLiteral("cmdOK"));
    cmdOK->setDefault(true);
    cmdZrusit = plat::MakeControl<QPushButton>(this, QStringLiteral("cmdZrusit"));
    cmdZrusit->setAutoDefault(false);
    connect(cmdOK, &QPushButton::clicked, this, &TaskNameDialog::cmdOK_Click);
    connect(cmdZrusit, &QPushButton::clicked, this, &TaskNameDialog::cmdZrusit_Click);
    connect(cmdChange, &QPushButton::clicked, this, &TaskNameDialog::cmdChange_Click);

    // Characters that cannot stand in a task name are refused as they are
    // typed; pasted text is not filtered.
    keys_ = new plat::FocusKeyFilter(this);
    keys_->keyPress = [](QWidget*, int& key) {
        if (key == ',' || key == '.' || key == '\\' || key == '/' || key == ':') {
            key = 0;
            plat::Beep();
        }
    };
    keys_->attach(txtJmeno);
    // The dialog asks for a name: the caret waits in its box.
    txtJmeno->setFocus();
}

void TaskNameDialog::setTexts(int captionId, int tab0Id, int tab1Id) {
    setWindowTitle(T(captionId));
    SSTab1->setTabText(0, T(tab0Id));
    SSTab1->setTabText(1, T(tab1Id));
    Label3->setText(T(59));
    Label1->setText(T(60));
    Label2->setText(T(61));
    cmdChange->setText(T(62));
    cmdOK->setText(T(24));
    cmdZrusit->setText(T(25));
}

void TaskNameDialog::cmdOK_Click() {
    TaskName = txtJmeno->text().trimmed();
    TaskDir = lblDirDat->text().trimmed();
    accept();
}

void TaskNameDialog::cmdZrusit_Click() {
    TaskName.clear();
    TaskDir.clear();
    reject();
}

void TaskNameDialog::cmdChange_Click() {
    TaskDir = lblDirDat->text().trimmed();
    ChooseTaskDirectory();  // replaces TaskDir on OK, keeps it on Storno
    lblDirDat->setText(TaskDir.trimmed());
}

frmJmenoUlohy::frmJmenoUlohy() {
    setObjectName(QStringLiteral("frmJmenoUlohy"));
    Image1 = plat::MakeControl<QLabel>(nameTab, QStringLiteral("Image1"));
    Image1->setPixmap(style()->standardIcon(QStyle::SP_FileIcon).pixmap(32, 32));
    auto* grid = new QGridLayout(nameTab);
    grid->addWidget(Image1, 0, 0, 2, 1, Qt::AlignTop);
    grid->addWidget(Label1, 0, 1);
    grid->addWidget(txtJmeno, 1, 1);
    grid->addWidget(Label3, 2, 1);
    grid->setRowStretch(3, 1);
    grid->setColumnStretch(1, 1);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdZrusit);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(SSTab1, 1);
    layout->addLayout(buttons);
    setTexts(56, 57, 58);
    resize(480, 260);
}

frmOpenDetail::frmOpenDetail() {
    setObjectName(QStringLiteral("frmOpenDetail"));
    for (int i = 0; i < 2; ++i) {
        Image1[size_t(i)] = plat::MakeArrayControl<QLabel>(nameTab, QStringLiteral("Image1"), i);
        Image1[size_t(i)]->setPixmap(
            style()->standardIcon(i == 0 ? QStyle::SP_MessageBoxWarning : QStyle::SP_DialogApplyButton)
                .pixmap(20, 20));
    }
    Label4 = plat::MakeControl<QLabel>(this, QStringLiteral("Label4"));
    Label4->setWordWrap(true);
    Picture1 = plat::MakeControl<plat::PictureBox>(this, QStringLiteral("Picture1"));
    Picture1->setFixedSize(plat::TwipsToPixelsX(1440) + 2, plat::TwipsToPixelsY(1440) + 2);
    const plat::CrossLines cross = plat::MakeCrossLines(*Picture1);
    Line1 = cross.Line1;
    Line2 = cross.Line2;
    Label5 = plat::MakeControl<QLabel>(this, QStringLiteral("Label5"));
    Label5->setAlignment(Qt::AlignCenter);

    auto* grid = new QGridLayout(nameTab);
    grid->addWidget(Label1, 0, 0, 1, 2);
    grid->addWidget(txtJmeno, 1, 0);
    auto* indicators = new QHBoxLayout;
    indicators->addWidget(Image1[0]);
    indicators->addWidget(Image1[1]);
    grid->addLayout(indicators, 1, 1);
    grid->addWidget(Label3, 2, 0, 1, 2);
    grid->setRowStretch(3, 1);
    grid->setColumnStretch(0, 1);

    auto* left = new QVBoxLayout;
    left->addWidget(Picture1);
    left->addWidget(Label5);
    left->addStretch(1);
    auto* right = new QVBoxLayout;
    right->addWidget(Label4);
    right->addWidget(SSTab1, 1);
    auto* top = new QHBoxLayout;
    top->addLayout(left);
    top->addLayout(right, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdZrusit);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top, 1);
    layout->addLayout(buttons);
    setTexts(45, 2127, 2128);
    Label4->setText(T(2126));
    connect(txtJmeno, &QLineEdit::textChanged, this, &frmOpenDetail::nameChanged);
    nameChanged();
    resize(640, 320);
}

void frmOpenDetail::nameChanged() {
    const bool empty = txtJmeno->text().isEmpty();
    Image1[0]->setVisible(empty);
    Image1[1]->setVisible(!empty);
}

}  // namespace kv
