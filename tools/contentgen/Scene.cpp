#include "Scene.h"

namespace contentgen {

const std::vector<std::string>& Themes() {
    // Indoor and outdoor themes take turns, so that neighbouring levels look apart.
    static const std::vector<std::string> themes = {"garden", "kitchen",    "beach", "library",
                                                    "street", "livingroom", "park",  "attic",
                                                    "autumn", "snow"};
    return themes;
}

Scene BuildScene(const SceneRequest& request) {
    if (request.theme == "kitchen" || request.theme == "library" || request.theme == "livingroom" ||
        request.theme == "attic") {
        return BuildIndoor(request);
    }
    return BuildOutdoor(request);
}

} // namespace contentgen
