/*
 * Keeps one ordered list of named start-up functions for both phases, and a separate list of
 * failure messages. Running a phase calls its functions in list order; the failures they report
 * stay queued until taken.
 */
#include "platform/core/Startup.h"

namespace nw {

namespace {
struct Entry {
    StartupPhase phase;
    std::string name;
    std::function<void()> fn;
};
// Built on first use, so registering works even from another file's static initializer.
std::vector<Entry>& GetEntries() {
    static std::vector<Entry> entries;
    return entries;
}
std::vector<std::string>& GetFailures() {
    static std::vector<std::string> failures;
    return failures;
}
}  // namespace

void Startup::Register(StartupPhase phase, std::string name, std::function<void()> fn) {
    for (const Entry& e : GetEntries()) {
        // Names are compared across phases, so one name cannot serve both.
        if (e.name == name) return;
    }
    GetEntries().push_back({phase, std::move(name), std::move(fn)});
}

void Startup::Run(StartupPhase phase) {
    // Copy: a service may register others while it runs.
    std::vector<Entry> entries = GetEntries();
    for (const Entry& e : entries) {
        if (e.phase == phase) e.fn();
    }
}

std::vector<std::string> Startup::GetNames(StartupPhase phase) {
    std::vector<std::string> names;
    for (const Entry& e : GetEntries()) {
        if (e.phase == phase) names.push_back(e.name);
    }
    return names;
}

void Startup::ReportFailure(std::string message) {
    GetFailures().push_back(std::move(message));
}

std::vector<std::string> Startup::TakeFailures() {
    std::vector<std::string> out;
    // The swap leaves the shared list empty.
    out.swap(GetFailures());
    return out;
}

void Startup::Clear() {
    GetEntries().clear();
    GetFailures().clear();
}

}  // namespace nw
