/*
 * Reads the service's answer into the list of apps, passing each object entry to that entry's own
 * reader.
 */
#include "ads/CrossPormotionApps.h"

void CrossPormotionApps::FromJson(const nlohmann::json& object) {
    if (!object.is_object()) return;
    const auto it = object.find("apps");
    if (it == object.end() || !it->is_array()) return;
    apps.clear();
    for (const nlohmann::json& entry : *it) {
        if (!entry.is_object()) continue;
        CrossPormotionItemWebServiceResult& app = apps.emplace_back();
        app.FromJson(entry);
    }
}
