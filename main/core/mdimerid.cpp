#include "main/core/mdimerid.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDate>
#include <QDir>
#include <QLabel>
#include <QLocale>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <cmath>

#include "common/files.h"
#include "common/texts.h"
#include "main/core/catalogue_hooks.h"
#include "main/core/helpwindow.h"
#include "main/core/maincommands.h"
#include "main/core/shared_state.h"
#include "main/core/recent.h"
#include "main/core/taskopen.h"
#include "main/core/taskwindow.h"
#include "main/core/updatecheck.h"
#include "platform/qt/launcher.h"
#include "platform/qt/settings.h"
#include "platform/qt/strings.h"
#include "platform/qt/twips.h"

namespace kv {

namespace {

MDIMerid* g_main = nullptr;

// A stored whole number, or nothing when the text is no number.
bool ParseWhole(const QString& text, double& out) {
    bool ok = false;
    const double v = text.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(v)) return false;
    out = std::round(v);
    return true;
}

}  // namespace

MDIMerid* MainWindow() { return g_main; }

TwipGeometry CorrectWindowGeometry(const QString& leftText, const QString& topText,
                                   const QString& widthText, const QString& heightText,
                                   int screenWidth, int screenHeight) {
    const double SW = screenWidth, SH = screenHeight;
    double left = SW / 6, top = SH / 6, width = 2 * SW / 3, height = 2 * SH / 3;
    ParseWhole(leftText, left);
    ParseWhole(topText, top);
    ParseWhole(widthText, width);
    ParseWhole(heightText, height);

    if (left < 0) left = 0;
    if (SW < left) left = SW / 2;
    if (top < 0) top = 0;
    if (SH < top) top = SH / 2;
    if (width < 0) width = SW / 2;
    if (SW < width) width = SW * 9 / 10;
    if (height < 0) height = SH / 2;
    if (SH <= height) height = SH * 9 / 10;

    return TwipGeometry{int(std::lround(left)), int(std::lround(top)), int(std::lround(width)),
                        int(std::lround(height))};
}

QString ReadDirectorySetting(const QString& section, const QString& key,
                             const QString& defaultDir) {
    QString dir = plat::GetSetting(AppKey(), section, key, defaultDir);
    if (!NamesAFolder(dir)) dir = defaultDir;
    plat::SaveSetting(AppKey(), section, key, dir);
    return dir;
}

std::function<void()>& MDIMerid::EndProgramNow() {
    static std::function<void()> end = [] { QCoreApplication::exit(0); };
    return end;
}

MDIMerid::MDIMerid() {
    g_main = this;
    setObjectName(QStringLiteral("MDIMerid"));
    setAttribute(Qt::WA_DeleteOnClose, false);

    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    Picture1 = new QWidget(central);
    Picture1->setObjectName(QStringLiteral("Picture1"));
    layout->addWidget(Picture1);
    mdiArea = new QMdiArea(central);
    mdiArea->setObjectName(QStringLiteral("mdiArea"));
    mdiArea->setBackground(QColor(128, 128, 128));
    layout->addWidget(mdiArea, 1);
    setCentralWidget(central);
    connect(mdiArea, &QMdiArea::subWindowActivated, this, &MDIMerid::subWindowActivated);

    buildMenus();
    buildToolbar();
    buildStatusBar();

    // Loading, in this order.
    CheckForUpdate();
    SetMainCaptions();
    // The other programs are started by bare names from the program folder.
    QDir::setCurrent(plat::ProgramFolder());
    const QString programFolder = plat::ProgramFolder();
    DataDir = ReadDirectorySetting(QStringLiteral("Data Directory"), QStringLiteral("Directory"),
                                   programFolder + QStringLiteral("/DAT"));
    CatDir = ReadDirectorySetting(QStringLiteral("Catalogue Directory"),
                                  QStringLiteral("CatDirectory"), programFolder);
    DetailCatDir = ReadDirectorySetting(QStringLiteral("Detail Catalogue Directory"),
                                        QStringLiteral("Directory"),
                                        programFolder + QStringLiteral("/KAT"));
    BoundaryCatDir = ReadDirectorySetting(QStringLiteral("Boundary Directory"),
                                          QStringLiteral("BDirectory"), programFolder);
    ShowRecentFiles();
    RestoreWindowGeometry();
    ReadSettings();
    ApplyDirDatSetting();
    DecimalPointIsDot = DetermineDecimalIsDot();
}

