#pragma once

#include "platform/core/Component.h"
#include "platform/core/Event.h"

#include <string>

// A free gift of gems that falls due at random intervals of wall-clock time, including while the game
// is closed. The time of the next gift is kept as Unix seconds; the main menu follows the countdown
// through the once-a-second OnTimerChange. One persistent instance; a duplicate destroys its object.
class GiftsManager : public Engine::Component {
public:
    static constexpr const char* GIFT_TIME_STAMP_KEY = "NextGiftTimestamp";

    int minHoursForGift = 1;
    int maxHoursForGift = 50;
    int minRewardGems = 5;
    int maxRewardGems = 15;
    std::string notificationMessageKey = "notification_message";  // for a reminder text; not read here

    GiftsManager();

    void Awake() override;
    void Update() override;

    // The current world's manager; null when there is none.
    static GiftsManager* instance();
    static Engine::Event<>& OnTimerChange();
    // The moment the next gift may be taken, in Unix seconds.
    static int nextGiftTimestamp();

    // Whole UTC seconds since 1970.
    static int timeStamp();
    static bool CanTakeGift();
    // "H:MM:SS" until the next gift (hours unpadded, past 24 if need be); "00:00:00" once it is due.
    static std::string TimerString();

    // Pays a random gift through the wallet, if one is due, and schedules the next.
    void GiveGift();
    // Stores the time of the next gift: now on the very first run, else 1 to 50 hours on.
    void RegisterNewGift();
    void Timer();

    ENGINE_FIELDS(GiftsManager, Engine::Component, minHoursForGift, maxHoursForGift, minRewardGems,
                  maxRewardGems, notificationMessageKey);
};
