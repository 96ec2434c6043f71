#pragma once

#include "platform/io/Log.h"

#include <string>
#include <string_view>
#include <vector>

namespace Engine {

struct LogLine {
    LogLevel level;
    std::string message;
};

// Records every log line written while it lives; tests read what the game logged.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<LogLine>& Lines() const { return lines_; }
    bool Contains(std::string_view text) const;                       // any level, substring
    bool Contains(LogLevel level, std::string_view text) const;
    int Count(LogLevel level) const;
    void Clear() { lines_.clear(); }

    // Called by the log for every line.
    void Record(LogLevel level, std::string_view message);

private:
    std::vector<LogLine> lines_;
};

}  // namespace Engine
