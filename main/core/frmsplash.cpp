/*
 * Builds the frameless splash window. A raised panel fills the window and carries a picture, a
 * name line, an update line and two notice lines from resource strings. A status label is left
 * empty for the caller, and a progress bar is made of two frames. Geometry is given in twips. The
 * caller moves the bar with setProgressTwips and can switch topmost on or off with setTopmost.
 */
#include "main/core/frmsplash.h"

#include <QLabel>

#include "main/core/artwork.h"
#include "platform/qt/forms.h"
#include "platform/qt/strings.h"
#include "platform/qt/twips.h"

namespace kv {

frmUvod::frmUvod() : QWidget(nullptr, Qt::SplashScreen | Qt::FramelessWindowHint) {
    setObjectName(QStringLiteral("frmUvod"));
    plat::ResizeTwips(*this, 6600, 3600);
    Panel3D1 = plat::MakeControl<QFrame>(this, QStringLiteral("Panel3D1"));
    Panel3D1->setFrameShape(QFrame::Panel);
    Panel3D1->setFrameShadow(QFrame::Raised);
    Panel3D1->setLineWidth(2);
    Panel3D1->setAutoFillBackground(true);
    // The panel covers the whole 6600 by 3600 twip window, so its raised border forms the window's
    // edge.
    plat::SetGeometryTwips(*Panel3D1, 0, 0, 6600, 3600);

    Image1 = plat::MakeControl<QLabel>(Panel3D1, QStringLiteral("Image1"));
    plat::SetGeometryTwips(*Image1, 240, 240, 1440, 1440);
    // The picture is sized to the label's pixel width, read after SetGeometryTwips has set it, so
    // it fits the square label.
    Image1->setPixmap(ProductPicture(Image1->width()));
    Label6 = plat::MakeControl<QLabel>(Panel3D1, QStringLiteral("Label6"));
    Label6->setText(QStringLiteral("Korva 2017"));
    QFont big = Label6->font();
    big.setPointSizeF(big.pointSizeF() * 2.2);
    big.setBold(true);
    Label6->setFont(big);
    plat::SetGeometryTwips(*Label6, 1920, 360, 4400, 700);
    Label3 = plat::MakeControl<QLabel>(Panel3D1, QStringLiteral("Label3"));
    Label3->setText(QStringLiteral("aktualizace 2017.0"));
    plat::SetGeometryTwips(*Label3, 1920, 1080, 4400, 300);
    Label1 = plat::MakeControl<QLabel>(Panel3D1, QStringLiteral("Label1"));
    Label1->setText(plat::LoadResString(16));
    plat::SetGeometryTwips(*Label1, 240, 1920, 6120, 300);
    Label4 = plat::MakeControl<QLabel>(Panel3D1, QStringLiteral("Label4"));
    Label4->setText(plat::LoadResString(17));
    plat::SetGeometryTwips(*Label4, 240, 2220, 6120, 300);
    Label5 = plat::MakeControl<QLabel>(Panel3D1, QStringLiteral("Label5"));
    // Left without text; this is the status line for the caller.
    plat::SetGeometryTwips(*Label5, 240, 2640, 6120, 300);
    Shape1 = plat::MakeControl<QFrame>(Panel3D1, QStringLiteral("Shape1"));
    Shape1->setFrameShape(QFrame::Box);
    // Shape1 is the empty outline of the bar; Shape2 is created later as a sibling at the same
    // origin and is drawn over it.
    plat::SetGeometryTwips(*Shape1, 240, 3060, 6120, 180);
    Shape2 = plat::MakeControl<QFrame>(Panel3D1, QStringLiteral("Shape2"));
    Shape2->setAutoFillBackground(true);
    QPalette pal = Shape2->palette();
    pal.setColor(QPalette::Window, QColor(40, 90, 200));
    Shape2->setPalette(pal);
    // Starts with zero width, which hides the bar.
    setProgressTwips(0);
}

// Stores the width and resizes Shape2 from the bar's left edge: 3060 twips fills half of the
// 6120-twip outline. A value of zero or less hides it, and there is no upper clamp, so callers
// keep the value within 0 to 6120.
void frmUvod::setProgressTwips(int twips) {
    progressTwips_ = twips;
    plat::SetGeometryTwips(*Shape2, 240, 3060, twips, 180);
    Shape2->setVisible(twips > 0);
}

void frmUvod::setTopmost(bool on) {
    const QRect g = geometry();
    const bool shown = isVisible();
    // Changing a window flag re-creates the native window and hides it. The geometry is therefore
    // saved before the change and restored after it, and the window is shown again only if it was
    // visible.
    setWindowFlag(Qt::WindowStaysOnTopHint, on);
    setGeometry(g);
    if (shown) show();
}

bool frmUvod::isTopmost() const { return windowFlags().testFlag(Qt::WindowStaysOnTopHint); }

}  // namespace kv
