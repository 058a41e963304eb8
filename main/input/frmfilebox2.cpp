/*
 * Builds and runs the axis-spacing editor, a paged editor over the task's DT2 file in which each
 * page holds 30 rows of a distance and a repeat count, split into three groups of ten rows. The
 * constructor builds the framework editor from the two column definitions, collects its fields and
 * range buttons into the per-row arrays, places them in three group frames beside a sketch panel,
 * and then loads the file. PageToControls and ControlsToPage move one page between the record and
 * the fields. On close, the current page is saved first, then the axis counts summed over all
 * pages are compared with the counts on the task description form, and a mismatch lets the user
 * keep the editor open.
 */
#include "main/input/frmfilebox2.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QToolButton>
#include <QTreeWidget>
#include <cmath>

#include "common/numbers.h"
#include "common/texts.h"
#include "main/core/opentasks.h"
#include "main/core/shared_state.h"
#include "main/input/frmfilebox1.h"
#include "main/input/frmhelp.h"
#include "main/input/input_editors.h"
#include "platform/core/filetable.h"
#include "platform/core/numtext.h"
#include "platform/qt/forms.h"
#include "platform/qt/twips.h"
#include "platform/qt/ui.h"

namespace kv {

namespace {

// Texts of the axis-spacing editor.
enum AxisSpacingText {
    kAsAttention = 28,
    kAsLeaveNow = 24513,
    kAsCaption = 24630,
    kAsFrameX = 24631,
    kAsDistanceX = 24634,
    kAsRepeats = 24637,
    kAsSchemeHead = 24638,
    kAsSchemeNote = 24639,
    kAsPageNode = 24640,
    kAsMinimumDistance = 24641,
    kAsNameDistance = 24642,
    kAsNameRepeats = 24643,
    kAsMismatchX = 24644,
    kAsMustAgree = 24647,
};

// Row r belongs to group r / 10 and sits at position r % 10 inside that group's frame.
constexpr int kAsRows = 30;
constexpr int kAsGroupRows = 10;
constexpr int kAsFieldWidth = 915;
// A range button placed at left + 765 with width 150 ends flush with the 915-wide field, so it
// covers the field's right end.
constexpr int kAsFlaggedWidth = 765;
// A row's top is 750 + 345 * (r % 10); for example, row 13 falls in group 1 at 750 + 345 * 3 =
// 1785 twips.
constexpr int kAsRowTop = 750;  // below the two-line column heads
constexpr int kAsRowStep = 345;
constexpr int kAsDeltaLeft = 120;
constexpr int kAsPocetLeft = 1140;

// The distances column shows four decimals and the counts column none; the column index used
// elsewhere (kColDelta, kColPocet) picks one of these two entries.
std::vector<PagedColumn> AxisSpacingColumns() {
    return {
        PagedColumn{QStringLiteral("txtDelta"), QStringLiteral("cmdDelta"), "###0.0000", kAsFieldWidth,
                    kAsFlaggedWidth, QStringLiteral("7"), 0, 10, kAsNameDistance, -1, 0, false, false},
        PagedColumn{QStringLiteral("txtPocet"), QStringLiteral("cmdPocet"), "###0", kAsFieldWidth, kAsFlaggedWidth,
                    QStringLiteral("8"), 0, 49, kAsNameRepeats, -1, 0, false, false},
    };
}

void AsGeo(QWidget* w, double left, double top, double width, double height) {
    plat::SetGeometryTwips(*w, left, top, width, height);
}

// Counts are formatted with the locale's decimal separator even though the pattern has no
// decimals.
QString AsFormatCount(int32_t n) {
    return QString::fromStdString(plat::FormatNumber(double(n), "####0", DecimalSeparatorChar().toLatin1()));
}

// The fixed scheme of the axes of one direction: axes from the coordinate 0,
// the distances between them marked below.
class AxisSpacingSketch : public QWidget {
public:
    using QWidget::QWidget;

protected:
    // Five dashed axes sit between 20-pixel margins, and four dimension lines alternate between
    // two heights (i % 2) so that neighbouring lines do not touch. Because axes[4] is the right
    // edge, the last gap spans two fifths: at width 220 the axes fall at 20, 56, 92, 128 and 200.
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        const int w = width(), h = height();
        const int left = 20, right = w - 20, top = 16, base = h - 44;
        const int axes[5] = {left, left + (right - left) / 5, left + 2 * (right - left) / 5,
                             left + 3 * (right - left) / 5, right};
        p.setPen(QPen(Qt::black, 1));
        p.drawLine(left - 10, base, right + 10, base);
        p.setPen(QPen(Qt::black, 1, Qt::DashLine));
        for (int x : axes) p.drawLine(x, top, x, base + 8);
        p.setPen(QPen(Qt::black, 1));
        p.drawText(QRect(left - 10, base + 10, 20, 14), Qt::AlignCenter, QStringLiteral("0"));
        for (int i = 0; i < 4; ++i) {
            const int y = base - 14 - 6 * (i % 2);
            p.drawLine(axes[i], y, axes[i + 1], y);
            p.drawText(QRect(axes[i], base + 10, axes[i + 1] - axes[i], 14), Qt::AlignCenter,
                       i < 2 ? QStringLiteral("ΔX1") : QStringLiteral("ΔX2"));
        }
        p.drawText(QRect(left, base + 26, right - left, 14), Qt::AlignCenter, QStringLiteral("X"));
    }
};

}  // namespace

