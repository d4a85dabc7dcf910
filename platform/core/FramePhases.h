#pragma once
// The per-frame and trigger call-backs a component type declares. The engine calls
// FixedUpdate, Update and LateUpdate, and the physics its trigger call-backs, only on
// components whose type declares them (itself or through a base other than Component), so
// the many components without them cost nothing each frame or step.

#include <cstdint>
#include <type_traits>

namespace nw {

class Collider;
class Component;

enum FramePhase : std::uint8_t {
    kFixedUpdatePhase = 1,
    kUpdatePhase = 2,
    kLateUpdatePhase = 4,
    kTriggerEnterPhase = 8,
    kTriggerStayPhase = 16,
    kTriggerExitPhase = 32,
    kAllFramePhases = 63,
};

namespace frame_phases_detail {
// bit when the member named by Member is declared below Component (or is an overload set).
template <auto Member, class Inherited>
constexpr std::uint8_t Declared(std::uint8_t bit) {
    return std::is_same_v<decltype(Member), Inherited> ? 0 : bit;
}
}  // namespace frame_phases_detail

// The phases T (a component type) declares. A name that does not resolve to a single member
// function (an overload set) counts as declared.
template <class T>
constexpr std::uint8_t FramePhasesOf() {
    using frame_phases_detail::Declared;
    using Frame = void (Component::*)();
    using Trigger = void (Component::*)(Collider&);
    std::uint8_t phases = 0;
    if constexpr (requires { &T::FixedUpdate; }) {
        phases |= Declared<&T::FixedUpdate, Frame>(kFixedUpdatePhase);
    } else {
        phases |= kFixedUpdatePhase;
    }
    if constexpr (requires { &T::Update; }) {
        phases |= Declared<&T::Update, Frame>(kUpdatePhase);
    } else {
        phases |= kUpdatePhase;
    }
    if constexpr (requires { &T::LateUpdate; }) {
        phases |= Declared<&T::LateUpdate, Frame>(kLateUpdatePhase);
    } else {
        phases |= kLateUpdatePhase;
    }
    if constexpr (requires { &T::OnTriggerEnter; }) {
        phases |= Declared<&T::OnTriggerEnter, Trigger>(kTriggerEnterPhase);
    } else {
        phases |= kTriggerEnterPhase;
    }
    if constexpr (requires { &T::OnTriggerStay; }) {
        phases |= Declared<&T::OnTriggerStay, Trigger>(kTriggerStayPhase);
    } else {
        phases |= kTriggerStayPhase;
    }
    if constexpr (requires { &T::OnTriggerExit; }) {
        phases |= Declared<&T::OnTriggerExit, Trigger>(kTriggerExitPhase);
    } else {
        phases |= kTriggerExitPhase;
    }
    return phases;
}

}  // namespace nw
