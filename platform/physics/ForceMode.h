#pragma once
// How Rigidbody::AddForce interprets its vector; registered for level data.

namespace nw {

enum class ForceMode {
    Force = 0,           // a force in newtons acting over the next physics step
    Impulse = 1,         // an instant change of momentum (newton seconds)
    VelocityChange = 2,  // an instant change of velocity, whatever the mass
};

}  // namespace nw
