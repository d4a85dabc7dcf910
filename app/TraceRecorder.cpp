/*
 * Forwards log lines and scene loads to the trace as events, from construction to destruction.
 */
#include "app/TraceRecorder.h"

#include "platform/base/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Trace.h"
#include "platform/core/TraceEvents.h"

namespace nw {

TraceRecorder::TraceRecorder() {
    logSink_ = Log::AddSink([](LogChannel, const std::string& line) {
        Trace::Emit(trace_events::Log, {{"text", line}});
    });
    sceneLoaded_ = SceneManager::GetSceneLoaded().Connect([](Scene* scene, LoadSceneMode) {
        Trace::Emit(trace_events::SceneLoaded,
                    {{"index", scene->GetBuildIndex()}, {"name", scene->GetName()}});
    });
}

TraceRecorder::~TraceRecorder() {
    // The sink is known only by its id, so it is removed by hand; the scene connection ends with
    // its member.
    Log::RemoveSink(logSink_);
}

}  // namespace nw
