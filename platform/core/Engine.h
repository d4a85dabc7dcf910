#pragma once
// The engine: owns the scenes, clocks, routines, delayed calls, the resource set and the
// subsystems, and runs the frame in the order documented in docs/engine.md. One engine
// runs at a time; Engine::Get() reaches it from anywhere on the main thread.

#include <cstdint>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "platform/core/Object.h"

namespace nw {

class Component;
class DataNode;
class Entity;
class Object;
class Resources;
class RoutineScheduler;
class InvokeScheduler;
class Scene;
class SceneManager;
class Subsystem;

struct EngineOptions {
    std::string assetsDir;           // folder with build.json, scenes/ and resources/
    float frameTime = 1.0f / 60.0f;  // headless frame duration
    std::uint32_t seed = 0;          // random generator seed
};

class Engine {
public:
    explicit Engine(EngineOptions options);
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // A component that has not started yet was enabled: the next Start pass looks again.
    void NoteStartWanted() { startWanted_ = true; }
    // The running engine (aborts when there is none); TryGet returns nullptr instead.
    static Engine& Get() {
        if (!current_) [[unlikely]] {
            NoEngine();
        }
        return *current_;
    }
    static Engine* TryGet() { return current_; }

    // Reads the build list, runs both start-up phases and loads the first scene (build
    // index firstScene). Returns false with error set when any of that fails.
    bool Boot(int firstScene, std::string& error);
    // One frame of the fixed headless frame time, or of dt (front ends).
    void RunFrame();
    void RunFrame(float dt);
    // A scene load failed: the run cannot go on. The message names file and place.
    bool HasFailed() const { return !failure_.empty(); }
    const std::string& GetFailure() const { return failure_; }

    // Loads a scene at once (start-up, tests). False with error on bad level data; the
    // current scene then stays.
    bool LoadSceneNow(int buildIndex, std::string& error);
    // Replaces the active scene by one built from level-data text (tests).
    bool LoadSceneFromText(const std::string& text, const std::string& name, std::string& error);

    Scene& GetActiveScene() { return *activeScene_; }
    Scene& GetPersistentScene() { return *persistentScene_; }
    SceneManager& GetSceneManager() { return *sceneManager_; }
    Resources& GetResources() { return *resources_; }
    RoutineScheduler& GetRoutines() { return *routines_; }
    InvokeScheduler& GetInvokes() { return *invokes_; }
    const EngineOptions& GetOptions() const { return options_; }

    // Adds a subsystem (owned by the engine); hooks run in order of addition.
    template <class T>
    T& AddSubsystem(std::unique_ptr<T> s) {
        T& ref = *s;
        AddSubsystem(typeid(T), std::move(s));
        return ref;
    }
    // Asked for many times a frame, so each type remembers its answer for one set of
    // subsystems: every engine and every addition gets a new number, never one seen before.
    template <class T>
    T* GetSubsystem() const {
        static SubsystemMemo memo;
        if (memo.generation != subsystemsGeneration_) {
            memo.found = FindSubsystem(typeid(T));
            memo.generation = subsystemsGeneration_;
        }
        return static_cast<T*>(memo.found);
    }

    // Internal bookkeeping, used by Entity, Component and the loader.
    void RegisterComponent(Component& c);
    void ScheduleDestroy(Object& obj, float delay);
    void DestroyNow(Object& obj);
    void MoveToPersistent(Entity& root);

private:
    static inline Engine* current_ = nullptr;  // the newest engine alive; Get's answer
    [[noreturn]] static void NoEngine();
    struct SubsystemMemo {
        std::uint64_t generation = 0;
        Subsystem* found = nullptr;
    };
    static std::uint64_t NewSubsystemsGeneration() { return ++subsystemsGenerations_; }
    void AddSubsystem(std::type_index type, std::unique_ptr<Subsystem> s);
    Subsystem* FindSubsystem(std::type_index type) const;
    void StartPending();
    void RunFixedSteps();
    void ProcessDelayedDestroys();
    void DestroyPending();
    void ProcessSceneLoad();
    static void MarkDestroying(Entity& e);
    void TearDownComponent(Component& c);
    void DestroyEntityTree(Entity& root);
    void DestroySceneContents(Scene& scene);
    void CompactComponents();
    // Places in components_ of the components a loop visits: those whose type declares the
    // phase (all of them for Start, less the started ones). Rebuilt when components_ has grown
    // or been compacted since; the places stay valid until the next compaction.
    struct PhaseMembers {
        std::vector<std::uint32_t> places;
        std::uint64_t version = 0;
    };
    const std::vector<std::uint32_t>& Members(PhaseMembers& members, std::uint8_t phase);
    bool ReplaceActiveScene(std::unique_ptr<Scene> scene, const DataNode& root,
                            const std::string& file, std::string& error);

    EngineOptions options_;
    std::unique_ptr<Resources> resources_;
    std::unique_ptr<SceneManager> sceneManager_;
    std::unique_ptr<RoutineScheduler> routines_;
    std::unique_ptr<InvokeScheduler> invokes_;
    std::unique_ptr<Scene> activeScene_;
    std::unique_ptr<Scene> persistentScene_;
    std::vector<std::pair<std::type_index, std::unique_ptr<Subsystem>>> subsystems_;
    static inline std::uint64_t subsystemsGenerations_ = 0;
    std::uint64_t subsystemsGeneration_ = NewSubsystemsGeneration();
    std::vector<Component*> components_;
    bool componentsDirty_ = false;
    std::uint64_t componentsVersion_ = 1;  // grows when components_ grows or is compacted
    PhaseMembers unstarted_;
    // Set when a component not yet started is enabled: until then, and while components_
    // is unchanged, a Start pass would find nobody to start and is skipped.
    bool startWanted_ = true;
    PhaseMembers fixedUpdaters_;
    PhaseMembers updaters_;
    PhaseMembers lateUpdaters_;
    std::vector<std::pair<double, SlotPtr>> delayedDestroys_;
    std::vector<SlotPtr> pendingDestroys_;
    std::string failure_;
    Engine* previous_ = nullptr;
};

}  // namespace nw
