#include "main/input/paged_editor.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QFrame>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>
#include <QTreeWidget>
#include <functional>
#include <limits>
#include <optional>

#include "common/files.h"
#include "common/numbers.h"
#include "common/textbox.h"
#include "common/texts.h"
#include "main/core/maincommands.h"
#include "main/core/meze.h"
#include "main/input/input_editors.h"
#include "main/core/shared_state.h"
#include "main/input/editor_dialogs.h"
#include "main/input/frmhelp.h"
#include "main/input/input_help.h"
#include "main/input/page_sequence.h"
#include "platform/core/filetable.h"
#include "platform/core/numtext.h"
#include "platform/qt/forms.h"
#include "platform/qt/twips.h"
#include "platform/qt/ui.h"

namespace kv {

namespace {

// Texts of the page framework.
enum PagedText {
    kPgFirstPage = 24500,
    kPgLastPage = 24501,
    kPgAddPage = 24502,
    kPgDeletePage = 24503,
    kPgOnlyPage = 24504,
    kPgCannotDelete = 24505,
    kPgDeleteBlock = 24506,
    kPgBadBlock = 24507,
    kPgWholeFile = 24508,
    kPgQuit = 24509,
    kPgQuitTitle = 24510,
    kPgPageLabel = 24514,
    kPgBlockLabel = 24515,
    kPgPageNode = 24516,
};
constexpr int kPgTitleAttention = 28;
constexpr int kPgTitleInformation = 167;
constexpr int kPgClipboardWidth = 20;

QString PgNumber(int32_t n) { return QString::number(n); }

// A field's text as the system's number conversion reads it; false for a
// text that is no number.
bool PgReadNumber(const QLineEdit* box, float& value) {
    return plat::ParseSingle(box->text().toStdString(), char(SystemDecimalSeparator().unicode()), value);
}

}  // namespace

PagedEditor::PagedEditor() { setWindowFlag(Qt::WindowContextHelpButtonHint, false); }

PagedEditor::~PagedEditor() {
    // The focused field loses its focus while the controls are destroyed,
    // after the editor's part is gone: no handler may run then.
    delete keys_;
    QObject::disconnect(focusWatch_);
    if (PageFile != 0) plat::Files().Close(PageFile);
}

// ---- building ----

void PagedEditor::PlaceStandardFrame() {
    plat::SetGeometryTwips(*Frame3D4, 120, 360, 4200, 450);
    plat::SetGeometryTwips(*lblFormular, 4500, 420, 1900, 300);
    plat::SetGeometryTwips(*lblBlok, 6500, 420, 1900, 300);
    plat::SetGeometryTwips(*Label23, 9960, 900, 1900, 240);
    plat::SetGeometryTwips(*TreeView1, 9960, 1140, 1900, 2800);
    plat::SetGeometryTwips(*pnlTip, 9960, 4080, 1900, 1220);
    plat::SetGeometryTwips(*Label7, 10020, 4100, 1800, 240);
}

void PagedEditor::BuildEditor(int rows, int recordLength, std::vector<PagedColumn> columns, QWidget* rowParent) {
    rows_ = rows;
    recordLength_ = recordLength;
    columns_ = std::move(columns);
    fields_.assign(columns_.size(), std::vector<QLineEdit*>(size_t(rows), nullptr));
    buttons_.assign(columns_.size(), std::vector<QPushButton*>(size_t(rows), nullptr));
    chkVrstva.assign(size_t(rows), nullptr);
    for (int r = 0; r < rows; ++r)
        chkVrstva[size_t(r)] = plat::MakeArrayControl<QCheckBox>(rowParent, QStringLiteral("chkVrstva"), r);
    for (size_t c = 0; c < columns_.size(); ++c) {
        const PagedColumn& col = columns_[c];
        for (int r = 0; r < rows; ++r) {
            fields_[c][size_t(r)] = plat::MakeArrayControl<QLineEdit>(rowParent, col.field, r);
            if (col.button.isEmpty()) continue;
            auto* b = plat::MakeArrayControl<QPushButton>(rowParent, col.button, r, QStringLiteral("!"));
            b->setFocusPolicy(Qt::NoFocus);
            b->hide();
            buttons_[c][size_t(r)] = b;
        }
    }
    // Tab order: row by row, the check box and then the fields.
    QWidget* previous = nullptr;
    for (int r = 0; r < rows; ++r) {
        if (previous) setTabOrder(previous, chkVrstva[size_t(r)]);
        previous = chkVrstva[size_t(r)];
        for (size_t c = 0; c < columns_.size(); ++c) {
            setTabOrder(previous, fields_[c][size_t(r)]);
            previous = fields_[c][size_t(r)];
        }
    }
    BuildMenus();
    BuildToolbar();
    TreeView1 = plat::MakeControl<QTreeWidget>(this, QStringLiteral("TreeView1"));
    TreeView1->setHeaderHidden(true);
    TreeView1->setRootIsDecorated(false);
    TreeView1->installEventFilter(this);
    connect(TreeView1, &QTreeWidget::itemClicked, this, [this] { TreeView1_Click(); });
    connect(TreeView1, &QTreeWidget::itemDoubleClicked, this, [this] { TreeView1_Click(); });
    Label23 = plat::MakeControl<QLabel>(this, QStringLiteral("Label23"));
    Label23->setBuddy(TreeView1);
    lblFormular = plat::MakeControl<QLabel>(this, QStringLiteral("lblFormular"));
    lblBlok = plat::MakeControl<QLabel>(this, QStringLiteral("lblBlok"));
    lblFormular->installEventFilter(this);
    lblBlok->installEventFilter(this);
    pnlTip = plat::MakeControl<QFrame>(this, QStringLiteral("pnlTip"));
    pnlTip->setFrameShape(QFrame::Panel);
    Label7 = plat::MakeControl<QLabel>(this, QStringLiteral("Label7"));
    ConnectRows();
    for (int r = 0; r < rows; ++r) {
        // Rows start unused: their fields grey, as a click would leave them.
        const QColor face = palette().color(QPalette::Button);
        for (size_t c = 0; c < columns_.size(); ++c) {
            QPalette p = fields_[c][size_t(r)]->palette();
            p.setColor(QPalette::Base, face);
            fields_[c][size_t(r)]->setPalette(p);
        }
    }
}

void PagedEditor::BuildMenus() {
    menuBar = new plat::FormMenuBar(this);
    auto item = [this](QMenu* menu, const QString& array, int i, bool separator, QKeySequence key,
                       Qt::ShortcutContext context) {
        QAction* a = menu->addAction(QString());
        a->setObjectName(plat::ControlArrayName(array, i));
        a->setSeparator(separator);
        if (!key.isEmpty()) {
            a->setShortcut(key);
            a->setShortcutContext(context);
            if (context == Qt::WindowShortcut) addAction(a);
        }
        return a;
    };
    mnuUpravy = menuBar->addMenu(QString());
    mnuUpravy->setObjectName(QStringLiteral("mnuUpravy"));
    const QKeySequence editKeys[11] = {QKeySequence(QStringLiteral("Ctrl+Z")), QKeySequence(QStringLiteral("Ctrl+Y")),
                                       {}, QKeySequence(QStringLiteral("Ctrl+X")),
                                       QKeySequence(QStringLiteral("Ctrl+C")), QKeySequence(QStringLiteral("Ctrl+V")),
                                       {}, {}, QKeySequence(QStringLiteral("Ctrl+F5")),
                                       QKeySequence(QStringLiteral("Shift+F5")), QKeySequence(Qt::Key_F5)};
    for (int i = 0; i < 11; ++i) {
        // The text keys act on the focused box itself; the menu only shows them.
        QAction* a = item(mnuUpravy, QStringLiteral("mnuUpravyItem"), i, i == 2 || i == 6, editKeys[i],
                          i < 6 ? Qt::WidgetShortcut : Qt::WindowShortcut);
        if (i != 2 && i != 6) connect(a, &QAction::triggered, this, [this, i] { mnuUpravyItem_Click(i); });
        mnuUpravyItem[size_t(i)] = a;
    }
    mnuFormular = menuBar->addMenu(QString());
    mnuFormular->setObjectName(QStringLiteral("mnuFormular"));
    const QKeySequence formKeys[7] = {QKeySequence(Qt::Key_F6), {}, {}, QKeySequence(QStringLiteral("Ctrl+B")),
                                      QKeySequence(QStringLiteral("Ctrl+K")), QKeySequence(Qt::Key_F7), {}};
    for (int i = 0; i < 7; ++i) {
        QAction* a = item(mnuFormular, QStringLiteral("mnuFormularItem"), i, i == 2, formKeys[i], Qt::WindowShortcut);
        if (i != 2) connect(a, &QAction::triggered, this, [this, i] { mnuFormularItem_Click(i); });
        mnuFormularItem[size_t(i)] = a;
    }
    mnuPomucky = menuBar->addMenu(QString());
    mnuPomucky->setObjectName(QStringLiteral("mnuPomucky"));
    for (int i = 0; i < 3; ++i) {
        QAction* a = item(mnuPomucky, QStringLiteral("mnuPomuckyItem"), i, i == 1,
                          i == 0 ? QKeySequence(Qt::Key_F1) : QKeySequence(), Qt::WindowShortcut);
        if (i != 1) connect(a, &QAction::triggered, this, [this, i] { mnuPomuckyItem_Click(i); });
        mnuPomuckyItem.push_back(a);
    }
    mnuPosuny = menuBar->addMenu(QString());
    mnuPosuny->setObjectName(QStringLiteral("mnuPosuny"));
    for (int i = 0; i < 6; ++i) {
        const QKeySequence key = i == 0 ? QKeySequence(Qt::Key_F3) : i == 1 ? QKeySequence(Qt::Key_F4) : QKeySequence();
        QAction* a = item(mnuPosuny, QStringLiteral("mnuPosunyItem"), i, i == 2, key, Qt::WindowShortcut);
        if (i != 2) connect(a, &QAction::triggered, this, [this, i] { mnuPosunyItem_Click(i); });
        mnuPosunyItem[size_t(i)] = a;
    }
    mnuKonec = menuBar->addAction(QString());
    mnuKonec->setObjectName(QStringLiteral("mnuKonec"));
    connect(mnuKonec, &QAction::triggered, this, &PagedEditor::mnuKonec_Click);
}

void PagedEditor::BuildToolbar() {
    Frame3D4 = plat::MakeControl<QFrame>(this, QStringLiteral("Frame3D4"));
    Frame3D4->setFrameShape(QFrame::Panel);
    const std::pair<QToolButton**, const char*> tools[10] = {
        {&ToolBack, "ToolBack"},   {&ToolNext, "ToolNext"},     {&ToolBegin, "ToolBegin"},
        {&ToolEnd, "ToolEnd"},     {&ToolPaste, "ToolPaste"},   {&ToolCut, "ToolCut"},
        {&ToolDelete, "ToolDelete"}, {&ToolHelp, "ToolHelp"}, {&ToolKatMat, "ToolKatMat"},
        {&ToolKatPodm, "ToolKatPodm"}};
    const char* glyphs[10] = {"<", ">", "[", "]", "+", "-", "x", "?", "K", "P"};
    for (int i = 0; i < 10; ++i) {
        *tools[i].first = plat::MakeControl<QToolButton>(Frame3D4, QString::fromLatin1(tools[i].second));
        (*tools[i].first)->setText(QString::fromLatin1(glyphs[i]));
        (*tools[i].first)->setFocusPolicy(Qt::NoFocus);
        plat::SetGeometryTwips(**tools[i].first, 60 + 405 * i, 45, 390, 360);
    }
    connect(ToolBack, &QToolButton::clicked, this, &PagedEditor::PreviousPage);
    connect(ToolNext, &QToolButton::clicked, this, &PagedEditor::NextPage);
    connect(ToolBegin, &QToolButton::clicked, this, &PagedEditor::MarkBlockFirst);
    connect(ToolEnd, &QToolButton::clicked, this, &PagedEditor::MarkBlockLast);
    connect(ToolPaste, &QToolButton::clicked, this, &PagedEditor::PasteBlock);
    connect(ToolCut, &QToolButton::clicked, this, &PagedEditor::AskDeleteBlock);
    connect(ToolDelete, &QToolButton::clicked, this, &PagedEditor::AskDeleteCurrentPage);
    connect(ToolHelp, &QToolButton::clicked, this, &PagedEditor::ChooseHelpTopic);
}

void PagedEditor::ConnectRows() {
    keys_ = new plat::FocusKeyFilter(this);
    keys_->gotFocus = [this](QWidget* w) {
        if (unloaded_) return;
        int row = -1;
        const int c = ColumnOf(w, &row);
        if (c >= 0) FieldGotFocus(c, row);
        else if (row >= 0) CheckGotFocus(row);
    };
    keys_->lostFocus = [this](QWidget* w) {
        if (unloaded_) return;
        int row = -1;
        const int c = ColumnOf(w, &row);
        if (c >= 0) FieldLostFocus(c, row);
        else if (row >= 0) CheckLostFocus(row);
    };
    keys_->keyDown = [this](QWidget* w, int& key, int shift) {
        int row = -1;
        const int c = ColumnOf(w, &row);
        if (c >= 0 && (shift & 1) && key == 45) {  // Shift+Insert pastes: refused
            key = 0;
            plat::Beep();
            return;
        }
        if (key == 13) {
            MoveFocus(w, true);
            key = 0;
        } else if (key == 37 && (shift & 2)) {
            MoveFocus(w, false);
            key = 0;
        }
    };
    keys_->keyPress = [this](QWidget* w, int& key) {
        int row = -1;
        const int c = ColumnOf(w, &row);
        if (c < 0) {
            if (key == 13) key = 0;
            return;
        }
        NumberBoxKeyPress(static_cast<QLineEdit*>(w), key);
    };
    keys_->keyUp = [this](QWidget* w, int, int) {
        int row = -1;
        if (ColumnOf(w, &row) >= 0) FixDecimalSeparator(static_cast<QLineEdit*>(w));
    };
    for (int r = 0; r < rows_; ++r) {
        keys_->attach(chkVrstva[size_t(r)]);
        chkVrstva[size_t(r)]->installEventFilter(this);  // a click on it
        connect(chkVrstva[size_t(r)], &QCheckBox::toggled, this, [this, r] { RowCheckClicked(r); });
        for (size_t c = 0; c < columns_.size(); ++c) {
            keys_->attach(fields_[c][size_t(r)]);
            connect(fields_[c][size_t(r)], &QLineEdit::textChanged, this,
                    [this, c, r] { FieldChangeHandler(int(c), r); });
            // Typing where a page turn put the focus is using that field.
            connect(fields_[c][size_t(r)], &QLineEdit::textEdited, this,
                    [this, c, r] { PlacedFocusUsed(fields_[c][size_t(r)]); });
            fields_[c][size_t(r)]->installEventFilter(this);  // a click into it
            if (QPushButton* b = buttons_[c][size_t(r)])
                connect(b, &QPushButton::clicked, this, [this, c, r] { RangeButton_Click(int(c), r); });
        }
    }
    // The focus gone to another control of the editor (the page list, a
    // control of an editor's own) and back is the user's doing, not the
    // page turn's; to another window (a dialog, a menu) or the menu bar (Alt)
    // and back is not.
    focusWatch_ = connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
        if (now && now != placedFocus_ && now != menuBar && now != this && isAncestorOf(now)) placedFocus_ = nullptr;
    });
}

