#pragma once
// Generation-checked reference to one voice of an AudioDevice.

#include "platform/base/Handle.h"

namespace nw {

// Names one voice of an AudioDevice; stale once the voice is destroyed.
struct AudioVoiceHandleTag;
using AudioVoiceHandle = Handle<AudioVoiceHandleTag>;

}  // namespace nw
