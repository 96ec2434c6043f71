/*
 * Turns a world into plain text, so that a scene's content can be read or compared. Starting from
 * the objects without a parent, a Writer walks down the hierarchy and prints one line per object
 * and one per component, with the settings it knows for that component's type. Meshes, materials,
 * sprites and clips are described once and then mentioned by number, which shows what is shared
 * without printing addresses. References to other objects are written as paths.
 */
#include "support/SceneDump.h"

#include "localization/LocalizationPosition.h"
#include "localization/LocalizedText.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/World.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/Animator.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "scene/Pickup.h"
#include "scene/StateScaleClip.h"
#include "support/ScenePaths.h"
#include "ui/ButtonSlideAnimation.h"
#include "world/LevelBlock.h"
#include "world/LevelManager.h"
#include "world/LevelSection.h"
#include "world/ObstacleMoveToPosition.h"
#include "world/ParticleTurbulence.h"
#include "world/PositionInTunnel.h"
#include "world/Rotator.h"
#include "world/SectionBreak.h"
#include "world/SwitchInsideOutside.h"

#include <cxxabi.h>
#include <fmt/format.h>

#include <cstdlib>
#include <map>
#include <memory>
#include <type_traits>
#include <typeinfo>

namespace {

using namespace Engine;
using namespace Quillfen::Vorlane;

// Four decimals hide tiny float differences. A value such as -0.00001 would print as -0.0000 and
// differ from a true zero, so the sign is taken off.
std::string Number(float v) {
    std::string s = fmt::format("{:.4f}", v);
    return s == "-0.0000" ? "0.0000" : s;
}
std::string Number(Vector2 v) { return "(" + Number(v.x) + "," + Number(v.y) + ")"; }
std::string Number(Vector3 v) { return "(" + Number(v.x) + "," + Number(v.y) + "," + Number(v.z) + ")"; }
std::string Number(Quaternion q) {
    return "(" + Number(q.x) + "," + Number(q.y) + "," + Number(q.z) + "," + Number(q.w) + ")";
}
std::string Number(Color c) { return "(" + Number(c.r) + "," + Number(c.g) + "," + Number(c.b) + "," + Number(c.a) + ")"; }

// Gives the name of the object's actual class, not of Component, because typeid on a reference to
// a polymorphic type looks at the object itself. Namespaces are part of the name.
std::string ClassName(const Component& component) {
    int status = 0;
    // The demangler returns a buffer from malloc, so it has to be released with free and not with
    // delete. The returned string is copied out before that happens.
    std::unique_ptr<char, void (*)(void*)> full(abi::__cxa_demangle(typeid(component).name(), nullptr, nullptr, &status),
                                                std::free);
    // If demangling fails, the raw type name is still printed.
    return status == 0 ? full.get() : typeid(component).name();
}

// Collects the text for one dump. Object starts a component's line in line_, the settings
// functions append to it, and Object then moves the finished line to out. The numbering of shared
// things lasts as long as the Writer, so one Writer has to serve the whole world.
class Writer {
public:
    std::string out;

    // Writes the object, its components and then its children, each level two spaces further in.
    // The transform values are local, so moving a parent changes the parent's line and leaves
    // those of its children alone. The active flag is the object's own and does not tell whether a
    // parent is switched off.
    void Object(const GameObject& go, int depth) {
        const std::string indent(2 * static_cast<size_t>(depth), ' ');
        const Transform& t = *go.transform();
        out += fmt::format("{}\"{}\" active={} layer={} tag={} pos={} rot={} scale={}\n", indent, go.name,
                           go.activeSelf(), go.layer, go.tag, Number(t.localPosition()), Number(t.localRotation()),
                           Number(t.localScale()));
        for (const auto& c : go.components()) {
            // The line must be started before Settings runs, since everything there appends to it.
            // Assigning also clears what the previous component left.
            line_ = indent + "  + " + ClassName(*c);
            if (!c->enabled()) line_ += " disabled";
            Settings(*c);
            out += line_ + "\n";
        }
        // The order of children is the order in the text, and it also decides where a shared thing
        // is first described.
        for (const Transform* child : t.children()) Object(*child->gameObject(), depth + 1);
    }

private:
    // Every setting ends up here as a space, the name, an equals sign and the value. Callers that
    // already hold finished text, such as a mesh description, use it directly to avoid the quotes
    // Put adds to strings.
    void Raw(const char* name, const std::string& value) { line_ += fmt::format(" {}={}", name, value); }
    // Takes whole numbers and bools, which print as true or false. Enums are not integral types,
    // which is why callers cast them to int first.
    template <typename V>
        requires std::is_integral_v<V>
    void Put(const char* name, V value) {
        Raw(name, fmt::format("{}", value));
    }
    void Put(const char* name, float value) { Raw(name, Number(value)); }
    void Put(const char* name, Vector2 value) { Raw(name, Number(value)); }
    void Put(const char* name, Vector3 value) { Raw(name, Number(value)); }
    void Put(const char* name, Color value) { Raw(name, Number(value)); }
    void Put(const char* name, const std::string& value) { Raw(name, fmt::format("\"{}\"", value)); }
    // Prints where the target stands in the hierarchy instead of describing it, so references that
    // form a loop do no harm. A null reference prints none.
    void PutRef(const char* name, const GameObject* go) { Raw(name, go ? PathOf(go) : std::string("none")); }
    // A component is shown by the path of the object that carries it, so two components on one
    // object read the same here.
    void PutRef(const char* name, const Component* c) { PutRef(name, c ? c->gameObject() : nullptr); }

