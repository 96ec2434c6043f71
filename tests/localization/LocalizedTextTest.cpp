/*
 * Checks how a label takes its text, font, size and alignment from the current language. A label
 * adapts on its first frame and again at each change announced by the language manager, so the
 * tests usually make a master, make labels, step one frame and then change the language. Labels
 * carry authored values, which lets the tests tell what was replaced from what was kept. The
 * remaining tests cover copies, destroyed and hidden labels, a master that arrives late, and
 * faulty labels.
 */
#include "LocalizationScene.h"

#include "localization/LocalizedText.h"
#include "platform/ui/Text.h"

#include <array>
#include <vector>

using namespace LocalizationTests;
using Engine::LogLevel;
using Engine::SystemLanguage;
using Engine::TextAnchor;

namespace {

// The three arrays are read with the same index, so their order must agree: entry 0 is UpperLeft
// here, UpperRight in the second and UpperLeft in the third.
constexpr std::array kAnchors{TextAnchor::UpperLeft,  TextAnchor::UpperCenter,  TextAnchor::UpperRight,
                              TextAnchor::MiddleLeft, TextAnchor::MiddleCenter, TextAnchor::MiddleRight,
                              TextAnchor::LowerLeft,  TextAnchor::LowerCenter,  TextAnchor::LowerRight};
// What each of kAnchors becomes for a text read right to left, and for one read left to right.
constexpr std::array kRightToLeft{TextAnchor::UpperRight,  TextAnchor::UpperCenter,  TextAnchor::UpperRight,
                                  TextAnchor::MiddleRight, TextAnchor::MiddleCenter, TextAnchor::MiddleRight,
                                  TextAnchor::LowerRight,  TextAnchor::LowerCenter,  TextAnchor::LowerRight};
// The side is set and not mirrored: UpperRight, entry 2, becomes UpperLeft here but stays
// UpperRight in the array above. Centred anchors stay centred in both, and the vertical part is
// kept.
constexpr std::array kLeftToRight{TextAnchor::UpperLeft,  TextAnchor::UpperCenter,  TextAnchor::UpperLeft,
                                  TextAnchor::MiddleLeft, TextAnchor::MiddleCenter, TextAnchor::MiddleLeft,
                                  TextAnchor::LowerLeft,  TextAnchor::LowerCenter,  TextAnchor::LowerLeft};

class LocalizedTextTest : public LocalizationTest {
protected:
    // An authored label; its LocalizedText starts on the next frame.
    LocalizedText* MakeLabel(const std::string& key, FlipOrintationOptions flip = FlipOrintationOptions::None,
                             TextAnchor alignment = TextAnchor::MiddleCenter) {
        Engine::GameObject* go = Engine::GameObject::Create("Label");
        auto* text = go->AddComponent<Engine::Text>();
        // None of these values is used by the localized settings in the tests, so finding one
        // later means that the label left it alone.
        text->text = "authored";
        text->font = "Authored.ttf";
        text->fontSize = 40;
        text->alignment = alignment;
        auto* localized = go->AddComponent<LocalizedText>();
        // Set after the component is added, which is early enough because the label reads its key
        // only when it starts.
        localized->localizedKey = key;
        localized->flipOritionation = flip;
        return localized;
    }
    // Gives each language its own font and size, so a value taken from the wrong language is
    // noticed.
    static void SetAllFonts(LocalizedText* label) {
        label->arabicFont = "Arabic.ttf";
        label->englishFont = "English.ttf";
        label->frenchFont = "French.ttf";
        label->arabicFontSize = 50;
        label->englishFontSize = 44;
        label->frenchFontSize = 42;
    }
    static Engine::Text* TextOf(LocalizedText* label) { return label->GetComponent<Engine::Text>(); }
};

}  // namespace

TEST_F(LocalizedTextTest, OnAFrenchDeviceTheFrenchTextFontAndSizeAndLeftAlignment) {
    MakeMaster(SystemLanguage::French);
    LocalizedText* label = MakeLabel("menu_play", FlipOrintationOptions::Normal, TextAnchor::UpperRight);
    SetAllFonts(label);
    Frames(1);
    const Engine::Text* text = TextOf(label);
    // The helper never sets textObject, so the label must have found the Text on its own object
    // when it started.
    EXPECT_EQ(label->textObject.get(), text);
    EXPECT_EQ(text->text, "Jouer");
    EXPECT_EQ(text->font, "French.ttf");
    EXPECT_EQ(text->fontSize, 42);
    EXPECT_EQ(text->alignment, TextAnchor::UpperLeft) << "French reads left to right";
}