MDIMerid::~MDIMerid() {
    if (g_main == this) g_main = nullptr;
}

void MDIMerid::buildMenus() {
    menuHolder_ = new QWidget(this);
    menuHolder_->setObjectName(QStringLiteral("menuHolder"));
    auto* holderLayout = new QVBoxLayout(menuHolder_);
    holderLayout->setContentsMargins(0, 0, 0, 0);
    holderLayout->setSpacing(0);
    mainMenuBar = new QMenuBar(menuHolder_);
    mainMenuBar->setObjectName(QStringLiteral("mainMenuBar"));
    holderLayout->addWidget(mainMenuBar);
    setMenuWidget(menuHolder_);

    auto item = [](QMenu* menu, const QString& base, int index, bool separator = false) {
        QAction* a = menu->addAction(QString());
        a->setObjectName(base + QLatin1Char('_') + QString::number(index));
        a->setSeparator(separator);
        return a;
    };

    mnuSoubor = mainMenuBar->addMenu(QString());
    mnuSoubor->setObjectName(QStringLiteral("mnuSoubor"));
    for (int i = 0; i < 7; ++i) {
        mnuSouborItem[size_t(i)] = item(mnuSoubor, QStringLiteral("mnuSouborItem"), i, i == 3 || i == 5);
        if (i != 3 && i != 5)
            connect(mnuSouborItem[size_t(i)], &QAction::triggered, this, [this, i] { mnuSouborItem_Click(i); });
    }
    for (int i = 0; i < 5; ++i) {
        QAction* a = item(mnuSoubor, QStringLiteral("mnuRecentFile"), i, i == 0);
        a->setVisible(false);
        mnuRecentFile[size_t(i)] = a;
        if (i > 0) connect(a, &QAction::triggered, this, [this, i] { mnuRecentFile_Click(i); });
    }

    mnuKatalog = AddCatalogueMenu(mainMenuBar, this, mnuKatalItem);
    help_ = AddHelpMenu(mainMenuBar, this, QStringLiteral("mnuNapoveda"), QStringLiteral("mnuNapovedaItem"),
                        mnuNapovedaItem);
    mnuNapoveda = help_.menu;
    mnuPozadavky = help_.requirements;
    mnuPozCSN = help_.csn;
    mnuPozSTN = help_.stn;
}

void MDIMerid::buildToolbar() {
    Toolbar1 = new QToolBar(Picture1);
    Toolbar1->setObjectName(QStringLiteral("Toolbar1"));
    Toolbar1->setIconSize(QSize(20, 20));
    Toolbar1->setMovable(false);
    Toolbar1->setFloatable(false);
    QStyle* st = style();
    struct ButtonDef { const char* key; QStyle::StandardPixmap icon; };
    const ButtonDef defs[] = {
        {"NEW", QStyle::SP_FileIcon},
        {"NEW2", QStyle::SP_FileDialogDetailedView},
        {"OPEN", QStyle::SP_DialogOpenButton},
        {nullptr, QStyle::SP_CustomBase},
        {"VOLBY1", QStyle::SP_FileDialogInfoView},
        {"VOLBY2", QStyle::SP_FileDialogContentsView},
        {"VOLBY3", QStyle::SP_FileDialogListView},
        {nullptr, QStyle::SP_CustomBase},
        {"KATMAT", QStyle::SP_DriveHDIcon},
        {"KATDET", QStyle::SP_DirIcon},
        {"KATPODM", QStyle::SP_DriveNetIcon},
        {nullptr, QStyle::SP_CustomBase},
        {"COMP", QStyle::SP_DialogApplyButton},
        {"REQ", QStyle::SP_MessageBoxQuestion},
        {nullptr, QStyle::SP_CustomBase},
        {"HELP", QStyle::SP_DialogHelpButton},
        {"WEB", QStyle::SP_ComputerIcon},
        {"BLOG", QStyle::SP_FileDialogNewFolder},
    };
    for (const ButtonDef& d : defs) {
        if (!d.key) {
            Toolbar1->addSeparator();
            continue;
        }
        const QString key = QString::fromLatin1(d.key);
        auto* b = new QToolButton(Toolbar1);
        b->setObjectName(key);
        b->setIcon(st->standardIcon(d.icon));
        b->setAutoRaise(true);
        QAction* holder = Toolbar1->addWidget(b);
        holder->setObjectName(key + QStringLiteral("_holder"));
        buttons_.insert(key, b);
        connect(b, &QToolButton::clicked, this, [this, key] { Toolbar1_ButtonClick(key); });
    }
    auto dropDown = [this](const QString& key, const QString& k1, const QString& k2) {
        QToolButton* b = buttons_.value(key);
        auto* menu = new QMenu(b);
        menu->setObjectName(key + QStringLiteral("_menu"));
        for (const QString& k : {k1, k2}) {
            QAction* a = menu->addAction(k.startsWith(QLatin1String("CSN")) ? QStringLiteral("ČSN 730540")
                                                                          : QStringLiteral("STN 730540"));
            a->setObjectName(k);
            buttonMenus_.insert(k, a);
            connect(a, &QAction::triggered, this, [this, k] { Toolbar1_ButtonMenuClick(k); });
        }
        b->setMenu(menu);
        b->setPopupMode(QToolButton::MenuButtonPopup);
    };
    dropDown(QStringLiteral("COMP"), QStringLiteral("CSN"), QStringLiteral("STN"));
    dropDown(QStringLiteral("REQ"), QStringLiteral("CSN2"), QStringLiteral("STN2"));
    buttons_.value(QStringLiteral("COMP"))->setEnabled(false);

    // The maker's pages are offered only when their addresses are set.
    Toolbar1->findChild<QAction*>(QStringLiteral("WEB_holder"))
        ->setVisible(!MakerPageSetting(QStringLiteral("WebPage")).isEmpty());
    Toolbar1->findChild<QAction*>(QStringLiteral("BLOG_holder"))
        ->setVisible(!MakerPageSetting(QStringLiteral("BlogPage")).isEmpty());

    Toolbar1->adjustSize();
    lblTime = new QLabel(Picture1);
    lblTime->setObjectName(QStringLiteral("lblTime"));
    Picture1->setFixedHeight(Toolbar1->sizeHint().height() + 2);
    Toolbar1->move(0, 1);
}

