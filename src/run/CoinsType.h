/*
 * Names the two currencies, for requests such as RunFlow's reward video.
 */
#pragma once

namespace Quillfen::Vorlane {

enum class CoinsType : int { Gems = 0, Coins = 1 };

}  // namespace Quillfen::Vorlane
