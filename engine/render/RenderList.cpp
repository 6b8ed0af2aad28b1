/*
 * Collects a frame's geometry and text in shared arrays, with an ordered list of commands that
 * refer to them by index. AddQuad and AddFan append vertices and indices, then AppendCommand
 * widens the last command or adds a new one. A text gets a command of its own, so geometry added
 * after it is never merged with geometry before it and the drawing order holds.
 */
#include "engine/render/RenderList.h"

namespace engine {

// Dropping the commands also releases the textures they hold. The drawable size and clear colour
// stay as they were.
void RenderList::Clear() {
    vertices.clear();
    indices.clear();
    commands.clear();
    texts.clear();
}

void RenderList::AddQuad(const std::shared_ptr<Texture>& texture, const Vec2 corners[4],
                         const Vec2 uvs[4], Color color, RenderMaterial material,
                         const ClipRect& clip) {
    auto base = static_cast<std::uint32_t>(vertices.size());
    for (int i = 0; i < 4; ++i) {
        vertices.push_back({corners[i], color, uvs[i]});
    }
    auto firstIndex = static_cast<std::uint32_t>(indices.size());
    // Two triangles split the quad along the diagonal from corner 0 to 2. Indices count from the
    // start of the whole array: with 8 vertices already there they are 8, 9, 10, 8, 10, 11.
    for (std::uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) {
        indices.push_back(base + i);
    }
    AppendCommand(texture, material, clip, base, 4, firstIndex, 6);
}

void RenderList::AddFan(const std::shared_ptr<Texture>& texture, const RenderVertex* fan, int count,
                        RenderMaterial material, const ClipRect& clip) {
    // Returns before anything is appended, since fewer than three points make no triangle.
    if (count < 3) {
        return;
    }
    auto base = static_cast<std::uint32_t>(vertices.size());
    vertices.insert(vertices.end(), fan, fan + count);
    auto firstIndex = static_cast<std::uint32_t>(indices.size());
    // Each outline edge forms a triangle with the hub: five vertices give (0,1,2), (0,2,3),
    // (0,3,4), offset by base. The last point is not joined to the first, so a closed ring must
    // repeat its first outline point.
    for (std::uint32_t i = 1; i + 1 < static_cast<std::uint32_t>(count); ++i) {
        indices.push_back(base);
        indices.push_back(base + i);
        indices.push_back(base + i + 1);
    }
    AppendCommand(texture, material, clip, base, static_cast<std::uint32_t>(count), firstIndex,
                  static_cast<std::uint32_t>(indices.size()) - firstIndex);
}

void RenderList::AppendCommand(const std::shared_ptr<Texture>& texture, RenderMaterial material,
                               const ClipRect& clip, std::uint32_t firstVertex,
                               std::uint32_t vertexCount, std::uint32_t firstIndex,
                               std::uint32_t indexCount) {
    // Consecutive geometry with the same texture, material and clip shares one command.
    if (!commands.empty()) {
        RenderCommand& last = commands.back();
        // A command describes one unbroken run, so the new ranges must start where the last ones
        // end. A second matching quad turns 4 vertices and 6 indices into 8 and 12. Clip
        // rectangles are compared even when clipping is off.
        if (last.kind == RenderCommand::Kind::Geometry && last.texture == texture &&
            last.material == material && last.clip.enabled == clip.enabled &&
            last.clip.x == clip.x && last.clip.y == clip.y && last.clip.width == clip.width &&
            last.clip.height == clip.height && last.firstIndex + last.indexCount == firstIndex &&
            last.firstVertex + last.vertexCount == firstVertex) {
            last.vertexCount += vertexCount;
            last.indexCount += indexCount;
            return;
        }
    }
    RenderCommand cmd;
    cmd.texture = texture;
    cmd.material = material;
    cmd.clip = clip;
    cmd.firstVertex = firstVertex;
    cmd.vertexCount = vertexCount;
    cmd.firstIndex = firstIndex;
    cmd.indexCount = indexCount;
    commands.push_back(std::move(cmd));
}

void RenderList::AddText(TextDraw text, const ClipRect& clip) {
    RenderCommand cmd;
    cmd.kind = RenderCommand::Kind::Text;
    cmd.clip = clip;
    // Read before the push, so it is the index the text is about to take.
    cmd.textIndex = static_cast<std::uint32_t>(texts.size());
    texts.push_back(std::move(text));
    commands.push_back(std::move(cmd));
}

} // namespace engine
