// Sound definition files as an attacker or a careless author might write them: the bytes are
// read as an effects file and as a music track. Whatever is accepted is also synthesised, at a
// low rate to keep runs fast, and the music stream is held to the full render.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/sdl/MusicStream.h"
#include "platform/sdl/SoundBank.h"
#include "platform/sdl/Synth.h"

namespace {

constexpr int kRate = 1000;
constexpr std::size_t kCompared = 20000;     // samples of a track checked against the full render
constexpr std::size_t kRenderedEffects = 4;  // enough for the synth, few enough to keep runs quick

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using leap::sdl::MusicDefinition;
    using leap::sdl::MusicStream;
    using leap::sdl::SoundBank;
    using leap::sdl::Synth;
    const std::string_view text(reinterpret_cast<const char*>(data), size);

    std::vector<std::string> errors;
    std::size_t rendered = 0;
    for (const auto& [name, effect] : SoundBank::parseEffects(text, "effects.json", errors)) {
        if (++rendered > kRenderedEffects) break;
        auto samples = Synth::renderEffect(effect, kRate);
        if (samples.size() > static_cast<std::size_t>(SoundBank::kMaxEffectSeconds * kRate) + 1)
            __builtin_trap();
    }

    std::string error;
    if (auto music = SoundBank::parseMusicFile(text, "music/Track.json", "Track", error)) {
        auto shared = std::make_shared<const MusicDefinition>(std::move(*music));
        MusicStream stream(shared, kRate, true);
        if (stream.length() <= kCompared) {
            auto full = Synth::renderMusic(*shared, kRate);
            std::vector<std::int16_t> streamed(full.size() + 100);  // over the loop point too
            stream.render(streamed.data(), streamed.size());
            for (std::size_t i = 0; i < streamed.size(); ++i)
                if (full.empty() ? streamed[i] != 0 : streamed[i] != full[i % full.size()]) __builtin_trap();
        } else {
            std::vector<std::int16_t> block(4096);
            stream.render(block.data(), block.size());
        }
    } else if (error.empty()) {
        __builtin_trap();  // refused without saying why
    }
    return 0;
}
