/*
 * Turns findability figures that were measured beforehand into a list of broken rules and a
 * Markdown report. `Check` passes one problem list through three independent rules, which append
 * to it. `Table` formats the same figures for all given levels and ranks their cats by `Ease`.
 * Both take a level's share from `SpottedShare` and its target from `DifficultyCurve`, so report
 * and rules agree.
 */
#include "game/config/FindabilityReport.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace game {
namespace {

// `snprintf` cuts a text that does not fit the buffer instead of writing past it.
std::string Fixed(double value, int decimals = 2) {
    char text[32];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    return text;
}

std::string CatName(const CatFindability& cat) {
    return "cat " + std::to_string(cat.id) + " (\"" + cat.name + "\")";
}

void CheckVisible(const LevelFigures& level, AssetProblems& out) {
    for (const CatFindability& cat : level.cats) {
        // Exactly the minimum passes. The message rounds to two decimals, so a failing 0.249 is
        // printed as 0.25.
        if (cat.visibleFraction < Findability::MIN_VISIBLE_FRACTION) {
            out.push_back({CatName(cat), "only " + Fixed(cat.visibleFraction) +
                                             " of the cat shows (props or cats cover the rest); "
                                             "at least " +
                                             Fixed(Findability::MIN_VISIBLE_FRACTION) +
                                             " must show"});
        }
    }
}

// Compares the share of spotted cats with the curve in both directions, so a level can be too easy
// as well as too hard.
void CheckCurve(const LevelFigures& level, int levelCount, AssetProblems& out) {
    // A template outside the catalogue has no place on the curve, and a level without cats has no
    // meaningful share.
    if (level.level <= 0 || level.cats.empty()) {
        return;
    }
    float share = level.SpottedShare();
    float target = DifficultyCurve::TargetShare(level.level, levelCount);
    // The small slack lets a share exactly at the tolerance pass despite float rounding. At target
    // 0.8, 3 spotted of 5 (0.6) passes and 2 of 5 (0.4) is reported.
    if (std::fabs(share - target) > DifficultyCurve::TOLERANCE + 1e-4f) {
        out.push_back({"level " + std::to_string(level.level),
                       Fixed(share) +
                           " of the cats are spotted at the first framing; the "
                           "difficulty curve puts this level at " +
                           Fixed(target) + " (within " + Fixed(DifficultyCurve::TOLERANCE) + ")"});
    }
}

// Applies to catalogue level 1 alone.
void CheckGuided(const LevelFigures& level, AssetProblems& out) {
    if (level.level != 1) {
        return;
    }
    for (int id : FindabilityReport::GUIDED_CATS) {
        // Looks the cat up by id, not by position, so the order of the cats does not matter here.
        auto it = std::find_if(level.cats.begin(), level.cats.end(),
                               [id](const CatFindability& c) { return c.id == id; });
        if (it == level.cats.end()) {
            out.push_back({"cat " + std::to_string(id), "the guided level has no cat " +
                                                            std::to_string(id) +
                                                            " for the tutorial to point at"});
        } else if (!it->spottedAtFirstFraming) {
            out.push_back({CatName(*it), "the tutorial points at this cat, but it is not in "
                                         "plain sight at the first framing"});
        }
    }
}

} // namespace

// An empty level gives 0 rather than dividing by zero.
float LevelFigures::SpottedShare() const {
    if (cats.empty()) {
        return 0;
    }
    auto spotted = std::count_if(cats.begin(), cats.end(),
                                 [](const CatFindability& c) { return c.spottedAtFirstFraming; });
    return static_cast<float>(spotted) / static_cast<float>(cats.size());
}

// The rules do not stop one another, so one cat can appear twice: a guided cat showing 0.1 of
// itself breaks both the visibility rule and the tutorial rule.
AssetProblems FindabilityReport::Check(const LevelFigures& level, int levelCount) {
    AssetProblems out;
    CheckVisible(level, out);
    CheckCurve(level, levelCount, out);
    CheckGuided(level, out);
    return out;
}

