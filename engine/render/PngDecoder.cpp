/*
 * Turns a PNG file into RGBA8 rows in memory the caller provides. ReadSize takes the dimensions
 * from the start of the file, and Decode expects that size back: it opens the file, lets
 * DecodeRows drive libpng row by row, then frees the libpng structs and closes the file. Errors
 * inside libpng jump back to the setjmp in DecodeRows, and their text reaches Decode through the
 * PngRead the two share.
 */
#include "engine/render/PngDecoder.h"

#include <png.h>

#include <array>
#include <cstdio>
#include <cstring>
#include <fstream>

namespace engine {
namespace {

// Plain data only: libpng reports errors with longjmp, which must not skip a destructor.
struct PngRead {
    std::FILE* file = nullptr;
    png_structp png = nullptr;
    png_infop info = nullptr;
    std::array<char, 256> message{};
};

// libpng requires that an error handler does not return. The text is copied first, cut to 255
// characters, because Decode reports an error only when the message is not empty.
[[noreturn]] void OnError(png_structp png, png_const_charp text) {
    auto* read = static_cast<PngRead*>(png_get_error_ptr(png));
    std::snprintf(read->message.data(), read->message.size(), "%s", text);
    png_longjmp(png, 1);
}

void OnWarning(png_structp, png_const_charp) {}

// Every colour type and depth to 8-bit RGBA.
void AskForRgba8(png_structp png, png_infop info) {
    // Expands palettes and low-depth grey to 8 bits and a tRNS chunk to an alpha channel, which is
    // why the opaque filler below is added only when the picture has neither alpha nor tRNS.
    png_set_expand(png);
    png_set_strip_16(png);
    png_set_gray_to_rgb(png);
    if (!(png_get_color_type(png, info) & PNG_COLOR_MASK_ALPHA) &&
        !png_get_valid(png, info, PNG_INFO_tRNS)) {
        png_set_add_alpha(png, 0xff, PNG_FILLER_AFTER);
    }
}

// Returns the rows decoded; `read.message` says why it stopped short.
int DecodeRows(PngRead& read, PngDecoder::Size size, const PngDecoder::RowAt& rowAt,
               const std::function<bool(int)>& rowsDone, bool& cancelled) {
    // Volatile because it changes after setjmp: a plain local would have an indeterminate value
    // once longjmp brings control back to the return below.
    volatile int rows = 0;
    read.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &read, OnError, OnWarning);
    read.info = read.png ? png_create_info_struct(read.png) : nullptr;
    if (!read.info) {
        std::snprintf(read.message.data(), read.message.size(), "out of memory");
        return 0;
    }
    if (setjmp(png_jmpbuf(read.png))) {
        return rows;
    }
    png_init_io(read.png, read.file);
    // The chunk CRCs already guard the data; zlib's own checksum costs a tenth of the decode.
    png_set_option(read.png, PNG_IGNORE_ADLER32, PNG_OPTION_ON);
    png_read_info(read.png, read.info);
    // The caller's memory is laid out for `size`, so a file with other dimensions must stop here,
    // before a row lands outside it.
    if (static_cast<int>(png_get_image_width(read.png, read.info)) != size.width ||
        static_cast<int>(png_get_image_height(read.png, read.info)) != size.height) {
        png_error(read.png, "the picture changed size while it was read");
    }
    AskForRgba8(read.png, read.info);
    // Gives 7 passes for an interlaced picture and 1 otherwise.
    int passes = png_set_interlace_handling(read.png);
    png_read_update_info(read.png, read.info);
    auto stride = static_cast<std::size_t>(size.width) * 4;
    if (png_get_rowbytes(read.png, read.info) != stride) {
        png_error(read.png, "unexpected row size after conversion to RGBA");
    }
    for (int pass = 0; pass < passes; ++pass) {
        bool last = pass == passes - 1;
        for (int y = 0; y < size.height; ++y) {
            // Later passes fill in pixels between those already written, so rowAt must return the
            // same memory for a given y in every pass, with its contents left alone.
            png_read_row(read.png, rowAt(y), nullptr);
            // Rows are final only in the last pass of an interlaced picture.
            if (last && ((y + 1) % 32 == 0 || y + 1 == size.height)) {
                // Progress comes every 32 rows and at the end: a height of 70 reports 32, 64 and
                // 70.
                rows = y + 1;
                if (!rowsDone(rows)) {
                    cancelled = true;
                    return rows;
                }
            }
        }
    }
    return rows;
}

} // namespace

Result<PngDecoder::Size> PngDecoder::ReadSize(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        return Result<Size>::Fail("cannot open picture " + file.string());
    }
    // Covers the signature (bytes 0 to 7), the first chunk's length (8 to 11) and name (12 to 15),
    // then the width at 16 and the height at 20.
    std::array<unsigned char, 24> head{};
    in.read(reinterpret_cast<char*>(head.data()), head.size());
    if (in.gcount() != static_cast<std::streamsize>(head.size()) ||
        png_sig_cmp(head.data(), 0, 8) != 0 || std::memcmp(head.data() + 12, "IHDR", 4) != 0) {
        return Result<Size>::Fail("not a PNG picture: " + file.string());
    }
    // PNG integers are big-endian: the bytes 00 00 02 80 give 640.
    auto word = [&](int at) {
        return static_cast<std::uint32_t>(head[at]) << 24 |
               static_cast<std::uint32_t>(head[at + 1]) << 16 |
               static_cast<std::uint32_t>(head[at + 2]) << 8 | head[at + 3];
    };
    std::uint32_t w = word(16), h = word(20);
    // Past this a picture's bytes would not fit in memory, nor its size in an int.
    constexpr std::uint32_t LIMIT = 1u << 15;
    // Tested while still unsigned, so a huge value is refused instead of turning negative in the
    // cast to int. 32768 itself is accepted.
    if (w == 0 || h == 0 || w > LIMIT || h > LIMIT) {
        return Result<Size>::Fail("picture " + file.string() + " has an impossible size " +
                                  std::to_string(w) + "x" + std::to_string(h));
    }
    return Size{static_cast<int>(w), static_cast<int>(h)};
}

PngDecoder::Outcome PngDecoder::Decode(const std::filesystem::path& file, Size size,
                                       std::uint8_t* rgba,
                                       const std::function<bool(int)>& rowsDone) {
    auto stride = static_cast<std::size_t>(size.width) * 4;
    return Decode(
        file, size, [rgba, stride](int y) { return rgba + stride * static_cast<std::size_t>(y); },
        rowsDone);
}

PngDecoder::Outcome PngDecoder::Decode(const std::filesystem::path& file, Size size,
                                       const RowAt& rowAt,
                                       const std::function<bool(int)>& rowsDone) {
    Outcome out;
    PngRead read;
    read.file = std::fopen(file.c_str(), "rb");
    if (!read.file) {
        out.error = "cannot open picture " + file.string();
        return out;
    }
    out.rows = DecodeRows(read, size, rowAt, rowsDone, out.cancelled);
    // A cancelled decode leaves the message empty, so callers must look at `cancelled` as well as
    // `error`.
    if (read.message[0] != '\0') {
        out.error = read.message.data();
    }
    // An error jump ends in a normal return from DecodeRows, so this cleanup runs then too. Either
    // pointer is null if its creation failed.
    png_destroy_read_struct(read.png ? &read.png : nullptr, read.info ? &read.info : nullptr,
                            nullptr);
    std::fclose(read.file);
    return out;
}

} // namespace engine
