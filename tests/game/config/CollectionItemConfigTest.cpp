/*
 * Checks how an ordered list of cats, each with its own level paths, becomes one run of level
 * numbers starting at 1, and what can be looked up by such a number. Hand-built configs go through
 * OnMapValue before the first query, while the one read from JSON is queried straight after Load.
 * Timing entries are handed out by position among the legendary levels, not by level number.
 * Broken texts must fail in Load with an error naming the faulty place.
 */
#include "game/config/CollectionItemConfig.h"

#include <gtest/gtest.h>

namespace {

using game::CollectionItemConfig;
using game::CollectionItemData;
using game::LevelLegendaryData;
using game::ProgressHintRewardData;

// Two runs of 3 and 2 levels; the second cat is legendary.
std::unique_ptr<CollectionItemConfig> TwoRuns() {
    // Tom takes levels 1 to 3 and Luna 4 and 5, so 6 is the first number past the end. The three
    // timing entries serve two legendary levels, which leaves the 150 one unassigned.
    auto config = std::make_unique<CollectionItemConfig>(
        std::vector<CollectionItemData>{
            CollectionItemData(11, "Tom", "", "Icons/tom", false, {"L/a", "L/b", "L/c"}),
            CollectionItemData(22, "Luna", "", "Icons/luna", true, {"L/d", "L/e"})},
        std::vector<ProgressHintRewardData>{{1, 3, 1}, {2, 5, 2}},
        std::vector<LevelLegendaryData>{{1, 90, {}}, {2, 120, {}}, {3, 150, {}}});
    config->OnMapValue();
    return config;
}

TEST(CollectionItemConfig, MapsLevelsToRunsAndUnlocks) {
    auto config = TwoRuns();
    std::string path;
    EXPECT_FALSE(config->FindLevel(0, path));
    EXPECT_FALSE(config->FindLevel(-1, path));
    ASSERT_TRUE(config->FindLevel(4, path));
    EXPECT_EQ(path, "L/d");
    EXPECT_FALSE(config->FindLevel(6, path));

    // The last level of a run unlocks its cat: 3 for Tom, 5 for Luna. Level 4 is inside a run and
    // gives -1 instead of an id.
    EXPECT_TRUE(config->IsLevelUnlockCat(3));
    EXPECT_EQ(config->GetCatIdUnlock(3), 11);
    EXPECT_FALSE(config->IsLevelUnlockCat(4));
    EXPECT_EQ(config->GetCatIdUnlock(4), -1);
    EXPECT_EQ(config->GetCatIdUnlock(5), 22);
    // The last level itself does not count as passed; the answer turns true at 6, one past the
    // count of 5.
    EXPECT_FALSE(config->HasPassedAllLevel(5));
    EXPECT_TRUE(config->HasPassedAllLevel(6));

    const CollectionItemData* item = nullptr;
    // The lookup goes by level number, not by cat id or list position: level 2 lies in Tom's run,
    // so it gives 11 and not Luna's 22.
    ASSERT_TRUE(config->FindCollectionData(2, item));
    EXPECT_EQ(item->ID(), 11);
    EXPECT_FALSE(config->FindCollectionData(6, item));
}

TEST(CollectionItemConfig, LegendaryLevelsTakeTimingEntriesInPlayOrder) {
    auto config = TwoRuns();
    EXPECT_FALSE(config->IsLegendMode(3));
    EXPECT_TRUE(config->IsLegendMode(4));
    EXPECT_TRUE(config->IsLegendMode(5));
    EXPECT_FALSE(config->IsLegendMode(6));
    EXPECT_EQ(config->GetLevelTotalTime(3), 0);
    EXPECT_EQ(config->GetLevelTotalTime(4), 90);
    EXPECT_EQ(config->GetLevelTotalTime(5), 120);
    const LevelLegendaryData* timing = nullptr;
    EXPECT_FALSE(config->FindLegendaryData(1, timing));
    ASSERT_TRUE(config->FindLegendaryData(5, timing));
    // Level 5 is the second legendary level in play order, so it takes the second timing entry.
    // Adding a legendary level before it would shift it to the third.
    EXPECT_EQ(timing->ID(), 2);
}

TEST(CollectionItemConfig, ProgressWithinRunAndRewards) {
    auto config = TwoRuns();
    // Progress is the zero-based position inside the cat's own run, so level 3 gives 2 and level 4
    // starts again at 0.
    EXPECT_EQ(config->GetProgressOfCollection(1).first, 0);
    EXPECT_EQ(config->GetProgressOfCollection(3).first, 2);
    EXPECT_EQ(config->GetProgressOfCollection(4).first, 0);
    EXPECT_EQ(config->GetProgressOfCollection(4).second->ID(), 22);
    // Past the last level the pair is -1 and null, so the pointer must be checked before use.
    auto past = config->GetProgressOfCollection(6);
    EXPECT_EQ(past.first, -1);
    EXPECT_EQ(past.second, nullptr);

    EXPECT_EQ(config->GetProgressWithId(2).Hint(), 2);
    // An id with no entry yields a filler record of 999, 20 and 0 rather than a failure.
    ProgressHintRewardData fallback = config->GetProgressWithId(3);
    EXPECT_EQ(fallback.Id(), 999);
    EXPECT_EQ(fallback.Level(), 20);
    EXPECT_EQ(fallback.Hint(), 0);
}

TEST(CollectionItemConfig, BakesNormalAndLegendaryCats) {
    auto config = std::make_unique<CollectionItemConfig>(
        std::vector<CollectionItemData>{CollectionItemData(1, "", "", "", false, {"a"}),
                                        CollectionItemData(2, "", "", "", true, {"b"}),
                                        CollectionItemData(3, "", "", "", false, {}),
                                        CollectionItemData(4, "", "", "", false, {"c"})},
        std::vector<ProgressHintRewardData>{}, std::vector<LevelLegendaryData>{{1, 60, {}}});
    config->OnMapValue();
    ASSERT_EQ(config->GetCountPetCollectionNormal(), 3);
    ASSERT_EQ(config->GetCountPetCollectionLegend(), 1);
    // Normal keeps catalogue order, here cats 1, 3 and 4, so index 2 is cat 4.
    EXPECT_EQ(config->Normal()[2]->ID(), 4);
    EXPECT_EQ(config->Legendary()[0]->ID(), 2);
    // A cat without levels is listed but owns no level and unlocks nothing.
    EXPECT_EQ(config->LevelCount(), 3);
    EXPECT_EQ(config->GetCatIdUnlock(3), 4);
}

TEST(CollectionItemConfig, RepeatedPathInRunGivesFirstPosition) {
    // Level 3 has path "a", which also stands at position 0 of the run, so its progress is 0 and
    // not 2. A path used twice in a run makes progress jump back.
    auto config = std::make_unique<CollectionItemConfig>(
        std::vector<CollectionItemData>{CollectionItemData(1, "", "", "", false, {"a", "b", "a"})},
        std::vector<ProgressHintRewardData>{}, std::vector<LevelLegendaryData>{});
    config->OnMapValue();
    EXPECT_EQ(config->GetProgressOfCollection(3).first, 0);
}

// The ids go down, 9 then 4, so a loader that sorted by id would fail the order checks.
const char* GOOD = R"({
  "collection": [
    {"id": 9, "name": "Mochi", "desc": "Naps in sunbeams.", "icon": "Icons/mochi", "legend": false,
     "levels": ["Levels/Level_1", "Levels/Level_2"]},
    {"id": 4, "name": "Shadow", "desc": "Only at midnight.", "icon": "Icons/shadow", "legend": true,
     "levels": ["Levels/Level_3"]}
  ],
  "progressHint": [{"id": 1, "level": 2, "hint": 1}],
  "legendaryConfigs": [{"id": 1, "totalTime": 120, "magics": ["a"]}]
})";

