#include "graphics/frmgrafika.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QCursor>
#include <QFocusEvent>
#include <QFrame>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollBar>
#include <QStyle>
#include <QToolBar>
#include <QTimer>
#include <QToolButton>
#include <cmath>

#include "common/files.h"
#include "common/numbers.h"
#include "common/texts.h"
#include "graphics/pictar_hooks.h"
#include "graphics/picture_output.h"
#include "graphics/render/navigation.h"
#include "graphics/render/startup.h"
#include "graphics/render/view_commands.h"
#include "platform/core/files.h"
#include "platform/core/numtext.h"
#include "platform/qt/forms.h"
#include "platform/qt/picturebox.h"
#include "platform/qt/settings.h"
#include "platform/qt/strings.h"
#include "platform/qt/twips.h"
#include "platform/qt/ui.h"

using namespace kv::graphics;

namespace {

// Designed size of the window, twips.
constexpr double kGrafikaDesignWidth = 8670;
constexpr double kGrafikaDesignHeight = 9210;
constexpr int kMaxLabels = 15;

QString GrafikaText(int id) { return plat::LoadResString(id); }

char GrafikaSeparator() { return kv::DecimalSeparatorChar().toLatin1(); }

// A stored number; a text that is no number gives the default.
float GrafikaSettingSingle(const QString& section, const QString& key, float def) {
    const std::string text =
        plat::GetSetting(kv::AppKey(), section, key, QString()).trimmed().toStdString();
    float v = 0;
    if (plat::ParseSingle(text, kv::SystemDecimalSeparator().toLatin1(), v) ||
        plat::ParseSingle(text, '.', v))
        return v;
    return def;
}

std::optional<int32_t> GrafikaSettingInt(const QString& section, const QString& key) {
    const std::string text =
        plat::GetSetting(kv::AppKey(), section, key, QString()).trimmed().toStdString();
    double v = 0;
    int32_t out = 0;
    if (plat::ParseNumber(text, '.', v) && plat::CLng(v, out)) return out;
    return std::nullopt;
}

void GrafikaWarning(const QString& text) {
    plat::Beep();
    plat::MsgBox(text, plat::vbExclamation, GrafikaText(223));
}

}  // namespace

frmGrafika::frmGrafika() {
    setObjectName(QStringLiteral("frmGrafika"));
    auto* client = new QWidget(this);
    client->setObjectName(QStringLiteral("client"));
    setCentralWidget(client);
    // Its resizes hold the proportions and the least size, also after a drag
    // of the frame.
    plat::KeepOwnSize(*this);

    BuildMenus();
    BuildToolbar();

    Picture1 = plat::MakeControl<plat::PictureBox>(client, QStringLiteral("Picture1"));
    plat::SetGeometryTwips(*Picture1, 0, kPictureTop, 5745, 5670);
    Picture1->setMouseTracking(true);
    Picture1->setFocusPolicy(Qt::ClickFocus);
    connect(Picture1, &plat::PictureBox::mouseMoved, this,
            [this](double x, double y) { Picture1_MouseMove(x, y); });
    VScroll1 = plat::MakeControl<QScrollBar>(client, QStringLiteral("VScroll1"), Qt::Vertical);
    plat::SetGeometryTwips(*VScroll1, 5775, kPictureTop, kScrollBarSize, 5670);
    HScroll1 = plat::MakeControl<QScrollBar>(client, QStringLiteral("HScroll1"), Qt::Horizontal);
    plat::SetGeometryTwips(*HScroll1, 0, 6075, 5745, kScrollBarSize);
    for (QScrollBar* bar : {HScroll1, VScroll1}) {
        bar->setEnabled(false);
        // Only the end of a scroll action pans: not while the box is dragged.
        connect(bar, &QScrollBar::valueChanged, this, [this, bar] {
            if (!bar->isSliderDown()) Scroll_Change(bar);
        });
        connect(bar, &QScrollBar::sliderReleased, this, [this, bar] { Scroll_Change(bar); });
    }
    Combo2 = plat::MakeControl<QComboBox>(Picture1, QStringLiteral("Combo2"));
    Combo2->hide();

    BuildPanel();

    cmdZrus = plat::MakeControl<QPushButton>(client, QStringLiteral("cmdZrus"));
    plat::SetGeometryTwips(*cmdZrus, -10000, 0, 600, 300);
    cmdZrus->setShortcut(Qt::Key_Escape);
    connect(cmdZrus, &QPushButton::clicked, this, [this] { close(); });

    Popis.push_back(MakeLabel(0));

    SetCaptions();
    plat::ResizeTwips(*this, kGrafikaDesignWidth, kGrafikaDesignHeight);
    LoadWidth = kGrafikaDesignWidth;
    LoadHeight = kGrafikaDesignHeight;
}

