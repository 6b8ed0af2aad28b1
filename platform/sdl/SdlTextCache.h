#pragma once

#include "engine/render/RenderList.h"

#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <unordered_map>

struct SDL_Renderer;
struct SDL_Texture;
typedef struct _TTF_Font TTF_Font;

namespace engine {

// Draws the render list's texts through SDL_ttf. Each distinct string (with its font, size,
// alignment and wrap width) is rendered once to a white texture and tinted per draw; strings not
// drawn for a while are freed, so a changing counter does not pile up textures.
class SdlTextCache {
public:
    static constexpr int EVICT_AFTER_FRAMES = 120;
    static constexpr const char* CONTENT_FONT = "Fonts/DejaVuSans.ttf";
    static constexpr const char* SYSTEM_FONT = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

    // `defaultFont` is used for texts that name no font.
    SdlTextCache(SDL_Renderer* renderer, std::filesystem::path defaultFont);
    ~SdlTextCache();
    SdlTextCache(const SdlTextCache&) = delete;
    SdlTextCache& operator=(const SdlTextCache&) = delete;

    // The content folder's font, else the system's DejaVu (with a warning), else empty (an error).
    static std::filesystem::path DefaultFontPath(const std::filesystem::path& contentDir);

    void Draw(const TextDraw& text);
    // Frees the strings that were not drawn for EVICT_AFTER_FRAMES frames.
    void EndFrame();
    // Frees every cached string (their textures are gone after a device reset).
    void Clear();
    int CachedStrings() const { return static_cast<int>(strings.size()); }

private:
    struct CachedString {
        SDL_Texture* texture = nullptr; // null for a string that renders to nothing
        int width = 0;
        int height = 0;
        long long lastUsed = 0;
    };
    TTF_Font* Font(const std::string& path, int size);
    CachedString Render(const TextDraw& text, TTF_Font* font);

    SDL_Renderer* renderer;
    std::filesystem::path defaultFont;
    std::map<std::pair<std::string, int>, TTF_Font*> fonts;
    std::set<std::string> missingFonts; // logged once each
    std::unordered_map<std::string, CachedString> strings;
    long long frame = 0;
};

} // namespace engine
