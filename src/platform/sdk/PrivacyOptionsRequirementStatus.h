#pragma once

namespace Engine {

// Whether the consent SDK expects the app to offer its privacy options form.
enum class PrivacyOptionsRequirementStatus { Unknown, Required, NotRequired };

}  // namespace Engine
