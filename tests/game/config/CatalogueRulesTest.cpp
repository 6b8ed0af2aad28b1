/*
 * Feeds small catalogues, written as JSON text, to the loader and checks which rules reject them,
 * which only warn and which let them pass. Two helpers assemble the text, so each case spells out
 * just the part it breaks. Errors are matched by the entry and rule they name, since that is what
 * leads an editor to the faulty line. The last test checks paths against real files in a temporary
 * directory.
 */
#include "game/config/CatalogueRules.h"

#include "game/config/CollectionItemConfig.h"

#include "tests/support/CapturedLog.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

using game::CatalogueRules;
using game::CollectionItemConfig;

// The levels argument is pasted in as it stands, so callers write the quotes and commas
// themselves. An empty string gives an empty list.
std::string Item(int id, bool legend, const std::string& levels) {
    return R"({"id": )" + std::to_string(id) + R"(, "name": "n", "desc": "d", "icon": "Icons/c)" +
           std::to_string(id) + R"(", "legend": )" + (legend ? "true" : "false") +
           R"(, "levels": [)" + levels + "]}";
}

// The defaults suit a catalogue without legendary levels: no timings and one valid reward. A
// legendary item needs a timing for each of its levels.
std::string Catalogue(const std::string& items, const std::string& timings = "",
                      const std::string& rewards = R"({"id": 1, "level": 2, "hint": 1})") {
    return R"({"collection": [)" + items + R"(], "progressHint": [)" + rewards +
           R"(], "legendaryConfigs": [)" + timings + "]}";
}

TEST(CatalogueRules, LoadRejectsBrokenInvariantsNamingEntryAndRule) {
    struct Case {
        std::string text;
        std::string error;
    };
    // Each text breaks one rule. In the second, one legendary cat has two levels but only one
    // timing entry, so the counts 1 and 2 appear in the error.
    const Case cases[] = {
        {Catalogue(Item(1, false, R"("a")") + "," + Item(1, false, R"("b")")),
         "CollectionItemConfig: collection[1] (id 1): repeated item id 1"},
        {Catalogue(Item(1, true, R"("a", "b")"), R"({"id": 1, "totalTime": 60})"),
         "legendaryConfigs: has 1 timing entries for 2 legendary levels"},
        {Catalogue(Item(1, true, R"("a")"), R"({"id": 1, "totalTime": 0})"),
         "legendaryConfigs[0] (id 1): time limit 0 s is not above 0"},
        {Catalogue(""), "the catalogue has no levels"},
        {Catalogue(Item(1, false, "")), "the catalogue has no levels"},
        {Catalogue(Item(1, false, R"("a", "")")), "collection[0] (id 1).levels[1]: empty"},
        {Catalogue(Item(1, false, R"("a")"), "",
                   R"({"id": 1, "level": 2, "hint": 1}, {"id": 1, "level": 4, "hint": 1})"),
         "progressHint[1] (id 1): repeated reward id 1"},
    };
    for (const Case& c : cases) {
        auto loaded = CollectionItemConfig::Load(c.text);
        ASSERT_FALSE(loaded) << c.text;
        // Only part of the message has to match, so wording around the entry and rule may change.
        EXPECT_NE(loaded.Error().find(c.error), std::string::npos) << loaded.Error();
    }
}

// A run may name one level path twice: it loads, with a warning, and the first occurrence is the
// level's position in the run.
TEST(CatalogueRules, ALevelPathRepeatedInARunIsAllowedWithAWarning) {
    testsupport::CapturedLog log;
    auto loaded = CollectionItemConfig::Load(Catalogue(Item(1, false, R"("a", "b", "a")")));
    ASSERT_TRUE(loaded) << loaded.Error();
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning,
                             "collection[0] (id 1).levels[2]: level path \"a\" repeated"));
    const CollectionItemConfig& config = *loaded.Value();
    EXPECT_EQ(config.LevelCount(), 3);
    std::string path;
    ASSERT_TRUE(config.FindLevel(3, path));
    EXPECT_EQ(path, "a");
    // Level 3 is the path "a", whose first place in the run is 0, so progress reads 0 and not 2.
    EXPECT_EQ(config.GetProgressOfCollection(3).first, 0);
    // The unlock goes by the level number instead, so the third of three levels still completes
    // the cat.
    EXPECT_TRUE(config.IsLevelUnlockCat(3));
}

TEST(CatalogueRules, SpareTimingEntriesAreAllowed) {
    // One legendary level uses only the first timing. The second is spare, and its time of 0 is
    // not held against it.
    auto loaded = CollectionItemConfig::Load(Catalogue(
        Item(1, true, R"("a")"), R"({"id": 1, "totalTime": 60}, {"id": 2, "totalTime": 0})"));
    EXPECT_TRUE(loaded) << loaded.Error();
}

TEST(CatalogueRules, CheckFilesReportsMissingIconsAndLevels) {
    auto dir = std::filesystem::temp_directory_path() / "catseek_catalogue_files";
    // A failed ASSERT leaves the test before the removal at its end, so remains of an earlier run
    // are deleted first.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir / "Icons");
    std::filesystem::create_directories(dir / "L");
    std::ofstream(dir / "Icons/c1.png") << "x";
    std::ofstream(dir / "L/a.json") << "{}";
    auto parsed = CollectionItemConfig::Parse(Catalogue(Item(1, false, R"("L/a", "L/b")")));
    ASSERT_TRUE(parsed);
    // Of the four files expected, c1.png and a.json exist. The grey icon, named with _2 after the
    // icon path, and b.json do not, which gives two problems.
    auto problems = CatalogueRules::CheckFiles(**parsed, dir);
    ASSERT_EQ(problems.size(), 2u);
    EXPECT_EQ(problems[0].entry, "collection[0] (id 1).icon (grey)");
    EXPECT_NE(problems[0].rule.find("Icons/c1_2.png"), std::string::npos);
    EXPECT_EQ(problems[1].entry, "collection[0] (id 1).levels[1]");
    EXPECT_NE(problems[1].rule.find("L/b.json"), std::string::npos);
    std::filesystem::remove_all(dir);
}

} // namespace
