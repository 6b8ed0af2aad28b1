/*
 * Folds a render list into one 64-bit number, field after field in a fixed order. Texture pixels
 * are not read; the id and revision stand for them.
 */
#include "platform/sdl/RenderListSignature.h"

#include "engine/render/Texture.h"

#include <cstring>
#include <string>

namespace engine {

namespace {

// FNV-1a, 64-bit.
struct Hasher {
    std::uint64_t h = 1469598103934665603ull;
    void Bytes(const void* data, std::size_t n) {
        const auto* p = static_cast<const unsigned char*>(data);
        for (std::size_t i = 0; i < n; ++i) {
            h = (h ^ p[i]) * 1099511628211ull;
        }
    }
    // Hashes the raw bytes of the object, so it suits plain values without padding; a std::string
    // would contribute its pointer instead of its text and goes through String.
    template <class T> void Value(const T& v) { Bytes(&v, sizeof v); }
    void String(const std::string& s) {
        // The length goes first to mark where a string ends: otherwise text "ab" with font "c"
        // would feed the same bytes as text "a" with font "bc".
        Value(s.size());
        Bytes(s.data(), s.size());
    }
};

} // namespace

std::uint64_t RenderListSignature(const RenderList& list) {
    Hasher hash;
    hash.Value(list.width);
    hash.Value(list.height);
    hash.Value(list.clearColor);
    hash.Value(list.vertices.size());
    hash.Bytes(list.vertices.data(), list.vertices.size() * sizeof(RenderVertex));
    hash.Bytes(list.indices.data(), list.indices.size() * sizeof(std::uint32_t));
    for (const RenderCommand& c : list.commands) {
        hash.Value(c.kind);
        // Commands without a texture contribute 0 twice, so the number of hashed fields stays the
        // same for each command.
        hash.Value(c.texture ? c.texture->Id() : 0);
        hash.Value(c.texture ? c.texture->Revision() : 0);
        hash.Value(c.material);
        // Field by field: the struct has padding bytes.
        hash.Value(c.clip.enabled);
        hash.Value(c.clip.x);
        hash.Value(c.clip.y);
        hash.Value(c.clip.width);
        hash.Value(c.clip.height);
        hash.Value(c.firstIndex);
        hash.Value(c.indexCount);
        hash.Value(c.textIndex);
    }
    for (const TextDraw& t : list.texts) {
        hash.String(t.text);
        hash.String(t.fontPath);
        hash.Value(t.fontSize);
        hash.Value(t.color);
        hash.Value(t.box);
        hash.Value(t.alignH);
        hash.Value(t.alignV);
        hash.Value(t.wrap);
    }
    return hash.h;
}

} // namespace engine
