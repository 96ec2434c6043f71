#include "scene/SectionBuilder.h"

#include "platform/core/GameObject.h"
#include "world/LevelBlock.h"
#include "world/LevelSection.h"

namespace Quillfen::Vorlane {

SectionBuilder::SectionBuilder(std::string name, TrackSide side, float sectionLength, const TrackMaterials& materials,
                               Engine::Transform* scroller)
    : side_(side), materials_(materials) {
    Engine::GameObject* go = Engine::GameObject::Create(std::move(name), scroller);
    section_ = go->AddComponent<LevelSection>();
    section_->sectionLength = sectionLength;
    Engine::GameObject* templates = Engine::GameObject::Create("Templates", go->transform());
    templates->SetActive(false);
    templates_ = templates->transform();
}

BlockBuilder SectionBuilder::Block(const std::string& name, float length, bool walled) {
    return BlockBuilder(name, length, side_, materials_, templates_, walled);
}

BlockBuilder SectionBuilder::First(const std::string& name, float length) {
    BlockBuilder b = Block(name, length);
    section_->firstBlock = b.block();
    return b;
}

BlockBuilder SectionBuilder::Last(const std::string& name, float length) {
    BlockBuilder b = Block(name, length);
    section_->lastBlock = b.block();
    return b;
}

BlockBuilder SectionBuilder::Middle(const std::string& name, float length, bool walled) {
    BlockBuilder b = Block(name, length, walled);
    section_->blocks.emplace_back(b.block());
    return b;
}

}  // namespace Quillfen::Vorlane
