// The help viewer: the HTML help pages of the program folder's "help" folder
// in a window of our own.
#pragma once

#include <QString>
#include <QWidget>

class QTextBrowser;

namespace kv {

class HelpWindow : public QWidget {
    Q_OBJECT
public:
    explicit HelpWindow(QWidget* owner);
    QTextBrowser* browser() const { return browser_; }
    // Shows `page` of the help folder; a missing page is told in the window.
    void showPage(const QString& page);

protected:
    // Esc closes the viewer, as it closes the programs' other windows.
    void keyPressEvent(QKeyEvent* event) override;

private:
    QTextBrowser* browser_;
};

// Folder of the help pages: "help" in the program folder unless set.
QString HelpFolder();
void SetHelpFolder(const QString& folder);

// The contents (start page) and the index of the help.
inline const char* const kHelpStartPage = "index.html";
inline const char* const kHelpIndexPage = "rejstrik.html";

// Opens the help viewer (one window for the whole program) at the start
// page or at the index; the viewer stays above its owner.
HelpWindow* ShowHelpContents(QWidget* owner);
HelpWindow* ShowHelpIndex(QWidget* owner);
// The open help viewer, or null.
HelpWindow* OpenHelpWindow();
// Closes the help viewer (when the main program ends).
void CloseHelpWindows();

}  // namespace kv
