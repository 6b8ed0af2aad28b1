/*
 * Runs the content validator on a small content folder written to the temporary directory. Node
 * builds one template object, Cat and Level build on it, and Catalogue lists the items that refer
 * to the two levels. The fixture writes all of that with plain coloured pictures before a test,
 * and a test then overwrites or removes single files and looks for the expected words in the
 * validator's report. Cases reach into the JSON by index, so the order in which the helpers add
 * children and components matters.
 */
#include "game/config/ContentValidator.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

namespace {

namespace fs = std::filesystem;
using game::ContentValidator;
using Json = nlohmann::ordered_json;

// Only the header matters to the size check: the signature and the IHDR chunk's size fields.
void WritePngHeader(const fs::path& file, int w, int h) {
    fs::create_directories(file.parent_path());
    // The array is 33 bytes: 8 of signature and one chunk with its length, type, 13 data bytes and
    // checksum. Bytes not set here or below stay zero, the checksum included, so this suits a size
    // reader but not a real decoder.
    unsigned char head[33] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n',
                              0,    0,   0,   13,  'I',  'H',  'D',  'R'};
    // PNG stores sizes with the most significant byte first: a width of 2000 becomes 0, 0, 7, 208
    // at offsets 16 to 19, and the height follows from offset 20.
    for (int i = 0; i < 4; ++i) {
        head[16 + i] = static_cast<unsigned char>(w >> (24 - 8 * i));
        head[20 + i] = static_cast<unsigned char>(h >> (24 - 8 * i));
    }
    head[24] = 8;
    head[25] = 6;
    std::ofstream(file, std::ios::binary).write(reinterpret_cast<char*>(head), sizeof head);
}

// A real picture of one colour (the findability check decodes every picture of a level).
void WritePng(const fs::path& file, int w, int h, SDL_Color colour = {200, 120, 60, 255}) {
    fs::create_directories(file.parent_path());
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    // The colour has to be packed for this surface's own pixel format. A null rectangle fills the
    // whole picture, so with the default alpha of 255 it is an opaque block without transparent
    // edges.
    SDL_FillRect(surface, nullptr,
                 SDL_MapRGBA(surface->format, colour.r, colour.g, colour.b, colour.a));
    IMG_SavePNG(surface, file.c_str());
    SDL_FreeSurface(surface);
}

void WriteJson(const fs::path& file, const Json& json) {
    fs::create_directories(file.parent_path());
    std::ofstream(file) << json.dump(1);
}

// Gives every object the same neutral placement: active, unrotated, scale 1 and no children.
// Callers change single fields or push into "children" afterwards.
Json Node(const std::string& name, float x, float y, Json components) {
    return {{"name", name},
            {"active", true},
            {"position", {x, y, 0}},
            {"rotation", 0},
            {"scale", {1, 1, 1}},
            {"components", components},
            {"children", Json::array()}};
}

// The id is used twice, as the object's name in text and as the number in CatObject, which is why
// reports read like cat 2 ("2"). CatObject must stay the second component, since cases edit it as
// components[1]. A 100 px picture at 100 per unit makes the cat one unit wide.
Json Cat(int id, float x, float y, const std::string& texture = "Cats/a") {
    return Node(std::to_string(id), x, y,
                Json::array({{{"type", "SpriteRenderer"},
                              {"sprite", {{"texture", texture}, {"pixelsPerUnit", 100}}}},
                             {{"type", "CatObject"}, {"id", id}, {"isBlack", false}}}));
}

// A 20 x 33 map (200 x 330 px at 10 per unit) with an overlay and ten cats in the open, cats 9
// and 4 among them for the guided first level.
Json Level(const std::string& name) {
    Json map = Node("Map", 0, 0,
                    Json::array({{{"type", "SpriteRenderer"},
                                  {"sprite", {{"texture", "Maps/m"}, {"pixelsPerUnit", 10}}}}}));
    map["children"].push_back(
        Node("Foreground", 1, 1,
             Json::array({{{"type", "SpriteRenderer"},
                           {"sprite", {{"texture", "Maps/m_fg"}, {"rect", {0, 0, 50, 50}}}}}})));
    Json root = Node(name, 0, 0, Json::array({{{"type", "Level"}}}));
    // The map takes index 0, so cat n is found at children[n], here and after the loop below. The
    // cases rely on that.
    root["children"] = Json::array({map, Cat(1, -5, 0), Cat(2, 5, 0), Cat(3, 0, 10)});
    for (int id = 4; id <= 10; ++id) {
        // Cats 4 to 10 stand in a row 2.5 apart, from x = -8 to -8 + 2.5 * 6 = 7. Being one unit
        // wide, they neither touch each other nor reach the map's edges at -10 and 10.
        root["children"].push_back(Cat(id, -8.0f + 2.5f * static_cast<float>(id - 4), -10));
    }
    return root;
}

