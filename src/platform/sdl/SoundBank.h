#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/sdl/Synth.h"

namespace leap::sdl {

// The game's sound definitions, read from text files in the audio folder:
//   effects.json      { "NAME": { "gain": 1, "tones": [ {"wave": "square", "freq": "E6", ...} ] } }
//   music/NAME.json   { "tempo": 140, "stepsPerBeat": 4, "voices": [ {"wave": ..., "pattern": [...]} ] }
// Pattern steps are note names ("C5", "F#3", "Bb4"), "." for a rest and "-" to hold.
// Reading renders nothing: effects are synthesised when wanted, music as it plays.
class SoundBank {
public:
    // Caps that keep a careless or hostile file from taking the game's memory or time. The
    // shipped files stay far below them: 22 effects of at most 21 tones and 2.5 s (13 s in all),
    // tracks of at most 6 voices, 256 steps and 30 s, files of under 9 KB.
    static constexpr std::uintmax_t kMaxFileBytes = 1024 * 1024;
    static constexpr std::size_t kMaxMusicFiles = 64;
    static constexpr std::size_t kMaxEffects = 256;
    static constexpr std::size_t kMaxNameLength = 64;
    static constexpr std::size_t kMaxTones = 32;
    static constexpr std::size_t kMaxArp = 64;
    static constexpr double kMaxEffectSeconds = 10.0;
    static constexpr double kMaxAllEffectsSeconds = 120.0;  // what stays in memory once rendered
    static constexpr std::size_t kMaxVoices = 16;
    static constexpr std::size_t kMaxBars = 1024;
    static constexpr std::size_t kMaxBarLength = 4096;  // characters
    static constexpr std::size_t kMaxSteps = 4096;      // per voice
    static constexpr double kMaxTrackSeconds = 600.0;

    // Parse errors name the file and the field; the definition is left out.
    static std::optional<EffectDefinition> parseEffect(const nlohmann::json& j, const std::string& where,
                                                       std::string& error);
    static std::optional<MusicDefinition> parseMusic(const nlohmann::json& j, const std::string& where,
                                                     std::string& error);
    // A whole effects file as text: the good effects, one error per bad one.
    static std::map<std::string, EffectDefinition, std::less<>> parseEffects(
        std::string_view text, const std::string& file, std::vector<std::string>& errors);
    // A whole music file as text; `name` is the track's, from the file name.
    static std::optional<MusicDefinition> parseMusicFile(std::string_view text, const std::string& file,
                                                         const std::string& name, std::string& error);
    // "C4" is 60; nothing for anything else.
    static std::optional<int> parseNote(std::string_view name);

    // Reads every definition of the folder. Returns the errors, one per bad file or
    // definition; the good ones are kept.
    std::vector<std::string> load(const std::filesystem::path& audioDir);

    const EffectDefinition* effect(std::string_view name) const;
    std::shared_ptr<const MusicDefinition> music(std::string_view name) const;
    bool isMusic(std::string_view name) const { return music(name) != nullptr; }
    std::vector<std::string> names() const;
    // A clip in full: an effect, or one pass of a track. Empty for an unknown name.
    std::vector<std::int16_t> render(std::string_view name, int sampleRate) const;

private:
    std::map<std::string, EffectDefinition, std::less<>> m_effects;
    std::map<std::string, std::shared_ptr<const MusicDefinition>, std::less<>> m_music;
};

}  // namespace leap::sdl
