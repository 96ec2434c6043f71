#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Engine {

// A picture for UI images, shared by std::shared_ptr: drawn by the game or downloaded, it carries its
// pixels. One made by name alone has none to show, and the front end draws the placeholder for it with
// a logged error. Immutable once made, so a renderer may cache it by address.
class Sprite {
public:
    explicit Sprite(std::string name) : name_(std::move(name)) {}

    // A sprite with pixels: width x height, 4 bytes (RGBA) per pixel, rows from the top. Null, with a
    // logged error, when the sizes do not match.
    static std::shared_ptr<Sprite> FromPixels(std::string name, int width, int height, std::vector<uint8_t> rgba);
    // Magenta and black squares standing in for a picture nobody drew: seen at once, never taken for a
    // plain panel.
    static std::shared_ptr<Sprite> Placeholder(std::string name);
    // A sprite drawn from a vector document (SVG), with its pixels at a first size: a front end may
    // draw the document again at the size it shows the sprite at. Null as FromPixels.
    static std::shared_ptr<Sprite> FromVector(std::string name, std::shared_ptr<const std::string> document, int width,
                                              int height, std::vector<uint8_t> rgba);

    const std::string& name() const { return name_; }
    bool hasPixels() const { return !pixels_.empty(); }
    int width() const { return width_; }
    int height() const { return height_; }
    const std::vector<uint8_t>& pixels() const { return pixels_; }
    // The vector document the pixels were drawn from; null for a picture that is pixels only.
    const std::shared_ptr<const std::string>& vectorDocument() const { return document_; }

private:
    std::string name_;
    int width_ = 0;
    int height_ = 0;
    std::vector<uint8_t> pixels_;
    std::shared_ptr<const std::string> document_;
};

}  // namespace Engine
