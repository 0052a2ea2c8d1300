#pragma once

#include <SDL_mixer.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace leap {
class Log;
}

namespace leap::sdl {

// The open audio device and the game's clips as mixer chunks. Shared by the outputs that
// play on it; the device closes when the last of them is gone.
class SdlMixer {
public:
    static constexpr int kChannels = 32;
    static constexpr int kLoopChannels = 4;  // kept free for music and other loops

    // Null, after one warning, when there is no usable device.
    static std::shared_ptr<SdlMixer> open(const std::filesystem::path& audioDir, Log& log);
    ~SdlMixer();
    SdlMixer(const SdlMixer&) = delete;
    SdlMixer& operator=(const SdlMixer&) = delete;

    Mix_Chunk* chunk(std::string_view clip) const;
    Log& log() const { return m_log; }

private:
    explicit SdlMixer(Log& log) : m_log(log) {}
    Log& m_log;
    std::map<std::string, Mix_Chunk*, std::less<>> m_chunks;
};

}  // namespace leap::sdl