// One ordinary and one legendary item with a level each. The single legendaryConfigs entry matches
// the single legendary level, and the timing case breaks exactly that match.
Json Catalogue() {
    return {{"collection",
             {{{"id", 1},
               {"name", "Mochi"},
               {"desc", "d"},
               {"icon", "Icons/c1"},
               {"legend", false},
               {"levels", {"Levels/Level_1"}}},
              {{"id", 2},
               {"name", "Luna"},
               {"desc", "d"},
               {"icon", "Icons/c2"},
               {"legend", true},
               {"levels", {"Levels/Level_2"}}}}},
            {"progressHint", {{{"id", 1}, {"level", 2}, {"hint", 1}}}},
            {"legendaryConfigs", {{{"id", 1}, {"totalTime", 90}, {"magics", Json::array()}}}}};
}

class ContentValidatorTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The folder carries the running test's name, so tests of this fixture do not share one.
        // Clearing it first removes leftovers of an interrupted run and lets a test call SetUp
        // again to get sound content back.
        root = fs::temp_directory_path() /
               ("catseek_validator_" +
                std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(root);
        // Each icon needs a second file ending in "_2"; when that one is missing, the validator
        // reports the item's grey icon.
        for (const char* icon : {"Icons/c1", "Icons/c1_2", "Icons/c2", "Icons/c2_2"}) {
            WritePng(root / (std::string(icon) + ".png"), 64, 64);
        }
        // The map is green while the cats keep WritePng's default orange, so they stand out. The
        // camouflage cases repaint cats in this same green, so the two colours must be changed
        // together.
        WritePng(root / "Maps/m.png", 200, 330, {110, 170, 80, 255});
        WritePng(root / "Maps/m_fg.png", 100, 100, {90, 90, 90, 255});
        WritePng(root / "Cats/a.png", 100, 100);
        WriteJson(root / "CollectionItemConfig.json", Catalogue());
        WriteJson(root / "Levels/Level_1.json", Level("Level_1"));
        WriteJson(root / "Levels/Level_2.json", Level("Level_2"));
    }
    void TearDown() override { fs::remove_all(root); }

    // Every reported line, as the build prints them.
    std::string Report() {
        std::string text;
        // Sound content adds nothing to the text, so an empty string means that no problem was
        // found.
        for (const auto& file : ContentValidator::ValidateFolder(root)) {
            text += game::DescribeProblems(file.file, file.problems) + "\n";
        }
        return text;
    }

    fs::path root;
};

// The baseline for the broken cases: a complaint there can be put down to the damage only if the
// untouched fixture draws none.
TEST_F(ContentValidatorTest, SoundContentPasses) {
    EXPECT_EQ(Report(), "");
}

