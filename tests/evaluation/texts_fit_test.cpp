// Both evaluation wizards, page by page as the user goes through them, and
// the page setup of the protocol, in the programs' font: each caption,
// option, button, frame title and tab can be read whole.
#include "common/printing/frmpagesetup.h"
#include "platform/qt/test_seams.h"
#include "tests/evaluation/computed_task.h"
#include "tests/support/text_fit.h"

#include <QDialog>
#include <QPushButton>
#include <QToolButton>

namespace {

using kv::eval::frmCSN;

class EvaluationTextsFit : public evaltest::ComputedTask {
protected:
    void WalkThrough(const kv::eval::WizardVariant& variant) {
        frmCSN* f = Start(variant);
        ASSERT_NE(f, nullptr);
        for (int page = 1; page <= 3; ++page) {
            SCOPED_TRACE(page);
            // A Next that stayed put would check one page three times.
            ASSERT_EQ(f->VisiblePage(), page);
            kvtest::ExpectTextsFit(*f);
            if (page < 3) f->cmdDalsi->click();
        }
        plat::test::ScriptModal(
            [](QWidget& form) {
                kvtest::ExpectTextsFit(form);
                static_cast<QDialog&>(form).reject();
            },
            "frmPageSetup");
        f->Button("PROP")->click();
    }
};

TEST_F(EvaluationTextsFit, EvaloraPageByPage) { WalkThrough(kv::eval::kEvaloraWizard); }

TEST_F(EvaluationTextsFit, EvaliskPageByPage) { WalkThrough(kv::eval::kEvaliskWizard); }

}  // namespace