TEST_F(LocalizedTextTest, AlignmentFollowsTheDirectionAsAsked) {
    struct Case {
        const char* language;
        FlipOrintationOptions flip;
        const std::array<TextAnchor, 9>* expected;  // null: as authored
    };
    // Opposite swaps the two tables: an Arabic label then aligns as an English one does with
    // Normal. None leaves the anchor as authored in both directions.
    const Case cases[] = {
        {"ar", FlipOrintationOptions::Normal, &kRightToLeft}, {"ar", FlipOrintationOptions::Opposite, &kLeftToRight},
        {"ar", FlipOrintationOptions::None, nullptr},         {"en", FlipOrintationOptions::Normal, &kLeftToRight},
        {"en", FlipOrintationOptions::Opposite, &kRightToLeft}, {"fr", FlipOrintationOptions::Normal, &kLeftToRight},
        {"fr", FlipOrintationOptions::None, nullptr},
    };
    LocalizationMaster* master = MakeMaster(SystemLanguage::English);
    for (const Case& c : cases) {
        std::vector<LocalizedText*> labels;
        for (TextAnchor anchor : kAnchors) labels.push_back(MakeLabel("back", c.flip, anchor));
        Frames(1);
        // The labels started under the previous case's language; the change brings them to this one.
        master->ChangeLanguage(c.language);
        for (size_t i = 0; i < kAnchors.size(); ++i) {
            SCOPED_TRACE(testing::Message() << c.language << " flip " << static_cast<int>(c.flip) << " anchor " << i);
            // Without an expected table the label must still have the anchor it was made with,
            // which is the one at the same index in kAnchors.
            EXPECT_EQ(TextOf(labels[i])->alignment, c.expected ? (*c.expected)[i] : kAnchors[i]);
        }
        // Removes this case's labels, so that the next case changes the language with only its own
        // labels listening.
        for (LocalizedText* label : labels) Engine::Destroy(label->gameObject());
        Frames(1);
    }
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

TEST_F(LocalizedTextTest, AnEmptyKeyKeepsTheAuthoredTextButAdaptsTheRest) {
    MakeMaster(SystemLanguage::Arabic);
    LocalizedText* label = MakeLabel("", FlipOrintationOptions::Normal, TextAnchor::MiddleLeft);
    SetAllFonts(label);
    Frames(1);
    const Engine::Text* text = TextOf(label);
    // With no key there is nothing to look up, but font, size and alignment depend only on the
    // language and are still applied.
    EXPECT_EQ(text->text, "authored");
    EXPECT_EQ(text->font, "Arabic.ttf");
    EXPECT_EQ(text->fontSize, 50);
    EXPECT_EQ(text->alignment, TextAnchor::MiddleRight);
}

TEST_F(LocalizedTextTest, WithoutFontsOrSizesOnlyTheTextChanges) {
    MakeMaster(SystemLanguage::Arabic);
    // No fonts or sizes are set on this label, and an unset one means that the authored value is
    // kept, not cleared.
    LocalizedText* label = MakeLabel("main_menu", FlipOrintationOptions::None, TextAnchor::LowerLeft);
    Frames(1);
    const Engine::Text* text = TextOf(label);
    EXPECT_EQ(text->text, "القائمة الرئيسية");
    EXPECT_EQ(text->font, "Authored.ttf");
    EXPECT_EQ(text->fontSize, 40);
    EXPECT_EQ(text->alignment, TextAnchor::LowerLeft);
}

TEST_F(LocalizedTextTest, EnglishFontAndSizeAreTheFallback) {
    LocalizationMaster* master = MakeMaster(SystemLanguage::French);
    LocalizedText* label = MakeLabel("back");
    // French gets neither a font nor a size here, and Arabic gets only a size. Each property falls
    // back separately, so the Arabic label ends up with the English font at size 50.
    label->englishFont = "English.ttf";
    label->englishFontSize = 44;
    label->arabicFontSize = 50;
    Frames(1);
    EXPECT_EQ(TextOf(label)->font, "English.ttf");
    EXPECT_EQ(TextOf(label)->fontSize, 44);
    master->ChangeLanguage("ar");
    EXPECT_EQ(TextOf(label)->font, "English.ttf") << "no Arabic font set";
    EXPECT_EQ(TextOf(label)->fontSize, 50);
}

TEST_F(LocalizedTextTest, ALanguageChangeUpdatesEveryLocalizedText) {
    LocalizationMaster* master = MakeMaster(SystemLanguage::English);
    // The order matters below, where labels are picked by position: entry 2, "back", is hidden and
    // entry 0, "menu_play", is destroyed.
    const std::pair<const char*, const char*> labels[] = {
        {"menu_play", "العب"}, {"pause_resume", "استئناف"}, {"back", "رجوع"}, {"play_again", "العب مجددًا"}};
    std::vector<LocalizedText*> texts;
    for (const auto& [key, arabic] : labels) texts.push_back(MakeLabel(key));
    Frames(1);
    // The label has to stay subscribed while inactive, or a screen opened after the change would
    // show the old language.
    texts[2]->gameObject()->SetActive(false);  // hidden screens follow too

    master->ChangeLanguage("ar");
    for (size_t i = 0; i < texts.size(); ++i) EXPECT_EQ(TextOf(texts[i])->text, labels[i].second) << labels[i].first;

    Engine::Destroy(texts[0]->gameObject());
    Frames(1);
    // Three of the four labels remain, the hidden one among them.
    EXPECT_EQ(Manager().OnChangeLanguage.Count(), texts.size() - 1) << "a destroyed text leaves the event";
    master->ChangeLanguage("fr");
    EXPECT_EQ(TextOf(texts[1])->text, "Reprendre");
    EXPECT_EQ(TextOf(texts[2])->text, "Retour");
    EXPECT_EQ(TextOf(texts[3])->text, "Rejouer");
}

TEST_F(LocalizedTextTest, ACopyFollowsTheLanguageOnItsOwn) {
    LocalizationMaster* master = MakeMaster(SystemLanguage::English);
    LocalizedText* original = MakeLabel("back");
    Frames(1);
    // Copied after the original has started, so the copy begins with a label that is already set
    // up and must still subscribe for itself.
    Engine::GameObject* copy = Engine::Instantiate(original->gameObject());
    // The copy needs its own first frame before the change, since a label starts on a frame and
    // not when it is created.
    Frames(1);
    master->ChangeLanguage("fr");
    EXPECT_EQ(copy->GetComponent<Engine::Text>()->text, "Retour");

    Engine::Destroy(copy);
    Frames(1);
    // The original still has to hear this change, so only the copy's subscription may have gone
    // with it.
    master->ChangeLanguage("ar");
    EXPECT_EQ(TextOf(original)->text, "رجوع") << "destroying the copy left the original subscribed";
}

TEST_F(LocalizedTextTest, TextsThatStartBeforeTheLanguageIsChosenAreCorrected) {
    LocalizedText* label = MakeLabel("endlevel", FlipOrintationOptions::Normal, TextAnchor::UpperLeft);
    // No master exists yet, so the label starts with the language the manager already has loaded
    // and logs the lack of a master.
    Frames(1);
    EXPECT_EQ(TextOf(label)->text, "Level complete!") << "the package's first language";
    EXPECT_TRUE(log.Contains(LogLevel::Error, "no LocalizationMaster"));

    // No frame is stepped after this: the label is corrected by the change event raised while the
    // master is being made. Its anchor moves too, from UpperLeft to UpperRight.
    MakeMaster(SystemLanguage::Arabic);
    EXPECT_EQ(TextOf(label)->text, "اكتمل المستوى!");
    EXPECT_EQ(TextOf(label)->alignment, TextAnchor::UpperRight);
}

TEST_F(LocalizedTextTest, FaultsAreLoggedAndHarmless) {
    LocalizationMaster* master = MakeMaster(SystemLanguage::English);
    LocalizedText* missing = MakeLabel("no_such_key");
    Engine::GameObject* bare = Engine::GameObject::Create("NoText");
    // This object has no Text, so the label has nothing to write to and can only log the fault.
    bare->AddComponent<LocalizedText>()->localizedKey = "back";
    Frames(1);
    // The label shows its key here, although the master's GetTextValue answers "-1" for the same
    // missing key.
    EXPECT_EQ(TextOf(missing)->text, "no_such_key") << "the key rather than an empty label";
    EXPECT_TRUE(log.Contains(LogLevel::Error, "\"no_such_key\""));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "LocalizedText on \"NoText\" has no Text"));
    // Changing the language with both faulty labels present must be harmless. The one subscription
    // counted next belongs to the label with the missing key, which does have a Text.
    master->ChangeLanguage("fr");
    EXPECT_EQ(Manager().OnChangeLanguage.Count(), 1u) << "a text without a Text never subscribed";
}
