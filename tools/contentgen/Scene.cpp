#include "Scene.h"

namespace contentgen {

const std::vector<std::string>& Themes() {
    static const std::vector<std::string> themes = {"garden", "kitchen",    "beach", "library",
                                                    "street", "livingroom", "park"};
    return themes;
}

Scene BuildScene(const SceneRequest& request) {
    if (request.theme == "kitchen" || request.theme == "library" || request.theme == "livingroom") {
        return BuildIndoor(request);
    }
    return BuildOutdoor(request);
}

} // namespace contentgen