TEST(CollectionItemConfig, LoadsAuthoredJsonInOrder) {
    auto loaded = CollectionItemConfig::Load(GOOD);
    ASSERT_TRUE(loaded) << loaded.Error();
    const CollectionItemConfig& config = **loaded;
    ASSERT_EQ(config.Collection().size(), 2u);
    EXPECT_EQ(config.Collection()[0].Name(), "Mochi");
    EXPECT_EQ(config.Collection()[0].Desc(), "Naps in sunbeams.");
    EXPECT_EQ(config.Collection()[0].Icon(), "Icons/mochi");
    EXPECT_EQ(config.LegendaryConfigs()[0].Magics().size(), 1u);
    EXPECT_EQ(config.GetLevelTotalTime(3), 120);
    EXPECT_EQ(config.GetCatIdUnlock(2), 9);
    EXPECT_EQ(config.GetProgressWithId(1).Level(), 2);
}

TEST(CollectionItemConfig, RejectsMalformedText) {
    struct Case {
        const char* text;
        const char* error;
    };
    // Values are not converted: the text "7", the number 1 for a boolean and the fraction 1.5 are
    // refused. 4294967297 is 2^32 + 1, which would become 1 if cut to 32 bits, so it is refused
    // too. Indexes in the errors count from 0.
    const Case cases[] = {
        {"", "empty"},
        {"{\"collection\": [", "not valid JSON"},
        {"[1, 2]", "not a JSON object"},
        {R"({"progressHint": [], "legendaryConfigs": []})", "no \"collection\""},
        {R"({"collection": {}, "progressHint": [], "legendaryConfigs": []})", "not a list"},
        {R"({"collection": [{"id": "7", "name": "", "desc": "", "icon": "", "legend": false,
             "levels": []}], "progressHint": [], "legendaryConfigs": []})",
         "collection[0].id"},
        {R"({"collection": [{"id": 7, "name": "", "desc": "", "icon": "", "legend": 1,
             "levels": []}], "progressHint": [], "legendaryConfigs": []})",
         "collection[0].legend"},
        {R"({"collection": [{"id": 7, "name": "", "desc": "", "icon": "", "legend": false,
             "levels": ["a", 2]}], "progressHint": [], "legendaryConfigs": []})",
         "collection[0].levels[1]"},
        {R"({"collection": [], "progressHint": [{"id": 1, "level": 1.5, "hint": 1}],
             "legendaryConfigs": []})",
         "progressHint[0].level"},
        {R"({"collection": [], "progressHint": [], "legendaryConfigs": [{"id": 1}]})",
         "legendaryConfigs[0] has no \"totalTime\""},
        {R"({"collection": [{"id": 4294967297, "name": "", "desc": "", "icon": "",
             "legend": false, "levels": []}], "progressHint": [], "legendaryConfigs": []})",
         "collection[0].id"},
    };
    // The expected error is a fragment, so the wording around it may change.
    for (const Case& c : cases) {
        auto loaded = CollectionItemConfig::Load(c.text);
        ASSERT_FALSE(loaded) << c.text;
        EXPECT_NE(loaded.Error().find(c.error), std::string::npos) << loaded.Error();
    }
}

} // namespace
