/*
 * Edits a task's stem.MMV monthly climate record and, when the form closes, writes stem.mmt from
 * it. The constructor builds the controls in twips, loads the moisture settings and texts, opens
 * the record file of the active task, connects the handlers and shows record 1, creating it from
 * defaults when the file is empty. While the record is shown, edits keep the interior humidity φi
 * computed in modes 1 and 2 and mark values outside their ranges with a warning panel beside the
 * box. The record buffer record_, CurrentRecord, RecordCount, MmvFileNumber and unloaded_ are
 * shared by these paths, and the catalogue's actions reach the form through hooks set from
 * outside.
 */
#include "main/input/frmfileboxmmv.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTimer>
#include <cmath>
#include <limits>

#include "common/files.h"
#include "common/numbers.h"
#include "common/textbox.h"
#include "common/texts.h"
#include "main/core/frminfo3.h"
#include "main/core/meze.h"
#include "main/core/opentasks.h"
#include "main/core/required_hook.h"
#include "main/core/shared_state.h"
#include "main/input/frmfilebox1.h"
#include "main/input/editor_opener.h"
#include "main/input/frmhelp.h"
#include "main/input/frmprodukce.h"
#include "main/input/input_editors.h"
#include "main/input/input_help.h"
#include "main/input/monthly_catalogue.h"
#include "main/input/monthly_climate.h"
#include "platform/core/filetable.h"
#include "platform/core/files.h"
#include "platform/core/numtext.h"
#include "platform/qt/forms.h"
#include "platform/qt/settings.h"
#include "platform/qt/twips.h"
#include "platform/qt/ui.h"

