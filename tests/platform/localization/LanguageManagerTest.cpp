/*
 * Tests how LanguageManager loads its tables, switches between them, falls back when a table or a
 * key is lacking, and tells its subscribers. The manager belongs to a World and is created by the
 * first call of Instance, which also loads English. Each fixture therefore holds a World, and a
 * test that alters the English table has to do so before that first call. The second fixture
 * points the assets directory at a temporary folder, so that its tables can be broken freely. Most
 * outcomes are checked twice, in the manager's state and in the captured log.
 */
#include "platform/localization/LanguageManager.h"

#include "platform/core/World.h"
#include "platform/io/LogCapture.h"
#include "platform/io/Paths.h"
#include "platform/io/TempDir.h"
#include "platform/localization/LanguageChangeListener.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Engine;
using EngineTests::TempDir;

namespace {

class LanguageManagerTest : public ::testing::Test {
protected:
    World world;
    // Captures from before the test body runs, so messages logged while the manager is being
    // created are seen too.
    LogCapture log;
};

// Tables of the test's own, to break them.
class LanguageManagerTablesTest : public LanguageManagerTest {
protected:
    // Only English and Arabic are written here; French stays a supported culture without a table
    // until a test adds one.
    void SetUp() override {
        assets.Write("localization/en.json", R"({"orintation": "LTR", "hello": "Hello"})");
        assets.Write("localization/ar.json", R"({"orintation": "RTL", "hello": "مرحبا"})");
        Paths::SetAssetsDirectory(assets.Path());
    }
    // The setting is global and the folder is deleted with the fixture, so the path must not stay
    // in force for later tests.
    void TearDown() override { Paths::SetAssetsDirectory({}); }

    TempDir assets;
};

// Any component that holds a listener.
class ListenerOwner : public Component {};

}  // namespace

