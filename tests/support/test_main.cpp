// The one main() of every test executable: an offscreen QApplication set up
// as the programs set up theirs (form font, font stand-ins, Qt's Czech
// texts), a settings store in a temporary folder emptied before every test,
// a locale and current folder set again before every test, and a watchdog
// that fails the running test when a modal window opens that no test
// scripted.
#include "tests/support/test_support.h"

#include "platform/core/files.h"

#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QTimer>
#include <QWidget>
#include <QDialog>
#include <QMessageBox>
#include <gtest/gtest.h>

#include <atomic>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <utility>
#include <fcntl.h>
#include <sys/ioctl.h>
#include <unistd.h>

#ifdef KV_HAVE_PLAT_QT
#include "platform/qt/desktop.h"
#include "platform/qt/forms.h"
#include "platform/qt/test_seams.h"
#endif

namespace kvtest {

void ForEachDecimalSeparator(const std::function<void(QChar sep)>& body) {
    for (QChar sep : {QChar('.'), QChar(',')}) {
        SCOPED_TRACE(std::string("decimal separator '") + char(sep.unicode()) + "'");
        DecimalSeparatorScope scope(sep);
        body(sep);
    }
}

DecimalSeparatorScope::DecimalSeparatorScope(QChar sep) : saved_(QLocale()) {
    // English (US) has '.', Czech has ','; both are in every Qt build.
    QLocale::setDefault(sep == QChar(',') ? QLocale(QLocale::Czech, QLocale::Czechia)
                                          : QLocale(QLocale::English, QLocale::UnitedStates));
}

DecimalSeparatorScope::~DecimalSeparatorScope() { QLocale::setDefault(saved_); }

LocaleScope::LocaleScope(const QLocale& locale) : saved_(QLocale()) { QLocale::setDefault(locale); }

LocaleScope::~LocaleScope() { QLocale::setDefault(saved_); }

NumericLocaleScope::NumericLocaleScope(const char* name) {
    const char* current = std::setlocale(LC_NUMERIC, nullptr);
    saved_ = current ? current : "C";
    active_ = std::setlocale(LC_NUMERIC, name) != nullptr;
}

NumericLocaleScope::~NumericLocaleScope() {
    if (active_) std::setlocale(LC_NUMERIC, saved_.c_str());
}

HangGuard::HangGuard(std::chrono::seconds limit, std::string what) {
    const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string test = info ? std::string(info->test_suite_name()) + "." + info->name() : "(no test)";
    watcher_ = std::thread([this, limit, test = std::move(test), what = std::move(what)] {
        std::unique_lock lock(mutex_);
        if (done_.wait_for(lock, limit, [this] { return ended_; })) return;
        std::fprintf(stderr, "[  FAILED  ] %s: %s did not end within %lld s; the run stops here\n", test.c_str(),
                     what.c_str(), static_cast<long long>(limit.count()));
        std::fflush(stderr);
        std::_Exit(1);
    });
}

HangGuard::~HangGuard() {
    {
        std::lock_guard lock(mutex_);
        ended_ = true;
    }
    done_.notify_all();
    watcher_.join();
}

bool EndsWithin(std::chrono::seconds limit, const std::function<void()>& work,
                const std::function<void()>& release) {
    std::mutex mutex;
    std::condition_variable ended;
    bool done = false;
    std::thread worker([&] {
        work();
        const std::lock_guard lock(mutex);
        done = true;
        ended.notify_one();
    });
    bool inTime = false;
    {
        std::unique_lock lock(mutex);
        inTime = ended.wait_for(lock, limit, [&] { return done; });
    }
    if (!inTime) release();
    worker.join();
    return inTime;
}

bool EndsWithinBesidePipe(std::chrono::seconds limit, const std::string& pipe, const std::function<void()>& work) {
    std::atomic<bool> ended{false};
    std::thread opener;
    const bool inTime = EndsWithin(limit, work, [&] {
        opener = std::thread([&] {
            while (!ended) {
                ::close(::open(pipe.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC));
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
            }
        });
    });
    ended = true;
    if (opener.joinable()) opener.join();
    return inTime;
}

PipeWatch::PipeWatch(const std::string& pipe) : pipe_(pipe) {
    fd_ = ::open(pipe_.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
    EXPECT_GE(fd_, 0) << pipe_ << ": the watch cannot open the pipe";
    if (fd_ >= 0) {
        EXPECT_EQ(::write(fd_, "x", 1), 1) << pipe_;
    }
    watcher_ = std::thread([this] {
        while (!ended_) {
            // Let go, every open of it goes on, and a read finds its end.
            if (!StillUnused()) ::close(::open(pipe_.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC));
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    });
}

PipeWatch::~PipeWatch() {
    ended_ = true;
    watcher_.join();
    if (fd_ >= 0) ::close(fd_);
}

bool PipeWatch::StillUnused() {
    const std::lock_guard lock(mutex_);
    if (fd_ < 0) return false;
    int held = 1;
    if (::ioctl(fd_, FIONREAD, &held) != 0 || held == 1) return true;
    used_ = true;
    // A reader waiting for more then finds the end.
    ::close(fd_);
    fd_ = -1;
    return false;
}

bool PipeWatch::Used() {
    StillUnused();
    const std::lock_guard lock(mutex_);
    return used_;
}

namespace {
// The current folder when the run started: the code under test changes it
// (a task's folder, a program folder) before a test reads its fixtures.
QString startFolder;
}  // namespace

QString SourceDir() {
    const char* dir = std::getenv("KV_SOURCE_DIR");
    if (dir) return QString::fromLocal8Bit(dir);
    // Run by hand, outside CTest: the tree this file was compiled from. The
    // compiler cache names it relative to the build folder, which holds the
    // executable (or a parent of it does).
    const QString self = QStringLiteral(__FILE__);
    const QString tail = QStringLiteral("/tests/support/test_main.cpp");
    if (self.endsWith(tail)) {
        if (QDir::isAbsolutePath(self)) return self.chopped(tail.size());
        if (QCoreApplication::instance()) {
            for (QDir d(QCoreApplication::applicationDirPath());;) {
                if (QFileInfo::exists(d.filePath(self))) return QDir::cleanPath(d.filePath(self)).chopped(tail.size());
                if (!d.cdUp()) break;
            }
        }
    }
    return startFolder;
}

std::string ReadBytes(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return {};
    const QByteArray b = f.readAll();
    return std::string(b.constData(), size_t(b.size()));
}

void WriteBytes(const QString& path, const std::string& bytes) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        f.write(bytes.data(), qint64(bytes.size()));
}

std::map<QString, std::string> FolderFiles(const QString& dir) {
    std::map<QString, std::string> out;
    for (const QString& name : QDir(dir).entryList(QDir::Files | QDir::Hidden | QDir::System))
        out[name] = ReadBytes(QDir(dir).filePath(name));
    return out;
}

std::map<QString, std::string> FolderTree(const QString& dir) {
    std::map<QString, std::string> out;
    QDirIterator it(dir, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        out[QDir(dir).relativeFilePath(path)] = QFileInfo(path).isDir() ? "(folder)" : ReadBytes(path);
    }
    return out;
}

}  // namespace kvtest

namespace {

// A modal window that a test did not script would block the run for ever.
// Every few milliseconds of event processing the watchdog looks for one,
// fails the current test and closes it.
void StartModalWatchdog(QApplication& app) {
    auto* timer = new QTimer(&app);
    timer->setInterval(50);
    QObject::connect(timer, &QTimer::timeout, [] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal) return;
        if (modal->property("kvScripted").toBool()) return;
        ADD_FAILURE() << "unscripted modal window opened: "
                      << modal->metaObject()->className() << " \""
                      << modal->windowTitle().toStdString() << "\"";
        if (auto* dlg = qobject_cast<QDialog*>(modal)) dlg->reject();
        else modal->close();
    });
    timer->start();
}

