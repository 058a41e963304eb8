#include "common/texts.h"
#include "main/panel/mdichildmerid.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDateTime>
#include <QFileInfo>
#include <QFrame>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QStyle>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <functional>
#include <memory>
#include <optional>

#include "common/files.h"
#include "common/numbers.h"
#include "common/statusbar.h"
#include "common/text.h"
#include "main/core/optionsupport.h"
#include "main/core/convertmessage.h"
#include "main/core/artwork.h"
#include "main/core/frminfo3.h"
#include "main/core/maincommands.h"
#include "main/core/mdimerid.h"
#include "main/core/opentasks.h"
#include "main/core/recent.h"
#include "main/core/savetask.h"
#include "main/core/shared_state.h"
#include "main/core/taskopen.h"
#include "main/input/frmfilebox1.h"
#include "main/panel/overview_tree.h"
#include "main/panel/panel_programs.h"
#include "main/panel/run_solver.h"
#include "main/panel/scheme_picture.h"
#include "main/panel/treepictures.h"
#include "main/task/convert.h"
#include "main/task/records.h"
#include "main/task/taskfile.h"
#include "platform/core/filetable.h"
#include "platform/core/files.h"
#include "platform/qt/forms.h"
#include "platform/qt/launcher.h"
#include "platform/qt/picturebox.h"
#include "platform/qt/settings.h"
#include "platform/qt/strings.h"
#include "platform/qt/twips.h"
#include "platform/qt/ui.h"

