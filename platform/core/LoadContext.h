#pragma once
// State of one level-data load: where in the file the reader is (for messages), the
// errors found, and references that are resolved once every field has been set.

#include <functional>
#include <string>
#include <vector>

namespace nw {

class DataNode;
class Entity;
class Object;
class TypeInfo;

class LoadContext {
public:
    explicit LoadContext(std::string file) : file_(std::move(file)) {}

    const std::string& GetFile() const { return file_; }
    // Records an error at the current place: "<file>: <place>: <message>".
    void Error(const std::string& message);
    bool HasErrors() const { return !errors_.empty(); }
    const std::vector<std::string>& GetErrors() const { return errors_; }
    // The current place, e.g. entity "Level/Door", component "Door", field "openTime".
    std::string GetPlace() const;

    // Places nest; use LoadPlace for scoped pushes.
    void PushPlace(std::string place) { places_.push_back(std::move(place)); }
    void PopPlace() { places_.pop_back(); }

    // Entity that reference paths are resolved from (the scene's or template's root).
    struct Scope {
        std::vector<Entity*>* roots = nullptr;  // a scene's root entities
        Entity* root = nullptr;                 // a template's root entity
    };
    void PushScope(Scope scope) { scopes_.push_back(scope); }
    void PopScope() { scopes_.pop_back(); }

    // Queues a reference to an entity or component by path, resolved after all fields.
    // node is {"ref": path} with an optional "component" type; required is the type the
    // field holds (nullptr: an entity).
    void DeferReference(const DataNode& node, const TypeInfo* required,
                        std::function<void(Object*)> assign);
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
    };
    Entity* FindByPath(const Scope& scope, const std::string& path) const;

    std::string file_;
    std::vector<std::string> places_;
    std::vector<std::string> errors_;
    std::vector<Scope> scopes_;
    std::vector<PendingRef> pending_;
};

// Pushes a place for the lifetime of the object.
class LoadPlace {
public:
    LoadPlace(LoadContext& ctx, std::string place) : ctx_(ctx) { ctx_.PushPlace(std::move(place)); }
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
