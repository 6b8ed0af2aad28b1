/*
 * Turns the argument words into an AppOptions, or into one error message. Parse walks the words
 * once, left to right; each option checks its own value on the spot through ParseInt, ParseSize or
 * a list of allowed words. Rules that involve two options wait until the loop is over, so the
 * order on the command line does not matter to them. The words must start with the first option: a
 * program name in front would be refused as unknown.
 */
#include "app/CommandLine.h"

#include "sdk/services/ads/AdNetworkSettings.h"

#include <charconv>

namespace game {

namespace {

// Accepts a decimal number only if it fills the whole text and lies in low..high, both included.
// `out` may be overwritten even when the answer is false ("0" with a low of 1 stores 0), so
// callers use it only after true.
bool ParseInt(const std::string& text, long long low, long long high, long long& out) {
    const char* end = text.data() + text.size();
    // from_chars takes no leading space or plus sign and ignores the locale. Empty text and a
    // number too big for long long come back as an error in `ec`.
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    // "12px" stops at the p, so ptr is not the end and the text is refused.
    return ec == std::errc() && ptr == end && out >= low && out <= high;
}

// Splits at the first x of either case: "540x960" gives 540 and 960. In "540x960x2" the second
// part is "960x2", which ParseInt refuses. `w` and `h` change only when both halves are good, so a
// failure leaves them as they were.
bool ParseSize(const std::string& text, int& w, int& h) {
    auto x = text.find_first_of("xX");
    long long a = 0, b = 0;
    if (x == std::string::npos ||
        !ParseInt(text.substr(0, x), CommandLine::MIN_SIZE, CommandLine::MAX_SIZE, a) ||
        !ParseInt(text.substr(x + 1), CommandLine::MIN_SIZE, CommandLine::MAX_SIZE, b)) {
        return false;
    }
    // Both are at most MAX_SIZE here, so the narrowing loses nothing.
    w = static_cast<int>(a);
    h = static_cast<int>(b);
    return true;
}

} // namespace

// Stops at the first problem, with `out` already holding the options before it, so after false it
// must not be used as a full set. When an option is repeated, the later value replaces the earlier
// one.
bool CommandLine::Parse(const std::vector<std::string>& args, AppOptions& out, std::string& error) {
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // Takes the next word as the option's value and moves `i` past it, so the loop does not
        // read it as an option. The word is taken whatever it looks like: "--data-dir --headless"
        // names a folder called "--headless". Only the end of the list is an error here; an empty
        // word passes, and the options that cannot accept one test for it themselves.
        auto value = [&](std::string& v) {
            if (i + 1 >= args.size()) {
                error = arg + " needs a value";
                return false;
            }
            v = args[++i];
            return true;
        };
        std::string v;
        long long n = 0;
        if (arg == "--help" || arg == "-h") {
            // Parsing goes on, so a bad option after --help still makes Parse fail.
            out.help = true;
        } else if (arg == "--headless") {
            out.headless = true;
        } else if (arg == "--data-dir") {
            if (!value(out.dataDir)) {
                return false;
            }
            // An empty dataDir stands for the default folder, so an empty word would look the same
            // as no option at all.
            if (out.dataDir.empty()) {
                error = "--data-dir needs a folder";
                return false;
            }
        } else if (arg == "--size") {
            if (!value(v)) {
                return false;
            }
            if (!ParseSize(v, out.width, out.height)) {
                error = "--size wants WIDTHxHEIGHT, each " + std::to_string(MIN_SIZE) + " to " +
                        std::to_string(MAX_SIZE) + ", not '" + v + "'";
                return false;
            }
        } else if (arg == "--screenshot") {
            if (!value(out.screenshot)) {
                return false;
            }
        } else if (arg == "--frames") {
            if (!value(v)) {
                return false;
            }
            // The lower bound is 1 because 0 in `frames` already means running until quit.
            if (!ParseInt(v, 1, 100000000, n)) {
                error = "--frames wants a whole number of at least 1, not '" + v + "'";
                return false;
            }
            out.frames = static_cast<int>(n);
        } else if (arg == "--seed") {
            if (!value(v)) {
                return false;
            }
            // The upper bound is the largest 32-bit unsigned value. It would not fit an int, which
            // is why `n` is a long long. 0 is a seed like the others; "no seed" is the empty
            // optional.
            if (!ParseInt(v, 0, 4294967295LL, n)) {
                error = "--seed wants a whole number from 0 to 4294967295, not '" + v + "'";
                return false;
            }
            out.seed = static_cast<unsigned>(n);
        } else if (arg == "--level") {
            if (!value(v)) {
                return false;
            }
            // 0 is refused here, since LevelPlay::Prepare reads it as the player's current level.
            if (!ParseInt(v, 1, 1000000, n)) {
                error = "--level wants a level number of at least 1, not '" + v + "'";
                return false;
            }
            out.level = static_cast<int>(n);
        } else if (arg == "--bot") {
            out.bot = true;
        } else if (arg == "--wrong-taps") {
            if (!value(v)) {
                return false;
            }
            if (!ParseInt(v, 0, 100, n)) {
                error = "--wrong-taps wants a whole number from 0 to 100, not '" + v + "'";
                return false;
            }
            out.wrongTaps = static_cast<int>(n);
        } else if (arg == "--ads") {
            if (!value(out.ads)) {
                return false;
            }
            // ForMode is called only to check the name; its result is dropped and the name itself
            // is kept. The list of modes therefore lives in one place, and its error text is
            // passed on.
            if (auto mode = sdk::AdNetworkSettings::ForMode(out.ads); !mode) {
                error = "--ads: " + mode.Error();
                return false;
            }
        } else if (arg == "--remote-config" || arg == "--collector") {
            // The value goes through a local string because the fields are optionals. An empty URL
            // is stored as a set value, which differs from the option not being given:
            // ServiceSettings copies the former over the shipped setting and leaves the latter
            // alone.
            std::string url;
            if (!value(url)) {
                return false;
            }
            (arg == "--collector" ? out.collector : out.remoteConfig) = url;
        } else if (arg == "--consent") {
            if (!value(v)) {
                return false;
            }
            if (v != "ask" && v != "skip") {
                error = "--consent wants ask or skip, not '" + v + "'";
                return false;
            }
            // "ask" stores true and "skip" false; without the option the field stays unset, which
            // leaves the choice to ServiceSettings.
            out.consentRequired = v == "ask";
        } else if (arg == "--renderer") {
            if (!value(out.renderer)) {
                return false;
            }
            if (out.renderer != "auto" && out.renderer != "gpu" && out.renderer != "software") {
                error = "--renderer wants auto, gpu or software, not '" + out.renderer + "'";
                return false;
            }
        } else if (arg == "--test-scene") {
            out.testScene = true;
        } else if (arg == "--notch") {
            if (!value(v)) {
                return false;
            }
            if (!ParseInt(v, 0, MAX_SIZE, n)) {
                error = "--notch wants a number of pixels, not '" + v + "'";
                return false;
            }
            out.notch = static_cast<int>(n);
        } else if (arg == "--time-url") {
            if (!value(out.timeUrl)) {
                return false;
            }
            // rfind with position 0 can match only at the very start, so this is a prefix test. It
            // is case-sensitive and also refuses an empty value.
            if (out.timeUrl.rfind("http://", 0) != 0 && out.timeUrl.rfind("https://", 0) != 0) {
                error =
                    "--time-url wants an http:// or https:// address, not '" + out.timeUrl + "'";
                return false;
            }
        } else if (arg == "--export-save" || arg == "--import-save") {
            // The reference picks the field once, so a single branch fills either one.
            std::string& file = arg == "--export-save" ? out.exportSave : out.importSave;
            if (!value(file)) {
                return false;
            }
            // An empty name means "not asked for" in these fields, so it cannot be accepted as a
            // file.
            if (file.empty()) {
                error = arg + " needs a file";
                return false;
            }
        } else if (arg == "--layout") {
            if (!value(out.layout)) {
                return false;
            }
        } else if (arg == "--content-dir") {
            if (!value(out.contentDir)) {
                return false;
            }
        } else if (arg == "--script") {
            if (!value(out.script)) {
                return false;
            }
            // A script implies --headless, wherever the two stand on the line.
            out.headless = true;
        } else if (arg == "--monkey") {
            if (!value(v)) {
                return false;
            }
            // Whole seconds only: "1.5" fails because ParseInt stops at the point. The field is a
            // double all the same.
            if (!ParseInt(v, 1, 10'000'000, n)) {
                error = "--monkey wants seconds of game time, at least 1, not '" + v + "'";
                return false;
            }
            out.monkeySeconds = static_cast<double>(n);
            out.headless = true;
        } else {
            error = "unknown option '" + arg + "' (try --help)";
            return false;
        }
    }
    // The checks from here on need the complete set of options, so they run after the loop.
    if (out.bot && out.testScene) {
        error = "--bot plays a level; it does not go with --test-scene";
        return false;
    }
    // monkeySeconds counts as soon as it was given, whatever its value. "--script a.txt --bot" is
    // refused by the first alternative in the second group, and "--script a.txt --monkey 60" by
    // the last one.
    if ((!out.script.empty() || out.monkeySeconds) &&
        (out.bot || out.testScene || !out.layout.empty() ||
         (!out.script.empty() && out.monkeySeconds))) {
        error = "--script and --monkey drive the game alone (not with each other, --bot, "
                "--test-scene or --layout)";
        return false;
    }
    if (!out.exportSave.empty() && !out.importSave.empty()) {
        error = "--export-save and --import-save go one at a time";
        return false;
    }
    // --frames cannot store 0, so 0 here means it was not given. "--screenshot a.png" alone
    // becomes one frame, while adding "--frames 30" keeps 30 and saves the thirtieth.
    if (!out.screenshot.empty() && out.frames == 0) {
        out.frames = 1;
    }
    return true;
}