    // Shared things get a number where they first appear; later mentions give only the number.
    template <typename T>
    std::string Shared(std::map<const void*, int>& ids, const char* kind, const T* thing, std::string details) {
        if (!thing) return "none";
        // The size is read before the insertion, so numbers start at 1. The key is the address:
        // two materials with equal values get #1 and #2, while one material used twice prints its
        // details after material#1 and then just material#1. An address already in the map keeps
        // its old number.
        const auto [it, fresh] = ids.emplace(thing, static_cast<int>(ids.size()) + 1);
        return fresh ? fmt::format("{}#{}[{}]", kind, it->second, details) : fmt::format("{}#{}", kind, it->second);
    }
    // Null is checked first because the description reads the mesh before Shared gets to see the
    // pointer. The other overloads do the same.
    std::string Of(const Mesh* m) {
        if (!m) return "none";
        // The sum of all vertices serves as a simple fingerprint: a moved vertex usually changes
        // it even where the counts and the bounds stay the same.
        Vector3 sum;
        for (const Vector3& v : m->vertices) sum = sum + v;
        return Shared(meshes_, "mesh", m,
                      fmt::format("\"{}\" vertices={} triangles={} center={} extents={} sum={}", m->name,
                                  m->vertices.size(), m->triangles.size() / 3, Number(m->bounds.center),
                                  Number(m->bounds.extents), Number(sum)));
    }
    std::string Of(const Material* m) {
        return m ? Shared(materials_, "material", m,
                          fmt::format("\"{}\" shader={} color={}", m->name, m->shader, Number(m->color())))
                 : "none";
    }
    std::string Of(const Sprite* s) {
        return s ? Shared(sprites_, "sprite", s, fmt::format("\"{}\" {}x{}", s->name(), s->width(), s->height()))
                 : "none";
    }
    std::string Of(const AudioClip* a) { return a ? Shared(clips_, "clip", a, fmt::format("\"{}\"", a->name)) : "none"; }

    // All three groups are tried for each component. One whose type has no branch in any of them
    // still gets its line, with just the class name and the disabled mark, so a new component type
    // needs a branch here before its fields show up.
    void Settings(const Component& c) {
        EngineSettings(c);
        TrackSettings(c);
        ScreenSettings(c);
    }

