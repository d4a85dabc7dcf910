/*
 * Plays voices through OpenAL, with one AL source per voice, either on an output device or on a
 * loopback device whose mix goes to a WAV file. Create loads the library, opens device and context
 * and only then builds the object around a finished Impl. AudioVoiceSettings checks and remembers
 * a value before it goes on to the AL source. Voices of the same clip share one uploaded buffer
 * from a cache. Update does work only while capturing, since an output device plays by its own
 * clock.
 */
#include "platform/audio/OpenALAudioDevice.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <vector>

#include "platform/audio/AudioVoiceSettings.h"
#include "platform/audio/OpenALConversions.h"
#include "platform/audio/OpenALLibrary.h"
#include "platform/audio/WavFileWriter.h"
#include "platform/base/Log.h"
#include "platform/base/SlotArray.h"

namespace nw {

namespace {

// Has to agree with ALC_STEREO_SOFT in Create: the loopback device writes this many samples per
// frame into renderBuffer.
constexpr int kCaptureChannels = 2;
// Most frames rendered in one call. renderBuffer is sized for exactly this many, so Render must
// not ask for more.
constexpr int kRenderChunkFrames = 4096;
// A stalled frame (debugger, long load) must not turn into minutes of rendered audio.
constexpr double kMaxRenderSeconds = 10.0;

// OpenAL's functions; only reached once Create has loaded the library.
const openal::Api& Al() {
    return openal::Get();
}

// error may be null; the text is then dropped.
bool SetError(std::string* error, const std::string& text) {
    if (error) *error = text;
    return false;
}

}  // namespace

// Owns the AL device, context, sources and buffers. Create relies on the destructor to undo a
// half-finished setup, because its early returns simply drop the Impl, so handles must stay null
// until the step that makes them has succeeded.
struct OpenALAudioDevice::Impl {
    struct Voice {
        ALuint source = 0;
        // Shared ownership keeps the clip from expiring, and so keeps PruneBuffers from deleting a
        // buffer that this source still uses.
        std::shared_ptr<const AudioClipData> clip;
        AudioVoiceSettings settings;
        // Position a stopped voice starts from; AL only reports offsets of active sources.
        float startTime = 0.0f;
    };
    struct CachedBuffer {
        // Weak, so the cache does not hold clips in memory; its expiry is the sign that the buffer
        // can go.
        std::weak_ptr<const AudioClipData> clip;
        ALuint buffer = 0;
    };

    ALCdevice* device = nullptr;
    ALCcontext* context = nullptr;
    std::string name;

    // WAV capture through the loopback device: rendering follows Update's dt.
    bool capture = false;
    LPALCRENDERSAMPLESSOFT renderSamples = nullptr;
    int captureRate = 0;
    // Fraction of a frame left over by the last Render and carried into the next.
    double pendingFrames = 0.0;
    std::vector<ALshort> renderBuffer;
    WavFileWriter writer;
    std::string capturePath;

    SlotArray<Voice, AudioVoiceHandleTag> voices;
    // Keyed by address, so two clips with equal samples still get a buffer each.
    std::unordered_map<const AudioClipData*, CachedBuffer> buffers;
    float masterVolume = 1.0f;

    // The order matters: AL refuses to delete a buffer that is attached to a source, so sources go
    // first, and the device can close only after its context is gone. No context is current
    // afterwards; other devices bind their own again on their next AL call. A failed close of the
    // WAV file can only be logged, as a destructor has no result.
    ~Impl() {
        if (context) {
            Bind();
            voices.ForEach([&](Voice& v) { FreeSource(v); });
            for (auto& [key, cached] : buffers) Al().DeleteBuffers(1, &cached.buffer);
            Al().cMakeContextCurrent(nullptr);
            Al().cDestroyContext(context);
        }
        // Tested apart from the context because Create can fail after opening the device but
        // before the context exists.
        if (device) Al().cCloseDevice(device);
        if (writer.IsOpen() && !writer.Close()) {
            Log::Error("audio: " + capturePath + ": failed to complete the WAV capture");
        }
    }

    // Several devices may exist (tests); AL calls go to whichever context is current.
    void Bind() const {
        if (Al().cGetCurrentContext() != context) Al().cMakeContextCurrent(context);
    }

