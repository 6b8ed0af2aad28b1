/*
 * Writes and reads PNGs whose strips inflate independently. Write builds the whole file in memory,
 * with one deflate stream cut into an IDAT per strip, then hands it to WriteBytes. Open only
 * indexes the chunks; checksums and pixels wait for InflateStrip, which DecodeStrip and
 * DecodeStripRows share and which differs between them only in where rows land. Each decode has
 * its own z_stream and only reads the File, so strips of one File can be decoded at the same time.
 * Failures come back as text, and an empty string means success.
 */
#include "engine/render/StripPng.h"

#include <zlib.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <vector>

namespace engine::strippng {
namespace {

constexpr std::array<std::uint8_t, 8> SIGNATURE = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
constexpr int FILTER_NONE = 0, FILTER_SUB = 1, FILTER_UP = 2, FILTER_AVERAGE = 3, FILTER_PAETH = 4;

// Most significant byte first, as PNG stores its integers: 256 becomes 0, 0, 1, 0.
void Put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    out.insert(out.end(), {static_cast<std::uint8_t>(v >> 24), static_cast<std::uint8_t>(v >> 16),
                           static_cast<std::uint8_t>(v >> 8), static_cast<std::uint8_t>(v)});
}

std::uint32_t Get32(const std::uint8_t* p) {
    return static_cast<std::uint32_t>(p[0]) << 24 | static_cast<std::uint32_t>(p[1]) << 16 |
           static_cast<std::uint32_t>(p[2]) << 8 | p[3];
}

void PutChunk(std::vector<std::uint8_t>& out, const char* type, const std::uint8_t* data,
              std::size_t n) {
    Put32(out, static_cast<std::uint32_t>(n));
    // An offset rather than a pointer, because the inserts below may move the buffer. The checksum
    // runs from here, over type and data but not the length.
    std::size_t at = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data, data + n);
    Put32(out, static_cast<std::uint32_t>(
                   crc32(0, out.data() + at, static_cast<uInt>(out.size() - at))));
}

// Deflates `n` bytes (or finishes with `flush`) onto `out`.
bool Deflate(z_stream& z, const std::uint8_t* data, std::size_t n, int flush,
             std::vector<std::uint8_t>& out) {
    z.next_in = const_cast<Bytef*>(data);
    z.avail_in = static_cast<uInt>(n);
    std::array<std::uint8_t, 1 << 16> buf{};
    do {
        z.next_out = buf.data();
        z.avail_out = static_cast<uInt>(buf.size());
        int rc = deflate(&z, flush);
        // Z_BUF_ERROR is let through: it only says there was nothing left to do, as can happen
        // when the previous call filled the buffer exactly.
        if (rc == Z_STREAM_ERROR) {
            return false;
        }
        out.insert(out.end(), buf.data(), buf.data() + (buf.size() - z.avail_out));
    } while (z.avail_out == 0 || z.avail_in > 0);
    return true;
}

// Estimates how well a filtered row will compress by summing its bytes as signed distances from
// zero: 3 costs 3, and 255, which stands for -1, costs 1.
std::uint32_t Cost(const std::uint8_t* row, std::size_t n) {
    std::uint32_t sum = 0;
    for (std::size_t i = 0; i < n; ++i) {
        sum += row[i] < 128 ? row[i] : 256 - row[i];
    }
    return sum;
}

std::string WriteBytes(const std::vector<std::uint8_t>& bytes, const std::filesystem::path& path) {
    // The bytes go to a sibling file that is renamed over `path` only once it is fully written and
    // closed, so a failed write leaves any earlier file at `path` as it was.
    std::filesystem::path temp = path;
    temp += ".tmp";
    std::FILE* file = std::fopen(temp.c_str(), "wb");
    if (!file) {
        return "cannot write " + path.string() + ": " + std::strerror(errno);
    }
    bool ok =
        std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size() && std::fflush(file) == 0;
    // fclose stands first so that the file is closed even when the write has already failed.
    ok = std::fclose(file) == 0 && ok;
    if (!ok) {
        std::filesystem::remove(temp);
        return "cannot write " + path.string() + ": " + std::strerror(errno);
    }
    std::error_code ec;
    std::filesystem::rename(temp, path, ec);
    return ec ? "cannot write " + path.string() + ": " + ec.message() : std::string();
}