void frmGrafika::BuildMenus() {
    auto item = [this](QMenu* menu, const char* name) {
        QAction* a = menu->addAction(QString());
        a->setObjectName(QString::fromLatin1(name));
        return a;
    };
    auto submenu = [this](QMenu* parent, const char* name) {
        QMenu* m = parent->addMenu(QString());
        m->setObjectName(QString::fromLatin1(name));
        m->menuAction()->setObjectName(QString::fromLatin1(name) + QStringLiteral("_action"));
        return m;
    };
    QMenuBar* bar = menuBar();
    mnuSoubor = bar->addMenu(QString());
    mnuSoubor->setObjectName(QStringLiteral("mnuSoubor"));
    mnuClipboard = item(mnuSoubor, "mnuClipboard");
    mnuClipboard->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_A));
    mnuUlozit = item(mnuSoubor, "mnuUlozit");
    mnuUlozit->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
    mnuPageSetup = item(mnuSoubor, "mnuPageSetup");
    mnuTiskSetup = item(mnuSoubor, "mnuTiskSetup");
    mnuTisk = item(mnuSoubor, "mnuTisk");
    mnuTisk->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_P));
    mnuSoubor->addSeparator();
    mnuKonec = item(mnuSoubor, "mnuKonec");
    auto hook = [this](std::function<void(frmGrafika&)> PictarHooks::*member) {
        return [this, member] {
            if (Hooks().*member) (Hooks().*member)(*this);
        };
    };
    connect(mnuClipboard, &QAction::triggered, this, hook(&PictarHooks::copyPicture));
    connect(mnuUlozit, &QAction::triggered, this, hook(&PictarHooks::savePicture));
    connect(mnuPageSetup, &QAction::triggered, this, hook(&PictarHooks::pageSetup));
    connect(mnuTiskSetup, &QAction::triggered, this, hook(&PictarHooks::printerSetup));
    connect(mnuTisk, &QAction::triggered, this, hook(&PictarHooks::printPicture));
    connect(mnuKonec, &QAction::triggered, this, [this] { close(); });

    mnuZobrazeni = bar->addMenu(QString());
    mnuZobrazeni->setObjectName(QStringLiteral("mnuZobrazeni"));
    mnuKontrola1 = item(mnuZobrazeni, "mnuKontrola1");
    mnuKontrola2 = item(mnuZobrazeni, "mnuKontrola2");
    mnuIzobary3D = item(mnuZobrazeni, "mnuIzobary3D");
    mnuTlak3D = submenu(mnuZobrazeni, "mnuTlak3D");
    mnuTermoV1 = item(mnuTlak3D, "mnuTermoV1");
    mnuTermoV2 = item(mnuTlak3D, "mnuTermoV2");
    mnuVlhkost3D = submenu(mnuZobrazeni, "mnuVlhkost3D");
    mnuVlhkostV1 = item(mnuVlhkost3D, "mnuVlhkostV1");
    mnuVlhkostV2 = item(mnuVlhkost3D, "mnuVlhkostV2");
    mnuIzobary2D = item(mnuZobrazeni, "mnuIzobary2D");
    mnuTlak2D = submenu(mnuZobrazeni, "mnuTlak2D");
    mnuTermo2D1 = item(mnuTlak2D, "mnuTermo2D1");
    mnuTermo2D2 = item(mnuTlak2D, "mnuTermo2D2");
    mnuVlhkost2D = submenu(mnuZobrazeni, "mnuVlhkost2D");
    mnuHum1 = item(mnuVlhkost2D, "mnuHum1");
    mnuHum2 = item(mnuVlhkost2D, "mnuHum2");
    mnuBilance = item(mnuZobrazeni, "mnuBilance");
    for (QAction* a : {mnuKontrola1, mnuKontrola2, mnuIzobary3D, mnuTermoV1, mnuTermoV2,
                       mnuVlhkostV1, mnuVlhkostV2, mnuIzobary2D, mnuTermo2D1, mnuTermo2D2, mnuHum1,
                       mnuHum2, mnuBilance})
        connect(a, &QAction::triggered, this, [this, a] { ViewCommand(a->objectName()); });

    mnuNastaveni = bar->addMenu(QString());
    mnuNastaveni->setObjectName(QStringLiteral("mnuNastaveni"));
    mnuLeft = item(mnuNastaveni, "mnuLeft");
    mnuUp = item(mnuNastaveni, "mnuUp");
    mnuDown = item(mnuNastaveni, "mnuDown");
    mnuRight = item(mnuNastaveni, "mnuRight");
    MnuAzimut = item(mnuNastaveni, "MnuAzimut");
    mnuSect = item(mnuNastaveni, "mnuSect");
    mnuKrok = item(mnuNastaveni, "mnuKrok");
    mnuPrvky = item(mnuNastaveni, "mnuPrvky");
    mnuPrvky->setCheckable(true);
    mnuMouse = item(mnuNastaveni, "mnuMouse");
    mnuMouse->setCheckable(true);
    mnuMouse->setChecked(true);
    mnuPomer = item(mnuNastaveni, "mnuPomer");
    connect(mnuLeft, &QAction::triggered, this, [this] { Toolbar1_ButtonClick(QStringLiteral("LEFT")); });
    connect(mnuUp, &QAction::triggered, this, [this] { Toolbar1_ButtonClick(QStringLiteral("UP")); });
    connect(mnuDown, &QAction::triggered, this, [this] { Toolbar1_ButtonClick(QStringLiteral("DOWN")); });
    connect(mnuRight, &QAction::triggered, this, [this] { Toolbar1_ButtonClick(QStringLiteral("RIGHT")); });
    connect(MnuAzimut, &QAction::triggered, this, [this] { Toolbar1_ButtonClick(QStringLiteral("AZIMUT")); });
    connect(mnuSect, &QAction::triggered, this, [this] { Toolbar1_ButtonClick(QStringLiteral("SECT")); });
    connect(mnuKrok, &QAction::triggered, this, hook(&PictarHooks::showKrok));
    // A checkable item has turned its mark already when it reports the
    // trigger: turn it back, so that the toggle is the same from both sides.
    connect(mnuPrvky, &QAction::triggered, this, [this] {
        mnuPrvky->setChecked(!mnuPrvky->isChecked());
        ToggleElements();
    });
    connect(mnuMouse, &QAction::triggered, this, [this] {
        mnuMouse->setChecked(!mnuMouse->isChecked());
        ToggleMouse();
    });
    connect(mnuPomer, &QAction::triggered, this, [this] { ChangeDisplayRatio(); });

    mnuPopis = bar->addMenu(QString());
    mnuPopis->setObjectName(QStringLiteral("mnuPopis"));
    for (int i = 0; i < 7; ++i) {
        QAction* a = i == 3 ? mnuPopis->addSeparator() : mnuPopis->addAction(QString());
        a->setObjectName(plat::ControlArrayName(QStringLiteral("mnuPopisItem"), i));
        mnuPopisItem.push_back(a);
        if (i != 3) connect(a, &QAction::triggered, this, [this, i] { mnuPopisItem_Click(i); });
    }
    mnuPopisItem[4]->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_X));
    mnuPopisItem[5]->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_C));
    mnuPopisItem[6]->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_V));
    SetLabelItems(false);
}

