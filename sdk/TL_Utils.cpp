/*
 * Writes log lines under the SDK layer's prefix at the level asked for, and tests text for the
 * word "true" without copying it.
 */
#include "sdk/TL_Utils.h"

#include <cctype>
#include <string>

namespace sdk {

void TL_Utils::Log(std::string_view message, engine::LogLevel type) {
    std::string line(PREFIX);
    line += message;
    switch (type) {
    case engine::LogLevel::Info:
        engine::Log::Info(line);
        break;
    case engine::LogLevel::Warning:
        engine::Log::Warning(line);
        break;
    default:
        engine::Log::Error(line);
        break;
    }
}

bool TL_Utils::StringToBool(std::string_view text) {
    static constexpr std::string_view TRUE_WORD = "true";
    if (text.size() != TRUE_WORD.size()) {
        return false;
    }
    for (std::size_t i = 0; i < text.size(); ++i) {
        // std::tolower is undefined for negative values other than EOF, so a char outside ASCII
        // has to pass through unsigned char first.
        if (std::tolower(static_cast<unsigned char>(text[i])) != TRUE_WORD[i]) {
            return false;
        }
    }
    return true;
}

} // namespace sdk
