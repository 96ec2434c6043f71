/*
 * Converts between RGB and HSV by splitting the hue circle into six sectors. RGBToHSV picks the
 * largest channel and leaves the arithmetic to FromDominant; HSVToRGB finds the sector and mixes
 * the channels from it.
 */
#include "platform/math/Color.h"

#include <cmath>

namespace Engine {
namespace {

// The offset is the dominant channel's place on the circle in sixths: 0 red, 2 green, 4 blue. For
// (0.5, 0, 1) blue leads, so h = (4 + 0.5) / 6 = 0.75.
void FromDominant(float offset, float dominant, float one, float two, float& h, float& s, float& v) {
    v = dominant;
    if (v == 0) {
        h = 0;
        s = 0;
        return;
    }
    const float smallest = one > two ? two : one;
    const float diff = v - smallest;
    if (diff != 0) {
        s = diff / v;
        h = offset + (one - two) / diff;
    } else {
        s = 0;
        h = offset + (one - two);
    }
    h /= 6;
    if (h < 0) h += 1;
}

}  // namespace

void Color::RGBToHSV(Color c, float& h, float& s, float& v) {
    // Ties fall through to red, which gives a grey hue 0.
    if (c.b > c.g && c.b > c.r)
        FromDominant(4, c.b, c.r, c.g, h, s, v);
    else if (c.g > c.r)
        FromDominant(2, c.g, c.b, c.r, h, s, v);
    else
        FromDominant(0, c.r, c.g, c.b, h, s, v);
}

Color Color::HSVToRGB(float h, float s, float v, bool hdr) {
    Color out = white();
    if (s == 0) {
        out = {v, v, v};
    } else if (v == 0) {
        out = black();
    } else {
        const float h6 = h * 6.0f;
        const int sector = static_cast<int>(std::floor(h6));
        const float f = h6 - static_cast<float>(sector);
        const float p = v * (1 - s);
        const float q = v * (1 - s * f);
        const float t = v * (1 - s * (1 - f));
        // The double modulo also wraps negative hues: h = -0.25 gives sector -2, which becomes 4.
        switch (((sector % 6) + 6) % 6) {
            case 0: out = {v, t, p}; break;
            case 1: out = {q, v, p}; break;
            case 2: out = {p, v, t}; break;
            case 3: out = {p, q, v}; break;
            case 4: out = {t, p, v}; break;
            default: out = {v, p, q}; break;
        }
    }
    if (!hdr) {
        auto clamp = [](float x) { return x < 0 ? 0.0f : (x > 1 ? 1.0f : x); };
        out = {clamp(out.r), clamp(out.g), clamp(out.b)};
    }
    out.a = 1;
    return out;
}

}  // namespace Engine