    // Besides the lookup this makes the context current, so a caller that gets a voice can go
    // straight on to AL calls. Code that calls AL without a voice has to call Bind itself.
    Voice* Find(AudioVoiceHandle handle) {
        Voice* voice = voices.Get(handle);
        if (voice == nullptr) return nullptr;
        Bind();
        return voice;
    }

    ALint GetState(const Voice& v) const {
        // Keeps this value if the query fails, so a failure reads as neither playing nor paused.
        ALint state = AL_INITIAL;
        Al().GetSourcei(v.source, AL_SOURCE_STATE, &state);
        return state;
    }

    // Detaches the buffer so that it can be deleted later. The fresh Voice drops the clip
    // reference, which lets a later PruneBuffers free the buffer if no one else holds the clip.
    // The slot stays taken until the caller erases it.
    void FreeSource(Voice& v) {
        Al().SourceStop(v.source);
        Al().Sourcei(v.source, AL_BUFFER, 0);
        Al().DeleteSources(1, &v.source);
        v = Voice{};
    }

    // Buffers of clips that no longer exist are unused (a voice keeps its clip alive), so
    // they can be freed; this also stops a new clip at a recycled address matching them.
    void PruneBuffers() {
        for (auto it = buffers.begin(); it != buffers.end();) {
            if (it->second.clip.expired()) {
                Al().DeleteBuffers(1, &it->second.buffer);
                // erase returns the entry after the removed one, so only the other branch advances
                // the iterator.
                it = buffers.erase(it);
            } else {
                ++it;
            }
        }
    }

    // Returns 0 on failure, which AL does not hand out as a buffer name, so CreateVoice can test
    // for it.
    ALuint GetBuffer(const std::shared_ptr<const AudioClipData>& clip) {
        PruneBuffers();
        auto it = buffers.find(clip.get());
        if (it != buffers.end()) return it->second.buffer;

        // AL holds an error until it is read. Without this call an older error would be taken for
        // a failure of GenBuffers.
        Al().GetError();
        ALuint buffer = 0;
        Al().GenBuffers(1, &buffer);
        if (Al().GetError() != AL_NO_ERROR) return 0;
        ALenum format = clip->GetChannels() == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16;
        const std::vector<std::int16_t>& samples = clip->GetSamples();
        // AL rejects empty buffers; one silent frame ends at once just the same.
        std::vector<std::int16_t> silence(clip->GetChannels(), 0);
        const std::vector<std::int16_t>& data = samples.empty() ? silence : samples;
        // AL copies the samples during this call, so the local silence vector may go away
        // afterwards.
        Al().BufferData(buffer, format, data.data(),
                        static_cast<ALsizei>(data.size() * sizeof(std::int16_t)),
                        clip->GetSampleRate());
        ALenum result = Al().GetError();
        if (result != AL_NO_ERROR) {
            Al().DeleteBuffers(1, &buffer);
            Log::Error("audio: cannot upload clip '" + clip->GetName() + "' (AL error " +
                       ALErrorName(result) + ")");
            return 0;
        }
        // Stored only after a successful upload, so a clip that failed is tried again by the next
        // CreateVoice.
        buffers[clip.get()] = CachedBuffer{clip, buffer};
        return buffer;
    }

    // Muting works through the gain alone: the source keeps running, and unmuting sends the
    // remembered volume again.
    void ApplyGain(const Voice& v) { Al().Sourcef(v.source, AL_GAIN, v.settings.GetGain()); }

    void ApplyPlacement(const Voice& v) {
        // Non-spatial voices sit on the listener, which AL then plays without attenuation.
        Al().Sourcei(v.source, AL_SOURCE_RELATIVE, v.settings.spatial ? AL_FALSE : AL_TRUE);
        // The position has to change together with the relative flag. A leftover (10, 0, 0) on a
        // relative source would be heard 10 units away from the listener instead of at it.
        std::array<ALfloat, 3> position =
            v.settings.spatial ? ToAL(v.settings.position) : std::array<ALfloat, 3>{0, 0, 0};
        Al().Sourcefv(v.source, AL_POSITION, position.data());
    }

