/*
 * Places detection meters over guards, cameras and turrets, stops play for a moment when the
 * player is caught, and shows a vignette while the alarm flashes. Start collects the watchers once
 * and gives each its own copy of the meter template. LateUpdate then turns each watcher's state
 * into a progress, mark and colour for ShowMeter, or calls HideMeter. A catch by a guard or camera
 * starts a beat that holds PlayPause, and the same method later ends it on unscaled time.
 */
#include "game/shell/WatchersDisplay.h"

#include <algorithm>
#include <cctype>

#include "game/guards/Enemy.h"
#include "game/guards/LevelAlarm.h"
#include "game/guards/Turret.h"
#include "game/hacking/FootageCamera.h"
#include "game/level/DisplayName.h"
#include "game/shell/PlayPause.h"
#include "platform/core/Entity.h"
#include "platform/core/LevelLoader.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIRect.h"

namespace nw {

namespace {

template <class T>
T* FindInChild(Entity& parent, const char* name) {
    for (Transform* child : parent.GetTransform().GetChildren()) {
        if (child->GetEntity().GetName() == name) return child->GetEntity().GetComponent<T>();
    }
    return nullptr;
}

// Without a positive limit, no elapsed time counts as empty and any at all as full. Otherwise 1 s
// of 4 gives 0.25, and 6 s of 4 is clamped to 1.
float Share(float elapsed, float limit) {
    if (!(limit > 0)) return elapsed > 0 ? 1.0f : 0.0f;
    return std::clamp(elapsed / limit, 0.0f, 1.0f);
}

// Does not clamp t; the callers pass shares already within 0..1, where 0 gives a and 1 gives b.
Color Mix(const Color& a, const Color& b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
            a.a + (b.a - a.a) * t};
}

template <class T>
void Collect(Scene& scene, std::vector<T*>& out) {
    for (Entity* root : scene.GetRootEntities()) {
        for (T* t : root->GetComponentsInChildren<T>(true)) out.push_back(t);
    }
}

}  // namespace

// A catch forces full progress whatever the timer says. A dead guard is not shown even after a
// catch, and LateUpdate skips unshown readings, so it cannot start the beat either.
WatchersDisplay::Reading WatchersDisplay::ReadGuard(const Enemy& guard) {
    Reading r;
    r.caught = guard.IsPlayerCaught();
    r.progress = r.caught ? 1.0f : Share(guard.GetCurCatchTime(), guard.detectionTime);
    r.shown = !guard.IsDead() && (r.caught || guard.IsPlayerInSight());
    return r;
}

WatchersDisplay::Reading WatchersDisplay::ReadCamera(const FootageCamera& camera) {
    Reading r;
    r.caught = camera.HasCaughtPlayer();
    r.progress = r.caught ? 1.0f : Share(camera.GetCurDetectionTime(), camera.detectAfter);
    // A camera that has caught the player stays shown even if it is no longer active or detecting.
    r.shown = r.caught || (camera.IsActive() && camera.IsDetectingPlayer());
    return r;
}

std::string WatchersDisplay::GetWatcherName(const Entity& watcher) {
    return ToDisplayName(watcher.GetName());
}

void WatchersDisplay::Awake() {
    if (meterTemplate) meterTemplate->SetActive(false);
    if (caughtBanner) caughtBanner->SetActive(false);
    if (alarmVignette) alarmVignette->SetActive(false);
}

void WatchersDisplay::Start() {
    Scene* scene = &GetEntity().GetScene();
    std::vector<Enemy*> guards;
    std::vector<FootageCamera*> cameras;
    std::vector<Turret*> turrets;
    Collect(*scene, guards);
    Collect(*scene, cameras);
    Collect(*scene, turrets);
    // A watcher that gets no meter is not stored, so LateUpdate neither reads it nor lets it start
    // the catch beat.
    auto add = [this](Watched w) {
        Entity* meter = MakeMeter();
        if (!meter) return;
        w.meter = meter;
        w.fill = FindInChild<Image>(*meter, "Fill");
        w.mark = FindInChild<Text>(*meter, "Mark");
        w.badge = meter->GetComponent<Image>();
        watchers_.push_back(w);
    };
    // The order matters: LateUpdate names the first catcher in the list, so a guard wins over a
    // camera that catches in the same frame.
    for (Enemy* g : guards) {
        Watched w;
        w.guard = g;
        add(w);
    }
    for (FootageCamera* c : cameras) {
        Watched w;
        w.camera = c;
        add(w);
    }
    for (Turret* t : turrets) {
        Watched w;
        w.turret = t;
        add(w);
    }
    alarm_ = scene->FindComponent<LevelAlarm>();
}

Entity* WatchersDisplay::MakeMeter() {
    if (!meterTemplate) return nullptr;
    // Copies become siblings of the template, so they share its parent's layout space; a template
    // without a parent falls back to this entity.
    Entity* parent = meterTemplate->GetTransform().GetParent()
                         ? &meterTemplate->GetTransform().GetParent()->GetEntity()
                         : &GetEntity();
    Entity* meter = LevelLoader::Clone(*meterTemplate, parent);
    if (meter) meter->SetName(meterTemplate->GetName() + " Copy");
    return meter;
}

void WatchersDisplay::PlaceOnScreen(UIRect& rect, const Vector3& worldPoint) {
    const Camera* cam = Camera::GetMain();
    if (!cam) return;
    const Vector3 screen = cam->WorldToScreenPoint(worldPoint);
    // A point level with or behind the camera has no usable screen position, so the rect keeps its
    // previous one.
    if (screen.z <= 0) return;
    rect.SetScreenPosition(Vector2(screen.x, screen.y));
}

