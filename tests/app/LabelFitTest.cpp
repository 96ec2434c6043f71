/*
 * Boots the game's scene in one language, fills its labels and lays out the texts with the real
 * fonts to find those that outgrow their rectangles. Misfits does the measuring for all the tests;
 * they differ in which object they pass and how its texts were set beforehand. The language has to
 * be in place before the scene or screen that uses it is built or opened. The game's own screens
 * run once per game language, whereas the consent and SDK screens loop over device languages
 * inside one test.
 */
#include "app/TextLayout.h"
#include "consent/CustomGdpr.h"
#include "localization/LocalizationMaster.h"
#include "localization/LocalizedText.h"
#include "platform/core/World.h"
#include "platform/io/Application.h"
#include "platform/io/PlayerPrefs.h"
#include "platform/io/ScopedEnv.h"
#include "platform/io/Settings.h"
#include "platform/io/WallClock.h"
#include "platform/localization/LanguageManager.h"
#include "platform/physics/LayerMask.h"
#include "platform/random/Random.h"
#include "platform/sdk/AdVideoOverlay.h"
#include "platform/sdk/ConsentFormOverlay.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "progression/PlayerPrefsG.h"
#include "progression/UpgradesManager.h"
#include "scene/ConsentSceneBuilder.h"
#include "scene/GameBoot.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

using namespace Quillfen::Vorlane;

namespace {

// Climbs from the object to the root, putting each parent's name in front, which gives the
// slash-separated form used as keys in kWidestValues.
std::string PathOf(const Engine::GameObject* go) {
    std::string path = go->name;
    for (const Engine::Transform* t = go->transform()->parent(); t; t = t->parent()) path = t->gameObject()->name + "/" + path;
    return path;
}

// The longest each text that the game writes at run time can get, so that counters and timers are
// measured at their widest rather than at their authored placeholder.
const std::map<std::string, std::string> kWidestValues{
    {"Canvas/MainMenu/PlayerCard/GemsText", "9999"},
    {"Canvas/MainMenu/PlayerCard/LevelText", "99"},
    {"Canvas/MainMenu/Panel/LevelMode/LevelTitle", "999"},
    {"Canvas/MainMenu/Panel/LevelMode/PlayButton/LevelBadge/LevelNumber", "99"},
    {"Canvas/MainMenu/GiftButton/GiftTimer", "23:59:59"},
    {"Canvas/MainMenu/CoinsUpgrade/Price/CoinsText", "99999"},
    {"Canvas/MainMenu/SteeringUpgrade/Price/CoinsText", "99999"},
    {"Canvas/CoinsMenu/Panel/GemsText", "9999"},
    {"Canvas/CoinsMenu/Panel/CoinsText", "9999999"},
    {"Canvas/ReviveMenu/Panel/GemsContinueButton/GemsText", "20"},
    {"Canvas/BuyGems/Panel/AmountText", "100"},
    {"Canvas/WinMenu/Panel/RewardText", "+9999"},
    {"Canvas/RestartMenu/Panel/NormalScreen/DistanceMeters", "99999m"},
    {"Canvas/RestartMenu/Panel/NormalScreen/RecordMeters", "99999m"},
    {"Canvas/RestartMenu/Panel/NewRecordScreen/NewRecordMeters", "99999m"},
    {"Canvas/RestartMenu/Panel/PercentageText", "100.01%"},
    {"Canvas/RestartMenu/Panel/Level/LevelText", "99"},
};

// Every text of the game's scene laid out as the front end draws it, with the real fonts: none may
// stick out of its rectangle. The UI's text has no shrink or overflow mode: it wraps at its width,
// so a text fits when its widest line and its lines' height fit.
class LabelFitTest : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override {
        Engine::PlayerPrefs::DeleteAll();
        Engine::Settings::Reload();
        // Seed, clock and system language are pinned before the boot, so that texts depending on
        // them are the same in each run.
        Engine::Random::InitState(20261223);
        Engine::WallClock::Set(1700000000);
        Engine::Application::SetSystemLanguage(Engine::SystemLanguage::English);
        // A seasoned player's upgrades: their level labels at three digits.
        PlayerPrefsG::SetInt(UpgradesManager::COINS_LEVEL_KEY, 999);
        PlayerPrefsG::SetInt(UpgradesManager::STEERING_LEVEL_KEY, 999);
        // The saved levels above must be written before this, as the scene is built from here on.
        GameBoot::Start(world);
        world.Step(1.0f / 60);
        // A fatal failure in SetUp keeps the test body from running, so missing fonts show up as
        // this message and not as a list of misfits.
        ASSERT_TRUE(layout.ready()) << "SDL_ttf or DejaVu Sans is missing";
    }
    // Runs while world and layout still exist: members are destroyed only after TearDown. It puts
    // back the process-wide state that would otherwise leak into the next test.
    void TearDown() override {
        Engine::LayerMask::ResetForTests();
        Engine::Application::ResetForTests();
        Engine::WallClock::UseSystem();
        Engine::PlayerPrefs::DeleteAll();
    }

