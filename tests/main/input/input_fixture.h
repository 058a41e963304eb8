// A Korvex with one open task for the input forms: the main window, the
// task panel of DAT/roh.kvx active, the options off, no editors registered,
// and the help database made from its reviewed source when asked.
#pragma once

#include <QApplication>
#include <QFocusEvent>
#include <QString>
#include <gtest/gtest.h>

#include "main/core/shared_state.h"
#include "main/core/taskopen.h"
#include "main/input/help_schema.h"
#include "main/input/input_editors.h"
#include "main/input/register_editors.h"
#include "platform/qt/datasource.h"
#include "tests/main/core/korvex_fixture.h"
#include "tests/support/test_support.h"

namespace kvtest {

class InputFormTest : public KorvexTest {
protected:
    void SetUp() override {
        KorvexTest::SetUp();
        main();
        WriteBytes(taskPath(), "@#$%^&*\r\n");
        panel = dynamic_cast<kv::MDIchildMerid*>(
            kv::OpenExistingTaskFile(taskPath(), kv::ExistingTaskOpening::Recent));
        ASSERT_NE(panel, nullptr);
        kv::AutoUserName = 0;
        kv::AutoDate = 0;
        kv::UserName.clear();
        kv::AutoDeleteResults = 0;
        kv::LimitCheck = 0;
        kv::DataChanged = 0;
        kv::HelpResult.clear();
    }
    void TearDown() override {
        kv::UnregisterInputEditors();
        KorvexTest::TearDown();
    }

    QString taskPath() const { return dataDir() + QStringLiteral("/roh.kvx"); }
    QString stem() const { return dataDir() + QStringLiteral("/roh."); }

    // HELP32.MDB in the program folder, from the source the build uses.
    void InstallHelpDatabase() {
        std::vector<plat::RowValues> rows;
        QString error;
        ASSERT_TRUE(plat::ReadCsvRows(SourceDir() + QStringLiteral("/resources/inputhelp/help32.csv"),
                                      kv::HelpSchema(), rows, &error))
            << error.toStdString();
        ASSERT_TRUE(plat::CreateDatabase(programDir() + QStringLiteral("/HELP32.MDB"), kv::HelpSchema(), rows,
                                         &error))
            << error.toStdString();
    }

    static void LoseFocus(QWidget* w) {
        QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
        QCoreApplication::sendEvent(w, &out);
    }
    static void GainFocus(QWidget* w) {
        QFocusEvent in(QEvent::FocusIn, Qt::TabFocusReason);
        QCoreApplication::sendEvent(w, &in);
    }

    kv::MDIchildMerid* panel = nullptr;
};

}  // namespace kvtest
