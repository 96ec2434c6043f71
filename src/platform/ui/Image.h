#pragma once

#include "platform/ui/Graphic.h"
#include "platform/ui/Sprite.h"

#include <memory>

namespace Engine {

// A sprite (or a plain colour when there is none) stretched over the object's rectangle. A filled
// image shows only fillAmount of it, for progress bars.
class Image : public Graphic {
public:
    enum class Type { Simple, Filled };
    enum class FillMethod { Horizontal, Vertical };

    std::shared_ptr<Sprite> sprite;
    Type type = Type::Simple;
    FillMethod fillMethod = FillMethod::Horizontal;
    int fillOrigin = 0;  // 0: fills from the left (bottom), 1: from the right (top)

    float fillAmount() const { return fillAmount_; }
    void SetFillAmount(float amount);  // clamped to 0..1

private:
    float fillAmount_ = 1;

    ENGINE_FIELDS(Image, Graphic, sprite, type, fillMethod, fillOrigin, fillAmount_);
};

}  // namespace Engine
