/*
 * Keeps a flat list of pending calls, each tied to an owner component and an operation, and fires
 * those whose time has come. Requests append with a rising sequence number and cancelling merely
 * flags entries. RunDue sorts the due ones, makes the calls, then sweeps out flagged and ownerless
 * entries, so an operation may add or cancel calls while the run is under way.
 */
#include "platform/core/InvokeScheduler.h"

#include <algorithm>

#include "platform/core/Component.h"
#include "platform/core/TypeRegistry.h"

namespace nw {

void InvokeScheduler::Add(Component& owner, const OpInfo& op, double due, float repeatRate) {
    calls_.push_back(Call{nextSeq_++, owner.GetSlot(), &owner, &op, due, repeatRate});
}

void InvokeScheduler::Cancel(const Component& owner, const std::string& name) {
    for (Call& c : calls_) {
        if (c.ownerPtr == &owner && (name.empty() || c.op->name == name)) c.cancelled = true;
    }
}

bool InvokeScheduler::IsInvoking(const Component& owner, const std::string& name) const {
    for (const Call& c : calls_) {
        if (!c.cancelled && c.ownerPtr == &owner && c.owner.Get() &&
            (name.empty() || c.op->name == name)) {
            return true;
        }
    }
    return false;
}

void InvokeScheduler::RunDue(double now) {
    std::vector<std::size_t> due;
    for (std::size_t i = 0; i < calls_.size(); ++i) {
        // The slack absorbs rounding in the clock: a call due at 2.0 already runs at 1.9999995
        // instead of a frame later.
        if (!calls_[i].cancelled && now + 1e-6 >= calls_[i].due) due.push_back(i);
    }
    if (due.empty()) return;
    std::sort(due.begin(), due.end(), [this](std::size_t a, std::size_t b) {
        if (calls_[a].due != calls_[b].due) return calls_[a].due < calls_[b].due;
        return calls_[a].seq < calls_[b].seq;
    });
    for (std::size_t idx : due) {
        // Calls added by a call land at the end and wait for the next frame; indices stay valid.
        if (calls_[idx].cancelled) continue;
        Object* target = calls_[idx].owner.Get();
        if (!target) {
            calls_[idx].cancelled = true;
            continue;
        }
        const OpInfo* op = calls_[idx].op;
        // Settled before the call, which may grow calls_ or cancel this entry. A repeat advances
        // one period per run: due 1.0 with repeat 0.5 at time 3.0 fires once and becomes due at
        // 1.5.
        if (calls_[idx].repeat > 0) {
            calls_[idx].due += calls_[idx].repeat;
        } else {
            calls_[idx].cancelled = true;
        }
        op->call(*target, Value());
    }
    std::erase_if(calls_, [](const Call& c) { return c.cancelled || !c.owner.Get(); });
}

}  // namespace nw