namespace kv {

namespace {

// Under a failed write of the task file, what it has not taken.
constexpr int kCommentNotSavedText = 24996;
constexpr int kGridSettingsNotSavedText = 24997;


void Geo(QWidget* w, double left, double top, double width, double height) {
    plat::SetGeometryTwips(*w, left, top, width, height);
}

QFrame* Panel(QWidget* parent, const QString& name, QFrame::Shadow shadow = QFrame::Raised) {
    auto* f = plat::MakeControl<QFrame>(parent, name);
    f->setFrameShape(QFrame::Panel);
    f->setFrameShadow(shadow);
    return f;
}

}  // namespace

PanelColumnLayout ComputePanelColumnLayout(double W, double H) {
    PanelColumnLayout l;
    l.W = std::max(W, double(kPanelMinWidth));
    l.H = std::max(H, double(kPanelMinHeight));
    l.text1Width = l.W - 6950;
    l.treeWidth = l.text1Width;
    l.treeHeight = l.H - 1450;
    const double t = l.text1Width;
    l.expandLeft = 6600;
    l.expandWidth = (t - 120) / 3.5;
    l.collapsWidth = l.expandWidth;
    l.assemblyWidth = (t - 120 - l.expandWidth - l.collapsWidth) / 2;
    l.resultsWidth = l.assemblyWidth;
    l.assemblyLeft = l.expandLeft + l.expandWidth + 40;
    l.resultsLeft = l.assemblyLeft + l.assemblyWidth + 40;
    l.collapsLeft = l.resultsLeft + l.resultsWidth + 40;
    l.transformWidth = l.treeWidth - 600;
    return l;
}

MDIchildMerid::MDIchildMerid() {
    setObjectName(QStringLiteral("MDIchildMerid"));
    setAttribute(Qt::WA_DeleteOnClose, false);
    setWindowIcon(QIcon(ProductPicture(32)));
    buildControls();
    buildMenus();
    SetCaptions();
    LoadBackground();
}

MDIchildMerid::~MDIchildMerid() {
    // The menu bar lives in the main window while the panel is active.
    delete menuBar;
}

void MDIchildMerid::buildControls() {
    Panel3D1 = Panel(this, QStringLiteral("Panel3D1"));
    Geo(Panel3D1, 90, 90, 6390, 4950);

    SSPanel3 = Panel(Panel3D1, QStringLiteral("SSPanel3"));
    Geo(SSPanel3, 0, 0, 6375, 780);
    Image2 = plat::MakeControl<QLabel>(SSPanel3, QStringLiteral("Image2"));
    Image2->hide();
    Image1 = plat::MakeControl<QLabel>(SSPanel3, QStringLiteral("Image1"));
    Geo(Image1, 90, 120, 6165, 495);
    Image1->setScaledContents(true);
    Image2->setPixmap(PanelBackgroundPicture(Image1->size()));
    Label4 = plat::MakeControl<QLabel>(SSPanel3, QStringLiteral("Label4"));
    Geo(Label4, 195, 220, 5985, 390);
    QFont bold = Label4->font();
    bold.setBold(true);
    bold.setPointSizeF(bold.pointSizeF() * 1.3);
    Label4->setFont(bold);
    Label4->setTextFormat(Qt::PlainText);

    SSPanel4 = Panel(Panel3D1, QStringLiteral("SSPanel4"));
    Geo(SSPanel4, 0, 1020, 6375, 1680);
    Label1 = plat::MakeControl<QLabel>(SSPanel4, QStringLiteral("Label1"));
    Geo(Label1, 120, 80, 1440, 300);
    SSPanel5 = Panel(Panel3D1, QStringLiteral("SSPanel5"), QFrame::Sunken);
    Geo(SSPanel5, 0, 1335, 6375, 1395);
    txtKomentar = plat::MakeControl<QPlainTextEdit>(SSPanel5, QStringLiteral("txtKomentar"));
    Geo(txtKomentar, 120, 120, 6105, 1140);
    txtKomentar->setTabChangesFocus(true);

    Panel3D3 = Panel(Panel3D1, QStringLiteral("Panel3D3"));
    Geo(Panel3D3, 0, 2940, 3390, 1960);
    imgData = plat::MakeControl<QPushButton>(Panel3D3, QStringLiteral("imgData"));
    Geo(imgData, 210, 300, 1935, 555);
    imgVypocet = plat::MakeControl<QPushButton>(Panel3D3, QStringLiteral("imgVypocet"));
    Geo(imgVypocet, 210, 1080, 1935, 555);
    SSPanel2 = Panel(Panel3D1, QStringLiteral("SSPanel2"));
    Geo(SSPanel2, 3360, 2940, 3000, 1960);
    imgProtocol = plat::MakeControl<QPushButton>(SSPanel2, QStringLiteral("imgProtocol"));
    Geo(imgProtocol, 840, 300, 1935, 555);
    imgGrafika = plat::MakeControl<QPushButton>(SSPanel2, QStringLiteral("imgGrafika"));
    Geo(imgGrafika, 840, 1080, 1935, 555);
    QStyle* st = style();
    imgData->setIcon(st->standardIcon(QStyle::SP_FileDialogDetailedView));
    imgVypocet->setIcon(st->standardIcon(QStyle::SP_MediaPlay));
    imgProtocol->setIcon(st->standardIcon(QStyle::SP_FileDialogContentsView));
    imgGrafika->setIcon(st->standardIcon(QStyle::SP_DesktopIcon));

    // The picture sits between the two button panels, above both.
    picScheme = plat::MakeControl<plat::PictureBox>(Panel3D1, QStringLiteral("picScheme"));
    Geo(picScheme, 2340, 3060, 1632, 1632);
    // Clicking or tabbing into the picture redraws it from the solver input.
    picScheme->setFocusPolicy(Qt::StrongFocus);
    const plat::CrossLines cross = plat::MakeCrossLines(*picScheme);
    Line1 = cross.Line1;
    Line2 = cross.Line2;
    picScheme->raise();
    auto reload = [this] {
        LoadScheme(WorkingTaskStem(*this) + QStringLiteral("trn"));
        QuickPaint();
    };
    connect(picScheme, &plat::PictureBox::doubleClicked, this, reload);
    connect(picScheme, &plat::PictureBox::focusGained, this, reload);

    Text1 = plat::MakeControl<QLabel>(this, QStringLiteral("Text1"));
    Text1->setFrameShape(QFrame::Panel);
    Text1->setFrameShadow(QFrame::Raised);
    Geo(Text1, 6600, 90, 4635, 330);
    cmdExpand = plat::MakeControl<QPushButton>(this, QStringLiteral("cmdExpand"));
    cmdAssembly = plat::MakeControl<QPushButton>(this, QStringLiteral("cmdAssembly"));
    cmdResults = plat::MakeControl<QPushButton>(this, QStringLiteral("cmdResults"));
    cmdCollaps = plat::MakeControl<QPushButton>(this, QStringLiteral("cmdCollaps"));
    TreeView1 = plat::MakeControl<QTreeWidget>(this, QStringLiteral("TreeView1"));
    TreeView1->setHeaderHidden(true);
    // A node wider than the tree scrolls sideways, as a tree view does,
    // rather than losing its end ("… není číslo.").
    TreeView1->header()->setStretchLastSection(false);
    TreeView1->header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    Geo(TreeView1, 6600, 780, 4635, 4200);
    cmdTransform = plat::MakeControl<QPushButton>(this, QStringLiteral("cmdTransform"));
    Geo(cmdTransform, 6900, 3720, 4080, 915);
    cmdTransform->hide();

    txtGPN = plat::MakeControl<QLineEdit>(this, QStringLiteral("txtGPN"));
    txtGPN->hide();
    for (int i = 0; i < 3; ++i) {
        txtGR[size_t(i)] = plat::MakeArrayControl<QLineEdit>(this, QStringLiteral("txtGR"), i);
        txtGR[size_t(i)]->hide();
        txtGL[size_t(i)] = plat::MakeArrayControl<QLineEdit>(this, QStringLiteral("txtGL"), i);
        txtGL[size_t(i)]->hide();
    }

    connect(cmdAssembly, &QPushButton::clicked, this, [this] { TreeButtonClick(true, false); });
    connect(cmdResults, &QPushButton::clicked, this, [this] { TreeButtonClick(false, true); });
    connect(cmdExpand, &QPushButton::clicked, this, [this] { TreeButtonClick(true, true); });
    connect(cmdCollaps, &QPushButton::clicked, this, [this] { TreeButtonClick(false, false); });
    connect(cmdTransform, &QPushButton::clicked, this, &MDIchildMerid::cmdTransform_Click);
    connect(imgData, &QPushButton::clicked, this, &MDIchildMerid::EditData);
    connect(TreeView1, &QTreeWidget::itemDoubleClicked, this, [this] { TreeView1_DblClick(); });
    // The buttons act on this panel's own task. Whatever a calculation did
    // to the task's files, the panel shows them as they are now.
    connect(imgVypocet, &QPushButton::clicked, this, [this] {
        RunSolver(WorkingTaskStem(*this));
        RefreshAfterCalc();
    });
    connect(imgGrafika, &QPushButton::clicked, this, [this] { StartGraphics(WorkingTaskStem(*this), 0); });
    connect(imgProtocol, &QPushButton::clicked, this, [this] { ShowProtocolCommand(WorkingTaskStem(*this)); });

    // The comment: the whole text selected on entry, Enter refused, the
    // task file written when it is left, where the boxes differ from what
    // the file took last.
    keys_ = new plat::FocusKeyFilter(this);
    keys_->gotFocus = [this](QWidget*) { txtKomentar->selectAll(); };
    keys_->lostFocus = [this](QWidget*) {
        if (unloaded_) return;
        // Left as the task file took it last: there is nothing to write, and
        // a box about a write that fails (its folder gone) would take the
        // press that moved the focus (a menu's item, a button, another
        // window), which would then do nothing.
        if (boxTexts() == saved_) return;
        // Left by a press on the window's own frame (its title bar, its
        // close box): a message now would take the click, so the window
        // would neither close nor move. The write waits until the press
        // ends; a window closed by it writes, and tells, once as it closes.
        // The frame takes the focus as it is pressed.
        auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget());
        if (sub && QGuiApplication::mouseButtons() != Qt::NoButton && QApplication::focusWidget() == sub) {
            WriteWhenThePressEnds();
            return;
        }
        WriteTaskFileFromBoxes();
    };
    keys_->keyPress = [](QWidget*, int& key) {
        if (key == 13) {
            key = 0;
            plat::Beep();
        }
    };
    keys_->attach(txtKomentar);
}

