#include "platform/qt/settings.h"
#include "tests/support/test_support.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QFile>
#include <QSettings>
#include <QThread>
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <sys/stat.h>

namespace {

class SettingsTest : public ::testing::Test {
protected:
    void SetUp() override {
        QFile::remove(plat::SettingsFilePath(kApp));
        QFile::remove(plat::SettingsFilePath(kOther));
    }
    static constexpr const char* kApp = "KorvexTestApp";
    static constexpr const char* kOther = "Tarvel Software";
};

TEST_F(SettingsTest, FileLiesUnderTheConfigFolderPerApplicationKey) {
    const QString xdg = qEnvironmentVariable("XDG_CONFIG_HOME");
    ASSERT_FALSE(xdg.isEmpty());
    EXPECT_EQ(plat::SettingsFilePath("Korvex2017"), xdg + "/Korvex/Korvex2017.ini");
    EXPECT_EQ(plat::SettingsFilePath("Tarvel Software"), xdg + "/Korvex/Tarvel Software.ini");
}

TEST_F(SettingsTest, TextValuesComeBackUnchanged) {
    // Every stored form the programs use, and texts an INI file could mangle.
    const QString values[] = {
        "-1", "0", "1", "True", "FALSE", "12,5", "-0.75", "1E-3", "WRITE",
        "C:\\DAT\\Korvex", "/home/user/DAT", "  padded  ", "a,b,c", "@at sign",
        "x=y;z", "#hash", "[brackets]", "Zadaná \"hodnota\"", "Not Used", "",
        "Teplota vnitřního vzduchu θai", "%41", "tab\there",
    };
    for (const QString& v : values) {
        SCOPED_TRACE(v.toStdString());
        ASSERT_TRUE(plat::SaveSetting(kApp, "Settings", "Key", v));
        EXPECT_EQ(plat::GetSetting(kApp, "Settings", "Key", "default"), v);
    }
}

TEST_F(SettingsTest, MissingValuesGiveTheDefault) {
    EXPECT_EQ(plat::GetSetting(kApp, "Settings", "Control", "-1"), "-1");  // no file at all
    plat::SaveSetting(kApp, "Settings", "Show", "0");
    EXPECT_EQ(plat::GetSetting(kApp, "Settings", "Control", "-1"), "-1");    // missing key
    EXPECT_EQ(plat::GetSetting(kApp, "Window Size", "Width", "9600"), "9600");  // missing section
    EXPECT_EQ(plat::GetSetting(kApp, "Settings", "Control"), "");            // no default given
    EXPECT_EQ(plat::GetSetting(kApp, "Settings", "Show", "-1"), "0");        // a stored "0" is not missing
}

TEST_F(SettingsTest, SectionsAndKeysIgnoreCase) {
    plat::SaveSetting(kApp, "Data Directory", "Directory", "/data/one");
    EXPECT_EQ(plat::GetSetting(kApp, "DATA DIRECTORY", "directory"), "/data/one");
    // Saving under another spelling replaces the value instead of adding a twin.
    plat::SaveSetting(kApp, "data directory", "DIRECTORY", "/data/two");
    EXPECT_EQ(plat::GetSetting(kApp, "Data Directory", "Directory"), "/data/two");
    const auto all = plat::GetAllSettings(kApp, "Data directory");
    ASSERT_EQ(all.size(), 1);
    EXPECT_EQ(all[0].first, "Directory");
    EXPECT_EQ(all[0].second, "/data/two");
    plat::DeleteSetting(kApp, "DATA directory", "directory");
    EXPECT_EQ(plat::GetSetting(kApp, "Data Directory", "Directory", "gone"), "gone");
}

TEST_F(SettingsTest, DeleteKeyOrSection) {
    plat::SaveSetting(kApp, "Recent Files", "File1", "/a/x.kvx");
    plat::SaveSetting(kApp, "Recent Files", "File2", "/a/y.kvx");
    plat::SaveSetting(kApp, "Settings", "Control", "0");
    plat::DeleteSetting(kApp, "Recent Files", "File1");
    EXPECT_EQ(plat::GetAllSettings(kApp, "Recent Files"),
              (QList<QPair<QString, QString>>{{"File2", "/a/y.kvx"}}));
    plat::DeleteSetting(kApp, "recent files");
    EXPECT_TRUE(plat::GetAllSettings(kApp, "Recent Files").isEmpty());
    EXPECT_EQ(plat::GetSetting(kApp, "Settings", "Control"), "0");  // other sections stay
    plat::DeleteSetting(kApp, "No Such Section", "NoKey");          // no error
    plat::DeleteSetting("NoSuchApp", "Settings");
    EXPECT_FALSE(QFile::exists(plat::SettingsFilePath("NoSuchApp")));
}

TEST_F(SettingsTest, ApplicationKeysAreSeparate) {
    plat::SaveSetting(kApp, "Settings", "Key", "mine");
    plat::SaveSetting(kOther, "Settings", "Key", "favourites");
    EXPECT_EQ(plat::GetSetting(kApp, "Settings", "Key"), "mine");
    EXPECT_EQ(plat::GetSetting(kOther, "Settings", "Key"), "favourites");
}

TEST_F(SettingsTest, StoredAsPlainTextThatOtherReadersShare) {
    // Another program's store object, opened before our write, sees it after a sync.
    QSettings other(plat::SettingsFilePath(kApp), QSettings::IniFormat);
    plat::SaveSetting(kApp, "Settings", "Control", "-1");
    other.sync();
    EXPECT_EQ(other.value("Settings/Control").toString(), "-1");
    EXPECT_EQ(other.value("Settings/Control").userType(), QMetaType::QString);

    // What the other one writes we read at once.
    other.setValue("Settings/Advice", "0");
    other.sync();
    EXPECT_EQ(plat::GetSetting(kApp, "Settings", "Advice", "-1"), "0");

    // The file itself holds the texts, nothing typed.
    const std::string bytes = kvtest::ReadBytes(plat::SettingsFilePath(kApp));
    EXPECT_NE(bytes.find("Control=-1"), std::string::npos) << bytes;
    EXPECT_EQ(bytes.find("@Variant"), std::string::npos) << bytes;
}

TEST_F(SettingsTest, ChangesByAnotherProcessAreSeenWithoutRestart) {
    // Another program rewrites the file behind our back (here: by hand).
    plat::SaveSetting(kApp, "Settings", "ThermMin", "-15");
    EXPECT_EQ(plat::GetSetting(kApp, "Settings", "ThermMin"), "-15");
    kvtest::WriteBytes(plat::SettingsFilePath(kApp), "[Settings]\nThermMin=-20.5\nThermMax=25\n");
    EXPECT_EQ(plat::GetSetting(kApp, "Settings", "ThermMin"), "-20.5");
    EXPECT_EQ(plat::GetSetting(kApp, "settings", "thermmax"), "25");
}

// The settings file lies in the user's own folder, yet a named pipe or a
// device may stand under its name: no call waits on it or reads it. Its
// settings read as missing, a save fails, and it stays as it stood. A link
// to a regular file (a dotfile manager's) is the user's file, read as ever.
TEST_F(SettingsTest, APipeUnderTheFilesNameIsNeverWaitedOn) {
    const QString path = plat::SettingsFilePath(kApp);
    QDir().mkpath(QFileInfo(path).absolutePath());
    ASSERT_EQ(::mkfifo(path.toStdString().c_str(), 0666), 0);
    QString got;
    QList<QPair<QString, QString>> all{{"x", "y"}};
    bool stored = true;
    const bool inTime = kvtest::EndsWithinBesidePipe(kvtest::kHangGuard, path.toStdString(), [&] {
        got = plat::GetSetting(kApp, "Settings", "Control", "-1");
        all = plat::GetAllSettings(kApp, "Settings");
        stored = plat::SaveSetting(kApp, "Settings", "Control", "0");
        plat::DeleteSetting(kApp, "Settings");
    });
    EXPECT_TRUE(inTime) << "a settings call waited on the pipe";
    EXPECT_EQ(got, "-1");
    EXPECT_TRUE(all.isEmpty());
    EXPECT_FALSE(stored);
    EXPECT_EQ(std::filesystem::symlink_status(path.toStdString()).type(), std::filesystem::file_type::fifo);
    QFile::remove(path);

    QTemporaryDir dotfiles;
    kvtest::WriteBytes(dotfiles.filePath("Korvex.ini"), "[Settings]\nControl=0\n");
    ASSERT_TRUE(QFile::link(dotfiles.filePath("Korvex.ini"), path));
    EXPECT_EQ(plat::GetSetting(kApp, "Settings", "Control", "-1"), "0");
    QFile::remove(path);
}

}  // namespace
