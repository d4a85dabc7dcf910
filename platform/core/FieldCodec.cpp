/*
 * Turns parsed level data into typed field values, and copies events and records for clones. A
 * ReadValue given a node of the wrong kind reports it to the LoadContext and leaves the target as
 * it was, so an earlier value survives a bad entry. References to entities and components are
 * handed to the context to be resolved later, while assets are loaded at once. ReadEvent works in
 * two steps: it reserves a call slot per listener, then a deferred call-back picks the operation
 * and reads the arguments, so event and context must stay in place until then.
 */
#include "platform/core/FieldCodec.h"

#include <cmath>
#include <limits>

#include <fmt/format.h>

#include "platform/core/Asset.h"
#include "platform/core/Component.h"
#include "platform/core/DataNode.h"
#include "platform/core/Entity.h"
#include "platform/core/Resources.h"

namespace nw {

namespace {

// Writes out only after both tests pass, so a caller may hand in the field itself, as the double
// reader does. The text in what is used only when the node is no number.
bool ReadFiniteNumber(const DataNode& node, double& out, LoadContext& ctx, const char* what) {
    if (!node.IsNumber()) {
        ctx.Error(fmt::format("expected {}, got {}", what, node.Describe()));
        return false;
    }
    if (!std::isfinite(node.GetNumber())) {
        ctx.Error("expected a finite number");
        return false;
    }
    out = node.GetNumber();
    return true;
}

// A failure at a later element leaves the earlier ones stored in out, so callers read into a local
// array and build the field only on true: [1, 2, "x"] for a Vector3 leaves the vector unchanged.
bool ReadFloats(const DataNode& node, float* out, std::size_t count, LoadContext& ctx) {
    if (!node.IsArray() || node.GetSize() != count) {
        ctx.Error(fmt::format("expected a list of {} numbers, got {}", count, node.Describe()));
        return false;
    }
    for (std::size_t i = 0; i < count; ++i) {
        double d;
        if (!ReadFiniteNumber(node.At(i), d, ctx, "a number")) return false;
        out[i] = static_cast<float>(d);
    }
    return true;
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

void ReadValue(const DataNode& node, bool& out, LoadContext& ctx) {
    if (!node.IsBool()) {
        ctx.Error(fmt::format("expected true or false, got {}", node.Describe()));
        return;
    }
    out = node.GetBool();
}

void ReadValue(const DataNode& node, int& out, LoadContext& ctx) {
    double d;
    if (!ReadFiniteNumber(node, d, ctx, "an integer")) return;
    // The range is tested before the cast because converting a double outside int's range is
    // undefined. 3.0 is taken as 3, while 3.5 differs from its floor and is refused.
    if (d != std::floor(d) || d < std::numeric_limits<int>::min() ||
        d > std::numeric_limits<int>::max()) {
        ctx.Error(fmt::format("expected an integer, got {}", d));
        return;
    }
    out = static_cast<int>(d);
}

void ReadValue(const DataNode& node, std::uint32_t& out, LoadContext& ctx) {
    // Layer masks: a number, or a list of layer indices.
    if (node.IsArray()) {
        // Bits are gathered locally, so an index out of range returns with out unchanged. [0, 3]
        // gives 1 | 8 = 9, and an empty list gives 0, no layers.
        std::uint32_t mask = 0;
        for (std::size_t i = 0; i < node.GetSize(); ++i) {
            int layer = 0;
            LoadPlace place(ctx, "[" + std::to_string(i) + "]");
            ReadValue(node.At(i), layer, ctx);
            if (layer < 0 || layer > 31) {
                ctx.Error(fmt::format("layer {} is outside 0..31", layer));
                return;
            }
            mask |= 1u << layer;
        }
        out = mask;
        return;
    }
    double d;
    if (!ReadFiniteNumber(node, d, ctx, "a number or a list of layers")) return;
    // Signed and unsigned spellings of the same bits are both taken: -1 and 4294967295 each give a
    // mask with all 32 bits set.
    if (d != std::floor(d) || d < -2147483648.0 || d > 4294967295.0) {
        ctx.Error(fmt::format("expected a 32-bit mask, got {}", d));
        return;
    }
    // Converting a negative double straight to an unsigned type is undefined, so it goes through
    // int32_t, which then wraps modulo 2^32: -2 becomes 4294967294.
    out = d < 0 ? static_cast<std::uint32_t>(static_cast<std::int32_t>(d))
                : static_cast<std::uint32_t>(d);
}

void ReadValue(const DataNode& node, float& out, LoadContext& ctx) {
    double d;
    if (!ReadFiniteNumber(node, d, ctx, "a number")) return;
    out = static_cast<float>(d);
}

void ReadValue(const DataNode& node, double& out, LoadContext& ctx) {
    ReadFiniteNumber(node, out, ctx, "a number");
}

void ReadValue(const DataNode& node, std::string& out, LoadContext& ctx) {
    if (!node.IsString()) {
        ctx.Error(fmt::format("expected a string, got {}", node.Describe()));
        return;
    }
    out = node.GetString();
}

void ReadValue(const DataNode& node, Vector2& out, LoadContext& ctx) {
    float v[2];
    if (ReadFloats(node, v, 2, ctx)) out = Vector2(v[0], v[1]);
}

void ReadValue(const DataNode& node, Vector3& out, LoadContext& ctx) {
    float v[3];
    if (ReadFloats(node, v, 3, ctx)) out = Vector3(v[0], v[1], v[2]);
}

void ReadValue(const DataNode& node, Vector4& out, LoadContext& ctx) {
    float v[4];
    if (ReadFloats(node, v, 4, ctx)) out = Vector4(v[0], v[1], v[2], v[3]);
}

void ReadValue(const DataNode& node, Quaternion& out, LoadContext& ctx) {
    // Rotations are written as Euler angles in degrees.
    float v[3];
    if (ReadFloats(node, v, 3, ctx)) out = EulerDegrees(Vector3(v[0], v[1], v[2]));
}

void ReadValue(const DataNode& node, Color& out, LoadContext& ctx) {
    if (node.IsString()) {
        const std::string& s = node.GetString();
        // Only these two lengths hold whole digit pairs for three or four channels, which keeps
        // the indexing below inside the string.
        if ((s.size() == 7 || s.size() == 9) && s[0] == '#') {
            float c[4] = {0, 0, 0, 1};
            bool ok = true;
            // i steps over digit pairs, shifted by one for the '#': 0, 2 and 4 fill c[0] to c[2],
            // and 6 fills alpha when there are nine characters. "#ff8000" gives 1, 128 / 255
            // (about 0.502), 0 and the preset alpha 1.
            for (std::size_t i = 0; i + 1 < s.size(); i += 2) {
                int hi = HexDigit(s[i + 1]), lo = HexDigit(s[i + 2]);
                if (hi < 0 || lo < 0) ok = false;
                c[i / 2] = static_cast<float>(hi * 16 + lo) / 255.0f;
            }
            if (ok) {
                out = Color{c[0], c[1], c[2], c[3]};
                return;
            }
        }
        ctx.Error(fmt::format("expected a colour \"#rrggbb\" or \"#rrggbbaa\", got \"{}\"", s));
        return;
    }
    // List channels are taken as written, not divided by 255: full red is [1, 0, 0]. With three
    // numbers c[3] keeps its 1, so the colour is opaque.
    if (node.IsArray() && (node.GetSize() == 3 || node.GetSize() == 4)) {
        float c[4] = {0, 0, 0, 1};
        if (ReadFloats(node, c, node.GetSize(), ctx)) out = Color{c[0], c[1], c[2], c[3]};
        return;
    }
    ctx.Error(
        fmt::format("expected a colour (\"#rrggbb\" or [r, g, b, a]), got {}", node.Describe()));
}

// A string is matched against the registered names; anything else goes to the integer reader, so a
// number is not compared with the enum's values.
void ReadEnum(const DataNode& node, int& out, std::type_index type, LoadContext& ctx) {
    const EnumInfo* info = TypeRegistry::Get().FindEnum(type);
    if (node.IsString()) {
        if (info && info->Parse(node.GetString(), out)) return;
        std::string names;
        if (info) {
            for (const auto& [n, v] : info->values) names += (names.empty() ? "" : ", ") + n;
        }
        ctx.Error(fmt::format("\"{}\" is not one of: {}", node.GetString(), names));
        return;
    }
    ReadValue(node, out, ctx);
}

// record is untyped memory, so type must be the type it really has: the TypeInfo found by it
// decides how the fields are written.
void ReadRecord(const DataNode& node, void* record, std::type_index type, LoadContext& ctx) {
    const TypeInfo* info = TypeRegistry::Get().Find(type);
    if (!info) {
        ctx.Error(fmt::format("internal: record type {} is not registered", type.name()));
        return;
    }
    info->ReadFields(record, node, ctx);
}

// assign runs at once for null and for assets, but later for entities and components, so it must
// own or be outlived by what it captures. After an error reported here it is not called and the
// field keeps its value. field names the place a pending reference writes to, which lets ReadEvent
// drop it by that address.
void ReadReference(const DataNode& node, RefTarget target, std::type_index type, const void* field,
                   std::function<void(Object*)> assign, LoadContext& ctx) {
    if (node.IsNull()) {
        assign(nullptr);
        return;
    }
    const TypeInfo* required = TypeRegistry::Get().Find(type);
    if (target == RefTarget::Asset) {
        std::string path;
        if (node.IsString()) {
            path = node.GetString();
        } else if (node.IsObject() && node.Find("asset") && node.Find("asset")->IsString()) {
            path = node.Find("asset")->GetString();
        } else {
            ctx.Error(fmt::format("expected an asset path {{\"asset\": \"...\"}}, got {}",
                                  node.Describe()));
            return;
        }
        std::string reason;
        if (!Resources::IsSafeRelativePath(path, reason)) {
            ctx.Error(fmt::format("asset path \"{}\" {}", path, reason));
            return;
        }
        Asset* asset = Resources::Get().Load(path);
        if (!asset) {
            const std::string& why = Resources::Get().GetLastError();
            ctx.Error(fmt::format("asset \"{}\": {}", path, why.empty() ? "was not found" : why));
            return;
        }
        // An asset without type info cannot be shown to match, so it is refused like one of the
        // wrong type; a subclass of the required type passes.
        if (required && (!asset->GetTypeInfo() || !asset->GetTypeInfo()->IsA(*required))) {
            ctx.Error(fmt::format("asset \"{}\" is a {}, expected a {}", path, asset->GetTypeName(),
                                  required->GetName()));
            return;
        }
        assign(asset);
        return;
    }
    if (!node.IsObject() || !node.Find("ref") || !node.Find("ref")->IsString()) {
        ctx.Error(fmt::format("expected a reference {{\"ref\": \"Path/To/Entity\"}}, got {}",
                              node.Describe()));
        return;
    }
    for (const auto& [k, v] : node.GetMembers()) {
        if (k != "ref" && k != "component") {
            ctx.Error(fmt::format("unknown key \"{}\" in a reference", k));
            return;
        }
    }
    ctx.DeferReference(node, target == RefTarget::Entity ? nullptr : required, field,
                       std::move(assign));
}

namespace {

// One argument as written in a listener: a constant, or the event's own argument.
struct WrittenArg {
    DataNode node;
    bool fromEvent = false;
};

// Whether a written constant can be an argument of that kind (for choosing an overload).
bool Fits(const WrittenArg& w, const OpArg& arg, ValueKind eventKind) {
    // An Int event may feed a Float argument, but not the reverse, which could lose a fraction.
    if (w.fromEvent) {
        return arg.kind == eventKind ||
               (arg.kind == ValueKind::Float && eventKind == ValueKind::Int);
    }
    switch (arg.kind) {
        case ValueKind::None:
            return false;
        case ValueKind::Bool:
            return w.node.IsBool();
        case ValueKind::Int:
            // A string fits only an enum, as the name of a value. Just the node's kind counts
            // here: whether a number is whole is left to ReadValue.
            return w.node.IsNumber() || (arg.isEnum && w.node.IsString());
        case ValueKind::Float:
            return w.node.IsNumber();
        case ValueKind::String:
            return w.node.IsString();
        case ValueKind::Object:
            return w.node.IsObject() || w.node.IsNull();
    }
    return false;
}

std::string KindList(const OpInfo& op) {
    std::string out;
    for (const OpArg& a : op.args) {
        if (!out.empty()) out += ", ";
        out += ToString(a.kind);
    }
    return out;
}

// The overload of name that takes the written arguments: the first of the right arity whose
// argument kinds fit, else the first of the right arity, else none.
const OpInfo* ChooseOp(const std::vector<const OpInfo*>& ops,
                       const std::vector<WrittenArg>& written, ValueKind eventKind) {
    // Returned when no overload's kinds fit, so that reading the arguments can report the exact
    // mismatch; null is left to mean that no overload takes this many.
    const OpInfo* sameArity = nullptr;
    for (const OpInfo* op : ops) {
        if (op->GetArity() != written.size()) continue;
        if (!sameArity) sameArity = op;
        bool fits = true;
        for (std::size_t i = 0; i < written.size() && fits; ++i)
            fits = Fits(written[i], op->args[i], eventKind);
        if (fits) return op;
    }
    return sameArity;
}

// Reads a constant argument of kind arg into a value handed to assign (object references
// are resolved later, like every reference).
void ReadConstant(const DataNode& node, const OpArg& arg, std::function<void(Value)> assign,
                  LoadContext& ctx) {
    // When a bool, number or string cannot be read, the error is reported and the default set here
    // is still handed over, so the slot gets a value of the right kind.
    switch (arg.kind) {
        case ValueKind::None:
            return;
        case ValueKind::Bool: {
            bool b = false;
            ReadValue(node, b, ctx);
            assign(Value(b));
            return;
        }
        case ValueKind::Int: {
            int v = 0;
            if (arg.isEnum) {
                ReadEnum(node, v, arg.type, ctx);
            } else {
                ReadValue(node, v, ctx);
            }
            assign(Value(v));
            return;
        }
        case ValueKind::Float: {
            float v = 0;
            ReadValue(node, v, ctx);
            assign(Value(v));
            return;
        }
        case ValueKind::String: {
            std::string v;
            ReadValue(node, v, ctx);
            assign(Value(v));
            return;
        }
        case ValueKind::Object: {
            const TypeInfo* want = TypeRegistry::Get().Find(arg.type);
            // An unregistered type is treated as an entity reference. Entity and component
            // references are deferred once more, so assign may run after this function has
            // returned; the lambda below therefore holds its own copy of it.
            RefTarget kind = !want || want->GetName() == "Entity" ? RefTarget::Entity
                             : want->IsAsset()                    ? RefTarget::Asset
                                                                  : RefTarget::Component;
            // Read while the listeners' targets are resolved, after every "set": nothing can
            // read the place again, so it goes unnamed.
            ReadReference(
                node, kind, arg.type, nullptr, [assign](Object* o) { assign(Value(o)); }, ctx);
            return;
        }
    }
}

}  // namespace

void ReadEvent(const DataNode& node, GameEventBase& event, ValueKind argKind,
               std::type_index argType, LoadContext& ctx) {
    // Returning before the clear keeps the event's present listeners when the node is not a list.
    if (!node.IsArray()) {
        ctx.Error(fmt::format("expected a list of listeners, got {}", node.Describe()));
        return;
    }
    // Listeners written before (a template's, under an instance's "set") go with their
    // targets still to be found.
    ctx.ForgetReferencesInto(&event);
    // Pending call-backs hold indices into this list, so they had to be dropped first: an old one
    // would otherwise fill the slot of a new listener.
    event.GetPersistentCalls().clear();
    for (std::size_t i = 0; i < node.GetSize(); ++i) {
        const DataNode& item = node.At(i);
        LoadPlace place(ctx, "[" + std::to_string(i) + "]");
        if (!item.IsObject()) {
            ctx.Error(fmt::format("expected a listener object, got {}", item.Describe()));
            continue;
        }
        const DataNode* target = item.Find("target");
        const DataNode* call = item.Find("call");
        if (!target || !target->IsString() || !call || !call->IsString()) {
            ctx.Error(
                "a listener needs \"target\" (an entity path) and \"call\" (an operation name)");
            continue;
        }
        for (const auto& [k, v] : item.GetMembers()) {
            if (k != "target" && k != "component" && k != "call" && k != "arg" && k != "args" &&
                k != "eventArg") {
                ctx.Error(fmt::format("unknown key \"{}\" in a listener", k));
            }
        }
        const DataNode* arg = item.Find("arg");
        const DataNode* args = item.Find("args");
        const DataNode* eventArg = item.Find("eventArg");
        bool fromEvent = false;
        if (eventArg) {
            if (!eventArg->IsBool()) {
                ctx.Error("\"eventArg\" must be true or false");
                continue;
            }
            fromEvent = eventArg->GetBool();
        }
        // fromEvent is the flag's value, so "eventArg": false counts as absent and may stand
        // beside "arg". With none of the three the listener passes no arguments.
        if (int(arg != nullptr) + int(args != nullptr) + int(fromEvent) > 1) {
            ctx.Error("a listener takes one of \"arg\", \"args\" and \"eventArg\"");
            continue;
        }
        // The arguments as written; "args" lists constants and {"eventArg": true} entries.
        std::vector<WrittenArg> written;
        bool list = args != nullptr;
        if (arg) written.push_back({*arg, false});
        if (fromEvent) written.push_back({DataNode(), true});
        if (args) {
            if (!args->IsArray() || args->GetSize() < 2 || args->GetSize() > 3) {
                ctx.Error("\"args\" must be a list of two or three arguments");
                continue;
            }
            bool ok = true;
            for (std::size_t a = 0; a < args->GetSize(); ++a) {
                const DataNode& entry = args->At(a);
                // An object holding "eventArg" is the marker for the event's value; other objects,
                // such as {"ref": ...}, are constants. [5, {"eventArg": true}] becomes the
                // constant 5 followed by the event's value.
                const DataNode* ev = entry.IsObject() ? entry.Find("eventArg") : nullptr;
                if (ev) {
                    if (!ev->IsBool() || !ev->GetBool() || entry.GetMembers().size() != 1) {
                        ctx.Error(
                            fmt::format("args[{}]: the event's argument is written "
                                        "{{\"eventArg\": true}}",
                                        a));
                        ok = false;
                    }
                    written.push_back({DataNode(), true});
                } else {
                    written.push_back({entry, false});
                }
            }
            if (!ok) continue;
        }
        // Taken from the list's size, not from i, as skipped listeners get no slot: if item 0 is
        // bad, item 1 gets slot 0. Pushing the empty slot now keeps the calls in written order,
        // whatever order their targets are resolved in.
        std::size_t index = event.GetPersistentCalls().size();
        event.GetPersistentCalls().push_back(PersistentCall());
        DataNode refNode = DataNode::MakeObject();
        refNode.Set("ref", *target);
        if (const DataNode* comp = item.Find("component")) refNode.Set("component", *comp);
        std::string opName = call->GetString();
        GameEventBase* ev = &event;
        LoadContext* pctx = &ctx;
        // The loop's locals are gone when this runs, so written and opName are captured by value;
        // arg is a copied pointer that is only compared with null. The slot is found again by
        // index, because later push_backs may move the list's elements.
        ctx.DeferReference(refNode, nullptr, &event, [=](Object* obj) {
            const TypeInfo* type = obj ? obj->GetTypeInfo() : nullptr;
            std::vector<const OpInfo*> ops;
            if (type) {
                for (const OpInfo* op : type->FindOps(opName)) {
                    if (op->call || op->callWithArgs) ops.push_back(op);
                }
            }
            // A missing target or one without type info ends here too, since ops then stays empty.
            if (ops.empty()) {
                pctx->Error(fmt::format("{} has no operation \"{}\"",
                                        type ? type->GetName() : "target", opName));
                return;
            }
            const OpInfo* op = ChooseOp(ops, written, argKind);
            if (!op) {
                // No overload has the written count, so the message describes the first. If that
                // one takes none, some were written, or ChooseOp would have returned it.
                const OpInfo& first = *ops[0];
                if (first.GetArity() == 0) {
                    pctx->Error(fmt::format("operation \"{}\" takes no argument", opName));
                } else if (written.empty() && first.GetArity() == 1) {
                    pctx->Error(fmt::format("operation \"{}\" needs an argument ({}): add \"arg\"",
                                            opName, ToString(first.argKind)));
                } else {
                    pctx->Error(fmt::format(
                        "operation \"{}\" takes {} argument{} ({}), got {}{}", opName,
                        first.GetArity(), first.GetArity() == 1 ? "" : "s", KindList(first),
                        written.size(), first.GetArity() > 1 ? ": list them in \"args\"" : ""));
                }
                return;
            }
            PersistentCall& slot = ev->GetPersistentCalls()[index];
            slot.target = obj->GetSlot();
            slot.op = op;
            // Sized before the loop because plain values and assets are assigned during it,
            // straight into args[a].
            if (list) slot.args.resize(written.size());
            slot.mode = list             ? PersistentCall::ArgMode::List
                        : fromEvent      ? PersistentCall::ArgMode::EventArgument
                        : arg != nullptr ? PersistentCall::ArgMode::Constant
                                         : PersistentCall::ArgMode::None;
            for (std::size_t a = 0; a < written.size(); ++a) {
                const OpArg& want = op->args[a];
                if (written[a].fromEvent) {
                    // ChooseOp may have settled for the count alone, so the event's kind is tested
                    // again; for constants, reading them reports a mismatch.
                    if (!Fits(written[a], want, argKind)) {
                        pctx->Error(
                            fmt::format("operation \"{}\" takes {}, but the event passes {}",
                                        opName, ToString(want.kind), ToString(argKind)));
                    }
                    if (list) slot.args[a].fromEvent = true;
                    continue;
                }
                ReadConstant(
                    written[a].node, want,
                    [ev, index, a, list](Value v) {
                        PersistentCall& pc = ev->GetPersistentCalls()[index];
                        (list ? pc.args[a].constant : pc.constant) = std::move(v);
                    },
                    *pctx);
            }
        });
    }
    (void)argType;
}

// Copies the persistent calls only; listeners connected at run time are not carried over. The
// copied calls still name src's objects, so targets and object constants, single or listed, go
// through Remap; without it a clone's event would act on the original's objects.
void CopyEvent(const GameEventBase& src, GameEventBase& dst, const CloneContext& ctx) {
    dst.GetPersistentCalls() = src.GetPersistentCalls();
    for (PersistentCall& pc : dst.GetPersistentCalls()) {
        pc.target = RemapSlot(pc.target, ctx);
        if (pc.constant.GetKind() == ValueKind::Object)
            pc.constant = Value(ctx.Remap(pc.constant.GetObject()));
        for (PersistentCall::Arg& a : pc.args) {
            if (a.constant.GetKind() == ValueKind::Object)
                a.constant = Value(ctx.Remap(a.constant.GetObject()));
        }
    }
}

// dst and src must both really be of that type. If it is not registered, dst stays as it is and
// nothing is reported, unlike in ReadRecord.
void CopyRecord(void* dst, const void* src, std::type_index type, const CloneContext& ctx) {
    if (const TypeInfo* info = TypeRegistry::Get().Find(type)) info->CopyFields(dst, src, ctx);
}

SlotPtr RemapSlot(const SlotPtr& slot, const CloneContext& ctx) {
    Object* o = slot.Get();
    // An empty slot, or one whose object is gone, has nothing to remap and is copied as it is.
    if (!o) return slot;
    Object* mapped = ctx.Remap(o);
    // When Remap gives back the same object, the clone shares that target with the original.
    return mapped == o ? slot : mapped->GetSlot();
}

}  // namespace nw
