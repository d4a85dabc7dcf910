/*
 * Reveals a text one character at a time by growing a buffer and writing it whole to the output
 * after each addition. Start picks the output and may begin typing; StartTyping replaces any
 * running routine, so two never share the buffer.
 */
#include "kit/casual/Typewriter.h"

#include "kit/motion/Yielders.h"
#include "platform/audio/AudioClip.h"
#include "platform/core/Entity.h"
#include "platform/render/TextMesh.h"
#include "platform/ui/Text.h"
#include "platform/ui/UISoundManager.h"

namespace nw {

void Typewriter::Start() {
    textMesh = GetEntity().GetComponent<TextMesh>();
    if (!textMesh) {
        normalTextMesh = false;
        uiText = GetEntity().GetComponent<Text>();
    }
    if (playOnStart) StartTyping();
}

void Typewriter::StartTyping() {
    StopRoutine(typingEnum);
    typingEnum = StartRoutine(C_Typing(), "C_Typing");
}

Routine Typewriter::C_Typing() {
    // Only the buffer is emptied; the output keeps its old text until the first letter.
    curText.clear();
    co_await Yielders::GetWaitForSeconds(startAfter);
    for (const char c : textToType) {
        curText.push_back(c);
        Write();
        UISoundManager::PlaySound(clickSFX.Get(), 1);
        // With startAfter 1 and 0.025 between letters, "abc" appears at about 1, 1.025 and 1.05
        // seconds.
        co_await Yielders::GetWaitForSeconds(durationBetweenLetters);
    }
}

void Typewriter::Write() {
    if (normalTextMesh) {
        if (TextMesh* mesh = textMesh.Get()) mesh->SetText(curText);
    } else if (Text* text = uiText.Get()) {
        text->SetText(curText);
    }
}

}  // namespace nw
