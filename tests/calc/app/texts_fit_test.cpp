// Solvar's progress window in the programs' font: its captions and its
// button can be read whole.
#include "calc/app/frm_vypocet.h"
#include "platform/qt/strings.h"
#include "tests/support/text_fit.h"

#include <gtest/gtest.h>

namespace {

TEST(ProgressWindowTexts, FitTheirControls) {
    plat::SetStringTable(plat::StringTable::Calc);
    frmVypocet f({});
    kvtest::ExpectTextsFit(f);
    plat::SetStringTable(plat::StringTable::Main);
}

}  // namespace
