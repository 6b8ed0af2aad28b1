#pragma once

#include "game/driver/Driver.h"

#include <cstdint>
#include <cstdio>
#include <deque>
#include <mutex>
#include <random>
#include <set>
#include <string>
#include <vector>

namespace game {

class DriverSession;

// Plays the game at random for a stretch of game time: taps (mostly on buttons), drags,
// pinches, keys, pauses and resumes, restarts, clock jumps, advert outcomes and network
// switches, and now and then the bot solving or mis-tapping a level, over whatever screens the
// game reaches. Every second of game time it checks what must always hold; it fails, printing
// the seed and its last actions, on a broken invariant, an error-level log line that is not an
// expected one, or a crash. The same seed plays the same game.
class Monkey {
public:
    static constexpr int HISTORY = 50;
    // Error lines the game logs on purpose when the monkey does what it does (an advert that
    // fails to show, say); each is a pattern with the reason it is expected.
    struct ExpectedError {
        const char* pattern;
        const char* why;
    };
    static const std::vector<ExpectedError>& ExpectedErrors();

    // A device-clock start fixed by the seed: some morning of 2026 at a time of day the seed
    // picks, so that seeds cross local midnight at different moments.
    static std::int64_t ClockStart(unsigned seed);

    Monkey(DriverSession& session, const MonkeyOptions& options, std::FILE* out = stdout);
    ~Monkey();
    Monkey(const Monkey&) = delete;
    Monkey& operator=(const Monkey&) = delete;

    int Run();

    // The first invariant that does not hold now, or empty.
    std::string CheckInvariants();
    // What restarts must leave behind: the store file passes integrity_check.
    std::string CheckStore(const std::string& path) const;

private:
    void Act();
    void TapSomething();
    void TapRandomPoint();
    void Solve(bool wrongOnly);
    void Wait(double seconds);
    void Record(const std::string& action);
    void OnFrame();
    void Fail(const std::string& why);
    std::string CheckRecords();
    std::string CheckCounters();
    std::string CheckLevel();
    std::string UnexpectedError();
    float Uniform(float low, float high);
    int Pick(int count);

    DriverSession& session;
    MonkeyOptions options;
    std::FILE* out;
    std::mt19937 rng;
    std::deque<std::string> history;
    int actions = 0;
    int restarts = 0;
    std::set<std::string> scenes;
    std::set<std::string> tapped;
    double nextCheck = 1;
    std::string failure;
    int highestLevel = 0;
    bool hadMarker = false;
    bool hadGameData = false;
    // Set once the store was erased in this run: the progress still in memory is the deleted
    // player's until the game restarts, so it is not tracked.
    bool erased = false;
    int sinkId = -1;
    std::mutex errorMutex;
    std::vector<std::string> errors;
};

} // namespace game
