#include "calc/app/frm_vypocet.h"

#include "calc/numerics.h"
#include "calc/report/engine_sinks.h"
#include "calc/report/failure_text.h"
#include "calc/text_ids.h"
#include "calc/trn_input.h"
#include "common/solvar_exit.h"
#include "common/text.h"
#include "platform/qt/strings.h"
#include "platform/qt/ui.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QScreen>
#include <QShortcut>
#include <QStyle>

#include <cstdio>
#include <new>
#include <stdexcept>

namespace solvar {

int ExitCode(kv::calc::RunOutcome outcome) {
    using kv::calc::RunOutcome;
    switch (outcome) {
    case RunOutcome::Completed:
        return kv::kSolvarFinished;
    case RunOutcome::NothingToDo:
    case RunOutcome::Busy:
    case RunOutcome::NotStarted:
    case RunOutcome::Refused:
        return kv::kSolvarNotStarted;
    case RunOutcome::Stopped:
    case RunOutcome::Fatal:
    case RunOutcome::Cancelled:
        break;
    }
    return kv::kSolvarNotFinished;
}

std::string CalcText(int id) { return plat::LoadResString(plat::StringTable::Calc, id).toStdString(); }

}  // namespace solvar

namespace {

QString Text(int id) { return plat::LoadResString(plat::StringTable::Calc, id); }

QString TextWithTail(int id, const std::string& tail) { return Text(id) + QString::fromStdString(tail); }

// A path of the file system as a message shows it (UTF-8).
std::string ShownPath(const std::string& path) {
    return path.empty() ? path : QDir::toNativeSeparators(QFile::decodeName(path.c_str())).toStdString();
}

// A platform without a screen (offscreen, minimal: the program run by hand
// or by a script) shows no box that anybody could close.
bool NoScreen() {
    const QString platform = QGuiApplication::platformName();
    return platform == QLatin1String("offscreen") || platform == QLatin1String("minimal");
}

// The message boxes of the calculation: the error icon, one OK button.
// Without a screen the text goes to the error output instead and the program
// goes on as if OK had been pressed, so it never waits for ever.
void ErrorBox(const QString& text) {
    plat::Beep();
    if (!plat::IsTestMode() && NoScreen()) {
        QString line = text;
        line.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        std::fputs(qUtf8Printable(line + QLatin1Char('\n')), stderr);
        std::fflush(stderr);
        return;
    }
    plat::MsgBox(text, plat::vbOKOnly | plat::vbCritical, Text(kv::calc::txt::kBoxTitle));
}

}  // namespace

