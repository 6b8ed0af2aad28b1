#pragma once

#include <nlohmann/json.hpp>

#include <memory>

namespace engine {

class Sprite;

// A template's sprite reference: a resource path, or {"texture", "rect", "pixelsPerUnit",
// "pivot"}. Null (after logging why) when the picture cannot be loaded.
std::shared_ptr<Sprite> ReadSpriteReference(const nlohmann::json& reference);

// Registers the template components of rendering and 2D space: "SpriteRenderer",
// "BoxCollider2D", "CircleCollider2D". Called from the registry's built-in list.
void RegisterRenderComponents();

} // namespace engine
