/*
 * Examines a loaded level scene and returns its problems as findings, each with the path of the
 * entity concerned and a proposed remedy. Checker carries on after a problem, so one run can
 * report many. Its first step finds the manager, player and baker that later steps use; the layer
 * check then walks the entity tree, a navigation mesh is baked, and points and the way to the win
 * area are tested on that mesh. Baking switches moving parts off, so it comes after the checks
 * that look at the scene as loaded. A step that lacks its inputs returns quietly, as their absence
 * is already reported.
 */
#include "tools/levelcheck/StaticChecks.h"

#include <cmath>
#include <memory>
#include <optional>

#include <fmt/format.h>

#include "game/guards/Distraction.h"
#include "game/guards/Enemy.h"
#include "game/guards/WaypointsHolder.h"
#include "game/hacking/Hackable.h"
#include "game/hacking/HackingUIPanelManager.h"
#include "game/level/LevelManager.h"
#include "game/level/Player.h"
#include "game/triggers/CustomTrigger.h"
#include "kit/camera_ui/Joystick.h"
#include "kit/camera_ui/LevelLoseScreen.h"
#include "kit/camera_ui/LevelWinScreen.h"
#include "kit/casual/ConsumableBar.h"
#include "platform/animation/StateMotion.h"
#include "platform/core/Engine.h"
#include "platform/core/Resources.h"
#include "platform/core/Scene.h"
#include "platform/navigation/NavMesh.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/navigation/NavMeshBaker.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsSettings.h"
#include "platform/render/Camera.h"

namespace nw {

namespace {

// How far a point may lie from the navigation mesh and still count as on it: the mesh keeps
// the agent radius (0.4) clear of walls, so a point at a wall's face is 0.4 away.
constexpr float kOnMeshHorizontal = 0.5f;
constexpr float kOnMeshVertical = 1.0f;
// The finding texts and remedies spell this number out, so a change here must be made there too.
constexpr int kTriggerLayer = 12;

// Gives a position as seen from above, without its height: x 4.06 and z -2 come out as (4.1,
// -2.0).
std::string Xz(const Vector3& p) {
    return fmt::format("({:.1f}, {:.1f})", p.x, p.z);
}

// Made for a single run. The scene is taken from the engine on construction, so it must be loaded
// by then, and the pointers found by the first step stay valid as long as that scene does.
class Checker {
public:
    Checker(Engine& engine, const std::string& file)
        : engine_(engine), scene_(engine.GetActiveScene()), file_(file) {}

    std::vector<Finding> Run() {
        // Must come first: it fills manager_, player_ and baker_. The layer check and the bake
        // read baker_, and the two steps after the bake need mesh_.
        CheckRequiredEntities();
        CheckLayers();
        BakeOwnMesh();
        CheckPointsOnMesh();
        CheckWinReachable();
        // A member is not moved out by a plain return, so this says so and spares a copy. The
        // checker holds no findings afterwards.
        return std::move(findings_);
    }

private:
    // A null entity stands for the level as a whole and leaves the finding's path empty.
    void Add(const Entity* entity, std::string problem, std::string fix) {
        findings_.push_back({file_, entity ? entity->GetPath() : std::string(), std::move(problem),
                             std::move(fix)});
    }

