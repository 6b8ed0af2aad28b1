#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Tracked.h"

#include <string>
#include <string_view>
#include <typeinfo>

namespace engine {

// How a screen's controller finds the objects of its layout when it starts: by name, anywhere
// below the root (inactive objects included), or by a path of names ("Container/btn_close").
// A missing reference, or one without the wanted component, is one logged error naming the
// layout and the reference; the lookup returns null and the controller goes on without it. A
// name that matches several objects binds the first in hierarchy order, with a warning.
//
//   engine::LayoutBinder bind(gameObject());
//   btn_close = bind.Get<kit::KitButton>("btn_close");
//   if (!bind.Ok()) { ... }
class LayoutBinder {
public:
    // `layout` names the layout in messages; by default the root's name (the file's name).
    explicit LayoutBinder(GameObject& root, std::string layout = {});

    GameObject* Object(std::string_view name);
    template <class T> T* Get(std::string_view name) {
        GameObject* object = Object(name);
        if (!object) {
            return nullptr;
        }
        T* component = object->GetComponent<T>();
        if (!component) {
            ReportMissingComponent(name, typeid(T));
        }
        return component;
    }
    template <class T> bool Bind(Ref<T>& out, std::string_view name) {
        out = Get<T>(name);
        return static_cast<bool>(out);
    }

    // No lookup has failed so far.
    bool Ok() const { return failures == 0; }
    int Failures() const { return failures; }
    const std::string& LayoutName() const { return layout; }

    // The first object below `root` (root excluded) with this name or path, or null.
    static GameObject* Find(GameObject& root, std::string_view nameOrPath);
    // How many objects below `root` carry this name.
    static int CountNamed(GameObject& root, std::string_view name);

private:
    void ReportMissingComponent(std::string_view name, const std::type_info& type);

    GameObject& root;
    std::string layout;
    int failures = 0;
};

} // namespace engine
