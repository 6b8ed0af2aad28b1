/*
 * Encodes RGBA8 pixels to a PNG in memory, then writes the bytes with POSIX calls. Save wraps the
 * pixels in a surface, has Encode compress it and passes the result to WriteFile; the first step
 * that fails supplies the returned reason.
 */
#include "engine/render/PngWriter.h"

#include <SDL.h>
#include <SDL_image.h>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>
#include <vector>

namespace engine {
namespace {

std::vector<std::uint8_t> Encode(SDL_Surface* surface) {
    // More than a PNG of incompressible pixels can take: raw rows, filter bytes, zlib blocks.
    std::size_t raw = static_cast<std::size_t>(surface->pitch) * surface->h;
    std::vector<std::uint8_t> buffer(raw + surface->h + raw / 1000 + 65536);
    SDL_RWops* out = SDL_RWFromMem(buffer.data(), static_cast<int>(buffer.size()));
    if (!out || IMG_SavePNG_RW(surface, out, 0) != 0) {
        SDL_RWclose(out);
        // Empty is the failure signal Save tests for; an encoded PNG always has bytes.
        return {};
    }
    buffer.resize(static_cast<std::size_t>(SDL_RWtell(out)));
    SDL_RWclose(out);
    return buffer;
}

std::string WriteFile(const std::vector<std::uint8_t>& bytes, const std::filesystem::path& path) {
    int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        return std::strerror(errno);
    }
    std::size_t done = 0;
    while (done < bytes.size()) {
        // One call may take only part of the data: if 600 of 1000 bytes go out, the next call asks
        // for the remaining 400.
        ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
        // A signal interrupted the call before it wrote anything, so the same range is tried
        // again.
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            // The reason is copied before close, which may change errno.
            std::string error = n < 0 ? std::strerror(errno) : "nothing was written";
            close(fd);
            return error;
        }
        done += static_cast<std::size_t>(n);
    }
    // Some file systems report a failed write only at close, so its result decides success.
    return close(fd) == 0 ? std::string() : std::strerror(errno);
}

} // namespace

std::string PngWriter::Save(const std::uint8_t* rgba, int width, int height,
                            const std::filesystem::path& path) {
    // The surface points at the caller's pixels without owning them, so freeing it leaves them in
    // place.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(
        const_cast<std::uint8_t*>(rgba), width, height, 32, width * 4, SDL_PIXELFORMAT_RGBA32);
    if (!surface) {
        return SDL_GetError();
    }
    std::vector<std::uint8_t> png = Encode(surface);
    SDL_FreeSurface(surface);
    if (png.empty()) {
        return std::string("cannot encode the picture: ") + IMG_GetError();
    }
    return WriteFile(png, path);
}

} // namespace engine
