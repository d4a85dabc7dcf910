#pragma once
// Implemented by components of 3D objects that want to know when the pointer starts
// hovering over them (ZPointerEventSystem3D calls it).

namespace nw {

class IZPointerEnter {
public:
    virtual ~IZPointerEnter() = default;
    // The pointer's ray reached this object this frame.
    virtual void OnZPointerEnter() = 0;
};

}  // namespace nw
