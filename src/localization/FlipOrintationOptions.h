#pragma once

// How a localized text's alignment follows the reading direction.
enum class FlipOrintationOptions {
    None = 0,      // never changed
    Normal = 1,    // follows the language's direction
    Opposite = 2,  // follows the opposite direction
};
