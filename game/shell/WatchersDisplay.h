#pragma once
// What the level's watchers show the player. Over every guard and security camera that has
// the player in sight a meter fills from "?" to "!" as the watcher's own sight timer runs
// toward its limit (detectionTime, detectAfter); the first catch freezes play for a beat
// under a "Caught!" banner that names the watcher; while the level alarm sounds a red
// vignette pulses over the screen; a turret shows its warm-up and, once ready, marks the
// character it aims at. Watchers are gathered from the scene at Start; meters and the aim
// mark are copies of a template meter.

#include <string>
#include <vector>

#include "platform/base/Math.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace nw {

class Enemy;
class Entity;
class FootageCamera;
class Image;
class LevelAlarm;
class Text;
class Turret;
class UIRect;

class WatchersDisplay : public Component {
public:
    // What one watcher shows: how far its timer has run (0..1) and whether it caught.
    struct Reading {
        float progress = 0;
        bool caught = false;
        // The meter is up: the watcher has the player in sight or has caught him.
        bool shown = false;
    };

    // The meter copied for every watcher: a UIRect and Image on its root (the badge), Image
    // child "Fill" (fill amount = progress) and Text child "Mark". It stays inactive.
    Ref<Entity> meterTemplate;
    // The banner shown on the catch, with the text naming the watcher.
    Ref<Entity> caughtBanner;
    Ref<Text> caughtByText;
    // The full-screen vignette shown while the alarm sounds.
    Ref<Entity> alarmVignette;
    // Seconds of real time play stands still after the catch.
    float caughtBeat = 1.2f;
    // Height above a watcher's origin (world units) where its meter sits.
    float meterHeight = 3.0f;
    // Meter colours from the first sight to the catch.
    Color calmColor{1.0f, 0.85f, 0.2f, 1};
    Color alertColor{1.0f, 0.2f, 0.15f, 1};

    // A guard's and a camera's reading, from their own timers.
    static Reading ReadGuard(const Enemy& guard);
    static Reading ReadCamera(const FootageCamera& camera);
    // "West Guard" from an entity named "West Guard"; "VaultCamera" reads "Vault Camera".
    static std::string GetWatcherName(const Entity& watcher);

    // The watcher who caught the player, or empty before a catch.
    const std::string& GetCaughtBy() const { return caughtBy_; }
    // The catch's beat is running (play held).
    bool IsHoldingForCatch() const { return holdUntil_ >= 0; }
    // Number of meters made (one per guard and camera, one per turret).
    std::size_t GetMeterCount() const { return watchers_.size(); }

    void Awake() override;
    // Gathers the watchers of the scene and makes their meters.
    void Start() override;
    // After every watcher's own update: meters, the catch, the alarm and turrets.
    void LateUpdate() override;
    void OnDestroy() override;

private:
    struct Watched {
        Ref<Enemy> guard;
        Ref<FootageCamera> camera;
        Ref<Turret> turret;
        Ref<Entity> meter;
        Ref<Image> fill;
        Ref<Text> mark;
        Ref<Image> badge;
        // Turrets: when the warm-up was first seen (game time), -1 when not warming.
        float warmSince = -1;
    };

    Entity* MakeMeter();
    void ShowMeter(Watched& w, const Vector3& worldPoint, float progress, const char* mark,
                   const Color& color);
    void HideMeter(Watched& w);
    void UpdateTurret(Watched& w);
    void StartCatchBeat(const Entity& watcher);
    void PlaceOnScreen(UIRect& rect, const Vector3& worldPoint);

    std::vector<Watched> watchers_;
    Ref<LevelAlarm> alarm_;
    std::string caughtBy_;
    // Real time when the catch's beat ends; -1 when none runs.
    double holdUntil_ = -1;
};

}  // namespace nw
