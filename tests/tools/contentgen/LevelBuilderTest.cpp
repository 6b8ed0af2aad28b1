/*
 * Checks that building a level from the same plan gives identical files byte for byte, and that a
 * plan which cannot be met throws and leaves no level file behind.
 */
#include "LevelBuilder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

namespace fs = std::filesystem;

std::string Bytes(const fs::path& file) {
    // A file that cannot be opened gives an empty string, not an error. The comparison below
    // therefore also rejects empty contents, since two absent files would count as equal.
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

class LevelBuilderTest : public ::testing::Test {
protected:
    void SetUp() override {
        root = fs::temp_directory_path() /
               ("catseek_levelbuilder_" +
                std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(root);
    }
    void TearDown() override { fs::remove_all(root); }
    fs::path root;
};

TEST_F(LevelBuilderTest, TheSameSeedDrawsTheSameLevel) {
    contentgen::LevelPlan plan = contentgen::PlanLevel(2, 48, "Levels/Level_002", false);
    // Separate folders keep the second build from overwriting the first, so both results are there
    // to compare.
    contentgen::BuildLevel(plan, root / "a");
    contentgen::BuildLevel(plan, root / "b");
    for (const char* file :
         {"Levels/Level_002.json", "Maps/Level_002.png", "Maps/Level_002_fg.png"}) {
        std::string a = Bytes(root / "a" / file);
        EXPECT_FALSE(a.empty()) << file;
        EXPECT_EQ(a, Bytes(root / "b" / file)) << file;
    }
}

TEST_F(LevelBuilderTest, ALevelWithNoFairPlacementFailsNamingTheLevel) {
    contentgen::LevelPlan plan = contentgen::PlanLevel(5, 48, "Levels/Level_005", false);
    plan.catCount = 400; // far more than the map has places for
    try {
        contentgen::BuildLevel(plan, root);
        // Reached only when BuildLevel returns without throwing.
        FAIL() << "an impossible level was built";
    } catch (const std::runtime_error& e) {
        std::string what = e.what();
        EXPECT_NE(what.find("Level_005"), std::string::npos) << what;
        EXPECT_NE(what.find("8 attempts"), std::string::npos) << what;
    }
    EXPECT_FALSE(fs::exists(root / "Levels/Level_005.json")) << "nothing half-made is left";
}

} // namespace
