/*
 * Turns level data into live entity trees and copies existing ones. Builder walks the data
 * recursively, creating entities, attaching unwoken components and reading fields, while a
 * LoadContext gathers errors and queues references whose targets may not exist yet. The queue is
 * resolved once the tree stands, and waking comes last: Instantiate and Clone do it themselves,
 * LoadScene leaves it to a WakeTree call. A bad node is reported and passed over so that one load
 * can list many problems, but a single error makes the load fail. Cloning maps originals to copies
 * instead of resolving paths.
 */
#include "platform/core/LevelLoader.h"

#include <algorithm>

#include <fmt/format.h>

#include "platform/base/Log.h"
#include "platform/core/Component.h"
#include "platform/core/DataNode.h"
#include "platform/core/Engine.h"
#include "platform/core/Entity.h"
#include "platform/core/EntityTemplate.h"
#include "platform/core/FieldCodec.h"
#include "platform/core/LoadContext.h"
#include "platform/core/Resources.h"
#include "platform/core/Scene.h"
#include "platform/core/TypeRegistry.h"

namespace nw {

namespace {

// Covers plain entities and template instances together. A key that Builder learns to read must be
// added here too, or BuildEntity reports it as unknown and the load fails.
const char* const kEntityKeys[] = {"name",     "tag",      "layer", "active",
                                   "position", "rotation", "scale", "components",
                                   "children", "template", "set"};

// Builds entity trees from level data into one scene, collecting errors in ctx.
class Builder {
public:
    Builder(LoadContext& ctx, Scene& scene) : ctx_(ctx), scene_(scene) {}

    // Builds one entity description (plain or template instance) under parent.
    Entity* Build(const DataNode& node, Entity* parent) {
        // Past a limit the whole load is refused: one message, then nothing more is built.
        if (stopped_) return nullptr;
        // Tested before the increment, so 64 nested entities are accepted and the 65th is refused.
        // An instance and its template's root are one entity and take one level between them.
        if (entityDepth_ >= LevelLoader::kMaxEntityDepth) {
            ctx_.Error(
                fmt::format("entities nest deeper than {} levels", LevelLoader::kMaxEntityDepth));
            stopped_ = true;
            return nullptr;
        }
        // Raised only around the recursive work, so siblings share a depth and only nesting adds
        // to it.
        ++entityDepth_;
        Entity* e = BuildEntity(node, parent);
        --entityDepth_;
        return e;
    }

private:
    Entity* BuildEntity(const DataNode& node, Entity* parent) {
        if (!node.IsObject()) {
            ctx_.Error(fmt::format("expected an entity object, got {}", node.Describe()));
            return nullptr;
        }
        for (const auto& [key, value] : node.GetMembers()) {
            bool known = false;
            for (const char* k : kEntityKeys) known = known || key == k;
            if (!known) ctx_.Error(fmt::format("unknown entity key \"{}\"", key));
        }
        // Branches off before the name check, because an instance may omit "name" and take the one
        // from its template.
        if (const DataNode* tmpl = node.Find("template")) return BuildInstance(node, *tmpl, parent);
        const DataNode* name = node.Find("name");
        if (!name || !name->IsString()) {
            ctx_.Error("an entity needs a \"name\" string");
            return nullptr;
        }
        if (node.Find("set")) ctx_.Error("\"set\" is only allowed on template instances");
        Entity& e = scene_.CreateEntity(name->GetString(), parent);
        // Opened after CreateEntity because it needs the entity's full path. Errors from the
        // header, components and children below are reported under it.
        LoadPlace place(ctx_, "entity \"", e.GetPath(), "\"");
        ApplyHeader(node, e);
        AddComponents(node, e);
        AddChildren(node, e);
        return &e;
    }

