#include "scene/TrackPatterns.h"

namespace Quillfen::Vorlane {

void TrackPatterns::GateRow(BlockBuilder& b, float z, int count, float gap, float phase, float depth) {
    const float step = 360.0f / static_cast<float>(count);
    for (int k = 0; k < count; ++k) {
        const float from = phase + step * static_cast<float>(k) + gap * 0.5f;
        b.Ring(from, from + step - gap, z, depth);
    }
}

void TrackPatterns::PillarRow(BlockBuilder& b, float z, int count, float width, float phase, float depth) {
    const float step = 360.0f / static_cast<float>(count);
    for (int k = 0; k < count; ++k) b.Pillar(phase + step * static_cast<float>(k), z, width, depth);
}

void TrackPatterns::RampRow(BlockBuilder& b, float z, int count, float width, float phase, float depth) {
    const float step = 360.0f / static_cast<float>(count);
    for (int k = 0; k < count; ++k) b.Ramp(phase + step * static_cast<float>(k), z, width, depth);
}

void TrackPatterns::Entry(SectionBuilder& s, const std::string& name) {
    BlockBuilder b = s.First(name, 60);
    b.Switch();
    for (const float z : {8.0f, 30.0f, 52.0f}) b.Rib(z);
    b.Coins(0, 14, 46, 6);
}

void TrackPatterns::Exit(SectionBuilder& s, const std::string& name, float increaseFactor,
                         const std::string& messageKey) {
    BlockBuilder b = s.Last(name, 50);
    for (const float z : {10.0f, 26.0f}) b.Rib(z);
    b.Gem(180, 30);
    b.Break(44, increaseFactor, messageKey);
}

}  // namespace Quillfen::Vorlane
