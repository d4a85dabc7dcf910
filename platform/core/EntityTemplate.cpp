/*
 * Looks up a template's component types in its data, without building the entity.
 */
#include "platform/core/EntityTemplate.h"

#include "platform/core/TypeRegistry.h"

namespace nw {

bool EntityTemplate::HasComponent(const std::string& typeName) const {
    const TypeInfo* wanted = TypeRegistry::Get().Find(typeName);
    const DataNode* comps = root_.Find("components");
    if (!wanted || !comps || !comps->IsArray()) return false;
    for (const DataNode& c : comps->GetItems()) {
        // An entry whose type is not registered is passed over, never matched.
        const TypeInfo* t = TypeRegistry::Get().Find(c.GetString("type", ""));
        if (t && t->IsA(*wanted)) return true;
    }
    return false;
}

}  // namespace nw
