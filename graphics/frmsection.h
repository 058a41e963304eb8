// frmSection: the cut-out of the 3D views, two grid lines per axis, whether
// the outline of the part cut away is drawn, and a sketch of the axes as
// they lie in the current view.
//
// Bind is the part of its load that needs the view: it remembers CutX1 …
// CutZ2 and ShowHiddenOutline, fills the lists (first 1 … n − 1, second
// 2 … n) with the current pairs selected, ticks Check1 and draws the sketch
// with the Y axis marked; a list of a pair taking the focus marks its axis.
// OK and Náhled take the pairs by TakeCutPair (a pair not increasing shows
// its opening values again) and Check1; Náhled redraws through the given
// preview and stays open. Storno and Esc restore the seven opening values.
// OK and Storno unload the dialog.
#pragma once

#include <QDialog>
#include <array>
#include <functional>

#include "graphics/render/task_model.h"
#include "graphics/render/view_state.h"
#include "platform/qt/forms.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;

namespace plat {
class PictureBox;
}

class frmSection : public QDialog {
    Q_OBJECT
public:
    frmSection();
    void Bind(kv::graphics::ViewState& state, const kv::graphics::GraphicsTask& task,
              std::function<void()> preview);

    std::array<QLabel*, 11> Label1{};
    std::array<QComboBox*, 2> cmbX{}, cmbY{}, cmbZ{};
    QCheckBox* Check1 = nullptr;
    plat::PictureBox* Picture1 = nullptr;
    QPushButton* cmdPreview = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdZrusit = nullptr;

    void cmdOK_Click();
    void cmdPreview_Click();
    void cmdZrusit_Click();
    void reject() override;
    // Redraws the sketch with axis 1 (Y), 2 (X) or 3 (Z) marked.
    void DrawSketch(int markedAxis);

private:
    void TakeOver();

    plat::FocusKeyFilter keys_;
    kv::graphics::ViewState* state_ = nullptr;
    const kv::graphics::GraphicsTask* task_ = nullptr;
    std::function<void()> preview_;
    std::array<int32_t, 6> opening_{};
    int16_t openingOutline_ = 0;
};