void MDIMerid::buildStatusBar() {
    Status = new KeyedStatusBar(this);
    Status->setObjectName(QStringLiteral("Status"));
    setStatusBar(Status);
    Status->addPanel(QStringLiteral("PNLDATA"), 2500);
    Status->addPanel(QStringLiteral("PNLVYPOCET"), 2500);
    Status->addPanel(QStringLiteral("PNLGRAF"), 2500);
    Status->addPanel(QStringLiteral("PNLUPG1"), 500);
    Status->addPanel(QStringLiteral("PNLUPG2"), 1440);
    Status->addPanel(QStringLiteral("PNLUPG3"), 1440);
}

void MDIMerid::SetMainCaptions() {
    setWindowTitle(T(30));
    mnuSoubor->setTitle(T(31));
    mnuSouborItem[0]->setText(T(32));
    mnuSouborItem[1]->setText(T(33));
    mnuSouborItem[2]->setText(T(7004));
    mnuSouborItem[4]->setText(T(34));
    mnuSouborItem[6]->setText(T(35));
    SetCatalogueMenuCaptions(mnuKatalog, mnuKatalItem);
    SetHelpMenuCaptions(help_, mnuNapovedaItem);

    const std::pair<const char*, int> tips[] = {
        {"NEW", 45}, {"NEW2", 861}, {"OPEN", 46}, {"VOLBY1", 879}, {"VOLBY2", 862},
        {"VOLBY3", 863}, {"KATMAT", 98}, {"KATDET", 174}, {"KATPODM", 253}, {"COMP", 7001},
        {"REQ", 7000}, {"HELP", 47}, {"WEB", 4403}, {"BLOG", 9100},
    };
    for (const auto& [key, id] : tips) buttons_.value(QString::fromLatin1(key))->setToolTip(T(id));
}

void MDIMerid::ApplyDirDatSetting() {
    const QString v = plat::GetSetting(AppKey(), QStringLiteral("Settings"), QStringLiteral("DirDat"),
                                       QStringLiteral("TRUE"));
    if (v.trimmed().toUpper() != QLatin1String("TRUE")) mnuSouborItem[3]->setEnabled(false);
}

