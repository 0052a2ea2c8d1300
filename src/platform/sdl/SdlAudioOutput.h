#pragma once

#include <array>
#include <memory>
#include <set>
#include <string>

#include "platform/Audio.h"
#include "platform/sdl/SdlMixer.h"

namespace leap::sdl {

// Voices on mixer channels. A voice is over when its channel stops or is given to another.
class SdlAudioOutput : public AudioOutput {
public:
    explicit SdlAudioOutput(std::shared_ptr<SdlMixer> mixer) : m_mixer(std::move(mixer)) { m_voices.fill(0); }
    ~SdlAudioOutput() override;

    VoiceId play(std::string_view clip, float volume, bool loop) override;
    void stop(VoiceId voice) override;
    void pause(VoiceId voice) override;
    void resume(VoiceId voice) override;
    void setVolume(VoiceId voice, float volume) override;
    bool isPlaying(VoiceId voice) const override;
    void suspend(bool suspended) override;

private:
    int channelOf(VoiceId voice) const;

    std::shared_ptr<SdlMixer> m_mixer;
    std::array<VoiceId, SdlMixer::kChannels> m_voices;
    std::set<std::string, std::less<>> m_reported;
    VoiceId m_next = 1;
    std::set<int> m_suspendedChannels;  // paused by suspend, resumed by it
};

}  // namespace leap::sdl
