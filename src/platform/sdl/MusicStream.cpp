#include "platform/sdl/MusicStream.h"

#include <cmath>

namespace leap::sdl {

MusicStream::MusicStream(std::shared_ptr<const MusicDefinition> music, int sampleRate, bool loop)
    : m_music(std::move(music)),
      m_rate(sampleRate),
      m_loop(loop),
      m_steps(m_music->lengthInSteps()),
      m_length(Synth::musicLength(*m_music, sampleRate)),
      m_voices(m_music->voices.size()) {
    // Notes of one voice follow each other; a rounding sample may let two overlap.
    for (auto& v : m_voices) v.sounding.reserve(4);
    restart();
}

void MusicStream::restart() {
    m_position = 0;
    for (std::size_t v = 0; v < m_voices.size(); ++v) {
        m_voices[v].nextStep = 0;
        m_voices[v].sounding.clear();
        findNext(v);
    }
}

// Moves the voice's cursor to its next step that starts a note.
void MusicStream::findNext(std::size_t voice) {
    VoiceState& v = m_voices[voice];
    const MusicVoice& def = m_music->voices[voice];
    for (; v.nextStep < m_steps; ++v.nextStep) {
        int note = def.steps.empty() ? MusicVoice::kRest : def.steps[v.nextStep % def.steps.size()];
        if (note < 0) continue;
        double at = static_cast<double>(v.nextStep) * m_music->stepSeconds();
        v.nextStart = static_cast<std::size_t>(std::llround(at * m_rate));
        return;
    }
}

float MusicStream::mixSample() {
    // Voice by voice and note by note, the order the full render adds them in, so the float
    // sums come out the same to the bit.
    float mix = 0.0f;
    for (std::size_t i = 0; i < m_voices.size(); ++i) {
        VoiceState& v = m_voices[i];
        const MusicVoice& def = m_music->voices[i];
        while (v.nextStep < m_steps && v.nextStart <= m_position) {
            if (auto note = Synth::noteAt(*m_music, def, v.nextStep);
                note && note->length > 0.0 && def.instrument.volume > 0.0)
                v.sounding.emplace_back(def.instrument, note->freq, note->to, note->length, m_rate);
            ++v.nextStep;
            findNext(i);
        }
        for (auto& osc : v.sounding)
            if (!osc.done()) mix += static_cast<float>(osc.next());
        std::erase_if(v.sounding, [](const ToneOscillator& osc) { return osc.done(); });
    }
    return mix;
}

void MusicStream::render(std::int16_t* out, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) {
        if (m_position >= m_length) {
            if (!m_loop || m_length == 0) {
                out[i] = 0;
                continue;
            }
            restart();
        }
        out[i] = Synth::toPcm(mixSample(), m_music->gain);
        ++m_position;
    }
}

}  // namespace leap::sdl
