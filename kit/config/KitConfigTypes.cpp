/*
 * Turns JSON resources into typed config objects through a table of named factories. Register
 * fills the table and makes sure the resource system has a loader for KitBaseConfig; that loader
 * reads the text asset and passes its JSON to Create, which picks the factory. A type must
 * therefore be registered before its assets are loaded.
 */
#include "kit/config/KitConfigTypes.h"

#include "engine/resources/Resources.h"
#include "engine/resources/TextAsset.h"

#include <map>

namespace kit {
namespace {

using ConfigResult = engine::Result<std::shared_ptr<KitBaseConfig>>;

// The transparent comparator lets find take a string_view without building a string.
std::map<std::string, KitConfigTypes::Factory, std::less<>>& Factories() {
    static std::map<std::string, KitConfigTypes::Factory, std::less<>> factories;
    return factories;
}

void RegisterResourceLoader() {
    // Every Register call comes through here, so an existing loader is kept.
    if (engine::Resources::HasLoader<KitBaseConfig>()) {
        return;
    }
    engine::ResourceLoader<KitBaseConfig> loader;
    loader.extension = ".json";
    loader.load = [](const engine::LoadRequest& r) -> ConfigResult {
        auto text = engine::Resources::Load<engine::TextAsset>(r.path);
        if (!text) {
            return ConfigResult::Fail(text.Error());
        }
        return KitConfigTypes::Create(r.path, (*text)->json);
    };
    engine::Resources::RegisterLoader(std::move(loader));
}

} // namespace

void KitConfigTypes::Register(std::string name, Factory factory) {
    RegisterResourceLoader();
    // Registering a name again replaces its factory.
    Factories()[std::move(name)] = std::move(factory);
}

void KitConfigTypes::Unregister(std::string_view name) {
    auto it = Factories().find(name);
    if (it != Factories().end()) {
        Factories().erase(it);
    }
}

// Without a string "$type", "Configs/ItemConfig" selects "ItemConfig", and a path with no slash is
// used whole. An extension is not stripped, so it would become part of the name.
ConfigResult KitConfigTypes::Create(std::string_view path, const nlohmann::json& json) {
    std::string name;
    if (auto it = json.is_object() ? json.find("$type") : json.end();
        it != json.end() && it->is_string()) {
        name = it->get<std::string>();
    } else {
        std::size_t slash = path.find_last_of('/');
        name = std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
    }
    auto it = Factories().find(name);
    if (it == Factories().end()) {
        std::string why = "'";
        why += path;
        why += "' is not a config asset (no config type '" + name + "')";
        return ConfigResult::Fail(why);
    }
    // A factory that succeeds must return a non-null pointer, because fileUrl is written through
    // it afterwards.
    ConfigResult made = it->second(json);
    if (!made) {
        return ConfigResult::Fail("config '" + std::string(path) + "' of type " + name + ": " +
                                  made.Error());
    }
    (*made)->fileUrl = std::string(path);
    return made;
}

} // namespace kit
