/*
 * Sends each message to one spdlog console logger on stderr and then to the registered captures.
 * The logger and the list of captures live in a single state object, whose mutex every entry point
 * takes first, so lines reach the console and the captures in the same order. The level setters
 * change only the console logger's threshold.
 */
#include "platform/io/Log.h"

#include "platform/io/LogCapture.h"

#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

#include <memory>
#include <mutex>
#include <vector>

namespace Engine {
namespace {

struct LogState {
    std::mutex mutex;  // the consent SDK's completions may log from a worker thread
    std::shared_ptr<spdlog::logger> console;
    std::vector<LogCapture*> captures;

    LogState() {
        auto sink = std::make_shared<spdlog::sinks::stderr_color_sink_mt>();
        console = std::make_shared<spdlog::logger>("vorlane", sink);
        console->set_pattern("%^[%l]%$ %v");
        console->set_level(spdlog::level::info);
    }
};

LogState& State() {
    // Built on the first call, so code that logs during static initialisation finds it ready.
    static LogState state;
    return state;
}

spdlog::level::level_enum ToSpd(LogLevel level) {
    switch (level) {
        case LogLevel::Info: return spdlog::level::info;
        case LogLevel::Warning: return spdlog::level::warn;
        case LogLevel::Error: return spdlog::level::err;
    }
    return spdlog::level::info;
}

}  // namespace

void Log::Write(LogLevel level, std::string_view message) {
    LogState& state = State();
    std::lock_guard lock(state.mutex);
    // Passed as an argument, so braces in the message are printed as they stand.
    state.console->log(ToSpd(level), "{}", message);
    // Runs under the mutex, which is not recursive: a Record that logged would lock it twice.
    for (LogCapture* capture : state.captures) capture->Record(level, message);
}

void Log::SetConsoleLevel(LogLevel level) {
    LogState& state = State();
    std::lock_guard lock(state.mutex);
    state.console->set_level(ToSpd(level));
}

void Log::SilenceConsole() {
    LogState& state = State();
    std::lock_guard lock(state.mutex);
    state.console->set_level(spdlog::level::off);
}

void Log::AddCapture(LogCapture* capture) {
    LogState& state = State();
    std::lock_guard lock(state.mutex);
    state.captures.push_back(capture);
}

void Log::RemoveCapture(LogCapture* capture) {
    LogState& state = State();
    std::lock_guard lock(state.mutex);
    std::erase(state.captures, capture);
}

}  // namespace Engine
