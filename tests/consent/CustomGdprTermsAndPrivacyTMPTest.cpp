/*
 * Checks which clicks on the consent description open a web page and which links are refused. The
 * fixture builds the Czech description with two test addresses and puts the handler on the same
 * object as the text. Each test then sends a click by run or by character index and compares the
 * inherited list of opened addresses. Two tests replace the text after the handler was added, so a
 * click has to be resolved against the text as it is at that moment.
 */
#include "consent/ConsentTestSupport.h"
#include "consent/CustomGdpr.h"
#include "consent/CustomGdprTermsAndPrivacyTMP.h"
#include "platform/io/LogCapture.h"
#include "platform/ui/PointerClickHandler.h"
#include "platform/ui/RichText.h"

#include <gtest/gtest.h>

using namespace PellumiStudio::PellumiLibs::GDPR;
using namespace Engine;

namespace {

class CustomGdprTermsAndPrivacyTMPTest : public ConsentTests::ConsentTest {
protected:
    CustomGdprTermsAndPrivacyTMPTest() {
        GameObject* go = GameObject::Create("Description");
        text = go->AddComponent<Text>();
        text->text = CustomGdpr::BuildDescription(CustomGdprTexts::For(SystemLanguage::Czech), "https://docs.test/terms",
                                                  "https://docs.test/privacy");
        go->AddComponent<CustomGdprTermsAndPrivacyTMP>();
        // The front end reaches the handler through the interface.
        handler = go->GetComponent<PointerClickHandler>();
    }
    void ClickRun(int run) { handler->OnPointerClick({.runIndex = run}); }
    void ClickCharacter(int character) { handler->OnPointerClick({.characterIndex = character}); }

    Text* text = nullptr;
    PointerClickHandler* handler = nullptr;
};

TEST_F(CustomGdprTermsAndPrivacyTMPTest, OpensTheLinkUnderTheClick) {
    ASSERT_NE(handler, nullptr);
    // Runs alternate between plain text and links: 0 is the opening words, 1 the terms link, 2 the
    // words between, 3 the privacy link.
    ClickRun(1);
    ClickRun(3);
    EXPECT_EQ(opened, (std::vector<std::string>{"https://docs.test/terms", "https://docs.test/privacy"}));

    // By character: the Czech sentence before the terms link is 89 characters in 104 bytes.
    const RichText parsed = RichText::Parse(text->text);
    // Guards the numbers below: if the Czech wording changes, this stops the test before the
    // character clicks mislead.
    ASSERT_EQ(parsed.runs()[1].firstCharacter, 89);
    opened.clear();
    ClickCharacter(88);  // the space before the link
    // The link text has 18 characters, so it covers indices 89 to 106. Counting bytes instead
    // would miss both edges, because the accented letters take two bytes each.
    ClickCharacter(89 + 17);  // the last letter of "Podmínky používání"
    ClickCharacter(89 + 18);  // the space after it
    EXPECT_EQ(opened, (std::vector<std::string>{"https://docs.test/terms"}));
}

TEST_F(CustomGdprTermsAndPrivacyTMPTest, ClicksBesideTheLinksDoNothing) {
    // Covers the plain runs and indices outside the text on both sides; -1 and 99 must be ignored
    // rather than used as an index.
    for (int run : {-1, 0, 2, 4, 5, 99}) ClickRun(run);
    ClickCharacter(-1);
    ClickCharacter(100000);
    EXPECT_TRUE(opened.empty());
}

TEST_F(CustomGdprTermsAndPrivacyTMPTest, RefusesLinksThatAreNotTheGamesDocuments) {
    // One link has a foreign host, the other a file address. The control character in the first
    // must reach the log as a question mark.
    text->text = "Read <link=\"https://evil.test/\x07phish\">this</link> or <link=\"file:///etc/passwd\">that</link>.";
    LogCapture log;
    ClickRun(1);
    ClickRun(3);
    EXPECT_TRUE(opened.empty());
    EXPECT_EQ(log.Count(LogLevel::Error), 2);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "refused to open the link \"https://evil.test/?phish\""));
}

// The address is 19 ASCII bytes plus 60 letters of two bytes, 139 in all. A limit of 80 leaves 61
// bytes for letters, so 30 whole letters fit and 79 bytes are logged.
TEST_F(CustomGdprTermsAndPrivacyTMPTest, ALongRefusedLinkIsLoggedCutBetweenCharacters) {
    std::string accents;
    for (int i = 0; i < 60; ++i) accents += "\u00e9";
    text->text = "<link=\"https://evil.test/x" + accents + "\">this</link>";
    LogCapture log;
    // The text begins with the link, so the link is run 0 here.
    ClickRun(0);
    EXPECT_TRUE(opened.empty());
    // 80 bytes would end inside the 31st two-byte letter: the log keeps 30, and says how long it was.
    EXPECT_TRUE(log.Contains(LogLevel::Error,
                             "the link \"https://evil.test/x" + accents.substr(0, 60) + "... (139 bytes)\":"));
}

}  // namespace
