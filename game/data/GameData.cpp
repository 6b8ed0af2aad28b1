/*
 * Holds the player's single saved record of level, boosters, spins and daily counters: loaded from
 * Prefs, changed in memory, written back by Save. CheckNewDay finds a day change from
 * lastPlayingUnixTime, which SetNewDay, the spins and Save all move to the current time, so the
 * check has to come before the time is moved. The tutorial and unlock flags live outside the
 * record under their own keys. Counts and claims read from storage are put right before the record
 * is used.
 */
#include "game/data/GameData.h"

#include "game/data/FreeSpinDays.h"

#include "engine/base/Log.h"
#include "engine/json/JsonWriter.h"
#include "engine/json/StoredRecord.h"
#include "engine/store/Prefs.h"
#include "game/GameConst.h"
#include "kit/data/KitBoolean.h"
#include "kit/utils/TimeUtils.h"

#include <algorithm>

namespace game {
namespace {

// Owns the one instance; replacing it destroys the old object and leaves pointers taken from
// Instance dangling.
std::unique_ptr<GameData>& Slot() {
    static std::unique_ptr<GameData> data;
    return data;
}

constexpr const char* GAMEPLAY_TUTORIAL = "gameplay_tutorial";
constexpr const char* TUTORIAL_04 = "tutorial_04";
constexpr const char* SPIN_UNLOCKED = "spin_unlocked";
constexpr const char* MISSION_UNLOCKED = "mission_unlocked";

bool ReadFlag(const char* key) {
    return kit::KitBoolean(key, false).Get();
}

// One-way: false is ignored, so a flag once raised cannot be lowered through the setters that use
// this.
void RaiseOnly(const char* key, bool value) {
    if (value) {
        kit::KitBoolean(key, false).Set(true);
    }
}

std::int64_t Now() {
    return kit::TimeUtils::GetCurrentTime();
}

} // namespace

GameData* GameData::Instance() {
    return Slot().get();
}

void GameData::SetInstance(std::unique_ptr<GameData> data) {
    Slot() = std::move(data);
}

// Leaves an instance in place even when no record could be loaded. That one is a plain default
// GameData, without the hints and day setup CreateGameData adds.
void GameData::Load() {
    auto data = engine::StoredRecord::Load<GameData>(KEY);
    SetInstance(data ? std::move(data) : std::make_unique<GameData>());
}

// The returned record is neither the instance nor saved; the caller owns it and has to do both.
std::unique_ptr<GameData> GameData::CreateGameData() {
    auto data = std::make_unique<GameData>();
    data->hint += GameConst::FREE_HINT_WHEN_CREATE;
    data->SetNewDay();
    data->lastPlayingUnixTime = Now();
    return data;
}

void GameData::Save() {
    Save(Instance());
}

void GameData::Save(GameData* data) {
    if (data == nullptr) {
        return;
    }
    // Stamped before ToJson so that the stored record carries the save time. Saving ahead of
    // CheckNewDay can hide a day change from it.
    data->lastPlayingUnixTime = Now();
    engine::Prefs::SetString(KEY, data->ToJson());
    engine::Prefs::Flush();
}

bool GameData::GameplayTutorial() {
    return ReadFlag(GAMEPLAY_TUTORIAL);
}
void GameData::SetGameplayTutorial(bool value) {
    RaiseOnly(GAMEPLAY_TUTORIAL, value);
}
bool GameData::Tutorial04() {
    return ReadFlag(TUTORIAL_04);
}
void GameData::SetTutorial04(bool value) {
    RaiseOnly(TUTORIAL_04, value);
}
bool GameData::SpinUnlocked() {
    return ReadFlag(SPIN_UNLOCKED);
}
void GameData::SetSpinUnlocked(bool value) {
    RaiseOnly(SPIN_UNLOCKED, value);
}
bool GameData::MissionUnlocked() {
    return ReadFlag(MISSION_UNLOCKED);
}
void GameData::SetMissionUnlocked(bool value) {
    RaiseOnly(MISSION_UNLOCKED, value);
}

void GameData::CheckNewDay() {
    if (kit::TimeUtils::IsNewDay(lastPlayingUnixTime)) {
        SetNewDay();
    }
}

// Leaves stackSpinFree and totalNumberOfSpin alone, since they carry over from day to day.
void GameData::SetNewDay() {
    notifyCanSpinAdsAgain = false;
    // A date whose free spin was taken keeps it taken, even when the clock comes back to it.
    hasSpinFree = FreeSpinDays::Used(Now());
    // With this false CanSpinAds is true at once, whatever lastSpinUnixTime says.
    hasSpinAds = false;
    lastSpinUnixTime = Now();
    RefreshDailyDataNewDay();
    lastPlayingUnixTime = Now();
    engine::Log::Info("SetNewDay");
}

// Clears only the day's counters and claims. The spin flags are left to SetNewDay, so
// FirstUnlockDailyMissionFeature can call this without giving back a spin.
void GameData::RefreshDailyDataNewDay() {
    hasClaimedBigDailyReward = false;
    numberOfBoosterUse = 0;
    numberOfVideoAdsWatched = 0;
    numberOfSpin = 0;
    numberOfCollectPet = 0;
    winLevel = 0;
    winLevelLegend = 0;
    dailyRewardClaimDailyReward.clear();
    forceShowDailyPopupInDay = false;
}

void GameData::FirstUnlockDailyMissionFeature() {
    RefreshDailyDataNewDay();
    // Both values are set after the reset, which would clear them.
    winLevel = 1;
    forceShowDailyPopupInDay = true;
}

void GameData::NextLevel(bool isLegendMode) {
    changeAnimationProgressHintReward = false;
    // Both modes advance the same level; they differ only in which win setter is called.
    ++level;
    ++numberOfLevelProgressHintReward;
    isLegendMode ? SetWinLevelLegend() : SetWinLevel();
}

void GameData::ResetProgressHintReward() {
    ++progressHintRewardId;
    // The count restarts at 0 rather than carrying a surplus over to the next reward.
    numberOfLevelProgressHintReward = 0;
}

void GameData::AddHint(int value) {
    // A negative value adds 0, so the Add methods cannot be used to take from a stock.
    hint += std::max(value, 0);
}
void GameData::AddTimeUp(int value) {
    timeup += std::max(value, 0);
}
void GameData::AddPieceHint(int value) {
    pieceHint += std::max(value, 0);
}

void GameData::ConsumeHint() {
    hint = std::max(hint - 1, 0);
    UseBooster();
}

void GameData::ConsumeTimeUp() {
    timeup = std::max(timeup - 1, 0);
    UseBooster();
}

// A negative value takes nothing: from 3 pieces, -2 leaves 3 and 5 leaves 0. Unlike the other two
// Consume methods, this one does not call UseBooster.
void GameData::ConsumePieceHint(int value) {
    // Callers never take more than there is; the floor keeps a slip from owing pieces.
    pieceHint = std::max(pieceHint - std::max(value, 0), 0);
}

// Takes the day's free spin first and only then a stacked one; with neither left it changes
// nothing.
void GameData::SpinFree() {
    if (!hasSpinFree) {
        hasSpinFree = true;
        // Marks the day the record was last played, not the current one. If midnight has passed
        // since, the old date is marked, and CheckNewDay below still gives the new date its free
        // spin unless that date was marked before.
        FreeSpinDays::Mark(lastPlayingUnixTime);
    } else if (stackSpinFree > 0) {
        --stackSpinFree;
    } else {
        return;
    }
    ++numberOfSpin;
    ++totalNumberOfSpin;
    // Runs after the counting, so on a day change numberOfSpin is cleared with the old day while
    // totalNumberOfSpin keeps this spin. It must stay ahead of the next line, which moves the time
    // it compares.
    CheckNewDay();
    lastPlayingUnixTime = Now();
}

bool GameData::CanSpinAds() const {
    // After an ad spin the wait runs from lastSpinUnixTime, and an elapsed time equal to
    // TIMER_RELOAD_SPIN_AD is already enough.
    return !hasSpinAds || Now() - lastSpinUnixTime >= GameConst::TIMER_RELOAD_SPIN_AD;
}

void GameData::SpinAds() {
    if (!CanSpinAds()) {
        return;
    }
    hasSpinAds = true;
    ++numberOfSpin;
    ++totalNumberOfSpin;
    lastSpinUnixTime = Now();
    // On a day change this clears hasSpinAds again, so the new day starts with an ad spin ready.
    CheckNewDay();
    lastPlayingUnixTime = Now();
}

bool GameData::HasClaimedDailyReward(int id) const {
    return std::find(dailyRewardClaimDailyReward.begin(), dailyRewardClaimDailyReward.end(), id) !=
           dailyRewardClaimDailyReward.end();
}

// The names must match those in ReadJson; a member added to only one of the two is lost between
// runs.
std::string GameData::ToJson() const {
    engine::JsonWriter j;
    j.Write("level", level);
    j.Write("lastPlayingUnixTime", lastPlayingUnixTime);
    j.Write("progressHintRewardId", progressHintRewardId);
    j.Write("numberOfLevelProgressHintReward", numberOfLevelProgressHintReward);
    j.Write("pieceHint", pieceHint);
    j.Write("hint", hint);
    j.Write("timeup", timeup);
    j.Write("hasSpinFree", hasSpinFree);
    j.Write("stackSpinFree", stackSpinFree);
    j.Write("hasSpinAds", hasSpinAds);
    j.Write("lastSpinUnixTime", lastSpinUnixTime);
    j.Write("totalNumberOfSpin", totalNumberOfSpin);
    j.Write("notifyCanSpinAdsAgain", notifyCanSpinAdsAgain);
    j.Write("hasRated", hasRated);
    j.Write("winLevel", winLevel);
    j.Write("winLevelLegend", winLevelLegend);
    j.Write("numberOfBoosterUse", numberOfBoosterUse);
    j.Write("numberOfVideoAdsWatched", numberOfVideoAdsWatched);
    j.Write("numberOfSpin", numberOfSpin);
    j.Write("numberOfCollectPet", numberOfCollectPet);
    j.Write("dailyRewardClaimDailyReward", dailyRewardClaimDailyReward);
    j.Write("hasClaimedBigDailyReward", hasClaimedBigDailyReward);
    j.Write("forceShowDailyPopupInDay", forceShowDailyPopupInDay);
    return j.Finish();
}

void GameData::ReadJson(engine::JsonReader& reader, GameData& data) {
    reader.Read("level", data.level);
    if (data.level < 1) {
        // Levels are 1-based: a lower one names no level and would leave every start stuck.
        engine::Log::Warning("Stored record \"game_data\": level " + std::to_string(data.level) +
                             " is below 1; read as 1");
        data.level = 1;
    }
    reader.Read("lastPlayingUnixTime", data.lastPlayingUnixTime);
    reader.Read("progressHintRewardId", data.progressHintRewardId);
    reader.Read("numberOfLevelProgressHintReward", data.numberOfLevelProgressHintReward);
    reader.Read("pieceHint", data.pieceHint);
    reader.Read("hint", data.hint);
    reader.Read("timeup", data.timeup);
    reader.Read("hasSpinFree", data.hasSpinFree);
    reader.Read("stackSpinFree", data.stackSpinFree);
    reader.Read("hasSpinAds", data.hasSpinAds);
    reader.Read("lastSpinUnixTime", data.lastSpinUnixTime);
    reader.Read("totalNumberOfSpin", data.totalNumberOfSpin);
    reader.Read("notifyCanSpinAdsAgain", data.notifyCanSpinAdsAgain);
    reader.Read("hasRated", data.hasRated);
    reader.Read("winLevel", data.winLevel);
    reader.Read("winLevelLegend", data.winLevelLegend);
    reader.Read("numberOfBoosterUse", data.numberOfBoosterUse);
    reader.Read("numberOfVideoAdsWatched", data.numberOfVideoAdsWatched);
    reader.Read("numberOfSpin", data.numberOfSpin);
    reader.Read("numberOfCollectPet", data.numberOfCollectPet);
    reader.Read("dailyRewardClaimDailyReward", data.dailyRewardClaimDailyReward);
    reader.Read("hasClaimedBigDailyReward", data.hasClaimedBigDailyReward);
    reader.Read("forceShowDailyPopupInDay", data.forceShowDailyPopupInDay);
    CleanCounts(data);
}

// Stocks and counters never go below 0, and the claimed list names only the seven daily tasks;
// a stored value outside that is put right with a warning.
void GameData::CleanCounts(GameData& data) {
    auto floor = [](const char* name, int& value) {
        if (value < 0) {
            engine::Log::Warning("Stored record \"game_data\": " + std::string(name) + " " +
                                 std::to_string(value) + " is negative; read as 0");
            value = 0;
        }
    };
    // The first entry spells out std::pair so that the list's type can be deduced, which lets the
    // others be plain braces. The pointers let the loop change the members themselves.
    for (auto [name, value] :
         {std::pair{"pieceHint", &data.pieceHint},
          {"hint", &data.hint},
          {"timeup", &data.timeup},
          {"stackSpinFree", &data.stackSpinFree},
          {"totalNumberOfSpin", &data.totalNumberOfSpin},
          {"winLevel", &data.winLevel},
          {"winLevelLegend", &data.winLevelLegend},
          {"numberOfBoosterUse", &data.numberOfBoosterUse},
          {"numberOfVideoAdsWatched", &data.numberOfVideoAdsWatched},
          {"numberOfSpin", &data.numberOfSpin},
          {"numberOfCollectPet", &data.numberOfCollectPet},
          {"numberOfLevelProgressHintReward", &data.numberOfLevelProgressHintReward}}) {
        floor(name, *value);
    }
    // Ids outside the task table go; repeats may stand (claims append), unless the list is then
    // longer than the table, when each id is kept once.
    std::vector<int> claimed;
    for (int id : data.dailyRewardClaimDailyReward) {
        if (id >= 0 && id < DAILY_TASKS) {
            claimed.push_back(id);
        }
    }
    // With seven tasks, [0, 0, 1, 9] only loses the 9 above. The eight valid ids [0, 1, 1, 2, 3,
    // 4, 5, 6] are over the limit, so the second 1 goes and seven are left.
    if (claimed.size() > DAILY_TASKS) {
        std::vector<int> once;
        for (int id : claimed) {
            if (std::find(once.begin(), once.end(), id) == once.end()) {
                once.push_back(id);
            }
        }
        claimed = std::move(once);
    }
    // Comparing sizes is enough, since the steps above only remove ids and never alter or reorder
    // them.
    if (claimed.size() != data.dailyRewardClaimDailyReward.size()) {
        engine::Log::Warning("Stored record \"game_data\": dailyRewardClaimDailyReward held " +
                             std::to_string(data.dailyRewardClaimDailyReward.size()) +
                             " ids; kept the " + std::to_string(claimed.size()) +
                             " that name the daily tasks");
        data.dailyRewardClaimDailyReward = std::move(claimed);
    }
}

} // namespace game