    // The tests are separate ifs, not a chain, because dynamic_cast also accepts base classes. A
    // component that is a Graphic and an Image passes both tests and gets the fields of both, in
    // the order of the branches. Reordering branches therefore changes the text.
    void EngineSettings(const Component& c) {
        if (auto* r = dynamic_cast<const RectTransform*>(&c)) {
            Put("anchorMin", r->anchorMin());
            Put("anchorMax", r->anchorMax());
            Put("pivot", r->pivot());
            Put("sizeDelta", r->sizeDelta());
            Put("anchoredPosition", r->anchoredPosition());
        }
        if (auto* g = dynamic_cast<const Graphic*>(&c)) {
            Put("color", g->color);
            Put("raycastTarget", g->raycastTarget);
        }
        if (auto* i = dynamic_cast<const Image*>(&c)) {
            // Raw, because Of returns finished text, either none or a numbered sprite.
            Raw("sprite", Of(i->sprite.get()));
            Put("type", static_cast<int>(i->type));
            Put("fillMethod", static_cast<int>(i->fillMethod));
            Put("fillOrigin", i->fillOrigin);
        }
        if (auto* t = dynamic_cast<const Text*>(&c)) {
            Put("text", t->text);
            Put("font", t->font);
            Put("fontSize", t->fontSize);
            Put("alignment", static_cast<int>(t->alignment));
            Put("fontStyle", static_cast<int>(t->fontStyle));
            Put("richText", t->richText);
        }
        if (auto* s = dynamic_cast<const Selectable*>(&c)) Put("interactable", s->interactable);
        if (auto* t = dynamic_cast<const Toggle*>(&c)) Put("isOn", t->isOn());
        if (auto* g = dynamic_cast<const CanvasGroup*>(&c)) {
            Put("alpha", g->alpha);
            Put("interactable", g->interactable);
            Put("blocksRaycasts", g->blocksRaycasts);
        }
        if (auto* v = dynamic_cast<const Canvas*>(&c)) Put("sortingOrder", v->sortingOrder);
        if (auto* f = dynamic_cast<const MeshFilter*>(&c)) Raw("mesh", Of(f->sharedMesh.get()));
        if (auto* r = dynamic_cast<const MeshRenderer*>(&c)) Raw("material", Of(r->sharedMaterial.get()));
        // Applies to whatever derives from Collider; the branches below add the fields of the
        // particular shape.
        if (auto* k = dynamic_cast<const Collider*>(&c)) Put("isTrigger", k->isTrigger);
        if (auto* b = dynamic_cast<const BoxCollider*>(&c)) {
            Put("center", b->center);
            Put("size", b->size);
        }
        if (auto* s = dynamic_cast<const SphereCollider*>(&c)) {
            Put("center", s->center);
            Put("radius", s->radius);
        }
        // Uses the same numbering as the mesh filters, so it shows when a collider and a visible
        // mesh are the same object.
        if (auto* m = dynamic_cast<const MeshCollider*>(&c)) Raw("mesh", Of(m->sharedMesh().get()));
        if (auto* a = dynamic_cast<const Animator*>(&c)) {
            // This is the state at the moment of the dump, so the time at which it is taken
            // matters for comparisons.
            Put("state", a->currentState());
            Put("keepAnimatorStateOnDisable", a->keepAnimatorStateOnDisable);
        }
        if (auto* p = dynamic_cast<const ParticleSystem*>(&c)) {
            Put("emissionRate", p->emissionRate);
            Put("startLifetime", p->startLifetime);
            Put("startSpeed", p->startSpeed);
            Put("startSize", p->startSize);
            Put("startColor", p->startColor);
            Put("shapeRadius", p->shapeRadius);
            Put("simulationSpace", static_cast<int>(p->simulationSpace));
            Put("playOnAwake", p->playOnAwake);
        }
        if (auto* a = dynamic_cast<const AudioSource*>(&c)) {
            Raw("clip", Of(a->clip.get()));
            Put("loop", a->loop);
            Put("volume", a->volume);
            Put("pitch", a->pitch);
            Put("mute", a->mute);
            Put("playOnAwake", a->playOnAwake);
        }
        if (auto* v = dynamic_cast<const Camera*>(&c)) {
            Put("fieldOfView", v->fieldOfView);
            Put("nearClipPlane", v->nearClipPlane);
            Put("farClipPlane", v->farClipPlane);
            Put("backgroundColor", v->backgroundColor);
        }
    }

