#include "platform/core/Object.h"

#include "platform/core/TypeRegistry.h"

namespace nw {

namespace {
std::uint64_t g_nextInstanceId = 1;
}

void SlotPtr::FreeSlot(ObjectSlot* slot) {
    delete slot;
}

Object::Object() : slot_(new ObjectSlot{this, 0}), instanceId_(g_nextInstanceId++) {}

Object::~Object() {
    // Every handle now reads null; the slot itself lives on while handles hold it.
    slot_.ClearObject();
}

std::string Object::GetTypeName() const {
    return typeInfo_ ? typeInfo_->GetName() : "Object";
}

}  // namespace nw
