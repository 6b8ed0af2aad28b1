#pragma once

#include "engine/base/Result.h"

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class GameObject;

enum class AnimatedProperty { LocalPosition, AnchoredPosition, Scale, Rotation, Alpha, Active };
// How a key is approached from the previous one.
enum class KeyEase {
    Linear,
    Step,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InSine,
    OutSine,
    InOutSine,
    OutBack
};

struct AnimationKey {
    double time = 0;
    float value[3] = {0, 0, 0}; // x, y, z; scalars use value[0]
    KeyEase ease = KeyEase::Linear;
};

struct AnimationCurve {
    std::string path; // child path from the animated object ("" = itself, "A/B" = grandchild)
    AnimatedProperty property = AnimatedProperty::LocalPosition;
    std::vector<AnimationKey> keys; // ascending time
};

struct AnimationEventInfo {
    double time = 0;
    std::string name;
    std::string stringParameter;
    float floatParameter = 0;
};

// Keyframed changes to an object and its children, with named events at times. Loaded from
// JSON:
//   {"name": "Cat_Out", "length": 1.0, "loop": false,
//    "curves": [{"path": "Icon", "property": "scale",
//                "keys": [{"t": 0, "v": [1, 1, 1]}, {"t": 0.5, "v": [0, 0, 1], "ease":
//                "inBack"}]}],
//    "events": [{"t": 0.5, "name": "PlayVfx", "string": "", "float": 0}]}
// Properties: "localPosition" [x,y,z], "anchoredPosition" [x,y], "scale" [x,y,z],
// "rotation" degrees, "alpha" 0..1, "active" true/false. The length defaults to the last key or
// event time.
class AnimationClip {
public:
    std::string name;
    double length = 0;
    bool loop = false;
    std::vector<AnimationCurve> curves;
    std::vector<AnimationEventInfo> events; // ascending time

    static Result<std::shared_ptr<AnimationClip>> Parse(const std::string& json);
    static Result<std::shared_ptr<AnimationClip>> LoadFile(const std::filesystem::path& path);

    // Puts `root` and its children into the pose at `time`.
    void Sample(GameObject& root, double time) const;
    static float Ease(KeyEase ease, float t);
};

} // namespace engine
