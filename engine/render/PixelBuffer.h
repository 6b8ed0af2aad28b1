#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

namespace engine {

// Memory for pixels. A large block is mapped from the system on its own and goes back to it
// when freed, so a dropped picture leaves no hole in the allocator's heap that still counts
// as resident memory.
namespace pixelmemory {
std::uint8_t* Allocate(std::size_t bytes);
void Free(std::uint8_t* p, std::size_t bytes);

struct Deleter {
    std::size_t bytes = 0;
    void operator()(std::uint8_t* p) const { Free(p, bytes); }
};
} // namespace pixelmemory

// A picture's bytes. Unlike a vector it is not zero-filled when made: a decoder writes every
// byte, so a fill would only fault in the memory twice.
class PixelBuffer {
public:
    PixelBuffer() = default;
    explicit PixelBuffer(std::size_t bytes)
        : bytes(pixelmemory::Allocate(bytes), pixelmemory::Deleter{bytes}), count(bytes) {}
    PixelBuffer(const std::vector<std::uint8_t>& from) : PixelBuffer(from.size()) { // NOLINT
        std::copy(from.begin(), from.end(), data());
    }
    PixelBuffer(const PixelBuffer& other) : PixelBuffer(other.count) {
        std::copy(other.begin(), other.end(), data());
    }
    PixelBuffer& operator=(const PixelBuffer& other) {
        if (this != &other) {
            *this = PixelBuffer(other);
        }
        return *this;
    }
    PixelBuffer(PixelBuffer&& other) noexcept
        : bytes(std::move(other.bytes)), count(std::exchange(other.count, 0)) {}
    PixelBuffer& operator=(PixelBuffer&& other) noexcept {
        bytes = std::move(other.bytes);
        count = std::exchange(other.count, 0);
        return *this;
    }

    std::uint8_t* data() { return bytes.get(); }
    const std::uint8_t* data() const { return bytes.get(); }
    std::size_t size() const { return count; }
    bool empty() const { return count == 0; }
    std::uint8_t& operator[](std::size_t i) { return bytes[i]; }
    std::uint8_t operator[](std::size_t i) const { return bytes[i]; }
    std::uint8_t* begin() { return data(); }
    std::uint8_t* end() { return data() + count; }
    const std::uint8_t* begin() const { return data(); }
    const std::uint8_t* end() const { return data() + count; }

private:
    std::unique_ptr<std::uint8_t[], pixelmemory::Deleter> bytes;
    std::size_t count = 0;
};

} // namespace engine
