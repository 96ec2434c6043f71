#pragma once

namespace Engine {

// Where a banner sits on the screen.
enum class BannerPosition { TopCenter, BottomCenter };

}  // namespace Engine
