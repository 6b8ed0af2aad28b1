#pragma once

namespace engine {

// Registers the template components of rendering and 2D space: "SpriteRenderer",
// "BoxCollider2D", "CircleCollider2D". Called from the registry's built-in list.
void RegisterRenderComponents();

} // namespace engine
