#pragma once
// A label in the level (3D text): a line or a few lines of text shown at its entity's world
// position. The renderer draws it facing the camera, centred on the entity, over the world
// and under the UI, with its height in world units shrinking with distance as the world does.

#include <string>
#include <vector>

#include "platform/base/Math.h"
#include "platform/core/Component.h"

namespace nw {

class TextMesh : public Component {
public:
    // The text shown; "\n" breaks lines. Empty text draws nothing.
    std::string text;
    // Height of one line in world units.
    float characterSize = 0.5f;
    Color color{1, 1, 1, 1};
    // Width in world units beyond which lines break at spaces; 0 or less never breaks.
    float lineWidth = 0;

    void SetText(std::string value) { text = std::move(value); }
    const std::string& GetText() const { return text; }
    void SetColor(const Color& c) { color = c; }
    const Color& GetColor() const { return color; }
    void SetCharacterSize(float size) { characterSize = size; }
    float GetCharacterSize() const { return characterSize; }

    // Active and enabled labels, in the order they were enabled.
    static std::vector<TextMesh*> GetActiveTextMeshes();

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace nw
