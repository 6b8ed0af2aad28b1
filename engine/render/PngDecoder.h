#pragma once

#include "engine/base/Result.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

namespace engine {

// Reads PNG files with libpng straight into a caller's RGBA8 buffer, row by row, so nothing is
// decoded twice or copied after. Any PNG colour type and depth comes out as RGBA8.
class PngDecoder {
public:
    struct Size {
        int width = 0;
        int height = 0;
    };
    // The picture's size from its header, without decoding it.
    static Result<Size> ReadSize(const std::filesystem::path& file);

    // Decodes into `rgba` (width * height * 4 bytes, rows top first). `rowsDone(n)` is called as
    // rows arrive with the count decoded so far; returning false stops the decode (cancelled).
    // On a failure the error says which row it stopped at; rows before it are good.
    struct Outcome {
        int rows = 0; // rows decoded
        bool cancelled = false;
        std::string error; // empty when every row decoded
    };
    static Outcome Decode(const std::filesystem::path& file, Size size, std::uint8_t* rgba,
                          const std::function<bool(int)>& rowsDone);
    // The same, each row y written where `rowAt(y)` says (width * 4 bytes).
    using RowAt = std::function<std::uint8_t*(int)>;
    static Outcome Decode(const std::filesystem::path& file, Size size, const RowAt& rowAt,
                          const std::function<bool(int)>& rowsDone);
};

} // namespace engine
