// The protected store reading what a player (or a broken disk) left in its entries. Input lines: the key,
// the stored value text, the stored hash, a stored number, an old unprotected value. A value reads back
// only when it matches its hash; anything else answers the caller's default.
#include "FuzzSupport.h"

#include "platform/io/Paths.h"
#include "platform/io/PlayerPrefs.h"
#include "progression/CryptoHelper.h"
#include "progression/PlayerPrefsG.h"

#include <charconv>

using Engine::PlayerPrefs;

namespace {

// The literal is in two parts because a \x escape takes in every hex digit after it: joined, the
// "de" of "default" would become part of the character code.
constexpr std::string_view kDefault = "\x01" "default";
constexpr int kDefaultInt = -424242;

// The name under which the store keeps a key's value. HashOf does the same to a value, and a
// number is hashed as its decimal text, so the checks can work out the names and hashes
// themselves.
std::string EntryName(std::string_view key) { return CryptoHelper::GetMd5SumHash(PlayerPrefsG::ConstructEncryption(key)); }
std::string HashOf(std::string_view text) { return CryptoHelper::GetMd5SumHash(PlayerPrefsG::ConstructEncryption(text)); }

// Takes a leading number, so "12abc" gives 12. An empty field, other text or a number too big for
// an int, such as 99999999999, goes on to the mixing below, so each input still gives a fixed int.
// That is done in unsigned arithmetic, where overflow wraps round by definition.
int NumberIn(std::string_view text) {
    int n = 0;
    if (std::from_chars(text.data(), text.data() + text.size(), n).ec == std::errc()) return n;
    uint32_t bits = 2166136261u;  // not a number: any int the bytes stand for
    for (const char c : text) bits = (bits ^ static_cast<unsigned char>(c)) * 16777619u;
    return static_cast<int>(bits);
}

void CheckCrypto(std::string_view bytes, int number) {
    FUZZ_CHECK(CryptoHelper::DecryptString(CryptoHelper::EncryptString(bytes)) == bytes, "strings decrypt to what was encrypted");
    const std::string shuffled = CryptoHelper::SmartShuffleText(bytes);
    // Bytes after the last whole chunk of four are dropped: 10 bytes give 8. The next check
    // therefore compares with the first 8 bytes of the input only.
    FUZZ_CHECK(shuffled.size() == bytes.size() / 4 * 4, "the shuffle keeps whole chunks");
    FUZZ_CHECK(CryptoHelper::SmartShuffleText(shuffled) == bytes.substr(0, shuffled.size()), "the shuffle is its own inverse");
    // Several texts can stand for the same bytes: "QQ==" and "QR==" both hold "A", but encoding
    // gives only the first. The decoder must refuse the second, or this check fails.
    if (const auto decoded = CryptoHelper::Base64Decode(bytes))
        FUZZ_CHECK(CryptoHelper::Base64Encode(*decoded) == bytes, "only canonical Base64 decodes");
    // The store's own password, one taken from the input, and the two extremes, no bits set and
    // all bits set.
    for (const int password : {PlayerPrefsG::password(), number, 0, -1})
        FUZZ_CHECK(CryptoHelper::DecryptInt(CryptoHelper::EncryptInt(number, password), password) == number,
              "numbers decrypt to what was encrypted");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool ready = [] {
        const std::filesystem::path dir = FuzzSupport::Scratch::Path() / "data";
        FuzzSupport::Scratch::Clear(dir);
        Engine::Paths::SetDataDirectory(dir);  // never written: nothing here saves
        return true;
    }();
    (void)ready;
    PlayerPrefs::ResetForTests();
    const auto fields = FuzzSupport::Fields(FuzzSupport::AsText(data, size));
    const std::string key(FuzzSupport::Field(fields, 0));
    const std::string_view storedText = FuzzSupport::Field(fields, 1);
    const std::string_view storedHash = FuzzSupport::Field(fields, 2);
    const int storedNumber = NumberIn(FuzzSupport::Field(fields, 3));
    const std::string_view oldValue = FuzzSupport::Field(fields, 4);
    CheckCrypto(FuzzSupport::AsText(data, size), storedNumber);
    CheckCrypto(storedText, storedNumber);

    const std::string valueEntry = EntryName(key);
    const std::string hashEntry = EntryName(key + "_hash");

    // These go straight into the preferences, past the store, as an edited file would; the read
    // through PlayerPrefsG then has to judge them.
    PlayerPrefs::SetString(valueEntry, storedText);
    PlayerPrefs::SetString(hashEntry, storedHash);
    const std::string text = PlayerPrefsG::GetString(key, kDefault);
    // The default means the entry was refused, which is allowed here. Any other answer must be
    // what the stored text decrypts to, and its hash must be the stored one.
    if (text != kDefault)
        FUZZ_CHECK(CryptoHelper::DecryptString(storedText) == text && HashOf(text) == storedHash,
              "a stored text reads back only with its own hash");

    // Takes the text's place in the same entry and is judged by the same stored hash, this time
    // against the hash of the number's decimal text.
    PlayerPrefs::SetInt(valueEntry, storedNumber);
    const int number = PlayerPrefsG::GetInt(key, kDefaultInt);
    if (number != kDefaultInt)
        FUZZ_CHECK(CryptoHelper::EncryptInt(number, PlayerPrefsG::password()) == storedNumber &&
                  HashOf(std::to_string(number)) == storedHash,
              "a stored number reads back only with its own hash");

    // What the store writes itself always reads back.
    PlayerPrefsG::SetString(key, oldValue);
    FUZZ_CHECK(PlayerPrefsG::GetString(key, kDefault) == oldValue && PlayerPrefsG::HasKey(key), "a text written reads back");
    // Written over the text under the same key, so the value and its hash must both be replaced
    // for the number to read back.
    PlayerPrefsG::SetInt(key, storedNumber);
    FUZZ_CHECK(PlayerPrefsG::GetInt(key, kDefaultInt) == storedNumber, "a number written reads back");

    // An old build's plain entry moves into the protected form once, keeping its value.
    PlayerPrefsG::DeleteKey(key);
    SecurityStoredData settings;
    // Prefix, suffix and password stay as they are, so valueEntry and hashEntry, worked out above,
    // still name this key's entries.
    settings.SetData(PlayerPrefsG::prefix(), PlayerPrefsG::suffix(), PlayerPrefsG::password(), true);
    PlayerPrefsG::Configure(settings);
    PlayerPrefs::SetString(key, oldValue);
    // If the key is itself the name of one of its protected entries, the plain value was written
    // over that entry and there is no separate old value to take over, so the checks are skipped.
    const bool plainKeyIsAnEntry = key == valueEntry || key == hashEntry;
    if (!plainKeyIsAnEntry) {
        FUZZ_CHECK(PlayerPrefsG::GetString(key, kDefault) == oldValue, "an old text is taken over");
        // The read above must have removed the plain entry, so this second read can only be
        // answered from the protected one.
        FUZZ_CHECK(!PlayerPrefs::HasKey(key) && PlayerPrefsG::GetString(key, kDefault) == oldValue, "and moved for good");
    }
    // The configuration outlasts this call, so conversion is turned off again; left on, it would
    // change how the next input's entries are read.
    settings.convertUnsecuredData = false;
    PlayerPrefsG::Configure(settings);
    PlayerPrefs::ResetForTests();
    return 0;
}
