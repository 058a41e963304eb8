/*
 * Builds the window frmRequire with three visible tabs: the required surface temperature, the U
 * table with its calculator, and the moisture texts. Tab 2 is built without content and hidden.
 * The constructor builds the tabs, then wires the boxes, then calls SetCaptions, and that order
 * matters: SetCaptions ends by choosing entry 0 of cmbTok, and only the connection made in
 * WireControls turns that choice into cmbTok_Click, which fills the direction-dependent rows of
 * tblU. A change to any input empties the results that came from it. The Return button writes
 * tsi.wrk from lblTsiN and a constant to rn.wrk, then unloads the form.
 */
#include "requirements/nordesk_form.h"

#include "common/answer_files.h"
#include "common/numbers.h"
#include "common/numeric_box.h"
#include "common/program_state.h"
#include "common/system.h"
#include "common/texts.h"
#include "platform/qt/forms.h"
#include "platform/qt/twips.h"
#include "platform/qt/ui.h"
#include "requirements/form_parts.h"
#include "requirements/picker.h"
#include "requirements/program_start.h"
#include "requirements/stn_requirements.h"
#include "requirements/stn_u_table.h"

#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace kv::nordesk {

namespace {

// rn.wrk receives a fixed zero: this program computes no governing U.
const std::string kNordeskRnAnswer = "0\r\n";

// Word-wrapping label for headings, clauses and notes, so long texts break at the width the layout
// gives them instead of widening the window.
QLabel* NordeskLabel(QWidget* parent, const char* name) {
    auto* label = plat::MakeControl<QLabel>(parent, QString::fromLatin1(name));
    label->setWordWrap(true);
    return label;
}

// Result cell: a sunken panel at least 60 px wide with right-aligned digits. Clearing it leaves
// the empty panel, which is what the answer file later reads as "nothing computed".
QLabel* NordeskResultLabel(QWidget* parent, const char* name) {
    auto* label = plat::MakeControl<QLabel>(parent, QString::fromLatin1(name));
    label->setMinimumWidth(60);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    label->setFrameShape(QFrame::Panel);
    label->setFrameShadow(QFrame::Sunken);
    return label;
}

// A frame with the clause the calculation follows and its button under it.
QFrame* NordeskClauseFrame(QWidget* parent, QLabel* clause, QPushButton* button) {
    // The clause text stands above its button in one framed column; the frame belongs to parent,
    // so Qt deletes it with the page.
    auto* frame = new QFrame(parent);
    frame->setFrameShape(QFrame::StyledPanel);
    auto* column = new QVBoxLayout(frame);
    column->addWidget(clause);
    column->addWidget(button);
    return frame;
}

// The index of the option chosen in a heating-mode array.
int NordeskCheckedOption(const std::array<QRadioButton*, 4>& options) {
    // Returns the index of the first checked option. If none is checked, it falls back to 0, the
    // same index as the first mode, which the build also checks at start.
    for (size_t i = 0; i < options.size(); ++i)
        if (options[i]->isChecked()) return int(i);
    return 0;
}

// The cell of the direction group is higher by the list that stands in it.
class NordeskListRowDelegate : public QStyledItemDelegate {
public:
    // extra is the number of pixels added to the height of the single enlarged cell; it is fixed
    // here and does not follow later size changes of the list.
    NordeskListRowDelegate(int extra, QObject* parent) : QStyledItemDelegate(parent), extra_(extra) {}
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        QSize size = QStyledItemDelegate::sizeHint(option, index);
        // Only column 0 of kUTableDirectionGroupRow grows; every other cell keeps the base hint.
        // For example, a list hint of 22 px gives extra 30, so a 20 px row becomes 50 px.
        if (index.row() == req::kUTableDirectionGroupRow && index.column() == 0) size.rheight() += extra_;
        return size;
    }

private:
    // Extra height in pixels, set once by the constructor.
    int extra_;
};

}  // namespace

