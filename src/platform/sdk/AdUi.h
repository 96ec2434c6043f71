#pragma once

#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/math/Color.h"
#include "platform/math/Vector2.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

#include <string>

namespace Engine {

// The UI objects the local SDKs (the ad network and the consent forms) put on screen. Ad objects go
// last on the scene's topmost canvas so that they cover the game; without any canvas they get one of
// their own.
class AdUi {
public:
    struct Placement {
        Vector2 anchorMin{0, 0};
        Vector2 anchorMax{1, 1};
        Vector2 pivot{0.5f, 0.5f};
        Vector2 anchoredPosition{0, 0};
        Vector2 sizeDelta{0, 0};
    };

    // A new root object for ad UI. `ownCanvas` receives the canvas object made for it when the scene
    // has none; destroy it together with the root.
    static RectTransform* CreateRoot(const std::string& name, const Placement& placement, Ref<GameObject>& ownCanvas);
    static RectTransform* CreateRect(Transform* parent, const std::string& name, const Placement& placement);
    static Text* AddLabel(RectTransform* rect, const std::string& text, int fontSize, FontStyle style = FontStyle::Bold,
                          Color color = Color::white());
    // Hides at once (no more clicks) and destroys at the end of the frame; null references are skipped.
    static void Remove(const Ref<GameObject>& object);
};

}  // namespace Engine
