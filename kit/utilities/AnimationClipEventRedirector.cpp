/*
 * Gives ten numbered events two ways in: the EventN methods invoke their member directly, while
 * GetEvent finds the same member by name, so listeners added through either the member or the
 * returned pointer hear the same calls.
 */
#include "kit/utilities/AnimationClipEventRedirector.h"

namespace nw {

AnimationClipEventRedirector::AnimationClipEventRedirector() {
    // The order sets the numbering: index 0 becomes "Event1" and index 9 "Event10".
    GameEvent* events[] = {&OnEvent1, &OnEvent2, &OnEvent3, &OnEvent4, &OnEvent5,
                           &OnEvent6, &OnEvent7, &OnEvent8, &OnEvent9, &OnEvent10};
    eventsDic.reserve(10);
    // The table stores addresses of this object's own members, so its pointers are valid only
    // while this object exists.
    for (int i = 0; i < 10; ++i) eventsDic.emplace("Event" + std::to_string(i + 1), events[i]);
}

void AnimationClipEventRedirector::Event1() {
    OnEvent1.Invoke();
}
void AnimationClipEventRedirector::Event2() {
    OnEvent2.Invoke();
}
void AnimationClipEventRedirector::Event3() {
    OnEvent3.Invoke();
}
void AnimationClipEventRedirector::Event4() {
    OnEvent4.Invoke();
}
void AnimationClipEventRedirector::Event5() {
    OnEvent5.Invoke();
}
void AnimationClipEventRedirector::Event6() {
    OnEvent6.Invoke();
}
void AnimationClipEventRedirector::Event7() {
    OnEvent7.Invoke();
}
void AnimationClipEventRedirector::Event8() {
    OnEvent8.Invoke();
}
void AnimationClipEventRedirector::Event9() {
    OnEvent9.Invoke();
}
void AnimationClipEventRedirector::Event10() {
    OnEvent10.Invoke();
}

GameEvent* AnimationClipEventRedirector::GetEvent(const std::string& eventName) {
    auto it = eventsDic.find(eventName);
    return it == eventsDic.end() ? nullptr : it->second;
}

}  // namespace nw
