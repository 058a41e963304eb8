/*
 * Runs the start dialog. One tab names a new task in a chosen folder, one lists the .kvx files of
 * a folder picked with the drive box and the tree, and one lists recently used tasks. The
 * constructor builds every control, restores size, position and the start-up choice from the
 * settings, then fills the lists. placeControls repositions everything from
 * PlaceFirstDialogControls on each resize, never below the size recorded at the first showing. A
 * click in a list sets chosenExisting_ or chosenRecent_ and enables Open. The answer goes back
 * through the hidden txtFN and txtDir: Open fills them according to the current tab, while Storno
 * and the close box clear them.
 */
#include "common/texts.h"
#include "main/core/frmfirst.h"

#include <QAction>
#include <QActionGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QPushButton>
#include <QStyle>
#include <QTabBar>
#include <QTabWidget>
#include <QToolBar>

#include <algorithm>
#include <cmath>

#include "common/files.h"
#include "common/text.h"
#include "main/core/artwork.h"
#include "main/core/dirlists.h"
#include "main/core/firstlayout.h"
#include "main/core/maincommands.h"
#include "main/core/opentasks.h"
#include "main/core/recent.h"
#include "main/core/shared_state.h"
#include "main/core/tasklistview.h"
#include "main/core/taskopen.h"
#include "main/task/taskfile.h"
#include "platform/core/files.h"
#include "platform/qt/forms.h"
#include "platform/qt/settings.h"
#include "platform/qt/strings.h"
#include "platform/qt/twips.h"
#include "platform/qt/ui.h"

