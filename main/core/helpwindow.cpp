#include "main/core/helpwindow.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QPointer>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

namespace kv {

namespace {
QString g_helpFolder;
QPointer<HelpWindow> g_help;
}  // namespace

QString HelpFolder() {
    if (!g_helpFolder.isEmpty()) return g_helpFolder;
    return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("help"));
}

void SetHelpFolder(const QString& folder) { g_helpFolder = folder; }

HelpWindow::HelpWindow(QWidget* owner) : QWidget(owner, Qt::Window) {
    setObjectName(QStringLiteral("HelpWindow"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Korva 2017 – nápověda"));
    browser_ = new QTextBrowser(this);
    browser_->setObjectName(QStringLiteral("browser"));
    browser_->setOpenLinks(true);
    browser_->setOpenExternalLinks(false);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(browser_);
    resize(720, 560);
}

void HelpWindow::showPage(const QString& page) {
    const QString folder = HelpFolder();
    const QString path = QDir(folder).filePath(page);
    browser_->setSearchPaths({folder});
    if (QFileInfo(path).isFile()) {
        browser_->setSource(QUrl::fromLocalFile(path));
    } else {
        browser_->setHtml(QStringLiteral("<h2>Nápověda není k dispozici</h2>"
                                         "<p>Soubor nápovědy %1 nebyl nalezen. "
                                         "Nainstalujte znovu celý program.</p>")
                              .arg(path.toHtmlEscaped()));
    }
}

void HelpWindow::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

static HelpWindow* ShowHelpAt(QWidget* owner, const QString& page) {
    // A task panel's window is the main window, so closing the panel keeps the help.
    if (!g_help) g_help = new HelpWindow(owner ? owner->window() : nullptr);
    g_help->showPage(page);
    g_help->show();
    g_help->raise();
    g_help->activateWindow();
    return g_help;
}

HelpWindow* ShowHelpContents(QWidget* owner) {
    return ShowHelpAt(owner, QString::fromLatin1(kHelpStartPage));
}

HelpWindow* ShowHelpIndex(QWidget* owner) {
    return ShowHelpAt(owner, QString::fromLatin1(kHelpIndexPage));
}

HelpWindow* OpenHelpWindow() { return g_help; }

void CloseHelpWindows() {
    if (g_help) g_help->close();
}

}  // namespace kv
