#include "main/input/frmfilebox1.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDate>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <cmath>
#include <limits>

#include "common/files.h"
#include "common/numbers.h"
#include "common/text.h"
#include "common/textbox.h"
#include "common/texts.h"
#include "main/core/convertmessage.h"
#include "main/core/opentasks.h"
#include "main/core/frminfo3.h"
#include "main/core/maincommands.h"
#include "main/core/mdimerid.h"
#include "main/core/meze.h"
#include "main/core/shared_state.h"
#include "main/core/taskopen.h"
#include "main/core/taskwindow.h"
#include "main/input/editor_opener.h"
#include "main/input/frmhelp.h"
#include "main/input/input_help.h"
#include "main/task/convert.h"
#include "platform/core/filetable.h"
#include "platform/core/files.h"
#include "platform/core/numtext.h"
#include "platform/qt/forms.h"
#include "platform/qt/twips.h"
#include "platform/qt/ui.h"

namespace kv {

namespace {

constexpr int kCountWidth = 684;     // an axis count field in its normal state
constexpr int kWarnedWidth = 535;    // a number field beside its warning panel
constexpr int kUnknownsWidth = 1470;

void Fb1Geo(QWidget* w, double left, double top, double width, double height) {
    plat::SetGeometryTwips(*w, left, top, width, height);
}

void Fb1SetWidth(QWidget* w, double widthTwips) {
    w->resize(plat::TwipsToPixelsX(widthTwips), w->height());
}

// The blanks of a grouping pattern stand only between digits: 3000 reads
// "3 000", zero "0".
QString Fb1Format(float v, const char* pattern) { return FormatPattern(v, pattern).trimmed(); }

// Today's date as the header's date field holds it: the system's short date,
// or day.month.year in digits where the short date is longer than the field
// (some locales spell the month's name), so that no part of it is cut.
QString Fb1Today() {
    constexpr int kDateWidth = 10;
    const QDate today = QDate::currentDate();
    const QString shortDate = QLocale().toString(today, QLocale::ShortFormat);
    if (shortDate.size() <= kDateWidth) return shortDate;
    return NumericDate(today);
}

// A whole number in 16 bits from a typed text, halves to even; false when it
// does not fit (the record field then keeps its value).
bool Fb1WholeInteger(float v, int32_t& out) {
    const double r = std::nearbyint(double(v));
    if (!(r >= -32768.0 && r <= 32767.0)) return false;
    out = int32_t(r);
    return true;
}

bool Fb1WholeLong(float v, int32_t& out) {
    const double r = std::nearbyint(double(v));
    if (!(r >= -2147483648.0 && r <= 2147483647.0)) return false;
    out = int32_t(r);
    return true;
}

// The small sketch of the three axes on the notes page.
class AxesSketch : public QWidget {
public:
    using QWidget::QWidget;
protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setPen(QPen(Qt::black, 1));
        const int w = width(), h = height();
        const QPoint o(w / 3, h * 2 / 3);
        const QPoint x(w - 12, h * 2 / 3), y(w * 2 / 3 - 4, h / 3 - 4), z(w / 3, 12);
        p.drawLine(o, x);
        p.drawLine(o, y);
        p.drawLine(o, z);
        p.drawText(x + QPoint(-10, 14), QStringLiteral("X"));
        p.drawText(y + QPoint(4, 0), QStringLiteral("Y"));
        p.drawText(z + QPoint(6, 4), QStringLiteral("Z"));
    }
};

// What the solver input generation shows, on this form and the active panel.
class Fb1TrnUi : public TrnGenerationUi, public NetPanel {
public:
    explicit Fb1TrnUi(frmFileBox1& form) : form_(form) {}

    void ShowProgress(const std::string& caption) override {
        form_.Label4[1]->setText(QString::fromStdString(caption));
        form_.repaint();
    }
    bool AskEndAnyway(const std::string& text) override {
        plat::Beep();
        return plat::MsgBox(QString::fromStdString(text).replace(QLatin1Char('\n'), kCrLf),
                            plat::vbYesNo | plat::vbExclamation, T(28)) == plat::vbYes;
    }
    void ShowWarning(const std::string& first, const std::string& second) override {
        kv::ShowWarning(QString::fromStdString(first), QString::fromStdString(second));
    }
    void ShowMessage(const std::string& text, const std::string& title, bool critical) override {
        plat::Beep();
        plat::MsgBox(QString::fromStdString(text).replace(QLatin1Char('\n'), kCrLf),
                     (critical ? plat::vbCritical : plat::vbExclamation) | plat::vbOKOnly,
                     QString::fromStdString(title));
    }
    NetPanel& Net() override { return *this; }
    bool ReportNotARegularFile(const std::vector<std::string>& paths) override {
        QStringList named;
        for (const std::string& path : paths) named << QString::fromStdString(path);
        return ReportNotARegularTaskFile(named, T(kTrnTextCannotWork));
    }

