// Nordena: the required values of the Czech thermal-protection standard.
// Started without arguments, or with "1" to leave only the temperature
// factor; answers a waiting caller through the answer files.
#include "requirements/nordena_form.h"
#include "requirements/program_start.h"

#include "platform/qt/desktop.h"
#include "platform/qt/forms.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    plat::SetUpDesktop();
    QApplication::setApplicationName(QStringLiteral("Nordena"));
    kv::req::SetUpRequirementProgram(QStringLiteral("CZ"));
    kv::req::CommandLine = kv::req::JoinArguments(QApplication::arguments().mid(1));
    plat::DefaultInstance<kv::nordena::frmRequire>().show();
    return QApplication::exec();
}
