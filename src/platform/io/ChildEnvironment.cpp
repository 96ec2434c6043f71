/*
 * Copies the entries whose names are not withheld into strings of its own, then lists pointers to
 * them.
 */
#include "platform/io/ChildEnvironment.h"

#include "platform/io/Settings.h"

namespace Engine {

ChildEnvironment::ChildEnvironment(char* const* environment) {
    for (char* const* entry = environment; entry != nullptr && *entry != nullptr; ++entry) {
        const std::string_view text = *entry;
        if (!IsWithheld(text.substr(0, text.find('=')))) entries_.emplace_back(text);
    }
    // Waits until entries_ is complete: a growing vector moves its strings, which would leave
    // earlier pointers dangling.
    for (std::string& entry : entries_) pointers_.push_back(entry.data());
    pointers_.push_back(nullptr);
}

bool ChildEnvironment::IsWithheld(std::string_view name) {
    return name.starts_with("VORLANE_") || Settings::IsSecretName(name);
}

}  // namespace Engine