TEST_F(LanguageManagerTest, CreatedOnFirstUseWithEnglishLoaded) {
    EXPECT_FALSE(LanguageManager::HasInstance());
    EXPECT_FALSE(LanguageManager::HasInstance()) << "asking creates none";
    LanguageManager& manager = LanguageManager::Instance();
    EXPECT_TRUE(LanguageManager::HasInstance());
    EXPECT_EQ(&LanguageManager::Instance(), &manager);
    EXPECT_EQ(manager.CurrentlyLoadedCulture(), "en");
    EXPECT_EQ(manager.GetTextValue("endlevel"), "Level complete!");
    EXPECT_FALSE(manager.IsRightToLeft());
    {
        // The newest World is the current one, so inside this block HasInstance asks about it and
        // not about the fixture's world.
        World another;
        EXPECT_FALSE(LanguageManager::HasInstance()) << "each world has its own";
    }
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

TEST_F(LanguageManagerTest, AChangeLoadsTheLanguageBeforeTheEventIsRaised) {
    LanguageManager& manager = LanguageManager::Instance();
    std::vector<std::string> seen;
    // The handler reads the culture and a text from the manager itself, so the expected pairs can
    // only be recorded if the new table is in place before the event.
    const Subscription recorded = manager.OnChangeLanguage.Subscribe([&](LanguageManager& m) {
        EXPECT_EQ(&m, &manager);
        seen.push_back(m.CurrentlyLoadedCulture() + ":" + m.GetTextValue("back"));
    });
    EXPECT_TRUE(manager.ChangeLanguage("ar"));
    EXPECT_TRUE(manager.IsRightToLeft());
    EXPECT_TRUE(manager.ChangeLanguage("fr"));
    EXPECT_FALSE(manager.IsRightToLeft());
    EXPECT_EQ(seen, (std::vector<std::string>{"ar:رجوع", "fr:Retour"}));
}

TEST_F(LanguageManagerTest, UnsupportedCodesChangeNothing) {
    LanguageManager& manager = LanguageManager::Instance();
    // Starting from French rather than the default makes a silent return to English show up as a
    // failure. The handler is subscribed after this change, so it counts only what the refused
    // codes raise.
    manager.ChangeLanguage("fr");
    int raised = 0;
    const Subscription counted = manager.OnChangeLanguage.Subscribe([&](LanguageManager&) { ++raised; });
    // Codes must match exactly, in case and in length, and a code shaped like a path is refused
    // even where it would lead to an existing table.
    for (const char* code : {"", "de", "FR", "fr-FR", "../fr", "localization/fr"}) {
        SCOPED_TRACE(code);
        // Cleared on each pass, so that every code has to log an error of its own.
        log.Clear();
        EXPECT_FALSE(LanguageManager::IsCultureSupported(code));
        EXPECT_FALSE(manager.ChangeLanguage(code));
        EXPECT_TRUE(log.Contains(LogLevel::Error, "not supported"));
        EXPECT_EQ(manager.CurrentlyLoadedCulture(), "fr");
    }
    EXPECT_EQ(raised, 0);
}

TEST_F(LanguageManagerTest, AMissingKeyLogsAndAnswersTheKey) {
    LanguageManager& manager = LanguageManager::Instance();
    EXPECT_TRUE(manager.HasKey("endlevel"));
    EXPECT_FALSE(manager.HasKey("no_such_key"));
    EXPECT_EQ(manager.GetTextValue("no_such_key"), "no_such_key");
    EXPECT_TRUE(log.Contains(LogLevel::Error, "no text for key \"no_such_key\" in \"en\""));
}

TEST_F(LanguageManagerTablesTest, AnUnreadableTableKeepsTheLoadedLanguage) {
    // In the third table the byte 0xE9 opens a three-byte UTF-8 sequence, but a quote follows it.
    // The text is therefore invalid UTF-8 although its JSON structure is complete.
    const std::pair<const char*, std::string> broken[] = {
        {"missing", ""},
        {"not JSON", R"({"hello": )"},
        {"not UTF-8", "{\"hello\": \"caf\xe9\"}"},
        {"not an object", R"(["hello", "Bonjour"])"},
    };
    LanguageManager& manager = LanguageManager::Instance();
    int raised = 0;
    const Subscription counted = manager.OnChangeLanguage.Subscribe([&](LanguageManager&) { ++raised; });
    for (const auto& [fault, contents] : broken) {
        SCOPED_TRACE(fault);
        // Removes the previous row's table, so no case passes because of an earlier file. On the
        // first pass there is nothing to remove, which is not an error.
        std::filesystem::remove(assets.Path() / "localization/fr.json");
        if (!contents.empty()) assets.Write("localization/fr.json", contents);
        log.Clear();
        EXPECT_FALSE(manager.ChangeLanguage("fr"));
        EXPECT_TRUE(log.Contains(LogLevel::Error, "keeping \"en\""));
        EXPECT_EQ(manager.CurrentlyLoadedCulture(), "en");
        // The old table must still answer, not just the old culture name: a failed load may not
        // replace or empty the texts in use.
        EXPECT_EQ(manager.GetTextValue("hello"), "Hello");
    }
    EXPECT_EQ(raised, 0);
}

TEST_F(LanguageManagerTablesTest, AnEntryWithoutTextIsSkipped) {
    assets.Write("localization/fr.json", R"({"orintation": "LTR", "hello": "Bonjour", "count": 3, "none": null})");
    LanguageManager& manager = LanguageManager::Instance();
    // A number or a null costs only its own entry; the rest of the table loads and the change
    // succeeds.
    EXPECT_TRUE(manager.ChangeLanguage("fr"));
    EXPECT_EQ(manager.GetTextValue("hello"), "Bonjour");
    EXPECT_FALSE(manager.HasKey("count"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "key \"count\" of the \"fr\" table has no text"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "key \"none\" of the \"fr\" table has no text"));
}

// A damaged installation without the English table: the texts come from another table, said once.
TEST_F(LanguageManagerTablesTest, WithoutTheEnglishTableTextsComeFromAnotherTable) {
    // Has to come before Instance, which loads the English table as it creates the manager.
    std::filesystem::remove(assets.Path() / "localization/en.json");
    LanguageManager& manager = LanguageManager::Instance();
    EXPECT_EQ(manager.CurrentlyLoadedCulture(), "");
    EXPECT_TRUE(log.Contains(LogLevel::Error, "the \"en\" table could not be loaded; texts come from the \"ar\" table"));
    log.Clear();
    EXPECT_TRUE(manager.HasKey("hello"));
    EXPECT_EQ(manager.GetTextValue("hello"), "مرحبا");
    EXPECT_TRUE(manager.IsRightToLeft()) << "laid out as the texts it shows";
    // The substitution was reported at creation, so ordinary lookups in the substitute table add
    // no further lines.
    EXPECT_EQ(log.Lines().size(), 0u);
    // The English file is still absent, so asking for it fails and the Arabic texts stay in use.
    EXPECT_FALSE(manager.ChangeLanguage("en"));
    EXPECT_EQ(manager.GetTextValue("hello"), "مرحبا");
    EXPECT_EQ(manager.GetTextValue("no_such_key"), "no_such_key");
    EXPECT_TRUE(log.Contains(LogLevel::Error, "no text for key \"no_such_key\""));
}

// A key the loaded table lacks shows the English text rather than the key, logged once per key.
TEST_F(LanguageManagerTablesTest, AKeyMissingFromTheLoadedTableShowsTheEnglishText) {
    // Replaces the table from SetUp before the manager reads it, so that "bye" exists in English
    // only.
    assets.Write("localization/en.json", R"({"orintation": "LTR", "hello": "Hello", "bye": "Goodbye"})");
    LanguageManager& manager = LanguageManager::Instance();
    ASSERT_TRUE(manager.ChangeLanguage("ar"));
    EXPECT_EQ(manager.GetTextValue("hello"), "مرحبا");
    for (int i = 0; i < 3; ++i) EXPECT_EQ(manager.GetTextValue("bye"), "Goodbye");
    // The direction stays that of the loaded language, even though one of the texts shown was
    // English.
    EXPECT_TRUE(manager.IsRightToLeft());
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Lines()[0].level, LogLevel::Warning);
    EXPECT_EQ(log.Lines()[0].message, "Localization: no text for key \"bye\" in \"ar\"; the \"en\" text is shown");
}

