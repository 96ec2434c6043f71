/*
 * Checks a preference store that keeps integers and strings under hashed names on top of the plain
 * preferences. The tests write through PlayerPrefsG, then read or alter the raw entries through
 * PlayerPrefs, so both the stored form and the reaction to edited data are covered. A value
 * occupies two raw entries, one for the scrambled value and one for a hash of its plain text, and
 * a read must find both in agreement or it returns the caller's default. The settings are shared
 * static state, which the base fixture loads again before and after each test.
 */
#include "progression/PlayerPrefsG.h"

#include "platform/crypto/Md5.h"
#include "platform/io/LogCapture.h"
#include "platform/io/PlayerPrefs.h"
#include "platform/io/Settings.h"
#include "progression/CryptoHelper.h"
#include "progression/StoreFixture.h"
#include "support/AllocationProbe.h"

#include <gtest/gtest.h>

#include <bit>
#include <climits>
#include <cstdint>
#include <filesystem>

using Engine::PlayerPrefs;

namespace {

// The stored form, built here by hand from the chosen settings so the format is pinned.
std::string Constructed(const std::string& text) { return "marigolds copper " + text + "thunderclap"; }
std::string ValueEntry(const std::string& key) { return Engine::Md5::Hex(Constructed(key)); }
// The "_hash" mark joins the key before the suffix is added, so the hashed text for "k" is
// "marigolds copper k_hashthunderclap". Placed after the suffix it would name a different entry.
std::string HashEntry(const std::string& key) { return Engine::Md5::Hex(Constructed(key + "_hash")); }

class PlayerPrefsGTest : public ProgressionTests::StoreFixture {
protected:
    // Only the migration switch differs from the defaults, so entries keep the names that
    // ValueEntry and HashEntry compute. The switch stays on until the settings are loaded again,
    // which the fixture's TearDown does.
    void EnableMigration() {
        SecurityStoredData data;
        data.convertUnsecuredData = true;
        PlayerPrefsG::Configure(data);
    }
};

}  // namespace

TEST_F(PlayerPrefsGTest, SettingsAreTheBuiltInOnes) {
    EXPECT_EQ(PlayerPrefsG::prefix(), "marigolds");
    EXPECT_EQ(PlayerPrefsG::suffix(), "thunderclap");
    EXPECT_EQ(PlayerPrefsG::password(), 1493071559);
    EXPECT_FALSE(PlayerPrefsG::convertUnsecuredData());
    EXPECT_EQ(PlayerPrefsG::salt(), "marigolds copper thunderclap");
    // The built-in fallback is the same choice.
    const SecurityStoredData defaults;
    // A default-constructed SecurityStoredData has to agree with the loaded settings, because
    // EnableMigration and any other caller that changes one field relies on the rest matching the
    // existing entries.
    EXPECT_EQ(defaults.prefix, PlayerPrefsG::prefix());
    EXPECT_EQ(defaults.suffix, PlayerPrefsG::suffix());
    EXPECT_EQ(defaults.password, PlayerPrefsG::password());
    EXPECT_STREQ(SecurityStoredData::DEFAULT_SEPARATOR, " copper ");
}

