/*
 * Keeps one resolver and one hit test for the whole process; setting replaces the previous one,
 * and a query with nothing installed answers none or false.
 */
#include "platform/input/UiHooks.h"

namespace nw {

namespace {
struct Hooks {
    UiHooks::NameResolver resolver;
    UiHooks::HitTest hitTest;
};
// Built on first use, so installing a hook does not depend on static initialization order.
Hooks& GetHooks() {
    static Hooks hooks;
    return hooks;
}
}  // namespace

void UiHooks::SetNameResolver(NameResolver resolver) {
    GetHooks().resolver = std::move(resolver);
}

void UiHooks::SetHitTest(HitTest hitTest) {
    GetHooks().hitTest = std::move(hitTest);
}

std::optional<Vector2> UiHooks::ResolveName(const std::string& name) {
    const Hooks& h = GetHooks();
    if (!h.resolver) return std::nullopt;
    return h.resolver(name);
}

bool UiHooks::IsOverUi(const Vector2& screenPoint) {
    const Hooks& h = GetHooks();
    return h.hitTest ? h.hitTest(screenPoint) : false;
}

}  // namespace nw
