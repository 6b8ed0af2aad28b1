#pragma once

#include "Scene.h"

#include <optional>

namespace contentgen {

// Something in the picture that a cat must not be drawn across: background items nearer than
// the cat (their base is lower on the map) and foreground props farther than it.
struct Occluder {
    double x, y, w, h;
    double baseY;
    bool foreground;
    int id;
};

// Shared bookkeeping of a theme while it paints: depth-sorted drawing, props in front, spots
// and occluders.
class SceneKit {
public:
    SceneKit(const SceneRequest& request);

    Image& Picture() { return *scene.background; }
    cairo_t* Cr() { return scene.background->Cr(); }
    Rng& Random() { return rng; }
    const SceneRequest& Request() const { return request; }
    DepthList& Depth() { return depth; }

    int NewId() { return nextId++; }
    void Block(double x, double y, double w, double h, double baseY, int id, bool fg = false) {
        occluders.push_back({x, y, w, h, baseY, fg, id});
        Stand(x, w, baseY);
    }
    // One standing thing with everything it adds (drawing, props, spots). EndItem keeps it when
    // its ground (that of its first box) is free, else takes it all back and returns false, so
    // that things never stand through each other.
    void BeginItem();
    bool EndItem();
    // The ground of a standing thing that has no box of its own (a ball), or whose first box is
    // not where it stands (an umbrella's canopy).
    void Stand(double x0, double w, double baseY) {
        if (recording && !itemGround) {
            itemGround = Footprint::Of(x0, w, baseY);
        }
    }
    // Adds a prop in front of the cats with a Behind spot just behind it.
    void AddHider(double x, double y, double w, double h, double cover, double maxCat, DrawFn fn);
    void AddSpot(Spot spot, int host = -1) { spots.push_back({spot, host}); }
    void AddForeground(double x, double y, double w, double h, double baseY, DrawFn fn);
    // A lamp whose light, centred at (x, y), reaches `radius` at dusk.
    void AddLight(double x, double y, double radius) { lights.push_back({x, y, radius}); }
    // Keeps the spots that fit and hands the scene over, its standing things still unpainted.
    Scene Finish();

private:
    bool SpotFits(const Spot& spot, int host) const;
    struct Mark {
        size_t depth, sceneDepth, foreground, occluders, spots, lights;
    };
    bool recording = false;
    Mark mark{};
    std::optional<Footprint> itemGround;
    struct HostedSpot {
        Spot spot;
        int host;
    };
    SceneRequest request;
    Rng rng;
    Scene scene;
    DepthList depth;
    std::vector<Occluder> occluders;
    std::vector<HostedSpot> spots;
    std::vector<Scene::Light> lights;
    int nextId = 1;
};

// A rough cat box for a spot: wide enough for a lying cat of the spot's largest height.
void CatBox(const Spot& spot, double& x, double& y, double& w, double& h);

} // namespace contentgen
