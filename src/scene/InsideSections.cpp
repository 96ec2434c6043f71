/*
 * Builds the eight obstacle sections flown on the inside of the tube. Each function opens a
 * section, adds the shared entry, lays out its own middle blocks by angle and distance, and closes
 * with the shared exit. Every distance in a block stays below the length given to Middle, and
 * coins and gems often mark the way through. Each block builder has its own braces, so it is gone
 * before the next block is begun.
 */
#include "scene/InsideSections.h"

#include "scene/SectionBuilder.h"
#include "scene/TrackPatterns.h"

namespace Quillfen::Vorlane {
namespace {

using P = TrackPatterns;

// Ten blocks per pass when the plan is short, down to three for long plans.
constexpr float kSectionLength = 10;

SectionBuilder Section(const char* name, const TrackMaterials& materials, Engine::Transform* scroller) {
    return SectionBuilder(name, TrackSide::Inside, kSectionLength, materials, scroller);
}

}  // namespace

// The calls follow the section names, SectionIn1 to SectionIn8.
void InsideSections::Build(const TrackMaterials& materials, Engine::Transform* scroller) {
    Pillars(materials, scroller);
    Gates(materials, scroller);
    Ramps(materials, scroller);
    Bars(materials, scroller);
    Spinners(materials, scroller);
    Sliders(materials, scroller);
    Slabs(materials, scroller);
    Pendulums(materials, scroller);
}

// Slabs standing up from the floor, in rows that stagger so that a lane always winds through.
void InsideSections::Pillars(const TrackMaterials& materials, Engine::Transform* scroller) {
    SectionBuilder s = Section("SectionIn1", materials, scroller);
    P::Entry(s, "PillarsEntry");
    {
        BlockBuilder b = s.Middle("PillarsCross", 100);
        P::PillarRow(b, 35, 4, 3, 0);
        // Four pillars stand 90 degrees apart, so turning this row by 45 puts each one behind the
        // middle of a gap in the first row.
        P::PillarRow(b, 75, 4, 3, 45);
        b.Coins(22, 20, 90, 8);
        b.Rib(10);
        b.Rib(90);
    }
    {
        BlockBuilder b = s.Middle("PillarsTriple", 120);
        P::PillarRow(b, 40, 3, 4, 0);
        P::PillarRow(b, 70, 3, 4, 30);
        // Three pillars are 120 apart. Two turns of 30 add up to half of that, so this row fills
        // the first row's gaps.
        P::PillarRow(b, 100, 3, 4, 60);
        b.Coins(90, 30, 110, 6);
        b.Orb(55);
    }
    {
        BlockBuilder b = s.Middle("PillarsForest", 100);
        P::PillarRow(b, 35, 5, 2, 0);
        // Five pillars are 72 apart, and 36 is half of that.
        P::PillarRow(b, 75, 5, 2, 36);
        b.Gem(15, 55);
        b.Rib(10);
    }
    {
        BlockBuilder b = s.Middle("PillarsWalls", 110);
        P::PillarRow(b, 55, 2, 9, 0);
        P::PillarRow(b, 90, 2, 9, 90);
        // The coins run between the two rows of walls, at the angle halfway from the first pair's
        // 0 to the second pair's 90.
        b.Coins(45, 60, 85, 4);
    }
    P::Exit(s, "PillarsExit", 1, P::WELL_DONE_KEY);
}

// Rings across the tube with gaps to slip through, the next ring's gaps turned a little further.
void InsideSections::Gates(const TrackMaterials& materials, Engine::Transform* scroller) {
    SectionBuilder s = Section("SectionIn2", materials, scroller);
    P::Entry(s, "GatesEntry");
    {
        BlockBuilder b = s.Middle("GatesTriple", 100);
        P::GateRow(b, 45, 3, 55, 0);
        P::GateRow(b, 80, 3, 55, 40);
        // A gap of 55 reaches 27.5 to either side: the first ring is open from -27.5 to 27.5, the
        // second from 12.5 to 67.5. Both are open from 12.5 to 27.5, and the coins run down the
        // middle at 20. Turning a ring further or narrowing its gaps shrinks this straight lane.
        b.Coins(20, 40, 85, 5);
    }
    {
        BlockBuilder b = s.Middle("GatesPair", 120);
        P::GateRow(b, 70, 2, 70, 0);
        P::GateRow(b, 105, 4, 45, 20);
        b.Rib(20);
        b.Orb(40);
    }
    {
        BlockBuilder b = s.Middle("GatesQuad", 90);
        P::GateRow(b, 40, 4, 50, 0);
        P::GateRow(b, 65, 4, 50, 25);
        // The gaps overlap from 0 to 25, so the gem at 12 sits in the lane that passes both rings.
        b.Gem(12, 52);
    }
    {
        BlockBuilder b = s.Middle("GatesNarrow", 130);
        P::GateRow(b, 50, 3, 60, 0);
        P::GateRow(b, 85, 3, 45, 20);
        P::GateRow(b, 115, 3, 60, 0);
        b.Coins(10, 45, 120, 7);
    }
    // The sections that pass 1.05 pair it with a speed-up or faster message, those that pass 1
    // with the well-done one; keep number and message in step.
    P::Exit(s, "GatesExit", 1.05f, P::SPEED_UP_KEY);
}

// Ramps rising towards their back faces; the wide ones leave two lanes, the narrow ones four.
void InsideSections::Ramps(const TrackMaterials& materials, Engine::Transform* scroller) {
    SectionBuilder s = Section("SectionIn3", materials, scroller);
    P::Entry(s, "RampsEntry");
    {
        BlockBuilder b = s.Middle("RampsQuad", 100);
        P::RampRow(b, 45, 4, 5, 0);
        P::RampRow(b, 80, 4, 5, 60);
        b.Coins(35, 30, 90, 6);
    }
    {
        BlockBuilder b = s.Middle("RampsWide", 110);
        P::RampRow(b, 60, 2, 9, 0);
        // The second pair stands in the lanes the first pair leaves, which forces a move around
        // the tube within 35 units.
        P::RampRow(b, 95, 2, 9, 90);
        b.Rib(15);
        b.Orb(30);
    }
    {
        BlockBuilder b = s.Middle("RampsMixed", 110);
        P::RampRow(b, 50, 3, 6, 0);
        P::GateRow(b, 90, 3, 60, 40);
        // The gem hints at the ring behind it: a gap of 60 around 40 is open from 10 to 70, and 45
        // lies inside.
        b.Gem(45, 70);
    }
    P::Exit(s, "RampsExit", 1, P::WELL_DONE_KEY);
}

// Bars straight across the tube: the vehicle ducks beneath them, or slips where they meet the wall.
void InsideSections::Bars(const TrackMaterials& materials, Engine::Transform* scroller) {
    SectionBuilder s = Section("SectionIn4", materials, scroller);
    P::Entry(s, "BarsEntry");
    {
        BlockBuilder b = s.Middle("BarsTriangle", 100);
        b.Bar(0, 6.3f, 40);
        b.Bar(120, 6.3f, 55);
        b.Bar(240, 6.3f, 70);
        b.Coins(0, 30, 80, 6);
    }
    {
        BlockBuilder b = s.Middle("BarsCross", 100);
        // With an offset of 0 a bar looks the same after half a turn, so steps of 60 spread three
        // bars evenly; the offset bars of the other blocks need steps of 120 or 90 to go all the
        // way round.
        b.Bar(0, 0, 40);
        b.Bar(60, 0, 50);
        b.Bar(120, 0, 60);
        b.Rib(20);
        b.Rib(80);
    }
    {
        BlockBuilder b = s.Middle("BarsLimbo", 110);
        b.Bar(0, 6.8f, 45);
        b.Bar(90, 6.8f, 60);
        b.Bar(180, 6.8f, 75);
        b.Bar(270, 6.8f, 90);
        b.Gem(180, 82);
    }
    {
        BlockBuilder b = s.Middle("BarsAndPillars", 110);
        b.Bar(90, 5.5f, 40);
        P::PillarRow(b, 75, 3, 3.4f, 0);
        b.Coins(60, 20, 95, 6);
    }
    P::Exit(s, "BarsExit", 1.05f, P::FASTER_KEY);
}

// Blades spinning on the vehicle's circle, in staggered rings.
void InsideSections::Spinners(const TrackMaterials& materials, Engine::Transform* scroller) {
    SectionBuilder s = Section("SectionIn5", materials, scroller);
    P::Entry(s, "SpinnersEntry");
    {
        BlockBuilder b = s.Middle("SpinnersTriple", 100);
        for (const float a : {0.0f, 120.0f, 240.0f}) b.Spinner(a, 45, 140);
        // Turned by 60, half the spacing, and given the opposite sign; the coins at 30 run midway
        // between the blades of the two rings.
        for (const float a : {60.0f, 180.0f, 300.0f}) b.Spinner(a, 75, -140);
        b.Coins(30, 30, 90, 6);
        b.Sparks(60);
    }
    {
        BlockBuilder b = s.Middle("SpinnersQuad", 100);
        for (const float a : {45.0f, 135.0f, 225.0f, 315.0f}) b.Spinner(a, 50, 160);
        P::PillarRow(b, 85, 4, 3, 20);
        b.Gem(80, 68);
    }
    {
        BlockBuilder b = s.Middle("SpinnersPairs", 90);
        b.Spinner(0, 40, 160);
        b.Spinner(180, 40, 160);
        b.Spinner(90, 65, -160);
        b.Spinner(270, 65, -160);
        b.Coins(45, 25, 80, 5);
        b.Orb(52);
    }
    P::Exit(s, "SpinnersExit", 1, P::WELL_DONE_KEY);
}

// Blocks sliding across the floor and pistons punching out of the wall.
void InsideSections::Sliders(const TrackMaterials& materials, Engine::Transform* scroller) {
    SectionBuilder s = Section("SectionIn6", materials, scroller);
    P::Entry(s, "SlidersEntry");
    {
        BlockBuilder b = s.Middle("SlidersTriple", 100);
        // The blocks' places run from 0 to 40, 120 to 160 and 240 to 280. That leaves 40 to 120
        // between the first two, with the coins at its middle, 80.
        for (const float a : {0.0f, 120.0f, 240.0f}) b.Slider(a, a + 40, 50, 2.4f, 5);
        b.Coins(80, 30, 80, 5);
    }
    {
        BlockBuilder b = s.Middle("SlidersPistons", 100);
        for (const float a : {0.0f, 90.0f, 180.0f, 270.0f}) b.Piston(a, 40, 3, 4);
        for (const float a : {45.0f, 135.0f, 225.0f, 315.0f}) b.Piston(a, 70, 3, 5);
        // Midway between the piston angles 45 and 90, and halfway between the two rings.
        b.Gem(67, 55);
        b.Sparks(20);
    }
    {
        BlockBuilder b = s.Middle("SlidersCross", 110);
        b.Slider(-20, 20, 45, 2.4f, 6, 3);
        b.Slider(160, 200, 45, 2.4f, 6, 3);
        // The pistons stand at the angles midway between the two sliders' ranges, so the lane past
        // the sliders leads to them.
        b.Piston(90, 80, 3, 5);
        b.Piston(270, 80, 3, 5);
        b.Coins(55, 30, 100, 6);
    }
    P::Exit(s, "SlidersExit", 1.05f, P::SPEED_UP_KEY);
}

// Slabs that rest, shudder and jump to their other place: only the angles they never reach are safe.
void InsideSections::Slabs(const TrackMaterials& materials, Engine::Transform* scroller) {
    SectionBuilder s = Section("SectionIn7", materials, scroller);
    P::Entry(s, "SlabsEntry");
    {
        BlockBuilder b = s.Middle("SlabsPair", 100);
        b.Slab(0, 60, 50, 5);
        b.Slab(180, 240, 50, 5);
        // The slabs rest at 0 or 60 and at 180 or 240, so 120 is the middle of a stretch neither
        // takes as its place.
        b.Coins(120, 30, 80, 5);
    }
    {
        BlockBuilder b = s.Middle("SlabsTriple", 110);
        for (const float a : {0.0f, 120.0f, 240.0f}) b.Slab(a, a + 40, 45, 4);
        // The ring's gap is centred on 80, the middle of the lane between the slab places 40 and
        // 120, so whoever finds that lane is lined up for the gap.
        P::GateRow(b, 90, 3, 50, 80);
        b.Orb(65);
    }
    {
        BlockBuilder b = s.Middle("SlabsStagger", 120);
        b.Slab(90, 150, 45, 5);
        b.Slab(270, 330, 45, 5);
        b.Slab(0, 60, 90, 5);
        // The middle between the slab places 150 and 270.
        b.Gem(210, 70);
    }
    P::Exit(s, "SlabsExit", 1, P::WELL_DONE_KEY);
}

// Arms hung from the axis swinging to and fro, opposite pairs and triples.
void InsideSections::Pendulums(const TrackMaterials& materials, Engine::Transform* scroller) {
    SectionBuilder s = Section("SectionIn8", materials, scroller);
    P::Entry(s, "PendulumsEntry");
    {
        BlockBuilder b = s.Middle("PendulumsPair", 100);
        b.Pendulum({0, 180}, 50, 30, 2);
        b.Coins(90, 30, 80, 5);
        b.Sparks(50);
    }
    {
        BlockBuilder b = s.Middle("PendulumsCross", 120);
        b.Pendulum({90, 270}, 45, 30, 2);
        b.Pendulum({0, 180}, 105, 30, 2.5f);
        // Midway between the two pairs in both angle and distance: 45 lies between 0 and 90, 75
        // between 45 and 105.
        b.Gem(45, 75);
    }
    {
        BlockBuilder b = s.Middle("PendulumsTriple", 100);
        // Three arms are 120 apart instead of 180, and the third argument drops from 30 to 20; the
        // coins at 60 keep midway between two arms.
        b.Pendulum({0, 120, 240}, 50, 20, 2.2f);
        b.Coins(60, 30, 75, 5);
    }
    P::Exit(s, "PendulumsExit", 1.05f, P::FASTER_KEY);
}

}  // namespace Quillfen::Vorlane
