/*
 * Measures how easily cats are found in levels painted from flat-coloured pixel squares, where the
 * right answer can be worked out by hand. The fixture holds a grass map, tests add cats and
 * covering pictures to the level, and Findability reads the pixels through pointers, so the pixel
 * buffers must outlive the measuring. The later tests check the falling share of cats meant to be
 * spotted at first framing, and the report that compares a level's figures with it.
 */
#include "game/config/Findability.h"
#include "game/config/FindabilityReport.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

using game::DrawnLevel;
using game::DrawnPicture;
using game::Findability;

// Alpha defaults to opaque, so the three-number initialisers below make solid colours.
struct Colour {
    std::uint8_t r, g, b, a = 255;
};

// A picture of `w` x `h` pixels of one colour.
struct Pixels {
    // Four bytes per pixel, row after row: the 480 x 640 map takes 1,228,800 bytes.
    Pixels(int w, int h, Colour c) : w(w), h(h), rgba(static_cast<std::size_t>(w * h) * 4) {
        for (std::size_t i = 0; i < rgba.size(); i += 4) {
            rgba[i] = c.r;
            rgba[i + 1] = c.g;
            rgba[i + 2] = c.b;
            rgba[i + 3] = c.a;
        }
    }
    // Makes the columns from `x0` on transparent.
    Pixels& ClearFrom(int x0) {
        for (int y = 0; y < h; ++y) {
            for (int x = x0; x < w; ++x) {
                // Writes the alpha byte alone and leaves the colour as it was. In a picture 40
                // wide, x 20 and y 1 give byte (40 + 20) * 4 + 3 = 243.
                rgba[(static_cast<std::size_t>(y) * w + x) * 4 + 3] = 0;
            }
        }
        return *this;
    }
    // The picture points into this object's buffer and owns nothing, so a Pixels must be a named
    // object that lives as long as the level using it.
    DrawnPicture At(float cx, float cy, float width, float height, int order) const {
        DrawnPicture p;
        p.rgba = rgba.data();
        p.textureWidth = w;
        p.rectW = w;
        p.rectH = h;
        // The second triple holds half sizes: a width of 24 is stored as 12.
        p.world = {{cx, cy, 0}, {width / 2, height / 2, 0}};
        p.sortingOrder = order;
        return p;
    }
    int w, h;
    std::vector<std::uint8_t> rgba;
};

const Colour GRASS{110, 170, 80};
const Colour GINGER{230, 140, 60};

// A 24 x 32 unit map of grass at 20 pixels per unit.
class FindabilityTest : public ::testing::Test {
protected:
    // Order -1 puts the map below the cats, which start at order 1.
    FindabilityTest() : map(480, 640, GRASS) { level.map = map.At(0, 0, 24, 32, -1); }
    // Ids follow the order of adding, starting at 1, while the tests address cats by index,
    // starting at 0.
    void AddCat(const Pixels& cat, float x, float y, float size = 2, int order = 1) {
        level.cats.push_back(
            {static_cast<int>(level.cats.size()) + 1, "c", cat.At(x, y, size, size, order)});
    }
    Pixels map;
    DrawnLevel level;
};

TEST_F(FindabilityTest, VisibleFractionCountsOnlyOpaquePixelsOfPicturesDrawnLater) {
    Pixels cat(40, 40, GINGER);
    Pixels prop(40, 40, {90, 60, 40});
    // The prop's right half is transparent, so it covers the cat's left half only.
    prop.ClearFrom(20);
    AddCat(cat, 0, 0);
    struct Case {
        int propOrder;
        float visible;
    };
    // Order 100 lies above the cat's 1, so the 20 opaque columns of 40 hide half of it. Order 0
    // lies below and hides nothing.
    for (Case c : {Case{100, 0.5f}, Case{0, 1.0f}}) {
        level.overlays = {prop.At(0, 0, 2, 2, c.propOrder)};
        EXPECT_NEAR(Findability::MeasureCat(level, 0).visibleFraction, c.visible, 0.03f)
            << "prop order " << c.propOrder;
    }
    // A nearer cat (higher order) over the first hides it; the first does not hide the nearer.
    level.overlays.clear();
    AddCat(cat, 0, 0, 2, 2);
    EXPECT_NEAR(Findability::MeasureCat(level, 0).visibleFraction, 0, 0.01f);
    EXPECT_NEAR(Findability::MeasureCat(level, 1).visibleFraction, 1, 0.01f);
}

