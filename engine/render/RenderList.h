#pragma once

#include "engine/core/Math.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Texture;

// What the backend draws in one frame, in order: world sprites through the camera by sorting
// order, then the canvases in order. Coordinates are drawable pixels with the origin at the
// top-left and y down (the backend's convention; the engine's screen space is y up and is
// converted when the list is built).
struct RenderVertex {
    Vec2 position;
    Color color; // tint times alpha (and canvas-group alpha), not premultiplied
    Vec2 uv;     // 0..1 over the whole texture
};

enum class RenderMaterial { Default, Grey };

struct ClipRect {
    bool enabled = false;
    int x = 0, y = 0, width = 0, height = 0;
};

enum class TextAlignH { Left, Center, Right };
enum class TextAlignV { Top, Middle, Bottom };

struct TextDraw {
    std::string text;
    std::string fontPath; // resolved file path of the font
    int fontSize = 24;    // in drawable pixels
    Color color;
    Rect box; // drawable pixels, y down
    TextAlignH alignH = TextAlignH::Center;
    TextAlignV alignV = TextAlignV::Middle;
    bool wrap = true;
};

struct RenderCommand {
    enum class Kind { Geometry, Text } kind = Kind::Geometry;
    // Geometry: triangles over vertices[firstVertex..) with indices[firstIndex..); a null
    // texture draws solid colour. The texture is kept alive by the list for the frame.
    std::shared_ptr<Texture> texture;
    RenderMaterial material = RenderMaterial::Default;
    ClipRect clip;
    std::uint32_t firstVertex = 0, vertexCount = 0;
    std::uint32_t firstIndex = 0, indexCount = 0;
    // Text: index into texts.
    std::uint32_t textIndex = 0;
};

class RenderList {
public:
    void Clear();

    // A textured quad; corners clockwise from the top-left (drawable pixels, y down).
    void AddQuad(const std::shared_ptr<Texture>& texture, const Vec2 corners[4], const Vec2 uvs[4],
                 Color color, RenderMaterial material, const ClipRect& clip);
    // A convex or star-shaped polygon as a fan: `fan[0]` is the hub, the rest its outline in
    // order (filled images, particles). `count` includes the hub.
    void AddFan(const std::shared_ptr<Texture>& texture, const RenderVertex* fan, int count,
                RenderMaterial material, const ClipRect& clip);
    void AddText(TextDraw text, const ClipRect& clip);

    int width = 0; // drawable size the list was built for
    int height = 0;
    Color clearColor{0, 0, 0, 1};
    std::vector<RenderVertex> vertices;
    std::vector<std::uint32_t> indices;
    std::vector<RenderCommand> commands;
    std::vector<TextDraw> texts;

private:
    void AppendCommand(const std::shared_ptr<Texture>& texture, RenderMaterial material,
                       const ClipRect& clip, std::uint32_t firstVertex, std::uint32_t vertexCount,
                       std::uint32_t firstIndex, std::uint32_t indexCount);
};

} // namespace engine