void frmGrafika::BuildToolbar() {
    Toolbar1Strip = plat::MakeControl<QFrame>(centralWidget(), QStringLiteral("Toolbar1Strip"));
    plat::SetGeometryTwips(*Toolbar1Strip, 0, 0, 8844, 370);
    Toolbar1 = new QToolBar(Toolbar1Strip);
    Toolbar1->setObjectName(QStringLiteral("Toolbar1"));
    Toolbar1->setIconSize(QSize(16, 16));
    Toolbar1->setMovable(false);
    struct GrafikaButton {
        const char* key;
        QStyle::StandardPixmap icon;
    };
    const GrafikaButton defs[] = {
        {"COPY", QStyle::SP_FileDialogContentsView}, {"PRINT", QStyle::SP_DialogSaveButton},
        {"SAVE", QStyle::SP_DriveFDIcon},            {nullptr, QStyle::SP_CustomBase},
        {"LEFT", QStyle::SP_ArrowLeft},              {"UP", QStyle::SP_ArrowUp},
        {"DOWN", QStyle::SP_ArrowDown},              {"RIGHT", QStyle::SP_ArrowRight},
        {"AZIMUT", QStyle::SP_BrowserReload},        {"SECT", QStyle::SP_FileDialogDetailedView},
        {nullptr, QStyle::SP_CustomBase},            {"ZOOMP", QStyle::SP_TitleBarMaxButton},
        {"ZOOMM", QStyle::SP_TitleBarMinButton},     {"BESTFIT", QStyle::SP_TitleBarNormalButton},
        {nullptr, QStyle::SP_CustomBase},            {"FEM", QStyle::SP_FileDialogListView},
        {"MOUSE", QStyle::SP_MessageBoxInformation},
    };
    for (const GrafikaButton& d : defs) {
        if (!d.key) {
            Toolbar1->addSeparator();
            continue;
        }
        const QString key = QString::fromLatin1(d.key);
        auto* b = new QToolButton(Toolbar1);
        b->setObjectName(key);
        b->setIcon(style()->standardIcon(d.icon));
        b->setAutoRaise(true);
        if (key == QLatin1String("FEM") || key == QLatin1String("MOUSE")) b->setCheckable(true);
        Toolbar1->addWidget(b);
        buttons_.insert(key, b);
        connect(b, &QToolButton::clicked, this, [this, key] { Toolbar1_ButtonClick(key); });
    }
    buttons_.value(QStringLiteral("MOUSE"))->setChecked(true);
    Toolbar1->adjustSize();
}

