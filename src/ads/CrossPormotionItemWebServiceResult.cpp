/*
 * Fills one app's addresses and weight from JSON; the picture is not read here.
 */
#include "ads/CrossPormotionItemWebServiceResult.h"

#include "platform/io/Json.h"

void CrossPormotionItemWebServiceResult::FromJson(const nlohmann::json& object) {
    Engine::JsonRead(object, "imageUrl", imageUrl);
    Engine::JsonRead(object, "downloadUrl", downloadUrl);
    Engine::JsonRead(object, "probability", probability);
}
