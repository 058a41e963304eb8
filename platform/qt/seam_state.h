// Internal to kv_plat_qt: the test-mode state shared by the seams (scripts
// queued by tests and the record of what was shown).
#pragma once

#include "platform/qt/test_seams.h"

#include <deque>
#include <optional>

namespace plat::detail {

struct FileScript {
    enum Kind { Open, Save, Cancel } kind = Cancel;
    QString fileName;
    int filterIndex = 1;
    std::function<void()> whileOpen;  // runs before the dialog answers
};
struct MsgBoxScript {
    int answer = 0;
    std::function<void()> whileOpen;  // runs before the box answers
};
struct FontScript { bool accept = false; QFont font; QColor colour; };
struct ColourScript { bool accept = false; QColor colour; };
struct ModalScript { std::function<void(QWidget&)> act; QString formClass; };

struct TestState {
    std::deque<MsgBoxScript> msgBox;
    std::deque<std::optional<QString>> inputBox;   // nullopt = cancel
    std::deque<FileScript> fileDialog;
    std::deque<QString> folderDialog;
    std::deque<test::PrintDialogScript> printDialog;
    std::deque<FontScript> fontDialog;
    std::deque<ColourScript> colourDialog;
    std::deque<ModalScript> modal;

    test::Records<test::ShownMessage> messages;
    test::Records<test::ShownInput> inputs;
    test::Records<test::ShownFileDialog> fileDialogs;
    test::Records<test::ShownDialog> dialogs;
    QStringList forms;
    int beeps = 0;
    QStringList missingStrings;
    test::Records<LaunchRequest> launches;
    bool allowRealPrograms = false;
    QString printFolder;
    int paperWidthTwips = 0, paperHeightTwips = 0;  // 0: the printer's own paper
    test::Records<test::PrintedJob> printedJobs;
    test::Records<PrintDialogOptions> printDialogs;
    double dpiX = 0, dpiY = 0;

    std::function<void(const std::string&)> failureHook;
};

TestState& State();
// Reports a misuse of the seams in test mode (fails the running test).
void Fail(const QString& what);

// Launcher and program folder reset (launcher.cpp).
void ResetLauncher();
// Drops the program's printer, so the next test starts from a fresh one (printer.cpp).
void ResetPrinter();
// Frames read from the desktop again (twips.cpp, test::DelayWindowFrames).
void ResetFrames();

}  // namespace plat::detail
