#pragma once

namespace Quillfen::Vorlane {

// How the player steers on a phone.
enum class MobileInputMode : int { Touch = 0, Accelerometer = 1 };

}  // namespace Quillfen::Vorlane
