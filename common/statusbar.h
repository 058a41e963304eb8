// A status bar of panels addressed by key, each with a
// width in twips, a text, a tool tip, an optional picture, a bevel and
// automatic sizing to its contents.
#pragma once

#include <QIcon>
#include <QMap>
#include <QStatusBar>
#include <QString>
#include <QWidget>

class QLabel;

namespace kv {

class StatusPanel : public QWidget {
    Q_OBJECT
public:
    StatusPanel(const QString& key, int widthTwips, QWidget* parent);

    QString key() const { return objectName(); }
    QString text() const;
    void setText(const QString& text);
    // Width in twips; ignored while the panel sizes itself to its contents.
    int widthTwips() const { return widthTwips_; }
    void setWidthTwips(int twips);
    bool autoSize() const { return autoSize_; }
    void setAutoSize(bool on);
    bool bevel() const { return bevel_; }
    void setBevel(bool on);
    bool hasPicture() const { return !picture_.isNull(); }
    void setPicture(const QIcon& picture);
    // Whether `text` shows whole in the panel as it is sized now (a panel
    // that sizes itself to its contents takes any text).
    bool fits(const QString& text) const;

    // The panel asks for its width but lets a narrow window squeeze it.
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

private:
    void relayout();
    QLabel* picLabel_;
    QLabel* textLabel_;
    QIcon picture_;
    int widthTwips_;
    int widthPx_ = 0;
    bool autoSize_ = false;
    bool bevel_ = true;
};

class KeyedStatusBar : public QStatusBar {
    Q_OBJECT
public:
    explicit KeyedStatusBar(QWidget* parent);
    StatusPanel* addPanel(const QString& key, int widthTwips);
    // The panel of `key`; null for an unknown key.
    StatusPanel* Panels(const QString& key) const { return panels_.value(key); }
private:
    QMap<QString, StatusPanel*> panels_;
};

}  // namespace kv
