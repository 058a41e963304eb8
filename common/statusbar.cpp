#include "common/statusbar.h"

#include <QHBoxLayout>
#include <QLabel>
#include <algorithm>

#include "platform/qt/twips.h"

namespace kv {

namespace {
constexpr int kBevelPx = 1;  // the inset border of a bevelled panel
}  // namespace

StatusPanel::StatusPanel(const QString& key, int widthTwips, QWidget* parent)
    : QWidget(parent), widthTwips_(widthTwips) {
    setObjectName(key);
    picLabel_ = new QLabel(this);
    picLabel_->setObjectName(key + QStringLiteral("_picture"));
    picLabel_->hide();
    textLabel_ = new QLabel(this);
    textLabel_->setObjectName(key + QStringLiteral("_text"));
    textLabel_->setTextFormat(Qt::PlainText);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(2, 1, 2, 1);
    layout->setSpacing(3);
    layout->addWidget(picLabel_);
    layout->addWidget(textLabel_, 1);
    setBevel(true);
    setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Preferred);
    relayout();
}

QString StatusPanel::text() const { return textLabel_->text(); }

void StatusPanel::setText(const QString& text) {
    textLabel_->setText(text);
    relayout();
}

void StatusPanel::setWidthTwips(int twips) {
    widthTwips_ = twips;
    relayout();
}

void StatusPanel::setAutoSize(bool on) {
    autoSize_ = on;
    relayout();
}

void StatusPanel::setBevel(bool on) {
    bevel_ = on;
    setStyleSheet(on ? QStringLiteral("StatusPanel { border: %1px inset palette(mid); }").arg(kBevelPx)
                     : QString());
}

void StatusPanel::setPicture(const QIcon& picture) {
    picture_ = picture;
    if (picture.isNull()) {
        picLabel_->clear();
        picLabel_->hide();
    } else {
        picLabel_->setPixmap(picture.pixmap(16, 16));
        picLabel_->show();
    }
    relayout();
}

bool StatusPanel::fits(const QString& text) const {
    if (autoSize_) return true;
    const QMargins margins = layout()->contentsMargins();
    int room = widthPx_ - margins.left() - margins.right() - (bevel_ ? 2 * kBevelPx : 0);
    if (!picture_.isNull()) room -= picLabel_->sizeHint().width() + layout()->spacing();
    return textLabel_->fontMetrics().horizontalAdvance(text) <= room;
}

void StatusPanel::relayout() {
    if (autoSize_) {
        textLabel_->setVisible(true);
        if (!picture_.isNull()) picLabel_->setVisible(true);
        widthPx_ = QWidget::sizeHint().width();
    } else {
        // A panel of a twip or so practically vanishes, contents and all.
        widthPx_ = std::max(0, plat::TwipsToPixelsX(widthTwips_));
        textLabel_->setVisible(widthPx_ > 8);
        if (!picture_.isNull()) picLabel_->setVisible(widthPx_ > 8);
    }
    setMaximumWidth(widthPx_);
    updateGeometry();
}

QSize StatusPanel::sizeHint() const { return QSize(widthPx_, QWidget::sizeHint().height()); }

QSize StatusPanel::minimumSizeHint() const { return QSize(0, QWidget::minimumSizeHint().height()); }

KeyedStatusBar::KeyedStatusBar(QWidget* parent) : QStatusBar(parent) {
    setSizeGripEnabled(true);
}

StatusPanel* KeyedStatusBar::addPanel(const QString& key, int widthTwips) {
    auto* panel = new StatusPanel(key, widthTwips, this);
    addWidget(panel, 0);
    panels_.insert(key, panel);
    return panel;
}

}  // namespace kv
