#include "scene/SceneSprites.h"

#include "platform/io/Log.h"
#include "platform/math/Color.h"
#include "platform/ui/Sprite.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <map>
#include <utility>

namespace Quillfen::Vorlane {
namespace {

using Engine::Color;

// A picture as a function of the point (x to the right, y down, both in 0..size); answers a colour with
// its coverage in alpha. Sampled 4 times per pixel, so that edges are smooth.
using Shader = std::function<Color(float x, float y)>;

std::shared_ptr<Engine::Sprite> Paint(const std::string& name, int width, int height, const Shader& shader) {
    constexpr float kTaps[4][2] = {{0.25f, 0.25f}, {0.75f, 0.25f}, {0.25f, 0.75f}, {0.75f, 0.75f}};
    std::vector<uint8_t> rgba(static_cast<size_t>(width) * height * 4, 0);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            float r = 0, g = 0, b = 0, a = 0;
            for (const auto& tap : kTaps) {
                const Color c = shader(static_cast<float>(x) + tap[0], static_cast<float>(y) + tap[1]);
                r += c.r * c.a;
                g += c.g * c.a;
                b += c.b * c.a;
                a += c.a;
            }
            if (a <= 0) continue;
            uint8_t* px = &rgba[(static_cast<size_t>(y) * width + x) * 4];
            px[0] = static_cast<uint8_t>(std::clamp(r / a, 0.0f, 1.0f) * 255 + 0.5f);
            px[1] = static_cast<uint8_t>(std::clamp(g / a, 0.0f, 1.0f) * 255 + 0.5f);
            px[2] = static_cast<uint8_t>(std::clamp(b / a, 0.0f, 1.0f) * 255 + 0.5f);
            px[3] = static_cast<uint8_t>(std::clamp(a / 4, 0.0f, 1.0f) * 255 + 0.5f);
        }
    return Engine::Sprite::FromPixels(name, width, height, std::move(rgba));
}

constexpr int kSize = 96;
constexpr float kMid = kSize / 2.0f;
constexpr Color kClear{0, 0, 0, 0};

Color Shade(Color c, float k) { return {c.r * k, c.g * k, c.b * k, c.a}; }
Color Lighten(Color c, float k) { return {c.r + (1 - c.r) * k, c.g + (1 - c.g) * k, c.b + (1 - c.b) * k, c.a}; }

// A white shape from a test of the point, for sprites the widgets tint.
Shader Mask(std::function<bool(float, float)> inside) {
    return [inside = std::move(inside)](float x, float y) { return inside(x, y) ? Color::white() : kClear; };
}

// A filled disc or diamond with a darker rim and a light glint in its upper left.
Shader Token(Color color, bool diamond) {
    return [color, diamond](float x, float y) {
        const float dx = std::abs(x - kMid), dy = std::abs(y - kMid);
        const float reach = diamond ? dx + dy : std::hypot(dx, dy);
        const float radius = kMid - 2;
        if (reach > radius) return kClear;
        if (reach > radius - 8) return Shade(color, 0.68f);
        if (std::hypot(x - kMid * 0.7f, y - kMid * 0.7f) < 9) return Lighten(color, 0.5f);
        return color;
    };
}

// A level badge: a disc in the tier's colour with a five-pointed star.
Shader Badge(Color color) {
    return [color](float x, float y) {
        const float dx = x - kMid, dy = y - kMid;
        const float r = std::hypot(dx, dy);
        if (r > kMid - 2) return kClear;
        if (r > kMid - 9) return Shade(color, 0.6f);
        // The star's edge at this angle: between its inner and outer radius, five times round.
        const float angle = std::atan2(dx, -dy);
        const float phase = std::fmod(std::abs(angle) * 5 / (2 * 3.14159265f) + 0.5f, 1.0f);
        const float edge = 14 + 16 * std::abs(phase - 0.5f) * 2;
        return r < edge ? Color{1, 1, 1, 1} : color;
    };
}

float DistanceToSegment(float x, float y, float x0, float y0, float x1, float y1) {
    const float dx = x1 - x0, dy = y1 - y0;
    const float t = std::clamp(((x - x0) * dx + (y - y0) * dy) / (dx * dx + dy * dy), 0.0f, 1.0f);
    return std::hypot(x - (x0 + t * dx), y - (y0 + t * dy));
}

// A round-ended chevron pointing left or right inside a ring.
Shader Arrow(bool left) {
    return Mask([left](float x, float y) {
        const float r = std::hypot(x - kMid, y - kMid);
        if (r > kMid - 8 && r < kMid - 2) return true;
        const float ax = left ? kSize - x : x;  // drawn pointing right, mirrored for the left one
        constexpr float kBackX = 38, kTipX = 62, kReach = 24, kHalfWidth = 6;
        return DistanceToSegment(ax, y, kBackX, kMid - kReach, kTipX, kMid) < kHalfWidth ||
               DistanceToSegment(ax, y, kBackX, kMid + kReach, kTipX, kMid) < kHalfWidth;
    });
}

// A rounded track for the consent switch: a pill in its state's colour.
Shader SwitchTrack(Color color) {
    return [color](float x, float y) {
        constexpr float kW = 2 * kSize, kH = kSize, kR = kH / 2 - 2;
        const float cx = std::clamp(x, kR + 2, kW - kR - 2);
        const float d = std::hypot(x - cx, y - kH / 2);
        if (d > kR) return kClear;
        return d > kR - 5 ? Shade(color, 0.75f) : color;
    };
}

// The consent switch's knob: a white disc with a grey rim and a soft shadow under it, so that it
// stands out on the grey track and on a white panel alike.
Shader SwitchKnob() {
    return [](float x, float y) {
        constexpr float kRadius = kMid - 6;
        const float d = std::hypot(x - kMid, y - kMid);
        if (d <= kRadius) return d > kRadius - 3 ? Color{0.72f, 0.73f, 0.77f, 1} : Color::white();
        const float shadow = std::hypot(x - kMid, y - kMid - 3) - kRadius;
        return shadow < 4 ? Color{0, 0, 0, 0.22f * (1 - shadow / 4)} : kClear;
    };
}

bool InRoundedBox(float x, float y, float x0, float y0, float x1, float y1, float radius) {
    const float cx = std::clamp(x, x0 + radius, x1 - radius), cy = std::clamp(y, y0 + radius, y1 - radius);
    return x >= x0 && x <= x1 && y >= y0 && y <= y1 && std::hypot(x - cx, y - cy) <= radius;
}

bool InTriangle(float x, float y, const float (&p)[3][2]) {
    auto side = [x, y](const float* a, const float* b) {
        return (b[0] - a[0]) * (y - a[1]) - (b[1] - a[1]) * (x - a[0]);
    };
    const float d0 = side(p[0], p[1]), d1 = side(p[1], p[2]), d2 = side(p[2], p[0]);
    return (d0 >= 0 && d1 >= 0 && d2 >= 0) || (d0 <= 0 && d1 <= 0 && d2 <= 0);
}

// A phone rocked about its foot under a two-headed arc: steering by tilt.
Shader TiltIcon() {
    return Mask([](float x, float y) {
        constexpr float kPivotX = kMid, kPivotY = 82, kRadius = 60, kEnd = 0.55f, kTip = 0.72f;
        const float c = std::cos(0.3f), s = std::sin(0.3f);
        const float px = (x - kMid) * c + (y - 60) * s, py = -(x - kMid) * s + (y - 60) * c;
        const bool body = InRoundedBox(px, py, -13, -23, 13, 23, 6) && !InRoundedBox(px, py, -8, -17, 8, 12, 2);
        const float dx = x - kPivotX, dy = y - kPivotY;
        const float r = std::hypot(dx, dy), angle = std::atan2(dx, -dy);
        const bool arc = std::abs(r - kRadius) < 3.5f && std::abs(angle) < kEnd;
        bool heads = false;
        for (const float sign : {-1.0f, 1.0f}) {
            // The head's base straddles the arc's end; its tip lies further round the circle.
            const float a = sign * kEnd, t = sign * kTip;
            const float base[2] = {kPivotX + kRadius * std::sin(a), kPivotY - kRadius * std::cos(a)};
            const float n[2] = {std::sin(a), -std::cos(a)};
            const float tri[3][2] = {{base[0] + 10 * n[0], base[1] + 10 * n[1]},
                                     {base[0] - 10 * n[0], base[1] - 10 * n[1]},
                                     {kPivotX + kRadius * std::sin(t), kPivotY - kRadius * std::cos(t)}};
            heads = heads || InTriangle(x, y, tri);
        }
        return body || arc || heads;
    });
}

// A pointing hand tapping, with the ripples of the touch over its fingertip: steering by touch.
Shader TouchIcon() {
    return Mask([](float x, float y) {
        constexpr float kTipX = 42, kTipY = 30;
        const float r = std::hypot(x - kTipX, y - kTipY);
        const bool ripples = y < kTipY + 2 && ((r > 14 && r < 19) || (r > 24 && r < 29));
        const bool finger = InRoundedBox(x, y, kTipX - 7, kTipY - 7, kTipX + 7, 66, 7);
        const bool fist = InRoundedBox(x, y, 35, 52, 74, 90, 11) || std::hypot(x - 57, y - 54) < 7 ||
                          std::hypot(x - 68, y - 57) < 6;
        const bool thumb = InRoundedBox(x, y, 24, 58, 40, 74, 7);
        return ripples || finger || fist || thumb;
    });
}

// A screen with a play sign: a rewarded video.
Shader VideoIcon() {
    return Mask([](float x, float y) {
        const bool frame = InRoundedBox(x, y, 8, 18, 88, 78, 12) && !InRoundedBox(x, y, 15, 25, 81, 71, 6);
        const bool play = x >= 38 && std::abs(y - kMid) <= (64 - x) * 0.55f;
        return frame || play;
    });
}

// A steering wheel: rim, hub and three spokes.
Shader SteeringWheel() {
    return Mask([](float x, float y) {
        const float r = std::hypot(x - kMid, y - kMid);
        if (r > kMid - 4) return false;
        const bool rim = r > kMid - 14, hub = r < 12;
        const bool crossbar = std::abs(y - kMid) < 6, column = y > kMid && std::abs(x - kMid) < 6;
        return rim || hub || crossbar || column;
    });
}

// A green disc with a white arrow pointing up: this can be raised now.
Shader UpgradeHint() {
    const Color green{0.25f, 0.8f, 0.4f, 1};
    return [green](float x, float y) {
        const float r = std::hypot(x - kMid, y - kMid);
        if (r > kMid - 2) return kClear;
        if (r > kMid - 8) return Shade(green, 0.65f);
        const float dx = std::abs(x - kMid);
        const bool head = y >= 20 && y < 50 && dx < (y - 20) * 0.95f;
        const bool shaft = y >= 48 && y < 76 && dx < 9;
        return head || shaft ? Color::white() : green;
    };
}

const std::map<std::string, std::function<std::shared_ptr<Engine::Sprite>(const std::string&)>>& Drawers() {
    using Draw = std::function<std::shared_ptr<Engine::Sprite>(const std::string&)>;
    auto square = [](Shader shader) {
        return Draw([shader = std::move(shader)](const std::string& name) { return Paint(name, kSize, kSize, shader); });
    };
    static const std::map<std::string, Draw> drawers = {
        {"Coin", square(Token({1.0f, 0.78f, 0.18f, 1}, false))},
        {"Gem", square(Token({0.3f, 0.95f, 0.85f, 1}, true))},
        {"LevelBadge", square(Token({1.0f, 0.92f, 0.7f, 1}, false))},
        {"LevelBadge1", square(Badge({0.8f, 0.5f, 0.25f, 1}))},
        {"LevelBadge2", square(Badge({0.7f, 0.74f, 0.8f, 1}))},
        {"LevelBadge3", square(Badge({0.95f, 0.75f, 0.15f, 1}))},
        {"LevelBadge4", square(Badge({0.25f, 0.8f, 0.75f, 1}))},
        {"LevelBadge5", square(Badge({0.7f, 0.35f, 0.95f, 1}))},
        {"ProgressPoint", square(Token({1, 1, 1, 1}, false))},
        {"ArrowLeft", square(Arrow(true))},
        {"ArrowRight", square(Arrow(false))},
        {"ControlTilt", square(TiltIcon())},
        {"ControlTouch", square(TouchIcon())},
        {"Video", square(VideoIcon())},
        {"Steering", square(SteeringWheel())},
        {"UpgradeHint", square(UpgradeHint())},
        {"Speaker", square(Mask([](float x, float y) {
             const float dy = std::abs(y - kMid);
             if (x >= 12 && x < 30 && dy < 14) return true;                       // the magnet
             if (x >= 30 && x < 51 && dy < 14 + (x - 30) * 1.1f) return true;     // the cone
             const float r = std::hypot(x - 51, y - kMid);
             const bool ahead = x > 54 && dy < (x - 51) * 1.2f;
             return ahead && ((r > 18 && r < 24) || (r > 31 && r < 37));         // the waves
         }))},
        {"Gift", square(Mask([](float x, float y) {
             const bool box = x >= 15 && x < 81 && y >= 36 && y < 87;
             const bool lid = x >= 9 && x < 87 && y >= 27 && y < 42;
             const bool ribbon = std::abs(x - kMid) < 6 || (y >= 54 && y < 63);
             const bool bow = std::hypot(x - 36, y - 18) < 10 || std::hypot(x - 60, y - 18) < 10;
             return ((box || lid) && !ribbon) || bow;
         }))},
        {"GdprSwitchOn", [](const std::string& name) {
             return Paint(name, 2 * kSize, kSize, SwitchTrack({0.2f, 0.72f, 0.4f, 1}));
         }},
        {"GdprSwitchKnob", square(SwitchKnob())},
        {"GdprSwitchOff", [](const std::string& name) {
             return Paint(name, 2 * kSize, kSize, SwitchTrack({0.62f, 0.64f, 0.68f, 1}));
         }},
        {"SpeakerOff", square(Mask([](float x, float y) {
             const float dy = std::abs(y - kMid);
             if ((x >= 12 && x < 30 && dy < 14) || (x >= 30 && x < 51 && dy < 14 + (x - 30) * 1.1f)) return true;
             // A cross where the waves would be: the sound is off.
             const float u = x - 71, v = y - kMid;
             return std::max(std::abs(u), std::abs(v)) < 15 && (std::abs(u - v) < 6 || std::abs(u + v) < 6);
         }))},
    };
    return drawers;
}

}  // namespace

std::shared_ptr<Engine::Sprite> SceneSprites::Get(const std::string& name) {
    static std::map<std::string, std::shared_ptr<Engine::Sprite>> made;
    if (auto it = made.find(name); it != made.end()) return it->second;
    const auto& drawers = Drawers();
    auto drawer = drawers.find(name);
    if (drawer == drawers.end()) {
        Engine::Log::Error("The scene asks for a sprite \"{}\" that the game does not draw", name);
        return Engine::Sprite::Placeholder(name);
    }
    return made.emplace(name, drawer->second(name)).first->second;
}

std::vector<std::string> SceneSprites::Names() {
    std::vector<std::string> names;
    for (const auto& [name, draw] : Drawers()) names.push_back(name);
    return names;
}

}  // namespace Quillfen::Vorlane
