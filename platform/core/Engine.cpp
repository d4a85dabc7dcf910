/*
 * Drives scenes of components through time and carries out their destruction. RunFrame advances
 * the shared clock, starts waiting components, then runs the fixed, normal and late passes over
 * cached lists of indices into components_. Destruction has two stages: ScheduleDestroy flags and
 * queues an object, and DestroyPending tears the queue down near the end of the frame. Destroyed
 * components leave null holes in components_, which CompactComponents closes later because moving
 * entries invalidates the cached indices. Requested scene loads wait for the frame's last step.
 * Call-backs may destroy other objects, so much of the code keeps slots and looks objects up
 * again.
 */
#include "platform/core/Engine.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include <fmt/format.h>

#include "platform/base/Log.h"
#include "platform/base/Random.h"
#include "platform/core/Application.h"
#include "platform/core/Asset.h"
#include "platform/core/Component.h"
#include "platform/core/CoreTypes.h"
#include "platform/core/DataNode.h"
#include "platform/core/Entity.h"
#include "platform/core/InvokeScheduler.h"
#include "platform/core/LevelLoader.h"
#include "platform/core/Resources.h"
#include "platform/core/RoutineScheduler.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Startup.h"
#include "platform/core/Subsystem.h"
#include "platform/core/TimeState.h"