    // The grid settings of the active task panel: 0 the limit, 1..3 the
    // ratios, 4..6 the lengths.
    std::string LimitText() const override { return Setting(0); }
    std::string RatioText(int i) const override { return Setting(1 + i); }
    std::string LengthText(int i) const override { return Setting(4 + i); }
    void SetLimitText(const std::string& t) override { SetSetting(0, t); }
    void SetRatioText(int i, const std::string& t) override { SetSetting(1 + i, t); }
    void SetLengthText(int i, const std::string& t) override { SetSetting(4 + i, t); }
    char DecimalSeparator() const override { return DecimalIsDot ? '.' : ','; }
    void WaitCursor(bool on) override { plat::SetBusyCursor(on); }

private:
    static TaskWindow* Panel() { return ActiveTaskWindow(); }
    static std::string Setting(int i) {
        TaskWindow* p = Panel();
        return p ? p->gridSetting(i).toStdString() : std::string();
    }
    static void SetSetting(int i, const std::string& t) {
        if (TaskWindow* p = Panel()) p->setGridSetting(i, QString::fromStdString(t));
    }
    frmFileBox1& form_;
};

}  // namespace

// One row of the editors' sequence.
struct frmFileBox1::EditorRow {
    InputEditor editor;
    const char* extension;      // stem &
    const char* backup;         // stem without its dot &
    ConvertOutcome (*convert)(const std::string&);  // null: nothing to convert
    bool storeHeader;
};

