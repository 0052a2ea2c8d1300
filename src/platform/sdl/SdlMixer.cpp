#include "platform/sdl/SdlMixer.h"

#include <SDL.h>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include "platform/Log.h"
#include "platform/sdl/MusicStream.h"

namespace leap::sdl {

// A track playing on one channel, written over the channel's silent loop by a mixer effect.
struct SdlMixer::ChannelStream {
    ChannelStream(std::shared_ptr<const MusicDefinition> music, int rate, bool loop, int outputs)
        : stream(std::move(music), rate, loop), outputs(outputs) {}
    MusicStream stream;
    int outputs;
    std::array<std::int16_t, kBufferFrames> mono{};
};

namespace {

// Seconds on the steady clock the audio callback and the game's thread share.
double secondsNow() {
    return static_cast<double>(SDL_GetPerformanceCounter()) / static_cast<double>(SDL_GetPerformanceFrequency());
}

// SDL keeps sixteen devices open at most, numbered from 1.
constexpr SDL_AudioDeviceID kLastDeviceId = 16;

std::vector<SDL_AudioDeviceID> openDevices() {
    std::vector<SDL_AudioDeviceID> ids;
    for (SDL_AudioDeviceID id = 1; id <= kLastDeviceId; ++id)
        if (SDL_GetAudioDeviceStatus(id) != SDL_AUDIO_STOPPED) ids.push_back(id);
    SDL_ClearError();  // each id not open left one
    return ids;
}

}  // namespace

std::shared_ptr<SdlMixer> SdlMixer::open(const std::filesystem::path& audioDir, Log& log) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        log.warning(std::string("no audio device (") + SDL_GetError() + "); the game runs silent");
        return nullptr;
    }
    const char* driver = SDL_GetCurrentAudioDriver();
    if (driver && std::strcmp(driver, "dummy") == 0) {
        log.warning("no audio device (dummy audio driver); the game runs silent");
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    // The mixer keeps its device's id to itself (and SDL_PauseAudio acts on another, never
    // opened): its device is the one that was not open before and is after.
    const std::vector<SDL_AudioDeviceID> before = openDevices();
    if (Mix_OpenAudio(Synth::kSampleRate, AUDIO_S16SYS, 2, kBufferFrames) != 0) {
        log.warning(std::string("no audio device (") + Mix_GetError() + "); the game runs silent");
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    std::vector<SDL_AudioDeviceID> opened = openDevices();
    std::erase_if(opened, [&](SDL_AudioDeviceID id) { return std::find(before.begin(), before.end(), id) != before.end(); });
    SDL_AudioDeviceID device = opened.size() == 1 ? opened.front() : 0;
    // Held until the game draws steadily (frameDrawn).
    if (device != 0)
        SDL_PauseAudioDevice(device, 1);
    else
        log.warning("the audio device cannot be told apart; it plays from the start and through pauses");
    int rate = 0, outputs = 0;
    Uint16 format = 0;
    if (Mix_QuerySpec(&rate, &format, &outputs) == 0 || format != AUDIO_S16SYS || rate <= 0 || outputs <= 0) {
        log.warning("no audio device in 16-bit samples; the game runs silent");
        Mix_CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    std::shared_ptr<SdlMixer> mixer(new SdlMixer(log, device, rate, outputs));
    Mix_AllocateChannels(kChannels);
    Mix_ReserveChannels(kLoopChannels);

    for (const auto& error : mixer->m_bank.load(audioDir)) log.error(error);
    for (const auto& name : mixer->m_bank.names())
        if (const auto* e = mixer->m_bank.effect(name)) mixer->m_effects[name].definition = e;
    mixer->m_aheadAt = mixer->m_effects.begin();
    mixer->m_silence.assign(static_cast<std::size_t>(kBufferFrames * outputs), 0);
    mixer->m_silentChunk = Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(mixer->m_silence.data()),
                                             static_cast<Uint32>(mixer->m_silence.size() * sizeof(Sint16)));
    if (!mixer->m_silentChunk) log.error(std::string("music cannot be prepared: ") + Mix_GetError());
    Mix_SetPostMix(&SdlMixer::afterMix, mixer.get());
#ifndef __EMSCRIPTEN__
    mixer->m_renderer = std::thread([m = mixer.get()] {
        while (!m->m_closing && m->renderAhead()) {
        }
    });
#endif
    return mixer;
}

namespace {
// Drawing counts as steady after this many frames in a row, each within one buffer's time of
// the last (a page fills its audio between frames, and the device holds one buffer more), or
// this long after the first frame on a machine never that quick.
constexpr int kSteadyFrames = 3;
constexpr double kSteadyAtLatest = 1.0;
}  // namespace

SdlMixer::SdlMixer(Log& log, SDL_AudioDeviceID device, int rate, int outputs)
    : m_log(log),
      m_device(device),
      m_rate(rate),
      m_outputs(outputs),
      m_steady(static_cast<double>(kBufferFrames) / rate, kSteadyFrames, kSteadyAtLatest) {}

SdlMixer::~SdlMixer() {
    m_closing = true;
    if (m_renderer.joinable()) m_renderer.join();
    Mix_SetPostMix(nullptr, nullptr);
    Mix_HaltChannel(-1);
    for (auto& [name, effect] : m_effects)
        if (effect.chunk) Mix_FreeChunk(effect.chunk);
    if (m_silentChunk) Mix_FreeChunk(m_silentChunk);
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlMixer::afterMix(void* data, Uint8*, int bytes) {
    auto* self = static_cast<SdlMixer*>(data);
    const double now = secondsNow();
    if (self->m_deviceResumed.exchange(false) && self->m_underrunCounter)
        self->m_underrunCounter->restart();
    if (!self->m_underrunCounter) {
        int frames = bytes / static_cast<int>(sizeof(Sint16)) / self->m_outputs;
        // The device holds the buffer it plays and one more.
        self->m_underrunCounter.emplace(static_cast<double>(frames) / self->m_rate, 2);
    }
    if (self->m_underrunCounter->fill(now)) self->m_underruns = self->m_underrunCounter->count();
}

void SdlMixer::frameDrawn() {
#ifdef __EMSCRIPTEN__
    renderAhead();
#endif
    if (m_devicePlaying || m_background || m_device == 0) return;
    const double now = secondsNow();
    if (!m_steady.frameDrawn(now)) return;
    m_deviceResumed = true;
    m_devicePlaying = true;
    SDL_PauseAudioDevice(m_device, 0);
}

void SdlMixer::pauseDevice(bool paused) {
    m_background = paused;
    if (!paused || m_device == 0) return;
    SDL_PauseAudioDevice(m_device, 1);
    m_devicePlaying = false;
    m_steady.restart();
}

void SdlMixer::reportUnderruns() {
    std::uint64_t count = m_underruns.load();
    if (count == m_underrunsReported) return;
    m_underrunsReported = count;
    std::string line = "audio: " + std::to_string(count) + " buffer underruns so far";
#ifdef __EMSCRIPTEN__
    EM_ASM({ console.warn("leapling: " + UTF8ToString($0)); }, line.c_str());
#else
    m_log.info(line);
#endif
}

std::vector<Sint16> SdlMixer::toDeviceLayout(const std::vector<std::int16_t>& mono) const {
    std::vector<Sint16> out(mono.size() * static_cast<std::size_t>(m_outputs));
    for (std::size_t i = 0; i < out.size(); ++i) out[i] = mono[i / static_cast<std::size_t>(m_outputs)];
    return out;
}

bool SdlMixer::renderAhead() {
    for (; m_aheadAt != m_effects.end(); ++m_aheadAt, m_ahead.reset()) {
        Effect& effect = m_aheadAt->second;
        {
            std::lock_guard lock(m_effectsLock);
            if (effect.rendered) continue;  // a play came first and rendered it
        }
        if (!m_ahead) m_ahead.emplace(*effect.definition, m_rate);
        if (!m_ahead->done()) {
            m_ahead->step();
            return true;
        }
        auto samples = toDeviceLayout(m_ahead->samples());
        std::lock_guard lock(m_effectsLock);
        if (!effect.rendered) {
            effect.samples = std::move(samples);
            effect.rendered = true;
        }
        ++m_aheadAt;
        m_ahead.reset();
        return true;
    }
    return false;
}

Mix_Chunk* SdlMixer::effectChunk(Effect& effect) {
    std::lock_guard lock(m_effectsLock);
    if (!effect.rendered) {
        effect.samples = toDeviceLayout(Synth::renderEffect(*effect.definition, m_rate));
        effect.rendered = true;
    }
    if (!effect.chunk && !effect.samples.empty())
        effect.chunk = Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(effect.samples.data()),
                                         static_cast<Uint32>(effect.samples.size() * sizeof(Sint16)));
    return effect.chunk;
}

bool SdlMixer::has(std::string_view clip) const {
    return m_effects.contains(clip) || m_bank.isMusic(clip);
}

bool SdlMixer::start(int channel, std::string_view clip, bool loop) {
    if (channel < 0 || channel >= kChannels) return false;
    // A stream's writer must never run under a chunk played later on the same channel.
    Mix_UnregisterAllEffects(channel);
    // Music is looked up first, so it wins if an effect has the same name.
    if (auto music = m_bank.music(clip)) return startStream(channel, std::move(music), loop);
    auto it = m_effects.find(clip);
    if (it == m_effects.end()) return false;
    Mix_Chunk* chunk = effectChunk(it->second);
    return chunk && Mix_PlayChannel(channel, chunk, loop ? -1 : 0) >= 0;
}

bool SdlMixer::startStream(int channel, std::shared_ptr<const MusicDefinition> music, bool loop) {
    if (!m_silentChunk) return false;
    // The channel is not playing, so its last stream's writer is gone and it can be replaced.
    auto& slot = m_streams[static_cast<std::size_t>(channel)];
    slot = std::make_unique<ChannelStream>(std::move(music), m_rate, loop, m_outputs);
    // Registered before playing so that the first block is already music. SDL_mixer drops a
    // channel's effects when its sound ends, so starting over a playing channel would lose this
    // one.
    if (Mix_RegisterEffect(channel, &SdlMixer::fillStream, nullptr, slot.get()) == 0) return false;
    // Once through: the silent loop is cut at the track's end, to the millisecond.
    int ticks =
        loop ? -1 : static_cast<int>(std::ceil(static_cast<double>(slot->stream.length()) * 1000.0 / m_rate));
    // The chunk itself always loops; ticks ends a single play. Rounding up keeps the tail: 44101
    // samples at a rate of 44100 last 1000.02 ms and get 1001. A value of -1 sets no limit.
    if (Mix_PlayChannelTimed(channel, m_silentChunk, -1, ticks) < 0) {
        Mix_UnregisterAllEffects(channel);
        return false;
    }
    return true;
}

// On the audio thread, with the mixer locked.
void SdlMixer::fillStream(int, void* stream, int bytes, void* data) {
    auto& s = *static_cast<ChannelStream*>(data);
    auto* out = static_cast<Sint16*>(stream);
    const auto outputs = static_cast<std::size_t>(s.outputs);
    // A frame is one sample per speaker, so 8192 bytes for two speakers are 2048 frames, rendered
    // in two passes through the 1024-sample mono buffer.
    std::size_t frames = static_cast<std::size_t>(bytes) / (sizeof(Sint16) * outputs);
    while (frames > 0) {
        std::size_t n = std::min(frames, s.mono.size());
        s.stream.render(s.mono.data(), n);
        for (std::size_t i = 0; i < n; ++i)
            for (std::size_t c = 0; c < outputs; ++c) *out++ = s.mono[i];
        frames -= n;
    }
}

}  // namespace leap::sdl