void WatchersDisplay::ShowMeter(Watched& w, const Vector3& worldPoint, float progress,
                                const char* mark, const Color& color) {
    Entity* meter = w.meter.Get();
    if (!meter) return;
    if (!meter->IsActiveSelf()) meter->SetActive(true);
    if (UIRect* rect = meter->GetComponent<UIRect>()) PlaceOnScreen(*rect, worldPoint);
    if (Image* fill = w.fill.Get()) {
        fill->SetFillAmount(progress);
        fill->SetColor(color);
    }
    if (Text* text = w.mark.Get()) {
        text->SetText(mark);
        text->SetColor(color);
    }
}

void WatchersDisplay::HideMeter(Watched& w) {
    if (Entity* meter = w.meter.Get(); meter && meter->IsActiveSelf()) meter->SetActive(false);
}

// Goes through three cases: switched off hides the meter, warming up fills it over time, and ready
// shows it full.
void WatchersDisplay::UpdateTurret(Watched& w) {
    Turret* turret = w.turret.Get();
    if (!turret || !turret->GetEntity().IsActiveInHierarchy() ||
        turret->curState == Turret::State::Deactive) {
        // -1 means no warm-up is being timed, so the next one starts counting from zero.
        w.warmSince = -1;
        HideMeter(w);
        return;
    }
    const Vector3 above =
        turret->GetEntity().GetTransform().GetPosition() + Vector3(0, meterHeight, 0);
    if (!turret->IsReadyToShoot()) {
        // The turret keeps no clock of its warm-up; it is timed from when it was first seen
        // warming, on the same game time the turret waits on.
        if (w.warmSince < 0) w.warmSince = Time::GetTime();
        // If the warm-up lasts 2 s, 0.5 s after it was first seen the share is 0.25, and the
        // colour is a quarter of the way to the alert colour.
        const float share = Share(Time::GetTime() - w.warmSince, turret->initialWarmingDuration);
        ShowMeter(w, above, share, "...", Mix(calmColor, alertColor, share));
        return;
    }
    w.warmSince = -1;
    // Ready: the mark sits on the character it is aiming at or will shoot next, or over the
    // turret.
    auto markOn = [&](const Character* c) {
        // Returning false for a missing or dead character lets the caller try the next candidate.
        if (!c || c->IsDead()) return false;
        const Vector3 on = c->GetEntity().GetTransform().GetPosition() + Vector3(0, meterHeight, 0);
        ShowMeter(w, on, 1, "+", alertColor);
        return true;
    };
    if (markOn(turret->GetAimTarget())) return;
    for (const Ref<Character>& target : turret->GetTargetsInTrigger()) {
        if (markOn(target.Get())) return;
    }
    ShowMeter(w, above, 1, "!", alertColor);
}

// The stored name also marks that the beat has happened: LateUpdate starts one only while it is
// empty, and ending the beat does not clear it, so later catches do not stop play again.
void WatchersDisplay::StartCatchBeat(const Entity& watcher) {
    caughtBy_ = GetWatcherName(watcher);
    if (caughtByText) caughtByText->SetText("The " + caughtBy_ + " saw you");
    if (caughtBanner) caughtBanner->SetActive(true);
    // The hold below sets the time scale to 0, so an end time on the game clock would not be
    // reached. A beat of 1.5 s begun at 10.0 ends in the first LateUpdate at or after 11.5.
    holdUntil_ = Time::GetUnscaledTimeExact() + caughtBeat;
    PlayPause::Hold(this);
}

void WatchersDisplay::LateUpdate() {
    const Entity* catcher = nullptr;
    for (Watched& w : watchers_) {
        // Turrets only get a meter; they produce no reading and cannot become the catcher.
        if (w.turret) {
            UpdateTurret(w);
            continue;
        }
        Reading r;
        const Entity* watcher = nullptr;
        if (const Enemy* guard = w.guard.Get()) {
            r = ReadGuard(*guard);
            watcher = &guard->GetEntity();
        } else if (const FootageCamera* camera = w.camera.Get()) {
            r = ReadCamera(*camera);
            watcher = &camera->GetEntity();
        }
        // The watcher is still null here when neither reference gives an object, and its meter is
        // then hidden.
        if (!watcher || !r.shown || !watcher->IsActiveInHierarchy()) {
            HideMeter(w);
            continue;
        }
        if (r.caught && !catcher) catcher = watcher;
        const Vector3 above = watcher->GetTransform().GetPosition() + Vector3(0, meterHeight, 0);
        ShowMeter(w, above, r.progress, r.caught ? "!" : "?",
                  r.caught ? alertColor : Mix(calmColor, alertColor, r.progress));
    }

    if (catcher && caughtBy_.empty()) StartCatchBeat(*catcher);
    // A negative time means no beat is running; resetting it makes this block run once per beat.
    if (holdUntil_ >= 0 && Time::GetUnscaledTimeExact() >= holdUntil_) {
        holdUntil_ = -1;
        // Drops only this component's hold, so play stays stopped if the pause panel still holds
        // it.
        PlayPause::Release(this);
        if (caughtBanner) caughtBanner->SetActive(false);
    }

    if (Entity* vignette = alarmVignette.Get()) {
        const LevelAlarm* alarm = alarm_.Get();
        const bool sounding = alarm && alarm->IsFlashing();
        if (vignette->IsActiveSelf() != sounding) vignette->SetActive(sounding);
    }
}

void WatchersDisplay::OnDestroy() {
    // Being destroyed during the beat would otherwise leave the hold, and the stopped time, in
    // place.
    PlayPause::Release(this);
}

}  // namespace nw
