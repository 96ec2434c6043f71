#include "scene/OutsideSections.h"

#include "scene/SectionBuilder.h"
#include "scene/TrackPatterns.h"

namespace Quillfen::Vorlane {
namespace {

using P = TrackPatterns;

constexpr float kSectionLength = 10;

SectionBuilder Section(const char* name, const TrackMaterials& materials, Engine::Transform* scroller) {
    return SectionBuilder(name, TrackSide::Outside, kSectionLength, materials, scroller);
}

}  // namespace

void OutsideSections::Build(const TrackMaterials& materials, Engine::Transform* scroller) {
    Fins(materials, scroller);
    Hurdles(materials, scroller);
    Orbiters(materials, scroller);
    Movers(materials, scroller);
}

// Fins standing on the tube.
void OutsideSections::Fins(const TrackMaterials& materials, Engine::Transform* scroller) {
    SectionBuilder s = Section("SectionOut1", materials, scroller);
    P::Entry(s, "FinsEntry");
    {
        BlockBuilder b = s.Middle("FinsQuad", 100);
        P::PillarRow(b, 35, 4, 3, 0);
        P::PillarRow(b, 75, 4, 3, 45);
        b.Coins(22, 25, 85, 6);
        b.Sparks(55);
    }
    {
        BlockBuilder b = s.Middle("FinsTriple", 120);
        P::PillarRow(b, 40, 3, 4, 0);
        P::PillarRow(b, 70, 3, 4, 30);
        P::PillarRow(b, 100, 3, 4, 60);
        b.Gem(90, 85);
    }
    {
        BlockBuilder b = s.Middle("FinsWalls", 110);
        P::PillarRow(b, 55, 2, 9, 0);
        P::PillarRow(b, 90, 2, 9, 90);
        b.Coins(45, 60, 85, 4);
        b.Rib(20);
    }
    P::Exit(s, "FinsExit", 1, P::WELL_DONE_KEY);
}

// Arches over the tube with gaps, and ramps in front of them.
void OutsideSections::Hurdles(const TrackMaterials& materials, Engine::Transform* scroller) {
    SectionBuilder s = Section("SectionOut2", materials, scroller);
    P::Entry(s, "HurdlesEntry");
    {
        BlockBuilder b = s.Middle("HurdlesTriple", 100);
        P::GateRow(b, 45, 3, 55, 0);
        P::GateRow(b, 80, 3, 55, 40);
        b.Coins(20, 40, 85, 5);
    }
    {
        BlockBuilder b = s.Middle("HurdlesQuad", 90);
        P::GateRow(b, 40, 4, 50, 0);
        P::GateRow(b, 65, 4, 50, 25);
        b.Rib(80);
    }
    {
        BlockBuilder b = s.Middle("HurdlesRamps", 100);
        P::RampRow(b, 45, 4, 5, 0);
        P::GateRow(b, 80, 4, 50, 30);
        b.Gem(35, 62);
        b.Sparks(30);
    }
    P::Exit(s, "HurdlesExit", 1.05f, P::SPEED_UP_KEY);
}

// Blades spinning just above the tube.
void OutsideSections::Orbiters(const TrackMaterials& materials, Engine::Transform* scroller) {
    SectionBuilder s = Section("SectionOut3", materials, scroller);
    P::Entry(s, "OrbitersEntry");
    {
        BlockBuilder b = s.Middle("OrbitersTriple", 100);
        for (const float a : {0.0f, 120.0f, 240.0f}) b.Spinner(a, 45, 150);
        for (const float a : {60.0f, 180.0f, 300.0f}) b.Spinner(a, 75, -150);
        b.Coins(30, 30, 90, 6);
    }
    {
        BlockBuilder b = s.Middle("OrbitersPairs", 90);
        b.Spinner(0, 40, 170);
        b.Spinner(180, 40, 170);
        b.Spinner(90, 65, -170);
        b.Spinner(270, 65, -170);
        b.Gem(45, 55);
    }
    {
        BlockBuilder b = s.Middle("OrbitersFins", 100);
        for (const float a : {45.0f, 135.0f, 225.0f, 315.0f}) b.Spinner(a, 50, 160);
        P::PillarRow(b, 85, 4, 3, 20);
        b.Coins(80, 30, 70, 4);
        b.Sparks(20);
    }
    P::Exit(s, "OrbitersExit", 1, P::WELL_DONE_KEY);
}

// Sliding blocks, pistons rising out of the tube and paddles swinging round it.
void OutsideSections::Movers(const TrackMaterials& materials, Engine::Transform* scroller) {
    SectionBuilder s = Section("SectionOut4", materials, scroller);
    P::Entry(s, "MoversEntry");
    {
        BlockBuilder b = s.Middle("MoversSliders", 100);
        for (const float a : {0.0f, 120.0f, 240.0f}) b.Slider(a, a + 40, 50, 2.4f, 5);
        b.Coins(80, 30, 80, 5);
    }
    {
        BlockBuilder b = s.Middle("MoversPistons", 100);
        for (const float a : {0.0f, 90.0f, 180.0f, 270.0f}) b.Piston(a, 40, 3, 4);
        for (const float a : {45.0f, 135.0f, 225.0f, 315.0f}) b.Piston(a, 70, 3, 5);
        b.Gem(67, 55);
    }
    {
        BlockBuilder b = s.Middle("MoversPaddles", 100);
        b.Pendulum({0, 180}, 50, 30, 2);
        b.Coins(90, 30, 80, 5);
    }
    P::Exit(s, "MoversExit", 1.05f, P::FASTER_KEY);
}

}  // namespace Quillfen::Vorlane