void PagedEditor::LoadEditor(const QString& path) {
    plat::HourglassGuard hourglass;
    mnuUpravy->setTitle(T(658));
    const int edit[11] = {659, 660, 0, 661, 662, 663, 0, 24533, 24534, 24535, 24536};
    for (int i = 0; i < 11; ++i)
        if (edit[i]) mnuUpravyItem[size_t(i)]->setText(T(edit[i]));
    mnuFormular->setTitle(T(24520));
    const int form[7] = {24521, 24522, 0, 24523, 24524, 24525, 24526};
    for (int i = 0; i < 7; ++i)
        if (form[i]) mnuFormularItem[size_t(i)]->setText(T(form[i]));
    mnuPomucky->setTitle(T(676));
    mnuPomuckyItem[0]->setText(T(677));
    mnuPomuckyItem[2]->setText(T(683));
    mnuPosuny->setTitle(T(24527));
    const int moves[6] = {24528, 24529, 0, 24530, 24531, 24532};
    for (int i = 0; i < 6; ++i)
        if (moves[i]) mnuPosunyItem[size_t(i)]->setText(T(moves[i]));
    mnuKonec->setText(T(690));
    Label23->setText(T(24552));
    TreeView1->setToolTip(T(24540));
    lblFormular->setToolTip(T(24541));
    lblBlok->setToolTip(T(24542));
    pnlTip->setToolTip(T(24543));
    ToolHelp->setToolTip(T(894));
    ToolBack->setToolTip(T(24544));
    ToolNext->setToolTip(T(24545));
    ToolDelete->setToolTip(T(24546));
    ToolBegin->setToolTip(T(24547));
    ToolEnd->setToolTip(T(24548));
    ToolPaste->setToolTip(T(24549));
    ToolCut->setToolTip(T(24550));
    Label7->setText(T(24551));
    SetCaptions();

    PageFilePath = path;
    PageFile = OpenRecordFileForEditor(path, recordLength_);
    SetRowCommands(false);
    SetFieldTags();
    if (PageFile != 0) InitPages();
    loading_ = false;
}

