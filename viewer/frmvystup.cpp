#include "viewer/frmvystup.h"

#include "common/files.h"
#include "common/numbers.h"
#include "common/printing/frmpagesetup.h"
#include "common/printing/print_command.h"
#include "common/printing/print_variant.h"
#include "common/statusbar.h"
#include "common/texts.h"
#include "platform/core/files.h"
#include "platform/core/filetable.h"
#include "platform/qt/forms.h"
#include "platform/qt/keyboard.h"
#include "platform/qt/launcher.h"
#include "platform/qt/settings.h"
#include "platform/qt/strings.h"
#include "platform/qt/twips.h"
#include "viewer/viewer_rules.h"

#include <QAction>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QComboBox>
#include <QFileInfo>
#include <QFontDatabase>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QResizeEvent>
#include <QSessionManager>
#include <QSignalBlocker>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

#include <cmath>

namespace kv {

namespace {

// A text of the viewer's string table.
QString VT(int id) { return plat::LoadResString(plat::StringTable::Viewer, id); }

// A save refused: the protocol's folder no longer has its name (%1).
constexpr int kFolderSwappedText = 187;

// The toolbar's pictures, drawn here: letters for the type styles, lines for
// the alignments, simple shapes for the rest.
QIcon ViewerToolIcon(const QString& key) {
    QPixmap pm(20, 20);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor ink(40, 40, 40);
    p.setPen(QPen(ink, 1.6));
    auto letter = [&](const QString& s, bool bold, bool italic, bool underline) {
        QFont f(QStringLiteral("Sans Serif"));
        f.setPixelSize(15);
        f.setBold(bold);
        f.setItalic(italic);
        f.setUnderline(underline);
        p.setFont(f);
        p.drawText(QRect(0, 0, 20, 20), Qt::AlignCenter, s);
    };
    auto lines = [&](int align) {  // 0 left, 1 centre, 2 right
        const int widths[] = {14, 9, 14, 9};
        for (int i = 0; i < 4; ++i) {
            const int w = widths[i];
            const int x = align == 0 ? 3 : align == 1 ? (20 - w) / 2 : 17 - w;
            p.drawLine(x, 4 + i * 4, x + w, 4 + i * 4);
        }
    };
    if (key == QLatin1String("BOLD")) letter(QStringLiteral("B"), true, false, false);
    else if (key == QLatin1String("ITALIC")) letter(QStringLiteral("I"), false, true, false);
    else if (key == QLatin1String("UNDERLINE")) letter(QStringLiteral("U"), false, false, true);
    else if (key == QLatin1String("LEFT")) lines(0);
    else if (key == QLatin1String("CENTER")) lines(1);
    else if (key == QLatin1String("RIGHT")) lines(2);
    else if (key == QLatin1String("SAVE")) {
        p.drawRect(3, 3, 14, 14);
        p.fillRect(6, 3, 8, 5, ink);
        p.drawRect(6, 11, 8, 6);
    } else if (key == QLatin1String("PRINT")) {
        p.drawRect(5, 2, 10, 6);
        p.drawRect(2, 8, 16, 7);
        p.drawRect(5, 13, 10, 5);
    } else if (key == QLatin1String("CUT")) {
        p.drawEllipse(3, 12, 5, 5);
        p.drawEllipse(12, 12, 5, 5);
        p.drawLine(7, 12, 14, 2);
        p.drawLine(13, 12, 6, 2);
    } else if (key == QLatin1String("COPY")) {
        p.drawRect(3, 2, 9, 11);
        p.fillRect(8, 7, 9, 11, Qt::white);
        p.drawRect(8, 7, 9, 11);
    } else if (key == QLatin1String("PASTE")) {
        p.drawRect(3, 4, 12, 14);
        p.fillRect(6, 2, 6, 4, ink);
        p.fillRect(9, 9, 9, 10, Qt::white);
        p.drawRect(9, 9, 9, 10);
    } else if (key == QLatin1String("CSN")) {
        p.drawRect(3, 2, 14, 16);
        p.drawLine(6, 11, 9, 15);
        p.drawLine(9, 15, 15, 5);
    }
    p.end();
    return QIcon(pm);
}

// The size a box shows: whole points without decimals.
QString ViewerSizeText(double points) {
    if (std::abs(points - std::round(points)) < 1e-9) return QString::number(int(std::lround(points)));
    return QLocale().toString(points);
}

bool ViewerIsEnter(const QEvent* e) {
    if (e->type() != QEvent::KeyPress) return false;
    const int key = static_cast<const QKeyEvent*>(e)->key();
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

}  // namespace

void UseViewerTables() {
    plat::SetStringTable(plat::StringTable::Viewer);
    FileErrorTitleId = kFileErrorTitleViewer;
    FileErrorTexts = kFileErrorTextsViewer;
}

frmVystup::frmVystup() {
    setObjectName(QStringLiteral("frmVystup"));
    QFont windowFont = font();
    windowFont.setBold(true);
    setFont(windowFont);

    client_ = new QWidget(this);
    client_->setObjectName(QStringLiteral("client"));
    setCentralWidget(client_);
    // Its resizes hold the minimum size, also after a drag of the frame.
    plat::KeepOwnSize(*this);

    buildMenus();
    buildToolRow();

    Text1 = plat::MakeControl<RichTextBox>(client_, QStringLiteral("Text1"));
    QFont textFont = Text1->font();
    textFont.setBold(false);
    Text1->setFont(textFont);
    Text1->installEventFilter(this);
    connect(Text1, &RichTextBox::Change, this, &frmVystup::Text1_Change);
    connect(Text1, &RichTextBox::SelChange, this, &frmVystup::Text1_SelChange);

    buildStatusBar();

    optDirty = plat::MakeControl<QRadioButton>(client_, QStringLiteral("optDirty"));
    optDirty->setAutoExclusive(false);
    optDirty->hide();
    txtFName = plat::MakeControl<QLineEdit>(client_, QStringLiteral("txtFName"));
    txtFName->hide();
    cmdZrus = plat::MakeControl<QPushButton>(client_, QStringLiteral("cmdZrus"), QStringLiteral("Zruš"));
    plat::SetGeometryTwips(*cmdZrus, 0, 0, 1215, 375);
    connect(cmdZrus, &QPushButton::clicked, this, &frmVystup::cmdZrus_Click);
    auto* escape = new QAction(this);
    escape->setObjectName(QStringLiteral("cmdZrus_cancel"));
    escape->setShortcut(QKeySequence(Qt::Key_Escape));
    escape->setShortcutContext(Qt::WindowShortcut);
    addAction(escape);
    connect(escape, &QAction::triggered, cmdZrus, &QPushButton::click);

    // Caps Lock is followed only where the platform tells it.
    if (plat::CapsLockState()) {
        capsTimer_ = new QTimer(this);
        capsTimer_->setInterval(250);
        connect(capsTimer_, &QTimer::timeout, this, &frmVystup::UpdateKeyPanels);
        capsTimer_->start();
    }

    // The window's own place, its frame's as every stored place is: a window
    // opened maximised stands here once it is made normal.
    plat::PlaceWindowTwips(*this, 0, 0, 8880, 6285);

    // The end of the desktop session asks as the close box does.
    connect(qGuiApp, &QGuiApplication::commitDataRequest, this, &frmVystup::commitData);
}

void frmVystup::buildMenus() {
    QMenuBar* bar = menuBar();
    auto item = [this](QMenu* menu, const char* name, const QKeySequence& keys = QKeySequence()) {
        QAction* a = menu->addAction(QString());
        a->setObjectName(QString::fromLatin1(name));
        if (!keys.isEmpty()) a->setShortcut(keys);
        return a;
    };
    mnuFile = bar->addMenu(QString());
    mnuFile->setObjectName(QStringLiteral("mnuFile"));
    mnuFSave = item(mnuFile, "mnuFSave", QKeySequence(Qt::CTRL | Qt::Key_S));
    mnuFSaveAs = item(mnuFile, "mnuFSaveAs");
    mnuFile->addSeparator()->setObjectName(QStringLiteral("mnuFSep"));
    mnuPageSetup = item(mnuFile, "mnuPageSetup");
    mnuFPrintSetup = item(mnuFile, "mnuFPrintSetup");
    mnuFPrint = item(mnuFile, "mnuFPrint", QKeySequence(Qt::CTRL | Qt::Key_P));
    mnuFile->addSeparator()->setObjectName(QStringLiteral("mnuSep"));
    mnuFExit = item(mnuFile, "mnuFExit");

    mnuEdit = bar->addMenu(QString());
    mnuEdit->setObjectName(QStringLiteral("mnuEdit"));
    mnuECut = item(mnuEdit, "mnuECut", QKeySequence(Qt::CTRL | Qt::Key_X));
    mnuECopy = item(mnuEdit, "mnuECopy", QKeySequence(Qt::CTRL | Qt::Key_C));
    mnuEPaste = item(mnuEdit, "mnuEPaste", QKeySequence(Qt::CTRL | Qt::Key_V));

    mnuFont = bar->addAction(QString());
    mnuFont->setObjectName(QStringLiteral("mnuFont"));
    mnuFont->setEnabled(false);

    mnuVyhodnoceni = bar->addMenu(QString());
    mnuVyhodnoceni->setObjectName(QStringLiteral("mnuVyhodnoceni"));
    mnuCSN = item(mnuVyhodnoceni, "mnuCSN");
    mnuCSN->setText(QStringLiteral("ČSN 730540 (CZ)"));
    mnuSTN = item(mnuVyhodnoceni, "mnuSTN");
    mnuSTN->setText(QStringLiteral("STN 730540 (SK)"));

    connect(mnuFSave, &QAction::triggered, this, &frmVystup::mnuFSave_Click);
    connect(mnuFSaveAs, &QAction::triggered, this, &frmVystup::mnuFSaveAs_Click);
    connect(mnuPageSetup, &QAction::triggered, this, &frmVystup::mnuPageSetup_Click);
    connect(mnuFPrintSetup, &QAction::triggered, this, &frmVystup::mnuFPrintSetup_Click);
    connect(mnuFPrint, &QAction::triggered, this, &frmVystup::mnuFPrint_Click);
    connect(mnuFExit, &QAction::triggered, this, &frmVystup::mnuFExit_Click);
    connect(mnuECut, &QAction::triggered, this, &frmVystup::mnuECut_Click);
    connect(mnuECopy, &QAction::triggered, this, &frmVystup::mnuECopy_Click);
    connect(mnuEPaste, &QAction::triggered, this, &frmVystup::mnuEPaste_Click);
    connect(mnuFont, &QAction::triggered, this, &frmVystup::mnuFont_Click);
    connect(mnuCSN, &QAction::triggered, this, &frmVystup::mnuCSN_Click);
    connect(mnuSTN, &QAction::triggered, this, &frmVystup::mnuSTN_Click);
}

void frmVystup::buildToolRow() {
    Picture1 = plat::MakeControl<QWidget>(client_, QStringLiteral("Picture1"));
    Toolbar1 = plat::MakeControl<QToolBar>(Picture1, QStringLiteral("Toolbar1"));
    Toolbar1->setIconSize(QSize(20, 20));
    Toolbar1->setMovable(false);
    Toolbar1->setFloatable(false);

    auto button = [this](const QString& key, bool checkable) {
        auto* b = new QToolButton(Toolbar1);
        b->setObjectName(key);
        b->setIcon(ViewerToolIcon(key));
        b->setAutoRaise(true);
        b->setCheckable(checkable);
        Toolbar1->addWidget(b)->setObjectName(key + QStringLiteral("_holder"));
        buttons_.insert(key, b);
        connect(b, &QToolButton::clicked, this, [this, key] { Toolbar1_ButtonClick(key); });
    };
    button(QStringLiteral("SAVE"), false);
    button(QStringLiteral("PRINT"), false);

    // The gap that the toolbar keeps free for the font boxes.
    auto* gap = plat::MakeControl<QWidget>(Toolbar1, QStringLiteral("FontGap"));
    gap->setFixedSize(plat::TwipsToPixelsX(3500), plat::TwipsToPixelsY(330));
    cmbFontName = plat::MakeControl<QComboBox>(gap, QStringLiteral("cmbFontName"));
    cmbFontSize = plat::MakeControl<QComboBox>(gap, QStringLiteral("cmbFontSize"));
    QFont boxFont = cmbFontName->font();
    boxFont.setBold(false);
    for (QComboBox* c : {cmbFontName, cmbFontSize}) {
        c->setEditable(true);
        c->setInsertPolicy(QComboBox::NoInsert);
        c->setFont(boxFont);
        c->installEventFilter(this);
        c->lineEdit()->installEventFilter(this);
    }
    plat::SetGeometryTwips(*cmbFontName, 60, 0, 2412, 315);
    plat::SetGeometryTwips(*cmbFontSize, 2520, 0, 732, 315);
    Toolbar1->addWidget(gap);
    connect(cmbFontName, &QComboBox::activated, this, [this] { cmbFontName_Click(); });
    connect(cmbFontSize, &QComboBox::activated, this, [this] { cmbFontSize_Click(); });

    Toolbar1->addSeparator();
    button(QStringLiteral("BOLD"), true);
    button(QStringLiteral("ITALIC"), true);
    button(QStringLiteral("UNDERLINE"), true);
    Toolbar1->addSeparator();
    button(QStringLiteral("LEFT"), true);
    button(QStringLiteral("CENTER"), true);
    button(QStringLiteral("RIGHT"), true);
    Toolbar1->addSeparator();
    button(QStringLiteral("CUT"), false);
    button(QStringLiteral("COPY"), false);
    button(QStringLiteral("PASTE"), false);
    Toolbar1->addSeparator();
    button(QStringLiteral("CSN"), false);
    buttons_.value(QStringLiteral("LEFT"))->setChecked(true);

    QToolButton* csn = buttons_.value(QStringLiteral("CSN"));
    auto* menu = new QMenu(csn);
    menu->setObjectName(QStringLiteral("CSN_menu"));
    const struct { const char* key; const char* text; } entries[] = {
        {"CSN", "ČSN 730540"},
        {"STN", "STN 730540"},
    };
    for (const auto& e : entries) {
        const QString key = QString::fromLatin1(e.key);
        QAction* a = menu->addAction(QString::fromUtf8(e.text));
        a->setObjectName(QStringLiteral("ButtonMenu_") + key);
        buttonMenus_.insert(key, a);
        connect(a, &QAction::triggered, this, [this, key] { Toolbar1_ButtonMenuClick(key); });
    }
    csn->setMenu(menu);
    csn->setPopupMode(QToolButton::MenuButtonPopup);
}

void frmVystup::buildStatusBar() {
    Status = new KeyedStatusBar(client_);
    Status->setObjectName(QStringLiteral("Status"));
    Status->setSizeGripEnabled(false);
    Status->addPanel(QStringLiteral("CHANGE"), 1200);
    Status->addPanel(QStringLiteral("SIZE"), 1800);
    Status->addPanel(QStringLiteral("INS"), 700)->setText(QStringLiteral("INS"));
    Status->addPanel(QStringLiteral("CAPS"), 800)->setText(QStringLiteral("CAPS"));
    Status->addPanel(QStringLiteral("PRINT"), 4000);
    Status->Panels(QStringLiteral("CAPS"))->setEnabled(false);
}

QString frmVystup::PanelText(const QString& key) const {
    StatusPanel* p = Status->Panels(key);
    return p ? p->text() : QString();
}

bool frmVystup::PanelEnabled(const QString& key) const {
    StatusPanel* p = Status->Panels(key);
    return p && p->isEnabled();
}

void frmVystup::SetCaptions() {
    mnuFile->setTitle(VT(11));
    mnuFSave->setText(VT(12));
    mnuFSaveAs->setText(VT(13));
    mnuPageSetup->setText(VT(14));
    mnuFPrintSetup->setText(VT(15));
    mnuFPrint->setText(VT(16));
    mnuFExit->setText(VT(17));
    mnuEdit->setTitle(VT(18));
    mnuECut->setText(VT(19));
    mnuECopy->setText(VT(20));
    mnuEPaste->setText(VT(21));
    mnuFont->setText(VT(22));
    mnuVyhodnoceni->setTitle(VT(23));

    cmbFontName->setToolTip(VT(24));
    cmbFontSize->setToolTip(VT(25));
    const struct { const char* key; int id; } tips[] = {
        {"SAVE", 26}, {"PRINT", 27}, {"BOLD", 28}, {"ITALIC", 29}, {"UNDERLINE", 30},
        {"LEFT", 31}, {"CENTER", 32}, {"RIGHT", 33}, {"CUT", 34}, {"COPY", 35},
        {"PASTE", 36}, {"CSN", 37},
    };
    for (const auto& t : tips) buttons_.value(QString::fromLatin1(t.key))->setToolTip(VT(t.id));
    setWindowTitle(VT(10));
}

void frmVystup::warn(const QString& text) {
    plat::Beep();
    plat::MsgBox(text, plat::vbExclamation, VT(154));
}

bool frmVystup::Form_Load(const QStringList& args) {
    ViewerReady = false;
    SetCaptions();
    EnableEvaluationPrograms();
    cmdZrus->move(plat::TwipsToPixelsX(-5000), cmdZrus->y());

    const ViewerCommandLine cl = ParseViewerCommandLine(args);
    if (cl.empty) {
        warn(VT(39));
        return false;
    }
    PrintingAllowed = cl.printing;
    if (!PrintingAllowed) {
        mnuFPrint->setEnabled(false);
        mnuFPrintSetup->setEnabled(false);
        buttons_.value(QStringLiteral("PRINT"))->setEnabled(false);
    }

    // The protocol's folder is held before anything of it is read, so what
    // is shown, and later saved, is the protocol of that folder, even where
    // another user puts another folder or a link under its name meanwhile.
    const QString path = cl.file;
    if (!path.isEmpty()) folder_ = std::make_unique<ProtocolFolder>(path);
    const QString through = folder_ ? folder_->Through(path) : QString();
    // A folder on the way that fits folders of other spellings only (Data
    // and data, the path saying DATA): no name tells whose protocol is meant.
    if (const QString ambiguous =
            folder_ && !folder_->IsHeld() ? AmbiguousNameReason(path, VT(kAmbiguousNameTextViewer)) : QString();
        !ambiguous.isEmpty()) {
        warn(VT(39) + kCrLf + kCrLf + ambiguous);
        return false;
    }
    if (folder_ && !folder_->IsHeld()) FileErrorMessage(folder_->WhyNotHeld());

    // A task two of whose files differ only in letter case: no name tells
    // which protocol is this task's, nor which one saving would replace.
    if (const QString twins =
            through.isEmpty() ? QString() : CaseTwinsReason(EvaluationStem(through), VT(kCaseTwinsTextViewer));
        !twins.isEmpty()) {
        warn(VT(39) + kCrLf + kCrLf + twins);
        return false;
    }
    // A folder, a link, a pipe or a device in the protocol's place is a file
    // that cannot be opened.
    const auto resolved = through.isEmpty() ? std::nullopt : plat::ResolveNoCase(U8(through));
    const bool notAFile =
        resolved && plat::CheckRegularFile(*resolved, plat::LinkRule::Refuse) == plat::FileErrorKind::BadFileMode;
    const int file = through.isEmpty() || notAFile ? 0 : OpenForInput(through);
    if (file == 0) {
        warn(VT(40));
        return false;
    }
    bool empty = false;
    {
        plat::HourglassGuard busy;
        ShowFileCaption(path);
        const plat::TextReader* reader = plat::Files().Reader(file);
        empty = !reader || reader->Bytes().empty();
        if (!empty) {
            // One change for the whole loading, not one per piece of text.
            {
                const QSignalBlocker quiet(Text1);
                Text1->SetTextRtf(reader->Bytes());
            }
            // A protocol that shows no text (one cut short within its
            // header, its first bytes alone) is refused as an empty file is,
            // not shown as an empty window.
            empty = Text1->document()->toPlainText().trimmed().isEmpty();
        }
        if (!empty) {
            Text1_Change();
            optDirty->setChecked(false);
            txtFName->setText(path);
            onDisk_.Remember(through, reader->Bytes());
        }
        plat::Files().Close(file);
    }
    if (empty) {
        warn(VT(41));
        return false;
    }
    FillFontLists();
    RestoreWindowGeometry();
    show();
    shown_ = true;
    Form_Activate();
    optDirty->setChecked(false);
    DetermineDecimalIsDot();
    CheckEvaluationSetting();
    PrintT = LoadPrintSettings(kViewerPrintKeys);
    return true;
}

void frmVystup::ShowFileCaption(const QString& path) {
    setWindowTitle(VT(10) + SplitPath(path).fileName.toUpper());
}

void frmVystup::FillFontLists() {
    cmbFontName->clear();
    cmbFontName->addItem(QStringLiteral("Arial"));
    const QStringList families = QFontDatabase::families();
    for (int i = 0; i < families.size() && i < 26; ++i) cmbFontName->addItem(families[i]);
    cmbFontName->setCurrentIndex(0);
    cmbFontSize->clear();
    for (int size = 5; size <= 48; ++size) cmbFontSize->addItem(QString::number(size));
    cmbFontSize->setCurrentIndex(1);
}

void frmVystup::RestoreWindowGeometry() {
    auto read = [](const char* section, const char* key) {
        return plat::GetSetting(AppKey(), QString::fromLatin1(section), QString::fromLatin1(key));
    };
    ViewerGeometryTexts stored;
    stored.state = read("ListerWindow Size", "State");
    stored.width = read("ListerWindow Size", "Width");
    stored.height = read("ListerWindow Size", "Height");
    stored.left = read("ListerWindow Position", "Left");
    stored.top = read("ListerWindow Position", "Top");
    const ViewerGeometry g =
        RestoredViewerGeometry(stored, plat::ScreenWidthTwips(this), plat::ScreenHeightTwips(this));
    if (g.maximized) {
        setWindowState(Qt::WindowMaximized);
        return;
    }
    setWindowState(Qt::WindowNoState);
    // Position and size are those of the window with its frame.
    plat::PlaceWindowTwips(*this, g.left, g.top, g.width, g.height);
}

void frmVystup::resizeEvent(QResizeEvent* e) {
    QMainWindow::resizeEvent(e);
    if (!(windowState() & (Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen))) {
        const QMargins frame = plat::FrameMargins(*this);
        // Whole pixels that hold at least the minimum.
        const int minW = int(std::ceil(kViewerMinWidth / double(plat::TwipsPerPixelX()))) - frame.left() -
                         frame.right();
        const int minH = int(std::ceil(kViewerMinHeight / double(plat::TwipsPerPixelY()))) - frame.top() -
                         frame.bottom();
        if (width() < minW || height() < minH) {
            resize(std::max(width(), minW), std::max(height(), minH));
            return;
        }
    }
    placeControls();
}

void frmVystup::placeControls() {
    const int w = client_->width(), h = client_->height();
    if (isMinimized() || w <= 0 || h <= 0) return;
    Picture1->setGeometry(0, 0, w, plat::TwipsToPixelsY(370));
    Toolbar1->setGeometry(0, 0, w, plat::TwipsToPixelsY(370));
    const int top = plat::TwipsToPixelsY(kViewerTextTop);
    Text1->setGeometry(0, top, w, std::max(0, h - plat::TwipsToPixelsY(kViewerTextHeightLess)));
    // The status bar is at least as high as its panels' texts need; taller
    // than drawn, it covers the box's lower edge rather than cut its texts.
    const int statusH = std::max(plat::TwipsToPixelsY(255), Status->sizeHint().height());
    Status->setGeometry(0, h - statusH, w, statusH);
    Status->raise();
}

bool frmVystup::event(QEvent* e) {
    const bool handled = QMainWindow::event(e);
    if (e->type() == QEvent::WindowActivate && isVisible()) Form_Activate();
    return handled;
}

void frmVystup::Form_Activate() {
    ViewerReady = true;
    Text1->setFocus();
    Text1->setOverwriteMode(false);
    UpdateKeyPanels();
    Status->Panels(QStringLiteral("SIZE"))->setText(QString::number(Text1->Text().size()) + VT(38));
}

void frmVystup::UpdateKeyPanels() {
    Status->Panels(QStringLiteral("INS"))->setEnabled(!Text1->overwriteMode());
    const std::optional<bool> caps = plat::CapsLockState();
    Status->Panels(QStringLiteral("CAPS"))->setEnabled(caps.value_or(false));
}

bool frmVystup::eventFilter(QObject* watched, QEvent* e) {
    if (watched == Text1) {
        // Cut, copy and paste keys go to the menu's commands, not the box's own.
        if (e->type() == QEvent::ShortcutOverride) {
            auto* k = static_cast<QKeyEvent*>(e);
            if (k->matches(QKeySequence::Cut) || k->matches(QKeySequence::Copy) ||
                k->matches(QKeySequence::Paste)) {
                e->ignore();
                return true;
            }
        }
        if (e->type() == QEvent::KeyRelease || e->type() == QEvent::KeyPress)
            QTimer::singleShot(0, this, &frmVystup::UpdateKeyPanels);
        return false;
    }
    const bool nameBox = watched == cmbFontName || watched == cmbFontName->lineEdit();
    const bool sizeBox = watched == cmbFontSize || watched == cmbFontSize->lineEdit();
    if ((nameBox || sizeBox) && ViewerIsEnter(e)) {
        if (nameBox) cmbFontName_Click();
        else cmbFontSize_Click();
        return true;
    }
    return QMainWindow::eventFilter(watched, e);
}

void frmVystup::cmbFontName_Click() {
    if (!ViewerReady) return;
    Text1->SetSelFontName(cmbFontName->currentText());
    Text1->setFocus();
}

void frmVystup::cmbFontSize_Click() {
    if (!ViewerReady) return;
    Text1->SetSelFontSize(cmbFontSize->currentText());  // a text that is no size does nothing
    Text1->setFocus();
}

void frmVystup::Text1_Change() {
    optDirty->setChecked(true);
    Status->Panels(QStringLiteral("SIZE"))->setText(QString::number(Text1->Text().size()) + VT(38));
    if (ViewerReady) Status->Panels(QStringLiteral("CHANGE"))->setText(VT(55));
}

void frmVystup::setAlignmentButtons(std::optional<RichAlignment> alignment) {
    buttons_.value(QStringLiteral("LEFT"))->setChecked(alignment == RichAlignment::Left);
    buttons_.value(QStringLiteral("CENTER"))->setChecked(alignment == RichAlignment::Center);
    buttons_.value(QStringLiteral("RIGHT"))->setChecked(alignment == RichAlignment::Right);
}

void frmVystup::Text1_SelChange() {
    mnuFont->setEnabled(Text1->SelLength() > 0);
    const SelectionToolbarState s = SelectionState(*Text1);
    if (s.fontSize) cmbFontSize->setEditText(ViewerSizeText(*s.fontSize));
    if (s.fontName) cmbFontName->setEditText(*s.fontName);
    setAlignmentButtons(s.alignment);
    buttons_.value(QStringLiteral("BOLD"))->setChecked(s.bold);
    buttons_.value(QStringLiteral("ITALIC"))->setChecked(s.italic);
    buttons_.value(QStringLiteral("UNDERLINE"))->setChecked(s.underline);
}

void frmVystup::Toolbar1_ButtonClick(const QString& key) {
    if (key == QLatin1String("CUT")) mnuECut_Click();
    else if (key == QLatin1String("COPY")) mnuECopy_Click();
    else if (key == QLatin1String("PASTE")) mnuEPaste_Click();
    else if (key == QLatin1String("LEFT") || key == QLatin1String("CENTER") || key == QLatin1String("RIGHT")) {
        const RichAlignment a = key == QLatin1String("LEFT")     ? RichAlignment::Left
                                : key == QLatin1String("CENTER") ? RichAlignment::Center
                                                                 : RichAlignment::Right;
        Text1->SetSelAlignment(a);
        setAlignmentButtons(a);
        Text1->setFocus();
    } else if (key == QLatin1String("BOLD")) {
        Text1->SetSelBold(buttons_.value(key)->isChecked());
    } else if (key == QLatin1String("ITALIC")) {
        Text1->SetSelItalic(buttons_.value(key)->isChecked());
    } else if (key == QLatin1String("UNDERLINE")) {
        Text1->SetSelUnderline(buttons_.value(key)->isChecked());
    } else if (key == QLatin1String("SAVE")) {
        mnuFSave_Click();
    } else if (key == QLatin1String("PRINT")) {
        mnuFPrint_Click();
    }
    // "CSN" itself does nothing: its drop-down entries start the programs.
}

void frmVystup::Toolbar1_ButtonMenuClick(const QString& key) {
    if (key == QLatin1String("CSN")) mnuCSN_Click();
    else if (key == QLatin1String("STN")) mnuSTN_Click();
}

void frmVystup::mnuECopy_Click() { Text1->copy(); }

void frmVystup::mnuECut_Click() { Text1->cut(); }

void frmVystup::mnuEPaste_Click() {
    Text1->setFocus();
    Text1->paste();  // RTF only; without RTF on the clipboard nothing changes
}

plat::FontChoice frmVystup::FontDialogPreset() const {
    plat::FontChoice choice = fontDialog_;
    if (const auto name = Text1->SelFontName()) choice.font.setFamily(*name);
    if (const auto size = Text1->SelFontSize(); size && *size > 0) choice.font.setPointSizeF(*size);
    if (const auto bold = Text1->SelBold()) choice.font.setBold(*bold);
    if (const auto italic = Text1->SelItalic()) choice.font.setItalic(*italic);
    if (const auto underline = Text1->SelUnderline()) choice.font.setUnderline(*underline);
    if (const auto strike = Text1->SelStrikethru()) choice.font.setStrikeOut(*strike);
    if (const auto colour = Text1->SelColor()) choice.colour = *colour;
    return choice;
}

void frmVystup::mnuFont_Click() {
    plat::FontChoice choice = FontDialogPreset();
    fontDialog_ = choice;
    if (!plat::ShowFontDialog(choice, VT(53))) return;
    fontDialog_ = choice;
    const QString family = choice.font.family();
    if (!family.isEmpty()) Text1->SetSelFontName(family);
    Text1->SetSelFontSize(choice.font.pointSizeF());
    Text1->SetSelBold(choice.font.bold());
    Text1->SetSelItalic(choice.font.italic());
    Text1->SetSelStrikethru(choice.font.strikeOut());
    Text1->SetSelUnderline(choice.font.underline());
    Text1->SetSelColor(choice.colour);
}

void frmVystup::EnableEvaluationPrograms() {
    const bool evalora = plat::ProgramExists(QStringLiteral("evalora.exe"));
    mnuCSN->setEnabled(evalora);
    buttonMenus_.value(QStringLiteral("CSN"))->setEnabled(evalora);
    const bool evalisk = plat::ProgramExists(QStringLiteral("evalisk.exe"));
    mnuSTN->setEnabled(evalisk);
    buttonMenus_.value(QStringLiteral("STN"))->setEnabled(evalisk);
}

void frmVystup::CheckEvaluationSetting() {
    const QString v = plat::GetSetting(AppKey(), QStringLiteral("Settings"), QStringLiteral("CSN"),
                                       QStringLiteral("TRUE"));
    if (v.trimmed().toUpper() == QLatin1String("TRUE")) return;
    mnuVyhodnoceni->menuAction()->setEnabled(false);
    buttons_.value(QStringLiteral("CSN"))->setEnabled(false);
}

void frmVystup::mnuCSN_Click() { startEvaluation(QStringLiteral("evalora.exe")); }

void frmVystup::mnuSTN_Click() { startEvaluation(QStringLiteral("evalisk.exe")); }

void frmVystup::startEvaluation(const QString& program) {
    const QString stem = EvaluationStem(txtFName->text());
    if (!FileExists(stem + QStringLiteral("CSN"))) {
        warn(VT(49) + kCrLf + VT(50));
        return;
    }
    // The program may have gone, or fail to run, since its entry was enabled.
    if (!plat::StartProgram(program, QStringList{stem})) warn(VT(182));
}

// ---- saving and closing ----

bool frmVystup::SaveProtocol(const QString& path) {
    // The protocol's own folder, or the other folder a Save As names, held
    // now and the protocol's once written there.
    std::unique_ptr<ProtocolFolder> other;
    const ProtocolFolder* folder = folder_.get();
    if (!folder || !folder->Holds(path)) {
        other = std::make_unique<ProtocolFolder>(path);
        folder = other.get();
    }
    if (!folder->IsHeld()) {
        warn(VT(SaveFailureTextId(folder->WhyNotHeld())));
        return false;
    }
    // Under the folder's name may now stand another folder, or a link to one
    // that is not the user's to write.
    if (!folder->StillNamed()) {
        warn(VT(kFolderSwappedText).arg(folder->Shown()));
        return false;
    }
    // From here on the name is not looked up again: a swap after the check
    // still finds the file written in the folder held.
    const QString target = folder->Through(path);
    // A new calculation may have rewritten the protocol since it was read.
    if (onDisk_.ChangedOnDisk(target)) {
        const int answer = plat::MsgBox(VT(42) + path + VT(183),
                                        plat::vbYesNo + plat::vbQuestion + plat::vbDefaultButton2, VT(45));
        if (answer != plat::vbYes) return false;
    }
    std::string rtf;
    plat::FileErrorKind failure;
    {
        plat::HourglassGuard busy;
        rtf = Text1->TextRtf();
        failure = WriteProtocolFile(target, rtf);
    }
    if (failure != plat::FileErrorKind::None) {
        warn(VT(SaveFailureTextId(failure)));
        return false;
    }
    onDisk_.Remember(target, ProtocolFileBytes(rtf));
    if (other) folder_ = std::move(other);
    optDirty->setChecked(false);
    Status->Panels(QStringLiteral("CHANGE"))->setText(QString());
    return true;
}

QString frmVystup::AskSaveAsName(const QString& path) {
    const SplitPathResult parts = SplitPath(path);
    plat::FileDialogOptions o;
    o.fileName = parts.fileName;
    o.filter = VT(46);
    o.filterIndex = 2;
    o.title = VT(47);
    o.initialDir = parts.directory;
    o.overwritePrompt = true;
    const plat::FileDialogResult chosen = plat::ShowSaveDialog(o);
    return chosen ? chosen.fileName : QString();
}

void frmVystup::mnuFSave_Click() {
    if (!txtFName->text().isEmpty()) SaveProtocol(txtFName->text());
}

void frmVystup::mnuFSaveAs_Click() {
    const QString name = AskSaveAsName(txtFName->text());
    if (name.isEmpty()) return;
    // Nothing written: the protocol keeps its old name.
    if (!SaveProtocol(name)) return;
    txtFName->setText(name);
    ShowFileCaption(name);
}

void frmVystup::mnuFExit_Click() { close(); }

void frmVystup::cmdZrus_Click() { close(); }

bool frmVystup::Form_QueryUnload() {
    if (!optDirty->isChecked()) return false;
    const int answer = plat::MsgBox(VT(42) + txtFName->text() + VT(43) + kCrLf + VT(44),
                                    plat::vbYesNoCancel + plat::vbQuestion, VT(45));
    if (answer == plat::vbNo) return false;
    if (answer != plat::vbYes) return true;
    if (txtFName->text().isEmpty()) return true;
    // The edits are not given up for a save that did not happen.
    return !SaveProtocol(txtFName->text());
}

void frmVystup::Form_Unload() {
    if (geometryStored_) return;
    geometryStored_ = true;
    auto store = [](const char* section, const char* key, int value) {
        plat::SaveSetting(AppKey(), QString::fromLatin1(section), QString::fromLatin1(key), QString::number(value));
    };
    const Qt::WindowStates state = windowState();
    const int stateNumber = (state & Qt::WindowMinimized)                            ? 1
                            : (state & (Qt::WindowMaximized | Qt::WindowFullScreen)) ? 2
                                                                                     : 0;
    if (stateNumber == 0) {
        store("ListerWindow Position", "Left", plat::LeftTwips(*this));
        store("ListerWindow Position", "Top", plat::TopTwips(*this));
        store("ListerWindow Size", "Width", plat::WidthTwips(*this));
        store("ListerWindow Size", "Height", plat::HeightTwips(*this));
    }
    store("ListerWindow Size", "State", stateNumber);
}

void frmVystup::closeEvent(QCloseEvent* e) {
    // A window that the start-up never showed has nothing to ask or store.
    if (shown_ && !closingAgreed_ && Form_QueryUnload()) {
        e->ignore();
        return;
    }
    // Once closed, the window asks no more (a later unload of it included).
    closingAgreed_ = true;
    if (shown_) Form_Unload();
    QMainWindow::closeEvent(e);
}

void frmVystup::commitData(QSessionManager& manager) {
    if (!shown_ || closingAgreed_) return;
    if (optDirty->isChecked() && manager.allowsInteraction()) {
        const bool cancel = Form_QueryUnload();
        manager.release();
        if (cancel) {
            manager.cancel();
            return;
        }
    }
    closingAgreed_ = true;
    Form_Unload();
}

// ---- printing ----

void frmVystup::PrintProtocol() {
    if (!PrintingAllowed) return;
    Text1->repaint();
    StatusPanel* panel = Status->Panels(QStringLiteral("PRINT"));
    PrintRichTextCommand(*Text1->document(), Text1->textCursor(), PrintT, kViewerPrinting,
                         [this, panel](bool printing) {
                             panel->setText(printing ? VT(48) : QString());
                             Status->repaint();
                         });
}

void frmVystup::mnuFPrint_Click() { PrintProtocol(); }

void frmVystup::mnuFPrintSetup_Click() {
    if (!PrintingAllowed) return;
    ShowPrinterSetup(PrintT, kViewerPrinting);
}

void frmVystup::mnuPageSetup_Click() { ShowPageSetup(PrintT, kViewerPrinting); }

frmVystup* StartProtocolViewer(const QStringList& args) {
    frmVystup& f = plat::DefaultInstance<frmVystup>();
    if (!f.Form_Load(args)) {
        plat::Unload<frmVystup>();
        return nullptr;
    }
    return &f;
}

}  // namespace kv