frmFileBox1::frmFileBox1() {
    setObjectName(QStringLiteral("frmFileBox1"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    buildControls();
    buildMenus();
    // The editor buttons are pressed by a click or by Enter while they have
    // the focus, never by Enter on a tab or the notes.
    plat::EnterOnlyOnFocusedButton(*this);
    // Load.
    SetCaptions();
    stem_ = WorkingTaskStem(ActiveTaskWindow());
    fileNumber_ = OpenRecordFileForEditor(stem_ + QStringLiteral("DT1"), RecDT1::kLength);
    SetHelpTags();
    RememberFocusedFields(*this);  // the topic choice hands a value back to the field last in use
    if (fileNumber_ != 0) InitRecord();
    connectFields();
    loading_ = false;
}

frmFileBox1::~frmFileBox1() {
    // The focused box loses its focus while the controls are destroyed,
    // after this object's part is gone: no handler may run then.
    delete keys_;
    if (fileNumber_ != 0) plat::Files().Close(fileNumber_);
}

void frmFileBox1::buildControls() {
    plat::ResizeTwips(*this, 9600, 7560);
    const int top = 360;  // below the menu bar
    const double left[5] = {120, 4860, 120, 4860, 4860};
    const double row[5] = {0, 0, 600, 600, 1200};
    for (int i = 0; i < 5; ++i) {
        lblString[size_t(i)] = plat::MakeArrayControl<QLabel>(this, QStringLiteral("lblString"), i);
        Fb1Geo(lblString[size_t(i)], left[i], top + 60 + row[i], 4500, 240);
        txtString[size_t(i)] = plat::MakeArrayControl<QLineEdit>(this, QStringLiteral("txtString"), i);
        Fb1Geo(txtString[size_t(i)], left[i], top + 300 + row[i], 4560, 285);
    }

    SSTab1 = plat::MakeControl<QTabWidget>(this, QStringLiteral("SSTab1"));
    Fb1Geo(SSTab1, 120, top + 1680, 9330, 3660);
    auto* page1 = new QWidget;
    page1->setObjectName(QStringLiteral("SSTab1_0"));
    SSTab1->addTab(page1, QString());
    Frame3D2 = plat::MakeControl<QGroupBox>(page1, QStringLiteral("Frame3D2"));
    Fb1Geo(Frame3D2, 60, 60, 6240, 2160);
    for (int i : {0, 2, 3, 4}) {
        const double y = 300 + (i == 0 ? 0 : (i - 1) * 420);
        lblNumber[size_t(i)] = plat::MakeArrayControl<QLabel>(Frame3D2, QStringLiteral("lblNumber"), i);
        Fb1Geo(lblNumber[size_t(i)], 120, y + 30, 4200, 240);
        txtNumber[size_t(i)] = plat::MakeArrayControl<QLineEdit>(Frame3D2, QStringLiteral("txtNumber"), i);
        Fb1Geo(txtNumber[size_t(i)], 4380, y, i == 4 ? kUnknownsWidth : kCountWidth, 285);
        cmdNumber[size_t(i)] = plat::MakeArrayControl<QPushButton>(Frame3D2, QStringLiteral("cmdNumber"), i,
                                                                   QStringLiteral("!"));
        Fb1Geo(cmdNumber[size_t(i)], 4380 + kWarnedWidth + 15, y, 135, 285);
        cmdNumber[size_t(i)]->setFlat(true);
        cmdNumber[size_t(i)]->setFocusPolicy(Qt::NoFocus);
        cmdNumber[size_t(i)]->hide();
    }
    txtNumber[4]->setEnabled(false);  // derived, never typed

    pnlTools = plat::MakeControl<QFrame>(page1, QStringLiteral("pnlTools"));
    pnlTools->setFrameShape(QFrame::Panel);
    Fb1Geo(pnlTools, 6420, 60, 2760, 2160);
    ToolHelp = plat::MakeControl<QToolButton>(pnlTools, QStringLiteral("ToolHelp"));
    ToolHelp->setText(QStringLiteral("?"));
    Fb1Geo(ToolHelp, 120, 120, 420, 420);
    Label3 = plat::MakeControl<QLabel>(pnlTools, QStringLiteral("Label3"));
    Label3->setWordWrap(true);
    Fb1Geo(Label3, 120, 660, 2520, 1380);

    SSPanel3 = plat::MakeControl<QFrame>(page1, QStringLiteral("SSPanel3"));
    SSPanel3->setFrameShape(QFrame::Panel);
    Fb1Geo(SSPanel3, 60, 2340, 9120, 780);
    for (int i = 0; i < 2; ++i) {
        Label4[size_t(i)] = plat::MakeArrayControl<QLabel>(SSPanel3, QStringLiteral("Label4"), i);
        Fb1Geo(Label4[size_t(i)], 120, 90 + 330 * i, 8880, 270);
    }
    SSPanel3->hide();

    auto* page2 = new QWidget;
    page2->setObjectName(QStringLiteral("SSTab1_1"));
    SSTab1->addTab(page2, QString());
    SSTab3 = plat::MakeControl<QTabWidget>(page2, QStringLiteral("SSTab3"));
    Fb1Geo(SSTab3, 60, 60, 9150, 3120);
    // The note pages and the labels each holds (texts in their order).
    const std::vector<std::vector<int>> notes{{1965, 1966}, {1975}, {1977, 1978, 1979, 1980, 1981, 1982},
                                              {1983}, {1991, 1992}};
    int index = 0;
    for (size_t p = 0; p < notes.size(); ++p) {
        auto* page = new QWidget;
        page->setObjectName(plat::ControlArrayName(QStringLiteral("SSTab3"), int(p)));
        SSTab3->addTab(page, QString());
        auto* text = new QLabel(page);
        text->setObjectName(plat::ControlArrayName(QStringLiteral("Label1"), index++));
        text->setWordWrap(true);
        text->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        Fb1Geo(text, 120, 120, p == 1 ? 5600 : 8820, 2600);
        text->setProperty("kvTextIds", QVariant::fromValue(QList<int>(notes[p].begin(), notes[p].end())));
        Label1.push_back(text);
        if (p == 1) {
            picAxes = new AxesSketch(page);
            picAxes->setObjectName(QStringLiteral("picAxes"));
            Fb1Geo(picAxes, 6000, 240, 2400, 2200);
        }
    }

    SSTab2 = plat::MakeControl<QTabWidget>(this, QStringLiteral("SSTab2"));
    Fb1Geo(SSTab2, 120, top + 5460, 9330, 1500);
    auto* forms = new QWidget;
    forms->setObjectName(QStringLiteral("SSTab2_0"));
    SSTab2->addTab(forms, QString());
    cmdOblasti = plat::MakeControl<QPushButton>(forms, QStringLiteral("cmdOblasti"));
    cmdPodminky = plat::MakeControl<QPushButton>(forms, QStringLiteral("cmdPodminky"));
    cmdMesice = plat::MakeControl<QPushButton>(forms, QStringLiteral("cmdMesice"));
    Fb1Geo(cmdOblasti, 240, 240, 2760, 495);
    Fb1Geo(cmdPodminky, 3240, 240, 2760, 495);
    Fb1Geo(cmdMesice, 6240, 240, 2760, 495);
    auto* comment = new QWidget;
    comment->setObjectName(QStringLiteral("SSTab2_1"));
    SSTab2->addTab(comment, QString());
    Label2 = plat::MakeControl<QLabel>(comment, QStringLiteral("Label2"));
    Label2->setWordWrap(true);
    Fb1Geo(Label2, 120, 60, 9000, 960);

    for (auto [box, name] : {std::pair{&chkOpenFB2, "chkOpenFB2"}, {&chkOpenFB3, "chkOpenFB3"},
                             {&chkOpenFB4, "chkOpenFB4"}, {&chkAutoClose, "chkAutoClose"}}) {
        *box = plat::MakeControl<QCheckBox>(this, QString::fromLatin1(name));
        (*box)->hide();
    }
}

void frmFileBox1::buildMenus() {
    menuBar = new plat::FormMenuBar(this);
    mnuUpravy = menuBar->addMenu(QString());
    mnuUpravy->setObjectName(QStringLiteral("mnuUpravy"));
    const char* editKeys[6] = {"Ctrl+Z", "Ctrl+Y", nullptr, "Ctrl+X", "Ctrl+C", "Ctrl+V"};
    for (int i = 0; i < 6; ++i) {
        QAction* a = mnuUpravy->addAction(QString());
        a->setObjectName(plat::ControlArrayName(QStringLiteral("mnuUpravyItem"), i));
        a->setSeparator(i == 2);
        // The keys act on the focused box itself; the menu only shows them.
        if (editKeys[i]) a->setShortcut(QKeySequence(QString::fromLatin1(editKeys[i])));
        a->setShortcutContext(Qt::WidgetShortcut);
        if (i != 2) connect(a, &QAction::triggered, this, [this, i] { mnuUpravyItem_Click(i); });
        mnuUpravyItem[size_t(i)] = a;
    }
    mnuPomucky = menuBar->addMenu(QString());
    mnuPomucky->setObjectName(QStringLiteral("mnuPomucky"));
    for (int i = 0; i < 3; ++i) {
        QAction* a = mnuPomucky->addAction(QString());
        a->setObjectName(plat::ControlArrayName(QStringLiteral("mnuPomuckyItem"), i));
        a->setSeparator(i == 1);
        if (i != 1) connect(a, &QAction::triggered, this, [this, i] { mnuPomuckyItem_Click(i); });
        mnuPomuckyItem[size_t(i)] = a;
    }
    mnuPomuckyItem[0]->setShortcut(QKeySequence(Qt::Key_F1));
    mnuPomuckyItem[0]->setShortcutContext(Qt::WindowShortcut);
    addAction(mnuPomuckyItem[0]);
    mnuKonec = menuBar->addAction(QString());
    mnuKonec->setObjectName(QStringLiteral("mnuKonec"));
    connect(mnuKonec, &QAction::triggered, this, &frmFileBox1::mnuKonec_Click);
}

void frmFileBox1::SetCaptions() {
    setWindowTitle(T(1946));
    mnuUpravy->setTitle(T(658));
    const int edit[6] = {659, 660, 0, 661, 662, 663};
    for (int i = 0; i < 6; ++i)
        if (edit[i]) mnuUpravyItem[size_t(i)]->setText(T(edit[i]));
    mnuPomucky->setTitle(T(676));
    mnuPomuckyItem[0]->setText(T(677));
    mnuPomuckyItem[2]->setText(T(683));
    mnuKonec->setText(T(690));
    const int strings[5] = {1947, 1498, 1496, 1497, 1499};
    for (int i = 0; i < 5; ++i) lblString[size_t(i)]->setText(T(strings[i]));
    lblNumber[0]->setText(T(1950));
    lblNumber[2]->setText(T(1954));
    lblNumber[3]->setText(T(1955));
    lblNumber[4]->setText(T(1956));
    Frame3D2->setTitle(T(1953));
    SSTab1->setTabText(0, T(1948));
    SSTab1->setTabText(1, T(1949));
    const int notePages[5] = {1959, 1961, 1962, 1963, 1964};
    for (int p = 0; p < 5; ++p) SSTab3->setTabText(p, T(notePages[p]));
    for (QLabel* l : Label1) {
        QStringList parts;
        for (int id : l->property("kvTextIds").value<QList<int>>()) parts << T(id);
        l->setText(parts.join(QStringLiteral("\n\n")));
    }
    SSTab2->setTabText(0, T(1994));
    SSTab2->setTabText(1, T(1995));
    cmdOblasti->setText(T(1997));
    cmdPodminky->setText(T(1998));
    cmdMesice->setText(T(6087));
    Label2->setText(T(1999));
    Label3->setText(T(1951));
    Label4[0]->setText(T(9074));
    ToolHelp->setToolTip(T(894));
}

void frmFileBox1::SetHelpTags() {
    for (QLineEdit* t : txtString) t->setProperty("Tag", QStringLiteral("1"));
    for (int i : {0, 2, 3}) txtNumber[size_t(i)]->setProperty("Tag", QStringLiteral("4"));
    txtNumber[4]->setProperty("Tag", QStringLiteral("6"));
}

void frmFileBox1::connectFields() {
    keys_ = new plat::FocusKeyFilter(this);
    auto stringIndex = [this](QWidget* w) {
        for (int i = 0; i < 5; ++i)
            if (txtString[size_t(i)] == w) return i;
        return -1;
    };
    auto numberIndex = [this](QWidget* w) {
        for (int i : {0, 2, 3, 4})
            if (txtNumber[size_t(i)] == w) return i;
        return -1;
    };
    keys_->gotFocus = [this, numberIndex](QWidget* w) {
        SelectAllText(static_cast<QLineEdit*>(w));
        if (numberIndex(w) >= 0) mnuUpravyItem[5]->setEnabled(false);
    };
    keys_->lostFocus = [this, stringIndex, numberIndex](QWidget* w) {
        if (unloaded_) return;
        if (const int i = stringIndex(w); i >= 0) StringLostFocus(i);
        if (const int i = numberIndex(w); i >= 0) NumberLostFocus(i);
    };
    keys_->keyDown = [this, numberIndex](QWidget* w, int& key, int shift) {
        if (numberIndex(w) >= 0 && (shift & 1) && key == 45) {
            key = 0;
            plat::Beep();
            return;
        }
        if (key == 13) {
            MoveAlongRing(w, true);
            key = 0;
        } else if (key == 37 && (shift & 2)) {
            MoveAlongRing(w, false);
            key = 0;
        }
    };
    keys_->keyPress = [this, numberIndex](QWidget* w, int& key) {
        if (numberIndex(w) >= 0) {
            NumberBoxKeyPress(static_cast<QLineEdit*>(w), key);
            return;
        }
        if (key == 13) {
            key = 0;
        } else if (key == '{' || key == ',' || key == '}' || key == '\\') {
            key = 0;
            plat::Beep();
        }
    };
    keys_->keyUp = [this, numberIndex](QWidget* w, int, int) {
        auto* box = static_cast<QLineEdit*>(w);
        if (numberIndex(w) >= 0) {
            FixDecimalSeparator(box);
            return;
        }
        const QString clean = StripControlChars(box->text());
        if (clean != box->text()) box->setText(clean);
    };
    for (QLineEdit* t : txtString) {
        keys_->attach(t);
        t->installEventFilter(this);  // mouse-button release
    }
    for (int i : {0, 2, 3, 4}) {
        keys_->attach(txtNumber[size_t(i)]);
        connect(txtNumber[size_t(i)], &QLineEdit::textChanged, this, [this, i] { NumberChanged(i); });
        connect(cmdNumber[size_t(i)], &QPushButton::clicked, this, [this, i] { cmdNumber_Click(i); });
    }
    connect(cmdOblasti, &QPushButton::clicked, this, &frmFileBox1::cmdOblasti_Click);
    connect(cmdPodminky, &QPushButton::clicked, this, &frmFileBox1::cmdPodminky_Click);
    connect(cmdMesice, &QPushButton::clicked, this, &frmFileBox1::cmdMesice_Click);
    connect(ToolHelp, &QToolButton::clicked, this, &frmFileBox1::ToolHelp_Click);
}

bool frmFileBox1::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonRelease) {
        if (auto* box = qobject_cast<QLineEdit*>(watched)) {
            const QString clean = StripControlChars(box->text());
            if (clean != box->text()) box->setText(clean);
        }
    }
    return QDialog::eventFilter(watched, event);
}