TEST_F(FindabilityTest, ContrastSizeAndCoverDecideWhetherACatIsSpottedAtFirstFraming) {
    Pixels ginger(40, 40, GINGER), camouflaged(40, 40, GRASS);
    Pixels bush(40, 40, {40, 90, 40});
    AddCat(ginger, -6, 8);
    AddCat(camouflaged, 6, 8);
    AddCat(ginger, -6, -8, 0.5f); // a few pixels on screen
    AddCat(ginger, 6, -8);
    // Columns 30 to 39 become clear, so 10 of 40, a quarter of the cat, still show.
    bush.ClearFrom(30);
    level.overlays = {bush.At(6, -8, 2, 2, 100)}; // leaves a quarter of the cat
    std::vector<game::CatFindability> cats = Findability::Measure(level);
    ASSERT_EQ(cats.size(), 4u);
    EXPECT_GT(cats[0].contrast, Findability::SPOT_CONTRAST);
    EXPECT_TRUE(cats[0].spottedAtFirstFraming);
    // This cat has exactly the colour of the grass, so size and visibility cannot save it from
    // failing.
    EXPECT_LT(cats[1].contrast, 1);
    EXPECT_FALSE(cats[1].spottedAtFirstFraming);
    EXPECT_LT(cats[2].firstFramingPixels, Findability::SPOT_PIXELS);
    EXPECT_FALSE(cats[2].spottedAtFirstFraming);
    EXPECT_NEAR(cats[3].visibleFraction, 0.25f, 0.06f);
    EXPECT_FALSE(cats[3].spottedAtFirstFraming);
    // Bigger on screen at the largest zoom, by the zoom ratio.
    EXPECT_NEAR(cats[0].zoomedPixels / cats[0].firstFramingPixels, 5, 0.01f);
    EXPECT_LT(cats[1].Ease(), cats[0].Ease());
}

TEST_F(FindabilityTest, GreyMaterialJudgesContrastByLightnessAlone) {
    // A red of the grass's lightness: plain in colour, lost in grey.
    Pixels red(40, 40, {205, 122, 118});
    AddCat(red, 0, 0);
    // The same level is measured before and after the grey flags are set, so the flags alone
    // explain the difference. Both map and cat get the flag, since contrast compares the two.
    float coloured = Findability::MeasureCat(level, 0).contrast;
    level.map.grey = true;
    level.cats[0].picture.grey = true;
    float grey = Findability::MeasureCat(level, 0).contrast;
    EXPECT_GT(coloured, Findability::SPOT_CONTRAST);
    EXPECT_LT(grey, Findability::SPOT_CONTRAST);
}

TEST(DifficultyCurveTest, ShareFallsEvenlyFromTheSecondLevelToTheLast) {
    struct Case {
        int level;
        float share;
    };
    // The share drops from 0.8 at level 2 to 0.2 at level 48, over 46 steps. Level 25 is 23 steps
    // in, halfway, hence 0.5. Level 1 and levels past the last keep the end values.
    for (Case c : {Case{1, 0.8f}, Case{2, 0.8f}, Case{25, 0.5f}, Case{48, 0.2f}, Case{60, 0.2f}}) {
        EXPECT_NEAR(game::DifficultyCurve::TargetShare(c.level, 48), c.share, 0.001f) << c.level;
    }
    // The count is the share times the number of cats: 0.2 * 20 = 4 and 0.8 * 10 = 8.
    EXPECT_EQ(game::DifficultyCurve::TargetSpotted(48, 48, 20), 4);
    EXPECT_EQ(game::DifficultyCurve::TargetSpotted(1, 48, 10), 8);
}

TEST(FindabilityReportTest, RulesNameTheLevelAndTheCat) {
    game::LevelFigures figures;
    figures.level = 48;
    figures.file = "Levels/Level_048";
    for (int id = 1; id <= 5; ++id) {
        game::CatFindability cat;
        cat.id = id;
        cat.name = std::to_string(id);
        // Cat 3 alone shows too little, yet it is flagged as spotted like the others, so the
        // level's share is 5 of 5, or 1.00, against a target of 0.20. That makes one problem for
        // the cat and one for the level, in that order.
        cat.visibleFraction = id == 3 ? 0.1f : 0.9f;
        cat.spottedAtFirstFraming = true;
        figures.cats.push_back(cat);
    }
    game::AssetProblems problems = game::FindabilityReport::Check(figures, 48);
    ASSERT_EQ(problems.size(), 2u);
    EXPECT_EQ(problems[0].entry, "cat 3 (\"3\")");
    EXPECT_NE(problems[0].rule.find("only 0.10 of the cat shows"), std::string::npos);
    EXPECT_EQ(problems[1].entry, "level 48");
    EXPECT_NE(problems[1].rule.find("1.00 of the cats are spotted"), std::string::npos);
    EXPECT_NE(problems[1].rule.find("puts this level at 0.20"), std::string::npos);
}

} // namespace