// The left panel's text goes in at index 0, above whatever the panel column already holds.
frmRequire::frmRequire() {
    lblPanel = NordeskLabel(Panel3D1, "lblPanel");
    frame_.panelColumn->insertWidget(0, lblPanel);
    // Pages 0, 1 and 3 get content; frame_.pages[2] stays empty and is hidden below.
    BuildSurfaceTab(frame_.pages[0]);
    BuildUTab(frame_.pages[1]);
    // Tab 2 (thermal absorptivity of floors) keeps its number but is never shown.
    BuildMoistureTab(frame_.pages[3]);

    // Must run before SetCaptions, or the final setCurrentIndex(0) there would reach no slot and
    // the ByDirection rows would keep the values written by BuildUTable until the user picks
    // another direction.
    WireControls();

    // Start: captions and the U table, the tabs by the command line, the
    // hidden tab, the national variant.
    SetCaptions();
    // The command line decides which tabs stay enabled; tab 2 is then hidden whatever it said.
    req::EnableTabsByCommandLine(SSTab1);
    SSTab1->setTabVisible(2, false);
    // Typed numbers and the values of the dialogs use the system's separator,
    // which is what StrToSingle reads.
    DetermineDecimalIsDot();
    // The shared code is told the national variant; the key filter applies to the number boxes.
    CountryCode = QStringLiteral("SK");
    ProgramKeyFilter = KeyFilter::Requirement;

    req::FixRequirementWindow(*this, 10500, 9975);
}