// ---- page transfer ----

// The rows show every page in one set of controls: a control left only once
// the next page is in it would check, reformat or cut that page's value, and
// the value the user left would be stored unchecked. The focus waits on the
// editor itself, no control of the rows (a question box closing gives it
// back there), and counts as no use of a field.
class PagedEditor::RowControlLeft {
public:
    explicit RowControlLeft(PagedEditor& editor) : editor_(&editor) {
        QWidget* focused = editor.focusWidget();  // also while a menu is open over it
        int row = -1, field = 0;
        if (!focused || focused == &editor || !editor.RowFieldOf(focused, row, field)) return;
        left_ = focused;
        editor.setFocus(Qt::OtherFocusReason);
    }
    ~RowControlLeft() {
        if (editor_ && left_ && !editor_->unloaded_ && editor_->focusWidget() == editor_)
            left_->setFocus(Qt::OtherFocusReason);
    }
    RowControlLeft(const RowControlLeft&) = delete;
    RowControlLeft& operator=(const RowControlLeft&) = delete;

private:
    QPointer<PagedEditor> editor_;
    QPointer<QWidget> left_;
};

void PagedEditor::InitPages() {
    plat::RecordFile* file = plat::Files().Records(PageFile);
    const int64_t length = file ? file->FileLength() : 0;
    PageCount = int32_t(std::max<int64_t>(0, length) / recordLength_);
    CurrentPage = 1;
    if (PageCount >= 1) ShowPage(false);
    else AppendEmptyPage(false);
    BlockFirst = BlockLast = 1;
    CurrentRow = 0;
    RowClipboardValid = false;
    PageList(false);
}

