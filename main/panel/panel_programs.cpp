#include "main/panel/panel_programs.h"

#include <QStringList>

#include "common/files.h"
#include "common/texts.h"
#include "main/core/frminfo3.h"
#include "main/core/shared_state.h"
#include "main/core/opentasks.h"
#include "main/core/taskopen.h"
#include "platform/core/files.h"
#include "platform/qt/launcher.h"
#include "platform/qt/ui.h"

namespace kv {

namespace {

// The file of the task under the name in any case, else the name as built.
QString ProgramsTaskFile(const QString& path) {
    const std::string p = U8(path);
    const auto found = plat::ResolveNoCase(p);
    return found ? QString::fromStdString(*found) : path;
}

}  // namespace

int GraphicsViewOfItem(int index) {
    switch (index) {
    case 0: return 0;
    case 1: return 1;
    case 3: return 2;
    case 4: return 3;
    case 5: return 7;
    case 7: return 4;
    case 8: return 5;
    case 9: return 8;
    default: return -1;
    }
}

void ReportProgramNotStarted(const QString& name) { ShowWarning(T(2217).arg(name), T(308)); }

void StartGraphics(const QString& stem, int view) {
    // Pictar would only say that it finds no input; the folder is named here
    // and nothing is started.
    if (ReportTaskFolderGone(stem + QStringLiteral("kvx"), T(76))) return;
    const QString program = QStringLiteral("PICTAR.EXE");
    if (!plat::ProgramExists(program)) {
        ShowWarning(T(307), T(308));
        return;
    }
    // Pictar finds the task by its folder's name, which leads to the task's
    // folder as just seen.
    if (!plat::StartProgram(program, {ShownTaskPath(stem), QStringLiteral("/%1").arg(view)}))
        ReportProgramNotStarted(QStringLiteral("Pictar"));
}

void ShowProtocolCommand(const QString& stem) {
    // The protocol may well exist where the folder has gone, and the one
    // under the folder's name after another folder was put there is not the
    // task's: the folder is named, and the absence of a protocol and the
    // advice to compute are said only where it stands.
    if (ReportTaskFolderGone(stem + QStringLiteral("kvx"), T(76))) return;
    if (ReportNotARegularTaskFile({stem + QStringLiteral("OUT")}, T(76))) return;
    if (!FileExists(stem + QStringLiteral("OUT"))) {
        ShowWarning(T(319), T(320));
        return;
    }
    ShowProtocol(stem);
}

void ShowProtocol(const QString& stem) {
    if (AutoShowProtocol == 0) return;
    // The protocol as the disk spells it, by the folder's name: the program
    // that shows it opens it by that name.
    const QString protocol = ShownTaskPath(ProgramsTaskFile(stem + QStringLiteral("OUT")));
    if (PreferInternalEditor != 0) {
        const QString viewer = QStringLiteral("PAGEMO.EXE");
        if (!plat::ProgramExists(viewer)) {
            ShowWarning(T(323), T(308));
            return;
        }
        const QString print = AllowPrint != 0 ? QStringLiteral("/y") : QStringLiteral("/n");
        if (!plat::StartProgram(viewer, {protocol, print})) ReportProgramNotStarted(QStringLiteral("Pagemo"));
        return;
    }
    // "WRITE" is the desktop's own application for the protocol; only the
    // exact capitals mean it.
    const bool started = ProtocolEditor == QLatin1String(kSystemWordProcessor)
                             ? plat::OpenDocument(protocol)
                             : plat::StartProgram(ProtocolEditor, {protocol});
    if (started) return;
    plat::Beep();
    plat::MsgBox(T(324), plat::vbExclamation, T(28));
}

}  // namespace kv