void frmGrafika::BuildPanel() {
    pnl3D = plat::MakeControl<QFrame>(centralWidget(), QStringLiteral("pnl3D"));
    pnl3D->setFrameShape(QFrame::StyledPanel);
    plat::SetGeometryTwips(*pnl3D, 6060, 360, kPanelWidth, 8790);
    Label1 = plat::MakeControl<QLabel>(pnl3D, QStringLiteral("Label1"));
    plat::SetGeometryTwips(*Label1, 120, 60, 2340, 255);
    frmLegenda = plat::MakeControl<plat::PictureBox>(pnl3D, QStringLiteral("frmLegenda"));
    plat::SetGeometryTwips(*frmLegenda, 120, 330, 2340, 3120);
    cmdKontrola1 = plat::MakeControl<QPushButton>(pnl3D, QStringLiteral("cmdKontrola1"));
    plat::SetGeometryTwips(*cmdKontrola1, 120, 3540, 1900, 390);
    cmdPopis = plat::MakeControl<QPushButton>(pnl3D, QStringLiteral("cmdPopis"));
    plat::SetGeometryTwips(*cmdPopis, 2070, 3540, 390, 390);
    cmdPopis->setIcon(style()->standardIcon(QStyle::SP_FileDialogInfoView));
    connect(cmdPopis, &QPushButton::clicked, this, [this] {
        if (Hooks().materialLegend) Hooks().materialLegend(*this);
    });
    Combo1 = plat::MakeControl<QComboBox>(pnl3D, QStringLiteral("Combo1"));
    plat::SetGeometryTwips(*Combo1, 120, 4000, 2340, 315);
    Combo1->setEnabled(false);
    connect(Combo1, &QComboBox::currentIndexChanged, this, [this] { Combo1_Click(); });

    const char* names[] = {"cmdKontrola2", "cmdIzobary3D", "cmdTlak3D",    "cmdVlhkost3D",
                           "cmdIzobary2D", "cmdTlak2D",    "cmdVlhkost2D", "cmdBilance"};
    QPushButton** targets[] = {&cmdKontrola2, &cmdIzobary3D, &cmdTlak3D,    &cmdVlhkost3D,
                             &cmdIzobary2D, &cmdTlak2D,    &cmdVlhkost2D, &cmdBilance};
    for (int i = 0; i < 8; ++i) {
        *targets[i] = plat::MakeControl<QPushButton>(pnl3D, QString::fromLatin1(names[i]));
        plat::SetGeometryTwips(**targets[i], 120, 4400 + 430 * i, 2340, 390);
    }
    for (QPushButton* b : {cmdKontrola1, cmdKontrola2, cmdIzobary3D, cmdTlak3D, cmdVlhkost3D,
                           cmdIzobary2D, cmdTlak2D, cmdVlhkost2D, cmdBilance})
        connect(b, &QPushButton::clicked, this, [this, b] { ViewCommand(b->objectName()); });
}

void frmGrafika::SetCaptions() {
    setWindowTitle(GrafikaText(10));
    const std::pair<QMenu*, int> menus[] = {
        {mnuSoubor, 18}, {mnuZobrazeni, 28}, {mnuTlak3D, 32},   {mnuVlhkost3D, 357},
        {mnuTlak2D, 34}, {mnuVlhkost2D, 358}, {mnuNastaveni, 210}, {mnuPopis, 40}};
    for (const auto& [m, id] : menus) m->setTitle(GrafikaText(id));
    const std::pair<QAction*, int> items[] = {
        {mnuClipboard, 19}, {mnuUlozit, 22},     {mnuPageSetup, 23}, {mnuTiskSetup, 26},
        {mnuTisk, 25},      {mnuKonec, 27},      {mnuKontrola1, 29}, {mnuKontrola2, 30},
        {mnuIzobary3D, 31}, {mnuTermoV1, 400},   {mnuTermoV2, 401},  {mnuVlhkostV1, 400},
        {mnuVlhkostV2, 401}, {mnuIzobary2D, 33}, {mnuTermo2D1, 400}, {mnuTermo2D2, 401},
        {mnuHum1, 400},     {mnuHum2, 401},      {mnuBilance, 415},  {mnuLeft, 351},
        {mnuUp, 352},       {mnuDown, 353},      {mnuRight, 354},    {MnuAzimut, 355},
        {mnuSect, 356},     {mnuKrok, 307},      {mnuPrvky, 212},    {mnuMouse, 213},
        {mnuPomer, 2059},   {mnuPopisItem[0], 41}, {mnuPopisItem[1], 42}, {mnuPopisItem[2], 43},
        {mnuPopisItem[4], 44}, {mnuPopisItem[5], 45}, {mnuPopisItem[6], 46}};
    for (const auto& [a, id] : items) a->setText(GrafikaText(id));
    Label1->setText(GrafikaText(17));
    const std::pair<QPushButton*, int> buttons[] = {
        {cmdKontrola1, 214}, {cmdKontrola2, 215}, {cmdIzobary3D, 216},
        {cmdTlak3D, 217},    {cmdVlhkost3D, 359}, {cmdIzobary2D, 218},
        {cmdTlak2D, 219},    {cmdVlhkost2D, 360}, {cmdBilance, 416}};
    for (const auto& [b, id] : buttons) b->setText(GrafikaText(id));
    cmdPopis->setToolTip(GrafikaText(2065));
    Combo1->setToolTip(GrafikaText(300));
    const std::pair<const char*, int> tips[] = {
        {"COPY", 169}, {"PRINT", 170},  {"SAVE", 171},  {"LEFT", 296},    {"UP", 297},
        {"DOWN", 298}, {"RIGHT", 299},  {"AZIMUT", 301}, {"SECT", 344},   {"ZOOMP", 200},
        {"ZOOMM", 201}, {"BESTFIT", 203}, {"FEM", 205},  {"MOUSE", 206}};
    for (const auto& [key, id] : tips) buttons_.value(QString::fromLatin1(key))->setToolTip(GrafikaText(id));
}