namespace kv {

namespace {


// Get and Put use the dialog's keys in the settings section. Put stores numbers as decimal text,
// which WholeNumber reads back.
QString Get(const char* key, const QString& def) {
    return plat::GetSetting(QString::fromLatin1(plat::kAppKey), QString::fromLatin1(kSettingsSection),
                            QString::fromLatin1(key), def);
}
void Put(const char* key, int value) {
    plat::SaveSetting(QString::fromLatin1(plat::kAppKey), QString::fromLatin1(kSettingsSection),
                      QString::fromLatin1(key), QString::number(value));
}
// A stored whole number; a text that is no number counts as missing.
int WholeNumber(const QString& text, int def) {
    bool ok = false;
    // The text is parsed as a floating number and rounded, so "7710.4" reads as 7710, while "abc"
    // or an empty text gives def.
    const double v = text.trimmed().toDouble(&ok);
    return ok ? int(std::lround(v)) : def;
}

// The widget placed at a rectangle in twips, `dy` pixels higher (a tab's
// controls are given relative to the tab control, their page lies below
// the tab row).
void Place(QWidget* w, const TwipRect& r, int dy = 0) {
    w->setGeometry(plat::TwipsToPixelsX(r.left), plat::TwipsToPixelsY(r.top) - dy,
                   plat::TwipsToPixelsX(r.width), plat::TwipsToPixelsY(r.height));
}

// Keys of the list columns.
const QString kUloha = QStringLiteral("ULOHA");
const QString kSlozka = QStringLiteral("SLOZKA");
const QString kKomentar = QStringLiteral("KOMENTAR");
const QString kCas = QStringLiteral("CAS");
const QString kCesta = QStringLiteral("CESTA");

// The comment of a task file by the one reading rule; the file is only read.
QString CommentOf(const QString& path) {
    TaskFileContent content;
    ReadTaskFile(path.toStdString(), content);
    return QString::fromStdString(content.comment);
}

// The date of a task file's last change as `list` shows it: the system's
// short date, or the date in digits where that does not fit its column (a
// locale that spells the month).
QString DateOf(const QString& path, const TaskListView& list) {
    // The date is taken from the file as the disk spells it when a match without regard to case
    // exists; otherwise from the path as given.
    const auto resolved = plat::ResolveNoCase(path.toStdString());
    const QFileInfo info(resolved ? QString::fromStdString(*resolved) : path);
    const QDate date = info.lastModified().date();
    const QString system = QLocale().toString(date, QLocale::ShortFormat);
    // fits is asked with the date column of the given list, so the two lists can show the same
    // date in different formats.
    return list.fits(list.columnOf(kCas), system) ? system : NumericDate(date);
}

// The text broken into lines at blanks so that each fits `width` pixels
// (a check box does not wrap its text itself).
QString WrapToWidth(const QString& text, const QFontMetrics& fm, int width) {
    QStringList lines;
    QString line;
    // Greedy wrapping: a word joins the line while the line still fits. A single word wider than
    // width gets a line of its own instead of being split. Runs of spaces collapse, and an empty
    // text gives an empty string.
    for (const QString& word : text.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        const QString longer = line.isEmpty() ? word : line + QLatin1Char(' ') + word;
        if (!line.isEmpty() && fm.horizontalAdvance(longer) > width) {
            lines << line;
            line = word;
        } else {
            line = longer;
        }
    }
    if (!line.isEmpty()) lines << line;
    return lines.join(QLatin1Char('\n'));
}

// Slots are numbered from 1 to TaskSlotCount inclusive.
bool AnyTaskWindowOpen() {
    for (int n = 1; n <= TaskSlotCount(); ++n)
        if (TaskWindowOfSlot(n)) return true;
    return false;
}

}  // namespace

frmFirst::frmFirst() {
    setObjectName(QStringLiteral("frmFirst"));
    setModal(true);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    Shape1 = plat::MakeControl<QFrame>(this, QStringLiteral("Shape1"));
    Shape1->setAutoFillBackground(true);
    Shape1->setBackgroundRole(QPalette::Button);
    // Image1 is an array of controls: index 0 is the banner on the form, index 1 the picture on
    // tab 0.
    Image1[0] = plat::MakeArrayControl<QLabel>(this, QStringLiteral("Image1"), 0);
    Image1[0]->setScaledContents(true);
    Image1[0]->setPixmap(PanelBackgroundPicture(QSize(500, 32)));
    Label5 = plat::MakeControl<QLabel>(this, QStringLiteral("Label5"));
    Label5->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    QFont bold = Label5->font();
    bold.setBold(true);
    Label5->setFont(bold);

    SSTab1 = plat::MakeControl<QTabWidget>(this, QStringLiteral("SSTab1"));
    for (size_t i = 0; i < pages_.size(); ++i) {
        pages_[i] = new QWidget;
        SSTab1->addTab(pages_[i], QString());
    }

    // tab 0: a new task
    QWidget* p0 = pages_[0];
    Image1[1] = plat::MakeArrayControl<QLabel>(p0, QStringLiteral("Image1"), 1);
    Image1[1]->setPixmap(ProductPicture(28));
    Label3 = plat::MakeControl<QLabel>(p0, QStringLiteral("Label3"));
    Label3->setWordWrap(true);
    Label3->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    QFont hint = Label3->font();
    // The hint text is drawn at 85% of the default point size.
    hint.setPointSizeF(hint.pointSizeF() * 0.85);
    Label3->setFont(hint);
    Label4 = plat::MakeControl<QLabel>(p0, QStringLiteral("Label4"));
    txtJmeno = plat::MakeControl<QLineEdit>(p0, QStringLiteral("txtJmeno"));
    Label4->setBuddy(txtJmeno);
    Label2 = plat::MakeControl<QLabel>(p0, QStringLiteral("Label2"));
    lblDirDat = plat::MakeControl<QLabel>(p0, QStringLiteral("lblDirDat"));
    lblDirDat->setTextFormat(Qt::PlainText);
    cmdChange = plat::MakeControl<QPushButton>(p0, QStringLiteral("cmdChange"));
    cmdChange->setAutoDefault(false);
    cmdDirDat = plat::MakeControl<QPushButton>(p0, QStringLiteral("cmdDirDat"));
    cmdDirDat->setAutoDefault(false);

    // tab 1: existing tasks
    QWidget* p1 = pages_[1];
    Label1 = plat::MakeControl<QLabel>(p1, QStringLiteral("Label1"));
    Label1->setWordWrap(true);
    Label1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Dir1 = plat::MakeControl<DirListBox>(p1, QStringLiteral("Dir1"));
    Drive1 = plat::MakeControl<DriveListBox>(p1, QStringLiteral("Drive1"));
    Toolbar1 = plat::MakeControl<QToolBar>(p1, QStringLiteral("Toolbar1"));
    Toolbar1->setIconSize(QSize(16, 16));
    Toolbar1->setMovable(false);
    auto* views = new QActionGroup(Toolbar1);
    views->setExclusive(true);
    // Each view button carries its key as its object name. Toolbar1_ButtonClick compares that name
    // to tick the right button.
    auto viewButton = [&](const QString& key, QStyle::StandardPixmap icon) {
        QAction* a = Toolbar1->addAction(style()->standardIcon(icon), QString());
        a->setObjectName(key);
        a->setCheckable(true);
        views->addAction(a);
        connect(a, &QAction::triggered, this, [this, key] { Toolbar1_ButtonClick(key); });
        return a;
    };
    btnIcon = viewButton(QStringLiteral("ICON"), QStyle::SP_FileDialogContentsView);
    btnSmallIcon = viewButton(QStringLiteral("SMALLICON"), QStyle::SP_FileDialogListView);
    btnReport = viewButton(QStringLiteral("REPORT"), QStyle::SP_FileDialogDetailedView);
    btnReport->setChecked(true);
    lstView2 = plat::MakeControl<TaskListView>(p1, QStringLiteral("lstView2"));

    // tab 2: recent tasks
    QWidget* p2 = pages_[2];
    lstView = plat::MakeControl<TaskListView>(p2, QStringLiteral("lstView"));
    chkShow = plat::MakeControl<QCheckBox>(p2, QStringLiteral("chkShow"));

    // Both lists show the file icon; only the existing-tasks list gets a 32-pixel version for its
    // large-icon view.
    const QIcon small(style()->standardIcon(QStyle::SP_FileIcon).pixmap(16, 16));
    const QIcon large(style()->standardIcon(QStyle::SP_FileIcon).pixmap(32, 32));
    lstView2->setIcons(small, large);
    lstView->setIcons(small, small);

    chkPristeNe = plat::MakeControl<QCheckBox>(this, QStringLiteral("chkPristeNe"));
    cmdOpen = plat::MakeControl<QPushButton>(this, QStringLiteral("cmdOpen"));
    cmdOpen->setDefault(true);
    cmdZrusit = plat::MakeControl<QPushButton>(this, QStringLiteral("cmdZrusit"));
    cmdZrusit->setAutoDefault(false);
    // txtFN, txtDir and File1 are never shown. The first two carry the answer to the caller, and
    // File1 holds the bare file names of the last listing.
    txtFN = plat::MakeControl<QLineEdit>(this, QStringLiteral("txtFN"));
    txtDir = plat::MakeControl<QLineEdit>(this, QStringLiteral("txtDir"));
    File1 = plat::MakeControl<QListWidget>(this, QStringLiteral("File1"));
    txtFN->hide();
    txtDir->hide();
    File1->hide();

    // The first size; the controls are placed for it once the size is known.
    plat::ResizeTwips(*this, kFirstInsideWidth, kFirstInsideHeight);

    connect(cmdOpen, &QPushButton::clicked, this, &frmFirst::cmdOpen_Click);
    connect(cmdZrusit, &QPushButton::clicked, this, &frmFirst::cmdZrusit_Click);
    connect(cmdChange, &QPushButton::clicked, this, &frmFirst::cmdChange_Click);
    connect(cmdDirDat, &QPushButton::clicked, this, &frmFirst::cmdDirDat_Click);
    connect(SSTab1, &QTabWidget::currentChanged, this, &frmFirst::tabChanged);
    connect(Dir1, &DirListBox::changed, this, &frmFirst::FillExistingTasks);
    connect(Drive1, &DriveListBox::driveChanged, this, &frmFirst::driveChanged);
    connect(lstView2, &TaskListView::rowClicked, this, &frmFirst::existingClicked);
    connect(lstView, &TaskListView::rowClicked, this, &frmFirst::recentClicked);
    connect(lstView2, &TaskListView::headingClicked, this, [this](int c) { headingClicked(lstView2, c); });
    connect(lstView, &TaskListView::headingClicked, this, [this](int c) { headingClicked(lstView, c); });
    for (TaskListView* list : {lstView2, lstView}) {
        // A double-click goes through the same enabled check as the button, so a greyed recent
        // row, which turns Open off, opens nothing.
        connect(list, &TaskListView::rowDoubleClicked, this, [this] {
            if (cmdOpen->isEnabled()) cmdOpen_Click();
        });
    }
    connect(chkShow, &QCheckBox::clicked, this, &frmFirst::FillRecentTasks);
    // Open follows the name box: enabled exactly while it is not empty.
    connect(txtJmeno, &QLineEdit::textChanged, this,
            [this](const QString& text) { cmdOpen->setEnabled(!text.isEmpty()); });
    keys_ = new plat::FocusKeyFilter(this);
    // A character that IsRefusedTaskNameChar refuses is turned into key 0, with a beep, before
    // txtJmeno gets it.
    keys_->keyPress = [](QWidget*, int& key) {
        if (key > 0 && IsRefusedTaskNameChar(char32_t(key))) {
            key = 0;
            plat::Beep();
        }
    };
    keys_->attach(txtJmeno);

    // 1. size and position
    restoreGeometry();
    // 2. the start-up choice
    HideFirstDialog = WholeNumber(Get(kKeyHideFirstDialog, QStringLiteral("0")), 0);
    // HideFirstDialog is shared state; any stored value that rounds to a number other than 0 ticks
    // the box.
    chkPristeNe->setChecked(HideFirstDialog != 0);
    // 3. texts
    setWindowTitle(T(45));
    Label5->setText(T(10));
    SSTab1->setTabText(0, T(45));
    SSTab1->setTabText(1, T(864));
    SSTab1->setTabText(2, T(865));
    Label4->setText(T(60));
    Label3->setText(T(59));
    Label2->setText(T(61));
    cmdChange->setText(T(7002));
    cmdDirDat->setText(T(7003));
    Label1->setText(T(866));
    Drive1->setToolTip(T(869));
    btnIcon->setToolTip(T(870));
    btnSmallIcon->setToolTip(T(871));
    btnReport->setToolTip(T(872));
    lstView2->setColumns({kUloha, kKomentar, kCas, kCesta}, {T(873), T(874), T(875), T(876)});
    lstView->setColumns({kUloha, kSlozka, kKomentar, kCas, kCesta}, {T(873), T(877), T(874), T(875), T(876)});
    // The text is wrapped by hand to chkShow's first-layout width, less 24 pixels; placeControls
    // later widens the box to its size hint.
    chkShow->setText(WrapToWidth(T(6053), chkShow->fontMetrics(),
                                 plat::TwipsToPixelsX(InitialFirstDialogLayout().chkShow.width) - 24));
    chkPristeNe->setText(T(867));
    cmdOpen->setText(T(868));
    cmdZrusit->setText(T(25));
    // 4. the folder of the existing tasks: the current directory, then the
    // data directory's drive, then the data directory itself (a folder that
    // cannot be shown is passed over).
    SetDriveQuietly(*Drive1, QDir::currentPath());
    // Each setPath may be refused and leave the tree where it was, so the current directory is the
    // fallback for the data directory.
    Dir1->setPath(QDir::currentPath());
    // This setDrive is not quiet. A change of drive runs FollowDrive, which moves the tree to that
    // drive's root, before setPath(DataDir) moves it on.
    Drive1->setDrive(DataDir);
    Dir1->setPath(DataDir);
    // 5.-7.
    FillRecentTasks();
    lblDirDat->setText(DataDir.trimmed());
    // The data folder can be changed only while no task window is open.
    cmdDirDat->setEnabled(!AnyTaskWindowOpen());
    SSTab1->setCurrentIndex(0);
    // chkShow belongs to tab 2; tabChanged shows it only there.
    chkShow->setVisible(false);
    cmdOpen->setEnabled(false);
    // placeControls does nothing while minWidth_ is 0, so the first full placing happens here,
    // with the minimum size and the texts in place.
    placeControls();
    // It opens on the new task's page: a name can be typed at once.
    txtJmeno->setFocus();
}

// ---- geometry ----

int frmFirst::TitleBarHeight() const { return style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, this); }

