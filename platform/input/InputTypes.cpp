/*
 * Registers the pointer kinds and touch phases by name and number, core types first; a second call
 * returns at once, and the numbers must equal the enumerators' values.
 */
#include "platform/input/InputTypes.h"

#include "platform/core/CoreTypes.h"
#include "platform/core/TypeBuilder.h"
#include "platform/input/PointerKind.h"
#include "platform/input/TouchPhase.h"

namespace nw {

void RegisterInputTypes() {
    static bool done = false;
    if (done) return;
    done = true;
    RegisterCoreTypes();
    RegisterEnum<PointerKind>("PointerKind", {{"Touch", 0}, {"Mouse", 1}});
    RegisterEnum<TouchPhase>(
        "TouchPhase",
        {{"Began", 0}, {"Moved", 1}, {"Stationary", 2}, {"Ended", 3}, {"Canceled", 4}});
}

}  // namespace nw
