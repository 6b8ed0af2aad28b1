#pragma once

#include "engine/base/Result.h"

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace game {

// One line of a script: the command's name and its arguments as written.
struct ScriptLine {
    int line = 0;
    std::string name;
    std::vector<std::string> args;
    std::string text; // the command as written, for messages
};

// A parsed script: one command a line, arguments separated by blanks; a '#' at the start of a
// line or after a blank starts a comment. Every command and argument is checked against the
// command table when the script is read, so a bad script is refused before the game starts.
class Script {
public:
    // Fails with "script:LINE: why" for the first bad line.
    static engine::Result<Script> Parse(std::string_view text);
    static engine::Result<Script> Load(const std::filesystem::path& path);

    const std::vector<ScriptLine>& Lines() const { return lines; }

private:
    std::vector<ScriptLine> lines;
};

} // namespace game
