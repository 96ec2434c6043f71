#pragma once

#include "ui/MenuScreen.h"

namespace Quillfen::Vorlane {

// The privacy screen reached from the main menu; what it offers is laid out in the scene.
class PrivacyMenu : public MenuScreen {
    ENGINE_FIELDS(PrivacyMenu, MenuScreen);
};

}  // namespace Quillfen::Vorlane
