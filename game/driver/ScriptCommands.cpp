/*
 * Holds the table of script commands, used both to check a script and to run it. Each row joins a
 * usage text and argument limits to a check, which sees only the arguments while the script is
 * read, and an action, which works on the running game through ScriptRunner. Actions convert their
 * arguments again without testing the result, so a row's check has to refuse whatever its action
 * could not take. A check reports success with an empty string and an action with nullopt;
 * anything else is the message of the failure.
 */
#include "game/driver/ScriptCommands.h"

#include "engine/core/Engine.h"
#include "engine/device/AppEvents.h"
#include "engine/device/Screen.h"
#include "engine/device/WorldControls.h"
#include "engine/input/Input.h"
#include "engine/space/Camera.h"
#include "engine/store/Prefs.h"
#include "game/driver/BotTurn.h"
#include "game/driver/DriverSession.h"
#include "game/driver/Pattern.h"
#include "game/driver/ScriptRunner.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>

namespace game {
namespace {

using Args = std::vector<std::string>;

// Seven days, 604800 seconds: the longest wait, and the longest timeout of wait-for, that a script
// may ask for.
constexpr double MAX_WAIT_SECONDS = 7 * 86400;
constexpr int WAIT_FOR_CHECK_FRAMES = 6;

// Returns an empty string when the number is good. Both limits are allowed values, and ReadNumber
// has already turned away NaN and infinity, so the comparisons can be relied on.
std::string NumberIn(const std::string& text, double low, double high, const char* what) {
    double v = 0;
    if (!ScriptCommands::ReadNumber(text, v) || v < low || v > high) {
        char range[96];
        std::snprintf(range, sizeof range, " from %g to %g", low, high);
        return std::string(what) + " wants a number" + range + ", not '" + text + "'";
    }
    return {};
}

// Only the upper limit is tested here, since ReadCount refuses negative numbers itself.
std::string CountIn(const std::string& text, int high, const char* what) {
    int v = 0;
    if (!ScriptCommands::ReadCount(text, v) || v > high) {
        return std::string(what) + " wants a whole number from 0 to " + std::to_string(high) +
               ", not '" + text + "'";
    }
    return {};
}

// The compiled pattern is thrown away. What counts is that the expression compiles, which lets the
// expect commands use the result of a second compile without testing it.
std::string RegexOk(const std::string& pattern) {
    auto compiled = Pattern::Compile(pattern);
    return compiled ? std::string()
                    : "bad regular expression '" + pattern + "': " + compiled.Error();
}

// For arguments that passed NumberIn when the script was read; the result of ReadNumber is
// ignored, so a bad text would go unnoticed here.
double Number(const std::string& text) {
    double v = 0;
    ScriptCommands::ReadNumber(text, v);
    return v;
}

int Count(const std::string& text) {
    int v = 0;
    ScriptCommands::ReadCount(text, v);
    return v;
}

// Accepts one letter or digit, or a word for the back key. The cast matters because isalnum is
// undefined for negative char values, such as the bytes of non-ASCII text.
bool IsKeyName(const std::string& k) {
    if (k.size() == 1) {
        return std::isalnum(static_cast<unsigned char>(k[0])) != 0;
    }
    return k == "back" || k == "escape";
}

// "+S" / "-S" seconds, or a local date and time.
std::string ClockArg(const std::string& arg) {
    // The sign is taken off first because from_chars does not accept a leading '+'. The lower
    // limit of 0 then refuses a doubled sign: "+-5" leaves "-5", which is out of range.
    if (!arg.empty() && (arg[0] == '+' || arg[0] == '-')) {
        return NumberIn(arg.substr(1), 0, 100.0 * 365 * 86400, "clock +S");
    }
    // ParseLocal needs a clock object, so a temporary one stands in; the session's clock is not
    // touched while a script is checked.
    DriverClock probe(0);
    return probe.ParseLocal(arg)
               ? std::string()
               : "wants +SECONDS, -SECONDS or YYYY-MM-DDTHH:MM[:SS], not '" + arg + "'";
}

std::string ControlArg(const char* control, const std::string& value) {
    if (engine::WorldControls::Accepts(control, value)) {
        return {};
    }
    // The message lists the accepted values from the control table itself, joined as in "on|off",
    // so it follows changes made there.
    std::string values;
    for (const auto& c : engine::WorldControls::All()) {
        if (c.name == control) {
            for (const auto& v : c.values) {
                values += (values.empty() ? "" : "|") + v;
            }
        }
    }
    return "wants " + values + ", not '" + value + "'";
}

// Points on the edges pass: on a screen 1080 wide, x = 1080 is accepted and 1080.5 is not.
CommandFailure InScreen(engine::Vec2 p) {
    if (p.x < 0 || p.y < 0 || p.x > static_cast<float>(engine::Screen::width()) ||
        p.y > static_cast<float>(engine::Screen::height())) {
        char text[160];
        std::snprintf(text, sizeof text, "expected a point on the %dx%d screen, found %g %g",
                      engine::Screen::width(), engine::Screen::height(), p.x, p.y);
        return std::string(text);
    }
    return std::nullopt;
}

// Words the "found" half of a message once no visible match exists. It describes the first match
// and counts the others, so three matches end in "and 2 more".
std::string Found(const std::vector<const UiEntry*>& all) {
    if (all.empty()) {
        return "no object of that name";
    }
    std::string s = all.front()->path;
    s += !all.front()->activeInHierarchy ? " (inactive)" : " (not visible)";
    if (all.size() > 1) {
        s += " and " + std::to_string(all.size() - 1) + " more";
    }
    return s;
}

std::string PrefText(const engine::PrefValue& v) {
    if (auto* i = std::get_if<int>(&v)) {
        return std::to_string(*i);
    }
    if (auto* d = std::get_if<double>(&v)) {
        char text[32];
        // 17 significant digits tell any two doubles apart, but they also show rounding: 0.1
        // becomes "0.10000000000000001", and a pattern for expect-pref has to allow for that.
        std::snprintf(text, sizeof text, "%.17g", *d);
        return text;
    }
    return std::get<std::string>(v);
}

// Shared by solve and wrong. Play gives no report when there is no level to play and puts the
// reason in why.
CommandFailure RunBot(ScriptRunner& r, LevelBot::Options options, bool mustWin) {
    std::string why;
    auto report = BotTurn::Play(r.Session(), options, why);
    if (!report) {
        return "expected a level in play, found " + why + " (scene " + r.Tree().ActiveScene() + ")";
    }
    // Noted before the checks below, so the report is there for a failing command too.
    r.Note("bot: " + report->Text());
    if (!report->unreachable.empty()) {
        return "expected every cat reachable by a tap, found " + report->Text();
    }
    if (mustWin && !report->won && !report->lost) {
        return "expected the level won, found " + report->Text();
    }
    return std::nullopt;
}

// The limit is in game time: at 10 s with a timeout of 2, the wait ends at 12 s. Visibility is
// tested before the time, so a timeout of 0 still looks once and an object that appears during the
// last step still counts.
CommandFailure WaitFor(ScriptRunner& r, const Args& a) {
    DriverSession& s = r.Session();
    double end = s.GameTime() + Number(a[1]);
    for (;;) {
        if (r.Tree().FirstVisible(a[0])) {
            return std::nullopt;
        }
        // The Running test ends the wait early if the game stops before the timeout.
        if (s.GameTime() >= end || !s.Running()) {
            return "expected " + a[0] + " visible within " + a[1] + " s, found " +
                   Found(r.Tree().Matching(a[0]));
        }
        // The tree is examined once per six frames, so an object shown for less than that can be
        // missed, and the wait can overrun its end by a few frames.
        s.Frames(WAIT_FOR_CHECK_FRAMES);
    }
}

CommandFailure Key(ScriptRunner&, const Args& a) {
    auto& app = engine::AppEvents::Current();
    if (a[0] == "back" || a[0] == "escape") {
        app.Back();
    } else {
        // Letters are lowered first, so "key A" and "key a" press the same key.
        app.Key(static_cast<char>(std::tolower(static_cast<unsigned char>(a[0][0]))));
    }
    return std::nullopt;
}

CommandFailure Clock(ScriptRunner& r, const Args& a) {
    DriverClock& clock = r.Session().Clock();
    const std::string& arg = a[0];
    if (arg[0] == '+' || arg[0] == '-') {
        double s = Number(arg.substr(1));
        // Whole seconds are shifted, with halves rounded away from zero: "+1.5" moves the clock 2
        // seconds forward and "-1.5" moves it 2 back.
        clock.Shift(static_cast<std::int64_t>(std::llround(arg[0] == '-' ? -s : s)));
    } else {
        // Dereferenced without a test because ClockArg let the text through only after ParseLocal
        // had read it.
        clock.SetNow(*clock.ParseLocal(arg));
    }
    return std::nullopt;
}

// A visible object is preferred, but the first hidden match will do, so passing does not show that
// the text is on screen; expect-visible tests that.
CommandFailure ExpectText(ScriptRunner& r, const Args& a) {
    UiTree tree = r.Tree();
    const UiEntry* e = tree.FirstVisible(a[0]);
    auto all = tree.Matching(a[0]);
    if (!e && !all.empty()) {
        e = all.front();
    }
    std::string text;
    if (!e || !tree.TextOf(*e, text)) {
        return "expected a text in " + a[0] + ", found " +
               (e ? e->path + " without one" : Found(all));
    }
    // The search matches anywhere in the text: "3" also accepts "13", while "^3$" accepts just
    // "3".
    if (!Pattern::Compile(a[1])->Search(text)) {
        return "expected the text of " + e->path + " to match /" + a[1] + "/, found '" + text + "'";
    }
    return std::nullopt;
}

CommandFailure ExpectPref(ScriptRunner&, const Args& a) {
    auto value = engine::Prefs::Get(a[0]);
    // A missing preference fails whatever the pattern is, even one that would match an empty text.
    if (!value) {
        return "expected the preference " + a[0] + " to match /" + a[1] + "/, found it absent";
    }
    std::string text = PrefText(*value);
    if (!Pattern::Compile(a[1])->Search(text)) {
        return "expected the preference " + a[0] + " to match /" + a[1] + "/, found '" + text + "'";
    }
    return std::nullopt;
}

CommandFailure SetControl(const char* control, const std::string& value) {
    engine::WorldControls::Set(control, value);
    return std::nullopt;
}

// The columns are name, usage, fewest and most arguments, whether the last argument takes the rest
// of the line, the check and the action. Lambdas that several rows share come first.
std::vector<ScriptCommand> MakeTable() {
    auto none = [](const Args&) { return std::string(); };
    auto seconds = [](const Args& a) { return NumberIn(a[0], 0, MAX_WAIT_SECONDS, "S"); };
    // Takes the last argument, which is where the pattern stands both in expect-log with one
    // argument and in expect-text with two.
    auto regex1 = [](const Args& a) { return RegexOk(a.back()); };
    // The wide range only keeps out absurd values while the script is read; the tap commands
    // compare the point with the real screen when they run.
    auto point = [](const Args& a) {
        std::string why = NumberIn(a[0], -1e6, 1e6, "X");
        return why.empty() ? NumberIn(a[1], -1e6, 1e6, "Y") : why;
    };
    return {
        {"wait", "wait SECONDS", 1, 1, false, seconds,
         [](ScriptRunner& r, const Args& a) -> CommandFailure {
             r.Session().Wait(Number(a[0]));
             return std::nullopt;
         }},
        {"wait-for", "wait-for NAME TIMEOUT", 2, 2, false,
         [](const Args& a) { return NumberIn(a[1], 0, MAX_WAIT_SECONDS, "TIMEOUT"); }, WaitFor},
        {"frames", "frames N", 1, 1, false,
         [](const Args& a) { return CountIn(a[0], 100'000'000, "N"); },
         [](ScriptRunner& r, const Args& a) -> CommandFailure {
             r.Session().Frames(Count(a[0]));
             return std::nullopt;
         }},
        {"tap", "tap NAME", 1, 1, false, none,
         [](ScriptRunner& r, const Args& a) { return r.TapObject(a[0]); }},
        {"tap-screen", "tap-screen X Y", 2, 2, false, point,
         [](ScriptRunner& r, const Args& a) -> CommandFailure {
             engine::Vec2 p{static_cast<float>(Number(a[0])), static_cast<float>(Number(a[1]))};
             if (auto bad = InScreen(p)) {
                 return bad;
             }
             r.TapAt(p);
             return std::nullopt;
         }},
        {"tap-world", "tap-world X Y", 2, 2, false, point,
         [](ScriptRunner& r, const Args& a) -> CommandFailure {
             engine::Camera* camera = engine::Camera::main();
             if (!camera) {
                 return std::string("expected a main camera, found none");
             }
             engine::Vec3 p = camera->WorldToScreenPoint(
                 {static_cast<float>(Number(a[0])), static_cast<float>(Number(a[1])), 0});
             // Tested after the projection, because whether a world point lies on the screen
             // depends on the camera at that moment.
             if (auto bad = InScreen(p.XY())) {
                 return bad;
             }
             r.TapAt(p.XY());
             return std::nullopt;
         }},
        {"drag", "drag X1 Y1 X2 Y2 SECONDS", 5, 5, false,
         [point](const Args& a) {
             // The five arguments are checked as two points and a duration, and the first
             // complaint found is the one reported.
             std::string why = point({a[0], a[1]});
             why = why.empty() ? point({a[2], a[3]}) : why;
             return why.empty() ? NumberIn(a[4], 0, 60, "SECONDS") : why;
         },
         [](ScriptRunner& r, const Args& a) -> CommandFailure {
             auto f = [&](int i) { return static_cast<float>(Number(a[static_cast<size_t>(i)])); };
             r.Drag({f(0), f(1)}, {f(2), f(3)}, Number(a[4]));
             return std::nullopt;
         }},
        {"pinch", "pinch FACTOR", 1, 1, false,
         [](const Args& a) { return NumberIn(a[0], 0.05, 20, "FACTOR"); },
         [](ScriptRunner& r, const Args& a) -> CommandFailure {
             r.Pinch(static_cast<float>(Number(a[0])));
             return std::nullopt;
         }},
        {"key", "key K (a letter or digit, or back)", 1, 1, false,
         [](const Args& a) { return IsKeyName(a[0]) ? std::string() : "no key '" + a[0] + "'"; },
         Key},
        {"solve", "solve", 0, 0, false, none,
         [](ScriptRunner& r, const Args&) {
             return RunBot(r, {0, false, true}, true);
         }},
        {"wrong", "wrong N", 1, 1, false, [](const Args& a) { return CountIn(a[0], 100, "N"); },
         [](ScriptRunner& r, const Args& a) {
             return RunBot(r, {Count(a[0]), false, false}, false);
         }},
        {"pause", "pause", 0, 0, false, none,
         [](ScriptRunner&, const Args&) -> CommandFailure {
             // Touches are cancelled before the pause is set, so none is still held when the game
             // is told of it.
             engine::Input::Current().CancelAll();
             engine::AppEvents::Current().SetPaused(true);
             return std::nullopt;
         }},
        {"resume", "resume", 0, 0, false, none,
         [](ScriptRunner&, const Args&) -> CommandFailure {
             engine::AppEvents::Current().SetPaused(false);
             return std::nullopt;
         }},
        {"restart", "restart", 0, 0, false, none,
         [](ScriptRunner& r, const Args&) -> CommandFailure {
             if (!r.Session().Restart()) {
                 return "expected the game to start again, found: " + r.Session().Error();
             }
             return std::nullopt;
         }},
        {"clock", "clock +SECONDS | -SECONDS | YYYY-MM-DDTHH:MM[:SS]", 1, 1, false,
         [](const Args& a) { return ClockArg(a[0]); }, Clock},
        {"network", "network on|off", 1, 1, false,
         [](const Args& a) { return ControlArg(engine::WorldControls::NETWORK, a[0]); },
         [](ScriptRunner&, const Args& a) {
             return SetControl(engine::WorldControls::NETWORK, a[0]);
         }},
        {"ads", "ads fill|no-fill|fail-show|auto", 1, 1, false,
         [](const Args& a) { return ControlArg(engine::WorldControls::ADS, a[0]); },
         [](ScriptRunner&, const Args& a) { return SetControl(engine::WorldControls::ADS, a[0]); }},
        {"expect-scene", "expect-scene NAME", 1, 1, false, none,
         [](ScriptRunner& r, const Args& a) -> CommandFailure {
             // Scene names are compared whole and with case, not as patterns.
             std::string scene = r.Tree().ActiveScene();
             if (scene != a[0]) {
                 return "expected the scene " + a[0] + ", found " + scene;
             }
             return std::nullopt;
         }},
        {"expect-visible", "expect-visible NAME", 1, 1, false, none,
         [](ScriptRunner& r, const Args& a) -> CommandFailure {
             UiTree tree = r.Tree();
             if (!tree.FirstVisible(a[0])) {
                 return a[0] + " expected visible, found " + Found(tree.Matching(a[0]));
             }
             return std::nullopt;
         }},
        {"expect-hidden", "expect-hidden NAME", 1, 1, false, none,
         [](ScriptRunner& r, const Args& a) -> CommandFailure {
             UiTree tree = r.Tree();
             // An object that does not exist counts as hidden, so a misspelt name passes as well.
             if (const UiEntry* e = tree.FirstVisible(a[0])) {
                 return a[0] + " expected hidden, found " + e->path + " visible";
             }
             return std::nullopt;
         }},
        {"expect-text", "expect-text NAME REGEX", 2, 2, true, regex1, ExpectText},
        {"expect-pref", "expect-pref KEY REGEX", 2, 2, true, regex1, ExpectPref},
        {"expect-log", "expect-log REGEX", 1, 1, true, regex1,
         [](ScriptRunner& r, const Args& a) { return r.ExpectLog(a[0]); }},
        {"screenshot", "screenshot FILE", 1, 1, false, none,
         [](ScriptRunner& r, const Args& a) {
             return r.WriteScreenshot(ScriptRunner::Resolve(a[0]));
         }},
        {"dump", "dump FILE", 1, 1, false, none,
         [](ScriptRunner& r, const Args& a) { return r.WriteDump(ScriptRunner::Resolve(a[0])); }},
    };
}

} // namespace

// Built on the first call and never changed afterwards, so the pointers that Find returns stay
// good while the program runs.
const std::vector<ScriptCommand>& ScriptCommands::All() {
    static const std::vector<ScriptCommand> table = MakeTable();
    return table;
}

// Names must match exactly, including case; an unknown name gives nullptr, which Parse turns into
// its error.
const ScriptCommand* ScriptCommands::Find(const std::string& name) {
    for (const ScriptCommand& c : All()) {
        if (c.name == name) {
            return &c;
        }
    }
    return nullptr;
}

// The whole text must be the number: "12x" stops before the end and is refused. from_chars also
// reads "inf" and "nan", hence the isfinite test. After a false return, out may already have been
// overwritten.
bool ScriptCommands::ReadNumber(const std::string& text, double& out) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end && std::isfinite(out);
}

// "2.5" is refused because reading stops at the point, and a value too large for an int fails
// through ec.
bool ScriptCommands::ReadCount(const std::string& text, int& out) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end && out >= 0;
}

} // namespace game
