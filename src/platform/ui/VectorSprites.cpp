/*
 * A name is looked up in a process-wide cache first; only a miss loads the document, draws it and
 * stores the result.
 */
#include "platform/ui/VectorSprites.h"

#include "platform/io/Log.h"
#include "platform/io/Resources.h"
#include "platform/ui/ImageDecoder.h"

#include <map>
#include <optional>

namespace Engine {

std::shared_ptr<Sprite> VectorSprites::Get(const std::string& name, const std::string& file, int width, int height) {
    static std::map<std::string, std::shared_ptr<Sprite>> drawn;
    // The name alone is the key: a later call with another file or size still gets the first
    // drawing.
    if (auto it = drawn.find(name); it != drawn.end()) return it->second;
    std::optional<std::string> document = Resources::LoadText(file);
    std::shared_ptr<Sprite> sprite =
        document ? ImageDecoder::Draw(name, std::make_shared<const std::string>(std::move(*document)), width, height)
                 : nullptr;
    if (!sprite) {
        Log::Error("The sprite \"{}\" has no picture from \"{}\"; it is drawn as a checkerboard", name, file);
        return Sprite::Placeholder(name);
    }
    return drawn.emplace(name, std::move(sprite)).first->second;
}

}  // namespace Engine
