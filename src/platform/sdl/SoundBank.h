#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/sdl/Synth.h"

namespace leap::sdl {

// The game's clips, synthesised from text definitions in the audio folder:
//   effects.json      { "NAME": { "gain": 1, "tones": [ {"wave": "square", "freq": "E6", ...} ] } }
//   music/NAME.json   { "tempo": 140, "stepsPerBeat": 4, "voices": [ {"wave": ..., "pattern": [...]} ] }
// Pattern steps are note names ("C5", "F#3", "Bb4"), "." for a rest and "-" to hold.
class SoundBank {
public:
    // Parse errors name the file and the field; the definition is left out.
    static std::optional<EffectDefinition> parseEffect(const nlohmann::json& j, const std::string& where,
                                                       std::string& error);
    static std::optional<MusicDefinition> parseMusic(const nlohmann::json& j, const std::string& where,
                                                     std::string& error);
    // "C4" is 60; nothing for anything else.
    static std::optional<int> parseNote(std::string_view name);

    // Reads and renders every definition of the folder. Returns the errors, one per bad
    // file or definition; the good ones are kept.
    std::vector<std::string> load(const std::filesystem::path& audioDir, int sampleRate = Synth::kSampleRate);

    const std::vector<std::int16_t>* samples(std::string_view name) const;
    bool isMusic(std::string_view name) const;
    std::vector<std::string> names() const;

private:
    struct Clip {
        std::vector<std::int16_t> samples;
        bool music = false;
    };
    std::map<std::string, Clip, std::less<>> m_clips;
};

}  // namespace leap::sdl
