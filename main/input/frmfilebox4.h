// frmFileBox4: the boundary-conditions editor. It edits the task's stem.DT4
// page by page (ten condition boxes with their air temperature, surface
// resistance, relative humidity and vapour-transfer coefficient) on the
// page framework of the table editors (paged_editor.h) and shows beside the
// table three views of the detail with the faces each condition box selects
// (condition_preview.h).
//
// ShowConditionsEditor is the opener the task description form calls
// (registered by RegisterInputEditors): it loads the editor, which opens the
// file of the active task (created when missing), shows it modally and
// unloads it. A file that cannot be opened has shown the file-error box, a
// file that is not a whole number of pages a message, and the editor does
// not open (the file stays as it was).
#pragma once

#include <array>

#include "main/input/condition_preview.h"
#include "main/input/paged_editor.h"

class QGroupBox;

namespace plat {
class LineControl;
class PictureBox;
}

namespace kv {

class frmFileBox4 : public PagedEditor {
    Q_OBJECT
public:
    frmFileBox4();  // Load

    // Row controls, element r = row r + 1 of the page shown.
    std::array<QLineEdit*, 10> txtX1{}, txtX2{}, txtY1{}, txtY2{}, txtZ1{}, txtZ2{};
    std::array<QLineEdit*, 10> txtT{}, txtAlfa{}, txtFi{}, txtAlfaP{};
    std::array<QPushButton*, 10> cmdX1{}, cmdX2{}, cmdY1{}, cmdY2{}, cmdZ1{}, cmdZ2{};
    std::array<QPushButton*, 10> cmdT{}, cmdAlfa{}, cmdFi{}, cmdAlfaP{};
    // Columns of the fields, in their focus order.
    enum ColumnIndex { kColX1, kColX2, kColY1, kColY2, kColZ1, kColZ2, kColT, kColAlfa, kColFi, kColAlfaP };

    QGroupBox* Frame3D3 = nullptr;
    std::array<QLabel*, 9> Label20{};
    std::array<QLabel*, 6> Label19{};
    QLabel* Label16 = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* Label3 = nullptr;
    std::array<QLabel*, 4> Label2{};
    QWidget* Image1 = nullptr;
    std::array<QLabel*, 5> Label4{};
    std::array<QFrame*, 10> Shape2{};
    std::array<QLabel*, 10> LabelB{};
    plat::PictureBox* Picture3D = nullptr;
    std::array<plat::PictureBox*, 2> Picture3D2{};
    std::array<plat::LineControl*, 6> Line11{};

    RecDT4 PageRecord;

    void ControlsToPage() override;
    void RefreshPreview() override;
    std::vector<QWidget*> HelpControls() const override;

    // The last preview run (grid, faces); valid while the crosses are hidden.
    const ConditionPreview& preview() const { return preview_; }

protected:
    RecordBuffer& PageBuffer() override { return PageRecord.buf; }
    void PageToControls() override;
    void SetCaptions() override;
    void UpdateRowLabels() override;
    void AfterFieldLeft(int column, int row) override;
    std::array<int, 3> NoUsedRowQuestion() const override;
    void UnloadForm() override;
    void Unloaded() override;

private:
    void BuildLayout();
    void ShowCrosses(bool shown);

    ConditionPreview preview_;
};

// The opener of the editor (see the file comment).
void ShowConditionsEditor();

}  // namespace kv