bool frmGrafika::LoadFromCommandLine(const QString& commandLine) {
    state = ViewState{};
    kv::graphics::LoadPrintSettings();
    state.displayRatio = GrafikaSettingSingle(QStringLiteral("Settings"), QStringLiteral("Scale"), -1.0f);
    FixedRatio = state.displayRatio == -1.0f ? 0 : -1;
    if (commandLine.isEmpty()) {
        GrafikaWarning(GrafikaText(84));
        return false;
    }
    kv::DetermineDecimalIsDot();
    const ParsedCommandLine line = ParsePictarCommandLine(kv::U8(commandLine));
    taskStem = line.stem;
    taskFilePath = taskStem + "TRN";
    // A task two of whose files differ only in letter case, or a folder on
    // the way that fits folders of other spellings only (Data and data, the
    // stem saying DATA): no name tells which model or results are this task's.
    const QString refused =
        kv::TaskNamesReason(QString::fromStdString(taskStem), QString::fromStdString(taskFilePath),
                            GrafikaText(kv::kCaseTwinsTextGraphics), GrafikaText(kv::kAmbiguousNameTextGraphics));
    if (!refused.isEmpty()) {
        GrafikaWarning(GrafikaText(84) + kv::kCrLf + kv::kCrLf + refused);
        return false;
    }
    if (!kv::FileExists(QString::fromStdString(taskFilePath))) {
        GrafikaWarning(GrafikaText(230));
        return false;
    }
    ResultFiles files;
    files.tep = kv::FileExists(QString::fromStdString(taskStem + "TEP"));
    files.bod = kv::FileExists(QString::fromStdString(taskStem + "BOD"));
    files.mmt = kv::FileExists(QString::fromStdString(taskStem + "MMT"));
    const ViewAvailability views = AvailableViews(files);
    for (QPushButton* b : {cmdIzobary3D, cmdTlak3D, cmdIzobary2D, cmdTlak2D}) b->setEnabled(views.temperature);
    for (QAction* a : {mnuIzobary3D, mnuTlak3D->menuAction(), mnuIzobary2D, mnuTlak2D->menuAction()})
        a->setEnabled(views.temperature);
    for (QPushButton* b : {cmdVlhkost2D, cmdVlhkost3D}) b->setEnabled(views.humidity);
    for (QAction* a : {mnuVlhkost2D->menuAction(), mnuVlhkost3D->menuAction()}) a->setEnabled(views.humidity);
    cmdBilance->setEnabled(views.balance);
    mnuBilance->setEnabled(views.balance);

    const float ratio = state.displayRatio;
    state = StartViewState(StartView(line.view, files), ratio,
                           GrafikaSettingSingle(QStringLiteral("Settings"), QStringLiteral("AZStep"), 10.0f));

    const SplitPathResult split = SplitTaskPath(taskFilePath);
    setWindowTitle(windowTitle() + QStringLiteral(" : ") + QString::fromStdString(split.fileName).toUpper());

    const std::string actual = plat::ResolveNoCase(taskFilePath).value_or(taskFilePath);
    plat::SetBusyCursor(true);
    GraphicsTaskLoad load = LoadGraphicsTask(actual);
    plat::SetBusyCursor(false);
    if (!load.ok()) {
        GrafikaWarning(GrafikaText(84) + kv::kCrLf +
                       QString::fromStdString(kv::trn::TrnErrorText(load.error)));
        return false;
    }
    task = std::move(load.task);

    state.cutX1 = 1;
    state.cutX2 = task.AxisCountX();
    state.cutY1 = 1;
    state.cutY2 = task.AxisCountY();
    state.cutZ1 = 1;
    state.cutZ2 = task.AxisCountZ();
    state.showHiddenOutline = kTrue;
    LastLabelIndex = 0;
    return true;
}

void frmGrafika::ShowStart() {
    RestoreWindowGeometry();
    started_ = true;
    if (state.resizeCount == 1) showMaximized();
    else show();
    // The start view asks its question at the second handled resize. A
    // desktop may size a new window once more after showing it, or (without
    // a window manager) never: once shown, the window handles the second
    // resize itself unless one came, so the question comes exactly once.
    QTimer::singleShot(0, this, [this] {
        if (state.resizeCount == 1 && isVisible()) Form_Resize();
    });
    FillRegionFilter();
    Combo1->blockSignals(true);
    Combo1->setCurrentIndex(0);
    Combo1->blockSignals(false);
    Combo1_Click();
}

void frmGrafika::RestoreWindowGeometry() {
    StoredGeometry stored;
    const QString size = QStringLiteral("GraphWindow Size"), pos = QStringLiteral("GraphWindow Position");
    stored.state = GrafikaSettingInt(size, QStringLiteral("State")).value_or(0);
    stored.width = GrafikaSettingInt(size, QStringLiteral("Width")).value_or(7740);
    stored.height = GrafikaSettingInt(size, QStringLiteral("Height")).value_or(7080);
    stored.left = GrafikaSettingInt(pos, QStringLiteral("Left"));
    stored.top = GrafikaSettingInt(pos, QStringLiteral("Top"));
    const WindowGeometry g =
        RestoredGeometry(stored, plat::ScreenWidthTwips(this), plat::ScreenHeightTwips(this));
    if (g.maximized) {
        state.resizeCount = 1;
        return;
    }
    // Stored position and size are the frame's.
    plat::PlaceWindowTwips(*this, g.left, g.top, g.width, g.height);
}

void frmGrafika::FillRegionFilter() {
    Combo1->blockSignals(true);
    Combo1->clear();
    Combo1->addItem(GrafikaText(303));
    Combo2->clear();
    Combo2->addItem(QStringLiteral("xxx"));
    for (const RegionFilterEntry& e :
         RegionFilterEntries(task.MaterialLambda(), kv::U8(GrafikaText(302)), GrafikaSeparator())) {
        Combo1->addItem(QString::fromStdString(e.text));
        Combo2->addItem(QString::fromStdString(e.lambdaText));
    }
    Combo1->blockSignals(false);
}

