/*
 * Keeps float properties as a flat list of id and value pairs; the name overloads get an id from
 * Shader and then take the id path.
 */
#include "platform/render/Material.h"

#include "platform/render/Shader.h"

#include <algorithm>

namespace Engine {

void Material::SetFloat(std::string_view property, float value) { SetFloat(Shader::PropertyToID(property), value); }

// Appends only when no entry matches, so an id occurs at most once and the first match in GetFloat
// is the only one.
void Material::SetFloat(int propertyId, float value) {
    for (auto& [id, v] : floats_)
        if (id == propertyId) {
            v = value;
            return;
        }
    floats_.emplace_back(propertyId, value);
}

float Material::GetFloat(std::string_view property) const { return GetFloat(Shader::PropertyToID(property)); }

float Material::GetFloat(int propertyId) const {
    for (const auto& [id, v] : floats_)
        if (id == propertyId) return v;
    return 0;
}

// Tells a property set to 0 from an absent one, which GetFloat cannot.
bool Material::HasFloat(int propertyId) const {
    return std::any_of(floats_.begin(), floats_.end(), [propertyId](const auto& f) { return f.first == propertyId; });
}

}  // namespace Engine