namespace nw {

// Becomes the current engine before anything else is built, so Engine::Get() already answers
// during that work. The clock and the random generator live outside the engine, so both are reset
// here.
Engine::Engine(EngineOptions options) : options_(std::move(options)) {
    previous_ = current_;
    current_ = this;
    TimeState::Get().Reset();
    Random::SetSeed(options_.seed);
    RegisterCoreTypes();
    resources_ = std::make_unique<Resources>(options_.assetsDir);
    sceneManager_ = std::make_unique<SceneManager>();
    routines_ = std::make_unique<RoutineScheduler>();
    invokes_ = std::make_unique<InvokeScheduler>();
    // Index -1 marks a scene that has no place in the build list. This empty one lets
    // GetActiveScene() return a scene before Boot has loaded any.
    activeScene_ = std::make_unique<Scene>("", -1);
    persistentScene_ = std::make_unique<Scene>("DontDestroyOnLoad", -1);
    persistentScene_->persistent_ = true;
}

Engine::~Engine() {
    // Components see OnDisable/OnDestroy as at the end of a run; subsystems go last
    // because components unregister from them.
    DestroySceneContents(*activeScene_);
    DestroySceneContents(*persistentScene_);
    CompactComponents();
    // Emptied only after both scenes are torn down, since OnDisable and OnDestroy may still have
    // added routines or delayed calls.
    routines_->StopEverything();
    invokes_->Clear();
    activeScene_.reset();
    persistentScene_.reset();
    // Subsystems found earlier are not handed out while they go.
    subsystemsGeneration_ = NewSubsystemsGeneration();
    subsystems_.clear();
    // Engines nest like a stack: the one that was current before becomes current again. This holds
    // only when engines are destroyed in reverse order of creation.
    current_ = previous_;
}

void Engine::NoEngine() {
    std::fputs("nightwire: no engine is running\n", stderr);
    std::abort();
}

// The new generation number makes GetSubsystem search again, including for types whose remembered
// answer was nullptr.
void Engine::AddSubsystem(std::type_index type, std::unique_ptr<Subsystem> s) {
    subsystems_.emplace_back(type, std::move(s));
    subsystemsGeneration_ = NewSubsystemsGeneration();
}

// Matches the exact type named on addition, so a subsystem added as a derived class is not found
// by its base class. If a type was added twice, the first one wins.
Subsystem* Engine::FindSubsystem(std::type_index type) const {
    for (const auto& [t, s] : subsystems_) {
        if (t == type) return s.get();
    }
    return nullptr;
}

bool Engine::Boot(int firstScene, std::string& error) {
    if (!sceneManager_->LoadBuildList(options_.assetsDir, error)) return false;
    // Checked before any start-up code runs, because firstScene later indexes the build list
    // directly. With 3 scenes, 0 to 2 pass and 3 is refused.
    if (firstScene < 0 || firstScene >= sceneManager_->GetSceneCountInBuildSettings()) {
        error = fmt::format("scene index {} is not in the build list ({} scenes)", firstScene,
                            sceneManager_->GetSceneCountInBuildSettings());
        return false;
    }
    // A service that cannot start as configured stops the boot after its phase, like a broken
    // scene does.
    auto failed = [&error] {
        std::vector<std::string> failures = Startup::TakeFailures();
        error.clear();
        for (const std::string& f : failures) error += (error.empty() ? "" : "\n") + f;
        return !failures.empty();
    };
    // Drops failures recorded before this boot, so that failed() reports only those of the phases
    // run here.
    Startup::TakeFailures();
    Startup::Run(StartupPhase::AfterCodeLoaded);
    if (failed()) return false;
    // During phase two the active scene already reports the first scene.
    activeScene_ = std::make_unique<Scene>(sceneManager_->GetBuildList()[firstScene], firstScene);
    Startup::Run(StartupPhase::BeforeFirstScene);
    if (failed()) return false;
    return LoadSceneNow(firstScene, error);
}

void Engine::RunFrame() {
    RunFrame(options_.frameTime);
}

void Engine::RunFrame(float dt) {
    TimeState& t = TimeState::Get();
    // Written as a negation so that NaN, for which dt >= 0 is false, becomes 0 just as a negative
    // value does.
    if (!(dt >= 0)) dt = 0;
    ++t.frameCount;
    t.unscaledDeltaTime = dt;
    t.unscaledTime += dt;
    // The cap applies before the scale, and only to game time. With dt 0.5, a maximum of 0.1 and a
    // scale of 0.5, deltaTime is 0.05 while unscaledTime still grows by 0.5.
    t.deltaTime = std::min(dt, t.maximumDeltaTime) * t.timeScale;
    t.time += t.deltaTime;
    routines_->BeginFrame();

    Application::BeginFrame();
    for (auto& [type, s] : subsystems_) s->OnFrameBegin();
    StartPending();
    RunFixedSteps();

    // The list stays as it is for the whole pass. Components added by an Update wait for a later
    // rebuild, and those destroyed meanwhile are skipped as null or flagged entries.
    for (std::uint32_t i : Members(updaters_, kUpdatePhase)) {
        Component* c = components_[i];
        if (c && c->started_ && c->enabledCalled_ && !c->destroying_) c->Update();
    }
    // Delayed calls and routines run between Update and LateUpdate, so LateUpdate sees what they
    // changed.
    invokes_->RunDue(t.time);
    routines_->ResumeFrame();
    for (auto& [type, s] : subsystems_) s->OnUpdate();

    for (std::uint32_t i : Members(lateUpdaters_, kLateUpdatePhase)) {
        Component* c = components_[i];
        if (c && c->started_ && c->enabledCalled_ && !c->destroying_) c->LateUpdate();
    }
    for (auto& [type, s] : subsystems_) s->OnRender();

    routines_->ResumeEndOfFrame();
    // Expired delays feed the pending queue, which is emptied next, and then the holes are closed.
    // In the reverse order a delayed destroy would take one frame longer.
    ProcessDelayedDestroys();
    DestroyPending();
    CompactComponents();
    for (auto& [type, s] : subsystems_) s->OnEndOfFrame();
    ProcessSceneLoad();
}

void Engine::StartPending() {
    // Skips the pass only if nobody was enabled and components_ has not changed since the list was
    // built. Clearing the flag before the loop keeps requests made inside Start for the next pass.
    if (!startWanted_ && unstarted_.version == componentsVersion_) return;
    startWanted_ = false;
    const std::vector<std::uint32_t>& pending = Members(unstarted_, 0);
    bool anyStarted = false;
    for (std::uint32_t i : pending) {
        Component* c = components_[i];
        if (c && !c->started_ && c->enabledCalled_ && !c->destroying_) {
            // Set before the call, so the component already counts as started while its own Start
            // runs.
            c->started_ = true;
            anyStarted = true;
            c->Start();
        }
    }
    // Started components never start again; the places of the others stay in order.
    if (anyStarted) {
        std::erase_if(unstarted_.places, [this](std::uint32_t i) {
            return components_[i] == nullptr || components_[i]->started_;
        });
    }
}

// Rebuilds the list only when componentsVersion_ has moved on. Destroying a component leaves the
// version alone until compaction, so callers must still test each entry for null.
const std::vector<std::uint32_t>& Engine::Members(PhaseMembers& members, std::uint8_t phase) {
    if (members.version == componentsVersion_) return members.places;
    members.version = componentsVersion_;
    members.places.clear();
    for (std::size_t i = 0; i < components_.size(); ++i) {
        const Component* c = components_[i];
        if (c == nullptr) continue;
        // Phase 0 selects components not yet started; other values are bits. For example,
        // framePhases_ 6 matches phase 2 but not phase 1.
        const bool visits = phase == 0 ? !c->started_ : (c->framePhases_ & phase) != 0;
        if (visits) members.places.push_back(static_cast<std::uint32_t>(i));
    }
    return members.places;
}

void Engine::RunFixedSteps() {
    TimeState& t = TimeState::Get();
    // Catches up in whole steps and relies on fixedDeltaTime being positive. From fixedTime 0 with
    // steps of 0.02 and time 0.05, it runs at 0.02 and 0.04, then stops because 0.06 is too late.
    // The small margin keeps rounding from delaying a step that is just due.
    while (t.fixedTime + t.fixedDeltaTime <= t.time + 1e-9) {
        t.fixedTime += t.fixedDeltaTime;
        t.inFixedStep = true;
        for (std::uint32_t i : Members(fixedUpdaters_, kFixedUpdatePhase)) {
            Component* c = components_[i];
            if (c && c->started_ && c->enabledCalled_ && !c->destroying_) c->FixedUpdate();
        }
        routines_->ResumeFixedStep();
        for (auto& [type, s] : subsystems_) s->OnFixedStep(t.fixedDeltaTime);
        t.inFixedStep = false;
    }
}

// Appending leaves existing indices valid, even when the vector reallocates during a pass, since
// the loops hold indices and not iterators.
void Engine::RegisterComponent(Component& c) {
    c.engineIndex_ = components_.size();
    components_.push_back(&c);
    ++componentsVersion_;
}

// Shifts later components down: in [A, null, B], B moves from index 2 to 1. A loop still walking
// old places would then reach the wrong entries, so this belongs between passes.
void Engine::CompactComponents() {
    if (!componentsDirty_) return;
    std::erase(components_, nullptr);
    for (std::size_t i = 0; i < components_.size(); ++i) components_[i]->engineIndex_ = i;
    componentsDirty_ = false;
    ++componentsVersion_;
}

// Flags the whole subtree without running call-backs, so its components drop out of the remaining
// passes at once, though they are freed later.
void Engine::MarkDestroying(Entity& e) {
    Entity::NoteStructureChange();
    e.destroying_ = true;
    for (auto& c : e.GetAllComponents()) c->destroying_ = true;
    for (Transform* child : e.GetTransform().GetChildren()) MarkDestroying(child->GetEntity());
}

void Engine::ScheduleDestroy(Object& obj, float delay) {
    if (dynamic_cast<Asset*>(&obj)) {
        Log::Warning("Destroying assets is not permitted to avoid data loss.");
        return;
    }
    if (delay > 0) {
        // Measured on scaled game time, so the delay stands still while timeScale is 0. The object
        // is not flagged yet and keeps running until the delay ends.
        delayedDestroys_.emplace_back(TimeState::Get().time + delay, obj.GetSlot());
        return;
    }
    if (auto* e = dynamic_cast<Entity*>(&obj)) {
        if (e->destroying_) return;
        MarkDestroying(*e);
    } else if (auto* c = dynamic_cast<Component*>(&obj)) {
        if (c->destroying_) return;
        c->destroying_ = true;
        Entity::NoteStructureChange();
    }
    pendingDestroys_.push_back(obj.GetSlot());
}

void Engine::ProcessDelayedDestroys() {
    if (delayedDestroys_.empty()) return;
    double now = TimeState::Get().time;
    // Moves entries that are not yet due to the front in their old order. The margin lets an entry
    // for 2.0 go at 1.9999995 and not a frame later.
    auto due = std::stable_partition(delayedDestroys_.begin(), delayedDestroys_.end(),
                                     [now](const auto& d) { return d.first > now + 1e-6; });
    std::vector<std::pair<double, SlotPtr>> ready(std::make_move_iterator(due),
                                                  std::make_move_iterator(delayedDestroys_.end()));
    delayedDestroys_.erase(due, delayedDestroys_.end());
    for (auto& [time, slot] : ready) {
        if (Object* o = slot.Get()) ScheduleDestroy(*o, 0);
    }
}

void Engine::DestroyPending() {
    // Call-backs may destroy more objects; they go in the same frame.
    while (!pendingDestroys_.empty()) {
        // Works on a separate batch because call-backs may append to pendingDestroys_ during the
        // loop. An object already freed along with its entity gives an empty slot and is skipped.
        std::vector<SlotPtr> batch = std::move(pendingDestroys_);
        pendingDestroys_.clear();
        for (SlotPtr& slot : batch) {
            if (Object* o = slot.Get()) DestroyNow(*o);
        }
    }
}

void Engine::TearDownComponent(Component& c) {
    if (!c.destroying_) Entity::NoteStructureChange();
    c.destroying_ = true;
    SlotPtr self = c.GetSlot();
    if (c.enabledCalled_) {
        // Cleared before OnDisable, so a nested tear-down does not call OnDisable again.
        c.enabledCalled_ = false;
        routines_->StopAll(c);
        c.OnDisable();
    }
    // OnDisable may have destroyed the component itself; c must not be touched after that.
    if (!self.Get()) return;
    // Repeated because OnDisable may have started new routines.
    routines_->StopAll(c);
    invokes_->Cancel(c, {});
    if (c.awoken_) c.OnDestroy();
}

void Engine::DestroyNow(Object& obj) {
    if (auto* c = dynamic_cast<Component*>(&obj)) {
        SlotPtr self = c->GetSlot();
        TearDownComponent(*c);
        if (!self.Get()) return;
        Entity& e = c->GetEntity();
        // Leaves a hole instead of erasing, so the indices held by a running pass keep their
        // meaning.
        if (c->registered_ && c->engineIndex_ < components_.size() &&
            components_[c->engineIndex_] == c) {
            components_[c->engineIndex_] = nullptr;
            componentsDirty_ = true;
        }
        auto& list = e.components_;
        auto it = std::find_if(list.begin(), list.end(),
                               [c](const std::unique_ptr<Component>& p) { return p.get() == c; });
        if (it != list.end()) list.erase(it);
        Entity::NoteStructureChange();
        return;
    }
    if (auto* e = dynamic_cast<Entity*>(&obj)) DestroyEntityTree(*e);
}

// Tears down every component of the subtree before freeing any entity, so that call-backs can
// still reach the other entities. The list is built breadth first, so parents come before their
// children.
void Engine::DestroyEntityTree(Entity& root) {
    MarkDestroying(root);
    std::vector<Entity*> subtree{&root};
    for (std::size_t i = 0; i < subtree.size(); ++i) {
        for (Transform* c : subtree[i]->GetTransform().GetChildren()) {
            subtree.push_back(&c->GetEntity());
        }
    }
    std::vector<SlotPtr> slots;
    for (Entity* e : subtree) slots.push_back(e->GetSlot());
    for (std::size_t i = 0; i < subtree.size(); ++i) {
        if (!slots[i].Get()) continue;
        std::vector<Component*> comps;
        for (auto& c : subtree[i]->components_) comps.push_back(c.get());
        for (Component* c : comps) {
            if (c->GetSlot().Get()) TearDownComponent(*c);
        }
    }
    // A call-back may have destroyed the root, and the steps below need it.
    if (!slots[0].Get()) return;
    // Unlink the root from its parent, then free the subtree.
    if (Transform* parent = root.GetTransform().GetParent()) {
        auto& siblings = parent->children_;
        std::erase(siblings, &root.GetTransform());
        Entity::NoteStructureChange();
    }
    for (std::size_t i = 0; i < subtree.size(); ++i) {
        Entity* e = static_cast<Entity*>(slots[i].Get());
        if (!e) continue;
        for (auto& c : e->components_) {
            if (c->registered_ && c->engineIndex_ < components_.size() &&
                components_[c->engineIndex_] == c.get()) {
                components_[c->engineIndex_] = nullptr;
                componentsDirty_ = true;
            }
        }
        // Cuts the links first, as parents are freed before their children and no pointer to a
        // freed transform should remain.
        e->transform_.parent_ = nullptr;
        e->transform_.children_.clear();
        std::unique_ptr<Entity> owned = e->scene_->Release(*e);
    }
}

void Engine::DestroySceneContents(Scene& scene) {
    std::vector<Entity*> roots = scene.roots_;
    std::vector<SlotPtr> slots;
    for (Entity* r : roots) slots.push_back(r->GetSlot());
    for (auto& slot : slots) {
        if (Object* o = slot.Get()) DestroyEntityTree(*static_cast<Entity*>(o));
    }
}

void Engine::MoveToPersistent(Entity& root) {
    if (&root.GetScene() == persistentScene_.get()) return;
    std::vector<Entity*> subtree{&root};
    for (std::size_t i = 0; i < subtree.size(); ++i) {
        for (Transform* c : subtree[i]->GetTransform().GetChildren()) {
            subtree.push_back(&c->GetEntity());
        }
    }
    // Taken before the loop, because the first pass already points the root at the persistent
    // scene.
    Scene& old = root.GetScene();
    for (Entity* e : subtree) {
        persistentScene_->Adopt(old.Release(*e));
        e->scene_ = persistentScene_.get();
    }
    persistentScene_->roots_.push_back(&root);
}

bool Engine::LoadSceneNow(int buildIndex, std::string& error) {
    if (buildIndex < 0 || buildIndex >= sceneManager_->GetSceneCountInBuildSettings()) {
        error = fmt::format("scene index {} is not in the build list", buildIndex);
        return false;
    }
    std::string file = options_.assetsDir + "/" + sceneManager_->GetScenePath(buildIndex);
    DataNode root;
    if (!resources_->IsInsideAssets(file, error)) return false;
    std::error_code ec;
    if (!std::filesystem::exists(file, ec)) {
        // The build list names a scene that is not there: the list is what is wrong.
        error =
            fmt::format("{}/build.json: scenes[{}]: \"{}\" is not a file in the assets folder",
                        options_.assetsDir, buildIndex, sceneManager_->GetScenePath(buildIndex));
        return false;
    }
    if (!LoadDataNodeFile(file, root, error)) return false;
    auto scene = std::make_unique<Scene>(sceneManager_->GetBuildList()[buildIndex], buildIndex);
    return ReplaceActiveScene(std::move(scene), root, file, error);
}

bool Engine::LoadSceneFromText(const std::string& text, const std::string& name,
                               std::string& error) {
    DataNode root;
    if (!ParseDataNode(text, root, error)) {
        error = name + ": " + error;
        return false;
    }
    return ReplaceActiveScene(std::make_unique<Scene>(name, -1), root, name, error);
}

bool Engine::ReplaceActiveScene(std::unique_ptr<Scene> scene, const DataNode& root,
                                const std::string& file, std::string& error) {
    std::vector<std::string> errors;
    // The new scene is built while the old one is still active, so bad level data costs only the
    // new one.
    if (!LevelLoader::LoadScene(root, file, *scene, errors)) {
        DestroySceneContents(*scene);
        CompactComponents();
        error.clear();
        for (const std::string& e : errors) error += (error.empty() ? "" : "\n") + e;
        return false;
    }
    // The old scene is fully torn down before any entity of the new one is woken.
    DestroySceneContents(*activeScene_);
    CompactComponents();
    activeScene_ = std::move(scene);
    std::vector<Entity*> roots = activeScene_->roots_;
    std::vector<SlotPtr> slots;
    for (Entity* r : roots) slots.push_back(r->GetSlot());
    for (auto& slot : slots) {
        if (Object* o = slot.Get()) LevelLoader::WakeTree(*static_cast<Entity*>(o));
    }
    for (auto& [type, s] : subsystems_) s->OnSceneLoaded(*activeScene_);
    SceneManager::GetSceneLoaded().Invoke(activeScene_.get(), LoadSceneMode::Single);
    return true;
}

void Engine::ProcessSceneLoad() {
    int index = sceneManager_->GetPendingLoad();
    if (index < 0) return;
    // Cleared before loading, so a failed load is not retried each frame and a request made while
    // the new scene wakes is kept.
    sceneManager_->ClearPendingLoad();
    std::string error;
    // The run's owner reports the failure (once) and stops.
    if (!LoadSceneNow(index, error)) failure_ = error;
}

}  // namespace nw
