/*
 * Describes the screen components to the type registry: each RegisterType call names a class and
 * its base, then chains Field with a name and a member pointer, and Op with a name and a method
 * pointer. The quoted names match the C++ ones but are separate from them, so renaming a member in
 * C++ leaves its registered name as it was. The types of the other modules are registered before
 * the screens, and the whole run happens once.
 */
#include "game/shell/GameShellTypes.h"

#include "game/guards/GameGuardsTypes.h"
#include "game/hacking/GameHackingTypes.h"
#include "game/level/GameLevelTypes.h"
#include "game/services/GameServicesTypes.h"
#include "game/shell/EndingScreen.h"
#include "game/shell/HudClearance.h"
#include "game/shell/LevelSelect.h"
#include "game/shell/PauseMenu.h"
#include "game/shell/PulseAlpha.h"
#include "game/shell/SettingsPanel.h"
#include "game/shell/SplashScreen.h"
#include "game/shell/TitleOverlay.h"
#include "game/shell/WatchersDisplay.h"
#include "kit/camera_ui/KitCameraUiTypes.h"
#include "kit/camera_ui/PagedScrollRect.h"
#include "platform/core/CoreTypes.h"
#include "platform/core/Entity.h"
#include "platform/core/TypeBuilder.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIElement.h"
#include "platform/ui/UIRect.h"
#include "platform/ui/UiTypes.h"

namespace nw {

void RegisterGameShellTypes() {
    static bool done = false;
    if (done) return;
    // Set before the other registrations run, so a call that came back here from one of them would
    // return at once. The flag is a plain bool without a lock, so calls must not overlap on
    // different threads.
    done = true;
    // These come ahead of the screens because the fields below refer to types from elsewhere, such
    // as the Button and Text that EndingScreen points to.
    RegisterCoreTypes();
    RegisterUiTypes();
    RegisterGameLevelTypes();
    RegisterGameServicesTypes();
    RegisterGameHackingTypes();
    RegisterGameGuardsTypes();
    RegisterKitCameraUiTypes();

    // Only the settings are registered; the watcher list, the figures and the cached rects are
    // private working state that HudClearance builds at run time.
    RegisterType<HudClearance, Component>("HudClearance")
        .Field("elements", &HudClearance::elements)
        .Field("margin", &HudClearance::margin)
        .Field("figureHeight", &HudClearance::figureHeight);
    RegisterType<PulseAlpha, Component>("PulseAlpha")
        .Field("graphic", &PulseAlpha::graphic)
        .Field("period", &PulseAlpha::period)
        .Field("minAlpha", &PulseAlpha::minAlpha);
    RegisterType<SplashScreen, Component>("SplashScreen")
        .Field("bar", &SplashScreen::bar)
        .Field("fillSpeed", &SplashScreen::fillSpeed);
    // A field name has to be unique only within its type: "panel" and "closeButton" come back
    // under LevelSelect.
    RegisterType<SettingsPanel, Component>("SettingsPanel")
        .Field("panel", &SettingsPanel::panel)
        .Field("musicButton", &SettingsPanel::musicButton)
        .Field("musicLabel", &SettingsPanel::musicLabel)
        .Field("soundButton", &SettingsPanel::soundButton)
        .Field("soundLabel", &SettingsPanel::soundLabel)
        .Field("closeButton", &SettingsPanel::closeButton)
        .Op("Open", &SettingsPanel::Open)
        .Op("Close", &SettingsPanel::Close)
        .Op("ToggleMusic", &SettingsPanel::ToggleMusic)
        .Op("ToggleSound", &SettingsPanel::ToggleSound);
    // The names completedColor, openColor and lockedColor follow the three values of
    // LevelProgress::CardState.
    RegisterType<LevelSelect, Component>("LevelSelect")
        .Field("panel", &LevelSelect::panel)
        .Field("content", &LevelSelect::content)
        .Field("cardTemplate", &LevelSelect::cardTemplate)
        .Field("closeButton", &LevelSelect::closeButton)
        .Field("pager", &LevelSelect::pager)
        .Field("pageText", &LevelSelect::pageText)
        .Field("columns", &LevelSelect::columns)
        .Field("rows", &LevelSelect::rows)
        .Field("cardSize", &LevelSelect::cardSize)
        .Field("spacing", &LevelSelect::spacing)
        .Field("pageWidth", &LevelSelect::pageWidth)
        .Field("completedColor", &LevelSelect::completedColor)
        .Field("openColor", &LevelSelect::openColor)
        .Field("lockedColor", &LevelSelect::lockedColor)
        .Op("Open", &LevelSelect::Open)
        .Op("Close", &LevelSelect::Close);
    RegisterType<TitleOverlay, Component>("TitleOverlay")
        .Field("panel", &TitleOverlay::panel)
        .Field("playButton", &TitleOverlay::playButton)
        .Field("levelsButton", &TitleOverlay::levelsButton)
        .Field("settingsButton", &TitleOverlay::settingsButton)
        .Field("levelSelect", &TitleOverlay::levelSelect)
        .Field("settings", &TitleOverlay::settings)
        .Op("Play", &TitleOverlay::Play);
    // Registered with fields alone, like HudClearance, PulseAlpha and SplashScreen, so the
    // registry gets no method of it.
    RegisterType<WatchersDisplay, Component>("WatchersDisplay")
        .Field("meterTemplate", &WatchersDisplay::meterTemplate)
        .Field("caughtBanner", &WatchersDisplay::caughtBanner)
        .Field("caughtByText", &WatchersDisplay::caughtByText)
        .Field("alarmVignette", &WatchersDisplay::alarmVignette)
        .Field("caughtBeat", &WatchersDisplay::caughtBeat)
        .Field("meterHeight", &WatchersDisplay::meterHeight)
        .Field("calmColor", &WatchersDisplay::calmColor)
        .Field("alertColor", &WatchersDisplay::alertColor);
    // Show as an Op bypasses the last-level test, which sits in OnCompleted; called this way it
    // opens the ending on whatever level is being played. Both Ops still check whether the panel
    // is showing.
    RegisterType<EndingScreen, Component>("EndingScreen")
        .Field("panel", &EndingScreen::panel)
        .Field("coinsText", &EndingScreen::coinsText)
        .Field("continueButton", &EndingScreen::continueButton)
        .Field("continueLabel", &EndingScreen::continueLabel)
        .Op("Show", &EndingScreen::Show)
        .Op("Continue", &EndingScreen::Continue);
    // The Ops cover the menu's own actions. It has buttons for the level list and the settings but
    // no Op for them; LevelSelect and SettingsPanel each register an Open of their own.
    RegisterType<PauseMenu, Component>("PauseMenu")
        .Field("pauseButton", &PauseMenu::pauseButton)
        .Field("panel", &PauseMenu::panel)
        .Field("resumeButton", &PauseMenu::resumeButton)
        .Field("restartButton", &PauseMenu::restartButton)
        .Field("levelsButton", &PauseMenu::levelsButton)
        .Field("settingsButton", &PauseMenu::settingsButton)
        .Field("quitButton", &PauseMenu::quitButton)
        .Field("levelSelect", &PauseMenu::levelSelect)
        .Field("settings", &PauseMenu::settings)
        .Field("title", &PauseMenu::title)
        .Op("Pause", &PauseMenu::Pause)
        .Op("Resume", &PauseMenu::Resume)
        .Op("Restart", &PauseMenu::Restart)
        .Op("Quit", &PauseMenu::Quit);
}

}  // namespace nw
