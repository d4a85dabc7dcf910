#pragma once
// The pause button and panel. The button (and the back key) pause a level in play: the panel
// offers Resume, Restart, Levels, Settings and, where the application may quit, Quit. The back
// key closes the topmost panel first (settings, then the level select, then the pause panel);
// over the title it quits where the application may. The button shows only while the level
// is in play and nothing covers it.

#include "game/shell/ButtonClicks.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace nw {

class Button;
class Entity;
class LevelSelect;
class SettingsPanel;
class TitleOverlay;

class PauseMenu : public Component {
public:
    Ref<Button> pauseButton;
    // The panel shown while paused (inactive otherwise).
    Ref<Entity> panel;
    Ref<Button> resumeButton;
    Ref<Button> restartButton;
    Ref<Button> levelsButton;
    Ref<Button> settingsButton;
    Ref<Button> quitButton;
    Ref<LevelSelect> levelSelect;
    Ref<SettingsPanel> settings;
    Ref<TitleOverlay> title;

    // Pauses play and shows the panel (only while the level is in play).
    void Pause();
    // Hides the panel and its sub-panels and lets play run.
    void Resume();
    // Plays the level again from its start.
    void Restart();
    // Asks the application to quit (where it may).
    void Quit();
    // What the back key does now.
    void Back();
    bool IsPaused() const;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    // The back key, and the pause button's visibility.
    void Update() override;

private:
    bool IsLevelInPlay() const;

    ButtonClicks clicks_;
};

}  // namespace nw
