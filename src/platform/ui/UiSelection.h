#pragma once

#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/core/WorldSystem.h"

namespace Engine {

// The current UI selection of one world (reached through EventSystem::current()). It reads as null
// once the selected object is destroyed.
class UiSelection : public WorldSystem {
public:
    void SetSelectedGameObject(GameObject* object) { selected_ = object; }
    GameObject* currentSelectedGameObject() const { return selected_.get(); }

private:
    Ref<GameObject> selected_;
};

}  // namespace Engine
