/*
 * Turns script text into checked lines. Parse cuts off the comment, splits the rest into tokens,
 * looks the first one up in the command table, gathers the arguments and tests their number before
 * the command's own check sees them. No command runs here, and one bad line discards the whole
 * script. Load only reads a file and hands its text to Parse.
 */
#include "game/driver/Script.h"

#include "game/driver/ScriptCommands.h"

#include <fstream>
#include <sstream>

namespace game {
namespace {

bool IsBlank(char c) {
    // '\r' counts as a blank, so files with CRLF line ends parse the same although Parse splits
    // only at '\n'.
    return c == ' ' || c == '\t' || c == '\r';
}

// "tap Row#2" stays whole, while "tap Row #2" is cut to "tap Row ".
std::string_view StripComment(std::string_view line) {
    for (std::size_t i = 0; i < line.size(); ++i) {
        if (line[i] == '#' && (i == 0 || IsBlank(line[i - 1]))) {
            return line.substr(0, i);
        }
    }
    return line;
}

struct Token {
    std::size_t start;
    std::string text;
};

std::vector<Token> Split(std::string_view line) {
    std::vector<Token> tokens;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && IsBlank(line[i])) {
            ++i;
        }
        std::size_t start = i;
        while (i < line.size() && !IsBlank(line[i])) {
            ++i;
        }
        if (i > start) {
            tokens.push_back({start, std::string(line.substr(start, i - start))});
        }
    }
    return tokens;
}

std::string Trimmed(std::string_view text) {
    std::size_t a = 0, b = text.size();
    while (a < b && IsBlank(text[a])) {
        ++a;
    }
    while (b > a && IsBlank(text[b - 1])) {
        --b;
    }
    return std::string(text.substr(a, b - a));
}

std::string At(int line, const std::string& why) {
    return "script:" + std::to_string(line) + ": " + why;
}

} // namespace

engine::Result<Script> Script::Parse(std::string_view text) {
    Script script;
    int number = 0;
    std::size_t pos = 0;
    while (pos <= text.size()) {
        std::size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) {
            end = text.size();
        }
        std::string_view raw = StripComment(text.substr(pos, end - pos));
        pos = end + 1;
        ++number;
        std::vector<Token> tokens = Split(raw);
        if (tokens.empty()) {
            continue;
        }
        const ScriptCommand* command = ScriptCommands::Find(tokens[0].text);
        if (!command) {
            return engine::Result<Script>::Fail(
                At(number, "unknown command '" + tokens[0].text + "'"));
        }
        ScriptLine line{number, command->name, {}, Trimmed(raw)};
        int given = static_cast<int>(tokens.size()) - 1;
        for (int i = 1; i <= given; ++i) {
            // The last argument of such a command keeps its inner blanks: "expect-text Title
            // ^Level 3$" has four tokens but gives two arguments, "Title" and "^Level 3$". The
            // token's start offset finds where the rest begins.
            if (command->restOfLine && i == command->maxArgs) {
                line.args.push_back(Trimmed(raw.substr(tokens[static_cast<std::size_t>(i)].start)));
                break;
            }
            line.args.push_back(tokens[static_cast<std::size_t>(i)].text);
        }
        int count = static_cast<int>(line.args.size());
        if (count < command->minArgs || count > command->maxArgs) {
            return engine::Result<Script>::Fail(At(number, "usage: " + command->usage));
        }
        // This must follow the count test, because the checks index their arguments without
        // looking at the size.
        if (command->check) {
            if (std::string why = command->check(line.args); !why.empty()) {
                return engine::Result<Script>::Fail(
                    At(number, command->name + ": " + why + " (usage: " + command->usage + ")"));
            }
        }
        script.lines.push_back(std::move(line));
    }
    return script;
}

engine::Result<Script> Script::Load(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return engine::Result<Script>::Fail("script: cannot read " + path.string());
    }
    std::stringstream text;
    text << in.rdbuf();
    return Parse(text.str());
}

} // namespace game