// Saved progress is keyed and hashed with the four settings: settings.json may restate them, but a
// value that differs is refused, loudly, and the stored gems still read back.
TEST_F(PlayerPrefsGTest, TheBuildSettingsCannotChangeTheStore) {
    // Written once, before the loop. Each case reads this same entry back, so a changed prefix,
    // suffix, separator or password would show up as the default 0 instead of 77.
    PlayerPrefsG::SetInt("PlayerOwnedGems", 77);
    const std::string shipped = R"("secureStorePrefix": "marigolds", "secureStoreSuffix": "thunderclap",
                                   "secureStoreSeparator": " copper ", "secureStorePassword": 1493071559)";
    const struct {
        const char* name;
        std::string settings;
        const char* refused;
    } cases[] = {
        {"shipped values", "{" + shipped + "}", nullptr},
        {"none named", "{}", nullptr},
        {"prefix", R"({"secureStorePrefix": "lanterns"})", "secureStorePrefix"},
        {"suffix", R"({"secureStoreSuffix": "quietly"})", "secureStoreSuffix"},
        {"separator", R"({"secureStoreSeparator": " tin "})", "secureStoreSeparator"},
        {"password", R"({"secureStorePassword": 24681357})", "secureStorePassword"},
    };
    EngineTests::TempDir assets;
    Engine::Paths::SetAssetsDirectory(assets.Path());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        assets.Write("settings.json", c.settings);
        Engine::Settings::Reload();
        // Capturing starts after Reload, so the counts below cover just what GetScriptableInstance
        // logs about the settings it was given.
        Engine::LogCapture log;
        PlayerPrefsG::GetScriptableInstance();
        if (c.refused) {
            ASSERT_EQ(log.Count(Engine::LogLevel::Error), 1);
            const std::string& line = log.Lines().back().message;
            EXPECT_NE(line.find(c.refused), std::string::npos) << line;
            // The message names the setting but must not carry the refused password. The number
            // searched for is the one from the password case, so the check has its effect there.
            EXPECT_EQ(line.find("24681357"), std::string::npos) << "a key in the log: " << line;
        } else {
            EXPECT_TRUE(log.Lines().empty());
        }
        EXPECT_EQ(PlayerPrefsG::salt(), "marigolds copper thunderclap");
        EXPECT_EQ(PlayerPrefsG::password(), 1493071559);
        EXPECT_EQ(PlayerPrefsG::GetInt("PlayerOwnedGems", 0), 77);
    }
    // The assets directory is process-wide, so it is put back and the settings are read again
    // before the temporary directory goes out of scope. Later tests would otherwise see the last
    // case's file.
    Engine::Paths::SetAssetsDirectory({});
    Engine::Settings::Reload();
}

TEST_F(PlayerPrefsGTest, StoredFormOfAnIntegerIsPinned) {
    PlayerPrefsG::SetInt("PlayerOwnedGems", 1234);
    const std::string valueEntry = ValueEntry("PlayerOwnedGems");
    const std::string hashEntry = HashEntry("PlayerOwnedGems");
    EXPECT_EQ(valueEntry, "e680eced90cf4c34fbf3d031ec9b5c88");
    EXPECT_EQ(hashEntry, "53d25c74c22d22d76ef7b84947c30ae0");
    // rotl(1234, 1493071559 mod 32 = 7) xor 1493071559
    const int scrambled = static_cast<int>(std::rotl(1234u, 7) ^ 1493071559u);
    // 1234 has no bits near the top, so rotating left by 7 is the same as multiplying by 128 and
    // gives 157952. XOR with the password then gives 1492918215.
    EXPECT_EQ(scrambled, 1492918215);
    EXPECT_EQ(PlayerPrefs::GetInt(valueEntry, 0), scrambled);
    // The hash covers the decimal text of the plain number, not the scrambled one: the hashed text
    // is "marigolds copper 1234thunderclap".
    EXPECT_EQ(PlayerPrefs::GetString(hashEntry, ""), Engine::Md5::Hex(Constructed("1234")));
    EXPECT_EQ(PlayerPrefs::GetString(hashEntry, ""), "003937d75c7f746c2b7c1950fed90bca");
    EXPECT_FALSE(PlayerPrefs::HasKey("PlayerOwnedGems"));  // the key itself is never stored
    EXPECT_EQ(PlayerPrefsG::GetInt("PlayerOwnedGems", 0), 1234);
}

TEST_F(PlayerPrefsGTest, StoredFormOfAStringIsPinned) {
    PlayerPrefsG::SetString("Nickname", "héllo wörld");
    EXPECT_EQ(PlayerPrefs::GetString(ValueEntry("Nickname"), ""), "vxGbpOMasJntDfHIZA==");
    EXPECT_EQ(PlayerPrefs::GetString(HashEntry("Nickname"), ""), Engine::Md5::Hex(Constructed("héllo wörld")));
    EXPECT_EQ(PlayerPrefsG::GetString("Nickname", "x"), "héllo wörld");
    // The value hash ignores the key: the same value hashes alike under every key.
    PlayerPrefsG::SetString("Other", "héllo wörld");
    EXPECT_EQ(PlayerPrefs::GetString(HashEntry("Other"), ""), PlayerPrefs::GetString(HashEntry("Nickname"), ""));
}

