#pragma once

#include <memory>
#include <string>
#include <vector>

namespace engine {
class AudioClip;
}

namespace game {

// The registry of the game's sound cues, read from the config asset "GameSound" on first use
// and kept for the whole run: each field is a sound path, loaded when first played. Every cue
// plays once on the UI-sound channel at volume 1; the three tunes play as looping music that
// stays with its scene. A cue whose file is missing is logged once and stays silent.
class GameSound {
public:
    static constexpr const char* RESOURCE_NAME = "GameSound";

    // Loads the asset on first use; an unreadable asset is logged and leaves every cue silent.
    static GameSound& Instance();
    // Makes every kit button's click play the UI tap (called when the game registers its types).
    static void InstallTapSound();
    // Forgets the loaded asset (tests; the next Instance reads it again).
    static void Reset();

    // The play scene's tune.
    std::string bgm;
    // The lobby's calm tune and the tenser one of legendary levels.
    std::string bgmLobby;
    std::string bgmLegend;
    std::string tapUISfx;
    std::vector<std::string> tapPetCorrectSfxs;
    std::vector<std::string> tapPetWrongSfxs;
    std::string lookupSfx;
    std::string winPopupSfx;
    std::string losePopupSfx;
    std::string progressionSlideSfx;
    std::string collectionOpenPetSfx;
    std::string spinSfx;
    std::string claimMissionRewardSfx;
    std::string popupClaimItemSfx;
    std::string popupClaimPetSfx;
    std::string hintToLevelButtonSfx;
    std::string changePetInLobbySfx;
    std::string petFillInLobbySfx;
    std::string petToGalleryInLobbySfx;
    std::vector<std::string> catMeoLegendSfxs;
    int lastCorrectSelectPet = 0;

    // Each returns the sound manager's id of what it started (-1 when nothing could start).
    int PlayBGM();
    int PlayLobbyBGM();
    int PlayLegendBGM();
    int TapUISfx();
    int TapPetCorrectSfx();
    int TapPetWrongSfx();
    int LookupSfx();
    int WinPopupSfx();
    int LosePopupSfx();
    int ProgressionSlideSfx();
    int CollectionOpenPetSfx();
    int SpinSfx();
    int ClaimMissionReward();
    int ShowPopupClaimItemSfx();
    int ShowPopupClaimPetSfx();
    int IconHintToLevelButtonSfx();
    int ChangePetInLobbySfx();
    int PetFillInLobbySfx();
    int PetToGalleryInLobbySfx();
    int CatMeoLegendSfx(int index);

    // The clip of a sound path, or null.
    static std::shared_ptr<engine::AudioClip> Clip(const std::string& path);

private:
    static int Cue(const std::string& path);
    static int Tune(const std::string& path);
};

} // namespace game
