#pragma once
// Implemented by components of 3D objects that want to know when the pointer stops hovering
// over them (ZPointerEventSystem3D calls it).

namespace nw {

class IZPointerExit {
public:
    virtual ~IZPointerExit() = default;
    // The pointer's ray left this object this frame.
    virtual void OnZPointerExit() = 0;
};

}  // namespace nw
