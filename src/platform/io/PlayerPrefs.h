#pragma once

#include <string>
#include <string_view>

namespace Engine {

// The player's persistent key-value preferences, kept in prefs.json in the data directory and, for
// the changes since it was last written, in the journal beside it (prefs.journal: one record per
// frame that changed something), which loading replays up to its first torn record. Values are
// typed: reading a key as another type than it was set with answers the default.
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

    // Writes everything into the file now, durably, and empties the journal; false (and a logged
    // error) when it could not be written.
    static bool Save();
    // Appends what changed since the last save to the journal, as one record; the frame loop calls it
    // at the end of every frame, so a crash of the game loses nothing already set. The journal is
    // fsynced (made safe from a power cut) every two seconds at most, and folded into the file when it
    // has grown long. After a failed save it retries at most once a second.
    static void FlushIfDirty();
    // Appends what is pending and fsyncs the journal: at quit.
    static bool SyncToDisk();
    // (Re)reads the file and the journal, dropping unsaved changes. Runs by itself on first use.
    static void Load();

    // Forgets everything in memory without writing; the next use loads from the data directory anew.
    static void ResetForTests();
};

}  // namespace Engine