void MDIMerid::RestoreWindowGeometry() {
    const int SW = plat::ScreenWidthTwips(this), SH = plat::ScreenHeightTwips(this);
    auto read = [&](const char* section, const char* key) {
        return plat::GetSetting(AppKey(), QString::fromLatin1(section), QString::fromLatin1(key));
    };
    const TwipGeometry g =
        CorrectWindowGeometry(read("Window Position", "Left"), read("Window Position", "Top"),
                              read("Window Size", "Width"), read("Window Size", "Height"), SW, SH);
    // Position and size are those of the window with its frame, as they are
    // stored when it closes.
    plat::PlaceWindowTwips(*this, g.left, g.top, g.width, g.height);
}

void MDIMerid::CheckForUpdate() {
    StatusPanel* upg1 = Status->Panels(QStringLiteral("PNLUPG1"));
    StatusPanel* upg2 = Status->Panels(QStringLiteral("PNLUPG2"));
    StatusPanel* upg3 = Status->Panels(QStringLiteral("PNLUPG3"));
    const QString server = UpdateServerSetting();
    // The maker's address as the texts name it.
    const QString address = server.isEmpty() ? QStringLiteral("výrobce") : server;
    const QIcon warning = style()->standardIcon(QStyle::SP_MessageBoxWarning);
    const QString blanks = QStringLiteral("  ");

    switch (CheckVersion(server)) {
    case UpdateState::NewerVersion:
        upg1->setAutoSize(false);
        upg1->setWidthTwips(1000);
        upg1->setPicture(warning);
        upg2->setBevel(false);
        upg2->setText(blanks + T(15094).arg(address) + blanks);
        upg2->setToolTip(T(15097));
        upg2->setAutoSize(true);
        upg3->setPicture(warning);
        break;
    case UpdateState::Current:
        for (StatusPanel* p : {upg1, upg2}) {
            p->setWidthTwips(1);
            p->setAutoSize(false);
        }
        upg3->setText(blanks + T(15093) + blanks);
        upg3->setToolTip(T(15096));
        break;
    case UpdateState::NotReachable:
        for (StatusPanel* p : {upg1, upg2}) {
            p->setWidthTwips(1);
            p->setAutoSize(false);
        }
        upg3->setText(blanks + T(15095).arg(address) + blanks);
        // Without an address nothing was asked, so the network is not to blame.
        upg3->setToolTip(server.isEmpty() ? QStringLiteral("Adresa serveru výrobce není nastavena.")
                                          : T(15098));
        break;
    }
    // The result panel shows its whole text.
    upg3->setAutoSize(true);
}

void MDIMerid::placeDateLabel() {
    lblTime->setText(QLocale().toString(QDate::currentDate(), QLocale::LongFormat) + QString(13, QLatin1Char(' ')));
    lblTime->adjustSize();
    lblTime->move(Picture1->width() - lblTime->width(), (Picture1->height() - lblTime->height()) / 2);
}

void MDIMerid::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    Picture1->resize(width(), Picture1->height());
    placeDateLabel();
}

void MDIMerid::closeEvent(QCloseEvent* event) {
    // Every task panel closes first, each writing its task file.
    mdiArea->closeAllSubWindows();
    if (!mdiArea->subWindowList().isEmpty()) {
        event->ignore();
        return;
    }
    CloseHelpWindows();
    if (MaterialsCatalogueFileExists()) UnloadMaterialsCatalogue();
    if (!(windowState() & (Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen))) {
        plat::SaveSetting(AppKey(), QStringLiteral("Window Position"), QStringLiteral("Left"),
                          QString::number(plat::LeftTwips(*this)));
        plat::SaveSetting(AppKey(), QStringLiteral("Window Position"), QStringLiteral("Top"),
                          QString::number(plat::TopTwips(*this)));
        plat::SaveSetting(AppKey(), QStringLiteral("Window Size"), QStringLiteral("Width"),
                          QString::number(plat::WidthTwips(*this)));
        plat::SaveSetting(AppKey(), QStringLiteral("Window Size"), QStringLiteral("Height"),
                          QString::number(plat::HeightTwips(*this)));
    }
    event->accept();
}

TaskWindow* MDIMerid::ActiveForm() const { return active_; }

void MDIMerid::mnuSouborItem_Click(int index) {
    const QString ext = QStringLiteral("kvx");
    switch (index) {
    case 0: NewTask(ext); break;
    case 1: OpenTask(ext); break;
    case 2: OpenTaskExtended(ext); break;
    case 4: ShowTaskDirDialog(); break;
    case 6: EndProgramNow()(); break;
    default: break;
    }
}

void MDIMerid::mnuRecentFile_Click(int index) {
    if (index < 1 || index > 4) return;
    OpenRecentTask(RecentItemPath(mnuRecentFile[size_t(index)]));
}

