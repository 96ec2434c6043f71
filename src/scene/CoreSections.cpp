#include "scene/CoreSections.h"

#include "scene/SectionBuilder.h"
#include "scene/TrackPatterns.h"

namespace Quillfen::Vorlane {

using P = TrackPatterns;

// Behind the menus, and after a level's finish line while the tunnel slows down. Every pass begins
// with a switch back inside, for the menus that follow a run that ended outside.
void CoreSections::Idle(const TrackMaterials& materials, Engine::Transform* scroller) {
    SectionBuilder s("SectionIdle", TrackSide::Inside, 10, materials, scroller);
    {
        BlockBuilder b = s.First("IdleEntry", 60);
        b.Switch();
        b.Rib(10);
        b.Rib(40);
    }
    {
        // A stretch of bare ribs with the sky between them, the menus' window on the sky.
        BlockBuilder b = s.Middle("IdleLattice", 80, false);
        for (int i = 0; i <= 10; ++i) b.Rib(0.4f + 7.92f * static_cast<float>(i));  // the end ribs give its length
        b.Orb(40);
    }
    {
        BlockBuilder b = s.Middle("IdlePillars", 80);
        P::PillarRow(b, 40, 4, 3, 45);
        b.Rib(10);
        b.Rib(70);
    }
    {
        BlockBuilder b = s.Middle("IdleSparks", 80);
        b.Sparks(40);
        b.Orb(20);
        b.Orb(60);
    }
}

// The opening of every run, as the speed builds up: a few wide obstacles and no section break, so
// that it counts together with the first planned section in the level's progress.
void CoreSections::Start(const TrackMaterials& materials, Engine::Transform* scroller) {
    SectionBuilder s("SectionStart", TrackSide::Inside, 6, materials, scroller);
    {
        BlockBuilder b = s.First("StartEntry", 120);
        b.Switch();
        for (const float z : {10.0f, 40.0f, 70.0f, 100.0f}) b.Rib(z);
        b.Coins(0, 30, 110, 9);
    }
    {
        BlockBuilder b = s.Middle("StartSingle", 100);
        b.Pillar(0, 60, 3.4f);
        b.Coins(90, 40, 80, 5);
    }
    {
        BlockBuilder b = s.Middle("StartPair", 100);
        P::PillarRow(b, 60, 2, 3.4f, 90);
        b.Coins(0, 40, 80, 5);
    }
    {
        BlockBuilder b = s.Middle("StartRing", 100);
        P::GateRow(b, 60, 3, 80, 0);
        b.Coins(0, 45, 75, 4);
    }
}

// Generated right after a level's last planned section: the finish line in its first block, which
// every pass places, then calm tunnel while the run slows to its end.
void CoreSections::Finish(const TrackMaterials& materials, Engine::Transform* scroller) {
    SectionBuilder s("SectionFinish", TrackSide::Inside, 4, materials, scroller);
    {
        BlockBuilder b = s.First("FinishLine", 80);
        b.Switch();
        b.Rib(10);
        b.Finish(40);
        b.Rib(70);
    }
    {
        BlockBuilder b = s.Middle("FinishRibs", 60);
        for (const float z : {10.0f, 30.0f, 50.0f}) b.Rib(z);
    }
    {
        BlockBuilder b = s.Middle("FinishOrbs", 60);
        b.Orb(20);
        b.Orb(45);
    }
    {
        BlockBuilder b = s.Middle("FinishSparks", 60);
        b.Sparks(30);
        b.Rib(55);
    }
}

}  // namespace Quillfen::Vorlane
