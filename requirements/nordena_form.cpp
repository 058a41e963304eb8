#include "requirements/nordena_form.h"

#include "common/answer_files.h"
#include "common/design/frmdeltatai.h"
#include "common/numbers.h"
#include "common/numeric_box.h"
#include "common/program_state.h"
#include "common/system.h"
#include "common/texts.h"
#include "platform/qt/forms.h"
#include "platform/qt/twips.h"
#include "platform/qt/ui.h"
#include "requirements/csn_requirements.h"
#include "requirements/form_parts.h"
#include "requirements/frmcsnti.h"
#include "requirements/picker.h"
#include "requirements/program_start.h"

#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <functional>
#include <tuple>

namespace kv::nordena {

namespace {

QPlainTextEdit* NordenaResultBox(QWidget* parent, const char* name) {
    auto* box = plat::MakeControl<QPlainTextEdit>(parent, QString::fromLatin1(name));
    box->setReadOnly(true);
    box->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    box->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    return box;
}

QLabel* NordenaHiddenLabel(QWidget* parent, const char* name) {
    auto* label = plat::MakeControl<QLabel>(parent, QString::fromLatin1(name));
    label->setVisible(false);
    return label;
}

// A frame holding one wide list; `chosen` runs when an entry is chosen,
// also the one already shown.
QComboBox* NordenaChoiceFrame(QWidget* page, QGroupBox*& frame, const char* frameName, const char* comboName,
                              QObject* context, const std::function<void()>& chosen) {
    frame = plat::MakeControl<QGroupBox>(page, QString::fromLatin1(frameName));
    auto* combo = plat::MakeControl<QComboBox>(frame, QString::fromLatin1(comboName));
    combo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    combo->setMinimumContentsLength(30);
    (new QVBoxLayout(frame))->addWidget(combo);
    QObject::connect(combo, &QComboBox::currentIndexChanged, context, chosen);
    QObject::connect(combo, &QComboBox::activated, context, chosen);
    return combo;
}

// Fills a list with its signals blocked and nothing chosen; then entry 0 is
// chosen, as a user's choice would be.
void NordenaFillChoice(QComboBox* combo, const QStringList& texts) {
    {
        const bool blocked = combo->blockSignals(true);
        combo->clear();
        combo->addItems(texts);
        combo->setCurrentIndex(-1);
        combo->blockSignals(blocked);
    }
    combo->setCurrentIndex(0);
}

// The building's frame: the caption and box of θim (°C) and the note under
// them, elements `captionIndex` and `noteIndex` of Label9.
QGroupBox* NordenaBuildingFrame(QWidget* page, const char* frameName, std::array<QLabel*, 12>& Label9,
                                int captionIndex, int noteIndex, QLineEdit*& box, const char* boxName) {
    auto* frame = plat::MakeControl<QGroupBox>(page, QString::fromLatin1(frameName));
    auto* building = new QGridLayout(frame);
    QLabel*& caption = Label9[size_t(captionIndex)];
    caption = plat::MakeArrayControl<QLabel>(frame, QStringLiteral("Label9"), captionIndex);
    box = req::NumberBox(frame, boxName, "20");
    building->addWidget(caption, 0, 0);
    building->addWidget(box, 0, 1);
    building->addWidget(new QLabel(QStringLiteral("C"), frame), 0, 2);
    QLabel*& note = Label9[size_t(noteIndex)];
    note = req::WrappedLabel(frame, QStringLiteral("Label9"), noteIndex);
    building->addWidget(note, 1, 0, 1, 3);
    building->setColumnStretch(0, 1);
    return frame;
}

// A tab's frames in a column on the left (a stretch below them) beside its
// result box, the button under it and the clause note.
void NordenaResultColumns(QWidget* page, std::initializer_list<QWidget*> frames, QPlainTextEdit* box,
                          QPushButton* button, QLabel* note) {
    auto* left = new QVBoxLayout;
    for (QWidget* frame : frames) left->addWidget(frame);
    left->addStretch(1);
    auto* result = new QVBoxLayout;
    result->addWidget(box, 1);
    result->addWidget(button);
    result->addWidget(note);
    auto* row = new QHBoxLayout(page);
    row->addLayout(left, 1);
    row->addLayout(result, 1);
}

// A report shown in its box: the lines end with CR LF in the report, with a
// line break on screen.
void ShowNordenaReport(QPlainTextEdit* box, const QString& report) {
    QString shown = report;
    shown.replace(kCrLf, QStringLiteral("\n"));
    if (shown.endsWith(QChar('\n'))) shown.chop(1);
    box->setPlainText(shown);
}

}  // namespace

frmRequire::frmRequire() {
    Label16[0] = req::WrappedLabel(Panel3D1, QStringLiteral("Label16"), 0);
    frame_.panelColumn->insertWidget(0, Label16[0]);
    BuildTemperatureFactorTab(frame_.pages[0]);
    BuildHeatTransferTab(frame_.pages[1]);
    BuildPointBridgeTab(frame_.pages[2]);
    BuildMoistureTab(frame_.pages[3]);

    WireBoxes();

    // Start, in the order the program has always taken.
    SetCaptions();
    req::EnableTabsByCommandLine(SSTab1);
    DetermineDecimalIsDot();
    txtTe->setText(QStringLiteral("-15"));
    txtTTi->setText(FormatPattern(20.6f, "00.0"));
    CountryCode = QStringLiteral("CZ");
    ProgramKeyFilter = KeyFilter::Requirement;

    req::FixRequirementWindow(*this, 9420, 7425);
}

void frmRequire::BuildTemperatureFactorTab(QWidget* page) {
    Frame3D1 = plat::MakeControl<QGroupBox>(page, QStringLiteral("Frame3D1"));
    auto* grid = new QGridLayout(Frame3D1);
    std::tie(Label1[9], txtTTi, imgHelpTap) =
        req::MakeConditionsRow(grid, 0, QStringLiteral("Label1"), 9, "txtTTi", "21", "imgHelpTap");
    Label2[16] = req::WrappedLabel(Frame3D1, QStringLiteral("Label2"), 16);
    grid->addWidget(Label2[16], 1, 0, 1, 3);
    std::tie(Label9[1], txtTFii, std::ignore) =
        req::MakeConditionsRow(grid, 2, QStringLiteral("Label9"), 1, "txtTFii", "50");
    std::tie(Label15[0], txtTae, imgHelp2) =
        req::MakeConditionsRow(grid, 3, QStringLiteral("Label15"), 0, "txtTae", "-15", "imgHelp2");
    std::tie(Label15[1], txtTTe, imgHelpTe) =
        req::MakeConditionsRow(grid, 4, QStringLiteral("Label15"), 1, "txtTTe", "-15", "imgHelpTe");
    grid->setColumnStretch(0, 1);

    Frame3D2 = plat::MakeControl<QGroupBox>(page, QStringLiteral("Frame3D2"));
    auto* kinds = new QVBoxLayout(Frame3D2);
    for (int i = 0; i < 2; ++i) {
        optVyt[size_t(i)] = plat::MakeArrayControl<QRadioButton>(Frame3D2, QStringLiteral("optVyt"), i);
        kinds->addWidget(optVyt[size_t(i)]);
        connect(optVyt[size_t(i)], &QRadioButton::clicked, this, [this] { ClearTempFactorResults(); });
    }
    optVyt[1]->setChecked(true);

    SSTab5 = plat::MakeControl<QTabWidget>(page, QStringLiteral("SSTab5"));
    for (int i = 0; i < 2; ++i) {
        auto* sub = new QWidget;
        QPlainTextEdit*& box = i == 0 ? txtVyslTsi : txtVyslTsiO;
        box = NordenaResultBox(sub, i == 0 ? "txtVyslTsi" : "txtVyslTsiO");
        cmdVypocet[size_t(i)] = plat::MakeArrayControl<QPushButton>(sub, QStringLiteral("cmdVypocet"), i);
        connect(cmdVypocet[size_t(i)], &QPushButton::clicked, this, [this, i] {
            if (i == 0) CalcTempFactorOpaque();
            else CalcTempFactorWindow();
        });
        auto* row = new QHBoxLayout(sub);
        row->addWidget(box, 1);
        row->addWidget(cmdVypocet[size_t(i)], 0, Qt::AlignTop);
        SSTab5->addTab(sub, QString());
    }
    Label14[1] = req::WrappedLabel(page, QStringLiteral("Label14"), 1);
    connect(SSTab5, &QTabWidget::currentChanged, this,
            [this](int index) { Label14[1]->setText(T(index == 1 ? 9061 : 3027)); });
    lblTsiN = NordenaHiddenLabel(page, "lblTsiN");
    lbl_fRsi = NordenaHiddenLabel(page, "lbl_fRsi");

    auto* column = new QVBoxLayout(page);
    column->addWidget(Frame3D1);
    column->addWidget(Frame3D2);
    column->addWidget(SSTab5, 1);
    column->addWidget(Label14[1]);
}

void frmRequire::BuildHeatTransferTab(QWidget* page) {
    cmbTyp = NordenaChoiceFrame(page, Frame3D3, "Frame3D3", "cmbTyp", this, [this] { ConstructionTypeChosen(); });

    Frame3D4 = plat::MakeControl<QGroupBox>(page, QStringLiteral("Frame3D4"));
    auto* grid = new QGridLayout(Frame3D4);
    std::tie(Label1[8], txtTi, imgHelpTTi) =
        req::MakeConditionsRow(grid, 0, QStringLiteral("Label1"), 8, "txtTi", "20", "imgHelpTTi");
    std::tie(Label9[0], txtFii, std::ignore) =
        req::MakeConditionsRow(grid, 1, QStringLiteral("Label9"), 0, "txtFii", "50");
    std::tie(Label1[7], txtDeltaTai, imgHelpDeltaTai) =
        req::MakeConditionsRow(grid, 2, QStringLiteral("Label1"), 7, "txtDeltaTai", "0", "imgHelpDeltaTai");
    std::tie(Label2[15], txtTe, imgHelpTTe) =
        req::MakeConditionsRow(grid, 3, QStringLiteral("Label2"), 15, "txtTe", "-15", "imgHelpTTe");
    std::tie(Label2[0], txtT_ext, imgHelpT_ext) =
        req::MakeConditionsRow(grid, 4, QStringLiteral("Label2"), 0, "txtT_ext", "-15", "imgHelpT_ext");
    grid->setColumnStretch(0, 1);

    fraAccumulation = plat::MakeControl<QGroupBox>(page, QStringLiteral("fraAccumulation"));
    auto* accumulation = new QVBoxLayout(fraAccumulation);
    for (int i = 0; i < 2; ++i) {
        optE3[size_t(i)] = plat::MakeArrayControl<QRadioButton>(fraAccumulation, QStringLiteral("optE3"), i);
        accumulation->addWidget(optE3[size_t(i)]);
        connect(optE3[size_t(i)], &QRadioButton::clicked, this, [this] { ClearUResults(); });
    }
    optE3[0]->setChecked(true);

    fraGlazing = plat::MakeControl<QGroupBox>(page, QStringLiteral("fraGlazing"));
    LabelX = plat::MakeControl<QLabel>(fraGlazing, QStringLiteral("LabelX"));
    LabelX->setWordWrap(true);
    txtFw = req::NumberBox(fraGlazing, "txtFw", "");
    auto* glazing = new QHBoxLayout(fraGlazing);
    glazing->addWidget(LabelX, 1);
    glazing->addWidget(txtFw);
    glazing->addWidget(new QLabel(QStringLiteral("%"), fraGlazing));

    Frame3D5 = NordenaBuildingFrame(page, "Frame3D5", Label9, 4, 2, txtTiM, "txtTiM");

    txtVyslUN = NordenaResultBox(page, "txtVyslUN");
    cmdPoz = plat::MakeControl<QPushButton>(page, QStringLiteral("cmdPoz"));
    connect(cmdPoz, &QPushButton::clicked, this, &frmRequire::CalcUReq);
    Label8[0] = req::WrappedLabel(page, QStringLiteral("Label8"), 0);
    lblRn = NordenaHiddenLabel(page, "lblRn");
    NordenaResultColumns(page, {Frame3D3, Frame3D4, fraAccumulation, fraGlazing, Frame3D5}, txtVyslUN, cmdPoz,
                         Label8[0]);
}

void frmRequire::BuildPointBridgeTab(QWidget* page) {
    cmbPsi = NordenaChoiceFrame(page, Frame3D6, "Frame3D6", "cmbPsi", this, [this] { txtVyslPsi->clear(); });
    Frame3D7 = NordenaBuildingFrame(page, "Frame3D7", Label9, 5, 8, txtTiM2, "txtTiM2");

    Frame3D8 = plat::MakeControl<QGroupBox>(page, QStringLiteral("Frame3D8"));
    auto* conditions = new QGridLayout(Frame3D8);
    std::tie(Label9[11], txtTe2, imgTTe) =
        req::MakeConditionsRow(conditions, 0, QStringLiteral("Label9"), 11, "txtTe2", "-15", "imgTTe");
    conditions->setColumnStretch(0, 1);

    txtVyslPsi = NordenaResultBox(page, "txtVyslPsi");
    cmdPsi = plat::MakeControl<QPushButton>(page, QStringLiteral("cmdPsi"));
    connect(cmdPsi, &QPushButton::clicked, this, &frmRequire::CalcChiReq);
    Label8[1] = req::WrappedLabel(page, QStringLiteral("Label8"), 1);
    NordenaResultColumns(page, {Frame3D6, Frame3D7, Frame3D8}, txtVyslPsi, cmdPsi, Label8[1]);
}

void frmRequire::BuildMoistureTab(QWidget* page) {
    auto* column = new QVBoxLayout(page);
    for (int i = 0; i <= 6; ++i) {
        Label1[size_t(i)] = req::WrappedLabel(page, QStringLiteral("Label1"), i);
        if (i == 4 || i == 5) {
            // The two limits of the condensate carry a bullet mark.
            auto* row = new QHBoxLayout;
            row->addSpacing(12);
            row->addWidget(new QLabel(QStringLiteral("•"), page), 0, Qt::AlignTop);
            row->addWidget(Label1[size_t(i)], 1);
            column->addLayout(row);
        } else {
            column->addWidget(Label1[size_t(i)]);
        }
        if (i == 0) column->addWidget(req::SunkenRule(page));
    }
    column->addStretch(1);
}

void frmRequire::WireBoxes() {
    const auto tempFactor = [this](QLineEdit*) -> std::function<void()> { return [this] { ClearTempFactorResults(); }; };
    WireNumericRing(*keys_, {txtTTi, txtTFii, txtTae, txtTTe}, KeyFilter::Requirement,
                    [this, tempFactor](QLineEdit* box) -> std::function<void()> {
                        if (box != txtTae) return tempFactor(box);
                        return [this] {
                            ClearTempFactorResults();
                            txtTTe->setText(txtTae->text());
                        };
                    });
    WireNumericRing(*keys_, {txtTi, txtFii, txtTe, txtTiM}, KeyFilter::Requirement,
                    [this](QLineEdit* box) -> std::function<void()> {
                        if (box != txtFii) return [this] { ClearUResults(); };
                        return [this] {
                            ClearUResults();
                            FollowInteriorHumidity();
                        };
                    });
    for (QLineEdit* box : {txtDeltaTai, txtT_ext, txtFw}) {
        NumericBoxOptions options;
        options.changed = [this] { ClearUResults(); };
        WireNumericBox(*keys_, box, std::move(options));
    }
    for (QLineEdit* box : {txtTiM2, txtTe2}) {
        NumericBoxOptions options;
        options.changed = [this] { txtVyslPsi->clear(); };
        WireNumericBox(*keys_, box, std::move(options));
    }
    connect(imgHelpTap, &QToolButton::clicked, this, &frmRequire::imgHelpTap_Click);
    connect(imgHelp2, &QToolButton::clicked, this, &frmRequire::imgHelp2_Click);
    connect(imgHelpTe, &QToolButton::clicked, this, &frmRequire::imgHelpTe_Click);
    connect(imgHelpTTi, &QToolButton::clicked, this, &frmRequire::imgHelpTTi_Click);
    connect(imgHelpDeltaTai, &QToolButton::clicked, this, &frmRequire::imgHelpDeltaTai_Click);
    connect(imgHelpTTe, &QToolButton::clicked, this, &frmRequire::imgHelpTTe_Click);
    connect(imgHelpT_ext, &QToolButton::clicked, this, &frmRequire::imgHelpT_ext_Click);
    connect(imgTTe, &QToolButton::clicked, this, &frmRequire::imgTTe_Click);
    FollowInteriorHumidity();
}

void frmRequire::SetCaptions() {
    setWindowTitle(T(3000));
    SSTab1->setTabText(0, T(6528));
    SSTab1->setTabText(1, T(3002));
    SSTab1->setTabText(2, T(3003));
    SSTab1->setTabText(3, T(3004));
    Label16[0]->setText(T(3005));
    cmdZrus->setText(T(3069));
    SSTab5->setTabText(0, T(3253));
    SSTab5->setTabText(1, T(3269));
    for (QPushButton* b : {cmdVypocet[0], cmdVypocet[1], cmdPoz, cmdPsi}) b->setText(T(3028));
    for (QToolButton* b : {imgHelpTap, imgHelpTe, imgHelpTTi, imgHelpDeltaTai, imgHelpTTe, imgHelpT_ext, imgTTe})
        b->setToolTip(T(3029));

    Frame3D1->setTitle(T(3006));
    Label1[9]->setText(T(3007));
    Label2[16]->setText(T(3008));
    Label9[1]->setText(T(9053));
    Label15[0]->setText(T(3032));
    Label15[1]->setText(T(9054));
    Frame3D2->setTitle(T(9050));
    optVyt[0]->setText(T(9051));
    optVyt[1]->setText(T(9052));
    Label14[1]->setText(T(3027));

    Frame3D3->setTitle(T(3045));
    Frame3D4->setTitle(T(3006));
    Label1[8]->setText(T(3030));
    Label9[0]->setText(T(3031));
    Label1[7]->setText(T(3407));
    Label2[15]->setText(T(3032));
    Label2[0]->setText(T(3141));
    fraAccumulation->setTitle(T(3033));
    optE3[0]->setText(T(3017));
    optE3[1]->setText(T(3018));
    fraGlazing->setTitle(T(6297));
    LabelX->setText(T(6296));
    Frame3D5->setTitle(T(3038));
    Label9[4]->setText(T(1145));
    Label9[2]->setText(T(1146));
    Label8[0]->setText(T(3055));

    Frame3D6->setTitle(T(6298));
    Frame3D7->setTitle(T(3038));
    Label9[5]->setText(T(1145));
    Label9[8]->setText(T(1146));
    Frame3D8->setTitle(T(3006));
    Label9[11]->setText(T(3032));
    Label8[1]->setText(T(6303));

    for (int i = 0; i <= 6; ++i) Label1[size_t(i)]->setText(T(3062 + i));

    QStringList types;
    for (const req::ConstructionType& type : req::ConstructionTypes()) types << T(type.textId);
    NordenaFillChoice(cmbTyp, types);
    NordenaFillChoice(cmbPsi, {T(6299)});
    // The bridge type's one entry is read whole: its column keeps that
    // entry's width (the report beside it still fits its lines).
    cmbPsi->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    cmbPsi->setMinimumWidth(cmbPsi->sizeHint().width());
}

void frmRequire::ClearTempFactorResults() {
    lblTsiN->clear();
    lbl_fRsi->clear();
    txtVyslTsi->clear();
    txtVyslTsiO->clear();
}

void frmRequire::ClearUResults() {
    lblRn->clear();
    txtVyslUN->clear();
}

void frmRequire::FollowInteriorHumidity() {
    const bool humid = StrToSingle(txtFii->text()) > 60.0f;
    for (QWidget* w : std::initializer_list<QWidget*>{Label1[7], Label2[0], txtDeltaTai, txtT_ext,
                                                     imgHelpDeltaTai, imgHelpT_ext})
        w->setEnabled(humid);
}

void frmRequire::ConstructionTypeChosen() {
    ClearUResults();
    const int index = cmbTyp->currentIndex();
    const bool wall = index == req::kExteriorWallEntry;
    fraAccumulation->setEnabled(wall);
    for (QRadioButton* option : optE3) option->setEnabled(wall);
    fraGlazing->setVisible(index == req::kCurtainWallEntry);
    fraAccumulation->setVisible(index != req::kCurtainWallEntry);
}

void frmRequire::CalcTempFactorOpaque() { CalcTempFactor(0); }

void frmRequire::CalcTempFactorWindow() { CalcTempFactor(1); }

void frmRequire::CalcTempFactor(int page) {
    QPlainTextEdit* box = page == 0 ? txtVyslTsi : txtVyslTsiO;
    box->clear();
    req::TempFactorInput in;
    in.thetaAi = StrToSingle(txtTTi->text());
    in.phiI = StrToSingle(txtTFii->text());
    in.thetaAe = StrToSingle(txtTae->text());
    in.thetaE = StrToSingle(txtTTe->text());
    in.airConditioned = optVyt[0]->isChecked();
    const req::TempFactorOutcome out =
        req::CalcTempFactor(page == 0 ? req::TempFactorKind::Opaque : req::TempFactorKind::Window, in);
    if (out.Refused()) {
        req::ShowRefusal(out.refusal);
        return;
    }
    ShowNordenaReport(box, out.report);
    lblTsiN->setText(out.tsiN);
    lbl_fRsi->setText(out.fRsi);
}

void frmRequire::CalcUReq() {
    txtVyslUN->clear();
    req::UReqInput in;
    in.ti = StrToSingle(txtTi->text());
    in.phiI = StrToSingle(txtFii->text());
    in.deltaTai = StrToSingle(txtDeltaTai->text());
    in.thetaE = StrToSingle(txtT_ext->text());
    in.thetaIm = StrToSingle(txtTiM->text());
    in.entry = cmbTyp->currentIndex();
    in.heavy = optE3[0]->isChecked();
    in.glazingPercent = StrToSingle(txtFw->text());
    const req::UReqOutcome out = req::CalcUReq(in);
    for (int notice : out.notices) req::ShowRefusal(notice);
    if (out.Refused()) {
        req::ShowRefusal(out.refusal);
        return;
    }
    ShowNordenaReport(txtVyslUN, out.report);
    lblRn->setText(out.rn);
}

void frmRequire::CalcChiReq() {
    txtVyslPsi->clear();
    ShowNordenaReport(txtVyslPsi, req::CalcChiReq());
}

void frmRequire::WriteResultFiles() {
    const std::pair<const QString*, QLabel*> pairs[] = {
        {&kTsiAnswerFile, lblTsiN}, {&kRnAnswerFile, lblRn}, {&kFrsiAnswerFile, lbl_fRsi}};
    for (const auto& [name, label] : pairs) WriteAnswerFile(AnswerFilePath(*name), label->text());
}

void frmRequire::cmdZrus_Click() {
    WriteResultFiles();
    plat::Unload<frmRequire>();
}

// ---- pickers ----

void frmRequire::imgHelpTap_Click() { req::PickInteriorConditions(txtTTi, txtTFii); }

void frmRequire::imgHelp2_Click() { req::PickExteriorTemperature(txtTae); }

void frmRequire::imgHelpTe_Click() { req::PickExteriorTemperature(txtTTe); }

void frmRequire::imgHelpTTi_Click() {
    req::RunPicker<frmCSNTi>([](frmCSNTi&) {},
                               [this](frmCSNTi& d) {
                                   req::TakeOverPickedValue(d.txtTAP->text(), txtTi);
                                   req::TakeOverPickedValue(d.txtFii->text(), txtFii);
                               },
                               txtTi);
}

void frmRequire::imgHelpDeltaTai_Click() {
    req::RunPicker<frmDeltaTai>([](frmDeltaTai&) {},
                                  [this](frmDeltaTai& d) { req::TakeOverPickedValue(d.txtTAP->text(), txtDeltaTai); },
                                  txtDeltaTai);
}

void frmRequire::imgHelpTTe_Click() { req::PickExteriorTemperature(txtTe, true); }

void frmRequire::imgHelpT_ext_Click() { req::PickExteriorTemperature(txtT_ext); }

void frmRequire::imgTTe_Click() { req::PickExteriorTemperature(txtTe2, true); }

}  // namespace kv::nordena
