// frmCSN's third page: the protocol written through the temporary file, and
// the editor's toolbar, font lists, saving, page setup and printing.
#include "evaluation/frmcsn.h"

#include "common/files.h"
#include "common/norms.h"
#include "common/numbers.h"
#include "common/printing/frmpagesetup.h"
#include "common/printing/print_command.h"
#include "common/richtext/richtextbox.h"
#include "common/texts.h"
#include "evaluation/csn_evaluation.h"
#include "evaluation/stn_evaluation.h"
#include "platform/core/files.h"
#include "platform/qt/forms.h"
#include "platform/qt/launcher.h"
#include "platform/qt/settings.h"
#include "platform/qt/twips.h"
#include "platform/qt/ui.h"

#include <QComboBox>
#include <QFontDatabase>
#include <QIcon>
#include <QLineEdit>
#include <QLocale>
#include <QRadioButton>
#include <QToolBar>
#include <QToolButton>

#include <cerrno>
#include <cmath>
#include <system_error>

static void InitEvaluationResources() { Q_INIT_RESOURCE(evaluation); }

namespace kv::eval {

std::function<void(const QString& path)> ProtocolWrittenHook;

namespace {

char ProtocolSeparator() { return char(SystemDecimalSeparator().unicode()); }

std::string ProtocolText(int id) { return T(id).toStdString(); }

// The size the list shows: whole points without decimals.
QString ProtocolSizeText(double points) {
    if (std::abs(points - std::round(points)) < 1e-9) return QString::number(int(std::lround(points)));
    return QLocale().toString(points);
}

const char* const kProtocolButtonKeys[] = {"SAVE", "PROP", "PRINT", "BOLD", "ITALIC", "UNDERLINE",
                                           "LEFT", "CENTER", "RIGHT", "CUT", "COPY", "PASTE"};

}  // namespace

// ---- the page ----

void frmCSN::BuildToolbar() {
    InitEvaluationResources();
    Toolbar1 = plat::MakeControl<QToolBar>(pnl6, QStringLiteral("Toolbar1"));
    Toolbar1->setIconSize(QSize(16, 16));
    Toolbar1->setMovable(false);
    Toolbar1->setFloatable(false);
    auto button = [this](const char* key, bool checkable) {
        const QString k = QString::fromLatin1(key);
        auto* b = new QToolButton(Toolbar1);
        b->setObjectName(k);
        b->setIcon(QIcon(QStringLiteral(":/evaluation/") + k.toLower() + QStringLiteral(".xpm")));
        b->setAutoRaise(true);
        b->setCheckable(checkable);
        b->setFocusPolicy(Qt::NoFocus);  // the editor keeps the focus
        Toolbar1->addWidget(b);
        buttons_.insert(k, b);
        connect(b, &QToolButton::clicked, this, [this, k] { Toolbar1_ButtonClick(k); });
    };
    button("SAVE", false);
    button("PROP", false);
    button("PRINT", false);

    // The gap of 3500 twips that holds the font lists.
    auto* gap = plat::MakeControl<QWidget>(Toolbar1, QStringLiteral("FontGap"));
    gap->setFixedSize(plat::TwipsToPixelsX(3500), plat::TwipsToPixelsY(330));
    cmbFontName = plat::MakeControl<QComboBox>(gap, QStringLiteral("cmbFontName"));
    cmbFontSize = plat::MakeControl<QComboBox>(gap, QStringLiteral("cmbFontSize"));
    fontKeys_ = new plat::FocusKeyFilter(this);
    for (QComboBox* c : {cmbFontName, cmbFontSize}) {
        c->setEditable(true);
        c->setInsertPolicy(QComboBox::NoInsert);
        fontKeys_->attach(c);
        fontKeys_->attach(c->lineEdit());
    }
    plat::SetGeometryTwips(*cmbFontName, 60, 0, 2412, 315);
    plat::SetGeometryTwips(*cmbFontSize, 2520, 0, 732, 315);
    Toolbar1->addWidget(gap);
    // A click on a listed entry acts at once; typed text only after Enter.
    connect(cmbFontName, &QComboBox::activated, this, [this] { cmbFontName_Click(); });
    connect(cmbFontSize, &QComboBox::activated, this, [this] { cmbFontSize_Click(); });
    fontKeys_->keyDown = [this](QWidget* w, int& key, int) {
        if (key != 13) return;
        key = 0;  // the list does not act on it a second time
        if (w == cmbFontName || w == cmbFontName->lineEdit()) cmbFontName_Click();
        else cmbFontSize_Click();
    };

    button("BOLD", true);
    button("ITALIC", true);
    button("UNDERLINE", true);
    button("LEFT", true);
    button("CENTER", true);
    button("RIGHT", true);
    Toolbar1->addSeparator();
    button("CUT", false);
    button("COPY", false);
    button("PASTE", false);
    buttons_.value(QStringLiteral("LEFT"))->setChecked(true);
}

void frmCSN::SetProtocolPageCaptions() {
    static constexpr int kTips[] = {3327, 3338, 3328, 3329, 3330, 3331, 3332, 3333, 3334, 3335, 3336, 3337};
    for (std::size_t i = 0; i < std::size(kProtocolButtonKeys); ++i)
        buttons_.value(QString::fromLatin1(kProtocolButtonKeys[i]))->setToolTip(T(kTips[i]));
    cmbFontName->setToolTip(T(3325));
    cmbFontSize->setToolTip(T(3326));
}

void frmCSN::FillFontLists() {
    cmbFontName->clear();
    cmbFontName->addItem(QStringLiteral("Arial"));
    cmbFontName->addItems(QFontDatabase::families());
    cmbFontName->setCurrentIndex(0);
    cmbFontSize->clear();
    for (int size = 5; size <= 48; ++size) cmbFontSize->addItem(QString::number(size));
    cmbFontSize->setCurrentIndex(1);
}

// ---- the protocol ----

CsnEvaluationInput frmCSN::CsnInput() const {
    const auto slot = std::size_t(SelectedEnv);
    CsnEvaluationInput in;
    in.ti = StrToSingle(txtTi->text());
    in.deltaTai = DeltaTaiValue();
    in.phi = StrToSingle(txtFii->text());
    in.te = txtTe ? StrToSingle(txtTe->text()) : 0.0f;
    in.tae = StrToSingle(DesignExteriorBox()->text());
    in.airConditioned = optVyt[0]->isChecked();
    in.opaque = optTypSurf[0]->isChecked();
    in.name = Env.EnvName[slot];
    in.fRsi = Env.EnvTempFactor[slot];
    in.mca = Env.CondensateMca;
    in.evaporation = Env.EvaporationText;
    return in;
}

StnEvaluationInput frmCSN::StnInput() const {
    const auto slot = std::size_t(SelectedEnv);
    StnEvaluationInput in;
    in.ti = StrToSingle(txtTi->text());
    in.phi = StrToSingle(txtFii->text());
    in.te = StrToSingle(DesignExteriorBox()->text());
    in.tsi = Env.EnvMinSurfaceTemp[slot];
    in.fRsi = Env.EnvTempFactor[slot];
    in.opaque = optTypSurf[0]->isChecked();
    in.margin = SurfaceTempMargin();
    in.name = Env.EnvName[slot];
    in.mca = Env.CondensateMca;
    in.evaporation = Env.EvaporationText;
    return in;
}

float frmCSN::SurfaceTempMargin() const {
    int mode = 0;
    for (int i = 0; i < int(optVyt.size()); ++i)
        if (optVyt[std::size_t(i)] && optVyt[std::size_t(i)]->isChecked()) mode = i;
    const bool from8 = optE1[0] && optE1[0]->isChecked();
    return kv::SurfaceTempMargin(mode, from8 ? 8.0f : 0.0f);
}

bool frmCSN::WriteCsnProtocol() {
    const CsnEvaluationInput in = CsnInput();
    const CsnEvaluation result = EvaluateCsn(in);
    if (result.refusal != 0) {
        // No verdict on a temperature no calculation has.
        txtVysledek->setPlainText(T(result.refusal));
        return false;
    }
    const std::string bytes = BuildCsnProtocol(in, result, ProtocolText, ProtocolSeparator());
    return LoadProtocolThroughFile(bytes, "evalora.wrk");
}

bool frmCSN::WriteStnProtocol() {
    const StnEvaluationInput in = StnInput();
    const StnEvaluation result = EvaluateStn(in);
    if (result.refusal != 0) {
        // No protocol of values that are not numbers.
        txtVysledek->setPlainText(T(result.refusal));
        return false;
    }
    const std::string bytes = BuildStnProtocol(in, result, ProtocolText, ProtocolSeparator());
    return LoadProtocolThroughFile(bytes, "evalisk.wrk");
}

bool frmCSN::LoadProtocolThroughFile(const std::string& bytes, const char* name) {
    if (!DataDir.endsWith(QLatin1Char('/'))) DataDir += QLatin1Char('/');
    const QString path = DataDir + QString::fromLatin1(name);
    // The data folder may be shared and open to everyone: the work file is
    // made anew, never through what another user put under its name, and
    // read back only while the name still leads to it.
    plat::WorkFile work;
    bool ok = false;
    std::string readBack;
    if (MakeWorkFile(work, path, kWorkFileTakenTextMain) && work.Write(bytes)) {
        if (ProtocolWrittenHook) ProtocolWrittenHook(path);
        ok = work.ReadBack(readBack) && readBack == bytes;  // anything else was not read back whole
    }
    work.Remove();
    if (!ok) {
        // An old protocol must not stay on offer for the new inputs.
        txtVysledek->clear();
        plat::Beep();
        plat::MsgBox(T(306), plat::vbOKOnly | plat::vbCritical, T(28));
        return false;
    }
    txtVysledek->SetTextRtf(readBack);
    return true;
}

// ---- the editor ----

void frmCSN::cmbFontName_Click() {
    if (!FormActivated) return;
    txtVysledek->SetSelFontName(cmbFontName->currentText());
    txtVysledek->setFocus();
}

void frmCSN::cmbFontSize_Click() {
    if (!FormActivated) return;
    txtVysledek->SetSelFontSize(cmbFontSize->currentText());  // a text that is no size does nothing
    txtVysledek->setFocus();
}

void frmCSN::txtVysledek_SelChange() {
    const SelectionToolbarState s = SelectionState(*txtVysledek);
    if (s.fontSize) cmbFontSize->setEditText(ProtocolSizeText(*s.fontSize));
    if (s.fontName) cmbFontName->setEditText(*s.fontName);
    buttons_.value(QStringLiteral("LEFT"))->setChecked(s.alignment == RichAlignment::Left);
    buttons_.value(QStringLiteral("CENTER"))->setChecked(s.alignment == RichAlignment::Center);
    buttons_.value(QStringLiteral("RIGHT"))->setChecked(s.alignment == RichAlignment::Right);
    buttons_.value(QStringLiteral("BOLD"))->setChecked(s.bold);
    buttons_.value(QStringLiteral("ITALIC"))->setChecked(s.italic);
    buttons_.value(QStringLiteral("UNDERLINE"))->setChecked(s.underline);
}

void frmCSN::Toolbar1_ButtonClick(const QString& key) {
    if (key == QLatin1String("SAVE")) {
        const QString path = AskSaveFileName(QString());
        if (!path.isEmpty()) SaveRtfFile(path);
    } else if (key == QLatin1String("PROP")) {
        ShowPageSetup();
    } else if (key == QLatin1String("PRINT")) {
        PrintEvaluation();
    } else if (key == QLatin1String("BOLD")) {
        txtVysledek->SetSelBold(buttons_.value(key)->isChecked());
    } else if (key == QLatin1String("ITALIC")) {
        txtVysledek->SetSelItalic(buttons_.value(key)->isChecked());
    } else if (key == QLatin1String("UNDERLINE")) {
        txtVysledek->SetSelUnderline(buttons_.value(key)->isChecked());
    } else if (key == QLatin1String("LEFT") || key == QLatin1String("CENTER") || key == QLatin1String("RIGHT")) {
        // One of the group is pressed: a click on the pressed one keeps it.
        for (const char* k : {"LEFT", "CENTER", "RIGHT"})
            buttons_.value(QString::fromLatin1(k))->setChecked(key == QLatin1String(k));
        txtVysledek->SetSelAlignment(key == QLatin1String("LEFT")     ? RichAlignment::Left
                                     : key == QLatin1String("CENTER") ? RichAlignment::Center
                                                                      : RichAlignment::Right);
        txtVysledek->setFocus();
    } else if (key == QLatin1String("CUT")) {
        txtVysledek->cut();   // the clipboard gets RTF only
    } else if (key == QLatin1String("COPY")) {
        txtVysledek->copy();
    } else if (key == QLatin1String("PASTE")) {
        txtVysledek->setFocus();
        txtVysledek->paste();  // without RTF on the clipboard nothing changes
    }
}

QString frmCSN::AskSaveFileName(const QString& defaultName) {
    plat::FileDialogOptions options;
    options.fileName = defaultName;
    options.filter = T(3339);
    options.filterIndex = 1;
    options.title = T(3340);
    options.initialDir = plat::GetSetting(AppKey(), QStringLiteral("Data Directory"), QStringLiteral("Directory"),
                                          plat::ProgramFolder() + QStringLiteral("/DAT"));
    options.overwritePrompt = true;
    const plat::FileDialogResult picked = plat::ShowSaveDialog(options);
    return picked ? picked.fileName : QString();
}

bool frmCSN::SaveRtfFile(const QString& path) {
    plat::FileErrorKind error = plat::FileErrorKind::None;
    {
        plat::HourglassGuard hourglass;
        const std::string target = path.toStdString();
        if (plat::IsWriteProtected(target)) {
            error = plat::FileErrorKind::PermissionDenied;
        } else {
            plat::SafeFileWriter out;
            error = out.Open(target);
            if (error == plat::FileErrorKind::None) error = out.Write(txtVysledek->TextRtf() + "\r\n");
            if (error == plat::FileErrorKind::None) error = out.Commit();
        }
    }
    if (error == plat::FileErrorKind::None) return true;
    plat::Beep();
    plat::MsgBox(FileErrorText(error), plat::vbOKOnly | plat::vbExclamation, T(28));
    return false;
}

void frmCSN::ShowPageSetup() { kv::ShowPageSetup(ProtocolPrint, kEvaluationPrinting); }

void frmCSN::PrintEvaluation() {
    txtVysledek->repaint();
    PrintRichTextCommand(*txtVysledek->document(), txtVysledek->textCursor(), ProtocolPrint, kEvaluationPrinting);
}

}  // namespace kv::eval
