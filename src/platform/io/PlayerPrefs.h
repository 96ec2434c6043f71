#pragma once

#include <string>
#include <string_view>

namespace Engine {

// The player's persistent key-value preferences, kept in prefs.json in the data directory.
// Values are typed: reading a key as another type than it was set with answers the default.
// Safe to call from any thread (the consent region lookup writes from the consent SDK's thread).
class PlayerPrefs {
public:
    static int GetInt(std::string_view key, int defaultValue = 0);
    static void SetInt(std::string_view key, int value);
    static float GetFloat(std::string_view key, float defaultValue = 0);
    static void SetFloat(std::string_view key, float value);
    static std::string GetString(std::string_view key, std::string_view defaultValue = "");
    // The same into `out`, which keeps its capacity, for callers that read a text on every frame.
    static void GetString(std::string_view key, std::string_view defaultValue, std::string& out);
    static void SetString(std::string_view key, std::string_view value);

    static bool HasKey(std::string_view key);
    static void DeleteKey(std::string_view key);
    static void DeleteAll();

    // Writes the file now; false (and a logged error) when it could not be written.
    static bool Save();
    // Writes the file if anything changed since the last write; the frame loop calls it at the end of
    // every frame, so a crash of the game loses nothing already set. These writes are fsynced (made safe
    // from a power cut) every two seconds at most. After a failed write it retries at most once a second.
    static void FlushIfDirty();
    // Writes what is pending and fsyncs it: at quit.
    static bool SyncToDisk();
    // (Re)reads the file, dropping unsaved changes. Runs by itself on first use.
    static void Load();

    // Forgets everything in memory without writing; the next use loads from the data directory anew.
    static void ResetForTests();
};

}  // namespace Engine