void frmGrafika::Form_Activate() { state.formReady = kTrue; }

void frmGrafika::changeEvent(QEvent* event) {
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow()) Form_Activate();
}

void frmGrafika::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    if (!started_ || inResize_) return;
    Form_Resize();
}

void frmGrafika::Form_Resize() {
    Picture1->Cls();
    if (!isMaximized() && !isMinimized() && !isFullScreen()) {
        const double w = plat::WidthTwips(*this), h = plat::HeightTwips(*this);
        const SizeTwips held = HoldProportions(LoadWidth, LoadHeight, w, h, plat::ScreenWidthTwips(this),
                                               plat::ScreenHeightTwips(this));
        const QMargins frame = plat::FrameMargins(*this);
        const QSize wanted(plat::TwipsToPixelsX(held.width) - frame.left() - frame.right(),
                           plat::TwipsToPixelsY(held.height) - frame.top() - frame.bottom());
        if (wanted != size()) {
            // The size set here is the rule's own; its resize is not counted again.
            inResize_ = true;
            resize(wanted);
            inResize_ = false;
        }
    }
    if (isMinimized()) return;
    const MainLayout l = LayoutForWindow(plat::WidthTwips(*this), plat::HeightTwips(*this));
    pnl3D->setFixedHeight(std::max(1, plat::TwipsToPixelsY(l.panel.height)));
    plat::MoveTwips(*pnl3D, l.panel.left, l.panel.top);
    plat::SetGeometryTwips(*Picture1, l.picture.left, l.picture.top, std::max(15.0, l.picture.width),
                           std::max(15.0, l.picture.height));
    plat::SetGeometryTwips(*HScroll1, l.hScroll.left, l.hScroll.top, std::max(15.0, l.hScroll.width),
                           l.hScroll.height);
    plat::SetGeometryTwips(*VScroll1, l.vScroll.left, l.vScroll.top, l.vScroll.width,
                           std::max(15.0, l.vScroll.height));
    if (FixedRatio == 0)
        state.displayRatio = DisplayRatioFor(plat::HeightTwips(*Picture1), plat::WidthTwips(*Picture1));
    ApplyResizeFlags(state);
    RedrawView();
}

void frmGrafika::closeEvent(QCloseEvent* event) {
    Form_Unload();
    event->accept();
}

void frmGrafika::Form_Unload() {
    const QString size = QStringLiteral("GraphWindow Size"), pos = QStringLiteral("GraphWindow Position");
    int stateValue = 0;
    if (isMaximized()) stateValue = 2;
    else if (isMinimized()) stateValue = 1;
    if (stateValue == 0) {
        plat::SaveSetting(kv::AppKey(), pos, QStringLiteral("Left"), QString::number(plat::LeftTwips(*this)));
        plat::SaveSetting(kv::AppKey(), pos, QStringLiteral("Top"), QString::number(plat::TopTwips(*this)));
        plat::SaveSetting(kv::AppKey(), size, QStringLiteral("Width"), QString::number(plat::WidthTwips(*this)));
        plat::SaveSetting(kv::AppKey(), size, QStringLiteral("Height"), QString::number(plat::HeightTwips(*this)));
    }
    plat::SaveSetting(kv::AppKey(), size, QStringLiteral("State"), QString::number(stateValue));
}

void frmGrafika::ApplyEnabling() {
    const ToolEnabling e = RedrawEnabling(state.viewMode, state.zoomFactor);
    for (const char* key : {"LEFT", "UP", "DOWN", "RIGHT"}) Button(QString::fromLatin1(key))->setEnabled(e.rotation);
    for (QAction* a : {mnuLeft, mnuUp, mnuDown, mnuRight}) a->setEnabled(e.rotation);
    Button(QStringLiteral("AZIMUT"))->setEnabled(e.azimut);
    MnuAzimut->setEnabled(e.azimut);
    Button(QStringLiteral("SECT"))->setEnabled(e.sect);
    mnuSect->setEnabled(e.sect);
    mnuKrok->setEnabled(e.krok);
    Combo1->setEnabled(e.regionFilter);
    for (const char* key : {"ZOOMP", "ZOOMM", "BESTFIT"}) Button(QString::fromLatin1(key))->setEnabled(e.zoom);
    Button(QStringLiteral("FEM"))->setEnabled(e.fem);
    mnuPrvky->setEnabled(e.fem);
    Button(QStringLiteral("MOUSE"))->setEnabled(e.mouse);
    mnuMouse->setEnabled(e.mouse);
    if (e.enableScrollBars) {
        HScroll1->setEnabled(true);
        VScroll1->setEnabled(true);
    }
}

void frmGrafika::RedrawView() {
    ApplyEnabling();
    if (Hooks().drawView) Hooks().drawView(*this);
    else DrawStandIn();
}

void frmGrafika::DrawStandIn() {
    // Until the views are drawn: the picture cleared in the scale a view
    // leaves (1000 units across for the sections and the balance, twips after
    // a 3D view) and the task's title at the top of the legend.
    Picture1->Cls();
    const int32_t m = state.viewMode;
    const bool userScale = m == kViewIsotherms2D || m == kViewTemperature2D || m == kViewHumidity2D ||
                           m == kViewBalance;
    if (userScale && state.displayRatio > 0) Picture1->SetUserScale(1000, double(state.displayRatio) * 1000);
    else Picture1->SetTwipScale();
    frmLegenda->Cls();
    plat::DrawList legend;
    legend.Text({60, 60}, task.taskTitle, 8.25, true);
    frmLegenda->Draw(legend);
}

