#pragma once

#include "scene/TrackSide.h"

#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace Quillfen::Vorlane {

// The track's content as data: what stands in each block and which blocks make each section, written
// as tables of these records with named fields and read by SectionBuilder. Angles and z follow
// BlockBuilder. An obstacle with a `count` is a row: `count` of them spaced evenly around the tube,
// the first at `angle`.
struct TrackParts {
    // --- Obstacles that stand still -------------------------------------------------------------------
    struct Pillar {  // slabs rising from the wall
        float angle = 0;
        int count = 1;
        float z;
        float width;
        float depth = 2;
    };
    struct Gates {  // ring pieces between `count` gaps `gap` degrees wide, the first gap centred on `angle`
        float angle = 0;
        int count;
        float gap;
        float z;
        float depth = 1.5f;
    };
    struct Ramp {
        float angle = 0;
        int count = 1;
        float z;
        float width;
        float depth = 6;
    };
    struct Bar {  // inside only: straight across the tube, `distance` from the axis towards `angle`
        float angle;
        float distance;
        float z;
        float thickness = 0.8f;
    };

    // --- Obstacles that move ------------------------------------------------------------------------------
    struct Spinner {
        float angle = 0;
        int count = 1;
        float z;
        float degreesPerSecond;
    };
    struct Pendulum {  // `arms` slabs spaced evenly on one pivot, swinging together
        float angle = 0;
        int arms = 2;
        float z;
        float amplitude;
        float radiansPerSecond;
        float width = 2;
    };
    struct Slider {  // along the chord from its angle to `sweep` degrees further
        float angle = 0;
        int count = 1;
        float sweep;
        float z;
        float width;
        float speed;
        float backSpeed = 0;
    };
    struct Piston {
        float angle = 0;
        int count = 1;
        float z;
        float width;
        float speed;
    };
    struct Slab {  // rests at its angle and jumps to `sweep` degrees further
        float angle = 0;
        int count = 1;
        float sweep;
        float z;
        float width;
    };

    // --- Collectables ----------------------------------------------------------------------------------------
    struct Coins {  // a line of `count` coins from `z` to `zEnd`
        float angle;
        float z;
        float zEnd;
        int count;
    };
    struct Gem {
        float angle;
        float z;
    };

    // --- Track rules --------------------------------------------------------------------------------------------
    struct Switch {};
    struct Break {
        float z;
        float increaseFactor = 1;
        const char* messageKey = "";
    };
    struct Finish {
        float z;
    };

    // --- Decoration ---------------------------------------------------------------------------------------------
    struct Rib {  // `count` ribs `step` apart from `z`
        float z;
        int count = 1;
        float step = 0;
    };
    struct Orb {
        float z;
    };
    struct Sparks {
        float z;
    };

    using Part = std::variant<Pillar, Gates, Ramp, Bar, Spinner, Pendulum, Slider, Piston, Slab, Coins, Gem, Switch,
                              Break, Finish, Rib, Orb, Sparks>;

    // A block template of `length` along the tube; its parts are built in the order listed. An open
    // block (`walled` false) has no tube of its own.
    struct Block {
        std::string name;
        float length;
        bool walled = true;
        std::vector<Part> parts;
    };

    struct Section {
        std::string name;
        TrackSide side = TrackSide::Inside;
        float sectionLength = 10;  // blocks per pass
        std::optional<Block> first;
        std::vector<Block> blocks;
        std::optional<Block> last;
    };
};

}  // namespace Quillfen::Vorlane
