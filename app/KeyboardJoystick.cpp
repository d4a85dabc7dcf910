#include "app/KeyboardJoystick.h"

#include "platform/input/PointerSource.h"

namespace nw {

namespace {

enum KeyBit : std::uint8_t {
    kUp = 1 << 0,
    kDown = 1 << 1,
    kLeft = 1 << 2,
    kRight = 1 << 3,
    kW = 1 << 4,
    kS = 1 << 5,
    kA = 1 << 6,
    kD = 1 << 7,
};

std::uint8_t BitOf(WindowKey key) {
    switch (key) {
        case WindowKey::Up:
            return kUp;
        case WindowKey::Down:
            return kDown;
        case WindowKey::Left:
            return kLeft;
        case WindowKey::Right:
            return kRight;
        case WindowKey::W:
            return kW;
        case WindowKey::S:
            return kS;
        case WindowKey::A:
            return kA;
        case WindowKey::D:
            return kD;
        default:
            return 0;
    }
}

// The shipped joystick's knob travels 1/16 of the screen width (half of base minus knob, the
// base being a quarter of the width); a fifth of the width is well past that, so keys give
// full deflection whatever the joystick's sizes are close to.
constexpr float kReachToWidth = 0.2f;

}  // namespace

bool KeyboardJoystick::SetKey(WindowKey key, bool down) {
    const std::uint8_t bit = BitOf(key);
    if (!bit) return false;
    if (down) {
        keys_ |= bit;
    } else {
        keys_ &= static_cast<std::uint8_t>(~bit);
    }
    return true;
}

Vector2 KeyboardJoystick::GetDirection() const {
    Vector2 d(0);
    if (keys_ & (kUp | kW)) d.y += 1;
    if (keys_ & (kDown | kS)) d.y -= 1;
    if (keys_ & (kRight | kD)) d.x += 1;
    if (keys_ & (kLeft | kA)) d.x -= 1;
    const float length = glm::length(d);
    return length > 0 ? d / length : d;
}

Vector2 KeyboardJoystick::GetPressPoint(int width, int height) {
    // The committed scenarios press here too: below the middle, clear of the HUD.
    return Vector2(0.5f * static_cast<float>(width), 0.3125f * static_cast<float>(height));
}

void KeyboardJoystick::Update(PointerSource& source, bool pointerHeld, int width, int height) {
    if (pointerHeld) return;
    const Vector2 direction = GetDirection();
    if (direction == Vector2(0)) {
        Release(source);
        return;
    }
    if (!steering_) {
        origin_ = GetPressPoint(width, height);
        target_ = origin_;
        source.PushDown(origin_, PointerKind::Touch);
        steering_ = true;
    }
    const Vector2 target = origin_ + direction * (kReachToWidth * static_cast<float>(width));
    if (target != target_) {
        target_ = target;
        source.PushMove(target_, PointerKind::Touch);
    }
}

void KeyboardJoystick::Release(PointerSource& source) {
    if (!steering_) return;
    source.PushUp(target_, PointerKind::Touch);
    steering_ = false;
}

}  // namespace nw