// Picks whichever of left, up and corner is nearest to left + up - corner. For 50, 60 and 50 the
// estimate is 60, so up wins. Ties go to left, then up; the order is part of the PNG format and
// must not change.
std::uint8_t Paeth(int a, int b, int c) {
    int p = a + b - c;
    int pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
    return static_cast<std::uint8_t>(pa <= pb && pa <= pc ? a : pb <= pc ? b : c);
}

// Undoes a row's filter in place; `prev` is the row above, or null at a strip's first row.
bool Unfilter(int filter, std::uint8_t* row, const std::uint8_t* prev, std::size_t n) {
    constexpr std::size_t BPP = 4;
    switch (filter) {
    case FILTER_NONE:
        return true;
    case FILTER_SUB: {
        // Four bytes at a time, each byte added without carrying into the next.
        std::uint32_t left = 0;
        for (std::size_t i = 0; i < n; i += BPP) {
            std::uint32_t cur;
            std::memcpy(&cur, row + i, BPP);
            // Adding only the low seven bits leaves room for the carry inside each byte, and the
            // XOR then puts the top bit back. For bytes 0x90 and 0x80 the low sum is 0x10 and the
            // top bits cancel, giving 0x10, the sum modulo 256. `n` must be a multiple of 4, which
            // a stride of width * 4 is.
            std::uint32_t low = (cur & 0x7f7f7f7fu) + (left & 0x7f7f7f7fu);
            left = low ^ ((cur ^ left) & 0x80808080u);
            std::memcpy(row + i, &left, BPP);
        }
        return true;
    }
    case FILTER_UP:
        // With no row above, the neighbours count as zero and the bytes are already right.
        if (prev) {
            for (std::size_t i = 0; i < n; ++i) {
                row[i] = static_cast<std::uint8_t>(row[i] + prev[i]);
            }
        }
        return true;
    case FILTER_AVERAGE:
        for (std::size_t i = 0; i < n; ++i) {
            // The sum is taken in int, so 200 and 100 average to 150 instead of wrapping first.
            // row[i - BPP] has already been decoded, as the loop runs left to right.
            int left = i >= BPP ? row[i - BPP] : 0, up = prev ? prev[i] : 0;
            row[i] = static_cast<std::uint8_t>(row[i] + ((left + up) >> 1));
        }
        return true;
    case FILTER_PAETH:
        for (std::size_t i = 0; i < n; ++i) {
            int left = i >= BPP ? row[i - BPP] : 0, up = prev ? prev[i] : 0;
            int corner = i >= BPP && prev ? prev[i - BPP] : 0;
            row[i] = static_cast<std::uint8_t>(row[i] + Paeth(left, up, corner));
        }
        return true;
    default:
        return false;
    }
}

} // namespace

std::string Write(const std::filesystem::path& path, int width, int height,
                  const std::function<void(int, std::uint8_t*)>& row, int stripRows) {
    if (width <= 0 || height <= 0 || stripRows <= 0) {
        return "cannot write " + path.string() + ": empty picture";
    }
    auto stride = static_cast<std::size_t>(width) * 4;
    // Rounds up: 600 rows in strips of 256 give 855 / 256 = 3 strips, the last one 88 rows long.
    int strips = (height + stripRows - 1) / stripRows;
    std::vector<std::uint8_t> out(SIGNATURE.begin(), SIGNATURE.end());
    std::vector<std::uint8_t> head;
    Put32(head, static_cast<std::uint32_t>(width));
    Put32(head, static_cast<std::uint32_t>(height));
    head.insert(head.end(), {8, 6, 0, 0, 0}); // 8-bit RGBA, deflate, adaptive filters, no interlace
    PutChunk(out, "IHDR", head.data(), head.size());
    head.clear();
    Put32(head, static_cast<std::uint32_t>(stripRows));
    Put32(head, static_cast<std::uint32_t>(strips));
    PutChunk(out, "stRp", head.data(), head.size());

    z_stream z{};
    // Level 3, as the other pictures: the maps are big, and a stronger level buys little.
    if (deflateInit(&z, 3) != Z_OK) {
        return "cannot write " + path.string() + ": zlib failed";
    }
    // `sub` and `up` have one byte more than a row, for the filter type that leads each row in the
    // stream.
    std::vector<std::uint8_t> cur(stride), prev(stride), sub(stride + 1), up(stride + 1), idat;
    bool ok = true;
    for (int s = 0; s < strips && ok; ++s) {
        idat.clear();
        int first = s * stripRows, end = std::min(height, first + stripRows);
        for (int y = first; y < end && ok; ++y) {
            // The callback has to fill the whole row, since after the swap below `cur` still holds
            // older pixels.
            row(y, cur.data());
            sub[0] = FILTER_SUB, up[0] = FILTER_UP;
            for (std::size_t i = 0; i < stride; ++i) {
                sub[i + 1] = static_cast<std::uint8_t>(cur[i] - (i >= 4 ? cur[i - 4] : 0));
                up[i + 1] = static_cast<std::uint8_t>(cur[i] - prev[i]);
            }
            // The strip's first row refers to nothing above it, so the strip decodes alone.
            bool useUp = y > first && Cost(up.data() + 1, stride) < Cost(sub.data() + 1, stride);
            ok = Deflate(z, (useUp ? up : sub).data(), stride + 1, Z_NO_FLUSH, idat);
            std::swap(cur, prev);
        }
        // A full flush ends on a byte boundary and forgets the history, so the next strip can be
        // inflated from its first byte. The last strip finishes the stream instead, which adds the
        // closing checksum.
        ok = ok && Deflate(z, nullptr, 0, s + 1 == strips ? Z_FINISH : Z_FULL_FLUSH, idat);
        PutChunk(out, "IDAT", idat.data(), idat.size());
    }
    deflateEnd(&z);
    if (!ok) {
        return "cannot write " + path.string() + ": zlib failed";
    }
    PutChunk(out, "IEND", nullptr, 0);
    return WriteBytes(out, path);
}

