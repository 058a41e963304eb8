// frmFileBox3: the regions editor. It edits the task's stem.DT3 page by page
// (ten material regions: name, λ and μ in three directions, heat source and
// the box of the region) on the page framework of the table editors
// (paged_editor.h), and shows beside the table the regions of the whole task
// in a plan, a 3D view and a side view (main/task/region_preview.h).
//
// What a page keeps that no control shows (the calculator marks and the
// inputs the layer calculators remember for each row, the axis numbers of
// converted files, the unused tail of the record) travels unchanged between
// the file and the page buffer; row moves, the row clipboard and new rows
// carry or clear it with the row. The layer calculators, opened from a
// row's first λ or μ field, take their presets from the row and that memory
// and hand their result back into it; each row's favourites menu lists the
// user's favourite materials (favourite_store.h).
//
// ShowRegionsEditor is the opener the task description form calls
// (registered by RegisterInputEditors): it loads the editor, which opens the
// file of the active task (created when missing), shows it modally and
// unloads it. A file that cannot be opened has shown the file-error box, a
// file that is not a whole number of pages a message, and the editor does
// not open (the file stays as it was).
#pragma once

#include <array>

#include "main/input/paged_editor.h"
#include "main/task/region_preview.h"

class QGroupBox;
class QTabWidget;

namespace plat {
class FocusKeyFilter;
class LineControl;
class PictureBox;
}

namespace kv {

class frmFileBox3 : public PagedEditor {
    Q_OBJECT
public:
    frmFileBox3();  // Load
    ~frmFileBox3() override;

    // Row controls; element r is row r + 1 of the page shown, the λ and μ of
    // the y and z directions at r + 10 and r + 20.
    std::array<QLineEdit*, 10> txtNazev{};
    std::array<QLineEdit*, 30> txtLambda{}, txtMi{};
    std::array<QLineEdit*, 10> txtZdroj{}, txtX1{}, txtX2{}, txtY1{}, txtY2{}, txtZ1{}, txtZ2{};
    std::array<QPushButton*, 30> cmdLambda{}, cmdMi{};
    std::array<QPushButton*, 10> cmdX1{}, cmdX2{}, cmdY1{}, cmdY2{}, cmdZ1{}, cmdZ2{};
    std::array<QCheckBox*, 10> chkPvL{}, chkPvM{};  // hidden: λ, μ from a layer calculator
    std::array<QToolButton*, 10> cmbFav{};           // favourites menu of the row
    // Columns of the framework, in focus order, then the y and z directions.
    enum ColumnIndex {
        kColLambda, kColMi, kColZdroj, kColX1, kColX2, kColY1, kColY2, kColZ1, kColZ2,
        kColLambdaY, kColLambdaZ, kColMiY, kColMiZ
    };

    QGroupBox* Frame3D3 = nullptr;
    QTabWidget* SSTab1 = nullptr;  // the three directions of λ and μ
    QLabel* Label1 = nullptr;
    QLabel* Label3 = nullptr;
    QLabel* Label16 = nullptr;
    QLabel* Label17 = nullptr;
    std::array<QLabel*, 5> Label4{};
    std::array<QLabel*, 11> Label19{};  // 0-5 the edges, 9 and 10 the column heads
    // The heads of the λ and μ columns on each direction's tab page.
    std::array<QLabel*, 3> LambdaHead{};
    std::array<QLabel*, 3> MuHead{};
    std::array<QFrame*, 10> Shape2{};
    std::array<QLabel*, 10> LabelB{};
    QLabel* pnlTipText = nullptr;  // the caption of pnlTip
    plat::PictureBox* PictureXY = nullptr;
    plat::PictureBox* Picture3D = nullptr;
    plat::PictureBox* PictureYZ = nullptr;
    std::array<plat::LineControl*, 6> Line11{};  // 0, 1 plan; 2, 4 3D; 3, 5 side view

    RecDT3 PageRecord;
    // The catalogue has been shown since the editor loaded (it gets the Home
    // key the first time).
    bool CatalogueOpened = false;

    void ControlsToPage() override;
    void RefreshPreview() override;
    std::vector<QWidget*> HelpControls() const override;
    void mnuPomuckyItem_Click(int index) override;

    // The catalogue pick into row CurrentRow; the row chosen in
    // frmCisloRadky first (toolbar ToolKatMat).
    void CatalogueLookup();
    void ChooseCatalogueRow();
    // An entry of a row's favourites menu, by its key ("CATAL", "DEFINE", …,
    // or the section of a favourite).
    void cmbFav_ButtonMenuClick(int row, const QString& key);
    // The favourite of that section into row r: name, λ, μ; the marks clear.
    void PickFavourite(int row, const QString& section);
    // A new favourite from the dialog frmDefFav, prefilled from row
    // CurrentRow; the menus are rebuilt when one was stored.
    void DefineFavourite();
    // The favourites the user removes in frmEraseFav; message 8958 when
    // there is none.
    void EraseFavourites();

    // The layer calculators for row r (0-9): preset from the row and its
    // remembered inputs, shown, their result taken into the first-direction
    // μ or λ with the row's mark and memory, the page saved. Without a
    // result the row keeps its value but loses mark and memory.
    void OpenDiffusionCalculator(int row);
    void OpenAirLayerCalculator(int row);

    const regions::RegionPreview& preview() const { return preview_; }

protected:
    RecordBuffer& PageBuffer() override { return PageRecord.buf; }
    void PageToControls() override;
    void ClearPage() override;
    void SetCaptions() override;
    void UpdateRowLabels() override;
    bool FieldRangeCheckAllowed(int column, int row) const override;
    QWidget* FocusNeighbour(QWidget* from, int column, int row, bool forward) const override;
    void FieldChanged(int column, int row) override;
    void AfterFieldLeft(int column, int row) override;
    void RowCheckClicked(int row) override;
    std::vector<uint8_t> CopyRowExtra(int row) override;
    void MoveRowExtra(int from, int to) override;
    void SetRowExtra(int row, const std::vector<uint8_t>& extra) override;
    void ClearRowExtra(int row) override;
    bool RowFieldOf(const QWidget* control, int& row, int& field) const override;  // the name too
    std::array<int, 3> NoUsedRowQuestion() const override;
    void UnloadForm() override;
    void Unloaded() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildRegionControls();
    void BuildLayout();
    void BuildPomucky();
    void BuildFavouriteMenus();
    void WireNameFields();
    void WireFieldTips();
    void ColourMark(int row, bool lambda);
    void ShowCrosses(bool shown);
    int RowOfName(const QObject* w) const;

    plat::FocusKeyFilter* nameKeys_ = nullptr;
    plat::FocusKeyFilter* tipKeys_ = nullptr;
    regions::RegionPreview preview_;
};

// The opener of the editor (see the file comment).
void ShowRegionsEditor();

}  // namespace kv