    Entity* BuildInstance(const DataNode& node, const DataNode& tmplNode, Entity* parent) {
        // The entity does not exist yet, so its path is put together by hand. Without a name the
        // template path stands in: under parent "Base", template "props/door" is reported as
        // "Base/props/door".
        std::string label =
            node.GetString("name", tmplNode.IsString() ? tmplNode.GetString() : "?");
        LoadPlace place(
            ctx_, fmt::format("entity \"{}\"", parent ? parent->GetPath() + "/" + label : label));
        if (!tmplNode.IsString()) {
            ctx_.Error(
                fmt::format("\"template\" must be a template path, got {}", tmplNode.Describe()));
            return nullptr;
        }
        const std::string& path = tmplNode.GetString();
        std::string reason;
        // Must come before the path reaches Resources::Load. The callee fills reason with the end
        // of the sentence used in the error.
        if (!Resources::IsSafeRelativePath(path, reason)) {
            ctx_.Error(fmt::format("template path \"{}\" {}", path, reason));
            return nullptr;
        }
        // Only templates still open count, so two siblings may use the same one. If "a" includes
        // "b" and "b" includes "a", the chain reads "a" > "b" > "a". Just this branch is dropped;
        // unlike the limits below, a cycle does not stop the load.
        if (std::find(expanding_.begin(), expanding_.end(), path) != expanding_.end()) {
            std::string chain;
            for (const std::string& p : expanding_) chain += "\"" + p + "\" > ";
            ctx_.Error(
                fmt::format("template \"{}\" includes itself ({}\"{}\")", path, chain, path));
            return nullptr;
        }
        // The list holds the templates already open around this one, so the 17th level is refused.
        if (static_cast<int>(expanding_.size()) >= LevelLoader::kMaxTemplateNesting) {
            ctx_.Error(fmt::format("templates nest deeper than {} levels",
                                   LevelLoader::kMaxTemplateNesting));
            stopped_ = true;
            return nullptr;
        }
        // Counts every instance that gets this far, at whatever depth, and is not lowered
        // afterwards. This bounds wide expansion, which the nesting limit cannot: ten instances in
        // each of four nested levels already make 10,000 at the innermost.
        if (++instances_ > LevelLoader::kMaxTemplateInstances) {
            ctx_.Error(
                fmt::format("more than {} template instances", LevelLoader::kMaxTemplateInstances));
            stopped_ = true;
            return nullptr;
        }
        Asset* asset = Resources::Get().Load(path);
        auto* tmpl = dynamic_cast<EntityTemplate*>(asset);
        if (!tmpl) {
            const std::string& why = Resources::Get().GetLastError();
            ctx_.Error(asset ? fmt::format("\"{}\" is not an entity template", path)
                             : fmt::format("template \"{}\" {}", path,
                                           why.empty() ? "was not found" : why));
            return nullptr;
        }
        // Pushed only while the template's own content is built. The overrides below belong to the
        // including file, so children added there may use this same template without being taken
        // for a cycle.
        expanding_.push_back(path);
        Entity* e = BuildTemplateRoot(*tmpl, parent);
        expanding_.pop_back();
        if (!e) return nullptr;
        // Instance overrides, read in the scene's scope.
        ApplyHeader(node, *e);
        // Applied before the instance's own components and children are added, so the paths in
        // "set" reach only what the template built.
        if (const DataNode* set = node.Find("set")) ApplySets(*set, *e);
        AddComponents(node, *e);
        AddChildren(node, *e);
        return e;
    }

    // Builds the template's content with its root as the reference scope, so paths inside it are
    // looked up from that root and two instances of one template do not pick up each other's
    // parts. The scope is popped before BuildInstance reads the overrides, whose references then
    // use the enclosing scope.
    Entity* BuildTemplateRoot(const EntityTemplate& tmpl, Entity* parent) {
        LoadPlace place(ctx_, "template \"", tmpl.GetPath(), "\"");
        const DataNode& root = tmpl.GetRoot();
        // This restriction is for the root alone; its children go through Build and may be
        // instances.
        if (root.Find("template")) {
            ctx_.Error("a template's root cannot itself be a template instance");
            return nullptr;
        }
        std::string name = root.GetString("name", tmpl.GetEntityName());
        Entity& e = scene_.CreateEntity(name, parent);
        LoadContext::Scope scope;
        scope.root = &e;
        ctx_.PushScope(scope);
        ApplyHeader(root, e);
        AddComponents(root, e);
        AddChildren(root, e);
        ctx_.PopScope();
        return &e;
    }