// The arrays are filled only after BuildEditor, since Field and RangeButton return the controls
// that it creates; BuildLayout then moves those controls into the group frames.
frmFileBox2::frmFileBox2() {
    setObjectName(QStringLiteral("frmFileBox2"));
    plat::ResizeTwips(*this, 12000, 6300);
    for (int g = 0; g < 3; ++g)
        Frame3D3[size_t(g)] = plat::MakeArrayControl<QGroupBox>(this, QStringLiteral("Frame3D3"), g);
    BuildEditor(kAsRows, RecDT2::kLength, AxisSpacingColumns(), this);
    for (int r = 0; r < kAsRows; ++r) {
        txtDelta[size_t(r)] = Field(kColDelta, r);
        txtPocet[size_t(r)] = Field(kColPocet, r);
        cmdDelta[size_t(r)] = RangeButton(kColDelta, r);
        cmdPocet[size_t(r)] = RangeButton(kColPocet, r);
    }
    BuildLayout();
    pageNodeText_ = kAsPageNode;
    LoadEditor(WorkingTaskStem(ActiveTaskWindow()) + QStringLiteral("DT2"));
}

void frmFileBox2::BuildLayout() {
    PlaceStandardFrame();

    // The dialog's Base colour is read once and given to every field after the field moves into
    // its group frame.
    const QColor base = palette().color(QPalette::Base);
    for (int g = 0; g < 3; ++g) {
        QGroupBox* frame = Frame3D3[size_t(g)];
        // The frames start at 120, 2400 and 4680 twips, are 2160 wide, and leave a 120 gap between
        // them.
        AsGeo(frame, 120 + 2280 * g, 900, 2160, 4200);
        // Each column head takes two lines over its narrow column.
        Label17[size_t(g)] = plat::MakeArrayControl<QLabel>(frame, QStringLiteral("Label17"), g);
        AsGeo(Label17[size_t(g)], kAsDeltaLeft, 270, 1000, 450);
        Label18[size_t(g)] = plat::MakeArrayControl<QLabel>(frame, QStringLiteral("Label18"), g);
        AsGeo(Label18[size_t(g)], kAsPocetLeft, 270, 1000, 450);
        for (QLabel* head : {Label17[size_t(g)], Label18[size_t(g)]}) {
            head->setWordWrap(true);
            head->setAlignment(Qt::AlignLeft | Qt::AlignBottom);
        }
    }
    for (int r = 0; r < kAsRows; ++r) {
        // No row is switched off here: the framework's check boxes stay out of sight.
        chkVrstva[size_t(r)]->hide();
        chkVrstva[size_t(r)]->setFocusPolicy(Qt::NoFocus);
        QGroupBox* frame = Frame3D3[size_t(r / kAsGroupRows)];
        const int top = kAsRowTop + kAsRowStep * (r % kAsGroupRows);
        const int lefts[2] = {kAsDeltaLeft, kAsPocetLeft};
        for (int c = 0; c < 2; ++c) {
            QLineEdit* box = Field(c, r);
            box->setParent(frame);
            box->show();
            QPalette p = box->palette();
            p.setColor(QPalette::Base, base);
            box->setPalette(p);
            AsGeo(box, lefts[c], top, kAsFieldWidth, 285);
            QPushButton* b = RangeButton(c, r);
            b->setParent(frame);
            b->hide();
            AsGeo(b, lefts[c] + kAsFlaggedWidth, top, 150, 285);
        }
    }
    // The focus walks the fields row by row, distance before count.
    for (int r = 0; r + 1 < kAsRows * 2; ++r) {
        QWidget* a = Field(r % 2, r / 2);
        QWidget* b = Field((r + 1) % 2, (r + 1) / 2);
        setTabOrder(a, b);
    }

    Panel3D1 = plat::MakeControl<QFrame>(this, QStringLiteral("Panel3D1"));
    Panel3D1->setFrameShape(QFrame::Panel);
    // The panel starts at 7080, to the right of the third frame, which ends at 6840.
    AsGeo(Panel3D1, 7080, 900, 2760, 4200);
    Label1 = plat::MakeControl<QLabel>(Panel3D1, QStringLiteral("Label1"));
    Label1->setWordWrap(true);
    AsGeo(Label1, 60, 60, 2640, 480);
    auto* sketch = new AxisSpacingSketch(Panel3D1);
    sketch->setObjectName(QStringLiteral("Image1"));
    AsGeo(sketch, 60, 600, 2640, 2400);
    Label3 = plat::MakeControl<QLabel>(Panel3D1, QStringLiteral("Label3"));
    Label3->setWordWrap(true);
    AsGeo(Label3, 60, 3120, 2640, 600);
}

