#include "graphics/dialog_support.h"

#include <QComboBox>
#include <QDialog>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>

#include "common/numeric_box.h"
#include "common/numbers.h"
#include "platform/core/numtext.h"
#include "platform/qt/forms.h"
#include "platform/qt/strings.h"

namespace kv::graphics {

QString DialogText(int id) { return plat::LoadResString(plat::StringTable::Graphics, id); }

QString DialogFormat(float value, const char* pattern) {
    return QString::fromStdString(plat::FormatSingle(value, pattern, char(SystemDecimalSeparator().unicode())));
}

QString DialogNumberText(float value, BoxForm form) {
    return form == BoxForm::Plain ? NormalisedNumberText(value) : DialogFormat(value, "fixed");
}

void WireDialogNumberBox(plat::FocusKeyFilter& keys, QLineEdit* box, BoxForm form) {
    NumericBoxOptions options;
    options.filter = KeyFilter::Requirement;
    options.pattern = form == BoxForm::Plain ? nullptr : form == BoxForm::Fixed ? "fixed" : "#####0.00";
    options.keepEmpty = form == BoxForm::Isotherm;
    WireNumericBox(keys, box, std::move(options));
}

void MakeGraphicsDialog(QDialog& dialog, QPushButton* ok, bool toolWindow) {
    if (toolWindow)
        dialog.setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    else
        dialog.setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    dialog.setModal(true);
    if (ok) {
        ok->setDefault(true);
        ok->setAutoDefault(true);
    }
}

void FixDialogSize(QDialog& dialog) {
    if (dialog.layout()) dialog.layout()->activate();
    dialog.setFixedSize(dialog.sizeHint().expandedTo(dialog.minimumSize()));
}

QLineEdit* MakeHiddenBox(QWidget* parent, const QString& name) {
    auto* box = plat::MakeControl<QLineEdit>(parent, name);
    box->setVisible(false);
    return box;
}

void HideWithAnswer(QDialog& dialog, QLineEdit* Pouzit, bool ok) {
    Pouzit->setText(ok ? QStringLiteral("ANO") : QStringLiteral("NE"));
    dialog.hide();
}

QHBoxLayout* DialogButtonRow(std::initializer_list<QPushButton*> buttons) {
    auto* row = new QHBoxLayout;
    row->addStretch(1);
    for (QPushButton* b : buttons) row->addWidget(b);
    return row;
}

void SetGridLineItems(QComboBox* list, int first, int last) {
    const bool blocked = list->blockSignals(true);
    list->clear();
    for (int i = first; i <= last; ++i) list->addItem(QString::number(i));
    list->setCurrentIndex(-1);
    list->blockSignals(blocked);
}

void SelectListIndex(QComboBox* list, int index) {
    if (index >= list->count()) index = list->count() - 1;
    list->setCurrentIndex(index);
}

void MoveToScreenTopLeft(QWidget& form) {
    const QScreen* screen = form.screen() ? form.screen() : QGuiApplication::primaryScreen();
    form.move(screen ? screen->geometry().topLeft() : QPoint(0, 0));
}

}  // namespace kv::graphics
