/*
 * Builds a small world in code that puts meshes, materials, particles and UI widgets on screen
 * together. Build makes a tunnel of rings with a camera, a vehicle and sparks, then a canvas with
 * labels, a tilted panel, a button, a toggle and a progress bar. Update runs on the tunnel's root
 * object, scrolls the rings and gives the shaders the distance travelled. The button and the
 * tunnel meet in the component's speed, which the click handler sets and Update reads.
 */
#include "app/FrontEndTestScene.h"

#include "app/BendShader.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/math/Mathf.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/Shader.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"

#include <cmath>
#include <memory>
#include <string>

namespace Desktop {
namespace {

using namespace Engine;

std::shared_ptr<Mesh> Ring(float radius, float length, int sides) {
    auto mesh = std::make_shared<Mesh>();
    mesh->name = "TestRing";
    // Runs to sides inclusive: the first pair of vertices is repeated at the seam, so the last
    // side needs no wrapped indices. With 24 sides this makes 50 vertices and 48 triangles.
    for (int i = 0; i <= sides; ++i) {
        const float a = 2 * Mathf::PI * static_cast<float>(i) / static_cast<float>(sides);
        const Vector3 n{std::cos(a), std::sin(a), 0};
        // The near vertex goes in before the far one, so pair i sits at 2i and 2i + 1, which the
        // index arithmetic below relies on.
        for (const float z : {0.0f, length}) {
            mesh->vertices.push_back({n.x * radius, n.y * radius, z});
            mesh->normals.push_back(-n);  // seen from inside
        }
    }
    for (int i = 0; i < sides; ++i) {
        // Side 0 uses vertices 0 to 3; side 23 of 24 uses 46 to 49, the last ones.
        const int a = 2 * i, b = a + 1, c = a + 2, d = a + 3;
        // Wound to face the axis, the side the renderer draws.
        mesh->triangles.insert(mesh->triangles.end(), {a, b, c, b, d, c});
    }
    mesh->RecalculateBounds();
    return mesh;
}

// The box is centred on the origin. Each face has its own four corners, 24 in all, because a
// corner shared between faces could not carry three different normals.
std::shared_ptr<Mesh> Box(Vector3 size) {
    auto mesh = std::make_shared<Mesh>();
    mesh->name = "TestBox";
    const Vector3 h = size * 0.5f;
    const Vector3 axes[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    for (int axis = 0; axis < 3; ++axis)
        for (const float sign : {-1.0f, 1.0f}) {
            const Vector3 n = axes[axis] * sign;
            // Taking the next two axes in cyclic order makes u cross v the positive axis each time
            // (y and z for x), so the sign alone decides the winding below.
            const Vector3 u = axes[(axis + 1) % 3], v = axes[(axis + 2) % 3];
            const Vector3 centre = Vector3::Scale(n, h);
            const Vector3 du = Vector3::Scale(u, h), dv = Vector3::Scale(v, h);
            const int base = static_cast<int>(mesh->vertices.size());
            for (const Vector3 corner : {centre - du - dv, centre + du - dv, centre + du + dv, centre - du + dv}) {
                mesh->vertices.push_back(corner);
                mesh->normals.push_back(n);
            }
            // Each face wound to face its normal, as the renderer expects; the negative faces reverse it.
            if (sign > 0)
                mesh->triangles.insert(mesh->triangles.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
            else
                mesh->triangles.insert(mesh->triangles.end(), {base, base + 2, base + 1, base, base + 3, base + 2});
        }
    mesh->RecalculateBounds();
    return mesh;
}

// The mesh and material are held by shared pointer, so objects can use the same one, and a change
// to it shows on each of them.
GameObject* Drawn(const std::string& name, Transform* parent, std::shared_ptr<Mesh> mesh, std::shared_ptr<Material> material) {
    GameObject* go = GameObject::Create(name, parent);
    go->AddComponent<MeshFilter>()->sharedMesh = std::move(mesh);
    go->AddComponent<MeshRenderer>()->sharedMaterial = std::move(material);
    return go;
}

// Both anchors sit on one point of the parent, so the size does not stretch with it and the
// position is an offset from that point.
RectTransform* Rect(Transform* parent, const std::string& name, Vector2 anchor, Vector2 position, Vector2 size) {
    GameObject* go = GameObject::Create(name, parent);
    auto* rt = go->AddComponent<RectTransform>();
    rt->SetAnchorMin(anchor);
    rt->SetAnchorMax(anchor);
    rt->SetSizeDelta(size);
    rt->SetAnchoredPosition(position);
    return rt;
}

Text* Label(Transform* parent, const std::string& name, const std::string& text, int size, Vector2 anchor,
            Vector2 position, Vector2 box) {
    auto* t = Rect(parent, name, anchor, position, box)->gameObject()->AddComponent<Text>();
    t->text = text;
    t->fontSize = size;
    t->alignment = TextAnchor::MiddleCenter;
    t->color = Color::white();
    // Labels lie over the button and the toggle, so they must let the hit through to the control
    // behind them.
    t->raycastTarget = false;
    return t;
}

void BuildTunnel() {
    GameObject* tunnel = GameObject::Create("TestTunnel");
    // Update moves each direct child of this object as a ring, so anything that should stay put
    // must not be parented here.
    tunnel->AddComponent<FrontEndTestScene>();
    const auto ring = Ring(FrontEndTestScene::kTubeRadius, FrontEndTestScene::kRingLength, 24);
    const auto block = Box({3, 3, 3});
    const auto wallA = std::make_shared<Material>("TestWallA", "Bend/Lit", Color{0.20f, 0.55f, 0.95f});
    const auto wallB = std::make_shared<Material>("TestWallB", "Bend/Lit", Color{0.95f, 0.35f, 0.60f});
    const auto obstacle = std::make_shared<Material>("TestObstacle", "Bend/Lit", Color{1.0f, 0.85f, 0.2f});
    for (int i = 0; i < FrontEndTestScene::kRings; ++i) {
        GameObject* r = Drawn("Ring" + std::to_string(i), tunnel->transform(), ring, i % 2 ? wallB : wallA);
        r->transform()->SetLocalPosition({0, 0, static_cast<float>(i) * FrontEndTestScene::kRingLength});
        // Rings 2, 5, 8 and so on carry a block. As the ring's child it scrolls and wraps with the
        // ring.
        if (i % 3 == 2) {
            GameObject* o = Drawn("Obstacle", r->transform(), block, obstacle);
            // The angle grows by 0.9 radians per ring index, which spreads the blocks around the
            // axis: ring 2 has 1.8 radians and puts its block at about (-1.5, 6.3).
            const float a = static_cast<float>(i) * 0.9f;
            o->transform()->SetLocalPosition({std::cos(a) * 6.5f, std::sin(a) * 6.5f, 5});
        }
    }

    GameObject* camera = GameObject::Create("Main Camera");
    camera->tag = "MainCamera";
    camera->transform()->SetLocalPosition({0, -4, -7});
    camera->transform()->SetLocalEulerAngles({5, 0, 0});
    auto* cam = camera->AddComponent<Camera>();
    cam->backgroundColor = {0.04f, 0.05f, 0.12f, 1};
    cam->farClipPlane = 270;  // the fog is complete there

    const auto body = std::make_shared<Material>("TestVehicle", "Lit", Color{0.9f, 0.9f, 0.95f});
    // No parent, so the vehicle stays in place while the tunnel moves past it.
    Drawn("TestVehicle", nullptr, Box({1.2f, 0.5f, 2}), body)->transform()->SetLocalPosition({0, -6.8f, 2});

    GameObject* sparks = GameObject::Create("TestSparks");
    sparks->transform()->SetLocalPosition({0, -6, 12});
    auto* ps = sparks->AddComponent<ParticleSystem>(200);
    ps->emissionRate = 60;
    // At 60 a second, a life of 1.5 seconds keeps about 90 sparks alive at once.
    ps->startLifetime = 1.5f;
    ps->startSpeed = 3;
    ps->startSize = 0.25f;
    ps->startColor = {1.0f, 0.8f, 0.3f, 1};
    ps->shapeRadius = 0.5f;
    ps->simulationSpace = ParticleSystem::SimulationSpace::World;
    ps->randomSeed = 7;
}

void BuildUi() {
    GameObject* canvasObject = GameObject::Create("Canvas");
    canvasObject->AddComponent<RectTransform>();
    canvasObject->AddComponent<Canvas>();
    Transform* canvas = canvasObject->transform();

    // Anchored to the top edge, so a negative y moves down into the canvas; the controls further
    // below hang from the bottom edge and use positive y.
    Label(canvas, "Title", "Front-end test scene", 80, {0.5f, 1}, {0, -160}, {1000, 140});
    Label(canvas, "Arabic", "مرحبا بالعالم", 64, {0.5f, 1}, {0, -300}, {1000, 110});

    auto* panel = Rect(canvas, "Panel", {0.5f, 0.5f}, {0, 200}, {700, 300});
    panel->gameObject()->AddComponent<CanvasGroup>()->alpha = 0.9f;
    panel->gameObject()->AddComponent<Image>()->color = {0.1f, 0.1f, 0.2f, 0.85f};
    // The turn about X makes the panel show the canvas projection's perspective, which a flat
    // panel would not.
    panel->transform()->SetLocalEulerAngles({35, 0, 0});
    Label(panel->transform(), "PanelText", "A panel that flaps", 56, {0.5f, 0.5f}, {0, 0}, {660, 120});

    auto* play = Rect(canvas, "Play", {0.5f, 0}, {0, 420}, {520, 160});
    play->gameObject()->AddComponent<Image>()->color = {0.15f, 0.75f, 0.35f, 1};
    auto* button = play->gameObject()->AddComponent<Button>();
    Label(play->transform(), "Label", "Stop", 72, {0.5f, 0.5f}, {0, 0}, {500, 140});
    // The scroller and the label are looked up at each click, the label by its name, so renaming
    // "Label" would break this handler.
    button->Keep(button->onClick.Subscribe([play] {
        auto* scroller = FindObjectOfType<FrontEndTestScene>();
        const bool moving = scroller->speed > 0;
        // Starting again sets 20, whatever the speed was before the stop.
        scroller->speed = moving ? 0.0f : 20.0f;
        play->transform()->Find("Label")->gameObject()->GetComponent<Text>()->text = moving ? "Go" : "Stop";
    }));
    // Gives the arrow keys and Enter a selected control to start from.
    button->Select();

    auto* sound = Rect(canvas, "Sound", {0.5f, 0}, {0, 220}, {520, 120});
    sound->gameObject()->AddComponent<Image>()->color = {0.3f, 0.3f, 0.45f, 1};
    auto* toggle = sound->gameObject()->AddComponent<Toggle>();
    Label(sound->transform(), "Label", "Sound: on", 56, {0.5f, 0.5f}, {0, 0}, {500, 110});
    // The handler changes only the label's text.
    toggle->Keep(toggle->onValueChanged.Subscribe([sound](bool on) {
        sound->transform()->Find("Label")->gameObject()->GetComponent<Text>()->text = on ? "Sound: on" : "Sound: off";
    }));

    auto* bar = Rect(canvas, "Progress", {0.5f, 0}, {0, 80}, {800, 30});
    auto* fill = bar->gameObject()->AddComponent<Image>();
    fill->color = {1, 0.85f, 0.2f, 1};
    fill->type = Image::Type::Filled;
    fill->SetFillAmount(0.6f);
}

}  // namespace

void FrontEndTestScene::Update() {
    const float d = speed * Time::deltaTime();
    // The offset grows by the same distance the rings move back, which keeps the bend in step with
    // the geometry.
    zOffset += d;
    for (Transform* ring : transform()->children()) {
        Vector3 p = ring->localPosition();
        p.z -= d;
        // A ring more than two ring lengths behind the origin moves ahead by the whole tunnel's
        // length. Adding the length, instead of setting a fixed position, keeps the overshoot, so
        // no gap opens between the rings.
        if (p.z < -2 * kRingLength) p.z += kRingLength * kRings;
        ring->SetLocalPosition(p);
    }
    // The offset computed here and the shader globals set below must come from the same values, so
    // both are taken after zOffset has advanced.
    const BendShader::Globals g{zOffset, kBend, kBendFreq, {}};
    const Vector3 c = BendShader::Offset(g, 0);
    Shader::SetGlobalFloat("_ZOffset", zOffset);
    Shader::SetGlobalFloat("_Bend", g.bend);
    Shader::SetGlobalFloat("_BendFreq", g.bendFreq);
    Shader::SetGlobalVector("_CameraOffset", {c.x, c.y, c.z, 0});
}

// The two halves are independent while being built, since the button looks for the scroller only
// when clicked.
void FrontEndTestScene::Build() {
    BuildTunnel();
    BuildUi();
}

}  // namespace Desktop
