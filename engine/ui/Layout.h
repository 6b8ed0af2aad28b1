#pragma once

#include <string_view>

namespace engine {

class GameObject;
class Transform;

// Screens are layouts: object templates under content/UI/ instantiated by path
// ("UI/SettingPopup"). A layout that cannot be read is one logged error and gives null.
class Layout {
public:
    // A copy under `parent` (or a root of the active scene), activated unless the layout's
    // root says "active": false.
    static GameObject* Instantiate(std::string_view path, Transform* parent = nullptr);
};

} // namespace engine