// Each case does one kind of damage and gives a piece of text the report must contain. Matching a
// part leaves room for further complaints that the same damage causes, such as one per level that
// uses a picture.
TEST_F(ContentValidatorTest, BrokenFilesAreNamedWithTheirEntryAndRule) {
    struct Case {
        const char* what;
        std::function<void(const fs::path&)> breakIt;
        std::string expected;
    };
    const Case cases[] = {
        {"repeated cat id",
         [](const fs::path& r) {
             Json level = Level("Level_1");
             // Cat 3 keeps its name "3" while its id becomes 1, so the message shows the repeated
             // id together with the name of the later cat.
             level["children"][3]["components"][1]["id"] = 1;
             WriteJson(r / "Levels/Level_1.json", level);
         },
         "Levels/Level_1.json: cat 1 (\"3\"): repeated id 1"},
        {"repeated item id",
         [](const fs::path& r) {
             Json c = Catalogue();
             c["collection"][1]["id"] = 1;
             WriteJson(r / "CollectionItemConfig.json", c);
         },
         "CollectionItemConfig.json: collection[1] (id 1): repeated item id 1"},
        {"too few timing entries",
         [](const fs::path& r) {
             Json c = Catalogue();
             c["legendaryConfigs"] = Json::array();
             WriteJson(r / "CollectionItemConfig.json", c);
         },
         "CollectionItemConfig.json: legendaryConfigs: has 0 timing entries for 1 legendary "
         "levels"},
        {"missing cat picture",
         [](const fs::path& r) {
             Json level = Level("Level_2");
             // The cat is replaced whole at its old place, with a texture for which the fixture
             // writes no file. The report names it by its path, the root's name and then the
             // cat's.
             level["children"][2] = Cat(2, 5, 0, "Cats/gone");
             WriteJson(r / "Levels/Level_2.json", level);
         },
         "Levels/Level_2.json: /Level_2/2: missing picture \"Cats/gone\""},
        {"missing map picture", [](const fs::path& r) { fs::remove(r / "Maps/m_fg.png"); },
         "/Level_1/Map/Foreground: missing picture \"Maps/m_fg\""},
        {"missing icon", [](const fs::path& r) { fs::remove(r / "Icons/c2_2.png"); },
         "collection[1] (id 2).icon (grey): missing file"},
        {"missing level template", [](const fs::path& r) { fs::remove(r / "Levels/Level_2.json"); },
         "collection[1] (id 2).levels[0]: missing file"},
        {"cat outside the map",
         [](const fs::path& r) {
             Json level = Level("Level_1");
             // The cat is one unit wide, so around 9.8 it spans 9.3 to 10.3. Its centre is still
             // inside the map, but its edge passes the border at 10.
             level["children"][2]["position"] = {9.8, 0, 0};
             WriteJson(r / "Levels/Level_1.json", level);
         },
         "Levels/Level_1.json: cat 2 (\"2\"): lies outside the map"},
        {"cat too small for a finger",
         [](const fs::path& r) {
             Json level = Level("Level_1");
             // The one-unit cat shrinks to 0.05 units, which is half a pixel of the map at 10 per
             // unit.
             level["children"][1]["scale"] = {0.05, 0.05, 1};
             WriteJson(r / "Levels/Level_1.json", level);
         },
         "Levels/Level_1.json: cat 1 (\"1\"): hit area"},
        {"malformed template",
         [](const fs::path& r) { std::ofstream(r / "Levels/Level_2.json") << "{\"name\": "; },
         "Levels/Level_2.json: malformed: the template is not valid JSON"},
        {"malformed catalogue",
         [](const fs::path& r) { std::ofstream(r / "CollectionItemConfig.json") << "[}"; },
         "CollectionItemConfig.json: malformed: the catalogue is not valid JSON"},
        {"cat without id",
         [](const fs::path& r) {
             Json level = Level("Level_1");
             // The CatObject component itself stays, so the object still counts as a cat. With no
             // id to quote, the report falls back to the object's path.
             level["children"][1]["components"][1].erase("id");
             WriteJson(r / "Levels/Level_1.json", level);
         },
         "Levels/Level_1.json: /Level_1/1: the cat has no whole-number id"},
        {"cat under a prop",
         [](const fs::path& r) {
             Json level = Level("Level_1");
             // Puts the overlay on cat 1 at (-5, 0), widens its rect to the whole 100 x 100
             // picture and raises its sorting order to 100, so that it is drawn over the cat.
             level["children"][0]["children"][0]["position"] = {-5, 0, 0};
             level["children"][0]["children"][0]["components"][0]["sprite"]["rect"] = {0, 0, 100,
                                                                                       100};
             level["children"][0]["children"][0]["components"][0]["sortingOrder"] = 100;
             WriteJson(r / "Levels/Level_1.json", level);
         },
         "Levels/Level_1.json: cat 1 (\"1\"): only 0.00 of the cat shows"},
        {"cat on top of another cat",
         [](const fs::path& r) {
             Json level = Level("Level_2");
             // Cat 2 lands exactly on cat 1. Both have the same size, so the hit area of cat 1 is
             // covered completely.
             level["children"][2]["position"] = {-5, 0, 0};
             WriteJson(r / "Levels/Level_2.json", level);
         },
         "Levels/Level_2.json: cat 1 (\"1\"): hit area wholly covered by cat 2"},
        {"cats the colour of the map",
         [](const fs::path& r) {
             // Both levels share this picture, so one repaint hides every cat. Files and placement
             // stay valid, which leaves the findability rules to object.
             WritePng(r / "Cats/a.png", 100, 100, {110, 170, 80, 255});
         },
         "Levels/Level_2.json: level 2: 0.00 of the cats are spotted at the first framing; the "
         "difficulty curve puts this level at 0.80"},
        {"guided cat out of sight",
         [](const fs::path& r) {
             WritePng(r / "Cats/camo.png", 100, 100, {110, 170, 80, 255});
             Json level = Level("Level_1");
             // Only cat 9 gets the camouflage, at the place Level gives it: -8 + 2.5 * 5 = 4.5.
             level["children"][9] = Cat(9, 4.5f, -10, "Cats/camo");
             WriteJson(r / "Levels/Level_1.json", level);
         },
         "Levels/Level_1.json: cat 9 (\"9\"): the tutorial points at this cat, but it is not "
         "in plain sight"},
    };
    for (const Case& c : cases) {
        // Writes the sound content anew, so that damage from the previous case does not carry over
        // into this report.
        SetUp();
        c.breakIt(root);
        std::string report = Report();
        EXPECT_NE(report.find(c.expected), std::string::npos) << c.what << ":\n" << report;
    }
}