void MDIchildMerid::buildMenus() {
    menuBar = new QMenuBar;
    menuBar->setObjectName(QStringLiteral("panelMenuBar"));
    auto menu = [this](const QString& name) {
        QMenu* m = menuBar->addMenu(QString());
        m->setObjectName(name);
        return m;
    };
    auto item = [](QMenu* m, const QString& base, int index, bool separator) {
        QAction* a = m->addAction(QString());
        a->setObjectName(plat::ControlArrayName(base, index));
        a->setSeparator(separator);
        return a;
    };

    mnuSoubor = menu(QStringLiteral("mnuSoubor"));
    for (int i = 0; i < 9; ++i) {
        const bool sep = i == 4 || i == 7;
        mnuSouborItem[size_t(i)] = item(mnuSoubor, QStringLiteral("mnuSouborItem"), i, sep);
        if (!sep) connect(mnuSouborItem[size_t(i)], &QAction::triggered, this, [this, i] { mnuSouborItem_Click(i); });
    }
    mnuSouborItem[0]->setShortcut(QKeySequence(QStringLiteral("Ctrl+N")));
    mnuSouborItem[1]->setShortcut(QKeySequence(QStringLiteral("Ctrl+O")));
    mnuSouborItem[2]->setShortcut(QKeySequence(QStringLiteral("Ctrl+Q")));
    for (int i = 0; i < 5; ++i) {
        QAction* a = item(mnuSoubor, QStringLiteral("mnuRecentFile"), i, i == 0);
        a->setVisible(false);
        mnuRecentFile[size_t(i)] = a;
        if (i > 0) connect(a, &QAction::triggered, this, [a] { OpenRecentTask(RecentItemPath(a)); });
    }

    mnuData = menu(QStringLiteral("mnuData"));
    for (int i : {2, 5, 6}) {
        mnuDataItem[size_t(i)] = item(mnuData, QStringLiteral("mnuDataItem"), i, i == 5);
    }
    connect(mnuDataItem[2], &QAction::triggered, this, [this] { mnuDataItem_Click(2); });
    connect(mnuDataItem[6], &QAction::triggered, this, [this] { mnuDataItem_Click(6); });
    connect(mnuData, &QMenu::aboutToShow, this, [this] {
        // A minimised task window offers no editing.
        const bool on = !ActiveChildMinimised();
        mnuDataItem[2]->setEnabled(on);
        mnuDataItem[6]->setEnabled(on);
    });

    mnuVypocet = menu(QStringLiteral("mnuVypocet"));
    for (int i : {0, 5, 6, 7, 8, 10}) {
        if (i == 7) {
            QMenu* sub = mnuVypocet->addMenu(QString());
            sub->setObjectName(QStringLiteral("mnuPorovnani"));
            mnuVypocetItem[7] = sub->menuAction();
            mnuVypocetItem[7]->setObjectName(QStringLiteral("mnuVypocetItem_7"));
            mnuEvalora = sub->addAction(QStringLiteral("ČSN 730540 (CZ)"));
            mnuEvalora->setObjectName(QStringLiteral("mnuEvalora"));
            mnuEvalisk = sub->addAction(QStringLiteral("STN 730540 (SK)"));
            mnuEvalisk->setObjectName(QStringLiteral("mnuEvalisk"));
            connect(mnuEvalora, &QAction::triggered, this, [] { EvaluateActiveTask(QStringLiteral("evalora.exe")); });
            connect(mnuEvalisk, &QAction::triggered, this, [] { EvaluateActiveTask(QStringLiteral("evalisk.exe")); });
            // Opening the comparison submenu counts as choosing its item.
            connect(sub, &QMenu::aboutToShow, this, [this] { mnuVypocetItem_Click(7); });
            continue;
        }
        const bool sep = i == 6 || i == 8;
        mnuVypocetItem[size_t(i)] = item(mnuVypocet, QStringLiteral("mnuVypocetItem"), i, sep);
        if (!sep) connect(mnuVypocetItem[size_t(i)], &QAction::triggered, this, [this, i] { mnuVypocetItem_Click(i); });
    }
    connect(mnuVypocet, &QMenu::aboutToShow, this, &MDIchildMerid::CalcMenuOpening);
    mnuVypocetItem[0]->setShortcut(QKeySequence(QStringLiteral("Ctrl+W")));

    mnuGrafika = menu(QStringLiteral("mnuGrafika"));
    for (int i = 0; i < 10; ++i) {
        const bool sep = i == 2 || i == 6;
        mnuGrafikaItem[size_t(i)] = item(mnuGrafika, QStringLiteral("mnuGrafikaItem"), i, sep);
        if (!sep) connect(mnuGrafikaItem[size_t(i)], &QAction::triggered, this, [this, i] { mnuGrafikaItem_Click(i); });
    }
    connect(mnuGrafika, &QMenu::aboutToShow, this, [this] {
        const bool on = !ActiveChildMinimised();
        for (int i : {0, 1, 3, 4, 5, 7, 8, 9}) mnuGrafikaItem[size_t(i)]->setEnabled(on);
    });

    mnuOkna = menu(QStringLiteral("mnuOkna"));
    for (int i = 0; i < 3; ++i) {
        mnuOknaItem[size_t(i)] = item(mnuOkna, QStringLiteral("mnuOknaItem"), i, false);
        connect(mnuOknaItem[size_t(i)], &QAction::triggered, this, [this, i] { mnuOknaItem_Click(i); });
    }
    connect(mnuOkna, &QMenu::aboutToShow, this, &MDIchildMerid::fillWindowList);

    mnuKatalog = AddCatalogueMenu(menuBar, this, mnuKatalItem);
    help_ = AddHelpMenu(menuBar, this, QStringLiteral("mnuHelp"), QStringLiteral("mnuHelpItem"), mnuHelpItem);
    mnuHelp = help_.menu;
    mnuPozCSN = help_.csn;
    mnuPozSTN = help_.stn;
}

