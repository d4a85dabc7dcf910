/*
 * Starts SFXPlayer from a settings module the test supplies, then lets the test find a sound's
 * source by id and count the pool's free and taken sources. StartSFX has to run before those
 * lookups mean anything.
 */
#pragma once

#include <array>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "kit/audio/KitAudioTypes.h"
#include "kit/audio/SFXClip.h"
#include "kit/audio/SFXClips.h"
#include "kit/audio/SFXMuteFollower.h"
#include "kit/audio/SFXPlayer.h"
#include "platform/base/Random.h"
#include "platform/core/Entity.h"
#include "platform/core/Scene.h"
#include "platform/core/TypeBuilder.h"
#include "platform/ui/UISoundManager.h"
#include "tests/kit/audio/KitAudioFixture.h"

namespace nw::test {

// A level-data component holding the two sound-effect records.
class SoundUser : public Component {
public:
    SFXClip hit;
    SFXClips steps;
};

class SFXPlayerTest : public KitAudioFixture {
protected:
    // Sets up the player with a module of the given extra fields.
    void StartSFX(const std::string& fields = "") {
        // Extra fields follow the type inside the same object, so they begin with a comma.
        WriteModule("SFX", R"({"type": "SFXPlayerSettings")" + fields + "}");
        VelnoSettings::Initialize();
        SFXPlayer::Initialize();
        ASSERT_TRUE(SFXPlayer::IsInitialized());
    }
    // Null when the player holds no source for the id.
    static AudioSource* SourceOf(int id) {
        VelnoAudioSource* source = SFXPlayer::GetSource(id);
        return source ? source->GetAudioSource() : nullptr;
    }
    static std::size_t FreeSources() { return SFXPlayer::GetAudioSourcePool().pool.size(); }
    static std::size_t BusySources() {
        return SFXPlayer::GetAudioSourcePool().GetTakenUnits().size();
    }
};

}  // namespace nw::test
