#pragma once

#include "engine/render/RenderList.h"

#include <vector>

namespace engine {

class Camera;
class Canvas;
class Component;
class GameObject;

// Builds the frame's render list from the loaded scenes: the world's sprite renderers and
// particle systems through the main camera by sorting order (equal orders in hierarchy order,
// active scene before the persistent one), then every root canvas in draw order with its
// elements in sibling order. Reuses its buffers from frame to frame.
class RenderListBuilder {
public:
    void Build(RenderList& list);

private:
    struct WorldItem {
        int order;
        Component* component;
    };
    void CollectWorld(GameObject& object);
    void DrawWorld(RenderList& list, const Camera& camera);
    void DrawCanvas(RenderList& list, Canvas& canvas);

    std::vector<WorldItem> world;
    std::vector<Canvas*> canvases;
};

} // namespace engine