// ---- record ----

void frmFileBox1::InitRecord() {
    plat::RecordFile* file = plat::Files().Records(fileNumber_);
    recordCount_ = file ? int32_t(file->FileLength() / RecDT1::kLength) : 0;
    currentRecord_ = 1;
    if (recordCount_ >= 1) {
        ShowRecord();
    } else {
        ControlsToRecord();
        AppendEmptyRecord();
    }
}

void frmFileBox1::AppendEmptyRecord() {
    SaveRecord();
    ClearHeader();
    ControlsToRecord();
    ++recordCount_;
    if (plat::RecordFile* file = plat::Files().Records(fileNumber_)) file->Put(recordCount_, record_.buf);
    currentRecord_ = recordCount_;
    ShowRecord();
}

void frmFileBox1::ClearHeader() {
    for (QLineEdit* t : txtString) t->clear();
    for (int i : {0, 2, 3, 4}) txtNumber[size_t(i)]->setText(QStringLiteral("0"));
}

void frmFileBox1::ShowRecord() {
    plat::HourglassGuard hourglass;
    HideWarningPanels();
    if (plat::RecordFile* file = plat::Files().Records(fileNumber_)) file->Get(currentRecord_, record_.buf);
    txtString[0]->setText(QString::fromStdString(record_.TaskName()).trimmed());
    txtString[1]->setText(QString::fromStdString(record_.Order()).trimmed());
    QString author = QString::fromStdString(record_.Author()).trimmed();
    if (author.isEmpty() && AutoUserName != 0) author = UserName.trimmed();
    txtString[2]->setText(author);
    QString date = QString::fromStdString(record_.Date()).trimmed();
    if (date.isEmpty() && AutoDate != 0) date = Fb1Today();
    txtString[3]->setText(date);
    txtString[4]->setText(QString::fromStdString(record_.Variant()).trimmed());
    txtNumber[0]->setText(Fb1Format(float(record_.MinAxesX()), "##0"));
    txtNumber[2]->setText(Fb1Format(float(record_.MinAxesY()), "##0"));
    txtNumber[3]->setText(Fb1Format(float(record_.MinAxesZ()), "##0"));
    txtNumber[4]->setText(Fb1Format(3.0f * float(record_.MinAxesX()) * float(record_.MinAxesY()) *
                                        float(record_.MinAxesZ()),
                                    "### ### ##0"));
    ControlsToRecord();
    shownAxisCounts_ = {record_.MinAxesX(), record_.MinAxesY(), record_.MinAxesZ()};
}

