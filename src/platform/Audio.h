#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/GameObject.h"

namespace leap {

using VoiceId = std::uint64_t;

// What a player's sound counts as, for the final gains the player sets (Engine::setAudioGain).
enum class AudioGroup : std::uint8_t { Effects, Music };

// Where sound goes. Clips are named; the back end knows their samples.
class AudioOutput {
public:
    virtual ~AudioOutput() = default;
    virtual VoiceId play(std::string_view clip, float volume, bool loop) = 0;
    virtual void stop(VoiceId voice) = 0;
    virtual void pause(VoiceId voice) = 0;
    virtual void resume(VoiceId voice) = 0;
    virtual void setVolume(VoiceId voice, float volume) = 0;
    virtual bool isPlaying(VoiceId voice) const = 0;
    // Once per frame with the frame's real time.
    virtual void update(float dt) { (void)dt; }
    // Everything sounding holds (something covers the game, such as an ad) or goes on; what
    // the game had paused itself stays paused.
    virtual void suspend(bool suspended) { (void)suspended; }
};

// Silent output for headless runs and tests. Remembers what was asked of it.
class NullAudioOutput : public AudioOutput {
public:
    struct Event {
        std::string what;  // "play", "stop", "pause", "resume", "volume"
        std::string clip;
        float volume = 0.0f;
        bool loop = false;
    };

    VoiceId play(std::string_view clip, float volume, bool loop) override;
    void stop(VoiceId voice) override;
    void pause(VoiceId voice) override;
    void resume(VoiceId voice) override;
    void setVolume(VoiceId voice, float volume) override;
    // Loops play until stopped; a one-shot for its clip's length (a nominal half second unless
    // told), counted in frames' time, so runs without sound behave like runs with it.
    bool isPlaying(VoiceId voice) const override;
    void update(float dt) override;
    void suspend(bool suspended) override;
    bool suspended() const { return m_suspended; }
    void setClipLength(std::string_view clip, float seconds);
    float volumeOf(VoiceId voice) const;

    const std::vector<Event>& events() const { return m_events; }
    void clearEvents() { m_events.clear(); }

private:
    struct Voice {
        VoiceId id;
        std::string clip;
        bool loop;
        bool paused;
        float volume;
        float remaining;
    };
    const Voice* findVoice(VoiceId id) const;
    std::vector<Voice> m_voices;
    std::vector<Event> m_events;
    std::vector<std::pair<std::string, float>> m_lengths;
    VoiceId m_next = 1;
    bool m_suspended = false;
};

// An object's audio player: one clip of its own plus one-shots on top. Volume, mute and pause
// reach the one-shots still sounding too, each keeping its own scale.
class AudioPlayer : public Component {
public:
    ~AudioPlayer() override;

    std::string clip;
    bool loop = false;
    AudioGroup group = AudioGroup::Effects;

    float volume() const { return m_volume; }
    void setVolume(float volume);
    bool mute() const { return m_mute; }
    void setMute(bool mute);

    void play();
    void playOneShot(std::string_view clip, float volumeScale = 1.0f);
    void pause();
    void unPause();
    void stop();
    bool isPlaying() const;
    bool isPaused() const { return m_paused; }
    // Sends the volumes again, after the group's gain changed.
    void applyVolume();

private:
    AudioOutput& output() const;
    float gain() const;
    float effective(float scale) const { return m_mute ? 0.0f : m_volume * scale * gain(); }
    void prune();
    void onDetach() override;

    struct OneShot {
        VoiceId voice;
        float scale;
    };

    float m_volume = 1.0f;
    bool m_mute = false;
    bool m_paused = false;
    VoiceId m_voice = 0;
    std::vector<OneShot> m_oneShots;
};

}  // namespace leap
