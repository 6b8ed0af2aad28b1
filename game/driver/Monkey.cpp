/*
 * Plays the game with seeded random actions and looks for broken state. Run alternates Act with
 * short waits until the time is up or failure is set. On the way the session's onStep hook calls
 * OnFrame, which runs the invariant checks about once per second of game time, and onStoreClosed
 * checks the store file between launches. The first reason found stays in failure and ends the
 * loop. Record keeps the latest actions both for Fail and as ready text for the crash handlers.
 */
#include "game/driver/Monkey.h"

#include "engine/base/DeviceClock.h"
#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/device/AppEvents.h"
#include "engine/device/Screen.h"
#include "engine/device/WorldControls.h"
#include "engine/input/Input.h"
#include "engine/json/JsonReader.h"
#include "engine/store/Prefs.h"
#include "game/GameConst.h"
#include "game/data/CatCollectionData.h"
#include "game/data/GameData.h"
#include "game/data/GameRecord.h"
#include "game/driver/BotTurn.h"
#include "game/driver/DriverSession.h"
#include "game/driver/Pattern.h"
#include "game/driver/StoreCheck.h"
#include "game/driver/SyntheticInput.h"
#include "game/driver/UiTree.h"
#include "game/main/GameController.h"

#include <unistd.h>

#include <csignal>
#include <cstring>

// Weak, so the program links without a sanitizer too; the address is then null and has to be
// tested before a call.
extern "C" void __sanitizer_set_death_callback(void (*callback)(void)) __attribute__((weak));

