/*
 * Gathers the work of all the painters and synths into one flat list of jobs; nothing is drawn
 * while the list is built. The jobs made here carry a name, a key that starts with a version, the
 * files they write, a rough cost and a function that receives the output folder. Cats, interface
 * art and sounds come from lists in the code, while levels and icons follow the order of the
 * catalogue. The functions capture copies, because they run after the loops that made them have
 * ended.
 */
#include "ContentJobs.h"

#include "AdCreatives.h"
#include "CatPainter.h"
#include "CollectionArt.h"
#include "FoundMarkArt.h"
#include "HudArt.h"
#include "IconPainter.h"
#include "LevelBuilder.h"
#include "LobbyArt.h"
#include "LoseArt.h"
#include "MusicSynth.h"
#include "SoundSynth.h"
#include "UiPainter.h"

#include <fstream>
#include <nlohmann/json.hpp>

namespace contentgen {

namespace {

// Raise a version when its painter changes so that its outputs are drawn again.
constexpr int CAT_VERSION = 1;
constexpr int LEVEL_VERSION = 13;
constexpr int ICON_VERSION = 1;
// One version covers all the lists passed to AddUiJobs, so raising it changes the key of every
// piece in them.
constexpr int UI_VERSION = 3;
constexpr int SOUND_VERSION = 1;

// Makes one job per pose, coat and facing: 3 poses and 4 coats would give 3 * 4 * 2 = 24.
void AddCatJobs(std::vector<Job>& jobs) {
    for (auto& pose : CatPainter::Poses()) {
        for (auto& coat : CatPainter::Coats()) {
            for (bool left : {false, true}) {
                std::string path = CatSpritePath(pose.name, coat.name, left);
                std::string name = pose.name, coatName = coat.name;
                jobs.push_back({path,
                                "cat" + std::to_string(CAT_VERSION) + path,
                                {path + ".png"},
                                0.05,
                                [name, coatName, left](const std::filesystem::path& out) {
                                    BuildCatSprite(name, coatName, left, out);
                                }});
            }
        }
    }
}

// Works in two passes because PlanLevel needs the total number of levels, which is known only once
// the whole catalogue has been walked. Numbers start at 1 and run on across items: if the first
// item has three levels, the second item's first level is number 4. A level takes its legend flag
// from the item that holds it.
void AddLevelJobs(std::vector<Job>& jobs, const nlohmann::json& catalogue) {
    std::vector<std::pair<std::string, bool>> levels;
    for (auto& item : catalogue.at("collection")) {
        for (auto& level : item.at("levels")) {
            levels.push_back({level.get<std::string>(), item.at("legend").get<bool>()});
        }
    }
    for (size_t i = 0; i < levels.size(); ++i) {
        LevelPlan plan =
            PlanLevel(int(i + 1), int(levels.size()), levels[i].first, levels[i].second);
        std::string name = plan.name;
        // The key includes the plan's description, so a change that shows up there changes the key
        // without a new version. The cost is the map's area in millions: 2000 by 1500 gives 3.
        jobs.push_back({plan.path,
                        "level" + std::to_string(LEVEL_VERSION) + plan.Describe(),
                        {plan.path + ".json", "Maps/" + name + ".png", "Maps/" + name + "_fg.png"},
                        double(plan.width) * plan.height / 1e6,
                        [plan](const std::filesystem::path& out) { BuildLevel(plan, out); }});
    }
}

void AddIconJobs(std::vector<Job>& jobs, const nlohmann::json& catalogue) {
    int index = 0;
    for (auto& item : catalogue.at("collection")) {
        std::string icon = item.at("icon").get<std::string>();
        bool legend = item.at("legend").get<bool>();
        // The design is the item's place in the catalogue, counted from 0. Inserting an item
        // shifts the design of those after it, and since the key holds the design, their keys
        // change too.
        int design = index++;
        jobs.push_back({icon,
                        "icon" + std::to_string(ICON_VERSION) + icon + std::to_string(design) +
                            (legend ? "L" : "N"),
                        {icon + ".png", icon + "_2.png"},
                        0.3,
                        [icon, legend, design](const std::filesystem::path& out) {
                            BuildCollectionIcon(icon, design, legend, out);
                        }});
    }
    jobs.push_back({COMING_SOON_ICON,
                    "icon" + std::to_string(ICON_VERSION) + "soon",
                    {std::string(COMING_SOON_ICON) + ".png"},
                    0.3,
                    [](const std::filesystem::path& out) { BuildComingSoonIcon(out); }});
}

void AddUiJobs(std::vector<Job>& jobs, const std::vector<UiArtSpec>& pieces) {
    for (auto& art : pieces) {
        std::string path = art.path;
        // The key holds only the version and the path, for example "ui3Sprites/UI/found_ring". A
        // new size or painter leaves it the same, so such a change needs a higher UI_VERSION.
        jobs.push_back({path,
                        "ui" + std::to_string(UI_VERSION) + path,
                        {path + ".png"},
                        art.cost,
                        [art](const std::filesystem::path& out) { BuildUiArt(art, out); }});
    }
}

void AddSoundJobs(std::vector<Job>& jobs) {
    for (auto& sound : Sounds()) {
        std::string path = sound.path;
        jobs.push_back({path,
                        "sound" + std::to_string(SOUND_VERSION) + path,
                        {path + ".wav"},
                        sound.cost,
                        [sound](const std::filesystem::path& out) { BuildSound(sound, out); }});
    }
}

} // namespace

std::vector<Job> AllJobs(const std::filesystem::path& cataloguePath) {
    std::ifstream in(cataloguePath);
    if (!in) {
        throw std::runtime_error("cannot read the catalogue");
    }
    // Malformed JSON throws here, and a missing field throws from at() in the helpers, so a broken
    // catalogue gives no partial list.
    nlohmann::json catalogue = nlohmann::json::parse(in);
    std::vector<Job> jobs;
    AddCatJobs(jobs);
    AddLevelJobs(jobs, catalogue);
    AddIconJobs(jobs, catalogue);
    AddUiJobs(jobs, UiArt());
    AddUiJobs(jobs, FoundMarkArt());
    AddUiJobs(jobs, HudArt());
    AddUiJobs(jobs, LoseArt());
    AddUiJobs(jobs, CollectionArt());
    AddUiJobs(jobs, LobbyArt());
    AddSoundJobs(jobs);
    AddMusicJobs(jobs);
    // The version of the ads is written straight into the key, and the description after it
    // changes the key when its text changes.
    jobs.push_back({AD_CREATIVES_LIST, "ads3" + AdCreativesDescription(), AdCreativeOutputs(), 1,
                    BuildAdCreatives});
    return jobs;
}

} // namespace contentgen
