/*
 * Plays the game's music and sound effects from clip paths listed in a JSON asset. The single
 * instance is created and filled on first use, and the public methods pass their path to Cue for
 * effects or Tune for music. Both return -1 when there is no clip to play, so a missing sound
 * silences that cue without stopping the game. Cues with several clips choose one at random or by
 * index.
 */
#include "game/GameSound.h"

#include "engine/base/Log.h"
#include "engine/resources/Resources.h"
#include "engine/resources/TextAsset.h"
#include "kit/data/KitSetting.h"
#include "kit/gui/KitButton.h"
#include "kit/media/KitAudioClips.h"
#include "kit/utils/KitRandom.h"

#include <algorithm>

namespace game {
namespace {

using json = nlohmann::json;

// Holding the instance in a function-local static creates the slot on first use, whatever order
// other statics are initialised in.
std::unique_ptr<GameSound>& Slot() {
    static std::unique_ptr<GameSound> instance;
    return instance;
}

// On a missing or wrongly typed key the error is logged and `out` keeps its value; a path left
// empty makes its cue silent.
void Read(const json& j, const char* key, std::string& out) {
    if (auto it = j.find(key); it != j.end() && it->is_string()) {
        out = it->get<std::string>();
    } else {
        engine::Log::Error(std::string("GameSound: \"") + key + "\" is missing or not a path");
    }
}

void Read(const json& j, const char* key, std::vector<std::string>& out) {
    auto it = j.find(key);
    // An empty list is reported like a missing one, since it would leave the cue with nothing to
    // choose from.
    if (it == j.end() || !it->is_array() || it->empty()) {
        engine::Log::Error(std::string("GameSound: \"") + key + "\" is missing or not a list");
        return;
    }
    for (const json& p : *it) {
        // Entries that are not strings are skipped without a log line, so the result can be
        // shorter than the JSON list, or even empty.
        if (p.is_string()) {
            out.push_back(p.get<std::string>());
        }
    }
}

// Each key is read on its own, so one bad entry costs only its own cue.
void Load(GameSound& s) {
    auto asset = engine::Resources::Load<engine::TextAsset>(GameSound::RESOURCE_NAME);
    if (!asset) {
        engine::Log::Error("GameSound: " + asset.Error() + "; the game plays no sound cues");
        return;
    }
    const json& j = (*asset)->json;
    Read(j, "bgm", s.bgm);
    Read(j, "bgmLobby", s.bgmLobby);
    Read(j, "bgmLegend", s.bgmLegend);
    Read(j, "tapUISfx", s.tapUISfx);
    Read(j, "tapPetCorrectSfxs", s.tapPetCorrectSfxs);
    Read(j, "tapPetWrongSfxs", s.tapPetWrongSfxs);
    Read(j, "lookupSfx", s.lookupSfx);
    Read(j, "winPopupSfx", s.winPopupSfx);
    Read(j, "losePopupSfx", s.losePopupSfx);
    Read(j, "progressionSlideSfx", s.progressionSlideSfx);
    Read(j, "collectionOpenPetSfx", s.collectionOpenPetSfx);
    Read(j, "spinSfx", s.spinSfx);
    Read(j, "claimMissionRewardSfx", s.claimMissionRewardSfx);
    Read(j, "popupClaimItemSfx", s.popupClaimItemSfx);
    Read(j, "popupClaimPetSfx", s.popupClaimPetSfx);
    Read(j, "hintToLevelButtonSfx", s.hintToLevelButtonSfx);
    Read(j, "changePetInLobbySfx", s.changePetInLobbySfx);
    Read(j, "petFillInLobbySfx", s.petFillInLobbySfx);
    Read(j, "petToGalleryInLobbySfx", s.petToGalleryInLobbySfx);
    Read(j, "catMeoLegendSfxs", s.catMeoLegendSfxs);
}

} // namespace

// The slot is filled before Load runs, so a failed load is not retried on later calls: the
// instance stays, with its cues silent, until Reset.
GameSound& GameSound::Instance() {
    if (!Slot()) {
        Slot() = std::make_unique<GameSound>();
        Load(*Slot());
    }
    return *Slot();
}

void GameSound::InstallTapSound() {
    // The callback asks for the instance at each tap instead of capturing it, so it stays valid
    // across Reset.
    kit::KitButton::SetTapSound([] { Instance().TapUISfx(); });
}

// Destroys the instance, so references obtained from Instance() must not be kept past this call.
// The next Instance() reads the asset again.
void GameSound::Reset() {
    Slot().reset();
}

// An empty path means the cue is not configured and gives null without asking the loader.
std::shared_ptr<engine::AudioClip> GameSound::Clip(const std::string& path) {
    return path.empty() ? nullptr : kit::KitAudioClips::Load(path);
}

int GameSound::Cue(const std::string& path) {
    auto clip = Clip(path);
    return clip ? kit::KitSetting::PlayUISfx(std::move(clip), 1) : -1;
}

// The music counterpart of Cue, going through PlayMusic instead of PlayUISfx.
int GameSound::Tune(const std::string& path) {
    auto clip = Clip(path);
    return clip ? kit::KitSetting::PlayMusic(std::move(clip), 1, true) : -1;
}

int GameSound::PlayBGM() {
    return Tune(bgm);
}
int GameSound::PlayLobbyBGM() {
    return Tune(bgmLobby);
}
int GameSound::PlayLegendBGM() {
    return Tune(bgmLegend);
}
int GameSound::TapUISfx() {
    return Cue(tapUISfx);
}

int GameSound::TapPetCorrectSfx() {
    // Also protects the index computation below, which needs at least one clip.
    if (tapPetCorrectSfxs.empty()) {
        return -1;
    }
    auto count = static_cast<int>(tapPetCorrectSfxs.size());
    int index = 0;
    // Never the same clip twice in a row; with one clip there is nothing else to play.
    if (count > 1) {
        // Draws again until the index differs from the last one. With two clips this alternates:
        // after 0, only 1 ends the loop. The check for more than one clip is essential, as a
        // single clip could repeat forever.
        do {
            index = kit::KitRandom::Range(0, count - 1);
        } while (index == lastCorrectSelectPet);
    }
    // Remembered before playing, so a clip that fails to load still counts as the last choice.
    lastCorrectSelectPet = index;
    return Cue(tapPetCorrectSfxs[static_cast<std::size_t>(index)]);
}

// Unlike the correct-tap cue, this one may play the same clip twice in a row.
int GameSound::TapPetWrongSfx() {
    if (tapPetWrongSfxs.empty()) {
        return -1;
    }
    auto index = static_cast<std::size_t>(
        kit::KitRandom::Range(0, static_cast<int>(tapPetWrongSfxs.size()) - 1));
    return Cue(tapPetWrongSfxs[index]);
}

int GameSound::LookupSfx() {
    return Cue(lookupSfx);
}
int GameSound::WinPopupSfx() {
    return Cue(winPopupSfx);
}
int GameSound::LosePopupSfx() {
    return Cue(losePopupSfx);
}
int GameSound::ProgressionSlideSfx() {
    return Cue(progressionSlideSfx);
}
int GameSound::CollectionOpenPetSfx() {
    return Cue(collectionOpenPetSfx);
}
int GameSound::SpinSfx() {
    return Cue(spinSfx);
}
int GameSound::ClaimMissionReward() {
    return Cue(claimMissionRewardSfx);
}
int GameSound::ShowPopupClaimItemSfx() {
    return Cue(popupClaimItemSfx);
}
int GameSound::ShowPopupClaimPetSfx() {
    return Cue(popupClaimPetSfx);
}
int GameSound::IconHintToLevelButtonSfx() {
    return Cue(hintToLevelButtonSfx);
}
int GameSound::ChangePetInLobbySfx() {
    return Cue(changePetInLobbySfx);
}
int GameSound::PetFillInLobbySfx() {
    return Cue(petFillInLobbySfx);
}
int GameSound::PetToGalleryInLobbySfx() {
    return Cue(petToGalleryInLobbySfx);
}

// An index outside the list is clamped to its nearest end: with three clips, 5 plays the clip at
// index 2 and -1 plays the one at index 0.
int GameSound::CatMeoLegendSfx(int index) {
    if (catMeoLegendSfxs.empty()) {
        return -1;
    }
    // The empty list has already returned, so `last` is at least 0 and the clamp range is valid.
    int last = static_cast<int>(catMeoLegendSfxs.size()) - 1;
    return Cue(catMeoLegendSfxs[static_cast<std::size_t>(std::clamp(index, 0, last))]);
}

} // namespace game