float frmFileBox1::UnknownsOf(const QString& x, const QString& y, const QString& z) {
    const float nx = StrToSingle(x), ny = StrToSingle(y), nz = StrToSingle(z);
    return 3.0f * nx * ny * nz;
}

void frmFileBox1::ControlsToRecord() {
    const std::string texts[5] = {U8(txtString[0]->text()), U8(txtString[1]->text()), U8(txtString[2]->text()),
                                  U8(txtString[3]->text()), U8(txtString[4]->text())};
    record_.SetTaskName(texts[0]);
    record_.SetOrder(texts[1]);
    record_.SetAuthor(texts[2]);
    record_.SetDate(texts[3]);
    record_.SetVariant(texts[4]);
    int32_t v = 0;
    if (Fb1WholeInteger(StrToSingle(txtNumber[0]->text()), v)) record_.SetMinAxesX(v);
    if (Fb1WholeInteger(StrToSingle(txtNumber[2]->text()), v)) record_.SetMinAxesY(v);
    if (Fb1WholeInteger(StrToSingle(txtNumber[3]->text()), v)) record_.SetMinAxesZ(v);
    // Derived from the counts, never read back from its grouped display,
    // which the number conversion would not read.
    if (Fb1WholeLong(UnknownsOf(txtNumber[0]->text(), txtNumber[2]->text(), txtNumber[3]->text()), v))
        record_.SetMaxUnknowns(v);
}