namespace {
int BorderOf(const QWidget* w) { return w->style()->pixelMetric(QStyle::PM_MdiSubWindowFrameWidth, nullptr, w); }
}  // namespace

// The outer size is the inside plus one frame width on each side, and the title bar for the
// height, all in twips. SetOuterSizeTwips applies the same sums in reverse.
int frmFirst::OuterWidthTwips() const { return plat::PixelsToTwipsX(width() + 2 * BorderOf(this)); }

int frmFirst::OuterHeightTwips() const {
    return plat::PixelsToTwipsY(height() + TitleBarHeight() + 2 * BorderOf(this));
}

void frmFirst::SetOuterSizeTwips(int w, int h) {
    resize(plat::TwipsToPixelsX(w) - 2 * BorderOf(this),
           plat::TwipsToPixelsY(h) - TitleBarHeight() - 2 * BorderOf(this));
}

void frmFirst::restoreGeometry() {
    // The first size ever shown is recorded once as the minimum. A stored 0 or a non-number counts
    // as not recorded, so the current size is measured and saved.
    minWidth_ = WholeNumber(Get("FirstDialogOrigWidth", QStringLiteral("0")), 0);
    if (minWidth_ == 0) {
        minWidth_ = OuterWidthTwips();
        Put("FirstDialogOrigWidth", minWidth_);
    }
    minHeight_ = WholeNumber(Get("FirstDialogOrigHeight", QStringLiteral("0")), 0);
    if (minHeight_ == 0) {
        minHeight_ = OuterHeightTwips();
        Put("FirstDialogOrigHeight", minHeight_);
    }
    setMinimumSize(plat::TwipsToPixelsX(minWidth_) - 2 * BorderOf(this),
                   plat::TwipsToPixelsY(minHeight_) - TitleBarHeight() - 2 * BorderOf(this));
    // A missing or unreadable stored size falls back to the minimum.
    SetOuterSizeTwips(WholeNumber(Get("FirstDialogWidth", QString::number(minWidth_)), minWidth_),
                      WholeNumber(Get("FirstDialogHeight", QString::number(minHeight_)), minHeight_));
    const int top = WholeNumber(Get("FirstDialogTop", QStringLiteral("-1")), -1);
    const int left = WholeNumber(Get("FirstDialogLeft", QStringLiteral("-1")), -1);
    // A missing or negative position centres the dialog; otherwise the stored top-left corner in
    // twips is used.
    if (top <= -1 || left <= -1) plat::CenterForm(*this);
    else move(plat::TwipsToPixelsX(left), plat::TwipsToPixelsY(top));
}

