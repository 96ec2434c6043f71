#pragma once

#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

#include <functional>

namespace Engine {

// The full-screen "video" of the local ad network: a dark panel with the "Advert" label, the seconds
// left and a close button, worded in the device's language as an outside network's would be. The panel itself is the ad's click-through. The close button takes the UI
// selection while the ad is up, so keys and controllers can close it; the earlier selection comes back.
// The back key presses the close button.
class AdVideoOverlay {
public:
    AdVideoOverlay(int seconds, std::function<void()> onClose, std::function<void()> onClick);
    ~AdVideoOverlay();
    AdVideoOverlay(const AdVideoOverlay&) = delete;
    AdVideoOverlay& operator=(const AdVideoOverlay&) = delete;

    // Rewrites the countdown only when the whole seconds change.
    void SetRemaining(int seconds);

    GameObject* root() const { return root_.get(); }
    Button* closeButton() const { return close_.get(); }
    Text* countdown() const { return countdown_.get(); }

private:
    Ref<GameObject> root_;
    Ref<GameObject> ownCanvas_;
    Ref<Text> countdown_;
    Ref<Button> close_;
    Ref<Button> panel_;
    Ref<GameObject> previousSelection_;
    // The buttons' handlers belong to the network, which may go before the objects do.
    Subscription closeClick_, panelClick_;
    int shownSeconds_ = -1;
};

}  // namespace Engine
