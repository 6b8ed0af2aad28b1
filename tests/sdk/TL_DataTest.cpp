/*
 * Checks how remote-config values are looked up, parsed and logged, and how the SDK's singletons
 * live and die. A getter takes the stored preference first, then the default declared in the
 * asset, and for an undeclared key it warns and returns an empty result. The fixture supplies a
 * small asset and an empty preference store for each test. The asset is cached by KitResource, so
 * tests clear that cache whenever they change where the content comes from.
 */
#include "sdk/TL_Data.h"
#include "engine/core/GameObject.h"
#include "engine/store/Prefs.h"
#include "kit/object/KitResource.h"
#include "sdk/SDKManager.h"
#include "sdk/TL_RemoteConfig.h"
#include "sdk/TL_Singleton.h"
#include "sdk/TL_Utils.h"
#include "tests/support/CapturedLog.h"
#include "tests/support/TempContent.h"
#include "tests/support/TestApp.h"

#include <gtest/gtest.h>

using namespace sdk;
using engine::Prefs;

namespace {

class TL_DataTest : public ::testing::Test {
protected:
    void SetUp() override {
        Prefs::Use(engine::PrefStore::OpenInMemory());
        // Without this an asset cached by an earlier test could be returned instead of the one
        // written below.
        kit::KitResource::Clear();
        // "count" is declared twice with different types to show that the first entry wins. "TrUe"
        // and "yes" probe the parsing of booleans: the first is true in any case of letters, the
        // second is not true at all.
        content.Write("RemoteConfig/RemoteConfigData.json",
                      R"({"$type": "TL_RemoteConfig", "_data": [
            {"VariableName": "count", "Type": "NUMBER", "DefaultValue": "12"},
            {"VariableName": "flag", "Type": "BOOLEAN", "DefaultValue": "TrUe"},
            {"VariableName": "off", "Type": "BOOLEAN", "DefaultValue": "yes"},
            {"VariableName": "text", "Type": "STRING", "DefaultValue": "hello"},
            {"VariableName": "count", "Type": "STRING", "DefaultValue": "second"}]})");
    }
    // Keeps this test's asset from being served to later tests from the cache.
    void TearDown() override { kit::KitResource::Clear(); }

    testsupport::TempContent content;
    testsupport::CapturedLog log;
};

TEST(TL_UtilsTest, StringToBoolIsTrueOnlyForTheWordInAnyCase) {
    struct Case {
        const char* text;
        bool expected;
    } cases[] = {{"true", true}, {"TRUE", true}, {"tRuE", true}, {"false", false},
                 {"1", false},   {"yes", false}, {"", false},    {"true ", false}};
    // The text is neither trimmed nor read as a number: "true " with a trailing space and "1" both
    // give false.
    for (const auto& c : cases) {
        EXPECT_EQ(TL_Utils::StringToBool(c.text), c.expected) << c.text;
    }
    EXPECT_TRUE(TL_Utils::IntToBool(1));
    // Unlike the language's own conversion, only 1 counts as true.
    EXPECT_FALSE(TL_Utils::IntToBool(2));
}

TEST(TL_UtilsTest, LogPrefixesAndChoosesTheLevel) {
    testsupport::CapturedLog log;
    TL_Utils::Log("plain");
    TL_Utils::Log("warned", engine::LogLevel::Warning);
    TL_Utils::Log("failed", engine::LogLevel::Error);
    // Stops the test here if a line is missing, since the checks below index into the list.
    ASSERT_EQ(log.Lines().size(), 3u);
    EXPECT_EQ(log.Lines()[0].text, "====> Tallora SDK: plain");
    EXPECT_EQ(log.Lines()[0].level, engine::LogLevel::Info);
    EXPECT_EQ(log.Lines()[1].level, engine::LogLevel::Warning);
    EXPECT_EQ(log.Lines()[2].level, engine::LogLevel::Error);
}

TEST_F(TL_DataTest, GettersFallBackToTheFirstDeclaredDefault) {
    EXPECT_EQ(TL_Data::GetIntData("count"), 12); // the first "count" decides the type
    EXPECT_TRUE(TL_Data::GetBoolData("flag"));
    EXPECT_FALSE(TL_Data::GetBoolData("off"));
    EXPECT_EQ(TL_Data::GetStringData("text"), "hello");
    // Falling back to a declared default is normal and must stay silent; the warning is kept for
    // undeclared keys.
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 0);
}

TEST_F(TL_DataTest, GettersReadTheStoredValue) {
    Prefs::SetInt("count", 40);
    Prefs::SetInt("flag", 2); // only a stored 1 is true
    Prefs::SetInt("off", 1);
    Prefs::SetString("text", "stored");
    EXPECT_EQ(TL_Data::GetIntData("count"), 40);
    // The declared default of "flag" is true, so false here shows that the stored 2 was used and
    // not passed over in favour of the default.
    EXPECT_FALSE(TL_Data::GetBoolData("flag"));
    EXPECT_TRUE(TL_Data::GetBoolData("off"));
    EXPECT_EQ(TL_Data::GetStringData("text"), "stored");
}

