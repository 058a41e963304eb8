/*
 * Builds the two isotherm dialogs. frmIzot and frmIzot2D share the rows made by IsothermDialog: a
 * range frame showing tmin and tmax, and eight value rows. Each value row has a number box, a
 * drop-down button and a sample line. A drop-down entry runs a requirement program through
 * FetchRequiredValue and writes the value it answers into that row's box. OK and Cancel hide the
 * dialog and leave the answer in the hidden Pouzit box. frmIzot2D also puts a section choice above
 * the rows, and changing the section recomputes the range shown.
 */
#include "graphics/frmizot.h"

#include <QAction>
#include <QFile>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "common/answer_files.h"
#include "common/files.h"
#include "common/numbers.h"
#include "common/textbox.h"
#include "graphics/dialog_support.h"
#include "graphics/render/palettes.h"
#include "graphics/render/view_dialogs.h"
#include "platform/core/files.h"
#include "platform/qt/launcher.h"
#include "platform/qt/picturebox.h"
#include "platform/qt/twips.h"
#include "platform/qt/ui.h"

namespace kv::graphics {

namespace {

struct IsothermFetchEntry {
    const char* key;
    const char* text;  // UTF-8
};
// The entries are listed in menu order, and the DIN entry must stay last, because
// BuildIsothermRows drops it by taking only the first two entries when withDin is false.
constexpr IsothermFetchEntry kIsothermFetchEntries[] = {
    {"CSN", "ČSN 730540"}, {"STN", "STN 730540"}, {"DIN", "DIN 4108"}};

// Label1 index of the label of value row r (1 … 8).
int IsothermRowLabel(int row) { return row <= 5 ? 6 + row : 9 + row; }

// A new label is made for each use, because one widget cannot sit in two grid cells.
QLabel* IsothermUnitLabel(QWidget* parent) { return new QLabel(QStringLiteral("C"), parent); }

}  // namespace

// An unknown key gives an empty name, which makes FetchRequiredValue give up before touching any
// file.
QString RequirementProgramOf(const QString& key) {
    if (key == QLatin1String("CSN")) return QStringLiteral("nordena.exe");
    if (key == QLatin1String("STN")) return QStringLiteral("nordesk.exe");
    if (key == QLatin1String("DIN")) return QStringLiteral("nordina.exe");
    return QString();
}

std::optional<float> FetchRequiredValue(const QString& key) {
    const QString program = RequirementProgramOf(key);
    if (program.isEmpty()) return std::nullopt;
    // A file already there under another case keeps its spelling, so the
    // requirement program finds the one file we read.
    QString path = AnswerFilePath(kTsiAnswerFile);
    // When no file of any case exists yet, the path built from kTsiAnswerFile is used as it
    // stands.
    if (const auto actual = plat::ResolveNoCase(path.toStdString())) path = QString::fromStdString(*actual);
    // Made anew, never through what stands under the name: a link another
    // user put in the program folder, or the file of a fetch that was killed.
    plat::WorkFile answer;
    // When the answer file cannot be made, the fetch ends with a beep and no value, and no program
    // is run.
    if (!MakeWorkFile(answer, path, kWorkFileTakenTextGraphics)) {
        plat::Beep();
        return std::nullopt;
    }
    // Leave is called before the program starts, so the file stays on disk for the program to
    // write and for ReadAnswerFile to read.
    answer.Leave();
    plat::RunAndWait(program);
    const std::optional<float> value = ReadAnswerFile(path);
    // The answer file is removed after reading whether or not a value was read, so a later fetch
    // never reads a stale answer.
    QFile::remove(path);
    return value;
}

// Every control that FillValues, TakeValues, ShowRange, MenuEntry and the OK and Cancel handlers
// use is created here, so this must run before any of them.
void IsothermDialog::BuildIsothermRows(QDialog* dialog, int rangeFrameId, int rangeHeadingId, bool withDin) {
    Frame3D1 = plat::MakeControl<QGroupBox>(dialog, QStringLiteral("Frame3D1"), DialogText(rangeFrameId));
    Label1[0] = plat::MakeArrayControl<QLabel>(Frame3D1, QStringLiteral("Label1"), 0, DialogText(rangeHeadingId));
    Label1[1] = plat::MakeArrayControl<QLabel>(Frame3D1, QStringLiteral("Label1"), 1, DialogText(263));
    Label1[2] = plat::MakeArrayControl<QLabel>(Frame3D1, QStringLiteral("Label1"), 2, DialogText(264));
    lblTmin = plat::MakeControl<QLabel>(Frame3D1, QStringLiteral("lblTmin"));
    lblTmax = plat::MakeControl<QLabel>(Frame3D1, QStringLiteral("lblTmax"));
    auto* range = new QGridLayout(Frame3D1);
    range->addWidget(Label1[0], 0, 0, 1, 3);
    range->addWidget(Label1[1], 1, 0);
    range->addWidget(lblTmin, 1, 1);
    range->addWidget(IsothermUnitLabel(Frame3D1), 1, 2);
    range->addWidget(Label1[2], 2, 0);
    range->addWidget(lblTmax, 2, 1);
    range->addWidget(IsothermUnitLabel(Frame3D1), 2, 2);
    range->setColumnStretch(3, 1);

    Frame3D2 = plat::MakeControl<QGroupBox>(dialog, QStringLiteral("Frame3D2"), DialogText(265));
    auto* rows = new QGridLayout(Frame3D2);
    // frmIzot passes false, so its menus hold only the first two entries.
    const int entryCount = withDin ? 3 : 2;
    for (int k = 0; k < 8; ++k) {
        const int row = k + 1, column = k < 4 ? 0 : 6, line = k % 4;
        const int labelIndex = IsothermRowLabel(row);
        Label1[size_t(labelIndex)] =
            plat::MakeArrayControl<QLabel>(Frame3D2, QStringLiteral("Label1"), labelIndex, DialogText(265 + row));
        QLineEdit* box = plat::MakeArrayControl<QLineEdit>(Frame3D2, QStringLiteral("txtNumber"), k);
        txtNumber[size_t(k)] = box;
        WireDialogNumberBox(isothermKeys_, box, BoxForm::Isotherm);

        QToolButton* button = plat::MakeArrayControl<QToolButton>(Frame3D2, QStringLiteral("Toolbar1"), k);
        button->setToolTip(DialogText(274));
        button->setPopupMode(QToolButton::InstantPopup);
        button->setArrowType(Qt::DownArrow);
        auto* menu = new QMenu(button);
        for (int e = 0; e < entryCount; ++e) {
            const QString key = QString::fromLatin1(kIsothermFetchEntries[e].key);
            QAction* action = menu->addAction(QString::fromUtf8(kIsothermFetchEntries[e].text));
            action->setObjectName(key);
            action->setData(key);
            // An entry whose program cannot be found stays in the menu but is disabled.
            action->setEnabled(plat::ProgramExists(RequirementProgramOf(key)));
            // k and key are captured by value, so each action fills its own row even after the
            // loop ends.
            QObject::connect(action, &QAction::triggered, button, [this, k, key] { Toolbar1_ButtonMenuClick(k, key); });
        }
        button->setMenu(menu);
        Toolbar1[size_t(k)] = button;

        auto* sample = plat::MakeArrayControl<plat::PictureBox>(Frame3D2, QStringLiteral("linSample"), k);
        sample->SetBorder(false);
        sample->SetBackColor(Frame3D2->palette().color(QPalette::Window));
        sample->setFixedSize(plat::TwipsToPixelsX(450), plat::TwipsToPixelsY(240));
        // The sample is drawn from the row number, so row r here matches the label text
        // DialogText(265 + r).
        sample->SetDrawList(IsothermSampleLine(row, sample->ScaleWidthTwips(), sample->ScaleHeightTwips()));
        linSample[size_t(k)] = sample;

        rows->addWidget(Label1[size_t(labelIndex)], line, column);
        rows->addWidget(box, line, column + 1);
        rows->addWidget(IsothermUnitLabel(Frame3D2), line, column + 2);
        rows->addWidget(button, line, column + 3);
        rows->addWidget(sample, line, column + 4);
    }
    // Column 5 stays empty and acts as a gap between the left block of rows and the right one.
    rows->setColumnMinimumWidth(5, plat::TwipsToPixelsX(240));

    Pouzit = MakeHiddenBox(dialog, QStringLiteral("Pouzit"));
    cmdOK = plat::MakeControl<QPushButton>(dialog, QStringLiteral("cmdOK"), DialogText(143));
    cmdZrusit = plat::MakeControl<QPushButton>(dialog, QStringLiteral("cmdZrusit"), DialogText(144));
}

QAction* IsothermDialog::MenuEntry(int k, const QString& key) const {
    // It returns null for an index outside 0 to 7 or for a button with no menu. It also returns
    // null when no action carries the key, such as "DIN" in frmIzot.
    if (k < 0 || k >= 8 || !Toolbar1[size_t(k)] || !Toolbar1[size_t(k)]->menu()) return nullptr;
    for (QAction* a : Toolbar1[size_t(k)]->menu()->actions())
        if (a->data().toString() == key) return a;
    return nullptr;
}

void IsothermDialog::FillValues(const std::array<float, 8>& values) {
    for (size_t i = 0; i < 8; ++i)
        txtNumber[i]->setText(values[i] == kEmptyIsotherm ? QString() : DialogNumberText(values[i], BoxForm::Fixed));
}

void IsothermDialog::TakeValues(std::array<float, 8>& values) const {
    for (size_t i = 0; i < 8; ++i) {
        const QString text = txtNumber[i]->text();
        // Any non-empty text goes through StrToSingle as it stands. This method adds no check of
        // its own.
        values[i] = text.isEmpty() ? kEmptyIsotherm : StrToSingle(text);
    }
}

void IsothermDialog::ShowRange(float tmin, float tmax) {
    // Both bounds are shown with two decimals.
    lblTmin->setText(DialogFormat(tmin, "####0.00"));
    lblTmax->setText(DialogFormat(tmax, "####0.00"));
}

void IsothermDialog::Toolbar1_ButtonMenuClick(int k, const QString& key) {
    if (k < 0 || k >= 8) return;
    const std::optional<float> value = FetchRequiredValue(key);
    // If the fetch fails, the box keeps its old text.
    if (!value) return;
    QLineEdit* box = txtNumber[size_t(k)];
    box->setText(DialogNumberText(*value, BoxForm::Plain));
    box->setFocus(Qt::OtherFocusReason);
    // The box is focused and its fetched text selected, so typing replaces it at once.
    SelectAllText(box);
}

}  // namespace kv::graphics

