#include "platform/ui/UISoundManager.h"

namespace nw {

void UISoundManager::PlayClick() {
    GetClickRequested().Invoke();
}

GameEvent& UISoundManager::GetClickRequested() {
    static GameEvent event;
    return event;
}

}  // namespace nw
