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
    // Called by a service that cannot start as configured (a broken settings file): the phase
    // goes on, then the engine refuses to boot with message, one line naming file and place.
    static void ReportFailure(std::string message);
    // Failures reported since the last call, in order; clears them.
    static std::vector<std::string> TakeFailures();
    // Forgets every registration (tests).
    static void Clear();
};

}  // namespace nw
