#pragma once

#include <SDL_mixer.h>

#include <array>
#include <atomic>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "platform/sdl/SoundBank.h"
#include "platform/sdl/SteadyDrawing.h"
#include "platform/sdl/Synth.h"
#include "platform/sdl/UnderrunCounter.h"

namespace leap {
class Log;
}

namespace leap::sdl {

// The open audio device and the game's clips. Shared by the outputs that play on it; the
// device closes when the last of them is gone. Opening renders nothing: effects are
// synthesised ahead of their first play, a tone at a time (on a thread; a page, which has
// none, a step each drawn frame), or at the first play if that comes first; music is
// synthesised on the audio thread as it plays. The device opens paused and starts once the
// game draws steadily (see SteadyDrawing).
class SdlMixer {
public:
    static constexpr int kChannels = 32;
    static constexpr int kLoopChannels = 4;  // kept free for music and other loops
    static constexpr int kBufferFrames = 1024;

    // Null, after one warning, when there is no usable device.
    static std::shared_ptr<SdlMixer> open(const std::filesystem::path& audioDir, Log& log);
    ~SdlMixer();
    SdlMixer(const SdlMixer&) = delete;
    SdlMixer& operator=(const SdlMixer&) = delete;

    bool has(std::string_view clip) const;
    // Starts the clip on a channel that is not playing, at the level set on the channel.
    // False if the clip is unknown or the mixer refuses.
    bool start(int channel, std::string_view clip, bool loop);
    Log& log() const { return m_log; }
    // Called on the game's thread: tells the log (a page: the console) when the audio
    // callback's count of buffer underruns has changed since the last call.
    void reportUnderruns();
    // Called on the game's thread after each drawn frame: starts the device once drawing is
    // steady (and not in the background); a page renders a little more of the effects.
    void frameDrawn();
    // The trip to the background (the device stops at once) and back (it starts again once
    // drawing is steady); the gap of a pause is no underrun.
    void pauseDevice(bool paused);
    // Whether the device plays: drawing is steady and the game is not in the background.
    bool devicePlaying() const { return m_devicePlaying; }

private:
    struct Effect {
        const EffectDefinition* definition = nullptr;
        bool rendered = false;
        std::vector<Sint16> samples;  // in the device's layout
        Mix_Chunk* chunk = nullptr;
    };
    struct ChannelStream;

    SdlMixer(Log& log, SDL_AudioDeviceID device, int rate, int outputs);
    // Mono samples onto every speaker.
    std::vector<Sint16> toDeviceLayout(const std::vector<std::int16_t>& mono) const;
    Mix_Chunk* effectChunk(Effect& effect);
    // One step of the effects' render ahead of play: a tone, or an effect's samples handed
    // over. False once every effect is rendered. Only one thread renders ahead.
    bool renderAhead();
    bool startStream(int channel, std::shared_ptr<const MusicDefinition> music, bool loop);
    static void fillStream(int channel, void* stream, int bytes, void* data);
    static void afterMix(void* data, Uint8* stream, int bytes);

    Log& m_log;
    SDL_AudioDeviceID m_device;  // 0: not known, never paused
    int m_rate;
    int m_outputs;  // samples per frame: the device's speakers
    SoundBank m_bank;
    std::map<std::string, Effect, std::less<>> m_effects;
    std::mutex m_effectsLock;  // the background render and the game thread
    std::atomic<bool> m_closing{false};
    std::thread m_renderer;
    std::map<std::string, Effect, std::less<>>::iterator m_aheadAt;  // the effect rendering ahead
    std::optional<EffectRender> m_ahead;
    std::vector<Sint16> m_silence;  // looped under a stream, which writes over it
    Mix_Chunk* m_silentChunk = nullptr;
    std::array<std::unique_ptr<ChannelStream>, kChannels> m_streams;
    std::optional<UnderrunCounter> m_underrunCounter;  // the audio callback's own
    std::atomic<std::uint64_t> m_underruns{0};
    std::atomic<bool> m_deviceResumed{false};
    SteadyDrawing m_steady;
    bool m_devicePlaying = false;
    bool m_background = false;
    std::uint64_t m_underrunsReported = 0;
};

}  // namespace leap::sdl
