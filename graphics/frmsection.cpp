#include "graphics/frmsection.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "graphics/dialog_support.h"
#include "graphics/render/navigation.h"
#include "graphics/render/view_dialogs.h"
#include "platform/qt/picturebox.h"
#include "platform/qt/twips.h"

using kv::graphics::DialogText;

namespace {

// The lists of the three pairs, in the order X, Y, Z, with the axis each
// marks in the sketch.
struct CutListPair {
    std::array<QComboBox*, 2>* lists;
    int32_t kv::graphics::ViewState::*first;
    int32_t kv::graphics::ViewState::*second;
};

}  // namespace

frmSection::frmSection() {
    setObjectName(QStringLiteral("frmSection"));
    setWindowTitle(DialogText(344));
    const int textIds[11] = {345, 346, 0, 0, 0, 0, 347, 0, 0, 348, 349};
    const char* fixedTexts[11] = {nullptr, nullptr, "X1:", "X2:", "Y2:", "Y1:", nullptr, "Z2:", "Z1:", nullptr, nullptr};
    for (int i = 0; i < 11; ++i) {
        const QString text = textIds[i] ? DialogText(textIds[i]) : QString::fromLatin1(fixedTexts[i]);
        Label1[size_t(i)] = plat::MakeArrayControl<QLabel>(this, QStringLiteral("Label1"), i, text);
        Label1[size_t(i)]->setWordWrap(textIds[i] == 345 || textIds[i] == 349);
    }
    std::array<QComboBox*, 2>* pairs[3] = {&cmbX, &cmbY, &cmbZ};
    const char* names[3] = {"cmbX", "cmbY", "cmbZ"};
    const int marks[3] = {kv::graphics::kSketchAxisX, kv::graphics::kSketchAxisY, kv::graphics::kSketchAxisZ};
    for (int p = 0; p < 3; ++p)
        for (int i = 0; i < 2; ++i) {
            QComboBox* list = plat::MakeArrayControl<QComboBox>(this, QString::fromLatin1(names[p]), i);
            (*pairs[p])[size_t(i)] = list;
            keys_.attach(list);
        }
    keys_.gotFocus = [this, pairs, marks](QWidget* w) {
        for (int p = 0; p < 3; ++p)
            for (QComboBox* list : *pairs[p])
                if (w == list) DrawSketch(marks[p]);
    };
    Check1 = plat::MakeControl<QCheckBox>(this, QStringLiteral("Check1"), DialogText(350));
    Picture1 = plat::MakeControl<plat::PictureBox>(this, QStringLiteral("Picture1"));
    Picture1->setFixedSize(plat::TwipsToPixelsX(1800), plat::TwipsToPixelsY(1800));
    cmdPreview = plat::MakeControl<QPushButton>(this, QStringLiteral("cmdPreview"), DialogText(343));
    cmdOK = plat::MakeControl<QPushButton>(this, QStringLiteral("cmdOK"), DialogText(143));
    cmdZrusit = plat::MakeControl<QPushButton>(this, QStringLiteral("cmdZrusit"), DialogText(144));
    connect(cmdOK, &QPushButton::clicked, this, &frmSection::cmdOK_Click);
    connect(cmdPreview, &QPushButton::clicked, this, &frmSection::cmdPreview_Click);
    connect(cmdZrusit, &QPushButton::clicked, this, &frmSection::cmdZrusit_Click);

    // Pairs: heading, then "first:" list, "second:" list.
    auto* grid = new QGridLayout;
    const int headings[3] = {1, 6, 9};
    const int firstLabels[3] = {2, 5, 8}, secondLabels[3] = {3, 4, 7};
    for (int p = 0; p < 3; ++p) {
        grid->addWidget(Label1[size_t(headings[p])], 2 * p, 0, 1, 4);
        grid->addWidget(Label1[size_t(firstLabels[p])], 2 * p + 1, 0);
        grid->addWidget((*pairs[p])[0], 2 * p + 1, 1);
        grid->addWidget(Label1[size_t(secondLabels[p])], 2 * p + 1, 2);
        grid->addWidget((*pairs[p])[1], 2 * p + 1, 3);
    }
    auto* top = new QHBoxLayout;
    top->addLayout(grid, 1);
    top->addWidget(Picture1, 0, Qt::AlignTop);
    auto* buttons = kv::graphics::DialogButtonRow({cmdOK, cmdPreview, cmdZrusit});
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Label1[0]);
    layout->addLayout(top);
    layout->addWidget(Label1[10]);
    layout->addWidget(Check1);
    layout->addLayout(buttons);
    setMinimumWidth(plat::TwipsToPixelsX(6000));
    kv::graphics::MakeGraphicsDialog(*this, cmdOK);
    kv::graphics::FixDialogSize(*this);
}