frmVypocet::frmVypocet(std::vector<std::string> args, std::shared_ptr<const plat::HeldFolder> folder,
                       std::optional<std::string> checkedFolder, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint),
      args_(std::move(args)),
      folder_(std::move(folder)),
      checkedFolder_(std::move(checkedFolder)) {
    setObjectName(QStringLiteral("frmVypocet"));
    setFixedSize(333, 201);
    QFont f(QStringLiteral("MS Sans Serif"));
    f.setPointSize(8);
    setFont(f);

    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setGeometry(16, 14, 32, 32);
    Image1->setPixmap(style()->standardIcon(QStyle::SP_ComputerIcon).pixmap(32, 32));

    lblHeader = new QLabel(this);
    lblHeader->setObjectName(QStringLiteral("lblHeader"));
    lblHeader->setGeometry(64, 12, 215, 20);
    lblHeader->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    QFont bold = f;
    bold.setBold(true);
    lblHeader->setFont(bold);

    lblInfo = new QLabel(this);
    lblInfo->setObjectName(QStringLiteral("lblInfo"));
    lblInfo->setGeometry(64, 34, 215, 20);
    lblInfo->setWordWrap(true);

    // Thin frame strips around the progress bar.
    Panel1 = new QFrame(this);
    Panel2 = new QFrame(this);
    Panel3 = new QFrame(this);
    Panel4 = new QFrame(this);
    const QRect strips[4] = {{14, 70, 304, 2}, {14, 92, 304, 2}, {14, 70, 2, 24}, {316, 70, 2, 24}};
    QFrame* panels[4] = {Panel1, Panel2, Panel3, Panel4};
    for (int i = 0; i < 4; ++i) {
        panels[i]->setObjectName(QStringLiteral("Panel%1").arg(i + 1));
        panels[i]->setFrameShape(QFrame::NoFrame);
        panels[i]->setGeometry(strips[i]);
    }

    ProgressBar = new QProgressBar(this);
    ProgressBar->setObjectName(QStringLiteral("ProgressBar"));
    ProgressBar->setGeometry(16, 72, 300, 20);
    ProgressBar->setRange(0, 100);
    ProgressBar->setValue(0);
    ProgressBar->setTextVisible(false);

    btnStorno = new QPushButton(this);
    btnStorno->setObjectName(QStringLiteral("btnStorno"));
    btnStorno->setGeometry(117, 106, 98, 26);
    connect(btnStorno, &QPushButton::clicked, this, &frmVypocet::btnStornoClick);
    // The cancel button: Esc presses it.
    auto* esc = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    esc->setContext(Qt::WindowShortcut);
    connect(esc, &QShortcut::activated, btnStorno, &QPushButton::click);

    Bevel3 = new QFrame(this);
    Bevel3->setObjectName(QStringLiteral("Bevel3"));
    Bevel3->setFrameShape(QFrame::HLine);
    Bevel3->setFrameShadow(QFrame::Sunken);
    Bevel3->setGeometry(7, 142, 319, 2);

    Label2 = new QLabel(this);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->setGeometry(7, 152, 319, 26);
    Label2->setAlignment(Qt::AlignCenter);
    Label2->setWordWrap(true);
    Label2->setText(QStringLiteral("Výpočet teplot a tlaků vodní páry metodou konečných prvků"));

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(1000);
    connect(Timer1, &QTimer::timeout, this, &frmVypocet::Start);
    Timer2 = new QTimer(this);
    Timer2->setObjectName(QStringLiteral("Timer2"));
    Timer2->setInterval(1000);
    connect(Timer2, &QTimer::timeout, this, &frmVypocet::ShowInitProgress);

    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - QPoint(width() / 2, height() / 2));

    SetStartOff();
    Timer1->start();
    Timer2->start();
}

void frmVypocet::SetStartOff() {
    setWindowTitle(Text(kv::calc::txt::kProgramCaption));
    lblHeader->setText(Text(65181));
    lblInfo->setText(Text(65182));
    btnStorno->setText(Text(65183));
    lblInfo->setToolTip(Text(65153));
    ProgressBar->setToolTip(Text(65154));
    btnStorno->setToolTip(Text(65155));
    startFlag_ = false;
}

void frmVypocet::SetStartOn() { startFlag_ = true; }

void frmVypocet::paintEvent(QPaintEvent* event) {
    QWidget::paintEvent(event);
    SetStartOn();
}

void frmVypocet::ShowInitProgress() { SetProgress(std::min(ProgressBar->value() + 2, 100)); }

void frmVypocet::Start() {
    if (!startFlag_ || running_ || ended_) return;
    ended_ = true;
    Timer1->stop();
    Timer2->stop();
    StartCalculation();
    close();
}

void frmVypocet::StartCalculation() {
    kv::calc::RunParameters params = kv::calc::ParseRunArguments(args_);
    params.folder = folder_;
    params.checkedFolder = checkedFolder_;
    kv::calc::TrnTaskReader reader;
    calcreport::RtfProtocolSink protocol(*this, &solvar::CalcText);
    calcreport::ResultFilesSink results(*this);
    kv::calc::CalcModel model;
    running_ = true;
    infoClock_.start();
    try {
        outcome_ = kv::calc::RunCalculation(params, reader, *this, protocol, results, model);
    } catch (const std::bad_alloc&) {
        // A task too large for the memory of this computer.
        ErrorBox(Text(kv::calc::txt::kErrTooLarge));
        outcome_ = kv::calc::RunOutcome::Fatal;
    } catch (const std::length_error&) {
        ErrorBox(Text(kv::calc::txt::kErrTooLarge));
        outcome_ = kv::calc::RunOutcome::Fatal;
    } catch (const kv::calc::NegativeBaseError&) {
        ErrorBox(Text(kv::calc::txt::kErrNegativeBase));
        outcome_ = kv::calc::RunOutcome::Fatal;
    }
    running_ = false;
    // Whatever ended a run that began (Storno, a fatal error, a failed
    // step), RunCalculation has removed its temporary files under the lock;
    // a refused run touched none, for they may be another run's.
}

