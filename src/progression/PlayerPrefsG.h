#pragma once

#include "progression/SecurityStoredData.h"

#include <functional>
#include <map>
#include <string>
#include <string_view>

// Preferences that detect a casual edit of the preferences file. A value is kept under an entry named
// by a hash of the key, beside an entry holding a hash of the value; a value that does not match its
// hash reads as the caller's default. Main thread only.
class PlayerPrefsG {
public:
    static void SetInt(std::string_view key, int value);
    static int GetInt(std::string_view key, int defaultValue);
    static void SetString(std::string_view key, std::string_view value);
    static std::string GetString(std::string_view key, std::string_view defaultValue);
    static bool HasKey(std::string_view key);
    static void DeleteKey(std::string_view key);

    // prefix + separator + key + suffix: the text every entry name and value hash is taken over.
    static std::string ConstructEncryption(std::string_view key);

    static const std::string& prefix();
    static const std::string& suffix();
    static int password();
    static bool convertUnsecuredData();
    static std::string salt();

    // Copies the built-in settings into the store (settings.json cannot change them).
    static void GetScriptableInstance();
    // Uses these settings from now on; tests switch migration on with it. The separator stays.
    static void Configure(const SecurityStoredData& data);

    // Move a plain entry written by an older build into the protected form.
    static int ConvertOldIntData(std::string_view key);
    static std::string ConvertOldStringData(std::string_view key);

private:
    // The two entry names of a key, worked out once per key and settings.
    struct EntryNames {
        std::string value;
        std::string hash;
    };

    static void EnsureLoaded();
    static void Apply(const SecurityStoredData& data);
    static std::string ValueEntry(std::string_view key);
    static std::string HashEntry(std::string_view key);
    static std::string HashOf(std::string_view text);
    // HashOf into `out`, through scratch text that keeps its capacity: the wallet reads and writes its
    // protected numbers on every pickup, and that allocates nothing once warm.
    static void HashOf(std::string_view text, std::string& out);
    static const EntryNames& NamesOf(std::string_view key);
    static bool ShouldMigrate(std::string_view key, const std::string& valueEntry, const std::string& hashEntry);

    static inline std::string _prefix;
    static inline std::string _suffix;
    static inline std::string _separator;
    static inline int _password = 0;
    static inline bool _convertUnsecuredData = false;
    static inline bool dataLoaded = false;
    static inline std::map<std::string, EntryNames, std::less<>> _names;
    static inline std::string _text, _hash, _stored;  // scratch of the per-pickup path
};