TEST_F(ContentValidatorTest, FindabilityReportHasARowPerLevelAndTheHardestCats) {
    ContentValidator::FolderCheck check = ContentValidator::CheckFolder(root);
    // An assertion that ends the test, because the next lines index into the two rows.
    ASSERT_EQ(check.levels.size(), 2u);
    EXPECT_EQ(check.levels[0].level, 1);
    EXPECT_EQ(check.levels[1].file, "Levels/Level_2");
    std::string table = game::FindabilityReport::Table(check.levels, check.levelCount);
    // Ten cats in the open, all of them spotted at the first framing; the curve asks for 0.8.
    EXPECT_NE(table.find("| 1 | 10 | 1.00 | 1.00 |"), std::string::npos) << table;
    EXPECT_NE(table.find("| 1.00 | 0.80 |"), std::string::npos) << table;
    EXPECT_NE(table.find("The hardest cats"), std::string::npos);
}

TEST_F(ContentValidatorTest, ScaledAndNestedPlacementIsComposed) {
    // A cat nested under a moved, scaled prop lands at the prop's position plus its scaled
    // offset: (4 + 2 * 3, 0) = (10, 0), which is past the map's right edge at 10.
    Json level = Level("Level_1");
    Json prop = Node("Prop", 4, 0, Json::array());
    prop["scale"] = {2, 2, 1};
    prop["children"].push_back(Cat(3, 3, 0));
    // The prop replaces cat 3 at its index instead of being added, so id 3 still occurs once and
    // no repeated id is introduced.
    level["children"][3] = prop;
    WriteJson(root / "Levels/Level_1.json", level);
    EXPECT_NE(Report().find("cat 3 (\"3\"): lies outside the map (centre 10.00, 0.00)"),
              std::string::npos);
}

TEST_F(ContentValidatorTest, PngSizeReadsTheHeaderOnly) {
    // This file ends after its header, so the size can come from nowhere else, while m.png is a
    // complete picture. A file that is not a PNG and a path that does not exist both give nullopt.
    WritePngHeader(root / "Maps/big.png", 2000, 3300);
    EXPECT_EQ(ContentValidator::PngSize(root / "Maps/big.png"), (std::pair{2000, 3300}));
    EXPECT_EQ(ContentValidator::PngSize(root / "Maps/m.png"), (std::pair{200, 330}));
    EXPECT_EQ(ContentValidator::PngSize(root / "CollectionItemConfig.json"), std::nullopt);
    EXPECT_EQ(ContentValidator::PngSize(root / "nothing.png"), std::nullopt);
}

} // namespace
