/*
 * Keeps a menu's sound, gem, gift and link controls in step with state held elsewhere: the audio
 * listener's volume, the gem balance and the gift timer. Awake restores the saved volume, fills
 * the gem labels and subscribes to both managers. A gem change then runs through RefreshGemsText
 * to CountTo for each label, and a gift tick through GiftTimerChanged to the animator. The link
 * buttons open what the settings name, or nothing when the setting is empty.
 */
#include "ui/SettingsManager.h"

#include "audio/SoundManager.h"
#include "platform/audio/AudioListener.h"
#include "platform/core/GameObject.h"
#include "platform/io/Application.h"
#include "platform/io/Log.h"
#include "platform/io/PlayerPrefs.h"
#include "platform/io/Settings.h"
#include "progression/GemsManager.h"
#include "progression/GiftsManager.h"
#include "progression/ProgressManager.h"
#include "tween/SimpleTweener.h"
#include "ui/RestartMenu.h"

#include <fmt/format.h>

#include <charconv>
#include <optional>
#include <string_view>

namespace Quillfen::Vorlane {

using Engine::PlayerPrefs;
using SimpleTween::SimpleTweener;

namespace {

const Engine::Color kSoundOn{1, 1, 1, 1};
const Engine::Color kSoundOff{0.5f, 0.5f, 0.5f, 1};
constexpr float kCountDelay = 0.5f;
constexpr float kCountTime = 0.5f;
constexpr float kKickAmount = 1.5f;
constexpr float kKickTime = 0.3f;

// Accepts a text only if the whole of it is one int: from_chars must succeed and stop at the very
// end. "1250" gives 1250, while "1,250" stops at the comma and gives nothing, as do an empty text
// and a number too large for int.
std::optional<int> PlainNumber(std::string_view text) {
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

void WriteNumber(const Engine::Ref<Engine::Text>& text, int value) {
    if (!text) return;
    // Sixteen characters hold any int, as the longest, -2147483648, takes eleven. No terminator is
    // written, so written.out marks the end of the text.
    char buffer[16];
    const auto written = fmt::format_to_n(buffer, sizeof buffer, "{}", value);
    text->text.assign(buffer, written.out);
}

// Everything but the unreserved characters percent-encoded, so that the identifier stays one query value.
std::string QueryValue(std::string_view value) {
    std::string out;
    for (const char c : value) {
        // Through unsigned char, since a plain char may be negative: the byte 0xC3 has to come out
        // as %C3. A space becomes %20.
        const auto byte = static_cast<unsigned char>(c);
        const bool unreserved = (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') ||
                                (byte >= '0' && byte <= '9') || c == '-' || c == '.' || c == '_' || c == '~';
        if (unreserved)
            out += c;
        else
            out += fmt::format("%{:02X}", byte);
    }
    return out;
}

}  // namespace

// The steps build on each other: the volume is set before SetSoundsImages reads it back, the
// labels get their number directly so that CountTo can later parse a start value, and
// currectGiftState is read before ChangeGiftAnimation picks a trigger by it.
void SettingsManager::Awake() {
    _animator = GetComponent<Engine::Animator>();
    if (!_animator) Engine::Log::Warning("SettingsManager on \"{}\" has no Animator: the gift stays still", gameObject()->name);
    Engine::AudioListener::SetVolume(static_cast<float>(PlayerPrefs::GetInt(GAME_VOLUME_KEY, 1)));
    SetSoundsImages();
    if (GameCenterButton) GameCenterButton->SetActive(false);
    Keep(GemsManager::OnGemsChanged().Subscribe([this] { RefreshGemsText(); }));
    for (const Engine::Ref<Engine::Text>& text : GemsTexts) WriteNumber(text, GemsManager::Gems());
    Keep(GiftsManager::OnTimerChange().Subscribe([this] { GiftTimerChanged(); }));
    currectGiftState = GiftsManager::CanTakeGift();
    ChangeGiftAnimation();
}

void SettingsManager::OnEnable() {
    // Both conditions must hold: seven games played while still on level 1 keep the button hidden.
    if (RateUsButton)
        RateUsButton->SetActive(PlayerPrefs::GetInt(GAMES_PLAYED_KEY, 0) >= kRateUsGames &&
                                ProgressManager::currentLevel() > 1);
    WriteNumber(LevelText, ProgressManager::currentLevel());
    ChangeGiftAnimation();
    // Also here, not only on the gift's ticks, so that a full wallet never shows the gift for a frame.
    for (const Engine::Ref<Engine::GameObject>& item : GiftObjects)
        if (item) item->SetActive(GemsManager::canGiveGems());
}

void SettingsManager::OnDestroy() {
    // A count still waiting or running could otherwise go on writing to its label after this
    // component is gone.
    for (const std::shared_ptr<SimpleTween::Tween>& tween : gemsTweens_) SimpleTweener::RemoveTween(tween);
}

void SettingsManager::ToggleSounds() {
    const float volume = Engine::AudioListener::volume() == 1 ? 0.0f : 1.0f;
    Engine::AudioListener::SetVolume(volume);
    PlayerPrefs::SetInt(GAME_VOLUME_KEY, static_cast<int>(volume));
    SetSoundsImages();
    // Played after the switch, so the press is heard when sound comes on and muted when it goes
    // off.
    SoundManager::PlaySfx("ButtonPress");
}

void SettingsManager::SetSoundsImages() {
    // The listener's volume is the state shown, so callers set it first. Anything but exactly 1
    // counts as off.
    const bool on = Engine::AudioListener::volume() == 1;
    const std::shared_ptr<Engine::Sprite>& picture = on ? soundOnSprite : soundOffSprite;
    for (const Engine::Ref<Engine::Image>& image : soundsImages) {
        if (!image) continue;
        image->color = on ? kSoundOn : kSoundOff;
        if (picture) image->sprite = picture;
    }
}

std::string SettingsManager::StoreLink() {
    const std::string id = Engine::Settings::GetString("storeId");
    if (id.empty()) {
        Engine::Log::Error("The setting \"storeId\" is empty: there is no store page to open");
        return {};
    }
    return "market://details?id=" + QueryValue(id);
}

void SettingsManager::RateUs() {
    SoundManager::PlaySfx("ButtonPress");
    const std::string link = StoreLink();
    if (!link.empty()) Engine::Application::OpenURL(link);
}

void SettingsManager::OpenFacebookPage() {
    SoundManager::PlaySfx("ButtonPress");
    const std::string page = Engine::Settings::GetString("studioPageUrl");
    if (page.empty()) {
        Engine::Log::Error("The setting \"studioPageUrl\" is empty: there is no studio page to open");
        return;
    }
    Engine::Application::OpenURL(page);
}

// Static, so that the completion callback in CountTo can call it without capturing this component.
void SettingsManager::KickItem(Engine::Transform* item, float amount, float time) {
    RestartMenu::KickItem(item, amount, time);
}

void SettingsManager::RefreshGemsText() {
    const int gems = GemsManager::Gems();
    // Makes one slot per label before CountTo indexes them; new slots start out null.
    gemsTweens_.resize(GemsTexts.size());
    for (size_t i = 0; i < GemsTexts.size(); ++i) CountTo(i, gems);
}

void SettingsManager::CountTo(size_t index, int gems) {
    const Engine::Ref<Engine::Text> text = GemsTexts[index];
    if (!text) return;
    const std::optional<int> shown = PlainNumber(text->text);
    // An unreadable label gives an empty optional, which equals no balance, so it goes on to the
    // error below. A label already at the balance gets neither a count nor a kick.
    if (shown == gems) return;
    // The latest change counts alone: two count-ups on one label would fight over it.
    SimpleTweener::RemoveTween(gemsTweens_[index]);
    // Cleared at once, so that the slot does not keep the removed tween when the label is
    // unreadable and no new one starts.
    gemsTweens_[index] = nullptr;
    if (!shown) {
        Engine::Log::Error("Gem counter \"{}\" shows \"{}\", not a number: it cannot count", text->gameObject()->name,
                           text->text);
    } else {
        // Captured by value, because the tween reads its start after this call has returned.
        const int from = *shown;
        gemsTweens_[index] = SimpleTweener::AddTween<int>([from] { return from; }, [text](int v) { WriteNumber(text, v); },
                                                          gems, kCountTime);
        if (gemsTweens_[index])
            gemsTweens_[index]->Delay(kCountDelay).OnCompleted([text] {
                if (text) KickItem(text->transform(), kKickAmount, kKickTime);
            });
    }
    WriteNumber(text, gems);
}

void SettingsManager::ChangeGiftAnimation() {
    if (!GemsManager::canGiveGems() || !_animator) return;
    // Only one of the two may wait for the animator: a stale opposite trigger would undo this one.
    _animator->ResetTrigger(currectGiftState ? GIFT_ANIMATION_DISABLED : GIFT_ANIMATION_ENABLED);
    _animator->SetTrigger(currectGiftState ? GIFT_ANIMATION_ENABLED : GIFT_ANIMATION_DISABLED);
}

void SettingsManager::GiftTimerChanged() {
    if (GiftTimerText) GiftTimerText->text = GiftsManager::TimerString();
    // The animator is triggered only when the state flips, while the timer text is rewritten on
    // each tick.
    if (GiftsManager::CanTakeGift() != currectGiftState) {
        currectGiftState = GiftsManager::CanTakeGift();
        ChangeGiftAnimation();
    }
    for (const Engine::Ref<Engine::GameObject>& item : GiftObjects)
        if (item) item->SetActive(GemsManager::canGiveGems());
}

}  // namespace Quillfen::Vorlane