namespace {

// top is placed above the two frames when it is given. frmIzot2D passes its section frame, and
// frmIzot passes null.
void LayOutIsothermDialog(QDialog* dialog, kv::graphics::IsothermDialog& rows, QWidget* top) {
    auto* buttons = kv::graphics::DialogButtonRow({rows.cmdOK, rows.cmdZrusit});
    auto* layout = new QVBoxLayout(dialog);
    if (top) layout->addWidget(top);
    layout->addWidget(rows.Frame3D1);
    layout->addWidget(rows.Frame3D2);
    layout->addLayout(buttons);
    kv::graphics::MakeGraphicsDialog(*dialog, rows.cmdOK);
    // The size is fixed only after all the widgets have been added to the layout.
    kv::graphics::FixDialogSize(*dialog);
}

}  // namespace

// -------------------------------------------------------------- frmIzot ----

frmIzot::frmIzot() {
    setObjectName(QStringLiteral("frmIzot"));
    setWindowTitle(kv::graphics::DialogText(260));
    // The rows must be built before the connects below, because cmdOK and cmdZrusit are created
    // there.
    BuildIsothermRows(this, 261, 262, false);
    connect(cmdOK, &QPushButton::clicked, this, &frmIzot::cmdOK_Click);
    connect(cmdZrusit, &QPushButton::clicked, this, &frmIzot::cmdZrusit_Click);
    LayOutIsothermDialog(this, *this, nullptr);
}