void frmFileBox1::SaveRecord() {
    plat::HourglassGuard hourglass;
    ControlsToRecord();
    if (plat::RecordFile* file = plat::Files().Records(fileNumber_)) {
        file->Put(currentRecord_, record_.buf);
        file->Flush();
    }
}

void frmFileBox1::HideWarningPanels() {
    for (int i : {0, 2, 3}) {
        cmdNumber[size_t(i)]->hide();
        Fb1SetWidth(txtNumber[size_t(i)], kCountWidth);
    }
}

// ---- fields ----

void frmFileBox1::MoveAlongRing(QWidget* from, bool forward) {
    const std::array<QLineEdit*, 8> ring{txtString[0], txtString[1], txtString[2], txtString[3],
                                         txtString[4], txtNumber[0], txtNumber[2], txtNumber[3]};
    for (size_t k = 0; k < ring.size(); ++k) {
        if (ring[k] != from) continue;
        const size_t next = forward ? (k + 1) % ring.size() : (k + ring.size() - 1) % ring.size();
        ring[next]->setFocus(Qt::OtherFocusReason);
        return;
    }
}

void frmFileBox1::NumberChanged(int index) {
    if (index != 4) {
        Fb1SetWidth(txtNumber[size_t(index)], kCountWidth);
        txtNumber[4]->setText(Fb1Format(UnknownsOf(txtNumber[0]->text(), txtNumber[2]->text(),
                                                   txtNumber[3]->text()),
                                        "### ### ##0"));
    } else {
        Fb1SetWidth(txtNumber[4], kUnknownsWidth);
    }
    cmdNumber[size_t(index)]->hide();
}