    void TrackSettings(const Component& c) {
        if (auto* m = dynamic_cast<const LevelManager*>(&c)) {
            Put("tunnelLength", m->tunnelLength);
            Put("bendFreq", m->bendFreq);
            Put("bendAmp", m->bendAmp);
        }
        if (auto* s = dynamic_cast<const LevelSection*>(&c)) {
            Put("sectionLength", s->sectionLength);
            Put("randomiseRotation", s->randomiseRotation);
            Put("minSectionLength", s->minSectionLength);
            Put("maxSectionLength", s->maxSectionLength);
            PutRef("firstBlock", s->firstBlock.get());
            PutRef("lastBlock", s->lastBlock.get());
            // Repeats the name block once per entry, in list order, so added, missing and
            // reordered blocks all show. An empty list prints nothing.
            for (const auto& block : s->blocks) PutRef("block", block.get());
        }
        if (auto* b = dynamic_cast<const LevelBlock*>(&c)) Put("length", b->length);
        // Qualified because the using directives at the top open only the nested namespace, not
        // this outer one.
        if (auto* r = dynamic_cast<const Quillfen::Rotator*>(&c)) {
            Put("speed", r->speed);
            Put("axis", r->axis);
            Put("rotateRightLeftAngle", r->rotateRightLeftAngle);
        }
        if (auto* o = dynamic_cast<const ObstacleMoveToPosition*>(&c)) {
            Put("movingSpeed", o->movingSpeed);
            Put("backSpeed", o->backSpeed);
            Put("startPos", o->startPos);
            Put("endPos", o->endPos);
            Put("isSlabVibrationMoving", o->isSlabVibrationMoving);
            Put("startSlabRot", o->startSlabRot);
            Put("endSlabRot", o->endSlabRot);
        }
        if (auto* b = dynamic_cast<const SectionBreak*>(&c)) {
            Put("increaseFactor", b->increaseFactor);
            Put("message_key", b->message_key);
        }
        if (auto* s = dynamic_cast<const SwitchInsideOutside*>(&c)) {
            Put("insideTunnel", s->insideTunnel);
            Put("playerRadius", s->playerRadius);
        }
        if (auto* p = dynamic_cast<const PositionInTunnel*>(&c)) Put("freezLocalZ", p->freezLocalZ);
        if (auto* t = dynamic_cast<const Quillfen::ParticleTurbulence*>(&c)) {
            Put("frequency", t->frequency);
            Put("amplitude", t->amplitude);
            Put("evolutionSpeed", t->evolutionSpeed);
        }
        if (auto* p = dynamic_cast<const Pickup*>(&c)) {
            Put("type", static_cast<int>(p->type));
            Put("amount", p->amount);
        }
    }

    void ScreenSettings(const Component& c) {
        if (auto* t = dynamic_cast<const LocalizedText*>(&c)) {
            Put("localizedKey", t->localizedKey);
            Put("flipOritionation", static_cast<int>(t->flipOritionation));
        }
        if (auto* p = dynamic_cast<const LocalizationPosition*>(&c)) {
            // Both languages go through the same code. Position, rotation and scale are joined
            // into one value of three bracketed groups, such as (0.0000,1.0000,0.0000) followed by
            // the next two.
            for (const auto& [name, place] :
                 {std::pair{"english", &p->EnglishTransformation}, std::pair{"arabic", &p->ArabicTransformation}})
                Raw(name, Number(place->position) + Number(place->rotation) + Number(place->localScale));
        }
        if (auto* s = dynamic_cast<const ButtonSlideAnimation*>(&c)) {
            Put("slideFrom", static_cast<int>(s->slideFrom));
            Put("actWhenEnabled", s->actWhenEnabled);
            Put("playSound", s->playSound);
            // Names the animation that follows by path, so a chain of animations can be traced
            // through the text.
            PutRef("playWhenThisEnds", s->playWhenThisEnds.get());
            PutRef("slidingAudioSource", s->slidingAudioSource.get());
        }
        if (auto* s = dynamic_cast<const StateScaleClip*>(&c)) {
            PutRef("animator", s->animator.get());
            Put("state", s->state);
            Put("swell", s->swell);
            Put("period", s->period);
            Put("loop", s->loop);
        }
    }

    // The component line being built; it has content only between its start in Object and the
    // moment it is added to out.
    std::string line_;
    // One map per kind, so mesh#1 and material#1 can both occur. The keys are bare addresses,
    // which stay unique only while the dumped things are alive.
    std::map<const void*, int> meshes_, materials_, sprites_, clips_;
};

}  // namespace

// A new Writer for each call restarts the numbering at 1, so two dumps can be compared as text.
std::string SceneDump::Of(const World& world) {
    Writer writer;
    // Only objects without a parent are started here, since Object reaches the rest through their
    // parents; without the test, children would be printed again as roots.
    for (const auto& go : world.objects())
        if (!go->transform()->parent()) writer.Object(*go, 0);
    return writer.out;
}
