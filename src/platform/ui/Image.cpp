/*
 * Stores the fill fraction clamped, so 1.5 is kept as 1.
 */
#include "platform/ui/Image.h"

#include "platform/math/Mathf.h"

namespace Engine {

void Image::SetFillAmount(float amount) { fillAmount_ = Mathf::Clamp01(amount); }

}  // namespace Engine
