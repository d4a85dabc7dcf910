#pragma once
// How the desktop window is opened.

#include <string>

namespace nw {

// Size in window points, title and visibility of the game window.
struct WindowOptions {
    int width = 540;
    int height = 960;
    std::string title = "Nightwire";
    bool hidden = false;
};

}  // namespace nw
