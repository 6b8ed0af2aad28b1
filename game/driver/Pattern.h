#pragma once

#include "engine/base/Result.h"

#include <memory>
#include <string>

namespace game {

// A regular expression of the scripts (POSIX extended syntax), searched anywhere in a text.
class Pattern {
public:
    // Fails with the compiler's message for a bad expression.
    static engine::Result<Pattern> Compile(const std::string& text);
    bool Search(const std::string& text) const;
    const std::string& Text() const { return source; }

private:
    struct Compiled;
    std::shared_ptr<Compiled> compiled;
    std::string source;
};

} // namespace game