    // Labels on screens that have not been shown yet are filled as showing them would.
    static void FillLabels(Engine::GameObject* root) {
        for (LocalizedText* label : root->GetComponentsInChildren<LocalizedText>(true)) {
            // A label without its text object yet is given the Text on its own object; one that is
            // already set is left alone.
            if (!label->textObject) label->textObject = label->GetComponent<Engine::Text>();
            label->OnChangeLanguage(Engine::LanguageManager::Instance());
        }
    }

    // The texts under `root` that do not fit, at the window scale `ppu` (pixels per canvas unit).
    std::vector<std::string> Misfits(const Engine::GameObject* root, float ppu) {
        std::vector<std::string> misfits;
        for (Engine::Text* text : root->GetComponentsInChildren<Engine::Text>(true)) {
            const std::string path = PathOf(text->gameObject());
            // The replacement stays in the scene, so a later call at another scale measures the
            // same text. Keys must equal the full path: after a rename or move the entry no longer
            // applies, and the text is measured as it stands.
            if (const auto widest = kWidestValues.find(path); widest != kWidestValues.end()) text->text = widest->second;
            if (text->text.empty()) continue;
            const auto* rect = text->GetComponent<Engine::RectTransform>();
            if (!rect) continue;
            const Engine::Rect box = rect->rect();
            Desktop::TextLayout::Block block;
            // Font size and wrap width are converted to pixels first, because the layout works at
            // the window's resolution. A text that cannot be laid out counts as a misfit instead
            // of being passed over.
            if (!layout.Set(*text, Desktop::TextLayout::PixelSize(text->fontSize, ppu), Desktop::TextLayout::WrapPixels(box.width, ppu), block)) {
                misfits.push_back(path + ": cannot be set");
                continue;
            }
            // Back to canvas units, with one pixel of tolerance for rounding. At ppu 0.5 a pixel
            // is 2 units: in a box 200 wide, a block of 101 pixels measures 202 and passes, one of
            // 102 measures 204 and is reported.
            const float width = static_cast<float>(block.width) / ppu, height = static_cast<float>(block.height) / ppu;
            if (width > box.width + 1 / ppu || height > box.height + 1 / ppu)
                misfits.push_back(fmt::format("{} \"{}\": {:.0f} x {:.0f} in {:.0f} x {:.0f} ({} lines)", path, text->text,
                                              width, height, box.width, box.height, block.lines.size()));
        }
        return misfits;
    }

    // Declared first, so the variable is set before world is constructed and before SetUp boots
    // the game, and is restored only after world is gone.
    EngineTests::ScopedEnv language{LocalizationMaster::LANGUAGE_ENV, GetParam()};
    Engine::World world;
    Desktop::TextLayout layout;
};

// The default window (540 x 960) and a full-HD one.
constexpr float kScales[] = {0.5f, 1.0f};

TEST_P(LabelFitTest, EveryLabelOfEveryScreenFitsItsRectangle) {
    // Makes sure that the requested language was really loaded; otherwise the test could pass on
    // the texts of another one.
    ASSERT_EQ(LocalizationMaster::Instance()->GetCurrentLoadedLanguage(), GetParam());
    Engine::GameObject* canvas = Engine::GameObject::Find("Canvas");
    ASSERT_NE(canvas, nullptr);
    // Has to come before measuring, since labels of screens not yet shown would still hold their
    // authored text.
    FillLabels(canvas);
    for (const float ppu : kScales) {
        SCOPED_TRACE(ppu);
        // Comparing with an empty list, instead of checking a flag, makes a failure print each
        // misfit with its sizes.
        EXPECT_EQ(Misfits(canvas, ppu), std::vector<std::string>{});
    }
}