// Four condition rows (θai 20, φi 50, hi 4, θe −15): label, number box and, except for φi, a
// button. SSCommand1, beside hi, only shows information and fills nothing.
void frmRequire::BuildSurfaceTab(QWidget* page) {
    Frame3D1 = plat::MakeControl<QGroupBox>(page, QStringLiteral("Frame3D1"));
    auto* grid = new QGridLayout(Frame3D1);
    for (int i = 0; i < 4; ++i) Label1[size_t(i)] = plat::MakeArrayControl<QLabel>(Frame3D1, QStringLiteral("Label1"), i);
    txtTTi = req::NumberBox(Frame3D1, "txtTTi", "20");
    txtTFii = req::NumberBox(Frame3D1, "txtTFii", "50");
    txtAlfa = req::NumberBox(Frame3D1, "txtAlfa", "4");
    txtTTe = req::NumberBox(Frame3D1, "txtTTe", "-15");
    imgHelpTap = req::PickerButton(Frame3D1, "imgHelpTap");
    SSCommand1 = req::PickerButton(Frame3D1, "SSCommand1");
    imgHelpTe = req::PickerButton(Frame3D1, "imgHelpTe");
    req::ConditionsRow(grid, 0, Label1[0], txtTTi, imgHelpTap);
    req::ConditionsRow(grid, 1, Label1[1], txtTFii);
    req::ConditionsRow(grid, 2, Label1[2], txtAlfa, SSCommand1);
    req::ConditionsRow(grid, 3, Label1[3], txtTTe, imgHelpTe);
    grid->setColumnStretch(0, 1);

    // Four heating modes; the first is checked so that NordeskCheckedOption has a real choice
    // before the user touches them.
    Frame3D2 = plat::MakeControl<QGroupBox>(page, QStringLiteral("Frame3D2"));
    auto* modes = new QVBoxLayout(Frame3D2);
    for (int i = 0; i < 4; ++i) {
        optVyt[size_t(i)] = plat::MakeArrayControl<QRadioButton>(Frame3D2, QStringLiteral("optVyt"), i);
        modes->addWidget(optVyt[size_t(i)]);
    }
    optVyt[0]->setChecked(true);

    // Results page and notes page share SSTab2; captions come later from SetCaptions.
    SSTab2 = plat::MakeControl<QTabWidget>(page, QStringLiteral("SSTab2"));
    auto* results = new QWidget;
    auto* rows = new QGridLayout(results);
    for (int i = 0; i < 8; ++i) Label3[size_t(i)] = plat::MakeArrayControl<QLabel>(results, QStringLiteral("Label3"), i);
    lblTw = NordeskResultLabel(results, "lblTw");
    lblTsiN = NordeskResultLabel(results, "lblTsiN");
    lblTsiO = NordeskResultLabel(results, "lblTsiO");
    lblfRsi = NordeskResultLabel(results, "lblfRsi");
    lblR = NordeskResultLabel(results, "lblR");
    // caption, result label, unit; a heading spans the row.
    struct ResultRow { QLabel* caption; QLabel* result; const char* unit; };
    // Entries without a result label (Label3[1], [4], [6]) are headings that wrap and span all
    // three columns; the others get caption, value and unit in columns 0 to 2.
    const ResultRow layoutRows[] = {
        {Label3[0], lblTw, "C"},      {Label3[1], nullptr, nullptr}, {Label3[2], lblTsiN, "C"},
        {Label3[3], lblTsiO, "C"},    {Label3[4], nullptr, nullptr}, {Label3[5], lblfRsi, ""},
        {Label3[6], nullptr, nullptr}, {Label3[7], lblR, "W/(m2K)"},
    };
    // After the eight entries, row is 8; the stretch on that empty row pushes the grid to the top
    // of the page.
    int row = 0;
    for (const ResultRow& r : layoutRows) {
        if (!r.result) {
            r.caption->setWordWrap(true);
            rows->addWidget(r.caption, row++, 0, 1, 3);
            continue;
        }
        rows->addWidget(r.caption, row, 0);
        rows->addWidget(r.result, row, 1);
        // Each unit label belongs to results; lblfRsi's empty unit still makes a label, which
        // keeps column 2 in every value row.
        rows->addWidget(new QLabel(QString::fromLatin1(r.unit), results), row++, 2);
    }
    rows->setColumnStretch(0, 1);
    rows->setRowStretch(row, 1);
    SSTab2->addTab(results, QString());
    auto* notes = new QWidget;
    auto* noteColumn = new QVBoxLayout(notes);
    // Five notes of the second page, each wrapped; the stretch keeps them at the top.
    for (int i = 0; i < 5; ++i) {
        lblNote[size_t(i)] = req::WrappedLabel(notes, QStringLiteral("lblNote"), i);
        noteColumn->addWidget(lblNote[size_t(i)]);
    }
    noteColumn->addStretch(1);
    SSTab2->addTab(notes, QString());

    // The clause frame with the compute button takes one third of the lower row, the result tabs
    // two thirds.
    lblClause = NordeskLabel(page, "lblClause");
    cmdVypocet = plat::MakeControl<QPushButton>(page, QStringLiteral("cmdVypocet"));
    auto* clause = new QVBoxLayout;
    clause->addWidget(NordeskClauseFrame(page, lblClause, cmdVypocet));
    clause->addStretch(1);
    auto* lower = new QHBoxLayout;
    lower->addWidget(SSTab2, 2);
    lower->addLayout(clause, 1);

    auto* column = new QVBoxLayout(page);
    column->addWidget(Frame3D1);
    column->addWidget(Frame3D2);
    column->addLayout(lower, 1);
}

// Tab 1 is a heading over SSTab3, whose page 0 is the table of required U values and page 1 the
// calculator.
void frmRequire::BuildUTab(QWidget* page) {
    lblUHeading = NordeskLabel(page, "lblUHeading");
    SSTab3 = plat::MakeControl<QTabWidget>(page, QStringLiteral("SSTab3"));
    auto* table = new QWidget;
    BuildUTable(table);
    SSTab3->addTab(table, QString());
    auto* calculator = new QWidget;
    BuildCalculator(calculator);
    SSTab3->addTab(calculator, QString());
    auto* column = new QVBoxLayout(page);
    column->addWidget(lblUHeading);
    column->addWidget(SSTab3, 1);
}