void frmFileBox1::NumberLostFocus(int index) {
    mnuUpravyItem[5]->setEnabled(true);
    QLineEdit* box = txtNumber[size_t(index)];
    box->setText(Fb1Format(StrToSingle(box->text()), "###0"));
    if (LimitCheck != 0 && !HelpWindowVisible()) {
        const float v = StrToSingle(box->text());
        if (OutOfLimits(v, 2, 50)) {
            plat::Beep();
            Fb1SetWidth(box, kWarnedWidth);
            cmdNumber[size_t(index)]->show();
        }
    }
}

void frmFileBox1::StringLostFocus(int index) {
    QLineEdit* box = txtString[size_t(index)];
    QString text = box->text().trimmed();
    box->setText(text);
    const qsizetype comma = text.indexOf(QLatin1Char(','));
    if (comma >= 0) {
        plat::Beep();
        plat::MsgBox(T(835), plat::vbInformation | plat::vbOKOnly, T(167));
        box->setText(text.left(comma));
    }
}

void frmFileBox1::cmdNumber_Click(int index) {
    const float v = StrToSingle(txtNumber[size_t(index)]->text());
    CheckLimits(T(2003), v, 2, 50);
    cmdNumber[size_t(index)]->hide();
    Fb1SetWidth(txtNumber[size_t(index)], kCountWidth);
    if (txtNumber[size_t(index)]->isEnabled()) txtNumber[size_t(index)]->setFocus(Qt::OtherFocusReason);
}

// ---- editors ----

void frmFileBox1::RunEditor(const EditorRow& row) {
    if (row.storeHeader) SaveRecord();
    QString stem = WorkingTaskStem(ActiveTaskWindow());
    if (stem.isEmpty()) stem = stem_;
    // Another folder under the task folder's name holds nothing of the task
    // to edit, convert or back up.
    if (ReportTaskFolderGone(stem + QStringLiteral("kvx"), T(76))) return;
    // The editor's file and the axes the conversions read: nothing else
    // under their names is opened, waited on or backed up.
    if (ReportNotARegularTaskFile({stem + QString::fromLatin1(row.extension), stem + QStringLiteral("DT2")}, T(76)))
        return;
    const std::string file = U8(stem) + row.extension;
    const std::string backup = U8(stem.left(stem.size() - 1)) + row.backup;
    const bool compare = AutoDeleteResults != 0;
    if (compare && FileExists(QString::fromStdString(file))) plat::MakeBackupCopy(file, backup);
    if (row.convert) {
        const ConvertOutcome outcome = row.convert(TaskFile(U8(stem), row.extension));
        ShowConvertMessage(outcome.message);
        if (outcome.result != 0) return;
    }
    {
        QPointer<frmFileBox1> guard(this);
        OpenInputEditor(row.editor);
        if (!guard) return;
    }
    if (compare && plat::FileExistsNoCase(backup)) {
        plat::HourglassGuard hourglass;
        if (!FilesEqual(QString::fromStdString(TaskFile(U8(stem), row.extension)),
                        QString::fromStdString(*plat::ResolveNoCase(backup)), true))
            DataChanged = -1;
        plat::RemoveNoCase(backup);
    }
    RequestActivation();
}

void frmFileBox1::cmdOblasti_Click() {
    RunEditor({InputEditor::Regions, "DT3", "_dt3.tst", &TransformDt3, true});
}

void frmFileBox1::cmdPodminky_Click() {
    RunEditor({InputEditor::Conditions, "DT4", "_dt4.tst", &TransformDt4, true});
}

void frmFileBox1::cmdMesice_Click() {
    RunEditor({InputEditor::MonthlyClimate, "MMV", "_mmv.tst", &TransformMmv, false});
}

// ---- activation and closing ----

void frmFileBox1::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    QPointer<frmFileBox1> guard(this);
    QTimer::singleShot(0, this, [guard] {
        if (guard && guard->isVisible()) guard->Activate();
    });
}

