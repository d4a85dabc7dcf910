/*
 * Runs the calls bound in level data for an event, choosing each call's arguments by its mode, and
 * hands out listener ids.
 */
#include "platform/core/GameEvent.h"

#include "platform/core/TypeRegistry.h"

namespace nw {

void PersistentCall::Invoke(const Value* eventArg) const {
    Object* obj = target.Get();
    if (!obj || !op) return;
    if (mode == ArgMode::List) {
        // List mode needs the several-argument entry point; the other modes use op->call. An
        // operation lacking the one needed is silently skipped.
        if (!op->callWithArgs) return;
        std::vector<Value> values;
        values.reserve(args.size());
        for (const Arg& a : args)
            values.push_back(a.fromEvent && eventArg ? *eventArg : a.constant);
        op->callWithArgs(*obj, values);
        return;
    }
    if (!op->call) return;
    switch (mode) {
        case ArgMode::None:
            op->call(*obj, Value());
            break;
        case ArgMode::Constant:
            op->call(*obj, constant);
            break;
        case ArgMode::EventArgument:
            op->call(*obj, eventArg ? *eventArg : Value());
            break;
        case ArgMode::List:
            break;
    }
}

void GameEventBase::InvokePersistent(const Value* eventArg) const {
    // A call may change the list (rare); walk a copy so it stays valid.
    if (persistent_.size() == 1) {
        // A single call is copied on its own, which spares allocating a vector.
        PersistentCall call = persistent_[0];
        call.Invoke(eventArg);
        return;
    }
    std::vector<PersistentCall> calls = persistent_;
    for (const PersistentCall& call : calls) call.Invoke(eventArg);
}

std::uint64_t GameEventBase::NextListenerId() {
    // Starts at 1 because id 0 marks an invalid token. One counter serves every event type, so ids
    // differ between events too.
    static std::uint64_t next = 1;
    return next++;
}

}  // namespace nw
