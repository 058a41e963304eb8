// The page framework of the table editors (boundary conditions stem.DT4,
// regions stem.DT3, axis spacing stem.DT2): one record of the editor's file
// is one page, shown in rows of controls. PagedEditor holds what the three
// share; an editor derives from it, describes its record and its columns,
// lays out the controls and fills in the few steps that depend on its fields.
//
// What holds:
//  - the page shown lives in the row controls; PageRecord (the editor's
//    record, reached through PageBuffer) holds it as last read or stored;
//  - every command that leaves the page, works on the file, opens a help or
//    closes the editor first stores the page (SavePage); every command that
//    shows another page ends with ShowPage and the rebuild of the page list;
//  - a command that may show another page, and the closing, leaves the row
//    control in use before it stores the page: the control's leave handling
//    works on the value the user left, never on a value of the page turned
//    to;
//  - 1 <= CurrentPage <= PageCount after every command; the file always
//    keeps at least one page;
//  - the page and block commands write the new page sequence into a
//    temporary file beside the editor's file and put it in place only when
//    the whole copy succeeded (page_sequence.h); on a failure the file-error
//    message is shown and the file and the page shown stay as they were.
//
// How an editor plugs in (frmFileBox4 is the example):
//  1. derive, build with BuildEditor(rows, record length, columns), place the
//     controls the base made (rows, menus, toolbar, page list, labels) and
//     its own, then call LoadEditor(path) from the constructor;
//  2. give PageBuffer, PageToControls (the rows from PageRecord, formats of
//     the editor) and ControlsToPage;
//  3. override what differs: RangeCheckAllowed, FieldChanged/AfterFieldLeft
//     (extra steps of a field), RowCheckClicked, RefreshPreview,
//     UpdateRowLabels, SetCaptions, HelpControls, the row clipboard's
//     record part (CopyRowExtra, MoveRowExtra, ClearRowExtra), the closing
//     question (NoUsedRowQuestion) and, for a row control of its own with a
//     help topic, RowFieldOf and a NoteFieldUse when it takes the focus;
//  4. UnloadForm unloads its default instance; Unloaded tells the task
//     description form (InputEditorUnloading).
#pragma once

#include <QDialog>
#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <vector>

#include "main/input/editor_opener.h"
#include "main/input/field_use_marks.h"
#include "main/task/records.h"
#include "platform/qt/forms.h"
#include "platform/qt/twips.h"
#include "platform/qt/ui.h"

class QAction;
class QCheckBox;
class QCloseEvent;
class QFrame;
class QLabel;
class QLineEdit;
class QMenu;
class QMenuBar;
class QPushButton;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace plat {
class FocusKeyFilter;
}

namespace kv {

struct InputHelpForm;

// One column of the row fields.
struct PagedColumn {
    QString field;              // control array name, "txtX1"
    QString button;             // its range button, "cmdX1"; empty: none
    const char* format = "";    // display pattern written when the field is left
    int normalWidth = 0;        // twips
    int flaggedWidth = 0;       // twips, beside the visible range button
    QString tag;                // help topic; empty: no help
    float minimum = 0, maximum = 0;  // range tested (bounds inclusive)
    int rangeName = 0;          // string id of the name in the range warning
    int lowerColumn = -1;       // for an upper edge: the column of its lower edge
    int orderMessage = 0;       // string id of the order message of an upper edge
    bool strictOrder = false;   // upper edge must exceed the lower (else may equal it)
    bool clearedByUncheck = true;  // unticking the row hides its button
};

// A row in the row clipboard: the check state and each field's text kept
// as exactly 20 characters, and the record elements an editor carries along.
struct PagedClipboardRow {
    int checked = 0;
    QStringList texts;
    std::vector<uint8_t> extra;
};

class PagedEditor : public QDialog {
    Q_OBJECT
public:
    ~PagedEditor() override;

    // ---- controls made by BuildEditor ----
    std::vector<QCheckBox*> chkVrstva;          // one per row
    QMenuBar* menuBar = nullptr;
    QMenu* mnuUpravy = nullptr;
    std::array<QAction*, 11> mnuUpravyItem{};   // 2 and 6 separators
    QMenu* mnuFormular = nullptr;
    std::array<QAction*, 7> mnuFormularItem{};  // 2 separator
    QMenu* mnuPomucky = nullptr;
    std::vector<QAction*> mnuPomuckyItem;       // 0 help, 1 separator, 2 options
    QMenu* mnuPosuny = nullptr;
    std::array<QAction*, 6> mnuPosunyItem{};    // 2 separator
    QAction* mnuKonec = nullptr;
    QFrame* Frame3D4 = nullptr;                 // the toolbar
    QToolButton* ToolBack = nullptr;
    QToolButton* ToolNext = nullptr;
    QToolButton* ToolBegin = nullptr;
    QToolButton* ToolEnd = nullptr;
    QToolButton* ToolPaste = nullptr;
    QToolButton* ToolCut = nullptr;
    QToolButton* ToolDelete = nullptr;
    QToolButton* ToolHelp = nullptr;
    QToolButton* ToolKatMat = nullptr;
    QToolButton* ToolKatPodm = nullptr;
    QTreeWidget* TreeView1 = nullptr;
    QLabel* Label23 = nullptr;
    QLabel* lblFormular = nullptr;
    QLabel* lblBlok = nullptr;
    QFrame* pnlTip = nullptr;
    QLabel* Label7 = nullptr;