TEST_F(PlayerPrefsGTest, FreshInstallReadsDefaultsAndWritesNothing) {
    EXPECT_EQ(PlayerPrefsG::GetInt("PlayerOwnedGems", 0), 0);
    EXPECT_EQ(PlayerPrefsG::GetInt("CoinsLevelKey", 1), 1);
    EXPECT_EQ(PlayerPrefsG::GetString("Nickname", "guest"), "guest");
    EXPECT_FALSE(PlayerPrefsG::HasKey("PlayerOwnedGems"));
    // A flush writes the file if anything marked the preferences as changed. That no file appears
    // shows that reading a missing key doesn't store the default it returns.
    PlayerPrefs::FlushIfDirty();
    EXPECT_FALSE(std::filesystem::exists(dataDir.Path() / "prefs.json"));
}

TEST_F(PlayerPrefsGTest, IntegersRoundTripIncludingTheSignBit) {
    // 0x01000000 and 0x03000000 rotate into the sign bit; negative values rotate out of it.
    for (int value : {0, 1234, -5, INT_MIN, INT_MAX, 0x01000000, 0x03000000, -0x2000000, 9999999}) {
        // 0x01000000 is bit 24, which lands on bit 31 after a rotation by 7, while -0x2000000
        // becomes 127. The default 7 is not among the values, so a failed read can't pass for a
        // good one.
        PlayerPrefsG::SetInt("k", value);
        EXPECT_EQ(PlayerPrefsG::GetInt("k", 7), value);
    }
}

TEST_F(PlayerPrefsGTest, TamperedValueOrHashReadsAsDefaultAndIsLeftAlone) {
    for (int delta : {1, -1, 1 << 30, INT_MIN}) {
        PlayerPrefsG::SetInt("PlayerOwnedCoins", 1234);
        const std::string entry = ValueEntry("PlayerOwnedCoins");
        // The sum is done unsigned so that it wraps instead of overflowing a signed int. With
        // INT_MIN as the delta only the sign bit flips.
        const int edited = static_cast<int>(static_cast<uint32_t>(PlayerPrefs::GetInt(entry, 0)) + static_cast<uint32_t>(delta));
        PlayerPrefs::SetInt(entry, edited);
        EXPECT_EQ(PlayerPrefsG::GetInt("PlayerOwnedCoins", 0), 0) << delta;
        EXPECT_EQ(PlayerPrefs::GetInt(entry, 0), edited);  // nothing repaired
    }

    PlayerPrefsG::SetInt("PlayerOwnedCoins", 1234);
    // This hash is well formed but belongs to 1235, while the value entry still unscrambles to
    // 1234. The mismatch alone must reject the read.
    PlayerPrefs::SetString(HashEntry("PlayerOwnedCoins"), Engine::Md5::Hex(Constructed("1235")));
    EXPECT_EQ(PlayerPrefsG::GetInt("PlayerOwnedCoins", -1), -1);

    PlayerPrefsG::SetInt("PlayerOwnedCoins", 1234);
    // A value without its hash doesn't count as stored: GetInt gives the default and HasKey
    // answers false, although the value entry is still there.
    PlayerPrefs::DeleteKey(HashEntry("PlayerOwnedCoins"));
    EXPECT_EQ(PlayerPrefsG::GetInt("PlayerOwnedCoins", 5), 5);
    EXPECT_FALSE(PlayerPrefsG::HasKey("PlayerOwnedCoins"));

    // A value of the wrong preference type reads as absent.
    PlayerPrefsG::SetInt("PlayerOwnedCoins", 1234);
    PlayerPrefs::SetString(ValueEntry("PlayerOwnedCoins"), "1234");
    EXPECT_EQ(PlayerPrefsG::GetInt("PlayerOwnedCoins", 3), 3);

    PlayerPrefsG::SetString("Nickname", "ada");
    PlayerPrefs::SetString(HashEntry("Nickname"), Engine::Md5::Hex(Constructed("bob")));
    EXPECT_EQ(PlayerPrefsG::GetString("Nickname", "guest"), "guest");
    PlayerPrefsG::SetString("Nickname", "ada");
    // The replacement is properly encrypted, so it decodes to "bob" without trouble. It is refused
    // because the hash entry still belongs to "ada".
    PlayerPrefs::SetString(ValueEntry("Nickname"), CryptoHelper::EncryptString("bob"));
    EXPECT_EQ(PlayerPrefsG::GetString("Nickname", "guest"), "guest");
}

