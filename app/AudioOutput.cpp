#include "app/AudioOutput.h"

#include "platform/audio/OpenALAudioDevice.h"
#include "platform/base/Log.h"

namespace nw {

std::unique_ptr<AudioDevice> OpenAudioOutput(const RunOptions& options, bool window) {
    // A screenshot run races through fixed frames in a hidden window: nothing to listen to.
    const bool live = window && options.screenshotFile.empty();
    if (options.audioOutFile.empty() && !live) return nullptr;
    AudioOutputOptions output;
    output.waveFilePath = options.audioOutFile;
    std::string error;
    std::unique_ptr<AudioDevice> device = OpenALAudioDevice::Create(output, &error);
    if (!device) {
        Log::Warning("audio: " + error + "; playing silently");
        return nullptr;
    }
    Log::Info("audio: " + device->GetName());
    return device;
}

}  // namespace nw
