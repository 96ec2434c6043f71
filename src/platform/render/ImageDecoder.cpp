/*
 * Keeps one picture decoder for the whole process and sends loads through it, turning a missing
 * decoder or a failed decode into a log line and a null sprite.
 */
#include "platform/render/ImageDecoder.h"

#include "platform/io/Log.h"

namespace Engine {
namespace {

// The static is built on first use, so a decoder can be registered from another file's static
// initialiser.
std::shared_ptr<const ImageDecoder>& Registered() {
    static std::shared_ptr<const ImageDecoder> decoder;
    return decoder;
}

}  // namespace

void ImageDecoder::Register(std::shared_ptr<const ImageDecoder> decoder) { Registered() = std::move(decoder); }

bool ImageDecoder::IsRegistered() { return Registered() != nullptr; }

std::shared_ptr<Sprite> ImageDecoder::Load(const std::string& name, std::string_view bytes, int maxSide) {
    // This copy of the pointer keeps the decoder alive until Decode returns, even if the
    // registered one is replaced during the call.
    const std::shared_ptr<const ImageDecoder> decoder = Registered();
    if (!decoder) {
        Log::Error("Picture \"{}\": no picture decoder on this platform", name);
        return nullptr;
    }
    std::string error;
    std::shared_ptr<Sprite> sprite = decoder->Decode(name, bytes, maxSide, error);
    if (!sprite) Log::Error("Picture \"{}\": {}", name, error.empty() ? "cannot be decoded" : error);
    return sprite;
}

}  // namespace Engine