TEST_F(PlayerPrefsGTest, StringThatNoLongerDecodesReadsAsDefault) {
    PlayerPrefsG::SetString("Nickname", "ada");
    const std::string entry = ValueEntry("Nickname");
    for (const char* broken : {"YW!h", "YWR", "Y W R h", "", "YWRhYWRh"}) {
        // Only the value entry is replaced and the hash of "ada" stays. A broken text must neither
        // throw nor come back partly decoded, and one that does decode still has to match that
        // hash.
        PlayerPrefs::SetString(entry, broken);
        EXPECT_EQ(PlayerPrefsG::GetString("Nickname", "guest"), "guest") << broken;
    }
}

TEST_F(PlayerPrefsGTest, EmptyStringIsAValueOfItsOwn) {
    PlayerPrefsG::SetString("Nickname", "");
    // Here SetString wrote the value and hash together, so the result is the empty text and not
    // "guest". Callers can therefore tell a cleared name from one that was never set.
    EXPECT_EQ(PlayerPrefsG::GetString("Nickname", "guest"), "");
    EXPECT_TRUE(PlayerPrefsG::HasKey("Nickname"));
}

TEST_F(PlayerPrefsGTest, HasKeyAndDeleteKey) {
    EXPECT_FALSE(PlayerPrefsG::HasKey("k"));
    PlayerPrefsG::SetInt("k", 3);
    EXPECT_TRUE(PlayerPrefsG::HasKey("k"));
    PlayerPrefs::SetInt("k", 8);  // a plain entry of an older build goes too
    // One call removes three raw entries: the value, its hash and the plain one under the bare
    // key. A plain entry left behind could be taken up again by a later read with migration on.
    PlayerPrefsG::DeleteKey("k");
    EXPECT_FALSE(PlayerPrefsG::HasKey("k"));
    EXPECT_FALSE(PlayerPrefs::HasKey("k"));
    EXPECT_FALSE(PlayerPrefs::HasKey(ValueEntry("k")));
    EXPECT_FALSE(PlayerPrefs::HasKey(HashEntry("k")));
    EXPECT_EQ(PlayerPrefsG::GetInt("k", 9), 9);
}

TEST_F(PlayerPrefsGTest, PlainEntriesAreLeftAloneWithoutMigration) {
    PlayerPrefs::SetInt("PlayerOwnedGems", 40);
    // With migration off, a plain entry is invisible to the protected store: 40 is neither
    // returned nor removed.
    EXPECT_FALSE(PlayerPrefsG::HasKey("PlayerOwnedGems"));
    EXPECT_EQ(PlayerPrefsG::GetInt("PlayerOwnedGems", 0), 0);
    EXPECT_EQ(PlayerPrefs::GetInt("PlayerOwnedGems", 0), 40);
}