void PagedEditor::ShowPage(bool focus) {
    plat::HourglassGuard hourglass;
    ResetFieldLayout();
    if (plat::RecordFile* file = plat::Files().Records(PageFile)) {
        if (const plat::FileErrorKind k = file->Get(CurrentPage, PageBuffer()); k != plat::FileErrorKind::None)
            ReportFileError(int(k));
    }
    for (int r = 0; r < rows_; ++r) {
        chkVrstva[size_t(r)]->setText(QString());
        chkVrstva[size_t(r)]->setText(PgNumber((CurrentPage - 1) * rows_ + r + 1));
    }
    PageToControls();
    FlagStoredValuesOutOfRange();
    ControlsToPage();
    UpdateLabels();
    if (focus) {
        placingFocus_ = true;
        FocusFirstRowControl();
        placingFocus_ = false;
        placedFocus_ = focusWidget();
    }
    RefreshPreview();
}

void PagedEditor::FocusFirstRowControl() {
    Field(0, 0)->setFocus(Qt::OtherFocusReason);
    chkVrstva[0]->setFocus(Qt::OtherFocusReason);
}

void PagedEditor::SavePage() {
    if (PageFile == 0) return;
    plat::HourglassGuard hourglass;
    ControlsToPage();
    if (plat::RecordFile* file = plat::Files().Records(PageFile)) {
        plat::FileErrorKind k = file->Put(CurrentPage, PageBuffer());
        if (k == plat::FileErrorKind::None) k = file->Flush();
        if (k != plat::FileErrorKind::None) ReportFileError(int(k));
    }
}

void PagedEditor::AppendEmptyPage(bool focus) {
    const RowControlLeft left(*this);
    SavePage();
    PageBuffer().Clear();  // a new page carries nothing of the page shown
    ClearPage();
    ControlsToPage();
    ++PageCount;
    if (plat::RecordFile* file = plat::Files().Records(PageFile)) {
        if (const plat::FileErrorKind k = file->Put(PageCount, PageBuffer()); k != plat::FileErrorKind::None) {
            --PageCount;
            ReportFileError(int(k));
        }
    }
    CurrentPage = std::max(1, PageCount);
    ShowPage(focus);
}

void PagedEditor::PreviousPage() {
    const RowControlLeft left(*this);
    SavePage();
    if (CurrentPage == 1) {
        plat::Beep();
        plat::MsgBox(T(kPgFirstPage), plat::vbInformation | plat::vbOKOnly, T(kPgTitleInformation));
    } else {
        --CurrentPage;
    }
    ShowPage(true);
    PageList(true);
}

void PagedEditor::NextPage() {
    const RowControlLeft left(*this);
    SavePage();
    if (CurrentPage != PageCount) {
        ++CurrentPage;
    } else {
        plat::Beep();
        if (plat::MsgBox(T(kPgLastPage) + kCrLf + T(kPgAddPage), plat::vbQuestion | plat::vbYesNo,
                         T(kPgTitleInformation)) != plat::vbYes)
            return;
        AppendEmptyPage(true);
    }
    ShowPage(true);
    PageList(true);
}

void PagedEditor::FirstPage() {
    const RowControlLeft left(*this);
    SavePage();
    CurrentPage = 1;
    ShowPage(true);
    PageList(true);
}

void PagedEditor::LastPage() {
    const RowControlLeft left(*this);
    SavePage();
    CurrentPage = PageCount;
    ShowPage(true);
    PageList(true);
}

void PagedEditor::GoToPage() {
    const RowControlLeft left(*this);
    SavePage();
    const int32_t n = AskGoToFormNumber();
    if (n < 1 || n > PageCount || n == CurrentPage) return;
    CurrentPage = n;
    ShowPage(true);
    PageList(true);
}

// ---- page list, page and block commands ----

void PagedEditor::PageList(bool focus) {
    TreeView1->clear();
    for (int32_t n = 1; n <= PageCount; ++n) {
        auto* node = new QTreeWidgetItem(TreeView1,
                                         QStringList(PgNumber(n) + T(pageNodeText_ ? pageNodeText_ : kPgPageNode)));
        node->setData(0, Qt::UserRole, QStringLiteral("F") + PgNumber(n));
    }
    if (QTreeWidgetItem* current = TreeView1->topLevelItem(CurrentPage - 1)) TreeView1->setCurrentItem(current);
    ShowPage(focus);
}

