#include "platform/qt/launcher.h"

#include "platform/qt/seam_state.h"
#include "platform/qt/ui.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QUrl>

namespace plat {

namespace {

QString g_programFolder;  // set by tests
Launcher g_launcher;

QString WithoutExe(const QString& name) {
    return name.endsWith(QLatin1String(".exe"), Qt::CaseInsensitive) ? name.chopped(4) : name;
}

QString Clean(const QString& path) {
    QString p = QDir::cleanPath(path);
    while (p.size() > 1 && p.endsWith(QLatin1Char('/'))) p.chop(1);
    return p;
}

// The file of `dir` named `base` without regard to case, with or without
// ".exe"; an exact match first, then an executable file, then any file.
QString LookUp(const QString& dir, const QString& base) {
    const QDir d(dir);
    const QFileInfo exact(d.filePath(base));
    if (exact.isFile()) return exact.absoluteFilePath();
    const QString wanted = WithoutExe(base);
    QString any;
    for (const QFileInfo& fi : d.entryInfoList(QDir::Files | QDir::Hidden | QDir::System)) {
        if (WithoutExe(fi.fileName()).compare(wanted, Qt::CaseInsensitive) != 0) continue;
        if (fi.isExecutable()) return fi.absoluteFilePath();
        if (any.isEmpty()) any = fi.absoluteFilePath();
    }
    return any;
}

int Launch(LaunchRequest req) {
    auto& state = detail::State();
    const bool testMode = IsTestMode();
    if (testMode) state.launches.push_back(req);
    if (req.kind != LaunchRequest::Document && req.program.isEmpty()) return -1;
    if (g_launcher) return g_launcher(req);
    if (testMode && !state.allowRealPrograms) {
        detail::Fail(QStringLiteral("unscripted program start: %1 %2")
                         .arg(req.name, req.args.join(QLatin1Char(' '))));
        return -1;
    }
    switch (req.kind) {
    case LaunchRequest::Start:
        return QProcess::startDetached(req.program, req.args, QDir::currentPath()) ? 1 : 0;
    case LaunchRequest::Wait: {
        QProcess p;
        p.setProcessChannelMode(QProcess::ForwardedChannels);
        if (!req.environment.isEmpty()) {
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            for (const QString& variable : req.environment) {
                const qsizetype eq = variable.indexOf(QLatin1Char('='));
                if (eq > 0) env.insert(variable.left(eq), variable.mid(eq + 1));
            }
            p.setProcessEnvironment(env);
        }
        p.start(req.program, req.args);
        if (!p.waitForStarted(-1)) return -1;
        p.waitForFinished(-1);
        return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : kProgramCrashed;
    }
    case LaunchRequest::Document: {
        const QUrl url = QUrl::fromUserInput(req.name, QDir::currentPath(), QUrl::AssumeLocalFile);
        return QDesktopServices::openUrl(url) ? 1 : 0;
    }
    }
    return -1;
}

}  // namespace

namespace detail {
void ResetLauncher() {
    g_programFolder.clear();
    g_launcher = nullptr;
}
}  // namespace detail

QString ProgramFolder() {
    if (!g_programFolder.isEmpty()) return g_programFolder;
    if (QCoreApplication::instance()) return Clean(QCoreApplication::applicationDirPath());
    return Clean(QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath().section(QLatin1Char('/'), 0, -2));
}

void SetProgramFolder(const QString& folder) {
    g_programFolder = folder.isEmpty() ? QString() : Clean(folder);
}

QString FindProgram(const QString& name) {
    // Paths may come with backslashes, as the programs build them from the
    // program folder ("<folder>\nordena.exe").
    QString path = name.trimmed();
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (path.isEmpty()) return QString();
    const int slash = int(path.lastIndexOf(QLatin1Char('/')));
    if (slash < 0) return LookUp(ProgramFolder(), path);
    const QString dir = slash == 0 ? QStringLiteral("/") : path.left(slash);
    const QString base = path.mid(slash + 1);
    if (base.isEmpty()) return QString();
    return LookUp(dir, base);
}

bool ProgramExists(const QString& name) { return !FindProgram(name).isEmpty(); }

bool StartProgram(const QString& name, const QStringList& args) {
    return Launch({LaunchRequest::Start, name, FindProgram(name), args, {}}) > 0;
}

int RunAndWait(const QString& name, const QStringList& args) {
    return Launch({LaunchRequest::Wait, name, FindProgram(name), args, {}});
}

int RunAndWait(const QString& name, const QStringList& args, const QStringList& environment) {
    return Launch({LaunchRequest::Wait, name, FindProgram(name), args, environment});
}

bool OpenDocument(const QString& pathOrUrl) {
    return Launch({LaunchRequest::Document, pathOrUrl, pathOrUrl, {}, {}}) > 0;
}

void SetLauncher(Launcher launcher) { g_launcher = std::move(launcher); }

}  // namespace plat
