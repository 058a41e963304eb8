// The viewer opened on protocols in a folder of the test's own: the
// viewer's tables, no evaluation programs started for real, and the
// window's settings and print settings starting from none.
#pragma once

#include "common/files.h"
#include "common/texts.h"
#include "platform/qt/forms.h"
#include "platform/qt/launcher.h"
#include "platform/qt/settings.h"
#include "platform/qt/test_seams.h"
#include "tests/support/test_support.h"
#include "viewer/frmvystup.h"

#include <QDir>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTextCursor>
#include <gtest/gtest.h>

namespace viewertest {

// Two paragraphs, "Teploty" and "Vlhkosti".
inline const char* const kProtocol =
    "{\\rtf1\\ansi\\ansicpg1250\\deff0{\\fonttbl{\\f0\\fswiss\\fcharset238 Arial;}}\r\n"
    "\\pard\\ql\\plain\\f0\\fs20 Teploty\\par\r\n"
    "\\pard\\qc\\plain\\f0\\fs24 Vlhkosti\\par\r\n}";

class ViewerSession : public ::testing::Test {
protected:
    void SetUp() override {
        kv::UseViewerTables();
        ASSERT_TRUE(dir_.isValid());
        plat::SetProgramFolder(dir_.path());
        plat::SetLauncher([this](const plat::LaunchRequest& r) {
            started_.push_back(r);
            return 1;
        });
        for (const char* section : {"Settings", "ListerWindow Size", "ListerWindow Position"})
            plat::DeleteSetting(kv::AppKey(), QString::fromLatin1(section));
    }
    void TearDown() override {
        plat::SetStringTable(plat::StringTable::Main);
        kv::FileErrorTitleId = kv::kFileErrorTitleMain;
        kv::FileErrorTexts = kv::kFileErrorTextsMain;
    }

    QString Path(const QString& relative) const { return dir_.filePath(relative); }
    QString Write(const QString& relative, const std::string& bytes) {
        const QString path = Path(relative);
        kvtest::WriteBytes(path, bytes);
        return path;
    }
    kv::frmVystup& Open(const QString& path, const QString& theSwitch = QStringLiteral("/y")) {
        kv::frmVystup* f = kv::StartProtocolViewer({path, theSwitch});
        EXPECT_NE(f, nullptr);
        return f ? *f : plat::DefaultInstance<kv::frmVystup>();
    }
    // Types `text` at the end, as the user would.
    static void Edit(kv::frmVystup& f, const QString& text = QStringLiteral(" ověřeno")) {
        f.Text1->moveCursor(QTextCursor::End);
        f.Text1->insertPlainText(text);
    }
    // Drops the window whatever it holds (a modified one without the question).
    static void Discard() {
        if (!plat::IsLoaded<kv::frmVystup>()) return;
        plat::DefaultInstance<kv::frmVystup>().optDirty->setChecked(false);
        plat::Unload<kv::frmVystup>();
    }
    static QString Stored(const char* section, const char* key) {
        return plat::GetSetting(kv::AppKey(), QString::fromLatin1(section), QString::fromLatin1(key),
                                QStringLiteral("<missing>"));
    }

    QTemporaryDir dir_;
    std::vector<plat::LaunchRequest> started_;
};

}  // namespace viewertest