void PagedEditor::TreeView1_Click() {
    const RowControlLeft left(*this);
    SavePage();
    QTreeWidgetItem* node = TreeView1->currentItem();
    if (!node) return;
    const int32_t index = int32_t(TreeView1->indexOfTopLevelItem(node)) + 1;
    if (index < 1 || index > PageCount) return;
    CurrentPage = index;
    ShowPage(false);
    PageList(false);
}

void PagedEditor::ClearPage() {
    for (int r = 0; r < rows_; ++r) {
        chkVrstva[size_t(r)]->setChecked(false);
        for (size_t c = 0; c < columns_.size(); ++c) fields_[c][size_t(r)]->setText(QStringLiteral("0"));
    }
}

void PagedEditor::ReportFileError(int kind) {
    const auto k = plat::FileErrorKind(kind);
    if (FileErrorMessage(k) == kFileNoMessage)  // the kinds without a text of their own
        FileErrorMessage(k == plat::FileErrorKind::PermissionDenied ? plat::FileErrorKind::BadFileMode
                                                                    : plat::FileErrorKind::DeviceIO);
}

bool PagedEditor::RewritePages(const std::vector<int32_t>& order) {
    plat::RecordFile* file = plat::Files().Records(PageFile);
    if (!file) return false;
    plat::FileErrorKind k;
    {
        plat::HourglassGuard hourglass;
        k = RewritePageFile(*file, order, PageBuffer());
    }
    if (k != plat::FileErrorKind::None) {
        ReportFileError(int(k));
        ShowPage(false);  // the page as the file still holds it
        return false;
    }
    fieldUse_.PagesRewritten(order);
    // The file was replaced: open it again under the same number.
    const std::string path = file->Path();
    file->Close();
    if (const plat::FileErrorKind reopen = file->Open(path, size_t(recordLength_)); reopen != plat::FileErrorKind::None) {
        ReportFileError(int(reopen));
        plat::Files().Close(PageFile);
        PageFile = 0;
        UnloadForm();
        return false;
    }
    return true;
}

void PagedEditor::AskDeleteCurrentPage() {
    const RowControlLeft left(*this);
    SavePage();
    plat::Beep();
    if (plat::MsgBox(T(kPgDeletePage), plat::vbQuestion | plat::vbYesNo, T(kPgTitleAttention)) == plat::vbYes)
        DeleteCurrentPage();
}

void PagedEditor::DeleteCurrentPage() {
    if (PageCount == 1) {
        plat::Beep();
        plat::MsgBox(T(kPgOnlyPage) + kCrLf + T(kPgCannotDelete), plat::vbExclamation | plat::vbOKOnly,
                     T(kPgTitleAttention));
        return;
    }
    if (!RewritePages(PagesWithoutBlock(PageCount, CurrentPage, CurrentPage))) return;
    --PageCount;
    if (CurrentPage > PageCount) CurrentPage = PageCount;
    ShowPage(true);
    PageList(true);
}

void PagedEditor::AskDeleteBlock() {
    const RowControlLeft left(*this);
    SavePage();
    plat::Beep();
    if (!PageBlockValid(BlockFirst, BlockLast, PageCount)) {
        plat::MsgBox(T(kPgBadBlock), plat::vbExclamation | plat::vbOKOnly, T(kPgTitleAttention));
        return;
    }
    if (plat::MsgBox(T(kPgDeleteBlock) + PgNumber(BlockFirst) + QStringLiteral("-") + PgNumber(BlockLast) +
                         QStringLiteral(" ?"),
                     plat::vbQuestion | plat::vbYesNo, T(kPgTitleAttention)) == plat::vbYes)
        DeleteBlock();
}

void PagedEditor::DeleteBlock() {
    if (PageCount == 1 || (BlockFirst == 1 && BlockLast == PageCount)) {
        plat::Beep();
        plat::MsgBox(T(kPgWholeFile) + kCrLf + T(kPgCannotDelete), plat::vbExclamation | plat::vbOKOnly,
                     T(kPgTitleAttention));
        return;
    }
    if (!PageBlockValid(BlockFirst, BlockLast, PageCount)) return;
    if (!RewritePages(PagesWithoutBlock(PageCount, BlockFirst, BlockLast))) return;
    PageCount -= BlockLast - BlockFirst + 1;
    if (CurrentPage > PageCount) CurrentPage = PageCount;
    ShowPage(true);
    PageList(true);
}

void PagedEditor::PasteBlock() {
    const RowControlLeft left(*this);
    SavePage();
    if (!PageBlockValid(BlockFirst, BlockLast, PageCount)) {
        plat::Beep();
        plat::MsgBox(T(kPgBadBlock), plat::vbExclamation | plat::vbOKOnly, T(kPgTitleAttention));
        return;
    }
    const std::optional<bool> before = AskInsertBlockBefore();
    if (!before) return;
    if (*before) InsertBlockBefore();
    else InsertBlockAfter();
}

void PagedEditor::InsertBlockBefore() {
    if (!PageBlockValid(BlockFirst, BlockLast, PageCount)) return;
    if (!RewritePages(PagesWithBlockCopy(PageCount, CurrentPage, BlockFirst, BlockLast, true))) return;
    PageCount += BlockLast - BlockFirst + 1;
    ShowPage(true);
    PageList(true);
}

void PagedEditor::InsertBlockAfter() {
    if (!PageBlockValid(BlockFirst, BlockLast, PageCount)) return;
    if (!RewritePages(PagesWithBlockCopy(PageCount, CurrentPage, BlockFirst, BlockLast, false))) return;
    PageCount += BlockLast - BlockFirst + 1;
    ShowPage(true);
    PageList(true);
}

void PagedEditor::InsertEmptyPage() {
    const RowControlLeft left(*this);
    SavePage();
    PageBuffer().Clear();  // a new page carries nothing of the page shown
    ClearPage();
    ControlsToPage();
    if (!RewritePages(PagesWithEmptyPage(PageCount, CurrentPage))) return;
    ++PageCount;
    ShowPage(true);
    PageList(true);
}

