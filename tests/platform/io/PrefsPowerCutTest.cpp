#include "platform/io/PlayerPrefs.h"

#include "platform/io/AtomicFile.h"
#include "platform/io/LogCapture.h"
#include "platform/io/Paths.h"
#include "platform/io/TempDir.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

using namespace Engine;

namespace {

// What the game can read of the keys the frames below touch.
struct Readings {
    std::vector<std::string> values;
    bool operator==(const Readings&) const = default;
};

const char* const kKeys[] = {"level", "RecordDistance", "name", "gone", "late"};

Readings Read() {
    Readings r;
    for (const char* key : kKeys) {
        r.values.push_back(std::string(key) + (PlayerPrefs::HasKey(key) ? "=" : " absent ") +
                           std::to_string(PlayerPrefs::GetInt(key, -1)) + " " +
                           std::to_string(std::bit_cast<uint32_t>(PlayerPrefs::GetFloat(key, -1))) + " " +
                           PlayerPrefs::GetString(key, "-"));
    }
    return r;
}

std::string Describe(const Readings& r) {
    std::string text;
    for (const std::string& v : r.values) text += v + "; ";
    return text;
}

// A power cut is simulated on the bytes the disk may hold afterwards: a journal cut at any byte, or
// with everything from that byte on zeroed (blocks allocated but never written) or garbled.
enum class Cut { Truncated, Zeroed, Garbled };

std::string Damage(const std::string& bytes, size_t at, Cut cut) {
    std::string out = bytes.substr(0, at);
    for (size_t i = at; cut != Cut::Truncated && i < bytes.size(); ++i)
        out += cut == Cut::Zeroed ? '\0' : static_cast<char>(bytes[i] ^ (0x5B + i * 7));
    return out;
}

class PrefsPowerCutTest : public ::testing::Test {
protected:
    void SetUp() override {
        Paths::SetDataDirectory(work.Path());
        PlayerPrefs::ResetForTests();
    }
    void TearDown() override {
        PlayerPrefs::ResetForTests();
        Paths::SetDataDirectory({});
    }

    // Loads these files as a restarted game would; the load must not complain beyond a note.
    Readings LoadFrom(const std::string& file, const std::string* journal, const std::string* temp = nullptr) {
        std::filesystem::remove_all(work.Path());
        std::filesystem::create_directories(work.Path());
        work.Write("prefs.json", file);
        if (journal) work.Write("prefs.journal", *journal);
        if (temp) work.Write(AtomicFile::TempPathFor("prefs.json"), *temp);
        PlayerPrefs::ResetForTests();
        LogCapture log;
        PlayerPrefs::Load();
        const Readings readings = Read();
        EXPECT_EQ(log.Count(LogLevel::Error) + log.Count(LogLevel::Warning), 0);
        return readings;
    }

    EngineTests::TempDir work;
};

}  // namespace

TEST_F(PrefsPowerCutTest, ACutAtAnyByteOfTheJournalOrOfAFoldLoadsAWholeFrame) {
    PlayerPrefs::SetInt("level", 1);
    PlayerPrefs::SetString("name", "ada");
    PlayerPrefs::SetInt("gone", 9);
    ASSERT_TRUE(PlayerPrefs::Save());
    const std::string file = work.Read("prefs.json");

    // Six frames of changes of every kind, one record each; the state and the journal's length after each.
    std::vector<Readings> states = {Read()};
    std::vector<size_t> ends = {0};
    const std::vector<std::function<void()>> frames = {
        [] { PlayerPrefs::SetFloat("RecordDistance", 12.5f); },
        [] {
            PlayerPrefs::SetFloat("RecordDistance", 13.25f);
            PlayerPrefs::SetInt("level", 2);
        },
        [] { PlayerPrefs::DeleteKey("gone"); },
        [] { PlayerPrefs::SetString("name", "ada lovelace, countess"); },
        [] {
            PlayerPrefs::DeleteAll();
            PlayerPrefs::SetInt("late", 7);
        },
        [] {
            PlayerPrefs::SetInt("late", 8);
            PlayerPrefs::SetString("name", "");
        },
    };
    for (const auto& frame : frames) {
        frame();
        PlayerPrefs::FlushIfDirty();
        states.push_back(Read());
        ends.push_back(std::filesystem::file_size(work.Path() / "prefs.journal"));
    }
    const std::string journal = work.Read("prefs.journal");
    ASSERT_EQ(journal.size(), ends.back());

    for (const Cut cut : {Cut::Truncated, Cut::Zeroed, Cut::Garbled}) {
        for (size_t at = 0; at <= journal.size(); ++at) {
            // The frames whose records the damage left byte for byte (zeroing a zero changes nothing).
            const std::string damaged = Damage(journal, at, cut);
            size_t whole = 0;
            while (whole + 1 < ends.size() && damaged.size() >= ends[whole + 1] &&
                   damaged.compare(0, ends[whole + 1], journal, 0, ends[whole + 1]) == 0)
                ++whole;
            const Readings loaded = LoadFrom(file, &damaged);
            ASSERT_EQ(loaded, states[whole]) << "cut " << static_cast<int>(cut) << " at byte " << at << " of "
                                             << journal.size() << ": " << Describe(loaded);
            // The game goes on after the cut: its next frame replays too.
            if (at % 17 == 0) {
                PlayerPrefs::SetInt("level", 40);
                PlayerPrefs::FlushIfDirty();
                PlayerPrefs::ResetForTests();
                ASSERT_EQ(PlayerPrefs::GetInt("level"), 40) << "after a cut at byte " << at;
            }
        }
    }

    // The fold: a new file written beside (cut anywhere), renamed over the old one, the journal then
    // emptied. Every moment of it holds the last frame.
    const Readings last = states.back();
    LoadFrom(file, &journal);
    ASSERT_TRUE(PlayerPrefs::Save());
    const std::string folded = work.Read("prefs.json");
    ASSERT_NE(folded, file);
    const std::string empty;
    for (const Cut cut : {Cut::Truncated, Cut::Zeroed, Cut::Garbled}) {
        for (size_t at = 0; at <= folded.size(); ++at) {
            const std::string temp = Damage(folded, at, cut);
            ASSERT_EQ(LoadFrom(file, &journal, &temp), last) << "temp file cut at byte " << at;
        }
        // After the rename the old journal never replays over the new file, whatever of it the disk kept.
        for (size_t at = 0; at <= journal.size(); ++at) {
            const std::string old = Damage(journal, at, cut);
            ASSERT_EQ(LoadFrom(folded, &old), last) << "renamed, old journal cut at byte " << at;
        }
    }
    EXPECT_EQ(LoadFrom(folded, &empty), last);
    EXPECT_EQ(LoadFrom(folded, nullptr), last);
}
