/*
 * Checks the layout rules for a level on plain boxes, with no scene or pictures needed. A test
 * fills a layout with a map and cats, and LevelRules::Check returns a list of problems, each with
 * an entry naming the culprit and a rule saying what is broken. An empty list means the level
 * passes.
 */
#include "game/config/LevelRules.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using engine::Bounds;
using game::CatLayout;
using game::LevelLayout;
using game::LevelRules;

// A 20 x 33 map: framed camera size 20, largest zoom size 4, so 240 px per unit.
LevelLayout Map() {
    LevelLayout layout;
    // The second triple holds half sizes, so 10 and 16.5 make the 20 x 33 map.
    layout.map = Bounds{{0, 0, 0}, {10, 16.5f, 0}};
    return layout;
}

// The hit box reaches 0.1 past the sprite on each side: with the default half size it is 1.2 units
// wide, or 288 px at 240 px per unit.
CatLayout Cat(int id, float x, float y, float half = 0.5f) {
    CatLayout cat;
    cat.id = id;
    cat.name = std::to_string(id);
    cat.sprite = Bounds{{x, y, 0}, {half, half, 0}};
    cat.hitBox = Bounds{{x, y, 0}, {half + 0.1f, half + 0.1f, 0}};
    return cat;
}

TEST(LevelRules, FramingGivesPixelsPerUnitAtLargestZoom) {
    game::ScreenFraming framing;
    EXPECT_FLOAT_EQ(framing.FramedSize(33), 20);
    EXPECT_FLOAT_EQ(framing.PixelsPerUnitZoomedIn(33), 240);
}

TEST(LevelRules, WellFormedLevelPasses) {
    LevelLayout layout = Map();
    // Cat 3 stands between the other two, so ids follow the list and need not follow x.
    layout.cats = {Cat(1, -5, 0), Cat(2, 5, 0), Cat(3, 0, 8)};
    EXPECT_TRUE(LevelRules::Check(layout).empty());
}

TEST(LevelRules, EachBrokenRuleNamesTheCat) {
    struct Case {
        const char* what;
        std::vector<CatLayout> cats;
        std::string entry;
        std::string rule;
    };
    CatLayout tiny = Cat(2, 5, 0);
    tiny.hitBox.extents = {0.09f, 0.5f, 0}; // 0.18 units = 43 px wide
    // A cat's centre on the edge is already outside: at x 10 it reaches 10.5, past the edge at 10.
    // The covered cat spans x 0 to 1, within cat 1's -2 to 2.
    const Case cases[] = {
        {"repeated id", {Cat(1, -5, 0), Cat(1, 5, 0)}, "cat 1 (\"1\")", "repeated id 1"},
        {"gap in ids", {Cat(1, -5, 0), Cat(3, 5, 0)}, "cat 3", "must have id 2"},
        {"ids reversed", {Cat(2, -5, 0), Cat(1, 5, 0)}, "cat 2", "must have id 1"},
        {"finger size", {Cat(1, -5, 0), tiny}, "cat 2", "under 48.00 px"},
        {"covered", {Cat(1, 0, 0, 2), Cat(2, 0.5f, 0, 0.5f)}, "cat 2", "wholly covered by cat 1"},
        {"outside map", {Cat(1, -5, 0), Cat(2, 10, 0)}, "cat 2", "outside the map"},
        {"below map", {Cat(1, -5, 0), Cat(2, 0, -17)}, "cat 2", "outside the map"},
    };
    for (const Case& c : cases) {
        LevelLayout layout = Map();
        layout.cats = c.cats;
        auto problems = LevelRules::Check(layout);
        ASSERT_FALSE(problems.empty()) << c.what;
        // One match is enough, because a layout may break a second rule as well.
        bool named = std::any_of(problems.begin(), problems.end(), [&](const auto& p) {
            return p.entry.find(c.entry) != std::string::npos &&
                   p.rule.find(c.rule) != std::string::npos;
        });
        EXPECT_TRUE(named) << c.what << ": " << game::DescribeProblems("level", problems);
    }
}

TEST(LevelRules, OverlappingButNotCoveredIsFineAndTwinsAreBothReported) {
    LevelLayout layout = Map();
    layout.cats = {Cat(1, 0, 0), Cat(2, 0.6f, 0)};
    EXPECT_TRUE(LevelRules::Check(layout).empty());
    // Equal boxes cover each other, so each twin gets a problem of its own.
    layout.cats = {Cat(1, 0, 0), Cat(2, 0, 0)};
    EXPECT_EQ(LevelRules::Check(layout).size(), 2u);
}

TEST(LevelRules, EmptyLevelAndMaplessLevelAreRejected) {
    EXPECT_EQ(LevelRules::Check(Map())[0].rule, "the level has no cats");
    LevelLayout noMap;
    noMap.cats = {Cat(1, 0, 0)};
    EXPECT_EQ(LevelRules::Check(noMap)[0].rule, "the map picture has no size");
}

} // namespace
