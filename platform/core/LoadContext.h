#pragma once
// State of one level-data load: where in the file the reader is (for messages), the
// errors found, and references that are resolved once every field has been set.

#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace nw {

class DataNode;
class Entity;
class Object;
class TypeInfo;

class LoadContext {
public:
    explicit LoadContext(std::string file) : file_(std::move(file)) {}

    // Errors kept for the report; the rest are counted in one last line, so that a file
    // with thousands of faults gives a short report.
    static constexpr std::size_t kMaxReportedErrors = 20;

    const std::string& GetFile() const { return file_; }
    // Records an error at the current place: "<file>: <place>: <message>". Past
    // kMaxReportedErrors, the last line counts the errors left out.
    void Error(const std::string& message);
    bool HasErrors() const { return !errors_.empty(); }
    const std::vector<std::string>& GetErrors() const { return errors_; }
    // The current place, e.g. entity "Level/Door", component "Door", field "openTime".
    std::string GetPlace() const;

    // Places nest; use LoadPlace for scoped pushes.
    void PushPlace(std::string place) { NextPlace() = std::move(place); }
    // Pushes prefix + name + suffix, e.g. field "openTime", into a slot that keeps its
    // storage from earlier pushes, so that reading a field allocates nothing for its place.
    void PushPlace(std::string_view prefix, std::string_view name, std::string_view suffix) {
        std::string& place = NextPlace();
        place.assign(prefix);
        place.append(name);
        place.append(suffix);
    }
    void PopPlace() { --placeCount_; }

    // Entity that reference paths are resolved from (the scene's or template's root).
    struct Scope {
        std::vector<Entity*>* roots = nullptr;  // a scene's root entities
        Entity* root = nullptr;                 // a template's root entity
    };
    void PushScope(Scope scope) { scopes_.push_back(scope); }
    void PopScope() { scopes_.pop_back(); }

    // Queues a reference to an entity or component by path, resolved after all fields.
    // node is {"ref": path} with an optional "component" type; required is the type the
    // field holds (nullptr: an entity); field is where assign writes.
    void DeferReference(const DataNode& node, const TypeInfo* required, const void* field,
                        std::function<void(Object*)> assign);
    // A field read a second time (an instance's "set" over its template) drops what it held:
    // forgets the queued references that would write into it, or into the storage it owns
    // (a list's elements, a shared record), which is about to be replaced or freed.
    void ForgetReferencesInto(const void* field);
    // While a field's own storage is read, references queued into it name the field as
    // their owner; use LoadOwner for scoped pushes.
    void PushOwner(const void* field) { owners_.push_back(field); }
    void PopOwner() { owners_.pop_back(); }
    // Resolves every queued reference (recording errors for those that cannot be).
    void ResolveReferences();

private:
    struct PendingRef {
        std::string path;
        std::string componentType;
        const TypeInfo* required;
        Scope scope;
        std::string place;
        std::function<void(Object*)> assign;
        bool forgotten = false;
    };
    Entity* FindByPath(const Scope& scope, const std::string& path) const;
    std::string& NextPlace() {
        if (placeCount_ == places_.size()) places_.emplace_back();
        return places_[placeCount_++];
    }

    std::string file_;
    // The current places are the first placeCount_; the slots past them are kept for reuse.
    std::vector<std::string> places_;
    std::size_t placeCount_ = 0;
    std::vector<std::string> errors_;
    std::size_t errorsLeftOut_ = 0;
    std::vector<Scope> scopes_;
    std::vector<PendingRef> pending_;
    // Fields being read whose storage lies elsewhere, outermost first.
    std::vector<const void*> owners_;
    // Queued references by the field they write and by each field owning its storage.
    std::unordered_multimap<const void*, std::size_t> pendingByField_;
};

// Names a field as the owner of the storage read for the lifetime of the object.
class LoadOwner {
public:
    LoadOwner(LoadContext& ctx, const void* field) : ctx_(ctx) { ctx_.PushOwner(field); }
    ~LoadOwner() { ctx_.PopOwner(); }
    LoadOwner(const LoadOwner&) = delete;
    LoadOwner& operator=(const LoadOwner&) = delete;

private:
    LoadContext& ctx_;
};

// Pushes a place for the lifetime of the object.
class LoadPlace {
public:
    LoadPlace(LoadContext& ctx, std::string place) : ctx_(ctx) { ctx_.PushPlace(std::move(place)); }
    LoadPlace(LoadContext& ctx, std::string_view prefix, std::string_view name,
              std::string_view suffix)
        : ctx_(ctx) {
        ctx_.PushPlace(prefix, name, suffix);
    }
    ~LoadPlace() { ctx_.PopPlace(); }
    LoadPlace(const LoadPlace&) = delete;
    LoadPlace& operator=(const LoadPlace&) = delete;

private:
    LoadContext& ctx_;
};

// Maps the objects of a cloned tree to their copies, so that references inside the tree
// point at the clone's own parts.
class CloneContext {
public:
    void Map(const Object* from, Object* to);
    // The copy of obj when it lies in the cloned tree, otherwise obj itself.
    Object* Remap(Object* obj) const;

private:
    std::vector<std::pair<const Object*, Object*>> map_;
};

}  // namespace nw
