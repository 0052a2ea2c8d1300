#include "platform/sdl/SdlMixer.h"

#include <SDL.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/Log.h"
#include "platform/sdl/SoundBank.h"

namespace leap::sdl {

namespace {

// A mono 16-bit WAV in memory, so the mixer converts it to whatever the device wants.
std::vector<Uint8> wavFile(const std::vector<std::int16_t>& samples, int rate) {
    auto put32 = [](std::vector<Uint8>& b, Uint32 v) {
        for (int i = 0; i < 4; ++i) b.push_back(static_cast<Uint8>(v >> (8 * i)));
    };
    auto put16 = [](std::vector<Uint8>& b, Uint16 v) {
        b.push_back(static_cast<Uint8>(v));
        b.push_back(static_cast<Uint8>(v >> 8));
    };
    auto bytes = static_cast<Uint32>(samples.size() * 2);
    std::vector<Uint8> b;
    b.reserve(44 + bytes);
    for (char c : std::string("RIFF")) b.push_back(static_cast<Uint8>(c));
    put32(b, 36 + bytes);
    for (char c : std::string("WAVEfmt ")) b.push_back(static_cast<Uint8>(c));
    put32(b, 16);
    put16(b, 1);  // PCM
    put16(b, 1);  // mono
    put32(b, static_cast<Uint32>(rate));
    put32(b, static_cast<Uint32>(rate * 2));
    put16(b, 2);
    put16(b, 16);
    for (char c : std::string("data")) b.push_back(static_cast<Uint8>(c));
    put32(b, bytes);
    for (std::int16_t s : samples) put16(b, static_cast<Uint16>(s));
    return b;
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
    if (Mix_OpenAudio(Synth::kSampleRate, AUDIO_S16SYS, 2, 1024) != 0) {
        log.warning(std::string("no audio device (") + Mix_GetError() + "); the game runs silent");
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    std::shared_ptr<SdlMixer> mixer(new SdlMixer(log));
    Mix_AllocateChannels(kChannels);
    Mix_ReserveChannels(kLoopChannels);

    SoundBank bank;
    for (const auto& error : bank.load(audioDir)) log.error(error);
    for (const auto& name : bank.names()) {
        std::vector<Uint8> wav = wavFile(*bank.samples(name), Synth::kSampleRate);
        Mix_Chunk* chunk = Mix_LoadWAV_RW(SDL_RWFromConstMem(wav.data(), static_cast<int>(wav.size())), 1);
        if (!chunk) {
            log.error("sound '" + name + "' cannot be prepared: " + Mix_GetError());
            continue;
        }
        mixer->m_chunks[name] = chunk;
    }
    return mixer;
}

SdlMixer::~SdlMixer() {
    Mix_HaltChannel(-1);
    for (auto& [name, chunk] : m_chunks) Mix_FreeChunk(chunk);
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

Mix_Chunk* SdlMixer::chunk(std::string_view clip) const {
    auto it = m_chunks.find(clip);
    return it == m_chunks.end() ? nullptr : it->second;
}

}  // namespace leap::sdl
