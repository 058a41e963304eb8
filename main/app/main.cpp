// Korvex, the main program. The command line is not read.
#include <QApplication>

#include "main/app/korvex_parts.h"
#include "main/core/startup.h"
#include "platform/qt/desktop.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    plat::SetUpDesktop();
    QApplication::setApplicationName(QStringLiteral("Korvex"));
    kv::RegisterKorvexParts();
    kv::Main();
    return QApplication::exec();
}
