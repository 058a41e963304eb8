#include "requirements/form_parts.h"

#include "platform/qt/forms.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

namespace kv::req {

QLabel* WrappedLabel(QWidget* parent, const QString& base, int index) {
    auto* label = plat::MakeArrayControl<QLabel>(parent, base, index);
    label->setWordWrap(true);
    return label;
}

QLineEdit* NumberBox(QWidget* parent, const char* name, const char* text) {
    auto* box = plat::MakeControl<QLineEdit>(parent, QString::fromLatin1(name), QString::fromLatin1(text));
    box->setMaximumWidth(70);
    return box;
}

QToolButton* PickerButton(QWidget* parent, const char* name) {
    auto* button = plat::MakeControl<QToolButton>(parent, QString::fromLatin1(name));
    button->setText(QStringLiteral("..."));
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

void ConditionsRow(QGridLayout* grid, int row, QLabel* label, QLineEdit* box, QWidget* button) {
    label->setWordWrap(true);
    grid->addWidget(label, row, 0);
    grid->addWidget(box, row, 1);
    if (button) grid->addWidget(button, row, 2);
}

}  // namespace kv::req
