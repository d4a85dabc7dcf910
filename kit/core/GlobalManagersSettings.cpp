/*
 * Supplies the description text of the managers group's settings module, written as adjacent
 * literals that the language joins into one string.
 */
#include "kit/core/GlobalManagersSettings.h"

namespace nw {

std::string GlobalManagersSettings::GetDescription() const {
    return "The \"GlobalManagers\" entity holds, as its children, all the extra managers that "
           "Velno Kit does not handle; it is instantiated automatically whenever the game runs "
           "and is not destroyed on scene switches, so the managers are present in all scenes.";
}

}  // namespace nw
