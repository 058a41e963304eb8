// Korvex, the main program. The command line is not read.
#include <QApplication>

#include "main/catalogues/register.h"
#include "main/core/startup.h"
#include "main/input/register_editors.h"
#include "main/panel/mdichildmerid.h"
#include "platform/qt/desktop.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    plat::SetUpDesktop();
    QApplication::setApplicationName(QStringLiteral("Korvex"));
    kv::RegisterTaskPanel();
    kv::RegisterCatalogues();
    kv::RegisterInputEditors();
    kv::Main();
    return QApplication::exec();
}