void frmIzot::cmdOK_Click() {
    kv::graphics::HideWithAnswer(*this, Pouzit, true);
}

void frmIzot::cmdZrusit_Click() {
    kv::graphics::HideWithAnswer(*this, Pouzit, false);
}

// Closing the dialog or pressing Escape goes through reject, so it records the same false answer
// as Cancel.
void frmIzot::reject() { cmdZrusit_Click(); }

// ------------------------------------------------------------ frmIzot2D ----

frmIzot2D::frmIzot2D() {
    setObjectName(QStringLiteral("frmIzot2D"));
    setWindowTitle(kv::graphics::DialogText(326));
    // The section choice is built first, so Frame1 exists when the layout puts it on top.
    BuildSectionChoice(this);
    BuildIsothermRows(this, 327, 328, true);
    connect(cmdOK, &QPushButton::clicked, this, &frmIzot2D::cmdOK_Click);
    connect(cmdZrusit, &QPushButton::clicked, this, &frmIzot2D::cmdZrusit_Click);
    LayOutIsothermDialog(this, *this, Frame1);
}

void frmIzot2D::SectionChanged() {
    // Until both the section state and the task are set, a section change does nothing.
    if (!sectionState_ || !sectionTask_) return;
    plat::HourglassGuard hourglass;
    const kv::graphics::ValueRange r =
        kv::graphics::SectionValueRange(*sectionTask_, sectionState_->sectionPlane, sectionState_->sectionAxis);
    // The new bounds are stored in the shared view state as well as shown, so the caller sees the
    // range of the chosen section.
    sectionState_->rangeMax = r.max;
    sectionState_->rangeMin = r.min;
    ShowRange(r.min, r.max);
}

void frmIzot2D::cmdOK_Click() {
    kv::graphics::HideWithAnswer(*this, Pouzit, true);
}

void frmIzot2D::cmdZrusit_Click() {
    kv::graphics::HideWithAnswer(*this, Pouzit, false);
}

void frmIzot2D::reject() { cmdZrusit_Click(); }
