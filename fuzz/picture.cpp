// A downloaded picture through the desktop's decoder: either a sprite whose pixels match its size
// within the limit the game asks for, or a reason.
#include "FuzzSupport.h"

#include "ads/CrossPormotionAd.h"
#include "app/SdlImageDecoder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const Desktop::SdlImageDecoder decoder;
    const int maxSide = CrossPormotionAd::kMaxPictureSide;
    std::string error;
    const auto sprite = decoder.Decode("fuzz", FuzzSupport::AsText(data, size), maxSide, error);
    if (!sprite) {
        FUZZ_CHECK(!error.empty(), "a refused picture says why");
        return 0;
    }
    FUZZ_CHECK(sprite->width() > 0 && sprite->width() <= maxSide && sprite->height() > 0 && sprite->height() <= maxSide,
               "a picture is within the limit");
    FUZZ_CHECK(sprite->pixels().size() == static_cast<size_t>(sprite->width()) * static_cast<size_t>(sprite->height()) * 4,
               "a picture has four bytes for each of its pixels");
    return 0;
}
