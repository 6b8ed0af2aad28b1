#pragma once

#include <functional>
#include <string>

namespace game {

// What the game knows of the app itself: its version (from the build) and its store page (a
// setting of the content folder). The app fills it at start; tests set it directly.
struct AppInfo {
    static inline std::string versionName = "0.0.0";
    static inline int versionCode = 0;
    static inline std::string storePageUrl;
    // Reads "AppSettings" from the content folder; a missing or broken file is logged and the
    // store link stays empty (the rating button then opens nothing).
    static void LoadSettings();
};

} // namespace game
