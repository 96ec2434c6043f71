#pragma once

// Whether a rewarded video is ready, as the screens that offer one follow it: the ad wrapper is asked a
// few times a second rather than every frame, so that an SDK whose query fails logs a few lines a second,
// not one a frame.
class RewardedVideoReadiness {
public:
    static constexpr float kInterval = 0.25f;  // seconds of real time

    // Asks the wrapper again once the interval has passed; true when its answer differs from the last
    // one (the first answer counts as a change). No wrapper reads as no video.
    bool Changed(float unscaledDelta);
    bool ready() const { return ready_; }

private:
    float wait_ = 0;
    bool known_ = false;
    bool ready_ = false;
};
