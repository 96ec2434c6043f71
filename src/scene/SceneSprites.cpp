#include "scene/SceneSprites.h"

#include "platform/io/Log.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/VectorSprites.h"

#include <map>

namespace Quillfen::Vorlane {
namespace {

struct Art {
    const char* file;  // in the assets' icons folder
    int width = kSide, height = kSide;  // the first drawing's pixels: what the game sees without a window
    static constexpr int kSide = 96;
};

const std::map<std::string, Art>& Catalogue() {
    static const std::map<std::string, Art> art = {
        {"Coin", {"coin.svg"}},
        {"Gem", {"gem.svg"}},
        {"LevelBadge", {"level-badge.svg"}},
        {"LevelBadge1", {"level-badge-1.svg"}},
        {"LevelBadge2", {"level-badge-2.svg"}},
        {"LevelBadge3", {"level-badge-3.svg"}},
        {"LevelBadge4", {"level-badge-4.svg"}},
        {"LevelBadge5", {"level-badge-5.svg"}},
        {"ProgressPoint", {"progress-point.svg"}},
        {"ArrowLeft", {"arrow-left.svg"}},
        {"ArrowRight", {"arrow-right.svg"}},
        {"ControlTilt", {"control-tilt.svg"}},
        {"ControlTouch", {"control-touch.svg"}},
        {"Video", {"video.svg"}},
        {"Steering", {"steering.svg"}},
        {"UpgradeHint", {"upgrade-hint.svg"}},
        {"Speaker", {"speaker.svg"}},
        {"SpeakerOff", {"speaker-off.svg"}},
        {"Gift", {"gift.svg"}},
        {"GdprSwitchOn", {"switch-on.svg", 2 * Art::kSide, Art::kSide}},
        {"GdprSwitchOff", {"switch-off.svg", 2 * Art::kSide, Art::kSide}},
        {"GdprSwitchKnob", {"switch-knob.svg"}},
    };
    return art;
}

}  // namespace

std::shared_ptr<Engine::Sprite> SceneSprites::Get(const std::string& name) {
    const auto& catalogue = Catalogue();
    auto art = catalogue.find(name);
    if (art == catalogue.end()) {
        Engine::Log::Error("The scene asks for a sprite \"{}\" that the game has no art for", name);
        return Engine::Sprite::Placeholder(name);
    }
    return Engine::VectorSprites::Get(name, std::string("icons/") + art->second.file, art->second.width,
                                      art->second.height);
}

std::vector<std::string> SceneSprites::Names() {
    std::vector<std::string> names;
    for (const auto& [name, art] : Catalogue()) names.push_back(name);
    return names;
}

}  // namespace Quillfen::Vorlane
