#pragma once

namespace PellumiStudio::PellumiLibs::GDPR {

// Which privacy settings the player is offered.
enum class PellumiGdprType {
    Default = 0,  // the consent SDK's privacy options form
    Custom = 1,   // our own consent screen, for California and Virginia
    None = 2,     // no privacy settings
};

}  // namespace PellumiStudio::PellumiLibs::GDPR