// Table of kUTableRowCount rows by one text column plus kUTableColumns value columns; it is
// read-only, with no selection or focus, so it only shows values. The text column takes the spare
// width.
void frmRequire::BuildUTable(QWidget* page) {
    lblUColumns = plat::MakeControl<QLabel>(page, QStringLiteral("lblUColumns"));
    lblUColumns->setAlignment(Qt::AlignRight);
    tblU = plat::MakeControl<QTableWidget>(page, QStringLiteral("tblU"), req::kUTableRowCount, 1 + req::kUTableColumns);
    tblU->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tblU->setSelectionMode(QAbstractItemView::NoSelection);
    tblU->setFocusPolicy(Qt::NoFocus);
    tblU->verticalHeader()->setVisible(false);
    tblU->setWordWrap(true);
    tblU->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    for (int c = 1; c <= req::kUTableColumns; ++c)
        tblU->horizontalHeader()->setSectionResizeMode(c, QHeaderView::ResizeToContents);
    // Rows take the height of their wrapped text at the width they get.
    tblU->verticalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    // Every cell gets an item here, so the later setText calls on item(r, c) in SetCaptions and
    // cmbTok_Click never meet a null item. Column 0 stays empty until SetCaptions writes the
    // texts.
    const auto& rows = req::UTableRows();
    for (int r = 0; r < req::kUTableRowCount; ++r) {
        const req::UTableRow& row = rows[size_t(r)];
        for (int c = 0; c <= req::kUTableColumns; ++c) {
            auto* item = new QTableWidgetItem;
            if (c > 0) {
                item->setTextAlignment(Qt::AlignCenter);
                // Value column c shows row.values[c − 1]; for ByDirection rows, cmbTok_Click
                // overwrites these values for the chosen direction.
                item->setText(QString::fromLatin1(row.values[size_t(c - 1)]));
            }
            // Group rows are set bold in the text column only.
            if (c == 0 && row.kind == req::UTableRowKind::Group) {
                QFont bold = item->font();
                bold.setBold(true);
                item->setFont(bold);
            }
            tblU->setItem(r, c, item);
        }
    }
    // The group whose rows follow the direction carries the list under its
    // text: the list stands at the foot of the cell, which is that much higher.
    cmbTok = plat::MakeControl<QComboBox>(page, QStringLiteral("cmbTok"));
    // The list sits at the foot of a widget placed over the direction group's cell, below a
    // stretch. The cell's own text is aligned to the top, and the delegate adds the list height
    // plus 8 px, so text and list both fit.
    cmbTok->setEditable(false);
    auto* group = new QWidget;
    auto* groupColumn = new QVBoxLayout(group);
    groupColumn->setContentsMargins(4, 2, 4, 4);
    groupColumn->addStretch(1);
    groupColumn->addWidget(cmbTok, 0, Qt::AlignLeft);
    // The delegate covers the whole table but changes only the one cell; the widget's margins (2
    // px above, 4 px below) fit inside the 8 px added.
    tblU->setItemDelegate(new NordeskListRowDelegate(cmbTok->sizeHint().height() + 8, tblU));
    tblU->item(req::kUTableDirectionGroupRow, 0)->setTextAlignment(Qt::AlignLeft | Qt::AlignTop);
    tblU->setCellWidget(req::kUTableDirectionGroupRow, 0, group);

    auto* column = new QVBoxLayout(page);
    column->addWidget(lblUColumns);
    column->addWidget(tblU, 1);
}

