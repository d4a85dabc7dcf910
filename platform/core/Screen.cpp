/*
 * Holds the screen's size, density and safe area in one state shared by the static accessors.
 * Until a safe area is set, the one reported is computed from the current size.
 */
#include "platform/core/Screen.h"

namespace nw {

namespace {
struct ScreenState {
    int width = 1080;
    int height = 1920;
    float dpi = 420;
    bool customSafeArea = false;
    float sx = 0, sy = 0, sw = 0, sh = 0;
};
ScreenState& GetState() {
    static ScreenState s;
    return s;
}
}  // namespace

int Screen::GetWidth() {
    return GetState().width;
}
int Screen::GetHeight() {
    return GetState().height;
}
float Screen::GetDpi() {
    return GetState().dpi;
}
void Screen::SetSize(int width, int height) {
    // Sizes stay at least one pixel: 0 by -5 is stored as 1 by 1.
    GetState().width = width > 0 ? width : 1;
    GetState().height = height > 0 ? height : 1;
}
void Screen::SetDpi(float dpi) {
    GetState().dpi = dpi;
}

void Screen::GetSafeArea(float& x, float& y, float& width, float& height) {
    const ScreenState& s = GetState();
    if (s.customSafeArea) {
        x = s.sx, y = s.sy, width = s.sw, height = s.sh;
    } else {
        x = 0, y = 0, width = static_cast<float>(s.width), height = static_cast<float>(s.height);
    }
}

void Screen::SetSafeArea(float x, float y, float width, float height) {
    ScreenState& s = GetState();
    // From now on the stored rectangle is reported, and a later SetSize does not adjust it.
    s.customSafeArea = true;
    s.sx = x, s.sy = y, s.sw = width, s.sh = height;
}

}  // namespace nw
