/*
 * Turns a section's table into game objects. Build makes the section's object and, for each block
 * in the table, a BlockBuilder that PartBuilder drives part by part. PartBuilder works out the
 * angles and positions of rows and leaves the building to the BlockBuilder. The finished blocks
 * are handed to the LevelSection as its first, middle and last ones.
 */
#include "scene/SectionBuilder.h"

#include "platform/core/GameObject.h"
#include "platform/io/Log.h"
#include "scene/BlockBuilder.h"
#include "world/LevelBlock.h"
#include "world/LevelSection.h"

#include <variant>
#include <vector>

namespace Quillfen::Vorlane {
namespace {

using T = TrackParts;

// Builds one part into its block; a row's obstacles go round the tube from its first angle.
class PartBuilder {
public:
    explicit PartBuilder(BlockBuilder& b) : b_(b) {}

    void operator()(const T::Pillar& p) const {
        for (int k = 0; k < Count(p.count, "pillars"); ++k) b_.Pillar(Around(p.angle, p.count, k), p.z, p.width, p.depth);
    }
    void operator()(const T::Gates& g) const {
        const float step = Step(g.count);
        for (int k = 0; k < Count(g.count, "gates"); ++k) {
            // Each wall starts half a gap past its angle, so the openings are centred on the row's
            // angles. With 3 gates, a gap of 30 and angle 0, the walls span 15 to 105, 135 to 225
            // and 255 to 345, leaving 30 degrees open around 0, 120 and 240.
            const float from = Around(g.angle, g.count, k) + g.gap * 0.5f;
            b_.Ring(from, from + step - g.gap, g.z, g.depth);
        }
    }
    void operator()(const T::Ramp& r) const {
        for (int k = 0; k < Count(r.count, "ramps"); ++k) b_.Ramp(Around(r.angle, r.count, k), r.z, r.width, r.depth);
    }
    void operator()(const T::Bar& r) const { b_.Bar(r.angle, r.distance, r.z, r.thickness); }
    void operator()(const T::Spinner& s) const {
        for (int k = 0; k < Count(s.count, "spinners"); ++k) b_.Spinner(Around(s.angle, s.count, k), s.z, s.degreesPerSecond);
    }
    void operator()(const T::Pendulum& p) const {
        std::vector<float> angles;
        // The arms go into a single Pendulum call, so they share one amplitude and speed.
        for (int k = 0; k < Count(p.arms, "pendulum arms"); ++k) angles.push_back(Around(p.angle, p.arms, k));
        b_.Pendulum(angles, p.z, p.amplitude, p.radiansPerSecond, p.width);
    }
    void operator()(const T::Slider& s) const {
        for (int k = 0; k < Count(s.count, "sliders"); ++k) {
            const float from = Around(s.angle, s.count, k);
            b_.Slider(from, from + s.sweep, s.z, s.width, s.speed, s.backSpeed);
        }
    }
    void operator()(const T::Piston& p) const {
        for (int k = 0; k < Count(p.count, "pistons"); ++k) b_.Piston(Around(p.angle, p.count, k), p.z, p.width, p.speed);
    }
    void operator()(const T::Slab& s) const {
        for (int k = 0; k < Count(s.count, "slabs"); ++k) {
            const float from = Around(s.angle, s.count, k);
            b_.Slab(from, from + s.sweep, s.z, s.width);
        }
    }
    void operator()(const T::Coins& c) const { b_.Coins(c.angle, c.z, c.zEnd, c.count); }
    void operator()(const T::Gem& g) const { b_.Gem(g.angle, g.z); }
    void operator()(const T::Switch&) const { b_.Switch(); }
    void operator()(const T::Break& r) const { b_.Break(r.z, r.increaseFactor, r.messageKey); }
    void operator()(const T::Finish& f) const { b_.Finish(f.z); }
    void operator()(const T::Rib& r) const {
        // Ribs repeat along z, not round the tube: z 2, step 4 and count 3 give 2, 6 and 10.
        for (int k = 0; k < Count(r.count, "ribs"); ++k) b_.Rib(r.z + r.step * static_cast<float>(k));
    }
    void operator()(const T::Orb& o) const { b_.Orb(o.z); }
    void operator()(const T::Sparks& s) const { b_.Sparks(s.z); }

private:
    static float Step(int count) { return 360.0f / static_cast<float>(count); }
    static float Around(float angle, int count, int k) { return angle + Step(count) * static_cast<float>(k); }
    // A row of none is a slip in a table: it builds nothing and says so.
    int Count(int count, const char* what) const {
        // Called from the loops' conditions: a count below 1 fails the first test, so the error is
        // logged once and the loop body never runs.
        if (count < 1) Engine::Log::Error("Block \"{}\": a row of {} {} builds nothing", b_.root()->name, count, what);
        return count;
    }

    // Held by reference, so the block's builder must outlive this visitor.
    BlockBuilder& b_;
};

}  // namespace

void SectionBuilder::Build(const TrackParts::Section& section, const TrackMaterials& materials,
                           Engine::Transform* scroller) {
    Engine::GameObject* go = Engine::GameObject::Create(section.name, scroller);
    auto* built = go->AddComponent<LevelSection>();
    built->sectionLength = section.sectionLength;
    Engine::GameObject* templates = Engine::GameObject::Create("Templates", go->transform());
    // Switched off before any block is made under it, so no template starts out beneath an active
    // parent.
    templates->SetActive(false);
    const auto make = [&](const TrackParts::Block& block) {
        BlockBuilder b(block.name, block.length, section.side, materials, templates->transform(), block.walled);
        // The part's type picks the overload, so a new type in the variant needs its own
        // operator() here to compile.
        for (const TrackParts::Part& part : block.parts) std::visit(PartBuilder(b), part);
        return b.block();
    };
    // The first and last blocks are optional; without one, the section's field keeps its default.
    if (section.first) built->firstBlock = make(*section.first);
    for (const TrackParts::Block& block : section.blocks) built->blocks.emplace_back(make(block));
    if (section.last) built->lastBlock = make(*section.last);
}

}  // namespace Quillfen::Vorlane
