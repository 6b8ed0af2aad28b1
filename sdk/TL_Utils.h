#pragma once

#include "engine/base/Log.h"

#include <string_view>

namespace sdk {

// The SDK layer's log line and its small conversions.
class TL_Utils {
public:
    static constexpr std::string_view PREFIX = "====> Tallora SDK: ";

    // Prefixed with PREFIX; Info is the plain level, Warning the warning level, anything else an
    // error.
    static void Log(std::string_view message, engine::LogLevel type = engine::LogLevel::Info);
    // True exactly when the lower-cased text is "true".
    static bool StringToBool(std::string_view text);
    static bool IntToBool(int n) { return n == 1; }
    static int BoolToInt(bool b) { return b ? 1 : 0; }
};

} // namespace sdk
