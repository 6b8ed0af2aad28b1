/*
 * Looks up a layout's objects by name and keeps count of what could not be bound. Object() reports
 * missing objects and ReportMissingComponent() missing components; both raise the same counter, so
 * a caller can do all its lookups first and check Ok() once at the end.
 */
#include "engine/ui/LayoutBinder.h"

#include "engine/base/Log.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

namespace engine {
namespace {

// Depth first: a match deep below the first child wins over a direct second child of that name.
GameObject* FindNamed(Transform& parent, std::string_view name) {
    for (int i = 0; i < parent.childCount(); ++i) {
        GameObject& child = parent.GetChild(i)->gameObject();
        if (child.name() == name) {
            return &child;
        }
        if (GameObject* below = FindNamed(child.transform(), name)) {
            return below;
        }
    }
    return nullptr;
}

GameObject* FindChild(Transform& parent, std::string_view name) {
    for (int i = 0; i < parent.childCount(); ++i) {
        if (parent.GetChild(i)->gameObject().name() == name) {
            return &parent.GetChild(i)->gameObject();
        }
    }
    return nullptr;
}

int Count(Transform& parent, std::string_view name) {
    int n = 0;
    for (int i = 0; i < parent.childCount(); ++i) {
        GameObject& child = parent.GetChild(i)->gameObject();
        n += (child.name() == name) + Count(child.transform(), name);
    }
    return n;
}

std::string ShortName(const std::type_info& type) {
    int status = 0;
    // The demangler returns a malloc'ed buffer, hence std::free as the deleter. If it fails, the
    // raw type name is used.
    std::unique_ptr<char, void (*)(void*)> name(
        abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
    std::string full = status == 0 && name ? name.get() : type.name();
    // Keeps what follows the last "::", so "kit::KitButton" is logged as "KitButton".
    std::size_t colons = full.rfind("::");
    return colons == std::string::npos ? full : full.substr(colons + 2);
}

} // namespace

// The root is held by reference and must outlive the binder.
LayoutBinder::LayoutBinder(GameObject& root, std::string layout)
    : root(root), layout(layout.empty() ? root.name() : std::move(layout)) {}

GameObject* LayoutBinder::Find(GameObject& root, std::string_view nameOrPath) {
    std::size_t slash = nameOrPath.find('/');
    // Without a slash, the position is npos and substr takes the whole name.
    GameObject* at = FindNamed(root.transform(), nameOrPath.substr(0, slash));
    // The first step of a path is searched at any depth, the later ones among children.
    while (at && slash != std::string_view::npos) {
        nameOrPath.remove_prefix(slash + 1);
        slash = nameOrPath.find('/');
        at = FindChild(at->transform(), nameOrPath.substr(0, slash));
    }
    return at;
}

int LayoutBinder::CountNamed(GameObject& root, std::string_view name) {
    return Count(root.transform(), name);
}

GameObject* LayoutBinder::Object(std::string_view name) {
    GameObject* found = Find(root, name);
    if (!found) {
        ++failures;
        Log::Error("Layout '" + layout + "': missing reference '" + std::string(name) + "'");
        return nullptr;
    }
    // Only plain names are checked for duplicates, as CountNamed() compares single object names
    // and not paths.
    if (name.find('/') == std::string_view::npos && CountNamed(root, name) > 1) {
        Log::Warning("Layout '" + layout + "': reference '" + std::string(name) +
                     "' names several objects; using the first");
    }
    return found;
}

void LayoutBinder::ReportMissingComponent(std::string_view name, const std::type_info& type) {
    ++failures;
    Log::Error("Layout '" + layout + "': reference '" + std::string(name) + "' has no " +
               ShortName(type));
}

} // namespace engine
