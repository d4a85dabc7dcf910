#pragma once
// Types a text out letter by letter into a 3D text or, when its entity has none, a UI text,
// with a click on every letter.

#include <string>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"

namespace nw {

class AudioClip;
class Text;
class TextMesh;

class Typewriter : public Component {
public:
    std::string textToType;
    bool playOnStart = true;
    // Seconds before the first letter.
    float startAfter = 0;
    float durationBetweenLetters = 0.025f;
    // Played at volume 1 through the UI's sound player on every letter.
    Ref<AudioClip> clickSFX;
    // The output: the 3D text when normalTextMesh, else the UI text.
    Ref<TextMesh> textMesh;
    Ref<Text> uiText;
    bool normalTextMesh = true;
    // The letters typed so far.
    std::string curText;
    // The running typing routine.
    RoutineHandle typingEnum;

    // Stops the typing under way, if any, and types the text again from an empty buffer.
    void StartTyping();
    // The typing routine.
    Routine C_Typing();

    // Finds the output (the entity's 3D text, else its UI text) and types when playOnStart.
    void Start() override;

private:
    void Write();
};

}  // namespace nw
