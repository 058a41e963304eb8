#include "common/design/dialog_helpers.h"

#include "common/numbers.h"
#include "common/numeric_box.h"
#include "common/program_state.h"
#include "common/textbox.h"
#include "platform/core/numtext.h"
#include "platform/qt/forms.h"
#include "platform/qt/twips.h"
#include "platform/qt/ui.h"

#include <QComboBox>
#include <QDialog>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace kv::design {

namespace {

char Separator() { return char(SystemDecimalSeparator().unicode()); }

class DoubleClickFilter : public QObject {
public:
    DoubleClickFilter(QObject* parent, std::function<void()> act) : QObject(parent), act_(std::move(act)) {}
protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::MouseButtonDblClick) act_();
        return QObject::eventFilter(watched, event);
    }
private:
    std::function<void()> act_;
};

}  // namespace

QString SystemSingleText(float value) {
    return QString::fromStdString(plat::SingleText(value, Separator()));
}

QString SystemFormat(float value, const char* pattern) {
    return QString::fromStdString(plat::FormatSingle(value, pattern, Separator()));
}

void SetListItems(QComboBox* list, const QStringList& items) {
    const bool blocked = list->blockSignals(true);
    list->clear();
    list->addItems(items);
    list->setCurrentIndex(-1);
    list->blockSignals(blocked);
}

namespace {

void WireNumericBoxAs(plat::FocusKeyFilter& keys, QLineEdit* box, const char* pattern, std::function<void()> left) {
    NumericBoxOptions options;
    options.filter = ProgramKeyFilter;
    options.pattern = pattern;
    options.left = std::move(left);
    kv::WireNumericBox(keys, box, std::move(options));
}

}  // namespace

void WireNumericBox(plat::FocusKeyFilter& keys, QLineEdit* box, std::function<void()> left) {
    WireNumericBoxAs(keys, box, nullptr, std::move(left));
}

void WireNumericBox(plat::FocusKeyFilter& keys, QLineEdit* box, const char* pattern, std::function<void()> left) {
    WireNumericBoxAs(keys, box, pattern, std::move(left));
}

void WireBuildingList(plat::FocusKeyFilter& keys, QComboBox* list, std::function<void()> chosen) {
    QObject::connect(list, &QComboBox::currentIndexChanged, list, chosen);
    QObject::connect(list, &QComboBox::activated, list, chosen);
    list->installEventFilter(new DoubleClickFilter(list, chosen));
    keys.attach(list);
    auto keyUp = keys.keyUp;
    keys.keyUp = [list, keyUp, chosen](QWidget* w, int code, int shift) {
        if (w == list) chosen();
        else if (keyUp) keyUp(w, code, shift);
    };
}

void SetRoomList(QComboBox* list, const QStringList& names) {
    SetListItems(list, names);
    if (!names.isEmpty()) list->setCurrentIndex(0);
}

QLabel* MakeValuePanel(QWidget* parent, const QString& name) {
    auto* panel = plat::MakeControl<QLabel>(parent, name);
    panel->setFrameShape(QFrame::Panel);
    panel->setFrameShadow(QFrame::Sunken);
    panel->setAlignment(Qt::AlignCenter);
    panel->setMinimumWidth(120);
    return panel;
}

QLineEdit* MakeResultBox(QDialog* dialog, const QString& name, const QString& text) {
    auto* box = plat::MakeControl<QLineEdit>(dialog, name, text);
    box->setVisible(false);
    return box;
}

void LayOutDialog(QDialog* dialog, QWidget* panel, std::initializer_list<QPushButton*> buttons) {
    auto* row = new QHBoxLayout;
    row->addStretch(1);
    bool first = true;
    for (QPushButton* b : buttons) {
        b->setDefault(first);
        b->setAutoDefault(first);
        first = false;
        row->addWidget(b);
    }
    auto* layout = new QVBoxLayout(dialog);
    layout->addWidget(panel, 1);
    layout->addLayout(row);
}

void MakeFixedDialog(QDialog& dialog, int widthTwips, int heightTwips) {
    dialog.setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    dialog.setModal(true);
    plat::ResizeTwips(dialog, widthTwips, heightTwips);
    if (dialog.layout()) dialog.layout()->activate();
    dialog.setFixedSize(dialog.size().expandedTo(dialog.sizeHint()));
}

}  // namespace kv::design
