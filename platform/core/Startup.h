#pragma once
// The two start-up phases: phase one as soon as the code is loaded, phase two just before
// the first scene. Services register themselves; the runner calls the phases in order.

#include <functional>
#include <string>
#include <vector>

namespace nw {

enum class StartupPhase { AfterCodeLoaded = 1, BeforeFirstScene = 2 };

class Startup {
public:
    // Registers fn under name for a phase; registering the same name twice keeps the first.
    static void Register(StartupPhase phase, std::string name, std::function<void()> fn);
    // Runs the services of a phase in order of registration.
    static void Run(StartupPhase phase);
    // Names registered for a phase, in order.
    static std::vector<std::string> GetNames(StartupPhase phase);
    // Forgets every registration (tests).
    static void Clear();
};

}  // namespace nw