// Calculator conditions: θi 20, φi 85, hi 8, he 23, θe −15. SSCommand3 and SSCommand2 fill boxes
// from dialogs, while SSCommand4 and SSCommand5 only show the hi and he information.
void frmRequire::BuildCalculator(QWidget* page) {
    Frame3D4 = plat::MakeControl<QGroupBox>(page, QStringLiteral("Frame3D4"));
    auto* grid = new QGridLayout(Frame3D4);
    for (int i = 0; i < 5; ++i) Label2[size_t(i)] = plat::MakeArrayControl<QLabel>(Frame3D4, QStringLiteral("Label2"), i);
    txtTi2 = req::NumberBox(Frame3D4, "txtTi2", "20");
    txtFii2 = req::NumberBox(Frame3D4, "txtFii2", "85");
    txtAlfaI2 = req::NumberBox(Frame3D4, "txtAlfaI2", "8");
    txtAlfaE2 = req::NumberBox(Frame3D4, "txtAlfaE2", "23");
    txtTe2 = req::NumberBox(Frame3D4, "txtTe2", "-15");
    SSCommand3 = req::PickerButton(Frame3D4, "SSCommand3");
    SSCommand4 = req::PickerButton(Frame3D4, "SSCommand4");
    SSCommand5 = req::PickerButton(Frame3D4, "SSCommand5");
    SSCommand2 = req::PickerButton(Frame3D4, "SSCommand2");
    req::ConditionsRow(grid, 0, Label2[0], txtTi2, SSCommand3);
    req::ConditionsRow(grid, 1, Label2[1], txtFii2);
    req::ConditionsRow(grid, 2, Label2[2], txtAlfaI2, SSCommand4);
    req::ConditionsRow(grid, 3, Label2[3], txtAlfaE2, SSCommand5);
    req::ConditionsRow(grid, 4, Label2[4], txtTe2, SSCommand2);
    grid->setColumnStretch(0, 1);

    // Its own four heating modes, separate from tab 0's, with the first checked at start.
    Frame3D5 = plat::MakeControl<QGroupBox>(page, QStringLiteral("Frame3D5"));
    auto* modes = new QVBoxLayout(Frame3D5);
    for (int i = 0; i < 4; ++i) {
        optVyt2[size_t(i)] = plat::MakeArrayControl<QRadioButton>(Frame3D5, QStringLiteral("optVyt2"), i);
        modes->addWidget(optVyt2[size_t(i)]);
    }
    optVyt2[0]->setChecked(true);
    lblClause2 = NordeskLabel(page, "lblClause2");
    Command1 = plat::MakeControl<QPushButton>(page, QStringLiteral("Command1"));
    auto* middle = new QHBoxLayout;
    middle->addWidget(Frame3D5, 2);
    middle->addWidget(NordeskClauseFrame(page, lblClause2, Command1), 1, Qt::AlignTop);

    // The result group holds the heading, the caption, lblRNw with its unit, and a note under
    // them.
    auto* result = new QGroupBox(page);
    auto* resultGrid = new QGridLayout(result);
    lblRNwHeading = NordeskLabel(result, "lblRNwHeading");
    lblRNwCaption = plat::MakeControl<QLabel>(result, QStringLiteral("lblRNwCaption"));
    lblRNw = NordeskResultLabel(result, "lblRNw");
    lblRNwNote = NordeskLabel(result, "lblRNwNote");
    resultGrid->addWidget(lblRNwHeading, 0, 0, 1, 3);
    resultGrid->addWidget(lblRNwCaption, 1, 0);
    resultGrid->addWidget(lblRNw, 1, 1);
    resultGrid->addWidget(new QLabel(QStringLiteral("W/(m2K)"), result), 1, 2);
    resultGrid->addWidget(lblRNwNote, 2, 0, 1, 3);
    resultGrid->setColumnStretch(0, 1);

    auto* column = new QVBoxLayout(page);
    column->addWidget(Frame3D4);
    column->addLayout(middle);
    column->addWidget(result);
    column->addStretch(1);
}

// Six wrapped texts: a rule follows the first, and texts 3 to 5 stand 16 px in from the left edge.
void frmRequire::BuildMoistureTab(QWidget* page) {
    auto* column = new QVBoxLayout(page);
    for (int i = 0; i < 6; ++i) {
        Label4[size_t(i)] = req::WrappedLabel(page, QStringLiteral("Label4"), i);
        if (i >= 3) {
            // The three conditions of limited condensation stand indented.
            auto* row = new QHBoxLayout;
            row->addSpacing(16);
            row->addWidget(Label4[size_t(i)], 1);
            column->addLayout(row);
        } else {
            column->addWidget(Label4[size_t(i)]);
        }
        if (i == 0) column->addWidget(req::SunkenRule(page));
    }
    column->addStretch(1);
}