std::optional<File> Open(const std::filesystem::path& path, std::string& error) {
    error.clear();
    // Opened at the end so that tellg gives the file size.
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in) {
        error = "cannot open picture " + path.string();
        return std::nullopt;
    }
    File f;
    f.bytes.resize(static_cast<std::size_t>(in.tellg()));
    in.seekg(0);
    if (!in.read(reinterpret_cast<char*>(f.bytes.data()),
                 static_cast<std::streamsize>(f.bytes.size()))) {
        error = "cannot read picture " + path.string();
        return std::nullopt;
    }
    const std::vector<std::uint8_t>& b = f.bytes;
    // 33 bytes are the signature and a complete IHDR chunk: 8 + 4 + 4 + 13 + 4. From here on
    // nullopt comes with an empty `error`, meaning the file is readable but not a strip PNG.
    if (b.size() < 33 || !std::equal(SIGNATURE.begin(), SIGNATURE.end(), b.begin())) {
        return std::nullopt;
    }
    std::size_t at = SIGNATURE.size();
    std::size_t idats = 0;
    bool indexed = false;
    // A cut file keeps the strips before the cut; the missing ones are left without bytes.
    while (at + 12 <= b.size()) {
        std::size_t length = Get32(&b[at]);
        const std::uint8_t* type = &b[at + 4];
        std::size_t data = at + 8;
        // The loop condition keeps data + 4 within the file, so this subtraction cannot wrap, and
        // comparing this way avoids adding an untested length to an offset.
        if (length > b.size() - data - 4) {
            break;
        }
        if (std::memcmp(type, "IHDR", 4) == 0 && length == 13) {
            f.width = static_cast<int>(Get32(&b[data]));
            f.height = static_cast<int>(Get32(&b[data + 4]));
            // Only 8-bit RGBA without interlace is stored as strips.
            if (b[data + 8] != 8 || b[data + 9] != 6 || b[data + 12] != 0) {
                return std::nullopt;
            }
        } else if (std::memcmp(type, "stRp", 4) == 0 && length == 8 && f.height > 0) {
            f.stripRows = static_cast<int>(Get32(&b[data]));
            std::size_t count = Get32(&b[data + 4]);
            // The count has to match the one worked out from the height, which also bounds the
            // resize below. IHDR must therefore come before this chunk.
            if (f.stripRows <= 0 ||
                count != static_cast<std::size_t>((f.height + f.stripRows - 1) / f.stripRows)) {
                return std::nullopt;
            }
            f.strips.resize(count);
            indexed = true;
        } else if (std::memcmp(type, "IDAT", 4) == 0) {
            // Strips are matched to IDAT chunks by position alone, so an IDAT before the index or
            // beyond the count rules the file out.
            if (!indexed || idats >= f.strips.size()) {
                return std::nullopt;
            }
            f.strips[idats++] = {data, length, Get32(&b[data + length])};
        } else if (std::memcmp(type, "IEND", 4) == 0) {
            break;
        }
        at = data + length + 4;
    }
    if (!indexed || f.width <= 0) {
        return std::nullopt;
    }
    return f;
}

