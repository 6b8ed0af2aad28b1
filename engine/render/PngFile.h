#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

namespace engine {

// Writes RGBA8 pixels (top row first) as a PNG file. The encoder's own file writer does not
// report a failed write (a full disk), so the bytes are encoded in memory and the write is
// checked here. Empty when the whole file was written; the reason otherwise.
std::string WritePngFile(std::span<const std::uint8_t> rgba, int width, int height,
                         const std::filesystem::path& path);

} // namespace engine
