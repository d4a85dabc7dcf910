#pragma once
// The settings panel: music and sound-effect switches on the audio players' persisted mute
// states, each change reported to the analytics reporter ("music" and "sfx"), and a close
// button. Opening and closing are reported as the menu "settings".

#include "game/shell/ButtonClicks.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace nw {

class Button;
class Entity;
class Text;

class SettingsPanel : public Component {
public:
    // Setting names sent with the analytics settings events.
    static inline const char* const MusicSetting = "music";
    static inline const char* const SoundSetting = "sfx";

    // The panel shown while the settings are open (inactive otherwise).
    Ref<Entity> panel;
    Ref<Button> musicButton;
    Ref<Text> musicLabel;
    Ref<Button> soundButton;
    Ref<Text> soundLabel;
    Ref<Button> closeButton;

    // Shows the panel with the switches as stored.
    void Open();
    // Hides the panel.
    void Close();
    bool IsOpen() const;
    // Flips the music mute state, stores it and reports it.
    void ToggleMusic();
    // Flips the sound-effects mute state, stores it and reports it.
    void ToggleSound();

    // Starts closed; listens to its buttons.
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void Refresh();

    ButtonClicks clicks_;
};

}  // namespace nw
