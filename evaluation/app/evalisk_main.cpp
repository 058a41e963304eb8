// Evalisk: the evaluation of a computed task by the Slovak standard.
// Started with the task stem (the task file's path up to its dot) as its
// command line; reads the task's stem.csn and leads through the wizard.
#include "evaluation/evaluation_start.h"
#include "evaluation/frmcsn.h"
#include "platform/qt/desktop.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    plat::SetUpDesktop();
    QApplication::setApplicationName(QStringLiteral("Evalisk"));
    kv::eval::frmCSN* form = kv::eval::StartEvaluationProgram(kv::eval::kEvaliskWizard, QApplication::arguments().mid(1));
    if (!form) return 0;
    form->show();
    return QApplication::exec();
}