    // Touches only the keys that are present, which is what lets it run twice on an instance:
    // first with the template's root, then with the instance node. If the template sets layer 3
    // and a position and the instance gives only a position, layer 3 stays.
    void ApplyHeader(const DataNode& node, Entity& e) {
        if (const DataNode* n = node.Find("name")) {
            std::string name;
            LoadPlace p(ctx_, "name");
            ReadValue(*n, name, ctx_);
            // An empty name is ignored, so the entity keeps the one it was created with.
            if (!name.empty()) e.SetName(name);
        }
        if (const DataNode* n = node.Find("tag")) {
            std::string tag;
            LoadPlace p(ctx_, "tag");
            ReadValue(*n, tag, ctx_);
            e.SetTag(tag);
        }
        if (const DataNode* n = node.Find("layer")) {
            int layer = 0;
            LoadPlace p(ctx_, "layer");
            ReadValue(*n, layer, ctx_);
            if (layer < 0 || layer > 31)
                ctx_.Error(fmt::format("layer {} is outside 0..31", layer));
            e.SetLayer(layer);
        }
        Transform& t = e.GetTransform();
        if (const DataNode* n = node.Find("position")) {
            // Starts from the current value, as rotation and scale do below, so whatever ReadValue
            // leaves untouched stays as it was.
            Vector3 v = t.GetLocalPosition();
            LoadPlace p(ctx_, "position");
            ReadValue(*n, v, ctx_);
            t.SetLocalPosition(v);
        }
        if (const DataNode* n = node.Find("rotation")) {
            Quaternion q = t.GetLocalRotation();
            LoadPlace p(ctx_, "rotation");
            ReadValue(*n, q, ctx_);
            t.SetLocalRotation(q);
        }
        if (const DataNode* n = node.Find("scale")) {
            Vector3 v = t.GetLocalScale();
            LoadPlace p(ctx_, "scale");
            ReadValue(*n, v, ctx_);
            t.SetLocalScale(v);
        }
        if (const DataNode* n = node.Find("active")) {
            bool active = true;
            LoadPlace p(ctx_, "active");
            ReadValue(*n, active, ctx_);
            e.SetActive(active);  // components are not woken yet, so nothing runs here
        }
    }

    // Adds to the components already present, so those listed on an instance follow the ones its
    // template attached. A bad entry is reported and skipped, and the rest of the list is still
    // read.
    void AddComponents(const DataNode& node, Entity& e) {
        const DataNode* comps = node.Find("components");
        if (!comps) return;
        if (!comps->IsArray()) {
            ctx_.Error(fmt::format("\"components\" must be a list, got {}", comps->Describe()));
            return;
        }
        for (std::size_t i = 0; i < comps->GetSize(); ++i) {
            const DataNode& c = comps->At(i);
            std::string typeName = c.GetString("type", "");
            // An entry without a type is named by its index, so the message still points at one
            // list item.
            LoadPlace place(ctx_, "component \"", typeName.empty() ? std::to_string(i) : typeName,
                            "\"");
            if (!c.IsObject() || typeName.empty()) {
                ctx_.Error("a component needs a \"type\"");
                continue;
            }
            const TypeInfo* type = TypeRegistry::Get().Find(typeName);
            if (!type || !type->IsComponent()) {
                ctx_.Error(fmt::format("unknown component type \"{}\"", typeName));
                continue;
            }
            if (!type->CanCreate()) {
                ctx_.Error(fmt::format("component type \"{}\" is abstract", typeName));
                continue;
            }
            std::unique_ptr<Object> obj = type->Create();
            // The downcast relies on the IsComponent check above. Ownership passes from obj to
            // comp and then to the entity; raw is only a view for the setup that follows.
            std::unique_ptr<Component> comp(static_cast<Component*>(obj.release()));
            // Passing false leaves the component unwoken, so its enabled flag and fields are in
            // place before WakeComponent runs.
            Component* raw = e.Attach(std::move(comp), false);
            if (const DataNode* enabled = c.Find("enabled")) {
                bool b = true;
                LoadPlace p(ctx_, "enabled");
                ReadValue(*enabled, b, ctx_);
                raw->SetEnabled(b);
            }
            type->ReadFields(type->FromObject(raw), c, ctx_, {"type", "enabled"});
        }
    }

