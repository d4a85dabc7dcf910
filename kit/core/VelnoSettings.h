#pragma once
// The settings registry: loads every settings module under the resource folder
// "Velno Settings" at start-up and hands each kit service its module by type.

#include <typeindex>
#include <vector>

#include "kit/core/SettingsModule.h"
#include "platform/core/Ref.h"

namespace nw {

class VelnoSettings {
public:
    // Start-up (phase one): appends every SettingsModule under "Velno Settings", in the
    // resource set's order; other assets there are skipped silently. A file there that does
    // not load is reported through Startup::ReportFailure, which stops the boot.
    static void Initialize();
    // First loaded module that is a T (a subclass counts); nullptr with an Error line from
    // logger "Settings" when there is none. The module lives as long as the resource set.
    template <class T>
    static T* GetSettings() {
        for (const Ref<SettingsModule>& module : settings) {
            if (T* found = dynamic_cast<T*>(module.Get())) return found;
        }
        LogMissing(typeid(T));
        return nullptr;
    }
    // The loaded modules, in load order.
    static const std::vector<Ref<SettingsModule>>& GetModules() { return settings; }

    // For tests, which run a fresh engine each: forgets every module.
    static void ResetForTesting();

private:
    static void LogMissing(std::type_index type);

    static inline std::vector<Ref<SettingsModule>> settings;
};

}  // namespace nw