void PagedEditor::MarkBlockFirst() {
    BlockFirst = CurrentPage;
    UpdateLabels();
}

void PagedEditor::MarkBlockLast() {
    BlockLast = CurrentPage;
    UpdateLabels();
}

void PagedEditor::ShowBlockDialog() {
    const auto block = AskBlockOfPages(PageCount, BlockFirst, BlockLast);
    if (!block) return;
    BlockFirst = block->first;
    BlockLast = block->second;
    UpdateLabels();
}

// ---- rows ----

int PagedEditor::ColumnOf(const QWidget* w, int* row) const {
    *row = -1;
    for (size_t c = 0; c < fields_.size(); ++c)
        for (int r = 0; r < rows_; ++r)
            if (fields_[c][size_t(r)] == w) {
                *row = r;
                return int(c);
            }
    for (int r = 0; r < rows_; ++r)
        if (chkVrstva[size_t(r)] == w) *row = r;
    return -1;
}

void PagedEditor::SetFieldWidth(QLineEdit* box, int twips) {
    box->resize(plat::TwipsToPixelsX(twips), box->height());
}

void PagedEditor::SetRowCommands(bool rowHasFocus) {
    for (int i = 7; i <= 10; ++i) mnuUpravyItem[size_t(i)]->setEnabled(rowHasFocus);
}

bool PagedEditor::RowFieldOf(const QWidget* control, int& row, int& field) const {
    if (!control) return false;
    field = ColumnOf(control, &row);
    if (field < 0) field = kCheckField;
    return row >= 0;
}

void PagedEditor::NoteFieldUse(const QWidget* control) {
    if (placingFocus_ || unloaded_ || control == placedFocus_) return;
    placedFocus_ = nullptr;
    int row = -1, field = 0;
    if (RowFieldOf(control, row, field)) fieldUse_.Use(CurrentPage, row, field);
}

void PagedEditor::PlacedFocusUsed(QWidget* control) {
    if (control != placedFocus_) return;
    placedFocus_ = nullptr;
    NoteFieldUse(control);
}

void PagedEditor::FieldGotFocus(int column, int row) {
    NoteFieldUse(Field(column, row));
    SelectAllText(Field(column, row));
    SetRowCommands(true);
    mnuUpravyItem[5]->setEnabled(false);
    CurrentRow = row + 1;
}

void PagedEditor::FieldLostFocus(int column, int row) {
    SetRowCommands(false);
    mnuUpravyItem[5]->setEnabled(true);
    CurrentRow = 0;
    FieldLeaving(column, row);
    const PagedColumn& col = Column(column);
    QLineEdit* box = Field(column, row);
    box->setText(QString::fromStdString(
        plat::FormatSingle(StrToSingle(box->text()), col.format, DecimalSeparatorChar().toLatin1())));
    if (FieldRangeCheckAllowed(column, row) && FieldOutOfRange(column, row)) {
        plat::Beep();
        FlagField(column, row);
    }
    AfterFieldLeft(column, row);
}

bool PagedEditor::FieldOutOfRange(int column, int row) const {
    const PagedColumn& col = Column(column);
    float value = 0;
    // A text that is no number is what a stored NaN or infinity shows.
    if (!PgReadNumber(Field(column, row), value)) return true;
    if (OutOfLimits(value, col.minimum, col.maximum)) return true;
    if (col.lowerColumn < 0) return false;
    const float lower = StrToSingle(Field(col.lowerColumn, row)->text());
    return col.strictOrder ? lower >= value : lower > value;
}

void PagedEditor::FlagField(int column, int row) {
    if (QPushButton* b = RangeButton(column, row)) b->show();
    SetFieldWidth(Field(column, row), Column(column).flaggedWidth);
}

void PagedEditor::FlagStoredValuesOutOfRange() {
    for (int r = 0; r < rows_; ++r)
        for (int c = 0; c < ColumnCount(); ++c)
            if (FieldRangeCheckAllowed(c, r) && FieldOutOfRange(c, r)) FlagField(c, r);
}

void PagedEditor::FieldChangeHandler(int column, int row) {
    if (QPushButton* b = RangeButton(column, row)) b->hide();
    SetFieldWidth(Field(column, row), Column(column).normalWidth);
    FieldChanged(column, row);
}

void PagedEditor::FieldChanged(int column, int row) {
    // A lower edge now below its upper edge clears the upper edge's warning.
    for (int u = 0; u < ColumnCount(); ++u) {
        if (Column(u).lowerColumn != column) continue;
        const float lower = StrToSingle(Field(column, row)->text());
        const float upper = StrToSingle(Field(u, row)->text());
        if (lower < upper) {
            if (QPushButton* b = RangeButton(u, row)) b->hide();
            SetFieldWidth(Field(u, row), Column(u).normalWidth);
        }
    }
}

bool PagedEditor::RangeCheckAllowed(int row) const {
    return chkVrstva[size_t(row)]->isChecked() && !HelpWindowVisible() && LimitCheck != 0;
}

bool PagedEditor::RowUsedInRecord(const RecordBuffer& page, int row) const { return page.I32(size_t(4 * row)) == 1; }

void PagedEditor::RowCheckClicked(int row) {
    const bool used = chkVrstva[size_t(row)]->isChecked();
    const QColor colour = palette().color(used ? QPalette::Base : QPalette::Button);
    for (int c = 0; c < ColumnCount(); ++c) {
        QLineEdit* box = Field(c, row);
        QPalette p = box->palette();
        p.setColor(QPalette::Base, colour);
        box->setPalette(p);
        if (!used && Column(c).clearedByUncheck) {
            if (QPushButton* b = RangeButton(c, row)) b->hide();
            SetFieldWidth(box, Column(c).normalWidth);
        }
    }
    RefreshPreview();
}

