#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <system_error>
#include <unistd.h>
#include <vector>

// What every fuzz target shares: invariants that stop the run with their reason, a scratch folder for
// the targets that go through files, and ways to cut an input into fields. A macro, for the place of
// the broken invariant in the report.
#define FUZZ_CHECK(holds, what)                                               \
    do {                                                                      \
        if (!(holds)) ::FuzzSupport::Fail(__FILE__, __LINE__, what);          \
    } while (false)

namespace FuzzSupport {

// A broken invariant aborts, so libFuzzer and the sanitizers report it like a crash and keep the input.
inline void Fail(const char* file, int line, std::string_view what) {
    std::fprintf(stderr, "%s:%d: invariant broken: %.*s\n", file, line, static_cast<int>(what.size()), what.data());
    std::abort();
}

inline std::string_view AsText(const uint8_t* data, size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

// Lines without their breaks; a final break adds no empty field.
inline std::vector<std::string_view> Fields(std::string_view text) {
    std::vector<std::string_view> fields;
    while (!text.empty()) {
        const size_t end = text.find('\n');
        fields.push_back(text.substr(0, end));
        if (end == std::string_view::npos) break;
        text.remove_prefix(end + 1);
    }
    return fields;
}

inline std::string_view Field(const std::vector<std::string_view>& fields, size_t i) {
    return i < fields.size() ? fields[i] : std::string_view{};
}

inline bool IsValidUtf8(std::string_view s) {
    const auto b = [&](size_t i) { return static_cast<unsigned char>(s[i]); };
    for (size_t i = 0; i < s.size();) {
        const unsigned char c = b(i);
        const size_t n = c < 0x80 ? 1 : c >= 0xC2 && c < 0xE0 ? 2 : c >= 0xE0 && c < 0xF0 ? 3 : c >= 0xF0 && c <= 0xF4 ? 4 : 0;
        if (n == 0 || i + n > s.size()) return false;
        for (size_t k = 1; k < n; ++k)
            if ((b(i + k) & 0xC0) != 0x80) return false;
        if (n == 3 && ((c == 0xE0 && b(i + 1) < 0xA0) || (c == 0xED && b(i + 1) >= 0xA0))) return false;
        if (n == 4 && ((c == 0xF0 && b(i + 1) < 0x90) || (c == 0xF4 && b(i + 1) >= 0x90))) return false;
        i += n;
    }
    return true;
}

// A folder of this process, in memory where the system has /dev/shm (the targets write and fsync a file
// per input), removed when the process ends normally.
class Scratch {
public:
    static const std::filesystem::path& Path() {
        static Scratch scratch;
        return scratch.path_;
    }

    static void Write(const std::filesystem::path& file, std::string_view contents) {
        std::ofstream(file, std::ios::binary | std::ios::trunc).write(contents.data(), static_cast<std::streamsize>(contents.size()));
    }

    static std::string Read(const std::filesystem::path& file) {
        std::ifstream in(file, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    // Empties a folder of the scratch space, creating it if need be.
    static void Clear(const std::filesystem::path& dir) {
        std::error_code error;
        std::filesystem::remove_all(dir, error);
        std::filesystem::create_directories(dir, error);
    }

private:
    Scratch() {
        std::error_code error;
        const std::filesystem::path shm = "/dev/shm";
        const std::filesystem::path base = std::filesystem::is_directory(shm, error) ? shm : std::filesystem::temp_directory_path();
        std::string pattern = (base / "vorlane-fuzz-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) Fail(__FILE__, __LINE__, "no scratch folder");
        path_ = pattern;
    }
    ~Scratch() {
        std::error_code error;
        std::filesystem::remove_all(path_, error);
    }

    std::filesystem::path path_;
};

}  // namespace FuzzSupport
