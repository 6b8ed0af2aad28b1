/*
 * Runs the level template functions on JSON trees built in memory: numbering the cats, and setting
 * the materials of map and cats. Template supplies a root whose cats have the ids 2, 7 and none,
 * the second one nested in a prop. Ids reads the numbers back through ForEachCat, so it lists them
 * in the order of that walk.
 */
#include "game/config/LevelTemplate.h"

#include <gtest/gtest.h>

namespace {

using game::LevelTemplate;
using Json = LevelTemplate::Json;

Json Cat(const std::string& name, int id) {
    Json cat = {{"name", name},
                {"components", Json::array({{{"type", "SpriteRenderer"}, {"sprite", "Cats/a"}},
                                            {{"type", "CatObject"}, {"isBlack", false}}})},
                {"children", Json::array()}};
    // An id of 0 leaves the key out altogether, which gives a cat that has not been numbered yet.
    if (id) {
        cat["components"][1]["id"] = id;
    }
    return cat;
}

// A root with the map picture (and its overlay), then cats, one of them nested under a prop.
Json Template() {
    Json map = {{"name", "Map"},
                {"components", Json::array({{{"type", "SpriteRenderer"},
                                             {"sprite", "Maps/garden"},
                                             {"sortingOrder", 0}}})},
                {"children", Json::array({{{"name", "Overlay"}}})}};
    Json prop = {{"name", "Bush"}, {"children", Json::array({Cat("b", 7)})}};
    return {{"name", "Level_1"},
            {"components", Json::array({{{"type", "Level"}}})},
            {"children", Json::array({map, Cat("a", 2), prop, Cat("c", 0)})}};
}

std::vector<int> Ids(const Json& root) {
    std::vector<int> ids;
    LevelTemplate::ForEachCat(root, [&](const Json& cat) {
        // A cat without the key is listed as 0.
        ids.push_back(LevelTemplate::FindComponent(cat, "CatObject")->value("id", 0));
    });
    return ids;
}

TEST(LevelTool, GenerateIdNumbersCatsInHierarchyOrderAndReportsChanges) {
    Json root = Template();
    std::vector<std::string> changed;
    std::string error;
    ASSERT_TRUE(LevelTemplate::GenerateId(root, changed, error));
    // The walk goes into a prop before moving on to its next sibling: "a" with 2, then "b" with 7
    // inside the bush, then "c" without an id. They become 1, 2 and 3, and the nested cat's name
    // follows its new number.
    EXPECT_EQ(Ids(root), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(root["children"][2]["children"][0]["name"], "2");
    EXPECT_EQ(root["children"][0]["components"][0]["sortingOrder"], -1);
    EXPECT_EQ(changed, (std::vector<std::string>{"2 -> 1", "7 -> 2", "none -> 3"}));

    // A numbered template stays as it is.
    changed.clear();
    ASSERT_TRUE(LevelTemplate::GenerateId(root, changed, error));
    EXPECT_TRUE(changed.empty());
}

TEST(LevelTool, GenerateIdNeedsAMapPicture) {
    // The root has neither a map object nor any children, so there is no picture to find; the call
    // must return false and say so in the error text.
    Json root = {{"name", "L"}, {"components", Json::array({{{"type", "Level"}}})}};
    std::vector<std::string> changed;
    std::string error;
    EXPECT_FALSE(LevelTemplate::GenerateId(root, changed, error));
    EXPECT_NE(error.find("map picture"), std::string::npos);
}

TEST(LevelTool, MaterialsGoToMapAndEveryCat) {
    Json root = Template();
    LevelTemplate::SetMaterialCatLegendary(root);
    EXPECT_EQ(root["children"][0]["components"][0]["material"], "grey");
    LevelTemplate::ForEachCat(root, [](const Json& cat) {
        EXPECT_EQ((*LevelTemplate::FindComponent(cat, "SpriteRenderer"))["material"], "grey");
    });
    EXPECT_FALSE(root["children"][2].contains("components")); // the prop is left alone
    LevelTemplate::SetMaterialCatDefault(root);
    LevelTemplate::ForEachCat(root, [](const Json& cat) {
        EXPECT_EQ((*LevelTemplate::FindComponent(cat, "SpriteRenderer"))["material"], "default");
    });

    // A level naming its own materials uses them.
    root["components"][0]["unSelectedCatMaterial"] = "default";
    LevelTemplate::SetMaterialCatLegendary(root);
    EXPECT_EQ(root["children"][0]["components"][0]["material"], "default");
}

} // namespace
