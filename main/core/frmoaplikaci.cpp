/*
 * Builds the modal about box and does nothing else. A product picture sits beside two heading
 * lines, a warning icon sits beside a two-label text block, and a closing button at the bottom
 * right accepts the dialog. Every text comes from a resource string looked up by id.
 */
#include "main/core/frmoaplikaci.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>

#include "main/core/artwork.h"
#include "platform/qt/forms.h"
#include "platform/qt/strings.h"

namespace kv {

frmO_aplikaci::frmO_aplikaci() {
    setObjectName(QStringLiteral("frmO_aplikaci"));
    setModal(true);
    // Shorthand that turns a resource id into its text; every caption below goes through it.
    auto T = [](int id) { return plat::LoadResString(id); };
    setWindowTitle(T(49));
    Picture1 = plat::MakeControl<QLabel>(this, QStringLiteral("Picture1"));
    Picture1->setPixmap(ProductPicture(64));
    Image2 = plat::MakeControl<QLabel>(this, QStringLiteral("Image2"));
    Image2->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxWarning).pixmap(32, 32));
    Label1 = plat::MakeControl<QLabel>(this, QStringLiteral("Label1"));
    Label1->setText(T(50));
    // The heading font is the label's own font scaled by 1.5 and made bold, so it follows the
    // platform size: a 9-point default gives 13.5 points.
    QFont big = Label1->font();
    big.setPointSizeF(big.pointSizeF() * 1.5);
    big.setBold(true);
    Label1->setFont(big);
    Label4 = plat::MakeControl<QLabel>(this, QStringLiteral("Label4"));
    Label4->setText(T(51));
    Label5 = plat::MakeControl<QLabel>(this, QStringLiteral("Label5"));
    Label5->setText(T(53));
    Label3 = plat::MakeControl<QLabel>(this, QStringLiteral("Label3"));
    Label3->setText(T(54));
    Label3->setWordWrap(true);
    btnKonec = plat::MakeControl<QPushButton>(this, QStringLiteral("btnKonec"));
    btnKonec->setText(T(24));
    btnKonec->setDefault(true);
    // Only the button accepts; Esc and the close box go through QDialog's own reject and give a
    // rejected result instead.
    connect(btnKonec, &QPushButton::clicked, this, &QDialog::accept);

    auto* grid = new QGridLayout(this);
    // The picture spans rows 0 and 1 of column 0, so both heading labels sit to its right;
    // AlignTop keeps it at the top when those rows grow.
    grid->addWidget(Picture1, 0, 0, 2, 1, Qt::AlignTop);
    grid->addWidget(Label1, 0, 1);
    grid->addWidget(Label4, 1, 1);
    grid->addWidget(Image2, 2, 0, Qt::AlignTop);
    auto* warning = new QVBoxLayout;
    warning->addWidget(Label5);
    warning->addWidget(Label3);
    grid->addLayout(warning, 2, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(btnKonec);
    grid->addLayout(buttons, 3, 0, 1, 2);
    resize(460, 260);
}

}  // namespace kv
