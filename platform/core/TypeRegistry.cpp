/*
 * Holds the descriptions of registered types and uses them to look up, create, read and copy
 * objects by name. The registry owns each TypeInfo in its name map, while the map by C++ type
 * points to the same objects, so types can be compared by address. A TypeInfo lists only its own
 * fields and operations; most lookups walk from the type toward its bases, so a derived name hides
 * the same name in a base. Walks that touch an object also convert its pointer at each step. A
 * base must be registered before its derived types, because RegisterType looks it up at that
 * moment.
 */
#include "platform/core/TypeRegistry.h"

#include <algorithm>

#include <fmt/format.h>

#include "platform/core/DataNode.h"
#include "platform/core/LoadContext.h"

namespace nw {

bool TypeInfo::IsA(const TypeInfo& other) const {
    for (const TypeInfo* t = this; t; t = t->base_) {
        if (t == &other) return true;
    }
    return false;
}

// The most derived declaration wins; nullptr when no type in the chain has the name.
const FieldInfo* TypeInfo::FindField(std::string_view name) const {
    for (const TypeInfo* t = this; t; t = t->base_) {
        for (const FieldInfo& f : t->fields_) {
            if (f.name == name) return &f;
        }
    }
    return nullptr;
}

// Returns one operation even when the name is overloaded; FindOps gives all of them.
const OpInfo* TypeInfo::FindOp(std::string_view name) const {
    for (const TypeInfo* t = this; t; t = t->base_) {
        for (const OpInfo& op : t->ops_) {
            if (op.name == name) return &op;
        }
    }
    return nullptr;
}

// Collects every overload in the chain, those of the derived type first, so a caller can choose by
// arguments.
std::vector<const OpInfo*> TypeInfo::FindOps(std::string_view name) const {
    std::vector<const OpInfo*> out;
    for (const TypeInfo* t = this; t; t = t->base_) {
        for (const OpInfo& op : t->ops_) {
            if (op.name == name) out.push_back(&op);
        }
    }
    return out;
}

std::vector<const TypeInfo*> TypeRegistry::GetAllTypes() const {
    std::vector<const TypeInfo*> out;
    for (const auto& [name, info] : byName_) out.push_back(info.get());
    return out;
}

std::vector<const EnumInfo*> TypeRegistry::GetAllEnums() const {
    std::vector<const EnumInfo*> out;
    for (const auto& [type, info] : enums_) out.push_back(&info);
    // Type index order carries no meaning for a reader, so the list is sorted by name to give a
    // predictable order.
    std::sort(out.begin(), out.end(),
              [](const EnumInfo* a, const EnumInfo* b) { return a->name < b->name; });
    return out;
}

std::vector<const FieldInfo*> TypeInfo::GetAllFields() const {
    std::vector<const FieldInfo*> out;
    // Base fields come first, the reverse of the lookups, and a name declared in both base and
    // derived type appears twice.
    if (base_) out = base_->GetAllFields();
    for (const FieldInfo& f : fields_) out.push_back(&f);
    return out;
}

// obj must point to an object of exactly this described type, since the void pointer is cast back
// without a check. The result is empty for a null object, an unknown name or a field without an
// address.
FieldRef TypeInfo::GetFieldRef(void* obj, std::string_view name) const {
    void* part = obj;
    for (const TypeInfo* t = this; t && part; t = t->base_) {
        for (const FieldInfo& f : t->fields_) {
            if (f.name != name) continue;
            if (!f.HasAddress()) return {};
            return FieldRef{f.GetAddress(part), f.type, &f};
        }
        if (!t->base_) break;
        // Fields of a base live in the base part of the object.
        part = t->toBase ? t->toBase(part) : part;
    }
    return {};
}

FieldRef TypeInfo::GetFieldRef(Object& obj, std::string_view name) const {
    const TypeInfo* own = obj.GetTypeInfo();
    // Refuses an object that is not of this type or has no conversion from Object.
    if (!own || !own->IsA(*this) || !own->fromObject_) return {};
    // Start from the object's own type so that fields of derived parts resolve too.
    return own->GetFieldRef(own->FromObject(&obj), name);
}

std::unique_ptr<Object> TypeInfo::Create() const {
    // No factory exists for types that are abstract, lack a default constructor or do not derive
    // from Object.
    if (!factory_) return nullptr;
    std::unique_ptr<Object> obj = factory_();
    // The object learns its type only after its constructor has run.
    obj->SetTypeInfo(this);
    return obj;
}

void TypeInfo::ReadFields(void* obj, const DataNode& node, LoadContext& ctx,
                          const std::vector<std::string>& skipKeys) const {
    if (!node.IsObject()) {
        ctx.Error(fmt::format("expected an object with the fields of {}, got {}", name_,
                              node.Describe()));
        return;
    }
    // Driven by the keys in the data, not by the fields, so a field the data leaves out keeps its
    // current value.
    for (const auto& [key, value] : node.GetMembers()) {
        bool skip = false;
        for (const std::string& s : skipKeys) skip = skip || s == key;
        if (skip) continue;
        // Find the type in the chain that declares the field, converting the pointer.
        const TypeInfo* t = this;
        // Restarts at the whole object for each key, because the search below moves it into a base
        // part.
        void* part = obj;
        const FieldInfo* field = nullptr;
        while (t) {
            for (const FieldInfo& f : t->fields_) {
                if (f.name == key) field = &f;
            }
            if (field) break;
            if (!t->base_) break;
            part = t->toBase ? t->toBase(part) : part;
            t = t->base_;
        }
        // Set up before the check, so that an unknown name and a failure inside Read are both
        // reported under this field.
        LoadPlace place(ctx, "field \"", key, "\"");
        if (!field) {
            ctx.Error(fmt::format("{} has no field named \"{}\"", name_, key));
            // One unknown name does not stop the remaining keys from being read.
            continue;
        }
        field->Read(part, value, ctx);
    }
}

void TypeInfo::CopyFields(void* dst, const void* src, const CloneContext& ctx) const {
    const TypeInfo* t = this;
    void* d = dst;
    // The cast is only there because toBase takes a plain void pointer; the source is read, not
    // written.
    void* s = const_cast<void*>(src);
    while (t) {
        for (const FieldInfo& f : t->fields_) f.Copy(d, s, ctx);
        if (!t->base_) break;
        // Both pointers move to the base part together, so source and destination stay matched.
        if (t->toBase) {
            d = t->toBase(d);
            s = t->toBase(s);
        }
        t = t->base_;
    }
}

// Matches the whole text, case included; out is left untouched when nothing matches.
bool EnumInfo::Parse(const std::string& text, int& out) const {
    for (const auto& [n, v] : values) {
        if (n == text) {
            out = v;
            return true;
        }
    }
    return false;
}

TypeRegistry& TypeRegistry::Get() {
    // Never destroyed: objects may ask for their types until the very end, and freeing a
    // thousand fields and operations one by one would only slow the process's exit.
    static TypeRegistry* const registry = new TypeRegistry();
    return *registry;
}

const TypeInfo* TypeRegistry::Find(std::string_view name) const {
    auto it = byName_.find(name);
    return it == byName_.end() ? nullptr : it->second.get();
}

const TypeInfo* TypeRegistry::Find(std::type_index type) const {
    auto it = byType_.find(type);
    return it == byType_.end() ? nullptr : it->second;
}

const EnumInfo* TypeRegistry::FindEnum(std::type_index type) const {
    auto it = enums_.find(type);
    return it == enums_.end() ? nullptr : &it->second;
}

TypeInfo& TypeRegistry::Add(std::string name, std::type_index type, TypeInfo::Kind kind,
                            const TypeInfo* base) {
    // One search of each map: a type's slot is taken before its info is made.
    auto [slot, added] = byType_.try_emplace(type, nullptr);
    // Registering a type again returns the first description and ignores the new name, kind and
    // base.
    if (!added) return *slot->second;
    auto info = std::make_unique<TypeInfo>(name, kind, base);
    // Taken before info is moved into the map; the move hands over ownership and leaves the object
    // at the same address.
    TypeInfo& ref = *info;
    slot->second = &ref;
    byName_.insert_or_assign(std::move(name), std::move(info));
    return ref;
}

void TypeRegistry::AddEnum(std::type_index type, EnumInfo info) {
    // emplace keeps an existing entry, so the first registration of an enumeration stands.
    enums_.emplace(type, std::move(info));
}

}  // namespace nw