void frmVypocet::btnStornoClick() {
    if (running_) {
        // The engine asks right after the next status line and unwinds.
        stornoRequested_ = true;
        return;
    }
    close();
}

// Storno and every other way of closing the window meet here. During the
// run the window must stay: hidden, it would leave a run going on with no
// Storno to press, and the program would end only when the run does. The
// request is taken as Storno, and the window closes once the run has
// unwound (Start). Before the start nothing has run: the window closes, the
// timers stop, and the program ends as a refused run.
void frmVypocet::closeEvent(QCloseEvent* event) {
    if (running_) {
        stornoRequested_ = true;
        event->ignore();
        return;
    }
    ended_ = true;
    Timer1->stop();
    Timer2->stop();
    event->accept();
}

bool frmVypocet::StornoRequested() { return stornoRequested_; }

void frmVypocet::ShowHeader(int textId, const std::string& tail) {
    lblHeader->setText(TextWithTail(textId, tail));
    ApplyPendingInfo();
    if (isVisible()) repaint();
}

void frmVypocet::ApplyPendingInfo() {
    if (!infoPending_) return;
    lblInfo->setText(TextWithTail(pendingInfoId_, pendingInfoTail_));
    infoPending_ = false;
}

void frmVypocet::ShowInfo(int textId, const std::string& tail) {
    pendingInfoId_ = textId;
    pendingInfoTail_ = tail;
    infoPending_ = true;
    if (infoClock_.isValid() && infoClock_.elapsed() < infoIntervalMs_) return;
    infoClock_.restart();
    ApplyPendingInfo();
    // The only point where Storno and Esc are taken during the run.
    QCoreApplication::processEvents();
}

void frmVypocet::SetProgress(int percent) {
    ProgressBar->setValue(std::clamp(percent, 0, 100));
    if (isVisible()) ProgressBar->repaint();
}

void frmVypocet::ShowError(int textId, const std::string& detail) {
    ErrorBox(QString::fromStdString(calcreport::StepErrorText(textId, detail, &solvar::CalcText)));
}

void frmVypocet::FatalError(int textId, const std::string& path) {
    // The engine unwinds right after this; the run's temporary files are then
    // removed and the window closes, which ends the program (exit code 2
    // for a lock that cannot be taken and for a spill file's name that cannot
    // be cleared, both before anything of the task was touched; else 1).
    ErrorBox(QString::fromStdString(calcreport::FatalErrorText(textId, ShownPath(path), &solvar::CalcText)));
}

void frmVypocet::ShowInputError(const kv::calc::InputError& error) {
    kv::calc::InputError shown = error;
    shown.fileName = ShownPath(error.fileName);
    ErrorBox(QString::fromStdString(calcreport::InputErrorText(shown, &solvar::CalcText)) + QStringLiteral("\r\n") +
             Text(kv::calc::txt::kRunEnded));
}

void frmVypocet::ShowLockHolder(int textId, const std::optional<plat::LockHolder>& holder, const std::string& path) {
    QString text = Text(textId);
    if (holder) {
        text = text.arg(QString::fromStdString(holder->host), QString::number(holder->pid),
                        kv::ShortDateTime(QDateTime::fromSecsSinceEpoch(holder->start)));
    }
    if (!path.empty()) text += QStringLiteral("\r\n") + QString::fromStdString(ShownPath(path));
    ErrorBox(text);
}