void frmSection::Bind(kv::graphics::ViewState& state, const kv::graphics::GraphicsTask& task,
                      std::function<void()> preview) {
    state_ = &state;
    task_ = &task;
    preview_ = std::move(preview);
    opening_ = {state.cutX1, state.cutX2, state.cutY1, state.cutY2, state.cutZ1, state.cutZ2};
    openingOutline_ = state.showHiddenOutline;
    DrawSketch(kv::graphics::kSketchAxisY);
    const int32_t counts[3] = {task.AxisCountX(), task.AxisCountY(), task.AxisCountZ()};
    std::array<QComboBox*, 2>* pairs[3] = {&cmbX, &cmbY, &cmbZ};
    for (int p = 0; p < 3; ++p) {
        kv::graphics::SetGridLineItems((*pairs[p])[0], 1, counts[p] - 1);
        kv::graphics::SetGridLineItems((*pairs[p])[1], 2, counts[p]);
        kv::graphics::SelectListIndex((*pairs[p])[0], opening_[size_t(2 * p)] - 1);
        kv::graphics::SelectListIndex((*pairs[p])[1], opening_[size_t(2 * p + 1)] - 2);
    }
    Check1->setChecked(state.showHiddenOutline != 0);
}

void frmSection::DrawSketch(int markedAxis) {
    Picture1->Cls();
    Picture1->SetUserScale(1000, 1000);
    if (!state_ || !task_) return;
    Picture1->SetDrawList(kv::graphics::DrawCutSketch(*task_, *state_, markedAxis, Picture1->ScaleWidthTwips(),
                                                      Picture1->ScaleHeightTwips()));
}

void frmSection::TakeOver() {
    if (!state_) return;
    using kv::graphics::ViewState;
    const CutListPair pairs[3] = {{&cmbX, &ViewState::cutX1, &ViewState::cutX2},
                                  {&cmbY, &ViewState::cutY1, &ViewState::cutY2},
                                  {&cmbZ, &ViewState::cutZ1, &ViewState::cutZ2}};
    for (int p = 0; p < 3; ++p) {
        const CutListPair& pair = pairs[p];
        const kv::graphics::CutPair cut =
            kv::graphics::TakeCutPair((*pair.lists)[0]->currentIndex() + 1, (*pair.lists)[1]->currentIndex() + 2,
                                      opening_[size_t(2 * p)], opening_[size_t(2 * p + 1)]);
        if (cut.reverted) {
            kv::graphics::SelectListIndex((*pair.lists)[0], cut.first - 1);
            kv::graphics::SelectListIndex((*pair.lists)[1], cut.second - 2);
        }
        state_->*pair.first = cut.first;
        state_->*pair.second = cut.second;
    }
    state_->showHiddenOutline = Check1->isChecked() ? kv::graphics::kTrue : kv::graphics::kFalse;
}

void frmSection::cmdOK_Click() {
    TakeOver();
    hide();  // an unload while shown would close it as Storno
    plat::Unload<frmSection>();
}

void frmSection::cmdPreview_Click() {
    TakeOver();
    if (state_) kv::graphics::SetNavigationRedraw(*state_);
    if (preview_) preview_();
}

void frmSection::cmdZrusit_Click() {
    if (state_) {
        state_->cutX1 = opening_[0];
        state_->cutX2 = opening_[1];
        state_->cutY1 = opening_[2];
        state_->cutY2 = opening_[3];
        state_->cutZ1 = opening_[4];
        state_->cutZ2 = opening_[5];
        state_->showHiddenOutline = openingOutline_;
    }
    hide();  // an unload while shown would close it as Storno
    plat::Unload<frmSection>();
}

void frmSection::reject() { cmdZrusit_Click(); }
