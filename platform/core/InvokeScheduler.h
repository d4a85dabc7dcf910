#pragma once
// Delayed and repeating calls of a component's registered operations by name (internal
// to the engine). Calls run after Update, in order of due time and then of request.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/Object.h"

namespace nw {

class Component;
struct OpInfo;

class InvokeScheduler {
public:
    void Add(Component& owner, const OpInfo& op, double due, float repeatRate);
    void Cancel(const Component& owner, const std::string& name);
    bool IsInvoking(const Component& owner, const std::string& name) const;
    // Calls every call due at game time now.
    void RunDue(double now);
    void Clear() { calls_.clear(); }

private:
    struct Call {
        std::uint64_t seq;
        SlotPtr owner;
        const Component* ownerPtr;
        const OpInfo* op;
        double due;
        float repeat;  // 0: once
        bool cancelled = false;
    };
    std::vector<Call> calls_;
    std::uint64_t nextSeq_ = 1;
};

}  // namespace nw