    // The field of a column and row, and its range button (null: none).
    QLineEdit* Field(int column, int row) const { return fields_[size_t(column)][size_t(row)]; }
    QPushButton* RangeButton(int column, int row) const { return buttons_[size_t(column)][size_t(row)]; }
    int RowCount() const { return rows_; }
    int ColumnCount() const { return int(columns_.size()); }
    const PagedColumn& Column(int c) const { return columns_[size_t(c)]; }

    // ---- page state ----
    int PageFile = 0;           // number in the open-file table; 0: not open
    QString PageFilePath;
    int32_t CurrentPage = 1;
    int32_t PageCount = 0;
    int32_t BlockFirst = 1;
    int32_t BlockLast = 1;
    PagedClipboardRow RowClipboard;
    bool RowClipboardValid = false;

    // The editor's file was opened when it loaded.
    bool opened() const { return PageFile != 0; }

    // ---- page transfer and moves ----
    void InitPages();
    void ShowPage(bool focus);
    void SavePage();
    virtual void ControlsToPage() = 0;
    void AppendEmptyPage(bool focus);
    void PreviousPage();
    void NextPage();
    void FirstPage();
    void LastPage();
    void GoToPage();

    // ---- page list, page and block commands ----
    void PageList(bool focus);
    virtual void ClearPage();
    void AskDeleteCurrentPage();
    void DeleteCurrentPage();
    void AskDeleteBlock();
    void DeleteBlock();
    void PasteBlock();
    void InsertBlockBefore();
    void InsertBlockAfter();
    void InsertEmptyPage();
    void MarkBlockFirst();
    void MarkBlockLast();
    void ShowBlockDialog();      // double click on lblBlok
    void TreeView1_Click();      // a page chosen in the page list

    // ---- rows ----
    void CopyRow();
    void DeleteRow();
    void InsertRow(bool fromClipboard);
    void ResetFieldLayout();
    void UpdateLabels();
    void SetFieldTags();
    void RangeButton_Click(int column, int row);

    // ---- help, menus, closing ----
    virtual std::vector<QWidget*> HelpControls() const;  // tagged controls, control order
    void ShowFieldHelp();
    void ChooseHelpTopic();
    void mnuUpravyItem_Click(int index);
    void mnuFormularItem_Click(int index);
    virtual void mnuPomuckyItem_Click(int index);
    void mnuPosunyItem_Click(int index);
    void mnuKonec_Click();
    // The used rows of every page of the file (the page shown as stored).
    int CountUsedRows() const;

protected:
    PagedEditor();
    // Makes the row controls (check box and fields of each column, range
    // buttons hidden), the menus, the toolbar, the page list and the labels.
    // Controls are parented to `rowParent` (rows) and the form (the rest).
    void BuildEditor(int rows, int recordLength, std::vector<PagedColumn> columns, QWidget* rowParent);
    // The menu bar across the top, the toolbar and the form and block titles
    // below it, the page list with its caption and the tip panel at the right
    // edge of a 12 000-twip-wide form (where the form's rows leave room).
    void PlaceStandardFrame();
    // The form's Load: captions, the file (created when missing), tags,
    // the first page. A file that cannot be opened, or that is not a whole
    // number of records (refused untouched, OpenRecordFileForEditor),
    // leaves opened() false.
    void LoadEditor(const QString& path);

