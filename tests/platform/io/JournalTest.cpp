/*
 * Writes journals to a temporary folder, reads their bytes back and replays them, also after
 * damaging them on purpose. Append puts length- and sequence-stamped records behind each other,
 * and Read hands the payloads to a callback until the first record that does not fit. The Scan it
 * returns says how much was good, and passing that to Attach is how a later run continues behind
 * the last good record. The seed ties a journal to one state of the data it follows, so writer and
 * reader must use the same one.
 */
#include "platform/io/Journal.h"

#include "platform/io/TempDir.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using Engine::Journal;

namespace {

// Collects the payloads a replay delivers. The callback accepts them all, so the replay ends only
// at the end of the bytes or at a bad record.
std::vector<std::string> Replayed(const std::string& bytes, uint32_t seed, Journal::Scan* scan = nullptr) {
    std::vector<std::string> payloads;
    const Journal::Scan s = Journal::Read(bytes, seed, [&](std::string_view p) {
        payloads.emplace_back(p);
        return true;
    });
    if (scan) *scan = s;
    return payloads;
}

class JournalTest : public ::testing::Test {
protected:
    std::filesystem::path File() const { return dir.Path() / "j"; }
    EngineTests::TempDir dir;
};

}  // namespace

TEST_F(JournalTest, RecordsReplayInOrderOnlyWithTheirSeed) {
    Journal journal;
    journal.Attach(File(), 77, {});
    std::string error;
    for (const char* payload : {"one", "", "three"}) ASSERT_TRUE(journal.Append(payload, error)) << error;
    const std::string bytes = dir.Read("j");
    EXPECT_EQ(bytes.size(), journal.Size());
    // The payloads add up to 3 + 0 + 5 = 8 bytes; an empty payload still costs a header.
    EXPECT_EQ(bytes.size(), 3 * Journal::kHeaderBytes + 8);

    Journal::Scan scan;
    EXPECT_EQ(Replayed(bytes, 77, &scan), (std::vector<std::string>{"one", "", "three"}));
    EXPECT_EQ(scan.validBytes, bytes.size());
    EXPECT_EQ(scan.records, 3u);
    // Written after another version of the file they follow: nothing replays.
    EXPECT_TRUE(Replayed(bytes, 78, &scan).empty());
    EXPECT_EQ(scan.validBytes, 0u);
}

TEST_F(JournalTest, ReplayStopsAtTheFirstBadRecord) {
    Journal journal;
    journal.Attach(File(), 5, {});
    std::string error;
    for (const char* payload : {"first", "second", "third"}) ASSERT_TRUE(journal.Append(payload, error));
    const std::string good = dir.Read("j");
    // Offsets where the second and third record start: "first" has 5 bytes and "second" has 6.
    const size_t second = Journal::kHeaderBytes + 5, third = second + Journal::kHeaderBytes + 6;

    // A record copied to the end again is out of sequence; a huge length is torn, not a huge read.
    std::string repeated = good + good.substr(second, third - second);
    // The first four bytes of a record are its length, here set to 0x7fffffff in little-endian
    // order, far beyond the bytes there are.
    std::string hugeLength = good.substr(0, second) + std::string("\xff\xff\xff\x7f", 4) + good.substr(second + 4);
    std::string flippedPayload = good;
    flippedPayload[second + Journal::kHeaderBytes] ^= 1;
    std::string flippedSequence = good;
    // The sequence number follows the length, at byte 4 of the header.
    flippedSequence[second + 4] = 3;
    const struct {
        const char* name;
        const std::string& bytes;
        size_t records;
    } cases[] = {{"repeated record", repeated, 3},
                 {"huge length", hugeLength, 1},
                 {"flipped payload bit", flippedPayload, 1},
                 {"skipped sequence number", flippedSequence, 1}};
    for (const auto& c : cases) {
        Journal::Scan scan;
        EXPECT_EQ(Replayed(c.bytes, 5, &scan).size(), c.records) << c.name;
        EXPECT_EQ(scan.records, c.records) << c.name;
    }

    // A payload its reader refuses ends the replay there too.
    int calls = 0;
    // Accepts the first payload and refuses the second. The refused record is not counted, so
    // validBytes ends where it begins.
    const Journal::Scan scan = Journal::Read(good, 5, [&](std::string_view) { return ++calls < 2; });
    EXPECT_EQ(scan.records, 1u);
    EXPECT_EQ(scan.validBytes, second);
}

TEST_F(JournalTest, AppendsAfterATornEndCutItOffAndResetEmpties) {
    std::string error;
    {
        // The scope ends this journal before its file is cut, so the one below starts like a new
        // run.
        Journal journal;
        journal.Attach(File(), 9, {});
        ASSERT_TRUE(journal.Append("kept", error));
        ASSERT_TRUE(journal.Append("torn", error));
    }
    const std::string whole = dir.Read("j");
    dir.Write("j", whole.substr(0, whole.size() - 2));  // a power cut inside the second record

    Journal::Scan scan;
    ASSERT_EQ(Replayed(dir.Read("j"), 9, &scan), std::vector<std::string>{"kept"});
    Journal journal;
    // The scan carries the end of the good part. Without it "next" would follow the torn record,
    // where no replay gets to.
    journal.Attach(File(), 9, scan);
    ASSERT_TRUE(journal.Append("next", error));
    ASSERT_TRUE(journal.Sync(error)) << error;
    EXPECT_FALSE(journal.Unsynced());
    EXPECT_EQ(Replayed(dir.Read("j"), 9), (std::vector<std::string>{"kept", "next"}));

    // Emptying the file also changes the seed, so later records replay with 10.
    ASSERT_TRUE(journal.Reset(10, error)) << error;
    EXPECT_EQ(dir.Read("j"), "");
    ASSERT_TRUE(journal.Append("after", error));
    EXPECT_EQ(Replayed(dir.Read("j"), 10), std::vector<std::string>{"after"});
}

TEST_F(JournalTest, AppendToAnUnopenableFileFailsWithTheReason) {
    // A folder in the file's place makes opening fail, even for root.
    std::filesystem::create_directories(File());
    Journal journal;
    journal.Attach(File(), 0, {});
    std::string error;
    EXPECT_FALSE(journal.Append("x", error));
    EXPECT_NE(error.find(File().string()), std::string::npos) << error;
    EXPECT_EQ(journal.Size(), 0u);
}