void PagedEditor::CheckGotFocus(int row) {
    NoteFieldUse(chkVrstva[size_t(row)]);
    SetRowCommands(true);
    for (int i = 3; i <= 5; ++i) mnuUpravyItem[size_t(i)]->setEnabled(false);
    CurrentRow = row + 1;
}

void PagedEditor::CheckLostFocus(int) {
    SetRowCommands(false);
    for (int i = 3; i <= 5; ++i) mnuUpravyItem[size_t(i)]->setEnabled(true);
    CurrentRow = 0;
}

void PagedEditor::MoveFocus(QWidget* from, bool forward) {
    int row = -1;
    const int c = ColumnOf(from, &row);
    if (row < 0) return;
    if (QWidget* target = FocusNeighbour(from, c, row, forward)) target->setFocus(Qt::OtherFocusReason);
}

QWidget* PagedEditor::FocusNeighbour(QWidget*, int c, int row, bool forward) const {
    const int last = ColumnCount() - 1;
    if (c < 0)  // a check box
        return forward ? static_cast<QWidget*>(Field(0, row)) : Field(last, (row + rows_ - 1) % rows_);
    if (forward) return c < last ? static_cast<QWidget*>(Field(c + 1, row)) : chkVrstva[size_t((row + 1) % rows_)];
    return c > 0 ? static_cast<QWidget*>(Field(c - 1, row)) : chkVrstva[size_t(row)];
}

void PagedEditor::CopyRow() {
    SavePage();
    if (CurrentRow < 1 || CurrentRow > rows_) return;
    const int r = CurrentRow - 1;
    PagedClipboardRow row;
    row.checked = chkVrstva[size_t(r)]->isChecked() ? 1 : 0;
    for (int c = 0; c < ColumnCount(); ++c)
        row.texts << Field(c, r)->text().left(kPgClipboardWidth).leftJustified(kPgClipboardWidth, QLatin1Char(' '));
    row.extra = CopyRowExtra(r);
    RowClipboard = std::move(row);
    RowClipboardValid = true;
}

void PagedEditor::DeleteRow() {
    SavePage();
    if (CurrentRow >= 1 && CurrentRow <= rows_) {
        fieldUse_.RowRemoved(CurrentPage, CurrentRow - 1, rows_);
        for (int i = CurrentRow - 1; i < rows_ - 1; ++i) {
            chkVrstva[size_t(i)]->setChecked(chkVrstva[size_t(i + 1)]->isChecked());
            for (int c = 0; c < ColumnCount(); ++c) Field(c, i)->setText(Field(c, i + 1)->text());
            MoveRowExtra(i + 1, i);
        }
        chkVrstva[size_t(rows_ - 1)]->setChecked(false);
        for (int c = 0; c < ColumnCount(); ++c) Field(c, rows_ - 1)->setText(QStringLiteral("0"));
        ClearRowExtra(rows_ - 1);
    }
    SavePage();
    ShowPage(false);
    FinishRowOperation();
}

void PagedEditor::InsertRow(bool fromClipboard) {
    SavePage();
    if (fromClipboard && !RowClipboardValid) {
        plat::Beep();
        return;
    }
    const int answer = AskInsertRowPlace(fromClipboard);
    int p = 0;
    if (answer == 1) p = CurrentRow;
    else if (answer == 2) p = CurrentRow + 1;
    if (p >= 1 && p <= rows_) {
        fieldUse_.RowInserted(CurrentPage, p - 1, rows_);
        for (int i = rows_ - 1; i >= p; --i) {  // rows are 1-based here: row i + 1 takes row i
            chkVrstva[size_t(i)]->setChecked(chkVrstva[size_t(i - 1)]->isChecked());
            for (int c = 0; c < ColumnCount(); ++c) Field(c, i)->setText(Field(c, i - 1)->text());
            MoveRowExtra(i - 1, i);
        }
        const int r = p - 1;
        if (fromClipboard) {
            chkVrstva[size_t(r)]->setChecked(RowClipboard.checked == 1);
            for (int c = 0; c < ColumnCount() && c < RowClipboard.texts.size(); ++c)
                Field(c, r)->setText(RowClipboard.texts[c]);
            SetRowExtra(r, RowClipboard.extra);
        } else {
            chkVrstva[size_t(r)]->setChecked(false);
            for (int c = 0; c < ColumnCount(); ++c) Field(c, r)->setText(QStringLiteral("0"));
            ClearRowExtra(r);
        }
    }
    SavePage();
    ShowPage(false);
    FinishRowOperation();
}

void PagedEditor::FinishRowOperation() {
    if (auto* box = qobject_cast<QLineEdit*>(focusWidget())) SelectAllText(box);
}

void PagedEditor::ResetFieldLayout() {
    for (int c = 0; c < ColumnCount(); ++c)
        for (int r = 0; r < rows_; ++r) {
            if (QPushButton* b = RangeButton(c, r)) b->hide();
            SetFieldWidth(Field(c, r), Column(c).normalWidth);
        }
}

void PagedEditor::UpdateLabels() {
    lblFormular->setText(T(kPgPageLabel) + QLatin1Char(' ') + PgNumber(CurrentPage));
    lblBlok->setText(T(kPgBlockLabel) + QLatin1Char(' ') + PgNumber(BlockFirst) + QStringLiteral("- ") +
                     QLatin1Char(' ') + PgNumber(BlockLast));
    UpdateRowLabels();
}

void PagedEditor::SetFieldTags() {
    for (int r = 0; r < rows_; ++r) {
        if (!checkTag_.isEmpty()) chkVrstva[size_t(r)]->setProperty("Tag", checkTag_);
        for (int c = 0; c < ColumnCount(); ++c) Field(c, r)->setProperty("Tag", Column(c).tag);
    }
}

