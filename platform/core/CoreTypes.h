#pragma once
// Registers the object model's own types (Object, Entity, Component, Asset,
// EntityTemplate) with the reflection registry. Safe to call more than once.

namespace nw {

void RegisterCoreTypes();

}  // namespace nw
