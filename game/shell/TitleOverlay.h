#pragma once
// The title over the first level of a run: the game's name and "Tap to play" over the level,
// which waits paused behind it. A tap anywhere but its buttons starts play; its buttons open
// the level select and the settings. It shows only when the application asked for it (a
// player's run; runs told to start a level at once skip it) and only once per run.

#include "game/shell/ButtonClicks.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace nw {

class Button;
class Entity;
class LevelSelect;
class SettingsPanel;

class TitleOverlay : public Component {
public:
    // The overlay shown over the level.
    Ref<Entity> panel;
    // Covers the screen under the overlay's buttons: tapping it starts play.
    Ref<Button> playButton;
    Ref<Button> levelsButton;
    Ref<Button> settingsButton;
    Ref<LevelSelect> levelSelect;
    Ref<SettingsPanel> settings;

    // The application: show the title over the next level that loads (once).
    static void SetShowAtStart(bool show);
    static bool IsShownAtStart();

    // Hides the overlay and lets play run.
    void Play();
    // The overlay is up.
    bool IsShowing() const;

    // Shows the overlay and holds play when the run asked for the title and it has not shown
    // yet; hides it otherwise.
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    ButtonClicks clicks_;
};

}  // namespace nw
