#pragma once

#include "Color.h"

#include <cairo.h>
#include <string>
#include <vector>

namespace contentgen {

enum class Pose { Sit, Curl, Lie, Peek, Stretch };
enum class Pattern { Solid, Tabby, Calico, Points, Tuxedo };

struct Coat {
    std::string name;
    Pattern pattern;
    Rgb base, marks, belly, eyes;
    bool isBlack = false;
};

struct PoseInfo {
    Pose pose;
    std::string name;
    int width, height; // design size in pixels at scale 1
};

// Draws cats in a handful of poses and coats with a dark illustrated outline.
class CatPainter {
public:
    static const std::vector<Coat>& Coats();
    static const Coat& CoatNamed(const std::string& name);
    static const std::vector<PoseInfo>& Poses();
    static const PoseInfo& InfoOf(Pose pose);

    // Draws the cat with its design box at the origin; `faceLeft` mirrors it.
    static void Draw(cairo_t* cr, Pose pose, const Coat& coat, bool faceLeft, bool eyesClosed);
};

} // namespace contentgen
