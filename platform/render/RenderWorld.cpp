/*
 * Creates the process-wide registry on the first call to Get.
 */
#include "platform/render/RenderWorld.h"

namespace nw {

RenderWorld& RenderWorld::Get() {
    static RenderWorld world;
    return world;
}

}  // namespace nw