    virtual RecordBuffer& PageBuffer() = 0;
    virtual void PageToControls() = 0;     // rows of PageRecord to the controls
    virtual void SetCaptions() {}
    virtual void RefreshPreview() {}
    virtual void UpdateRowLabels() {}
    virtual bool RowUsedInRecord(const RecordBuffer& page, int row) const;
    virtual bool RangeCheckAllowed(int row) const;
    // The range check of one field as it is left; by default the row's.
    virtual bool FieldRangeCheckAllowed(int column, int row) const { (void)column; return RangeCheckAllowed(row); }
    // Where Enter (forward) or Ctrl+Left (back) moves the focus from a row
    // control; nullptr: the focus stays. By default along the columns.
    virtual QWidget* FocusNeighbour(QWidget* from, int column, int row, bool forward) const;
    virtual void FieldChanged(int column, int row);
    // A field is being left, before its text is reformatted (the value as
    // typed is still there).
    virtual void FieldLeaving(int column, int row) { (void)column; (void)row; }
    // Where ShowPage with the focus flag leaves the focus; by default the
    // first row's check box.
    virtual void FocusFirstRowControl();
    virtual void AfterFieldLeft(int column, int row) { (void)column; (void)row; }
    virtual void RowCheckClicked(int row);
    // Record elements that travel with a row (beyond its controls).
    virtual std::vector<uint8_t> CopyRowExtra(int row) { (void)row; return {}; }
    virtual void MoveRowExtra(int from, int to) { (void)from; (void)to; }
    virtual void SetRowExtra(int row, const std::vector<uint8_t>& extra) { (void)row; (void)extra; }
    virtual void ClearRowExtra(int row) { (void)row; }
    // The row (0-based) of a control of the rows and its field in the row:
    // a column, kCheckField for the row's check box, or a number below it
    // that an editor gives a control of its own; false for any other
    // control.
    static constexpr int kCheckField = -1;
    virtual bool RowFieldOf(const QWidget* control, int& row, int& field) const;
    // A control of the rows took the focus: the user is in that field of
    // that row of the page shown now, and the help's topic choice hands a
    // value back to the field of its topic last in use, as long as its page
    // is shown (field_use_marks.h). Where ShowPage placed the focus, and the
    // fields it passed on its way, the user has not been (until clicking or
    // typing there, or coming back to it from another control of the editor).
    void NoteFieldUse(const QWidget* control);
    // String ids of the question asked on closing when no row of the file
    // is used (three lines); 0: no question.
    virtual std::array<int, 3> NoUsedRowQuestion() const { return {0, 0, 0}; }
    virtual void UnloadForm() = 0;
    virtual void Unloaded() {}

    void closeEvent(QCloseEvent* event) override;  // QueryUnload, then Unload
    void reject() override;                         // Esc: the exit command
    bool eventFilter(QObject* watched, QEvent* event) override;

    // Help topic of the row check boxes (empty: none); set before LoadEditor.
    QString checkTag_;
    // String id of the text after the page number in the page list; 0: the
    // framework's own. Set before LoadEditor.
    int pageNodeText_ = 0;

    // Field widths.
    void SetFieldWidth(QLineEdit* box, int twips);
    int ColumnOf(const QWidget* w, int* row) const;

private:
    void BuildMenus();
    void BuildToolbar();
    void ConnectRows();
    void FieldGotFocus(int column, int row);
    void FieldLostFocus(int column, int row);
    // The range check of a field as its text stands: outside the column's
    // range, below (or at, with strictOrder) its lower edge, or no number at
    // all (a stored NaN or infinity shows as such).
    bool FieldOutOfRange(int column, int row) const;
    // The range button shown beside the narrowed field.
    void FlagField(int column, int row);
    // Every field of the page shown that the range check would flag if it
    // were left now shows its button, so a value read from the file is marked
    // as a typed one is (without the beep).
    void FlagStoredValuesOutOfRange();
    void FieldChangeHandler(int column, int row);
    void CheckGotFocus(int row);
    void CheckLostFocus(int row);
    void MoveFocus(QWidget* from, bool forward);
    void FinishRowOperation();
    void SetRowCommands(bool rowHasFocus);
    // The help routines' view of the editor: the page stored first, its
    // tagged controls, and when the row and field a control shows were last
    // in use.
    InputHelpForm HelpForm();
    // The page copy; false (message shown, nothing changed) on a failure.
    bool RewritePages(const std::vector<int32_t>& order);
    void ReportFileError(int kind);

    int rows_ = 0;
    int recordLength_ = 0;
    std::vector<PagedColumn> columns_;
    std::vector<std::vector<QLineEdit*>> fields_;
    std::vector<std::vector<QPushButton*>> buttons_;
    plat::FocusKeyFilter* keys_ = nullptr;
    bool unloaded_ = false;
    bool loading_ = true;
    // The fields of the rows the user has been in, kept by page and row.
    FieldUseMarks fieldUse_;
    // ShowPage is placing the focus on the page's first row: a field the
    // focus passes through on its way is not one the user was in.
    bool placingFocus_ = false;
    // Where ShowPage put the focus, until the focus goes to another control
    // of the editor or the user clicks or types there: the focus coming back
    // there from another window (the window activated again, a dialog or a
    // menu closed) is no use.
    const QWidget* placedFocus_ = nullptr;
    QMetaObject::Connection focusWatch_;  // the focus anywhere, for placedFocus_
    // The user clicked or typed in `control`: where it is where ShowPage put
    // the focus, the user is in it now.
    void PlacedFocusUsed(QWidget* control);
    // For the time of a command that stores the page and may show another in
    // the same controls: the row control in use is left first, so its leave
    // handling works on the page it was used on; the focus waits on the
    // editor and goes back to that control where the command placed it
    // nowhere (a question answered No).
    class RowControlLeft;
};

// The opener of a table editor: ShowOpenedEditor, then unloaded when closed.
template <class Editor>
void ShowPagedEditor() {
    if (ShowOpenedEditor<Editor>()) plat::Unload<Editor>();
}

}  // namespace kv