void MDIchildMerid::SetCaptions() {
    Label1->setText(T(282));
    imgData->setText(T(952));
    imgVypocet->setText(T(284));
    imgGrafika->setText(T(285));
    imgProtocol->setText(T(953));
    Text1->setText(QStringLiteral(" ") + T(6510));
    TreeView1->setToolTip(T(8972));
    cmdExpand->setText(T(9184));
    cmdAssembly->setText(T(9185));
    cmdResults->setText(T(9186));
    cmdCollaps->setText(T(9187));
    cmdTransform->setText(T(15112));
    mnuSoubor->setTitle(T(31));
    const std::pair<int, int> file[] = {{0, 32}, {1, 33}, {2, 7004}, {3, 286}, {5, 287}, {6, 15305}, {8, 35}};
    for (auto [i, id] : file) mnuSouborItem[size_t(i)]->setText(T(id));
    mnuData->setTitle(T(288));
    mnuDataItem[2]->setText(T(956));
    mnuDataItem[6]->setText(T(290));
    mnuVypocet->setTitle(T(291));
    mnuVypocetItem[0]->setText(T(292));
    mnuVypocetItem[5]->setText(T(293));
    mnuVypocetItem[7]->setText(T(294));
    mnuVypocetItem[10]->setText(T(290));
    mnuGrafika->setTitle(T(295));
    const std::pair<int, int> graf[] = {{0, 296}, {1, 297}, {3, 298}, {4, 299}, {5, 958}, {7, 300}, {8, 301}, {9, 959}};
    for (auto [i, id] : graf) mnuGrafikaItem[size_t(i)]->setText(T(id));
    mnuOkna->setTitle(T(302));
    mnuOknaItem[0]->setText(T(303));
    mnuOknaItem[1]->setText(T(304));
    mnuOknaItem[2]->setText(T(305));
    SetCatalogueMenuCaptions(mnuKatalog, mnuKatalItem);
    SetHelpMenuCaptions(help_, mnuHelpItem);
}

void MDIchildMerid::LoadBackground() {
    Label4->setAlignment(Qt::AlignVCenter |
                         (PanelOptionNumber("CenterName", 1) == 1 ? Qt::AlignHCenter : Qt::AlignRight));
    switch (PanelOptionNumber("Background", 2)) {
    case 0:
        Image1->setPixmap(Image2->pixmap());
        break;
    case 1: {
        const QString name = plat::GetSetting(AppKey(), QStringLiteral("Settings"),
                                              QStringLiteral("BackgroundName"));
        Image1->setPixmap(PanelBackgroundPicture(name));  // unreadable: no picture
        break;
    }
    default:
        Image1->clear();
        break;
    }
    plat::ResizeTwips(*this, kPanelMinWidth, kPanelMinHeight);
}

QSize MDIchildMerid::sizeHint() const {
    return QSize(plat::TwipsToPixelsX(kPanelMinWidth), plat::TwipsToPixelsY(kPanelMinHeight));
}

QString MDIchildMerid::tag() const { return property("Tag").toString(); }
void MDIchildMerid::setTag(const QString& tag) { setProperty("Tag", tag); }

QString MDIchildMerid::komentar() const { return txtKomentar->toPlainText(); }
void MDIchildMerid::setKomentar(const QString& text) { txtKomentar->setPlainText(text); }

QString MDIchildMerid::gridSetting(int index) const {
    if (index == 0) return txtGPN->text();
    if (index >= 1 && index <= 3) return txtGR[size_t(index - 1)]->text();
    if (index >= 4 && index <= 6) return txtGL[size_t(index - 4)]->text();
    return {};
}

void MDIchildMerid::setGridSetting(int index, const QString& text) {
    if (index == 0) txtGPN->setText(text);
    else if (index >= 1 && index <= 3) txtGR[size_t(index - 1)]->setText(text);
    else if (index >= 4 && index <= 6) txtGL[size_t(index - 4)]->setText(text);
}

QAction* MDIchildMerid::recentFileItem(int index) {
    return index >= 0 && index < 5 ? mnuRecentFile[size_t(index)] : nullptr;
}

namespace {

// Runs `act` once, after the press of the mouse that is down now has ended
// and whatever its release set off has run; then goes.
class AfterThePress : public QObject {
public:
    AfterThePress(QObject* owner, std::function<void()> act) : QObject(owner), act_(std::move(act)) {
        qApp->installEventFilter(this);
    }
    ~AfterThePress() override { qApp->removeEventFilter(this); }
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::MouseButtonRelease && !done_) {
            done_ = true;
            QTimer::singleShot(0, parent(), [act = act_] { act(); });
            deleteLater();
        }
        return false;
    }

