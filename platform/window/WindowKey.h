#pragma once
// Keyboard keys the desktop front end cares about.

namespace nw {

// A key of a KeyDown/KeyUp window event; every other key reads Other. Escape is also what
// the Android back key reads.
enum class WindowKey { Up, Down, Left, Right, W, A, S, D, Escape, F1, F2, F5, F12, Other };

}  // namespace nw
