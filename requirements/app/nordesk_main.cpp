// Nordesk: the required values of the Slovak thermal-protection standard.
// Started without arguments, or with "1" to leave only the surface
// temperature; answers a waiting caller through the answer files.
#include "requirements/nordesk_form.h"
#include "requirements/program_start.h"

#include "platform/qt/desktop.h"
#include "platform/qt/forms.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    plat::SetUpDesktop();
    QApplication::setApplicationName(QStringLiteral("Nordesk"));
    kv::req::SetUpRequirementProgram(QStringLiteral("SK"));
    kv::req::CommandLine = kv::req::JoinArguments(QApplication::arguments().mid(1));
    plat::DefaultInstance<kv::nordesk::frmRequire>().show();
    return QApplication::exec();
}