namespace game {
namespace {

constexpr const char* NEW_GAME_MARKER = "app_new_game";

// What a crash prints: the seed and the last actions, kept ready as one text, since a signal
// handler may not build one.
char crashText[16384];
// Zero means there is nothing to print, as before the first Record and after StopWatching.
std::size_t crashLength = 0;

// Uses write because it can run inside a signal handler, where stdio is not allowed. crashText has
// no terminator, so the length goes along.
void PrintCrash() {
    if (crashLength > 0) {
        ssize_t ignored = write(STDERR_FILENO, crashText, crashLength);
        (void)ignored;
    }
}

// Putting the default action back before raising again lets the process still end by that signal,
// so its parent sees a crash and this handler is not entered again.
void OnFatalSignal(int signal) {
    PrintCrash();
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

// The signals whose crash the monkey reports itself. Under the sanitizers, which report memory
// faults and undefined behaviour and then call the death callback, only an abort is left.
std::vector<int> WatchedSignals() {
    if (__sanitizer_set_death_callback) {
        return {SIGABRT};
    }
    return {SIGSEGV, SIGABRT, SIGFPE, SIGILL, SIGBUS};
}

void WatchForCrashes() {
    if (__sanitizer_set_death_callback) {
        __sanitizer_set_death_callback(PrintCrash);
    }
    for (int s : WatchedSignals()) {
        std::signal(s, OnFatalSignal);
    }
}

// Emptying the text first keeps a later crash from printing the actions of a finished run.
void StopWatching() {
    crashLength = 0;
    if (__sanitizer_set_death_callback) {
        __sanitizer_set_death_callback(nullptr);
    }
    for (int s : WatchedSignals()) {
        std::signal(s, SIG_DFL);
    }
}

// Reads the stored text into a throwaway T with the game's own ReadJson and leaves the live record
// alone. An empty result means nothing to report; a missing key counts as that too, since a player
// may have no level in progress.
template <class T> std::string ParseStored(const char* key) {
    auto value = engine::Prefs::Get(key);
    if (!value) {
        return {};
    }
    const std::string* text = std::get_if<std::string>(&*value);
    if (!text) {
        return std::string("the record ") + key + " is not a text";
    }
    try {
        auto object = engine::JsonReader::ParseObject(*text);
        engine::JsonReader reader(object);
        T record;
        T::ReadJson(reader, record);
        // Members that do not read are collected by the reader, so they are asked for here, apart
        // from the exceptions caught below.
        if (!reader.Problems().empty()) {
            return std::string("the record ") + key +
                   " has a member that does not read: " + reader.Problems().front();
        }
    } catch (const std::exception& e) {
        return std::string("the record ") + key + " does not parse: " + e.what();
    }
    return {};
}

// Empty for 0 and above; a hint count of -3 gives "GameData.hint is negative: -3".
std::string Negative(const char* what, long long value) {
    return value < 0 ? std::string(what) + " is negative: " + std::to_string(value) : "";
}

} // namespace

// While the list is empty, any logged error fails the run.
const std::vector<Monkey::ExpectedError>& Monkey::ExpectedErrors() {
    static const std::vector<ExpectedError> expected = {};
    return expected;
}

// Seed 25 gives day 2 + 5 = 7, hour 1 and minute 1. The day stays within 2 to 21, and the fields
// are taken as local time.
std::int64_t Monkey::ClockStart(unsigned seed) {
    engine::CivilTime t;
    t.year = 2026;
    t.month = 3;
    t.day = 2 + static_cast<int>(seed % 20);
    t.hour = static_cast<int>(seed % 24);
    t.minute = static_cast<int>(seed / 24 % 60);
    return engine::SystemClock().FromLocal(t);
}

Monkey::Monkey(DriverSession& s, const MonkeyOptions& o, std::FILE* f)
    : session(s), options(o), out(f), rng(o.seed) {
    // Lines can come from loading threads, so they are just collected under the lock here and
    // judged later in UnexpectedError.
    sinkId = engine::Log::AddSink([this](engine::LogLevel level, std::string_view text) {
        if (level == engine::LogLevel::Error) {
            std::lock_guard lock(errorMutex);
            errors.emplace_back(text);
        }
    });
    session.onStep = [this] { OnFrame(); };
    session.onStoreClosed = [this](const std::filesystem::path& path) {
        // A reason found earlier is kept, since later damage may follow from it.
        if (failure.empty()) {
            failure = CheckStore(path.string());
        }
        // Deleting the data quits the game; the next start is a new player's.
        if (!path.empty() && hadMarker && !StoreCheck::HasKey(path, NEW_GAME_MARKER)) {
            // Without this, CheckLevel could take the same loss for a second deletion if the
            // marker is not back by its next check, and would stop comparing levels until another
            // restart.
            hadMarker = false;
            highestLevel = 0;
        }
    };
    // After a relaunch the level is compared again, so the pause that a deletion put on CheckLevel
    // ends here.
    session.onRelaunch = [this] {
        ++restarts;
        erased = false;
        Record("(the game quit by itself and was started again)");
    };
}

Monkey::~Monkey() {
    // The hooks and the log sink capture this object while the session outlives it, so they have
    // to go first.
    session.onStep = nullptr;
    session.onStoreClosed = nullptr;
    session.onRelaunch = nullptr;
    engine::Log::RemoveSink(sinkId);
    StopWatching();
}

int Monkey::Run() {
    std::fprintf(out, "monkey: seed %u, %g s of game time\n", options.seed, options.seconds);
    std::fflush(out);
    // Recorded before the handlers are installed, so a crash during the start already has text to
    // print.
    Record("start");
    WatchForCrashes();
    if (!session.Running() && !session.Start()) {
        Fail("the game did not start: " + session.Error());
        return 1;
    }
    // The baseline for CheckLevel, which sees a deletion as a key that was there and is gone.
    hadMarker = engine::Prefs::Has(NEW_GAME_MARKER);
    hadGameData = engine::Prefs::Has(GameData::KEY);
    // An action runs to its end, so the run can go somewhat past the requested time.
    while (failure.empty() && session.Running() && session.GameTime() < options.seconds) {
        Act();
        Wait(Uniform(0.1f, 0.5f));
    }
    // The loop never quits the game for good, so a stopped session means that a restart failed.
    if (failure.empty() && !session.Running()) {
        failure = "the game stopped and could not start again: " + session.Error();
    }
    if (failure.empty()) {
        // Quit does not call onStoreClosed, so the file is checked here after the last save.
        session.Quit();
        failure = CheckStore(session.StorePath().string());
    }
    if (!failure.empty()) {
        Fail(failure);
        return 1;
    }
    std::string seen;
    for (const auto& s : scenes) {
        seen += (seen.empty() ? "" : ", ") + s;
    }
    std::fprintf(out,
                 "monkey: seed %u: ok: %.0f s of game time, %d actions, %d restarts, %zu "
                 "objects tapped, scenes: %s\n",
                 options.seed, session.GameTime(), actions, restarts, tapped.size(), seen.c_str());
    std::string names;
    for (const auto& path : tapped) {
        names += (names.empty() ? "" : ", ") + path;
    }
    std::fprintf(out, "monkey: seed %u: tapped %s\n", options.seed, names.c_str());
    return 0;
}

void Monkey::Fail(const std::string& why) {
    std::fprintf(out, "monkey: seed %u: FAILED at %.2f s of game time: %s\n", options.seed,
                 session.GameTime(), why.c_str());
    std::fprintf(out, "monkey: the last %zu actions:\n", history.size());
    for (const auto& line : history) {
        std::fprintf(out, "  %s\n", line.c_str());
    }
    std::fflush(out);
}

// An input is recorded before it is carried out, so a crash or a failed check finds it at the end
// of the list.
void Monkey::Record(const std::string& action) {
    ++actions;
    char stamp[32];
    std::snprintf(stamp, sizeof stamp, "%9.2f s  ", session.GameTime());
    history.push_back(stamp + action);
    if (history.size() > HISTORY) {
        history.pop_front();
    }
    std::string text = "monkey: seed " + std::to_string(options.seed) + ": CRASH; the last " +
                       std::to_string(history.size()) + " actions:\n";
    for (const auto& line : history) {
        text += "  " + line + "\n";
    }
    // Longer text loses its end to fit the 16384 bytes.
    crashLength = std::min(text.size(), sizeof crashText);
    std::memcpy(crashText, text.data(), crashLength);
}

// The standard does not fix how a distribution turns generator output into values, so a seed
// repeats its draws only with the same standard library.
float Monkey::Uniform(float low, float high) {
    return std::uniform_real_distribution<float>(low, high)(rng);
}

// Gives 0 to count - 1. The count must be at least 1, as the distribution is undefined for an
// empty range.
int Monkey::Pick(int count) {
    return std::uniform_int_distribution<int>(0, count - 1)(rng);
}

// Unlike the session's own Wait, this one also stops as soon as a check has failed.
void Monkey::Wait(double seconds) {
    double end = session.GameTime() + seconds;
    while (failure.empty() && session.Running() && session.GameTime() < end) {
        session.Step();
    }
}

// One roll of 0 to 99 picks the action, and each bound less the one before is its share: 0 to 41
// taps an object (42 %), 42 to 55 a random point (14 %), 77 alone restarts (1 %). Later draws
// depend on the branch taken, so moving a bound changes what old seeds play.
void Monkey::Act() {
    int roll = Pick(100);
    SyntheticInput input(session);
    engine::Vec2 screen{static_cast<float>(engine::Screen::width()),
                        static_cast<float>(engine::Screen::height())};
    // Braces evaluate left to right, so x is drawn before y; as arguments in parentheses their
    // order would be open and a seed might not repeat.
    auto anywhere = [&] { return engine::Vec2{Uniform(0, screen.x), Uniform(0, screen.y)}; };
    if (roll < 42) {
        TapSomething();
    } else if (roll < 56) {
        TapRandomPoint();
    } else if (roll < 64) {
        engine::Vec2 from = anywhere(), to = anywhere();
        float seconds = Uniform(0.05f, 0.8f);
        Record("drag " + std::to_string(static_cast<int>(from.x)) + " " +
               std::to_string(static_cast<int>(from.y)) + " " +
               std::to_string(static_cast<int>(to.x)) + " " +
               std::to_string(static_cast<int>(to.y)) + " " + std::to_string(seconds));
        input.Drag(from, to, seconds);
    } else if (roll < 69) {
        float factor = Uniform(0.4f, 2.5f);
        engine::Vec2 focus = anywhere();
        Record("pinch " + std::to_string(factor));
        input.Pinch(focus, factor);
    } else if (roll < 72) {
        // Any letter or digit, so every shortcut the game has gets pressed.
        static const char keys[] = "abcdefghijklmnopqrstuvwxyz0123456789";
        // The array holds 36 characters and a terminator, so sizeof is 37 and the index runs from
        // 0 to 35.
        char key = keys[Pick(static_cast<int>(sizeof keys) - 1)];
        Record(std::string("key ") + key);
        engine::AppEvents::Current().Key(key);
    } else if (roll < 74) {
        // The phone's back key.
        Record("key back");
        engine::AppEvents::Current().Back();
    } else if (roll < 77) {
        float seconds = Uniform(0.2f, 3);
        Record("pause for " + std::to_string(seconds) + " s, then resume");
        // Touches still down are cancelled first, so none is carried across the pause.
        engine::Input::Current().CancelAll();
        engine::AppEvents::Current().SetPaused(true);
        Wait(seconds);
        // The game may have quit during the wait and failed to start again, and then there is no
        // engine to resume.
        if (session.Running()) {
            engine::AppEvents::Current().SetPaused(false);
        }
    } else if (roll < 78) {
        Record("restart");
        ++restarts;
        // Cleared before the restart because the new start's first frame may already run the
        // checks.
        erased = false;
        session.Restart();
    } else if (roll < 80) {
        // One minute to 30 hours, always forward; a jump of 24 hours or more is sure to cross
        // midnight and so bring a new day.
        int seconds = std::uniform_int_distribution<int>(60, 30 * 3600)(rng);
        Record("clock +" + std::to_string(seconds));
        session.Clock().Shift(seconds);
    } else if (roll < 83) {
        // The value is drawn from entry 1 but set under ADS, so that entry has to be the ads
        // control and have at least one value.
        const auto& values = engine::WorldControls::All()[1].values;
        const std::string& v =
            values[static_cast<std::size_t>(Pick(static_cast<int>(values.size())))];
        Record("ads " + v);
        engine::WorldControls::Set(engine::WorldControls::ADS, v);
    } else if (roll < 85) {
        std::string v = Pick(2) ? "on" : "off";
        Record("network " + v);
        engine::WorldControls::Set(engine::WorldControls::NETWORK, v);
    } else if (roll < 89) {
        Solve(false);
    } else if (roll < 91) {
        Solve(true);
    } else {
        float seconds = Uniform(0.2f, 2);
        Record("wait " + std::to_string(seconds));
        Wait(seconds);
    }
}

void Monkey::TapSomething() {
    // The targets point into this tree, so it has to live until the tap point is worked out.
    UiTree tree = UiTree::Capture();
    // One target per button (a button's label and icon are the same button), so a screen with
    // few buttons gets its share beside one with many parts.
    std::vector<const UiEntry*> targets;
    std::set<const engine::Component*> handlers;
    for (const UiEntry& e : tree.Entries()) {
        // The handler is inserted last, once the other tests have passed, so a hidden label does
        // not use up the place of its button's visible icon.
        if (e.visible && e.interactable && e.hasRect && e.rect.width > 0 && e.rect.height > 0 &&
            handlers.insert(UiTree::HandlerOf(e.object.Get())).second) {
            targets.push_back(&e);
        }
    }
    if (targets.empty()) {
        TapRandomPoint();
        return;
    }
    const UiEntry& e = *targets[static_cast<std::size_t>(Pick(static_cast<int>(targets.size())))];
    // Keeps to the middle 60 % of each side: a rectangle 100 wide at x 50 is tapped between 70 and
    // 130, away from its edges.
    engine::Vec2 p{e.rect.x + e.rect.width * Uniform(0.2f, 0.8f),
                   e.rect.y + e.rect.height * Uniform(0.2f, 0.8f)};
    Record("tap " + e.path);
    tapped.insert(e.path);
    SyntheticInput(session).Tap(p);
}

void Monkey::TapRandomPoint() {
    engine::Vec2 p{Uniform(0, static_cast<float>(engine::Screen::width())),
                   Uniform(0, static_cast<float>(engine::Screen::height()))};
    Record("tap-screen " + std::to_string(static_cast<int>(p.x)) + " " +
           std::to_string(static_cast<int>(p.y)));
    SyntheticInput(session).Tap(p);
}

void Monkey::Solve(bool wrongOnly) {
    GameController* controller = GameController::Instance();
    // Without a level that accepts input the turn passes with nothing recorded.
    if (!controller || !controller->IsEnableInteract()) {
        return;
    }
    // Pick(3) gives 0 to 2, so a wrong-only turn asks for 1 to 3 and a solve for 0.
    int wrong = wrongOnly ? 1 + Pick(3) : 0;
    Record(wrongOnly ? "wrong " + std::to_string(wrong) : std::string("solve"));
    std::string why;
    // The bot steps the session, so OnFrame goes on checking while it plays; a failure found there
    // ends the run once the bot has returned.
    auto report = BotTurn::Play(session, {wrong, false, !wrongOnly}, why);
    Record(report ? "  bot: " + report->Text() : "  bot stopped: " + why);
}

void Monkey::OnFrame() {
    if (!failure.empty() || session.GameTime() < nextCheck) {
        return;
    }
    // Adding to the old mark rather than to the current time keeps the checks from drifting: one
    // due at 5 that runs at 5.01 is followed by one due at 6.
    nextCheck += 1;
    failure = CheckInvariants();
}

std::string Monkey::CheckInvariants() {
    scenes.insert(engine::Engine::Current().Scenes().ActiveScene().name());
    // Stops at the first reason, with logged errors ahead of the state checks, so an error is
    // reported before the damage it may have caused.
    for (auto check : {&Monkey::UnexpectedError, &Monkey::CheckRecords, &Monkey::CheckCounters,
                       &Monkey::CheckLevel}) {
        if (std::string why = (this->*check)(); !why.empty()) {
            return why;
        }
    }
    return {};
}

std::string Monkey::UnexpectedError() {
    std::lock_guard lock(errorMutex);
    for (const std::string& line : errors) {
        bool expected = false;
        for (const ExpectedError& e : ExpectedErrors()) {
            // A pattern that does not compile excuses no line.
            auto pattern = Pattern::Compile(e.pattern);
            expected = expected || (pattern && pattern->Search(line));
        }
        if (!expected) {
            return "an error was logged: " + line;
        }
    }
    // Reached once all collected lines were expected, so none is judged twice.
    errors.clear();
    return {};
}

// Looks at the stored texts, which can lag behind the objects in memory that CheckCounters reads.
std::string Monkey::CheckRecords() {
    for (const std::string& why :
         {ParseStored<GameData>(GameData::KEY), ParseStored<GameRecord>(GameRecord::KEY),
          ParseStored<CatCollectionData>(CatCollectionData::KEY)}) {
        if (!why.empty()) {
            return why;
        }
    }
    return {};
}

// Objects that are null are skipped, as there may be no level in progress. The recorded hearts and
// the hearts in play are held separately, so both are checked against the same range.
std::string Monkey::CheckCounters() {
    if (const GameData* d = GameData::Instance()) {
        for (const std::string& why :
             {Negative("GameData.hint", d->hint), Negative("GameData.timeup", d->timeup),
              Negative("GameData.pieceHint", d->pieceHint),
              Negative("GameData.stackSpinFree", d->stackSpinFree),
              Negative("GameData.totalNumberOfSpin", d->totalNumberOfSpin),
              Negative("GameData.winLevel", d->winLevel),
              Negative("GameData.winLevelLegend", d->winLevelLegend),
              Negative("GameData.numberOfBoosterUse", d->numberOfBoosterUse),
              Negative("GameData.numberOfVideoAdsWatched", d->numberOfVideoAdsWatched),
              Negative("GameData.numberOfSpin", d->numberOfSpin),
              Negative("GameData.numberOfCollectPet", d->numberOfCollectPet),
              Negative("GameData.numberOfLevelProgressHintReward",
                       d->numberOfLevelProgressHintReward)}) {
            if (!why.empty()) {
                return why;
            }
        }
    }
    if (const GameRecord* r = GameRecord::Instance()) {
        if (r->Heart < 0 || r->Heart > GameConst::MAX_HEART) {
            return "GameRecord.Heart is outside 0.." + std::to_string(GameConst::MAX_HEART) + ": " +
                   std::to_string(r->Heart);
        }
        for (const std::string& why :
             {Negative("GameRecord.RemainTime", r->RemainTime),
              Negative("GameRecord.NumUseMagicStick", r->NumUseMagicStick)}) {
            if (!why.empty()) {
                return why;
            }
        }
    }
    if (const GameController* c = GameController::Instance()) {
        if (c->CurrentHeart() < 0 || c->CurrentHeart() > GameConst::MAX_HEART) {
            return "the hearts in play are outside 0.." + std::to_string(GameConst::MAX_HEART) +
                   ": " + std::to_string(c->CurrentHeart());
        }
    }
    return {};
}

std::string Monkey::CheckLevel() {
    // Deleting the data (the marker or the progress gone) starts the player over.
    bool marker = engine::Prefs::Has(NEW_GAME_MARKER);
    bool gameData = engine::Prefs::Has(GameData::KEY);
    if ((hadMarker && !marker) || (hadGameData && !gameData)) {
        highestLevel = 0;
        erased = true;
    }
    hadMarker = marker;
    hadGameData = gameData;
    const GameData* d = GameData::Instance();
    // While erased is set, nothing is compared or remembered. If the highest level was 12 and the
    // record in memory still read 12 after a deletion, it would become the highest again, and the
    // new player's level 1 would then fail.
    if (!d || erased) {
        return {};
    }
    if (d->level < highestLevel) {
        return "GameData.level went down from " + std::to_string(highestLevel) + " to " +
               std::to_string(d->level) + " without the data being deleted";
    }
    highestLevel = d->level;
    return {};
}

// An empty path stands for a store in memory, which has no file to check.
std::string Monkey::CheckStore(const std::string& path) const {
    if (path.empty()) {
        return {};
    }
    std::string result = StoreCheck::Integrity(path);
    return result == "ok" ? std::string() : "the store fails integrity_check: " + result;
}

} // namespace game
