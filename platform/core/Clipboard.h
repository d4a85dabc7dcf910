#pragma once
// The system clipboard's text. Headless runs keep it in memory; a front end may install
// its own reader and writer.

#include <functional>
#include <string>

namespace nw {

class Clipboard {
public:
    static void SetText(const std::string& text);
    static std::string GetText();
    // Routes the clipboard to a front end (empty functions restore the in-memory one).
    static void SetBackend(std::function<void(const std::string&)> write,
                           std::function<std::string()> read);
};

}  // namespace nw
