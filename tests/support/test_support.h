// Shared helpers for the test executables.
#pragma once

#include "platform/qt/settings.h"
#include "platform/qt/twips.h"
#include "tests/support/hang_guard.h"

#include <QCoreApplication>
#include <QFocusEvent>
#include <QLocale>
#include <QWidget>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <map>
#include <mutex>
#include <ostream>
#include <string>
#include <thread>

// Readable QString in test failure messages (gtest finds it by the type).
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace kvtest {

// Runs `body` twice: once with the system decimal separator '.', once with ','.
// The argument is the separator in force, so expectations can be built from it.
void ForEachDecimalSeparator(const std::function<void(QChar sep)>& body);

// Makes `sep` the system decimal separator until the guard goes out of scope.
class DecimalSeparatorScope {
public:
    explicit DecimalSeparatorScope(QChar sep);
    ~DecimalSeparatorScope();
    DecimalSeparatorScope(const DecimalSeparatorScope&) = delete;
    DecimalSeparatorScope& operator=(const DecimalSeparatorScope&) = delete;
private:
    QLocale saved_;
};

// Makes `locale` the system's (its date and number forms) until the guard
// goes out of scope; QLocale::c() stands for a machine without a locale.
class LocaleScope {
public:
    explicit LocaleScope(const QLocale& locale);
    ~LocaleScope();
    LocaleScope(const LocaleScope&) = delete;
    LocaleScope& operator=(const LocaleScope&) = delete;
private:
    QLocale saved_;
};

// Makes `name` the C library's LC_NUMERIC (the decimal separator strtod,
// printf and std::to_string use; a Qt program runs with the user's) until
// the guard goes out of scope. active() is false when the machine lacks the
// locale; LC_NUMERIC is then left as it was.
class NumericLocaleScope {
public:
    explicit NumericLocaleScope(const char* name = "cs_CZ.UTF-8");
    ~NumericLocaleScope();
    NumericLocaleScope(const NumericLocaleScope&) = delete;
    NumericLocaleScope& operator=(const NumericLocaleScope&) = delete;
    bool active() const { return active_; }
private:
    std::string saved_;
    bool active_ = false;
};

// Folder of the source tree (for fixtures under tests/).
QString SourceDir();

// Reads a whole file as bytes; empty when missing.
std::string ReadBytes(const QString& path);
// Writes bytes to a file, creating its folder.
void WriteBytes(const QString& path, const std::string& bytes);
// Every file of a folder (hidden ones too) by name, with its bytes: taken
// before and after an operation, it shows whatever changed, appeared or went.
std::map<QString, std::string> FolderFiles(const QString& dir);
// Every entry under a folder, in its subfolders too, by its path relative to
// it: a file with its bytes, a folder as "(folder)". Taken before and after,
// it shows whatever was made anywhere under it, changed or removed.
std::map<QString, std::string> FolderTree(const QString& dir);

// A deadline for work that runs on the test's own thread and may hang
// there (a layout or print loop that no longer ends): if the guard is still
// alive `limit` (kHangGuard) after it was made, the test cannot be failed
// the ordinary way, so the executable ends at once with a message naming
// the test and `what`, instead of at CTest's timeout. Work that can run on a
// thread of its own is better given a deadline there, which lets the other
// tests go on.
class HangGuard {
public:
    HangGuard(std::chrono::seconds limit, std::string what);
    ~HangGuard();
    HangGuard(const HangGuard&) = delete;
    HangGuard& operator=(const HangGuard&) = delete;
private:
    std::mutex mutex_;
    std::condition_variable done_;
    bool ended_ = false;
    std::thread watcher_;
};

// A deadline for work that can run on a thread of its own (an open that
// may wait for ever, as of a named pipe): runs `work` there and waits at
// most `limit`. True when it ended in time; otherwise `release` is called
// (it ends what the work waits on: the pipe opened from here) and the work
// is waited for once more, so nothing of it outlives the test.
bool EndsWithin(std::chrono::seconds limit, const std::function<void()>& work,
                const std::function<void()>& release);

// EndsWithin for work that must not wait on the named pipe `pipe`: past the
// deadline the pipe is opened from here again and again until the work has
// ended, which lets every open of it go on (and every read then end).
bool EndsWithinBesidePipe(std::chrono::seconds limit, const std::string& pipe, const std::function<void()>& work);

// The other end of the named pipe `pipe`, held beside work that must never
// read or write it (a pipe standing under a name the work reads or writes
// as a file): while the watch lives, the pipe has a reader and a writer
// (the watch) and holds one byte, so no open of it waits, and a read of the
// byte or a write beside it is seen by a thread of the watch within
// milliseconds (Used()), however slow the machine, with no deadline. Once
// it is seen the watch lets go of the pipe and opens it again and again
// from both ends until it ends, so every later open and read of it ends at
// once too: the work ends and fails by the test's own check, in the time it
// takes, never after a hang guard's minutes. An open of the pipe that does
// not wait, looks at what it is and closes it again (a look that a file is
// regular) is no use of it. Work that may write into it ignores SIGPIPE.
class PipeWatch {
public:
    explicit PipeWatch(const std::string& pipe);
    ~PipeWatch();
    PipeWatch(const PipeWatch&) = delete;
    PipeWatch& operator=(const PipeWatch&) = delete;
    // Whether the pipe was read or written since the watch began, up to
    // this call (a write that has returned is seen here).
    bool Used();

private:
    // Looks at the byte held; false once the pipe was used (let go then).
    bool StillUnused();
    std::string pipe_;
    std::mutex mutex_;
    int fd_ = -1;
    bool used_ = false;
    std::atomic<bool> ended_{false};
    std::thread watcher_;
};

// A window's Left, Top, Width and Height in twips, as the programs store them.
inline QStringList StoredPlaceOf(const QWidget& window) {
    return {QString::number(plat::LeftTwips(window)), QString::number(plat::TopTwips(window)),
            QString::number(plat::WidthTwips(window)), QString::number(plat::HeightTwips(window))};
}

// The place a program keeps for its window `name` ("Window", "ListerWindow",
// "GraphWindow") in the settings: Left and Top under "<name> Position",
// Width and Height under "<name> Size", in that order.
inline void SetStoredPlace(const QString& name, const QStringList& place) {
    const QString app = QString::fromLatin1(plat::kAppKey);
    plat::SaveSetting(app, name + " Position", "Left", place.value(0));
    plat::SaveSetting(app, name + " Position", "Top", place.value(1));
    plat::SaveSetting(app, name + " Size", "Width", place.value(2));
    plat::SaveSetting(app, name + " Size", "Height", place.value(3));
}
inline QStringList StoredPlace(const QString& name) {
    const QString app = QString::fromLatin1(plat::kAppKey);
    return {plat::GetSetting(app, name + " Position", "Left"), plat::GetSetting(app, name + " Position", "Top"),
            plat::GetSetting(app, name + " Size", "Width"), plat::GetSetting(app, name + " Size", "Height")};
}

// The focus leaves `w` as when the user tabs on: its lost-focus handlers run.
inline void SendFocusOut(QWidget* w) {
    QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
    QCoreApplication::sendEvent(w, &out);
}

}  // namespace kvtest
