/*
 * Names the two consent forms, so that one builder and one text lookup serve both.
 */
#pragma once

namespace Engine {

enum class ConsentFormKind { Consent, PrivacyOptions };

}  // namespace Engine
