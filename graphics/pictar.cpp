#include "graphics/pictar.h"

#include <QApplication>

#include "common/files.h"
#include "common/numbers.h"
#include "graphics/frmgrafika.h"
#include "graphics/pictar_hooks.h"
#include "graphics/picture_output.h"
#include "graphics/view_dialog_calls.h"
#include "platform/qt/strings.h"

namespace kv::graphics {

PictarHooks& Hooks() {
    static PictarHooks hooks;
    return hooks;
}

QString PictarCommandLine(const QStringList& arguments) { return arguments.join(QLatin1Char(' ')); }

void SetUpPictarProgram() {
    plat::SetStringTable(plat::StringTable::Graphics);
    kv::FileErrorTitleId = 223;
    kv::DetermineDecimalIsDot();
    InstallPictureOutput();
    InstallViewDialogs();
}

frmGrafika* StartPictar(const QString& commandLine) {
    auto* window = new frmGrafika();
    window->setAttribute(Qt::WA_DeleteOnClose);
    if (!window->LoadFromCommandLine(commandLine)) {
        delete window;
        return nullptr;
    }
    window->ShowStart();
    return window;
}

}  // namespace kv::graphics