namespace {

// Inflates and unfilters a strip's rows, each into `rowAt(y)` (the previous row, when there is
// one, at `rowAt(y - 1)`), telling `done(y)` after each.
template <class RowAt, class Done>
std::string InflateStrip(const File& file, std::size_t s, RowAt rowAt, Done done) {
    const File::Strip& strip = file.strips[s];
    if (strip.length == 0) {
        return "strip missing (file cut short)";
    }
    const std::uint8_t* data = file.bytes.data() + strip.offset;
    // The chunk type sits in the four bytes before the data and is part of the stored checksum, so
    // it is fed in first.
    if (crc32(crc32(0, data - 4, 4), data, static_cast<uInt>(strip.length)) != strip.crc) {
        return "strip damaged (checksum)";
    }
    // The zlib header leads the first strip; after it the stream is raw deflate throughout.
    std::size_t skip = s == 0 ? 2 : 0;
    if (strip.length <= skip) {
        return "strip damaged (empty)";
    }
    z_stream z{};
    // Negative window bits select raw deflate, with no header expected and no closing checksum
    // verified; a strip in the middle of the stream has neither.
    if (inflateInit2(&z, -15) != Z_OK) {
        return "out of memory";
    }
    z.next_in = const_cast<Bytef*>(data + skip);
    z.avail_in = static_cast<uInt>(strip.length - skip);
    auto stride = static_cast<std::size_t>(file.width) * 4;
    std::string error;
    int first = file.FirstRow(s), end = file.EndRow(s);
    for (int y = first; y < end && error.empty(); ++y) {
        std::uint8_t* row = rowAt(y);
        std::uint8_t filter = 0;
        // Each row is a filter byte followed by its pixels, which inflate straight into their
        // destination.
        for (auto [out, n] : {std::pair{&filter, std::size_t{1}}, std::pair{row, stride}}) {
            z.next_out = out;
            z.avail_out = static_cast<uInt>(n);
            while (z.avail_out > 0) {
                int rc = inflate(&z, Z_SYNC_FLUSH);
                // Z_OK with room left just means another call. The end of the stream is accepted
                // only if it comes as the output fills, and running out of input ends up here as
                // an error.
                if (rc != Z_OK && !(rc == Z_STREAM_END && z.avail_out == 0)) {
                    error = "strip damaged at row " + std::to_string(y) + " (" +
                            (z.msg                ? z.msg
                             : rc == Z_STREAM_END ? "ends early"
                                                  : "truncated") +
                            ")";
                    break;
                }
            }
            if (!error.empty()) {
                break;
            }
        }
        // Needs the row above already unfiltered and still in place at rowAt(y - 1).
        if (error.empty() && !Unfilter(filter, row, y > first ? rowAt(y - 1) : nullptr, stride)) {
            error = "strip damaged at row " + std::to_string(y) + " (unknown filter)";
        }
        if (error.empty()) {
            done(y);
        }
    }
    inflateEnd(&z);
    return error;
}

} // namespace

std::string DecodeStrip(const File& file, std::size_t s, std::uint8_t* rows) {
    auto stride = static_cast<std::size_t>(file.width) * 4;
    int first = file.FirstRow(s);
    // Row numbers are those of the whole picture, so the strip's first row is taken off to start
    // at the beginning of `rows`.
    return InflateStrip(
        file, s, [&](int y) { return rows + stride * static_cast<std::size_t>(y - first); },
        [](int) {});
}

std::string DecodeStripRows(const File& file, std::size_t s,
                            const std::function<void(int, const std::uint8_t*)>& row) {
    auto stride = static_cast<std::size_t>(file.width) * 4;
    std::vector<std::uint8_t> two(stride * 2); // this row and the one before, alternating
    // Row 258 overwrites row 256, when only row 257 is still needed for unfiltering.
    auto rowAt = [&](int y) { return two.data() + stride * static_cast<std::size_t>(y & 1); };
    return InflateStrip(file, s, rowAt, [&](int y) { row(y, rowAt(y)); });
}

} // namespace engine::strippng