TEST_P(LabelFitTest, EveryMessageFitsTheInfoBanner) {
    Engine::Transform* message = Engine::GameObject::Find("Canvas")->transform()->Find("InfoPopup/Message");
    ASSERT_NE(message, nullptr);
    Engine::Text* text = message->gameObject()->GetComponent<Engine::Text>();
    const char* keys[] = {"new_best_score_popup", "endlevel", "section_start", "section_speed_up", "section_clear",
                          "section_faster", "section_top_speed", "section_outside", "section_inside",
                          "section_halfway", "section_almost_there", "section_well_done", "video_not_ready"};
    for (const char* key : keys) {
        SCOPED_TRACE(key);
        // The banner's path is not in kWidestValues, so Misfits measures the message set here.
        text->text = LocalizationMaster::Instance()->GetTextValue(key);
        for (const float ppu : kScales) EXPECT_EQ(Misfits(message->gameObject(), ppu), std::vector<std::string>{});
    }
}

INSTANTIATE_TEST_SUITE_P(Languages, LabelFitTest, ::testing::Values("ar", "en", "fr"));

// The consent screen follows the device's language rather than the game's: each of its rows fits.
class ConsentLabelFitTest : public LabelFitTest {};

TEST_P(ConsentLabelFitTest, TheConsentScreenFitsInEveryDeviceLanguage) {
    using namespace PellumiStudio::PellumiLibs::GDPR;
    // Uses the consent screen if the boot already made one, even if it is inactive, and builds it
    // under the canvas if not.
    auto* screen = Engine::FindObjectOfType<CustomGdpr>(true);
    if (!screen) screen = ConsentSceneBuilder::BuildCustomGdpr(Engine::GameObject::Find("Canvas")->transform());
    ASSERT_NE(screen, nullptr);
    const Engine::SystemLanguage devices[] = {
        Engine::SystemLanguage::Czech,      Engine::SystemLanguage::French,  Engine::SystemLanguage::German,
        Engine::SystemLanguage::Indonesian, Engine::SystemLanguage::Italian, Engine::SystemLanguage::Polish,
        Engine::SystemLanguage::Portuguese, Engine::SystemLanguage::Russian, Engine::SystemLanguage::Spanish,
        Engine::SystemLanguage::Vietnamese, Engine::SystemLanguage::English};
    for (const Engine::SystemLanguage device : devices) {
        SCOPED_TRACE(Engine::SystemLanguageName(device));
        Engine::Application::SetSystemLanguage(device);
        // Opened again for each device, after the language is set, so that the screen takes up the
        // new language before it is measured.
        screen->Open();
        for (const float ppu : kScales) EXPECT_EQ(Misfits(screen->gameObject(), ppu), std::vector<std::string>{});
    }
}

// The stand-ins for outside SDKs' screens speak the device's language too: each of them fits in each.
TEST_P(ConsentLabelFitTest, TheSdkScreensFitInEveryLanguageTheySpeak) {
    for (const Engine::SystemLanguage device :
         {Engine::SystemLanguage::Arabic, Engine::SystemLanguage::English, Engine::SystemLanguage::French}) {
        SCOPED_TRACE(Engine::SystemLanguageName(device));
        Engine::Application::SetSystemLanguage(device);
        for (const Engine::ConsentFormKind kind : {Engine::ConsentFormKind::Consent, Engine::ConsentFormKind::PrivacyOptions}) {
            Engine::GameObject* form = Engine::ConsentFormOverlay::Build(kind, [](bool) {});
            for (const float ppu : kScales) EXPECT_EQ(Misfits(form, ppu), std::vector<std::string>{});
            // The form is destroyed and a frame is stepped before the next form or the video is
            // built.
            Engine::Destroy(form);
            world.Step(1.0f / 60);
        }
        // Lives until the end of this pass of the loop, so each language gets its own overlay. The
        // callbacks do nothing because only the layout is of interest.
        const Engine::AdVideoOverlay video(5, [] {}, [] {});
        for (const float ppu : kScales) EXPECT_EQ(Misfits(video.root(), ppu), std::vector<std::string>{});
    }
}

// One game language is enough, as these tests go through the device languages themselves. The
// tests of LabelFitTest are not repeated here: parameterised tests belong to the suite they were
// declared in.
INSTANTIATE_TEST_SUITE_P(Device, ConsentLabelFitTest, ::testing::Values("en"));

}  // namespace
