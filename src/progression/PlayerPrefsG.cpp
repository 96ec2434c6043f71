/*
 * Wraps the plain preferences so that a key becomes two entries with hashed names: the encrypted
 * value and a hash of the plain value. Reads decrypt, hash the result again and return the default
 * when the hashes differ. Settings load on first use and feed both names and hashes, so after a
 * change of prefix or suffix older entries are no longer found.
 */
#include "progression/PlayerPrefsG.h"

#include "platform/io/PlayerPrefs.h"
#include "platform/crypto/Md5.h"
#include "progression/CryptoHelper.h"

#include <optional>

using Engine::PlayerPrefs;

void PlayerPrefsG::EnsureLoaded() {
    if (dataLoaded) return;
    dataLoaded = true;
    GetScriptableInstance();
}

void PlayerPrefsG::GetScriptableInstance() {
    SecurityStoredData::RefuseChangedBuildSettings();
    _separator = SecurityStoredData::DEFAULT_SEPARATOR;
    Apply(SecurityStoredData());
}

void PlayerPrefsG::Configure(const SecurityStoredData& data) {
    // Loading first keeps a later EnsureLoaded from replacing these settings with the defaults; it
    // also sets the separator, which Apply leaves alone.
    EnsureLoaded();
    Apply(data);
}

void PlayerPrefsG::Apply(const SecurityStoredData& data) {
    _prefix = data.prefix;
    _suffix = data.suffix;
    _password = data.password;
    _convertUnsecuredData = data.convertUnsecuredData;
    _names.clear();  // named after the old settings
}

const std::string& PlayerPrefsG::prefix() {
    EnsureLoaded();
    return _prefix;
}

const std::string& PlayerPrefsG::suffix() {
    EnsureLoaded();
    return _suffix;
}

int PlayerPrefsG::password() {
    EnsureLoaded();
    return _password;
}

bool PlayerPrefsG::convertUnsecuredData() {
    EnsureLoaded();
    return _convertUnsecuredData;
}

std::string PlayerPrefsG::salt() { return ConstructEncryption(""); }

// Prefix "p", separator "-", key "k" and suffix "s" give "p-ks"; nothing separates the key from
// the suffix.
std::string PlayerPrefsG::ConstructEncryption(std::string_view key) {
    EnsureLoaded();
    std::string text;
    text.reserve(_prefix.size() + _separator.size() + key.size() + _suffix.size());
    text.append(_prefix).append(_separator).append(key).append(_suffix);
    return text;
}

std::string PlayerPrefsG::HashOf(std::string_view text) {
    return CryptoHelper::GetMd5SumHash(ConstructEncryption(text));
}

// Builds its text in the shared _text buffer, which is cleared first, so the argument must not
// point into it.
void PlayerPrefsG::HashOf(std::string_view text, std::string& out) {
    EnsureLoaded();
    _text.clear();
    _text.append(_prefix).append(_separator).append(text).append(_suffix);
    Engine::Md5::Hex(_text, out);
}

// Spares the integer methods two MD5 runs once a key is known. The returned reference ends when
// Apply clears the cache.
const PlayerPrefsG::EntryNames& PlayerPrefsG::NamesOf(std::string_view key) {
    EnsureLoaded();
    auto it = _names.find(key);
    if (it == _names.end()) it = _names.emplace(std::string(key), EntryNames{ValueEntry(key), HashEntry(key)}).first;
    return it->second;
}

std::string PlayerPrefsG::ValueEntry(std::string_view key) { return HashOf(key); }

std::string PlayerPrefsG::HashEntry(std::string_view key) { return HashOf(std::string(key) + "_hash"); }

// Either protected entry being present blocks the conversion, so a leftover plain value cannot
// overwrite it.
bool PlayerPrefsG::ShouldMigrate(std::string_view key, const std::string& valueEntry, const std::string& hashEntry) {
    return convertUnsecuredData() && PlayerPrefs::HasKey(key) && !PlayerPrefs::HasKey(valueEntry) &&
           !PlayerPrefs::HasKey(hashEntry);
}

void PlayerPrefsG::SetInt(std::string_view key, int value) {
    const EntryNames& names = NamesOf(key);
    // The hash covers the plain number, so GetInt has to decrypt before it can compare.
    HashOf(std::to_string(value), _hash);
    PlayerPrefs::SetInt(names.value, CryptoHelper::EncryptInt(value, password()));
    PlayerPrefs::SetString(names.hash, _hash);
}

int PlayerPrefsG::GetInt(std::string_view key, int defaultValue) {
    const EntryNames& names = NamesOf(key);
    if (ShouldMigrate(key, names.value, names.hash)) return ConvertOldIntData(key);
    // A missing entry reads as 0 and still decrypts to some number; with its hash missing too, the
    // comparison below yields the default.
    const int value = CryptoHelper::DecryptInt(PlayerPrefs::GetInt(names.value, 0), password());
    HashOf(std::to_string(value), _hash);
    // An empty expected hash (MD5 unavailable) would match a missing hash entry.
    if (_hash.empty()) return defaultValue;
    PlayerPrefs::GetString(names.hash, "", _stored);
    return _stored == _hash ? value : defaultValue;
}

void PlayerPrefsG::SetString(std::string_view key, std::string_view value) {
    const std::string valueEntry = ValueEntry(key);
    const std::string hashEntry = HashEntry(key);
    const std::string hash = HashOf(value);
    PlayerPrefs::SetString(valueEntry, CryptoHelper::EncryptString(value));
    PlayerPrefs::SetString(hashEntry, hash);
}

std::string PlayerPrefsG::GetString(std::string_view key, std::string_view defaultValue) {
    const std::string valueEntry = ValueEntry(key);
    const std::string hashEntry = HashEntry(key);
    if (ShouldMigrate(key, valueEntry, hashEntry)) return ConvertOldStringData(key);
    // The fallback is encrypted so that a missing entry passes through the same decryption as a
    // stored one.
    const std::optional<std::string> value =
        CryptoHelper::DecryptString(PlayerPrefs::GetString(valueEntry, CryptoHelper::EncryptString(defaultValue)));
    if (!value) return std::string(defaultValue);
    const std::string expected = HashOf(*value);
    if (expected.empty() || PlayerPrefs::GetString(hashEntry, "") != expected) return std::string(defaultValue);
    return *value;
}

// Checks presence only; the hash is compared when the value is read.
bool PlayerPrefsG::HasKey(std::string_view key) {
    const std::string valueEntry = ValueEntry(key);
    const std::string hashEntry = HashEntry(key);
    if (ShouldMigrate(key, valueEntry, hashEntry)) return true;
    return PlayerPrefs::HasKey(valueEntry) && PlayerPrefs::HasKey(hashEntry);
}

void PlayerPrefsG::DeleteKey(std::string_view key) {
    // The plain entry must go too, or the next read with conversion on would bring the old value
    // back.
    PlayerPrefs::DeleteKey(key);
    PlayerPrefs::DeleteKey(ValueEntry(key));
    PlayerPrefs::DeleteKey(HashEntry(key));
}

int PlayerPrefsG::ConvertOldIntData(std::string_view key) {
    const int value = PlayerPrefs::GetInt(key, 0);
    // The protected copy is written before the plain one is deleted; once it exists, ShouldMigrate
    // is false and later reads take the normal path.
    SetInt(key, value);
    PlayerPrefs::DeleteKey(key);
    return value;
}

std::string PlayerPrefsG::ConvertOldStringData(std::string_view key) {
    std::string value = PlayerPrefs::GetString(key, "");
    SetString(key, value);
    PlayerPrefs::DeleteKey(key);
    return value;
}