// Called from Open and Storno only, so closing by the close box keeps the last stored geometry.
void frmFirst::storeGeometry() {
    Put("FirstDialogWidth", OuterWidthTwips());
    Put("FirstDialogHeight", OuterHeightTwips());
    Put("FirstDialogLeft", plat::PixelsToTwipsX(pos().x()));
    Put("FirstDialogTop", plat::PixelsToTwipsY(pos().y()));
}

void frmFirst::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    placeControls();
}

void frmFirst::placeControls() {
    // placing_ stops re-entry: SetOuterSizeTwips below causes a resize event that would call back
    // in here.
    if (placing_ || minWidth_ == 0) return;
    placing_ = true;
    // Never smaller than at the first showing.
    if (OuterHeightTwips() < minHeight_) SetOuterSizeTwips(OuterWidthTwips(), minHeight_);
    if (OuterWidthTwips() < minWidth_) SetOuterSizeTwips(minWidth_, OuterHeightTwips());
    const int C = plat::PixelsToTwipsY(TitleBarHeight());
    const FirstDialogLayout l = PlaceFirstDialogControls(OuterWidthTwips(), OuterHeightTwips(), C);
    Place(Image1[0], l.Image1_0);
    Place(Label5, l.Label5);
    Place(SSTab1, l.SSTab1);
    Place(chkPristeNe, l.chkPristeNe);
    Place(Shape1, l.Shape1);
    Place(cmdOpen, l.cmdOpen);
    Place(cmdZrusit, l.cmdZrusit);
    // Shape1 sits behind the buttons; the hidden hand-back boxes below the inside.
    Shape1->lower();
    const int dy = SSTab1->tabBar()->sizeHint().height();
    Place(Image1[1], l.Image1_1, dy);
    Place(Label3, l.Label3, dy);
    Place(Label4, l.Label4, dy);
    Place(txtJmeno, l.txtJmeno, dy);
    Place(Label2, l.Label2, dy);
    Place(lblDirDat, l.lblDirDat, dy);
    Place(cmdChange, l.cmdChange, dy);
    Place(cmdDirDat, l.cmdDirDat, dy);
    Place(Label1, l.Label1, dy);
    Place(Dir1, l.Dir1, dy);
    // The caption of the folder boxes stays clear of them.
    Label1->resize(std::max(0, Dir1->x() - Label1->x() - 4), Label1->height() * 2);
    Place(Drive1, l.Drive1, dy);
    Place(Toolbar1, l.Toolbar1, dy);
    // Room for all three view buttons whatever the style's button size.
    Toolbar1->resize(std::max(Toolbar1->width(), Toolbar1->sizeHint().width()), Toolbar1->height());
    Place(lstView2, l.lstView2, dy);
    Place(lstView, l.lstView, dy);
    Place(chkShow, l.chkShow, dy);
    // The box grows to its size hint but never shrinks below the layout's rectangle.
    chkShow->resize(std::max(chkShow->width(), chkShow->sizeHint().width()),
                    std::max(chkShow->height(), chkShow->sizeHint().height()));
    // Columns are sized last, from the lists' new inner widths.
    sizeColumns();
    placing_ = false;
}

