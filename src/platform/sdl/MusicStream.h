#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/sdl/Synth.h"

namespace leap::sdl {

// A music track synthesised as it plays, a block at a time, so a track costs its notes and
// not its length in samples. Gives exactly the samples of Synth::renderMusic at the same rate;
// a loop starts again from silence, as the full render does.
class MusicStream {
public:
    MusicStream(std::shared_ptr<const MusicDefinition> music, int sampleRate, bool loop);

    // The next `count` mono samples; silence once a track played once is over.
    void render(std::int16_t* out, std::size_t count);
    // Samples in one pass; the position within it.
    std::size_t length() const { return m_length; }
    std::size_t position() const { return m_position; }
    bool finished() const { return !m_loop && m_position >= m_length; }

private:
    struct VoiceState {
        std::size_t nextStep = 0;
        std::size_t nextStart = 0;  // sample the note at nextStep starts at, if it is one
        std::vector<ToneOscillator> sounding;
    };

    void restart();
    void findNext(std::size_t voice);
    float mixSample();

    std::shared_ptr<const MusicDefinition> m_music;
    int m_rate;
    bool m_loop;
    std::size_t m_steps;
    std::size_t m_length;
    std::size_t m_position = 0;
    std::vector<VoiceState> m_voices;
};

}  // namespace leap::sdl
