#pragma once

#include "ads/CrossPormotionItemWebServiceResult.h"

#include <nlohmann/json.hpp>

#include <vector>

// The cross-promotion service's answer.
struct CrossPormotionApps {
    std::vector<CrossPormotionItemWebServiceResult> apps;

    // An "apps" array replaces the list; entries that are not objects are left out. Anything else
    // leaves the list as it was.
    void FromJson(const nlohmann::json& object);
};
