#include "progression/GiftsManager.h"

#include "platform/core/World.h"
#include "platform/core/WorldSingleton.h"
#include "platform/core/WorldSystem.h"
#include "platform/input/Input.h"
#include "platform/io/PlayerPrefs.h"
#include "platform/io/WallClock.h"
#include "platform/random/Random.h"
#include "progression/GemsManager.h"
#include "run/RunRecord.h"
#include "services/NotificationsManager.h"

#include <fmt/format.h>

#include <cstdint>

using Engine::PlayerPrefs;

namespace {

constexpr int kShowerIcons = 10;

// Per world, so that neither the timestamp nor the listeners outlive the game that owns them.
struct GiftState : Engine::WorldSystem {
    Engine::Event<> timerChanged;
    int nextGiftTimestamp = 0;
};

GiftState& State() { return Engine::World::Current().Get<GiftState>(); }

void ShowGemShower() {
    Quillfen::Vorlane::RunRecord::Current().Flow().ShowCoinsAnimation(false, kShowerIcons, nullptr);
}

}  // namespace

GiftsManager::GiftsManager() { Operation("Timer", &GiftsManager::Timer); }

void GiftsManager::Awake() {
    // A duplicate always gives way to the live manager: two managers would both tick and the surplus
    // would pile up across scene loads, since every one of them survives them.
    if (Engine::WorldSingleton<GiftsManager>::Claim(this, {.survivesSceneLoads = true})) {
        if (!PlayerPrefs::HasKey(GIFT_TIME_STAMP_KEY)) RegisterNewGift();
        State().nextGiftTimestamp = PlayerPrefs::GetInt(GIFT_TIME_STAMP_KEY, 0);
        InvokeRepeating("Timer", 0, 1);
    }
    NotificationsManager::Create();
}

void GiftsManager::Update() {
    // A shortcut for trying the gem shower; it pays nothing.
    if (Engine::Input::GetKeyDown(Engine::KeyCode::R)) ShowGemShower();
}

GiftsManager* GiftsManager::instance() { return Engine::WorldSingleton<GiftsManager>::Instance(); }

Engine::Event<>& GiftsManager::OnTimerChange() { return State().timerChanged; }

int GiftsManager::nextGiftTimestamp() { return State().nextGiftTimestamp; }

int GiftsManager::timeStamp() { return static_cast<int>(Engine::WallClock::UtcNowSeconds()); }

bool GiftsManager::CanTakeGift() { return nextGiftTimestamp() < timeStamp(); }

std::string GiftsManager::TimerString() {
    const int64_t left = int64_t{nextGiftTimestamp()} - timeStamp();
    if (left <= 0) return "00:00:00";
    const int64_t totalMinutes = left / 60;
    return fmt::format("{}:{:02}:{:02}", totalMinutes / 60, totalMinutes % 60, left % 60);
}

void GiftsManager::GiveGift() {
    if (!CanTakeGift()) return;
    const int gems = Engine::Random::Range(minRewardGems, maxRewardGems + 1);
    RegisterNewGift();
    GemsManager::GiveGems(gems, [] {});
    ShowGemShower();
}

void GiftsManager::RegisterNewGift() {
    const float hours = Engine::Random::Range(static_cast<float>(minHoursForGift), static_cast<float>(maxHoursForGift));
    // In whole seconds from an integer now, so the wait keeps its precision at today's timestamps.
    int64_t next = Engine::WallClock::UtcNowSeconds();
    if (PlayerPrefs::HasKey(GIFT_TIME_STAMP_KEY)) next += static_cast<int64_t>(static_cast<double>(hours) * 3600.0);
    State().nextGiftTimestamp = static_cast<int>(next);
    PlayerPrefs::SetInt(GIFT_TIME_STAMP_KEY, State().nextGiftTimestamp);
}

void GiftsManager::Timer() { OnTimerChange().Invoke(); }
