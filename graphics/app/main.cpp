// Pictar: shows the model and the results of one task. Started by the task
// panel with the task stem and "/N", the first view; every argument joins
// the command line with a blank between.
#include <QApplication>

#include "graphics/frmgrafika.h"
#include "graphics/pictar.h"
#include "graphics/rendering_hooks.h"
#include "platform/qt/desktop.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    plat::SetUpDesktop();
    QApplication::setApplicationName(QStringLiteral("Pictar"));
    kv::graphics::SetUpPictarProgram();
    kv::graphics::RegisterRenderingHooks();

    QStringList args = QApplication::arguments();
    args.removeFirst();
    frmGrafika* window = kv::graphics::StartPictar(kv::graphics::PictarCommandLine(args));
    if (!window) return 0;
    return app.exec();
}