namespace kv {

namespace {

// Widths in twips, with a warning panel 120 wide placed 12 past the narrowed box, so box and panel
// fill the normal width: 384 + 12 + 120 = 516 for a month box, 492 + 12 + 120 = 624 for a number
// box.
constexpr int kMmvMonthWidth = 516;    // a month box in its normal state
constexpr int kMmvMonthWarned = 384;   // beside its warning panel
constexpr int kMmvNumberWidth = 624;
constexpr int kMmvNumberWarned = 492;
// Combo1_Click picks the narrow width for variants 0 and 1 and the wide one for variant 2.
constexpr int kMmvFrameNarrow = 4755;  // Frame2 (0) for the roof and ground variants
constexpr int kMmvFrameWide = 8415;

// Range, the text written when the box is left, and the name in the range
// warning, of each member of the box family.
struct MmvMember {
    // Checked by BoxOutOfRange and CheckLimits; the pattern is applied to a box's text by
    // BoxLostFocus and by MonthText.
    float minimum, maximum;
    const char* leaveFormat;
    int nameId;
};
// Indexed by int(Column) in MmvMemberOf, so the rows must follow the order of the month columns in
// Column: days, θi, φi, θe, φe.
constexpr MmvMember kMmvMonthMembers[5] = {
    {0.1f, 1000.0f, "###0.0#", 6116},   // txtDelka
    {-500.0f, 500.0f, "###0.0#", 6120}, // txtTi
    {1.0f, 100.0f, "###0.0#", 6123},    // txtFi
    {-500.0f, 500.0f, "###0.0#", 6126}, // txtTe
    {1.0f, 100.0f, "###0.0#", 6129},    // txtFe
};
// Indexed by the txtNumber box index: 0 start month, 1 n, 2 G, 3 V, 4 years, 5 surcharge, as
// buildControls places them.
constexpr MmvMember kMmvNumberMembers[6] = {
    {1.0f, 12.0f, "###0", 9180},          // start month
    {0.0f, 100.0f, "###0.0#", 6113},      // n
    {0.0f, 1000.0f, "###0.000#", 6114},   // G
    {1.0f, 100000.0f, "###0.0#", 6115},   // V
    {1.0f, 100.0f, "###0", 9181},         // years
    {0.0f, 5.0f, "###0.0#", 9183},        // surcharge
};
// A computed interior humidity outside 0..100 % refused on closing: caused
// by a negative production G (three texts), or to be typed instead (four
// texts, the typed-humidity option's caption between the last two).
constexpr int kMmvComputedNegative = 36300;
constexpr int kMmvHumidityNotCorrectable = 36303;
// Days of each month filled in by SetDefaultValues, February with 28.
constexpr int kMmvDefaultDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
// A value of the record the form cannot show, refused on closing: the start
// month's range (after "Zadaná hodnota" and the box's name), and the way φi
// is given, the humidity class and the construction type, each with the
// file and the stored number.
constexpr int kMmvStartMonthRange = 36510;
constexpr int kMmvModeUnlisted = 36511;
constexpr int kMmvClassUnlisted = 36512;
constexpr int kMmvTypeUnlisted = 36513;

// A month column has one member for all twelve months, so the index only matters for the number
// boxes: (Ti, 7) gives the same member as (Ti, 0), while (Number, 2) gives G's.
const MmvMember& MmvMemberOf(frmFileboxMMV::Column c, int index) {
    if (c == frmFileboxMMV::Column::Number) return kMmvNumberMembers[index];
    return kMmvMonthMembers[int(c)];
}

// Geometry in twips, converted to pixels by the platform layer.
void MmvGeo(QWidget* w, double left, double top, double width, double height) {
    plat::SetGeometryTwips(*w, left, top, width, height);
}

void MmvSetWidth(QWidget* w, double widthTwips) { w->resize(plat::TwipsToPixelsX(widthTwips), w->height()); }

// Formats with the pattern and drops the blanks around the result, so a box never shows leading or
// trailing spaces.
QString MmvFormat(float v, const char* pattern) { return FormatPattern(v, pattern).trimmed(); }

// The system's number conversion of a box's text; false for an empty text
// or one that is no number (the record field then keeps its value).
bool MmvReadNumber(const QString& text, float& out) {
    // An empty text is refused before the conversion, so an emptied box leaves its record field as
    // it was.
    if (text.isEmpty()) return false;
    return plat::ParseSingle(U8(text), char(SystemDecimalSeparator().unicode()), out);
}

// A 16-bit field from a typed text: StrToSingle, the nearest whole number,
// halves to even; false when it does not fit.
bool MmvWholeInteger(const QString& text, int16_t& out) { return plat::CInt(double(StrToSingle(text)), out); }

QString MmvSettingsSection() { return QString::fromLatin1(kSettingsSection); }

// A number setting, the default when it is missing or no number.
float MmvNumberSetting(const QString& key, float defaultValue) {
    // The default is passed as text in the application's decimal separator, so a missing key
    // yields the default value itself.
    const QString text = plat::GetSetting(AppKey(), MmvSettingsSection(), key,
                                          QString::fromStdString(plat::SingleText(defaultValue, DecimalSeparatorChar().toLatin1())));
    float v = 0;
    // The text is trimmed first, so surrounding blanks in a stored setting do not turn it into a
    // non-number.
    if (!MmvReadNumber(text.trimmed(), v)) return defaultValue;
    return v;
}

void MmvStoreNumberSetting(const QString& key, float v) {
    plat::SaveSetting(AppKey(), MmvSettingsSection(), key,
                      QString::fromStdString(plat::SingleText(v, DecimalSeparatorChar().toLatin1())));
}

// The warning panel beside a box.
QPushButton* MakeMmvWarningPanel(QWidget* parent, const QString& name, int index) {
    // A panel takes no focus, so clicking it leaves the focus in the box, and with autoDefault off
    // a key press in a box never presses it; it stays hidden until ShowWarningPanel.
    auto* b = plat::MakeArrayControl<QPushButton>(parent, name, index, QStringLiteral("!"));
    b->setFocusPolicy(Qt::NoFocus);
    b->setAutoDefault(false);
    b->hide();
    return b;
}

// IsLoaded is asked first, so DefaultInstance is only reached for a form that is already loaded.
bool ProdukceVisible() { return plat::IsLoaded<frmProdukce>() && plat::DefaultInstance<frmProdukce>().isVisible(); }

}  // namespace

// ---- the catalogue's hooks ----

namespace {
// Function-local static: SetMonthlyCatalogueHooks replaces the whole set and MonthlyCatalogue
// hands it out; a member may be empty, which is why RangeCheckAllowed tests catalogueVisible
// before calling it.
MonthlyCatalogueHooks& MmvCatalogueHooks() {
    static MonthlyCatalogueHooks hooks;
    return hooks;
}
}  // namespace

void SetMonthlyCatalogueHooks(MonthlyCatalogueHooks hooks) { MmvCatalogueHooks() = std::move(hooks); }
const MonthlyCatalogueHooks& MonthlyCatalogue() { return MmvCatalogueHooks(); }

// ---- loading ----

frmFileboxMMV::frmFileboxMMV() {
    setObjectName(QStringLiteral("frmFileboxMMV"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    buildControls();
    buildMenus();
    // With no active task the stem stays empty, no file is opened and MmvFileNumber stays 0, so
    // the record is never shown and closeEvent accepts at once.
    stem_ = WorkingTaskStem(ActiveTaskWindow());
    if (!stem_.isEmpty())
        MmvFileNumber = OpenRecordFileForEditor(stem_ + QStringLiteral("MMV"), RecMMV::kLength);
    // The settings come before the texts because SetMonthlyFormTexts puts GlobLoc into the insert
    // button's tooltip.
    LoadMonthlySettings();
    SetMonthlyFormTexts();
    SetHelpTags();
    CatalogueTreesPrepared = false;
    // Exterior side until a box says otherwise (see BoxGotFocus).
    CatalogueSide = 1;
    // The handlers run while the record is shown: they recompute φi.
    connectHandlers();
    if (MmvFileNumber != 0) OpenRecord();
}

frmFileboxMMV::~frmFileboxMMV() {
    // The focused box loses its focus while the controls are destroyed,
    // after this object's part is gone: no handler may run then.
    delete keys_;
    // closeEvent closes the file and sets the number to 0; this only closes it when the form goes
    // without that path.
    if (MmvFileNumber != 0) plat::Files().Close(MmvFileNumber);
}

void frmFileboxMMV::buildControls() {
    // 300 twips taller than drawn: the note beside the month table takes
    // five lines.
    plat::ResizeTwips(*this, 9000, 9720);
    const int top = 360;  // below the menu bar

    Frame3D2[1] = plat::MakeArrayControl<QGroupBox>(this, QStringLiteral("Frame3D2"), 1);
    MmvGeo(Frame3D2[1], 120, top, 8760, 1620);
    QGroupBox* humidity = Frame3D2[1];
    // Options stacked 330 apart; option 1 is only 3300 wide so that Combo2 sits beside it on its
    // row: option 1's top is 270 + 330 = 600, Combo2's is 555.
    for (int i = 0; i < 3; ++i) {
        optFi[size_t(i)] = plat::MakeArrayControl<QRadioButton>(humidity, QStringLiteral("optFi"), i);
        MmvGeo(optFi[size_t(i)], 120, 270 + 330 * i, i == 1 ? 3300 : 8400, 285);
    }
    Combo2 = plat::MakeControl<QComboBox>(humidity, QStringLiteral("Combo2"));
    MmvGeo(Combo2, 3480, 555, 5160, 315);
    // Each production entry places label, box, warning panel and unit left to right; for the
    // first, the box starts at 360 + 1020 + 60 = 1440, its panel at 1440 + 492 + 12 = 1944, and
    // its unit at 1440 + 624 + 60 = 2124.
    const struct { int label, box, unit; double left, labelWidth; } production[3] = {
        {8, 1, 5, 360, 1020}, {9, 2, 6, 2880, 1500}, {7, 3, 7, 5760, 960}};
    for (const auto& p : production) {
        Label11[size_t(p.label)] = plat::MakeArrayControl<QLabel>(humidity, QStringLiteral("Label11"), p.label);
        MmvGeo(Label11[size_t(p.label)], p.left, 1275, p.labelWidth, 240);
        const double boxLeft = p.left + p.labelWidth + 60;
        txtNumber[size_t(p.box)] = plat::MakeArrayControl<QLineEdit>(humidity, QStringLiteral("txtNumber"), p.box);
        MmvGeo(txtNumber[size_t(p.box)], boxLeft, 1245, kMmvNumberWidth, 285);
        cmdNumber[size_t(p.box)] = MakeMmvWarningPanel(humidity, QStringLiteral("cmdNumber"), p.box);
        MmvGeo(cmdNumber[size_t(p.box)], boxLeft + kMmvNumberWarned + 12, 1245, 120, 285);
        Label12[size_t(p.unit)] = plat::MakeArrayControl<QLabel>(humidity, QStringLiteral("Label12"), p.unit);
        MmvGeo(Label12[size_t(p.unit)], boxLeft + kMmvNumberWidth + 60, 1275, 540, 240);
    }
    Label12[5]->setText(QStringLiteral("1/h"));
    Label12[6]->setText(QStringLiteral("kg/h"));
    Label12[7]->setText(QStringLiteral("m³"));

    Frame3D1 = plat::MakeControl<QGroupBox>(this, QStringLiteral("Frame3D1"));
    MmvGeo(Frame3D1, 120, top + 1740, 8760, 4560);
    SSTab3 = plat::MakeControl<QTabWidget>(Frame3D1, QStringLiteral("SSTab3"));
    MmvGeo(SSTab3, 60, 270, 8640, 4200);
    // A single tab page holds the whole month grid.
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("SSTab3_0"));
    SSTab3->addTab(page, QString());
    buildMonthGrid(page);

    Frame1 = plat::MakeControl<QGroupBox>(this, QStringLiteral("Frame1"));
    MmvGeo(Frame1, 120, top + 6420, 8760, 2820);
    Label11[0] = plat::MakeArrayControl<QLabel>(Frame1, QStringLiteral("Label11"), 0);
    MmvGeo(Label11[0], 120, 330, 2640, 240);
    Combo1 = plat::MakeControl<QComboBox>(Frame1, QStringLiteral("Combo1"));
    MmvGeo(Combo1, 2820, 300, 2640, 315);
    // A bordered panel whose wrapping Label3 describes the chosen exterior variant; Combo1_Click
    // changes both its text and the panel's width.
    Frame2[0] = plat::MakeArrayControl<QFrame>(Frame1, QStringLiteral("Frame2"), 0);
    Frame2[0]->setFrameShape(QFrame::Panel);
    MmvGeo(Frame2[0], 120, 690, kMmvFrameWide, 720);
    Label3 = plat::MakeControl<QLabel>(Frame2[0], QStringLiteral("Label3"));
    Label3->setWordWrap(true);
    Label3->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    MmvGeo(Label3, 60, 45, 8295, 630);
    chkPocMes = plat::MakeControl<QCheckBox>(Frame1, QStringLiteral("chkPocMes"));
    MmvGeo(chkPocMes, 120, 1500, 8400, 285);
    // Label index, box index and top of each settings row; the label is set 30 lower so its text
    // lines up with the box's.
    const struct { int label, box; double y; } settings[3] = {{1, 0, 1860}, {2, 4, 2190}, {3, 5, 2520}};
    for (const auto& s : settings) {
        Label11[size_t(s.label)] = plat::MakeArrayControl<QLabel>(Frame1, QStringLiteral("Label11"), s.label);
        MmvGeo(Label11[size_t(s.label)], 120, s.y + 30, 7200, 240);
        txtNumber[size_t(s.box)] = plat::MakeArrayControl<QLineEdit>(Frame1, QStringLiteral("txtNumber"), s.box);
        MmvGeo(txtNumber[size_t(s.box)], 7440, s.y, kMmvNumberWidth, 285);
        cmdNumber[size_t(s.box)] = MakeMmvWarningPanel(Frame1, QStringLiteral("cmdNumber"), s.box);
        MmvGeo(cmdNumber[size_t(s.box)], 7440 + kMmvNumberWarned + 12, s.y, 120, 285);
    }
}

// Two halves of six months, the second shifted 4260 twips right; month m sits in half m / 6, row m
// % 6, at top 660 + 345 * row, so August (m = 7) is at x 4260, y 1005.
void frmFileboxMMV::buildMonthGrid(QWidget* page) {
    static const char* const kMonthNames[12] = {"I.",  "II.",  "III.", "IV.", "V.",  "VI.",
                                                "VII.", "VIII.", "IX.",  "X.",  "XI.", "XII."};
    // Columns of one half: month, days, θi, φi, θe, φe.
    const double columns[6] = {60, 600, 1176, 1752, 2328, 2904};
    // The headers of each half: month, days, interior, θi, φi, exterior,
    // θe, φe.
    const int headers[2][8] = {{0, 1, 2, 3, 4, 5, 6, 7}, {15, 8, 9, 12, 10, 11, 13, 14}};
    for (int half = 0; half < 2; ++half) {
        const double x = half * 4260;
        const int* h = headers[half];
        // Captures x by reference, so each call places the header in the current half.
        auto header = [&](int index, double left, double y, double width, const QString& text = QString()) {
            Label6[size_t(index)] = plat::MakeArrayControl<QLabel>(page, QStringLiteral("Label6"), index, text);
            MmvGeo(Label6[size_t(index)], x + left, y, width, 240);
        };
        header(h[0], columns[0], 360, 540);
        header(h[1], columns[1], 360, 516);
        header(h[2], columns[2], 120, 1092);
        // A unit head may reach to the next column's; the last of a half further.
        header(h[3], columns[2], 360, 570, QStringLiteral("Ti [C]"));
        header(h[4], columns[3], 360, 570, QStringLiteral("RHi [%]"));
        header(h[5], columns[4], 120, 1092);
        header(h[6], columns[4], 360, 570, QStringLiteral("Te [C]"));
        header(h[7], columns[5], 360, 760, QStringLiteral("RHe [%]"));
        for (int row = 0; row < 6; ++row) {
            const int m = half * 6 + row;
            const double y = 660 + 345 * row;
            Label1[size_t(m)] = plat::MakeArrayControl<QLabel>(page, QStringLiteral("Label1"), m,
                                                                QString::fromLatin1(kMonthNames[m]));
            MmvGeo(Label1[size_t(m)], x + columns[0], y + 30, 480, 240);
            // Ties each value column to its box array, its panel array and their object names;
            // entry c goes into columns[c + 1].
            const struct { std::array<QLineEdit*, 12>* boxes; const char* box; std::array<QPushButton*, 12>* panels;
                           const char* panel; } cells[5] = {
                {&txtDelka, "txtDelka", &cmdDny, "cmdDny"}, {&txtTi, "txtTi", &cmdTi, "cmdTi"},
                {&txtFi, "txtFi", &cmdFi, "cmdFi"},         {&txtTe, "txtTe", &cmdTe, "cmdTe"},
                {&txtFe, "txtFe", &cmdFe, "cmdFe"}};
            for (int c = 0; c < 5; ++c) {
                auto* box = plat::MakeArrayControl<QLineEdit>(page, QString::fromLatin1(cells[c].box), m);
                MmvGeo(box, x + columns[c + 1], y, kMmvMonthWidth, 285);
                (*cells[c].boxes)[size_t(m)] = box;
                auto* panel = MakeMmvWarningPanel(page, QString::fromLatin1(cells[c].panel), m);
                MmvGeo(panel, x + columns[c + 1] + kMmvMonthWarned + 12, y, 120, 285);
                (*cells[c].panels)[size_t(m)] = panel;
            }
        }
    }
    // Below the sixth row, whose box ends at 660 + 345 * 5 + 285 = 2670.
    cmdInsert = plat::MakeControl<QPushButton>(page, QStringLiteral("cmdInsert"));
    MmvGeo(cmdInsert, 60, 2820, 2880, 375);
    cmdInfo = plat::MakeControl<QPushButton>(page, QStringLiteral("cmdInfo"), QStringLiteral("i"));
    MmvGeo(cmdInfo, 3000, 2820, 375, 375);
    cmdSet = plat::MakeControl<QPushButton>(page, QStringLiteral("cmdSet"), QStringLiteral("..."));
    MmvGeo(cmdSet, 3435, 2820, 375, 375);
    // None of them becomes the dialog's default button.
    for (QPushButton* b : {cmdInsert, cmdInfo, cmdSet}) b->setAutoDefault(false);
    Label2 = plat::MakeControl<QLabel>(page, QStringLiteral("Label2"));
    Label2->setWordWrap(true);
    Label2->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    MmvGeo(Label2, 3960, 2760, 4560, 1020);
}

void frmFileboxMMV::buildMenus() {
    menuBar = new plat::FormMenuBar(this);
    mnuFormular = menuBar->addMenu(QString());
    mnuFormular->setObjectName(QStringLiteral("mnuFormular"));
    mnuClearForm = mnuFormular->addAction(QString());
    mnuClearForm->setObjectName(QStringLiteral("mnuClearForm"));
    mnuClearForm->setShortcut(QKeySequence(QStringLiteral("Ctrl+D")));
    mnuPomucky = menuBar->addMenu(QString());
    mnuPomucky->setObjectName(QStringLiteral("mnuPomucky"));
    // Items 0, 1, 3 and 4 are created, 1 as a separator; index 2 is not created here and nothing
    // below uses it.
    for (int i : {0, 1, 3, 4}) {
        QAction* a = mnuPomucky->addAction(QString());
        a->setObjectName(plat::ControlArrayName(QStringLiteral("mnuPomuckyItem"), i));
        a->setSeparator(i == 1);
        mnuPomuckyItem[size_t(i)] = a;
    }
    mnuPomuckyItem[0]->setShortcut(QKeySequence(Qt::Key_F1));
    mnuPomuckyItem[3]->setShortcut(QKeySequence(QStringLiteral("Ctrl+F1")));
    mnuPomuckyItem[4]->setShortcut(QKeySequence(Qt::Key_F2));
    mnuPomuckyItem[4]->setEnabled(false);  // only while the production box has the focus
    mnuKonec = menuBar->addAction(QString());
    mnuKonec->setObjectName(QStringLiteral("mnuKonec"));
    // The shortcuts act while the menus are closed too.
    for (QAction* a : {mnuClearForm, mnuPomuckyItem[0], mnuPomuckyItem[3], mnuPomuckyItem[4]}) {
        a->setShortcutContext(Qt::WindowShortcut);
        addAction(a);
    }
}

void frmFileboxMMV::connectHandlers() {
    // One filter object receives the focus and key events of every attached control and hands them
    // to the lambdas below; the destructor deletes it.
    keys_ = new plat::FocusKeyFilter(this);
    keys_->gotFocus = [this](QWidget* w) {
        Column c;
        int i;
        if (Locate(w, c, i)) BoxGotFocus(c, i);
        else if (w == Combo2) SavedClassIndex = -5;
    };
    keys_->lostFocus = [this](QWidget* w) {
        if (unloaded_ || QApplication::activePopupWidget()) return;  // a menu opening keeps the focus
        Column c;
        int i;
        if (Locate(w, c, i)) {
            BoxLostFocus(c, i);
        } else if (w == Combo2 && SavedClassIndex != -5) {
            // The arrow key that took the focus away leaves the class unchanged.
            Combo2->setCurrentIndex(SavedClassIndex);
        }
    };
    keys_->keyDown = [this](QWidget* w, int& key, int shift) {
        Column c;
        int i;
        const bool box = Locate(w, c, i);
        // Key 45 with shift bit 1 is refused in the value boxes with a beep and never reaches the
        // box.
        if (box && key == 45 && (shift & 1)) {
            key = 0;
            plat::Beep();
            return;
        }
        if (w == Combo2) {
            // From the class list, key 13 goes on to January's days, the first month box, and key
            // 37 with shift bit 2 back to option 1.
            if (key == 13) {
                txtDelka[0]->setFocus(Qt::OtherFocusReason);
                key = 0;
            } else if (key == 37 && (shift & 2)) {
                SavedClassIndex = int16_t(Combo2->currentIndex());
                optFi[1]->setFocus(Qt::OtherFocusReason);
                key = 0;
            }
            return;
        }
        // Key 13 moves forward along NextOnPath, key 37 with shift bit 2 backward; when there is
        // no next control the focus stays but the key is still consumed.
        if (key == 13 || (key == 37 && (shift & 2))) {
            if (QWidget* next = NextOnPath(w, key == 13)) next->setFocus(Qt::OtherFocusReason);
            key = 0;
        }
    };
    keys_->keyPress = [this](QWidget* w, int& key) {
        Column c;
        int i;
        if (!Locate(w, c, i)) return;
        // Only the value boxes get NumberBoxKeyPress; options and lists keep their own key
        // handling.
        NumberBoxKeyPress(static_cast<QLineEdit*>(w), key);
    };
    keys_->keyUp = [this](QWidget* w, int, int) {
        Column c;
        int i;
        // Runs after each key, once the text holds the typed character.
        if (Locate(w, c, i)) FixDecimalSeparator(static_cast<QLineEdit*>(w));
    };

    const Column months[5] = {Column::Delka, Column::Ti, Column::Fi, Column::Te, Column::Fe};
    // Every month box gets the key filter, the change handler and its panel's click; the days
    // column gets no double-click copy.
    for (Column c : months) {
        for (int m = 0; m < 12; ++m) {
            QLineEdit* box = Box(c, m);
            keys_->attach(box);
            connect(box, &QLineEdit::textChanged, this, [this, c, m] { BoxChanged(c, m); });
            connect(WarningPanel(c, m), &QPushButton::clicked, this, [this, c, m] { WarningPanel_Click(c, m); });
            if (c != Column::Delka) box->installEventFilter(this);  // double-click
        }
    }
    // The number boxes share the handlers but have no double-click copy.
    for (int i = 0; i < 6; ++i) {
        keys_->attach(txtNumber[size_t(i)]);
        connect(txtNumber[size_t(i)], &QLineEdit::textChanged, this, [this, i] { BoxChanged(Column::Number, i); });
        connect(cmdNumber[size_t(i)], &QPushButton::clicked, this,
                [this, i] { WarningPanel_Click(Column::Number, i); });
    }
    for (QRadioButton* o : optFi) {
        keys_->attach(o);
        connect(o, &QRadioButton::toggled, this, [this](bool on) {
            // Only the option being checked calls optFi_Click, so one switch of mode runs it once
            // rather than also for the option turning off.
            if (on) optFi_Click();
        });
    }
    keys_->attach(Combo2);
    connect(Combo2, &QComboBox::currentIndexChanged, this, [this] { UpdateInteriorHumidity(-1); });
    connect(Combo1, &QComboBox::currentIndexChanged, this, &frmFileboxMMV::Combo1_Click);
    connect(chkPocMes, &QCheckBox::toggled, this, &frmFileboxMMV::chkPocMes_Click);
    connect(mnuClearForm, &QAction::triggered, this, &frmFileboxMMV::mnuClearForm_Click);
    for (int i : {0, 3, 4})
        connect(mnuPomuckyItem[size_t(i)], &QAction::triggered, this, [this, i] { mnuPomuckyItem_Click(i); });
    connect(mnuKonec, &QAction::triggered, this, &frmFileboxMMV::mnuKonec_Click);
    connect(cmdInsert, &QPushButton::clicked, this, &frmFileboxMMV::cmdInsert_Click);
    connect(cmdInfo, &QPushButton::clicked, this, &frmFileboxMMV::cmdInfo_Click);
    connect(cmdSet, &QPushButton::clicked, this, &frmFileboxMMV::cmdSet_Click);
}

// ---- settings and texts ----

void frmFileboxMMV::LoadMonthlySettings() {
    {
        // Signals blocked, so filling the list starts no recomputation; no class is selected until
        // a record is shown.
        const QSignalBlocker block(Combo2);
        Combo2->clear();
        for (int id = 6106; id <= 6110; ++id) Combo2->addItem(T(id));
        Combo2->setCurrentIndex(-1);
    }
    MoistureSettings& s = MonthlyMoistureSettings;
    const MoistureSettings defaults;
    // Reads a setting and writes it straight back, so afterwards the store holds every key,
    // missing ones with their defaults.
    auto number = [](const QString& key, float defaultValue, float& variable) {
        variable = MmvNumberSetting(key, defaultValue);
        MmvStoreNumberSetting(key, variable);
    };
    number(QStringLiteral("BreakPoint1"), defaults.BreakPoint1, s.BreakPoint1);
    number(QStringLiteral("BreakPoint2"), defaults.BreakPoint2, s.BreakPoint2);
    for (int k = 0; k < 5; ++k)
        number(QStringLiteral("DeltaP%1").arg(k + 1), defaults.DeltaP[size_t(k)], s.DeltaP[size_t(k)]);
    for (int m = 0; m < 12; ++m) {
        const QString key = QStringLiteral("CoeffN%1").arg(m);
        float v = MmvNumberSetting(key, defaults.CoeffN[size_t(m)]);
        // The negated comparison also catches a NaN, so a stored "0" or a text that converts to
        // NaN falls back to the default.
        if (!(v > 0.0f)) v = defaults.CoeffN[size_t(m)];  // a multiplier of the air change is positive
        s.CoeffN[size_t(m)] = v;
        MmvStoreNumberSetting(key, v);
    }
    // Unlike the values above, these are read only and not written back.
    GlobTi = MmvNumberSetting(QStringLiteral("GlobTi"), 20.0f);
    GlobDelta = MmvNumberSetting(QStringLiteral("GlobDelta"), 0.6f);
    GlobTap = MmvNumberSetting(QStringLiteral("GlobTap"), 20.6f);
    GlobFii = MmvNumberSetting(QStringLiteral("GlobFii"), 50.0f);
    GlobLoc = plat::GetSetting(AppKey(), MmvSettingsSection(), QStringLiteral("GlobLoc"), QStringLiteral("Praha"));
    GlobRoom = plat::GetSetting(AppKey(), MmvSettingsSection(), QStringLiteral("GlobRoom"),
                                QStringLiteral("Obývací místnosti"));
}

void frmFileboxMMV::SetMonthlyFormTexts() {
    setWindowTitle(T(6088));
    mnuFormular->setTitle(T(668));
    mnuClearForm->setText(T(2424));
    mnuPomucky->setTitle(T(676));
    mnuPomuckyItem[0]->setText(T(677));
    mnuPomuckyItem[3]->setText(T(680));
    mnuPomuckyItem[4]->setText(T(681));
    mnuKonec->setText(T(690));
    Frame3D2[1]->setTitle(T(6089));
    for (int i = 0; i < 3; ++i) optFi[size_t(i)]->setText(T(6090 + i));
    Label11[8]->setText(T(6093));
    Label11[9]->setText(T(6094));
    Label11[7]->setText(T(6095));
    Frame3D1->setTitle(T(6096));
    SSTab3->setTabText(0, T(6101));
    // Pairs of Label6 indices, one per half, as headers assigns them: 2 and 9 interior, 0 and 15
    // month, 8 and 1 days, 5 and 11 exterior.
    for (int i : {2, 9}) Label6[size_t(i)]->setText(T(6099));
    for (int i : {0, 15}) Label6[size_t(i)]->setText(T(6097));
    for (int i : {8, 1}) Label6[size_t(i)]->setText(T(6098));
    cmdInsert->setText(T(6102));
    cmdInfo->setToolTip(T(6104));
    cmdSet->setToolTip(T(6105));
    // GlobLoc comes from LoadMonthlySettings, which therefore has to run first.
    cmdInsert->setToolTip(T(6103) + QStringLiteral(" (") + GlobLoc.trimmed() + QStringLiteral(")"));
    for (int i : {5, 11}) Label6[size_t(i)]->setText(T(6100));
    Label2->setText(T(6291));
    Frame1->setTitle(T(9175));
    Label11[0]->setText(T(9140));
    {
        // Blocked like Combo2, so filling the list does not run Combo1_Click.
        const QSignalBlocker block(Combo1);
        Combo1->clear();
        for (int id : {9141, 9142, 9143}) Combo1->addItem(T(id));
        Combo1->setCurrentIndex(-1);
    }
    Label3->setText(T(9176));
    chkPocMes->setText(T(9177));
    Label11[1]->setText(T(9178));
    Label11[2]->setText(T(9179));
    Label11[3]->setText(T(9182));
}

void frmFileboxMMV::SetHelpTags() {
    // The help topic is kept as text in the control's Tag property.
    auto tag = [](QWidget* w, int topic) { w->setProperty("Tag", QString::number(topic)); };
    for (QRadioButton* o : optFi) tag(o, 30);
    tag(Combo2, 31);
    tag(txtNumber[1], 32);
    tag(txtNumber[2], 33);
    tag(txtNumber[3], 34);
    for (int m = 0; m < 12; ++m) {
        tag(txtDelka[size_t(m)], 35);
        tag(txtTi[size_t(m)], 36);
        tag(txtFi[size_t(m)], 37);
        tag(txtTe[size_t(m)], 38);
        tag(txtFe[size_t(m)], 39);
    }
    tag(txtNumber[0], 41);
    tag(txtNumber[4], 42);
    tag(Combo1, 43);
    tag(chkPocMes, 44);
    tag(txtNumber[5], 45);
}

// Same controls as SetHelpTags, in the order of their topic numbers, months row by row.
std::vector<QWidget*> frmFileboxMMV::HelpControls() const {
    std::vector<QWidget*> controls(optFi.begin(), optFi.end());
    controls.push_back(Combo2);
    for (int i : {1, 2, 3}) controls.push_back(txtNumber[size_t(i)]);
    for (int m = 0; m < 12; ++m)
        for (QLineEdit* b : {txtDelka[size_t(m)], txtTi[size_t(m)], txtFi[size_t(m)], txtTe[size_t(m)],
                             txtFe[size_t(m)]})
            controls.push_back(b);
    controls.push_back(txtNumber[0]);
    controls.push_back(txtNumber[4]);
    controls.push_back(Combo1);
    controls.push_back(chkPocMes);
    controls.push_back(txtNumber[5]);
    return controls;
}

// ---- record ----

void frmFileboxMMV::OpenRecord() {
    // The record count is the file length over the record length; with no file object it is 0.
    plat::RecordFile* file = plat::Files().Records(MmvFileNumber);
    RecordCount = file ? int32_t(file->FileLength() / RecMMV::kLength) : 0;
    CurrentRecord = 1;
    // An empty file gets its first record from the defaults through NewRecord; otherwise record 1
    // is shown.
    if (RecordCount < 1) {
        ControlsToRecord();
        NewRecord();
    } else {
        RecordToControls();
    }
}

void frmFileboxMMV::NewRecord() {
    SaveRecord();  // a provisional record 1, overwritten below
    // Defaults go into the controls, then into the buffer, and are written as the record after the
    // last one.
    SetDefaultValues();
    ControlsToRecord();
    // For an empty file RecordCount goes from 0 to 1 and the record lands at 1, over the
    // provisional one.
    ++RecordCount;
    if (plat::RecordFile* file = plat::Files().Records(MmvFileNumber)) file->Put(RecordCount, record_.buf);
    CurrentRecord = RecordCount;
    RecordToControls();
}

void frmFileboxMMV::SaveRecord() {
    // Controls into the buffer, the buffer into the current record, then flushed to disk.
    plat::HourglassGuard hourglass;
    ControlsToRecord();
    if (plat::RecordFile* file = plat::Files().Records(MmvFileNumber)) {
        file->Put(CurrentRecord, record_.buf);
        file->Flush();
    }
}

// The checked option's index 0 to 2, or -1 when none is checked, as RecordToControls leaves it for
// a stored mode outside the list.
int frmFileboxMMV::HumidityMode() const {
    for (int i = 0; i < 3; ++i)
        if (optFi[size_t(i)]->isChecked()) return i;
    return -1;
}

void frmFileboxMMV::ControlsToRecord() {
    plat::HourglassGuard hourglass;
    float v = 0;
    int16_t w = 0;
    // Mode -1 keeps the stored mode.
    if (const int mode = HumidityMode(); mode >= 0) record_.SetHumidityMode(int16_t(mode));
    // A list without a selection keeps the stored index (one outside the list).
    if (Combo2->currentIndex() >= 0) record_.SetHumidityClass(int16_t(Combo2->currentIndex()));
    if (MmvReadNumber(txtNumber[1]->text(), v)) record_.SetAirChange(v);
    if (MmvReadNumber(txtNumber[2]->text(), v)) record_.SetVapourProduction(v);
    if (MmvReadNumber(txtNumber[3]->text(), v)) record_.SetRoomVolume(v);
    // A value no physics allows is never taken: the record keeps its own.
    for (int m = 0; m < 12; ++m) {
        if (MmvReadNumber(txtDelka[size_t(m)]->text(), v)) record_.SetDays(m, v);
        if (MmvReadNumber(txtTi[size_t(m)]->text(), v) && MonthlyTemperatureAllowed(v)) record_.SetInteriorTemp(m, v);
        if (MmvReadNumber(txtFi[size_t(m)]->text(), v) && MonthlyHumidityAllowed(v)) record_.SetInteriorRH(m, v);
        if (MmvReadNumber(txtTe[size_t(m)]->text(), v) && MonthlyTemperatureAllowed(v)) record_.SetExteriorTemp(m, v);
        if (MmvReadNumber(txtFe[size_t(m)]->text(), v) && MonthlyHumidityAllowed(v)) record_.SetExteriorRH(m, v);
    }
    // Halves go to even, so 2.5 years becomes 2 and 3.5 becomes 4; a value outside the 16-bit
    // range leaves the field as stored.
    if (MmvWholeInteger(txtNumber[4]->text(), w)) record_.SetYears(w);
    if (MmvWholeInteger(txtNumber[0]->text(), w)) record_.SetStartMonth(w);
    if (Combo1->currentIndex() >= 0) record_.SetExteriorVariant(int16_t(Combo1->currentIndex()));
    // Always written, unlike the fields above.
    record_.SetStartMonthComputed(chkPocMes->isChecked() ? 1 : 0);
    // A damaged record's surcharge that is no number stays so until a number
    // is typed, for the writing of stem.mmt to refuse it by name, rather than
    // becoming the 0 that StrToSingle reads from the text it shows.
    const QString surcharge = txtNumber[5]->text();
    if (std::isfinite(record_.RHSurcharge()) || MmvReadNumber(surcharge, v))
        record_.SetRHSurcharge(StrToSingle(surcharge));
}

void frmFileboxMMV::RecordToControls() {
    plat::HourglassGuard hourglass;
    HideWarnings();
    // The buffer is read from the file, so what the controls showed before is dropped.
    if (plat::RecordFile* file = plat::Files().Records(MmvFileNumber)) file->Get(CurrentRecord, record_.buf);
    const RecMMV r = record_;  // the handlers below may not see a half-shown record
    {
        const int16_t mode = r.HumidityMode();
        for (int i = 0; i < 3; ++i) {
            QRadioButton* o = optFi[size_t(i)];
            // Set with signals blocked and with exclusivity off, because an exclusive group cannot
            // uncheck its checked option; a stored mode of 5 thus leaves all three unchecked and
            // HumidityMode gives -1.
            const QSignalBlocker block(o);
            o->setAutoExclusive(false);
            o->setChecked(i == mode);
            o->setAutoExclusive(true);
        }
        // Called by hand since the blocked options sent no toggle; it enables the boxes of the
        // mode and recomputes φi in modes 1 and 2.
        optFi_Click();
    }
    const int16_t cls = r.HumidityClass();
    // A class outside the list shows as no selection, and ControlsToRecord then keeps the stored
    // index.
    Combo2->setCurrentIndex(cls >= 0 && cls < Combo2->count() ? cls : -1);
    txtNumber[1]->setText(MmvFormat(r.AirChange(), "###0.0#"));
    txtNumber[2]->setText(MmvFormat(r.VapourProduction(), "###0.000#"));
    txtNumber[3]->setText(MmvFormat(r.RoomVolume(), "###0.0#"));
    for (int m = 0; m < 12; ++m) {
        txtDelka[size_t(m)]->setText(MonthText(Column::Delka, r.Days(m)));
        txtTi[size_t(m)]->setText(MonthText(Column::Ti, r.InteriorTemp(m)));
        txtFi[size_t(m)]->setText(MonthText(Column::Fi, r.InteriorRH(m)));
        txtTe[size_t(m)]->setText(MonthText(Column::Te, r.ExteriorTemp(m)));
        txtFe[size_t(m)]->setText(MonthText(Column::Fe, r.ExteriorRH(m)));
    }
    txtNumber[0]->setText(MmvFormat(float(r.StartMonth()), "#0"));
    txtNumber[4]->setText(MmvFormat(float(r.Years()), "####0"));
    const int16_t variant = r.ExteriorVariant();
    Combo1->setCurrentIndex(variant >= 0 && variant < Combo1->count() ? variant : -1);
    chkPocMes->setChecked(r.StartMonthComputed() == 1);
    // In the form its box keeps when left: one decimal turned a typed 0.25
    // into the 0.3 the next closing wrote.
    txtNumber[5]->setText(MmvFormat(r.RHSurcharge(), MmvMemberOf(Column::Number, 5).leaveFormat));
    // The buffer takes the values as shown, rounded by their formats and with recomputed
    // humidities, so the next save writes what the form shows.
    ControlsToRecord();
    MarkStoredValues();
}

void frmFileboxMMV::MarkStoredValues() {
    for (Column c : {Column::Delka, Column::Ti, Column::Fi, Column::Te, Column::Fe, Column::Number})
        for (int i = 0; i < (c == Column::Number ? 6 : 12); ++i) {
            QLineEdit* box = Box(c, i);
            // Disabled boxes (computed φi, a computed start month) get no panel, and none when
            // range checks are off.
            if (!box->isEnabled() || !RangeCheckAllowed(c == Column::Number)) continue;
            float v = 0;
            // A humidity of 0 is a month not given (the record's default).
            const bool notGiven = (c == Column::Fi || c == Column::Fe) && MmvReadNumber(box->text(), v) && v == 0.0f;
            if (HoldsImpossibleValue(c, i) || (BoxOutOfRange(c, i) && !notGiven)) ShowWarningPanel(c, i);
        }
}

// Hides every panel and gives every box its full width back.
void frmFileboxMMV::HideWarnings() {
    for (int i = 0; i < 6; ++i) {
        cmdNumber[size_t(i)]->hide();
        MmvSetWidth(txtNumber[size_t(i)], kMmvNumberWidth);
    }
    for (Column c : {Column::Delka, Column::Ti, Column::Fi, Column::Te, Column::Fe})
        for (int m = 0; m < 12; ++m) {
            WarningPanel(c, m)->hide();
            MmvSetWidth(Box(c, m), kMmvMonthWidth);
        }
}

void frmFileboxMMV::SetDefaultValues() {
    // Production values 0, class index 2 with mode 1, every month at 0 °C and 0 % with its
    // calendar days, variant 2, a computed start month of 10, 1 year and a surcharge of 5.
    for (int i : {1, 2, 3}) txtNumber[size_t(i)]->setText(QStringLiteral("0"));
    Combo2->setCurrentIndex(2);
    optFi[1]->setChecked(true);
    for (int m = 0; m < 12; ++m) {
        txtTi[size_t(m)]->setText(QStringLiteral("0"));
        txtFi[size_t(m)]->setText(QStringLiteral("0"));
        txtTe[size_t(m)]->setText(QStringLiteral("0"));
        txtFe[size_t(m)]->setText(QStringLiteral("0"));
        txtDelka[size_t(m)]->setText(QString::number(kMmvDefaultDays[m]));
    }
    Combo1->setCurrentIndex(2);
    chkPocMes->setChecked(true);
    txtNumber[0]->setText(QStringLiteral("10"));
    txtNumber[4]->setText(QStringLiteral("1"));
    txtNumber[5]->setText(QStringLiteral("5"));
}

// ---- interior humidity ----

float frmFileboxMMV::MoistureExcess(int month, float thetaI, int classIndex, float thetaE) const {
    // Mode 1 takes the excess from the class and θe; any other mode from the production n, G and V
    // in their boxes, read at each call.
    if (optFi[1]->isChecked()) return ClassMoistureExcess(classIndex, thetaE, MonthlyMoistureSettings);
    return ProductionMoistureExcess(month, thetaI, StrToSingle(txtNumber[1]->text()),
                                    StrToSingle(txtNumber[2]->text()), StrToSingle(txtNumber[3]->text()),
                                    MonthlyMoistureSettings);
}

void frmFileboxMMV::UpdateInteriorHumidity(int month) {
    // A class the list does not hold (a damaged record) gives no excess to
    // compute with: the months keep their humidities until one is chosen.
    if (optFi[1]->isChecked() && Combo2->currentIndex() < 0) return;
    // -1 means every month, otherwise only that one: month 4 gives first = last = 4.
    const int first = month < 0 ? 0 : month;
    const int last = month < 0 ? 11 : month;
    for (int m = first; m <= last && m < 12; ++m) {
        const float thetaI = StrToSingle(txtTi[size_t(m)]->text());
        const float thetaE = StrToSingle(txtTe[size_t(m)]->text());
        const float phiE = StrToSingle(txtFe[size_t(m)]->text());
        // A month that cannot be computed keeps its shown humidity.
        if (!MonthHumidityComputable(thetaI, thetaE, phiE)) continue;
        const float excess = MoistureExcess(m, thetaI, Combo2->currentIndex(), thetaE);
        float phiI = 0;
        // Writing φi starts BoxChanged for the φi column, which recomputes nothing, so the update
        // does not call itself again.
        if (MonthInteriorHumidity(thetaI, thetaE, phiE, excess, phiI))
            txtFi[size_t(m)]->setText(MmvFormat(phiI, "###0.0"));
    }
}

void frmFileboxMMV::ShowVapourProduction() {
    frmProdukce& dialog = plat::DefaultInstance<frmProdukce>();
    plat::CenterForm(dialog);
    plat::ShowModal(dialog);
    // The result is read from the dialog's label before the dialog is unloaded; a label reading
    // -100 leaves G unchanged.
    QString g = dialog.lblG->text();
    if (g != QLatin1String("-100")) {
        // Converted to the system separator before StrToSingle reads it.
        ToSystemDecimal(g);
        txtNumber[2]->setText(MmvFormat(StrToSingle(g), "#######0.000"));
    }
    plat::Unload<frmProdukce>();
}

// ---- the value boxes ----

QLineEdit* frmFileboxMMV::Box(Column column, int index) const {
    // Maps a column and index to its box; the index is 0 to 11 for months and 0 to 5 for number
    // boxes.
    switch (column) {
    case Column::Delka: return txtDelka[size_t(index)];
    case Column::Ti: return txtTi[size_t(index)];
    case Column::Fi: return txtFi[size_t(index)];
    case Column::Te: return txtTe[size_t(index)];
    case Column::Fe: return txtFe[size_t(index)];
    case Column::Number: return txtNumber[size_t(index)];
    }
    return nullptr;
}

QPushButton* frmFileboxMMV::WarningPanel(Column column, int index) const {
    switch (column) {
    // The days column's panels are named cmdDny.
    case Column::Delka: return cmdDny[size_t(index)];
    case Column::Ti: return cmdTi[size_t(index)];
    case Column::Fi: return cmdFi[size_t(index)];
    case Column::Te: return cmdTe[size_t(index)];
    case Column::Fe: return cmdFe[size_t(index)];
    case Column::Number: return cmdNumber[size_t(index)];
    }
    return nullptr;
}

// A linear search over the 6 number boxes and 60 month boxes, run for every focus and key event
// the filter passes on.
bool frmFileboxMMV::Locate(const QWidget* w, Column& column, int& index) const {
    for (int i = 0; i < 6; ++i)
        if (txtNumber[size_t(i)] == w) {
            column = Column::Number;
            index = i;
            return true;
        }
    for (Column c : {Column::Delka, Column::Ti, Column::Fi, Column::Te, Column::Fe})
        for (int m = 0; m < 12; ++m)
            if (Box(c, m) == w) {
                column = c;
                index = m;
                return true;
            }
    return false;
}

void frmFileboxMMV::BoxChanged(Column column, int index) {
    // Any edit drops the warning panel and restores the box's full width.
    MmvSetWidth(Box(column, index), column == Column::Number ? kMmvNumberWidth : kMmvMonthWidth);
    WarningPanel(column, index)->hide();
    const int mode = HumidityMode();
    switch (column) {
    case Column::Ti:
    case Column::Te:
    case Column::Fe:
        // In modes 1 and 2 a month's φi depends on its θi, θe and φe, so editing txtTe[3]
        // recomputes txtFi[3] only.
        if (mode == 1 || mode == 2) UpdateInteriorHumidity(index);
        break;
    case Column::Number:
        // n, G and V feed every month's production excess, so in mode 2 all twelve months are
        // recomputed.
        if (index >= 1 && index <= 3 && mode == 2) UpdateInteriorHumidity(-1);
        break;
    default:
        break;
    }
}

void frmFileboxMMV::BoxGotFocus(Column column, int index) {
    // The whole text is selected, so typing replaces it.
    SelectAllText(Box(column, index));
    // CatalogueSide records the side of the last focused humidity or temperature box: 1 for θe and
    // φe, 2 for θi and φi; other boxes leave it as it was.
    if (column == Column::Te || column == Column::Fe) CatalogueSide = 1;
    else if (column == Column::Ti || column == Column::Fi) CatalogueSide = 2;
    else if (column == Column::Number && index == 2) mnuPomuckyItem[4]->setEnabled(true);
}

bool frmFileboxMMV::RangeCheckAllowed(bool numberBox) const {
    // No range warnings without the catalogue database file, while the help window or the
    // catalogue is shown, for number boxes while the production dialog is shown, or when
    // LimitCheck is 0.
    if (!FileExists(JoinPath(BoundaryCatDir, QStringLiteral("OPODM32.MDB")))) return false;
    if (HelpWindowVisible()) return false;
    if (MonthlyCatalogue().catalogueVisible && MonthlyCatalogue().catalogueVisible()) return false;
    if (numberBox && ProdukceVisible()) return false;
    return LimitCheck != 0;
}

bool frmFileboxMMV::HoldsImpossibleValue(Column column, int index) const {
    float v = 0;
    switch (column) {
    case Column::Ti:
    case Column::Te:
        // An empty or non-numeric text is not impossible; BoxOutOfRange deals with it.
        return MmvReadNumber(Box(column, index)->text(), v) && !MonthlyTemperatureAllowed(v);
    case Column::Fi:
    case Column::Fe:
        return MmvReadNumber(Box(column, index)->text(), v) && !MonthlyHumidityAllowed(v);
    default:
        return false;
    }
}

QString frmFileboxMMV::ImpossibleValueText(Column column, int index) const {
    const bool temperature = column == Column::Ti || column == Column::Te;
    // The general lead text, the member's name, then a temperature or humidity explanation.
    return T(1029) + T(MmvMemberOf(column, index).nameId) + kCrLf + T(temperature ? 16491 : 16492);
}

void frmFileboxMMV::RefuseImpossibleValue(Column column, int index) {
    QLineEdit* box = Box(column, index);
    plat::Beep();
    plat::MsgBox(ImpossibleValueText(column, index), plat::vbOKOnly | plat::vbExclamation, T(28));
    // activateWindow brings the form back after the message box, so the focus set next goes to a
    // box of the active window.
    activateWindow();  // back from the box, also where no window manager hands the activation back
    if (box->isEnabled()) box->setFocus(Qt::OtherFocusReason);
}

bool frmFileboxMMV::RefuseImpossibleValueOnClosing() {
    // Typed boxes first, refused with the box itself; a φi reached here is enabled, so the second
    // loop only finds the disabled, computed ones.
    for (Column c : {Column::Ti, Column::Fi, Column::Te, Column::Fe})
        for (int m = 0; m < 12; ++m)
            if (Box(c, m)->isEnabled() && HoldsImpossibleValue(c, m)) {
                RefuseImpossibleValue(c, m);
                return true;
            }
    // The humidities the modes 1 and 2 compute: their boxes are disabled.
    for (int m = 0; m < 12; ++m)
        if (HoldsImpossibleValue(Column::Fi, m)) {
            RefuseComputedHumidity(m);
            return true;
        }
    return false;
}

// All months share their column's member, hence index 0.
QString frmFileboxMMV::MonthText(Column column, float v) { return MmvFormat(v, MmvMemberOf(column, 0).leaveFormat); }

bool frmFileboxMMV::RefuseValueTheFormCannotHold() {
    // The task file's base name goes into the messages about a stored value.
    const QString file = QString::fromStdString(plat::BaseName(TaskFile(U8(stem_), "MMV")));
    QString text;
    QWidget* target = nullptr;
    auto unlisted = [&](int id, int16_t stored, QWidget* control) {
        text = T(id).arg(file, QString::number(stored));
        target = control;
    };
    // Inspects the buffer, which closeEvent has just saved from the controls, so fields the
    // controls cannot show still hold their stored numbers.
    switch (FirstValueTheFormCannotHold(record_)) {
    case MmvStoredFault::None: return false;
    case MmvStoredFault::HumidityMode: unlisted(kMmvModeUnlisted, record_.HumidityMode(), optFi[0]); break;
    case MmvStoredFault::HumidityClass: unlisted(kMmvClassUnlisted, record_.HumidityClass(), Combo2); break;
    case MmvStoredFault::ConstructionType: unlisted(kMmvTypeUnlisted, record_.ExteriorVariant(), Combo1); break;
    case MmvStoredFault::StartMonth:
        text = T(1029) + T(kMmvNumberMembers[0].nameId) + kCrLf + T(kMmvStartMonthRange);
        target = txtNumber[0];
        break;
    }
    plat::Beep();
    plat::MsgBox(text, plat::vbOKOnly | plat::vbExclamation, T(28));
    activateWindow();
    // The control the message names gets the focus when it can take it.
    if (target->isEnabled()) target->setFocus(Qt::OtherFocusReason);
    return true;
}

void frmFileboxMMV::RefuseComputedHumidity(int month) {
    // The month's shown humidity is quoted in the message, e.g. " (-3.2 %)".
    const QString shown = QStringLiteral(" (") + txtFi[size_t(month)]->text() + QStringLiteral(" %)");
    const float thetaI = StrToSingle(txtTi[size_t(month)]->text());
    const float thetaE = StrToSingle(txtTe[size_t(month)]->text());
    const float phiE = StrToSingle(txtFe[size_t(month)]->text());
    // Only a negative production makes a computed month negative; anything
    // else (a month kept as stored, settings of the classes) the user
    // corrects by typing the humidity.
    const bool production = HumidityMode() == 2 && StrToSingle(txtNumber[2]->text()) < 0.0f &&
                            MonthHumidityComputable(thetaI, thetaE, phiE);
    QString text;
    QWidget* target = nullptr;
    if (production) {
        text = T(kMmvComputedNegative) + Label1[size_t(month)]->text() + shown + T(kMmvComputedNegative + 1) + kCrLf +
               T(kMmvComputedNegative + 2);
        target = txtNumber[2];
    } else {
        text = T(kMmvHumidityNotCorrectable) + Label1[size_t(month)]->text() + shown +
               T(kMmvHumidityNotCorrectable + 1) + kCrLf + T(kMmvHumidityNotCorrectable + 2) +
               optFi[0]->text() + T(kMmvHumidityNotCorrectable + 3);
        target = optFi[0];
    }
    plat::Beep();
    plat::MsgBox(text, plat::vbOKOnly | plat::vbExclamation, T(28));
    activateWindow();
    target->setFocus(Qt::OtherFocusReason);
}

void frmFileboxMMV::BoxLostFocus(Column column, int index) {
    if (column == Column::Number && index == 2) mnuPomuckyItem[4]->setEnabled(false);
    if (HoldsImpossibleValue(column, index)) {
        // Refused once the focus has settled: a box and a focus change made
        // inside the focus change would leave Qt's focus half moved.
        QTimer::singleShot(0, this, [this, column, index] {
            if (!unloaded_ && HoldsImpossibleValue(column, index)) RefuseImpossibleValue(column, index);
        });
        return;
    }
    QLineEdit* box = Box(column, index);
    // Rewrites the text in the column's leave format: 20.456 in a θi box becomes 20.46 under
    // "###0.0#".
    box->setText(MmvFormat(StrToSingle(box->text()), MmvMemberOf(column, index).leaveFormat));
    // The text is reformatted even when range checks are off; only the panel depends on them.
    if (!RangeCheckAllowed(column == Column::Number)) return;
    if (BoxOutOfRange(column, index)) {
        plat::Beep();
        ShowWarningPanel(column, index);
    }
}

bool frmFileboxMMV::BoxOutOfRange(Column column, int index) const {
    const MmvMember& member = MmvMemberOf(column, index);
    float v = 0;
    // A text that is no number counts as out of range.
    return !MmvReadNumber(Box(column, index)->text(), v) || OutOfLimits(v, member.minimum, member.maximum);
}

void frmFileboxMMV::ShowWarningPanel(Column column, int index) {
    // The box narrows so its panel fits within the box's normal width.
    MmvSetWidth(Box(column, index), column == Column::Number ? kMmvNumberWarned : kMmvMonthWarned);
    WarningPanel(column, index)->show();
}

void frmFileboxMMV::WarningPanel_Click(Column column, int index) {
    QLineEdit* box = Box(column, index);
    const MmvMember& member = MmvMemberOf(column, index);
    // A text that is no number (a stored NaN or infinity) lies outside every range.
    float v = std::numeric_limits<float>::quiet_NaN();
    // v keeps the NaN when the text is no number, so CheckLimits sees it outside every range.
    MmvReadNumber(box->text(), v);
    if (HoldsImpossibleValue(column, index))
        plat::MsgBox(ImpossibleValueText(column, index), plat::vbOKOnly | plat::vbExclamation, T(28));
    else
        CheckLimits(T(member.nameId), v, member.minimum, member.maximum);
    // After the message the panel goes and the box gets its width and the focus back.
    WarningPanel(column, index)->hide();
    MmvSetWidth(box, column == Column::Number ? kMmvNumberWidth : kMmvMonthWidth);
    if (box->isEnabled()) box->setFocus(Qt::OtherFocusReason);
}

// Asks, showing this month's value, whether to copy it into all twelve months of the column; the
// days and number columns have no copy.
void frmFileboxMMV::Box_DblClick(Column column, int index) {
    int first = 0, second = 0;
    switch (column) {
    case Column::Ti: first = 6117, second = 6118; break;
    case Column::Fi: first = 6121, second = 6122; break;
    case Column::Te: first = 6124, second = 6125; break;
    case Column::Fe: first = 6127, second = 6128; break;
    default: return;
    }
    const char sep = DecimalSeparatorChar().toLatin1();
    const QString shown = QString::fromStdString(plat::SingleText(StrToSingle(Box(column, index)->text()), sep));
    if (plat::MsgBox(T(first) + shown + T(second), plat::vbOKCancel | plat::vbQuestion, T(6119)) != plat::vbOK)
        return;
    // Every month shows the copy as the column shows its values.
    const QString value = MonthText(column, StrToSingle(Box(column, index)->text()));
    for (int m = 0; m < 12; ++m) Box(column, m)->setText(value);
}

bool frmFileboxMMV::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonDblClick) {
        Column c;
        int i;
        // Returning true consumes the double-click, so the box does not also handle it.
        if (Locate(qobject_cast<QWidget*>(watched), c, i) && c != Column::Delka && c != Column::Number) {
            Box_DblClick(c, i);
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// The focus path is the options, the fields of the checked mode, then months row by row: days, θi,
// φi when enabled, θe, φe; after December's φe it returns to the checked option.
QWidget* frmFileboxMMV::NextOnPath(QWidget* from, bool forward) const {
    for (int k = 0; k < 3; ++k) {
        if (from != optFi[size_t(k)]) continue;
        // Backward from any option goes to December's φe.
        if (!forward) return txtFe[11];
        switch (HumidityMode()) {
        case 0: return txtDelka[0];
        case 1: return Combo2;
        case 2: return txtNumber[1];
        default: return nullptr;
        }
    }
    Column c;
    int m;
    if (!Locate(from, c, m)) return nullptr;
    const size_t i = size_t(m);
    switch (c) {
    case Column::Delka:
        if (forward) return txtTi[i];
        if (m > 0) return txtFe[i - 1];
        // Backward from January's days goes to V when enabled, else to the class list when
        // enabled, else to option 0.
        if (txtNumber[3]->isEnabled()) return txtNumber[3];
        if (Combo2->isEnabled()) return Combo2;
        return optFi[0];
    case Column::Ti:
        if (!forward) return txtDelka[i];
        // A computed φi is skipped: in mode 1 forward from txtTi[3] goes to txtTe[3].
        return txtFi[i]->isEnabled() ? static_cast<QWidget*>(txtFi[i]) : txtTe[i];
    case Column::Fi: return forward ? txtTe[i] : txtTi[i];
    case Column::Te:
        if (forward) return txtFe[i];
        return txtFi[i]->isEnabled() ? static_cast<QWidget*>(txtFi[i]) : txtTi[i];
    case Column::Fe:
        if (!forward) return txtTe[i];
        if (m < 11) return txtDelka[i + 1];
        // With no option checked there is no next control and the focus stays.
        if (const int mode = HumidityMode(); mode >= 0) return optFi[size_t(mode)];
        return nullptr;
    case Column::Number:
        switch (m) {
        case 1: return forward ? static_cast<QWidget*>(txtNumber[2]) : optFi[2];
        case 2: return forward ? txtNumber[3] : txtNumber[1];
        case 3: return forward ? txtDelka[0] : txtNumber[2];
        default: return nullptr;  // the start month, the years and the surcharge keep the focus
        }
    }
    return nullptr;
}

// ---- options, check box, variant ----

void frmFileboxMMV::optFi_Click() {
    const int mode = HumidityMode();
    // Mode 1 enables the class list, mode 2 the production labels, boxes and units, and modes 0
    // and -1 the φi boxes with their column heads Label6[4] and Label6[10].
    Combo2->setEnabled(mode == 1);
    for (int i : {7, 8, 9}) Label11[size_t(i)]->setEnabled(mode == 2);
    for (int i : {1, 2, 3}) txtNumber[size_t(i)]->setEnabled(mode == 2);
    for (int i : {5, 6, 7}) Label12[size_t(i)]->setEnabled(mode == 2);
    const bool typed = mode != 1 && mode != 2;
    Label6[4]->setEnabled(typed);
    Label6[10]->setEnabled(typed);
    for (QLineEdit* b : txtFi) b->setEnabled(typed);
    // In the computed modes every month's φi is recomputed at once.
    if (!typed) UpdateInteriorHumidity(-1);
    for (int i = 0; i < 3; ++i) {
        QFont f = optFi[size_t(i)]->font();
        // The checked option is shown bold, the others plain.
        f.setBold(i == mode);
        optFi[size_t(i)]->setFont(f);
    }
}

void frmFileboxMMV::chkPocMes_Click() {
    // A computed start month disables its box and hides its warning panel.
    const bool typed = !chkPocMes->isChecked();
    Label11[1]->setEnabled(typed);
    txtNumber[0]->setEnabled(typed);
    if (!typed) cmdNumber[0]->hide();
}

void frmFileboxMMV::Combo1_Click() {
    const int index = Combo1->currentIndex();
    if (index == 0 || index == 1) {
        // Variants 0 and 1 get their own text in the narrow panel; index 2 brings back the default
        // text and wide panel; -1 leaves both as they are.
        Label3->setText(T(index == 0 ? 9146 : 9151));
        MmvSetWidth(Frame2[0], kMmvFrameNarrow);
    } else if (index == 2) {
        Label3->setText(T(9176));
        MmvSetWidth(Frame2[0], kMmvFrameWide);
    }
    // The label keeps 120 twips less than the panel, matching its left offset of 60 on both sides.
    Label3->resize(Frame2[0]->width() - plat::TwipsToPixelsX(120), Label3->height());
}

// ---- menus and buttons ----

void frmFileboxMMV::mnuClearForm_Click() {
    plat::Beep();
    // Only a Yes clears the form.
    if (plat::MsgBox(T(6131) + kCrLf + T(6130), plat::vbYesNo | plat::vbQuestion, T(28)) != plat::vbYes) return;
    // Defaults into the controls, saved over the current record, then read back, which also marks
    // its values afresh.
    SetDefaultValues();
    SaveRecord();
    RecordToControls();
}

void frmFileboxMMV::mnuPomuckyItem_Click(int index) {
    switch (index) {
    case 0: ShowContextHelp(); break;
    // The catalogue pick and the buttons below reach the catalogue through RequiredHook, each with
    // a name for its hook.
    case 3: RequiredHook(MonthlyCatalogue().pick, "monthly catalogue pick")(*this); break;
    case 4:
        // The item also has its shortcut, so the focus is tested again here.
        if (focusWidget() == txtNumber[2]) ShowVapourProduction();
        break;
    default: break;
    }
}

void frmFileboxMMV::mnuKonec_Click() {
    if (plat::MsgBox(T(2031), plat::vbYesNo | plat::vbQuestion, T(2032)) != plat::vbYes) return;
    // Only a Yes unloads the form.
    plat::Unload<frmFileboxMMV>();
}

void frmFileboxMMV::cmdInsert_Click() {
    RequiredHook(MonthlyCatalogue().insertStandard, "standard conditions insertion")(*this);
}

void frmFileboxMMV::cmdInfo_Click() { RequiredHook(MonthlyCatalogue().showStandard, "standard conditions shown")(*this); }

void frmFileboxMMV::cmdSet_Click() {
    RequiredHook(MonthlyCatalogue().changeStandard, "standard conditions dialog")(*this);
}

void frmFileboxMMV::ShowContextHelp() {
    // The help form gets a way to save the record and the list of controls in topic order.
    InputHelpForm h;
    h.form = this;
    h.save = [this] { SaveRecord(); };
    h.controls = [this] { return HelpControls(); };
    h.messages = kMonthlyHelpMessages;
    kv::ShowFieldHelp(h);
}

// ---- stem.mmt ----

void frmFileboxMMV::WriteMonthlyClimate(const QString& stem) {
    // No record, nothing to write: a warning instead.
    if (RecordCount < 1) {
        ShowWarning(T(6274), T(6275));
        return;
    }
    RecMMV stored;
    // The file's record 1 is written, not the controls, so callers save first, as closeEvent does.
    if (plat::RecordFile* file = plat::Files().Records(MmvFileNumber)) file->Get(1, stored.buf);
    const std::string path = TaskFile(U8(stem), "MMT");
    const MonthlyClimateText text = BuildMonthlyClimateText(stored);
    if (text.faultTextId != 0) {
        // No file is better than one the calculation would misread.
        plat::Beep();
        plat::MsgBox(T(text.faultTextId), plat::vbExclamation | plat::vbOKOnly,
                     T(6271) + QStringLiteral("0") + T(6272));
        // A text with a fault removes any older stem.mmt, whatever the case of its name.
        plat::RemoveNoCase(path);
        return;
    }
    // Retries the atomic replace as long as the file error box answers with retry; any other
    // answer gives a warning and no file.
    for (;;) {
        const plat::FileErrorKind kind = plat::ReplaceFileAtomically(path, text.bytes);
        if (kind == plat::FileErrorKind::None) return;
        if (FileErrorMessage(kind) == kFileRetry) continue;
        ShowWarning(T(306), QString());
        return;
    }
}

// ---- closing ----

int frmFileboxMMV::CountMonthlyValues() const {
    int count = 0;
    plat::RecordFile* file = plat::Files().Records(MmvFileNumber);
    if (!file) return 0;
    // Counts the non-zero θi, θe, φi and φe over all records; days are not counted and an
    // unreadable record is skipped, so one record that is all zero except January's θi of 20 gives
    // 1.
    for (int32_t r = 1; r <= RecordCount; ++r) {
        plat::HourglassGuard hourglass;
        RecMMV rec;
        if (file->Get(r, rec.buf) != plat::FileErrorKind::None) continue;
        for (int m = 0; m < 12; ++m)
            for (float v : {rec.InteriorTemp(m), rec.ExteriorTemp(m), rec.InteriorRH(m), rec.ExteriorRH(m)})
                if (v != 0.0f) ++count;
    }
    return count;
}

void frmFileboxMMV::closeEvent(QCloseEvent* event) {
    if (unloaded_ || MmvFileNumber == 0) {  // nothing to write without the file
        unloaded_ = true;
        event->accept();
        return;
    }
    // QueryUnload. A value no physics allows keeps the form open on a box
    // the user can change (the menu that closed it never took the focus
    // from it): its own box, or for a computed humidity what it is
    // computed from.
    if (RefuseImpossibleValueOnClosing()) {
        event->ignore();
        return;
    }
    // Saved before counting, because the count reads the file.
    SaveRecord();
    if (CountMonthlyValues() > 0) {
        if (RefuseValueTheFormCannotHold()) {
            event->ignore();
            return;
        }
        // The active task's stem is preferred; the stem the form opened with is used when there is
        // none.
        QString stem = WorkingTaskStem(ActiveTaskWindow());
        if (stem.isEmpty()) stem = stem_;
        WriteMonthlyClimate(stem);
    } else {
        plat::Beep();
        // With no monthly values at all no stem.mmt is written, and only a Yes lets the form
        // close.
        if (plat::MsgBox(T(6111) + kCrLf + T(6112) + kCrLf + kCrLf + T(2011), plat::vbYesNo | plat::vbExclamation,
                         T(28)) != plat::vbYes) {
            event->ignore();
            return;
        }
    }
    // Unload.
    SaveRecord();
    plat::Files().Close(MmvFileNumber);
    MmvFileNumber = 0;
    // Set before the focus changes of closing, so the lost-focus handler and a pending refusal do
    // nothing from now on.
    unloaded_ = true;
    event->accept();
    InputEditorUnloading(InputEditor::MonthlyClimate);
    deleteLater();  // the close box unloads the form too; the next use loads it afresh
}

// Empty, so the Escape key that QDialog turns into reject does not close the form; closing goes
// through closeEvent.
void frmFileboxMMV::reject() {}

bool ShowMonthlyClimateForm() {
    // Whichever form asks, a record of the older layout is converted first.
    if (!ConvertBeforeEditing("MMV", &TransformMmv)) return false;
    return ShowOpenedEditor<frmFileboxMMV>();
}

}  // namespace kv