TEST_F(TL_DataTest, AnUndeclaredKeyWarnsAndGivesNothing) {
    EXPECT_EQ(TL_Data::GetIntData("nope"), 0);
    EXPECT_FALSE(TL_Data::GetBoolData("nope"));
    // A missing string gives nullopt, which a caller can tell from an empty text. The int and bool
    // getters give plain 0 and false, so there only the warning shows that the key was unknown.
    EXPECT_EQ(TL_Data::GetStringData("nope"), std::nullopt);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 3);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning,
                             "====> Tallora SDK: Fetching Remote Config Data Key nope not found!"));
}

TEST_F(TL_DataTest, AdvertCountersHaveTheirDefaults) {
    // Neither counter is declared in the fixture's asset, so these defaults come from the code
    // itself.
    EXPECT_EQ(TL_Data::AFInterDisplayedTime(), 0);
    EXPECT_TRUE(TL_Data::MediationEnableAd());
    TL_Data::SetAFInterDisplayedTime(3);
    TL_Data::SetMediationEnableAd(false);
    EXPECT_EQ(Prefs::GetInt("af_inters_displayed_times"), 3);
    // The switch is stored as an int, false as 0.
    EXPECT_EQ(Prefs::GetInt("mediation_enable_ad"), 0);
}

TEST(TL_RemoteConfigTest, BrokenEntriesAreRejectedNamingTheEntry) {
    struct Case {
        const char* json;
        const char* fragment;
    } cases[] = {
        {R"({"_data": 3})", "\"_data\" is not a list"},
        {R"({"_data": [{"Type": "NUMBER", "DefaultValue": "1"}]})", "_data[0] has no VariableName"},
        {R"({"_data": [{"VariableName": "a", "Type": "DATE", "DefaultValue": "1"}]})", "(a)"},
        {R"({"_data": [{"VariableName": "a", "Type": "NUMBER", "DefaultValue": "x"}]})",
         "not a decimal integer"},
    };
    for (const auto& c : cases) {
        auto made = TL_RemoteConfig::FromAsset(nlohmann::json::parse(c.json));
        // Error() is only read once the result is known to have failed, so a wrongly accepted
        // entry stops the test here.
        ASSERT_FALSE(made.Ok()) << c.json;
        EXPECT_NE(made.Error().find(c.fragment), std::string::npos) << made.Error();
    }
}

TEST(TL_RemoteConfigTest, TheShippedAssetDeclaresEveryTunableWithItsType) {
    engine::Resources::SetRoot(CATSEEK_CONTENT_DIR);
    // Cleared after the root changes, so that LoadShared reads the shipped asset and not one
    // cached from another folder.
    kit::KitResource::Clear();
    auto asset = TL_RemoteConfig::LoadShared();
    ASSERT_TRUE(asset);
    using T = RemoteConfigData::DATA_TYPE;
    std::pair<const char*, T> expected[] = {{"hien_qc", T::BOOLEAN},
                                            {"ads_interval", T::NUMBER},
                                            {"level_show_inter", T::NUMBER},
                                            {"start_level_banner_ads", T::NUMBER},
                                            {"resume_ads", T::BOOLEAN},
                                            {"show_open_ads", T::BOOLEAN},
                                            {"show_open_ads_first_open", T::BOOLEAN},
                                            {"show_open_ads_resume", T::BOOLEAN},
                                            {"rating_popup", T::BOOLEAN},
                                            {"consent_required", T::BOOLEAN}};
    // Only the listed keys are checked, so the asset may declare more. A new tunable needs its own
    // row above to be covered.
    for (const auto& [key, type] : expected) {
        const RemoteConfigData* e = asset->Find(key);
        ASSERT_NE(e, nullptr) << key;
        EXPECT_EQ(e->Type, type) << key;
    }
    kit::KitResource::Clear();
}

TEST(TL_SingletonTest, InstanceFindsOrCreatesAndIsGoneForGoodAfterDestroy) {
    testsupport::TestApp app;
    EXPECT_FALSE(SDKManager::Exists());
    SDKManager* made = SDKManager::Instance();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->gameObject().name(), "SDKManager");
    EXPECT_EQ(SDKManager::Instance(), made);
    // Drops the remembered pointer while the object stays in the scene, which forces the next
    // Instance call to search.
    SDKManager::Reset();
    EXPECT_EQ(SDKManager::Instance(), made); // found again in the scene, not made twice
    engine::GameObject::DestroyImmediate(&made->gameObject());
    // Once its object is destroyed the singleton is not made again in the same engine. Callers
    // therefore have to expect null from Instance late in a run.
    EXPECT_EQ(SDKManager::Instance(), nullptr);
    EXPECT_FALSE(SDKManager::Exists());
}

TEST(TL_SingletonTest, ANewEngineStartsAfresh) {
    {
        // The inner scope ends the first engine before the second is built, so the two never
        // overlap.
        testsupport::TestApp first;
        engine::GameObject::DestroyImmediate(&SDKManager::Instance()->gameObject());
        EXPECT_EQ(SDKManager::Instance(), nullptr);
    }
    testsupport::TestApp second;
    // The destroyed state belongs to the engine it happened in; a new engine can create the
    // instance again.
    EXPECT_NE(SDKManager::Instance(), nullptr);
}

} // namespace
