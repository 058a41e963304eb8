// The rendering's hooks in the main window: the nearest section node of the
// mouse readout and what the drawings read of the window's controls.
#include "graphics/rendering_hooks.h"

#include <QAction>
#include <QComboBox>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "graphics/frmgrafika.h"
#include "graphics/pictar.h"
#include "graphics/pictar_hooks.h"
#include "graphics/render/section.h"
#include "platform/qt/strings.h"
#include "tests/support/test_support.h"

namespace {

TEST(RenderingHooks, MouseReadoutFindsTheSectionNodeAndOptionsFollowTheControls) {
    kv::graphics::SetUpPictarProgram();
    kv::graphics::Hooks() = {};
    QTemporaryDir dir;
    for (const char* ext : {"TRN", "TEP"})
        kvtest::WriteBytes(dir.path() + "/Uloha1." + ext,
                           kvtest::ReadBytes(kvtest::SourceDir() + "/tests/graphics/fixtures/uloha1." +
                                             QString(ext).toLower()));
    auto window = std::make_unique<frmGrafika>();
    ASSERT_TRUE(window->LoadFromCommandLine(dir.path() + "/Uloha1. /1"));
    kv::graphics::RegisterRenderingHooks();
    ASSERT_TRUE(kv::graphics::Hooks().nearestSectionNode);
    window->state.sectionPlane = 1;
    window->state.sectionAxis = 1;
    for (const auto& [u, v] : {std::pair{0.0, 0.0}, std::pair{0.2, 0.1}, std::pair{5.0, 5.0}})
        EXPECT_EQ(kv::graphics::Hooks().nearestSectionNode(*window, u, v),
                  kv::graphics::NearestSectionNode(window->task, window->state, u, v));

    window->mnuPrvky->setChecked(true);
    window->Combo1->blockSignals(true);
    window->Combo1->clear();
    window->Combo1->addItem("all");
    window->Combo1->addItem("1.5");
    window->Combo2->clear();
    window->Combo2->addItem("xxx");
    window->Combo2->addItem("1.5");
    window->Combo1->setCurrentIndex(1);
    window->Combo2->setCurrentIndex(1);
    window->state.formReady = kv::graphics::kFalse;
    EXPECT_FALSE(kv::graphics::WindowDrawOptions(*window).regionFilterActive);
    window->state.formReady = kv::graphics::kTrue;
    const kv::graphics::DrawOptions o = kv::graphics::WindowDrawOptions(*window);
    EXPECT_TRUE(o.showElements);
    EXPECT_TRUE(o.regionFilterActive);
    EXPECT_FLOAT_EQ(o.selectedLambda, 1.5f);
    window.reset();
    kv::graphics::Hooks() = {};
    plat::SetStringTable(plat::StringTable::Main);
}

}  // namespace
