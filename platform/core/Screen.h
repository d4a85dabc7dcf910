#pragma once
// Screen metrics in pixels (origin bottom-left, y up), set by the front end or --screen.

namespace nw {

class Screen {
public:
    static int GetWidth();
    static int GetHeight();
    static float GetDpi();
    static void SetSize(int width, int height);
    static void SetDpi(float dpi);
    // Safe area in pixels: x, y, width, height (the whole screen unless a device says so).
    static void GetSafeArea(float& x, float& y, float& width, float& height);
    static void SetSafeArea(float x, float y, float width, float height);
};

}  // namespace nw