void MDIMerid::Toolbar1_ButtonClick(const QString& key) {
    const QString ext = QStringLiteral("kvx");
    if (key == QLatin1String("NEW")) NewTask(ext);
    else if (key == QLatin1String("NEW2")) OpenTaskExtended(ext);
    else if (key == QLatin1String("OPEN")) OpenTask(ext);
    else if (key == QLatin1String("VOLBY1")) ShowOptionsDialog(1);
    else if (key == QLatin1String("VOLBY2")) ShowOptionsDialog(2);
    else if (key == QLatin1String("VOLBY3")) ShowOptionsDialog(3);
    else if (key == QLatin1String("KATMAT")) CatalogueItemClick(1);
    else if (key == QLatin1String("KATDET")) CatalogueItemClick(0);
    else if (key == QLatin1String("KATPODM")) CatalogueItemClick(3);
    else if (key == QLatin1String("HELP")) HelpItemClick(0, this);
    else if (key == QLatin1String("WEB")) OpenMakerPage(QStringLiteral("WebPage"));
    else if (key == QLatin1String("BLOG")) OpenMakerPage(QStringLiteral("BlogPage"));
    // COMP and REQ act only through their drop-down entries.
}

void MDIMerid::Toolbar1_ButtonMenuClick(const QString& key) {
    if (key == QLatin1String("CSN2")) StartRequirementProgram(QStringLiteral("Nordena.exe"));
    else if (key == QLatin1String("STN2")) StartRequirementProgram(QStringLiteral("Nordesk.exe"));
    else if (key == QLatin1String("CSN")) EvaluateActiveTask(QStringLiteral("evalora.exe"));
    else if (key == QLatin1String("STN")) EvaluateActiveTask(QStringLiteral("evalisk.exe"));
}

QMdiSubWindow* MDIMerid::ShowTaskWindow(TaskWindow* window) {
    QWidget* form = window->form();
    QMdiSubWindow* sub = mdiArea->addSubWindow(form);
    sub->setAttribute(Qt::WA_DeleteOnClose);
    sub->setObjectName(QStringLiteral("subWindow"));
    sub->setWindowIcon(form->windowIcon());
    sub->resize(form->sizeHint() + (sub->size() - sub->contentsRect().size()));
    sub->show();
    mdiArea->setActiveSubWindow(sub);
    // A new panel is the active child even when the frame itself is not the
    // application's active window (start-up, tests).
    setActivePanel(window);
    return sub;
}

void MDIMerid::BringTaskWindowToFront(TaskWindow* window) {
    auto* sub = qobject_cast<QMdiSubWindow*>(window->form()->parentWidget());
    if (!sub) return;
    if (sub->isMinimized()) sub->showNormal();
    mdiArea->setActiveSubWindow(sub);
    setActivePanel(window);
}

void MDIMerid::TaskWindowClosing(TaskWindow* window) {
    if (active_ == window) {
        active_ = nullptr;
        showMenuBarOf(nullptr);
    }
}

void MDIMerid::subWindowActivated(QMdiSubWindow* window) {
    // Null comes also when a modal box takes the focus: that is no switch.
    if (!window) return;
    if (auto* tw = dynamic_cast<TaskWindow*>(window->widget())) setActivePanel(tw);
}

void MDIMerid::setActivePanel(TaskWindow* window) {
    if (window == active_) return;
    TaskWindow* previous = active_;
    active_ = window;
    if (previous) previous->deactivatePanel();
    showMenuBarOf(window);
    if (window) window->activatePanel();
}

void MDIMerid::showMenuBarOf(TaskWindow* window) {
    QMenuBar* wanted = window ? window->panelMenuBar() : mainMenuBar;
    if (!wanted) wanted = mainMenuBar;
    if (wanted->parentWidget() != menuHolder_) {
        wanted->setParent(menuHolder_);
        menuHolder_->layout()->addWidget(wanted);
    }
    for (QMenuBar* bar : menuHolder_->findChildren<QMenuBar*>(Qt::FindDirectChildrenOnly))
        bar->setVisible(bar == wanted);
}

QMenuBar* MDIMerid::ShownMenuBar() const {
    for (QMenuBar* bar : menuHolder_->findChildren<QMenuBar*>(Qt::FindDirectChildrenOnly))
        if (!bar->isHidden()) return bar;
    return mainMenuBar;
}

}  // namespace kv
