/*
 * Collects log lines in memory by registering itself with the log from construction to
 * destruction, then answers searches and counts over them.
 */
#include "platform/io/LogCapture.h"

#include <algorithm>

namespace Engine {

LogCapture::LogCapture() { Log::AddCapture(this); }

LogCapture::~LogCapture() { Log::RemoveCapture(this); }

void LogCapture::Record(LogLevel level, std::string_view message) {
    // The view may point into a formatted string that dies after the write, so the text is copied.
    lines_.push_back({level, std::string(message)});
}

bool LogCapture::Contains(std::string_view text) const {
    // An empty text matches as soon as one line is recorded.
    return std::any_of(lines_.begin(), lines_.end(),
                       [&](const LogLine& l) { return l.message.find(text) != std::string::npos; });
}

bool LogCapture::Contains(LogLevel level, std::string_view text) const {
    return std::any_of(lines_.begin(), lines_.end(), [&](const LogLine& l) {
        return l.level == level && l.message.find(text) != std::string::npos;
    });
}

int LogCapture::Count(LogLevel level) const {
    return static_cast<int>(
        std::count_if(lines_.begin(), lines_.end(), [&](const LogLine& l) { return l.level == level; }));
}

}  // namespace Engine
