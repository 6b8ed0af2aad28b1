#pragma once

#include <filesystem>
#include <string>

namespace contentgen {

// Everything that decides how one level looks and how hard it is.
struct LevelPlan {
    int number = 1;
    int levelCount = 1;
    std::string path; // "Levels/Level_001"
    std::string name; // "Level_001"
    bool legendary = false;
    std::string theme;
    int variant = 0;
    uint64_t seed = 0;
    int width = 3000, height = 4000;
    int catCount = 10;
    double catMinPx = 150, catMaxPx = 220; // height of a sitting cat on the map
    double hiddenShare = 0.3;              // cats behind things, in shadows or peeking
    double camoShare = 0.2;                // cats whose coat matches their surroundings
    double visibleShare = 0.6;             // how much of a cat behind a prop still shows
    double coverShare = 0.3;               // cats in the open that get a low prop in front
    int blackCount = 1;
    bool guided = false; // the tutorial level: cats 9 and 4 are in plain sight

    std::string Describe() const;
};

LevelPlan PlanLevel(int number, int totalLevels, const std::string& path, bool legendary);

// Draws the map, its foreground atlas and writes the level template JSON. Cats are measured with
// the validator's findability check and tuned onto the difficulty curve; a level whose seed gives
// no fair, tidy placement is drawn again from derived seeds, and the build fails naming the level
// when none does.
void BuildLevel(const LevelPlan& plan, const std::filesystem::path& out);

class Image;
// The one place a map picture is written (`Maps/Level_NNN` without extension), so that a change
// of the stored format stays here.
void WriteMapPicture(const Image& picture, const std::filesystem::path& pathWithoutExtension);

// Cat sprites shared by every level: Sprites/Cats/<pose>_<coat>_<L|R>.
std::string CatSpritePath(const std::string& pose, const std::string& coat, bool faceLeft);
void BuildCatSprite(const std::string& pose, const std::string& coat, bool faceLeft,
                    const std::filesystem::path& out);
constexpr double CAT_SPRITE_SCALE = 1.0;

} // namespace contentgen
