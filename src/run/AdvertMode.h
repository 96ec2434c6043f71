#pragma once

namespace Quillfen::Vorlane {

// How adverts and video continues are offered.
enum class AdvertMode : int { Disabled = 0, Simple = 1, WatchToContinue = 2 };

}  // namespace Quillfen::Vorlane