void PagedEditor::RangeButton_Click(int column, int row) {
    const PagedColumn& col = Column(column);
    QLineEdit* box = Field(column, row);
    // A text that is no number (a stored NaN or infinity) lies outside every range.
    float value = std::numeric_limits<float>::quiet_NaN();
    const bool number = PgReadNumber(box, value);
    bool ordered = true;
    if (number && col.lowerColumn >= 0) {
        const float lower = StrToSingle(Field(col.lowerColumn, row)->text());
        ordered = col.strictOrder ? value > lower : !(value < lower);
    }
    if (!ordered && col.orderMessage != 0)
        plat::MsgBox(T(col.orderMessage), plat::vbExclamation | plat::vbOKOnly, T(kPgTitleAttention));
    else
        CheckLimits(T(col.rangeName), value, col.minimum, col.maximum);
    if (QPushButton* b = RangeButton(column, row)) b->hide();
    SetFieldWidth(box, col.normalWidth);
    if (box->isEnabled()) box->setFocus(Qt::OtherFocusReason);
}

// ---- help, menus, closing ----

std::vector<QWidget*> PagedEditor::HelpControls() const {
    std::vector<QWidget*> controls(chkVrstva.begin(), chkVrstva.end());
    for (const auto& column : fields_) controls.insert(controls.end(), column.begin(), column.end());
    return controls;
}

InputHelpForm PagedEditor::HelpForm() {
    InputHelpForm h;
    h.form = this;
    h.save = [this] { SavePage(); };
    h.controls = [this] { return HelpControls(); };
    // The topic's field last in use, on whatever page; its control only
    // while its page is shown.
    h.lastUsedOf = [this](const std::vector<QWidget*>& topicControls) -> QWidget* {
        std::vector<int> fields;
        for (const QWidget* c : topicControls) {
            int row = -1, field = 0;
            if (RowFieldOf(c, row, field)) fields.push_back(field);
        }
        const std::optional<FieldUseMarks::Place> last = fieldUse_.LastUsedOf(fields);
        if (!last || last->page != CurrentPage) return nullptr;
        for (QWidget* c : topicControls) {
            int row = -1, field = 0;
            if (RowFieldOf(c, row, field) && row == last->row && field == last->field) return c;
        }
        return nullptr;
    };
    return h;
}

void PagedEditor::ShowFieldHelp() { kv::ShowFieldHelp(HelpForm()); }

void PagedEditor::ChooseHelpTopic() { kv::ChooseHelpTopic(HelpForm()); }

void PagedEditor::mnuUpravyItem_Click(int index) {
    switch (index) {
    case 7: CopyRow(); DeleteRow(); return;
    case 8: CopyRow(); return;
    case 9: InsertRow(true); return;
    case 10: InsertRow(false); return;
    default: break;
    }
    auto* box = qobject_cast<QLineEdit*>(focusWidget());
    if (!box) return;
    switch (index) {
    case 0:
    case 1: box->undo(); break;  // both send the undo key
    case 3: box->cut(); break;
    case 4: box->copy(); break;
    case 5: box->paste(); break;
    default: break;
    }
}

void PagedEditor::mnuFormularItem_Click(int index) {
    switch (index) {
    case 0: InsertEmptyPage(); break;
    case 1: AskDeleteCurrentPage(); break;
    case 3: MarkBlockFirst(); break;
    case 4: MarkBlockLast(); break;
    case 5: PasteBlock(); break;
    case 6: AskDeleteBlock(); break;
    default: break;
    }
}

void PagedEditor::mnuPomuckyItem_Click(int index) {
    if (index == 0) ShowFieldHelp();
    else if (index == 2) ShowInputOptions(true);
}

void PagedEditor::mnuPosunyItem_Click(int index) {
    switch (index) {
    case 0: PreviousPage(); break;
    case 1: NextPage(); break;
    case 3: FirstPage(); break;
    case 4: LastPage(); break;
    case 5: GoToPage(); break;
    default: break;
    }
}

void PagedEditor::mnuKonec_Click() {
    if (plat::MsgBox(T(kPgQuit), plat::vbQuestion | plat::vbYesNo, T(kPgQuitTitle)) == plat::vbYes) UnloadForm();
}

int PagedEditor::CountUsedRows() const {
    int used = 0;
    plat::RecordFile* file = plat::Files().Records(PageFile);
    if (!file) return 0;
    RecordBuffer page(recordLength_);
    for (int32_t p = 1; p <= PageCount; ++p) {
        plat::HourglassGuard hourglass;
        if (file->Get(p, page) != plat::FileErrorKind::None) continue;
        for (int r = 0; r < rows_; ++r)
            if (RowUsedInRecord(page, r)) ++used;
    }
    return used;
}

void PagedEditor::closeEvent(QCloseEvent* event) {
    if (unloaded_ || PageFile == 0) {
        if (!unloaded_) Unloaded();
        unloaded_ = true;
        event->accept();
        return;
    }
    // QueryUnload: the row control in use is left on its page first, as by
    // a page turn, so the page is stored as that control leaves it.
    const RowControlLeft left(*this);
    SavePage();
    const std::array<int, 3> question = NoUsedRowQuestion();
    if (question[0] != 0 && CountUsedRows() == 0) {
        plat::Beep();
        if (plat::MsgBox(T(question[0]) + kCrLf + T(question[1]) + kCrLf + kCrLf + T(question[2]),
                         plat::vbExclamation | plat::vbYesNo, T(kPgTitleAttention)) != plat::vbYes) {
            event->ignore();
            return;
        }
    }
    // Unload.
    SavePage();
    plat::Files().Close(PageFile);
    PageFile = 0;
    unloaded_ = true;
    Unloaded();
    event->accept();
}

void PagedEditor::reject() { mnuKonec_Click(); }

bool PagedEditor::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonPress && watched == placedFocus_) {
        PlacedFocusUsed(static_cast<QWidget*>(watched));
    } else if (event->type() == QEvent::MouseButtonDblClick) {
        if (watched == lblFormular) GoToPage();
        else if (watched == lblBlok) ShowBlockDialog();
    } else if (watched == TreeView1 && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            TreeView1_Click();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

}  // namespace kv
