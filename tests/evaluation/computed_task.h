// A computed task for the evaluation wizards: a program folder of its own
// and stem.csn with one environment and the year's balance; the wizard is
// unloaded and the program variant reset after each test.
#pragma once

#include "evaluation/evaluation_start.h"
#include "evaluation/frmcsn.h"
#include "platform/core/numtext.h"
#include "platform/qt/forms.h"
#include "platform/qt/launcher.h"
#include "tests/support/test_support.h"

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace evaltest {

class ComputedTask : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        plat::SetProgramFolder(dir_.path());
        QDir(dir_.path()).mkpath(QStringLiteral("DAT"));
        std::string csn = "Zkou\x9a" "ka\r\n";  // "Zkouška" in Windows-1250
        for (double v : {20.6, 50.0, 12.0, 0.5}) csn += plat::PasE(v, 23) + "\r\n";
        csn += "@v2014cont@\r\n" + plat::PasE(1.5, 23) + "\r\n";
        csn += "@#$@@\r\n" + plat::PasE(0.0125, 23) + "\r\nano\r\n";
        kvtest::WriteBytes(dir_.path() + "/uloha.csn", csn);
    }
    void TearDown() override {
        plat::Unload<kv::eval::frmCSN>();
        QCoreApplication::processEvents();
        kv::eval::ProgramVariant = &kv::eval::kEvaloraWizard;
        kv::eval::CommandLine.clear();
    }
    // The wizard started on the task, as the program starts it; not shown.
    kv::eval::frmCSN* Start(const kv::eval::WizardVariant& variant) {
        kv::eval::frmCSN* f = kv::eval::StartEvaluationProgram(variant, {dir_.path() + "/uloha."});
        EXPECT_NE(f, nullptr);
        return f;
    }

private:
    QTemporaryDir dir_;
};

}  // namespace evaltest