std::string FindabilityReport::Table(const std::vector<LevelFigures>& levels, int levelCount) {
    std::string out = "Findability of the cats, per level. Visible: share of a cat's silhouette "
                      "not covered; contrast: CIE76 delta E of the visible coat against its "
                      "surroundings; spotted: share of the cats with visible >= " +
                      Fixed(Findability::SPOT_VISIBLE_FRACTION) +
                      ", contrast >= " + Fixed(Findability::SPOT_CONTRAST, 0) + " and at least " +
                      Fixed(Findability::SPOT_PIXELS, 0) +
                      " px on a 1080 x 1920 screen at the first framing.\n\n";
    out += "| level | cats | mean visible | min visible | mean contrast | spotted | curve |\n";
    out += "|---|---|---|---|---|---|---|\n";
    // Points into `levels`, which stays unchanged while the table is built, so ranking copies no
    // figures.
    struct Ranked {
        const LevelFigures* level;
        const CatFindability* cat;
    };
    std::vector<Ranked> all;
    for (const LevelFigures& level : levels) {
        // `least` starts at 1, the largest possible fraction. A level without cats therefore
        // prints a minimum of 1.00 beside means of 0.00.
        float visible = 0, least = 1, contrast = 0;
        for (const CatFindability& cat : level.cats) {
            visible += cat.visibleFraction;
            least = std::min(least, cat.visibleFraction);
            contrast += cat.contrast;
            all.push_back({&level, &cat});
        }
        // At least 1, so the means of an empty level do not divide by zero.
        float n = static_cast<float>(std::max<std::size_t>(level.cats.size(), 1));
        // A template outside the catalogue gets a dash for its target, and its file name stands in
        // for the level number.
        std::string curve =
            level.level > 0 ? Fixed(DifficultyCurve::TargetShare(level.level, levelCount)) : "-";
        out += "| " + (level.level > 0 ? std::to_string(level.level) : level.file) + " | " +
               std::to_string(level.cats.size()) + " | " + Fixed(visible / n) + " | " +
               Fixed(least) + " | " + Fixed(contrast / n, 1) + " | " + Fixed(level.SpottedShare()) +
               " | " + curve + " |\n";
    }
    // Lowest ease first, across all levels together, so the list below can simply take the front.
    std::sort(all.begin(), all.end(),
              [](const Ranked& a, const Ranked& b) { return a.cat->Ease() < b.cat->Ease(); });
    out += "\nThe hardest cats (lowest product of visibility, contrast and size):\n\n";
    out += "| level | cat | visible | contrast | px at first framing | px zoomed in |\n";
    out += "|---|---|---|---|---|---|\n";
    // Stops early when there are fewer cats than the list has places.
    for (std::size_t i = 0; i < all.size() && i < static_cast<std::size_t>(HARDEST_LISTED); ++i) {
        const CatFindability& c = *all[i].cat;
        out += "| " + all[i].level->file + " | " + std::to_string(c.id) + " | " +
               Fixed(c.visibleFraction) + " | " + Fixed(c.contrast, 1) + " | " +
               Fixed(c.firstFramingPixels, 0) + " | " + Fixed(c.zoomedPixels, 0) + " |\n";
    }
    out += "\nEvery cat:\n\n| level | cat | visible | contrast | px at first framing | spotted |\n";
    out += "|---|---|---|---|---|---|\n";
    // This list keeps the order of the levels and of their cats, unlike the ranking above.
    for (const LevelFigures& level : levels) {
        for (const CatFindability& c : level.cats) {
            out += "| " + level.file + " | " + std::to_string(c.id) + " | " +
                   Fixed(c.visibleFraction) + " | " + Fixed(c.contrast, 1) + " | " +
                   Fixed(c.firstFramingPixels, 0) + " | " +
                   (c.spottedAtFirstFraming ? "yes" : "no") + " |\n";
        }
    }
    return out;
}

} // namespace game
