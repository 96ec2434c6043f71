/*
 * Forwards each static query to the InputState of the current world, looked up anew on every call,
 * so a change of world takes effect at the next read. The only state kept here is an idle
 * fallback.
 */
#include "platform/input/Input.h"

#include "platform/core/World.h"
#include "platform/input/InputState.h"

namespace Engine {
namespace {

const InputState& State() {
    if (World* w = World::CurrentOrNull()) return w->Get<InputState>();
    // Built at the first read without a world and shared from then on. It is never fed, so keys
    // read false and axes 0.
    static const InputState none;
    return none;
}

}  // namespace

float Input::GetAxis(std::string_view axisName) { return State().GetAxis(axisName); }
bool Input::GetKey(KeyCode key) { return State().GetKey(key); }
bool Input::GetKeyDown(KeyCode key) { return State().GetKeyDown(key); }
bool Input::GetKeyUp(KeyCode key) { return State().GetKeyUp(key); }
int Input::touchCount() { return State().touchCount(); }
Touch Input::GetTouch(int index) { return State().GetTouch(index); }
Vector3 Input::acceleration() { return State().acceleration(); }
Vector3 Input::mousePosition() { return State().mousePosition(); }
bool Input::GetMouseButton(int button) { return State().GetMouseButton(button); }
bool Input::GetMouseButtonDown(int button) { return State().GetMouseButtonDown(button); }
bool Input::GetMouseButtonUp(int button) { return State().GetMouseButtonUp(button); }

}  // namespace Engine
