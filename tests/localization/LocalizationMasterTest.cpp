/*
 * Checks how the game's language is chosen, changed, saved and logged, and how texts are fetched
 * by key. A language flag comes before the device's language; a choice that succeeds is stored in
 * the preferences, while a refused one leaves the loaded language and the stored code alone. Most
 * tests make a master in the process and read its state at once, without stepping a frame. The
 * last test starts the game as a separate process and searches its output.
 */
#include "LocalizationScene.h"

#include "platform/io/Paths.h"
#include "platform/io/TempDir.h"
#include "support/GameProcess.h"

using namespace LocalizationTests;
using Engine::LogLevel;
using Engine::PlayerPrefs;
using Engine::SystemLanguage;

namespace {

class LocalizationMasterTest : public LocalizationTest {};

}  // namespace

TEST_F(LocalizationMasterTest, TheDevicesLanguageChoosesTheGamesLanguage) {
    struct Case {
        SystemLanguage device;
        const char* code;
        const char* endlevel;
    };
    // An unknown device language counts as English, unlike a known language the game lacks, which
    // the next test shows being refused.
    const Case cases[] = {
        {SystemLanguage::French, "fr", "Niveau terminé\u00a0!"},
        {SystemLanguage::Arabic, "ar", "اكتمل المستوى!"},
        {SystemLanguage::English, "en", "Level complete!"},
        {SystemLanguage::Unknown, "en", "Level complete!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        // Clears the code saved by the previous pass, so that the check below sees what this pass
        // saved.
        PlayerPrefs::DeleteAll();
        // The world ends with the pass and takes its master along; a master left over would make
        // the next one a duplicate.
        Engine::World run;  // one application run per device
        LocalizationMaster* master = MakeMaster(c.device);
        EXPECT_EQ(LocalizationMaster::Instance(), master);
        EXPECT_EQ(master->languageManagerInstance, &Manager());
        EXPECT_EQ(master->GetCurrentLoadedLanguage(), c.code);
        EXPECT_EQ(PlayerPrefs::GetString(LocalizationMaster::LANGUAGE_CODE_KEY), c.code);
        EXPECT_EQ(master->GetTextValue("endlevel"), c.endlevel);
    }
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

TEST_F(LocalizationMasterTest, AnotherDeviceLanguageIsRejectedAndNothingIsSaved) {
    for (SystemLanguage device : {SystemLanguage::German, SystemLanguage::Spanish, SystemLanguage::Hebrew}) {
        SCOPED_TRACE(std::string(Engine::SystemLanguageName(device)));
        log.Clear();
        Engine::World run;
        LocalizationMaster* master = MakeMaster(device);
        // An assertion that stops the test, because the next line reads the first log entry and
        // needs one to exist.
        ASSERT_EQ(log.Count(LogLevel::Error), 1);
        // The quoted culture is empty: these devices' languages are turned into no code at all,
        // and that empty code is what gets refused.
        EXPECT_TRUE(log.Lines()[0].message.starts_with("The culture \"\""));
        EXPECT_FALSE(PlayerPrefs::HasKey(LocalizationMaster::LANGUAGE_CODE_KEY));
        EXPECT_EQ(master->GetCurrentLoadedLanguage(), "en") << "the package's first language stays";
        EXPECT_EQ(master->GetTextValue("endlevel"), "Level complete!");
        EXPECT_FALSE(Manager().IsRightToLeft());
    }
}

TEST_F(LocalizationMasterTest, TheLanguageFlagWinsOverTheDevice) {
    {
        // Overrides the fixture's cleared variable for this block only.
        EngineTests::ScopedEnv flag(LocalizationMaster::LANGUAGE_ENV, "ar");
        Engine::World run;
        EXPECT_EQ(MakeMaster(SystemLanguage::French)->GetCurrentLoadedLanguage(), "ar");
        EXPECT_EQ(PlayerPrefs::GetString(LocalizationMaster::LANGUAGE_CODE_KEY), "ar");
    }
    // The first block saved "ar"; without this the last check could not tell what the second run
    // saved.
    PlayerPrefs::DeleteAll();
    {
        // A language the game does not have: the device's language is used instead.
        EngineTests::ScopedEnv flag(LocalizationMaster::LANGUAGE_ENV, "de");
        Engine::World run;
        EXPECT_EQ(MakeMaster(SystemLanguage::French)->GetCurrentLoadedLanguage(), "fr");
        EXPECT_TRUE(log.Contains(LogLevel::Error, "the language \"de\" asked for"));
        EXPECT_TRUE(log.Contains(LogLevel::Error, "is not one of \"ar\", \"en\", \"fr\"; the system language (\"fr\") is used"));
        // The absence of this message shows that the unknown "de" is dropped before a change of
        // language is tried with it.
        EXPECT_FALSE(log.Contains(LogLevel::Error, "The culture"));
        EXPECT_EQ(PlayerPrefs::GetString(LocalizationMaster::LANGUAGE_CODE_KEY), "fr");
    }
}

TEST_F(LocalizationMasterTest, ADuplicateGivesWayAndTheFirstSurvivesSceneLoads) {
    LocalizationMaster* first = MakeMaster(SystemLanguage::French);
    // A Ref can be tested after its object is destroyed, where a plain pointer would dangle.
    Engine::Ref<LocalizationMaster> second;
    // The device's language now differs from the first master's, so a duplicate that made a choice
    // would show as "ar".
    Engine::Application::SetSystemLanguage(SystemLanguage::Arabic);
    world.LoadScene([&] { second = Engine::GameObject::Create("Copy")->AddComponent<LocalizationMaster>(); });
    // The duplicate's destruction takes effect by the end of a frame, so the Ref is read only
    // after one.
    Frames(1);
    EXPECT_FALSE(second) << "the duplicate destroyed its object";
    EXPECT_EQ(LocalizationMaster::Instance(), first);
    EXPECT_EQ(first->GetCurrentLoadedLanguage(), "fr") << "the duplicate chose nothing";
}

TEST_F(LocalizationMasterTest, OnlyASuccessfulChangeIsSaved) {
    LocalizationMaster* master = MakeMaster(SystemLanguage::English);
    master->ChangeLanguage("fr");
    EXPECT_EQ(PlayerPrefs::GetString(LocalizationMaster::LANGUAGE_CODE_KEY), "fr");
    // A code has to match exactly: an unknown one, an empty one, other letter case, an added
    // region and a path that would end at an existing table's name are all refused.
    for (const char* code : {"xx", "", "FR", "fr_FR", "../fr"}) {
        SCOPED_TRACE(code);
        log.Clear();
        master->ChangeLanguage(code);
        EXPECT_TRUE(log.Contains(LogLevel::Error, "The culture "));
        EXPECT_EQ(master->GetCurrentLoadedLanguage(), "fr");
        EXPECT_EQ(PlayerPrefs::GetString(LocalizationMaster::LANGUAGE_CODE_KEY), "fr");
    }
}

TEST_F(LocalizationMasterTest, ALanguageWhoseTableCannotBeReadIsNotSaved) {
    EngineTests::TempDir assets;
    assets.Write("localization/en.json", R"({"orintation": "LTR", "endlevel": "Level complete!"})");
    // The text breaks off after a colon, so it is not valid JSON. The English table beside it is
    // whole and is the one that stays loaded.
    assets.Write("localization/ar.json", R"({"orintation": "RTL", "endlevel": )");
    Engine::Paths::SetAssetsDirectory(assets.Path());
    LocalizationMaster* master = MakeMaster(SystemLanguage::Arabic);
    // The tables are read while the master is made, so the directory can be reset at once and the
    // checks below work on what was loaded.
    Engine::Paths::SetAssetsDirectory({});
    EXPECT_TRUE(log.Contains(LogLevel::Error, "\"ar\" table"));
    EXPECT_EQ(master->GetCurrentLoadedLanguage(), "en");
    EXPECT_FALSE(PlayerPrefs::HasKey(LocalizationMaster::LANGUAGE_CODE_KEY));
}

TEST_F(LocalizationMasterTest, TextsByKeyWithArguments) {
    LocalizationMaster* master = MakeMaster(SystemLanguage::English);
    // The argument fills the text's numbered placeholder, so 7 gives "Level 7".
    EXPECT_EQ(master->GetTextValue("level_number", 7), "Level 7");
    master->ChangeLanguage("ar");
    EXPECT_EQ(master->GetTextValue("level_number", 12), "المستوى 12");
    EXPECT_EQ(log.Count(LogLevel::Error), 0);

    // A missing key gives the text "-1", with or without arguments, and each call logs its own
    // error, hence the two counted below.
    EXPECT_EQ(master->GetTextValue("no_such_key"), "-1");
    EXPECT_EQ(master->GetTextValue("no_such_key", 3), "-1");
    ASSERT_EQ(log.Count(LogLevel::Error), 2);
    EXPECT_TRUE(log.Lines()[0].message.starts_with("The key \"no_such_key\""));
}

TEST_F(LocalizationMasterTest, AFaultyFormatTextIsShownAsItIs) {
    EngineTests::TempDir assets;
    // One text needs two arguments, the other carries a format specifier. Both are valid JSON, so
    // the faults appear only when the texts are formatted.
    assets.Write("localization/en.json", R"({"orintation": "LTR", "of": "{0} of {1}", "price": "{0:N2} gems"})");
    Engine::Paths::SetAssetsDirectory(assets.Path());
    LocalizationMaster* master = MakeMaster(SystemLanguage::English);
    Engine::Paths::SetAssetsDirectory({});
    EXPECT_EQ(master->GetTextValue("of", 2, 5), "2 of 5");
    // Formatting is all or nothing: with only the argument 2 the result is the untouched text, not
    // "2 of {1}".
    EXPECT_EQ(master->GetTextValue("of", 2), "{0} of {1}") << "an argument missing";
    EXPECT_EQ(master->GetTextValue("price", 3), "{0:N2} gems") << "a format the text cannot have";
    // One error for each of the two failed calls; the good call before them logs nothing.
    EXPECT_EQ(log.Count(LogLevel::Error), 2);
}

// The log names where the language came from: the command line's flag wins over the variable, and is
// named as the flag.
TEST(LocalizationMasterLaunch, TheLanguageIsLoggedWithItsTrueSource) {
    EngineTests::TempDir dir;
    // The second case sets both sources to different languages to show which one wins. In the last
    // the variable holds a usable "fr", yet the flag's "de" is still the one reported.
    const struct {
        std::vector<std::string> flag;
        std::optional<std::string> variable;
        const char* logged;
    } cases[] = {
        {{"--language", "en"}, std::nullopt, "Localization: language \"en\" from --language"},
        {{"--language", "en"}, "fr", "Localization: language \"en\" from --language"},
        {{}, "ar", "Localization: language \"ar\" from VORLANE_LANGUAGE"},
        {{"--language", "de"}, "fr", "the language \"de\" asked for (--language) is not one of"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.logged);
        // A run of 0.05 seconds is long enough to log the choice, and the data directory inside
        // the temporary one keeps saved preferences away from the user's own.
        std::vector<std::string> arguments = {"--headless", "--seconds", "0.05", "--data-dir", (dir.Path() / "data").string()};
        arguments.insert(arguments.end(), c.flag.begin(), c.flag.end());
        const GameProcess game = GameProcess::Run(arguments, {{LocalizationMaster::LANGUAGE_ENV, c.variable}});
        // A refused language is no reason to fail: the exit code must be 0 in the last case too.
        EXPECT_EQ(game.exitCode, 0) << game.output;
        EXPECT_NE(game.output.find(c.logged), std::string::npos) << game.output;
    }
}
