#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace engine {

// A PNG whose rows are stored as strips that decode independently, so a big map decodes on
// several workers at once. It stays an ordinary 8-bit RGBA PNG that any reader opens: the zlib
// stream is fully flushed after each strip (no back-reference crosses it), each strip is one
// IDAT chunk, and the first row of a strip never refers to the row above it. A private chunk
// `stRp` (before the IDATs) says so: the rows per strip (u32) and the strip count (u32).
namespace strippng {

constexpr int DEFAULT_STRIP_ROWS = 256;

// Writes a strip PNG; `row(y, out)` fills row y as width * 4 straight-alpha RGBA bytes. Empty
// when the whole file was written, the reason otherwise. Needs nothing but zlib, so the content
// generator builds it too.
std::string Write(const std::filesystem::path& path, int width, int height,
                  const std::function<void(int, std::uint8_t*)>& row,
                  int stripRows = DEFAULT_STRIP_ROWS);

// A strip PNG read into memory: where each strip's compressed bytes are.
struct File {
    std::vector<std::uint8_t> bytes;
    int width = 0, height = 0;
    int stripRows = 0;
    struct Strip {
        std::size_t offset = 0, length = 0; // of its IDAT chunk's data
        std::uint32_t crc = 0;              // as stored after the chunk
    };
    std::vector<Strip> strips;
    int FirstRow(std::size_t strip) const { return static_cast<int>(strip) * stripRows; }
    int EndRow(std::size_t strip) const { return std::min(height, FirstRow(strip) + stripRows); }
};

// Reads `path`; nullopt when it is not a strip PNG (any other PNG decodes row by row instead),
// with `error` set when it could not be read at all.
std::optional<File> Open(const std::filesystem::path& path, std::string& error);

// Decodes strip `s` into `rows` (its rows only, top first, width * 4 bytes each). Empty on
// success, the reason otherwise (its rows are then undefined).
std::string DecodeStrip(const File& file, std::size_t s, std::uint8_t* rows);
// The same, one row at a time: `row(y, pixels)` gets each decoded row in order (valid until the
// next call), so no buffer for the whole strip is needed. Rows after a failure are not given.
std::string DecodeStripRows(const File& file, std::size_t s,
                            const std::function<void(int, const std::uint8_t*)>& row);

} // namespace strippng
} // namespace engine
