// Draws the main window with one open task into a PNG, without a screen:
//   KorvexScreenshot <out.png>
// Run by scripts/screenshot.sh with a settings folder of its own.
#include <QApplication>
#include <QDir>
#include <QLocale>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTemporaryDir>
#include <cstdio>

#include "main/core/mdimerid.h"
#include "main/core/startup.h"
#include "main/core/taskopen.h"
#include "main/core/taskwindow.h"
#include "main/panel/mdichildmerid.h"
#include "platform/core/files.h"
#include "platform/qt/settings.h"
#include "platform/qt/twips.h"

// Task files go in whole, through the same replacement as the programs'.
static void Touch(const QString& path, const QByteArray& bytes) {
    plat::ReplaceFileAtomically(path.toStdString(), std::string_view(bytes.constData(), size_t(bytes.size())));
}

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: KorvexScreenshot <out.png>\n");
        return 2;
    }
    QApplication app(argc, argv);
    // The users' own locale: Czech dates in the status bar and the date label.
    QLocale::setDefault(QLocale(QLocale::Czech, QLocale::Czechia));
    QTemporaryDir work;
    const QString data = work.path() + QStringLiteral("/DAT");
    QDir().mkpath(data);
    // A catalogue folder with a catalogue, so the start asks nothing.
    Touch(work.path() + QStringLiteral("/KATAL32.MDB"), "");
    const QString app2017 = QString::fromLatin1(plat::kAppKey);
    plat::SaveSetting(app2017, QStringLiteral("Catalogue Directory"), QStringLiteral("CatDirectory"), work.path());
    plat::SaveSetting(app2017, QStringLiteral("Data Directory"), QStringLiteral("Directory"), data);
    plat::SaveSetting(app2017, QStringLiteral("Window Position"), QStringLiteral("Left"), QStringLiteral("0"));
    plat::SaveSetting(app2017, QStringLiteral("Window Position"), QStringLiteral("Top"), QStringLiteral("0"));
    plat::SaveSetting(app2017, QStringLiteral("Window Size"), QStringLiteral("Width"), QStringLiteral("18000"));
    plat::SaveSetting(app2017, QStringLiteral("Window Size"), QStringLiteral("Height"), QStringLiteral("10500"));
    plat::SaveSetting(app2017, QStringLiteral("Settings"), QStringLiteral("Background"), QStringLiteral("0"));
    // No start dialog: it would wait for a user.
    plat::SaveSetting(app2017, QStringLiteral("Settings"), QStringLiteral("FirstDialog"), QStringLiteral("1"));

    const QString task = data + QStringLiteral("/roh_steny.kvx");
    Touch(task, "@#$%^&*\r\nVn\xec" "j\x9a\xed roh obvodov\xe9 st\xec" "ny\r\n");
    Touch(data + QStringLiteral("/roh_steny.DT1"), QByteArray(226, '\0'));

    kv::RegisterTaskPanel();
    kv::MDIMerid* main = kv::Main();
    // Larger than the small screen of the offscreen platform allows at start.
    main->resize(1240, 800);
    kv::TaskWindow* w = kv::OpenExistingTaskFile(task, kv::ExistingTaskOpening::Recent);
    if (!w) {
        std::fprintf(stderr, "the task did not open\n");
        return 1;
    }
    if (auto* sub = qobject_cast<QMdiSubWindow*>(w->form()->parentWidget())) sub->move(8, 8);
    for (int i = 0; i < 5; ++i) QApplication::processEvents();
    if (!main->grab().save(QString::fromLocal8Bit(argv[1]))) {
        std::fprintf(stderr, "cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
