/*
 * Waits for a controller with a map, then runs the bot on it with a step function that advances
 * the session one frame. That function throws once the level is gone, which unwinds out of the
 * bot's play and ends as an empty report.
 */
#include "game/driver/BotTurn.h"

#include "engine/core/Engine.h"
#include "game/driver/DriverSession.h"
#include "game/main/GameController.h"

namespace game {
namespace {

struct LevelGone {};

} // namespace

std::optional<LevelBot::Report> BotTurn::Play(DriverSession& session, LevelBot::Options options,
                                              std::string& why) {
    // A level that is still loading gets a moment to come into play.
    auto inPlay = [] {
        GameController* c = GameController::Instance();
        return c && c->Map() ? c : nullptr;
    };
    double giveUp = session.GameTime() + LEVEL_WAIT_SECONDS;
    while (!inPlay() && session.Running() && session.GameTime() < giveUp) {
        session.Step();
    }
    GameController* controller = inPlay();
    if (!controller) {
        why = "no level in play";
        return std::nullopt;
    }
    engine::Ref<GameController> alive(controller);
    // The start count also catches a game that quit and was started again within a single step,
    // when the session is running but with another engine.
    int starts = session.Starts();
    auto step = [&] {
        session.Step();
        if (!alive || session.Starts() != starts || !session.Running()) {
            throw LevelGone{};
        }
    };
    try {
        LevelBot bot(*controller, step, options);
        return bot.Play();
    } catch (const LevelGone&) {
        why = "the level went away while the bot played it";
        return std::nullopt;
    }
}

} // namespace game
