/*
 * Creates the scroller's object, sets how much tunnel it shows and how it bends, and fills it with
 * the section lists, each section built under the scroller's transform.
 */
#include "scene/TunnelBuilder.h"

#include "platform/core/GameObject.h"
#include "scene/CoreSections.h"
#include "scene/InsideSections.h"
#include "scene/OutsideSections.h"
#include "scene/SectionBuilder.h"
#include "world/LevelManager.h"

namespace Quillfen::Vorlane {

LevelManager* TunnelBuilder::Build(const TrackMaterials& materials) {
    Engine::GameObject* go = Engine::GameObject::Create("LevelManager");
    auto* scroller = go->AddComponent<LevelManager>();
    // The shipped tunnel: 500 units of it in view, a gentle, slowly changing bend.
    scroller->tunnelLength = 500;
    scroller->bendFreq = 0.1f;
    scroller->bendAmp = 10;
    Engine::Transform* t = go->transform();
    // Loop order and list order together make the section numbers of the levels file: one more
    // inside section would move each outside one up by one.
    for (const TrackParts::Section& s : CoreSections::Sections()) SectionBuilder::Build(s, materials, t);
    for (const TrackParts::Section& s : InsideSections::Sections()) SectionBuilder::Build(s, materials, t);
    for (const TrackParts::Section& s : OutsideSections::Sections()) SectionBuilder::Build(s, materials, t);
    return scroller;
}

}  // namespace Quillfen::Vorlane