// Every test starts as the first one of the run would: with no settings
// (whatever an earlier test or the program code it ran saved, a window's
// size, a folder, a choice, is gone), the run's locales (Qt's for the forms,
// the C library's from the environment) and its current folder. So no test
// reads another's leftovers, whatever the order.
class FreshStartListener : public ::testing::EmptyTestEventListener {
public:
    explicit FreshStartListener(QString settingsFolder)
        : settingsFolder_(std::move(settingsFolder)), locale_(QLocale()),
          cLocale_(std::setlocale(LC_ALL, nullptr)), folder_(QDir::currentPath()) {}

private:
    void OnTestStart(const ::testing::TestInfo&) override {
        QDir(settingsFolder_).removeRecursively();
        if (!QDir().mkpath(settingsFolder_))
            ADD_FAILURE() << "settings folder not made: " << settingsFolder_.toStdString();
        QLocale::setDefault(locale_);
        std::setlocale(LC_ALL, cLocale_.c_str());
        QDir::setCurrent(folder_);
        // No folder of an earlier test's tasks still steers where files go.
        plat::StopGuardingAllFolders();
    }
    QString settingsFolder_;
    QLocale locale_;
    std::string cLocale_;
    QString folder_;
};

#ifdef KV_HAVE_PLAT_QT
// Puts the UI seams into scripted test mode around every test: a clean slate
// at the start; at the end every scripted answer that no seam used fails the
// test (its message box, dialog or form never came), and the default
// instances of forms are dropped so the next test loads them fresh.
class SeamListener : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo&) override {
        plat::test::Reset();
    }
    void OnTestEnd(const ::testing::TestInfo&) override {
        for (const QString& unused : plat::test::UnusedScripts())
            ADD_FAILURE() << "scripted but never used: " << unused.toStdString();
        plat::UnloadAllDefaultInstances();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        plat::test::Reset();
    }
};

