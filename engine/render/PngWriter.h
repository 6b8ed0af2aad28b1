#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

namespace engine {

// Writes RGBA8 pixels as a PNG file and says whether every byte reached it: the picture is
// encoded in memory and written with checked system calls, since SDL_image's own file writer
// reports a write that failed on a full disk as done.
class PngWriter {
public:
    // Empty when the file is written; the reason otherwise (the folder must exist).
    static std::string Save(const std::uint8_t* rgba, int width, int height,
                            const std::filesystem::path& path);
};

} // namespace engine
