#pragma once
// The per-frame call-backs a component type declares. The engine calls FixedUpdate, Update
// and LateUpdate only on components whose type declares them (itself or through a base other
// than Component), so the many components without them cost nothing each frame.

#include <cstdint>
#include <type_traits>

namespace nw {

class Component;

enum FramePhase : std::uint8_t {
    kFixedUpdatePhase = 1,
    kUpdatePhase = 2,
    kLateUpdatePhase = 4,
    kAllFramePhases = kFixedUpdatePhase | kUpdatePhase | kLateUpdatePhase,
};

// The phases T (a component type) declares. A name that does not resolve to a single member
// function (an overload set) counts as declared.
template <class T>
constexpr std::uint8_t FramePhasesOf() {
    using Inherited = void (Component::*)();
    std::uint8_t phases = 0;
    if constexpr (requires { &T::FixedUpdate; }) {
        if constexpr (!std::is_same_v<decltype(&T::FixedUpdate), Inherited>) {
            phases |= kFixedUpdatePhase;
        }
    } else {
        phases |= kFixedUpdatePhase;
    }
    if constexpr (requires { &T::Update; }) {
        if constexpr (!std::is_same_v<decltype(&T::Update), Inherited>) phases |= kUpdatePhase;
    } else {
        phases |= kUpdatePhase;
    }
    if constexpr (requires { &T::LateUpdate; }) {
        if constexpr (!std::is_same_v<decltype(&T::LateUpdate), Inherited>) {
            phases |= kLateUpdatePhase;
        }
    } else {
        phases |= kLateUpdatePhase;
    }
    return phases;
}

}  // namespace nw