void frmFileBox2::SetCaptions() {
    setWindowTitle(T(kAsCaption));
    for (int g = 0; g < 3; ++g) {
        Frame3D3[size_t(g)]->setTitle(T(kAsFrameX + g));
        Label17[size_t(g)]->setText(T(kAsDistanceX + g));
        Label18[size_t(g)]->setText(T(kAsRepeats));
    }
    Label1->setText(T(kAsSchemeHead));
    Label3->setText(T(kAsSchemeNote));
    // The framework's two tools of the other editors have nothing to do here.
    ToolKatMat->setToolTip(QString());
    ToolKatPodm->setToolTip(QString());
}

void frmFileBox2::PageToControls() {
    for (int r = 0; r < kAsRows; ++r) {
        txtDelta[size_t(r)]->setText(FormatPattern(PageRecord.Distance(r), "####0.0000"));
        txtPocet[size_t(r)]->setText(AsFormatCount(PageRecord.Count(r)));
    }
}

void frmFileBox2::ControlsToPage() {
    const char sep = DecimalSeparatorChar().toLatin1();
    // A count must both parse and fit an int16 through CInt, so a value such as 40000 leaves the
    // stored count unchanged.
    for (int r = 0; r < kAsRows; ++r) {
        // An empty text, or one that does not convert, keeps the stored value.
        const std::string delta = txtDelta[size_t(r)]->text().toStdString();
        float d = 0;
        if (!delta.empty() && plat::ParseSingle(delta, sep, d)) PageRecord.SetDistance(r, d);
        const std::string count = txtPocet[size_t(r)]->text().toStdString();
        double v = 0;
        int16_t n = 0;
        if (!count.empty() && plat::ParseNumber(count, sep, v) && plat::CInt(v, n)) PageRecord.SetCount(r, n);
    }
}

// The column is ignored: range checks run only while the help window is hidden and LimitCheck is
// nonzero.
bool frmFileBox2::RangeCheckAllowed(int) const { return !HelpWindowVisible() && LimitCheck != 0; }

// The fields form a ring: a distance leads forward to its own row's count, and a count leads to
// the next row's distance. Row 29's count wraps forward to row 0's distance, and row 0's distance
// wraps back to row 29's count.
QWidget* frmFileBox2::FocusNeighbour(QWidget*, int column, int row, bool forward) const {
    if (column == kColDelta)
        return forward ? txtPocet[size_t(row)] : txtPocet[size_t((row + kAsRows - 1) % kAsRows)];
    if (column == kColPocet)
        return forward ? txtDelta[size_t((row + 1) % kAsRows)] : txtDelta[size_t(row)];
    return nullptr;
}

// Only distances are checked, and only values strictly between 0 and 0.0001 are caught, so zero
// and negative values pass. For example, 0.00005 beeps, shows the message and is replaced by
// 0.0010.
void frmFileBox2::FieldLeaving(int column, int row) {
    if (column != kColDelta) return;
    QLineEdit* box = txtDelta[size_t(row)];
    const float v = StrToSingle(box->text());
    if (v > 0.0f && v < 0.0001f) {
        plat::Beep();
        plat::MsgBox(T(kAsMinimumDistance), plat::vbExclamation | plat::vbOKOnly, T(kAsAttention));
        box->setText(FormatPattern(0.001f, "###0.0000"));  // 1 mm, well clear of the limit
    }
}

