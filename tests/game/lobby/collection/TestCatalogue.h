#pragma once

#include "engine/core/Engine.h"
#include "kit/config/KitConfigManager.h"
#include "kit/object/KitResource.h"
#include "tests/support/TempContent.h"

#include <cstdio>
#include <filesystem>
#include <string>

namespace collectiontest {

// The built content (layouts, art, fonts) with a catalogue of our own: `normal` normal cats with
// ids 1.. and then `legend` legendary ones, one level each, loaded through the config manager.
// Icons cycle through the shipped cat icons; the cat with id `noIcon` points at a missing one.
// `built` is the content folder of a build.
class TestCatalogue {
public:
    TestCatalogue(engine::Engine& engine, int normal, int legend, int noIcon = -1,
                  const std::filesystem::path& built = CATSEEK_CONTENT_DIR) {
        for (const auto& entry : std::filesystem::directory_iterator(built)) {
            if (entry.path().filename() != "CollectionItemConfig.json") {
                std::filesystem::create_directory_symlink(entry.path(),
                                                          content.Dir() / entry.path().filename());
            }
        }
        content.Write("CollectionItemConfig.json", Json(normal, legend, noIcon));
        // A config read by an earlier test stays in the resource cache under the same path.
        kit::KitResource::Clear();
        kit::KitConfigManager::Clear();
        auto task = kit::KitConfigManager::Load({"CollectionItemConfig"});
        for (int frame = 0; frame < 60 && !task.IsDone(); ++frame) {
            engine.Step(1.0 / 60);
        }
        loaded = task.IsDone() && !task.IsFaulted();
    }
    ~TestCatalogue() {
        kit::KitConfigManager::Clear();
        kit::KitResource::Clear();
    }

    bool loaded = false;

    static std::string Name(int id) { return "Cat " + std::to_string(id); }

private:
    static std::string Json(int normal, int legend, int noIcon) {
        std::string items, times;
        for (int id = 1; id <= normal + legend; ++id) {
            char icon[64];
            std::snprintf(icon, sizeof icon, "Sprites/Collection/cat_%02d", (id - 1) % 13 + 1);
            bool isLegend = id > normal;
            items += std::string(id > 1 ? "," : "") + R"({"id":)" + std::to_string(id) +
                     R"(,"name":")" + Name(id) + R"(","desc":"About cat )" + std::to_string(id) +
                     R"(","icon":")" + (id == noIcon ? "Sprites/Collection/none" : icon) +
                     R"(","legend":)" + (isLegend ? "true" : "false") +
                     R"(,"levels":["Levels/Level_001"]})";
            if (isLegend) {
                times += std::string(times.empty() ? "" : ",") + R"({"id":)" + std::to_string(id) +
                         R"(,"totalTime":90,"magics":[]})";
            }
        }
        return R"({"collection":[)" + items +
               R"(],"progressHint":[{"id":1,"level":2,"hint":1}],"legendaryConfigs":[)" + times +
               "]}";
    }

    testsupport::TempContent content;
};

} // namespace collectiontest
