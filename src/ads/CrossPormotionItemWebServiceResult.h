#pragma once

#include "platform/ui/Sprite.h"

#include <nlohmann/json.hpp>

#include <memory>
#include <string>

// One promoted app as the cross-promotion service lists it.
struct CrossPormotionItemWebServiceResult {
    std::string imageUrl;
    std::string downloadUrl;  // the app's store page
    int probability = 0;      // weight in percent
    std::shared_ptr<Engine::Sprite> sprite;  // the downloaded picture, once there is one

    // Overwrites the members the object holds with fitting values; the others keep what they had.
    void FromJson(const nlohmann::json& object);
};