    // A new source starts with AL's own defaults, which differ from AudioVoiceSettings, for
    // example in the maximum distance, so everything is sent once. Later setters send just the
    // property that changed.
    void ApplyAll(const Voice& v) {
        ApplyGain(v);
        Al().Sourcef(v.source, AL_PITCH, v.settings.pitch);
        Al().Sourcei(v.source, AL_LOOPING, v.settings.loop ? AL_TRUE : AL_FALSE);
        Al().Sourcef(v.source, AL_REFERENCE_DISTANCE, v.settings.minDistance);
        Al().Sourcef(v.source, AL_MAX_DISTANCE, v.settings.maxDistance);
        ApplyPlacement(v);
    }

    // Turns seconds into whole frames and keeps the remainder, so rounding does not add up over a
    // long capture. At 44100 Hz a step of 1/64 second is 689.0625 frames: 689 are rendered and
    // 0.0625 is carried, which yields one extra frame after 16 steps.
    void Render(double seconds) {
        pendingFrames += std::min(seconds, kMaxRenderSeconds) * captureRate;
        auto frames = static_cast<long long>(pendingFrames);
        pendingFrames -= static_cast<double>(frames);
        while (frames > 0) {
            // 10000 frames are rendered as 4096, 4096 and 1808.
            int chunk = static_cast<int>(std::min<long long>(frames, kRenderChunkFrames));
            renderSamples(device, renderBuffer.data(), chunk);
            if (!writer.Write(renderBuffer.data(), static_cast<std::size_t>(chunk))) {
                Log::Error("audio: " + capturePath + ": write failed, capture stopped");
                writer.Close();
                // Update tests this flag, so the error is logged once and later frames skip
                // rendering.
                capture = false;
                return;
            }
            frames -= chunk;
        }
    }
};

// Returns null on failure, with the reason in error if one was passed. A non-empty waveFilePath
// selects the capture path, and deviceName is then not used. The two paths differ in the device,
// the context attributes and the capture state; creating the context is common to both.
std::unique_ptr<AudioDevice> OpenALAudioDevice::Create(const AudioOutputOptions& options,
                                                       std::string* error) {
    std::string loadError;
    // Comes first because every AL call below goes through the loaded function table.
    if (openal::Load(loadError) == nullptr) {
        SetError(error, loadError);
        return nullptr;
    }
    auto impl = std::make_unique<Impl>();
    std::vector<ALCint> attributes;
    if (!options.waveFilePath.empty()) {
        int rate = options.waveSampleRate;
        // Checked before a device or the output file is opened, so a refused rate leaves nothing
        // to undo.
        if (rate < 8000 || rate > 192000) {
            SetError(error, "OpenAL: WAV capture rate " + std::to_string(rate) +
                                " is outside 8000..192000");
            return nullptr;
        }
        // The loopback device lets the game clock drive mixing, so a capture holds exactly
        // the frames that were played, independent of wall-clock speed and of any sound card.
        if (!Al().cIsExtensionPresent(nullptr, "ALC_SOFT_loopback")) {
            SetError(error, "OpenAL: ALC_SOFT_loopback is missing, cannot capture to WAV");
            return nullptr;
        }
        // Extension functions are looked up by name at run time and may come back null, so all
        // three are tested before the first is called.
        auto openLoopback = reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(
            Al().cGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
        auto isFormatSupported = reinterpret_cast<LPALCISRENDERFORMATSUPPORTEDSOFT>(
            Al().cGetProcAddress(nullptr, "alcIsRenderFormatSupportedSOFT"));
        impl->renderSamples = reinterpret_cast<LPALCRENDERSAMPLESSOFT>(
            Al().cGetProcAddress(nullptr, "alcRenderSamplesSOFT"));
        if (!openLoopback || !isFormatSupported || !impl->renderSamples) {
            SetError(error, "OpenAL: loopback functions are missing, cannot capture to WAV");
            return nullptr;
        }
        impl->device = openLoopback(nullptr);
        if (!impl->device) {
            SetError(error, "OpenAL: cannot open a loopback device for WAV capture");
            return nullptr;
        }
        // Asked before the writer opens, so a rate that cannot be rendered fails without touching
        // the output file.
        if (!isFormatSupported(impl->device, rate, ALC_STEREO_SOFT, ALC_SHORT_SOFT)) {
            SetError(error,
                     "OpenAL: 16-bit stereo at " + std::to_string(rate) + " Hz cannot be rendered");
            return nullptr;
        }
        std::string writerError;
        if (!impl->writer.Open(options.waveFilePath, kCaptureChannels, rate, &writerError)) {
            SetError(error, "OpenAL: " + writerError);
            return nullptr;
        }
        // Name and value pairs ended by a single 0. Channels and sample type must match
        // renderBuffer, which holds interleaved stereo shorts.
        attributes = {
            ALC_FREQUENCY,  rate, ALC_FORMAT_CHANNELS_SOFT, ALC_STEREO_SOFT, ALC_FORMAT_TYPE_SOFT,
            ALC_SHORT_SOFT, 0};
        impl->capture = true;
        impl->captureRate = rate;
        impl->capturePath = options.waveFilePath;
        // 4096 frames of 2 samples make 8192 shorts.
        impl->renderBuffer.resize(kRenderChunkFrames * kCaptureChannels);
        impl->name = "OpenAL WAV capture: " + options.waveFilePath;
    } else {
        // A null name asks OpenAL for its default device.
        const char* deviceName = options.deviceName.empty() ? nullptr : options.deviceName.c_str();
        impl->device = Al().cOpenDevice(deviceName);
        if (!impl->device) {
            SetError(error, "OpenAL: cannot open audio output device '" +
                                (deviceName ? options.deviceName : std::string("default")) + "'");
            return nullptr;
        }
        const ALCchar* opened = Al().cGetString(impl->device, ALC_DEVICE_SPECIFIER);
        impl->name = std::string("OpenAL: ") + (opened ? opened : "device");
    }

    // For an output device attributes is empty and null is passed, which leaves the format to the
    // implementation.
    impl->context =
        Al().cCreateContext(impl->device, attributes.empty() ? nullptr : attributes.data());
    if (!impl->context) {
        SetError(error, "OpenAL: cannot create a context (ALC error " +
                            ALErrorName(Al().cGetError(impl->device)) + ")");
        return nullptr;
    }
    impl->Bind();
    // The model belongs to the current context, so it is set after Bind. Gain falls as minDistance
    // / distance between the two limits: with 1 and 500, a sound 4 units away plays at 0.25, and
    // beyond 500 it stays at 0.002 rather than fading to silence.
    Al().DistanceModel(AL_INVERSE_DISTANCE_CLAMPED);
    return std::unique_ptr<AudioDevice>(new OpenALAudioDevice(std::move(impl)));
}

OpenALAudioDevice::OpenALAudioDevice(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

OpenALAudioDevice::~OpenALAudioDevice() = default;

std::string OpenALAudioDevice::GetName() const {
    return impl_->name;
}

// Gives an unset handle when the clip is null, its upload fails or AL has no source left. The new
// voice is silent until Play.
AudioVoiceHandle OpenALAudioDevice::CreateVoice(std::shared_ptr<const AudioClipData> clip) {
    if (!clip) return {};
    impl_->Bind();
    ALuint buffer = impl_->GetBuffer(clip);
    if (buffer == 0) return {};
    Al().GetError();
    ALuint source = 0;
    Al().GenSources(1, &source);
    if (Al().GetError() != AL_NO_ERROR) {
        Log::Warning("audio: no voice left to play '" + clip->GetName() + "'");
        return {};
    }
    Al().Sourcei(source, AL_BUFFER, static_cast<ALint>(buffer));

    // Inserted only once the source exists, so no slot is taken by a voice that failed to get one.
    AudioVoiceHandle handle = impl_->voices.Insert(Impl::Voice{});
    Impl::Voice& v = *impl_->voices.Get(handle);
    v.source = source;
    v.clip = std::move(clip);
    impl_->ApplyAll(v);
    return handle;
}

void OpenALAudioDevice::DestroyVoice(AudioVoiceHandle voice) {
    if (Impl::Voice* v = impl_->Find(voice)) {
        // Comes before Erase, since the slot holds the only record of the source name and erasing
        // first would leak the source.
        impl_->FreeSource(*v);
        impl_->voices.Erase(voice);
    }
}

bool OpenALAudioDevice::IsValid(AudioVoiceHandle voice) const {
    return impl_->voices.Get(voice) != nullptr;
}

int OpenALAudioDevice::GetVoiceCount() const {
    return impl_->voices.GetLiveCount();
}

std::shared_ptr<const AudioClipData> OpenALAudioDevice::GetClip(AudioVoiceHandle voice) const {
    Impl::Voice* v = impl_->Find(voice);
    return v ? v->clip : nullptr;
}

void OpenALAudioDevice::Play(AudioVoiceHandle voice) {
    Impl::Voice* v = impl_->Find(voice);
    if (!v) return;
    ALint state = impl_->GetState(*v);
    // alSourcePlay resumes a paused source and restarts a playing one from the beginning;
    // a stopped one starts at the offset chosen with SetTime.
    if (state != AL_PAUSED && state != AL_PLAYING) {
        Al().SourceRewind(v->source);
        // Set before SourcePlay, so playback begins at the offset instead of jumping there after a
        // moment at 0.
        if (v->startTime > 0.0f) Al().Sourcef(v->source, AL_SEC_OFFSET, v->startTime);
    }
    Al().SourcePlay(v->source);
    // The offset counts for one start only: after the clip has run out, the next Play begins at 0
    // unless SetTime is called again.
    v->startTime = 0.0f;
}

void OpenALAudioDevice::Stop(AudioVoiceHandle voice) {
    Impl::Voice* v = impl_->Find(voice);
    if (!v) return;
    Al().SourceStop(v->source);
    Al().SourceRewind(v->source);
    // Forgets an offset still waiting from SetTime, so GetTime reports 0 and the next Play starts
    // at the beginning.
    v->startTime = 0.0f;
}

void OpenALAudioDevice::Pause(AudioVoiceHandle voice) {
    Impl::Voice* v = impl_->Find(voice);
    if (v && impl_->GetState(*v) == AL_PLAYING) Al().SourcePause(v->source);
}

bool OpenALAudioDevice::IsPlaying(AudioVoiceHandle voice) const {
    Impl::Voice* v = impl_->Find(voice);
    return v && impl_->GetState(*v) == AL_PLAYING;
}

bool OpenALAudioDevice::IsPaused(AudioVoiceHandle voice) const {
    Impl::Voice* v = impl_->Find(voice);
    return v && impl_->GetState(*v) == AL_PAUSED;
}

float OpenALAudioDevice::GetTime(AudioVoiceHandle voice) const {
    Impl::Voice* v = impl_->Find(voice);
    if (!v) return 0.0f;
    ALint state = impl_->GetState(*v);
    // After SetTime(1.5) on a stopped voice this gives 1.5; once a clip has run out it gives 0,
    // because Play cleared startTime.
    if (state != AL_PLAYING && state != AL_PAUSED) return v->startTime;
    ALfloat seconds = 0.0f;
    Al().GetSourcef(v->source, AL_SEC_OFFSET, &seconds);
    return seconds;
}

void OpenALAudioDevice::SetTime(AudioVoiceHandle voice, float seconds) {
    Impl::Voice* v = impl_->Find(voice);
    if (!v || !std::isfinite(seconds)) return;
    const AudioClipData& clip = *v->clip;
    // AL refuses an offset at or past the end, so the last frame is as far as it goes.
    float last = static_cast<float>(std::max<double>(
        0.0, (static_cast<double>(clip.GetFrameCount()) - 1.0) / clip.GetSampleRate()));
    // With 44100 frames at 44100 Hz, last is 44099/44100, just under 1 second. For an empty clip
    // the max above turns the negative result into 0, which keeps the clamp limits in order.
    float clamped = std::clamp(seconds, 0.0f, last);
    ALint state = impl_->GetState(*v);
    // An active source jumps at once; for the others the offset waits in startTime for Play.
    if (state == AL_PLAYING || state == AL_PAUSED) {
        Al().Sourcef(v->source, AL_SEC_OFFSET, clamped);
    } else {
        v->startTime = clamped;
    }
}

void OpenALAudioDevice::SetVolume(AudioVoiceHandle voice, float volume) {
    Impl::Voice* v = impl_->Find(voice);
    // ApplyGain sends the stored, clamped volume rather than the argument. On a muted voice it
    // sends 0 again, and the new volume is heard after unmuting.
    if (v && v->settings.SetVolume(volume)) impl_->ApplyGain(*v);
}

float OpenALAudioDevice::GetVolume(AudioVoiceHandle voice) const {
    Impl::Voice* v = impl_->Find(voice);
    return v ? v->settings.volume : AudioVoiceSettings{}.volume;
}

void OpenALAudioDevice::SetPitch(AudioVoiceHandle voice, float pitch) {
    Impl::Voice* v = impl_->Find(voice);
    // A refused pitch does not reach AL. An accepted one is stored unchanged, so the argument can
    // be sent as it is.
    if (v && v->settings.SetPitch(pitch)) Al().Sourcef(v->source, AL_PITCH, pitch);
}

float OpenALAudioDevice::GetPitch(AudioVoiceHandle voice) const {
    Impl::Voice* v = impl_->Find(voice);
    return v ? v->settings.pitch : AudioVoiceSettings{}.pitch;
}

void OpenALAudioDevice::SetLoop(AudioVoiceHandle voice, bool loop) {
    Impl::Voice* v = impl_->Find(voice);
    if (!v) return;
    v->settings.loop = loop;
    Al().Sourcei(v->source, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
}

bool OpenALAudioDevice::IsLooping(AudioVoiceHandle voice) const {
    Impl::Voice* v = impl_->Find(voice);
    return v && v->settings.loop;
}

void OpenALAudioDevice::SetMute(AudioVoiceHandle voice, bool mute) {
    Impl::Voice* v = impl_->Find(voice);
    if (!v) return;
    v->settings.mute = mute;
    impl_->ApplyGain(*v);
}

bool OpenALAudioDevice::IsMuted(AudioVoiceHandle voice) const {
    Impl::Voice* v = impl_->Find(voice);
    return v && v->settings.mute;
}

void OpenALAudioDevice::SetSpatial(AudioVoiceHandle voice, bool spatial) {
    Impl::Voice* v = impl_->Find(voice);
    if (!v) return;
    v->settings.spatial = spatial;
    // The position stays in settings while the voice is not spatial, so switching back puts the
    // sound where it was last placed.
    impl_->ApplyPlacement(*v);
}

bool OpenALAudioDevice::IsSpatial(AudioVoiceHandle voice) const {
    Impl::Voice* v = impl_->Find(voice);
    return v && v->settings.spatial;
}

void OpenALAudioDevice::SetPosition(AudioVoiceHandle voice, const Vector3& position) {
    Impl::Voice* v = impl_->Find(voice);
    // For a voice that is not spatial this sends (0, 0, 0) again, and the new position is only
    // remembered.
    if (v && v->settings.SetPosition(position)) impl_->ApplyPlacement(*v);
}

Vector3 OpenALAudioDevice::GetPosition(AudioVoiceHandle voice) const {
    Impl::Voice* v = impl_->Find(voice);
    return v ? v->settings.position : Vector3(0.0f);
}

void OpenALAudioDevice::SetDistanceRange(AudioVoiceHandle voice, float minDistance,
                                         float maxDistance) {
    Impl::Voice* v = impl_->Find(voice);
    if (v && v->settings.SetDistanceRange(minDistance, maxDistance)) {
        // Both limits go to AL only after the pair was accepted, so the source does not end up
        // with one new and one old limit.
        Al().Sourcef(v->source, AL_REFERENCE_DISTANCE, minDistance);
        Al().Sourcef(v->source, AL_MAX_DISTANCE, maxDistance);
    }
}

void OpenALAudioDevice::SetListener(const Vector3& position, const Quaternion& rotation) {
    // The listener belongs to the context and there is no Find here to make it current, so Bind is
    // called directly.
    impl_->Bind();
    std::array<ALfloat, 3> p = ToAL(position);
    std::array<ALfloat, 6> orientation = ToALOrientation(rotation);
    Al().Listenerfv(AL_POSITION, p.data());
    Al().Listenerfv(AL_ORIENTATION, orientation.data());
}

float OpenALAudioDevice::GetMasterVolume() const {
    return impl_->masterVolume;
}

void OpenALAudioDevice::SetMasterVolume(float volume) {
    if (!std::isfinite(volume)) return;
    impl_->masterVolume = std::clamp(volume, 0.0f, 1.0f);
    impl_->Bind();
    // The listener's gain scales the whole mix, so no source has to be updated and the voices' own
    // volumes stay as they are.
    Al().Listenerf(AL_GAIN, impl_->masterVolume);
}

// While capturing, rendering is what moves playback on, so changes made before this call are heard
// in this step's samples. A dt that is zero, negative or not finite renders nothing.
void OpenALAudioDevice::Update(float dt) {
    if (!impl_->capture || !std::isfinite(dt) || dt <= 0.0f) return;
    impl_->Bind();
    impl_->Render(dt);
}

}  // namespace nw
