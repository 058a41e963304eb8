// The choice of a 2D section that frmRez2D and frmIzot2D share: the frame
// Frame1 with the three planes optRez(0..2) (parallel to XZ, YZ, XY) and the
// list Combo1 of the grid lines the plane cuts.
//
// The choice works on the view state it is bound to: selecting a plane sets
// SectionPlane, lists 1 … the count of the cut axis and selects SectionAxis
// there (the last entry when the new list is shorter); selecting an entry
// sets SectionAxis. Both take effect at once, whichever button closes the
// dialog. SectionChanged runs after every change of the entry.
#pragma once

#include <QString>
#include <array>

#include "graphics/render/task_model.h"
#include "graphics/render/view_state.h"

class QComboBox;
class QGroupBox;
class QLabel;
class QRadioButton;
class QWidget;

namespace kv::graphics {

class SectionChoice {
public:
    virtual ~SectionChoice() = default;

    // Binds the choice to the view state and the task and selects the option
    // of the current SectionPlane (plane 1 optRez(0), 2 optRez(1), any other
    // optRez(2)), which fills the list and selects SectionAxis.
    void ShowSection(ViewState& state, const GraphicsTask& task);
    // The plane's option clicked (also when it is set in code).
    void optRez_Click(int index);
    // The list's selection changed.
    void Combo1_Click();

    QGroupBox* Frame1 = nullptr;
    QLabel* Label2 = nullptr;
    std::array<QRadioButton*, 3> optRez{};
    QLabel* Label3 = nullptr;
    QComboBox* Combo1 = nullptr;

protected:
    // Builds Frame1 with its controls inside `parent` and sets their texts.
    QGroupBox* BuildSectionChoice(QWidget* parent);
    virtual void SectionChanged() {}

    ViewState* sectionState_ = nullptr;
    const GraphicsTask* sectionTask_ = nullptr;
};

}  // namespace kv::graphics
