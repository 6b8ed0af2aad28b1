/*
 * Flattens the live scenes into one list of quads. Build gathers world components into `world`,
 * sorts and projects them through the main camera, then lets each root canvas append its graphics,
 * so UI quads follow the world's. `world` holds plain pointers into the scenes and is refilled
 * before it is drawn, so none is used from an earlier frame.
 */
#include "engine/render/RenderListBuilder.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/device/Screen.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/space/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UiLayout.h"

#include <algorithm>

namespace engine {

namespace {

// World to drawable pixels (y down) through an orthographic camera, as one affine map.
struct WorldToDrawable {
    float sx, sy, ox, oy;
    // With orthographicSize 5 on a drawable 1080 high, sy is 1080 / 10 = 108 pixels per unit. An
    // eye at y = 2 gives oy = 540 + 216 = 756, so world y = 2 maps to 756 - 216 = 540, the middle.
    // A zero extent gives a scale of 0 instead of a division by zero.
    WorldToDrawable(const Camera& camera, int width, int height) {
        Vec3 eye = camera.transform().position();
        float halfH = camera.orthographicSize;
        float halfW = halfH * camera.aspect();
        sx = halfW != 0 ? static_cast<float>(width) / (2 * halfW) : 0;
        sy = halfH != 0 ? static_cast<float>(height) / (2 * halfH) : 0;
        ox = static_cast<float>(width) / 2 - eye.x * sx;
        oy = static_cast<float>(height) / 2 + eye.y * sy;
    }
    Vec2 operator()(Vec2 w) const { return {w.x * sx + ox, oy - w.y * sy}; }
};

void DrawSprite(RenderList& list, const SpriteRenderer& r, const WorldToDrawable& map) {
    if (!r.sprite) {
        return;
    }
    Vec2 corners[4], uvs[4];
    // Corners and UVs both run clockwise from the top-left, so each index pairs a point with its
    // own texel.
    r.WorldCorners(r.transform().LocalToWorld(), corners);
    for (Vec2& c : corners) {
        c = map(c);
    }
    r.sprite->CornerUVs(uvs);
    list.AddQuad(r.sprite->texture(), corners, uvs, r.color, r.material, {});
}

void DrawParticles(RenderList& list, const ParticleSystem& system, const WorldToDrawable& map) {
    // Without a sprite the full 0..1 square stays and the texture is null.
    Vec2 uvs[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    if (system.sprite) {
        system.sprite->CornerUVs(uvs);
    }
    const auto& texture = system.sprite ? system.sprite->texture() : nullptr;
    for (const Particle& p : system.particles()) {
        float h = p.size / 2;
        Vec2 corners[4] = {map(p.position + Vec2{-h, h}), map(p.position + Vec2{h, h}),
                           map(p.position + Vec2{h, -h}), map(p.position + Vec2{-h, -h})};
        list.AddQuad(texture, corners, uvs, p.color, RenderMaterial::Default, {});
    }
}

} // namespace

// Walks depth first, an object before its children, which is the order the stable sort later keeps
// for ties. An inactive object ends the walk for its whole subtree.
void RenderListBuilder::CollectWorld(GameObject& object) {
    if (!object.activeInHierarchy()) {
        return;
    }
    for (const auto& c : object.Components()) {
        Component* component = c.get();
        if (!component->enabled()) {
            continue;
        }
        if (auto* r = dynamic_cast<SpriteRenderer*>(component)) {
            world.push_back({r->sortingOrder, r});
        } else if (auto* p = dynamic_cast<ParticleSystem*>(component)) {
            world.push_back({p->sortingOrder, p});
        } else if (dynamic_cast<Canvas*>(component)) {
            return; // UI is drawn with its canvas
        }
    }
    Transform& t = object.transform();
    for (int i = 0; i < t.childCount(); ++i) {
        CollectWorld(t.GetChild(i)->gameObject());
    }
}

void RenderListBuilder::DrawWorld(RenderList& list, const Camera& camera) {
    WorldToDrawable map(camera, list.width, list.height);
    // Orders 1, 0, 1 become 0, 1, 1 with the two 1s still in the order they were gathered.
    std::stable_sort(world.begin(), world.end(),
                     [](const WorldItem& a, const WorldItem& b) { return a.order < b.order; });
    for (const WorldItem& item : world) {
        if (auto* r = dynamic_cast<SpriteRenderer*>(item.component)) {
            DrawSprite(list, *r, map);
        } else {
            // CollectWorld stores only these two component types, so whatever is not a
            // SpriteRenderer can be cast without a check.
            DrawParticles(list, static_cast<const ParticleSystem&>(*item.component), map);
        }
    }
}

void RenderListBuilder::DrawCanvas(RenderList& list, Canvas& canvas) {
    WalkCanvas(canvas, [&list](const UiNode& node) {
        for (const auto& c : node.object->Components()) {
            if (auto* g = dynamic_cast<Graphic*>(c.get()); g && g->enabled()) {
                g->Populate(list, node);
            }
        }
        return true;
    });
}

void RenderListBuilder::Build(RenderList& list) {
    list.Clear();
    // Set before DrawWorld, which reads the size from the list, and before the engine check, so an
    // empty list still has its size.
    list.width = Screen::width();
    list.height = Screen::height();
    Engine* engine = Engine::TryCurrent();
    if (!engine) {
        return;
    }
    world.clear();
    for (Scene* scene : {&engine->Scenes().ActiveScene(), &engine->Scenes().PersistentScene()}) {
        for (int i = 0; i < scene->rootCount(); ++i) {
            CollectWorld(scene->GetRoot(i));
        }
    }
    // Without a main camera the gathered world is left undrawn, while the canvases below still go
    // in.
    if (Camera* camera = Camera::main()) {
        list.clearColor = camera->backgroundColor;
        DrawWorld(list, *camera);
    }
    Canvas::CollectRootCanvases(canvases);
    for (Canvas* canvas : canvases) {
        DrawCanvas(list, *canvas);
    }
}

} // namespace engine