void frmFirst::sizeColumns() {
    const auto e = ExistingTaskColumnWidths(lstView2->innerWidth());
    lstView2->setColumnWidths(std::vector<int>(e.begin(), e.end()));
    const auto r = RecentTaskColumnWidths(lstView->innerWidth());
    lstView->setColumnWidths(std::vector<int>(r.begin(), r.end()));
}

// ---- lists ----

void frmFirst::FillExistingTasks() {
    // Runs on every change of Dir1. File1 is refilled alongside with the bare names.
    lstView2->clearItems();
    File1->clear();
    sizeColumns();
    const QString dir = Dir1->path();
    // Each match of *.kvx gives one row: the file name, the comment read from the file, the date,
    // and the full path that a click reads back.
    for (const std::string& name : plat::ListMatching(dir.toStdString(), "*.kvx")) {
        File1->addItem(QString::fromStdString(name));
        const QString full = JoinPath(dir, QString::fromStdString(name));
        const SplitPathResult split = SplitPath(full);
        lstView2->addItem({split.fileName, CommentOf(full), DateOf(full, *lstView2), full});
    }
    // The earlier sort column and order are kept across refills.
    lstView2->sortBy(lstView2->sortColumn(), lstView2->sortOrder());
    lstView2->deselectAll();
    // A new listing has no choice, so Open is turned off and the name box is emptied.
    cmdOpen->setEnabled(false);
    txtJmeno->clear();
}

