#pragma once
// Where the game draws inside a window. The game is made for portrait phones: a portrait
// window shows it whole, a landscape one shows the portrait view (9 by 16) in the middle with
// black bars either side, so the player sees what a phone shows instead of a sliver of it.

namespace nw {

struct GameViewport {
    // The view's lower-left corner and size, in drawable pixels of the window.
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;

    // The view for a window of the given drawable size.
    static GameViewport ForWindow(int windowWidth, int windowHeight);
};

}  // namespace nw