void frmGrafika::Redraw() {
    SetNavigationRedraw(state);
    RedrawView();
}

void frmGrafika::ViewCommand(const QString& control) {
    const ViewCommandRule* rule = FindViewCommand(kv::U8(control));
    if (!rule) return;
    ApplyViewCommand(state, *rule);
    RedrawView();
}

void frmGrafika::Toolbar1_ButtonClick(const QString& key) {
    auto run = [this](const std::function<void(frmGrafika&)>& f) {
        if (f) f(*this);
    };
    if (key == QLatin1String("COPY")) run(Hooks().copyPicture);
    else if (key == QLatin1String("PRINT")) run(Hooks().printPicture);
    else if (key == QLatin1String("SAVE")) run(Hooks().savePicture);
    else if (key == QLatin1String("LEFT") || key == QLatin1String("UP") || key == QLatin1String("DOWN") ||
             key == QLatin1String("RIGHT")) {
        const Rotation r = key == QLatin1String("LEFT") ? Rotation::Left
                           : key == QLatin1String("UP") ? Rotation::Up
                           : key == QLatin1String("DOWN") ? Rotation::Down
                                                          : Rotation::Right;
        Rotate(state, r);
        Redraw();
    } else if (key == QLatin1String("AZIMUT")) {
        run(Hooks().showAzimut);
        Redraw();
    } else if (key == QLatin1String("SECT")) {
        run(Hooks().showSection);
        Redraw();
    } else if (key == QLatin1String("ZOOMP")) ZoomIn();
    else if (key == QLatin1String("ZOOMM")) ZoomOut();
    else if (key == QLatin1String("BESTFIT")) BestFit();
    else if (key == QLatin1String("FEM")) ToggleElements();
    else if (key == QLatin1String("MOUSE")) ToggleMouse();
}

void frmGrafika::SetupScrollBar(QScrollBar* bar, double s) {
    const ScrollSetup su = ScrollSetupFor(state.zoomFactor, s);
    bar->setMaximum(su.max);
    bar->setValue(su.position);
    bar->setPageStep(su.largeChange);
    bar->setSingleStep(su.smallChange);
}

void frmGrafika::Scroll_Change(QScrollBar* bar) {
    if (bar == HScroll1) state.panX = PanFromScroll(state.zoomFactor, Picture1->ScaleWidth(), bar->value());
    else state.panY = PanFromScroll(state.zoomFactor, Picture1->ScaleHeight(), bar->value());
    Redraw();
}

void frmGrafika::ZoomIn() {
    const ZoomStep step = ZoomInStep(state.zoomFactor, Picture1->ScaleWidth(), Picture1->ScaleHeight());
    for (int i = 0; i < step.beeps; ++i) plat::Beep();
    state.zoomFactor = step.zoom;
    Redraw();
    SetupScrollBar(VScroll1, Picture1->ScaleHeight());
    SetupScrollBar(HScroll1, Picture1->ScaleWidth());
    VScroll1->setEnabled(true);
    HScroll1->setEnabled(true);
}

void frmGrafika::ZoomOut() {
    const ZoomStep step = ZoomOutStep(state.zoomFactor);
    for (int i = 0; i < step.beeps; ++i) plat::Beep();
    state.zoomFactor = step.zoom;
    Redraw();
    SetupScrollBar(VScroll1, Picture1->ScaleHeight());
    SetupScrollBar(HScroll1, Picture1->ScaleWidth());
    VScroll1->setEnabled(true);
    HScroll1->setEnabled(true);
    if (state.zoomFactor == 1.0f) {
        VScroll1->setEnabled(false);
        HScroll1->setEnabled(false);
    }
}

void frmGrafika::BestFit() {
    state.zoomFactor = 1.0f;
    Redraw();
    SetupScrollBar(VScroll1, Picture1->ScaleHeight());
    SetupScrollBar(HScroll1, Picture1->ScaleWidth());
    VScroll1->setEnabled(false);
    HScroll1->setEnabled(false);
}

void frmGrafika::ToggleElements() {
    mnuPrvky->setChecked(!mnuPrvky->isChecked());
    Button(QStringLiteral("FEM"))->setChecked(mnuPrvky->isChecked());
    Redraw();
}

void frmGrafika::ToggleMouse() {
    mnuMouse->setChecked(!mnuMouse->isChecked());
    Button(QStringLiteral("MOUSE"))->setChecked(mnuMouse->isChecked());
}

void frmGrafika::ChangeDisplayRatio() {
    const QString shown = QString::fromStdString(plat::FormatSingle(state.displayRatio, "fixed", GrafikaSeparator()));
    const std::optional<QString> typed = Hooks().showPomer ? Hooks().showPomer(*this, shown) : std::nullopt;
    if (typed) {
        state.displayRatio = ClampDisplayRatio(kv::StrToSingle(*typed));
        plat::SaveSetting(kv::AppKey(), QStringLiteral("Settings"), QStringLiteral("Scale"),
                          QString::fromStdString(plat::SingleText(state.displayRatio, GrafikaSeparator())));
    }
    Redraw();
}

