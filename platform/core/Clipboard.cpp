/*
 * Sends clipboard text to the installed functions, or keeps it in one static state when there are
 * none.
 */
#include "platform/core/Clipboard.h"

namespace nw {

namespace {
struct ClipboardState {
    std::string text;
    std::function<void(const std::string&)> write;
    std::function<std::string()> read;
};
ClipboardState& GetState() {
    static ClipboardState s;
    return s;
}
}  // namespace

void Clipboard::SetText(const std::string& text) {
    ClipboardState& s = GetState();
    if (s.write) {
        s.write(text);
    } else {
        s.text = text;
    }
}

std::string Clipboard::GetText() {
    ClipboardState& s = GetState();
    // Reader and writer are checked separately: with only a writer installed, this still returns
    // the text last kept in memory.
    return s.read ? s.read() : s.text;
}

void Clipboard::SetBackend(std::function<void(const std::string&)> write,
                           std::function<std::string()> read) {
    GetState().write = std::move(write);
    GetState().read = std::move(read);
}

}  // namespace nw