private:
    std::function<void()> act_;
    bool done_ = false;
};

}  // namespace

void MDIchildMerid::WriteWhenThePressEnds() {
    QPointer<MDIchildMerid> self(this);
    new AfterThePress(this, [self] {
        if (self && !self->unloaded_) self->WriteTaskFileFromBoxes();
    });
}

MDIchildMerid::BoxTexts MDIchildMerid::boxTexts() const {
    BoxTexts texts;
    texts[0] = komentar();
    for (int i = 0; i < 7; ++i) texts[size_t(1 + i)] = gridSetting(i);
    return texts;
}

bool MDIchildMerid::WriteTaskFileFromBoxes(const QString& file) {
    const QString target = file.isEmpty() ? WorkingTaskFile(*this) : file;
    const BoxTexts boxes = boxTexts();
    TaskFileContent c;
    // A pasted comment may hold line breaks; the writer keeps it one line.
    c.comment = boxes[0].toStdString();
    c.limit = boxes[1].toStdString();
    for (int i = 0; i < 3; ++i) {
        c.ratio[size_t(i)] = boxes[size_t(2 + i)].toStdString();
        c.length[size_t(i)] = boxes[size_t(5 + i)].toStdString();
    }
    plat::FileErrorKind error = plat::FileErrorKind::None;
    const TaskFileWrite written = WriteTaskFileWithReason(target.toStdString(), c, &error);
    if (written == TaskFileWrite::Ok) {
        saved_ = boxes;
        toldUnsaved_.reset();
        return true;
    }
    QString reason = TaskFolderGoneReason(target);
    if (reason.isEmpty()) reason = NotARegularTaskFileReason({target});
    if (reason.isEmpty()) {
        switch (written) {
        case TaskFileWrite::FileReadOnly: reason = T(24975).arg(ShownTaskPath(target)); break;
        case TaskFileWrite::FolderReadOnly: reason = T(24976).arg(ShownTaskPath(QFileInfo(target).path())); break;
        default: reason = FileErrorText(error); break;
        }
    }
    // Leaving the comment and closing the window, or closing it while a
    // message about the comment stands, would tell the same again; a
    // failure of another cause is news.
    const UnsavedTold told{boxes, reason};
    if (toldUnsaved_ == told) return false;
    toldUnsaved_ = told;
    QString text = T(306) + kCrLf + kCrLf + reason + kCrLf;
    // What the task file does not hold now is lost with the window.
    if (boxes[0] != saved_[0]) text += kCrLf + T(kCommentNotSavedText) + kCrLf;
    else if (boxes != saved_) text += kCrLf + T(kGridSettingsNotSavedText) + kCrLf;
    plat::Beep();
    plat::MsgBox(text, plat::vbExclamation, T(28));
    return false;
}

void MDIchildMerid::setPanelControlsEnabled(bool on) {
    for (QWidget* w : std::initializer_list<QWidget*>{Label4, imgData, imgVypocet, imgGrafika, imgProtocol, txtKomentar, Text1})
        w->setEnabled(on);
}

void MDIchildMerid::clearStatusPanels() {
    MDIMerid* main = MainWindow();
    if (!main) return;
    const char* keys[] = {"PNLDATA", "PNLVYPOCET", "PNLGRAF"};
    for (const char* k : keys) main->Status->Panels(QString::fromLatin1(k))->setText(QString());
    for (const char* k : keys) main->Status->Panels(QString::fromLatin1(k))->setToolTip(QString());
}

static void SetComp(bool on) {
    if (MDIMerid* main = MainWindow())
        if (QToolButton* b = main->Button(QStringLiteral("COMP"))) b->setEnabled(on);
}

bool MDIchildMerid::crossShown() const { return !Line1->isHidden() && !Line2->isHidden(); }

void MDIchildMerid::activatePanel() {
    plat::HourglassGuard hourglass;
    LoadScheme(WorkingTaskStem(*this) + QStringLiteral("trn"));
    QuickPaint();
    setPanelControlsEnabled(true);
    TreeView1->setIconSize(QSize(16, 16));
    if (TreeView1->topLevelItemCount() == 0) FillOverviewTree(false, false);
    UpdateFileInfo();
    SetComp(true);
}

void MDIchildMerid::deactivatePanel() {
    plat::HourglassGuard hourglass;
    setPanelControlsEnabled(false);
    clearStatusPanels();
    TreeView1->setIconSize(QSize(0, 0));
    SetComp(false);
}

// The last change of a file that holds at least one byte; none otherwise.
static std::optional<QDateTime> LastChange(const QString& path) {
    const auto resolved = plat::ResolveNoCase(path.toStdString());
    if (!resolved) return std::nullopt;
    const QFileInfo info(QString::fromStdString(*resolved));
    if (!info.isFile() || info.size() < 1) return std::nullopt;
    return info.lastModified();
}

// A date and time as the status panels show it: the system's short date and
// time, or both in digits ("14.12.2026, 7:28").
static QString StatusDateTime(const QDateTime& changed, bool digits) {
    if (digits) return NumericDate(changed.date()) + QStringLiteral(", ") + NumericTime(changed.time());
    return ShortDateTime(changed);
}