void InstallSeams() {
    plat::test::SetFailureHook([](const std::string& what) { ADD_FAILURE() << what; });
    ::testing::UnitTest::GetInstance()->listeners().Append(new SeamListener);
}
#endif

}  // namespace

int main(int argc, char** argv) {
    kvtest::startFolder = QDir::currentPath();
    // Offscreen unless the caller asked otherwise.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");

    // Settings go to a folder of their own, never the user's (emptied before
    // each test by FreshStartListener).
    QTemporaryDir settingsDir;
    qputenv("XDG_CONFIG_HOME", settingsDir.path().toLocal8Bit());
    qputenv("KV_TEST_MODE", "1");

    // The C library takes the environment's locale, as QApplication sets it
    // for the programs: under LC_ALL=cs_CZ.UTF-8 strtod, printf and
    // std::to_string use a decimal comma, as on the users' machines. A run
    // that names a locale the machine lacks would quietly run under C
    // instead, so it stops here (scripts/install-deps.sh makes cs_CZ.UTF-8).
    if (!std::setlocale(LC_ALL, "")) {
        const char* all = std::getenv("LC_ALL");
        std::fprintf(stderr, "the environment's locale is not installed (LC_ALL=%s LANG=%s)\n", all ? all : "",
                     std::getenv("LANG") ? std::getenv("LANG") : "");
        if (all && *all) return 1;
    }
    // The forms' numbers and dates follow Qt's default locale: '.' in every
    // run, whatever the environment; a test of the Czech forms sets
    // DecimalSeparatorScope or LocaleScope itself.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));

    QApplication app(argc, argv);
    QApplication::setApplicationName("KorvexTests");
#ifdef KV_HAVE_PLAT_QT
    // The programs' own font, font stand-ins and Qt texts, so forms are
    // measured and drawn as the users see them.
    plat::SetUpDesktop();
#endif
    StartModalWatchdog(app);

    ::testing::InitGoogleTest(&argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append(new FreshStartListener(settingsDir.path()));
#ifdef KV_HAVE_PLAT_QT
    InstallSeams();
#endif
    return RUN_ALL_TESTS();
}
