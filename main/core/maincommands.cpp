#include "main/core/maincommands.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>

#include "common/files.h"
#include "common/texts.h"
#include "main/core/frmdirdat.h"
#include "main/core/opentasks.h"
#include "main/core/frmfirst.h"
#include "main/core/catalogue_hooks.h"
#include "main/core/frminfo3.h"
#include "main/core/frmoaplikaci.h"
#include "main/core/frmsetkat.h"
#include "main/core/frmvolby.h"
#include "main/core/helpwindow.h"
#include "main/core/mdimerid.h"
#include "main/core/shared_state.h"
#include "main/core/taskopen.h"
#include "main/core/taskwindow.h"
#include "platform/core/files.h"
#include "platform/qt/forms.h"
#include "platform/qt/launcher.h"
#include "platform/qt/settings.h"
#include "platform/qt/strings.h"
#include "platform/qt/twips.h"
#include "platform/qt/ui.h"

namespace kv {

namespace {

void Box(const QString& text, int icon) {
    plat::Beep();
    plat::MsgBox(text, icon, T(28));
}

bool ExistsNoCase(const QString& path) { return plat::FileExistsNoCase(path.toStdString()); }

}  // namespace

void CatalogueItemClick(int index) {
    switch (index) {
    case 0: {
        const QString index = JoinPath(DetailCatDir, QStringLiteral("Korvex")) + QStringLiteral(".MKF");
        if (!ExistsNoCase(index)) {
            Box(T(1043) + kCrLf + T(1044) + kCrLf + kCrLf + T(1042), plat::vbExclamation);
            return;
        }
        const auto resolved = plat::ResolveNoCase(index.toStdString());
        if (plat::CheckRegularFile(resolved.value_or(index.toStdString()), plat::LinkRule::Follow) !=
            plat::FileErrorKind::None) {
            Box(T(1040) + kCrLf + T(1041) + kCrLf + kCrLf + T(1042), plat::vbExclamation);
            return;
        }
        ShowDetailCatalogue();
        return;
    }
    case 1:
        BrowseMaterialsCatalogue(QApplication::activeWindow());
        return;
    case 3:
        if (!ExistsNoCase(JoinPath(BoundaryCatDir, QStringLiteral("OPODM32.MDB")))) {
            Box(T(244) + kCrLf + T(97), plat::vbExclamation);
            return;
        }
        BrowseBoundaryCatalogue();
        return;
    case 5:
        ShowCatalogueSettings();
        return;
    default:
        return;
    }
}

void HelpMenuOpening(QAction* mnuPozCSN, QAction* mnuPozSTN) {
    if (mnuPozCSN) mnuPozCSN->setEnabled(plat::ProgramExists(QStringLiteral("nordena.exe")));
    if (mnuPozSTN) mnuPozSTN->setEnabled(plat::ProgramExists(QStringLiteral("nordesk.exe")));
}

void HelpItemClick(int index, QWidget* owner) {
    switch (index) {
    case 0: ShowHelpContents(owner); break;
    case 1: ShowHelpIndex(owner); break;
    case 5: {
        frmO_aplikaci& about = plat::Load<frmO_aplikaci>();
        plat::CenterForm(about);
        plat::ShowModal(about);
        plat::Unload<frmO_aplikaci>();
        break;
    }
    default: break;
    }
}

// A program of the suite that is missing from the program folder, or does
// not start, is reported; the main program goes on.
static void StartOrReport(const QString& program, const QStringList& args) {
    if (plat::StartProgram(program, args)) return;
    const QString name = program.section(QLatin1Char('.'), 0, 0);
    if (!plat::ProgramExists(program))
        ShowWarning(T(2216).arg(name), T(308));
    else
        ShowWarning(T(2217).arg(name), T(308));
}

void StartRequirementProgram(const QString& program) { StartOrReport(program, {}); }

void EvaluateActiveTask(const QString& program) {
    TaskWindow* active = ActiveTaskWindow();
    if (!active) return;
    // The results are read in the task's own folder; where its name leads
    // elsewhere now, what stands there is not the task's to evaluate, and
    // without the folder the advice to compute again is no help.
    const QString stem = WorkingTaskStem(*active);
    if (ReportTaskFolderGone(stem + QStringLiteral("kvx"), T(76))) return;
    if (!ExistsNoCase(stem + QStringLiteral("CSN"))) {
        ShowWarning(T(321), T(322));
        return;
    }
    // The program finds the task by its folder's name, which leads to the
    // task's folder as just seen; the stem travels as one argument, blanks
    // and all.
    StartOrReport(program, {ShownTaskPath(stem)});
}

QString MakerPageSetting(const QString& key) {
    return plat::GetSetting(QString::fromLatin1(plat::kAppKey), QStringLiteral("Settings"), key)
        .trimmed();
}

void OpenMakerPage(const QString& key) {
    const QString address = MakerPageSetting(key);
    if (!address.isEmpty()) plat::OpenDocument(address);
}

// ---- the start dialog and the directory dialogs ----

void OpenTaskExtended(const QString& extension) {
    frmFirst& dlg = plat::Load<frmFirst>();
    plat::ShowModal(dlg);
    const QString fn = dlg.txtFN->text().trimmed();
    const QString dir = dlg.txtDir->text().trimmed();
    plat::Unload<frmFirst>();
    if (fn.isEmpty()) return;
    if (dir.isEmpty()) OpenExistingTaskFile(fn, ExistingTaskOpening::Extended);
    else CreateNewTask(fn, dir, extension);
}

void ShowTaskDirDialog() {
    frmDirDat& dlg = plat::Load<frmDirDat>();
    plat::CenterForm(dlg);
    plat::ShowModal(dlg);
    plat::Unload<frmDirDat>();
}

// ---- the option dialogs ----

namespace {

template <class F> void ShowOptionForm() {
    F& dlg = plat::Load<F>();
    plat::CenterForm(dlg);
    plat::ShowModal(dlg);
    plat::Unload<F>();
}

}  // namespace

void ShowOptionsDialog(int which) {
    switch (which) {
    case 1: ShowOptionForm<frmVolby4>(); break;
    case 2: ShowInputOptions(false); break;
    case 3: ShowOptionForm<frmVolby2>(); break;
    default: break;
    }
}

void ShowInputOptions(bool fromEditor) {
    frmVolby& dlg = plat::Load<frmVolby>();
    plat::CenterForm(dlg);
    if (fromEditor) {
        // Date and name stay as they are; OK stores them unchanged.
        dlg.chkDatum->setEnabled(false);
        dlg.chkJmeno->setEnabled(false);
        dlg.txtJmeno->setEnabled(false);
        dlg.lblJmeno->setEnabled(false);
    }
    plat::ShowModal(dlg);
    plat::Unload<frmVolby>();
}

void ShowCatalogueSettings() { ShowOptionForm<frmSetKat>(); }

void ChooseTaskDirectory() {
    frmDirDat2& dlg = plat::Load<frmDirDat2>();
    plat::CenterForm(dlg);
    plat::ShowModal(dlg);
    plat::Unload<frmDirDat2>();
}

}  // namespace kv
