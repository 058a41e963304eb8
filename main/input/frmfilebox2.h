// frmFileBox2: the axis-spacing editor. It edits the task's stem.DT2 page
// by page on the page framework of the table editors (paged_editor.h):
// thirty rows a page, ten each for the X, Y and Z directions, each row a
// distance between neighbouring grid axes and how often it repeats. The row
// commands treat the thirty rows as one list, so a row moved by an insertion
// or deletion passes from one group into the next.
//
// On closing it compares, per direction, 1 + the repeats of the rows with a
// positive distance and count on all pages with the axis counts of the task
// description form, and asks before leaving on the first mismatch.
//
// ShowAxisSpacingEditor is the opener the task description form calls for
// its chkOpenFB2 (registered by RegisterInputEditors). A file that cannot
// be opened has shown the file-error box, a file that is not a whole number
// of records a message, and the editor does not open (the file stays as it
// was).
#pragma once

#include <array>

#include "main/input/paged_editor.h"

class QGroupBox;

namespace kv {

class frmFileBox2 : public PagedEditor {
    Q_OBJECT
public:
    frmFileBox2();  // Load

    enum ColumnIndex { kColDelta, kColPocet };
    // Row controls, element r = row r + 1 of the page shown (0..9 X,
    // 10..19 Y, 20..29 Z).
    std::array<QLineEdit*, 30> txtDelta{}, txtPocet{};
    std::array<QPushButton*, 30> cmdDelta{}, cmdPocet{};

    std::array<QGroupBox*, 3> Frame3D3{};
    std::array<QLabel*, 3> Label17{};
    std::array<QLabel*, 3> Label18{};
    QFrame* Panel3D1 = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* Label3 = nullptr;

    RecDT2 PageRecord;

    void ControlsToPage() override;
    std::vector<QWidget*> HelpControls() const override;
    // The axis counts of all pages (1 + the repeats of the counting rows),
    // X, Y, Z; the page shown as stored.
    std::array<int64_t, 3> AxisCountsOfFile() const;

protected:
    RecordBuffer& PageBuffer() override { return PageRecord.buf; }
    void PageToControls() override;
    void SetCaptions() override;
    bool RangeCheckAllowed(int row) const override;
    QWidget* FocusNeighbour(QWidget* from, int column, int row, bool forward) const override;
    void FieldLeaving(int column, int row) override;
    void RowCheckClicked(int row) override;
    void FocusFirstRowControl() override;
    void UnloadForm() override;
    void Unloaded() override;
    void closeEvent(QCloseEvent* event) override;

private:
    void BuildLayout();
    // The close-time comparison with the task description form; false when
    // the user chose to stay.
    bool AxisCountsAccepted();
};

// The opener of the editor (see the file comment).
void ShowAxisSpacingEditor();

}  // namespace kv
