/*
 * Builds the consent form, the privacy options form and the video overlay for one device language
 * after another, and compares the words they show with a table. The language is set before the
 * screens are built, and their labels are then looked up by path below the root object of each
 * screen. A row gets its own World, while the language is held by Application, outside any World,
 * so the fixture resets it after the test.
 */
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/io/Application.h"
#include "platform/sdk/AdVideoOverlay.h"
#include "platform/sdk/ConsentFormOverlay.h"
#include "platform/ui/Text.h"

#include <gtest/gtest.h>

#include <string>

using namespace Engine;

namespace {

// A missing object or a missing Text comes back as a message naming the path, so a renamed child
// shows up as a readable mismatch instead of a null dereference. The root itself is not checked
// and must not be null.
std::string TextOf(const GameObject* root, const char* path) {
    const Transform* t = root->transform()->Find(path);
    const Text* text = t ? t->gameObject()->GetComponent<Text>() : nullptr;
    return text ? text->text : "(no text at " + std::string(path) + ")";
}

class SdkScreensLanguageTest : public ::testing::Test {
protected:
    // Runs after a failed expectation too, so the language of the last row does not carry over
    // into the next test of the same process.
    void TearDown() override { Application::ResetForTests(); }
};

// The stand-ins for the consent SDK's forms and the ad network's video word themselves in the
// device's language, as the outside SDKs do: Arabic, English or French, and English for any other.
TEST_F(SdkScreensLanguageTest, FormsAndVideosSpeakTheDevicesLanguage) {
    struct Case {
        SystemLanguage device;
        const char* consentTitle;
        // Compared with starts_with, so the rest of the message can be reworded without touching
        // the table.
        const char* consentMessageStart;
        const char* optionsTitle;
        const char* accept;
        const char* decline;
        const char* advert;
        const char* close;
    };
    const Case cases[] = {
        {SystemLanguage::English, "Your privacy", "We and our partners", "Privacy options", "Accept", "Decline", "Advert", "Close"},
        {SystemLanguage::French, "Votre vie priv\u00e9e", "Nos partenaires et nous", "Options de confidentialit\u00e9", "Accepter",
         "Refuser", "Publicit\u00e9", "Fermer"},
        {SystemLanguage::Arabic, "\u062e\u0635\u0648\u0635\u064a\u062a\u0643", "\u0646\u0633\u062a\u062e\u062f\u0645",
         "\u062e\u064a\u0627\u0631\u0627\u062a \u0627\u0644\u062e\u0635\u0648\u0635\u064a\u0629", "\u0642\u0628\u0648\u0644",
         "\u0631\u0641\u0636", "\u0625\u0639\u0644\u0627\u0646", "\u0625\u063a\u0644\u0627\u0642"},
        {SystemLanguage::Japanese, "Your privacy", "We and our partners", "Privacy options", "Accept", "Decline", "Advert", "Close"},
        {SystemLanguage::Unknown, "Your privacy", "We and our partners", "Privacy options", "Accept", "Decline", "Advert", "Close"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(SystemLanguageName(c.device));
        // Made before the overlays and inside the loop, so one row's objects are gone before the
        // next language is tried.
        World world;
        Application::SetSystemLanguage(c.device);
        const GameObject* consent = ConsentFormOverlay::Build(ConsentFormKind::Consent, [](bool) {});
        EXPECT_EQ(TextOf(consent, "Shade/Panel/Title"), c.consentTitle);
        EXPECT_TRUE(TextOf(consent, "Shade/Panel/Message").starts_with(c.consentMessageStart)) << TextOf(consent, "Shade/Panel/Message");
        EXPECT_EQ(TextOf(consent, "Shade/Panel/AcceptButton/Label"), c.accept);
        EXPECT_EQ(TextOf(consent, "Shade/Panel/DeclineButton/Label"), c.decline);
        const GameObject* options = ConsentFormOverlay::Build(ConsentFormKind::PrivacyOptions, [](bool) {});
        EXPECT_EQ(TextOf(options, "Shade/Panel/Title"), c.optionsTitle);
        // The table has no wording for this message; it just has to differ from the consent one.
        EXPECT_NE(TextOf(options, "Shade/Panel/Message"), TextOf(consent, "Shade/Panel/Message"));
        EXPECT_EQ(TextOf(options, "Shade/Panel/AcceptButton/Label"), c.accept);

        // Declared after the world, so the overlay is destroyed before it. The countdown shows the
        // 5 passed here, as no step has run yet.
        const AdVideoOverlay video(5, [] {}, [] {});
        EXPECT_EQ(TextOf(video.root(), "Label"), c.advert);
        EXPECT_EQ(TextOf(video.root(), "CloseButton/Label"), c.close);
        EXPECT_EQ(video.countdown()->text, "5");
    }
}

}  // namespace
