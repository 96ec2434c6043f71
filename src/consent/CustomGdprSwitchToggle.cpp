#include "consent/CustomGdprSwitchToggle.h"

#include "consent/PellumiGdprManager.h"

namespace PellumiStudio::PellumiLibs::GDPR {

void CustomGdprSwitchToggle::Awake() {
    _toggle = GetComponent<Engine::Toggle>();
    if (!_toggle) return;
    Keep(_toggle->onValueChanged.Subscribe([this](bool isOn) { OnSwitch(isOn); }));
    if (handle) _handlePosition = handle->anchoredPosition();

    const bool stored = PellumiGdprManager::IsDoNotSell();
    if (_toggle->isOn() != stored)
        _toggle->SetIsOn(stored);  // runs OnSwitch, which writes nothing: the value is the stored one
    else
        Draw(stored);  // a toggle authored in the stored state still gets its knob and track drawn
}

void CustomGdprSwitchToggle::OnSwitch(bool isOn) {
    PellumiGdprManager::SetIsDoNotSell(isOn);
    Draw(isOn);
}

void CustomGdprSwitchToggle::Draw(bool isOn) {
    if (backgroundImage) backgroundImage->sprite = isOn ? onBackground : offBackground;
    if (handle) handle->SetAnchoredPosition(isOn ? Engine::Vector2{-_handlePosition.x, -_handlePosition.y} : _handlePosition);
}

}  // namespace PellumiStudio::PellumiLibs::GDPR
