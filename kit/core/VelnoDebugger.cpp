/*
 * Turns a logger name, a message and a kind into one rich-text line, after dropping kinds below
 * the level held by the module that start-up looked up.
 */
#include "kit/core/VelnoDebugger.h"

#include <string>

#include "kit/core/VelnoDebuggerSettings.h"
#include "kit/core/VelnoSettings.h"
#include "platform/base/Log.h"

namespace nw {

void VelnoDebugger::Initialize() {
    // A failed lookup logs through Log before this assignment, so on a first start that line meets
    // an empty handle and is not filtered.
    settings = VelnoSettings::GetSettings<VelnoDebuggerSettings>();
}

void VelnoDebugger::Log(std::string_view logger, std::string_view msg, LogType logType,
                        const Object* context) {
    if (const VelnoDebuggerSettings* s = settings.Get()) {
        // Both enums use one number scale: a level of Warning (2) drops Info (1) and keeps Error
        // (3), while None (100) drops all four kinds.
        if (static_cast<std::int32_t>(s->LogLevel) > static_cast<std::int32_t>(logType)) return;
    }
    // Stays empty for Verbose and Info, which then get no closing tag either.
    std::string_view open;
    if (logType == LogType::Error) {
        open = "<color=red>";
    } else if (logType == LogType::Warning) {
        open = "<color=yellow>";
    }
    std::string line = "<color=#ff313f><b>Velno Kit</b></color> - <color=white><b>";
    line += logger;
    line += "</b></color> - ";
    line += open;
    line += msg;
    if (!open.empty()) line += "</color>";
    // Warnings and errors differ by colour only; the kit never uses the engine's other channels.
    nw::Log::Info(line, context);
}

void VelnoDebugger::Log(const char* logger, const char* msg, LogType logType,
                        const Object* context) {
    Log(std::string_view(logger ? logger : ""), std::string_view(msg ? msg : ""), logType, context);
}

void VelnoDebugger::ResetForTesting() {
    settings.Reset();
}

}  // namespace nw
