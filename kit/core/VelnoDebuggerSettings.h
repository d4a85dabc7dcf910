#pragma once
// Settings of the kit's log facility: the lowest kind of message printed. Always in force
// when present (no Enabled flag).

#include <string>

#include "kit/core/SettingsModule.h"
#include "kit/core/VelnoDebugger.h"

namespace nw {

class VelnoDebuggerSettings : public SettingsModule {
public:
    // Messages of a kind below this level are dropped; Verbose prints everything.
    VelnoDebugger::LogLevel LogLevel = VelnoDebugger::LogLevel::Verbose;

    // 100.
    int Order() const override { return 100; }
    // "Debugger".
    std::string GetName() const override { return "Debugger"; }
    // "Control the level of logs inside Velno Kit (or any logs done through VelnoDebugger)."
    std::string GetDescription() const override {
        return "Control the level of logs inside Velno Kit (or any logs done through "
               "VelnoDebugger).";
    }
};

}  // namespace nw