void frmRequire::WireControls() {
    // Each box of tab 0 gets a callback that empties all of tab 0's results; the calculator's
    // boxes empty only lblRNw.
    WireNumericRing(*keys_, {txtTTi, txtTFii, txtAlfa, txtTTe}, KeyFilter::Requirement,
                    [this](QLineEdit*) -> std::function<void()> { return [this] { ClearSurfaceResults(); }; });
    WireNumericRing(*keys_, {txtTi2, txtFii2, txtAlfaI2, txtAlfaE2, txtTe2}, KeyFilter::Requirement,
                    [this](QLineEdit*) -> std::function<void()> { return [this] { lblRNw->clear(); }; });
    for (QRadioButton* option : optVyt)
        connect(option, &QRadioButton::toggled, this, [this](bool on) {
            if (on) ClearSurfaceResults();
        });
    for (QRadioButton* option : optVyt2)
        connect(option, &QRadioButton::toggled, this, [this](bool on) {
            if (on) lblRNw->clear();
        });
    // Also fires for the programmatic setCurrentIndex(0) at the end of SetCaptions, which fills
    // the table.
    connect(cmbTok, &QComboBox::currentIndexChanged, this, [this] { cmbTok_Click(); });
    connect(cmdVypocet, &QPushButton::clicked, this, &frmRequire::CalcSurfaceTempReq);
    connect(Command1, &QPushButton::clicked, this, &frmRequire::Command1_Click);
    connect(imgHelpTap, &QToolButton::clicked, this, &frmRequire::imgHelpTap_Click);
    connect(imgHelpTe, &QToolButton::clicked, this, &frmRequire::imgHelpTe_Click);
    connect(SSCommand3, &QToolButton::clicked, this, &frmRequire::SSCommand3_Click);
    connect(SSCommand2, &QToolButton::clicked, this, &frmRequire::SSCommand2_Click);
    connect(SSCommand1, &QToolButton::clicked, this, &frmRequire::SSCommand1_Click);
    connect(SSCommand4, &QToolButton::clicked, this, &frmRequire::SSCommand4_Click);
    connect(SSCommand5, &QToolButton::clicked, this, &frmRequire::SSCommand5_Click);
}

