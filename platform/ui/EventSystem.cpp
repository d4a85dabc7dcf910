/*
 * Answers pointer queries by combining the current UI subsystem's hit result with the kind of
 * pointer in use. The subsystem is looked up on every call, so no pointer to it is kept.
 */
#include "platform/ui/EventSystem.h"

#include "platform/input/Input.h"
#include "platform/ui/UISubsystem.h"

namespace nw {

bool EventSystem::HasCurrent() {
    return UISubsystem::GetCurrent() != nullptr;
}

bool EventSystem::IsPointerOverGameObject() {
    UISubsystem* ui = UISubsystem::GetCurrent();
    return ui && Input::GetPointerKind() == PointerKind::Mouse && ui->IsPointerOverRaycastTarget();
}

bool EventSystem::IsPointerOverGameObject(int fingerId) {
    UISubsystem* ui = UISubsystem::GetCurrent();
    return ui && fingerId == 0 && Input::GetTouchCount() > 0 && ui->IsPointerOverRaycastTarget();
}

bool EventSystem::IsPointerOverUI() {
    if (!HasCurrent()) return false;
    if (IsPointerOverGameObject()) return true;
    for (int i = 0; i < Input::GetTouchCount(); ++i) {
        const Touch t = Input::GetTouch(i);
        // Only finger 0 can pass the inner test, so a second touch that begins over UI doesn't
        // count.
        if (t.phase == TouchPhase::Began && IsPointerOverGameObject(t.fingerId)) return true;
    }
    return false;
}

}  // namespace nw
