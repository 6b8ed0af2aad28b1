#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace game {

class ScriptRunner;

// What a command found when it did not get what it expected; empty when it held.
using CommandFailure = std::optional<std::string>;

// The script commands: their names, their argument forms and what each does. A command's check
// runs when the script is read; its action runs when the line is reached.
struct ScriptCommand {
    std::string name;
    std::string usage; // e.g. "tap NAME"
    int minArgs = 0;
    int maxArgs = 0; // the last argument takes the rest of the line when `restOfLine`
    bool restOfLine = false;
    // Checks the arguments; an empty string when they are fine, else why not.
    std::function<std::string(const std::vector<std::string>&)> check;
    std::function<CommandFailure(ScriptRunner&, const std::vector<std::string>&)> run;
};

class ScriptCommands {
public:
    static const std::vector<ScriptCommand>& All();
    static const ScriptCommand* Find(const std::string& name);

    // Argument readers shared by the checks and the actions.
    static bool ReadNumber(const std::string& text, double& out);
    static bool ReadCount(const std::string& text, int& out);
};

} // namespace game
