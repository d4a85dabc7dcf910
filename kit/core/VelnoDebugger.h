#pragma once
// The kit's log facility: every kit message goes through Log, which filters it by the
// debugger module's level, brands and colours it with rich-text tags and writes it on the
// engine's information channel.

#include <cstdint>
#include <string_view>

#include "platform/core/Ref.h"

namespace nw {

class Object;
class VelnoDebuggerSettings;

class VelnoDebugger {
public:
    // Kind of one message.
    enum class LogType : std::int32_t { Verbose = 0, Info = 1, Warning = 2, Error = 3 };
    // Lowest kind printed; None lies above every kind and silences everything.
    enum class LogLevel : std::int32_t {
        None = 100,
        Verbose = 0,
        Info = 1,
        Warning = 2,
        Error = 3
    };

    // The module found by Initialize, or empty (then nothing is filtered).
    static inline Ref<VelnoDebuggerSettings> settings;

    // Start-up (phase two): looks up the debugger module; a missing one is logged by the lookup.
    static void Initialize();
    // Writes msg from logger as one branded line unless the module's level is above logType;
    // context is handed to the engine's log. Never fails.
    static void Log(std::string_view logger, std::string_view msg, LogType logType,
                    const Object* context = nullptr);
    // Same, for C strings: a null logger or msg is written as empty text.
    static void Log(const char* logger, const char* msg, LogType logType,
                    const Object* context = nullptr);

    // For tests, which run a fresh engine each: forgets the module.
    static void ResetForTesting();
};

}  // namespace nw