    void CheckRequiredEntities() {
        manager_ = scene_.FindComponent<LevelManager>();
        // Each branch relies on what the one before it found, so this chain adds at most one
        // finding. The last one tests the player's bit in the trigger's layer mask: 1 << 8 is 256,
        // so a mask of 256 or 257 passes and a mask of 1 does not.
        if (!manager_) {
            Add(nullptr, "no LevelManager: the level can be neither won nor lost",
                "add a root entity \"Level\" with a LevelManager whose winTrigger is the win area "
                "(see the example in docs/level-format.md)");
        } else if (!manager_->winTrigger) {
            Add(&manager_->GetEntity(),
                "LevelManager.winTrigger is not set: the level cannot be won",
                "set winTrigger to the CustomTrigger of a templates/WinArea instance");
        } else if ((manager_->winTrigger->GetLayers() & (1u << kPlayerLayer)) == 0) {
            Add(&manager_->winTrigger->GetEntity(),
                "the win area's CustomTrigger does not accept the player's layer 8: the level "
                "cannot be won",
                "set CustomTrigger.layers to [8] (the WinArea template does)");
        }
        // Kept out of the chain above so that a missing label is reported alongside a win trigger
        // problem. Without a manager there is nothing to look at.
        if (manager_ && !manager_->levelText) {
            Add(&manager_->GetEntity(), "LevelManager.levelText is not set: the HUD shows no level",
                "add a templates/Hud instance named \"HUD\" and set levelText to "
                "{\"ref\": \"HUD/SafeArea/LevelLabel\"}");
        }
        if (!scene_.FindComponent<ConsumableBar>()) {
            Add(nullptr, "no HUD (no ConsumableBar): the coins won are not shown",
                "add {\"template\": \"templates/Hud\", \"name\": \"HUD\"}");
        }
        if (!scene_.FindComponent<LevelWinScreen>()) {
            Add(nullptr, "no win screen: a won level has no way on to the next one",
                "add {\"template\": \"templates/WinScreen\", \"name\": \"WinScreen\"}");
        }
        if (!scene_.FindComponent<LevelLoseScreen>()) {
            Add(nullptr, "no lose screen: a lost level is never replayed",
                "add {\"template\": \"templates/LoseScreen\", \"name\": \"LoseScreen\"}");
        }
        player_ = scene_.FindComponent<Player>();
        if (!player_) {
            Add(nullptr, "no Player: nobody can play the level",
                "add {\"template\": \"templates/Player\", \"name\": \"Player\"} at the spawn");
        }
        if (!scene_.FindComponent<Joystick>()) {
            Add(nullptr, "no Joystick: the player cannot be moved",
                "add {\"template\": \"templates/JoystickCanvas\", \"name\": \"JoystickCanvas\"}");
        }
        if (!scene_.FindComponent<Camera>()) {
            Add(nullptr, "no Camera: nothing is drawn",
                "add a templates/CameraRig instance following the player");
        }
        // Panels are needed only when there is something to hack. One finding, filed under the
        // first device, speaks for them all.
        std::vector<Hackable*> hackables = scene_.FindComponents<Hackable>();
        if (!hackables.empty() && !scene_.FindComponent<HackingUIPanelManager>()) {
            Add(&hackables.front()->GetEntity(),
                "the level has hackable devices but no hacking panels: nothing can be hacked",
                "add {\"template\": \"templates/HackingPanels\", \"name\": \"HackingPanels\"}");
        }
        // The baker is looked up even when there are no agents, because the later steps take their
        // mesh settings from it.
        std::vector<NavMeshAgent*> agents = scene_.FindComponents<NavMeshAgent>();
        baker_ = scene_.FindComponent<NavMeshBaker>();
        if (!agents.empty() && !baker_) {
            Add(&agents.front()->GetEntity(),
                "the level has guards or other navigation agents but no NavMeshBaker: they stand "
                "still",
                "add {\"type\": \"NavMeshBaker\", \"walkableLayers\": [0], \"obstacleLayers\": "
                "[10]} to the \"Level\" entity");
        }
    }

    // Without the settings asset, or with an asset of another type, physics stays null and the
    // layer name test is skipped while the others still run. A scene without a baker is judged by
    // the settings of a default one.
    void CheckLayers() {
        const PhysicsSettings* physics = nullptr;
        if (Asset* a = engine_.GetResources().Load(PhysicsSettings::ResourcePath)) {
            physics = dynamic_cast<PhysicsSettings*>(a);
        }
        NavMeshBaker defaults;
        const NavMeshBaker& nav = baker_ ? *baker_ : defaults;
        for (Entity* root : scene_.GetRootEntities()) CheckLayers(*root, physics, nav);
    }