void frmRequire::SetCaptions() {
    // All texts come from T by number, so calling this again refreshes every caption.
    setWindowTitle(T(3100));
    lblPanel->setText(T(3102));
    SSTab1->setTabText(0, T(3001));
    SSTab1->setTabText(1, T(6349));
    SSTab1->setTabText(2, T(3101));
    SSTab1->setTabText(3, T(3004));
    cmdZrus->setText(T(3069));
    // All seven tool buttons share one tooltip, the information buttons SSCommand1, SSCommand4 and
    // SSCommand5 included.
    for (QToolButton* b : {imgHelpTap, SSCommand1, imgHelpTe, SSCommand3, SSCommand4, SSCommand5, SSCommand2})
        b->setToolTip(T(3029));

    // Tab 0.
    Frame3D1->setTitle(T(3006));
    const int inputCaptions[] = {3103, 3009, 3104, 3105};
    for (int i = 0; i < 4; ++i) Label1[size_t(i)]->setText(T(inputCaptions[i]));
    Frame3D2->setTitle(T(3011));
    // The mode captions are T(2499) to T(2502), the same four texts as optVyt2 uses on tab 1.
    for (int i = 0; i < 4; ++i) optVyt[size_t(i)]->setText(T(2499 + i));
    SSTab2->setTabText(0, T(2504));
    SSTab2->setTabText(1, T(2505));
    const int resultCaptions[] = {3021, 3022, 3023, 3024, 9134, 3023, 6535, 3026};
    for (int i = 0; i < 8; ++i) Label3[size_t(i)]->setText(T(resultCaptions[i]));
    const int notes[] = {2506, 2507, 2508, 2509, 9135};
    for (int i = 0; i < 5; ++i) lblNote[size_t(i)]->setText(T(notes[i]));
    lblClause->setText(T(3106));
    cmdVypocet->setText(T(3028));

    // Tab 1.
    lblUHeading->setText(T(3107));
    SSTab3->setTabText(0, T(2510));
    SSTab3->setTabText(1, T(2511));
    lblUColumns->setText(T(9101));
    // Column 0 is headed T(3108); each value column gets its heading text and, when secondLine has
    // characters, a second line under it.
    QStringList headings{T(3108)};
    for (const req::UTableColumn& c : req::UTableColumns()) {
        QString heading = T(c.headingId);
        if (*c.secondLine) heading += QChar('\n') + QString::fromLatin1(c.secondLine);
        headings << heading;
    }
    tblU->setHorizontalHeaderLabels(headings);
    const auto& rows = req::UTableRows();
    // The text column of every row, group or value row, takes its text from the row's textId.
    for (int r = 0; r < req::kUTableRowCount; ++r) tblU->item(r, 0)->setText(T(rows[size_t(r)].textId));
    Frame3D4->setTitle(T(3006));
    const int calculatorCaptions[] = {3103, 3009, 3104, 2512, 3105};
    for (int i = 0; i < 5; ++i) Label2[size_t(i)]->setText(T(calculatorCaptions[i]));
    Frame3D5->setTitle(T(3011));
    for (int i = 0; i < 4; ++i) optVyt2[size_t(i)]->setText(T(2499 + i));
    lblClause2->setText(T(2513));
    Command1->setText(T(3028));
    lblRNwHeading->setText(T(2514));
    lblRNwCaption->setText(T(2516));
    lblRNwNote->setText(T(2515));

    // Tab 3.
    const int moisture[] = {3134, 3515, 3516, 3517, 3518, 2528};
    for (int i = 0; i < 6; ++i) Label4[size_t(i)]->setText(T(moisture[i]));

    // The heat-flow list; choosing entry 0 fills the table.
    {
        // Refilling with signals blocked keeps clear, addItem and setCurrentIndex(-1) from calling
        // cmbTok_Click halfway; the earlier blocking state is restored afterwards rather than
        // forced off.
        const bool blocked = cmbTok->blockSignals(true);
        cmbTok->clear();
        for (int id : req::kHeatFlowTextIds) cmbTok->addItem(T(id));
        cmbTok->setCurrentIndex(-1);
        cmbTok->blockSignals(blocked);
    }
    // The index is now −1, so choosing 0 is a real change and emits a signal. Without the −1, the
    // first addItem would already have made the index 0, this call would emit nothing, and the
    // table would not be filled.
    cmbTok->setCurrentIndex(0);
}

void frmRequire::cmbTok_Click() {
    // Sets the value columns of each ByDirection row to the values stored for the chosen direction
    // and that row's directionRow.
    const int direction = cmbTok->currentIndex();
    for (int r = 0; r < req::kUTableRowCount; ++r) {
        const req::UTableRow& row = req::UTableRows()[size_t(r)];
        if (row.kind != req::UTableRowKind::ByDirection) continue;
        const req::UTableValues* values = req::UTableDirectionValues(direction, row.directionRow);
        // return, not continue: rows already rewritten keep the new values, and later ByDirection
        // rows keep their old ones.
        if (!values) return;
        for (int c = 0; c < req::kUTableColumns; ++c)
            tblU->item(r, c + 1)->setText(QString::fromLatin1((*values)[size_t(c)]));
    }
}