// No row is ever switched off in this editor, so clicks on the row check boxes have no effect.
void frmFileBox2::RowCheckClicked(int) {}

void frmFileBox2::FocusFirstRowControl() {
    txtPocet[0]->setFocus(Qt::OtherFocusReason);
    txtDelta[0]->setFocus(Qt::OtherFocusReason);
}

// Starting at row 19, the list holds its distance and count, then distances 18 to 10, then counts
// 18 to 10. The rows 9 to 0 follow in their own order. Rows 29 to 20 repeat the first pattern,
// which gives 60 controls in all.
std::vector<QWidget*> frmFileBox2::HelpControls() const {
    // The form's control order: the Y group, the X group from its last row
    // up, then the Z group.
    std::vector<QWidget*> c;
    auto group = [&](int last) {
        c.push_back(txtDelta[size_t(last)]);
        c.push_back(txtPocet[size_t(last)]);
        for (int r = last - 1; r > last - kAsGroupRows; --r) c.push_back(txtDelta[size_t(r)]);
        for (int r = last - 1; r > last - kAsGroupRows; --r) c.push_back(txtPocet[size_t(r)]);
    };
    group(19);
    for (int r = 9; r >= 1; --r) c.push_back(txtPocet[size_t(r)]);
    for (int r = 9; r >= 1; --r) c.push_back(txtDelta[size_t(r)]);
    c.push_back(txtPocet[0]);
    c.push_back(txtDelta[0]);
    group(29);
    return c;
}

// Each group starts at 1, so the result is the number of axes (one more than the number of gaps).
// Only rows whose distance and count are both positive add their count; a page that fails to read
// is skipped. For example, X rows (2.0, 3) and (1.5, 2) give 1 + 3 + 2 = 6. With no file the
// result is {1, 1, 1}.
std::array<int64_t, 3> frmFileBox2::AxisCountsOfFile() const {
    std::array<int64_t, 3> n{1, 1, 1};
    plat::RecordFile* file = plat::Files().Records(PageFile);
    if (!file) return n;
    RecDT2 page;
    for (int32_t p = 1; p <= PageCount; ++p) {
        plat::HourglassGuard hourglass;
        if (file->Get(p, page.buf) != plat::FileErrorKind::None) continue;
        for (int r = 0; r < kAsRows; ++r)
            if (page.Distance(r) > 0.0f && page.Count(r) > 0) n[size_t(r / kAsGroupRows)] += page.Count(r);
    }
    return n;
}

bool frmFileBox2::AxisCountsAccepted() {
    // The counts entered on the task description form, which opens this
    // editor; without it there is nothing to compare with.
    if (!plat::IsLoaded<frmFileBox1>()) return true;
    const frmFileBox1& fb1 = plat::DefaultInstance<frmFileBox1>();
    const std::array<int64_t, 3> counted = AxisCountsOfFile();
    // Directions 0, 1 and 2 are compared with fields 0, 2 and 3 of the task description form, and
    // their message texts follow kAsMismatchX one after another.
    const int boxes[3] = {0, 2, 3};
    for (int d = 0; d < 3; ++d) {
        // Rounded halves to even; a count that is no number matches no file.
        const double entered = std::nearbyint(double(StrToSingle(fb1.txtNumber[size_t(boxes[d])]->text())));
        if (entered == double(counted[size_t(d)])) continue;
        plat::Beep();
        // Only the first direction that differs is reported. Yes accepts the close despite the
        // mismatch; No keeps the editor open.
        return plat::MsgBox(T(kAsMismatchX + d) + kCrLf + T(kAsMustAgree) + kCrLf + kCrLf + T(kAsLeaveNow),
                            plat::vbExclamation | plat::vbYesNo, T(kAsAttention)) == plat::vbYes;
    }
    return true;
}

// The page is saved before the comparison so that the edits just made count toward the totals. An
// editor whose file never opened closes without either step.
void frmFileBox2::closeEvent(QCloseEvent* event) {
    if (opened()) {
        SavePage();
        if (!AxisCountsAccepted()) {
            event->ignore();
            return;
        }
    }
    PagedEditor::closeEvent(event);
}

void frmFileBox2::UnloadForm() { plat::Unload<frmFileBox2>(); }

// Tells the shared input-editor bookkeeping that the axis-spacing editor is going away.
void frmFileBox2::Unloaded() { InputEditorUnloading(InputEditor::AxisSpacing); }

void ShowAxisSpacingEditor() { ShowPagedEditor<frmFileBox2>(); }

}  // namespace kv