void frmFileBox1::RequestActivation() {
    // A modal child has closed: the form is active again. While an
    // activation runs, it goes on itself with its later steps.
    if (!activating_) Activate();
}

void frmFileBox1::Activate() {
    if (unloaded_ || activating_) return;
    activating_ = true;
    QPointer<frmFileBox1> guard(this);
    if (chkOpenFB3->isChecked()) cmdOblasti_Click();
    if (guard && !unloaded_ && chkOpenFB4->isChecked()) cmdPodminky_Click();
    if (guard && !unloaded_ && chkOpenFB2->isChecked())
        RunEditor({InputEditor::AxisSpacing, "DT2", "_dt2.tst", nullptr, true});
    if (!guard) return;
    activating_ = false;
    if (!unloaded_ && chkAutoClose->isChecked()) plat::Unload<frmFileBox1>();
}

void frmFileBox1::closeEvent(QCloseEvent* event) {
    if (unloaded_ || fileNumber_ == 0) {  // a form without its header file has nothing to write
        unloaded_ = true;
        event->accept();
        return;
    }
    // QueryUnload: the solver input is generated; the user may keep the form.
    SaveRecord();
    // The header went to the task's own file, opened with the form; where
    // the folder's name now leads elsewhere, no solver input is made there
    // (nor anywhere): the folder is named and the form closes.
    if (ReportTaskFolderGone(stem_ + QStringLiteral("kvx"), T(76))) {
        if (fileNumber_ != 0) plat::Files().Close(fileNumber_);
        fileNumber_ = 0;
        unloaded_ = true;
        event->accept();
        deleteLater();
        return;
    }
    TrnGenerationResult result;
    {
        plat::HourglassGuard hourglass;
        SSPanel3->show();
        Fb1TrnUi ui(*this);
        const bool countsAsShown =
            shownAxisCounts_ == std::array<int32_t, 3>{record_.MinAxesX(), record_.MinAxesY(), record_.MinAxesZ()};
        result = GenerateTrn(U8(stem_), record_, ui, trnState_, countsAsShown);
        SSPanel3->hide();
    }
    if (result.result != 0) {
        event->ignore();
        return;
    }
    // Unload.
    SaveRecord();
    if (fileNumber_ != 0) plat::Files().Close(fileNumber_);
    fileNumber_ = 0;
    unloaded_ = true;
    event->accept();
    deleteLater();  // the close box unloads the form too; the next use loads it afresh
}

void frmFileBox1::reject() { mnuKonec_Click(); }

// ---- menus ----

void frmFileBox1::mnuUpravyItem_Click(int index) {
    auto* box = qobject_cast<QLineEdit*>(focusWidget());
    if (!box) return;
    switch (index) {
    case 0:
    case 1: box->undo(); break;
    case 3: box->cut(); break;
    case 4: box->copy(); break;
    case 5: box->paste(); break;
    default: break;
    }
}

void frmFileBox1::mnuPomuckyItem_Click(int index) {
    if (index == 0) {
        ShowFieldHelp();
    } else if (index == 2) {
        QPointer<frmFileBox1> guard(this);
        ShowInputOptions(true);
        if (guard) RequestActivation();
    }
}

void frmFileBox1::mnuKonec_Click() { plat::Unload<frmFileBox1>(); }

void frmFileBox1::ToolHelp_Click() { ShowHelpTopics(); }

// ---- help ----

std::vector<QWidget*> frmFileBox1::HelpControls() const {
    std::vector<QWidget*> controls(txtString.begin(), txtString.end());
    for (int i : {0, 2, 3, 4}) controls.push_back(txtNumber[size_t(i)]);
    return controls;
}

static InputHelpForm Fb1HelpForm(frmFileBox1& f) {
    InputHelpForm h;
    h.form = &f;
    h.save = [&f] { f.SaveRecord(); };
    h.controls = [&f] { return f.HelpControls(); };
    return h;
}

void frmFileBox1::ShowFieldHelp() {
    QPointer<frmFileBox1> guard(this);
    const bool shown = kv::ShowFieldHelp(Fb1HelpForm(*this));
    if (guard && shown) RequestActivation();
}

void frmFileBox1::ShowHelpTopics() {
    QPointer<frmFileBox1> guard(this);
    const bool shown = ChooseHelpTopic(Fb1HelpForm(*this));
    if (guard && shown) RequestActivation();
}

bool ShowTaskDescriptionForm() { return ShowOpenedEditor<frmFileBox1>(); }

}  // namespace kv
