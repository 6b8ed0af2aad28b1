#pragma once

#include "engine/core/Math.h"

#include <memory>
#include <string>

namespace engine {
class Canvas;
class Image;
class RectTransform;
class Sprite;
class Text;
class Transform;
} // namespace engine

namespace game::ui {

// Small builders for the game's screens: the pieces every screen is made of, with the game's
// reference resolution (1080 x 1920, matched on height) and fonts.
engine::Canvas& MakeCanvas(const std::string& name, engine::Transform* parent, int sortingOrder);
engine::RectTransform& MakeRect(const std::string& name, engine::Transform& parent,
                                engine::Vec2 anchorMin, engine::Vec2 anchorMax,
                                engine::Vec2 size = {0, 0}, engine::Vec2 position = {0, 0});
engine::RectTransform& Centered(const std::string& name, engine::Transform& parent,
                                engine::Vec2 size, engine::Vec2 position = {0, 0});
// An image showing the picture at `spritePath` (a plain colour when empty or unreadable).
engine::Image& AddImage(engine::RectTransform& rect, const std::string& spritePath,
                        engine::Color color = {1, 1, 1, 1});
engine::Text& AddText(engine::RectTransform& rect, const std::string& text, int size,
                      engine::Color color = {1, 1, 1, 1}, bool bold = true);
// The whole picture as a sprite; null, with the reason logged, when it cannot be read.
std::shared_ptr<engine::Sprite> LoadSprite(const std::string& path);
std::string FontPath(bool bold);

} // namespace game::ui