TEST_F(PlayerPrefsGTest, MigrationMovesPlainEntriesOnFirstRead) {
    EnableMigration();
    PlayerPrefs::SetInt("PlayerOwnedGems", 40);
    PlayerPrefs::SetString("Nickname", "ada");
    // With migration on, HasKey also answers true for an entry that so far exists only in plain
    // form.
    EXPECT_TRUE(PlayerPrefsG::HasKey("PlayerOwnedGems"));
    EXPECT_EQ(PlayerPrefsG::GetInt("PlayerOwnedGems", 0), 40);
    EXPECT_FALSE(PlayerPrefs::HasKey("PlayerOwnedGems"));
    EXPECT_EQ(PlayerPrefs::GetInt(ValueEntry("PlayerOwnedGems"), 0), CryptoHelper::EncryptInt(40, 1493071559));
    // The plain entry is gone by now, so this second read can only be served from the protected
    // one.
    EXPECT_EQ(PlayerPrefsG::GetInt("PlayerOwnedGems", 0), 40);

    EXPECT_EQ(PlayerPrefsG::GetString("Nickname", "guest"), "ada");
    EXPECT_FALSE(PlayerPrefs::HasKey("Nickname"));
    EXPECT_EQ(PlayerPrefsG::GetString("Nickname", "guest"), "ada");

    // A protected value already there wins over a stale plain one, which stays untouched.
    PlayerPrefsG::SetInt("PlayerOwnedCoins", 7);
    PlayerPrefs::SetInt("PlayerOwnedCoins", 500);
    EXPECT_EQ(PlayerPrefsG::GetInt("PlayerOwnedCoins", 0), 7);
    EXPECT_EQ(PlayerPrefs::GetInt("PlayerOwnedCoins", 0), 500);
}

TEST_F(PlayerPrefsGTest, ValuesSurviveARestart) {
    PlayerPrefsG::SetInt("PlayerOwnedGems", -42);
    PlayerPrefsG::SetString("Nickname", "ada");
    Restart();
    EXPECT_EQ(PlayerPrefsG::GetInt("PlayerOwnedGems", 0), -42);
    EXPECT_EQ(PlayerPrefsG::GetString("Nickname", ""), "ada");
}

TEST_F(PlayerPrefsGTest, OtherSettingsNameTheEntriesAfterThem) {
    PlayerPrefsG::SetInt("PlayerOwnedGems", 7);
    SecurityStoredData data;
    // The separator isn't among the arguments and stays " copper ", as the names checked below
    // show.
    data.SetData("lanterns", "quietly", 1234567, false);
    PlayerPrefsG::Configure(data);
    // Stored under the old names: under the new ones there is nothing yet.
    EXPECT_EQ(PlayerPrefsG::GetInt("PlayerOwnedGems", -1), -1);
    PlayerPrefsG::SetInt("PlayerOwnedGems", 9);
    // Written out in full because ValueEntry and HashEntry use the built-in prefix and suffix.
    EXPECT_TRUE(PlayerPrefs::HasKey(Engine::Md5::Hex("lanterns copper PlayerOwnedGemsquietly")));
    EXPECT_EQ(PlayerPrefs::GetString(Engine::Md5::Hex("lanterns copper PlayerOwnedGems_hashquietly"), ""),
              Engine::Md5::Hex("lanterns copper 9quietly"));
    EXPECT_EQ(PlayerPrefsG::GetInt("PlayerOwnedGems", -1), 9);
}

TEST_F(PlayerPrefsGTest, ReadingAndWritingNumbersAllocatesNothingOnceWarm) {
    // The wallet reads and writes its protected numbers on every pickup of a run.
    for (int i = 0; i < 3; ++i) PlayerPrefsG::SetInt("PlayerOwnedCoins", PlayerPrefsG::GetInt("PlayerOwnedCoins", 0) + 1);
    // The first three rounds create the entries and let buffers reach their size, so counting
    // starts only after them. They leave the value at 3, and fifty additions of 7 bring it to 353.
    const uint64_t before = AllocationProbe::Count();
    for (int i = 0; i < 50; ++i) PlayerPrefsG::SetInt("PlayerOwnedCoins", PlayerPrefsG::GetInt("PlayerOwnedCoins", 0) + 7);
    EXPECT_EQ(AllocationProbe::Count() - before, 0u);
    EXPECT_EQ(PlayerPrefsG::GetInt("PlayerOwnedCoins", 0), 353);
    Restart();
    // Reading again after a save and reload shows that the writes made without allocating also
    // reach the saved data.
    EXPECT_EQ(PlayerPrefsG::GetInt("PlayerOwnedCoins", 0), 353);
}
