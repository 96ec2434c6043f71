/*
 * Builds the smallest object tree in which the coin shower can run, without loading a scene. The
 * constructor nests a canvas, the screen, a panel and two counters, then adds the screen component
 * and fills in its references. Tests reach the parts through the public pointers and compare them
 * with what the screen uses.
 */
#pragma once

#include "platform/core/GameObject.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/Text.h"
#include "ui/CoinsScreen.h"

#include <memory>

namespace CoinsTestScene {

using Quillfen::Vorlane::CoinsScreen;

// A coin-shower screen under a scaled, offset and tilted root, so that its world positions are not
// round numbers and a world-space write does not read back exactly. The template rests inactive in the middle; the coin and
// gem targets sit inside scaled counters at the top.
struct Shower {
    // Plain pointers to objects made by GameObject::Create; Shower has no destructor and does not
    // delete them.
    Engine::GameObject* root = nullptr;
    CoinsScreen* screen = nullptr;
    Engine::GameObject* coinItem = nullptr;
    Engine::GameObject* goldTarget = nullptr;
    Engine::GameObject* gemTarget = nullptr;
    Engine::Text* gemsText = nullptr;
    std::shared_ptr<Engine::Sprite> coin = std::make_shared<Engine::Sprite>("Coin");
    std::shared_ptr<Engine::Sprite> gem = std::make_shared<Engine::Sprite>("Gem");

    // Position and scale are local to the parent, so scales multiply down the tree: the coin icon
    // ends at 0.7311 * 0.87, about 0.636. The z scale stays 1.
    static Engine::GameObject* Node(const char* name, Engine::Transform* parent, Engine::Vector3 at,
                                    float scale = 1) {
        Engine::GameObject* go = Engine::GameObject::Create(name, parent);
        go->transform()->SetLocalPosition(at);
        go->transform()->SetLocalScale({scale, scale, 1});
        return go;
    }

    // The flight time is in seconds. Passing false for active builds the screen on an inactive
    // object.
    explicit Shower(float flight = 1, bool active = true) {
        root = Node("Canvas", nullptr, {540.37f, 960.61f, 0}, 0.7311f);
        root->transform()->SetLocalEulerAngles({0, 0, 7.3f});
        Engine::GameObject* go = Node("CoinsMenu", root->transform(), {0.5f, -0.25f, 0});
        go->SetActive(active);
        go->AddComponent<Engine::CanvasGroup>();
        Engine::GameObject* panel = Node("Panel", go->transform(), {0, 861.3f, 0});
        // Shares its parent with the pooled sprites, and its local position is the centre of their
        // random scatter.
        coinItem = Node("CoinItem", go->transform(), {13.7f, -41.9f, 0}, 1.6f);
        coinItem->AddComponent<Engine::Image>()->raycastTarget = false;
        coinItem->SetActive(false);
        Engine::GameObject* gems = Node("GemsCounter", panel->transform(), {-301.9f, 3.3f, 0}, 1.13f);
        gemTarget = Node("GemIcon", gems->transform(), {-71.3f, 0.7f, 0});
        gemsText = Node("GemsText", gems->transform(), {40.1f, 0, 0})->AddComponent<Engine::Text>();
        Engine::GameObject* coins = Node("CoinsCounter", panel->transform(), {287.3f, 3.3f, 0}, 0.87f);
        goldTarget = Node("CoinIcon", coins->transform(), {-66.6f, -1.9f, 0});

        // Added after the tree is complete, so the objects it refers to already exist.
        screen = go->AddComponent<CoinsScreen>();
        screen->gemsTxt = gemsText;
        screen->coinItem = coinItem;
        screen->goldMoveDuration = flight;
        screen->targetGoldPos = goldTarget;
        screen->targetGemPos = gemTarget;
        screen->coinSprite = coin;
        screen->gemSprite = gem;
    }
};

}  // namespace CoinsTestScene
