#pragma once

#include "platform/render/Material.h"

#include <memory>
#include <vector>

namespace Quillfen::Vorlane {

// The shared materials of the track and the vehicle. Blocks of every section draw with the same few
// materials, so the colour cycler repaints the whole tunnel with one assignment per material.
// The bent shader curves geometry with the scroller's globals; the vehicle (which never leaves the
// unbent centre of the view) and the followers (which follow the bend in code) use plain shaders.
struct TrackMaterials {
    static constexpr const char* BENT_SHADER = "Vorlane/TunnelBend";
    static constexpr const char* PLAIN_SHADER = "Vorlane/Lit";
    static constexpr const char* PARTICLE_SHADER = "Vorlane/Particles";

    std::shared_ptr<Engine::Material> wall;      // the tube
    std::shared_ptr<Engine::Material> ribs;      // decorative rings along the wall
    std::shared_ptr<Engine::Material> obstacle;  // everything that stands still
    std::shared_ptr<Engine::Material> mover;     // everything that moves, a little brighter
    std::shared_ptr<Engine::Material> gate;      // section breaks
    std::shared_ptr<Engine::Material> finish;    // the level's end
    std::shared_ptr<Engine::Material> coin;
    std::shared_ptr<Engine::Material> gem;
    std::shared_ptr<Engine::Material> decor;     // followers floating on the axis
    std::shared_ptr<Engine::Material> sparks;
    std::shared_ptr<Engine::Material> vehicle;   // the hull, white against every tunnel colour
    std::shared_ptr<Engine::Material> trim;      // wings, fins and engines: dark, to outline the hull
    std::shared_ptr<Engine::Material> canopy;
    std::shared_ptr<Engine::Material> thruster;  // engine glow and light strips
    std::shared_ptr<Engine::Material> beacon;    // the fin tips' lights
    std::shared_ptr<Engine::Material> shield;    // the bubble of a revive's protection, see-through
    std::shared_ptr<Engine::Material> coinPop;   // a coin or gem rising where it was taken
    std::shared_ptr<Engine::Material> gemPop;

    static TrackMaterials Create();

    // What the colour cycler paints with its current colour, and with the complementary one.
    std::vector<std::shared_ptr<Engine::Material>> ObstacleMaterials() const { return {obstacle, mover}; }
    std::vector<std::shared_ptr<Engine::Material>> TunnelMaterials() const { return {wall, ribs, decor}; }
};

}  // namespace Quillfen::Vorlane