void frmFirst::FillRecentTasks() {
    lstView->clearItems();
    sizeColumns();
    // Recent entries 1 to 20 are read one by one, and unused ones are skipped.
    for (int i = 1; i <= 20; ++i) {
        const QString value = RecentHistoryEntry(i);
        if (!RecentEntryUsed(value)) continue;
        const SplitPathResult split = SplitPath(value);
        if (FileExists(value)) {
            lstView->addItem({split.fileName, split.directory, CommentOf(value), DateOf(value, *lstView), value});
        } else if (chkShow->isChecked()) {
            // A file that no longer exists is listed greyed, with string 878 as its comment and no
            // date, only while chkShow is ticked.
            lstView->addItem({split.fileName, split.directory, T(878), QString(), value}, /*ghosted=*/true);
        }
    }
    lstView->sortBy(lstView->sortColumn(), lstView->sortOrder());
}

void frmFirst::headingClicked(TaskListView* list, int column) {
    // The date column newest first, every other column in ascending order.
    list->sortBy(column, column == list->columnOf(kCas) ? Qt::DescendingOrder : Qt::AscendingOrder);
}

void frmFirst::existingClicked(int row) {
    // The full path comes from the path column, not from the name that is shown.
    chosenExisting_ = lstView2->text(row, kCesta);
    cmdOpen->setEnabled(true);
}

