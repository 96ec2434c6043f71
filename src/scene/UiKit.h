#pragma once

#include "platform/core/Ref.h"
#include "platform/math/Color.h"
#include "platform/math/Vector2.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "ui/ButtonSlideAnimation.h"

#include <functional>
#include <memory>
#include <string>

namespace Engine {
class Image;
class RectTransform;
class Sprite;
class Transform;
}  // namespace Engine

namespace Quillfen::Vorlane {

// The widgets every screen of the game is made of, in the game's colours and sizes on the 1080 x 1920
// canvas. Builders hand back the objects they make, so that screens are wired to typed handles.
class UiKit {
public:
    static const Engine::Color kScreenShade;
    static const Engine::Color kPanelColor;
    static const Engine::Color kButtonColor;
    static const Engine::Color kLight;
    static const Engine::Color kCoinColor;
    static const Engine::Color kGemColor;
    static const Engine::Color kBarBack;  // a progress bar's track and its fill
    static const Engine::Color kBarFill;

    static constexpr Engine::Vector2 kPanelSize{900, 1100};
    static constexpr Engine::Vector2 kButtonSize{640, 150};
    static constexpr float kFirstButtonY = 150;
    static constexpr float kButtonSpacing = 190;
    static constexpr int kTitleSize = 96;
    static constexpr int kScreenTitleSize = 84;  // one line across the panel in each language
    static constexpr float kTitleMargin = 20;
    static constexpr int kLabelSize = 60;
    static constexpr int kMessageSize = 56;
    static constexpr int kBodySize = 50;
    static constexpr float kLabelInset = 12;

    struct Layout {
        Engine::Vector2 anchorMin{0.5f, 0.5f};
        Engine::Vector2 anchorMax{0.5f, 0.5f};
        Engine::Vector2 pivot{0.5f, 0.5f};
        Engine::Vector2 anchoredPosition;
        Engine::Vector2 sizeDelta{100, 100};
    };
    static constexpr Layout kFullScreen{{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}};

    // Labels and titles are keys of the language tables; an empty key leaves a text its screen writes.
    struct MenuButton {
        std::string name;
        std::string labelKey;
    };

    static Engine::RectTransform* MakeRect(Engine::Transform* parent, const std::string& name, const Layout& layout);
    static Engine::Image* AddImage(Engine::RectTransform* rect, Engine::Color color, bool raycastTarget = true);
    static Engine::Image* AddSprite(Engine::RectTransform* rect, std::shared_ptr<Engine::Sprite> sprite);
    static Engine::Text* AddText(Engine::RectTransform* rect, const std::string& content, int fontSize,
                                 Engine::FontStyle style);
    // A text from the language tables by key, in the player's language.
    static Engine::Text* AddLabel(Engine::RectTransform* rect, const std::string& key, int fontSize,
                                  Engine::FontStyle style);
    // Swaps the element to the other side of its parent in right-to-left languages. Add it while its
    // object is inactive, so that the first placement it applies is the one set here.
    static void MirrorInRightToLeft(Engine::RectTransform* rect);

    static Engine::Button* MakeButton(Engine::Transform* parent, const MenuButton& button, Engine::Vector2 at,
                                      Engine::Vector2 size = kButtonSize, int fontSize = kLabelSize);
    static Engine::Button* MakeButton(Engine::Transform* panel, const MenuButton& button, float y) {
        return MakeButton(panel, button, {0, y});
    }
    // The face of a button with a picture and a label side by side, in reading order: the picture and
    // the label swap sides in right-to-left languages. An empty `picture` leaves the picture for its
    // owner to set; the Button is the owner's to add, after whatever else it puts on the face.
    struct ButtonFace {
        std::string name;
        std::string labelKey;
        std::string pictureName;
        std::string picture;
        Layout place;
        Layout pictureLayout;
        Layout labelLayout;
        int fontSize = kLabelSize;
        Engine::Color color = kButtonColor;
    };
    struct ButtonFaceParts {
        Engine::RectTransform* rect;
        Engine::Image* picture;
    };
    static ButtonFaceParts MakeButtonFace(Engine::Transform* parent, const ButtonFace& face);
    // The text of a button made by MakeButton.
    static Engine::Text* ButtonLabel(const Engine::Button* button);
    // A full-screen screen object with its group and shade, and its centred "Panel" with the title;
    // returns the panel.
    static Engine::Transform* MakeScreenPanel(Engine::Transform* canvas, const std::string& name,
                                              const std::string& titleKey, Engine::Vector2 panelSize = kPanelSize);

    // Slides the widget in from `from` whenever it is shown, once `after` (if given) has landed, with
    // a whoosh. Add it while the widget's object is inactive, so that its first showing slides too.
    static ButtonSlideAnimation* SlideIn(Engine::RectTransform* widget, ButtonSlideAnimation::SlideFrom from,
                                         ButtonSlideAnimation* after = nullptr);

    // Binds a press to a member of a component (or to a function of it) for as long as the component
    // lives. A missing button or target is a builder's mistake: logged as the scene is made.
    template <typename T, typename Action>
    static void OnClick(Engine::Button* button, T* target, Action action) {
        if (!button || !target) {
            UnboundPress(button);
            return;
        }
        target->Keep(button->onClick.Subscribe([target, action] { std::invoke(action, *target); }));
    }

private:
    static void UnboundPress(const Engine::Button* button);
};

}  // namespace Quillfen::Vorlane
