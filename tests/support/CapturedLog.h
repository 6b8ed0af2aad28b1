#pragma once

#include "engine/base/Log.h"

#include <string>
#include <vector>

namespace testsupport {

// Records every log line while it lives; tests assert on what the game logged.
class CapturedLog {
public:
    struct Line {
        engine::LogLevel level;
        std::string text;
    };

    CapturedLog();
    ~CapturedLog();
    CapturedLog(const CapturedLog&) = delete;
    CapturedLog& operator=(const CapturedLog&) = delete;

    const std::vector<Line>& Lines() const { return lines; }
    // Whether some line contains `fragment` (at the given level, when one is given).
    bool Contains(const std::string& fragment) const;
    bool Contains(engine::LogLevel level, const std::string& fragment) const;
    int Count(engine::LogLevel level) const;
    void Clear() { lines.clear(); }

private:
    int sinkId;
    std::vector<Line> lines;
};

} // namespace testsupport
