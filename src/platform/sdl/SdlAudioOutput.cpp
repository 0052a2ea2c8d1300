/*
 * Plays clips by handing out voice ids and remembering in m_voices which mixer channel each id was
 * last given. Later calls look the channel up by id, so an id whose channel was reused is no
 * longer found and the call does nothing.
 */
#include "platform/sdl/SdlAudioOutput.h"

#include <algorithm>
#include <cmath>

#include "platform/Log.h"

namespace leap::sdl {

namespace {

// Out of range levels are clamped first; 0.25 becomes 32 of SDL_mixer's 128.
int mixVolume(float volume) {
    return static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

}  // namespace

SdlAudioOutput::~SdlAudioOutput() {
    for (int ch = 0; ch < SdlMixer::kChannels; ++ch)
        if (m_voices[static_cast<std::size_t>(ch)] != 0) Mix_HaltChannel(ch);
}

VoiceId SdlAudioOutput::play(std::string_view clip, float volume, bool loop) {
    // An id is used up even when nothing can be played, so the caller gets a value that matches no
    // channel.
    VoiceId id = m_next++;
    if (!m_mixer->has(clip)) {
        if (m_reported.insert(std::string(clip)).second)
            m_mixer->log().warning("sound '" + std::string(clip) + "' is not defined in the audio folder");
        return id;
    }
    // Loops take the reserved channels first; the level is set before the first sample goes out.
    int channel = -1;
    // One-shot sounds start after the loop channels and so cannot fill them.
    int first = loop ? 0 : SdlMixer::kLoopChannels;
    for (int ch = first; ch < SdlMixer::kChannels && channel < 0; ++ch)
        if (!Mix_Playing(ch)) channel = ch;
    if (channel < 0) return id;  // every channel busy: dropped
    Mix_Volume(channel, mixVolume(volume));
    if (!m_mixer->start(channel, clip, loop)) return id;
    m_voices[static_cast<std::size_t>(channel)] = id;
    return id;
}

int SdlAudioOutput::channelOf(VoiceId voice) const {
    // Zero marks a free entry in m_voices and must not match one.
    if (voice == 0) return -1;
    for (int ch = 0; ch < SdlMixer::kChannels; ++ch)
        if (m_voices[static_cast<std::size_t>(ch)] == voice) return ch;
    return -1;
}

void SdlAudioOutput::stop(VoiceId voice) {
    int ch = channelOf(voice);
    if (ch < 0) return;
    Mix_HaltChannel(ch);
    m_voices[static_cast<std::size_t>(ch)] = 0;
}

void SdlAudioOutput::pause(VoiceId voice) {
    if (int ch = channelOf(voice); ch >= 0) Mix_Pause(ch);
}

void SdlAudioOutput::resume(VoiceId voice) {
    if (int ch = channelOf(voice); ch >= 0) Mix_Resume(ch);
}

void SdlAudioOutput::setVolume(VoiceId voice, float volume) {
    if (int ch = channelOf(voice); ch >= 0) Mix_Volume(ch, mixVolume(volume));
}

bool SdlAudioOutput::isPlaying(VoiceId voice) const {
    int ch = channelOf(voice);
    // Paused is not playing, as for the silent output.
    return ch >= 0 && Mix_Playing(ch) != 0 && Mix_Paused(ch) == 0;
}

void SdlAudioOutput::suspend(bool suspended) {
    if (suspended) {
        // Channels already paused are left out of the set, so a voice the game paused itself stays
        // paused when the suspension ends.
        for (int ch = 0; ch < SdlMixer::kChannels; ++ch)
            if (Mix_Playing(ch) && !Mix_Paused(ch) && m_suspendedChannels.insert(ch).second) Mix_Pause(ch);
        return;
    }
    for (int ch : m_suspendedChannels) Mix_Resume(ch);
    m_suspendedChannels.clear();
}

}  // namespace leap::sdl
