#include "graphics/section_choice.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>

#include "graphics/dialog_support.h"
#include "graphics/render/view_dialogs.h"
#include "platform/qt/forms.h"

namespace kv::graphics {

QGroupBox* SectionChoice::BuildSectionChoice(QWidget* parent) {
    Frame1 = plat::MakeControl<QGroupBox>(parent, QStringLiteral("Frame1"), DialogText(329));
    Label2 = plat::MakeControl<QLabel>(Frame1, QStringLiteral("Label2"), DialogText(330));
    Label3 = plat::MakeControl<QLabel>(Frame1, QStringLiteral("Label3"), DialogText(334));
    Combo1 = plat::MakeControl<QComboBox>(Frame1, QStringLiteral("Combo1"));
    auto* grid = new QGridLayout(Frame1);
    grid->addWidget(Label2, 0, 0);
    for (int i = 0; i < 3; ++i) {
        optRez[size_t(i)] = plat::MakeArrayControl<QRadioButton>(Frame1, QStringLiteral("optRez"), i, DialogText(331 + i));
        grid->addWidget(optRez[size_t(i)], 1 + i, 0);
        QObject::connect(optRez[size_t(i)], &QRadioButton::toggled, Frame1, [this, i](bool on) {
            if (on) optRez_Click(i);
        });
    }
    grid->addWidget(Label3, 0, 1);
    grid->addWidget(Combo1, 1, 1);
    grid->setColumnStretch(1, 1);
    QObject::connect(Combo1, &QComboBox::currentIndexChanged, Frame1, [this] { Combo1_Click(); });
    return Frame1;
}

void SectionChoice::ShowSection(ViewState& state, const GraphicsTask& task) {
    sectionState_ = &state;
    sectionTask_ = &task;
    const int index = state.sectionPlane == 1 ? 0 : state.sectionPlane == 2 ? 1 : 2;
    if (optRez[size_t(index)]->isChecked()) optRez_Click(index);
    else optRez[size_t(index)]->setChecked(true);
}

void SectionChoice::optRez_Click(int index) {
    if (!sectionState_ || !sectionTask_) return;
    sectionState_->sectionPlane = index + 1;
    const int32_t count = SectionAxisCount(*sectionTask_, sectionState_->sectionPlane);
    SetGridLineItems(Combo1, 1, count);
    SelectListIndex(Combo1, SectionListIndex(count, sectionState_->sectionAxis));
}

void SectionChoice::Combo1_Click() {
    if (!sectionState_ || Combo1->currentIndex() < 0) return;
    sectionState_->sectionAxis = Combo1->currentIndex() + 1;
    SectionChanged();
}

}  // namespace kv::graphics
