/*
 * Loads JSON files into typed config objects and looks them up by exact type, including missing,
 * malformed, duplicate and throwing input. The types are registered by name in SetUp; a file says
 * which one it holds through "$type" or, without that key, through a file name equal to a
 * registered name. LoadAndWait steps the app until the load task is done, and the tests then query
 * KitConfigManager.
 */
#include "kit/config/KitConfigManager.h"
#include "kit/config/DuplicateConfigError.h"
#include "kit/config/KitBaseConfig.h"
#include "kit/config/KitConfigTypes.h"
#include "kit/object/KitResource.h"
#include "tests/support/CapturedLog.h"
#include "tests/support/TempContent.h"
#include "tests/support/TestApp.h"

#include <gtest/gtest.h>
#include <map>

using namespace kit;

namespace {

// The byIndex map is derived from prices, so OnMapValue has to run after parsing: [5, 7] gives {0:
// 5, 1: 7}. The mapped counter reveals a second run.
struct ShopConfig : KitBaseConfig {
    std::vector<int> prices;
    std::map<int, int> byIndex;
    int mapped = 0;
    void OnMapValue() override {
        ++mapped;
        for (std::size_t i = 0; i < prices.size(); ++i) {
            byIndex[static_cast<int>(i)] = prices[i];
        }
    }
};
// Uses at(), which throws when "prices" is absent, so such a file cannot pass as an empty shop.
void from_json(const nlohmann::json& j, ShopConfig& c) {
    j.at("prices").get_to(c.prices);
}

// Adds no data: its type alone separates it from ShopConfig.
struct SpecialShop : ShopConfig {};
void from_json(const nlohmann::json& j, SpecialShop& c) {
    // The cast selects the ShopConfig overload; without it this function would call itself without
    // end.
    from_json(j, static_cast<ShopConfig&>(c));
}

// Parses without trouble and then throws while mapping, so the failure comes from the later step.
struct FailingConfig : KitBaseConfig {
    void OnMapValue() override { throw std::runtime_error("bad table"); }
};
void from_json(const nlohmann::json&, FailingConfig&) {}

class KitConfigManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Both caches are static, so a previous test's configs would otherwise still be found.
        KitResource::Clear();
        KitConfigManager::Clear();
        KitConfigTypes::Register<ShopConfig>("ShopConfig");
        KitConfigTypes::Register<SpecialShop>("SpecialShop");
        KitConfigTypes::Register<FailingConfig>("FailingConfig");
        content.Write("ShopConfig.json", R"({"prices": [5, 7]})");
        content.Write("Other/Shop2.json", R"({"$type": "ShopConfig", "prices": [1]})");
        content.Write("Special.json", R"({"$type": "SpecialShop", "prices": [9]})");
        content.Write("NotAConfig.json", R"({"hello": 1})");
        content.Write("Broken.json", R"({"prices": )");
        content.Write("FailingConfig.json", "{}");
    }
    void TearDown() override {
        KitResource::Clear();
        KitConfigManager::Clear();
    }
    // Returns the finished task even when it faulted, so the caller can examine the error.
    engine::Task<void> LoadAndWait(std::vector<std::string> paths) {
        auto task = KitConfigManager::Load(std::move(paths));
        EXPECT_TRUE(app.StepUntilWorkersDone([&] { return task.IsDone(); }));
        return task;
    }
    static std::string TypeLoadMessage(std::function<void()> f) {
        try {
            f();
        } catch (const TypeLoadError& e) {
            return e.what();
        }
        // Reached when f does not throw; the text then fails the comparison with a readable
        // message.
        return "no error";
    }
    testsupport::TestApp app;
    testsupport::TempContent content;
};

} // namespace

TEST_F(KitConfigManagerTest, LoadsMapsAndHandsOutByExactType) {
    auto task = LoadAndWait({"ShopConfig", "Special"});
    EXPECT_FALSE(task.IsFaulted());
    ShopConfig* shop = KitConfigManager::Get<ShopConfig>();
    ASSERT_NE(shop, nullptr);
    EXPECT_EQ(shop->mapped, 1);
    EXPECT_EQ(shop->byIndex.at(1), 7);
    EXPECT_EQ(shop->fileUrl, "ShopConfig");
    EXPECT_EQ(KitConfigManager::Get<SpecialShop>()->prices, (std::vector<int>{9}));
    // Both loaded configs derive from KitBaseConfig, yet asking for the base finds neither.
    EXPECT_EQ(TypeLoadMessage([] { KitConfigManager::Get<KitBaseConfig>(); }),
              "Unload config by type kit::KitBaseConfig");
}

TEST_F(KitConfigManagerTest, MissingOrNonConfigPathsAreLoggedAndSkipped) {
    testsupport::CapturedLog log;
    // The valid path comes last, so finding it shows that the three bad ones did not end the load.
    auto task = LoadAndWait({"Nope", "NotAConfig", "Broken", "ShopConfig"});
    EXPECT_FALSE(task.IsFaulted());
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Error parse to kit::IConfig from: Nope"));
    EXPECT_TRUE(
        log.Contains(engine::LogLevel::Error, "Error parse to kit::IConfig from: NotAConfig"));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Error parse to kit::IConfig from: Broken"));
    EXPECT_TRUE(log.Contains("malformed JSON"));
    EXPECT_NE(KitConfigManager::Get<ShopConfig>(), nullptr);
}

TEST_F(KitConfigManagerTest, SecondAssetOfTheSameTypeOrARaisingAssetFailsKeepingEarlierOnes) {
    // The duplicate is second, so loading stops there: the first file's prices 5 and 7 stay, and
    // Special, third in the list, is not reached.
    auto dup = LoadAndWait({"ShopConfig", "Other/Shop2", "Special"});
    ASSERT_TRUE(dup.IsFaulted());
    EXPECT_THROW(dup.Get(), DuplicateConfigError);
    EXPECT_EQ(KitConfigManager::Get<ShopConfig>()->prices, (std::vector<int>{5, 7}));
    EXPECT_EQ(TypeLoadMessage([] { KitConfigManager::Get<SpecialShop>(); }),
              "Unload config by type (anonymous namespace)::SpecialShop");

    // Special precedes the throwing config and is therefore kept, while ShopConfig from the
    // previous load is gone although this load faulted.
    auto failing = LoadAndWait({"Special", "FailingConfig"});
    EXPECT_TRUE(failing.IsFaulted());
    EXPECT_NE(KitConfigManager::Get<SpecialShop>(), nullptr);
    EXPECT_EQ(TypeLoadMessage([] { KitConfigManager::Get<ShopConfig>(); }),
              "Unload config by type (anonymous namespace)::ShopConfig"); // the cache was replaced
}