    void CheckLayers(Entity& e, const PhysicsSettings* physics, const NavMeshBaker& nav) {
        const int layer = e.GetLayer();
        // The size test comes before the lookup, so a layer past the end of the table counts as
        // unnamed, as does one with an empty name. With no table at all named is false too, which
        // is why the next line asks for physics again.
        const bool named = physics && layer < static_cast<int>(physics->layers.size()) &&
                           !physics->layers[layer].empty();
        if (physics && !named) {
            Add(&e, fmt::format("layer {} has no name in the layer table", layer),
                "use a layer of the table in docs/level-format.md");
        }
        // The layer as a bit in the baker's masks: layer 10 gives 1024.
        const std::uint32_t bit = 1u << layer;
        for (const auto& c : e.GetAllComponents()) {
            auto* collider = dynamic_cast<Collider*>(c.get());
            if (!collider || !collider->IsEnabled()) continue;
            // A collider with a rigidbody counts as moving and is spared the tests for solids
            // below. The trigger test comes first and applies to it as well.
            const bool moving = collider->GetAttachedRigidbody() != nullptr;
            if (collider->IsTrigger()) {
                // Triggers without a CustomTrigger on the same entity may use other layers.
                if (e.GetComponent<CustomTrigger>() && layer != kTriggerLayer) {
                    Add(&e,
                        fmt::format("trigger volume on layer {}: vision rays and clicks treat it "
                                    "as a solid thing of that layer",
                                    layer),
                        "put trigger volumes on layer 12 (Trigger)");
                }
                continue;
            }
            if (moving) continue;
            if (layer == kTriggerLayer) {
                Add(&e, "solid collider on layer 12 (Trigger), which is for trigger volumes",
                    "set isTrigger, or move it to layer 10 (Obstacle) or 0 (Default)");
            }
            const PhysicsBounds b = collider->GetBounds();
            const float height = 2.0f * b.extents.y;
            // Tells blocks from floors. With a maxClimb of 0.4, a solid is reported when it is
            // over 0.8 tall and its top is above 0.6: a wall 3 units tall standing at height 0 is
            // caught, while a floor slab 2 units thick with its top at 0 is not. The top is
            // compared with a fixed height, not with the floor nearby. A layer that is also an
            // obstacle layer is exempt.
            if ((nav.walkableLayers & bit) && !(nav.obstacleLayers & bit) &&
                height > 2.0f * nav.maxClimb && b.GetMax().y > nav.maxClimb + 0.2f) {
                Add(&e,
                    fmt::format("a {:.1f} units tall solid on the walkable layer {}: the "
                                "navigation mesh takes its top for floor, guards walk through "
                                "it and sight passes it",
                                height, layer),
                    "put walls and blocks on layer 10 (Obstacle), as templates/Wall does");
            }
        }
        // Goes down through the whole tree, a parent before its children, with the same settings
        // throughout.
        for (Transform* child : e.GetTransform().GetChildren()) {
            CheckLayers(child->GetEntity(), physics, nav);
        }
    }

    // The mesh as it is with every door open: moving parts left out.
    void BakeOwnMesh() {
        // Has to happen before the bake, or a closed door would cut the mesh in two. The parts are
        // not switched on again. A StateMotion with no part set is passed over.
        for (StateMotion* motion : scene_.FindComponents<StateMotion>()) {
            if (Entity* part = motion->part.Get()) part->SetActive(false);
        }
        NavMeshBaker defaults;
        std::string error;
        // A failed bake leaves mesh_ null, and both mesh steps test for that before they run.
        mesh_ = (baker_ ? *baker_ : defaults).Bake(scene_, error);
        if (!mesh_) {
            Add(baker_ ? &baker_->GetEntity() : nullptr,
                "the navigation mesh cannot be baked: " + error,
                "give the level a floor: a static BoxCollider on the NavMeshBaker's walkable "
                "layers (layer 0)");
        }
    }

    // The nearest mesh point to p, when it is close enough to count as on the mesh.
    std::optional<Vector3> OnMesh(const Vector3& p) const {
        // Callers must have made sure that mesh_ exists. The sampled point is judged again here,
        // with separate limits for height and horizontal distance: offsets of 0.3 in x and 0.5 in
        // z make 0.58, too far although neither alone exceeds 0.5.
        std::optional<Vector3> q = mesh_->SamplePosition(p, 4.0f);
        if (!q) return std::nullopt;
        const float dx = q->x - p.x, dz = q->z - p.z;
        if (std::sqrt(dx * dx + dz * dz) > kOnMeshHorizontal ||
            std::abs(q->y - p.y) > kOnMeshVertical) {
            return std::nullopt;
        }
        return q;
    }

    // The finding is filed under where when it is given, otherwise under e. A patrol point is thus
    // reported on the holder that lists it, whose list is what needs editing.
    void RequireOnMesh(const Entity& e, const Vector3& p, const std::string& what,
                       const Entity* where) {
        if (OnMesh(p)) return;
        Add(where ? where : &e,
            fmt::format("{} at {} is not on the navigation mesh (inside or against a wall, or "
                        "off the floor)",
                        what, Xz(p)),
            "move it at least half a unit clear of walls, onto the floor");
    }

