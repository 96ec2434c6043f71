#pragma once

namespace Quillfen::Vorlane {

// Which side of the tube a block is driven on.
enum class TrackSide { Inside, Outside };

}  // namespace Quillfen::Vorlane
