/*
 * Saves RGBA8 pixels as a PNG in two steps: EncodePng compresses into a memory buffer, then
 * WriteBytes puts that buffer on disk. WritePngFile checks the input, creates parent folders and
 * passes each failure up as text.
 */
#include "engine/render/PngFile.h"

#include <SDL.h>
#include <SDL_image.h>
#include <cerrno>
#include <cstdio>
#include <cstring>

namespace engine {
namespace {

std::vector<std::uint8_t> EncodePng(SDL_Surface* surface) {
    // More than a PNG of incompressible pixels can take: raw rows, filter bytes, zlib blocks.
    std::size_t raw = static_cast<std::size_t>(surface->pitch) * surface->h;
    // For 100x100 pixels: 40000 raw bytes + 100 filter bytes + 40 + 65536 = 105676.
    std::vector<std::uint8_t> buffer(raw + surface->h + raw / 1000 + 65536);
    SDL_RWops* out = SDL_RWFromMem(buffer.data(), static_cast<int>(buffer.size()));
    if (!out || IMG_SavePNG_RW(surface, out, 0) != 0) {
        SDL_RWclose(out);
        return {};
    }
    // The stream position after saving is the length of the PNG, so this trims the unused tail.
    buffer.resize(static_cast<std::size_t>(SDL_RWtell(out)));
    SDL_RWclose(out);
    return buffer;
}

std::string WriteBytes(const std::vector<std::uint8_t>& bytes, const std::filesystem::path& path) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) {
        return std::strerror(errno);
    }
    errno = 0;
    bool ok =
        std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size() && std::fflush(file) == 0;
    // Kept before fclose, which may change errno. The file is closed even after a failed write,
    // and a failed close counts as a failure too.
    int error = errno;
    ok = std::fclose(file) == 0 && ok;
    return ok ? std::string() : std::strerror(error ? error : errno);
}

} // namespace

std::string WritePngFile(std::span<const std::uint8_t> rgba, int width, int height,
                         const std::filesystem::path& path) {
    if (width <= 0 || height <= 0 || rgba.size() < static_cast<std::size_t>(width) * height * 4) {
        return "no picture to write";
    }
    std::error_code ec;
    if (path.has_parent_path()) {
        // An error here is not reported; opening the file then fails and gives the reason.
        std::filesystem::create_directories(path.parent_path(), ec);
    }
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(rgba.data()), width, height,
                                           32, width * 4, SDL_PIXELFORMAT_RGBA32);
    if (!surface) {
        return SDL_GetError();
    }
    std::vector<std::uint8_t> png = EncodePng(surface);
    SDL_FreeSurface(surface);
    if (png.empty()) {
        return std::string("cannot encode: ") + IMG_GetError();
    }
    return WriteBytes(png, path);
}

} // namespace engine
