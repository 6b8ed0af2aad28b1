/*
 * Copies log lines into a vector through a sink that stays registered for the object's lifetime,
 * and answers searches and counts from that vector.
 */
#include "tests/support/CapturedLog.h"

#include <algorithm>

namespace testsupport {

CapturedLog::CapturedLog() {
    // The sink captures this, so the destructor has to remove it: a line logged afterwards would
    // be pushed into a dead object.
    sinkId = engine::Log::AddSink([this](engine::LogLevel level, std::string_view text) {
        lines.push_back({level, std::string(text)});
    });
}

CapturedLog::~CapturedLog() {
    engine::Log::RemoveSink(sinkId);
}

bool CapturedLog::Contains(const std::string& fragment) const {
    return std::any_of(lines.begin(), lines.end(),
                       [&](const Line& l) { return l.text.find(fragment) != std::string::npos; });
}

bool CapturedLog::Contains(engine::LogLevel level, const std::string& fragment) const {
    return std::any_of(lines.begin(), lines.end(), [&](const Line& l) {
        return l.level == level && l.text.find(fragment) != std::string::npos;
    });
}

int CapturedLog::Count(engine::LogLevel level) const {
    return static_cast<int>(
        std::count_if(lines.begin(), lines.end(), [&](const Line& l) { return l.level == level; }));
}

} // namespace testsupport
