// The windows of Nordena and Nordesk and the design-condition dialogs they
// open, in the programs' font: each caption, option, button, frame title
// and tab can be read whole.
#include "common/design/frmcsntap.h"
#include "common/design/frmcsnte.h"
#include "common/design/frmdeltatai.h"
#include "platform/qt/forms.h"
#include "platform/qt/launcher.h"
#include "requirements/frmcsnti.h"
#include "requirements/nordena_form.h"
#include "requirements/nordesk_form.h"
#include "requirements/program_start.h"
#include "tests/support/text_fit.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

class RequirementTextsFit : public ::testing::Test {
protected:
    void SetUp() override {
        plat::SetProgramFolder(dir_.path());
        kv::req::CommandLine.clear();
    }
    void TearDown() override { kv::req::CommandLine.clear(); }
    template <class F> static void Measure() {
        F& form = plat::DefaultInstance<F>();
        kvtest::ExpectTextsFit(form);
        plat::Unload<F>();
        QCoreApplication::processEvents();
    }

private:
    QTemporaryDir dir_;
};

TEST_F(RequirementTextsFit, NordenaAndItsDialogs) {
    kv::req::SetUpRequirementProgram(QStringLiteral("CZ"));
    Measure<kv::nordena::frmRequire>();
    Measure<kv::nordena::frmCSNTi>();
    Measure<kv::frmDeltaTai>();
    Measure<kv::frmCSNTap>();
    Measure<kv::frmCSNTe>();
}

TEST_F(RequirementTextsFit, NordeskAndItsDialogs) {
    kv::req::SetUpRequirementProgram(QStringLiteral("SK"));
    Measure<kv::nordesk::frmRequire>();
    Measure<kv::frmCSNTap>();
    Measure<kv::frmCSNTe>();
}

}  // namespace
