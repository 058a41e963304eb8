// Solvar: computes one task. Started by the task panel with the stem and
// five switches; shows its progress window, runs the calculation from the
// window's first timer tick, and ends with exit code 0 when the calculation
// ran to its end, 2 when it was refused before it touched any file, 1 when
// it began and did not finish (solvar::ExitCode).
#include "calc/app/frm_vypocet.h"
#include "calc/text_ids.h"
#include "common/solvar_exit.h"

#include "platform/qt/desktop.h"
#include "platform/qt/strings.h"

#include <QApplication>
#include <QFile>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    // Each parameter as the command line gives it; the file names in the
    // stem stay in the file system's bytes.
    std::vector<std::string> args;
    for (int i = 1; i < argc; ++i) args.emplace_back(argv[i]);
    // The task's folder is taken up before anything else, so the run works
    // in the folder the panel looked at just before it started the program,
    // whatever is put under its name later; and only where it is the very
    // folder the panel checked (a folder swapped for another before this
    // start refuses the run). Started by hand, the program is handed none.
    auto folder = kv::calc::HoldTaskFolder(args.empty() ? std::string() : args[0]);
    std::optional<std::string> checkedFolder;
    if (const char* identity = std::getenv(kv::kTaskFolderVariable)) checkedFolder = identity;

    QApplication app(argc, argv);
    plat::SetUpDesktop();
    QApplication::setApplicationName(QStringLiteral("Solvar"));
    plat::SetStringTable(plat::StringTable::Calc);
    // The desktop adds the program's name to the title of each of its
    // windows (a message box "Chyba — Korvex 2017 : Výpočet"), so it is the
    // progress window's Czech caption, which then stands alone.
    QApplication::setApplicationDisplayName(plat::LoadResString(kv::calc::txt::kProgramCaption));
    app.setProperty("helpFile", QStringLiteral("Korvex.chm"));

    frmVypocet form(std::move(args), std::move(folder), std::move(checkedFolder));
    form.show();
    app.exec();
    return solvar::ExitCode(form.outcome());
}