    void CheckPointsOnMesh() {
        // The failed bake has its own finding; going on would add nothing and dereference a null
        // mesh.
        if (!mesh_) return;
        for (WaypointsHolder* holder : scene_.FindComponents<WaypointsHolder>()) {
            for (std::size_t i = 0; i < holder->wayPoints.size(); ++i) {
                const Entity* point = holder->wayPoints[i].WaypointTransform.Get();
                // An unset point has no entity to name, so its index identifies it. The remaining
                // points of the holder are still checked.
                if (!point) {
                    Add(&holder->GetEntity(),
                        fmt::format("wayPoints[{}] has no WaypointTransform", i),
                        "set WaypointTransform to an entity marking the patrol point");
                    continue;
                }
                RequireOnMesh(
                    *point, point->GetTransform().GetPosition(),
                    fmt::format("patrol point wayPoints[{}] (\"{}\")", i, point->GetPath()),
                    &holder->GetEntity());
            }
        }
        for (Distraction* d : scene_.FindComponents<Distraction>()) {
            // A distraction with no destination point is no problem here and adds no finding.
            if (const Entity* point = d->distractionDestinationPoint.Get()) {
                RequireOnMesh(*point, point->GetTransform().GetPosition(),
                              "distraction destination point", point);
            }
        }
        for (Enemy* enemy : scene_.FindComponents<Enemy>()) {
            RequireOnMesh(enemy->GetEntity(), enemy->GetEntity().GetTransform().GetPosition(),
                          "guard spawn", nullptr);
        }
        if (player_) {
            RequireOnMesh(player_->GetEntity(), player_->GetEntity().GetTransform().GetPosition(),
                          "player spawn", nullptr);
        }
    }

    void CheckWinReachable() {
        // Whatever is missing here was reported by an earlier step, so no second finding is added.
        if (!mesh_ || !player_ || !manager_ || !manager_->winTrigger) return;
        const Entity& win = manager_->winTrigger->GetEntity();
        const Collider* area = win.GetComponent<Collider>();
        if (!area) {
            Add(&win, "the win area has no collider: nobody can enter it",
                "use the templates/WinArea template");
            return;
        }
        const Vector3 spawn = player_->GetEntity().GetTransform().GetPosition();
        const PhysicsBounds b = area->GetBounds();
        // Aims at the middle of the area's underside, since the mesh lies at floor level: the
        // centre of a box 2 units tall standing on the floor would be 1 unit above it.
        Vector3 goal = b.center;
        goal.y = b.GetMin().y;
        std::optional<NavPath> path = mesh_->FindPath(spawn, goal);
        bool inside = false;
        if (path && !path->corners.empty()) {
            // Getting a path is not enough: its last corner must lie within the area, seen from
            // above. The 0.1 margin allows for rounding, so an area from x 4 to 6 accepts ends
            // from 3.9 to 6.1. A missing or empty path counts as unreachable.
            const Vector3 end = path->corners.back();
            inside = end.x >= b.GetMin().x - 0.1f && end.x <= b.GetMax().x + 0.1f &&
                     end.z >= b.GetMin().z - 0.1f && end.z <= b.GetMax().z + 0.1f;
        }
        if (!inside) {
            Add(&win,
                fmt::format("the win area at {} cannot be reached from the player spawn at {} "
                            "on the navigation mesh, even with every door open",
                            Xz(b.center), Xz(spawn)),
                "open a way between them at least a unit wide, or move the win area");
        }
    }

    // The text of the win trigger finding names layer 8 as well and must be kept in step.
    static constexpr int kPlayerLayer = 8;

    Engine& engine_;
    Scene& scene_;
    std::string file_;
    std::vector<Finding> findings_;
    LevelManager* manager_ = nullptr;
    Player* player_ = nullptr;
    NavMeshBaker* baker_ = nullptr;
    // The one object the checker owns; the pointers above belong to the scene.
    std::unique_ptr<NavMesh> mesh_;
};

}  // namespace

// Each call builds its own Checker, so no findings or mesh carry over from one scene to the next.
std::vector<Finding> RunStaticChecks(Engine& engine, const std::string& file) {
    return Checker(engine, file).Run();
}

}  // namespace nw
