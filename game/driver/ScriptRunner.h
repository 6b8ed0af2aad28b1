#pragma once

#include "engine/core/Math.h"
#include "game/driver/ScriptCommands.h"
#include "game/driver/UiTree.h"

#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace game {

class DriverSession;
class Script;

// Runs a script against a driven game: each line in turn, stopping at the first that does not
// get what it expects. Prints "script: N commands ok" and returns 0 when every line held; else
// prints "script:LINE: " with what was expected and what was found, writes a screenshot and a
// dump of the UI tree into the output folder, and returns 1.
class ScriptRunner {
public:
    static constexpr const char* FAILURE_SHOT = "script-failure.png";
    static constexpr const char* FAILURE_DUMP = "script-failure.json";

    ScriptRunner(DriverSession& session, std::filesystem::path outputDir, std::FILE* out = stdout);
    ~ScriptRunner();
    ScriptRunner(const ScriptRunner&) = delete;
    ScriptRunner& operator=(const ScriptRunner&) = delete;

    // Starts the game when it is not running yet, then runs the script.
    int Run(const Script& script);

    // What the commands use.
    DriverSession& Session() { return session; }
    UiTree Tree() const { return UiTree::Capture(); }
    CommandFailure TapObject(const std::string& name);
    void TapAt(engine::Vec2 screen);
    void Drag(engine::Vec2 from, engine::Vec2 to, double seconds);
    void Pinch(float factor);
    // Log lines after the one the previous expect-log matched; the match moves the cursor.
    CommandFailure ExpectLog(const std::string& pattern);
    CommandFailure WriteDump(const std::filesystem::path& path) const;
    CommandFailure WriteScreenshot(const std::filesystem::path& path) const;
    // A path as written in the script: relative ones are taken from the working folder.
    static std::filesystem::path Resolve(const std::string& file);
    // A note printed with the line being run (an ambiguous name, a file written).
    void Note(const std::string& text);

private:
    void Fail(int line, const std::string& command, const std::string& why);

    DriverSession& session;
    std::filesystem::path outputDir;
    std::FILE* out;
    int currentLine = 0;
    std::map<std::string, std::string> taken;
    std::size_t logCursor = 0;
};

} // namespace game
