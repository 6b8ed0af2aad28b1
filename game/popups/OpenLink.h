#pragma once

#include <functional>
#include <string>

namespace game {

// Opens a web or store link with the desktop's handler (xdg-open), started with an argument
// vector, never through a shell, so no text of the link is ever run as a command.
class OpenLink {
public:
    // Replaces the desktop handler (tests record the links instead).
    static inline std::function<bool(const std::string&)> opener;

    // False (logged) for an empty link, one that is not http(s) or market, or a failed start.
    static bool Open(const std::string& url);
    static bool IsAllowed(const std::string& url);
};

} // namespace game
