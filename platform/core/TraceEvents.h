#pragma once
// Every event name the run trace writes, in one place. Scripts and tests match these texts
// letter for letter, so a text never changes once shipped. The level progress events keep
// the names of the progress manager's events they mirror ("OnLevelStarted", ...); every other
// event is named in lower case with underscores. docs/engine.md lists each with its fields.

namespace nw::trace_events {

// Engine and front end.
inline constexpr const char* Log = "log";
inline constexpr const char* SceneLoaded = "scene_loaded";
inline constexpr const char* Click = "click";
inline constexpr const char* Analytics = "analytics";

// Level progress.
inline constexpr const char* LevelStarted = "OnLevelStarted";
inline constexpr const char* LevelCompleted = "OnLevelCompleted";
inline constexpr const char* LevelFailed = "OnLevelFailed";
inline constexpr const char* LevelReplayed = "OnLevelReplayed";
inline constexpr const char* GameCompleted = "OnGameCompleted";

// Sound and music.
inline constexpr const char* Sound = "sound";
inline constexpr const char* Music = "music";

// Casual kit and camera and UI kit.
inline constexpr const char* CoinsAdded = "coins_added";
inline constexpr const char* Highlighted = "highlighted";
inline constexpr const char* Dehighlighted = "dehighlighted";
inline constexpr const char* GuideShown = "guide_shown";
inline constexpr const char* PageChanged = "page_changed";
inline constexpr const char* TabChanged = "tab_changed";
inline constexpr const char* CameraViewChanged = "camera_view_changed";
inline constexpr const char* CameraShake = "camera_shake";
inline constexpr const char* CameraFlash = "camera_flash";

// The game.
inline constexpr const char* CharacterDied = "character_died";
inline constexpr const char* PlayerCaught = "player_caught";
inline constexpr const char* AlarmTriggered = "alarm_triggered";
inline constexpr const char* AlarmDisabled = "alarm_disabled";
inline constexpr const char* DistractionStarted = "distraction_started";
inline constexpr const char* DistractionEnded = "distraction_ended";
inline constexpr const char* TurretShot = "turret_shot";
inline constexpr const char* HackOffered = "hack_offered";
inline constexpr const char* HackStarted = "hack_started";
inline constexpr const char* Hacked = "hacked";
inline constexpr const char* HackCancelled = "hack_cancelled";
inline constexpr const char* TurnedOff = "turned_off";
inline constexpr const char* TutorialShown = "tutorial_shown";
inline constexpr const char* TutorialCompleted = "tutorial_completed";

}  // namespace nw::trace_events