void frmGrafika::Combo1_Click() {
    if (state.formReady == kFalse) return;
    Combo2->setCurrentIndex(Combo1->currentIndex());
    RedrawView();
}

void frmGrafika::Picture1_MouseMove(double x, double y) {
    Picture1->setToolTip(QString());
    if (!mnuMouse->isChecked()) return;
    const auto nearest = [this](double u, double v) -> int32_t {
        return Hooks().nearestSectionNode ? Hooks().nearestSectionNode(*this, u, v) : 0;
    };
    const std::string tip = MouseReadout(state, x, y, Picture1->ScaleWidth(), Picture1->ScaleHeight(),
                                         task.nodeValues, nearest, GrafikaSeparator());
    Picture1->setToolTip(QString::fromStdString(tip));
}

// ------------------------------------------------------------- labels ----

QLineEdit* frmGrafika::MakeLabel(int index) {
    auto* label = plat::MakeArrayControl<QLineEdit>(Picture1, QStringLiteral("Popis"), index);
    plat::SetGeometryTwips(*label, 0, 0, 1176, 285);
    label->setAlignment(Qt::AlignCenter);
    QPalette pal = label->palette();
    pal.setColor(QPalette::Base, Qt::white);
    pal.setColor(QPalette::Text, Qt::black);
    label->setPalette(pal);
    label->installEventFilter(this);
    label->hide();
    return label;
}

void frmGrafika::SetLabelItems(bool enabled) {
    for (int i : {1, 4, 5, 6}) mnuPopisItem[size_t(i)]->setEnabled(enabled);
}

void frmGrafika::AddLabel() {
    QLineEdit* reuse = nullptr;
    for (int i = LastLabelIndex; i >= 0 && !reuse; --i)
        if (Popis[size_t(i)]->isHidden()) reuse = Popis[size_t(i)];
    if (!reuse) {
        if (LastLabelIndex + 1 >= kMaxLabels) {
            GrafikaWarning(GrafikaText(233));
            return;
        }
        ++LastLabelIndex;
        if (Popis.size() <= size_t(LastLabelIndex)) Popis.push_back(MakeLabel(LastLabelIndex));
        reuse = Popis[size_t(LastLabelIndex)];
    }
    reuse->clear();
    reuse->move(0, 0);
    reuse->show();
    reuse->setFocus(Qt::OtherFocusReason);
}

void frmGrafika::mnuPopisItem_Click(int index) {
    QLineEdit* focused = nullptr;
    for (QLineEdit* l : Popis)
        if (l == focusWidget() && l->isVisible()) focused = l;
    switch (index) {
    case 0: AddLabel(); break;
    case 1:
        if (focused) focused->hide();
        cmdKontrola1->setFocus(Qt::OtherFocusReason);
        break;
    case 2:
        for (int i = 0; i <= LastLabelIndex; ++i) Popis[size_t(i)]->hide();
        break;
    case 4: if (focused) focused->cut(); break;
    case 5: if (focused) focused->copy(); break;
    case 6: if (focused) focused->paste(); break;
    default: break;
    }
}

void frmGrafika::Picture1_DragDrop(QLineEdit* label, QPoint at) {
    label->move(at.x() - label->width() / 2, at.y() - label->height() / 2);
}

bool frmGrafika::eventFilter(QObject* watched, QEvent* event) {
    auto* label = qobject_cast<QLineEdit*>(watched);
    if (!label || std::find(Popis.begin(), Popis.end(), label) == Popis.end())
        return QMainWindow::eventFilter(watched, event);
    // A menu opened over the label keeps it the active control, its
    // selection and its items as they were.
    const auto fromMenu = [event] {
        const Qt::FocusReason why = static_cast<QFocusEvent*>(event)->reason();
        return why == Qt::PopupFocusReason || why == Qt::MenuBarFocusReason;
    };
    switch (event->type()) {
    case QEvent::FocusIn:
        if (!fromMenu()) label->selectAll();
        SetLabelItems(true);
        break;
    case QEvent::FocusOut:
        if (!fromMenu()) SetLabelItems(false);
        break;
    case QEvent::ShortcutOverride: {
        // The window's shortcuts win over the label's own keys (Ctrl+A
        // copies the picture rather than selecting the label's text).
        auto* key = static_cast<QKeyEvent*>(event);
        const QKeySequence pressed(key->keyCombination());
        for (const QAction* a : findChildren<QAction*>())
            if (a->isEnabled() && a->shortcuts().contains(pressed)) {
                event->ignore();
                return true;
            }
        break;
    }
    case QEvent::MouseButtonPress:
        if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) dragging_ = label;
        break;
    case QEvent::MouseButtonRelease: {
        auto* me = static_cast<QMouseEvent*>(event);
        if (me->button() == Qt::LeftButton && dragging_ == label) {
            dragging_ = nullptr;
            const QPoint at = Picture1->mapFromGlobal(me->globalPosition().toPoint());
            // Dropped on the picture itself, not on a label or outside it.
            if (Picture1->rect().contains(at) && !Picture1->childAt(at)) Picture1_DragDrop(label, at);
        } else if (me->button() == Qt::RightButton) {
            label->setFocus(Qt::MouseFocusReason);
            mnuPopis->popup(QCursor::pos());
            return true;
        }
        break;
    }
    default: break;
    }
    return QMainWindow::eventFilter(watched, event);
}
