/*
 * Executes a parsed script one line at a time: the command is looked up by name, its action is
 * called with this runner, and the first failure ends the run. Failures travel as optional text,
 * so an empty value means the step held. The methods that actions can use look at a freshly
 * captured UI tree, feed gestures through SyntheticInput or search the session's log. Two pieces
 * of state outlive a line: the log cursor, which moves forward on a match, and the record of
 * ambiguous names, which goes into every dump.
 */
#include "game/driver/ScriptRunner.h"

#include "engine/base/Log.h"
#include "engine/core/GameObject.h"
#include "engine/device/Screen.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "game/driver/DriverSession.h"
#include "game/driver/Pattern.h"
#include "game/driver/Script.h"
#include "game/driver/SyntheticInput.h"

#include <fstream>

namespace game {
namespace {

// Names one obstacle, the most basic first. An inactive entry is never visible either, so testing
// activity first reports the cause and not its consequence.
std::string Describe(const UiEntry& e) {
    std::string s = e.path;
    if (!e.activeInHierarchy) {
        s += " (inactive)";
    } else if (!e.visible) {
        s += " (not visible)";
    } else if (!e.interactable) {
        s += " (not interactable)";
    }
    return s;
}

} // namespace

ScriptRunner::ScriptRunner(DriverSession& s, std::filesystem::path dir, std::FILE* o)
    : session(s), outputDir(std::move(dir)), out(o) {}

ScriptRunner::~ScriptRunner() = default;

int ScriptRunner::Run(const Script& script) {
    if (!session.Running() && !session.Start()) {
        std::fprintf(out, "script: %s\n", session.Error().c_str());
        return 1;
    }
    for (const ScriptLine& line : script.Lines()) {
        currentLine = line.line;
        // The result is used without a null test, so a Script must hold only names that Find
        // knows.
        const ScriptCommand* command = ScriptCommands::Find(line.name);
        CommandFailure failure = command->run(*this, line.args);
        // A command can report success and still leave the session stopped. Testing after every
        // command keeps the next one from running without a game; a failure the command gave
        // itself takes precedence.
        if (!failure && !session.Running()) {
            failure = "the game stopped and could not start again: " + session.Error();
        }
        if (failure) {
            Fail(line.line, line.text, *failure);
            return 1;
        }
    }
    std::fprintf(out, "script: %zu commands ok\n", script.Lines().size());
    return 0;
}

void ScriptRunner::Fail(int line, const std::string& command, const std::string& why) {
    std::fprintf(out, "script:%d: %s: %s\n", line, command.c_str(), why.c_str());
    // The dump and the screenshot both need a live game, so a stopped session gets only the
    // message above.
    if (!session.Running()) {
        return;
    }
    // The overload with an error code does not throw. If the folder cannot be made, the writers
    // below report that in their own lines.
    std::error_code ec;
    std::filesystem::create_directories(outputDir, ec);
    std::filesystem::path dump = outputDir / FAILURE_DUMP;
    std::filesystem::path shot = outputDir / FAILURE_SHOT;
    CommandFailure dumped = WriteDump(dump);
    std::fprintf(out, "script:%d: dump %s\n", line,
                 dumped ? dumped->c_str() : dump.string().c_str());
    CommandFailure saved = WriteScreenshot(shot);
    std::fprintf(out, "script:%d: screenshot %s\n", line,
                 saved ? saved->c_str() : shot.string().c_str());
}

void ScriptRunner::Note(const std::string& text) {
    std::fprintf(out, "script:%d: %s\n", currentLine, text.c_str());
}

// Picks the first tappable match, then asks the event system what a touch at its centre would hit,
// and taps only when both lead to the same handler. A failure here sends no touch.
CommandFailure ScriptRunner::TapObject(const std::string& name) {
    UiTree tree = Tree();
    const UiEntry* target = tree.FirstTappable(name);
    if (!target) {
        // Nothing was tappable: separate a name that matches no object from one whose matches are
        // unusable. The latter describes the first match in walk order.
        auto all = tree.Matching(name);
        if (all.empty()) {
            return "expected an object named " + name + ", found none";
        }
        return "expected an active, visible, interactable " + name + ", found " +
               Describe(*all.front());
    }
    // Activity need not be tested here, since an entry is visible only when it is active in the
    // hierarchy.
    int tappable = 0;
    for (const UiEntry* e : tree.Matching(name)) {
        tappable += e->visible && e->interactable ? 1 : 0;
    }
    if (tappable > 1) {
        // Several matches are not an error. The chosen path is kept by name for later dumps, and a
        // later tap on the same name replaces it.
        taken[name] = target->path;
        Note("tap " + name + ": " + std::to_string(tappable) + " objects match; took " +
             target->path);
    }
    engine::Vec2 centre = target->rect.Center();
    engine::Graphic* hit = engine::EventSystem::Current().Raycast(centre);
    // Handlers are compared, not graphics: a tap on a button often hits its label or icon, and
    // both resolve to the button through their ancestors.
    engine::Component* want = UiTree::HandlerOf(target->object.Get());
    engine::Component* got = hit ? UiTree::HandlerOf(&hit->gameObject()) : nullptr;
    if (got != want) {
        std::string by = hit ? "covered by " + hit->gameObject().name() : "not hit by a tap there";
        return "expected to tap " + target->path + ", found it " + by;
    }
    TapAt(centre);
    return std::nullopt;
}

void ScriptRunner::TapAt(engine::Vec2 screen) {
    SyntheticInput(session).Tap(screen);
}

void ScriptRunner::Drag(engine::Vec2 from, engine::Vec2 to, double seconds) {
    SyntheticInput(session).Drag(from, to, seconds);
}

void ScriptRunner::Pinch(float factor) {
    // Dividing by a float keeps the half pixel: a width of 1125 gives 562.5.
    engine::Vec2 centre{engine::Screen::width() / 2.0f, engine::Screen::height() / 2.0f};
    SyntheticInput(session).Pinch(centre, factor);
}

// The cursor is the index of the first line not yet consumed. With the cursor at 3 and a match at
// index 5 it becomes 6, so the next expectation cannot match the same line again. Lines skipped on
// the way are consumed too, while a miss leaves the cursor where it was.
CommandFailure ScriptRunner::ExpectLog(const std::string& pattern) {
    auto re = Pattern::Compile(pattern);
    std::vector<std::string> logLines = session.LogLines();
    for (std::size_t i = logCursor; i < logLines.size(); ++i) {
        if (re->Search(logLines[i])) {
            logCursor = i + 1;
            return std::nullopt;
        }
    }
    std::string last = logLines.empty() ? "no line at all" : "last line '" + logLines.back() + "'";
    return "expected a log line matching /" + pattern + "/ after line " +
           std::to_string(logCursor) + ", found none in " +
           std::to_string(logLines.size() - logCursor) + " lines (" + last + ")";
}

CommandFailure ScriptRunner::WriteDump(const std::filesystem::path& path) const {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    if (!file) {
        return "cannot write the dump to " + path.string();
    }
    file << Tree().ToJson(taken).dump(2) << "\n";
    return file.good() ? CommandFailure{} : "cannot write the dump to " + path.string();
}

CommandFailure ScriptRunner::WriteScreenshot(const std::filesystem::path& path) const {
    // Asked first so that a run without drawing gets its own message and not one about the path.
    if (!session.CanScreenshot()) {
        return "no screenshot: this run cannot draw";
    }
    if (!session.Screenshot(path)) {
        return "cannot save a screenshot to " + path.string();
    }
    return std::nullopt;
}

// The working folder is read at the time of the call. The file need not exist, and ".." parts are
// not resolved.
std::filesystem::path ScriptRunner::Resolve(const std::string& file) {
    return std::filesystem::absolute(file);
}

} // namespace game