    void AddChildren(const DataNode& node, Entity& e) {
        const DataNode* children = node.Find("children");
        if (!children) return;
        if (!children->IsArray()) {
            ctx_.Error(fmt::format("\"children\" must be a list, got {}", children->Describe()));
            return;
        }
        // Recursing through Build rather than BuildEntity keeps the depth limit and the stop flag
        // in force for every child.
        for (const DataNode& child : children->GetItems()) Build(child, &e);
    }

    // "set": {"Child/Path/Type.field": value, "Type.field": value}
    void ApplySets(const DataNode& set, Entity& root) {
        if (!set.IsObject()) {
            ctx_.Error(fmt::format("\"set\" must be an object, got {}", set.Describe()));
            return;
        }
        for (const auto& [key, value] : set.GetMembers()) {
            LoadPlace place(ctx_, "set \"", key, "\"");
            // Splits at the last dot and then at the last slash before it, so child names may
            // contain dots. "Arm.L/Gun.ammo" gives child "Arm.L", type "Gun" and field "ammo";
            // "Gun.ammo" has no slash and addresses the instance's root.
            std::size_t dot = key.rfind('.');
            std::size_t slash = key.rfind('/', dot);
            if (dot == std::string::npos || dot == 0 || dot + 1 == key.size()) {
                ctx_.Error("expected \"[Child/Path/]ComponentType.field\"");
                continue;
            }
            std::string typeName, childPath;
            if (slash != std::string::npos && slash < dot) {
                childPath = key.substr(0, slash);
                typeName = key.substr(slash + 1, dot - slash - 1);
            } else {
                typeName = key.substr(0, dot);
            }
            std::string fieldName = key.substr(dot + 1);
            Entity* target = &root;
            if (!childPath.empty()) {
                Transform* t = root.GetTransform().Find(childPath);
                if (!t) {
                    ctx_.Error(fmt::format("the template has no child \"{}\"", childPath));
                    continue;
                }
                target = &t->GetEntity();
            }
            const TypeInfo* type = TypeRegistry::Get().Find(typeName);
            Component* comp = type ? target->GetComponent(*type) : nullptr;
            if (!comp) {
                ctx_.Error(
                    fmt::format("entity \"{}\" has no {} component", target->GetName(), typeName));
                continue;
            }
            const TypeInfo* actual = comp->GetTypeInfo();
            // Walk from the actual type to the one declaring the field, converting the pointer.
            void* part = actual->FromObject(comp);
            const TypeInfo* t = actual;
            const FieldInfo* field = nullptr;
            while (t) {
                // The search ends at the first type that declares the name, so a field redeclared
                // in a derived type hides the one in its base.
                for (const FieldInfo& f : t->GetOwnFields()) {
                    if (f.name == fieldName) field = &f;
                }
                if (field || !t->GetBase()) break;
                // A base part can lie at another address than the whole object, so the pointer
                // must move in step with t; field->Read expects the declaring type's part. Without
                // a toBase the address is kept.
                part = t->toBase ? t->toBase(part) : part;
                t = t->GetBase();
            }
            if (!field) {
                ctx_.Error(fmt::format("{} has no field named \"{}\"", typeName, fieldName));
                continue;
            }
            field->Read(part, value, ctx_);
        }
    }

