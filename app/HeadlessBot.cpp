#include "app/HeadlessBot.h"

#include "game/main/GameController.h"
#include "game/main/MainSceneLite.h"
#include "platform/headless/HeadlessApp.h"

#include <cstdio>

namespace game {

int RunLevelBotHeadless(engine::Engine& engine, engine::HeadlessApp& app,
                        const LevelBot::Options& options) {
    for (int i = 0; i < 3 && !MainSceneLite::Current(); ++i) {
        app.Step(engine);
    }
    MainSceneLite* scene = MainSceneLite::Current();
    if (!scene || !scene->Controller() || !scene->Controller()->Map()) {
        std::printf("bot: level %d did not load\n", MainSceneLite::level);
        return 1;
    }
    LevelBot bot(
        *scene->Controller(), [&] { app.Step(engine); }, options);
    LevelBot::Report report = bot.Play();
    std::printf("bot: level %d: %s\n", MainSceneLite::level, report.Text().c_str());
    return report.Ok() ? 0 : 1; // Ok only when the bot saw the win
}

} // namespace game
