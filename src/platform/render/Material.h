#pragma once

#include "platform/math/Color.h"

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Engine {

// How something is drawn: a shader by name, the main colour ("_Color" in the shaders) and optional
// float properties. Held by std::shared_ptr and shared between renderers, so one assignment repaints
// every object drawn with it.
class Material {
public:
    std::string name;
    std::string shader;

    Material() = default;
    Material(std::string name, std::string shader, Color color = Color::white())
        : name(std::move(name)), shader(std::move(shader)), color_(color) {}

    Color color() const { return color_; }
    void SetColor(Color c) { color_ = c; }

    // Float properties by name or by Shader::PropertyToID; an absent one reads as 0.
    void SetFloat(std::string_view property, float value);
    void SetFloat(int propertyId, float value);
    float GetFloat(std::string_view property) const;
    float GetFloat(int propertyId) const;
    bool HasFloat(int propertyId) const;

private:
    Color color_ = Color::white();
    std::vector<std::pair<int, float>> floats_;  // few per material: a flat list beats a map
};

}  // namespace Engine
