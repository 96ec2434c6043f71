/*
 * Checks the custom consent screen and the table of texts behind it. A helper wires a hidden
 * screen by hand, the tests set the system language and open it, and the labels are compared with
 * the expected translations. The French description is also parsed back into runs, which ties the
 * markup the screen writes to what the rich text parser reads. The last test works on the text
 * table alone, without a scene.
 */
#include "consent/ConsentTestSupport.h"
#include "consent/CustomGdpr.h"
#include "consent/CustomGdprTexts.h"
#include "platform/ui/RichText.h"

#include <gtest/gtest.h>

using namespace PellumiStudio::PellumiLibs::GDPR;
using namespace Engine;

namespace {

class CustomGdprTest : public ConsentTests::ConsentTest {
protected:
    // Returns a screen with its labels and accept button assigned but not yet opened. Set the
    // system language before calling Open, since the texts are expected to be in place when Open
    // returns.
    CustomGdpr* BuildScreen() {
        CustomGdpr* screen = nullptr;
        world.LoadScene([&] {
            GameObject* root = GameObject::Create("CustomGdpr");
            screen = root->AddComponent<CustomGdpr>();
            // Creates a named child of the root with a text component. The root is captured by
            // value, so the helper holds its own copy of the pointer.
            auto text = [root](const char* name) { return GameObject::Create(name, root->transform())->AddComponent<Text>(); };
            screen->headerText = text("Header");
            screen->descriptionText = text("Description");
            screen->acceptText = text("AcceptLabel");
            screen->consentText = text("ConsentLabel");
            screen->acceptButton = GameObject::Create("Accept", root->transform())->AddComponent<Button>();
            // The screen starts inactive, so a test that finds it active after Open knows that
            // Open did it.
            root->SetActive(false);
        });
        return screen;
    }
};

TEST_F(CustomGdprTest, OpensInTheSystemLanguageAndAcceptCloses) {
    Application::SetSystemLanguage(SystemLanguage::Vietnamese);
    CustomGdpr* screen = BuildScreen();
    screen->Open();
    EXPECT_TRUE(screen->gameObject()->activeSelf());
    EXPECT_EQ(screen->headerText->text, "Xin chào!");
    EXPECT_EQ(screen->acceptText->text, "CHẤP NHẬN VÀ TIẾP TỤC");
    EXPECT_EQ(screen->consentText->text, "Không bán/chia sẻ/nhắm mục tiêu thông tin cá nhân của tôi");
    // Checks the tail alone: in Vietnamese the sentence goes on after the second link, unlike the
    // French one below.
    EXPECT_TRUE(screen->descriptionText->text.ends_with("</color></link> của chúng tôi."));

    screen->acceptButton->Press();
    EXPECT_FALSE(screen->gameObject()->activeSelf());
    EXPECT_FALSE(PlayerPrefs::HasKey("com.pellumigdpr.doNotSell"));  // accepting stores nothing
}

TEST_F(CustomGdprTest, DescriptionLinksTheTwoDocuments) {
    Application::SetSystemLanguage(SystemLanguage::French);
    CustomGdpr* screen = BuildScreen();
    screen->Open();
    // Compares the whole string, so link order, colour tags and the spaces around the links are
    // all fixed by this test.
    EXPECT_EQ(screen->descriptionText->text,
              "En touchant Accepter et continuer, vous confirmez que vous avez lu et que vous acceptez nos "
              "<link=\"https://docs.test/terms\"><color=#E54C5D>conditions d’utilisation</color></link>"
              " et notre "
              "<link=\"https://docs.test/privacy\"><color=#E54C5D>politique de confidentialité.</color></link>");

    const RichText parsed = RichText::Parse(screen->descriptionText->text);
    EXPECT_EQ(parsed.linkIds(), (std::vector<std::string>{"https://docs.test/terms", "https://docs.test/privacy"}));
    // The four runs are the opening words, the terms link, " et notre " and the privacy link. This
    // is an assertion that stops the test because the lines below index up to run 3.
    ASSERT_EQ(parsed.runs().size(), 4u);  // nothing after the second link in French
    EXPECT_EQ(parsed.runs()[1].text, "conditions d’utilisation");
    // Each hex pair becomes a fraction of 255: E5 is 229, so red is about 0.898, and alpha is 1.
    EXPECT_EQ(parsed.runs()[1].color, (Color{0xE5 / 255.0f, 0x4C / 255.0f, 0x5D / 255.0f, 1}));
    // The link field is an index into the link ids, so 1 means the privacy address.
    EXPECT_EQ(parsed.runs()[3].link, 1);
    EXPECT_EQ(parsed.runs()[3].text, "politique de confidentialité.");
}

TEST(CustomGdprTextsTest, TenLanguagesHaveRowsAndEveryOtherReadsEnglish) {
    // Kept as a reference, not a copy, because the loop below compares addresses to tell a
    // language's own row from the English fallback.
    const CustomGdprTexts& english = CustomGdprTexts::For(SystemLanguage::English);
    EXPECT_EQ(english.title, "Welcome!");
    EXPECT_EQ(english.privacySettings, "Privacy Settings");
    EXPECT_EQ(english.afterSecondLink, "");

    const SystemLanguage own[] = {SystemLanguage::Czech,   SystemLanguage::French,     SystemLanguage::German,
                                  SystemLanguage::Indonesian, SystemLanguage::Italian, SystemLanguage::Polish,
                                  SystemLanguage::Portuguese, SystemLanguage::Russian, SystemLanguage::Spanish,
                                  SystemLanguage::Vietnamese};
    // Walks the enumerators by number up to and including Unknown, so a language added before it
    // is covered too. One that gets its own row must also be listed above, or the comparison
    // fails.
    for (int l = 0; l <= static_cast<int>(SystemLanguage::Unknown); ++l) {
        const auto language = static_cast<SystemLanguage>(l);
        SCOPED_TRACE(SystemLanguageName(language));
        const bool hasRow = std::find(std::begin(own), std::end(own), language) != std::end(own);
        // A different address means the language has its own row. English is not in the list, as
        // it compares equal to itself, and so does a language that falls back to it.
        EXPECT_EQ(&CustomGdprTexts::For(language) != &english, hasRow);
    }
    EXPECT_EQ(CustomGdprTexts::For(SystemLanguage::Japanese).title, "Welcome!");
    // The trailing space belongs to the stored text; the privacy button test expects it as well.
    EXPECT_EQ(CustomGdprTexts::For(SystemLanguage::Vietnamese).privacySettings, "Cài đặt quyền riêng tư ");
    EXPECT_EQ(CustomGdprTexts::For(SystemLanguage::Spanish).title, "¡Te damos la bienvenida!");
}

}  // namespace
