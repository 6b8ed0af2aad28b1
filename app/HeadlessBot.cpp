#include "app/HeadlessBot.h"

#include "game/main/GameController.h"
#include "game/main/GameControllerUI.h"
#include "game/main/MainScene.h"
#include "platform/headless/HeadlessApp.h"

#include <cstdio>

namespace game {

int RunLevelBotHeadless(engine::Engine& engine, engine::HeadlessApp& app,
                        const LevelBot::Options& options) {
    // The screen exists once the scene is built; its level loads when the screen starts.
    auto loaded = [] {
        GameControllerUI* screen = GameControllerUI::Current();
        return screen && screen->Controller() && screen->Controller()->Map();
    };
    for (int i = 0; i < 3 && !loaded(); ++i) {
        app.Step(engine);
    }
    GameControllerUI* scene = GameControllerUI::Current();
    if (!scene || !scene->Controller() || !scene->Controller()->Map()) {
        std::printf("bot: level %d did not load\n", MainScene::level);
        return 1;
    }
    LevelBot bot(
        *scene->Controller(), [&] { app.Step(engine); }, options);
    LevelBot::Report report = bot.Play();
    std::printf("bot: level %d: %s\n", MainScene::level, report.Text().c_str());
    return report.Ok() ? 0 : 1; // Ok only when the bot saw the win
}

} // namespace game
