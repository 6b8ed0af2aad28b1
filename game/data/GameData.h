#pragma once

#include "engine/json/JsonReader.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace game {

// The player's lasting progress: the next level, boosters, the day's counters behind the daily
// missions, the lucky spin and the progress reward. Stored as JSON under "game_data" after a
// win, on pause and quit, and for a new player; changes in between live in memory.
class GameData {
public:
    static constexpr const char* KEY = "game_data";

    // Members in stored order; each is stored under its own name.
    int level = 1;
    std::int64_t lastPlayingUnixTime = 0;
    int progressHintRewardId = 1;
    int numberOfLevelProgressHintReward = 0;
    // Not stored: false from a win until the lobby has played its progress animation.
    bool changeAnimationProgressHintReward = true;
    int pieceHint = 0;
    int hint = 0;
    int timeup = 0;
    bool hasSpinFree = false;
    int stackSpinFree = 0;
    bool hasSpinAds = false;
    std::int64_t lastSpinUnixTime = 0;
    int totalNumberOfSpin = 0;
    bool notifyCanSpinAdsAgain = false;
    bool hasRated = false;
    int winLevel = 0;
    int winLevelLegend = 0;
    int numberOfBoosterUse = 0;
    int numberOfVideoAdsWatched = 0;
    int numberOfSpin = 0;
    int numberOfCollectPet = 0;
    std::vector<int> dailyRewardClaimDailyReward;
    bool hasClaimedBigDailyReward = false;
    bool forceShowDailyPopupInDay = false;

    // The loaded record; null before Load.
    static GameData* Instance();
    static void SetInstance(std::unique_ptr<GameData> data);
    // Reads "game_data" (constructor values when it is missing or unreadable) into Instance.
    static void Load();
    // A new player: two free hints, a fresh day, and both times at now.
    static std::unique_ptr<GameData> CreateGameData();
    static void Save();
    // Stamps `data` with now, writes it and flushes; nothing for null.
    static void Save(GameData* data);

    // The one-way flags: reading is whether the stored integer is 1; setting true stores 1 and
    // flushes; setting false does nothing, so a flag never goes back.
    static bool GameplayTutorial();
    static void SetGameplayTutorial(bool value);
    static bool Tutorial04();
    static void SetTutorial04(bool value);
    static bool SpinUnlocked();
    static void SetSpinUnlocked(bool value);
    static bool MissionUnlocked();
    static void SetMissionUnlocked(bool value);

    void CheckNewDay();
    void SetNewDay();
    void RefreshDailyDataNewDay();
    void FirstUnlockDailyMissionFeature();

    int Level() const { return level; }
    void NextLevel(bool isLegendMode);
    void SetWinLevel() { ++winLevel; }
    void SetWinLevelLegend() { ++winLevelLegend; }
    int ProgressHintRewardId() const { return progressHintRewardId; }
    int NumberOfLevelProgressHintReward() const { return numberOfLevelProgressHintReward; }
    bool HasPlayAnimationChangeProgressHintReward() const {
        return changeAnimationProgressHintReward;
    }
    void SetPlayAnimationChangeProgressHintReward() { changeAnimationProgressHintReward = true; }
    void ResetProgressHintReward();

    int Hint() const { return hint; }
    int BoosterTime() const { return timeup; }
    int PieceHint() const { return pieceHint; }
    // The Add operations count a negative value as 0.
    void AddHint(int value);
    void AddTimeUp(int value);
    void AddPieceHint(int value);
    // Take one, never below 0, and count a booster used.
    void ConsumeHint();
    void ConsumeTimeUp();
    void ConsumePieceHint(int value);
    void UseBooster() { ++numberOfBoosterUse; }

    bool CanSpinFree() const { return !hasSpinFree || stackSpinFree > 0; }
    int TotalCanFreeSpin() const { return stackSpinFree + (hasSpinFree ? 0 : 1); }
    void SpinFree();
    bool CanSpinAds() const;
    void SpinAds();
    void StackFreeSpin() { ++stackSpinFree; }
    std::int64_t LastSpinUnixTime() const { return lastSpinUnixTime; }
    int TotalNumberOfSpin() const { return totalNumberOfSpin; }
    int NumberOfSpin() const { return numberOfSpin; }
    void SetShowNotifySpinAdsAgain(bool value) { notifyCanSpinAdsAgain = value; }
    bool CanShowNotifySpinAdsAgain() const { return notifyCanSpinAdsAgain; }

    bool HasClaimedDailyReward(int id) const;
    void ClaimDailyReward(int id) { dailyRewardClaimDailyReward.push_back(id); }
    bool HasClaimBigDailyReward() const { return hasClaimedBigDailyReward; }
    void ClaimBigDailyReward() { hasClaimedBigDailyReward = true; }
    bool HasForceShowDailyPopupInDay() const { return forceShowDailyPopupInDay; }
    void SetForceShowDailyPopupInDay() { forceShowDailyPopupInDay = true; }
    int WinLevel() const { return winLevel; }
    int WinLevelLegend() const { return winLevelLegend; }
    int NumberOfBoosterUse() const { return numberOfBoosterUse; }
    int NumberOfVideoAdsWatched() const { return numberOfVideoAdsWatched; }
    void WatchVideoAds() { ++numberOfVideoAdsWatched; }
    void CollectPet() { ++numberOfCollectPet; }
    int NumberOfCollectPet() const { return numberOfCollectPet; }
    void SetRate() { hasRated = true; }
    bool HasRated() const { return hasRated; }
    std::int64_t LastPlayUnixTimestamp() const { return lastPlayingUnixTime; }

    std::string ToJson() const;
    static void ReadJson(engine::JsonReader& reader, GameData& data);

private:
    // The number of daily tasks whose ids the claimed list may hold.
    static constexpr int DAILY_TASKS = 7;
    static void CleanCounts(GameData& data);
};

} // namespace game