void frmFirst::recentClicked(int row) {
    // A greyed row clears the choice and turns Open off, so a missing file cannot be handed back.
    if (lstView->isGhosted(row)) {
        chosenRecent_.clear();
        cmdOpen->setEnabled(false);
        return;
    }
    chosenRecent_ = lstView->text(row, kCesta);
    cmdOpen->setEnabled(true);
}

void frmFirst::driveChanged() { FollowDrive(*Drive1, *Dir1); }

void frmFirst::Toolbar1_ButtonClick(const QString& key) {
    if (key == QLatin1String("ICON")) lstView2->setView(TaskListView::View::LargeIcons);
    else if (key == QLatin1String("SMALLICON")) lstView2->setView(TaskListView::View::SmallIcons);
    else if (key == QLatin1String("REPORT")) lstView2->setView(TaskListView::View::Report);
    else return;
    // The buttons are ticked by key, so a call from code keeps the toolbar in step too. An unknown
    // key returns before this point.
    for (QAction* a : {btnIcon, btnSmallIcon, btnReport}) a->setChecked(a->objectName() == key);
}

// Changing tab turns Open off and clears both selections. chosenExisting_ and chosenRecent_ keep
// their values but stay unused until a new click turns Open on.
void frmFirst::tabChanged(int index) {
    cmdOpen->setEnabled(false);
    txtJmeno->clear();
    lstView2->deselectAll();
    lstView->deselectAll();
    chkShow->setVisible(index == 2);
}

// ---- buttons ----

void frmFirst::cmdChange_Click() {
    // TaskDir serves as a hand-over slot: it is set from the label, possibly replaced by
    // ChooseTaskDirectory, read back, and then emptied again.
    TaskDir = lblDirDat->text().trimmed();
    ChooseTaskDirectory();  // frmDirDat2: TaskDir replaced on OK, kept on Storno
    lblDirDat->setText(TaskDir.trimmed());
    TaskDir.clear();
}

void frmFirst::cmdDirDat_Click() {
    // The label is refreshed from DataDir whatever the dialog did.
    ShowTaskDirDialog();
    lblDirDat->setText(DataDir.trimmed());
}

void frmFirst::storeFirstDialog() {
    HideFirstDialog = chkPristeNe->isChecked() ? 1 : 0;
    Put(kKeyHideFirstDialog, HideFirstDialog);
}

void frmFirst::cmdOpen_Click() {
    storeFirstDialog();
    storeGeometry();
    // Tabs 2 and 1 hand back a full path in txtFN with txtDir empty. Tab 0 hands back the typed
    // name and the folder shown in lblDirDat.
    switch (SSTab1->currentIndex()) {
    case 2:
        txtFN->setText(chosenRecent_);
        txtDir->clear();
        break;
    case 1:
        txtFN->setText(chosenExisting_);
        txtDir->clear();
        break;
    default:
        txtFN->setText(txtJmeno->text().trimmed());
        txtDir->setText(lblDirDat->text().trimmed());
        break;
    }
    QDialog::accept();
}

void frmFirst::cmdZrusit_Click() {
    storeFirstDialog();
    storeGeometry();
    txtFN->clear();
    txtDir->clear();
    QDialog::reject();
}

// Esc goes through Storno, so the start-up choice and the geometry are stored as on a click.
void frmFirst::reject() { cmdZrusit_Click(); }  // Esc

void frmFirst::closeEvent(QCloseEvent* event) {
    // The title bar's close box: no choice, and nothing is stored.
    if (isVisible()) {
        txtFN->clear();
        txtDir->clear();
        QDialog::done(QDialog::Rejected);
    }
    event->accept();
}

}  // namespace kv
