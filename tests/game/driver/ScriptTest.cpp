/*
 * Checks the parser of scenario scripts: which lines become commands, how arguments are split, and
 * which message a bad line gives. Parse works on text and Load on a path; both give a result that
 * holds either a script, read through Value(), or a reason, read through Error(). No app or engine
 * is started, so these tests need no set-up.
 */
#include "game/driver/Script.h"

#include <gtest/gtest.h>

namespace {

TEST(Script, ReadsCommandsSkippingCommentsAndBlankLines) {
    auto script =
        game::Script::Parse("# a scenario\n"
                            "\n"
                            "wait 1.5   # settle\n"
                            "  tap btn_play\n"
                            "expect-text txt_progress Level [0-9]+ of No#3   # the count\n");
    // Stops here on a refusal, since Value() below needs a parsed script.
    ASSERT_TRUE(script) << script.Error();
    const auto& lines = script.Value().Lines();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].line, 3);
    EXPECT_EQ(lines[0].args, std::vector<std::string>{"1.5"});
    EXPECT_EQ(lines[1].name, "tap");
    // The last argument of an expectation is the rest of the line, blanks included; a '#' right
    // after a non-blank belongs to it.
    EXPECT_EQ(lines[2].args, (std::vector<std::string>{"txt_progress", "Level [0-9]+ of No#3"}));
}

TEST(Script, RefusesABadLineWithItsNumber) {
    struct Case {
        const char* line;
        const char* message;
    } cases[] = {
        {"jump 3", "script:2: unknown command 'jump'"},
        {"wait", "script:2: usage: wait SECONDS"},
        {"wait soon", "script:2: wait: S wants a number"},
        {"wait -1", "script:2: wait: S wants a number"},
        {"frames 2.5", "script:2: frames: N wants a whole number"},
        {"tap", "script:2: usage: tap NAME"},
        {"tap a b", "script:2: usage: tap NAME"},
        {"tap-screen 10", "script:2: usage: tap-screen X Y"},
        {"drag 1 2 3 4 forever", "script:2: drag: SECONDS wants a number"},
        {"pinch 0", "script:2: pinch: FACTOR wants a number"},
        {"key F13", "script:2: key: no key 'F13'"},
        {"wrong many", "script:2: wrong: N wants a whole number"},
        {"clock tomorrow", "script:2: clock: wants +SECONDS"},
        {"clock 2026-02-30T10:00", "script:2: clock: wants +SECONDS"},
        {"network maybe", "script:2: network: wants on|off, not 'maybe'"},
        {"ads sometimes", "script:2: ads: wants auto|fill|no-fill|fail-show"},
        {"expect-log ([a-z]", "script:2: expect-log: bad regular expression"},
        {"expect-pref game_data", "script:2: usage: expect-pref KEY REGEX"},
        {"wait-for btn_play", "script:2: usage: wait-for NAME TIMEOUT"},
        {"solve now", "script:2: usage: solve"},
    };
    for (const Case& c : cases) {
        auto script = game::Script::Parse(std::string("wait 1\n") + c.line + "\nwait 2\n");
        ASSERT_FALSE(script) << c.line;
        // rfind from position 0 matches only at the start, so the table holds prefixes and a
        // message may go on with more detail.
        EXPECT_EQ(script.Error().rfind(c.message, 0), 0u)
            << c.line << ": got '" << script.Error() << "'";
    }
}

TEST(Script, AMissingFileIsRefused) {
    auto script = game::Script::Load("/nonexistent/catseek/script.txt");
    ASSERT_FALSE(script);
    EXPECT_NE(script.Error().find("cannot read"), std::string::npos);
}

} // namespace
