#include "main/input/frminputaxis.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <algorithm>

#include "common/numbers.h"
#include "common/textbox.h"
#include "common/texts.h"
#include "main/core/shared_state.h"
#include "platform/core/numtext.h"
#include "platform/qt/captions.h"
#include "platform/qt/forms.h"
#include "platform/qt/twips.h"
#include "platform/qt/ui.h"

namespace kv {

namespace {

enum AxisInsertionText {
    kAiAttention = 28,
    kAiCaption = 24600,
    kAiDirectionX = 24601,
    kAiWayDivide = 24604,
    kAiWayShift = 24605,
    kAiExisting = 24606,
    kAiNew = 24607,
    kAiMetres = 24608,
    kAiFrameWay = 24609,
    kAiFrameDirection = 24610,
    kAiDescription = 24611,
    kAiOK = 24612,
    kAiStorno = 24613,
    kAiNotPositive = 24614,
    kAiBelowTenthMm = 24615,
    kAiBeyondInterval = 24616,
};

constexpr float kAiSmallest = 0.0001f;  // 0.1 mm

void AiGeo(QWidget* w, double left, double top, double width, double height) {
    plat::SetGeometryTwips(*w, left, top, width, height);
}

QString AiDistance(float v) {
    return QString::fromStdString(plat::FormatSingle(v, "###0.0000", DecimalSeparatorChar().toLatin1()));
}

QString AiAxis(int n) { return QString::fromStdString(plat::FormatNumber(double(n), "#0")); }

void AiRefuse(int text) {
    plat::Beep();
    plat::MsgBox(T(text), plat::vbCritical | plat::vbOKOnly, T(kAiAttention));
}

QFrame* AiLine(QWidget* parent, const QString& array, int index, bool vertical, bool dashed) {
    auto* line = plat::MakeArrayControl<QFrame>(parent, array, index);
    line->setFrameShape(vertical ? QFrame::VLine : QFrame::HLine);
    line->setFrameShadow(QFrame::Plain);
    if (dashed) line->setStyleSheet(QStringLiteral("color: #0000c0;"));
    return line;
}

}  // namespace

frmInputAxis::frmInputAxis() {
    setObjectName(QStringLiteral("frmInputAxis"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    plat::ResizeTwips(*this, 7320, 5460);
    BuildControls();
    SetCaptions();
    optTyp[0]->setChecked(true);
    optTyp_Click();
    // The first direction; its change fills the two lists.
    Combo2->setCurrentIndex(0);
    Combo2_Click();
}

void frmInputAxis::BuildControls() {
    Label3 = plat::MakeControl<QLabel>(this, QStringLiteral("Label3"));
    Label3->setWordWrap(true);
    AiGeo(Label3, 120, 120, 7080, 480);

    Frame1 = plat::MakeControl<QGroupBox>(this, QStringLiteral("Frame1"));
    AiGeo(Frame1, 120, 660, 2280, 780);
    Combo2 = plat::MakeControl<QComboBox>(Frame1, QStringLiteral("Combo2"));
    AiGeo(Combo2, 120, 300, 2040, 315);

    Frame2 = plat::MakeControl<QGroupBox>(this, QStringLiteral("Frame2"));
    AiGeo(Frame2, 2460, 660, 4740, 1260);
    for (int i = 0; i < 2; ++i) {
        optTyp[size_t(i)] = plat::MakeArrayControl<QRadioButton>(Frame2, QStringLiteral("optTyp"), i);
        AiGeo(optTyp[size_t(i)], 60, 270 + 360 * i, 4620, i == 0 ? 300 : 600);
        connect(optTyp[size_t(i)], &QRadioButton::toggled, this, [this](bool on) {
            if (on) optTyp_Click();
        });
    }

    // The fields of the two ways share one place; only one group is shown.
    for (int i = 0; i < 2; ++i) {
        Combo1[size_t(i)] = plat::MakeArrayControl<QComboBox>(this, QStringLiteral("Combo1"), i);
        AiGeo(Combo1[size_t(i)], 120, 2100, 960, 315);
        connect(Combo1[size_t(i)], &QComboBox::currentIndexChanged, this, [this, i](int k) {
            if (k >= 0) Combo1_Click(i);
        });
        Text1[size_t(i)] = plat::MakeArrayControl<QLineEdit>(this, QStringLiteral("Text1"), i);
        AiGeo(Text1[size_t(i)], 1200, 2100, 1080, 300);
    }
    for (int i = 0; i < 3; ++i) Label1[size_t(i)] = plat::MakeArrayControl<QLabel>(this, QStringLiteral("Label1"), i);
    AiGeo(Label1[0], 2400, 2130, 1080, 240);
    AiGeo(Label1[1], 3600, 2130, 1080, 240);
    AiGeo(Label1[2], 2400, 2130, 1080, 240);
    for (int i = 0; i < 11; ++i) {
        Label2[size_t(i)] = plat::MakeArrayControl<QLabel>(this, QStringLiteral("Label2"), i);
        Label2[size_t(i)]->setAlignment(Qt::AlignCenter);
    }

    // The sketches: the axes as vertical lines over a base line, the
    // existing numbers below, the new ones above, a dimension line between
    // the first axis and the new one.
    constexpr int first = 1500, inserted = 3000, second = 4800, top = 2880, bottom = 3960;
    const int axesX[3] = {first, inserted, second};
    for (int way = 0; way < 2; ++way) {
        for (int a = 0; a < 3; ++a) {
            QFrame* l = AiLine(this, QStringLiteral("Line1"), 3 * way + a, true, a == 1);
            Line1[size_t(3 * way + a)] = l;
            AiGeo(l, axesX[a], top, 15, bottom - top);
        }
        Line2[size_t(way)] = AiLine(this, QStringLiteral("Line2"), way, false, false);
        AiGeo(Line2[size_t(way)], first - 300, bottom - 120, second - first + 600, 15);
        Line4[size_t(way)] = AiLine(this, QStringLiteral("Line4"), way, false, true);
        AiGeo(Line4[size_t(way)], first, top + 240, inserted - first, 15);
    }
    // Ticks of the dimension lines: five for way 0 (both ends and the
    // remaining distance), four for way 1.
    const int ticks0[5] = {first, inserted, second, inserted, second};
    const int tickTop0[5] = {top + 180, top + 180, top + 180, top + 420, top + 420};
    for (int t = 0; t < 9; ++t) {
        Line3[size_t(t)] = AiLine(this, QStringLiteral("Line3"), t, true, false);
        if (t < 5) AiGeo(Line3[size_t(t)], ticks0[t], tickTop0[t], 15, 120);
        else AiGeo(Line3[size_t(t)], axesX[(t - 5) % 3], top + 180 + 240 * ((t - 5) / 3), 15, 120);
    }
    // Numbers: way 0 (1) first, (0) second as now, (2) new, (3) second after;
    // way 1 (5) chosen, (4) following as now, (6) new, (7) following after.
    const int numberPlace[8][2] = {{second, bottom}, {first, bottom}, {inserted, top - 300}, {second, top - 300},
                                   {second, bottom}, {first, bottom}, {inserted, top - 300}, {second, top - 300}};
    for (int i = 0; i < 8; ++i) AiGeo(Label2[size_t(i)], numberPlace[i][0] - 300, numberPlace[i][1], 600, 240);
    AiGeo(Label2[8], 5400, bottom, 1800, 240);
    AiGeo(Label2[9], 5400, top - 300, 1800, 240);
    AiGeo(Label2[10], 120, 4380, 5400, 240);

    Text2 = plat::MakeControl<QLineEdit>(this, QStringLiteral("Text2"));
    Text2->hide();
    cmdOK = plat::MakeControl<QPushButton>(this, QStringLiteral("cmdOK"));
    AiGeo(cmdOK, 5880, 4380, 1320, 375);
    cmdZrus = plat::MakeControl<QPushButton>(this, QStringLiteral("cmdZrus"));
    AiGeo(cmdZrus, 5880, 4860, 1320, 375);
    cmdOK->setDefault(true);
    connect(cmdOK, &QPushButton::clicked, this, [this] {
        Text2->setText(QStringLiteral("ano"));
        hide();
    });
    connect(cmdZrus, &QPushButton::clicked, this, [this] {
        Text2->setText(QStringLiteral("ne"));
        hide();
    });
    connect(Combo2, &QComboBox::currentIndexChanged, this, [this](int k) {
        if (k >= 0) Combo2_Click();
    });

    keys_ = new plat::FocusKeyFilter(this);
    keys_->gotFocus = [](QWidget* w) { SelectAllText(static_cast<QLineEdit*>(w)); };
    keys_->lostFocus = [this](QWidget* w) {
        if (!closing_) Text1_LostFocus(w == Text1[1] ? 1 : 0);
    };
    keys_->keyDown = [](QWidget*, int& key, int shift) {
        if ((shift & 1) && key == 45) {  // Shift+Insert pastes: refused
            key = 0;
            plat::Beep();
        }
    };
    keys_->keyPress = [](QWidget* w, int& key) {
        if (key == 22) {  // Ctrl+V
            key = 0;
            plat::Beep();
            return;
        }
        NumericKeyPress(static_cast<QLineEdit*>(w), key);
    };
    keys_->keyUp = [](QWidget* w, int, int) { FixDecimalSeparator(static_cast<QLineEdit*>(w)); };
    for (int i = 0; i < 2; ++i) {
        keys_->attach(Text1[size_t(i)]);
        connect(Text1[size_t(i)], &QLineEdit::textChanged, this, [this, i] { Text1_Change(i); });
    }
}

void frmInputAxis::SetCaptions() {
    setWindowTitle(T(kAiCaption));
    Frame1->setTitle(T(kAiFrameDirection));
    Frame2->setTitle(T(kAiFrameWay));
    optTyp[0]->setText(T(kAiWayDivide));
    plat::SetWrappedCaption(*optTyp[1], T(kAiWayShift));  // two lines
    Label2[8]->setText(T(kAiExisting));
    Label2[9]->setText(T(kAiNew));
    Label2[10]->setText(T(kAiMetres));
    Label2[10]->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    Label3->setText(T(kAiDescription));
    cmdOK->setText(T(kAiOK));
    cmdZrus->setText(T(kAiStorno));
    const QSignalBlocker block(Combo2);
    Combo2->clear();
    for (int d = 0; d < 3; ++d) Combo2->addItem(T(kAiDirectionX + d));
}

std::vector<QWidget*> frmInputAxis::WayGroup(int way) const {
    std::vector<QWidget*> g{Combo1[size_t(way)], Text1[size_t(way)], Line2[size_t(way)], Line4[size_t(way)]};
    if (way == 0) {
        g.insert(g.end(), {Label1[0], Label1[1]});
        for (int i = 0; i <= 3; ++i) g.push_back(Label2[size_t(i)]);
        for (int i = 0; i <= 4; ++i) g.push_back(Line3[size_t(i)]);
    } else {
        g.push_back(Label1[2]);
        for (int i = 4; i <= 7; ++i) g.push_back(Label2[size_t(i)]);
        for (int i = 5; i <= 8; ++i) g.push_back(Line3[size_t(i)]);
    }
    for (int i = 0; i < 3; ++i) g.push_back(Line1[size_t(3 * way + i)]);
    return g;
}

void frmInputAxis::optTyp_Click() {
    const int shown = optTyp[0]->isChecked() ? 0 : 1;
    for (QWidget* w : WayGroup(1 - shown)) w->hide();
    for (QWidget* w : WayGroup(shown)) w->show();
}

namespace {

// The interval table and its count of a direction (0 X, 1 Y, 2 Z).
const AxisStepTable& AiSteps(int direction, int& count) {
    switch (direction) {
    case 1: count = AxisStepCountY; return AxisStepsY;
    case 2: count = AxisStepCountZ; return AxisStepsZ;
    default: count = AxisStepCountX; return AxisStepsX;
    }
}

}  // namespace

void frmInputAxis::Combo2_Click() {
    int n = 0;
    AiSteps(Combo2->currentIndex(), n);
    n = std::clamp(n, 0, kAxisStepMax);
    for (QComboBox* c : Combo1) {
        const QSignalBlocker block(c);
        c->clear();
    }
    {
        const QSignalBlocker block0(Combo1[0]);
        const QSignalBlocker block1(Combo1[1]);
        for (int k = 1; k <= n; ++k) Combo1[0]->addItem(QString::number(k));
        for (int k = 1; k <= n + 1; ++k) Combo1[1]->addItem(QString::number(k));
        for (QComboBox* c : Combo1) c->setCurrentIndex(-1);
    }
    // Each list's first entry chosen afresh, so that both show their numbers.
    for (QComboBox* c : Combo1)
        if (c->count() > 0) c->setCurrentIndex(0);
}

void frmInputAxis::Combo1_Click(int index) {
    int n = 0;
    const AxisStepTable& steps = AiSteps(Combo2->currentIndex(), n);
    QComboBox* list = Combo1[size_t(index)];
    const int k = list->currentIndex();
    if (k < 0) return;
    const float width = k + 1 <= kAxisStepMax ? steps[size_t(k + 1)] : 0.0f;
    if (index == 0) {
        Label1[0]->setText(AiDistance(width));
        Text1[0]->setText(AiDistance(width / 2.0f));
        Label2[1]->setText(AiAxis(k + 1));
        Label2[0]->setText(AiAxis(k + 2));
        Label2[2]->setText(AiAxis(k + 2));
        Label2[3]->setText(AiAxis(k + 3));
        return;
    }
    if (k < list->count() - 1) {
        Label1[2]->setText(AiDistance(width));
        Label2[4]->setText(AiAxis(k + 2));
        Label2[7]->setText(AiAxis(k + 3));
    } else {  // after the last axis no interval follows
        Label1[2]->clear();
        Label2[4]->clear();
        Label2[7]->clear();
    }
    Label2[5]->setText(AiAxis(k + 1));
    Label2[6]->setText(AiAxis(k + 2));
}

void frmInputAxis::Text1_Change(int index) {
    if (index != 0) return;
    Label1[1]->setText(AiDistance(StrToSingle(Label1[0]->text()) - StrToSingle(Text1[0]->text())));
}

void frmInputAxis::Text1_LostFocus(int index) {
    QLineEdit* box = Text1[size_t(index)];
    const float d = StrToSingle(box->text());
    if (index == 1) {
        if (d <= 0.0f) {
            AiRefuse(kAiNotPositive);
            box->setText(AiDistance(0.001f));
        } else if (d < kAiSmallest) {
            AiRefuse(kAiBelowTenthMm);
            box->setText(AiDistance(kAiSmallest));
        }
        return;
    }
    const float w = StrToSingle(Label1[0]->text());
    if (d <= 0.0f) {
        AiRefuse(kAiNotPositive);
        box->setText(AiDistance(w / 2.0f));
    } else if (d < kAiSmallest) {
        AiRefuse(kAiBelowTenthMm);
        box->setText(AiDistance(kAiSmallest));
    }
    if (d > w) {
        AiRefuse(kAiBeyondInterval);
        box->setText(AiDistance(w / 2.0f));
    }
    if (StrToSingle(Label1[1]->text()) < kAiSmallest) {
        AiRefuse(kAiBelowTenthMm);
        Label1[1]->setText(AiDistance(kAiSmallest));
        box->setText(AiDistance(w - kAiSmallest));
    }
}

void frmInputAxis::reject() { cmdZrus->click(); }

void frmInputAxis::closeEvent(QCloseEvent* event) {
    // A field losing the focus as the window goes checks nothing more.
    closing_ = true;
    if (isVisible()) Text2->setText(QStringLiteral("ne"));
    event->accept();
}

}  // namespace kv
