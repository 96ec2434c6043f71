#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace Engine {

// Text assets by name from the assets folder.
class Resources {
public:
    // Tries "<name>.txt", "<name>.json", then "<name>". A name may hold plain subfolders ("loc/en") but
    // nothing that leads out of the assets folder; refused and missing names log an error.
    static std::optional<std::string> LoadText(std::string_view name);

    static bool IsSafeName(std::string_view name);
};

}  // namespace Engine