void MDIchildMerid::UpdateFileInfo() {
    MDIMerid* main = MainWindow();
    if (!main) return;
    const QString s = WorkingTaskStem(*this);
    struct Row { const char* key; const char* ext; int prefix, missing, tip; };
    const Row rows[] = {{"PNLDATA", "DT1", 313, 314, 15099},
                        {"PNLVYPOCET", "OUT", 315, 316, 15100},
                        {"PNLGRAF", "TEP", 317, 318, 15101}};
    std::optional<QDateTime> changed[3];
    for (int i = 0; i < 3; ++i) changed[i] = LastChange(s + QString::fromLatin1(rows[i].ext));
    // One format for the three panels: the system's text where every dated
    // panel shows it whole, else digits in all of them (a locale that spells
    // the month or adds seconds, as the C locale does, would otherwise give
    // one panel the system's text and its neighbour the digits).
    bool digits = false;
    for (int i = 0; i < 3; ++i) {
        const StatusPanel* panel = main->Status->Panels(QString::fromLatin1(rows[i].key));
        if (changed[i] && !panel->fits(T(rows[i].prefix) + StatusDateTime(*changed[i], false))) digits = true;
    }
    for (int i = 0; i < 3; ++i) {
        const Row& r = rows[i];
        main->Status->Panels(QString::fromLatin1(r.key))
            ->setText(changed[i] ? T(r.prefix) + StatusDateTime(*changed[i], digits) : T(r.missing));
    }
    for (const Row& r : rows) main->Status->Panels(QString::fromLatin1(r.key))->setToolTip(T(r.tip));
}

void MDIchildMerid::CheckOldLayout() {
    const std::string s = WorkingTaskStem(*this).toStdString();
    for (const char* ext : {"DT1", "DT2", "DT3", "DT4"})
        if (!plat::FileExistsNoCase(s + ext)) return;
    if (HasOldLayoutLengths(plat::FileLengthNoCase(s + "DT3"), plat::FileLengthNoCase(s + "DT4"))) {
        cmdTransform->show();
        TreeView1->setEnabled(false);
        picScheme->Cls();
        Line1->show();
        Line2->show();
    } else {
        cmdTransform->hide();
        TreeView1->setEnabled(true);
    }
}

void MDIchildMerid::LoadScheme(const QString& path) {
    plat::HourglassGuard hourglass;
    const std::string p = path.toStdString();
    scheme_ = trn::LoadSchemeModel(plat::ResolveNoCase(p).value_or(p));
}

void MDIchildMerid::QuickPaint() {
    plat::HourglassGuard hourglass;
    picScheme->Cls();
    if (!scheme_.loaded()) {
        Line1->show();
        Line2->show();
        return;
    }
    Line1->hide();
    Line2->hide();
    picScheme->SetDrawList(
        SchemePolygons(scheme_, picScheme->ScaleWidthTwips(), picScheme->ScaleHeightTwips()));
}

QTreeWidgetItem* MDIchildMerid::treeNode(const QString& key) const { return treeItems_.value(key); }

void MDIchildMerid::FillOverviewTree(bool ShowInputs, bool ShowResults) {
    CheckOldLayout();
    TreeView1->clear();
    treeItems_.clear();
    const OverviewTree tree =
        BuildOverviewTree(WorkingTaskStem(*this).toStdString(), ShowInputs, ShowResults,
                          [](int id) { return T(id).toStdString(); },
                          SystemDecimalSeparator().toLatin1());
    if (tree.inputCannotOpen) {
        plat::Beep();
        plat::MsgBox(T(6505), plat::vbCritical | plat::vbOKOnly, T(28));
        return;
    }
    for (const OverviewNode& n : tree.nodes) {
        const QString key = QString::fromStdString(n.key);
        QTreeWidgetItem* parent = treeItems_.value(QString::fromStdString(n.parent));
        auto* item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(TreeView1);
        item->setText(0, QString::fromStdString(n.text));
        item->setData(0, kTreeKeyRole, key);
        item->setData(0, kTreePictureRole, n.picture);
        if (!pictures_.contains(n.picture)) pictures_.insert(n.picture, OverviewPicture(n.picture));
        item->setIcon(0, pictures_.value(n.picture));
        treeItems_.insert(key, item);
    }
    // Showing a node unfolds its ancestors; the last one shown is scrolled to.
    QTreeWidgetItem* last = nullptr;
    for (const OverviewNode& n : tree.nodes) {
        if (!n.madeVisible) continue;
        last = treeItems_.value(QString::fromStdString(n.key));
        for (QTreeWidgetItem* p = last->parent(); p; p = p->parent()) p->setExpanded(true);
    }
    // The input root ends unfolded, its groups as they were.
    if (QTreeWidgetItem* d = treeItems_.value(QStringLiteral("D"))) d->setExpanded(true);
    if (last) TreeView1->scrollToItem(last);
}

void MDIchildMerid::TreeButtonClick(bool ShowInputs, bool ShowResults) {
    // Without the task's folder the tree would show the task as never
    // entered; the folder is named and the tree stays as it was.
    if (ReportTaskFolderGone(WorkingTaskFile(*this), T(76))) return;
    FillOverviewTree(ShowInputs, ShowResults);
}

void MDIchildMerid::cmdTransform_Click() {
    // Nothing to convert where the task's folder is gone: it is named
    // before the question.
    if (ReportTaskFolderGone(WorkingTaskFile(*this), T(76))) return;
    const int answer = plat::MsgBox(T(15115) + QStringLiteral("\r\n\r\n") + T(15116),
                                    plat::vbYesNo | plat::vbQuestion, T(1536));
    if (answer != plat::vbYes) return;
    const std::string s = WorkingTaskStem(*this).toStdString();
    // stem.MMV is left to the monthly editor: its opener converts the file
    // before the form opens it, whichever form asks for it.
    const ConvertOutcome dt3 = TransformDt3(s + "DT3");
    ShowConvertMessage(dt3.message);
    if (dt3.result != 0) return;
    const ConvertOutcome dt4 = TransformDt4(s + "DT4");
    ShowConvertMessage(dt4.message);
    if (dt4.result != 0) return;
    // Rebuilding tests the lengths again: the button goes, the tree is enabled.
    FillOverviewTree(false, false);
    LoadScheme(WorkingTaskStem(*this) + QStringLiteral("trn"));
    QuickPaint();
    plat::MsgBox(T(15117) + QStringLiteral("\r\n") + T(15118), plat::vbInformation | plat::vbOKOnly,
                 T(167));
}

