// The preferences file as found on disk, damaged or not. What loads must save and load again to the
// same values without a complaint, and a file the loader refuses is kept, byte for byte, beside.
#include "FuzzSupport.h"

#include "platform/io/LogCapture.h"
#include "platform/io/Paths.h"
#include "platform/io/PlayerPrefs.h"

#include <nlohmann/json.hpp>

#include <bit>
#include <cstring>

using Engine::PlayerPrefs;

namespace {

struct Reading {
    bool has;
    int i;
    uint32_t f;  // bits, so NaNs compare
    std::string s;
    bool operator==(const Reading&) const = default;
};

Reading Read(const std::string& key) {
    return {PlayerPrefs::HasKey(key), PlayerPrefs::GetInt(key, -7), std::bit_cast<uint32_t>(PlayerPrefs::GetFloat(key, -7.5f)),
            PlayerPrefs::GetString(key, "\x01none")};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::filesystem::path dir = FuzzSupport::Scratch::Path() / "data";
    const std::string_view text = FuzzSupport::AsText(data, size);
    FuzzSupport::Scratch::Clear(dir);
    Engine::Paths::SetDataDirectory(dir);
    FuzzSupport::Scratch::Write(dir / "prefs.json", text);
    PlayerPrefs::ResetForTests();

    // The keys the file names, whatever their values: each is read before and after a save.
    std::vector<std::string> keys = {"level", "coins"};
    const nlohmann::json root = nlohmann::json::parse(text, nullptr, false);
    if (!root.is_discarded() && root.is_object())
        for (const auto& item : root.items()) keys.push_back(item.key());

    std::vector<Reading> first;
    {
        Engine::LogCapture log;
        PlayerPrefs::Load();
        for (const std::string& key : keys) first.push_back(Read(key));
        if (log.Contains(Engine::LogLevel::Error, "damaged")) {
            // The refused file is moved aside, never lost.
            bool kept = false;
            for (const auto& entry : std::filesystem::directory_iterator(dir))
                if (entry.path().filename().string().starts_with("prefs.json.damaged-"))
                    kept = kept || FuzzSupport::Scratch::Read(entry.path()) == text;
            FUZZ_CHECK(kept, "a damaged file is kept beside under another name");
        } else {
            FUZZ_CHECK(log.Lines().empty(), "a clean file loads without a word");
        }
    }
    FUZZ_CHECK(PlayerPrefs::Save(), "what loaded can be saved");

    PlayerPrefs::ResetForTests();
    Engine::LogCapture log;
    PlayerPrefs::Load();
    FUZZ_CHECK(log.Lines().empty(), "a file the game wrote loads without a word");
    for (size_t i = 0; i < keys.size(); ++i) FUZZ_CHECK(Read(keys[i]) == first[i], "every value survives a save");
    PlayerPrefs::ResetForTests();
    return 0;
}
