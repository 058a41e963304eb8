#include "requirements/form_parts.h"

#include "common/system.h"
#include "common/texts.h"
#include "platform/qt/forms.h"
#include "platform/qt/twips.h"
#include "platform/qt/ui.h"
#include "requirements/program_start.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace kv::req {

QLabel* WrappedLabel(QWidget* parent, const QString& base, int index) {
    auto* label = plat::MakeArrayControl<QLabel>(parent, base, index);
    label->setWordWrap(true);
    return label;
}

QFrame* SunkenRule(QWidget* parent) {
    auto* rule = new QFrame(parent);
    rule->setFrameShape(QFrame::HLine);
    rule->setFrameShadow(QFrame::Sunken);
    return rule;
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

std::tuple<QLabel*, QLineEdit*, QToolButton*> MakeConditionsRow(QGridLayout* grid, int row, const QString& labelBase,
                                                                int index, const char* boxName, const char* text,
                                                                const char* pickerName) {
    QWidget* frame = grid->parentWidget();
    auto* label = plat::MakeArrayControl<QLabel>(frame, labelBase, index);
    QLineEdit* box = NumberBox(frame, boxName, text);
    QToolButton* picker = pickerName ? PickerButton(frame, pickerName) : nullptr;
    ConditionsRow(grid, row, label, box, picker);
    return {label, box, picker};
}

RequirementFrame BuildRequirementFrame(QWidget& window) {
    window.setObjectName(QStringLiteral("frmRequire"));
    window.setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    window.setAttribute(Qt::WA_DeleteOnClose);

    RequirementFrame frame;
    frame.panel = plat::MakeControl<QFrame>(&window, QStringLiteral("Panel3D1"));
    frame.panel->setFrameShape(QFrame::Panel);
    frame.panel->setFrameShadow(QFrame::Sunken);
    frame.panel->setFixedWidth(110);
    frame.panelColumn = new QVBoxLayout(frame.panel);
    frame.panelColumn->addStretch(1);

    frame.tabs = plat::MakeControl<QTabWidget>(&window, QStringLiteral("SSTab1"));
    for (auto& page : frame.pages) {
        page = new QWidget;
        frame.tabs->addTab(page, QString());
    }
    frame.returnButton = plat::MakeControl<QPushButton>(&window, QStringLiteral("cmdZrus"));
    auto* bottom = new QHBoxLayout;
    bottom->addStretch(1);
    bottom->addWidget(frame.returnButton);
    auto* right = new QVBoxLayout;
    right->addWidget(frame.tabs, 1);
    right->addLayout(bottom);
    auto* layout = new QHBoxLayout(&window);
    layout->addWidget(frame.panel);
    layout->addLayout(right, 1);
    return frame;
}

RequirementWindow::RequirementWindow() {
    keys_ = new plat::FocusKeyFilter(this);
    frame_ = BuildRequirementFrame(*this);
    Panel3D1 = frame_.panel;
    SSTab1 = frame_.tabs;
    cmdZrus = frame_.returnButton;
    connect(cmdZrus, &QPushButton::clicked, this, [this] { cmdZrus_Click(); });
}

RequirementWindow::~RequirementWindow() { delete keys_; }

void RequirementWindow::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        cmdZrus->click();
        return;
    }
    QWidget::keyPressEvent(event);
}

void EnableTabsByCommandLine(QTabWidget* tabs) {
    tabs->setCurrentIndex(0);
    const bool onlyFirst = OnlyFirstTab(CommandLine);
    for (int tab = 1; tab < 4; ++tab) tabs->setTabEnabled(tab, !onlyFirst);
}

void FixRequirementWindow(QWidget& window, int widthTwips, int heightTwips) {
    plat::ResizeTwips(window, widthTwips, heightTwips);
    if (window.layout()) window.layout()->activate();
    window.setFixedSize(window.size().expandedTo(window.sizeHint()));
    CenterForm(window);
}

void ShowRefusal(int stringId) {
    plat::Beep();
    plat::MsgBox(T(stringId), plat::vbOKOnly | plat::vbExclamation, T(28));
}

}  // namespace kv::req
