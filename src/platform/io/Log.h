#pragma once

#include <fmt/format.h>

#include <string_view>

namespace Engine {

enum class LogLevel { Info, Warning, Error };

// The engine's log: three levels, one line per message. Messages quoted by the game's rules are
// passed through unchanged.
class Log {
public:
    static void Write(LogLevel level, std::string_view message);

    static void Info(std::string_view message) { Write(LogLevel::Info, message); }
    static void Warning(std::string_view message) { Write(LogLevel::Warning, message); }
    static void Error(std::string_view message) { Write(LogLevel::Error, message); }

    template <typename... Args>
    static void Info(fmt::format_string<Args...> f, Args&&... args) {
        Write(LogLevel::Info, fmt::format(f, std::forward<Args>(args)...));
    }
    template <typename... Args>
    static void Warning(fmt::format_string<Args...> f, Args&&... args) {
        Write(LogLevel::Warning, fmt::format(f, std::forward<Args>(args)...));
    }
    template <typename... Args>
    static void Error(fmt::format_string<Args...> f, Args&&... args) {
        Write(LogLevel::Error, fmt::format(f, std::forward<Args>(args)...));
    }

    // Lowest level written to the console (captures see everything); the headless runner and
    // benchmarks quieten the console with it.
    static void SetConsoleLevel(LogLevel level);
    // Nothing reaches the console (captures still see everything): the fuzz targets feed thousands of
    // inputs a second that are meant to be logged about.
    static void SilenceConsole();

private:
    friend class LogCapture;
    static void AddCapture(class LogCapture* capture);
    static void RemoveCapture(class LogCapture* capture);
};

}  // namespace Engine
