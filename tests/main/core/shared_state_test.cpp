/*
 * Checks that kv::ReadSettings fills the shared kv flags and texts from the platform settings
 * section, and falls back to defaults for missing or unparsable entries. It also checks that two
 * flag names share one value. Before each test the fixture empties the section and plants sentinel
 * values. Tests then store keys with Save before calling ReadSettings.
 */
#include "main/core/shared_state.h"

#include "platform/qt/settings.h"

#include <gtest/gtest.h>

namespace {

class ReadSettingsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Starting from an empty section makes every key missing unless a test stores it.
        plat::DeleteSetting(plat::kAppKey, kv::kSettingsSection);
        // Values that ReadSettings must overwrite.
        kv::LimitCheck = kv::ConsistencyCheck = kv::AutoDate = kv::AutoUserName = 7;
        // 7 matches none of the expected -1 or 0, so any flag ReadSettings leaves untouched fails
        // its check.
        kv::PreferInternalEditor = kv::AutoShowProtocol = kv::AllowPrint = 7;
        kv::AutoDeleteResults = kv::GreyScale = kv::OfferDataDir = 7;
        kv::UserName = "stale";
        kv::ProtocolEditor = "stale";
    }
    // Removing the section again keeps stored keys from leaking into later tests.
    void TearDown() override { plat::DeleteSetting(plat::kAppKey, kv::kSettingsSection); }
    static void Save(const char* key, const QString& value) {
        plat::SaveSetting(plat::kAppKey, kv::kSettingsSection, key, value);
    }
};

TEST_F(ReadSettingsTest, NoSettingsSectionGivesTheDefaults) {
    kv::ReadSettings();
    EXPECT_EQ(kv::LimitCheck, -1);
    EXPECT_EQ(kv::ConsistencyCheck, -1);
    EXPECT_EQ(kv::AutoDate, -1);
    EXPECT_EQ(kv::AutoUserName, -1);
    EXPECT_EQ(kv::AutoDeleteResults, -1);
    EXPECT_EQ(kv::PreferInternalEditor, -1);
    EXPECT_EQ(kv::AutoShowProtocol, -1);
    EXPECT_EQ(kv::AllowPrint, -1);
    EXPECT_EQ(kv::GreyScale, 0);
    EXPECT_EQ(kv::OfferDataDir, 0);
    EXPECT_EQ(kv::ProtocolEditor, "WRITE");
    EXPECT_EQ(kv::UserName, "");
}

TEST_F(ReadSettingsTest, StoredFlagsAndTextsAreTaken) {
    Save("Control", "0");
    Save("Advice", "0");
    Save("DataChange", "0");
    Save("GreyScale", "-1");
    Save("ImplicDirectory", "-1");
    Save("Edit", "/usr/bin/editor");
    kv::ReadSettings();
    EXPECT_EQ(kv::LimitCheck, 0);
    EXPECT_EQ(kv::ConsistencyCheck, 0);
    EXPECT_EQ(kv::AutoDeleteResults, 0);
    EXPECT_EQ(kv::GreyScale, -1);
    EXPECT_EQ(kv::OfferDataDir, -1);
    EXPECT_EQ(kv::ProtocolEditor, "/usr/bin/editor");
    EXPECT_EQ(kv::AutoDate, -1);  // missing keys keep their defaults
}

TEST_F(ReadSettingsTest, UserNameUpToTheFirstComma) {
    const struct { QString stored, taken; } cases[] = {
        {"Ing. Jan Novák", "Ing. Jan Novák"},
        {"Jan Novák, Ph.D., Brno", "Jan Novák"},
        {",nothing", ""},
        {"", ""},
    };
    // All cases share one fixture run, so each iteration overwrites User and rereads it. For
    // example, the second case must yield "Jan Novák" with no trailing space.
    for (const auto& c : cases) {
        Save("User", c.stored);
        kv::ReadSettings();
        EXPECT_EQ(kv::UserName, c.taken) << c.stored.toStdString();
    }
}

TEST_F(ReadSettingsTest, AFlagThatIsNoNumberKeepsItsDefault) {
    Save("Control", "ano");
    Save("GreyScale", "99999");  // beyond a 16-bit flag
    Save("Print", "False");
    kv::ReadSettings();
    EXPECT_EQ(kv::LimitCheck, -1);
    EXPECT_EQ(kv::GreyScale, 0);
    EXPECT_EQ(kv::AllowPrint, 0);  // a flag written as a word
}

// A write through either name is seen through the other, so both name one shared flag.
TEST(SharedState, DecimalPointIsDotIsTheSharedFlag) {
    kv::DecimalIsDot = true;
    EXPECT_TRUE(kv::DecimalPointIsDot);
    kv::DecimalPointIsDot = false;
    EXPECT_FALSE(kv::DecimalIsDot);
}

}  // namespace
