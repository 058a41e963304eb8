// A fresh Korvex for one test: an empty settings store, a program folder of
// its own (with DAT and KAT), the task panel factory, and the main window
// built on demand and closed again at the end.
#pragma once

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

#include "main/core/helpwindow.h"
#include "main/core/mdimerid.h"
#include "main/core/opentasks.h"
#include "main/core/taskopen.h"
#include "main/core/taskwindow.h"
#include "main/panel/mdichildmerid.h"
#include "platform/qt/launcher.h"
#include "platform/qt/settings.h"
#include "platform/qt/strings.h"
#include "platform/qt/test_seams.h"
#include "platform/qt/ui.h"

namespace kvtest {

class KorvexTest : public ::testing::Test {
protected:
    void SetUp() override {
        savedCwd_ = QDir::currentPath();
        QApplication::setQuitOnLastWindowClosed(false);
        QFile::remove(plat::SettingsFilePath(QString::fromLatin1(plat::kAppKey)));
        QFile::remove(plat::SettingsFilePath(QString::fromLatin1(plat::kPreviousAppKey)));
        ASSERT_TRUE(programDir_.isValid());
        QDir(programDir_.path()).mkpath(QStringLiteral("DAT"));
        QDir(programDir_.path()).mkpath(QStringLiteral("KAT"));
        plat::SetProgramFolder(programDir_.path());
        kv::ResetTaskSlots();
        kv::RegisterTaskPanel();
    }
    void TearDown() override {
        if (main_) {
            main_->close();
            main_.reset();
        }
        kv::ResetTaskSlots();
        // Process-wide hooks go back to what a test starts from.
        kv::SetTaskWindowFactory({});
        kv::SetHelpFolder(QString());
        QDir::setCurrent(savedCwd_);
    }

    QString programDir() const { return programDir_.path(); }
    QString dataDir() const { return programDir_.path() + QStringLiteral("/DAT"); }

    static void Set(const QString& section, const QString& key, const QString& value) {
        plat::SaveSetting(QString::fromLatin1(plat::kAppKey), section, key, value);
    }
    static QString Get(const QString& section, const QString& key, const QString& def = QString()) {
        return plat::GetSetting(QString::fromLatin1(plat::kAppKey), section, key, def);
    }

    kv::MDIMerid& main() {
        if (!main_) {
            main_.reset(new kv::MDIMerid());
            main_->show();
        }
        return *main_;
    }
    bool hasMain() const { return bool(main_); }
    void dropMain() { main_.reset(); }

    // The panel of a slot, or null.
    static kv::MDIchildMerid* panelOfSlot(int slot) {
        return dynamic_cast<kv::MDIchildMerid*>(kv::TaskWindowOfSlot(slot));
    }

    // Closes the panel `p` (its File menu's Close) of a task whose folder
    // `folder` has gone since the task was opened: the closing writes its
    // task file nowhere and says so, naming the folder. `p` is null after.
    static void CloseWhereTheFolderWent(kv::MDIchildMerid*& p, const QString& folder) {
        ASSERT_NE(p, nullptr);
        plat::test::ScriptMsgBox(plat::vbOK);
        const size_t shown = plat::test::ShownMessages().size();
        p->mnuSouborItem[3]->trigger();
        p = nullptr;
        ASSERT_EQ(plat::test::ShownMessages().size(), shown + 1);
        // Gone from its name, or its name leading to something else now.
        const int reason = QFileInfo::exists(folder) || QFileInfo(folder).isSymLink() ? kv::kTaskFolderElsewhereText
                                                                                      : kv::kTaskFolderGoneText;
        EXPECT_EQ(plat::test::ShownMessages()[shown].text,
                  plat::LoadResString(306) + QStringLiteral("\r\n\r\n") +
                      plat::LoadResString(reason).arg(folder) + QStringLiteral("\r\n"));
    }

private:
    QString savedCwd_;
    QTemporaryDir programDir_;
    std::unique_ptr<kv::MDIMerid> main_;
};

}  // namespace kvtest
