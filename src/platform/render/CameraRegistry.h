#pragma once

#include "platform/core/WorldSystem.h"

#include <vector>

namespace Engine {

class Camera;

// The enabled cameras of one world, in the order they were enabled, so finding the main camera
// visits cameras rather than every object.
class CameraRegistry : public WorldSystem {
public:
    void Add(Camera* camera) { cameras_.push_back(camera); }
    void Remove(Camera* camera);
    const std::vector<Camera*>& cameras() const { return cameras_; }

private:
    std::vector<Camera*> cameras_;
};

}  // namespace Engine