TEST_F(LanguageManagerTest, AListenerSubscribesOnceAndEndsWithItsComponent) {
    int calls = 0;
    LanguageChangeListener listener;  // outlives its component here, to show the component ends it
    auto* owner = GameObject::Create("Label")->AddComponent<ListenerOwner>();
    listener.Subscribe(*owner, [&](LanguageManager&) { ++calls; });
    listener.Subscribe(*owner, [&](LanguageManager&) { calls += 100; });  // already subscribed: ignored
    LanguageManager::Instance().ChangeLanguage("fr");
    // Had both handlers run the count would be 101, and had the second replaced the first it would
    // be 100.
    EXPECT_EQ(calls, 1);

    Destroy(owner->gameObject());
    world.Step(1.0f / 60);
    EXPECT_FALSE(listener.IsSubscribed());
    // The event itself must have let go of the handler, which captures a local variable by
    // reference.
    EXPECT_EQ(LanguageManager::Instance().OnChangeLanguage.Count(), 0u);
    LanguageManager::Instance().ChangeLanguage("en");
    EXPECT_EQ(calls, 1);
}

// Uses no fixture, because the order in which the listener and the two worlds live and die is the
// point. The listener is declared first, so it is still there when its world ends.
TEST(LanguageChangeListenerTest, OutlivingItsWorldCreatesNoManager) {
    LanguageChangeListener listener;
    {
        World first;
        listener.Subscribe(*GameObject::Create("Label")->AddComponent<ListenerOwner>(), [](LanguageManager&) {});
    }
    World second;
    // Asked while the second world is current. The listener must answer without going through
    // Instance, which would create a manager there.
    EXPECT_FALSE(listener.IsSubscribed());
    EXPECT_FALSE(LanguageManager::HasInstance());
}