// Empties every result of tab 0; an empty lblTsiN is what WriteResultFiles then writes to tsi.wrk.
void frmRequire::ClearSurfaceResults() {
    lblTw->clear();
    lblTsiN->clear();
    lblTsiO->clear();
    // The factor goes with the others, so no result outlives its inputs.
    lblfRsi->clear();
    lblR->clear();
}

// Reads the four boxes with StrToSingle and the checked mode, then lets req::CalcSurfaceTempReq
// decide. On a refusal only the message is shown and no label changes, so results stay as they
// were, empty after any input change.
void frmRequire::CalcSurfaceTempReq() {
    req::SurfaceTempInput in;
    in.thetaAi = StrToSingle(txtTTi->text());
    in.phiI = StrToSingle(txtTFii->text());
    in.hi = StrToSingle(txtAlfa->text());
    in.thetaE = StrToSingle(txtTTe->text());
    in.heatingMode = NordeskCheckedOption(optVyt);
    const req::SurfaceTempOutcome out = req::CalcSurfaceTempReq(in);
    if (out.Refused()) {
        req::ShowRefusal(out.refusal);
        return;
    }
    lblTw->setText(out.tw);
    lblTsiN->setText(out.tsiN);
    lblTsiO->setText(out.tsiO);
    lblR->setText(out.uMax);
    lblfRsi->setText(out.fRsi);
}

// Same pattern for the calculator: only lblRNw is set. Its value goes into no answer file, since
// rn.wrk always gets the fixed zero.
void frmRequire::Command1_Click() {
    req::UNcalcInput in;
    in.thetaI = StrToSingle(txtTi2->text());
    in.phiI = StrToSingle(txtFii2->text());
    in.hi = StrToSingle(txtAlfaI2->text());
    in.he = StrToSingle(txtAlfaE2->text());
    in.thetaE = StrToSingle(txtTe2->text());
    in.heatingMode = NordeskCheckedOption(optVyt2);
    const req::UNcalcOutcome out = req::CalcUNcalc(in);
    if (out.Refused()) {
        req::ShowRefusal(out.refusal);
        return;
    }
    lblRNw->setText(out.un);
}

void frmRequire::WriteResultFiles() {
    // An empty lblTsiN (nothing computed since the last change) leaves
    // tsi.wrk empty: the caller sees no value instead of a 0 °C isotherm.
    WriteAnswerFile(AnswerFilePath(kTsiAnswerFile), lblTsiN->text());
    // Written whatever lblRNw shows.
    WriteAnswerBytes(AnswerFilePath(kRnAnswerFile), kNordeskRnAnswer);
}

void frmRequire::cmdZrus_Click() {
    // The answer files are written while the form and its labels still exist, and only then is the
    // form unloaded.
    WriteResultFiles();
    plat::Unload<frmRequire>();
}

// ---- pickers and information boxes ----

void frmRequire::imgHelpTap_Click() { req::PickInteriorConditions(txtTTi, txtTFii); }

// Fills the exterior temperature of tab 0 from the dialog.
void frmRequire::imgHelpTe_Click() { req::PickExteriorTemperature(txtTTe); }

// The calculator's counterpart of imgHelpTap_Click: fills θi and φi of tab 1.
void frmRequire::SSCommand3_Click() { req::PickInteriorConditions(txtTi2, txtFii2); }

// Fills the calculator's exterior temperature.
void frmRequire::SSCommand2_Click() { req::PickExteriorTemperature(txtTe2); }

void frmRequire::SSCommand1_Click() {
    // Shows the hi information only; no box is changed and no result is cleared.
    plat::MsgBox(req::HiInformationText(), plat::vbOKOnly | plat::vbInformation, T(167));
}

// The calculator's hi button shows the same text as tab 0's.
void frmRequire::SSCommand4_Click() { SSCommand1_Click(); }

void frmRequire::SSCommand5_Click() {
    // Shows the he information, under the same title as the hi box.
    plat::MsgBox(req::HeInformationText(), plat::vbOKOnly | plat::vbInformation, T(167));
}

}  // namespace kv::nordesk
