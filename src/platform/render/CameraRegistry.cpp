/*
 * Erases every entry for a camera and keeps the others in order.
 */
#include "platform/render/CameraRegistry.h"

#include <algorithm>

namespace Engine {

void CameraRegistry::Remove(Camera* camera) { std::erase(cameras_, camera); }

}  // namespace Engine
