// Pagemo's window over a protocol, and its page setup, in the programs'
// font: each caption, option, button and frame title can be read whole.
#include "common/printing/frmpagesetup.h"
#include "tests/support/text_fit.h"
#include "tests/viewer/viewer_session.h"

#include <QAction>
#include <QDialog>

namespace {

using ViewerTextsFit = viewertest::ViewerSession;

TEST_F(ViewerTextsFit, TheWindowAndItsPageSetup) {
    kv::frmVystup& f = Open(Write(QStringLiteral("uloha.OUT"), viewertest::kProtocol));
    // cmdZrus stands outside the window on purpose: only its role as the
    // window's cancel button (Esc) is wanted.
    kvtest::ExpectTextsFit(f, {QStringLiteral("cmdZrus")});
    plat::test::ScriptModal(
        [](QWidget& form) {
            kvtest::ExpectTextsFit(form);
            static_cast<QDialog&>(form).reject();
        },
        "frmPageSetup");
    f.mnuPageSetup->trigger();
    Discard();
}

}  // namespace
