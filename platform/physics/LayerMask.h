#pragma once
// Layer names and masks, from the installed physics subsystem's settings (or the built-in
// names "Default", "TransparentFX", "Ignore Raycast", "Water", "UI" when none is installed).

#include <cstdint>
#include <string>
#include <vector>

namespace nw {

class LayerMask {
public:
    // Lowest layer named name, or -1 when no layer has that name (or name is empty).
    static int NameToLayer(const std::string& name);
    // Mask with the bit of every named layer set; unknown names add nothing.
    static std::uint32_t GetMask(const std::vector<std::string>& names);
    // Name of layer 0..31, or "" when it is unnamed or out of range.
    static std::string LayerToName(int layer);
};

}  // namespace nw