    LoadContext& ctx_;
    Scene& scene_;
    // Templates being expanded, outermost first (a path seen twice is a cycle).
    std::vector<std::string> expanding_;
    // A running total for this Builder's whole life, whereas entityDepth_ rises and falls with the
    // recursion.
    int instances_ = 0;
    int entityDepth_ = 0;
    // Never reset, so a Builder serves one load only. Once it is set, Build returns nullptr for
    // all remaining nodes and the recursion unwinds quickly.
    bool stopped_ = false;
};

}  // namespace

// Unknown keys and bad entities are recorded without ending the pass, so errors lists as many
// problems as one load can find. The previous content of errors is replaced, and components are
// still unwoken on return.
bool LevelLoader::LoadScene(const DataNode& root, const std::string& file, Scene& scene,
                            std::vector<std::string>& errors) {
    LoadContext ctx(file);
    if (!root.IsObject()) {
        ctx.Error(
            fmt::format("expected a scene object with \"entities\", got {}", root.Describe()));
    } else {
        for (const auto& [key, value] : root.GetMembers()) {
            if (key != "entities") ctx.Error(fmt::format("unknown scene key \"{}\"", key));
        }
        const DataNode* entities = root.Find("entities");
        if (!entities || !entities->IsArray()) {
            ctx.Error("expected \"entities\": a list of entities");
        } else {
            LoadContext::Scope scope;
            // Points at the scene's own list, not a copy, so by the time references are resolved
            // it also holds the roots built after the one that refers to them.
            scope.roots = &scene.GetRootEntities();
            ctx.PushScope(scope);
            Builder builder(ctx, scene);
            for (const DataNode& e : entities->GetItems()) builder.Build(e, nullptr);
            ctx.PopScope();
            // Has to wait until all entities exist, since an early one may refer to a later one.
            // Popping the scope first is fine because each queued reference carries its own copy.
            ctx.ResolveReferences();
        }
    }
    errors = ctx.GetErrors();
    return errors.empty();
}

namespace {
// Wakes an entity's own components before its children. Woken code may destroy the entity, so the
// slot is asked again before each step and the walk stops once it is empty.
void Wake(Entity& root) {
    SlotPtr self = root.GetSlot();
    // Copied first, because a component being woken may attach others and change the entity's list
    // during the loop.
    std::vector<Component*> comps;
    for (auto& c : root.GetAllComponents()) comps.push_back(c.get());
    for (Component* c : comps) {
        if (!self.Get()) return;
        LevelLoader::WakeComponent(*c);
    }
    // Taken after this entity's components have woken, so children they created are visited too;
    // WakeComponent does nothing for parts that have already been woken.
    std::vector<Transform*> children = root.GetTransform().GetChildren();
    for (Transform* child : children) {
        if (!self.Get()) return;
        Wake(child->GetEntity());
    }
}
}  // namespace

void LevelLoader::WakeComponent(Component& c) {
    if (!c.wakePending_) return;
    // Cleared before any component code runs, so a nested wake of the same component returns at
    // once and it is not woken twice.
    c.wakePending_ = false;
    if (!c.IsDestroying()) c.SetActiveState(c.IsActiveAndEnabled());
}

void LevelLoader::WakeTree(Entity& root) {
    Wake(root);
}

// Wraps the template's path in a one-key instance node and sends it through Builder, so the path,
// cycle and size checks apply as they do in a scene. The content is therefore the one Resources
// returns for that path, not read from tmpl directly.
Entity* LevelLoader::Instantiate(const EntityTemplate& tmpl, Entity* parent) {
    Engine& engine = Engine::Get();
    Scene& scene = parent ? parent->GetScene() : engine.GetActiveScene();
    LoadContext ctx(tmpl.GetFile());
    DataNode node = DataNode::MakeObject();
    node.Set("template", DataNode::MakeString(tmpl.GetPath()));
    Builder builder(ctx, scene);
    Entity* root = builder.Build(node, parent);
    // Run even after build errors, so that broken references are logged in the same pass.
    ctx.ResolveReferences();
    if (ctx.HasErrors() || !root) {
        for (const std::string& e : ctx.GetErrors()) Log::Error(e);
        // A tree with errors is removed before Wake, so none of its components has been woken.
        if (root) engine.DestroyNow(*root);
        return nullptr;
    }
    Wake(*root);
    return root;
}

Entity* LevelLoader::Clone(const Entity& original, Entity* parent) {
    // Without a parent the copy goes beside the original. The three-argument form with nullptr and
    // false makes it a root of the original's scene instead.
    return Clone(original, parent, parent == nullptr);
}

// When keepParentOfOriginal is true, parent is ignored. The copy lands in the scene of its new
// parent, which may differ from the original's.
Entity* LevelLoader::Clone(const Entity& original, Entity* parent, bool keepParentOfOriginal) {
    Entity* newParent = keepParentOfOriginal ? original.GetParent() : parent;
    Scene& scene = newParent ? newParent->GetScene() : original.GetScene();
    CloneContext ctx;
    std::vector<std::pair<const Component*, Component*>> pairs;
    // Phase one: the entity tree and empty components, mapping originals to copies.
    std::function<Entity*(const Entity&, Entity*, bool)> copyTree =
        [&](const Entity& src, Entity* dstParent, bool isRoot) -> Entity* {
        // Only the top entity gets the suffix: "Gun" becomes "Gun(Clone)" while its children keep
        // their names, so child paths still work in the copy.
        Entity& dst =
            scene.CreateEntity(isRoot ? src.GetName() + "(Clone)" : src.GetName(), dstParent);
        ctx.Map(&src, &dst);
        dst.SetTag(src.GetTag());
        dst.SetLayer(src.GetLayer());
        const Transform& st = src.GetTransform();
        dst.GetTransform().SetLocalPosition(st.GetLocalPosition());
        dst.GetTransform().SetLocalRotation(st.GetLocalRotation());
        dst.GetTransform().SetLocalScale(st.GetLocalScale());
        dst.SetActive(src.IsActiveSelf());
        for (const auto& c : src.GetAllComponents()) {
            // A component on its way out is not worth copying, and the copy would outlive it.
            if (c->IsDestroying()) continue;
            const TypeInfo* type = c->GetTypeInfo();
            if (!type || !type->CanCreate()) {
                Log::Warning(
                    fmt::format("Clone of {}: component {} is not registered and was left out.",
                                src.GetName(), c->GetTypeName()));
                continue;
            }
            std::unique_ptr<Object> obj = type->Create();
            std::unique_ptr<Component> comp(static_cast<Component*>(obj.release()));
            Component* raw = dst.Attach(std::move(comp), false);
            raw->SetEnabled(c->IsEnabled());
            ctx.Map(c.get(), raw);
            // Remembers what phase two must fill in; fields cannot be copied yet because the map
            // is still growing.
            pairs.emplace_back(c.get(), raw);
        }
        for (Transform* child : st.GetChildren()) copyTree(child->GetEntity(), &dst, false);
        return &dst;
    };
    Entity* root = copyTree(original, newParent, true);
    // Phase two: every registered field, with handles into the tree remapped.
    for (auto& [src, dst] : pairs) {
        // Needs the complete map: a component on the root may point at one on the last child, and
        // Remap would return the original's part if that child had not been copied yet.
        const TypeInfo* type = src->GetTypeInfo();
        type->CopyFields(type->FromObject(dst), type->FromObject(src), ctx);
    }
    Wake(*root);
    return root;
}

Entity* Instantiate(const EntityTemplate& tmpl, Entity* parent) {
    return LevelLoader::Instantiate(tmpl, parent);
}

Entity* Instantiate(const Entity& original, Entity* parent) {
    return LevelLoader::Clone(original, parent);
}

}  // namespace nw
