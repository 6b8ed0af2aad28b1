/*
 * Finds the texture paths named in layout JSON and starts a background load for each. Collect
 * reads the layouts and gathers their sprites, Start passes the list to Resources::Prefetch, and
 * the results wait in the Resources registry until a load takes them. The only state kept here is
 * the worker pool.
 */
#include "engine/resources/SpritePreload.h"

#include "engine/base/Log.h"
#include "engine/base/WorkerPool.h"
#include "engine/render/Texture.h"
#include "engine/resources/Resources.h"

#include <algorithm>
#include <fstream>
#include <set>
#include <thread>

namespace engine {
namespace {

// Two workers at most beside the main thread and the map streaming's own.
WorkerPool& PreloadWorkers() {
    // The cast precedes the subtraction because hardware_concurrency may return an unsigned 0,
    // which would wrap. So 0 gives -2 and then 1 worker, 3 gives 1, and 4 or more gives 2.
    static WorkerPool pool(
        std::clamp(static_cast<int>(std::thread::hardware_concurrency()) - 2, 1, 2));
    return pool;
}

// Depth first, with `seen` dropping repeats while `out` keeps the order of discovery. The value
// under a "sprite" key is not searched further.
void Walk(const nlohmann::json& node, std::vector<std::string>& out, std::set<std::string>& seen) {
    auto add = [&](const nlohmann::json& path) {
        if (path.is_string() && seen.insert(path.get<std::string>()).second) {
            out.push_back(path.get<std::string>());
        }
    };
    if (node.is_object()) {
        for (const auto& [key, value] : node.items()) {
            if (key == "sprite") {
                // An object without "texture" yields null, which `add` ignores because it is not a
                // string.
                add(value.is_object() ? value.value("texture", nlohmann::json()) : value);
            } else {
                Walk(value, out, seen);
            }
        }
    } else if (node.is_array()) {
        for (const auto& item : node) {
            Walk(item, out, seen);
        }
    }
}

} // namespace

std::vector<std::string> SpritePreload::SpritesOf(const nlohmann::json& layout) {
    std::vector<std::string> out;
    std::set<std::string> seen;
    Walk(layout, out, seen);
    return out;
}

std::vector<std::string> SpritePreload::Collect(const std::vector<std::string>& layouts,
                                                const std::vector<std::string>& extra) {
    std::vector<std::string> all;
    for (const std::string& layout : layouts) {
        // Read here rather than through the cache: the layout itself loads as a template.
        Result<std::filesystem::path> file = Resources::FileOf(layout, ".json");
        // A refused path opens an empty file name, which fails, so the check below covers both
        // cases.
        std::ifstream in(file ? *file : std::filesystem::path());
        // Parsing with exceptions off marks malformed text as discarded.
        nlohmann::json json = in ? nlohmann::json::parse(in, nullptr, false) : nlohmann::json();
        if (!file || !in || json.is_discarded()) {
            Log::Error("SpritePreload: layout '" + layout + "' cannot be read" +
                       (file ? " from " + file->string() : ": " + file.Error()));
            continue;
        }
        std::vector<std::string> sprites = SpritesOf(json);
        all.insert(all.end(), sprites.begin(), sprites.end());
    }
    all.insert(all.end(), extra.begin(), extra.end());
    std::set<std::string> seen;
    // Keeps first occurrences across layouts: a, b then b, c with extras a, d gives a, b, c, d.
    std::erase_if(all, [&seen](const std::string& p) { return !seen.insert(p).second; });
    return all;
}

int SpritePreload::Start(const std::vector<std::string>& pictures) {
    int started = 0;
    for (const std::string& picture : pictures) {
        if (Resources::Prefetch<Texture>(picture, PreloadWorkers())) {
            ++started;
        }
    }
    return started;
}

// Stays true after the decode ends, until a call such as Load or Cached removes the entry.
bool SpritePreload::Pending(const std::string& picture) {
    return Resources::Prefetching<Texture>(picture);
}

} // namespace engine