void MDIchildMerid::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // The window with its frame starts at the smallest size and springs back
    // to it when made smaller.
    // The boxes hold what the task file holds when the window first shows.
    if (!shown_) {
        shown_ = true;
        saved_ = boxTexts();
    }
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget()); sub && !sized_) {
        sized_ = true;
        const QSize min(plat::TwipsToPixelsX(kPanelMinWidth), plat::TwipsToPixelsY(kPanelMinHeight));
        sub->setMinimumSize(min);
        sub->resize(min);
    }
}

void MDIchildMerid::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    layoutColumn();
}

void MDIchildMerid::layoutColumn() {
    MDIMerid* main = MainWindow();
    QWidget* outer = parentWidget() && qobject_cast<QMdiSubWindow*>(parentWidget()) ? parentWidget() : this;
    if ((main && main->isMinimized()) || outer->isMinimized()) return;
    const PanelColumnLayout l = ComputePanelColumnLayout(plat::PixelsToTwipsX(outer->width()),
                                                         plat::PixelsToTwipsY(outer->height()));
    Geo(Text1, 6600, 90, l.text1Width, 330);
    Geo(TreeView1, 6600, 780, l.treeWidth, l.treeHeight);
    Geo(cmdExpand, l.expandLeft, 480, l.expandWidth, 255);
    Geo(cmdAssembly, l.assemblyLeft, 480, l.assemblyWidth, 255);
    Geo(cmdResults, l.resultsLeft, 480, l.resultsWidth, 255);
    Geo(cmdCollaps, l.collapsLeft, 480, l.collapsWidth, 255);
    Geo(cmdTransform, 6900, 3720, l.transformWidth, 915);
}

void MDIchildMerid::mnuDataItem_Click(int index) {
    if (index == 2) EditData();
    else if (index == 6) DataOptions_Click();
}

void MDIchildMerid::EditData() { EditTaskData(EditStart::Form); }
void MDIchildMerid::EditRegionNode() { EditTaskData(EditStart::Regions); }
void MDIchildMerid::EditConditionNode() { EditTaskData(EditStart::Conditions); }

void MDIchildMerid::TreeView1_DblClick() {
    const QTreeWidgetItem* node = TreeView1->currentItem();
    if (!node || node->childCount() > 0) return;  // category nodes do nothing
    const QString key = node->data(0, kTreeKeyRole).toString();
    if (key.contains(QLatin1String("OO"))) EditRegionNode();
    else if (key.contains(QLatin1String("PP"))) EditConditionNode();
}

void MDIchildMerid::EditTaskData(EditStart start) {
    // Twins of another case copied in beside the task since it was opened:
    // the editors would write, and remove results, under names that may be
    // the other task's.
    if (RefuseCaseTwins(WorkingTaskFile(*this), T(76))) return;
    // What stands under the folder's name is no longer the task's: nothing
    // of it is shown as the task's data, nor written.
    if (ReportTaskFolderGone(WorkingTaskFile(*this), T(76))) return;
    const QString s = WorkingTaskStem(*this);
    const QString dt1 = s + QStringLiteral("DT1");
    // Nothing but the header itself is read, backed up or written as it.
    if (ReportNotARegularTaskFile({dt1}, T(76))) return;
    // The backup lies beside the task file: its path less ".kvx".
    const QString backup = s.left(s.size() - 1) + QStringLiteral("_dt1.tst");
    const bool option = AutoDeleteResults != 0;
    DataChanged = 0;
    if (option && FileExists(dt1)) plat::MakeBackupCopy(U8(dt1), U8(backup));
    // The header file must open (a missing one is created empty); when it
    // cannot, the command ends here and says why: the task's folder is gone,
    // the file-error box of the kind, else that the file cannot be opened
    // or made.
    int probe = 0;
    for (;;) {
        const plat::FileErrorKind error =
            plat::Files().OpenFree(U8(dt1), plat::OpenMode::Random, probe, RecDT1::kLength);
        if (error == plat::FileErrorKind::None) break;
        if (ReportTaskFolderGone(WorkingTaskFile(*this), T(76))) return;
        const int16_t answer = FileErrorMessage(error);
        if (answer == kFileRetry) continue;
        if (answer == kFileNoMessage) {
            plat::Beep();
            plat::MsgBox(T(6505), plat::vbCritical | plat::vbOKOnly, T(28));
        }
        return;
    }
    plat::Files().Close(probe);

    QPointer<MDIchildMerid> self(this);
    {
        plat::HourglassGuard hourglass;
        frmFileBox1& form = plat::Load<frmFileBox1>();
        if (start == EditStart::Regions) form.chkOpenFB3->setChecked(true);
        if (start == EditStart::Conditions) form.chkOpenFB4->setChecked(true);
    }
    ShowTaskDescriptionForm();
    if (!self) return;

    if (option) {
        if (plat::FileExistsNoCase(U8(backup))) {
            plat::HourglassGuard hourglass;
            if (!FilesEqual(dt1, backup, true)) DataChanged = -1;
            plat::RemoveNoCase(U8(backup));
        }
        if (DataChanged != 0)
            for (const char* ext : {"out", "csn", "tep", "bod"}) plat::RemoveNoCase(U8(s) + ext);
    }
    if (start == EditStart::Form) {
        UpdateFileInfo();
        FillOverviewTree(false, false);
        LoadScheme(WorkingTaskStem(*this) + QStringLiteral("trn"));
        QuickPaint();
    } else {
        FillOverviewTree(false, false);
        UpdateFileInfo();
    }
}

