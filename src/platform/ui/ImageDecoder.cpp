/*
 * Holds one decoder for the whole program and routes picture loading through it. Load and Draw
 * each wrap their own call in a lambda and give it to WithDecoder, which fetches the decoder, runs
 * the call and logs a failure. Register has to come first: until then both log an error and return
 * null.
 */
#include "platform/ui/ImageDecoder.h"

#include "platform/io/Log.h"

namespace Engine {
namespace {

// A static inside the function is built on first use, so a decoder may be registered even while
// other static objects are being initialised.
std::shared_ptr<const ImageDecoder>& Registered() {
    static std::shared_ptr<const ImageDecoder> decoder;
    return decoder;
}

// The registered decoder's answer to `call`, with the reason logged when there is none.
template <typename Call>
std::shared_ptr<Sprite> WithDecoder(const char* kind, const std::string& name, const char* failure, Call call) {
    // This copy shares ownership, so the decoder outlives the call even if Register replaces it
    // meanwhile.
    const std::shared_ptr<const ImageDecoder> decoder = Registered();
    if (!decoder) {
        Log::Error("{} \"{}\": no picture decoder on this platform", kind, name);
        return nullptr;
    }
    std::string error;
    std::shared_ptr<Sprite> sprite = call(*decoder, error);
    if (!sprite) Log::Error("{} \"{}\": {}", kind, name, error.empty() ? failure : error);
    return sprite;
}

}  // namespace

std::shared_ptr<Sprite> ImageDecoder::Rasterize(const std::string&, const std::shared_ptr<const std::string>&, int,
                                                int, std::string& error) const {
    error = "this decoder reads no vector pictures";
    return nullptr;
}

void ImageDecoder::Register(std::shared_ptr<const ImageDecoder> decoder) { Registered() = std::move(decoder); }

bool ImageDecoder::IsRegistered() { return Registered() != nullptr; }

std::shared_ptr<Sprite> ImageDecoder::Load(const std::string& name, std::string_view bytes, int maxSide) {
    return WithDecoder("Picture", name, "cannot be decoded", [&](const ImageDecoder& decoder, std::string& error) {
        return decoder.Decode(name, bytes, maxSide, error);
    });
}

std::shared_ptr<Sprite> ImageDecoder::Draw(const std::string& name, const std::shared_ptr<const std::string>& document,
                                           int width, int height) {
    return WithDecoder("Vector picture", name, "cannot be drawn", [&](const ImageDecoder& decoder, std::string& error) {
        // A null document leaves the error empty, so the log says "cannot be drawn".
        return document ? decoder.Rasterize(name, document, width, height, error) : nullptr;
    });
}

}  // namespace Engine
