#include "tween/TweenInt.h"

#include <cmath>
#include <limits>
#include <utility>

namespace Quillfen::SimpleTween {
namespace {

// Truncates toward zero. A back curve can overshoot past the int range near its ends, and converting
// such a float is undefined, so it saturates instead.
int TruncateToInt(float v) {
    constexpr float limit = 2147483648.0f;  // 2^31
    if (std::isnan(v)) return 0;
    if (v >= limit) return std::numeric_limits<int>::max();
    if (v < -limit) return std::numeric_limits<int>::min();
    return static_cast<int>(v);
}

}  // namespace

TweenInt::TweenInt(Setter<int> set, int start, int end, float dur)
    : Tween(dur), setter(std::move(set)), startVal(static_cast<float>(start)), endVal(static_cast<float>(end)) {
    if (setter) setter(start);
}

void TweenInt::SetValue(float blend) {
    if (setter) setter(TruncateToInt(startVal * (1 - blend) + endVal * blend));
}

}  // namespace Quillfen::SimpleTween
