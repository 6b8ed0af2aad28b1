/*
 * Wraps a POSIX regex so that copies of a Pattern share one compiled form, which is freed when the
 * last copy goes.
 */
#include "game/driver/Pattern.h"

#include <regex.h>

namespace game {

struct Pattern::Compiled {
    regex_t re{};
    bool made = false;
    ~Compiled() {
        // regfree may only follow a regcomp that succeeded; made stays false when the expression
        // was refused.
        if (made) {
            regfree(&re);
        }
    }
};

engine::Result<Pattern> Pattern::Compile(const std::string& text) {
    auto compiled = std::make_shared<Pattern::Compiled>();
    int code = regcomp(&compiled->re, text.c_str(), REG_EXTENDED | REG_NOSUB);
    if (code != 0) {
        char why[256];
        regerror(code, &compiled->re, why, sizeof why);
        return engine::Result<Pattern>::Fail(why);
    }
    compiled->made = true;
    Pattern p;
    p.compiled = std::move(compiled);
    p.source = text;
    return p;
}

bool Pattern::Search(const std::string& text) const {
    return compiled && regexec(&compiled->re, text.c_str(), 0, nullptr, 0) == 0;
}

} // namespace game
