/*
 * Opens the player's store at start-up and turns what happened into text for the player. Open
 * passes DescribeKept to the store opener, then gives the opened store and its notice to Prefs.
 * ShowNoticesInFirstScene creates the overlay that displays the notice, so Open has to come before
 * the first scene loads.
 */
#include "game/store/PlayerStore.h"

#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/store/DataFolder.h"
#include "engine/store/Prefs.h"
#include "engine/store/StoreOpener.h"
#include "game/data/CatCollectionData.h"
#include "game/data/GameData.h"
#include "game/data/GameRecord.h"
#include "game/store/SaveNotice.h"

#include <algorithm>
#include <memory>

namespace game {
namespace {

// "a", "a and b", "a, b and c".
std::string JoinWords(const std::vector<std::string>& words) {
    std::string text;
    for (std::size_t i = 0; i < words.size(); ++i) {
        // The first word is tested before the last, so a single word gets no " and ".
        text += (i == 0 ? "" : i + 1 == words.size() ? " and " : ", ") + words[i];
    }
    return text;
}

} // namespace

std::string PlayerStore::DescribeKept(const std::vector<std::string>& keys) {
    auto has = [&keys](const char* key) {
        return std::find(keys.begin(), keys.end(), key) != keys.end();
    };
    std::vector<std::string> kept;
    if (has(GameData::KEY)) {
        kept.push_back("your level and boosters");
    }
    if (has(GameRecord::KEY)) {
        kept.push_back("the level you were playing");
    }
    if (has(CatCollectionData::KEY)) {
        kept.push_back("your cat collection");
    }
    auto records = static_cast<std::size_t>(has(GameData::KEY) + has(GameRecord::KEY) +
                                            has(CatCollectionData::KEY));
    // Keys beyond the three known records count as settings: three keys of which one is a record
    // give 3 > 1, so settings are mentioned.
    if (keys.size() > records) {
        kept.push_back("your settings");
    }
    if (kept.empty()) {
        return "Nothing could be read from it, so the game starts again from level 1.";
    }
    std::string text = "Kept: " + JoinWords(kept) + ".";
    // Reached when something else survived, for example the cat collection alone; the player is
    // still told that the level is lost.
    if (!has(GameData::KEY)) {
        text += " Your level could not be read, so the game starts again from level 1.";
    }
    return text;
}

std::string PlayerStore::Open(const std::filesystem::path& dataFolder) {
    auto opening =
        engine::StoreOpener::Open(dataFolder / engine::DataFolder::STORE_FILE, DescribeKept);
    // On refusal Prefs is left untouched, and the returned reason tells the caller not to start.
    if (!opening.store) {
        return opening.refusal;
    }
    engine::Prefs::Use(std::move(opening.store));
    engine::Prefs::SetStartupNotice(std::move(opening.notice));
    return {};
}

engine::Connection PlayerStore::ShowNoticesInFirstScene(engine::Engine& engine) {
    // The subscription outlives this function, so the flag is shared with the handler. It is set
    // before Create, letting only the first load through.
    auto shown = std::make_shared<bool>(false);
    return engine.Scenes().sceneLoaded.Subscribe([shown](engine::Scene&) {
        if (!*shown) {
            *shown = true;
            SaveNotice::Create();
        }
    });
}

} // namespace game
