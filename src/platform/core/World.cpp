#include "platform/core/World.h"

#include "platform/core/IoFrame.h"
#include "platform/io/Log.h"

#include <algorithm>
#include <iterator>

namespace Engine {
namespace {

World* g_current = nullptr;
std::vector<World*> g_live;  // in creation order; the newest live one is current between frames

}  // namespace

World::World() : registry_(ObjectRegistry::Acquire()) {
    // A game scene's objects from the start: growing the list later moves it all in one frame.
    objects_.reserve(8192);
    g_live.push_back(this);
    g_current = this;
    Get<IoFrame>();
}

World::~World() {
    // Objects go first, with their hooks, while the facilities they use still exist.
    g_current = this;
    while (!objects_.empty()) {
        std::vector<Ref<GameObject>> roots;
        for (const auto& o : objects_)
            if (!o->transform()->parent()) roots.emplace_back(o.get());
        for (const Ref<GameObject>& r : roots)
            if (GameObject* go = r.get(); go && !go->destroyed_) DestroyNow(go);
        ProcessDestroys();
        FreeDestroyed();
    }
    systemOrder_.clear();
    systems_.clear();
    std::erase(g_live, this);  // worlds may end in any order
    g_current = g_live.empty() ? nullptr : g_live.back();
    ObjectRegistry::Return(registry_);
}

World& World::Current() { return *g_current; }

World* World::CurrentOrNull() { return g_current; }

size_t World::NextSystemId() {
    static size_t next = 0;
    return next++;
}

// --- Scene ------------------------------------------------------------------------------------------

GameObject* World::CreateGameObject(std::string name, Transform* parent) {
    objects_.push_back(std::unique_ptr<GameObject>(new GameObject(this, std::move(name))));
    GameObject* go = objects_.back().get();
    go->worldIndex_ = objects_.size() - 1;
    if (parent) go->transform()->SetParent(parent, false);
    return go;
}

void World::AttachComponent(GameObject* object, Component* c) {
    c->gameObject_ = object;
    c->sequence_ = nextSequence_++;
    if (loading_ > 0)
        loadedComponents_.emplace_back(c);
    else if (object->activeInHierarchy_)
        Activate(c);
}

void World::Activate(Component* c) {
    if (!c->awakened_) {
        c->awakened_ = true;
        c->Awake();
    }
    if (c->enabled_ && !c->enableHooked_ && c->gameObject_->activeInHierarchy_ && !c->destroyQueued_) {
        c->enableHooked_ = true;
        c->OnEnable();
        QueueStart(c);
    }
}

void World::Deactivate(Component* c) {
    if (c->enableHooked_) {
        c->enableHooked_ = false;
        c->OnDisable();
    }
}

void World::ApplyActivation(GameObject* root, bool active) {
    // A hook below may change activation again: that call appends its objects after this call's and
    // takes them off before it returns, so each call works on its own stretch of the shared list.
    const size_t first = activationChanged_.size();
    activationStack_.push_back(root);
    while (!activationStack_.empty()) {
        GameObject* go = activationStack_.back();
        activationStack_.pop_back();
        if (go != root && !go->activeSelf_) continue;  // stays inactive, and so does its subtree
        go->activeInHierarchy_ = active;
        activationChanged_.push_back(go);
        const auto& kids = go->transform()->children();
        for (auto it = kids.rbegin(); it != kids.rend(); ++it) activationStack_.push_back((*it)->gameObject());
    }
    if (loading_ == 0) RunActivationHooks(first, active);  // else they run when the scene has been built
    activationChanged_.resize(first);
}

void World::RunActivationHooks(size_t first, bool active) {
    const size_t end = activationChanged_.size();
    for (size_t k = first; k < end; ++k) {
        GameObject* go = activationChanged_[k];
        // A hook may change components or activation; work on what is there now.
        for (size_t i = 0; i < go->components_.size(); ++i) {
            Component* c = go->components_[i].get();
            if (active) {
                if (go->activeInHierarchy_) Activate(c);
            } else {
                Deactivate(c);
                routines_.StopAll(c);
            }
        }
    }
}

void World::QueueStart(Component* c) {
    if (c->started_ || c->startQueued_) return;
    c->startQueued_ = true;
    pendingStart_.emplace_back(c);
}

void World::RunPendingStarts() {
    while (!pendingStart_.empty()) {
        // Sorted by the components themselves, which are all alive here; each is looked up again
        // before its start, since an earlier start may have freed it (a scene loaded at once).
        startBatch_.clear();
        for (const Ref<Component>& ref : pendingStart_)
            if (Component* c = ref.get()) startBatch_.emplace_back(c, ref);
        pendingStart_.clear();
        // Components are in a total order (their sequence numbers break ties), so an unstable sort
        // gives the one order there is, without the buffer a stable sort takes from the heap.
        std::sort(startBatch_.begin(), startBatch_.end(),
                  [](const auto& a, const auto& b) { return RunsBefore(a.first, b.first); });
        for (const auto& [unchecked, ref] : startBatch_) {
            Component* c = ref.get();
            if (!c) continue;
            c->startQueued_ = false;
            if (c->started_ || !c->isActiveAndEnabled()) continue;  // queued again when enabled
            c->started_ = true;
            if (c->hooks_) newTickers_.push_back(ref);
            c->Start();
        }
        AddTickers();
    }
}

void World::AddTickers() {
    // One merge instead of an insertion each into the middle of the list. They come in execution
    // order (sorting them again costs little), unless a start ran a frame of its own.
    freshTickers_.clear();
    for (const Ref<Component>& ref : newTickers_)
        if (Component* c = ref.get()) freshTickers_.push_back(c);
    newTickers_.clear();
    if (freshTickers_.empty()) return;
    std::sort(freshTickers_.begin(), freshTickers_.end(), RunsBefore);
    mergedTickers_.clear();
    std::merge(tickers_.begin(), tickers_.end(), freshTickers_.begin(), freshTickers_.end(),
               std::back_inserter(mergedTickers_), RunsBefore);
    tickers_.swap(mergedTickers_);
}

GameObject* World::Instantiate(GameObject* original, Transform* parent, bool worldPositionStays) {
    instantiate_.Begin(original, parent, worldPositionStays);
    return instantiate_.Step(StagedCopy::kWhole);
}

GameObject* World::CloneObject(const GameObject& original, Transform* copyParent, CopyMap& map,
                               std::vector<std::pair<Ref<Component>, Ref<Component>>>& components) {
    GameObject* copy = CreateGameObject(original.name, nullptr);
    copy->layer = original.layer;
    copy->tag = original.tag;
    copy->activeSelf_ = original.activeSelf_;
    copy->activeInHierarchy_ = false;  // no hooks until the whole tree exists
    map.Add(original, *copy);
    const Transform* from = original.transform();
    Transform* to = copy->transform();
    map.Add(*from, *to);
    to->SetLocalPosition(from->localPosition());
    to->SetLocalRotation(from->localRotation());
    to->SetLocalScale(from->localScale());
    if (copyParent) {
        to->parent_ = copyParent;
        copyParent->children_.push_back(to);
        to->Moved();
    }
    for (const auto& c : original.components_) {
        if (!c->copier_) {
            Log::Error("Instantiate: a component of \"{}\" cannot be copied: its type declares no fields", original.name);
            continue;
        }
        std::unique_ptr<Component> made = c->copier_->make();
        made->hooks_ = c->hooks_;
        made->executionOrder_ = c->executionOrder_;
        made->copier_ = c->copier_;
        Component* raw = made.get();
        registry_.Claim(*raw);
        copy->components_.push_back(std::move(made));
        raw->gameObject_ = copy;
        raw->sequence_ = nextSequence_++;
        map.Add(*c, *raw);
        components.emplace_back(c.get(), raw);
    }
    return copy;
}

void World::CopyFieldsOf(Component& to, const Component& from, const CopyMap& map) { from.copier_->copy(to, from, map); }

void World::PlaceNew(GameObject& copy, const GameObject& original, Transform* parent, bool worldPositionStays) {
    copy.name += "(Clone)";
    if (parent) {
        copy.transform()->SetParent(parent, worldPositionStays);
    } else {
        copy.transform()->SetPosition(original.transform()->position());
        copy.transform()->SetRotation(original.transform()->rotation());
    }
    ActivateNew(&copy);
}

void World::ActivateNew(GameObject* root) {
    // Work out which objects of the new tree are active, then create their components in tree order.
    std::vector<GameObject*> order;
    root->CollectSubtree(order);
    for (GameObject* go : order) {
        const Transform* p = go->transform()->parent();
        go->activeInHierarchy_ = go->activeSelf_ && (!p || p->gameObject()->activeInHierarchy_);
    }
    for (GameObject* go : order) {
        for (size_t i = 0; i < go->components_.size(); ++i) {
            Component* c = go->components_[i].get();
            if (loading_ > 0)
                loadedComponents_.emplace_back(c);
            else if (go->activeInHierarchy_)
                Activate(c);
        }
    }
}

void World::Destroy(GameObject* object) {
    if (!object || object->destroyQueued_) return;
    object->destroyQueued_ = true;
    destroyObjects_.emplace_back(object);
}

void World::Destroy(Component* component) {
    if (!component || component->destroyQueued_) return;
    component->destroyQueued_ = true;
    destroyComponents_.emplace_back(component);
}

void World::DontDestroyOnLoad(GameObject* object) {
    if (object) object->transform()->root()->gameObject()->persistent_ = true;
}

void World::DestroyNow(GameObject* object) {
    // The scratch list is reused unless a hook reloads the scene from inside this destroy.
    std::vector<GameObject*> nested;
    std::vector<GameObject*>& subtree = subtreeInUse_ ? nested : destroySubtree_;
    const bool outer = !subtreeInUse_;
    subtreeInUse_ = true;
    subtree.clear();
    object->CollectSubtree(subtree);
    for (GameObject* go : subtree) {
        go->destroyQueued_ = go->destroyed_ = true;
        firstDead_ = std::min(firstDead_, go->worldIndex_);
    }
    for (GameObject* go : subtree)
        for (size_t i = 0; i < go->components_.size(); ++i) Deactivate(go->components_[i].get());
    for (GameObject* go : subtree)
        for (size_t i = 0; i < go->components_.size(); ++i) {
            Component* c = go->components_[i].get();
            if (c->awakened_) c->OnDestroy();
            c->EndSubscriptions();
        }
    if (Transform* parent = object->transform()->parent()) {
        std::erase(parent->children_, object->transform());
        object->transform()->parent_ = nullptr;
        object->transform()->Moved();
    }
    for (GameObject* go : subtree)
        for (const auto& c : go->components_) {
            invokes_.Cancel(c.get(), -1);
            routines_.StopAll(c.get());
            freed_.push_back(c.get());
        }
    anyFreed_ = true;
    if (outer) subtreeInUse_ = false;
}

void World::DestroyNow(Component* c) {
    Deactivate(c);
    if (c->awakened_) c->OnDestroy();
    c->EndSubscriptions();
    invokes_.Cancel(c, -1);
    routines_.StopAll(c);
    auto& list = c->gameObject_->components_;
    auto it = std::find_if(list.begin(), list.end(), [c](const auto& p) { return p.get() == c; });
    std::unique_ptr<Component> owned = std::move(*it);
    list.erase(it);
    std::erase(tickers_, c);
    owned.reset();
}

void World::ProcessDestroys() {
    // The batches ping-pong with the queues, so steady destroying allocates nothing; a hook that
    // reloads the scene from inside a destroy gets batches of its own.
    std::vector<Ref<Component>> nestedComponents;
    std::vector<Ref<GameObject>> nestedObjects;
    const bool nested = processingDestroys_;
    processingDestroys_ = true;
    std::vector<Ref<Component>>& components = nested ? nestedComponents : destroyComponentsBatch_;
    std::vector<Ref<GameObject>>& objects = nested ? nestedObjects : destroyObjectsBatch_;
    // Hooks of destroyed objects may destroy more; keep going until nothing is queued.
    while (!destroyObjects_.empty() || !destroyComponents_.empty()) {
        components.clear();
        components.swap(destroyComponents_);
        for (const Ref<Component>& ref : components)
            if (Component* c = ref.get(); c && !c->gameObject_->destroyed_) DestroyNow(c);
        objects.clear();
        objects.swap(destroyObjects_);
        for (const Ref<GameObject>& ref : objects)
            if (GameObject* go = ref.get(); go && !go->destroyed_) DestroyNow(go);
        FreeDestroyed();
    }
    processingDestroys_ = nested;
}

void World::FreeDestroyed() {
    if (!anyFreed_) return;
    std::sort(freed_.begin(), freed_.end());
    std::erase_if(tickers_, [this](Component* c) { return std::binary_search(freed_.begin(), freed_.end(), c); });
    freed_.clear();
    // Objects whose destruction ran are freed together; their handles then read as empty. They are
    // moved out first so that no object is freed while the list is being rearranged.
    std::vector<std::unique_ptr<GameObject>>& dead = deadObjects_;
    size_t kept = std::min(firstDead_, objects_.size());
    for (size_t i = kept; i < objects_.size(); ++i) {
        std::unique_ptr<GameObject>& o = objects_[i];
        if (o->destroyed_) {
            dead.push_back(std::move(o));
        } else {
            o->worldIndex_ = kept;
            objects_[kept++] = std::move(o);
        }
    }
    objects_.resize(kept);
    firstDead_ = SIZE_MAX;
    anyFreed_ = false;
    dead.clear();
}

void World::UnloadScene() {
    std::vector<Ref<GameObject>> roots;
    for (auto& o : objects_)
        if (!o->transform()->parent() && !o->persistent_ && !o->destroyed_) roots.emplace_back(o.get());
    for (const Ref<GameObject>& r : roots)
        if (GameObject* go = r.get(); go && !go->destroyed_) DestroyNow(go);
    ProcessDestroys();
    FreeDestroyed();
}

void World::LoadScene(std::function<void()> build) {
    sceneBuilder_ = std::move(build);
    DoLoadScene();
}

void World::ReloadScene() { reloadRequested_ = true; }

void World::DoLoadScene() {
    UnloadScene();
    ++loading_;
    if (sceneBuilder_) sceneBuilder_();
    --loading_;
    std::vector<Ref<Component>> created;
    created.swap(loadedComponents_);
    std::stable_sort(created.begin(), created.end(), [](const Ref<Component>& a, const Ref<Component>& b) {
        const Component* x = a.get();
        const Component* y = b.get();
        if (!x || !y) return x != nullptr && y == nullptr;
        return RunsBefore(x, y);
    });
    for (const Ref<Component>& ref : created)
        if (Component* c = ref.get(); c && c->gameObject_->activeInHierarchy_) Activate(c);
}

// --- Frame loop -------------------------------------------------------------------------------------

template <uint8_t HookBit, void (Component::*Method)()>
void World::Tick() {
    // The list only changes at the start and the end of a frame, so indices stay valid here.
    for (size_t i = 0; i < tickers_.size(); ++i) {
        Component* c = tickers_[i];
        if ((c->hooks_ & HookBit) && c->enabled_ && c->gameObject_->activeInHierarchy_) (c->*Method)();
    }
}

void World::Update(float realDeltaSeconds) {
    World* const outer = g_current;
    g_current = this;
    TimeState& t = time_;
    t.unscaledDeltaTime = std::clamp(realDeltaSeconds, 0.0f, t.maximumDeltaTime);
    t.deltaTime = t.unscaledDeltaTime * t.timeScale;
    ++t.frameCount;
    t.unscaledTime += t.unscaledDeltaTime;
    t.time += t.deltaTime;
    for (size_t i = 0; i < systemOrder_.size(); ++i) systemOrder_[i]->BeginFrame();

    RunPendingStarts();

    t.fixedAccumulator += t.deltaTime;
    while (t.fixedAccumulator >= t.fixedDeltaTime - 1e-7) {
        t.fixedAccumulator -= t.fixedDeltaTime;
        t.fixedTime += t.fixedDeltaTime;
        for (size_t i = 0; i < systemOrder_.size(); ++i) systemOrder_[i]->BeforeFixedStep();
        t.inFixedStep = true;
        Tick<HookFixedUpdate, &Component::FixedUpdate>();
        t.inFixedStep = false;
    }

    Tick<HookUpdate, &Component::Update>();
    invokes_.RunDue(t.time);
    routines_.ResumeFrame(t);
    Tick<HookLateUpdate, &Component::LateUpdate>();
    g_current = outer;
}

void World::EndFrame() {
    World* const outer = g_current;
    g_current = this;
    routines_.ResumeEndOfFrame(time_);
    ProcessDestroys();
    if (reloadRequested_) {
        reloadRequested_ = false;
        DoLoadScene();
    }
    for (size_t i = 0; i < systemOrder_.size(); ++i) systemOrder_[i]->EndOfFrame();
    for (size_t i = 0; i < systemOrder_.size(); ++i) systemOrder_[i]->FrameDone();
    g_current = outer;
}

bool World::RunsBefore(const Component* a, const Component* b) {
    if (a->executionOrder_ != b->executionOrder_) return a->executionOrder_ < b->executionOrder_;
    return a->sequence_ < b->sequence_;
}

}  // namespace Engine
