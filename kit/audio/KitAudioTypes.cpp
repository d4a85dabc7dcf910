/*
 * Describes the audio kit's types to the type registry by name, with the fields and operations
 * that can be reached through it. The types they build on are registered first, then the audio
 * source and its pool, the sound-effect records and the components. A static flag makes repeated
 * calls return early.
 */
#include "kit/audio/KitAudioTypes.h"

#include "kit/audio/MotionToSound.h"
#include "kit/audio/SFXClip.h"
#include "kit/audio/SFXClips.h"
#include "kit/audio/SFXMuteFollower.h"
#include "kit/audio/UIClickSound.h"
#include "kit/audio/VelnoAudioSource.h"
#include "kit/audio/VelnoAudioSourcePool.h"
#include "kit/core/KitCoreTypes.h"
#include "kit/motion/KitMotionTypes.h"
#include "kit/utilities/KitUtilitiesTypes.h"
#include "platform/audio/AudioTypes.h"
#include "platform/core/TypeBuilder.h"

namespace nw {

void RegisterKitAudioTypes() {
    static bool done = false;
    if (done) return;
    // Set before the work starts, so a nested call made by one of the registrations below would
    // return instead of registering twice.
    done = true;
    // Component, AudioClip, AudioSource and FloatRange must exist before the types using them.
    RegisterAudioTypes();
    RegisterKitUtilitiesTypes();
    RegisterKitMotionTypes();
    RegisterKitCoreTypes();

    // The platform source is a field so that a cloned pool unit refers to its own source.
    RegisterType<VelnoAudioSource, Component>("VelnoAudioSource")
        .Field("myAS", &VelnoAudioSource::myAS)
        .Field("OnCompleted", &VelnoAudioSource::OnCompleted)
        .Field("OnStopped", &VelnoAudioSource::OnStopped)
        .Field("OnStartedStopping", &VelnoAudioSource::OnStartedStopping)
        .Op("Stop", &VelnoAudioSource::Stop)
        .Op("SetIsMuted", &VelnoAudioSource::SetIsMuted);
    RegisterDynamicPool<VelnoAudioSource, VelnoAudioSourcePool>("VelnoAudioSourcePool");

    // The sound-effect records are registered without a Component base, unlike the types that live
    // on entities. Both carry the same four ranges and differ in holding one clip or a collection
    // of them.
    RegisterType<SFXClip>("SFXClip")
        .Field("Clip", &SFXClip::Clip)
        .Field("VolumeRange", &SFXClip::VolumeRange)
        .Field("PitchRange", &SFXClip::PitchRange)
        .Field("FadeInDurationRange", &SFXClip::FadeInDurationRange)
        .Field("DelayRange", &SFXClip::DelayRange);
    RegisterType<SFXClips>("SFXClips")
        .Field("Clips", &SFXClips::Clips)
        .Field("VolumeRange", &SFXClips::VolumeRange)
        .Field("PitchRange", &SFXClips::PitchRange)
        .Field("FadeInDurationRange", &SFXClips::FadeInDurationRange)
        .Field("DelayRange", &SFXClips::DelayRange);

    // Registered by name alone: it exposes no fields or operations.
    RegisterType<SFXMuteFollower, Component>("SFXMuteFollower");
    RegisterType<UIClickSound, Component>("UIClickSound")
        .Field("clip", &UIClickSound::clip)
        .Field("volume", &UIClickSound::volume);

    // These members are private and reachable because MotionToSound names this function as a
    // friend, so moving the registration into another function needs a new friend declaration. The
    // audio source and the running state are not exposed; Awake looks the source up on the entity.
    RegisterType<MotionToSound, Component>("MotionToSound")
        .Field("minimumMotionThreshold", &MotionToSound::minimumMotionThreshold)
        .Field("minimumTimeToStop", &MotionToSound::minimumTimeToStop)
        .Field("pitchRange", &MotionToSound::pitchRange)
        .Field("volumeRange", &MotionToSound::volumeRange)
        .Field("maximumChangeInMotion", &MotionToSound::maximumChangeInMotion)
        .Field("minimumTimeToLowerPitchVolume", &MotionToSound::minimumTimeToLowerPitchVolume)
        .Field("endClip", &MotionToSound::endClip)
        .Field("endClipVolume", &MotionToSound::endClipVolume)
        .Field("endClipPitch", &MotionToSound::endClipPitch)
        .Op("Activate", &MotionToSound::Activate)
        .Op("End", &MotionToSound::End);
}

}  // namespace nw
