#include "main/core/startup.h"

#include <QApplication>
#include <QLabel>

#include "common/files.h"
#include "common/texts.h"
#include "main/core/catalogue_hooks.h"
#include "main/core/frmsplash.h"
#include "main/core/maincommands.h"
#include "main/core/mdimerid.h"
#include "main/core/shared_state.h"
#include "platform/qt/forms.h"
#include "platform/qt/settings.h"
#include "platform/qt/strings.h"
#include "platform/qt/twips.h"
#include "platform/qt/ui.h"

namespace kv {

namespace {
QString Setting(const char* key, const char* def) {
    return plat::GetSetting(AppKey(), QStringLiteral("Settings"), QString::fromLatin1(key),
                            QString::fromLatin1(def));
}
int WholeNumber(const QString& text) {
    bool ok = false;
    const double v = text.trimmed().toDouble(&ok);
    return ok ? int(v) : 0;
}
}  // namespace

MDIMerid* Main() {
    // At the first start the previous version's materials catalogue may be
    // taken over, before anything else of the program runs.
    RunFirstStartCheck();

    plat::SetBusyCursor(true);

    frmUvod& splash = plat::Load<frmUvod>();
    plat::CenterForm(splash);
    splash.Label5->setText(T(930));
    splash.show();
    splash.repaint();
    splash.setTopmost(true);
    splash.Label5->setText(T(15102));
    splash.setProgressTwips(400);
    splash.repaint();
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);

    auto* main = new MDIMerid();
    main->show();

    splash.Label5->setText(T(931));
    splash.setProgressTwips(2000);
    splash.repaint();

    // The splash steps back before any message, so no box hides behind it.
    splash.setTopmost(false);
    if (!FileExists(JoinPath(CatDir, QStringLiteral("KATAL32.MDB")))) {
        plat::Beep();
        plat::MsgBox(T(26) + QStringLiteral("\r\n") + T(27), plat::vbExclamation, T(28));
    } else {
        PreloadMaterialsCatalogue();
    }
    plat::Unload<frmUvod>();

    CountryCode = main->windowTitle().contains(QStringLiteral("SK"), Qt::CaseSensitive)
                      ? QStringLiteral("SK")
                      : QStringLiteral("CZ");
    plat::SetBusyCursor(false);

    HideFirstDialog = WholeNumber(Setting("FirstDialog", "0"));
    if (HideFirstDialog == 0) OpenTaskExtended(QStringLiteral("kvx"));
    return main;
}

}  // namespace kv
