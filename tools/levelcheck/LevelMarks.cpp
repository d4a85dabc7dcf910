/*
 * Sorts a scene's colliders and triggers into the boxes the solver and the sight map work with.
 * Read goes from the specific to the general: moving parts are gathered first to tell doors from
 * walls, then the triggers with a known role are collected, and the last loop takes what remains
 * for the player as plates. A new kind of trigger that reacts to the player's layer has to be
 * added to known or ownedBy before that loop, or it ends up as a plate.
 */
#include "tools/levelcheck/LevelMarks.h"

#include <algorithm>

#include "game/guards/Enemy.h"
#include "game/guards/Turret.h"
#include "game/hacking/FootageCamera.h"
#include "game/hacking/Hackable.h"
#include "game/hacking/HackableKillerTrigger.h"
#include "game/level/LevelManager.h"
#include "game/level/Player.h"
#include "game/triggers/CustomTrigger.h"
#include "platform/animation/StateMotion.h"
#include "platform/core/Scene.h"
#include "platform/navigation/NavMeshBaker.h"
#include "platform/physics/Collider.h"

namespace nw {

namespace {

// A bit number, not a mask: the plate loop tests 1 << 8 = 256 against a trigger's layers.
constexpr int kPlayerLayer = 8;

MarkBox BoxOf(const Collider& c) {
    const PhysicsBounds b = c.GetBounds();
    return {b.GetMin(), b.GetMax(), c.GetEntity().GetPath()};
}

}  // namespace

LevelMarks LevelMarks::Read(const Scene& scene) {
    LevelMarks marks;
    NavMeshBaker defaults;
    // The layers come from the same place as the bake in LevelSolver::Solve, which falls back to a
    // default baker too.
    const NavMeshBaker* baker = scene.FindComponent<NavMeshBaker>();
    const std::uint32_t obstacles = (baker ? *baker : defaults).obstacleLayers;
    std::vector<const Entity*> parts;
    for (const StateMotion* m : scene.FindComponents<StateMotion>()) {
        if (const Entity* part = m->part.Get()) parts.push_back(part);
    }
    for (const Collider* c : scene.FindComponents<Collider>()) {
        // Triggers block nothing, and a collider on a rigidbody is not static, so neither is a
        // wall or a door.
        if (c->IsTrigger() || c->GetAttachedRigidbody()) continue;
        if ((obstacles & (1u << c->GetEntity().GetLayer())) == 0) continue;
        const bool moving = std::any_of(parts.begin(), parts.end(), [&](const Entity* part) {
            return c->GetTransform().IsChildOf(part->GetTransform());
        });
        (moving ? marks.doors : marks.walls).push_back(BoxOf(*c));
    }
    if (const Player* player = scene.FindComponent<Player>()) {
        marks.spawn = player->GetEntity().GetTransform().GetPosition();
    }
    const CustomTrigger* win = nullptr;
    if (const LevelManager* manager = scene.FindComponent<LevelManager>()) {
        win = manager->winTrigger.Get();
        if (win) {
            // Without a collider hasWinArea stays false, and the solver reports the level as
            // broken.
            if (const Collider* c = win->GetEntity().GetComponent<Collider>()) {
                marks.winArea = BoxOf(*c);
                marks.hasWinArea = true;
            }
        }
    }
    // Trigger volumes that are something else than a plate.
    std::vector<const CustomTrigger*> known;
    if (win) known.push_back(win);
    std::vector<const Entity*> ownedBy;  // trees whose triggers are never plates
    for (const Hackable* h : scene.FindComponents<Hackable>()) {
        if (const CustomTrigger* range = h->GetHackRangeTrigger()) {
            known.push_back(range);
            // Both lists grow together, so a device's box and position share an index. A range
            // without a collider adds neither.
            if (const Collider* c = range->GetEntity().GetComponent<Collider>()) {
                marks.devices.push_back(BoxOf(*c));
                marks.devicePositions.push_back(h->GetEntity().GetTransform().GetPosition());
            }
        }
        // Added even for a device without a range trigger: triggers below it are no plates either.
        ownedBy.push_back(&h->GetEntity());
    }
    for (const Enemy* e : scene.FindComponents<Enemy>()) ownedBy.push_back(&e->GetEntity());
    for (const Turret* t : scene.FindComponents<Turret>()) ownedBy.push_back(&t->GetEntity());
    for (const Player* p : scene.FindComponents<Player>()) ownedBy.push_back(&p->GetEntity());
    for (const FootageCamera* f : scene.FindComponents<FootageCamera>())
        ownedBy.push_back(&f->GetEntity());
    for (const HackableKillerTrigger* k : scene.FindComponents<HackableKillerTrigger>()) {
        for (const CustomTrigger* zone : k->GetEntity().GetComponentsInChildren<CustomTrigger>()) {
            if (const Collider* c = zone->GetEntity().GetComponent<Collider>()) {
                marks.killZones.push_back(BoxOf(*c));
            }
        }
        ownedBy.push_back(&k->GetEntity());
    }
    for (const CustomTrigger* t : scene.FindComponents<CustomTrigger>()) {
        // A trigger that leaves out the player's layer is not one the player sets off.
        if ((t->GetLayers() & (1u << kPlayerLayer)) == 0) continue;
        if (std::find(known.begin(), known.end(), t) != known.end()) continue;
        if (std::any_of(ownedBy.begin(), ownedBy.end(), [&](const Entity* root) {
                return t->GetTransform().IsChildOf(root->GetTransform());
            })) {
            continue;
        }
        if (const Collider* c = t->GetEntity().GetComponent<Collider>()) {
            marks.plates.push_back(BoxOf(*c));
        }
    }
    return marks;
}

}  // namespace nw
