/*
 * Collects the errors of one load and holds back references until their targets exist. While data
 * is read, each reference is queued with the scope and place in force at that moment;
 * ResolveReferences later looks up the entity, picks the component if one is wanted, checks the
 * type and hands the result to the stored assign function. Failures go through Error, which
 * prefixes file and place. CloneContext does the matching job for copies, translating pointers by
 * a table instead of by path.
 */
#include "platform/core/LoadContext.h"

#include <fmt/format.h>

#include "platform/core/Component.h"
#include "platform/core/DataNode.h"
#include "platform/core/Entity.h"
#include "platform/core/TypeRegistry.h"

namespace nw {

void LoadContext::Error(const std::string& message) {
    // At the limit the list gains one last line with a count, and later errors rewrite that line
    // instead of adding more. Three errors past the limit end as "file: and 3 more errors", so the
    // list is never longer than the limit plus one.
    if (errors_.size() >= kMaxReportedErrors) {
        ++errorsLeftOut_;
        const std::string count = fmt::format("{}: and {} more error{}", file_, errorsLeftOut_,
                                              errorsLeftOut_ == 1 ? "" : "s");
        if (errorsLeftOut_ == 1) {
            errors_.push_back(count);
        } else {
            errors_.back() = count;
        }
        return;
    }
    std::string place = GetPlace();
    errors_.push_back(place.empty() ? fmt::format("{}: {}", file_, message)
                                    : fmt::format("{}: {}: {}", file_, place, message));
}

std::string LoadContext::GetPlace() const {
    // An entity's place already holds its whole path, so the places of the entities around it
    // are left out; that keeps a message deep in a tree one short line.
    std::string out;
    for (std::size_t i = 0; i < placeCount_; ++i) {
        const std::string& p = places_[i];
        // Only an entity place directly followed by another is dropped. The places entity "A",
        // entity "A/B", component "Gun", [2] give: entity "A/B", component "Gun"[2]. Index places
        // start with a bracket and attach without a comma.
        if (i + 1 < placeCount_ && p.starts_with("entity ") &&
            places_[i + 1].starts_with("entity "))
            continue;
        if (!out.empty() && p[0] != '[') out += ", ";
        out += p;
    }
    return out;
}

void LoadContext::DeferReference(const DataNode& node, const TypeInfo* required, const void* field,
                                 std::function<void(Object*)> assign) {
    const std::size_t index = pending_.size();
    if (field) pendingByField_.emplace(field, index);
    // Also filed under each enclosing owner, so forgetting an owner's address drops every
    // reference queued inside it.
    for (const void* owner : owners_) pendingByField_.emplace(owner, index);
    PendingRef p;
    p.path = node.GetString("ref", "");
    p.componentType = node.GetString("component", "");
    p.required = required;
    // Scope and place are copied now, because both stacks will have unwound by the time the
    // reference is resolved.
    p.scope = scopes_.empty() ? Scope{} : scopes_.back();
    p.place = GetPlace();
    p.assign = std::move(assign);
    pending_.push_back(std::move(p));
}

// Entries are flagged, not erased, because pendingByField_ stores positions in pending_ that must
// stay valid. It keeps a reference queued earlier from overwriting a value written to the field
// since.
void LoadContext::ForgetReferencesInto(const void* field) {
    auto [first, last] = pendingByField_.equal_range(field);
    for (auto it = first; it != last; ++it) pending_[it->second].forgotten = true;
    pendingByField_.erase(first, last);
}

// Inside a template the path starts below the scope's root, and an empty path or "." means the
// root itself. At scene level its first part names a root entity. A scope with neither finds
// nothing, which the caller reports.
Entity* LoadContext::FindByPath(const Scope& scope, const std::string& path) const {
    if (scope.root) {
        if (path.empty() || path == ".") return scope.root;
        Transform* t = scope.root->GetTransform().Find(path);
        return t ? &t->GetEntity() : nullptr;
    }
    if (!scope.roots) return nullptr;
    std::size_t slash = path.find('/');
    std::string first = path.substr(0, slash);
    for (Entity* r : *scope.roots) {
        if (r->GetName() != first) continue;
        if (slash == std::string::npos) return r;
        // Root names may repeat, so a miss moves on to the next match: for "Base/Door" the first
        // "Base" that has a "Door" wins.
        if (Transform* t = r->GetTransform().Find(path.substr(slash + 1))) return &t->GetEntity();
    }
    return nullptr;
}

void LoadContext::ResolveReferences() {
    // Assignments may queue more references (events resolving their targets), so walk by index.
    pendingByField_.clear();
    for (std::size_t i = 0; i < pending_.size(); ++i) {
        if (pending_[i].forgotten) continue;
        // Moved out: the assignment may queue more and move the queue; this entry is not
        // read again.
        PendingRef p = std::move(pending_[i]);
        // The reference's own place stands alone while it is resolved.
        std::vector<std::string> savedPlaces;
        savedPlaces.swap(places_);
        const std::size_t savedCount = placeCount_;
        // The count, not the vector's size, says how many places are open, so both are saved and
        // every way out of this iteration must call restorePlaces.
        placeCount_ = 0;
        if (!p.place.empty()) PushPlace(std::move(p.place));
        const auto restorePlaces = [&] {
            places_.swap(savedPlaces);
            placeCount_ = savedCount;
        };
        Entity* e = FindByPath(p.scope, p.path);
        if (!e) {
            Error(fmt::format("reference \"{}\" names no entity", p.path));
            restorePlaces();
            continue;
        }
        Object* target = e;
        std::string typeName = p.componentType;
        // A field that needs a component type can leave "component" out: the path alone is enough
        // and the field's own type is looked up. With no type from either side, the entity itself
        // is the target.
        if (typeName.empty() && p.required && p.required->IsComponent())
            typeName = p.required->GetName();
        if (!typeName.empty()) {
            const TypeInfo* type = TypeRegistry::Get().Find(typeName);
            if (!type || !type->IsComponent()) {
                Error(fmt::format(
                    "reference \"{}\" asks for component type \"{}\", which does not exist", p.path,
                    typeName));
                restorePlaces();
                continue;
            }
            Component* c = e->GetComponent(*type);
            if (!c) {
                Error(fmt::format("entity \"{}\" has no {} component", p.path, typeName));
                restorePlaces();
                continue;
            }
            // Checks the type named in the data, so a derived component satisfies a field of its
            // base type.
            if (p.required && !type->IsA(*p.required)) {
                Error(fmt::format("reference \"{}\" is a {}, expected a {}", p.path, typeName,
                                  p.required->GetName()));
                restorePlaces();
                continue;
            }
            target = c;
        } else if (p.required && !p.required->IsComponent() && p.required->GetName() != "Entity" &&
                   p.required->GetName() != "Object") {
            Error(fmt::format("reference \"{}\" cannot be a {}", p.path, p.required->GetName()));
            restorePlaces();
            continue;
        }
        // References queued by the assignment (an event's reference arguments) are resolved
        // from the same root as this one.
        scopes_.push_back(p.scope);
        p.assign(target);
        scopes_.pop_back();
        restorePlaces();
    }
    pending_.clear();
}

void CloneContext::Map(const Object* from, Object* to) {
    map_.emplace_back(from, to);
}

// Objects outside the copied tree, and null, come back unchanged, so a copy shares the original's
// outside references.
Object* CloneContext::Remap(Object* obj) const {
    for (const auto& [from, to] : map_) {
        if (from == obj) return to;
    }
    return obj;
}

}  // namespace nw
