// Pagemo: shows, edits and prints the calculation protocol named on its
// command line ("<stem>OUT" and "/y" or "/n") and starts the evaluation
// programs on the same task. A start-up that cannot show the protocol ends
// after its message.
#include "platform/qt/desktop.h"
#include "viewer/frmvystup.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    plat::SetUpDesktop();
    QApplication::setApplicationName(QStringLiteral("Pagemo"));
    kv::UseViewerTables();

    QStringList args = QApplication::arguments();
    args.removeFirst();
    if (!kv::StartProtocolViewer(args)) return 0;
    QApplication::setQuitOnLastWindowClosed(true);
    return QApplication::exec();
}