// Written by hand and not derived from Parse, so a new option has to be added in both places. The
// default size quoted here repeats the initial values in AppOptions and must change with them.
std::string CommandLine::HelpText() {
    return "usage: catseek [options]\n"
           "A hidden-object game with cats: pan with a drag, zoom with the wheel, tap the cats.\n"
           "\n"
           "  --headless         run without a window (deterministic 1/60 s frames, no sound)\n"
           "  --data-dir DIR     keep progress and the log in DIR\n"
           "                     (default $XDG_DATA_HOME/catseek, else ~/.local/share/catseek)\n"
           "  --size WxH         window size in points, or the headless screen in pixels\n"
           "                     (default 540x960)\n"
           "  --screenshot PATH  save the last frame as a PNG and exit\n"
           "  --frames N         run N frames, then exit (with --screenshot: save frame N)\n"
           "  --seed N           seed the game's randomness, for reproducible runs\n"
           "  --level N          play level N (default: your current level); another level\n"
           "                     is played for a look and leaves your progress alone\n"
           "  --bot              let the bot play the level: it taps every cat through the\n"
           "                     real touch path, prints what it did, and exits 1 unless it\n"
           "                     found every cat and won the level\n"
           "  --wrong-taps N     with --bot: tap empty map N times first\n"
           "  --renderer MODE    how the window draws: gpu, software, or auto (software\n"
           "                     where OpenGL has no GPU behind it; the default)\n"
           "  --test-scene       the backend's test scene instead of the game\n"
           "  --ads MODE         how the house adverts behave: default, no-fill, always-fill,\n"
           "                     slow, flaky or stuck (shows that never open)\n"
           "  --remote-config URL fetch the remote configuration from URL (http, https or\n"
           "                     file; empty: none)\n"
           "  --collector URL    also send analytics and attribution events to URL\n"
           "                     (catseek-server's address)\n"
           "  --consent ask|skip ask for advertising consent on the first run, or never\n"
           "  --export-save FILE write all your progress and settings to FILE and exit\n"
           "  --import-save FILE replace your progress and settings with FILE's and exit\n"
           "                     (the file is checked whole first; a bad one changes nothing)\n"
           "  --layout PATH      show one screen layout (\"UI/SettingPopup\") over the lobby\n"
           "                     background, to look at it and try its buttons\n"
           "  --notch PX         pretend the screen has a notch PX pixels high at the top\n"
           "  --time-url URL     ask this world-time service (URL/api/ip) for the time at start\n"
           "  --content-dir DIR  read the game's content from DIR (default: the installed\n"
           "                     share/catseek/content, else the build tree's)\n"
           "  --script FILE      run the game headless under a script of commands (see the\n"
           "                     README); exit 0 when every expectation held, else 1\n"
           "  --monkey SECONDS   play headless at random for SECONDS of game time (with\n"
           "                     --seed N to replay a run); exit 1 on a broken invariant\n"
           "  --help             show this text\n"
           "\n"
           "Keys: H hint, M magic stick, T add time (timed levels), R restart the level,\n"
           "N next level after a win;\n"
           "A rewarded advert (+1 hint), I interstitial, B banner on or off;\n"
           "Escape goes back (with --level it closes the game), F10 writes the UI tree into\n"
           "the data folder's dumps/, F11 toggles full screen, F12 saves a screenshot into\n"
           "the data folder's screenshots/.\n";
}

} // namespace game
