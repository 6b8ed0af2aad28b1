/*
 * Draws texts by rendering a string once in white to a texture, then copying that texture, tinted,
 * on later draws. Draw finds the font, builds a key from what shapes the pixels and looks it up,
 * rendering on a miss; colour and vertical alignment stay out of the key because they are applied
 * at copy time. EndFrame advances the frame counter that Draw stamps on entries and frees those
 * left unused too long.
 */
#include "platform/sdl/SdlTextCache.h"

#include "engine/base/Log.h"

#include <SDL.h>
#include <SDL_ttf.h>
#include <algorithm>
#include <cmath>

namespace engine {

namespace {

std::uint8_t ToByte(float v) {
    return static_cast<std::uint8_t>(std::lround(Clamp01(v) * 255));
}

// The separators keep neighbouring fields apart: size 12 with wrap 3 would otherwise match size 1
// with wrap 23. The text goes last, so a separator inside it cannot pass for a field's end.
std::string KeyOf(const TextDraw& t, int wrapWidth) {
    std::string key = t.fontPath;
    key += '\x1f';
    key += std::to_string(t.fontSize);
    key += '\x1f';
    key += std::to_string(wrapWidth);
    key += '\x1f';
    key += static_cast<char>('0' + static_cast<int>(t.alignH));
    key += '\x1f';
    key += t.text;
    return key;
}

int WrappedAlign(TextAlignH align) {
    switch (align) {
    case TextAlignH::Left:
        return TTF_WRAPPED_ALIGN_LEFT;
    case TextAlignH::Center:
        return TTF_WRAPPED_ALIGN_CENTER;
    case TextAlignH::Right:
        return TTF_WRAPPED_ALIGN_RIGHT;
    }
    return TTF_WRAPPED_ALIGN_LEFT;
}

// Position 0 is the start, 1 the middle, others the end: a size of 40 in a space of 100 gives 0,
// 30 or 60. Text larger than its box gets a negative offset and overhangs.
float AlignOffset(float space, float size, int position) {
    return position == 0 ? 0 : position == 1 ? (space - size) / 2 : space - size;
}

} // namespace

SdlTextCache::SdlTextCache(SDL_Renderer* renderer, std::filesystem::path defaultFont)
    : renderer(renderer), defaultFont(std::move(defaultFont)) {
    if (TTF_Init() != 0) {
        Log::Error(std::string("text: cannot start SDL_ttf: ") + TTF_GetError());
    }
}

SdlTextCache::~SdlTextCache() {
    // Textures and fonts are released before TTF_Quit, since a font must be closed while SDL_ttf
    // is still running.
    Clear();
    for (auto& [key, font] : fonts) {
        if (font) {
            TTF_CloseFont(font);
        }
    }
    TTF_Quit();
}

std::filesystem::path SdlTextCache::DefaultFontPath(const std::filesystem::path& contentDir) {
    std::error_code ec;
    std::filesystem::path inContent = contentDir / CONTENT_FONT;
    // An empty folder is skipped, as the font's relative path would then be looked up from the
    // working directory.
    if (!contentDir.empty() && std::filesystem::is_regular_file(inContent, ec)) {
        return inContent;
    }
    if (std::filesystem::is_regular_file(SYSTEM_FONT, ec)) {
        Log::Warning("text: font " + inContent.string() + " is missing, using " + SYSTEM_FONT);
        return SYSTEM_FONT;
    }
    Log::Error("text: no font found (looked for " + inContent.string() + " and " + SYSTEM_FONT +
               "); texts will not be drawn");
    return {};
}

TTF_Font* SdlTextCache::Font(const std::string& path, int size) {
    auto key = std::make_pair(path, size);
    if (auto it = fonts.find(key); it != fonts.end()) {
        return it->second;
    }
    TTF_Font* font = path.empty() ? nullptr : TTF_OpenFont(path.c_str(), size);
    // Logged once per path, whatever the size. The null is stored below too, so a failed open is
    // not tried again.
    if (!font && missingFonts.insert(path).second) {
        Log::Error("text: cannot open font '" + path +
                   "': " + (path.empty() ? std::string("no font file") : TTF_GetError()));
    }
    fonts[key] = font;
    return font;
}

SdlTextCache::CachedString SdlTextCache::Render(const TextDraw& text, TTF_Font* font) {
    CachedString out;
    SDL_Color white{255, 255, 255, 255};
    SDL_Surface* surface = nullptr;
    if (text.wrap) {
        TTF_SetFontWrappedAlign(font, WrappedAlign(text.alignH));
        // At least 1, because SDL_ttf takes a wrap width of 0 as breaking at newlines alone. Draw
        // computes the key's width the same way; the two must stay equal.
        auto width = static_cast<Uint32>(std::max(1.0f, std::floor(text.box.width)));
        surface = TTF_RenderUTF8_Blended_Wrapped(font, text.text.c_str(), white, width);
    } else {
        surface = TTF_RenderUTF8_Blended(font, text.text.c_str(), white);
    }
    if (!surface) {
        // The empty entry is cached as well, so a string that fails is not rendered again each
        // frame.
        return out;
    }
    out.texture = SDL_CreateTextureFromSurface(renderer, surface);
    out.width = surface->w;
    out.height = surface->h;
    SDL_FreeSurface(surface);
    if (out.texture) {
        SDL_SetTextureBlendMode(out.texture, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(out.texture, SDL_ScaleModeLinear);
    }
    return out;
}

void SdlTextCache::Draw(const TextDraw& text) {
    if (text.text.empty() || text.fontSize <= 0 || text.color.a <= 0) {
        return;
    }
    TTF_Font* font =
        Font(text.fontPath.empty() ? defaultFont.string() : text.fontPath, text.fontSize);
    if (!font) {
        return;
    }
    // 0 marks unwrapped text, which wrapped text cannot reach. Flooring lets widths 200.2 and
    // 200.7 share an entry.
    int wrapWidth = text.wrap ? static_cast<int>(std::max(1.0f, std::floor(text.box.width))) : 0;
    std::string key = KeyOf(text, wrapWidth);
    auto it = strings.find(key);
    if (it == strings.end()) {
        it = strings.emplace(std::move(key), Render(text, font)).first;
    }
    CachedString& s = it->second;
    s.lastUsed = frame;
    if (!s.texture) {
        return;
    }
    // The mods multiply the white pixels, so one texture serves any colour. They are set before
    // each copy because they stay on the texture.
    SDL_SetTextureColorMod(s.texture, ToByte(text.color.r), ToByte(text.color.g),
                           ToByte(text.color.b));
    SDL_SetTextureAlphaMod(s.texture, ToByte(text.color.a));
    auto w = static_cast<float>(s.width);
    auto h = static_cast<float>(s.height);
    // Whole pixels keep the linear filter from blurring glyphs: 41 wide, centred in 100 from x =
    // 10, gives 39.5, rounded to 40.
    SDL_FRect dest{
        std::round(text.box.x + AlignOffset(text.box.width, w, static_cast<int>(text.alignH))),
        std::round(text.box.y + AlignOffset(text.box.height, h, static_cast<int>(text.alignV))), w,
        h};
    SDL_RenderCopyF(renderer, s.texture, nullptr, &dest);
}

void SdlTextCache::Clear() {
    for (auto& [key, s] : strings) {
        if (s.texture) {
            SDL_DestroyTexture(s.texture);
        }
    }
    strings.clear();
}

void SdlTextCache::EndFrame() {
    for (auto it = strings.begin(); it != strings.end();) {
        // An entry drawn this frame has age 0, so it survives while the limit is above 0.
        if (frame - it->second.lastUsed >= EVICT_AFTER_FRAMES) {
            if (it->second.texture) {
                SDL_DestroyTexture(it->second.texture);
            }
            it = strings.erase(it);
        } else {
            ++it;
        }
    }
    ++frame;
}

} // namespace engine
