// The main program's start registers every hook its core and its input forms
// call; a command whose hook is missing is a programming error that ends the
// program with the hook's name, never a box a user could see.
#include "main/app/korvex_parts.h"

#include <gtest/gtest.h>

#include "main/catalogues/register.h"
#include "main/core/catalogue_hooks.h"
#include "main/input/input_editors.h"
#include "main/input/register_editors.h"

namespace {

void ClearKorvexHooks() {
    kv::UnregisterCatalogues();
    kv::UnregisterInputEditors();
}

TEST(KorvexStart, RegistersEveryHookTheCoreCalls) {
    ClearKorvexHooks();
    const QStringList unset = kv::MissingKorvexHooks();
    for (const char* name : {"materials catalogue", "detail catalogue", "boundary-conditions catalogue",
                             "monthly catalogue", "regions editor", "conditions editor", "axis-spacing editor"})
        EXPECT_TRUE(unset.contains(QString::fromLatin1(name))) << name;

    kv::RegisterKorvexParts();
    EXPECT_EQ(kv::MissingKorvexHooks().join(", ").toStdString(), "");
    ClearKorvexHooks();  // the other tests run the forms without the catalogues
}

TEST(KorvexStartDeathTest, ACommandWithoutItsHookEndsTheProgramNamingIt) {
    ClearKorvexHooks();
    EXPECT_DEATH(kv::BrowseBoundaryCatalogue(), "boundary-conditions catalogue");
    EXPECT_DEATH(kv::ShowDetailCatalogue(), "detail catalogue");
    EXPECT_DEATH(kv::OpenInputEditor(kv::InputEditor::Conditions), "input editor opener");
}

}  // namespace
