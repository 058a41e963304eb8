#include "main/core/frminfo3.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

#include "platform/qt/forms.h"
#include "platform/qt/strings.h"
#include "platform/qt/ui.h"

namespace kv {

frmInfo3::frmInfo3() {
    setObjectName(QStringLiteral("frmInfo3"));
    setModal(true);
    setWindowTitle(plat::LoadResString(6469));
    SSPanel1 = plat::MakeControl<QFrame>(this, QStringLiteral("SSPanel1"));
    SSPanel1->setFrameShape(QFrame::StyledPanel);
    Image1 = plat::MakeControl<QLabel>(SSPanel1, QStringLiteral("Image1"));
    Image1->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(32, 32));
    Text1 = plat::MakeControl<QPlainTextEdit>(SSPanel1, QStringLiteral("Text1"));
    Text1->setReadOnly(true);
    auto* panel = new QHBoxLayout(SSPanel1);
    panel->addWidget(Image1, 0, Qt::AlignTop);
    panel->addWidget(Text1, 1);
    cmdOK = plat::MakeControl<QPushButton>(this, QStringLiteral("cmdOK"));
    cmdOK->setText(plat::LoadResString(24));
    cmdOK->setDefault(true);
    connect(cmdOK, &QPushButton::clicked, this, &QDialog::accept);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(SSPanel1, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(cmdOK);
    layout->addLayout(buttons);
    resize(420, 240);
}

void ShowWarning(const QString& text1, const QString& text2) {
    plat::Beep();
    plat::MsgBox(text1 + QStringLiteral("\r\n") + text2, plat::vbExclamation | plat::vbOKOnly,
                 plat::LoadResString(28));
}

}  // namespace kv
