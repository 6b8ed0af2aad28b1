#pragma once

#include <optional>
#include <string>
#include <vector>

namespace game {

// What `catseek` was asked to do.
struct AppOptions {
    bool help = false;
    bool headless = false;
    std::string dataDir; // empty: the default data folder
    int width = 540;     // window points, or headless screen pixels
    int height = 960;
    std::string screenshot; // save the last frame here and exit
    int frames = 0;         // frames to run; 0 = until quit (1 with --screenshot alone)
    std::optional<unsigned> seed;
    std::optional<int> level; // play this level (default: the player's current level)
    bool bot = false;         // let the bot play the level through synthetic touches
    int wrongTaps = 0;        // wrong taps the bot makes first
    bool testScene = false;   // the backend's test scene instead of the game
    std::string exportSave;   // write every stored value to this file and exit
    std::string importSave;   // replace the stored values with this file's and exit
    std::string layout;       // show this UI layout ("UI/SettingPopup") instead of the game
    int notch = 0;            // pixels of a pretend notch at the top, for trying layouts
    std::string timeUrl; // the world-time service asked for "now" at start (none: the device clock)
    std::string contentDir;              // read the content from here (default: found by the game)
    std::string script;                  // run the game headless under this script
    std::optional<double> monkeySeconds; // play at random for this much game time
    std::string ads = "default";         // how the house-ad network behaves (--ads MODE)
    std::optional<std::string> remoteConfig; // remote-configuration URL (empty: none)
    std::optional<std::string> collector;    // analytics collector URL (empty: none)
    std::optional<bool> consentRequired;     // ask for consent (default: the configuration)
    std::string renderer = "auto";           // how the window draws: auto, gpu or software
};

class CommandLine {
public:
    static constexpr int MIN_SIZE = 16;
    static constexpr int MAX_SIZE = 8192;

    // False with a message in `error` for an unknown option or a bad value.
    static bool Parse(const std::vector<std::string>& args, AppOptions& out, std::string& error);
    static std::string HelpText();
};

} // namespace game