void MDIchildMerid::mnuSouborItem_Click(int index) {
    const QString ext = QStringLiteral("kvx");
    switch (index) {
    case 0: NewTask(ext); break;
    case 1: OpenTask(ext); break;
    case 2: OpenTaskExtended(ext); break;
    case 3:
        if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget())) sub->close();
        else close();
        break;
    case 5: SaveTaskAs(ext); break;
    case 6: ExportTaskZip(); break;
    case 8:
        if (MDIMerid* main = MainWindow()) main->close();
        break;
    default: break;
    }
}

void MDIchildMerid::mnuOknaItem_Click(int index) {
    MDIMerid* main = MainWindow();
    if (!main) return;
    QMdiArea* area = main->mdiArea;
    if (index == 0) {
        area->cascadeSubWindows();
    } else if (index == 1) {
        area->tileSubWindows();
    } else if (index == 2) {
        // Minimised panels in a row along the bottom edge.
        int x = 0;
        for (QMdiSubWindow* w : area->subWindowList()) {
            if (!w->isMinimized()) continue;
            w->move(x, area->viewport()->height() - w->height());
            x += w->width();
        }
    }
}

const TaskWindow& MDIchildMerid::commandTask() const {
    const TaskWindow* active = ActiveTaskWindow();
    return active ? *active : *this;
}

bool MDIchildMerid::ActiveChildMinimised() const {
    TaskWindow* active = ActiveTaskWindow();
    QWidget* w = active ? active->form() : const_cast<MDIchildMerid*>(this);
    if (auto* sub = qobject_cast<QMdiSubWindow*>(w->parentWidget())) w = sub;
    return w->isMinimized();
}

void MDIchildMerid::RefreshAfterCalc() {
    UpdateFileInfo();
    FillOverviewTree(false, false);
}

void MDIchildMerid::DataOptions_Click() {
    ShowOptionsDialog(2);
    UpdateFileInfo();
    FillOverviewTree(false, false);
    LoadScheme(WorkingTaskStem(*this) + QStringLiteral("trn"));
    QuickPaint();
}

void MDIchildMerid::mnuVypocetItem_Click(int index) {
    switch (index) {
    case 0: RunSolver(WorkingTaskStem(commandTask())); break;
    case 5: ShowProtocolCommand(WorkingTaskStem(commandTask())); break;
    case 10: ShowOptionsDialog(3); break;
    default: break;
    }
    RefreshAfterCalc();
}

void MDIchildMerid::mnuGrafikaItem_Click(int index) {
    const int view = GraphicsViewOfItem(index);
    if (view >= 0) StartGraphics(WorkingTaskStem(commandTask()), view);
}

void MDIchildMerid::CalcMenuOpening() {
    const bool on = !ActiveChildMinimised();
    for (int i : {0, 5, 7, 10}) mnuVypocetItem[size_t(i)]->setEnabled(on);
    if (on) ApplyCsnSetting();
    mnuEvalora->setEnabled(plat::ProgramExists(QStringLiteral("evalora.exe")));
    mnuEvalisk->setEnabled(plat::ProgramExists(QStringLiteral("evalisk.exe")));
}

void MDIchildMerid::ApplyCsnSetting() {
    const QString v = plat::GetSetting(AppKey(), QStringLiteral("Settings"), QStringLiteral("CSN"),
                                       QStringLiteral("TRUE"));
    if (v.trimmed().toUpper() != QLatin1String("TRUE")) mnuVypocetItem[7]->setEnabled(false);
}

void MDIchildMerid::fillWindowList() {
    MDIMerid* main = MainWindow();
    if (windowList_) {
        for (QAction* a : windowList_->actions()) {
            mnuOkna->removeAction(a);
            delete a;
        }
    } else {
        windowList_ = new QMenu(this);
    }
    if (!main) return;
    const QList<QMdiSubWindow*> subs = main->mdiArea->subWindowList();
    if (subs.isEmpty()) return;
    QAction* sep = new QAction(windowList_);
    sep->setSeparator(true);
    windowList_->addAction(sep);
    mnuOkna->addAction(sep);
    int n = 0;
    for (QMdiSubWindow* sub : subs) {
        QAction* a = new QAction(QStringLiteral("&%1 %2").arg(++n).arg(sub->windowTitle()), windowList_);
        a->setCheckable(true);
        a->setChecked(sub == main->mdiArea->currentSubWindow());
        QPointer<QMdiSubWindow> target(sub);
        connect(a, &QAction::triggered, this, [main, target] {
            if (target) main->mdiArea->setActiveSubWindow(target);
        });
        windowList_->addAction(a);
        mnuOkna->addAction(a);
    }
}

void MDIchildMerid::closeEvent(QCloseEvent* event) {
    if (unloaded_) {
        event->accept();
        return;
    }
    unloaded_ = true;
    clearStatusPanels();
    // The task's folder stays held, and its writes guarded, until the task
    // file is written for the last time; then the folder goes with this.
    const QString taskFile = WorkingTaskFile(*this);
    const std::shared_ptr<const plat::HeldFolder> folder = TakeTaskFolder(SlotFromTag(tag()));
    FreeTaskSlot(SlotFromTag(tag()));
    SetComp(false);
    WriteTaskFileFromBoxes(taskFile);  // the panel closes whether or not it could write
    if (MDIMerid* main = MainWindow()) main->TaskWindowClosing(this);
    event->accept();
}

void RegisterTaskPanel() {
    SetTaskWindowFactory([]() -> TaskWindow* { return new MDIchildMerid(); });
}

}  // namespace kv
